// Login, relogin, screen lock and the login progress.
#include "shell/login.h"

#include "core/connection.h"
#include "core/sql_exec.h"
#include "shell/navigator.h"
#include "common/secret_hash.h"
#include "shell/function_openers.h"

#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/lunar_calendar.h"
#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/data_module.h"
#include "core/database_errors.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/save_in_flight.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "platform/app_control.h"
#include "platform/dialog_host.h"
#include "platform/db_connection.h"
#include "shell/main_window.h"
#include "core/operator.h"
#include "shell/dialog_keys.h"
#include "shell/operator_password.h"
#include "shell/set_password.h"
#include "shell/splash.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QSqlError>
#include <QTime>

// Set by the constructor and cleared by the destructor. The progress functions at the end reach
// the form through it, so they must allow for null.
Tlog_F* log_F = nullptr;

namespace {
// For these three series letters the form hides the connection settings, and login takes today's
// date from this computer instead of asking the server.
bool isStandAloneLetter() {
    const QString& l = AppSetup.SeriesLetter;
    return l == QLatin1String("S") || l == QLatin1String("J") || l == QLatin1String("G");
}

// The file of this computer is the engine's to check and mend; a server elsewhere is not.
bool databaseHere() { return isStandAloneLetter() || IsLocalServer(); }

// Why the database could not be opened, naming it as the settings do: the file of this
// computer, or the server and the database on it.
QString openFaultWords() {
    // AppSetup.ConnFault carries the cause. The place is either the local file path or server and
    // database joined by a colon.
    return DatabaseFaultMessage(databaseHere() ? FirebirdDbFile() : AppSetup.ServerName + ':' + AppSetup.DBName,
                                AppSetup.ConnFault);
}

QLabel* label(QWidget* parent, const QString& text, const QRect& r) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}

// Auto-default is switched off because QDialog otherwise lets Enter press a push button; the
// constructor turns it on again for btnOK alone.
QPushButton* button(QWidget* parent, const QString& text, const QRect& r) {
    auto* b = new QPushButton(text, parent);
    b->setGeometry(r);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Draws a 64 by 64 picture on a transparent ground: a rounded square inset by 2 pixels on each
// side, coloured by the program's name, with one white character in the centre.
QPixmap DefaultLogo() {
    QPixmap logo(64, 64);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(SplashColor(AppSetup.ExeName.toLower()));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    QFont f = p.font();
    f.setPixelSize(34);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("药"));
    return logo;
}

QString BusinessDayCaption(const QDate& date) {
    return WeekdayText(date) + ' ' + date.toString(QStringLiteral("yyyy-MM-dd")) + ' ' +
           LunarDayCaption(date);
}

// Lays out the controls at fixed positions, then connects signals and filters, and calls
// FormCreate last, since that reads and changes almost all of them. SetupRelogin or
// SetupLockScreen must come after construction, because FormCreate resets ReLogin and the fixed
// size.
Tlog_F::Tlog_F(QWidget* parent) : QDialog(parent) {
    log_F = this;
    setWindowTitle(QStringLiteral("登录..."));
    Image1 = new QLabel(this);
    Image1->setGeometry(16, 40, 64, 64);
    Image1->setScaledContents(true);
    lHint = label(this, QStringLiteral("请选择操作员登录，初始密码为空"), QRect(96, 10, 270, 22));
    lOperator_ID = label(this, QStringLiteral("操作员"), QRect(96, 44, 60, 24));
    eOperator_ID = new TComboSMEdit(this);
    eOperator_ID->setObjectName(QStringLiteral("eOperator_ID"));
    eOperator_ID->setGeometry(160, 44, 96, 24);
    eOperator_Name = new QLabel(this);
    eOperator_Name->setGeometry(260, 44, 104, 24);
    eOperator_Name->setFrameShape(QFrame::Panel);
    eOperator_Name->setFrameShadow(QFrame::Sunken);
    lPassWord = label(this, QStringLiteral("密  码"), QRect(96, 78, 60, 24));
    ePassWord = new QLineEdit(this);
    ePassWord->setObjectName(QStringLiteral("ePassWord"));
    ePassWord->setGeometry(160, 78, 204, 24);
    ePassWord->setMaxLength(8);
    ePassWord->setEchoMode(QLineEdit::Password);
    lLogDate = label(this, QStringLiteral("登录日期"), QRect(96, 112, 60, 24));
    eLogDate = new QDateEdit(this);
    eLogDate->setGeometry(160, 112, 120, 24);
    eLogDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    eLogDate->setCalendarPopup(true);
    lDBErr = label(this, QString(), QRect(16, 146, 348, 22));
    lDBErr->setStyleSheet(QStringLiteral("color: red"));
    lDBErr->hide();
    btnSetServer = button(this, QStringLiteral("连接设置"), QRect(16, 184, 80, 30));
    btnReSetup = button(this, QStringLiteral("系统修复"), QRect(100, 184, 80, 30));
    btnReSetup->hide();
    btnTool = button(this, QStringLiteral("配置工具"), QRect(100, 184, 80, 30));
    btnTool->hide();
    btnOK = button(this, QStringLiteral("登录(&O)"), QRect(196, 184, 80, 30));
    btnOK->setAutoDefault(true);   // Enter on the focused button logs in
    btnCancel = button(this, QStringLiteral("退出(&X)"), QRect(284, 184, 80, 30));
    SMProgressBar1 = new QProgressBar(this);
    // The bar sits just below the short form: top at 230, height 251 - 230 = 21. It comes into
    // view only when StepLoginProgress raises the form to 251.
    SMProgressBar1->setGeometry(0, kShortHeight, kWidth, kProgressHeight - kShortHeight);
    SMProgressBar1->setRange(0, 100);
    SMProgressBar1->setFormat(QStringLiteral("正在升级 %p%"));
    SMProgressBar1->setValue(0);
    SMProgressBar1->hide();
    pHint = new QLabel(this);
    // The hint takes the next strip, from 251 to 272, and needs the full design height to be seen.
    pHint->setGeometry(0, kProgressHeight, kWidth, kDesignHeight - kProgressHeight);
    pHint->setAlignment(Qt::AlignCenter);
    pHint->hide();
    // The timer is only prepared here; SetupLockScreen starts it to drive the clock.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    connect(btnOK, &QPushButton::clicked, this, &Tlog_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &Tlog_F::btnCancelClick);
    connect(btnReSetup, &QPushButton::clicked, this, &Tlog_F::btnReSetupClick);
    connect(eOperator_ID, &QLineEdit::textChanged, this, &Tlog_F::eOperator_IDChange);
    connect(eOperator_ID, &TComboSMEdit::ButtonClick, this, &Tlog_F::eOperator_IDBtnClick);
    connect(Timer1, &QTimer::timeout, this, &Tlog_F::Timer1Timer);
    // The filter sees Enter in the two fields before the dialog does, and catches the double click
    // on the password label, which has no signal for it.
    eOperator_ID->installEventFilter(this);
    ePassWord->installEventFilter(this);
    lPassWord->installEventFilter(this);
    FormCreate();
}

Tlog_F::~Tlog_F() {
    // A newer form may have taken the pointer over; then it must stay as it is.
    if (log_F == this) log_F = nullptr;
}

// Sets the starting state: login button and password locked until an operator is accepted. With a
// live connection it stops there; otherwise it explains the fault and offers what can be done
// about it.
void Tlog_F::FormCreate() {
    // The progress bar and the hint panel stay below the visible area until needed.
    setFixedSize(kWidth, kShortHeight);
    const QScreen* s = QGuiApplication::primaryScreen();
    if (s && s->geometry().width() < 800)
        ShowWarning(QStringLiteral("为了达到最佳显示效果，请将显示器分辨率设为800*600或更高！"));
    PrepareForm(this);
    ReLogin = false;
    eLogDate->setDate(MVars->LogDate);
    setWindowTitle(ApplicationTitle());
    btnOK->setEnabled(false);
    ePassWord->setEnabled(false);
    WrongCount = 0;
    btnSetServer->setVisible(!isStandAloneLetter());
    const QString logo = AppSetup.AppPath + QStringLiteral("VtxLogo.bmp");
    Image1->setPixmap(QFile::exists(logo) ? QPixmap(logo) : DefaultLogo());

    // A missing connection object counts the same as a closed connection.
    const bool connected = SharedDb.Connection && SharedDb.Connection->Connected();
    if (connected) return;
    // No operator can be checked without the database: the cause told stands alone until mended.
    eOperator_ID->setEnabled(false);
    if (AppSetup.ConnError == QLatin1String("SVR")) {
        btnReSetup->show();
        lDBErr->setText(QStringLiteral("数据库连接失败！") + openFaultWords());
        lDBErr->setWordWrap(true);
        lDBErr->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The whole cause shows: a longer one makes the form taller.
        lDBErr->ensurePolished();
        // The label has 42 pixels to begin with. If the text needs 70, grow is 28: the label
        // becomes 70 high, the buttons move from 184 to 212 and the form from 230 to 258. A
        // shorter text gives 0 and moves nothing.
        const int grow = std::max(0, lDBErr->heightForWidth(348) - 42);
        lDBErr->setGeometry(16, 140, 348, 42 + grow);
        for (QPushButton* b : {btnSetServer, btnReSetup, btnTool, btnOK, btnCancel}) b->move(b->x(), b->y() + grow);
        setFixedSize(kWidth, kShortHeight + grow);
        lDBErr->show();
        eOperator_ID->Button->hide();
        btnOK->hide();
        if (!AppSetup.IsFirebird()) {
            btnTool->show();
        } else if (RepairCannotHelp(AppSetup.ConnFault)) {
            btnReSetup->hide();   // a file held or not writable is not damaged: what was said stands
        } else if (databaseHere()) {
            // The file of this computer: the engine checks it and mends what it can.
            ShowInfo(QStringLiteral("系统将自行修复该错误，请点击确定按钮！"));
            // Called from within the constructor, so the repair runs before the form is shown. On
            // this Firebird path the call ends by terminating the program, whether or not the
            // repair worked.
            btnReSetupClick();
        } else {
            btnReSetup->hide();   // a Firebird server elsewhere: its file is not ours to repair
        }
    } else if (AppSetup.ConnError == QLatin1String("DS") && !isStandAloneLetter()) {
        // Here the settings themselves are to be corrected, so only the connection button and the
        // exit remain useful.
        btnSetServer->show();
        eOperator_ID->Button->hide();
        btnOK->hide();
    }
}

// Marks the form as a second login. With ReLogin set, wrong passwords are not counted, version and
// structure checks are skipped, the main window is kept and the login warnings stay away.
void Tlog_F::SetupRelogin() {
    ReLogin = true;
    btnSetServer->hide();
    btnCancel->setText(QStringLiteral("取消(&X)"));
}

// Turns the form into a frameless lock with a large clock. It reuses the ordinary password check,
// so btnOKClick also does the unlocking; locked_ makes reject do nothing until then.
void Tlog_F::SetupLockScreen() {
    ReLogin = true;
    locked_ = true;
    setWindowFlag(Qt::FramelessWindowHint);
    const QRect screenRect = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                              : QRect(0, 0, 1024, 768);
    int anchor;
    // With LockAllScreen off, only the main window's working area is covered. The top is worked
    // out from the button bar: a height of 40 gives 3 * 40 - 5 = 115 pixels down.
    if (!SysPara.LockAllScreen.on() && Main_F) {
        ClearFunctionCaption();
        const int toolBar = Main_F->pButtons->height();
        const int top = 3 * toolBar - 5;
        const QPoint origin = Main_F->mapToGlobal(QPoint(5, top));
        // FormCreate fixed the size at 380 wide; both limits must be lifted or setGeometry could
        // not enlarge the form.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(origin.x(), origin.y(), Main_F->width() - 10,
                    Main_F->height() - Main_F->StatusBar1->height() - top);
        anchor = height() / 2 - 80;
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(screenRect);
        anchor = height() / 2;
    }
    Timer1->start();
    QFont clock(QStringLiteral("Tahoma"), 72);
    clock.setBold(true);
    lDBErr->setFont(clock);
    lDBErr->setStyleSheet(QStringLiteral("color: green"));
    // Called once by hand so that the label holds a time before adjustSize measures it; the first
    // tick comes a second later.
    Timer1Timer();
    lDBErr->adjustSize();
    lDBErr->show();

    // The controls are placed from the centre line. On a 1024 by 768 full screen c is 512 and
    // anchor 384, so a 64 pixel picture lands at x 368, y 300, and the clock's top at 400.
    const int c = width() / 2;
    Image1->move(c - Image1->width() - 80, anchor - Image1->height() - 20);
    // A narrow main window would push the big clock's first digits off its left edge.
    lDBErr->move(std::max(0, c - lDBErr->width() - 100), Image1->y() + 100);
    lOperator_ID->move(Image1->x() + 60 + Image1->width(), Image1->y());
    QFont nameFont(QStringLiteral("黑体"), 12);
    eOperator_Name->setFont(nameFont);
    eOperator_Name->setFrameShape(QFrame::NoFrame);
    eOperator_Name->move(lOperator_ID->x() + lOperator_ID->width() + 5, lOperator_ID->y() - 5);
    lPassWord->move(lOperator_ID->x(), lOperator_ID->y() + 28);
    ePassWord->move(eOperator_Name->x(), eOperator_Name->y() + 28 + 5);
    btnOK->move(eOperator_Name->x() + 20, ePassWord->y() + ePassWord->height() + 30);
    lHint->move(Image1->x(), Image1->y() - 30);
    lHint->resize(400, lHint->height());

    btnOK->setText(QStringLiteral("解锁(&O)"));
    btnSetServer->hide();
    btnCancel->hide();
    lLogDate->hide();
    eLogDate->hide();
    // The ID field is hidden but still filled, because the login check reads the operator from it.
    // Disabled, it also cannot take the focus.
    eOperator_ID->setText(CurOperator.OperatorID);
    eOperator_ID->hide();
    eOperator_ID->setEnabled(false);
    eOperator_Name->setText(CurOperator.OperatorName);
    lHint->setText(QStringLiteral("屏幕已锁定，解锁请输入") + CurOperator.OperatorName + QStringLiteral("密码"));
    // FormCreate left the password disabled. Once it receives the focus, the event filter enables
    // btnOK as well.
    ePassWord->setEnabled(true);
    ePassWord->setFocus();
}

void Tlog_F::Timer1Timer() { lDBErr->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); }

// --- Operator and password

bool Tlog_F::CheckOperator() {
    // The super administrator's ID is taken in any case.
    if (eOperator_ID->text().toUpper() == QLatin1String("ADMIN")) eOperator_ID->setText(kAdminID);
    // Stays empty unless a row comes back, which separates an unknown ID from a database fault:
    // the first gets the message below, the second is reported from the catch.
    QString found;
    try {
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select Operator_ID from sOperator where Operator_ID=?"),
                              {eOperator_ID->text()});
        if (q.next()) found = q.value(0).toString().trimmed();
        // A row the engine could not read (a damaged page) is no wrong ID.
        else if (q.lastError().isValid()) throw EngineError(q.lastQuery(), q.lastError().text(), q.lastError().nativeErrorCode());
    } catch (const SqlError& e) {
        reportDatabaseFault(e.sql, e.EngineText());
        return false;
    }
    if (!found.isEmpty()) return true;
    ShowInfo(QStringLiteral("操作员编号输入错误！"));
    eOperator_ID->setFocus();
    eOperator_ID->selectAll();
    return false;
}

// Three outcomes: a match returns true; a read failure is reported as a database fault; anything
// else is a wrong password. Only the last one counts towards the limit.
bool Tlog_F::CheckPassword() {
    const QString id = eOperator_ID->text();
    const QString typed = ePassWord->text();
    QString stored, failure;
    if (ReadOperatorPassword(id, stored, &failure) && OperatorPasswordMatches(stored, typed)) {
        // Right after a match is the moment when the plain text is known to be correct, so a
        // stored password in an older form is rewritten now.
        if (OperatorPasswordNeedsRehash(stored)) {
            NoteClearSecretReplaced();
            SaveOperatorPassword(id, typed);
        }
        return true;
    }
    if (!failure.isEmpty()) {
        reportDatabaseFault(QString(), failure);
        return false;
    }
    ShowError(QStringLiteral("密码错误！初始密码为空"));
    ePassWord->setFocus();
    ePassWord->selectAll();
    // The short circuit keeps relogin and lock from counting at all. At the first login five wrong
    // entries may be repeated; the sixth raises WrongCount to 6 and closes the form.
    if (!ReLogin && ++WrongCount >= 6) reject();   // no main window yet: the program ends
    return false;
}

// A database that fails while the operator is checked is not a wrong entry: the operator is
// told what is wrong with the database, and a damaged file may be taken to the repair.
void Tlog_F::reportDatabaseFault(const QString& sql, const QString& engineText) {
    ReportDatabaseFault(QStringLiteral("核对操作员时数据库出错："), sql, engineText);
    // The repair button appears only for Firebird and only when the engine's text points at the
    // file itself.
    if (AppSetup.IsFirebird() && IsDatabaseFileFault(engineText)) btnReSetup->show();
}

// The password is looked at only after the ID has been found, so one failed login shows one
// message.
bool Tlog_F::CheckLogin() { return CheckOperator() && CheckPassword(); }

// An accepted ID opens the way to the password field; an empty or unknown one leaves the form as
// it was.
void Tlog_F::eOperator_IDEnter() {
    if (eOperator_ID->text().isEmpty() || !CheckOperator()) return;
    btnOK->setVisible(true);
    btnOK->setEnabled(true);
    ePassWord->setEnabled(true);
    ePassWord->setFocus();
    ePassWord->selectAll();
}

// Only an emptied ID resets the fields. Other edits change nothing here, since the ID is checked
// again on Enter and by btnOKClick.
void Tlog_F::eOperator_IDChange() {
    if (!eOperator_ID->text().isEmpty()) return;
    eOperator_Name->clear();
    ePassWord->setEnabled(false);
}

void Tlog_F::eOperator_IDBtnClick() {
    // The result row is shared, so it is cleared first: a cancelled pick then yields an empty ID
    // and not the row of an earlier pick.
    CodeResult.ClearRow();
    PickOperator(eOperator_ID->text());
    const QString id = CodeResult.Field(QStringLiteral("Operator_ID"));
    if (id.isEmpty()) return;
    eOperator_ID->setText(id);
    eOperator_Name->setText(CodeResult.Field(QStringLiteral("Operator_Name")));
    eOperator_IDEnter();
}

// Enter checks the password and moves to btnOK without logging in; the next Enter presses that
// button.
void Tlog_F::ePassWordReturn() {
    if (CheckPassword()) btnOK->setFocus();
}

// Brings the connection settings back at start-up only: not while the main window is visible, and
// not for the stand-alone letters.
void Tlog_F::lPassWordDblClick() {
    if ((!Main_F || !Main_F->isVisible()) && !isStandAloneLetter()) btnSetServer->show();
}

bool Tlog_F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eOperator_ID && IsEnterKey(event)) {
        eOperator_IDEnter();
        // Returning true consumes the key, so the dialog does not act on the same Enter a second
        // time.
        return true;
    }
    if (watched == ePassWord && IsEnterKey(event)) {
        ePassWordReturn();
        return true;
    }
    if (watched == ePassWord && event->type() == QEvent::FocusIn) btnOK->setEnabled(true);
    if (watched == lPassWord && event->type() == QEvent::MouseButtonDblClick) lPassWordDblClick();
    return QDialog::eventFilter(watched, event);
}

void Tlog_F::keyPressEvent(QKeyEvent* event) {
    if (!HandleOkKeys(event, btnOK, [this] { btnOKClick(); })) QDialog::keyPressEvent(event);
}

// The exit button and the Esc handling of QDialog both end here, so this one test covers both.
void Tlog_F::reject() {
    if (locked_) return;   // the locked screen opens only with the password
    QDialog::reject();
}

void Tlog_F::btnCancelClick() { reject(); }

// Checks the entry, prepares the database on the first login, loads the operator, then shows the
// main window and asks for whatever is still missing. The steps depend on each other: the menu
// rules and captions need the operator and dates loaded before them.
void Tlog_F::btnOKClick() {
    if (!CheckLogin()) return;
    const QString operatorID = eOperator_ID->text();
    const bool emptyPassword = ePassWord->text().isEmpty();

    if (!ReLogin) {
        DBVarObj->LoginProgress = true;
        // Starts as true so that an exception in either check leaves it set and the login stops. A
        // nonzero CheckVersion also stops it, and then the structure check is not run.
        bool stop = true;
        try {
            stop = RunCommand<int()>(QStringLiteral("CheckVersion")) != 0 || !DM_F->CheckDBStruct();
        } catch (const std::exception&) {
        }
        // The flag goes off before the display is cleared, because the progress functions draw
        // only while it is on.
        DBVarObj->LoginProgress = false;
        HideLoginProgress();
        if (stop) return;
        RunCommand<void()>(QStringLiteral("ReplaceClearSecrets"));
        RunCommand<bool()>(QStringLiteral("ExpireHolds"));
        ClearOldSaveMarks(MainDatabase());
        AppSetup.MainCaption = ApplicationTitle();
    }

    try {
        DBVarObj->LoadOperator(operatorID);
        MVars->LogDate = eLogDate->date();
        MVars->LogDateText = MVars->LogDate.toString(QStringLiteral("yyyy-MM-dd"));
        // The business date is what the user chose; the input date comes from the server, or from
        // this computer's clock for the stand-alone letters.
        if (!isStandAloneLetter()) GetServerDate(MVars->InputDateText);
        else MVars->InputDateText = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // The pointer is not kept here: Main_F itself is used a few lines below, so the
        // constructor has to set it. A retry after a failure finds it set and builds no second
        // window.
        if (!ReLogin && !Main_F) new TMain_F;
        if (!ReLogin) CreateNavigator();
        ShowOperatorPanel();
        SetupMainMenu();
        Main_F->SetStatusPanel(1, BusinessDayCaption(MVars->LogDate));
    } catch (const std::exception&) {
        return;   // the form stays open
    }

    // Hidden only after everything above succeeded, so a failed attempt can be repeated on the
    // same form.
    hide();
    if (!Main_F->isVisible()) {
        Main_F->showMaximized();
        Main_F->SetClientColor(AppSetup.IsFirebird() ? QColor(0x5E, 0x5E, 0x5E) : QColor(0xA7, 0xA7, 0xA7));
    }
    // The password has passed, so Locked() now says false and reject works again.
    locked_ = false;
    accept();

    // Noted before the login steps and acted on after them: an empty password leads to a forced
    // change, also after a relogin or an unlock.
    if (emptyPassword) {
        ShowInfo(QStringLiteral("密码已过期，您必须修改密码才能继续使用！"));
        TSetPassword_F change(Main_F);
        change.Forced = true;
        change.exec();
    }
    if (ApplicationTerminated()) return;   // a kill while the password was asked
    QString units;
    GetSqlValue(QStringLiteral("select count(*) from cComUnit"), units);
    // The count is compared as text. With no unit at all the unit form opens; otherwise a default
    // unit is loaded, but only if none is current yet.
    if (units == QLatin1String("0")) {
        ShowInfo(QStringLiteral("请先新建单位信息！"));
        if (Main_F) Main_F->OpenComUnit(Main_F->NAA0, QStringLiteral("00"));
    }
    else if (DBVarObj->CurComUnitName.isEmpty()) LoadDefaultComUnit();

    // Relogin and unlock end here; the warnings and reminders belong to the first login of the
    // session.
    if (ReLogin || ApplicationTerminated()) return;
    const QString condition = QStringLiteral(" and a.ComUnit_ID = ") + QuotedStr(DBVarObj->CurComUnitID) + ' ';
    // The warning horizon is counted from the business date: with InWarnMonth 3, 15 March gives 15
    // June. Where the target month is shorter, Qt takes its last day.
    const QDate limit = MVars->LogDate.addMonths(SysPara.InWarnMonth.toInt());
    RunCommand<void(const QString&, const QString&, const QString&, const QString&)>(QStringLiteral("LoginWarnings"), CurOperator.OperatorName,
                                                                 MVars->LogDateText, condition,
                                                                 limit.toString(QStringLiteral("yyyy-MM-dd")));
    RunLoginReminders(Main_F);
}

// Two separate routes: for Firebird the local file is checked and mended, for other engines the
// user is led towards a reinstallation. Unless a question is declined on the second route, both
// end the program.
void Tlog_F::btnReSetupClick() {
    if (AppSetup.IsFirebird()) {
        SharedDb.Connection->Close();   // the engine validates and mends a file nobody holds open
        // Only a file the engine really mended is said to be repaired; the program then starts
        // anew in place of this one.
        if (RepairFirebirdDbFile() && AskYesNo(QStringLiteral("修复完毕，继续登录本软件吗？")) == IDYES)
            RestartApplication(AppSetup.AppPath);
        TerminateApplication();
        return;
    }
    if (AskYesNo(QStringLiteral("确实要进行系统修复吗？\r\n注：系统修复一般使用于SQL服务无法正常启动需要重新安装SQL的情况。")) == IDNO)
        return;
    if (AskWarning(QStringLiteral("警告：此操作将卸载数据库引擎，以便于重新安装，继续吗？")) == IDNO) return;
    ShowInfo(QStringLiteral("卸载完毕！请重启计算机，然后备份") + AppSetup.AppPath +
             QStringLiteral("Data下的文件，再重新运行安装程序"));
    TerminateApplication();
    // Calls the base class directly, passing over the locked_ test of this class's own reject.
    QDialog::reject();
}

// --- Login progress

void StepLoginProgress(int step) {
    // Silent unless a login is in progress on a visible form, so the checks can report steps from
    // anywhere without testing first.
    if (!DBVarObj->LoginProgress || !log_F || !log_F->isVisible()) return;
    // Qt stacks override cursors, so one is pushed only when none is set.
    if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
    // When the hint is already showing, the form has its full height and must not shrink back to
    // 251.
    if (!log_F->pHint->isVisible()) log_F->setFixedHeight(Tlog_F::kProgressHeight);
    log_F->SMProgressBar1->show();
    const int position = log_F->SMProgressBar1->value();
    // Holds short of the end however many steps come: with step 1 the bar goes 97, 98, 99 and then
    // stays at 99.
    log_F->SMProgressBar1->setValue(position > 97 ? 99 : position + step);
    // The checks keep the event loop busy, so the form is painted at once instead of waiting for
    // it.
    log_F->repaint();
}

void ShowLoginHint(const QString& text) {
    if (!DBVarObj->LoginProgress || !log_F || !log_F->isVisible()) return;
    if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
    // The full height uncovers the strip in which the hint lies, below the progress bar.
    log_F->setFixedHeight(Tlog_F::kDesignHeight);
    log_F->pHint->setText(QStringLiteral("正在更新 ") + text + QStringLiteral(",请耐心等待..."));
    log_F->pHint->show();
    log_F->repaint();
}

void HideLoginProgress() {
    // The form may be gone, but the cursors below must still be taken off, all of them, or the
    // wait cursor would remain.
    if (log_F) {
        log_F->SMProgressBar1->hide();
        log_F->SMProgressBar1->setValue(0);
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}
