// The sa-password and cash-drawer password dialog and the server dialog.
#include "config/connection_dialogs.h"

#include "common/message_boxes.h"
#include "common/secret_hash.h"
#include "core/app_setup.h"
#include "core/connection.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "platform/dialog_host.h"
#include "core/command_registry.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QVBoxLayout>

namespace {
// Decides by the series letter alone and does not look at the server name. The comparison is
// exact, so a lower-case letter does not count.
bool onThisComputer() {
    const QString& l = AppSetup.SeriesLetter;
    return l == QLatin1String("S") || l == QLatin1String("J") || l == QLatin1String("G");
}

// Tests the password by a real login to master, a database every SQL Server has, so the answer
// does not depend on the program's own database. The probe uses a connection name of its own and
// leaves the shared connection alone. The error text is dropped: a server that cannot be reached
// gives false just as a wrong password does.
bool trySaPassword(const QString& password) {
    TConnection probe(QStringLiteral("orvo_sa_check"));
    QString error;
    const bool ok = probe.OpenOdbc(SqlServerOdbcString(AppSetup.ServerName, QStringLiteral("master"),
                                                       QStringLiteral("sa"), password),
                                   &error);
    probe.Close();
    return ok;
}
}  // namespace

// The check is a replaceable function so that the dialog can run without a server. It must hold
// something callable, as btnInstallClick calls it without testing for empty.
std::function<bool(const QString&)> TInputPwd_F::SaPasswordCheck = trySaPassword;

// Mode is set before exec because showEvent and reject depend on it. True means the password was
// accepted; in cash-drawer mode the same flag has the opposite sense.
bool AskSaPassword() {
    TInputPwd_F dialog;
    dialog.Mode = 'S';
    dialog.exec();
    return dialog.ResultFlag;
}

TInputPwd_F::TInputPwd_F(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("sa密码"));
    lPrompt = new QLabel(QStringLiteral("请输入Sql Server的sa密码"), this);
    EInPwd = new QLineEdit(this);
    EInPwd->setEchoMode(QLineEdit::Password);
    BtnInstall = new QPushButton(QStringLiteral("确定(&O)"), this);
    btn_Exit = new QPushButton(QStringLiteral("取消(&C)"), this);
    // Enter in the edit already reaches btnInstallClick through returnPressed. With auto-default
    // on, the same key could press a button as well and run the check twice.
    BtnInstall->setAutoDefault(false);
    btn_Exit->setAutoDefault(false);
    lPwd = new QLabel(QStringLiteral("<a href=\"#\" style=\"color:blue\">忘记密码了，想重新安装数据库服务器！</a>"), this);
    lPwd->hide();
    auto* layout = new QGridLayout(this);
    layout->addWidget(lPrompt, 0, 0, 1, 2);
    layout->addWidget(EInPwd, 1, 0, 1, 2);
    layout->addWidget(BtnInstall, 2, 0);
    layout->addWidget(btn_Exit, 2, 1);
    layout->addWidget(lPwd, 3, 0, 1, 2);
    setMinimumWidth(320);
    connect(EInPwd, &QLineEdit::returnPressed, this, &TInputPwd_F::btnInstallClick);
    connect(BtnInstall, &QPushButton::clicked, this, &TInputPwd_F::btnInstallClick);
    connect(btn_Exit, &QPushButton::clicked, this, &TInputPwd_F::reject);
    connect(lPwd, &QLabel::linkActivated, this, &TInputPwd_F::lPwdClick);
}

// Here ResultFlag true means "not passed". It is set at the start, so closing the dialog without
// the right password counts as a refusal.
void TInputPwd_F::SetCashBoxMode() {
    Mode = 'C';
    setWindowTitle(QStringLiteral("钱箱密码"));
    lPrompt->setText(QStringLiteral("请输入开钱箱密码"));
    lPwd->hide();
    ResultFlag = true;
}

// The link is shown only for the sa password on the series that run on one computer. Mode is
// settled after construction, so the size is fixed here, once the layout has taken the link into
// account.
void TInputPwd_F::showEvent(QShowEvent* event) {
    lPwd->setVisible(Mode == 'S' && onThisComputer());
    layout()->activate();
    setFixedSize(sizeHint());
    QDialog::showEvent(event);
}

// Serves both modes. A wrong entry reports and returns with the dialog still open and the focus
// back in the edit; only a match calls accept.
void TInputPwd_F::btnInstallClick() {
    const QString typed = EInPwd->text();
    if (Mode == 'C') {
        // The drawer password is kept as a hash: compare through it.
        if (DrawerPasswordMatches(typed)) {
            ResultFlag = false;
            accepted_ = true;
            accept();
            return;
        }
        ResultFlag = true;
        ShowError(QStringLiteral("密码错误"));
        EInPwd->setFocus();
        return;
    }
    if (SaPasswordCheck(typed)) {
        // The password is taken over and stored only after a login with it has worked, so a
        // mistyped one never replaces the one in use.
        AppSetup.DBPassword = typed;
        ResultFlag = true;
        SavePassword(typed);
        accepted_ = true;
        accept();
        return;
    }
    ShowInfo(IsLocalServer() ? QStringLiteral("密码不正确")
                                           : QStringLiteral("密码不正确，或者版本不正确，单机版只能连接默认的服务器。"));
    EInPwd->setFocus();
}

// Cancel, Escape and the close box all come through here. In sa mode the program cannot go on
// without a login, so a yes ends it and any other answer keeps the dialog open. In cash-drawer
// mode the dialog just closes with ResultFlag unchanged.
void TInputPwd_F::reject() {
    if (Mode == 'S' && !accepted_) {
        if (AskYesNo(QStringLiteral("系统尚未登录，确实要退出吗？")) != IDYES) return;
        TerminateApplication();
    }
    QDialog::reject();
}

// Ends the program after removing the server key, since the user must restart the computer before
// installing again. QDialog::reject is called directly to pass by the exit question of the
// override.
void TInputPwd_F::lPwdClick() {
    if (AskWarning(QStringLiteral("警告：此操作将卸载数据库服务器(MSDE/SQL SERVER)，以便于重新安装，继续吗？")) == IDNO)
        return;
    RemoveSqlServerKey();
    ShowInfo(QStringLiteral("卸载完毕！请重启计算机，然后备份") + AppSetup.AppPath +
             QStringLiteral("Data下的文件，再重新运行安装程序"));
    accepted_ = true;
    TerminateApplication();
    QDialog::reject();
}

TServerLink_F::TServerLink_F(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("服务器连接设置"));
    auto* label = new QLabel(QStringLiteral("服务器IP地址"), this);
    eDBServerName = new QLineEdit(AppSetup.ServerName, this);
    btnOK = new QPushButton(QStringLiteral("确定&O"), this);
    btnCancel = new QPushButton(QStringLiteral("取消&C"), this);
    btnTool = new QPushButton(QStringLiteral("配置工具"), this);
    btnHelp = new QPushButton(QStringLiteral("连接不上的解决办法&H"), this);
    for (QPushButton* b : {btnOK, btnCancel, btnTool, btnHelp}) b->setAutoDefault(false);
    // The tool configures the SQL Server client and has no use with Firebird.
    btnTool->setVisible(!AppSetup.IsFirebird());
    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(eDBServerName, 0, 1, 1, 3);
    int row = 1;
    for (const char* hint : {"注：只有客户端才进行此设置，如本机是服务器请不要设置！", "服务器建议安装：Win2000/2003/2008/2012Server",
                             "服务器IP必须为手工设置，不能为自动获得IP地址的方式"}) {
        auto* l = new QLabel(QString::fromUtf8(hint), this);
        l->setStyleSheet(QStringLiteral("color: #a00000"));
        layout->addWidget(l, row++, 0, 1, 4);
    }
    layout->addWidget(btnHelp, row, 0);
    layout->addWidget(btnTool, row, 1);
    layout->addWidget(btnOK, row, 2);
    layout->addWidget(btnCancel, row, 3);
    connect(eDBServerName, &QLineEdit::returnPressed, this, &TServerLink_F::btnOKClick);
    connect(btnOK, &QPushButton::clicked, this, &TServerLink_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTool, &QPushButton::clicked, this, &TServerLink_F::RunClientConfig);
    connect(btnHelp, &QPushButton::clicked, this, &TServerLink_F::btnHelpClick);
}

// Reconnects under the new name at once. The old connection is closed before the name changes, and
// ConnError is cleared so that the later test sees only the outcome of this attempt. Firebird
// needs its ODBC driver registered before connecting.
void TServerLink_F::btnOKClick() {
    if (eDBServerName->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("服务器名称不能为空！"));
        eDBServerName->setFocus();
        return;
    }
    // Override cursors form a stack, so a return added between this line and the restore would
    // leave the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    SharedDb.Connection->Close();
    AppSetup.ServerName = eDBServerName->text().trimmed();
    AppSetup.ConnError.clear();
    if (AppSetup.IsFirebird()) RegisterFirebirdOdbc();
    ConnectDatabase(AppSetup.DBName);
    QGuiApplication::restoreOverrideCursor();
    // Success needs both a live connection and a stored name. If only the storing fails, the code
    // below still reports an error and the dialog stays open.
    if (SharedDb.Connection->Connected() && DBVarObj->SaveServerName()) {
        if (!AppSetup.IsFirebird()) {
            ShowInfo(QStringLiteral("服务器连接设置成功！"));
            accept();
            return;
        }
        ShowInfo(QStringLiteral("服务器连接设置成功,需要重新启动，请点击确定"));
        accept();
        // The new instance is requested before this one ends; after the termination call nothing
        // more could be relied on to run.
        RestartApplication(AppSetup.AppPath);
        TerminateApplication();
        return;
    }
    // This one code gets the detailed advice on server name and protocol; other failures get the
    // general message.
    if (AppSetup.ConnError == QLatin1String("DS")) {
        eDBServerName->setFocus();
        ShowInfo(QStringLiteral(
            "请重新输入服务器名称，或者点击配置工具按钮来配置网络协议和服务器别名。\r\n一般情况下，网络协议要启用TCP/IP，服务器别名的网络库选择TCP/"
            "IP，连接参数的服务器名称中输入服务器的IP地址。\r\n如还不通，可试试其他的协议如：Multiprotocol、Named "
            "Pipes等。\r\n\r\n注：如客户端有win98/XP Home版的计算机，数据库服务器中的本地用户和组的guest权限需要打开！\r\n\r\n注："
            "所有连通的前提是局域网必须是连通的，即通过网上邻居能访问服务器！"));
    } else {
        ShowError(QStringLiteral("配置失败！请检查网络是否畅通以及连接协议或服务器别名设置是否正确。"));
    }
}

void TServerLink_F::btnHelpClick() {
    // The standard TCP ports of Firebird and SQL Server, quoted in the advice on opening the
    // firewall.
    const QString port = AppSetup.IsFirebird() ? QStringLiteral("3050") : QStringLiteral("1433");
    ShowHelp(QStringLiteral("首先：要能ping通服务器的IP地址。\r\n注：服务器的IP地址必须是固定不变的，不能设置为“自动获得IP地址”的方式。\r\n") +
             QStringLiteral("服务器连接不上的解决办法：") + QStringLiteral("\r\n\r\n") +
             QStringLiteral("方案1：关闭服务器上的控制面板->window防火墙") + QStringLiteral("\r\n") +
             QStringLiteral("方案2：设置服务器上的window防火墙->例外->添加端口->名称：vtx 端口号：") + port +
             QStringLiteral(" 协议：TCP") + QStringLiteral("\r\n") +
             QStringLiteral("方案3：设置服务器上的window防火墙->例外->添加程序->浏览->选择") + ApplicationTitle());
}

// Looks for cliconfg.exe in the system directory and, if it is not there, lets the user point to
// it. Cancelling the file dialog gives an empty name, and nothing is started.
void TServerLink_F::RunClientConfig() {
    if (AskYesNo(QStringLiteral("确实要使用SQL配置工具吗？\r\n注：此工具一般使用于SQL服务可以正常启动，但无法连接服务器的情况。")) ==
        IDNO)
        return;
    const QString tool = AppSetup.SysPath + QStringLiteral("/cliconfg.exe");
    if (QFile::exists(tool)) {
        ShellOpen(tool);
        return;
    }
    if (AskYesNo(tool + QStringLiteral(" 文件丢失，要自己查找吗？")) != IDYES) return;
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), AppSetup.SysPath,
                                                        QStringLiteral("exe文件(*.exe)"));
    if (!chosen.isEmpty()) ShellOpen(chosen);
}

namespace {
// The connection asks for the server administrator's password when the stored one is refused.
const bool registered = [] {
    // Registered under a name so that the connection code can ask for the password without
    // depending on this dialog. The registration runs during static initialization, before main.
    RegisterCommand<bool()>(QStringLiteral("AskSaPassword"), [] { return AskSaPassword(); });
    return true;
}();
}  // namespace
