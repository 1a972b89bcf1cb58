// The schema version check at login and the menu command that runs the upgrade steps.
#include "core/schema_upgrade.h"

#include "core/app_setup.h"
#include "core/data_module.h"
#include "core/dbvar.h"
#include "core/gscriptvar.h"
#include "core/mvars.h"
#include "core/vxvar.h"
#include "platform/dialog_host.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
// The hourglass while the steps run; the default cursor again on every way out.
struct BusyCursor {
    BusyCursor() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
};
}  // namespace

bool TDM_F::RunUpgradeSteps() {
    if (!AppSetup.IsFirebird())
        return UpgradeCodeTablesSS() && UpgradeTablesSS() && ReplaceViewsSS() && GScriptVarObj->ReplaceProcsSS();
    return UpgradeTablesFB() && ReplaceViewsFB() && VxVarObj->ReplaceMainProcsFB() &&
           VxVarObj->ReplaceStockInProcsFB() && GScriptVarObj->ReplaceProcsFB() && VxVarObj->ReplaceSaleOutProcsFB();
}

bool TDM_F::CheckDBStruct() {
    BusyCursor busy;
    DBVarObj->LoadSysParams();
    DBVarObj->LoadPosDisplayKeys();
    QString stored;
    MVars->GetSqlValue(QStringLiteral("select Para_Name from sPaEx where Para_ID='DBStruct_ID'"), stored);
    bool isNumber = false;
    const int version = stored.toInt(&isNumber);
    if (isNumber && version >= kSchemaVersion) return true;
    if (!RunUpgradeSteps()) return false;
    // The version is stored only after every step succeeded.
    QString sql;
    DBVarObj->ParaSaveSql(QStringLiteral("DBStruct_ID"), QString::number(kSchemaVersion), sql);
    return MVars->ExecSql(sql);
}

void TDM_F::UpgradeDBStruct() {
    if (MVars->AskWarning(QStringLiteral("确实要升级数据库结构吗？")) != IDYES) return;
    BusyCursor busy;
    if (!RunUpgradeSteps()) return;   // the failing step has shown its error
    MVars->ShowInfo(QStringLiteral("结构升级成功！"));
}
