// Choosing and confirming the file of an import, and the code initialisation that empties the
// goods and every business table.
#include "config/import_commands.h"

#include "common/message_boxes.h"
#include "config/backup.h"
#include "core/connection.h"
#include "shell/business_tables.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/prn_infor.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "config/exchange_import.h"
#include "config/exchange_writer.h"
#include "platform/dialog_host.h"
#include "core/command_registry.h"
#include "config/config_services.h"
#include "shell/shell_services.h"

namespace {
// The file of the kind, or empty when none was chosen.
QString chooseImportFile(ExchangeKind kind) {
    // The extension follows from the kind and from whether the database is Firebird. The same text
    // builds the dialog's filter and tests the chosen name, so the two agree.
    const QString ext = ExchangeExtension(kind, AppSetup.IsFirebird());
    const QString what = kind == ExchangeKind::HeadFinance   ? QStringLiteral("给总部财务的文件")
                         : kind == ExchangeKind::RemoteStore ? QStringLiteral("给远端仓库的文件")
                                                             : ext + QStringLiteral("文件");
    const QString file = DialogHost::current().chooseFile(
        {.folder = AppSetup.WorkPath, .filter = what + QStringLiteral("(*.") + ext + ')'});
    if (file.isEmpty()) return QString();
    // The filter alone does not settle the name, so it is tested again, dot included and in either
    // case. A wrong name gets its warning here and an empty result, which callers treat exactly
    // like a cancelled dialog.
    if (!file.endsWith('.' + ext, Qt::CaseInsensitive)) {
        ShowWarning(QStringLiteral("请选择扩展名为 .") + ext + QStringLiteral(" 的文件！"));
        return QString();
    }
    return file;
}
}  // namespace

// Each gate returns false before the file is read: the operator's right, the choice of a file, the
// confirmation and, for Distribution, the backup offer. Distribution is also the one kind handed
// on with receive set to true and followed by two further commands.
bool RunImportCommand(ExchangeKind kind) {
    if (kind == ExchangeKind::System && CurOperator.OperatorID != QLatin1String("ADMIN")) {
        ShowWarning(QStringLiteral("对不起，只有以超级管理员登录才能使用此功能！"));
        return false;
    }
    const QString file = chooseImportFile(kind);
    if (file.isEmpty()) return false;
    const bool receive = kind == ExchangeKind::Distribution;
    const QString question = receive ? QStringLiteral("确实要接收入库数据吗？文件：") + file
                                     : QStringLiteral("确实要将文件 ") + file + QStringLiteral(" 导入本数据库吗？");
    if (AskYesNo(question) != IDYES) return false;
    // Offered after the confirmation and before the import, so a backup holds the state that the
    // received data has not touched yet. A false result gives up the import.
    if (receive && !OfferBackup(QStringLiteral("建议您先备份数据库，备份吗？"))) return false;
    if (!ImportExchangeFile(file, kind, receive)) return false;
    if (receive) {
        // Both commands get the current unit's ID and run once the import has succeeded. Their
        // results are not looked at, so the import counts as done whatever they return.
        RunCommand<bool(const QString&)>(QStringLiteral("EnsureOpeningSupplier"), DBVarObj->CurComUnitID);
        RunCommand<bool(const QString&)>(QStringLiteral("EnsureMainStore"), DBVarObj->CurComUnitID);
    }
    return true;
}

bool ImportCodeFile() {
    if (!DBVarObj->CheckPower(QStringLiteral("AZ"))) return false;
    const QString file = chooseImportFile(ExchangeKind::Code);
    if (file.isEmpty()) return false;
    if (AskYesNo(QStringLiteral("确实要将文件 ") + file + QStringLiteral(" 导入本数据库吗？") +
                 QStringLiteral("\r\n注：如果库中有代码，将会在现有代码基础上进行更新（即：不存在的代码则添加，已存在的代码则保留）") +
                 QStringLiteral("\r\n继续导入吗？")) != IDYES)
        return false;
    ImportExchangeFile(file, ExchangeKind::Code, false);
    return true;
}

// The refusals come first, then the questions, then one transaction. Nothing is deleted until the
// local server check, the right AX, the warning and the backup offer have been passed, because the
// clearing takes the business data along with the codes.
bool ClearCodes() {
    if (!IsLocalServer()) {
        ShowWarning(QStringLiteral("对不起，基于安全的考虑，客户端不能执行此操作，请在服务器上执行！"));
        return false;
    }
    if (!DBVarObj->CheckPower(QStringLiteral("AX"))) return false;
    const QString goods = SysPara.GoodsTitle;
    if (AskWarning(QStringLiteral("您确实要清除") + goods + QStringLiteral("类别、") + goods +
                   QStringLiteral("字典中的数据吗？警告！业务数据也将被清除！")) != IDYES)
        return false;
    if (!OfferBackup(QStringLiteral("警告！入库、出库、财务数据也将被清除，清除的数据将不能恢复（除非您已进行了数据库备份，"
                                    "才可通过数据库恢复来还原数据，如果库中存在有用的入库/出库数据，建议先进行数据库备份），备份吗？")))
        return false;
    // Unlike the questions above, a no does not stop the clearing; it just skips the export, which
    // has to come before the codes are gone.
    if (AskYesNo(QStringLiteral("建议您先进行代码导出，以便以后可以通过代码导入来恢复现有的代码，要导出代码吗？")) == IDYES)
        OpenCodeExport();
    StepProgress(40);
    try {
        RunSave([](SqlTransaction& tx) { ClearBusinessTables(tx, 'M'); });
    } catch (const SqlError& e) {
        HideProgress();
        ShowError(QStringLiteral("代码初始化失败！\r\n") + e.message);
        return false;
    }
    HideProgress();
    ShowInfo(QStringLiteral("代码初始化成功！"));
    return true;
}

namespace {
// The main menu runs the imports by name.
const bool registered = [] {
    RegisterCommand<bool()>(QStringLiteral("ImportData"), [] { return RunImportCommand(ExchangeKind::Data); });
    RegisterCommand<bool()>(QStringLiteral("ImportSystem"), [] { return RunImportCommand(ExchangeKind::System); });
    RegisterCommand<bool()>(QStringLiteral("ImportDistribution"), [] { return RunImportCommand(ExchangeKind::Distribution); });
    RegisterCommand<bool()>(QStringLiteral("ImportRemoteStore"), [] { return RunImportCommand(ExchangeKind::RemoteStore); });
    RegisterCommand<bool()>(QStringLiteral("ImportHeadFinance"), [] { return RunImportCommand(ExchangeKind::HeadFinance); });
    return true;
}();
}  // namespace
