// Backups through Firebird's own backup and restores that take the database's place only
// once the restored file proved sound: driven from the menu and the exit question.
#include "core/connection.h"
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/error_log_text.h"
#include "tests/support/small_disk.h"
#include "tests/support/watched_dialogs.h"

#include "config/backup.h"
#include "core/app_setup.h"
#include "core/prn_infor.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "platform/fb_repair.h"
#include "platform/fb_services.h"
#include "config/config_services.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <optional>

namespace {
// A value read from a database file on a connection of its own.
QString valueIn(const QString& file, const QString& sql) {
    TConnection c(QStringLiteral("backup_test_check"));
    QString why;
    if (!c.OpenFirebird(QString(), file, QString(), QString(), &why)) return QStringLiteral("open failed: ") + why;
    QSqlQuery q(c.Database());
    if (!q.exec(sql) || !q.next()) return QStringLiteral("query failed");
    return q.value(0).toString();
}

// A backup restored into a new file of its own: empty when it restores and validates.
QString restoresSound(const QString& backup, const QString& into) {
    QString why = FirebirdRestoreFile(FbServiceLogin{}, backup, into);
    if (why.isEmpty() && ValidateFirebirdFile(into).result != FbFileCheck::Sound) why = QStringLiteral("not sound");
    return why;
}
}  // namespace

class BackupRestore : public ShellTest {
protected:
    void SetUp() override {
        AppSetup.ServerName = "127.0.0.1";   // this computer holds the database
        PrnInfor.BakFileExt = "datf";
        AppSetup.WorkPath = t.home();
        DBVarObj->LoadOperator("ADMIN");
        new TMain_F;
        Main_F->show();
        DBVarObj->CurComUnitID = "01";
        ASSERT_TRUE(ExecSqlPlain("create table tMark (Id integer, Word varchar(20))"));
        ASSERT_TRUE(ExecSqlPlain("insert into tMark values (1, '商品')"));
        database = SqlValue("select mon$database_name from mon$database");
        watched.emplace(t.dialogs, [this](const MessageRequest& box) {
            if (Main_F->SMProgressBar1->isVisible()) overProgress << box.text;
        });
    }
    void TearDown() override { SetRestartHandler(nullptr); }
    QString marks() { return SqlValue("select list(Id) from (select Id from tMark order by Id)"); }
    QString database;
    QTemporaryDir scratch;
    QStringList overProgress;   // messages shown with the progress bar still standing behind them
    std::optional<WatchedDialogs> watched;
};

TEST_F(BackupRestore, MenuBackupWritesAFileThatRestoresAndNotesItOnlyOnSuccess) {
    const QString good = t.home() + "总店2026-12-14备份.datf";
    EXPECT_TRUE(BackupDatabase(good, true));
    EXPECT_EQ(Messages(), QStringList{"备份成功！"});
    EXPECT_EQ(ReadLineFile("LastBakPath.emd"), good);
    const QString noted = ReadLineFile("LastBakDate.emd");
    EXPECT_FALSE(noted.isEmpty());
    const QString restored = scratch.path() + "/restored.fdb";
    EXPECT_EQ(restoresSound(good, restored), "");
    EXPECT_EQ(valueIn(restored, "select Word from tMark where Id = 1"), "商品");

    // A folder nobody can write to: the failure says so and the notes stay as they were.
    t.dialogs.shown.clear();
    EXPECT_FALSE(BackupDatabase("/proc/orvo/备份.datf", true));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("备份失败！")) << Messages()[0].toStdString();
    EXPECT_EQ(ReadLineFile("LastBakPath.emd"), good);
    EXPECT_EQ(ReadLineFile("LastBakDate.emd"), noted);

    // Without report nothing is shown and nothing noted.
    t.dialogs.shown.clear();
    EXPECT_TRUE(BackupDatabase(scratch.path() + "/quiet.datf", false));
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(ReadLineFile("LastBakPath.emd"), good);
}

// 备份 onto a full disk from the menu: the operator reads that the disk is full, the backup
// tool's own words go to the error log, and no part of the file is left behind.
TEST_F(BackupRestore, MenuBackupOntoAFullDiskSaysTheDiskIsFull) {
    SmallDisk disk(4 * 1024 * 1024);
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    ASSERT_TRUE(disk.Fill(64 * 1024));
    t.dialogs.files = {disk.Path() + "总店备份.datf"};
    Main_F->Item("NBak")->trigger();
    EXPECT_EQ(Messages(), QStringList{"备份失败！\r\n磁盘空间已满，未能写入（本次操作未作任何修改）！请清理磁盘空间或换用其他磁盘后再试。"});
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files), QStringList()) << "no part of a backup is left";
    EXPECT_TRUE(ReadErrorLog().contains("free disk space exhausted")) << ReadErrorLog().toStdString();
    EXPECT_TRUE(ReadLineFile("LastBakPath.emd").isEmpty());
}

TEST_F(BackupRestore, TheExitQuestionsYesWritesAFileThatRestores) {
    const QString file = scratch.path() + "/exit.datf";
    t.dialogs.answers = {IDYES};
    t.dialogs.files = {file};
    EXPECT_TRUE(Main_F->AskBackupOnExit());
    EXPECT_EQ(Messages().last(), "备份成功！");
    EXPECT_EQ(restoresSound(file, scratch.path() + "/exit.fdb"), "");
    EXPECT_EQ(valueIn(scratch.path() + "/exit.fdb", "select count(*) from tMark"), "1");
}

TEST_F(BackupRestore, RestoreRefusesWhatCannotTakeTheDatabasesPlaceAndLeavesAllAsItWas) {
    // A backup from a newer program: its version mark is ahead of this program's.
    const QString newer = scratch.path() + "/newer.datf";
    ASSERT_TRUE(ExecBound("update or insert into sPaEx (Para_ID, Para_Name) values ('Cur_VersionNo', ?) "
                                 "matching (Para_ID)",
                                 {"v999.0.0"}));
    ASSERT_TRUE(BackupDatabase(newer, false));
    ASSERT_TRUE(ExecBound("update sPaEx set Para_Name = ? where Para_ID = 'Cur_VersionNo'", {AppSetup.Version}));
    // Files that are no backup at all: a note, an empty file, random bytes, a database file.
    const auto written = [this](const QString& name, const QByteArray& bytes) {
        const QString file = scratch.path() + '/' + name;
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    };
    const QString text = written("notes.datf", "这不是备份文件\n");
    const QString empty = written("empty.datf", QByteArray());
    QByteArray noise(70000, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
    const QString random = written("random.datf", noise);
    QFile databaseFile(database);
    ASSERT_TRUE(databaseFile.open(QIODevice::ReadOnly));
    const QString aDatabase = written("database.datf", databaseFile.read(200000));
    // A backup cut in half, as a copy broken off leaves it: the engine would ask at a console
    // for the next volume, and a restore that went on left half a database behind.
    const QString whole = scratch.path() + "/whole.datf", cut = scratch.path() + "/cut.datf";
    ASSERT_TRUE(BackupDatabase(whole, false));
    {
        QFile from(whole), to(cut);
        ASSERT_TRUE(from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly));
        to.write(from.read(from.size() / 2));
    }
    // A backup with eight bytes turned over at each tenth of it, as bad sectors give it back (a
    // flip that falls in a value alone restores, wrongly: the backup carries no checksum).
    const QString flipped = scratch.path() + "/flipped.datf";
    {
        QFile from(whole), to(flipped);
        ASSERT_TRUE(from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly));
        QByteArray bytes = from.readAll();
        for (int tenth = 1; tenth < 10; ++tenth)
            for (qsizetype i = bytes.size() * tenth / 10; i < bytes.size() * tenth / 10 + 8; ++i) bytes[i] = char(~bytes[i]);
        to.write(bytes);
    }
    ASSERT_TRUE(ExecSqlPlain("insert into tMark values (2, '后来')"));

    const struct {
        QString file;
        QString message;
    } cases[] = {
        {text, "操作失败！\r\n所选文件不是本软件的备份文件：" + text},
        {empty, "操作失败！\r\n所选文件不是本软件的备份文件：" + empty},
        {random, "操作失败！\r\n所选文件不是本软件的备份文件：" + random},
        {aDatabase, "操作失败！\r\n所选文件不是本软件的备份文件：" + aDatabase},
        {cut, "操作失败！\r\n备份文件不完整或已损坏，无法从中恢复数据！请选择其他备份文件。"},
        {newer, "数据库版本不一致，高版本的不能恢复到低版本当中！"},
        {scratch.path() + "/missing.datf", "操作失败！"},
        // Last: the engine may hold the file a failed restore began for a moment after.
        {flipped, "操作失败！\r\n备份文件不完整或已损坏，无法从中恢复数据！请选择其他备份文件。"},
    };
    bool restarted = false;
    SetRestartHandler([&](const QString&) { restarted = true; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        t.dialogs.shown.clear();
        t.dialogs.answers = {IDYES};
        t.dialogs.files = {c.file};
        Main_F->Item("NRestore")->trigger();
        ASSERT_EQ(Messages().size(), 2) << Messages().join('|').toStdString();
        EXPECT_EQ(Messages()[0], "警告！此操作将会替换当前数据库中的数据，当前数据库中的数据将丢失！继续吗？");
        EXPECT_TRUE(Messages()[1].startsWith(c.message)) << Messages()[1].toStdString();
        EXPECT_FALSE(Messages()[1].contains("gbak") || Messages()[1].contains("truncated")) << "the tool's words go to the log";
        if (Messages()[1].startsWith("操作失败！")) {
            EXPECT_TRUE(Messages()[1].endsWith("当前数据库未作任何修改。"));
        }
        EXPECT_FALSE(restarted);
        EXPECT_FALSE(ApplicationTerminated());
        EXPECT_EQ(marks(), "1,2") << "the working database is untouched and still open";
        EXPECT_EQ(overProgress, QStringList()) << "the work has ended when its end is told";
        EXPECT_EQ(QDir(QFileInfo(database).path()).entryList({"*.fdb"}), QStringList{QFileInfo(database).fileName()});
    }

    // The file dialog starts in the work folder with the backup extension; No or a cancelled
    // dialog restores nothing.
    ASSERT_FALSE(t.dialogs.fileRequests.isEmpty());
    EXPECT_FALSE(t.dialogs.fileRequests[0].save);
    EXPECT_EQ(t.dialogs.fileRequests[0].folder, AppSetup.WorkPath);
    EXPECT_EQ(t.dialogs.fileRequests[0].filter, "datf文件(*.datf)");
    for (const int answer : {IDNO, IDYES}) {
        t.dialogs.shown.clear();
        t.dialogs.fileRequests.clear();
        t.dialogs.answers = {answer};
        Main_F->Item("NRestore")->trigger();
        EXPECT_EQ(Messages().size(), 1);
        EXPECT_EQ(t.dialogs.fileRequests.size(), answer == IDYES ? 1 : 0);
    }
    EXPECT_EQ(marks(), "1,2");

    // A client computer is refused before anything is asked.
    AppSetup.ServerName = "shop-server";
    t.dialogs.shown.clear();
    Main_F->Item("NRestore")->trigger();
    EXPECT_EQ(Messages(), QStringList{"对不起，客户端不能执行此操作，请在服务器上进行恢复！"});
}

TEST_F(BackupRestore, AGoodBackupTakesThePlaceOfTheOldFileAndTheProgramStartsAgain) {
    const QString backup = scratch.path() + "/good.datf";
    ASSERT_TRUE(BackupDatabase(backup, false));
    ASSERT_TRUE(ExecSqlPlain("insert into tMark values (2, '后来')"));
    QString restartedIn;
    SetRestartHandler([&](const QString& home) { restartedIn = home; });
    t.dialogs.answers = {IDYES};
    t.dialogs.files = {backup};
    Main_F->Item("NRestore")->trigger();
    EXPECT_EQ(Messages(), QStringList({"警告！此操作将会替换当前数据库中的数据，当前数据库中的数据将丢失！继续吗？",
                                       "恢复成功，需要重新登录，请点击确定"}));
    EXPECT_EQ(overProgress, QStringList()) << "the work has ended when its end is told";
    EXPECT_EQ(restartedIn, AppSetup.AppPath);
    EXPECT_TRUE(ApplicationTerminated());
    ResetApplicationTerminated();

    // The old file, with its old record versions, is gone once the new one opened in its place.
    EXPECT_EQ(QDir(QFileInfo(database).path()).entryList({"*.fdb"}), QStringList{QFileInfo(database).fileName()});
    // The backup and the restored database are their owner's alone.
    for (const QString& file : {backup, database})
        EXPECT_EQ(QFile(file).permissions() & 0x00FF, 0) << file.toStdString() << ": no group or other access";
    ConnectDatabase(AppSetup.DBName);
    EXPECT_EQ(marks(), "1") << "the program starts again on the restored data";
}

TEST(ShrinkLogFile, OnlyALogAbove921MegabytesIsShrunkByOneScriptOnTheConnectionsOwnDatabase) {
    const struct { double mb; bool shrink; } cases[] = {{921, false}, {921.6, false}, {921.7, true}, {0, false}};
    for (const auto& c : cases) EXPECT_EQ(LogNeedsShrinking(c.mb), c.shrink) << c.mb;
    const QString script = ShrinkLogScript();
    for (const char* part : {"DBCC SHRINKFILE (@LogicalFileName, @NewSize)", "'OrvoWare2_log'", "@MaxMinutes = 10",
                             "CREATE TABLE DummyTrans (DummyColumn char (8000) not null)", "(@Counter < 50000)",
                             "'BACKUP LOG ' + QUOTENAME(db_name()) + ' WITH TRUNCATE_ONLY'", "DROP TABLE DummyTrans"})
        EXPECT_TRUE(script.contains(QString::fromUtf8(part))) << part;
}

TEST(SqlServerBackupText, TheFileIsBoundAndTheDatabaseNameQuoted) {
    EXPECT_EQ(SqlServerBackupText("OrvoWare2"), "backup database [OrvoWare2] to disk = ?  with init");
    EXPECT_EQ(SqlServerRestoreText("a]; drop table x --"), "restore database [a]]; drop table x --] from Disk = ? with replace");
}

TEST(FbRestoredRowCounts, TheLastCountOfEachTablesDataIsItsWhole) {
    const QStringList lines = {"gbak:restoring table T1 ", "gbak:    restoring column ID ", "gbak:committing metadata ",
                               "gbak:restoring data for table T2 ", "gbak:   10000 records restored ",
                               "gbak:   20000 records restored ", "gbak:restoring data for table T1 ",
                               "gbak:   7 records restored ", "gbak:restoring data for table EMPTY ",
                               "gbak:    restoring privilege for user SYSDBA "};
    const QMap<QString, qint64> expected{{"T2", 20000}, {"T1", 7}, {"EMPTY", 0}};
    EXPECT_EQ(FbRestoredRowCounts(lines), expected);
}
