// The stock-in document taken from a purchase order: its open rows fill the grid, the save raises
// each order row by what its own stock-in row takes, refuses more than is left, and a modify that
// gives everything back returns the order to 未入库 and drops the link.
#include "common/button_edit.h"
#include "common/string_grid.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/order_query.h"
#include "purchase/purchase_orders.h"
#include "purchase/purchase_roles.h"
#include "purchase/stock_in_save.h"
#include "purchase/stock_in_window.h"
#include "tests/purchase/purchase_shop.h"
#include "tests/support/global_state.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// Runs a purchase order through the stock-in window and compares the order's rows with what was
// taken in. SetUp saves one order of three lines and keeps its number; takeIn() fills a new
// stock-in from it through the order query, type() sets a quantity, F5 saves, and received() reads
// the order back. In the expected values the state letter is N with nothing received, G with a
// part and E with everything. The last case opens no window and compares only the SQL Server text.
class StockInPaperTest : public PurchaseShopTest {
protected:
    QString order;
    void SetUp() override {
        PurchaseShopTest::SetUp();
        Exec("update or insert into cComUnit (ComUnit_ID, ComUnit_Name, InWare_Fmt) values (?,?,?) matching (ComUnit_ID)",
             {kUnit, "总店", "RK;YYMMDD001"});
        // Loaded after the unit's row is written, so that the number format just stored is the one
        // in use.
        DBVarObj->LoadNumberFormats();
        // Fixes these settings at N, so the cases do not depend on what the new database holds for
        // them.
        for (TFlagSetting* flag : {&SysPara.ViewBatch_No, &SysPara.ViewValid_Date, &SysPara.ViewCreate_Date, &SysPara.ScanBar,
                                   &SysPara.MutiStoreIn, &SysPara.Need_InAudit, &SysPara.AccDefAmt, &SysPara.ViewFace_Quali,
                                   &SysPara.ViewChk_Conclu})
            *flag = QStringLiteral("N");
        // Two rows of the same goods in one warehouse at two prices, and another goods.
        TOrderHead h;
        h.unit = kUnit;
        h.supplier = QStringLiteral("0300001");
        h.inputMan = CurOperator.OperatorName;
        h.entryDate = QStringLiteral("2025-06-10");
        h.deliverDate = h.indentDate = QDate(2025, 6, 10);
        QList<TOrderLine> lines(3);
        // Row numbers start at 1, the list index at 0.
        for (int i = 0; i < 3; ++i) lines[i].rowNo = i + 1, lines[i].storeID = QStringLiteral("1");
        lines[0].goods = lines[1].goods = QStringLiteral("01010001");
        lines[2].goods = QStringLiteral("01010002");
        lines[0].num = 6, lines[0].price = 2.5;
        lines[1].num = 4, lines[1].price = 3;
        lines[2].num = 8, lines[2].price = 1;
        order = SaveNewOrder(MainDatabase(), h, lines);
    }
    // A new stock-in filled from the order picked in the order query.
    void takeIn(TInMemo_F& w) {
        w.show();
        w.btnAddClick();
        // Has to be registered before the action is triggered, since the query window is modal. A
        // failed ASSERT in the handler leaves only the handler, not the test.
        OnNextModal([this](QWidget* shown) {
            auto* q = qobject_cast<TInDentQry_F*>(shown);
            ASSERT_NE(q, nullptr);
            QTest::mouseClick(q->bAppend, Qt::LeftButton);
            Focus(q, "InDent_No", order);
            // Queued before the click, because the question is asked while the click is being
            // handled.
            t.dialogs.answers << IDYES;
            QTest::mouseClick(q->btnBringBack, Qt::LeftButton);
        });
        w.NIndent->trigger();
    }
    // The cell is set from code, so the totals are recalculated here explicitly before a save
    // looks at them.
    static void type(TInMemo_F& w, int row, const char* quantity) {
        w.StringGrid1->SetCells(w.col(iNum), row, QString::fromLatin1(quantity));
        w.CalcTotals();
    }
    // One entry per order row in List_No order, as received quantity and state: "3|G" is 3
    // received of a partly received order.
    static QStringList received() { return QueryRows("select InI_Num, Indent_State from aIndent order by List_No"); }
};
}  // namespace

TEST_F(StockInPaperTest, TakingInAnOrderFillsItsOpenRowsAndTheSaveRaisesEachRow) {
    TInMemo_F w('N');
    takeIn(w);
    EXPECT_EQ(w.ePaper_No->text(), order);
    EXPECT_TRUE(w.pPaper->isVisible());
    EXPECT_EQ(w.lPaper_No->text(), QStringLiteral("采购订单"));
    QStringList cells;
    // The two lines of the same goods stay two grid rows, 6 and 4, instead of being merged into
    // 10; each has its own price and its own order row to raise.
    for (int r = 1; r <= 3; ++r) cells << w.StringGrid1->Cells(w.col(iID), r) + '|' + w.StringGrid1->Cells(w.col(iNum), r);
    EXPECT_EQ(cells, (QStringList{"01010001|6", "01010001|4", "01010002|8"}));
    Screenshot(&w, "stock_in_from_order");

    // With every quantity empty there is nothing to take in, and the save stops with a message.
    for (int r = 1; r <= 3; ++r) type(w, r, "");
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(Messages().last(), QStringLiteral("请输入本次入库数量！"));

    type(w, 1, "3");
    // The limit holds for each order row, not for the goods: rows 1 and 2 together take 3 + 5 = 8
    // of the 10 ordered, yet row 2 exceeds its own 4.
    type(w, 2, "5");   // 4 ordered
    type(w, 3, "8");
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(Messages().last(), QStringLiteral("入库数量不能大于剩余数量！"));
    // Rows 1 and 3 were within their limits, but the refusal keeps them out as well.
    EXPECT_EQ(QueryRows("select count(*) from aAuditor"), QStringList{"0"});

    type(w, 2, "4");
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    // The state belongs to the order as a whole: rows 2 and 3 are complete at 4 and 8 but read G,
    // because row 1 has only 3 of its 6.
    EXPECT_EQ(received(), (QStringList{"3|G", "4|G", "8|G"})) << Messages().join('/').toStdString();
    EXPECT_EQ(QueryRows("select distinct InDent_No from aAuditor"), QStringList{order});
}

TEST_F(StockInPaperTest, AModifyGivingEverythingBackReturnsTheOrderToNotReceived) {
    {
        // The first window is gone before the saved document is opened again.
        TInMemo_F w('N');
        takeIn(w);
        QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    }
    EXPECT_EQ(received(), (QStringList{"6|E", "4|E", "8|E"}));
    // Only one document exists at this point, so the highest number is the one just saved.
    const QString no = QueryRows("select max(InWare_No) from aAuditor").value(0);
    TInMemo_F w('N');
    ASSERT_TRUE(w.LoadDocument('E', no));
    w.show();
    EXPECT_EQ(w.ePaper_No->text(), order) << "the link comes back with the document";
    // Row 1 goes from 6 to 2, so the order row must lose 4. Rows 2 and 3 give back all they took.
    type(w, 1, "2");
    type(w, 2, "0");
    type(w, 3, "0");
    t.dialogs.answers << IDYES;   // what is owed changed
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    // Rows 2 and 3 hold nothing but still read G, since the 2 left on row 1 keeps the order partly
    // received.
    EXPECT_EQ(received(), (QStringList{"2|G", "0|G", "0|G"})) << Messages().join('/').toStdString();

    TInMemo_F again('N');
    ASSERT_TRUE(again.LoadDocument('E', no));
    again.show();
    type(again, 1, "0");
    t.dialogs.answers << IDYES << IDYES;   // nothing taken at all, and what is owed changed
    QTest::keyClick(again.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(received(), (QStringList{"0|N", "0|N", "0|N"})) << Messages().join('/').toStdString();
    // coalesce lets a null and an empty link count alike, and distinct leaves one value only if
    // every row has lost its link.
    EXPECT_EQ(QueryRows("select distinct coalesce(InDent_No,'') from aAuditor"), QStringList{""});
}

// Under SQL Server the same raise stands in the document's batch: checked where it is locked,
// the state after it, and the link dropped once nothing is received.
TEST_F(StockInPaperTest, SqlServerBatchRaisesTheLinkedRowsInside) {
    // Stays in force until the end of the test; the batches are built and searched as text, not
    // executed.
    SqlServerMode sqlServer;
    TStockInHead h;
    h.unit = kUnit;
    h.orderNo = order;
    h.inDate = QDate(2025, 6, 10);
    h.supplier = QStringLiteral("0300001");
    TStockInLine l;
    l.goods = QStringLiteral("01010001");
    l.num = 3;
    l.storeID = QStringLiteral("1");
    // The List_No of the order row to raise; it comes back in the where clause of the update on
    // aIndent.
    l.paperListNo = QStringLiteral("7");
    const QString batch = NewStockInMsText(h, {l});
    EXPECT_TRUE(batch.contains("and In_Num-InI_Num<'3') begin RAISERROR(N'入库数量不能大于剩余数量！'")) << batch.toStdString();
    EXPECT_TRUE(batch.contains("update aIndent set InI_Num=InI_Num+3 where List_No='7' and ComUnit_ID='01'"));
    EXPECT_TRUE(batch.contains("update aAuditor set InDent_No='' where ComUnit_ID='01' and InWare_No=@NewNo"));
    // The raise is the new quantity less the old one: 3 − 5 = −2. The sign is written behind the
    // plus, hence "+-2" in the expected text.
    l.oldNum = 5;
    h.no = QStringLiteral("RK250610001");
    EXPECT_TRUE(ModifiedStockInMsText(h, {l}).contains("update aIndent set InI_Num=InI_Num+-2 where List_No='7'"))
        << "a modify adds what changed";
}
