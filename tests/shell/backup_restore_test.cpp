// Backups through Firebird's own backup and restores that take the database's place only
// once the restored file proved sound: driven from the menu and the exit question.
#include "tests/shell/shell_fixture.h"

#include "config/backup.h"
#include "core/app_setup.h"
#include "core/prn_infor.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "platform/fb_repair.h"
#include "platform/fb_services.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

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
        ASSERT_TRUE(MVars->ExecSqlPlain("create table tMark (Id integer, Word varchar(20))"));
        ASSERT_TRUE(MVars->ExecSqlPlain("insert into tMark values (1, '商品')"));
        database = MVars->SqlValue("select mon$database_name from mon$database");
    }
    void TearDown() override { SetRestartHandler(nullptr); }
    QString marks() { return MVars->SqlValue("select list(Id) from (select Id from tMark order by Id)"); }
    QString database;
    QTemporaryDir scratch;
};

TEST_F(BackupRestore, MenuBackupWritesAFileThatRestoresAndNotesItOnlyOnSuccess) {
    const QString good = t.home() + "总店2026-12-14备份.datf";
    EXPECT_TRUE(DBVarObj->BackupDatabase(good, true));
    EXPECT_EQ(Messages(), QStringList{"备份成功！"});
    EXPECT_EQ(MVars->ReadLineFile("LastBakPath.emd"), good);
    const QString noted = MVars->ReadLineFile("LastBakDate.emd");
    EXPECT_FALSE(noted.isEmpty());
    const QString restored = scratch.path() + "/restored.fdb";
    EXPECT_EQ(restoresSound(good, restored), "");
    EXPECT_EQ(valueIn(restored, "select Word from tMark where Id = 1"), "商品");

    // A folder nobody can write to: the failure says so and the notes stay as they were.
    t.dialogs.shown.clear();
    EXPECT_FALSE(DBVarObj->BackupDatabase("/proc/orvo/备份.datf", true));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("备份失败！")) << Messages()[0].toStdString();
    EXPECT_EQ(MVars->ReadLineFile("LastBakPath.emd"), good);
    EXPECT_EQ(MVars->ReadLineFile("LastBakDate.emd"), noted);

    // Without report nothing is shown and nothing noted.
    t.dialogs.shown.clear();
    EXPECT_TRUE(DBVarObj->BackupDatabase(scratch.path() + "/quiet.datf", false));
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(MVars->ReadLineFile("LastBakPath.emd"), good);
}

TEST(SqlServerBackupText, TheFileIsBoundAndTheDatabaseNameQuoted) {
    EXPECT_EQ(SqlServerBackupText("OrvoWare2"), "backup database [OrvoWare2] to disk = ?  with init");
    EXPECT_EQ(SqlServerRestoreText("a]; drop table x --"), "restore database [a]]; drop table x --] from Disk = ? with replace");
}
