// Suppliers' and clients' certificate audit states: an expired certificate sets the record
// back to "未审核".
#include "core/app_setup.h"
#include "core/product_series.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/command_registry.h"
#include "gsp/gsp_services.h"
#include "shell/shell_services.h"

// Turns each certificate date column into its own update, so one expired date is enough to reset
// the state. Kind 1 takes suppliers, 2 clients and 0 both, each only while its audit parameter is
// on.
void RefreshCertAudit(int kind) {
    struct Expiry {
        const char* table;
        const char* state;
        QStringList dates;
    };
    // Left empty outside the drugs series; the loop below skips empty names, so no update mentions
    // this column.
    const QString gsp = CurrentSeries().drugs ? QStringLiteral("GSPEnd_Date") : QString();
    QList<Expiry> checks;
    if (SysPara.SupplierMustAudit.on() && (kind == 0 || kind == 1))
        checks.append({"cSupplierCom", "Audit_SState", {QStringLiteral("PermitEnd_Date"), QStringLiteral("LicenseEnd_Date"), QStringLiteral("ImPower_Date"), gsp}});
    if (SysPara.ClientMustAudit.on() && (kind == 0 || kind == 2))
        checks.append({"aClient", "Audit_CState", {QStringLiteral("PermitEnd_Date"), QStringLiteral("LicenseEnd_Date"), gsp}});
    // Any other kind also ends here, before a caption is shown or SQL is run.
    if (checks.isEmpty()) return;

    const QString today = MVars->LogDateText;
    QStringList updates;   // each with the business date as its one value
    // With both parameters on, kind 0 gives 4 + 3 = 7 updates for drugs and 5 otherwise. The
    // comparison is strict, so a certificate ending on the business date still counts that day,
    // and a null date never matches.
    for (const Expiry& c : checks)
        for (const QString& date : c.dates)
            if (!date.isEmpty())
                updates << QStringLiteral(" update ") + QString::fromLatin1(c.table) + QStringLiteral(" set ") + QString::fromLatin1(c.state) +
                               QStringLiteral("='未审核' where ") + date + QStringLiteral("<?");
    const char* const who[] = {"供应商及客户", "供应商", "客户"};
    ShowFunctionCaption(QStringLiteral("正在刷新") + QString::fromUtf8(who[kind == 1 || kind == 2 ? kind : 0]) + QStringLiteral("的审核状态"));
    StepProgress(30);
    if (AppSetup.IsFirebird()) {
        try {
            RunSave([&](SqlTransaction& tx) {
                for (const QString& u : updates) tx.Exec(u, {today});
            });
        } catch (const SqlError& e) {
            ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        }
    } else {
        QString batch;
        // The loop takes copies because replace edits the string in place; the date goes in as a
        // quoted literal since the joined text is run without bound values.
        for (QString u : updates) batch += u.replace('?', QuotedStr(today)) + QStringLiteral("; ");
        ExecSql(batch);
    }
    ClearFunctionCaption();
}

namespace {
// The main window and the supplier query refresh the audit states by name.
const bool registered = [] {
    RegisterCommand<void(int)>(QStringLiteral("RefreshCertAudit"), [](int kind) { RefreshCertAudit(kind); });
    return true;
}();
}  // namespace
