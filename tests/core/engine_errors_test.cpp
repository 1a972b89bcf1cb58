// Engine errors reach people in Chinese words by their kind, whatever statement met them; the
// engine's own text goes to the error log only.
#include "core/connection.h"
#include "core/database_errors.h"
#include "core/field_captions.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "platform/db_connection.h"
#include "tests/support/error_log_text.h"
#include "tests/support/small_disk.h"
#include "tests/support/test_database.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <gtest/gtest.h>

TEST(EngineErrors, EachKindHasItsOwnWords) {
    const struct { const char* engine; EngineErrorKind kind; const char* words; } cases[] = {
        {"arithmetic exception, numeric overflow, or string truncation - string right truncation - expected length 200, "
         "actual 201 Unable to execute query",
         EngineErrorKind::TooLong, "录入的文字超长，最长200位，未作修改！请缩短后再保存。"},
        {"Dynamic SQL Error - SQL error code = -104 - Malformed string Unable to execute query", EngineErrorKind::Malformed,
         "录入的文字含有无法识别的字符（编码不正确），未作修改！请检查后重新录入。"},
        {"database file appears corrupt (/home/x/Data/orvo.fdb) - wrong page type - page 211 wrong type (expected data "
         "page 5 encountered 7) 无法准备语句",
         EngineErrorKind::Damaged, "数据库已损坏，无法读取其中的数据！请退出本软件后重新启动，在登录窗口用[系统修复]修复数据库。"},
        {"lock conflict on no wait transaction - deadlock - update conflicts with concurrent update", EngineErrorKind::Conflict,
         "其他工作站正在修改相同的数据，请稍后重试"},
        {"gbak: ERROR:expected backup description record gbak:Exiting before completion due to errors",
         EngineErrorKind::NotBackup, "所选文件不是本软件的备份文件，未作任何修改！请选择本软件备份的文件。"},
        {"I/O error during \"write\" operation for file \"/home/x/Data/orvomedi.fdb\" - Error while trying to write to file - "
         "No space left on device - At procedure 'P_AOUT_ROW' line: 21, col: 9",
         EngineErrorKind::DiskFull, "磁盘空间已满，未能写入（本次操作未作任何修改）！请清理磁盘空间或换用其他磁盘后再试。"},
        {"free disk space exhausted\nExiting before completion due to errors", EngineErrorKind::DiskFull,
         "磁盘空间已满，未能写入（本次操作未作任何修改）！请清理磁盘空间或换用其他磁盘后再试。"},
        {"no permission for read-write access to database /home/x/Data/orvomedi.fdb Error opening database",
         EngineErrorKind::NoWriteAccess, "文件或其所在的文件夹没有写入权限，未能写入（本次操作未作任何修改）！请检查其权限后再试。"},
        {"cannot open backup file /home/x/Data/orvomedi.rewrite.fbk\nExiting before completion due to errors",
         EngineErrorKind::NoWriteAccess, "文件或其所在的文件夹没有写入权限，未能写入（本次操作未作任何修改）！请检查其权限后再试。"},
        {"I/O error during \"open O_CREAT\" operation for file \"/home/x/Data/r.fdb\"\nError while trying to create file\n"
         "Operation not permitted\nfailed to create database /home/x/Data/r.fdb",
         EngineErrorKind::NoWriteAccess, "文件或其所在的文件夹没有写入权限，未能写入（本次操作未作任何修改）！请检查其权限后再试。"},
        {"I/O error during \"lock\" operation for file \"/home/x/Data/orvomedi.fdb\" - Database already opened with engine "
         "instance, incompatible with current Error opening database",
         EngineErrorKind::InUse, "数据库文件正被其他程序使用（本次操作未作任何修改）！请关闭使用它的程序后再试。"},
        {"string truncated\nExiting before completion due to errors", EngineErrorKind::DamagedBackup,
         "备份文件不完整或已损坏，无法从中恢复数据！请选择其他备份文件。"},
        {"备份文件不完整：文件在结尾之前中断，或不是本软件的备份文件（gbak: restoring column INPUT_MAN gbak: restoring column GETREMARK）",
         EngineErrorKind::DamagedBackup, "备份文件不完整或已损坏，无法从中恢复数据！请选择其他备份文件。"},
        {"violation of PRIMARY or UNIQUE KEY constraint \"PK_SPAEX\" on table \"SPAEX\"", EngineErrorKind::Other, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EngineErrorKindOf(c.engine), c.kind) << c.engine;
        EXPECT_EQ(EngineErrorWords(c.engine), QString::fromUtf8(c.words)) << c.engine;
    }
}

// A text the engine finds too long, on a statement built as text: the operator reads Chinese,
// the log keeps the engine's words (without what was typed).
TEST(EngineErrors, ARefusedStatementSpeaksChineseAndLogsTheEnginesWords) {
    TestDatabase t;
    SqlExec(t.db(), "create table Remarks (Remark varchar(200))");
    const QString typed = QString(201, 'x');
    EXPECT_FALSE(ExecSql("insert into Remarks(Remark) values('" + typed + "')"));
    ASSERT_EQ(t.dialogs.texts().size(), 1);
    const QString shown = t.dialogs.texts()[0];
    EXPECT_TRUE(shown.contains("录入的文字超长，最长200位")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("truncation")) << shown.toStdString();
    const QString log = ReadErrorLog();
    EXPECT_TRUE(log.contains("string right truncation")) << log.toStdString();
    EXPECT_FALSE(log.contains(typed)) << "what was typed stays out of the log";

    // The error a save throws carries the words, and the engine's text beside them.
    try {
        RunSave(t.db(), [&](SqlTransaction& tx) { tx.Exec("insert into Remarks(Remark) values('" + typed + "')"); });
        FAIL() << "the engine must refuse the text";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message.startsWith("录入的文字超长")) << e.message.toStdString();
        EXPECT_TRUE(e.EngineText().contains("string right truncation")) << e.EngineText().toStdString();
    }
    QSqlQuery rows = SqlExec(t.db(), "select count(*) from Remarks");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 0);
}

// A save on a database whose disk is full: the operator reads that the disk is full and that
// nothing was saved, the engine's words go to the log, and indeed no row was written.
TEST(EngineErrors, ASaveOnAFullDiskSaysSoAndSavesNothing) {
    TestDatabase t;
    SmallDisk disk(QFileInfo(FirebirdDbFile()).size() + 8 * 1024 * 1024);
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    const QString moved = disk.Path() + "orvomedi.fdb";
    ASSERT_TRUE(SharedDb.Connection->Close());
    ASSERT_TRUE(QFile::copy(FirebirdDbFile(), moved));
    QString why;
    ASSERT_TRUE(SharedDb.Connection->OpenFirebird(QString(), moved, QString(), QString(), &why)) << why.toStdString();
    SqlExec(t.db(), "create table Notes (Note varchar(4000))");
    ASSERT_TRUE(disk.Fill());

    // Far more than the free pages the file already holds, in texts the engine cannot pack.
    const auto save = [&] {
        RunSave(t.db(), [&](SqlTransaction& tx) {
            for (int i = 0; i < 2000; ++i) {
                QString note(4000, ' ');
                for (int k = 0; k < note.size(); ++k) note[k] = QChar('a' + (i * 31 + k * k) % 26);
                tx.Exec("insert into Notes (Note) values (?)", {note});
            }
        });
    };
    try {
        save();
        FAIL() << "the full disk must refuse the save";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.message, "磁盘空间已满，未能写入（本次操作未作任何修改）！请清理磁盘空间或换用其他磁盘后再试。");
        EXPECT_TRUE(e.EngineText().contains("No space left on device")) << e.EngineText().toStdString();
        ReportSaveError(e, "保存失败：");
    }
    EXPECT_EQ(t.dialogs.texts(),
              QStringList{"保存失败：磁盘空间已满，未能写入（本次操作未作任何修改）！请清理磁盘空间或换用其他磁盘后再试。"});
    EXPECT_TRUE(ReadErrorLog().contains("No space left on device")) << ReadErrorLog().toStdString();

    disk.Free();
    EXPECT_EQ(SqlRows(t.db(), "select count(*) from Notes", {}).value(0).value(0).toInt(), 0);
    SharedDb.Connection->Close();
}

// The "1:" mark stands before the engine's own text only: a message in the program's words,
// after the lead of the action that failed, is shown as it is worded.
TEST(EngineErrors, OnlyTheEnginesOwnTextIsMarkedAsSuch) {
    TestDatabase t;
    const QString full = "磁盘空间已满，未能写入（本次操作未作任何修改）！请清理磁盘空间或换用其他磁盘后再试。";
    const QString raw = "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nSNOSUCHTABLE";
    const struct { QString msg, shown; } cases[] = {
        {"  保存出库单失败：" + full, "保存出库单失败：" + full},
        {"  " + kSaveConflictMessage, kSaveConflictMessage},
        {"  保存失败：录入的文字超长，最长20位，未作修改！请缩短后再保存。", "保存失败：录入的文字超长，最长20位，未作修改！请缩短后再保存。"},
        {"  " + raw, "1:  " + raw},
        {"  保存出库单失败：" + raw, "1:  保存出库单失败：" + raw},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        ReportSqlError("insert into aOutMemo values(?)", c.msg);
        EXPECT_EQ(t.dialogs.texts(), QStringList{c.shown}) << c.msg.toStdString();
    }
}

// A text too long for its column is named as the window saving it names the field; a column
// the window does not name keeps its own name.
TEST(EngineErrors, ATooLongTextIsNamedByTheSavingWindowsCaption) {
    TestDatabase t;
    SqlExec(t.db(), "create table Cards (Holder varchar(10), Remark varchar(10))");
    const auto refusal = [&](const QString& column) {
        try {
            RunSave(t.db(), [&](SqlTransaction& tx) {
                tx.Exec("insert into Cards (" + column + ") values (?)", {QString(12, QChar(0x540D))});
            });
        } catch (const SqlError& e) {
            return e.message;
        }
        return QString("saved");
    };
    {
        const FieldCaptions captions({{"HOLDER", "持卡人"}});
        EXPECT_EQ(refusal("Holder"), "持卡人超长，最长10位（现有12位），未作修改！");
        EXPECT_EQ(refusal("Remark"), "字段 Remark 超长，最长10位（现有12位），未作修改！");
    }
    EXPECT_EQ(refusal("Holder"), "字段 Holder 超长，最长10位（现有12位），未作修改！") << "the window's save has ended";
    EXPECT_EQ(SqlValue("select count(*) from Cards"), "0");
}

// A restore's failure: a cause outside the backup keeps its own words; whatever else the
// engine's restore meets in a damaged backup is a backup that cannot be read whole; the
// program's own reasons stand.
TEST(EngineErrors, ARestoresFailureIsToldByItsCause) {
    const QString damaged = "备份文件不完整或已损坏，无法从中恢复数据！请选择其他备份文件。";
    const struct { const char* why; QString words; } cases[] = {
        {"string truncated\nExiting before completion due to errors", damaged},
        {"Invalid metadata detected. Use -FIX_FSS_METADATA option.\nMalformed string\nExiting before completion due to errors", damaged},
        {"invalid request BLR at offset 58\nBLR syntax error: expected valid BLR code at offset 59, encountered 232\n"
         "Exiting before completion due to errors",
         damaged},
        {"I/O error during \"write\" operation for file \"/mnt/r.fdb\"\nError while trying to write to file\nNo space left on "
         "device\nfailed to create database /mnt/r.fdb\nExiting before completion due to errors",
         "磁盘空间已满，未能写入（本次操作未作任何修改）！请清理磁盘空间或换用其他磁盘后再试。"},
        {"unsuccessful metadata update\nobject DATABASE is in use\nfailed to create database /x/Data/orvomedi.restoring.fdb\n"
         "Exiting before completion due to errors",
         "数据库文件正被其他程序使用（本次操作未作任何修改）！请关闭使用它的程序后再试。"},
        {"数据库仍被连接，请先关闭连接数据库的程序！", "数据库仍被连接，请先关闭连接数据库的程序！"},
    };
    for (const auto& c : cases) EXPECT_EQ(RestoreFailureWords(c.why), c.words) << c.why;
}
