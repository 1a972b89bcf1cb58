#include "reports/stat_preview.h"

#include "core/app_setup.h"
#include "core/background_query.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "shell/shell_services.h"

#include <QSqlQuery>
#include <memory>

namespace {
const QString kRowsCount = QStringLiteral("Rows_Count");
QString totalColumn(size_t k) { return QStringLiteral("Rows_Sum%1").arg(k + 1); }

// The report's rows sorted, each with the row count and the totals over all rows: one pass
// over the grouped rows, whose first row then tells all the preview needs up front.
QString pagedSql(const TStatPreview& run, const QString& orderColumns) {
    QString sql = QStringLiteral("select x.*,count(*) over () as ") + kRowsCount;
    for (size_t k = 0; k < run.form->totals.size(); ++k)
        sql += QStringLiteral(",sum(x.%1) over () as ").arg(QLatin1String(run.form->totals[k].field)) + totalColumn(k);
    QStringList order = orderColumns.split(',', Qt::SkipEmptyParts);
    for (QString& column : order) column = QStringLiteral("x.") + column.trimmed();
    return sql + QStringLiteral(" from (") + run.sql.text + QStringLiteral(") x order by ") + order.join(',');
}

// Reads the sorted rows on a connection of their own, so that no transaction of the program's
// stays open while the preview is on screen; without a second connection, all at once.
// Throws SqlError.
void followRows(const TStatPreview& run, const QString& order, TBillLayout& layout) {
    const QString sql = pagedSql(run, order);
    auto query = std::make_shared<TBackgroundQuery>(MainDatabase(), TBackgroundQuery::Job{}, sql, run.sql.values);
    if (!query->Opened()) {
        QSqlQuery q = SqlExec(MainDatabase(), sql, run.sql.values);
        layout.rows.fill(q);
        return;
    }
    if (query->Failed()) throw SqlError(query->ErrorSql(), query->Error());
    layout.rows.follow(query->Columns(), [query](QVariantList& row, QString& error) { return query->Next(row, error); }, kRowsCount,
                       [sql](const QString& error) { MVars->ReportSqlError(sql, QStringLiteral("  ") + error); });
}

// The totals as the first row brought them.
void writeFollowedTotals(TBillLayout& layout, const std::vector<stat_report::Total>& totals) {
    for (size_t k = 0; k < totals.size(); ++k)
        stat_report::WriteTotal(layout, totals[k], layout.rows.count() > 0 ? layout.rows.value(0, totalColumn(k)).toDouble() : 0);
}
}  // namespace

namespace {
bool previewStatReport(const TStatPreview& run, bool showEmpty, const QString& order) {
    if (!run.code.isEmpty() && !DBVarObj->CheckPower(run.code)) {
        HideProgress();
        return false;
    }
    auto layout = std::make_shared<TBillLayout>(run.form->spec, SysPara.GoodsTitle);
    for (const auto& [label, text] : run.labels) layout->setText(label, text);
    if (run.adjust) run.adjust(*layout);
    const bool paged = !order.isEmpty() && AppSetup.IsFirebird();
    try {
        if (paged) {
            followRows(run, order, *layout);
        } else {
            // Every row is read now: no transaction stays open while the preview is on screen.
            const QString sorted = order.isEmpty() ? QString() : QStringLiteral(" order by ") + order;
            QSqlQuery q = SqlExec(MainDatabase(), run.sql.text + sorted, run.sql.values);
            layout->rows.fill(q);
        }
    } catch (const SqlError& e) {
        HideProgress();
        MVars->ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    StepProgress(30);
    if (layout->rows.count() == 0 && !showEmpty) {
        HideProgress();
        MVars->ShowInfo(QStringLiteral("没有满足条件的记录！"));
        return false;
    }
    if (paged) writeFollowedTotals(*layout, run.form->totals);
    else stat_report::WriteTotals(*layout, run.form->totals);
    if (run.filled) run.filled(*layout);
    layout->rows.first();
    layout->PageCount = layout->report.pagesFor(layout->rows.count());
    layout->report.knownPages = layout->PageCount;
    layout->setText(QString::fromLatin1(layout->spec().pageCountName), QStringLiteral(" / 共 %1 页").arg(layout->PageCount));
    if (layout->report.title.isEmpty()) layout->report.title = layout->at(QString::fromLatin1(layout->spec().titleName)).text;
    HideProgress();
    MVars->PreviewReport(layout->report, QStringLiteral("A4"), layout);
    return true;
}
}  // namespace

bool PreviewStatReport(const TStatPreview& run, bool showEmpty) { return previewStatReport(run, showEmpty, QString()); }
bool PreviewLongStatReport(const TStatPreview& run, const QString& order) { return previewStatReport(run, false, order); }
