#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "platform/app_control.h"
#include "platform/dialog_host.h"
#include "common/button_edit.h"
#include "shell/login.h"
#include "shell/main_window.h"
#include "shell/operator_password.h"
#include "shell/program.h"
#include "platform/db_connection.h"
#include "tests/support/recording_dialog_host.h"
#include "tests/support/test_database.h"
#include "tests/common/desktop_recorder.h"

#include <QApplication>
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
    int result = -1;
    bool watchdogFired = false;
    QStringList messages;

    ProgramRun(const std::function<void(Tlog_F*)>& atLogin, const QList<int>& answers) {
        QTemporaryDir dir;
        const QString home = dir.path() + '/';
        TestDatabase::WriteInstallerFiles(home, "orvomedi", "orvomedi");
        QFile::copy(TestDatabase::TemplateFile(), home + "Data/orvomedi.fdb");
        QFile::setPermissions(home + "Data/orvomedi.fdb", QFile::ReadOwner | QFile::WriteOwner);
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
        watchdog.start(30000);
        result = StartProgram({"/opt/orvo/orvomedi", "--home", home});
        messages = dialogs.texts();
        ResetApplicationTerminated();
    }
};

const char* const kNewerMark = "v99.0.0";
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
                    ASSERT_TRUE(MVars->ExecBound("update sOperator set Pwd='' where Operator_ID='ADMIN'"));
                    ASSERT_TRUE(SaveOperatorPassword("ADMIN", "abc"));
                    if (!mainLoopRuns) {
                        ASSERT_TRUE(DBVarObj->ParaSave("Cur_VersionNo", kNewerMark));
                        logIn(login, "ADMIN", "abc");
                        return;
                    }
                    logIn(login, "ADMIN", "abc");
                    QTimer::singleShot(50, [&] {
                        ASSERT_TRUE(DBVarObj->ParaSave("Cur_VersionNo", kNewerMark));
                        asked = DBVarObj->CheckVersion() == 1;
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
        const bool ended = program.waitForFinished(5000);
        if (!ended) program.kill(), program.waitForFinished(5000);
        EXPECT_TRUE(ended);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

        TConnection again(QStringLiteral("after_signal"));
        QString error;
        EXPECT_TRUE(again.OpenFirebird(QString(), file, QString(), QString(), &error)) << error.toStdString();
    }
}
