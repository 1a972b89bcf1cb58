// The receiving side of transfers and distributions, saved with the sale in one transaction:
// the stock-in where the goods arrive, its payable, and the records a new branch needs.
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "goods/stock_in_rows.h"
#include "sales/receiving_side.h"
#include "sales/sale_save.h"
#include "tests/sales/sale_fixture.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace sale_fixture;
using stock_fixture::ExpectBatchesMatchOutRows;
using stock_fixture::OutNum;

namespace {
// The own unit 总店 with its warehouses 1 主仓库 and 2 二号仓; the two batches of G carry
// their batch numbers, dates and quality notes.
void Warehouses(const Shop& s) {
    // The statement writes the unit whether or not its row exists already. The ASSERT_TRUE calls
    // in this helper return from the helper alone, so it has to stay void, and the calling test
    // goes on after a failure here.
    ASSERT_TRUE(ExecBound("update or insert into cComUnit(ComUnit_ID,ComUnit_Name) values('1','总店') matching(ComUnit_ID)"));
    // The new branch's supplier record is later expected to be named 总店, so the current unit's
    // name in memory has to agree with the row stored above.
    DBVarObj->CurComUnitName = QStringLiteral("总店");
    for (const auto& [id, name] : {std::pair{1, "主仓库"}, std::pair{2, "二号仓"}})
        ASSERT_TRUE(ExecBound("update or insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values('1',?,?) "
                                     "matching(ComUnit_ID,StorePos_ID)",
                                     {id, QString::fromUtf8(name)}));
    // Number, valid date and creation date differ between the two batches, so a received row shows
    // which batch it came from. The rows themselves exist already; the loop only fills in these
    // columns.
    const struct {
        stock_fixture::Batch batch;
        const char *no, *valid, *created;
    } batches[] = {{s.g1, "B240210", "20260210", "2024-02-01"}, {s.g2, "B240301", "20260301", "2024-02-20"}};
    for (const auto& b : batches)
        ASSERT_TRUE(ExecBound("update aAuditor set Batch_No=?,Valid_Date=?,Create_Date=?,Face_Quali='完好',Chk_Conclu='合格' "
                                     "where ComUnit_ID='1' and List_No=? and InWare_No=?",
                                     {b.no, b.valid, QDate::fromString(b.created, Qt::ISODate), b.batch.list, b.batch.inWare}));
}

// A transfer within unit 1. The destination warehouse 2 is given twice, as the client of the sale
// and as destStoreID, because the warehouse is also booked as an internal client of type 00.
TSaleDoc Transfer(double qty) {
    TSaleDoc d = Sale({Line(kG, qty, 10)}, QStringLiteral("2"));
    d.billType = '2';
    d.outBillKind = 'K';
    d.clientType = QStringLiteral("00");
    d.destStoreID = QStringLiteral("2");
    d.destStoreShown = true;
    return d;
}

// A distribution to another unit. The client's ID is also the ComUnit_ID under which the receiving
// rows are stored, so B01 is looked up in both roles. The lines may be empty when the document
// only serves as the pattern for ReopenAs.
TSaleDoc Distribution(const QList<TSaleLine>& lines, const QString& branch = QStringLiteral("B01")) {
    TSaleDoc d = Sale(lines, branch);
    d.billType = '5';
    d.outBillKind = 'D';
    d.clientType = QStringLiteral("02");
    d.clientName = QStringLiteral("西湖分店");
    return d;
}

// The saved document reopened as its own kind.
TSaleDoc ReopenAs(const TSaleDoc& kind, const QString& no) {
    // Lines and number come from the stored sale, and only the five fields below are taken from
    // the pattern. The pattern's own lines are ignored, so Transfer(8) or Distribution({}) will do
    // whatever was saved.
    TSaleDoc d = Reopen(no);
    d.billType = kind.billType;
    d.outBillKind = kind.outBillKind;
    d.clientType = kind.clientType;
    d.clientName = kind.clientName;
    d.destStoreID = kind.destStoreID;
    return d;
}

// The receiving rows as "goods/store/batch/valid/created/face/conclusion/quantity/price", apart.
QString Received(const QString& unit, const QString& no) {
    // Rows are found by the sale's number and come in aOrder_ID order. The expected texts depend
    // on that order, although the column itself is not part of the output.
    QSqlQuery q = SqlExec(MainDatabase(),
                          "select Material_ID,StorePos_ID,Batch_No,Valid_Date,Create_Date,Face_Quali,Chk_Conclu,In_Num,Unit_Price "
                          "from aAuditor where ComUnit_ID=? and HeadOutBase_No=? order by aOrder_ID",
                          {unit, no});
    QStringList rows;
    while (q.next()) {
        QStringList r;
        // Column 4 is a date: a year up to 1900 and a null both print as nothing, so the
        // 1900-01-01 placeholder reads as no date. Columns 7 and 8 go through double, so 5.00
        // prints as 5. The rest lose their padding. Goods without batch data read like
        // 01010002/1//////2/8.
        for (int i = 0; i < 9; ++i)
            r << (i == 4   ? (q.value(i).toDate().year() > 1900 ? q.value(i).toDate().toString(Qt::ISODate) : QString())
                  : i >= 7 ? QString::number(q.value(i).toDouble())
                           : q.value(i).toString().trimmed());
        rows << r.join('/');
    }
    return rows.join(' ');
}

// What is left of goods G in one warehouse: received less given out less returned. A null Back_Num
// counts as 0, as it would otherwise drop its row from the sum, and a warehouse without rows gives
// 0.
double StockIn(const QString& unit, int store) {
    return Value("select coalesce(sum(In_Num-Out_Num-coalesce(Back_Num,0)),0) from aAuditor where ComUnit_ID=? and Material_ID=? "
                 "and StorePos_ID=?",
                 {unit, kG, store})
        .toDouble();
}

// The payables of the receiving stock-in: "count/amount due/amount received".
QString Payable(const QString& unit, const QString& no) {
    // The payable carries the stock-in number, not the sale's, so that number is fetched first
    // through HeadOutBase_No. One sale's receiving rows share it, so min just picks it.
    const QString inNo = Value("select min(InWare_No) from aAuditor where ComUnit_ID=? and HeadOutBase_No=?", {unit, no}).toString();
    // The coalesce calls matter: a null sum would turn the whole concatenated text null. With them
    // a sale without a payable reads 0/0/0.
    return Value("select count(*) || '/' || cast(coalesce(sum(sPay_Amt),0) as integer) || '/' || cast(coalesce(sum(pReal_Amt),0) as integer) from aSupplierPay "
                 "where ComUnit_ID=? and InListNo=? and PayType_ID=1",
                 {unit, inNo})
        .toString();
}

// Saves for real when nothing objects and then returns an empty text, so a caller expecting a
// refusal also has to check that the tables are unchanged. Only SqlError is caught; other
// exceptions reach the test.
QString Refusal(const TSaleDoc& d) {
    try {
        SaveSale(MainDatabase(), d);
    } catch (const SqlError& e) {
        return e.message;
    }
    return QString();
}
}  // namespace

// Warehouse 1 starts with 13 of G. Moving 8 takes 5 from g1 and the other 3 from g2, leaving 5
// there and 8 in warehouse 2. Each batch taken becomes a receiving row of its own with that
// batch's number, dates and quality notes.
TEST(ReceivingSide, TransferPutsTheBatchesItTookIntoTheDestinationAndAModifyMovesThemBack) {
    TestDatabase t;
    Shop s;
    Warehouses(s);
    const QString no = SaveSale(t.db(), Transfer(8));
    EXPECT_EQ(OutNum(s.g1), 5);
    EXPECT_EQ(OutNum(s.g2), 3);
    EXPECT_EQ(Received("1", no), "01010001/2/B240210/20260210/2024-02-01/完好/合格/5/10 "
                                 "01010001/2/B240301/20260301/2024-02-20/完好/合格/3/10");
    EXPECT_EQ(StockIn("1", 1), 5);
    EXPECT_EQ(StockIn("1", 2), 8);
    // Type 3 marks the stock-in of a transfer, while a distribution's rows carry type 4.
    // Supplier_Com is the source warehouse here, not a unit.
    EXPECT_EQ(Value("select count(*) from aAuditor where HeadOutBase_No=? and iBillType_ID=3 and Supplier_Com='1' and "
                    "Audit_State='I' and Buy_Man='' and In_Name='tester'",
                    {no})
                  .toInt(),
              2);
    // The first row carries the amount of the whole stock-in, 8 x 10 = 80, although that row
    // itself holds only 5 pieces.
    EXPECT_EQ(Value("select cast(Should_Amt as integer) || '/' || cast(Real_Amt as integer) from aAuditor where HeadOutBase_No=? and aOrder_ID=1", {no}).toString(), "80/80");
    EXPECT_EQ(Payable("1", no), "1/80/80");
    // The source warehouse supplies the destination, which is the unit's internal client.
    EXPECT_EQ(Value("select SupplierCom_Name || Supplier_Level from cSupplierCom where ComUnit_ID='1' and SupplierCom_ID='1'").toString(),
              "主仓库00");
    EXPECT_EQ(Value("select Client_Name || ClientType_ID from aClient where ComUnit_ID='1' and Client_ID='2'").toString(), "二号仓00");
    // Made before the rows, it is the client every row names from the first save on.
    EXPECT_EQ(Value("select count(*) from aOutMemo where OutBase_No=? and Client_Name='二号仓'", {no}).toInt(), 2);

    // 8 down to 5: the newer batch's 3 go back to warehouse 1.
    TSaleDoc modify = ReopenAs(Transfer(8), no);
    // The one line of 8 was stored as one row per batch, so it reopens as two lines: 5 from g1 and
    // 3 from g2. The steps below rely on index 1 being the g2 line.
    ASSERT_EQ(modify.lines.size(), 2);
    modify.lines[1].qty = "0";
    // The amounts do not follow the changed line by themselves. Worked out again they are 5 x 10 =
    // 50, which the payable must show afterwards.
    modify.shouldAmt = modify.realAmt = QString::number(SaleShouldAmt(modify));
    SaveSale(t.db(), modify);
    EXPECT_EQ(OutNum(s.g2), 0);
    EXPECT_EQ(StockIn("1", 1), 8);
    EXPECT_EQ(StockIn("1", 2), 5);
    EXPECT_EQ(Payable("1", no), "1/50/50");
    ExpectBatchesMatchOutRows();
}

// Three distributions: the first finds no branch and creates it, the second finds it and must add
// nothing, the third meets a branch that already has a warehouse.
TEST(ReceivingSide, FirstDistributionToANewBranchCreatesItsRecordsOnce) {
    TestDatabase t;
    Shop s;
    Warehouses(s);
    // Three counts and then the branch's warehouses as one list, joined by slashes. A record
    // created twice would raise a count to 2 or lengthen the list, so the same text after the
    // second distribution proves that nothing was added.
    const auto branchRecords = [] {
        return Value("select (select count(*) from cComUnit where ComUnit_ID='B01' and ComUnit_Level='02' and ComUnit_Name='西湖分店') || "
                     "'/' || (select count(*) from cSupplierCom where ComUnit_ID='B01' and SupplierCom_ID='1' and Supplier_Level='04' "
                     "and SupplierCom_Name='总店') || '/' || (select count(*) from aClient where ComUnit_ID='B01' and Client_ID='1' "
                     "and ClientType_ID='04') || '/' || (select list(StorePos_ID || StorePos_Name || StorePos_Abbr) from aStorePos "
                     "where ComUnit_ID='B01') from rdb$database")
            .toString();
    };
    // 6 of G need both batches, 5 from g1 and 1 from g2, and V adds a third row. The amount is 6 x
    // 12 + 2 x 8 = 88.
    const QString first = SaveSale(t.db(), Distribution({Line(kG, 6, 12), Line(kV, 2, 8)}));
    EXPECT_EQ(branchRecords(), "1/1/1/1主仓库ZCK");
    EXPECT_EQ(Received("B01", first), "01010001/1/B240210/20260210/2024-02-01/完好/合格/5/12 "
                                      "01010001/1/B240301/20260301/2024-02-20/完好/合格/1/12 01010002/1//////2/8");
    EXPECT_EQ(Value("select count(*) from aAuditor where ComUnit_ID='B01' and HeadOutBase_No=? and iBillType_ID=4 and Supplier_Com='1'",
                    {first})
                  .toInt(),
              3);
    EXPECT_EQ(Value("select sum(Should_Amt) from aAuditor where ComUnit_ID='B01' and HeadOutBase_No=?", {first}).toDouble(), 88)
        << "the amounts stand on the first row only";
    EXPECT_EQ(Payable("B01", first), "1/88/88");

    const QString second = SaveSale(t.db(), Distribution({Line(kG, 2, 12)}));
    EXPECT_EQ(branchRecords(), "1/1/1/1主仓库ZCK");
    EXPECT_NE(Value("select min(InWare_No) from aAuditor where ComUnit_ID='B01' and HeadOutBase_No=?", {second}),
              Value("select min(InWare_No) from aAuditor where ComUnit_ID='B01' and HeadOutBase_No=?", {first}))
        << "each distribution is its own stock-in";
    EXPECT_EQ(Count("aSupplierPay"), 2);

    // A branch with warehouses of its own receives in its first one.
    ASSERT_TRUE(ExecBound("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values('B02',3,'东仓')"));
    // B02 has only warehouse 3, so the goods land there and the default warehouse 1 is not created
    // beside it.
    const QString third = SaveSale(t.db(), Distribution({Line(kV, 1, 8)}, "B02"));
    EXPECT_EQ(Value("select min(StorePos_ID) || '/' || count(*) from aAuditor where ComUnit_ID='B02' and HeadOutBase_No=?", {third}).toString(),
              "3/1");
    EXPECT_EQ(Value("select count(*) from aStorePos where ComUnit_ID='B02'").toInt(), 1);
    ExpectBatchesMatchOutRows();
}

// The receiving rows take their row keys together, in the order sent, above every key the
// branch has stored and every key its counter has handed out; a single stock-in row after
// them takes the next one.
TEST(ReceivingSide, ReceivingRowsTakeTheFollowingKeysOfTheBranch) {
    TestDatabase t;
    Shop s;
    Warehouses(s);
    // Gives each receiving row as key/position, ordered by position. Rows put in by storeRow have
    // no HeadOutBase_No and so never show up here.
    const auto keys = [](const QString& no) {
        return Value("select list(List_No || '/' || aOrder_ID, ' ') from (select List_No, aOrder_ID from aAuditor "
                     "where ComUnit_ID='B01' and HeadOutBase_No=? order by aOrder_ID)",
                     {no})
            .toString();
    };
    const auto counter = [] { return Value("select Last_Counter from sNoCounter where ComUnit_ID='B01' and Kind='InList'").toInt(); };
    // Stores a row past the branch's counter, which is how a stored key can be higher than the
    // last one handed out. The lambda returns nothing because ASSERT_TRUE needs a void function.
    const auto storeRow = [](int list) {
        ASSERT_TRUE(ExecBound("insert into aAuditor(ComUnit_ID,List_No,InWare_No,aOrder_ID,Material_ID,In_Num,StorePos_ID) "
                                     "values('B01',?,'IMPORT',?,?,1,1)",
                                     {list, list, kV}));
    };
    storeRow(40);   // an imported row, no counter yet
    // G splits over two batches and V adds one row, so three keys are taken at once. With 40
    // stored and no counter they are 41 to 43, and the counter is left at the last one.
    const QString first = SaveSale(t.db(), Distribution({Line(kG, 6, 12), Line(kV, 2, 8)}));
    EXPECT_EQ(keys(first), "41/1 42/2 43/3");
    EXPECT_EQ(counter(), 43);

    QString single;
    // A stock-in row made outside a sale, in a transaction of its own. It draws from the same
    // counter, so it continues with 44 and not with a range of its own.
    RunSave(t.db(), [&](SqlTransaction& tx) {
        TStockInHead h;
        h.unit = QStringLiteral("B01");
        h.inDate = QDate(2024, 3, 5);
        h.entryDate = QStringLiteral("2024-03-05");
        single = InsertStockInRow(tx, h, QString(), StockInBatchLine(kV, 1, 8, QStringLiteral("1"), QString(), QString(), QString()));
    });
    EXPECT_EQ(Value("select List_No || '/' || aOrder_ID from aAuditor where ComUnit_ID='B01' and InWare_No=?", {single}).toString(), "44/1");

    // The counter now stands at 44 while the table holds 70. Going by the counter alone would give
    // 45 and run into 70 later, so the next keys start at 71.
    storeRow(70);   // stored above the counter
    // V comes before G this time, so the positions show that keys follow the order of the lines
    // and not that of the goods. g1 was used up by the first distribution, so the single G comes
    // from g2 and makes one row.
    const QString second = SaveSale(t.db(), Distribution({Line(kV, 1, 8), Line(kG, 1, 12)}));
    EXPECT_EQ(keys(second), "71/1 72/2");
    EXPECT_EQ(counter(), 72);
    // The two distributions and the single row each have their own stock-in number, which makes
    // three.
    EXPECT_EQ(Value("select count(distinct InWare_No) from aAuditor where ComUnit_ID='B01' and InWare_No<>'IMPORT'").toInt(), 3);
}

TEST(ReceivingSide, AFailingReceivingRowLeavesNoSaleNoStockInAndNoBranch) {
    TestDatabase t;
    Shop s;
    Warehouses(s);
    SqlExec(t.db(), "CREATE EXCEPTION E_INJECTED 'injected failure'");
    // The trigger lets the first two receiving rows through and fails on the third. The error thus
    // comes in the middle of the save, and only a rollback of the whole transaction can leave the
    // tables as they were.
    SqlExec(t.db(), "CREATE TRIGGER T_INJECTED FOR aAuditor BEFORE INSERT AS BEGIN "
                    "IF (NEW.iBillType_ID = 4 AND NEW.aOrder_ID = 3) THEN EXCEPTION E_INJECTED; END");
    // The shop's own stock lies in the same table as the receiving rows, so the count is compared
    // with its value before the save and not with 0.
    const int batches = Count("aAuditor");
    // Three lines, each small enough for one batch, give exactly the three rows the trigger needs.
    EXPECT_TRUE(Refusal(Distribution({Line(kG, 1, 12), Line(kV, 1, 8), Line(kV, 1, 8)})).contains("injected failure"));
    EXPECT_EQ(Count("aOutMemo"), 0);
    EXPECT_EQ(Count("aAuditor"), batches);
    EXPECT_EQ(Count("aShouldGet") + Count("aSupplierPay"), 0);
    EXPECT_EQ(Value("select (select count(*) from cComUnit where ComUnit_ID='B01') + (select count(*) from cSupplierCom) + "
                    "(select count(*) from aClient where ComUnit_ID='B01') + (select count(*) from aStorePos where ComUnit_ID='B01') "
                    "from rdb$database")
                  .toInt(),
              0);
    EXPECT_EQ(OutNum(s.g1) + OutNum(s.v1), 0);
}

// The payable follows the sale's receivable: none before the audit passes, none while
// finance enters paid amounts.
TEST(ReceivingSide, PayableFollowsTheAuditAndTheFinanceSetting) {
    const struct {
        const char* needAudit;
        const char* accDef;
        const char* beforePass;
        const char* afterPass;
    } cases[] = {
        {"Y", "N", "0/0/0", "1/24/24"},
        {"N", "Y", "0/0/0", "0/0/0"},
    };
    for (const auto& c : cases) {
        // Each case builds its own database and sets both parameters, so neither the payables nor
        // the settings of one case reach the next.
        TestDatabase t;
        Shop s;
        Warehouses(s);
        Para("NeedAudit", c.needAudit);
        Para("AccDefAmt", c.accDef);
        const QString no = SaveSale(t.db(), Distribution({Line(kG, 2, 12)}));
        EXPECT_EQ(Value("select trim(Audit_State) from aAuditor where ComUnit_ID='B01' and HeadOutBase_No=?", {no}).toString(), "I");
        EXPECT_EQ(Payable("B01", no), c.beforePass) << c.needAudit << c.accDef;
        // The empty distribution only supplies the kind of document; the line of 2 comes from the
        // saved sale.
        TSaleDoc pass = ReopenAs(Distribution({}), no);
        pass.auditShown = true;
        pass.auditChoice = "V";
        SaveSale(t.db(), pass);
        // Saving once more after the pass must neither add a second payable nor receive the goods
        // again: the count stays 1 with 2 x 12 = 24, and In_Num stays 2.
        SaveSale(t.db(), ReopenAs(Distribution({}), no));
        EXPECT_EQ(Payable("B01", no), c.afterPass) << c.needAudit << c.accDef;
        EXPECT_EQ(Value("select sum(In_Num) from aAuditor where ComUnit_ID='B01' and HeadOutBase_No=?", {no}).toDouble(), 2);
    }
}

namespace {
// A transfer saved over a quantity of 4, reopened with `qty`.
TSaleDoc TransferOf4ModifiedTo(const QString& no, const char* qty) {
    // A quantity of 4 fits into g1 alone, so the sale reopens with a single line and changing
    // index 0 changes the whole document. The amounts are then worked out again, for instance 3 x
    // 10 = 30.
    TSaleDoc modify = ReopenAs(Transfer(4), no);
    modify.lines[0].qty = QString::fromLatin1(qty);
    modify.shouldAmt = modify.realAmt = QString::number(SaleShouldAmt(modify));
    return modify;
}
}  // namespace

// A transfer saved before transfers were received (no stock-in under its number) is modified
// without one: the destination gets nothing, the source gives out the new quantity.
TEST(ReceivingSide, ATransferSavedWithoutReceivingRowsIsModifiedWithoutThem) {
    TestDatabase t;
    Shop s;
    Warehouses(s);
    const QString no = SaveSale(t.db(), Transfer(4));
    // Source and destination belong to the same unit, so the sale's number is what picks out the
    // receiving row; the source batches do not carry it and stay.
    ASSERT_TRUE(ExecBound("delete from aAuditor where ComUnit_ID='1' and HeadOutBase_No=?", {no}));
    SaveSale(t.db(), TransferOf4ModifiedTo(no, "3"));
    EXPECT_EQ(Value("select count(*) from aAuditor where HeadOutBase_No=?", {no}).toInt(), 0);
    EXPECT_EQ(OutNum(s.g1), 3);
}

// The receiver may have sold part of what it received: the sender cannot take that back.
TEST(ReceivingSide, AModifyNeverTakesBackWhatTheReceiverGaveOut) {
    TestDatabase t;
    Shop s;
    Warehouses(s);
    const QString no = SaveSale(t.db(), Transfer(4));
    // Of the 4 received 3 are gone, so at most 1 can be taken back. Going down to 2 would leave
    // In_Num below Out_Num and is refused.
    ASSERT_TRUE(ExecBound("update aAuditor set Out_Num=3 where ComUnit_ID='1' and HeadOutBase_No=?", {no}));
    EXPECT_EQ(Refusal(TransferOf4ModifiedTo(no, "2")), "收货方已将板蓝根颗粒出库，不能再减少1！");
    // The refusal undoes the sender's half too: g1 still has 4 given out and the receiver still
    // shows 4 received.
    EXPECT_EQ(OutNum(s.g1), 4);
    EXPECT_EQ(Value("select In_Num from aAuditor where ComUnit_ID='1' and HeadOutBase_No=?", {no}).toDouble(), 4);

    // Exactly at the limit: 3 received and 3 given out is still allowed.
    SaveSale(t.db(), TransferOf4ModifiedTo(no, "3"));
    EXPECT_EQ(Value("select In_Num from aAuditor where ComUnit_ID='1' and HeadOutBase_No=?", {no}).toDouble(), 3);
    EXPECT_EQ(OutNum(s.g1), 3);
}

// Only the wording and order of the batch text are checked here; the test does not run it.
TEST(ReceivingSide, SqlServerBatchReceivesInTheSameText) {
    TestDatabase t;
    Shop s;
    Warehouses(s);
    SqlServerMode ss;
    const QString text = SaleSaveMsText(Distribution({Line(kG, 6, 12)}));
    // The search for the receiving side starts at this statement of the sale, so what is found
    // below has to stand after it.
    qsizetype at = text.indexOf("update aOutMemo set Car_Type=");
    ASSERT_GE(at, 0);
    // The records stand before the rows and their client snapshot.
    for (const QString& p : {QStringLiteral("if not exists(select 1 from cComUnit where ComUnit_ID='B01') insert into cComUnit(ComUnit_ID,"
                                            "ComUnit_Name,ComUnit_Level,Com_Abbr) values('B01','西湖分店','02',"),
                             QStringLiteral("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name,StorePos_Abbr) values('B01',1,'主仓库','ZCK')")}) {
        // Presence is checked on its own because indexOf gives -1 for a missing text, which would
        // pass the comparison below.
        EXPECT_GE(text.indexOf(p), 0) << p.toStdString();
        EXPECT_LT(text.indexOf(p), text.indexOf("insert into aOutMemo")) << p.toStdString();
    }
    const QStringList parts{
        "@NewNoI",
        "insert into aAuditor(ComUnit_ID,List_No,In_Date,Material_ID,",
        ",'1900-01-01',@NewNo,isnull(b.Create_Date,o.Create_Date)",
        "insert into aSupplierPay(ComUnit_ID,ListNo,Supplier_Com,",
    };
    // Each part has to follow the one before. A missing part gives -1 and fails, and qMax then
    // keeps the last good position so that the remaining parts are still checked from there.
    for (const QString& p : parts) {
        const qsizetype next = text.indexOf(p, at);
        EXPECT_GT(next, at) << p.toStdString() << "\n" << text.toStdString();
        at = qMax(at, next);
    }
    // The batch hands the sale's number back through its last select, so the receiving number must
    // not be selected as a result of its own.
    EXPECT_TRUE(text.trimmed().endsWith("select @NewNo"));
    EXPECT_FALSE(text.contains(" select @NewNoI ")) << "the receiving number is no result of the batch";

    TSaleDoc modify = Transfer(3);
    modify.action = 'E';
    modify.no = "X0001";
    const QString m = SaleSaveMsText(modify);
    // A modify looks up the stock-in by the sale's number instead of drawing a new one. Without
    // receiving rows min is null and becomes an empty text, and the condition checked next then
    // skips the receiving side, as for transfers saved without one.
    EXPECT_TRUE(m.contains("select @InWare_No=isnull(min(InWare_No),'') from aAuditor where ComUnit_ID='1' and HeadOutBase_No=@NewNo"))
        << m.toStdString();
    EXPECT_TRUE(m.contains("if (@InWare_No<>'') begin"));
    EXPECT_TRUE(m.contains("raiserror(N'收货方已出库的数量不能再减少！',16,1)"));
    EXPECT_FALSE(m.contains("insert into cSupplierCom")) << "a saved transfer has its records";
}
