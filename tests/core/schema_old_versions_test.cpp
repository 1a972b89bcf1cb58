// The rows an upgrade rewrites leave no old versions behind for the first reader after it: the
// engine's own count of the versions a read removes, table by table, on a fresh embedded database.
#include "core/app_setup.h"
#include "core/connection.h"
#include "core/data_module.h"
#include "core/schema_old_versions.h"
#include "core/sql_transaction.h"
#include "platform/db_connection.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

namespace schema_old_versions_test {
// An older shop: rows in the tables the upgrade repairs, with the values it fills left empty.
void seedOlderRows() {
    exec("execute block as declare i integer = 0; begin while (i < 3000) do begin "
         "insert into aMaterial(Material_ID, Material_Name, M_Abbr, Use_Flag) values('M' || :i, '药品' || :i, 'YP' || :i, 'Y'); "
         "insert into aAuditor(ComUnit_ID, List_No, InWare_No, Material_ID, StorePos_ID, In_Num, Out_Num, Pre_JobPrice) "
         "values('01', :i + 1, 'RK' || :i, 'M' || :i, 1, 10, 2, null); "
         "insert into aOutMemo(ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, PerOut_Date) "
         "values('01', 'XS' || (:i / 4), :i + 1, mod(:i, 4) + 1, 'M' || :i, 1, '2024-05-01'); "
         "if (i < 500) then insert into aClient(ComUnit_ID, Client_ID, Client_Name) values('01', 'C' || :i, '客户' || :i); "
         "i = i + 1; end end");
}

// The tables in which a first full read removed old record versions, with how many.
QStringList tablesCleanedByReading() {
    QStringList tables;
    {
        SqlTransaction tx;
        QSqlQuery q = tx.Exec("select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                              "and coalesce(RDB$RELATION_TYPE, 0) = 0");
        while (q.next()) tables << q.value(0).toString();
        for (const QString& t : tables) tx.Value("select count(*) from \"" + t + "\"");
        tx.Commit();
    }
    SqlTransaction tx;
    QSqlQuery q = tx.Exec(
        "select trim(t.MON$TABLE_NAME), r.MON$RECORD_PURGES + r.MON$RECORD_EXPUNGES from MON$ATTACHMENTS a "
        "join MON$TABLE_STATS t on t.MON$STAT_ID = a.MON$STAT_ID join MON$RECORD_STATS r on r.MON$STAT_ID = t.MON$RECORD_STAT_ID "
        "where a.MON$ATTACHMENT_ID = current_connection and r.MON$RECORD_PURGES + r.MON$RECORD_EXPUNGES > 0 "
        "and t.MON$TABLE_NAME not starting with 'RDB$'");
    QStringList cleaned;
    while (q.next()) cleaned << q.value(0).toString() + ": " + q.value(1).toString();
    return cleaned;
}
}  // namespace schema_old_versions_test

TEST(SchemaUpgradeOldVersions, TheFirstReaderAfterAnUpgradeFindsNothingLeftToRemove) {
    using namespace schema_old_versions_test;
    TestDatabase t;
    seedOlderRows();
    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    ASSERT_EQ(value("select count(*) from aOutMemo where TrafficFee is null or CardFee is null"), "0");
    ASSERT_EQ(value("select count(*) from aAuditor where Pre_JobPrice is null"), "0");
    ASSERT_EQ(value("select count(*) from aMaterial where IsAgentSale is null or mtInput_Date is null"), "0");
    ASSERT_EQ(value("select count(*) from aClient where Code_Status is null"), "0");

    // The shop starts again: no transaction of the upgrade's time is left to keep a version alive.
    QString why;
    ASSERT_TRUE(SharedDb.Connection->Close(&why)) << why.toStdString();
    ConnectDatabase(AppSetup.DBName);
    ASSERT_TRUE(SharedDb.Connection->Connected());
    EXPECT_EQ(tablesCleanedByReading().join(", ").toStdString(), "");
}

// A sales row whose batch is gone cannot be given its stock-in number: each later upgrade
// leaves it alone instead of writing it again as it was.
TEST(SchemaUpgradeOldVersions, AnUpgradeRewritesOnlyTheSalesRowsItCanFill) {
    TestDatabase t;
    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    exec("insert into aAuditor(ComUnit_ID, List_No, InWare_No, Material_ID, StorePos_ID, In_Num, Out_Num) "
         "values('01', 1, 'RK1', 'M1', 1, 10, 1)");
    exec("execute block as declare i integer = 0; begin while (i < 40) do begin "
         "insert into aOutMemo(ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, PerOut_Date, OutList_No, "
         "TrafficFee, CardFee, InvoiceFee) values('01', 'XS1', :i + 1, :i + 1, 'M1', 1, '2024-05-01', "
         "iif(:i = 0, 1, 99), 0, 0, 0); i = i + 1; end end");
    exec("delete from sPaEx where Para_ID='DBStruct_ID'");
    const RewrittenRows before = ReadRewrittenRows(MainDatabase());
    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    const RewrittenRows after = ReadRewrittenRows(MainDatabase());
    EXPECT_EQ(after.value("AOUTMEMO") - before.value("AOUTMEMO"), 1);
    EXPECT_EQ(value("select OutInWare_No from aOutMemo where Order_ID=1"), "RK1");
    EXPECT_EQ(value("select count(*) from aOutMemo where OutInWare_No is null"), "39");
}

