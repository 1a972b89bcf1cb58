#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "platform/app_control.h"
#include "platform/dialog_host.h"
#include "common/button_edit.h"
#include "shell/login.h"
#include "shell/main_window.h"
#include "shell/operator_password.h"
#include "shell/program.h"
#include "shell/set_password.h"
#include "platform/db_connection.h"
#include "tests/support/recording_dialog_host.h"
#include "tests/support/test_database.h"
#include "tests/common/desktop_recorder.h"
#include "config/config_services.h"

#include <QApplication>
#include <QRegularExpression>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {
void logIn(Tlog_F* login, const QString& id, const QString& password) {
    QTest::keyClicks(login->eOperator_ID, id);
    QTest::keyClick(login->eOperator_ID, Qt::Key_Return);
    QTest::keyClicks(login->ePassWord, password);
    QTest::keyClick(login->ePassWord, Qt::Key_Return);
    QTest::keyClick(login->btnOK, Qt::Key_Return);
}

// Runs the program as main() does on a fresh home with a new database; `atLogin` acts once
// the login form waits.
// A watchdog ends a run that would otherwise never return.
struct ProgramRun {
    QTemporaryDir dir;   // kept until the run is looked at
    int result = -1;
    bool watchdogFired = false;
    QStringList messages;

    int restarts = 0;
    bool loginWaited = false;

    ProgramRun(const std::function<void(Tlog_F*)>& atLogin, const QList<int>& answers,
               const std::function<void(const QString& file)>& damage = {}) {
        home = dir.path() + '/';
        TestDatabase::WriteInstallerFiles(home, "orvomedi", "orvomedi");
        file = home + "Data/orvomedi.fdb";
        QFile::copy(TestDatabase::TemplateFile(), file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        if (damage) damage(file);
        SetRestartHandler([this](const QString&) { ++restarts; });
        RecordingDialogHost dialogs;
        dialogs.answers = answers;
        ResetApplicationTerminated();
        AppSetup = TrSetup();
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* login = qobject_cast<Tlog_F*>(QApplication::activeModalWidget());
            if (!login) return;
            poll.stop();
            loginWaited = true;
            atLogin(login);
        });
        poll.start();
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            watchdogFired = true;
            if (Main_F) Main_F->close();
            if (auto* w = QApplication::activeModalWidget()) w->hide();
            QCoreApplication::exit(99);
        });
        watchdog.start(120000);   // only a run that hangs gets here, even on a busy machine
        result = StartProgram({"/opt/orvo/orvomedi", "--home", home});
        messages = dialogs.texts();
        SetRestartHandler({});
        ResetApplicationTerminated();
    }
    QString home, file;
};

const char* const kNewerMark = "v99.0.0";

void resize(const QString& file, qint64 size) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(size));
}

void fillWithRandomBytes(const QString& file) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes(int(f.size()), '\0');
    quint32 x = 2463534242u;
    for (char& b : bytes) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        b = char(x);
    }
    f.write(bytes);
}

// The messages read in Chinese: what is left once the file names are taken out holds no
// Latin letter.
bool allChinese(const QStringList& messages, const QString& home) {
    for (QString m : messages) {
        m.remove(home + "Data/orvomedi.fdb").remove(home + "sql.txt").remove(home + "Data");
        m.remove("orvomedi.fdb").remove(QRegularExpression("[0-9]{14}(-[0-9]+)?\\.bad")).remove(".datf");   // the backup kind
        if (m.contains(QRegularExpression("[A-Za-z]"))) return false;
    }
    return true;
}
}  // namespace

// The question of a database marked by a newer program ends the program whatever the answer,
// asked at the login (only the form's loop runs) or once the main loop runs.
TEST(ProgramEnd, NewerVersionQuestionEndsTheProgramWithEitherAnswer) {
    for (const bool mainLoopRuns : {false, true}) {
        for (const int answer : {IDYES, IDNO}) {
            SCOPED_TRACE(std::string(mainLoopRuns ? "main loop" : "login") + (answer == IDYES ? " yes" : " no"));
            DesktopRecorder urls("https");
            bool asked = false;
            ProgramRun run(
                [&](Tlog_F* login) {
                    ASSERT_TRUE(ExecBound("update sOperator set Pwd='' where Operator_ID='ADMIN'"));
                    ASSERT_TRUE(SaveOperatorPassword("ADMIN", "abc"));
                    if (!mainLoopRuns) {
                        ASSERT_TRUE(ParaSave("Cur_VersionNo", kNewerMark));
                        logIn(login, "ADMIN", "abc");
                        return;
                    }
                    logIn(login, "ADMIN", "abc");
                    QTimer::singleShot(50, [&] {
                        ASSERT_TRUE(ParaSave("Cur_VersionNo", kNewerMark));
                        asked = CheckVersion() == 1;
                    });
                },
                // Once logged in, the first login has told about the unit before the question comes.
                mainLoopRuns ? QList<int>{IDOK, answer} : QList<int>{answer});
            EXPECT_FALSE(run.watchdogFired);
            EXPECT_EQ(run.result, 0);
            EXPECT_EQ(Main_F, nullptr);
            // Nothing after the question: no closing questions of the main window either.
            ASSERT_FALSE(run.messages.isEmpty());
            EXPECT_TRUE(run.messages.last().startsWith(QString("必须升级到 ") + kNewerMark)) << run.messages.join('|').toStdString();
            EXPECT_EQ(urls.opened.size(), answer == IDYES ? 1 : 0);
            EXPECT_TRUE(asked || !mainLoopRuns);
        }
    }
}

namespace {
// True once the process holds the file open.
bool holdsFile(qint64 pid, const QString& file) {
    const QDir fds(QString("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == file) return true;
    return false;
}
}  // namespace

// kill and Ctrl+C end a program waiting at its login within seconds, through its own ending
// path: a normal exit, the database closed and whole.
TEST(ProgramEnd, TermAndIntSignalsEndARunningProgram) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        const QString home = dir.path() + '/';
        TestDatabase::WriteInstallerFiles(home, "orvomedi", "orvomedi");
        const QString file = home + "Data/orvomedi.fdb";
        ASSERT_TRUE(QFile::copy(TestDatabase::TemplateFile(), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(QCoreApplication::applicationDirPath() + "/orvomedi", {"--home", home});
        ASSERT_TRUE(program.waitForStarted(5000));
        bool attached = false;
        for (int i = 0; i < 300 && !attached && program.state() == QProcess::Running; ++i) {
            QThread::msleep(100);
            attached = holdsFile(program.processId(), QFileInfo(file).canonicalFilePath());
        }
        ASSERT_TRUE(attached) << program.readAllStandardError().toStdString();
        QThread::msleep(500);   // on to the login form
        ASSERT_EQ(program.state(), QProcess::Running);

        ::kill(pid_t(program.processId()), signal);
        // Generous: a loaded machine may be slow to run the ending path, a hung one never ends.
        const bool ended = program.waitForFinished(60000);
        if (!ended) program.kill(), program.waitForFinished(5000);
        EXPECT_TRUE(ended);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

        TConnection again(QStringLiteral("after_signal"));
        QString error;
        EXPECT_TRUE(again.OpenFirebird(QString(), file, QString(), QString(), &error)) << error.toStdString();
    }
}

// One kill ends the program in the first login's dialogs as well: the forced password change
// it closes is the last thing shown; the first unit is not asked for, nothing else opens.
TEST(ProgramEnd, OneSignalEndsTheProgramInTheFirstLoginsDialogs) {
    bool signalled = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (signalled || !qobject_cast<TSetPassword_F*>(QApplication::activeModalWidget())) return;
        signalled = true;
        ::raise(SIGTERM);   // the program's own handler, as StartProgram installed it
    });
    ProgramRun run(
        [&](Tlog_F* login) {
            ASSERT_TRUE(ExecBound("update sOperator set Pwd='' where Operator_ID='ADMIN'"));
            poll.start();
            logIn(login, "ADMIN", "");
        },
        {});
    EXPECT_TRUE(signalled);
    EXPECT_FALSE(run.watchdogFired);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.messages, QStringList{"密码已过期，您必须修改密码才能继续使用！"});
    EXPECT_EQ(Main_F, nullptr);
}

// A database file that is empty, filled with random bytes or cut short is named with what is
// wrong with it, in Chinese, before the engine is let near it; nothing claims a repair that did
// not happen, not a byte is changed, and the program ends without starting another one.
TEST(DamagedDatabase, IsNamedAndNeverClaimedRepaired) {
    const struct {
        const char* what;
        std::function<void(const QString&)> damage;
        const char* fault;
    } cases[] = {
        {"empty", [](const QString& f) { resize(f, 0); }, "是空文件（长度为0）"},
        {"random", [](const QString& f) { fillWithRandomBytes(f); }, "不是有效的数据库文件"},
        {"cut", [](const QString& f) { resize(f, QFileInfo(f).size() / 2); }, "不完整（长度小于应有长度）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray before;
        ProgramRun run(
            [&](Tlog_F* login) {
                QTest::keyClicks(login->eOperator_ID, "admin");
                QTest::keyClick(login->eOperator_ID, Qt::Key_Return);
                EXPECT_TRUE(login->btnReSetup->isVisible());
                QTest::mouseClick(login->btnReSetup, Qt::LeftButton);
            },
            {}, [&](const QString& file) {
                c.damage(file);
                QFile f(file);
                f.open(QIODevice::ReadOnly);
                before = f.readAll();
            });
        EXPECT_FALSE(run.watchdogFired);
        EXPECT_FALSE(run.loginWaited);
        EXPECT_EQ(run.restarts, 0);
        const QString all = run.messages.join('|');
        EXPECT_TRUE(all.contains("数据库文件 " + run.file + " " + c.fault)) << all.toStdString();
        EXPECT_FALSE(all.contains("修复完毕")) << all.toStdString();
        EXPECT_TRUE(run.messages.last().contains("无法修复，未作任何修改")) << all.toStdString();
        EXPECT_TRUE(allChinese(run.messages, run.home)) << all.toStdString();
        // Left as it was: no mend ran, no copy of a mended file was made.
        EXPECT_EQ(QFileInfo(run.file).size(), before.size());
        EXPECT_EQ(QDir(run.home + "Data").entryList({"*.bad"}), QStringList());
        QFile f(run.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == before);

    }
}

// A database file that may not be written (immutable) or that another program holds open is
// not damaged: the operator is told the cause in Chinese, and no repair is run or offered.
TEST(BlockedDatabase, IsNamedAndNoRepairRuns) {
    QProcess holder;   // another program with the file open through its own embedded engine
    const auto chattr = [](const char* flag, const QString& file) {
        return QProcess::execute("chattr", {flag, file}) == 0;
    };
    const struct {
        const char* what;
        std::function<bool(const QString&)> block;
        const char* cause;
    } cases[] = {
        {"immutable", [&](const QString& f) { return chattr("+i", f); }, "不允许本程序写入（文件或其所在的文件夹没有写入权限）"},
        {"held by another program",
         [&](const QString& f) {
             holder.start("/usr/bin/isql-fb", {"-q", "-user", "SYSDBA", f});
             holder.write("select 'held' from rdb$database;\n");
             while (holder.waitForReadyRead(30000))
                 if (holder.readAllStandardOutput().contains("held")) return true;
             return false;
         },
         "正被其他程序使用"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool blocked = false, repairOffered = true;
        ProgramRun run(
            [&](Tlog_F* login) {
                repairOffered = login->btnReSetup->isVisible();
                QTest::keyClicks(login->eOperator_ID, "admin");   // a login tried all the same
                QTest::keyClick(login->eOperator_ID, Qt::Key_Return);
                QTest::mouseClick(login->btnCancel, Qt::LeftButton);
            },
            {}, [&](const QString& file) { blocked = c.block(file); });
        chattr("-i", run.file);   // before anything may end the test: the folder must go
        holder.closeWriteChannel();
        holder.waitForFinished(30000);
        ASSERT_TRUE(blocked);
        EXPECT_FALSE(run.watchdogFired);
        EXPECT_FALSE(repairOffered);
        ASSERT_FALSE(run.messages.isEmpty());
        const QString all = run.messages.join('|');
        EXPECT_TRUE(run.messages[0].startsWith("无法打开数据库：数据库文件 " + run.file + " " + c.cause)) << all.toStdString();
        EXPECT_EQ(run.messages.size(), 1) << "the cause, said once: " << all.toStdString();
        EXPECT_FALSE(all.contains("修复")) << all.toStdString();
        EXPECT_TRUE(allChinese(run.messages, run.home)) << all.toStdString();
        EXPECT_EQ(QDir(run.home + "Data").entryList({"*.bad", "*.check"}), QStringList()) << "no copy was taken to check";
    }
}
