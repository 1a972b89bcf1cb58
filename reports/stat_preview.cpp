#include "reports/stat_preview.h"

#include "common/message_boxes.h"
#include "core/app_setup.h"
#include "core/background_query.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "printing/preview.h"
#include "shell/shell_services.h"

#include <QSqlQuery>
#include <memory>

namespace {
const QString kRowsCount = QStringLiteral("Rows_Count");

// Reads the rows sorted by `order` on a connection of their own as the pages need them, while
// a second connection counts and totals them beside it: so that the first page does not wait
// for every row, and no transaction of the program's stays open while the preview is on
// screen.  False when no second connection could be opened (nothing read then).  Throws SqlError.
bool followRows(const TStatPreview& run, const QString& order, TBillLayout& layout) {
    QString totalsSql = QStringLiteral("select count(*)");
    for (const stat_report::Total& t : run.form->totals) totalsSql += QStringLiteral(",sum(x.%1)").arg(QLatin1String(t.field));
    totalsSql += QStringLiteral(" from (") + run.sql.text + QStringLiteral(") x");
    const QString rowsSql = run.sql.text + QStringLiteral(" order by ") + order;
    auto totals = std::make_shared<TBackgroundQuery>(MainDatabase(), TBackgroundQuery::Job{}, totalsSql, run.sql.values);
    auto rows = std::make_shared<TBackgroundQuery>(MainDatabase(), TBackgroundQuery::Job{}, rowsSql, run.sql.values);
    if (!totals->Opened() || !rows->Opened()) return false;
    QVariantList sums;
    QString error;
    if (totals->Failed()) throw SqlError(totals->ErrorSql(), totals->Error());
    if (!totals->Next(sums, error)) throw SqlError(totalsSql, error);
    if (rows->Failed()) throw SqlError(rows->ErrorSql(), rows->Error());
    // Each row carries the count, as the rows read on demand expect.
    const int count = sums.value(0).toInt();
    layout.rows.follow(
        rows->Columns() << kRowsCount,
        [rows, count](QVariantList& row, QString& failure) {
            if (!rows->Next(row, failure)) return false;
            row << count;
            return true;
        },
        kRowsCount, [rowsSql](const QString& failure) { ReportSqlError(rowsSql, QStringLiteral("  ") + failure); });
    for (size_t k = 0; k < run.form->totals.size(); ++k) stat_report::WriteTotal(layout, run.form->totals[k], sums.value(int(k) + 1).toDouble());
    return true;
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
    bool paged = false;
    try {
        if (!order.isEmpty() && AppSetup.IsFirebird()) paged = followRows(run, order, *layout);
        if (!paged) {
            // Every row is read now: no transaction stays open while the preview is on screen.
            const QString sorted = order.isEmpty() ? QString() : QStringLiteral(" order by ") + order;
            QSqlQuery q = SqlExec(MainDatabase(), run.sql.text + sorted, run.sql.values);
            layout->rows.fill(q);
        }
    } catch (const SqlError& e) {
        HideProgress();
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    StepProgress(30);
    if (layout->rows.count() == 0 && !showEmpty) {
        HideProgress();
        ShowInfo(QStringLiteral("没有满足条件的记录！"));
        return false;
    }
    if (!paged) stat_report::WriteTotals(*layout, run.form->totals);
    if (run.filled) run.filled(*layout);
    layout->rows.first();
    layout->PageCount = layout->report.pagesFor(layout->rows.count());
    layout->report.knownPages = layout->PageCount;
    layout->setText(QString::fromLatin1(layout->spec().pageCountName), QStringLiteral(" / 共 %1 页").arg(layout->PageCount));
    if (layout->report.title.isEmpty()) layout->report.title = layout->at(QString::fromLatin1(layout->spec().titleName)).text;
    HideProgress();
    PreviewReport(layout->report, QStringLiteral("A4"), layout);
    return true;
}
}  // namespace

bool PreviewStatReport(const TStatPreview& run, bool showEmpty) { return previewStatReport(run, showEmpty, QString()); }
bool PreviewLongStatReport(const TStatPreview& run, const QString& order) { return previewStatReport(run, false, order); }
