#include "reports/stat_preview.h"

#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "shell/shell_services.h"

#include <QSqlQuery>
#include <memory>

bool PreviewStatReport(const TStatPreview& run, bool showEmpty) {
    if (!run.code.isEmpty() && !DBVarObj->CheckPower(run.code)) {
        HideProgress();
        return false;
    }
    auto layout = std::make_shared<TBillLayout>(run.form->spec, SysPara.GoodsTitle);
    for (const auto& [label, text] : run.labels) layout->setText(label, text);
    if (run.adjust) run.adjust(*layout);
    try {
        // Every row is read now: no transaction stays open while the preview is on screen.
        QSqlQuery q = SqlExec(MainDatabase(), run.sql.text, run.sql.values);
        layout->rows.fill(q);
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
    stat_report::WriteTotals(*layout, run.form->totals);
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
