#include "core/app_setup.h"
#include "core/connection.h"
#include "core/data_module.h"
#include "core/fresh_database.h"
#include "core/sql_exec.h"
#include "core/swap_files.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "platform/home_folder_claim.h"
#include "shell/login.h"
#include "shell/program.h"
#include "shell/splash.h"
#include "tests/support/failure_shots.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recording_dialog_host.h"
#include "tests/support/small_disk.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
struct Start {
    explicit Start(const QString& home, const QString& exe = "orvomedi") {
        ResetApplicationTerminated();
        AppSetup = TrSetup();
        AppSetup.AppPath = home;
        AppSetup.ExeName = exe;
        dm.ACDMCreate();
    }
    RecordingDialogHost dialogs;
    TDM_F dm;
};
}  // namespace

TEST(Startup, FreshHomeCreatesTheDatabaseOnceAndReopensIt) {
    QTemporaryDir dir;
    const QString home = dir.path() + '/';
    TestDatabase::WriteInstallerFiles(home, "orvomedi", "orvomedi");
    {
        Start s(home);
        ASSERT_TRUE(SharedDb.Connection->Connected()) << s.dialogs.texts().join('|').toStdString();
        EXPECT_TRUE(s.dialogs.shown.isEmpty());
        ASSERT_TRUE(ExecSql("insert into sPaEx(Para_ID,Para_Name) values('Mark','1')"));
        // Built without waiting on the disk, but in use every page is written through.
        EXPECT_EQ(SqlValue("select MON$FORCED_WRITES from MON$DATABASE"), "1");
    }
    EXPECT_EQ(QDir(home + "Data").entryList(QDir::Files), QStringList{"orvomedi.fdb"}) << "nothing half built left";
    EXPECT_EQ(QFile(home + "Data/orvomedi.fdb").permissions() & 0x00FF, 0) << "no group or other access";
    // The room a new installation asks of its disk is enough for what is built.
    EXPECT_LE(QFileInfo(home + "Data/orvomedi.fdb").size(), kFreshDatabaseBytes);
    ASSERT_TRUE(QFile::exists(home + "Data/orvomedi.fdb"));
    Start again(home);
    ASSERT_TRUE(SharedDb.Connection->Connected());
    EXPECT_EQ(SqlValue("select Para_Name from sPaEx where Para_ID='Mark'"), "1");
}

TEST(Startup, MissingFilesAreReported) {
    QTemporaryDir dir;
    const QString home = dir.path() + '/';
    TestDatabase::WriteInstallerFiles(home, "orvomedi", "orvomedi");
    QFile::remove(home + "orvomedi.ini");
    {
        Start s(home);
        EXPECT_TRUE(ApplicationTerminated());
        ASSERT_FALSE(s.dialogs.shown.isEmpty());
        EXPECT_TRUE(s.dialogs.shown[0].text.startsWith("配置文件" + home + "orvomedi.ini不存在"));
        EXPECT_FALSE(QFile::exists(home + "Data/orvomedi.fdb"));
    }
    QFile::remove(home + "APara.ini");
    Start s(home);
    ASSERT_FALSE(s.dialogs.shown.isEmpty());
    EXPECT_TRUE(s.dialogs.shown[0].text.startsWith("初始化文件" + home + "APara.ini不存在")) << s.dialogs.shown[0].text.toStdString();
}

// A database file cut short, or no database at all, is found before the engine attaches to it
// (an attachment writes to the file at once): the file stays byte for byte as it was, and the
// operator is told in Chinese what is wrong with it.
TEST(Startup, AFileCutShortOrForeignIsNeverAttached) {
    QFile source(TestDatabase::TemplateFile());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    const int page = 16384;
    const struct { const char* what; QByteArray bytes; const char* told; } cases[] = {
        {"half its pages", whole.left(whole.size() / page / 2 * page), "不完整（长度小于应有长度）"},
        {"inside its last page", whole.left(whole.size() - page / 2), "不完整（长度小于应有长度）"},
        {"no database", QByteArray(40000, 'x'), "不是有效的数据库文件"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString home = dir.path() + '/';
        TestDatabase::WriteInstallerFiles(home, "orvomedi", "orvomedi");
        const QString file = home + "Data/orvomedi.fdb";
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        {
            Start s(home);
            EXPECT_FALSE(SharedDb.Connection->Connected()) << c.what;
            EXPECT_EQ(AppSetup.ConnError, "SVR") << c.what;
            ASSERT_EQ(s.dialogs.texts().size(), 1) << c.what;
            EXPECT_TRUE(s.dialogs.texts()[0].startsWith("无法打开数据库：数据库文件 " + file + " " + c.told))
                << s.dialogs.texts()[0].toStdString();
        }
        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_TRUE(after.readAll() == c.bytes) << c.what << ": the file was changed";
    }
}

TEST(Startup, ArgumentsNameTheHomeAndTheSeries) {
    const ProgramArguments a = ParseProgramArguments({"/opt/orvo/build/orvofix", "--home", "/srv/shop"});
    EXPECT_EQ(a.exeName, "orvofix");
    EXPECT_EQ(a.home, "/srv/shop/");
}

namespace {
// Runs the program's start-up as main() does; the login form is left with Cancel.
struct ProgramRun {
    QString loginClass;
    bool splashHiddenAtLogin = false;
    bool connectedAtLogin = false;
    QString loginError;            // the red text of the login form
    bool loginErrorWhole = true;   // shown whole, above the buttons
    int result = -1;

    ProgramRun(const QString& argv0, const QString& home) {
        RecordingDialogHost dialogs;
        ResetApplicationTerminated();
        AppSetup = TrSetup();
        // The splash processes events too: act once the login form is the modal window.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [this, &poll] {
            QWidget* login = QApplication::activeModalWidget();
            if (!login) return;
            poll.stop();
            loginClass = login->metaObject()->className();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* splash = qobject_cast<TStartBmp_F*>(w)) {
                    splashHiddenAtLogin = !splash->isVisible();
                    FailureShot(splash, QStringLiteral("orvo_splash_") + AppSetup.ExeName);
                }
            connectedAtLogin = SharedDb.Connection && SharedDb.Connection->Connected();
            if (auto* form = qobject_cast<Tlog_F*>(login); form && form->lDBErr->isVisible()) {
                const QLabel* l = form->lDBErr;
                loginError = l->text();
                loginErrorWhole = l->heightForWidth(l->width()) <= l->height() && form->rect().contains(l->geometry()) &&
                                  l->geometry().bottom() < form->btnCancel->y();
            }
            FailureShot(login, QStringLiteral("orvo_login"));
            static_cast<QDialog*>(login)->reject();
        });
        poll.start();
        result = StartProgram({argv0, "--home", home});
        messages = dialogs.texts();
    }
    QStringList messages;
};
}  // namespace

TEST(Startup, SplashThenDataModuleThenLogin) {
    QTemporaryDir dir;
    const QString home = dir.path() + '/';
    TestDatabase::WriteInstallerFiles(home, "orvofix", "orvofix");
    const ProgramRun run("/opt/orvo/orvofix", home);
    EXPECT_EQ(run.loginClass, "Tlog_F");
    EXPECT_TRUE(run.splashHiddenAtLogin);
    EXPECT_TRUE(run.connectedAtLogin);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(AppSetup.ExeName, "orvofix") << "the series name comes from argv[0]";
    EXPECT_TRUE(QFile::exists(home + "Data/orvofix.fdb"));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
}

// A second copy on a home folder in use says the program runs already and goes, before it
// touches the database; the copy at work is asked to come forward.
TEST(Startup, ASecondCopyOnTheSameHomeFolderOnlyBringsTheFirstForward) {
    QTemporaryDir dir;
    const QString home = dir.path() + '/';
    TestDatabase::WriteInstallerFiles(home, "orvomedi", "orvomedi");
    int knocks = 0;
    THomeFolderClaim first(home, [&knocks] { ++knocks; });
    ASSERT_TRUE(first.Held());
    RecordingDialogHost dialogs;
    ResetApplicationTerminated();
    AppSetup = TrSetup();
    EXPECT_EQ(StartProgram({"/opt/orvo/orvomedi", "--home", home}), 0);
    EXPECT_EQ(dialogs.texts(), QStringList{"本软件已经在这台电脑上运行，请使用已打开的窗口！"});
    EXPECT_FALSE(QFile::exists(home + "Data/orvomedi.fdb")) << "the database was not touched";
    EXPECT_TRUE(QTest::qWaitFor([&knocks] { return knocks > 0; }, 10000));

    // Nor the copies of a swap the first copy may be in the middle of.
    ASSERT_TRUE(QFile::copy(TestDatabase::TemplateFile(), home + "Data/orvomedi.fdb"));
    const SwapFolder swap(home + "Data/orvomedi.fdb");
    ASSERT_TRUE(QFile::copy(TestDatabase::TemplateFile(), swap.Files().restoring));
    EXPECT_EQ(StartProgram({"/opt/orvo/orvomedi", "--home", home}), 0);
    EXPECT_TRUE(QFile::exists(swap.Files().restoring));
}

TEST(Startup, MissingConnectionFileEndsBeforeTheLogin) {
    QTemporaryDir dir;
    const QString home = dir.path() + '/';
    TestDatabase::WriteInstallerFiles(home, "orvomedi", "orvomedi");
    const ProgramRun run("/opt/orvo/orvofix", home);   // orvofix.ini does not exist
    EXPECT_TRUE(run.loginClass.isEmpty());
    EXPECT_EQ(run.result, 0);
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages[0].startsWith("配置文件" + home + "orvofix.ini不存在，请检查程序运行位置是否正确？"));
    // Where the file belongs and how to make it, as this system knows them.
    EXPECT_TRUE(run.messages[0].contains("正确位置应该在程序的主目录 " + home + " 下")) << run.messages[0].toStdString();
    EXPECT_TRUE(run.messages[0].contains("scripts/run"));
    EXPECT_FALSE(run.messages[0].contains("Vantrix"));
    EXPECT_FALSE(QDir(home + "Data").exists("orvofix.fdb"));
}

// A home folder whose disk is full cannot be claimed: the start says so and goes, whether a
// copy runs there or not, and touches nothing.
TEST(Startup, AHomeFolderWhoseLockCannotBeMadeIsNotStartedOn) {
    SmallDisk disk;
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    const QString home = disk.Path();
    TestDatabase::WriteInstallerFiles(home, "orvomedi", "orvomedi");
    ASSERT_TRUE(disk.Fill());
    for (int copy = 0; copy < 2; ++copy) {
        RecordingDialogHost dialogs;
        ResetApplicationTerminated();
        AppSetup = TrSetup();
        EXPECT_EQ(StartProgram({"/opt/orvo/orvomedi", "--home", home}), 1);
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].contains(home + ".orvo-running.lock（磁盘已满）")) << dialogs.texts()[0].toStdString();
        EXPECT_TRUE(dialogs.texts()[0].contains("请腾出磁盘空间"));
        EXPECT_FALSE(QFile::exists(home + "Data/orvomedi.fdb"));
    }
}

// A new installation on a disk too small for its database: the start says the disk has no
// room and how much the database takes, offers no repair (nothing is damaged or lost), and
// leaves no half-made database behind; the login stays without a database.
TEST(Startup, ANewInstallationOnADiskTooSmallForItsDatabaseSaysSoAndLeavesNothing) {
    SmallDisk disk(4 * 1024 * 1024);
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    const QString home = disk.Path() + "shops/riverside-branch/front-desk/";   // a path as long as a shop's
    TestDatabase::WriteInstallerFiles(home, "orvomedi", "orvomedi");
    const ProgramRun run("/opt/orvo/orvomedi", home);
    EXPECT_EQ(run.loginClass, "Tlog_F");
    EXPECT_FALSE(run.connectedAtLogin);
    ASSERT_EQ(run.messages.size(), 1) << run.messages.join('|').toStdString();
    const QString told = run.messages[0];
    EXPECT_TRUE(told.startsWith("无法建立新的数据库文件 " + home + "Data/orvomedi.fdb：磁盘空间不足。")) << told.toStdString();
    EXPECT_TRUE(told.contains(QString("新数据库约需 %1 MB").arg(kFreshDatabaseBytes / (1024 * 1024)))) << told.toStdString();
    EXPECT_TRUE(told.contains(QRegularExpression("该磁盘现在只有 [0-4]\\.\\d MB 可用"))) << told.toStdString();
    EXPECT_TRUE(run.loginError.endsWith("后再试。")) << run.loginError.toStdString();
    EXPECT_TRUE(run.loginErrorWhole) << run.loginError.toStdString();
    EXPECT_EQ(QDir(home + "Data").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// A start refused at the login (the new installation's database found no room, and the
// operator leaves) used no settings: it writes none back, and makes no work folder.
TEST(Startup, ARefusedStartLeavesTheSettingsFileAsItWasAndMakesNoFolder) {
    SmallDisk disk(4 * 1024 * 1024);
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    const QString home = disk.Path();
    TestDatabase::WriteInstallerFiles(home, "orvomedi", "orvomedi");
    const QByteArray apara = "[Hold]\r\nHd5=FB\r\n";
    PutFile(home + "APara.ini", apara);
    const ProgramRun run("/opt/orvo/orvomedi", home);
    EXPECT_EQ(run.loginClass, "Tlog_F");
    EXPECT_FALSE(run.connectedAtLogin);
    EXPECT_EQ(BytesOfFile(home + "APara.ini"), apara);
    EXPECT_FALSE(QFile::exists(home + "1-vtx"));
}

// A settings file that lost its database mode or its database name ends the start before the
// login, saying which key to put back; the program takes no other product's name meanwhile,
// and leaves both settings files byte for byte as it found them.
TEST(Startup, ALostConnectionSettingEndsBeforeTheLoginAndLeavesTheSettingsFilesAsTheyWere) {
    const struct {
        const char* what;
        QByteArray apara, exeIni;
        const char* file;
        const char* told;
    } cases[] = {
        {"mode lost", "[Prn]\r\nLastOutAmt=20\r\n", "[Connect]\r\nDS=127.0.0.1\r\nDN=orvomedi\r\n", "APara.ini", "Hd5=FB"},
        {"database name lost", "[Hold]\r\nHd5=FB\r\n", "[Connect]\r\nDS=10.0.0.9\r\n", "orvomedi.ini", "DN=orvomedi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString home = dir.path() + '/';
        TestDatabase::WriteInstallerFiles(home, "orvomedi", "orvomedi");
        PutFile(home + "APara.ini", c.apara);
        PutFile(home + "orvomedi.ini", c.exeIni);
        const ProgramRun run("/opt/orvo/orvomedi", home);
        EXPECT_TRUE(run.loginClass.isEmpty());
        ASSERT_EQ(run.messages.size(), 1) << run.messages.join('|').toStdString();
        EXPECT_TRUE(run.messages[0].contains(home + c.file)) << run.messages[0].toStdString();
        EXPECT_TRUE(run.messages[0].contains(c.told));
        EXPECT_FALSE(run.messages[0].contains("SQL Server]")) << "no attempt on a SQL Server";
        EXPECT_FALSE(ApplicationTitle().startsWith("朗泽林")) << ApplicationTitle().toStdString();
        EXPECT_FALSE(QFile::exists(home + "Data/orvomedi.fdb"));
        EXPECT_EQ(BytesOfFile(home + "APara.ini"), c.apara);
        EXPECT_EQ(BytesOfFile(home + "orvomedi.ini"), c.exeIni);
    }
}

TEST(Startup, SeriesLinksStartUnderTheirOwnName) {
    const QString build = QCoreApplication::applicationDirPath();
    for (const char* name : {"orvoware", "quindle", "orvobiz", "orvofix", "orvocar", "ferrix", "vaultam", "jinhet"}) {
        const QFileInfo link(build + '/' + name);
        EXPECT_TRUE(link.isSymLink()) << name;
        EXPECT_EQ(QFileInfo(link.symLinkTarget()).fileName(), "orvomedi") << name;
    }
    // Started as orvofix with only orvofix.ini present, it opens its database and waits at the login.
    QTemporaryDir dir;
    const QString home = dir.path() + '/';
    TestDatabase::WriteInstallerFiles(home, "orvofix", "orvofix");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(build + "/orvofix", {"--home", home});
    ASSERT_TRUE(program.waitForStarted(5000));
    bool created = false;
    for (int i = 0; i < 300 && !created && program.state() == QProcess::Running; ++i) {
        QThread::msleep(100);
        created = QFile::exists(home + "Data/orvofix.fdb");
    }
    QThread::msleep(500);
    const bool stillRunning = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(5000);
    EXPECT_TRUE(created) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(stillRunning) << "the login window waits for the operator";
}
