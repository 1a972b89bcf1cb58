// Account sets: the current data is saved as its set before anything else happens, so that
// leaving a set never loses it; a new set is the current data under a new unit name.
#include "config/account_sets.h"

#include "common/message_boxes.h"
#include "common/window_registry.h"
#include "config/backup.h"
#include "core/app_setup.h"
#include "core/connection.h"
#include "core/dbvar.h"
#include "core/prn_infor.h"
#include "core/sql_exec.h"
#include "platform/dialog_host.h"
#include "config/config_services.h"
#include "shell/shell_services.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The closing slash matters, as AccountSetFile appends the name directly. AppPath must likewise
// end with its own separator.
QString AccountSetFolder() { return AppSetup.AppPath + QStringLiteral("ZT/"); }

QString AccountSetFile(const QString& name) { return AccountSetFolder() + name + '.' + PrnInfor.ZtFileExt; }

// Returns the reason to show, or an empty text when the name can be used. The name becomes a file
// name, so separators that would lead out of the folder are refused, and the look for an existing
// file comes last, when the path built from the name is known to stay inside it.
QString AccountSetNameRefusal(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("帐套名不能为空");
    if (name.contains('.')) return QStringLiteral("帐套名中不能包含小数点");
    for (const QChar c : name)
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control)
            return QStringLiteral("帐套名中不能包含“/”、“\\”或控制字符");
    if (QFile::exists(AccountSetFile(name))) return QStringLiteral("此帐套名已存在！请另起帐套名");
    return QString();
}

namespace {
// Backups and restores of whole sets run where the database file lives.
bool onServer(const QString& action) {
    // Gives its own warning, so callers simply return on false; action is the verb put into the
    // message.
    if (IsLocalServer()) return true;
    ShowWarning(QStringLiteral("对不起，客户端不能执行此操作，请在服务器上进行") + action + QStringLiteral("！"));
    return false;
}

QLabel* label(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

QGroupBox* group(const QString& title, const QStringList& lines, QPushButton* button, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    for (const QString& line : lines) layout->addWidget(label(line, box));
    // The button was made with the dialog as parent; adding it to this layout moves it under the
    // box.
    layout->addWidget(button, 0, Qt::AlignRight);
    return box;
}
}  // namespace

TZTao_F::TZTao_F(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("帐套管理"));
    // Created here so that the folder exists before a set is saved into it or the file chooser
    // opens on it.
    QDir().mkpath(AccountSetFolder());
    const QString folder = AppSetup.AppPath + QStringLiteral("ZT");
    btnNew = new QPushButton(QStringLiteral("新建帐套..."), this);
    btnSwitch = new QPushButton(QStringLiteral("切换帐套..."), this);
    btnBackup = new QPushButton(QStringLiteral("备份当前帐套"), this);
    btnClose = new QPushButton(QStringLiteral("返回&X"), this);
    lPath = label(QStringLiteral("帐套路径：") + folder, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group(QStringLiteral("以当前数据为模板新建一个帐套"),
                            {QStringLiteral("步骤："), QStringLiteral("1、新建一个帐套，如帐套2"),
                             QStringLiteral("2、点击[切换帐套]按钮可在原帐套和帐套2之间进行切换")},
                            btnNew, this));
    layout->addWidget(group(QStringLiteral("在不同帐套之间进行切换"), {}, btnSwitch, this));
    layout->addWidget(group(QStringLiteral("备份当前正在使用的帐套"),
                            {QStringLiteral("1、要经常对各帐套进行备份，建议将帐套备份到"),
                             QStringLiteral("系统盘以外的磁盘，如D盘/E盘等"),
                             QStringLiteral("2、如帐套数据损坏，只需将备份的帐套文件复制到"),
                             folder + QStringLiteral("目录下，再切换到该帐套即可")},
                            btnBackup, this));
    layout->addWidget(lPath);
    layout->addWidget(btnClose, 0, Qt::AlignRight);

    // btnNewClick calls this for each attempt: name goes in as the proposal and comes back as
    // typed, and false abandons the new set.
    AskSetName = [](QString& name) {
        return InputBox(QStringLiteral("帐套名"), name, 'T', 40) == 1;
    };
    connect(btnNew, &QPushButton::clicked, this, &TZTao_F::btnNewClick);
    connect(btnSwitch, &QPushButton::clicked, this, &TZTao_F::btnSwitchClick);
    connect(btnBackup, &QPushButton::clicked, this, &TZTao_F::btnBackupClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// The file is named after CurComUnitName, so this must run before btnNewClick changes that name;
// otherwise the old data would be stored as the new set. On false the caller stops with nothing
// changed yet.
bool TZTao_F::saveCurrentSet() {
    const QString file = AccountSetFile(DBVarObj->CurComUnitName);
    if (BackupDatabase(file, false)) return true;
    ShowWarning(QStringLiteral("保存当前帐套失败，操作已停止！\r\n") + file);
    return false;
}

void TZTao_F::btnBackupClick() {
    if (!onServer(QStringLiteral("备份"))) return;
    const QString ext = PrnInfor.ZtFileExt;
    const QString file = DialogHost::current().chooseFile({.save = true,
                                                           .folder = AppSetup.WorkPath,
                                                           .filter = ext + QStringLiteral("文件(*.") + ext + ')',
                                                           .proposed = DBVarObj->CurComUnitName + '.' + ext});
    if (!file.isEmpty()) BackupDatabase(file, true);
}

void TZTao_F::btnNewClick() {
    // The order counts: the cheap refusals come first, and the current set is saved only once the
    // other users are confirmed closed.
    if (!onServer(QStringLiteral("新建")) || !ConfirmOthersClosed() || !saveCurrentSet()) return;
    // Only a starting point for the operator: the set just saved has this name, so it is refused
    // as existing until it is edited. A refused name stays as the proposal for the next round.
    QString name = DBVarObj->CurComUnitName;
    for (;;) {
        if (!AskSetName(name)) return;
        name = name.trimmed();
        const QString refusal = AccountSetNameRefusal(name);
        if (refusal.isEmpty()) break;
        ShowWarning(refusal);
    }
    // The name is changed in the live database first and the backup taken after it, so the new
    // set's file contains its own name while the file saved before keeps the old one.
    if (!ExecBound(QStringLiteral("update cComUnit set ComUnit_Name=? where ComUnit_ID=?"),
                          {name, DBVarObj->CurComUnitID})) {
        ShowError(QStringLiteral("新建失败，请重试"));
        return;
    }
    // Must follow the row just updated, since the next saveCurrentSet derives its file from it and
    // would otherwise write over the previous set.
    DBVarObj->CurComUnitName = name;
    if (!BackupDatabase(AccountSetFile(name), false)) {
        ShowError(QStringLiteral("新建失败，请重试"));
        return;
    }
    ReloadAfterDatabaseChange();
    ShowInfo(QStringLiteral("新建成功！为了区分各帐套，单位信息中的单位名已改为：") + name);
}

void TZTao_F::btnSwitchClick() {
    // Saving comes before the choice of a file, because the restore replaces the current data.
    // Cancelling the choice leaves the database as it was, with its set freshly saved.
    if (!onServer(QStringLiteral("切换")) || !ConfirmOthersClosed() || !saveCurrentSet()) return;
    const QString ext = PrnInfor.ZtFileExt;
    const QString file = DialogHost::current().chooseFile(
        {.folder = AccountSetFolder(), .filter = ext + QStringLiteral("文件(*.") + ext + ')'});
    if (file.isEmpty()) return;
    // Under Firebird a restore that succeeds starts the program again itself.
    if (!RestoreDatabase(file, false)) return;
    ReloadAfterDatabaseChange();
    ShowInfo(QStringLiteral("帐套切换成功！"));
}

namespace {
// The variable exists only to run the registration during static initialisation. The dialog is
// made without a parent, so whoever asks for it owns it; ShowModalWindow deletes it after it
// closes.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TZTao_F"), [](const WindowRole&) -> QWidget* { return new TZTao_F; });
    return true;
}();
}  // namespace
