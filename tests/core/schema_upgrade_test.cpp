/*
 * Ages a database by dropping or altering its objects, runs the upgrade on it, and compares the
 * version row, catalogue, rows and dialogs with what a current database should have. The tests up
 * to the series one work on a live Firebird database that each creates for itself; the SQL Server
 * ones only read the generated script text, so they need no server. Ageing has a fixed order:
 * views, procedures, triggers and indexes that use a column go before the column itself. SysPara,
 * AppSetup and DBVarObj are shared by the whole process and steer what the upgrade fills and
 * shows.
 */
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/data_module.h"
#include "core/dbvar.h"
#include "core/fb_catalogue.h"
#include "core/fresh_database.h"
#include "core/mvars.h"
#include "core/sales_row_migration.h"
#include "core/schema_catalogue.h"
#include "core/schema_series.h"
#include "core/schema_upgrade.h"
#include "core/sql_transaction.h"
#include "shell/login.h"
#include "tests/support/failure_shots.h"
#include "tests/support/login_recorder.h"
#include "tests/support/schema_snapshot.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"
#include "shell/shell_services.h"

#include <QMap>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {
int count(const QString& sql) { return value(sql).toInt(); }
// Empty means that no upgrade has completed here: a run that fails leaves it empty, and one that
// succeeds writes kSchemaVersion.
QString version() { return value("select Para_Name from sPaEx where Para_ID='DBStruct_ID'"); }

// An older database has no views over what it lacks: the views of a table go first.
void dropViewsOver(const QString& table) {
    // Recursion goes first to the views built on each view, since Firebird refuses to drop a view
    // that another still reads.
    FbCatalogue cat(MainDatabase());
    for (const QString& v : cat.Dependents(table)) {
        dropViewsOver(v);
        // The list was read before the recursion, which may already have dropped a later entry.
        // With V1 over the table and V2 over both, dropping V1 takes V2 with it, and the loop then
        // meets V2 again. The check also passes over a dependent that is not a view.
        if (cat.ViewExists(v)) exec("drop view " + v);
    }
}

// An older database lacking a column had no index over it either: those go first.
void dropColumn(const QString& table, const QString& column) {
    // Only plain indexes can go this way. One that backs a primary or unique key has to be removed
    // through its constraint, which the callers do themselves.
    SqlTransaction tx(MainDatabase());
    // The catalogue keeps unquoted names in capitals and pads them with blanks, hence upper() on
    // the arguments and trim() on the result.
    QSqlQuery q = tx.Exec("select distinct trim(i.RDB$INDEX_NAME) from RDB$INDICES i join RDB$INDEX_SEGMENTS s "
                          "on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME where i.RDB$RELATION_NAME = upper(?) "
                          "and s.RDB$FIELD_NAME = upper(?)",
                          {table, column});
    // The names are copied out before the commit, because the commit ends the cursor that q reads
    // from.
    QStringList indexes;
    while (q.next()) indexes << q.value(0).toString();
    tx.Commit();
    for (const QString& index : indexes) exec("drop index " + index);
    // Firebird rejects this while an index, view, procedure or trigger still uses the column. Only
    // the indexes are handled here; the caller clears the rest first.
    exec("alter table " + table + " drop " + column);
}

// Row counts of every table that its definition gives fixed rows.
QMap<QString, int> seededCounts() {
    QMap<QString, int> out;
    FbCatalogue cat(MainDatabase());
    // Temporary tables hold no lasting rows, and a table of another series may be absent from this
    // database, so both are left out rather than counted as 0 or failing the query.
    for (const SchemaTable& t : ProgramSchema(true).tables)
        if (!t.rows.isEmpty() && !t.temporary && cat.TableExists(t.name))
            out[t.name] = count("select count(*) from " + t.name);
    return out;
}

// Errors are told from questions and notices by their caption alone, so a test can count failures
// whatever else was shown.
QStringList errorsShown(const RecordingDialogHost& d) {
    QStringList out;
    for (const auto& r : d.shown)
        if (r.caption == "出错") out << r.text;
    return out;
}
}  // namespace

// Running the upgrade again must be harmless: the fixed rows are counted after the first run and
// must be the same after two more.
TEST(SchemaUpgrade, FreshDatabaseReachesTheVersionAndTheMenuCommandRepeatsCleanly) {
    TestDatabase t;
    // The new database has its tables but no version row, which is what makes the next check run
    // the upgrade instead of stopping.
    EXPECT_EQ(version(), "");
    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(version(), QString::number(kSchemaVersion));
    const QMap<QString, int> seeded = seededCounts();
    for (int run = 0; run < 2; ++run) {
        t.dialogs.shown.clear();
        // Each run asks one question, so the answer is supplied anew each time round.
        t.dialogs.answers = {IDYES};
        // Unlike the check at login, the menu command upgrades even when the version is already
        // current, which is how the repeat is reached.
        DM_F->UpgradeDBStruct();
        // The whole list is compared, so an extra dialog, such as an error between the two, fails
        // the test as well.
        ASSERT_EQ(t.dialogs.texts(), QStringList({"确实要升级数据库结构吗？", "结构升级成功！"}));
        EXPECT_EQ(seededCounts(), seeded) << "no duplicate fixed rows";
    }
    // A current database: the check reads the version and stops.
    t.dialogs.shown.clear();
    EXPECT_TRUE(DM_F->CheckDBStruct());
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}

// The dropped column is the probe: an upgrade that ran in spite of the answer would have put it
// back.
TEST(SchemaUpgrade, AnswerNoLeavesTheDatabaseAlone) {
    TestDatabase t;
    dropViewsOver("aClient");
    exec("drop procedure P_ACLIENT");   // writes the column dropped below
    dropColumn("aClient", "Birth_Cal");
    t.dialogs.answers = {IDNO};
    DM_F->UpgradeDBStruct();
    EXPECT_FALSE(FbCatalogue(MainDatabase()).ColumnExists("aClient", "Birth_Cal"));
}

// Each kind of damage has its check below: a lost table, lost columns, a narrowed column and a
// wrong key, with rows in place that must come through.
TEST(SchemaUpgrade, OlderDatabaseIsBroughtUpWithItsRowsIntact) {
    TestDatabase t;
    // An older database: a table missing, columns missing or narrower, a key on other columns,
    // no version row, and rows that the repairs fill.
    for (const char* table : {"aCardInAmt", "aClient", "cSupplierCom", "aShouldGet"}) dropViewsOver(table);
    exec("drop procedure P_CSUPPLIERCOM");   // reads the column dropped below; the upgrade makes it again
    exec("drop procedure P_ACLIENT");
    exec("drop procedure P_aCardInAmt");   // writes the table dropped below
    exec("drop table aCardInAmt");
    exec("drop trigger TR_ACLIENT_BIRTHMD");   // keeps the column dropped below
    dropColumn("aClient", "Birth_Cal");
    dropColumn("aClient", "Card_Status");
    dropColumn("aClient", "Birth_MD");
    // Firebird will not shorten a varchar in place, so the narrow column is made by dropping the
    // wider one and adding it again.
    exec("alter table cSupplierCom drop Permit_No");
    exec("alter table cSupplierCom add Permit_No varchar(20)");
    // The key goes before its column may hold nulls, since a primary key column cannot be
    // nullable. The upgrade then has to restore both the not-null rule and the two-column key.
    exec("alter table aShouldGet drop constraint PK_aShouldGet_1");
    exec("alter table aShouldGet alter GetOrder_ID drop not null");
    exec("alter table aShouldGet add constraint PK_OLD primary key (ComUnit_ID)");
    // The birthday is the source of a repair: from 1990-12-28 the upgrade must derive 12-28 for
    // Birth_MD.
    exec("insert into aClient(ComUnit_ID, Client_ID, Client_Name, BirthDay) values('01', '01000001', '张三', '1990-12-28')");
    exec("insert into cSupplierCom(ComUnit_ID, SupplierCom_ID, SupplierCom_Name, Permit_No) "
         "values('01', '0300001', '甲药业', 'P-1')");
    exec("insert into aShouldGet(ComUnit_ID, GetOrder_ID, sGet_Amt) values('01', 7, 12.5)");

    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(version(), QString::number(kSchemaVersion));
    FbCatalogue cat(MainDatabase());
    EXPECT_TRUE(cat.TableExists("aCardInAmt"));
    // Joining with || gives null as soon as one part is null, so this one comparison proves that
    // all the re-added columns were filled.
    EXPECT_EQ(value("select Client_Name || '/' || trim(Birth_Cal) || '/' || Card_Status || '/' || Birth_MD from aClient"),
              "张三/阳历/Y/12-28");
    EXPECT_EQ(value("select Permit_No from cSupplierCom"), "P-1");
    // The column was 20 wide before the upgrade and must be 30 after it, with P-1 still in it. The
    // catalogue's map is keyed by names in capitals.
    EXPECT_EQ(cat.Columns("cSupplierCom").value("PERMIT_NO").length, 30);
    QStringList key;
    // PK_OLD covered ComUnit_ID alone. The upgrade must replace it and not accept the table as
    // having a key already.
    EXPECT_EQ(cat.PrimaryKey("aShouldGet", &key), "PK_ASHOULDGET_1");
    EXPECT_EQ(key, QStringList({"COMUNIT_ID", "GETORDER_ID"}));
    EXPECT_EQ(value("select sGet_Amt from aShouldGet where GetOrder_ID=7"), "12.5");
}

// What an older database lacks, the upgrade adds from the same definitions the fresh database
// is built from: afterwards the two hold the same tables, columns, keys, indexes, views,
// procedures and fixed rows.
TEST(SchemaUpgrade, UpgradedOlderDatabaseEqualsAFreshOne) {
    // Only the text of the first database is kept. Its block ends before the second database is
    // created, so the two never exist side by side.
    QString fresh;
    {
        TestDatabase t;
        ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
        fresh = SchemaSnapshot(t.db(), false);
    }
    TestDatabase t;
    for (const char* table : {"cAmtMode", "gRecipe", "aClient", "aAuditor", "cSupplierCom"}) dropViewsOver(table);
    exec("drop procedure P_CSUPPLIERCOM");   // reads the column dropped below; the upgrade makes it again
    exec("drop procedure P_ACLIENT");
    exec("drop procedure P_ACLIENTVISIT");   // newer than the older database
    exec("drop trigger TR_ACLIENT_BIRTHMD");   // keeps the column dropped below
    exec("drop procedure P_RSALEPRIZE");
    dropColumn("aClient", "Birth_Cal");
    dropColumn("aClient", "Birth_MD");
    // The statements run one at a time in this order, which matters where a name is reused: an
    // index or column is dropped before its older form is created under the same name. The changed
    // and deleted fixed rows at the end test that the upgrade restores data as well as structure.
    for (const char* sql : {"drop table cAmtMode", "drop table gRecipe",
                            "alter table cSupplierCom drop Permit_No", "alter table cSupplierCom add Permit_No varchar(20)",
                            "drop index UQ_AAUDITOR_ROW", "drop index IDX_AAUDITOR_INDATE", "drop index IDX_AAUDITOR_SUPPLIER",
                            "drop index IDX_ASUPPLIERPAY_IN", "drop index IDX_ASUPPLIERPAY_LIST", "drop index IDX_RSALEPRIZE_LIST",
                            "drop index IDX_RSALEPRIZE_SELLER", "delete from ciBillType where iBillType_ID = 7",
                            // Lines numbered within their documents: the triggers and the unique keys.
                            "drop trigger TR_AHOLD_LINE", "drop trigger TR_APACT_LINE", "drop trigger TR_AOUTPRICE_LINE",
                            "drop index UQ_AHOLD_ROW", "drop index UQ_APACT_ROW", "drop index UQ_AOUTPRICE_ROW", "drop index IDX_AHOLD_GOODS",
                            // Indexes as they were before they gained the row position.
                            "drop index IDX_AOUTMEMO_NO", "create descending index IDX_AOUTMEMO_NO on aOutMemo (ComUnit_ID, OutBase_No)",
                            "drop index IDX_AAUDITOR_NO", "create descending index IDX_AAUDITOR_NO on aAuditor (ComUnit_ID, InWare_No)",
                            // The allocation's index before it kept the batches in their order.
                            "create index IDX_AAUDITOR_LIVE on aAuditor computed by (IIF(In_Num - Back_Num > Out_Num, Material_ID, NULL))",
                            "update coBillType set oBillType_Name = '退货' where oBillType_ID = 4",
                            "delete from cPayType where PayType_ID = 0", "delete from cClientType where ClientType_ID = '03'"})
        exec(sql);
    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    const QString upgraded = SchemaSnapshot(t.db(), false);
    // Compared as std::string so that a mismatch prints as readable text.
    EXPECT_EQ(upgraded.toStdString(), fresh.toStdString());
}

// A step that cannot succeed must leave the version unwritten, so that the next check tries again
// once the cause is gone.
TEST(SchemaUpgrade, FailedStepKeepsTheVersionAndTheNextRunCompletes) {
    TestDatabase t;
    dropViewsOver("aClient");
    exec("drop procedure P_ACLIENT");   // writes the column dropped below
    exec("alter table aShouldGet drop constraint PK_aShouldGet_1");
    dropColumn("aClient", "Code_Status");
    // With the key dropped, the same pair ('01', 1) can be stored twice, and that is what later
    // makes adding the key fail.
    exec("insert into aShouldGet(ComUnit_ID, GetOrder_ID) values('01', 1)");
    exec("insert into aShouldGet(ComUnit_ID, GetOrder_ID) values('01', 1)");   // the key cannot come back

    EXPECT_FALSE(DM_F->CheckDBStruct());
    // Still empty, although other steps may have succeeded: the version stands for the whole
    // upgrade, not for part of it.
    EXPECT_EQ(version(), "");
    ASSERT_EQ(errorsShown(t.dialogs).size(), 1);
    EXPECT_TRUE(errorsShown(t.dialogs)[0].contains("相同的记录"));
    // The upgrade must not get its key by deleting one of the two rows.
    EXPECT_EQ(count("select count(*) from aShouldGet"), 2) << "the database stays usable";

    // Removing the duplicates is all it takes; the next run picks up from the half-upgraded state.
    exec("delete from aShouldGet");
    t.dialogs.shown.clear();
    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(version(), QString::number(kSchemaVersion));
    EXPECT_TRUE(FbCatalogue(MainDatabase()).ColumnExists("aClient", "Code_Status"));
}

// A database of version 362: its sales rows had no index by unit and date, a repair shop's had
// the repair order's one over Fix_No alone (made by the sales-row migration), and the stock-in
// rows none by the out document that put them into stock.
TEST(SchemaUpgrade, SalesAndStockInRowsGainTheirIndexesFrom362) {
    for (const char* exe : {"orvoware", "orvofix"}) {
        SCOPED_TRACE(exe);
        TestDatabase t(exe);
        exec("drop index IDX_AOUTMEMO_DATE");
        exec("drop index IDX_AOUTMEMO_FIXNO");
        exec("drop index IDX_AAUDITOR_HEADOUT");
        // Here an index of the right name already exists but over one column, so looking for the
        // name alone would miss it. The other program has no such index at all, and both must end
        // up with the same two columns.
        if (QString(exe) == "orvofix") exec("create index IDX_AOUTMEMO_FIXNO on aOutMemo (Fix_No)");
        // An old number in place of a missing row: the check must upgrade from a lower version
        // too. The statement works whether or not the row is there.
        exec("update or insert into sPaEx (Para_ID, Para_Name) values ('DBStruct_ID', '362') matching (Para_ID)");
        exec("insert into aOutMemo(ComUnit_ID, Order_ID, OutBase_No, RowNo, Material_ID, Fix_No) values('01', 1, 'XS001', 1, 'M1', 'WX1')");

        ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
        EXPECT_EQ(version(), QString::number(kSchemaVersion));
        FbCatalogue cat(MainDatabase());
        EXPECT_EQ(cat.IndexColumns("IDX_AOUTMEMO_DATE"), QStringList({"COMUNIT_ID", "PEROUT_DATE"}));
        EXPECT_EQ(cat.IndexColumns("IDX_AOUTMEMO_FIXNO"), QStringList({"COMUNIT_ID", "FIX_NO"}));
        EXPECT_EQ(cat.IndexColumns("IDX_AAUDITOR_HEADOUT"), QStringList({"COMUNIT_ID", "HEADOUTBASE_NO"}));
        // The row stored before the indexes were rebuilt must still be found by the columns they
        // now cover.
        EXPECT_EQ(value("select OutBase_No from aOutMemo where ComUnit_ID='01' and Fix_No='WX1'"), "XS001");
    }
}

TEST(SchemaUpgrade, SalesRowsTakeTheHeaderFieldsBeforeTheStageIsMarked) {
    TestDatabase t;
    // The seller is copied only where this setting is on.
    SysPara.ViewSeller = "Y";
    dropViewsOver("aIntegral");
    // The marker column is the record that a stage has run. Without it the migration takes the
    // stage as not yet done.
    exec("alter table aIntegral drop isToMemo");
    exec("alter table aIntegral drop isFromIn");
    exec("insert into aIntegral(ComUnit_ID, Order_ID, ScoreOutBase_No, Co_Seller, AmtMode_ID, Individual_Integral) "
         "values('01', 1, 'XS001', '李四', 2, 15)");
    for (int row = 1; row <= 3; ++row)
        exec(QString("insert into aOutMemo(ComUnit_ID, Order_ID, OutBase_No, RowNo, Material_ID) "
                     "values('01', %1, 'XS001', %1, 'M1')")
                 .arg(row));
    // The fills are for empty fields, so whatever the inserts or their defaults put there is
    // cleared first.
    exec("update aOutMemo set Individual_Integral=NULL, Co_Seller=NULL, AmtMode_ID=NULL");

    ASSERT_TRUE(DM_F->MigrateSalesRowsFB()) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(t.dialogs.texts().value(0), "本次升级需较长时间(出库记录数越多，时间越长，从几分钟到几小时)，请点击确定后耐心等待！");
    // Seller and payment mode go to all three rows, but the score of 15 goes to row 1 only and the
    // others get 0. Adding up the document then gives 15 and not 45. The ordered subquery keeps
    // list() in row order.
    EXPECT_EQ(value("select list(RowNo || ':' || Co_Seller || ':' || AmtMode_ID || ':' || cast(Individual_Integral as integer), ' ') "
                    "from (select * from aOutMemo order by RowNo)"),
              "1:李四:2:15 2:李四:2:0 3:李四:2:0");
    FbCatalogue cat(MainDatabase());
    EXPECT_TRUE(cat.ColumnExists("aIntegral", "isToMemo"));
    EXPECT_TRUE(cat.ColumnExists("aIntegral", "isFromIn"));
    // Marked: a second run changes nothing and asks nothing.
    t.dialogs.shown.clear();
    // Emptied on purpose: a stage that ran again would put the seller back, and the dash read
    // below shows that it did not.
    exec("update aOutMemo set Co_Seller=NULL where RowNo=3");
    ASSERT_TRUE(DM_F->MigrateSalesRowsFB());
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
    EXPECT_EQ(value("select coalesce(Co_Seller, '-') from aOutMemo where RowNo=3"), "-");
}

// Every row of the written tables as text, in key order.
QString rowsOf(SqlTransaction& tx, const QString& table, const QString& order) {
    // The order given must identify each row, or two equal tables could come out in different
    // sequences and seem to differ.
    QSqlQuery q = tx.Exec("select * from " + table + " order by " + order);
    QStringList out;
    while (q.next()) {
        QStringList row;
        // A null is written as a dash and an empty string as nothing, so a fill that stores ''
        // where another leaves null shows up as a difference.
        for (int i = 0; i < q.record().count(); ++i) row << (q.isNull(i) ? "-" : q.value(i).toString());
        out << row.join('|');
    }
    return out.join('\n');
}

// The migration merges many fills into fewer updates. Here the same fills run separately on the
// same data, and their result is the standard that the merged form must match.
TEST(SchemaUpgrade, MergedSalesRowUpdatesGiveTheRowsOfOneUpdatePerField) {
    TestDatabase t("orvofix");
    // With every one of these options on, the optional fills take part as well and are compared
    // too.
    SysPara.NeedAudit = SysPara.ViewTraffic = SysPara.ViewChkMan = SysPara.ViewKeepMan = SysPara.ViewAccMan =
        SysPara.ViewSeller = SysPara.ViewHold = SysPara.ProfitRidInvoice = SysPara.ViewReceiveMan =
            SysPara.ViewGetDays = "Y";
    // Two header rows of one document (the first without a seller), a row already filled, a
    // document without header, a client in a city, the consumed batch, settlement rows.
    for (const char* sql : {
             "insert into aIntegral(ComUnit_ID, Order_ID, ScoreOutBase_No, Co_Seller, Chk_Man, AmtMode_ID, "
             "Individual_Integral, Traffic_Fee, Get_Days, Car_Type, Car_KM, Fix_No, Audit_Date) values('01', 1, "
             "'XS1', '', '王五', 2, 15, 3, -1, '轿车', 1200, 'WX1', '2024-03-01')",
             "insert into aIntegral(ComUnit_ID, Order_ID, ScoreOutBase_No, Co_Seller, Chk_Man, Get_Days, Car_Type) "
             "values('01', 9, 'XS1', '李四', '', 7, '')",
             "insert into cCity(Province_ID, City_ID, City_Name) values('P1', 'C1', '杭州')",
             "insert into aClient(ComUnit_ID, Client_ID, Client_Name, Tel, Mobile, City_ID, ClientType_ID, Leaguer_Card) "
             "values('01', '01000001', '张三', '', '139', 'C1', '02', 'VIP1')",
             "insert into aAuditor(ComUnit_ID, List_No, InWare_No, Material_ID, Unit_Price, Batch_No, Valid_Date, "
             "Supplier_Com) values('01', 5, 'RK1', 'M1', 2.5, 'B1', '', 'S1')",
             "insert into bSettle(ComUnit_ID, Settle_No, RowNo, Client_ID, Input_Date) values('01', 'XS1', 1, "
             "'01000001', '2024-03-02')",
             "insert into bSettle(ComUnit_ID, Settle_No, RowNo, Client_ID, Input_Date, Car_No) values('01', 'XS1', 2, "
             "'01000009', '2024-03-03', 'A1')"})
        exec(sql);
    // In order: Order_ID, OutBase_No, RowNo, Client_ID2, outList_No, OutInWare_No. Row 2 names
    // list number 6, for which no batch exists, row 3 has no client, and row 4 belongs to XS2,
    // which has no header.
    const char* rows[][6] = {{"1", "XS1", "1", "01000001", "5", "RK1"}, {"2", "XS1", "2", "01000001", "6", "RK1"},
                             {"3", "XS1", "3", "", "5", "RK1"},         {"4", "XS2", "1", "01000001", "5", "RK1"}};
    // nullif turns the empty client of row 3 into a real null. The order number also serves as the
    // day, so row 3 is dated 2024-03-03.
    for (const auto& r : rows)
        exec(QString("insert into aOutMemo(ComUnit_ID, Order_ID, OutBase_No, RowNo, Client_ID2, outList_No, "
                     "OutInWare_No, Material_ID, PerOut_Date, OReal_Amt) values('01', %1, '%2', %3, nullif('%4', ''), "
                     "%5, '%6', 'M1', '2024-03-0%1', 10)")
                 .arg(r[0], r[1], r[2], r[3], r[4], r[5]));
    // Row 2 mixes a seller already filled with fields still empty, so that a merged update
    // treating the row as a whole would give itself away.
    exec("update aOutMemo set Co_Seller='留', Input_DateTime=NULL, Get_Days=NULL where Order_ID=2");

    // Covers the tables compared after both passes. It takes the caller's transaction because the
    // first pass never commits, and another transaction would not see its changes.
    const auto snapshot = [](SqlTransaction& tx) {
        return rowsOf(tx, "aOutMemo", "Order_ID") + rowsOf(tx, "bSettle", "Settle_No, RowNo") +
               rowsOf(tx, "aClient", "Client_ID");
    };
    QStringList results;
    {   // One update per field, stage after stage, rolled back.
        SqlTransaction tx(MainDatabase());
        // Stages depend on their order, and within a stage the fills come before the statements,
        // so the separate pass keeps to both.
        for (const SalesMigrationStage& stage : SalesRowMigration(true, "orvofix", SysPara)) {
            for (const SalesFill& f : stage.fills) tx.Exec(SalesFillText(f));
            for (const SchemaDataFix& s : stage.statements) tx.Exec(s.sql);
        }
        results << snapshot(tx);
    }
    // The separate pass paid no heed to the markers, but the migration skips a stage whose marker
    // exists. All four are removed so that every stage runs, after the views that would block the
    // drop.
    dropViewsOver("aIntegral");
    for (const char* marker : {"isToMemo", "isFromIn", "isToSettle", "isFromClient"})
        exec(QString("alter table aIntegral drop ") + marker);
    ASSERT_TRUE(DM_F->MigrateSalesRowsFB()) << t.dialogs.texts().join('|').toStdString();
    {
        SqlTransaction tx(MainDatabase());
        results << snapshot(tx);
    }
    EXPECT_EQ(results[1].toStdString(), results[0].toStdString());
    // The seller stands only in the second header row, which the snapshot does not read. Finding
    // it proves that the copy happened and that the empty seller of the first header was passed
    // over. Without such checks, two passes that did nothing would also be equal.
    EXPECT_TRUE(results[0].contains("李四")) << "the first header row that has a value";
    EXPECT_TRUE(results[0].contains("杭州"));
    // Back to the defaults, or the options switched on here would change which fills later tests
    // get.
    SysPara = TSysPara();
}

// At login the steps draw on the login form, and where several computers share the database
// the operator is told to upgrade the others too; the menu command never says so.
TEST(SchemaUpgrade, LoginShowsTheStepsAndWarnsWhereComputersShareTheDatabase) {
    TestDatabase t;
    dropViewsOver("aIntegral");
    // Gives the first round a sales-row stage to do; later rounds find the marker already back.
    exec("alter table aIntegral drop isToMemo");
    Tlog_F login;
    login.show();
    QStringList hints;
    const struct {
        const char* letter;
        bool warned;
    } cases[] = {{"L", true}, {"E", true}, {"S", false}};
    for (const auto& c : cases) {
        AppSetup.SeriesLetter = c.letter;
        // Without this the second and third letters would meet a current version and stop before
        // showing anything.
        exec("delete from sPaEx where Para_ID='DBStruct_ID'");
        t.dialogs.shown.clear();
        // Switched on only around the check, so that the later menu run is not taken for one at
        // login.
        DBVarObj->LoginProgress = true;
        ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
        DBVarObj->LoginProgress = false;
        EXPECT_GT(login.SMProgressBar1->value(), 0) << c.letter;
        EXPECT_EQ(t.dialogs.texts().contains(OtherStationsUpgradeWarningText()), c.warned) << c.letter;
        hints << login.pHint->text();
        // Only the first round is pictured, as its hint is the one examined below.
        if (hints.size() == 1) FailureShot(&login, QStringLiteral("w5_upgrade_login_progress"));
        HideLoginProgress();
    }
    // The last step names the last table it reads through; the sales rows were filled before.
    EXPECT_TRUE(hints[0].startsWith("正在更新 ") && hints[0].endsWith(",请耐心等待...")) << hints[0].toStdString();
    EXPECT_TRUE(FbCatalogue(MainDatabase()).ColumnExists("aIntegral", "isToMemo")) << "the sales rows were filled";

    // L is a letter that brought the warning at login, so its absence from the exact list below is
    // due to the menu command and not to the series.
    AppSetup.SeriesLetter = "L";
    t.dialogs.shown.clear();
    t.dialogs.answers = {IDYES};
    DM_F->UpgradeDBStruct();
    EXPECT_EQ(t.dialogs.texts(), QStringList({"确实要升级数据库结构吗？", "结构升级成功！"}));
    AppSetup.SeriesLetter = "S";
}

// The login's bar moves through the whole upgrade and the form names each table, view and
// procedure at work; nothing of the program holds a transaction open while the rows are rewritten.
TEST(SchemaUpgrade, TheLoginBarMovesThroughTheUpgradeNamingItsWork) {
    TestDatabase t;
    LoginRecorder login;
    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(login.heldOpen, 0) << "a shared query kept its transaction through the upgrade";
    ASSERT_GT(login.hints.size(), 100);
    int atTheEnd = 0, last = 0;
    QStringList named;
    // The position may stay where it is between hints but never go back, and hints at 99 or more
    // may be at most a tenth of the total: with 200 hints, no more than 20.
    for (const auto& h : login.hints) {
        EXPECT_GE(h.position, last) << h.text.toStdString();
        last = h.position;
        if (h.position >= 99) ++atTheEnd;
        named << h.text;
    }
    EXPECT_LT(login.hints.first().position, 5);
    EXPECT_LE(atTheEnd, login.hints.size() / 10) << "the bar sat at its end";
    // One sample or more of each kind: tables, a view and a procedure. A hint must equal the name
    // as a whole, apart from its case.
    for (const char* work : {"aOutMemo", "aShouldGet", "V_aOutMemo", "P_aAuditor_I"})
        EXPECT_TRUE(named.contains(work, Qt::CaseInsensitive)) << work;
}

// Existence is compared with the group rule in both directions, so an object that is missing
// fails, and so does one created for a program it does not belong to.
TEST(SchemaUpgrade, SeriesDecideTheClinicAndRepairObjects) {
    for (const char* exe : {"orvoware", "orvomedi", "orvofix"}) {
        TestDatabase t(exe);
        ASSERT_TRUE(DM_F->CheckDBStruct()) << exe << t.dialogs.texts().join('|').toStdString();
        FbCatalogue cat(MainDatabase());
        for (const SchemaRoutine& v : ProgramSchema(true).views)
            EXPECT_EQ(cat.ViewExists(v.name), GroupApplies(RoutineGroup(v.name), exe)) << exe << ' ' << v.name.toStdString();
        for (const SchemaRoutine& p : ProgramSchema(true).procedures)
            EXPECT_EQ(cat.ProcedureExists(p.name), GroupApplies(RoutineGroup(p.name), exe))
                << exe << ' ' << p.name.toStdString();
    }
}

TEST(SchemaText, RoutinesAreReadInBothForms) {
    SchemaCatalogue fb;
    // A statement ends at its terminator, but the semicolon inside quotes must not end the view,
    // and SET TERM moves the end of the procedure to ^ so that the semicolons of its body survive.
    ParseRoutines(fb,
                  {{"a/schema/V1.view.fb.sql", "-- note\nCREATE VIEW V1 AS SELECT A FROM T1 WHERE B = 'x;y';\n"},
                   {"a/schema/P1.proc.fb.sql", "SET TERM ^ ;\nCREATE PROCEDURE P1 (X INT) AS BEGIN X = 1; END^\nSET TERM ; ^\n"}},
                  true);
    ASSERT_EQ(fb.views.size(), 1);
    EXPECT_EQ(fb.views[0].text, "CREATE VIEW V1 AS SELECT A FROM T1 WHERE B = 'x;y'");
    ASSERT_EQ(fb.procedures.size(), 1);
    EXPECT_TRUE(ReplacingFbText(fb.procedures[0].text).startsWith("CREATE OR ALTER PROCEDURE P1"));

    SchemaCatalogue ms;
    // Here GO ends the batch, and the owner prefix, with or without brackets, is taken off so that
    // both forms give the bare name.
    ParseRoutines(ms, {{"a/schema/V1.view.ms.sql", "CREATE VIEW dbo.V1 AS select A from T1 where B > 0;"},
                       {"a/schema/P1.proc.ms.sql", "CREATE PROCEDURE [dbo].[P1] AS\nBEGIN\n  select 1;\n  select 2;\nEND\nGO\n"}},
                  false);
    ASSERT_EQ(ms.views.size(), 1);
    EXPECT_EQ(ms.views[0].name, "V1");
    ASSERT_EQ(ms.procedures.size(), 1);
    EXPECT_EQ(ms.procedures[0].name, "P1");
    EXPECT_TRUE(ms.procedures[0].text.endsWith("select 2;\nEND")) << "one batch, its own ';' kept";

    // A view whose dialects agree is one text that both read.
    const QString shared = "-- both\nCREATE VIEW V2 (A) AS select A from T1;\n";
    // Indexed by the dialect flag: false is element 0 and true is element 1.
    SchemaCatalogue both[2];
    for (bool firebird : {true, false}) {
        ParseRoutines(both[firebird], {{"a/schema/V2.view.sql", shared}}, firebird);
        ASSERT_EQ(both[firebird].views.size(), 1);
        EXPECT_EQ(both[firebird].views[0].text, "CREATE VIEW V2 (A) AS select A from T1");
        EXPECT_TRUE(SchemaFiles(firebird).contains(":/config/schema/cCity.view.sql"));
    }
}

// Tables, views and procedures go into one map under capitals, so a view named like a table is
// caught, as are two files whose names differ only in case. The values tell where each definition
// came from.
TEST(SchemaText, EachTableViewAndProcedureIsDefinedOnce) {
    for (bool firebird : {true, false}) {
        const SchemaCatalogue& s = ProgramSchema(firebird);
        QMap<QString, QStringList> where;
        for (const SchemaTable& t : s.tables) where[t.name.toUpper()] << "table";
        for (const SchemaRoutine& v : s.views) where[v.name.toUpper()] << v.file;
        for (const SchemaRoutine& p : s.procedures) where[p.name.toUpper()] << p.file;
        for (auto it = where.cbegin(); it != where.cend(); ++it)
            EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << ": " << it.value().join(", ").toStdString();
    }
}

// Each change carries its own condition in the script, so running the script again, or on a partly
// upgraded database, changes only what is lacking.
TEST(SchemaUpgradeSqlServer, TablesStepGuardsEachChangeByTableAndColumn) {
    const QString codeMedi = UpgradeCodeTablesSSText("orvomedi").join('\n');
    const QString codeWare = UpgradeCodeTablesSSText("orvoware").join('\n');
    EXPECT_TRUE(codeWare.contains("if not exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[aStuff]') "
                                  "and OBJECTPROPERTY(id, N'IsUserTable') = 1) begin CREATE TABLE [dbo].[aStuff]"));
    EXPECT_TRUE(codeMedi.contains("object_id(N'[dbo].[gNotQuaMedi]')"));
    EXPECT_FALSE(codeWare.contains("object_id(N'[dbo].[gNotQuaMedi]')")) << "clinic tables only in the medical series";

    const QString batch1 = UpgradeTablesSSBatch1("orvoware").join('\n');
    EXPECT_TRUE(batch1.contains("if (select count(*) from syscolumns where name = 'Card_Status' and id = "
                                "object_id(N'[dbo].[aClient]')) = 0 alter table [dbo].[aClient] add [Card_Status] "));
    EXPECT_TRUE(batch1.contains("if COL_LENGTH(N'[dbo].[cSupplierCom]', N'Permit_No') < 30 alter table "
                                "[dbo].[cSupplierCom] alter column [Permit_No]"));
    // The key is rebuilt unless exactly its two columns match. Nulls are replaced first, as a key
    // column cannot hold them. The quotes are doubled because the statement sits inside a string
    // for exec, which compiles it only when it is reached.
    EXPECT_TRUE(batch1.contains("and i.object_id = object_id(N'[dbo].[aShouldGet]')) <> 2 begin exec(N'update "
                                "[dbo].[aShouldGet] set [ComUnit_ID] = ''0'' where [ComUnit_ID] is NULL')"));
    EXPECT_FALSE(batch1.contains("name = 'isToMemo'")) << "the migration adds its own markers";
    EXPECT_FALSE(batch1.contains("object_id(N'[dbo].[bCarFix]') and OBJECTPROPERTY")) << "repair tables: orvofix only";

    // The date is passed in, which keeps the generated text the same on any day.
    const QStringList batch2 = UpgradeTablesSSBatch2("orvoware", "2024-03-05");
    const QString all = batch2.join('\n');
    EXPECT_TRUE(all.contains("update aOutMemo set OutInWare_No=(select top 1 InWare_No from aAuditor a"));
    EXPECT_TRUE(all.contains("update cSupplierCom set ImPower_Date='2024-03-05' where ImPower_Date is NULL"));
    EXPECT_TRUE(batch2.last().startsWith("if COLUMNPROPERTY(object_id(N'[dbo].[sLog]'), 'LogID', 'IsIdentity') = 1"));
    EXPECT_FALSE(all.contains("syscolumns set")) << "no writes to the system catalogue";
}

// Rows that share a number within a document would make the unique index fail, so the renumbering
// has to come first inside the same guarded block.
TEST(SchemaUpgradeSqlServer, NumberedLinesAreRenumberedBeforeTheirUniqueKey) {
    const QString batch1 = UpgradeTablesSSBatch1("orvoware").join('\n');
    for (const char* table : {"aHold", "aPact", "aOutPrice"}) {
        SCOPED_TRACE(table);
        const QString index = QStringLiteral("UQ_%1_ROW").arg(QString::fromLatin1(table).toUpper());
        // Finds the guard by its index name, UQ_AHOLD_ROW for aHold, and cuts the text from there
        // to the first end, so that a match in another table's block cannot satisfy the checks.
        const qsizetype guard = batch1.indexOf(QStringLiteral("where name = '%1') = 0").arg(index));
        ASSERT_GE(guard, 0);
        const QString block = batch1.mid(guard, batch1.indexOf(QStringLiteral("end "), guard) - guard);
        const qsizetype renumber = block.indexOf(QStringLiteral("exec(N'update a set RowNo = x.New_No from %1 a").arg(table));
        ASSERT_GE(renumber, 0) << block.toStdString();
        // This also proves that the index is created at all: a text not found gives -1, which is
        // never above a position of 0 or more.
        EXPECT_GT(block.indexOf(QStringLiteral("CREATE UNIQUE INDEX"), Qt::CaseInsensitive), renumber) << "the key after its renumbering";
        EXPECT_TRUE(block.contains("row_number() over (partition by k.ComUnit_ID, k.")) << block.toStdString();
    }
}

TEST(SchemaUpgradeSqlServer, SalesRowStagesCopyEveryRowBeforeTheirMarker) {
    // Starts from the defaults so that only the seller option is on, whatever an earlier test has
    // set.
    SysPara = TSysPara();
    SysPara.ViewSeller = "Y";
    const QStringList ware = MigrateSalesRowsSSText("orvoware");
    ASSERT_EQ(ware.size(), 2);
    EXPECT_EQ(MigrateSalesRowsSSText("orvofix").size(), 4);
    const QString& memo = ware[0];
    EXPECT_TRUE(memo.startsWith("if (select count(*) from syscolumns where name = 'isToMemo' and id = "
                                "object_id(N'[dbo].[aIntegral]')) = 0 begin "));
    // The four quotes become two once exec unpacks the string, so a header with an empty seller is
    // passed over and the next one that has a name is used.
    EXPECT_TRUE(memo.contains("exec(N'update aOutMemo set Co_Seller=(select top 1 h.Co_Seller from aIntegral h where "
                              "h.ScoreOutBase_No=aOutMemo.OutBase_No and aOutMemo.ComUnit_ID=h.ComUnit_ID and "
                              "h.Co_Seller<>'''') where Co_Seller is NULL')"));
    EXPECT_FALSE(memo.contains("set Chk_Man=")) << "ViewChkMan is off";
    // The marker is added last. A run that breaks off during the copying leaves no marker, and the
    // next run does the stage again.
    EXPECT_TRUE(memo.endsWith("alter table [dbo].[aIntegral] add [isToMemo] char(1) NULL end "));
    EXPECT_FALSE(memo.contains("RowNo=1 and Co_Seller")) << "header fields go to every row";
    SysPara = TSysPara();
}
