// Passwords an older program kept in clear: all are hashed at once, and the database file is
// rewritten so that the clear text is gone from it, the free space of old record versions
// included, with no copy of the old file left behind.
#include "config/clear_secrets.h"
#include "common/secret_hash.h"
#include "core/connection.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "core/swap_files.h"
#include "core/sys_para.h"
#include "platform/db_connection.h"
#include "tests/support/error_log_text.h"
#include "tests/support/test_database.h"
#include "config/config_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
// The clear texts found in the database file's bytes (the program's connection closed).
QStringList clearTextsIn(const QString& file, const QStringList& texts) {
    SharedDb.Connection->Close();
    QFile f(file);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    QStringList found;
    for (const QString& t : texts)
        if (bytes.contains(t.toUtf8())) found << t;
    ConnectDatabase(AppSetup.DBName);
    return found;
}
}  // namespace

TEST(ClearSecrets, AllAreHashedAtOnceAndTheFileIsRewrittenWithoutThem) {
    TestDatabase t;
    const QString file = FirebirdDbFile();
    const QStringList secrets{"Plain-Admin-71", "Plain-Clerk-72", "Older-Clerk-73", "Plain-Drawer-74"};
    ASSERT_TRUE(ExecBound("update sOperator set Pwd=? where Operator_ID='ADMIN'", {secrets[0]}));
    ASSERT_TRUE(ExecBound("insert into sOperator(Operator_ID,Operator_Name,Pwd) values('C1','收银员',?)", {secrets[2]}));
    ASSERT_TRUE(ExecBound("update sOperator set Pwd=? where Operator_ID='C1'", {secrets[1]}));   // an older version
    ASSERT_TRUE(ExecBound("update or insert into sPaEx(Para_ID,Para_Name) values('PosB_DWP',?) matching (Para_ID)",
                                 {secrets[3]}));
    ASSERT_EQ(clearTextsIn(file, secrets), secrets);

    // The drawer's password is hashed as the parameters load, the rewrite it calls for kept on
    // disk meanwhile; the login then hashes the rest.
    LoadSysParams();
    EXPECT_TRUE(QFile::exists(SwapFilesBeside(file).rewritePending));
    ReplaceClearSecrets();
    EXPECT_TRUE(t.dialogs.texts().isEmpty()) << t.dialogs.texts().join('|').toStdString();
    for (const char* id : {"ADMIN", "C1"})
        EXPECT_TRUE(IsSecretHash(SqlValue("select Pwd from sOperator where Operator_ID=?", {id}))) << id;
    EXPECT_TRUE(IsSecretHash(SqlValue("select Para_Name from sPaEx where Para_ID='PosB_DWP'")));
    EXPECT_TRUE(DrawerPasswordMatches(secrets[3]));
    EXPECT_TRUE(SecretMatches(SqlValue("select Pwd from sOperator where Operator_ID='C1'"), secrets[1]));
    EXPECT_EQ(clearTextsIn(file, secrets), QStringList());
    EXPECT_EQ(QDir(t.home() + "Data").entryList({"*.fdb", "*.fbk"}), QStringList{QFileInfo(file).fileName()});

    EXPECT_FALSE(TakeClearSecretReplaced()) << "nothing left to rewrite for";
}

// A rewrite that may not write its copy beside the database (the folder is immutable): the
// passwords are hashed all the same, the file stays in use, and the operator reads the cause
// in Chinese while the system's own words go to the error log.
TEST(ClearSecrets, ARewriteThatCannotWriteBesideTheDatabaseSaysWhy) {
    TestDatabase t;
    const QString data = t.home() + "Data";
    ASSERT_TRUE(ExecBound("update sOperator set Pwd=? where Operator_ID='ADMIN'", {"Plain-Admin-81"}));
    struct Writable {
        QString folder;
        ~Writable() { QProcess::execute("chattr", {"-i", folder}); }
    } writableAgain{data};
    ASSERT_EQ(QProcess::execute("chattr", {"+i", data}), 0);
    ReplaceClearSecrets();
    QProcess::execute("chattr", {"-i", data});
    EXPECT_EQ(t.dialogs.texts(), QStringList{"口令已改为加密保存，但数据库文件中可能仍留有旧的明文口令：\r\n"
                                             "文件或其所在的文件夹没有写入权限，未能写入（本次操作未作任何修改）！请检查其权限后再试。"});
    EXPECT_TRUE(IsSecretHash(SqlValue("select Pwd from sOperator where Operator_ID='ADMIN'")));
    EXPECT_TRUE(ReadErrorLog().contains("Operation not permitted")) << ReadErrorLog().toStdString();
    EXPECT_EQ(QDir(data).entryList({"*.fdb", "*.fbk"}), QStringList{QFileInfo(FirebirdDbFile()).fileName()});
}
