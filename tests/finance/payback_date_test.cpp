// Each sales document's last payback date follows its receivable rows in the transaction that
// writes them, and the upgrade writes it for documents paid before it was kept.
#include "core/data_module.h"
#include "core/schema_upgrade.h"
#include "core/sql_transaction.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// "unit/document:day" of every kept document, in key order.
QString kept() {
    QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select ComUnit_ID, OutListNo, Back_Date from aOutBackDate order by 1, 2"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString().trimmed() + '/' + q.value(1).toString().trimmed() + ':' + q.value(2).toDate().toString("MM-dd");
    return out.join(' ');
}

void receive(int key, const char* unit, const char* doc, const char* day) {
    exec(QStringLiteral("insert into aShouldGet (ComUnit_ID, GetOrder_ID, Get_ComName, OutListNo, sGet_Date, sReal_Amt, EarnType_ID) "
                        "values (?, ?, 'K1', ?, ?, 10, 1)"),
         {QString::fromLatin1(unit), key, doc ? QVariant(QString::fromLatin1(doc)) : QVariant(QMetaType(QMetaType::QString)),
          day ? QVariant(QString::fromLatin1(day)) : QVariant(QMetaType(QMetaType::QDateTime))});
}
}  // namespace

TEST(PaybackDate, FollowsEveryReceiptOfTheDocumentAsItIsSavedChangedOrDeleted) {
    TestDatabase t;
    receive(1, "1", "S1", "2024-03-01 00:00:00");   // the sale's own row, of the sale day
    receive(2, "2", "S1", "2024-01-05 00:00:00");   // another unit's document of the same number
    EXPECT_EQ(kept(), "1/S1:03-01 2/S1:01-05");
    const struct {
        const char* step;
        const char* sql;
        const char* kept;
    } steps[] = {
        {"a payback", "insert into aShouldGet (ComUnit_ID, GetOrder_ID, OutListNo, sGet_Date) values ('1', 3, 'S1', '2024-03-10 16:30:00')",
         "1/S1:03-10 2/S1:01-05"},
        {"an earlier payback", "insert into aShouldGet (ComUnit_ID, GetOrder_ID, OutListNo, sGet_Date) values ('1', 4, 'S1', '2024-03-05')",
         "1/S1:03-10 2/S1:01-05"},
        {"the latest moved earlier", "update aShouldGet set sGet_Date='2024-02-20' where ComUnit_ID='1' and GetOrder_ID=3",
         "1/S1:03-05 2/S1:01-05"},
        {"amounts changed only", "update aShouldGet set sReal_Amt=50, sGet_Amt=80 where ComUnit_ID='1'", "1/S1:03-05 2/S1:01-05"},
        {"a receipt booked to another document", "update aShouldGet set OutListNo='S2' where ComUnit_ID='1' and GetOrder_ID=4",
         "1/S1:03-01 1/S2:03-05 2/S1:01-05"},
        {"the latest deleted", "delete from aShouldGet where ComUnit_ID='1' and GetOrder_ID=1", "1/S1:02-20 1/S2:03-05 2/S1:01-05"},
        {"a receipt of the client alone", "insert into aShouldGet (ComUnit_ID, GetOrder_ID, OutListNo, sGet_Date) values ('1', 5, '-1', '2024-04-01')",
         "1/S1:02-20 1/S2:03-05 2/S1:01-05"},
        {"a row without a day", "insert into aShouldGet (ComUnit_ID, GetOrder_ID, OutListNo) values ('1', 6, 'S3')",
         "1/S1:02-20 1/S2:03-05 2/S1:01-05"},
        {"every row deleted", "delete from aShouldGet where ComUnit_ID='1' and OutListNo='S1'", "1/S2:03-05 2/S1:01-05"},
        {"a document of another unit", "update aShouldGet set ComUnit_ID='2' where ComUnit_ID='1' and GetOrder_ID=4", "2/S1:01-05 2/S2:03-05"},
    };
    for (const auto& s : steps) {
        exec(QString::fromUtf8(s.sql));
        EXPECT_EQ(kept(), QString::fromLatin1(s.kept)) << s.step;
    }
    // A save that fails takes its payback back with it.
    try {
        RunSave([](SqlTransaction& tx) {
            tx.Exec(QStringLiteral("insert into aShouldGet (ComUnit_ID, GetOrder_ID, OutListNo, sGet_Date) values ('2', 7, 'S2', '2024-09-09')"));
            EXPECT_EQ(tx.Value(QStringLiteral("select Back_Date from aOutBackDate where ComUnit_ID='2' and OutListNo='S2'")).toDate(),
                      QDate(2024, 9, 9))
                << "kept inside the save's own transaction";
            throw std::runtime_error("the save failed further on");
        });
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(kept(), "2/S1:01-05 2/S2:03-05");
}

TEST(PaybackDate, TheUpgradeWritesItForDocumentsPaidBefore) {
    TestDatabase t;
    receive(1, "1", "S1", "2024-03-01 00:00:00");
    exec("drop trigger TR_ASHOULDGET_BACK");
    exec("drop table aOutBackDate");
    receive(2, "1", "S1", "2024-03-10 00:00:00");
    receive(3, "1", "S2", "2024-05-01 00:00:00");
    receive(4, "1", "-1", "2024-05-02 00:00:00");
    receive(5, "1", "S3", nullptr);
    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(kept(), "1/S1:03-10 1/S2:05-01");
    receive(6, "1", "S2", "2024-06-01 00:00:00");
    EXPECT_EQ(kept(), "1/S1:03-10 1/S2:06-01") << "kept again after the upgrade";
}

// SQL Server: the upgrade makes the trigger where the receivable table stands, after the table
// it keeps is made, its text quoted whole inside the deferred batch; the repairs of the next
// batch write the day of the documents paid before it.
TEST(PaybackDateSqlServer, UpgradeTextMakesTheTriggerThenFillsThePaidDocuments) {
    const QString tables = UpgradeTablesSSBatch1(QStringLiteral("orvo")).join(' ');
    const QString guard = QStringLiteral("if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[%1]')%2) ");
    const qsizetype trigger = tables.indexOf(guard.arg("aShouldGet", "") + QStringLiteral("begin ") +
                                             guard.arg("TR_ASHOULDGET_BACK", " and OBJECTPROPERTY(id, N'IsTrigger') = 1") +
                                             QStringLiteral("drop trigger [dbo].[TR_ASHOULDGET_BACK] exec(N'"));
    ASSERT_GE(trigger, 0);
    EXPECT_LT(tables.indexOf("CREATE TABLE [dbo].[aOutBackDate]"), trigger) << "the table it keeps is made first";
    const QString body = tables.mid(trigger, tables.indexOf("') end ", trigger) - trigger);
    for (const char* part : {"CREATE TRIGGER dbo.TR_ASHOULDGET_BACK ON dbo.aShouldGet AFTER INSERT, UPDATE, DELETE",
                             // a change that moves no row between documents or days leaves the table alone
                             "AND NOT (UPDATE(ComUnit_ID) OR UPDATE(OutListNo) OR UPDATE(sGet_Date))",
                             // the documents a row left and joined are written again from their rows
                             "EXISTS (SELECT * FROM deleted d WHERE d.ComUnit_ID = s.ComUnit_ID AND d.OutListNo = s.OutListNo)",
                             "s.OutListNo NOT IN ('''', ''-1'')"})
        EXPECT_TRUE(body.contains(QLatin1String(part))) << part;
    EXPECT_LT(body.indexOf("DELETE b FROM aOutBackDate b"), body.indexOf("INSERT INTO aOutBackDate")) << "deleted first, then written";
    const QStringList fixes = UpgradeTablesSSBatch2(QStringLiteral("orvo"), QStringLiteral("2024-05-20"));
    EXPECT_EQ(fixes.filter("insert into aOutBackDate(ComUnit_ID,OutListNo,Back_Date) select s.ComUnit_ID,s.OutListNo,max(s.sGet_Date) "
                           "from aShouldGet s where s.OutListNo not in ('','-1')").size(),
              1);
}
