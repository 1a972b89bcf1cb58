/*
 * Puts sales documents of a small test shop through ValidateSale and checks the dialogs shown, the
 * cursor position returned and what was filled in. Each test builds a TestDatabase, then a Shop
 * that stocks it, then a document from Sale or Reopen. ValidateSale returns true when the save
 * must stop, and it completes the document in place, so SaveSale later works with the client,
 * goods and change log it left there. Replies to questions are queued in t.dialogs.answers
 * beforehand. The last test goes through SaveSaleDocument instead, where validation and the audit
 * pass meet.
 */
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "sales/sale_checks.h"
#include "sales/sale_flow.h"
#include "tests/sales/sale_fixture.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <functional>

using namespace sale_fixture;

// Every case starts from a sale of 2 kG at 9.5, due and received 19, which change turns into the
// failing document. Rows count from 1; row 0 with a field name puts the cursor outside the lines,
// a row with a column puts it in them.
TEST(SaleChecks, StopsWithTheMessageAndTheCursorWhereItFailed) {
    const struct {
        const char* what;
        std::function<void(TSaleDoc&)> change;
        const char* message;
        QString field;
        int row;
        QString column;
    } cases[] = {
        {"shortage", [](TSaleDoc& d) { d.lines = {Line(kV, 2, 8.8), Line(kG, 14, 12.5)}; },
         "第2行，板蓝根颗粒 10g*20袋 库存不足，不能出库！", "", 2, "数量"},
        {"discount 0", [](TSaleDoc& d) { d.lines[0].agio = "0"; }, "折扣值必须>0！示例：0.88表示打八八折。", "", 1, "折扣"},
        {"return of 2", [](TSaleDoc& d) { d.billType = '4'; }, "退货时数量只能录入负数或0！", "", 1, "数量"},
        {"no client", [](TSaleDoc& d) { d.client.clear(); }, "客户不能为空！", "eClient_ID2", 0, ""},
        {"unknown client", [](TSaleDoc& d) { d.client = "nobody"; }, "客户输入错误！", "eClient_ID2", 0, ""},
        {"no goods", [](TSaleDoc& d) { d.lines[0].goods.clear(); }, "请双击光标所在处选择商品！", "", 1, "编号"},
        {"empty warehouse", [](TSaleDoc& d) { d.storeID.clear(); }, "仓库不能为空！", "eStorePos_ID", 0, ""},
        {"card short",
         [](TSaleDoc& d) {
             // 20 of kV at 12.5 come to 250 against the 200 on m001's card. The shop has exactly
             // 20 of kV, so stock is not what stops this sale.
             d.client = "m001";
             d.amtMode = "-1";
             d.lines = {Line(kV, 20, 12.5)};
             d.shouldAmt = d.realAmt = "250";
         },
         "卡内余额不足！还剩200.00元", "eAmtMode_ID", 0, ""},
        {"two repeated lines over the stock",
         [](TSaleDoc& d) { d.lines = {Line(kG, 8, 1), Line(kG, 7, 1)}; },
         "板蓝根颗粒 10g*20袋出库总数(15)大于库存数(13)，会产生负库存，请修改第1或2行的数量", "", 2, "编号"},
        {"three repeated lines over the stock",
         [](TSaleDoc& d) { d.lines = {Line(kG, 5, 1), Line(kG, 5, 1), Line(kG, 5, 1)}; },
         "板蓝根颗粒 10g*20袋出库总数(15)大于库存数(13)，会产生负库存，请修改相应行[1,2,3]的数量", "", 1, "编号"},
        {"new transfer repeats a line, whatever the stock",
         [](TSaleDoc& d) {
             d.billType = '2';
             d.lines = {Line(kG, 2, 1), Line(kV, 1, 1), Line(kG, 1, 1)};
         },
         "第1行和3行的商品重复，\n均为板蓝根颗粒10g*20袋，请手工合并为一行\n注：分店配货、库间调拨时不能重复，否则两边不一致", "", 3, "编号"},
        {"line warehouse not of the unit",
         [](TSaleDoc& d) {
             d.storeShown = false;
             d.lines[0].storeID = "9";
         },
         "仓库错误，请重新选择！", "", 1, "仓库"},
        {"less than invoiced",
         [](TSaleDoc& d) {
             SysPara.SaleInvoiceNum = "Y";
             // The invoice row needs the order and document numbers of a stored sale, so a sale of
             // 4 is saved and reopened first. 3 are invoiced, and cutting the line to 2 falls
             // below that; 2 at 9.5 give the 19.
             d = Reopen(SaveSale(MainDatabase(), Sale({Line(kG, 4, 9.5)})));
             ExecBound("insert into aSaleInvoice(ComUnit_ID,Order_ID,RowNo,OutBase_No,Material_ID,InVoice_Num) "
                              "values('1',?,1,?,?,3)",
                              {d.lines[0].orderID.toInt(), d.no, kG});
             d.lines[0].qty = "2";
             d.shouldAmt = d.realAmt = "19";
         },
         "出库数量不能小于已开票数量3！", "", 1, "数量"},
        {"reserved",
         [](TSaleDoc& d) {
             SysPara.ViewHold = "Y";
             // Of the 13 kG in stock 10 are held, leaving 3 for a line of 5. Without the hold the
             // 5 would fit.
             ExecBound("insert into aHold(ComUnit_ID,List_No,Hold_No,Material_ID,Hold_Num,OutH_Num,Hold_State,StorePos_ID) "
                              "values('1',1,'H1',?,10,0,'N',1)",
                              {kG});
             d.lines = {Line(kG, 5, 9.5)};
             d.shouldAmt = d.realAmt = "47.5";
         },
         "第1行，已被预留(10)，板蓝根颗粒 10g*20袋 库存不足，不能出库！", "", 1, "数量"},
        {"remark too long (GBK bytes)", [](TSaleDoc& d) { d.lines[0].rowRemark = QString(51, QChar(0x836F)); },
         "备注超长，最长100位！", "", 1, "备注"},
        {"repair order too short, not continued",
         [](TSaleDoc& d) {
             SysPara.SeriesNo = "4";
             d.repairShown = true;
             d.fixNo = "B2403";
         },
         "报修单号不存在或不正确，继续保存吗？", "eFix_No", 0, ""},
        {"concise: nothing on line 1",
         [](TSaleDoc& d) {
             SysPara.SysModel = 1;
             d.lines[0].name.clear();
         },
         "第一行必须输入商品！", "", 1, "名称"},
        {"concise: typed name too long (GBK bytes)",
         [](TSaleDoc& d) {
             SysPara.SysModel = 1;
             d.clientName = "普通个人客户";
             d.lines[0].goods.clear();
             // 61 characters of two GBK bytes each make 122 against a limit of 120, while a count
             // of characters would let them through. The remark case works alike: 51 characters,
             // 102 bytes, limit 100.
             d.lines[0].name = QString(61, QChar(0x836F));
         },
         "商品名称超长，最长120位！", "", 1, "名称"},
        {"concise: typed origin too long",
         [](TSaleDoc& d) {
             SysPara.SysModel = 1;
             SysPara.CreateAddrTitle = "产地";
             d.clientName = "普通个人客户";
             d.lines[0].origin = QString(61, 'x');
         },
         "产地超长，最长60位！", "", 1, "名称"},
        {"modified transfer repeats a saved line",
         [](TSaleDoc& d) {
             d = Reopen(SaveSale(MainDatabase(), Sale({Line(kG, 2, 9.5)})));
             d.billType = '2';
             d.lines << Line(kG, 1, 9.5);
             d.shouldAmt = d.realAmt = "28.5";
         },
         "第2行和1行的商品重复，\n均为板蓝根颗粒10g*20袋，请手工合并为一行\n注：修改分店配货、库间调拨时不能添加重复的行，否则两边不一致",
         "", 2, "编号"},
    };
    for (const auto& c : cases) {
        // Built anew for each case, because some changes save a sale or insert rows. change has to
        // run after Shop, whose constructor sets parameters and creates the stock the cases rely
        // on.
        TestDatabase t;
        Shop s;
        TSaleDoc d = Sale({Line(kG, 2, 9.5)});
        c.change(d);
        SaleCheckFocus focus;
        EXPECT_TRUE(ValidateSale(d, focus)) << c.what;
        EXPECT_EQ(t.dialogs.texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
        EXPECT_EQ(focus.field, c.field) << c.what;
        EXPECT_EQ(focus.row, c.row) << c.what;
        EXPECT_EQ(focus.column, c.column) << c.what;
    }
}

// The due amount is 19. Received in full under mode 1 it stays 1; 10 received turns it into 0, and
// 0 received into 5. Mode 5 with all 19 received goes back to 1, while mode 2 is kept.
TEST(SaleChecks, PassingDocumentGetsItsDefaultsAndPaymentModeFromTheAmounts) {
    const struct {
        const char* real;
        const char* mode;
        const char* expected;
    } cases[] = {{"19", "1", "1"}, {"10", "1", "0"}, {"0", "1", "5"}, {"19", "5", "1"}, {"19", "2", "2"}};
    for (const auto& c : cases) {
        TestDatabase t;
        Shop s;
        TSaleDoc d = Sale({Line(kG, 2, 9.5)});
        d.realAmt = c.real;
        d.amtMode = c.mode;
        d.outName.clear();
        d.realAmtShown = false;
        SaleCheckFocus focus;
        EXPECT_FALSE(ValidateSale(d, focus)) << t.dialogs.texts().join('|').toStdString();
        EXPECT_EQ(d.amtMode, c.expected) << c.real << " " << c.mode;
        EXPECT_EQ(d.outName, "tester");
    }
}

// Yes lets the sale through and leaves the focus empty; No stops it, so the expected result is
// simply answer == IDNO.
TEST(SaleChecks, QuestionsStopOnNoAndGoOnOnYes) {
    for (const int answer : {IDYES, IDNO}) {
        TestDatabase t;
        Shop s;
        TSaleDoc d = Sale({Line(kG, 2, 9.5)});
        d.realAmt = "15";   // received differs from due
        t.dialogs.answers = {answer};
        SaleCheckFocus focus;
        EXPECT_EQ(ValidateSale(d, focus), answer == IDNO);
        EXPECT_EQ(t.dialogs.texts(), QStringList{"应收金额与实收金额不相等，确实要保存吗？"});
        EXPECT_EQ(focus.field, answer == IDNO ? "eOReal_Amt" : "");
    }
}

TEST(SaleChecks, ModifyGathersWhatChangedForTheLog) {
    TestDatabase t;
    Shop s;
    const QString no = SaveSale(t.db(), Sale({Line(kG, 4, 9.5)}));
    // Reopen also keeps the stored 4 and 9.5 as the line's old values. ValidateSale has to run on
    // the same d before SaveSale, because it gathers changeLog; the two entries then become two
    // sLog rows.
    TSaleDoc d = Reopen(no);
    d.lines[0].qty = "1";
    d.lines[0].unitPrice = "9";
    d.shouldAmt = d.realAmt = "9";
    SaleCheckFocus focus;
    ASSERT_FALSE(ValidateSale(d, focus)) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(d.changeLog, (QStringList{"板蓝根颗粒10g*20袋数量4->1", "板蓝根颗粒10g*20袋单价9.5->9"}));
    SaveSale(t.db(), d);
    EXPECT_EQ(Value("select count(*) from sLog where Opr_Text like ?", {"出库单号:" + no + " 板蓝根颗粒%"}).toInt(), 2);
}

// Batch B7 holds 3 of the 5 wanted; B8 with 6 and the shop's own 20 do not count towards it. Both
// answers stop the save, but only Yes leaves a filter for choosing among the other batches.
TEST(SaleChecks, BatchShortOnANewSaleOffersTheOtherBatches) {
    for (const int answer : {IDYES, IDNO}) {
        TestDatabase t;
        Shop s;
        SysPara.OutArith = "B";
        stock_fixture::AddBatch(kV, 3, "2024-02-01", 1, "B7");
        stock_fixture::AddBatch(kV, 6, "2024-02-02", 1, "B8");
        TSaleLine l = Line(kV, 5, 8.8);
        l.batchNo = "B7";
        TSaleDoc d = Sale({l});
        t.dialogs.answers = {answer};
        SaleCheckFocus focus;
        EXPECT_TRUE(ValidateSale(d, focus));
        EXPECT_EQ(t.dialogs.texts(), QStringList{"第1行，批号为：B7的维生素C片 100片 库存不足，选择其它批号的吗？"});
        EXPECT_EQ(focus.row, 1);
        EXPECT_EQ(focus.otherBatchFilter, answer == IDYES ? " and Material_ID='01010002' and (Batch_No<>'B7' ) " : "");
        EXPECT_EQ(focus.pickFrom, answer == IDYES ? 2 : 0);
    }
}

// Where negative stock is allowed, lines of the same goods may together exceed the stock when
// goods leave first in first out, but never a batch.
TEST(SaleChecks, RepeatedBatchLinesMayNotExceedTheBatchEvenWithNegativeStockAllowed) {
    for (const bool byBatch : {false, true}) {
        TestDatabase t;
        Shop s;
        Para("PermitOut", "Y");
        SysPara.HideOutStockWarn = "Y";
        if (byBatch) SysPara.OutArith = "B";
        stock_fixture::AddBatch(kV, 3, "2024-02-01", 1, "B7");
        TSaleLine l = Line(kV, 2, 8.8);
        l.batchNo = byBatch ? "B7" : "";
        TSaleDoc d = Sale({l, Line(kG, 1, 9.5), l});
        if (!byBatch) {   // 20 and 4 of the 23 in stock
            d.lines[0].qty = "20";
            d.lines[2].qty = "4";
        }
        d.shouldAmt = d.realAmt = QString::number(SaleShouldAmt(d));
        SaleCheckFocus focus;
        EXPECT_EQ(ValidateSale(d, focus), byBatch) << t.dialogs.texts().join('|').toStdString();
        EXPECT_EQ(t.dialogs.texts(), byBatch ? QStringList{"维生素C片 100片 批号B7 出库总数(4)大于库存数(3)，会产生负库存，请修改相应行[1,3]的数量"}
                                             : QStringList{});
        EXPECT_EQ(focus.row, byBatch ? 3 : 0);
    }
}

TEST(SaleChecks, ConciseModeFindsOrCreatesTheTypedClientAndGoodsAtOnce) {
    TestDatabase t;
    Shop s;
    SysPara.SysModel = 1;
    Para("PermitOut", "Y");   // new goods have no stock yet
    // The new client's card is numbered after the cards of the shop's numbering only.
    ASSERT_TRUE(ExecBound("update aClient set Leaguer_Card=null"));
    SysPara.HideOutStockWarn = "Y";
    TSaleLine known = Line(kG, 1, 9.5);
    known.goods.clear();   // typed: 板蓝根颗粒 10g*20袋, no origin
    TSaleLine fresh = Line(kV, 1, 6.5);
    fresh.goods.clear();
    fresh.name = "新到药茶";
    fresh.pattern = "20包";
    TSaleDoc d = Sale({known, fresh});
    d.client.clear();
    d.clientName = "李四";
    d.shouldAmt = d.realAmt = "16";
    SaleCheckFocus focus;
    ASSERT_FALSE(ValidateSale(d, focus)) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(d.lines[0].goods, kG);
    ASSERT_FALSE(d.lines[1].goods.isEmpty());
    EXPECT_EQ(Value("select Material_Name || '|' || Material_Pattern || '|' || Material_BigType from aMaterial where Material_ID=?",
                    {d.lines[1].goods})
                  .toString(),
              "新到药茶|20包|50");
    EXPECT_EQ(Value("select coalesce(Retail_Price, 0) from aMaterial where Material_ID=?", {d.lines[1].goods}).toDouble(), 0);
    EXPECT_EQ(Value("select Retail_Price from aMaterial where Material_ID=?", {kG}).toDouble(), 9.5) << "the sale price";
    EXPECT_EQ(Value("select Client_Name from aClient where Client_ID=?", {d.client}).toString(), "李四");
    // The dictionary takes the new goods' price with the save.
    SaveSale(t.db(), d);
    EXPECT_EQ(Value("select Retail_Price from aMaterial where Material_ID=?", {d.lines[1].goods}).toDouble(), 6.5);
}

// Out by batch under audit: two stock-in rows of batch B7 (3 and 6).  A document saved
// unaudited points at the older row; another document audited first empties that row.  Passing
// the first one then finds its own row short: the batch's other row may still cover it.
TEST(SaleChecks, AuditPassWithItsOwnStockInRowShortLeansOnTheRestOfTheBatch) {
    const struct {
        const char* what;
        double takenFromNewerRow;   // what a third audited document took from the newer row
        int answer;
        QStringList dialogs;
        bool saved;
    } cases[] = {
        {"batch covers, Yes", 0, IDYES,
         {"第1行，批号为：B7的维生素C片 100片 库存不足，不能审核通过！", "同一批号的其它入库单里还有库存，继续审核吗？",
          "确认要审核通过吗？\r\n提示：审核通过后的单据将不能再审核和修改！\r\n如需更正审核通过后的单据，可新建一个相反数量的单据进行冲回！"},
         true},
        {"batch covers, No", 0, IDNO,
         {"第1行，批号为：B7的维生素C片 100片 库存不足，不能审核通过！", "同一批号的其它入库单里还有库存，继续审核吗？"}, false},
        {"batch short as a whole", 4, IDYES, {"第1行，批号为：B7的维生素C片 100片 库存不足，不能审核通过！"}, false},
    };
    for (const auto& c : cases) {
        TestDatabase t;
        Shop s;
        Para("NeedAudit", "Y");
        SysPara.OutArith = "B";
        const stock_fixture::Batch older = stock_fixture::AddBatch(kV, 3, "2024-02-01", 1, "B7");
        const stock_fixture::Batch newer = stock_fixture::AddBatch(kV, 6, "2024-02-02", 1, "B7");
        const auto batchLine = [](double qty) {
            TSaleLine l = Line(kV, qty, 8.8);
            l.batchNo = "B7";
            return l;
        };
        const auto audit = [](const QString& no) {
            TSaleDoc d = Reopen(no);
            d.auditShown = true;
            d.auditChoice = "V";
            d.auditMan = "审核员";
            return d;
        };
        // Both documents are saved before either is audited. Unaudited rows take no stock, so both
        // can point to the older row with its 3; auditing the second then uses those 3 up.
        const QString first = SaveSale(t.db(), Sale({batchLine(3)}));
        const QString second = SaveSale(t.db(), Sale({batchLine(3)}));
        SaveSale(t.db(), audit(second));   // empties the older row
        if (c.takenFromNewerRow > 0) {
            // Saved after the older row is empty, so its 4 come from the newer one and leave 2
            // there, too few for the 3 of the first document. With 0 taken, the newer row's 6
            // cover them.
            const QString third = SaveSale(t.db(), Sale({batchLine(c.takenFromNewerRow)}));
            SaveSale(t.db(), audit(third));
        }
        ASSERT_EQ(stock_fixture::OutNum(older), 3) << c.what;
        ASSERT_EQ(stock_fixture::OutNum(newer), c.takenFromNewerRow) << c.what;
        ASSERT_TRUE(t.dialogs.texts().isEmpty()) << t.dialogs.texts().join('|').toStdString();

        TSaleDoc d = audit(first);
        // Used in the order the dialogs appear. No to the question ends the run before the last
        // reply, and a batch short as a whole shows only the warning.
        t.dialogs.answers = {IDOK, c.answer, IDYES};   // the warning, the question, then the pass
        SaleCheckFocus focus;
        QString no;
        EXPECT_EQ(SaveSaleDocument(nullptr, d, false, focus, no), c.saved) << c.what;
        EXPECT_EQ(t.dialogs.texts(), c.dialogs) << c.what;
        EXPECT_EQ(Value("select Audit_State from aOutMemo where OutBase_No=? and RowNo=1", {first}).toString().trimmed(),
                  c.saved ? "V" : "I")
            << c.what;
        // A pass takes the 3 from the newer row although the document was saved against the older
        // one, and leaves one aShouldGet row. A stop changes neither.
        EXPECT_EQ(stock_fixture::OutNum(newer), c.takenFromNewerRow + (c.saved ? 3 : 0)) << c.what;
        EXPECT_EQ(Value("select count(*) from aShouldGet where OutListNo=?", {first}).toInt(), c.saved ? 1 : 0) << c.what;
        EXPECT_EQ(focus.row, c.saved ? 0 : 1) << c.what;
        EXPECT_EQ(focus.column, c.saved ? "" : "数量") << c.what;
        // Out rows of documents not audited yet hold no stock.
        if (c.saved) stock_fixture::ExpectBatchesMatchOutRows();
    }
}
