// The schema version check at login and the menu command that runs the upgrade steps.
#include "core/schema_upgrade.h"

#include "core/app_setup.h"
#include "core/data_module.h"
#include "core/dbvar.h"
#include "core/index_statistics.h"
#include "core/schema_old_versions.h"
#include "core/sql_exec.h"
#include "platform/dialog_host.h"
#include "core/user_prompts.h"
#include "core/command_registry.h"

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

bool TDM_F::RunUpgradeSteps(const std::function<void()>& betweenGroups) {
    // Nothing of the program may hold a transaction open while the repairs rewrite rows.
    ReleaseSharedQueries();
    const auto next = [&] {
        if (betweenGroups) betweenGroups();
        return true;
    };
    if (!AppSetup.IsFirebird())
        return UpgradeCodeTablesSS() && next() && UpgradeTablesSS() && next() && ReplaceViewsSS() && next() &&
               ReplaceProcsSS();
    return UpgradeTablesFB() && next() && ReplaceViewsFB() && next() && ReplaceMainProcsFB() && ReplaceStockInProcsFB() &&
           ReplaceScriptProcsFB() && ReplaceSaleOutProcsFB() && next();
}

QString OtherStationsUpgradeWarningText() {
    return QStringLiteral("务必将所有使用本软件的其它电脑都升级到当前版本，否则会出现数据不一致的严重错误！");
}

bool TDM_F::CheckDBStruct() {
    BusyCursor busy;
    RunCommand<void()>(QStringLiteral("LoadSysParams"));
    RunCommand<void()>(QStringLiteral("LoadPosDisplayKeys"));
    QString stored;
    GetSqlValue(QStringLiteral("select Para_Name from sPaEx where Para_ID='DBStruct_ID'"), stored);
    bool isNumber = false;
    const int version = stored.toInt(&isNumber);
    if (isNumber && version >= kSchemaVersion) {
        CountUncountedSearchIndexes();
        return true;
    }
    bool result = RunUpgradeSteps();
    if (result) CountUncountedSearchIndexes();
    if (result) {   // the version is stored only after every step succeeded
        QString sql;
        DBVarObj->ParaSaveSql(QStringLiteral("DBStruct_ID"), QString::number(kSchemaVersion), sql);
        result = ExecSql(sql);
    }
    UserPrompts().StepLoginProgress(1);
    // Stations sharing this database must run the same schema.
    if (DBVarObj->LoginProgress && (AppSetup.SeriesLetter == QLatin1String("L") || AppSetup.SeriesLetter == QLatin1String("E")))
        UserPrompts().ShowWarning(OtherStationsUpgradeWarningText());
    return result;
}

void TDM_F::UpgradeDBStruct() {
    if (UserPrompts().AskWarning(QStringLiteral("确实要升级数据库结构吗？")) != IDYES) return;
    BusyCursor busy;
    UserPrompts().StepProgress(20);
    const bool done = RunUpgradeSteps([] { UserPrompts().StepProgress(20); });
    UserPrompts().HideProgress();
    if (done) UserPrompts().ShowInfo(QStringLiteral("结构升级成功！"));   // a failing step has shown its error
}
