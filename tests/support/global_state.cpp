/*
 * Puts program-wide variables and hooks back to their starting values, and switches the SQL
 * dialect for a limited time. The reset assigns newly built objects to the globals and restores
 * the editor and window registries from copies held in function statics, so its first call must
 * come before a test changes those registries. SqlServerMode works on two of the same globals,
 * AppSetup.DBMode and SQLLang, and puts back the copies it took.
 */
#include "tests/support/global_state.h"

#include "common/code_maintenance.h"
#include "common/screen_fit.h"
#include "common/window_registry.h"
#include "config/clear_secrets.h"
#include "core/code_result.h"
#include "core/company_infor.h"
#include "core/connection.h"
#include "core/dbvar.h"
#include "core/file_write_notice.h"
#include "core/operator.h"
#include "core/prn_infor.h"
#include "core/save_retry.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "platform/exit_signals.h"
#include "platform/pos_devices.h"
#include "platform/put_off_files.h"

void ResetGlobalState() {
    AppSetup = TrSetup();
    SysPara = TSysPara();
    BrandLabel.clear();
    CurOperator = TsOperator();
    CompanyInfor = TCompanyInfor();
    CodeResult = TCodeResult();
    PrnInfor = TPrnInfor();
    SQLLang = TSQLLang();
    SetApplicationTitle(BuiltInApplicationTitle());
    ResetApplicationTerminated();
    ResetExitSignal();
    SetRestartHandler(nullptr);
    TConnection::SetOdbcOpener(nullptr);
    SetPosClock(nullptr);
    SetSaveRetrySleep(nullptr);
    SetBeforeSaveCommit(nullptr);
    ForgetLostConnection();
    TakeClearSecretReplaced();
    SetPosDeviceRoot(QString());
    SetScreenArea(QRect());
    // Goes back to a working function, not to null as the hooks above do.
    SetFileWriteFailureHook(TellFileWriteFailure);
    ForgetToldFileWriteFailures();
    ForgetPutOffFiles();
    // The registrations the program makes as it loads; the first call sees them untouched.
    static const auto editors = RegisteredCodeEditors();
    static const auto windows = RegisteredWindows();
    RestoreCodeEditors(editors);
    RestoreWindows(windows);
    // The object itself stays, and only its current unit is emptied.
    if (DBVarObj) {
        DBVarObj->CurComUnitID.clear();
        DBVarObj->CurComUnitName.clear();
    }
}

// The initialisers copy both globals before the body overwrites them.
SqlServerMode::SqlServerMode() : mode_(AppSetup.DBMode), lang_(SQLLang) {
    AppSetup.DBMode = QStringLiteral("SQL");
    FillSQLLang(SQLLang, false);
}

// The destructor calls this again after an explicit End; active_ keeps that second call from
// undoing what was set in between.
void SqlServerMode::End() {
    if (!active_) return;
    active_ = false;
    AppSetup.DBMode = mode_;
    SQLLang = lang_;
}
