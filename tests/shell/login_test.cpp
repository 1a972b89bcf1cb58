/*
 * Plays logins, relogins, the screen lock, password changes and the restart after a repair by
 * sending keys and clicks to the real forms, then checks messages, operator and database. logIn
 * enters ID and password, and the messages that follow are read through Messages(). Login supplies
 * a fresh form for each NewLogin call; Session starts from a finished ADMIN login with the message
 * list emptied. A modal form is served by a callback that must be handed to OnNextModal before the
 * action that opens it. Some tests go below the forms, to the stored password, the bytes of the
 * database file or the open descriptors of the process.
 */
#include "core/connection.h"
#include "core/sql_exec.h"
#include "core/swap_files.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/damaged_files.h"

#include "common/button_edit.h"
#include "core/app_setup.h"
#include "core/background_query.h"
#include "core/save_in_flight.h"
#include "core/sql_transaction.h"
#include "common/secret_hash.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "platform/dialog_host.h"
#include "shell/login.h"
#include "shell/set_password.h"
#include "shell/shell_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <future>
#include <unistd.h>

namespace {
// Typing adds to what the field already holds, so callers clear it before a second try. Empty text
// sends Enter alone, which is how an empty password is submitted.
void typeAndEnter(QWidget* w, const QString& text) {
    QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Return);
}

// The first login as a person does it: ID, Enter, password, Enter, Enter on the button.
void logIn(Tlog_F& login, const QString& id, const QString& password) {
    login.eOperator_ID->clear();
    typeAndEnter(login.eOperator_ID, id);
    login.ePassWord->clear();
    typeAndEnter(login.ePassWord, password);
    // The last Enter depends on the focus having reached the button. If the ID or password step
    // leaves it elsewhere, the attempt ends here.
    if (login.focusWidget() == login.btnOK) QTest::keyClick(login.btnOK, Qt::Key_Return);
}

QString storedPassword(const QString& id) {
    QString s;
    ReadOperatorPassword(id, s);
    return s;
}

// The database files of the folder this process holds open other than `current`: a file
// moved aside or deleted under an attachment that lived on.
std::string otherDatabaseFilesHeld(const QString& current) {
    const QString folder = QFileInfo(current).path() + '/';
    QStringList held;
    // On Linux this folder has one link for each descriptor the process has open.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // The link of a deleted file points nowhere, and Qt lists such broken links only with the
    // System filter, so dropping it would hide the very files looked for.
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        // readlink writes no terminating null, so the length n goes into the conversion below. A
        // descriptor closed since the listing gives -1 and is skipped.
        const ssize_t n = readlink(fds.filePath(fd).toLocal8Bit().constData(), target, sizeof target - 1);
        if (n <= 0) continue;
        const QString path = QString::fromLocal8Bit(target, n);
        // Linux adds " (deleted)" to the target of a removed file. Such a path differs from
        // `current` even when a new file has taken the name, and it no longer ends in .fdb, hence
        // contains.
        if (path.startsWith(folder) && path.contains(QLatin1String(".fdb")) && path != current) held << path;
    }
    return held.join('|').toStdString();
}
}  // namespace

class Login : public ShellTest {
protected:
    Tlog_F* NewLogin() {
        // The new form is built before the assignment destroys the former one, so a pointer from
        // an earlier call is dead after the next.
        login = std::make_unique<Tlog_F>();
        login->show();
        QApplication::setActiveWindow(login.get());
        return login.get();
    }
    // Keeps the form alive after it has closed, so that tests can still ask isVisible.
    std::unique_ptr<Tlog_F> login;
};

TEST_F(Login, FirstLoginWithTheEmptyPasswordForcesAChange) {
    Tlog_F* f = NewLogin();
    EXPECT_EQ(f->height(), Tlog_F::kShortHeight);
    EXPECT_FALSE(f->ePassWord->isEnabled());
    Screenshot(f, "login");

    QStringList during;
    bool stayedOpen = false;
    // The callback runs while logIn below is still waiting for the modal form. What it sees goes
    // into variables of the test, which are checked after logIn returns.
    OnNextModal([&](QWidget* w) {
        auto* d = qobject_cast<TSetPassword_F*>(w);
        ASSERT_NE(d, nullptr);
        Screenshot(d, "set_password");
        // Close and Escape are both tried, and stayedOpen records that the forced change survives
        // them.
        d->close();
        QTest::keyClick(d, Qt::Key_Escape);
        stayedOpen = d->isVisible();
        typeAndEnter(d->ePassword_Old, "");
        EXPECT_EQ(d->focusWidget(), d->ePassword_New);
        // Two refusals come before the accepted pair: empty with empty, then abc against abd.
        // After the mismatch only the confirmation is typed again, so the new password field must
        // have kept abc.
        typeAndEnter(d->ePassword_New, "");
        typeAndEnter(d->ePassword_Confirm, "");
        typeAndEnter(d->ePassword_New, "abc");
        typeAndEnter(d->ePassword_Confirm, "abd");
        d->ePassword_Confirm->clear();
        typeAndEnter(d->ePassword_Confirm, "abc");
        // Copied here to part these four messages from what the login shows afterwards; mid(4)
        // below skips exactly these.
        during = Messages();
    });
    // The ID is typed in small letters, yet the operator logged in must be ADMIN, as checked
    // below.
    logIn(*f, "admin", "");

    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(during, (QStringList{"密码已过期，您必须修改密码才能继续使用！", "不能设置空密码！", "两次输入的密码不一致！",
                                   "密码修改成功"}));
    // No unit was added in this test, so the login ends by asking for one.
    EXPECT_EQ(Messages().mid(4), QStringList{"请先新建单位信息！"});
    ASSERT_NE(Main_F, nullptr);
    EXPECT_TRUE(Main_F->isVisible());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(CurOperator.OperatorID, "ADMIN");
    EXPECT_EQ(Main_F->StatusPanel(2), "操作员：ADMIN 超级管理员");
    EXPECT_TRUE(Main_F->StatusPanel(1).contains(MVars->LogDateText));

    const QString stored = storedPassword("ADMIN");
    EXPECT_NE(stored, "abc");
    EXPECT_TRUE(IsSecretHash(stored));
    // Looks for abc inside the stored value as well, so a form that only wraps the clear password
    // would fail here.
    EXPECT_EQ(SqlValue("select count(*) from sOperator where Pwd like '%abc%'"), "0");
    EXPECT_TRUE(OperatorPasswordMatches(stored, "abc"));
}

TEST_F(Login, MainWindowAfterLoginShowsOperatorUnitAndDate) {
    // With a unit present and a password that is not empty, neither the forced change nor the
    // request for a unit comes up, hence no messages at all.
    AddUnit("01", "澜舟大药房总店");
    ASSERT_TRUE(SaveOperatorPassword("ADMIN", "abc"));
    Tlog_F* f = NewLogin();
    logIn(*f, "ADMIN", "abc");
    ASSERT_NE(Main_F, nullptr);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_EQ(DBVarObj->CurComUnitID, "01");
    EXPECT_EQ(Main_F->eCurComUnit_Name->text(), "澜舟大药房总店");
    Main_F->showNormal();
    Main_F->resize(1280, 720);
    QApplication::processEvents();
    Screenshot(Main_F, "main_window");
}

// The marks that saves leave against a lost answer: those older than any doubt a window may
// still hold go at login, left by windows closed since; recent ones stay for their windows.
TEST_F(Login, ClearsTheSaveMarksOlderThanAnyDoubtAWindowMayHold) {
    AddUnit("01", "澜舟大药房总店");
    ASSERT_TRUE(SaveOperatorPassword("ADMIN", "abc"));
    // The second row follows the constant and lies one day past the limit. The fixed ages of 30
    // days and 1 day fit only while kSaveMarkKeptDays stays between them.
    const struct {
        const char* token;
        int daysOld;
        bool kept;
    } marks[] = {
        {"closed-last-month", 30, false},
        {"closed-last-week", kSaveMarkKeptDays + 1, false},
        {"closed-yesterday", 1, true},
        {"another-till-in-doubt", 0, true},
    };
    for (const auto& m : marks)
        ASSERT_TRUE(ExecBound("insert into sSaveMark(Token,Mark_Time) values(?,?)",
                              {m.token, QDateTime::currentDateTime().addDays(-m.daysOld)}));
    logIn(*NewLogin(), "ADMIN", "abc");
    ASSERT_NE(Main_F, nullptr);
    for (const auto& m : marks)
        EXPECT_EQ(SqlValue("select count(*) from sSaveMark where Token=?", {m.token}), m.kept ? "1" : "0") << m.token;
}

TEST_F(Login, WrongPasswordsEndTheFirstLoginAtTheSixth) {
    ASSERT_TRUE(SaveOperatorPassword("ADMIN", "abc"));
    // After five wrong tries the right password still gets in; the sixth closes the form, so the
    // right one is not even tried. The form is closed in both cases, which is why loggedIn is
    // needed to tell them apart.
    const struct { int wrong; bool thenRight; bool loggedIn; bool formOpen; } cases[] = {
        {5, true, true, false},
        {6, true, false, false},
    };
    for (const auto& c : cases) {
        // Main_F has to be null again after this, or the second case would take the window of the
        // first for its own login. In the first pass the delete meets a null pointer, which is
        // harmless.
        delete Main_F;
        t.dialogs.shown.clear();
        Tlog_F* f = NewLogin();
        // Stops early if the form closes too soon; the message count below then falls short of
        // c.wrong.
        for (int i = 0; i < c.wrong && f->isVisible(); ++i) logIn(*f, "ADMIN", "bad");
        EXPECT_EQ(Messages().count("密码错误！初始密码为空"), c.wrong);
        EXPECT_EQ(t.dialogs.shown.first().caption, "出错");
        if (c.thenRight && f->isVisible()) logIn(*f, "ADMIN", "abc");
        EXPECT_EQ(Main_F != nullptr, c.loggedIn) << c.wrong;
        EXPECT_EQ(f->isVisible(), c.formOpen) << c.wrong;
    }
}

TEST_F(Login, TheOperatorIdIsBoundNeverSpliced) {
    Tlog_F* f = NewLogin();
    // Spliced into the query text, this ID would make the condition true for every row and be
    // accepted. Bound as a value it matches no operator.
    typeAndEnter(f->eOperator_ID, "' or '1'='1");
    EXPECT_EQ(Messages(), QStringList{"操作员编号输入错误！"});
    EXPECT_FALSE(f->ePassWord->isEnabled());
    EXPECT_EQ(f->focusWidget(), f->eOperator_ID);
    // Calls the handler directly, so the refusal has to come from the handler and not from a
    // control that is disabled.
    f->btnOKClick();
    EXPECT_EQ(Main_F, nullptr);
}

TEST_F(Login, AnOldPlainPasswordIsHashedAtTheNextLoginAndLeavesNoTraceInTheFile) {
    AddGroup("G1", {"BD"});
    AddOperator("u1", "营业员", "G1", "");
    AddOperator("u2", "库管员", "G1", "");
    // Written by plain SQL, since the passwords must stand in the table in clear, as
    // SaveOperatorPassword would not leave them.
    ASSERT_TRUE(ExecBound("update sOperator set Pwd='OldPw81x' where Operator_ID='u1'"));
    ASSERT_TRUE(ExecBound("update sOperator set Pwd='OldPw82x' where Operator_ID='u2'"));
    const QString file = FirebirdDbFile();
    Tlog_F* f = NewLogin();
    logIn(*f, "u1", "OldPw81x");
    ASSERT_NE(Main_F, nullptr) << Messages().join('|').toStdString();
    EXPECT_EQ(CurOperator.OperatorID, "u1");
    EXPECT_EQ(Main_F->StatusPanel(2), "操作员：u1 营业员[G1组]");
    const QString stored = storedPassword("u1");
    EXPECT_TRUE(IsSecretHash(stored));
    EXPECT_TRUE(OperatorPasswordMatches(stored, "OldPw81x"));
    // The hashed password is still sensitive to case.
    EXPECT_FALSE(OperatorPasswordMatches(stored, "OLDPW81X"));
    // The other operator's clear password is hashed with it, and the rewritten file holds neither.
    EXPECT_TRUE(OperatorPasswordMatches(storedPassword("u2"), "OldPw82x"));
    EXPECT_TRUE(IsSecretHash(storedPassword("u2")));
    // The connection is closed first, so that the bytes read below are what the engine has
    // finished writing.
    SharedDb.Connection->Close();
    QFile db(file);
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    const QByteArray bytes = db.readAll();
    // The whole file is searched, not just the row: Firebird keeps older versions of a record in
    // its pages, so an update alone can leave the clear text behind.
    EXPECT_FALSE(bytes.contains("OldPw81x"));
    EXPECT_FALSE(bytes.contains("OldPw82x"));
    // The rewritten database must be the only one in the folder, as a leftover copy or backup
    // would still hold the clear passwords.
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList({"*.fdb", "*.fbk"}), QStringList{QFileInfo(file).fileName()});
}

// The login that rewrites the file (a password still in clear) first closes every connection
// of the program to it: a reader still at work and the shared queries included.  What is
// saved afterwards is in the file on disk, which nothing of the old file's outlives.
TEST_F(Login, WorkSavedAfterALoginThatRewritesTheFileIsInTheFileOnDisk) {
    ASSERT_TRUE(ExecBound("update sOperator set Pwd='OldPw91x' where Operator_ID='ADMIN'"));
    const QString file = FirebirdDbFile();
    // A reader attached before the login, still at work once the rewrite has begun.
    std::promise<void> attached;
    // The reader below takes the appearance of this folder as the sign that the rewrite has begun.
    const QString swapFolder = SwapFilesBeside(file).folder;
    TBackgroundQuery reader(
        MainDatabase(),
        [&attached, swapFolder](QSqlDatabase) {
            // Lets the test go on to the login only once the reader has its connection. The
            // promise is held by reference and is declared before the reader, so it outlives it.
            attached.set_value();
            while (!QFileInfo::exists(swapFolder)) QThread::msleep(5);
        },
        "select count(*) from sOperator");
    attached.get_future().wait();

    logIn(*NewLogin(), "ADMIN", "OldPw91x");
    ASSERT_NE(Main_F, nullptr) << Messages().join('|').toStdString();
    EXPECT_TRUE(IsSecretHash(storedPassword("ADMIN")));
    QVariantList count;
    QString error;
    ASSERT_TRUE(reader.Next(count, error)) << error.toStdString();   // read to its end, not cut off
    // No operator was added in this test, so ADMIN is the one row counted.
    EXPECT_EQ(count.value(0).toInt(), 1);

    // Two saves follow the rewrite, a new password through the form and a row through RunSave. Had
    // either gone to the old file, it would be missing from the copy opened below.
    OnNextModal([&](QWidget* w) {
        auto* d = qobject_cast<TSetPassword_F*>(w);
        ASSERT_NE(d, nullptr);
        typeAndEnter(d->ePassword_Old, "OldPw91x");
        typeAndEnter(d->ePassword_New, "NewPw92");
        typeAndEnter(d->ePassword_Confirm, "NewPw92");
    });
    Main_F->NSetPasswordClick();
    RunSave([](SqlTransaction& tx) { tx.Exec("insert into sPaEx(Para_ID,Para_Name) values('SavedAfterLogin','1')"); });
    // Asked once with the shared connection open and again after it is closed, so a descriptor
    // left by either state is found.
    EXPECT_EQ(otherDatabaseFilesHeld(file), "");

    // The file as it is on disk, in a copy the engine never held.
    QString why;
    // Closed before the copy is made, so that the copy is not taken from a file still being
    // written.
    ASSERT_TRUE(SharedDb.Connection->Close(&why)) << why.toStdString();
    EXPECT_EQ(otherDatabaseFilesHeld(file), "");
    const QString copy = t.home() + "copy.fdb";
    ASSERT_TRUE(QFile::copy(file, copy));
    // A connection of its own name, so that the shared one is not used for reading the copy.
    TConnection onDisk("orvo_on_disk");
    ASSERT_TRUE(onDisk.OpenFirebird(QString(), copy, QString(), QString(), &why)) << why.toStdString();
    QSqlQuery q(onDisk.Database());
    // rdb$database holds exactly one row in Firebird, so the two subqueries come back together as
    // one row.
    ASSERT_TRUE(q.exec("select (select Pwd from sOperator where Operator_ID='ADMIN'), "
                       "(select count(*) from sPaEx where Para_ID='SavedAfterLogin') from rdb$database") && q.next());
    EXPECT_TRUE(OperatorPasswordMatches(q.value(0).toString(), "NewPw92"));
    EXPECT_EQ(q.value(1).toInt(), 1);
}

TEST_F(Login, ProgressGrowsTheFormOnlyWhileTheUpgradeRuns) {
    Tlog_F* f = NewLogin();
    // With LoginProgress still off, a step leaves the form at its short height.
    StepLoginProgress(10);
    EXPECT_EQ(f->height(), Tlog_F::kShortHeight);
    DBVarObj->LoginProgress = true;
    StepLoginProgress(10);
    EXPECT_EQ(f->height(), Tlog_F::kProgressHeight);
    EXPECT_EQ(f->SMProgressBar1->value(), 10);
    f->SMProgressBar1->setValue(98);
    // 98 and 10 would make 108, but the bar is held at 99 and does not look finished while work
    // goes on.
    StepLoginProgress(10);
    EXPECT_EQ(f->SMProgressBar1->value(), 99);
    // A hint needs more room than the bar, so the form grows a second time, from kProgressHeight
    // to kDesignHeight.
    ShowLoginHint("视图");
    EXPECT_EQ(f->height(), Tlog_F::kDesignHeight);
    EXPECT_EQ(f->pHint->text(), "正在更新 视图,请耐心等待...");
    Screenshot(f, "login_progress");
    DBVarObj->LoginProgress = false;
    HideLoginProgress();
    EXPECT_FALSE(f->SMProgressBar1->isVisible());
    EXPECT_EQ(f->SMProgressBar1->value(), 0);
    // Hiding the progress must also take back any override cursor, which would otherwise stay over
    // the whole program.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

class Session : public Login {
protected:
    // ADMIN logged in with password "abc"; operator U1 of group G1 has "u1pw".
    void SetUp() override {
        // The unit has to exist before the login, which would otherwise ask for one.
        AddUnit("01", "总店");
        AddGroup("G1", {"BD"});
        AddOperator("U1", "营业员", "G1", "u1pw");
        ASSERT_TRUE(SaveOperatorPassword("ADMIN", "abc"));
        logIn(*NewLogin(), "ADMIN", "abc");
        ASSERT_NE(Main_F, nullptr);
        // Messages of the setup are dropped, so that the tests can compare the full list with
        // their own.
        t.dialogs.shown.clear();
    }
};

TEST_F(Session, ReloginIsRefusedWhileAChildWindowIsOpen) {
    Main_F->OpenFunction({"", "Test_F", nullptr, [](QWidget*) { return new QWidget; }, {}});
    bool loginShown = false;
    // Armed although no form is expected: should the login appear after all, it is closed, and the
    // test fails instead of waiting.
    OnNextModal([&](QWidget* w) { loginShown = w != nullptr; if (w) w->close(); });
    Main_F->NReLogClick();
    QApplication::processEvents();
    EXPECT_FALSE(loginShown);
    EXPECT_EQ(Messages(), QStringList{"请先关闭其它所有子窗体，然后再执行此功能！"});
}

TEST_F(Session, ReloginNeverCountsWrongPasswordsAndChangesTheOperator) {
    bool stillOpen = false;
    OnNextModal([&](QWidget* w) {
        auto* f = qobject_cast<Tlog_F*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->btnSetServer->isVisible());
        EXPECT_EQ(f->btnCancel->text(), "取消(&X)");
        // Seven is one more than the six that end a first login, so a form still open shows that a
        // relogin does not count.
        for (int i = 0; i < 7; ++i) logIn(*f, "U1", "bad");
        stillOpen = f->isVisible();
        logIn(*f, "U1", "u1pw");
    });
    Main_F->NReLogClick();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Messages().count("密码错误！初始密码为空"), 7);
    EXPECT_EQ(CurOperator.OperatorID, "U1");
    EXPECT_EQ(Main_F->StatusPanel(2), "操作员：U1 营业员[G1组]");

    // Cancelling a relogin leaves the operator as it was, here U1.
    OnNextModal([](QWidget* w) { qobject_cast<Tlog_F*>(w)->btnCancel->click(); });
    Main_F->NReLogClick();
    EXPECT_EQ(CurOperator.OperatorID, "U1");
}

TEST_F(Session, TheLockedScreenOpensOnlyWithTheCurrentPassword) {
    bool survivedEscape = false;
    bool refusedOther = false;
    OnNextModal([&](QWidget* w) {
        auto* f = qobject_cast<Tlog_F*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->Locked());
        EXPECT_EQ(f->lHint->text(), "屏幕已锁定，解锁请输入超级管理员密码");
        EXPECT_FALSE(f->btnCancel->isVisible());
        EXPECT_EQ(f->focusWidget(), f->ePassWord);
        EXPECT_GE(f->lDBErr->x(), 0) << "the whole clock is on the screen";
        Screenshot(f, "screen_lock");
        QTest::keyClick(f, Qt::Key_Escape);
        survivedEscape = f->isVisible();
        // The password is a valid one, but of U1 and not of the operator who locked the screen.
        // Seven refusals by Enter, and one by the handler below with the field empty, make the
        // eight messages counted at the end.
        for (int i = 0; i < 7; ++i) typeAndEnter(f->ePassWord, "u1pw"), f->ePassWord->clear();
        f->btnOKClick();
        refusedOther = f->isVisible();
        f->ePassWord->setText("abc");
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
    });
    QApplication::setActiveWindow(Main_F);
    // F4 in the main window locks the screen; the lock is modal, so the call returns after the
    // callback has unlocked it.
    QTest::keyClick(Main_F, Qt::Key_F4);
    EXPECT_TRUE(survivedEscape);
    EXPECT_TRUE(refusedOther);
    EXPECT_EQ(Messages().count("密码错误！初始密码为空"), 8);
    EXPECT_EQ(CurOperator.OperatorID, "ADMIN");
}

TEST_F(Session, ChangingThePasswordChecksTheOldOne) {
    QStringList shown;
    OnNextModal([&](QWidget* w) {
        auto* d = qobject_cast<TSetPassword_F*>(w);
        ASSERT_NE(d, nullptr);
        // A wrong old password is refused at once and keeps the focus, before a new one can be
        // entered.
        typeAndEnter(d->ePassword_Old, "bad");
        EXPECT_EQ(d->focusWidget(), d->ePassword_Old);
        d->ePassword_Old->clear();
        typeAndEnter(d->ePassword_Old, "abc");
        typeAndEnter(d->ePassword_New, "new1");
        typeAndEnter(d->ePassword_Confirm, "new1");
        shown = Messages();
    });
    Main_F->NSetPasswordClick();
    EXPECT_EQ(shown, (QStringList{"原密码错误", "密码修改成功"}));
    EXPECT_TRUE(OperatorPasswordMatches(storedPassword("ADMIN"), "new1"));
}

TEST_F(Session, PasswordPromptChecksTheAdminPasswordOrTheAccessCode) {
    // Mode 1 takes the password of ADMIN and refuses that of U1. Mode 2 takes the code of the
    // setting, and the built-in code only while the setting is empty: the same typed code passes
    // in the third row and fails in the last, where k9 is set.
    const struct { int mode; const char* setting; const char* typed; bool passed; } cases[] = {
        {1, "", "abc", true}, {1, "", "u1pw", false}, {2, "", "wuq", true},
        {2, "", "abc", false}, {2, "k9", "k9", true}, {2, "k9", "wuq", false},
    };
    for (const auto& c : cases) {
        // Written for each case, the empty ones too, so that none inherits the code of the case
        // before.
        DBVarObj->WriteAPara("LocalPara", "SqlFixCode", c.setting);
        t.dialogs.shown.clear();
        TOnlyInputPWD_F p;
        p.Mode = c.mode;
        p.show();
        QTest::keyClicks(p.ePassword, c.typed);
        QTest::keyClick(p.ePassword, Qt::Key_Return);
        EXPECT_EQ(p.Passed, c.passed) << c.mode << c.typed;
        EXPECT_EQ(Messages(), c.passed ? QStringList{} : QStringList{"密码不正确！"});
        // An accepted password must not stay in the field.
        if (c.passed) {
            EXPECT_TRUE(p.ePassword->text().isEmpty());
        }
        if (c.mode == 2 && !c.passed) Screenshot(&p, "only_input_pwd");
    }
}

// The repaired program starts again through the platform's restart, which keeps the name it
// was started under (the series) and the home folder; declined, it only stops.
TEST_F(Login, RepairRestartsInTheSameHomeOnlyWhenAsked) {
    for (const int answer : {IDYES, IDNO}) {
        QStringList restartedIn;
        // Records the home folder instead of starting a program; an empty list means that no
        // restart was asked for.
        SetRestartHandler([&](const QString& home) { restartedIn << home; });
        // The pass before has set this flag, and the check below would otherwise succeed without
        // any work.
        ResetApplicationTerminated();
        // The first answer confirms the repair, the second replies to the question whether to go
        // on.
        t.dialogs.answers = {IDOK, answer};
        Tlog_F* f = NewLogin();
        // Each pass gets a database name of its own, so the second does not meet the file already
        // repaired by the first.
        AppSetup.DBName = answer == IDYES ? "damaged1" : "damaged2";   // a file the engine can mend
        DamagedDatabaseCopy(t.home(), AppSetup.DBName);
        f->btnReSetup->show();   // as after a failed connection
        QTest::mouseClick(f->btnReSetup, Qt::LeftButton);
        EXPECT_EQ(Messages().last(), "修复完毕，继续登录本软件吗？") << Messages().join('|').toStdString();
        EXPECT_EQ(restartedIn, answer == IDYES ? QStringList{t.home()} : QStringList{}) << answer;
        EXPECT_TRUE(ApplicationTerminated());
        EXPECT_FALSE(f->isVisible());
    }
    // The handler refers to restartedIn, which is gone with its pass of the loop, so it must not
    // stay installed for later tests. The terminated flag is reset for the same reason.
    SetRestartHandler(nullptr);
    ResetApplicationTerminated();
}
