// Stock-check saves on a fresh embedded database: new and modified checks in one transaction,
// the levelling of their rows in the same transaction, the view, and the SQL Server batches.
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "goods/stock_check_save.h"
#include "tests/common/modal_driver.h"
#include "tests/goods/stock_check_fixture.h"
#include "tests/goods/stock_fixture.h"
#include "tests/purchase/query_rows.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

using namespace stock_fixture;
using namespace stock_check_fixture;

TEST(StockCheckSave, NewCheckNumberedRowsFollowTheGridAndOneFailureLeavesNothing) {
    TestDatabase t;
    CheckShop shop;
    // 120 goods rows, every fifth grid row left blank: the saved rows keep their grid index.
    QList<TCheckLine> lines;
    // r walks the grid and n counts goods rows. Four of every five grid rows are used, so the
    // 120th line is grid row 149, and the goods cycle through G1, G2 and G3.
    for (int r = 1, n = 0; n < 120; ++r) {
        if (r % 5 == 0) continue;
        lines << Line(r, QStringLiteral("G%1").arg(n % 3 + 1), 10, 9);
        ++n;
    }
    const QString no = SaveNewCheck(MainDatabase(), Head(), lines);
    EXPECT_EQ(no, "PD240520001");
    EXPECT_EQ(value("select count(*) from aCheck where Chk_No=?", {no}).toInt(), 120);
    // Grid row 5 was blank, so the sixth saved row is numbered 7: blanks leave gaps instead of
    // being closed up.
    EXPECT_EQ(QueryRows("select Row_No from aCheck where Chk_No=? order by List_No", {no}).mid(0, 6),
              (QStringList{"1", "2", "3", "4", "6", "7"}));
    EXPECT_EQ(value("select max(Row_No) from aCheck where Chk_No=?", {no}).toInt(), lines.last().rowNo);
    EXPECT_EQ(QueryRows("select cast(Chk_Date as date), StorePos_ID, Chk_Man, Input_Man, Remark, Remain_Num, Chk_Num from aCheck "
                        "where Chk_No=? and Row_No=1",
                        {no}),
              QStringList{"2024-05-20|1|王五|张三|月末盘点|10|9"});
    EXPECT_EQ(SaveNewCheck(MainDatabase(), Head(), {Line(1, "G1", 1, 1)}), "PD240520002");

    // A row the database refuses (the 80th) leaves no row of the check and takes no number.
    SqlExec(MainDatabase(), QStringLiteral("create trigger T_REFUSE for aCheck before insert as begin "
                                           "if (new.Row_No = %1) then exception E_ACHECK 'refused'; end")
                                .arg(lines[79].rowNo));
    // The 80th line is grid row 99, so 79 rows have gone in before the trigger raises its
    // exception; the save must undo them and pass the error on as SqlError.
    EXPECT_THROW(SaveNewCheck(MainDatabase(), Head(), lines), SqlError);
    // 120 rows of the first check and 1 of the second.
    EXPECT_EQ(value("select count(*) from aCheck").toInt(), 121);
    SqlExec(MainDatabase(), "drop trigger T_REFUSE");
    // 003 follows 002 directly, which shows that the refused save used up no number.
    EXPECT_EQ(SaveNewCheck(MainDatabase(), Head(), {Line(1, "G1", 1, 1)}), "PD240520003");
}

TEST(StockCheckSave, ModifiedCheckRewritesTheHeaderOnEverySavedRowAndAddsRowsUnderItsNumber) {
    TestDatabase t;
    CheckShop shop;
    const QString no = SaveNewCheck(MainDatabase(), Head(), {Line(1, "G1", 10, 12), Line(2, "G2", 5, 5)});
    // The lines come back with their listNo, which marks them as saved rows to update; a line
    // without one is added as a new row.
    QList<TCheckLine> lines = SavedLines(no);
    ASSERT_EQ(lines.size(), 2);
    TCheckHead h = Head();
    h.no = no;
    h.date = QDate(2024, 5, 19);
    h.storeID = "2";
    h.chkMan = "赵六";
    h.remark = "复盘";
    // The saved rows are expected to keep 张三 as Input_Man although the rest of their header
    // changes; the added row takes this name.
    h.inputMan = "另一人";
    lines[1].chk = 4;
    lines << Line(2, "G3", 1, 0);   // inserted before a saved row: the same Row_No twice
    SaveModifiedCheck(MainDatabase(), h, lines);

    // Sorted by List_No because Row_No 2 occurs twice. The added G3 row comes last and carries the
    // same check number.
    EXPECT_EQ(QueryRows("select Chk_No, cast(Chk_Date as date), StorePos_ID, Chk_Man, Remark, Input_Man, Row_No, Material_ID, Chk_Num "
                        "from aCheck order by List_No"),
              (QStringList{no + "|2024-05-19|2|赵六|复盘|张三|1|G1|12", no + "|2024-05-19|2|赵六|复盘|张三|2|G2|4",
                           no + "|2024-05-19|2|赵六|复盘|另一人|2|G3|0"}));
}

TEST(StockCheckSave, ViewShowsProfitAndLossAtTheDictionaryPrice) {
    TestDatabase t;
    CheckShop shop;
    // G1 is 2 over at cost 8.5: Odd_Amt 17, and Cost_Amt 85 for the book stock of 10. G2 is 6
    // short at cost 2: Odd_Amt -12, and Cost_Amt 12 for the book stock of 6.
    const QString no = SaveNewCheck(MainDatabase(), Head(), {Line(1, "G1", 10, 12), Line(2, "G2", 6, 0)});
    EXPECT_EQ(QueryRows("select Row_No, Odd_Num, Odd_Amt, Cost_Amt, IsAgentSale, StorePos_Name, cast(Chk_Date as date) from V_aCheck "
                        "where Chk_No=? order by Row_No",
                        {no}),
              (QStringList{"1|2|17|85|否|一号库|2024-05-20", "2|-6|-12|12|否|一号库|2024-05-20"}));
    // The view takes the price when it is read, not when the check was saved: 6 short at the new
    // cost of 3 is -18.
    ASSERT_TRUE(ExecSql("update aMaterial set Cost_Price=3 where Material_ID='G2'"));
    EXPECT_EQ(value("select Odd_Amt from V_aCheck where Chk_No=? and Row_No=2", {no}).toDouble(), -18);
}

TEST(StockCheckSave, DeletesTakeOneRowByItsKeyOrTheWholeCheckAndLeaveTheAdjustments) {
    TestDatabase t;
    CheckShop shop;
    // Gives G1 its book stock of 11 and the stock-in a goods row to copy from; the level of 4
    // below is 15 - 11.
    AddBatch("G1", 11, "2024-05-01");
    TCheckLine levelled = Line(1, "G1", 11, 15);
    levelled.level = 4;
    const QString no = SaveNewCheck(MainDatabase(), Head(), {levelled, Line(2, "G2", 1, 1)});
    const QList<TCheckLine> lines = SavedLines(no);
    ASSERT_TRUE(ExecSql("update aCheck set Row_No=1"));   // as rows inserted in a modification may

    // Both rows are numbered 1 by now, so List_No is what singles out the G2 row.
    DeleteCheckRow(MainDatabase(), kUnit, lines[1].listNo);
    EXPECT_EQ(QueryRows("select Material_ID from aCheck where Chk_No=?", {no}), QStringList{"G1"});
    DeleteCheck(MainDatabase(), kUnit, no);
    EXPECT_EQ(value("select count(*) from aCheck").toInt(), 0);
    // The stock-in of 4 was really booked, so it stays under the check's number after the check
    // itself is gone.
    EXPECT_EQ(value("select count(*) from aAuditor where Head_No=?", {no}).toInt(), 1);
}

// The larger batch lies in warehouse 2, so this tells the two sources of the stock-in apart:
// price, supplier, retail price, handler and batch number come from the copied row, while
// warehouse, date and operator come from the check.
TEST(StockCheckLevel, StockInCopiesTheGoodsRowWithMostRemaining) {
    TestDatabase t;
    CheckShop shop;
    AddBatch("G1", 3, "2024-04-01");
    const Batch most = AddBatch("G1", 8, "2024-04-02", 2);   // another warehouse still counts as template
    // Values found on no other row here, so that seeing them on the new stock-in proves which
    // batch was copied.
    ASSERT_TRUE(ExecBound("update aAuditor set Unit_Price=8.5, Supplier_Com='S2', Pre_RetailPrice=12, In_Name='钱七', "
                                 "Batch_No='B9' where List_No=?",
                                 {most.list}));
    TCheckLine l = Line(1, "G1", 3, 7);
    l.rowRemark = "破损;";
    // The count of 7 less the book stock of 3.
    l.level = 4;
    QList<TLevelled> done;
    const QString no = SaveNewCheck(MainDatabase(), Head(), {l}, &done);

    // The row's own remark is kept and the levelling mark is appended: 破损; becomes 破损;找平数4;.
    EXPECT_EQ(QueryRows("select In_Num, iBillType_ID, iBizType_ID, Audit_State, Head_No, InRemark, Unit_Price, Supplier_Com, "
                        "Pre_RetailPrice, In_Name, Batch_No, StorePos_ID, cast(In_Date as date), Row_Remark, Input_Man from aAuditor "
                        "where iBillType_ID=8"),
              QStringList{"4|8|1|V|" + no + "|自动找平生成的\"入库单\"|8.5|S2|12|钱七|B9|1|2024-05-20|破损;找平数4;|张三"});
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0].booked, 4);
    // 3 in warehouse 1 plus the 4 booked; the 8 in warehouse 2 are not part of it. The saved check
    // row holds this 7 as its book stock in place of the 3 it was given.
    EXPECT_EQ(done[0].remain, 7);
    EXPECT_EQ(QueryRows("select Remain_Num, Chk_Num, Row_Remark from aCheck where Chk_No=?", {no}),
              QStringList{"7|7|破损;找平数4;"});
}

TEST(StockCheckLevel, ReturnsTakeTheWarehousesBatchesOldestFirstAndBookExactlyThat) {
    // In the third case 10 are to be returned but 3 + 5 = 8 are there: both batches are emptied,
    // -8 is booked, and the remark states 8, not the 10 asked for.
    const struct {
        double older, newer;     // the batches of warehouse 1
        double level;            // count − book stock
        QStringList returns;     // In_Num of the return rows
        double booked;
        const char* remark;
    } cases[] = {
        {3, 5, -6, {"-3", "-3"}, -6, "找平数-6;"},
        {3, 5, -2, {"-2"}, -2, "找平数-2;"},
        {3, 5, -10, {"-3", "-5"}, -8, "找平数-8;"},   // the rest cannot be returned
        {0, 0, -4, {}, 0, ""},                        // nothing to return
    };
    for (const auto& c : cases) {
        TestDatabase t;
        CheckShop shop;
        AddBatch("G1", 7, "2024-03-01", 2);   // another warehouse is never drawn on
        Batch older, newer;
        // A zero means that no batch is created, so in the last case warehouse 1 has no stock rows
        // at all.
        if (c.older > 0) older = AddBatch("G1", c.older, "2024-04-01");
        if (c.newer > 0) newer = AddBatch("G1", c.newer, "2024-04-02");
        TCheckLine l = Line(1, "G1", c.older + c.newer, c.older + c.newer + c.level);
        l.level = c.level;
        QList<TLevelled> done;
        const QString no = SaveNewCheck(MainDatabase(), Head(), {l}, &done);

        // List_No order is booking order, so this also checks that the older batch was drawn on
        // first.
        EXPECT_EQ(QueryRows("select In_Num from aAuditor where Head_No=? order by List_No", {no}), c.returns) << c.level;
        ASSERT_EQ(done.size(), 1);
        EXPECT_EQ(done[0].booked, c.booked) << c.level;
        // The flag is set exactly when nothing was booked; such a row keeps an empty remark as
        // well.
        EXPECT_EQ(done[0].nothingToReturn, c.booked == 0);
        // Returns are booked twice over: as rows with a negative In_Num, and as a positive
        // Back_Num on the batches they came from. With no rows in the last case the sum is null
        // and reads as 0.
        EXPECT_EQ(value("select sum(Back_Num) from aAuditor where StorePos_ID=1").toDouble(), -c.booked) << c.level;
        EXPECT_EQ(value("select sum(Back_Num) from aAuditor where StorePos_ID=2").toDouble(), 0);
        EXPECT_EQ(value("select Row_Remark from aCheck where Chk_No=?", {no}), QString::fromUtf8(c.remark));
        // In_Num > 0 leaves out the return rows, whose In_Num is negative, so this looks at the
        // batches themselves: none may give back more than it has left.
        EXPECT_EQ(value("select count(*) from aAuditor where StorePos_ID=1 and In_Num-Out_Num-Back_Num < 0 and In_Num > 0")
                      .toInt(),
                  0);
    }
}

// The SQL Server texts are built and compared as strings; nothing here runs them. The exact
// spacing and order of the pieces is therefore part of what is checked.
TEST(StockCheckSave, SqlServerBatchesNumberTheCheckAndQuoteEveryValue) {
    TestDatabase t;
    CheckShop shop;
    AppSetup.DBMode = "SQL";
    TCheckHead h = Head();
    h.remark = "O'Brien";
    const QString text = NewCheckMsText(h, {Line(1, "G1", 10, 12), Line(3, "G2", 5, 4)});
    EXPECT_TRUE(text.startsWith("declare @NewNo varchar(11) select @NewNo=max(right(Chk_No,3))+1 from aCheck")) << text.toStdString();
    EXPECT_TRUE(text.contains(" declare @List_No int  select @List_No=max(List_No)+1 from aCheck with(UPDLOCK,HOLDLOCK) "
                              "where ComUnit_ID='1' if (@List_No is NULL) select @List_No=1 "))
        << text.toStdString();
    // The second line is grid row 3, and its 3 is kept here too. The quote in the remark is
    // doubled, which keeps it inside its literal.
    EXPECT_TRUE(text.contains("values('1',@List_No,@NewNo,'2024-05-20','1','王五','张三','2024-05-20','O''Brien','3','G2','5','4','','','') "))
        << text.toStdString();

    // With a number in the head, @NewNo is set to it instead of being counted up from the table.
    h.no = "PD240520001";
    QList<TCheckLine> lines{Line(1, "G1", 10, 12), Line(2, "G2", 5, 4)};
    // Only this line has a listNo, so it becomes the update that closes the text.
    lines[0].listNo = "7";
    const QString modified = ModifiedCheckMsText(h, lines);
    EXPECT_TRUE(modified.startsWith(" declare @NewNo varchar(15),@List_No int select @NewNo='PD240520001'  select @List_No"))
        << modified.toStdString();
    EXPECT_TRUE(modified.endsWith(" update aCheck set Chk_Date='2024-05-20',StorePos_ID='1',Chk_Man='王五',Remark='O''Brien',"
                                  "Remain_Num='10',Chk_Num='12',Row_Remark='',Batch_No='',Valid_Date=''  where List_No = '7' "
                                  "and ComUnit_ID='1'; "))
        << modified.toStdString();

    // Levelling runs in the same batch: adjustments carry the check's number, returns take the
    // warehouse's locked batches in order and each books what it returned, the row the stock reached.
    QList<TCheckLine> levelled{Line(1, "G1", 10, 12), Line(2, "G2", 8, 2)};
    // Row 1 is 2 over and takes the stock-in path; row 2 is 6 short and takes the return path,
    // which starts with @Lv_Left=6.
    levelled[0].level = 2;
    levelled[1].level = -6;
    // As this check is not counted by batch, B1 is a preference in the sort order: its stock is
    // returned first, and other batches may follow.
    levelled[1].batchNo = "B1";
    const QString level = NewCheckMsText(Head(), levelled);
    const QStringList pieces{
        " declare @Lv_Price float,",
        " select top 1 @Lv_Price=Unit_Price,",
        " from aAuditor where Material_ID='G1' order by In_Num-Out_Num desc ",
        " exec P_aAuditor_I '1','2024-05-20','','G1','',2,0,@Lv_Price,@Lv_Tax,@Lv_TaxPrice,",
        ",8,1,'找平数2;',",
        ",'V','','','',@NewNo,@Lv_PreRetail,@Lv_PreJob,0 ",
        " select @Lv_Left=6,@Lv_Back=0 declare Lv_Cur cursor local for select In_Num-Out_Num-Back_Num,Unit_Price,",
        " from aAuditor with(UPDLOCK,HOLDLOCK) where ComUnit_ID='1' and Material_ID='G2' and StorePos_ID='1' and "
        "(In_Num-Back_Num)>Out_Num order by case when Batch_No='B1' then 0 else 1 end,In_Date,List_No open Lv_Cur ",
        " exec P_aAuditor_I '1','2024-05-20','','G2','',@Lv_Neg,0,",
        " update aAuditor set Back_Num=Back_Num+@Lv_Avail where ComUnit_ID='1' and List_No=@Lv_ListNo and InWare_No=@Lv_InWare ",
        "'1','G1',@Lv_Remain,'12',''+@Lv_Mark,",
        "'2','G2',@Lv_Remain,'2',''+@Lv_Mark,",
    };
    for (const QString& piece : pieces) EXPECT_TRUE(level.contains(piece)) << piece.toStdString();
    // The returns have to run before the row is written, because the row stores the stock they
    // reached in @Lv_Remain. The loop above has established that both pieces occur, so neither
    // index is -1.
    EXPECT_LT(level.indexOf("open Lv_Cur"), level.indexOf("'2','G2',@Lv_Remain"));

    // Counted by batch, a row reaches and returns from the stock of its batch; a row without
    // one, of the unnumbered batches, whose stock-in keeps no number either.
    TCheckHead byBatch = Head();
    // Now B1 becomes a condition instead of a sort preference, and row 1, which has no batch
    // number, stands for stock whose number is null or empty.
    byBatch.byBatch = true;
    const QString batched = NewCheckMsText(byBatch, levelled);
    const QStringList batchedPieces{
        ",@Lv_InName,'1','',@Lv_Valid,",
        " from aAuditor where ComUnit_ID='1' and Material_ID='G1' and StorePos_ID='1' and (Batch_No is null or Batch_No='')  "
        "select @List_No",
        " and (In_Num-Back_Num)>Out_Num and Batch_No='B1' order by In_Date,List_No open Lv_Cur ",
        " from aAuditor where ComUnit_ID='1' and Material_ID='G2' and StorePos_ID='1' and Batch_No='B1' ",
    };
    for (const QString& piece : batchedPieces) EXPECT_TRUE(batched.contains(piece)) << piece.toStdString();
    // DBMode is global and outlasts this test. The checks above are all EXPECTs, so a failed one
    // still gets here.
    AppSetup.DBMode = "FB";
}
