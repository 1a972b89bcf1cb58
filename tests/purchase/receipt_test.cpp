// The supplier receipt on a fresh embedded database: numbered by the order prefix and month,
// filled from an order that it marks, guarded on modify, taken into stock straight away one bill
// per warehouse, and found again, deleted and brought back in its query.
#include "common/button_edit.h"
#include "common/string_grid.h"
#include "core/mvars.h"
#include "platform/dialog_host.h"
#include "common/document_reopeners.h"
#include "common/screen_fit.h"
#include "purchase/order_query.h"
#include "purchase/purchase_roles.h"
#include "purchase/receipt_query.h"
#include "purchase/receipt_window.h"
#include "purchase/purchase_orders.h"
#include "purchase/receipts.h"
#include "tests/common/picker_tables.h"
#include "tests/purchase/grid_keys.h"
#include "tests/purchase/purchase_shop.h"
#include "tests/support/failure_shots.h"
#include "tests/support/global_state.h"

#include <QPlainTextEdit>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <memory>

namespace {
// Builds one paper line from plain codes. The codes are read as Latin-1, so Chinese text cannot
// pass through here. rowNo, listNo and thisIn stay unset: addReceipt numbers the rows, savedLines
// brings the list number, and a test that takes goods in sets thisIn itself.
TOrderLine line(const char* goods, double num, double price, const char* store, double rate = 0.13) {
    TOrderLine l;
    l.goods = QString::fromLatin1(goods);
    l.num = num;
    l.price = price;
    l.storeID = QString::fromLatin1(store);
    l.taxRate = rate;
    return l;
}

// Unit 01 numbers orders "R" by day; receipts take the order prefix by month.
class ReceiptTest : public PurchaseShopTest {
protected:
    // The base has to run first: it creates the main window, logs the operator in and sets the
    // unit whose number formats are then written and loaded.
    void SetUp() override {
        PurchaseShopTest::SetUp();
        NumberOrdersAndStockIns();
        SysPara.ViewTax = QStringLiteral("Y");
    }
    // The head shared by orders and receipts. Leave the number empty for a paper still to be
    // saved, and pass it to take an existing receipt into stock. The dates equal the business
    // date, so numbers by month carry 2506 and numbers by day 250610. The amount is left to the
    // caller.
    static TOrderHead head(const QString& no = QString()) {
        TOrderHead h;
        h.unit = kUnit;
        h.no = no;
        h.supplier = QStringLiteral("0300001");
        h.inputMan = CurOperator.OperatorName;
        h.handleMan = QStringLiteral("王五");
        h.entryDate = QStringLiteral("2025-06-10");
        h.deliverDate = h.indentDate = QDate(2025, 6, 10);
        return h;
    }
    // A receipt whose lines lie in the given warehouses.
    QString addReceipt(const QList<TOrderLine>& lines) {
        QList<TOrderLine> numbered = lines;
        // Rows count from 1 in the order given; the tests read them back by RowNo and so can rely
        // on that order.
        for (int i = 0; i < numbered.size(); ++i) numbered[i].rowNo = i + 1;
        TOrderHead h = head();
        h.amount = 0;
        // The head carries the total of the lines: 6 × 2.5, 4 × 2.5 and 8 × 1 give 33.
        for (const TOrderLine& l : lines) h.amount += l.num * l.price;
        return SaveNewReceipt(MainDatabase(), h, numbered);
    }
    // Reads a saved receipt back in row order, so entry i is the line that was passed to
    // addReceipt at i. List_No comes along because goods and price cannot tell two rows of the
    // same goods apart. The tax rate is not read and keeps the default of line().
    QList<TOrderLine> savedLines(const QString& no) {
        QList<TOrderLine> out;
        for (const QString& r : QueryRows("select List_No,Material_ID,In_Num,Unit_Price,StorePos_ID from aReceipt "
                                          "where Receipt_No=? order by RowNo",
                                          {no})) {
            // The indexes follow the column order of the select, and no field may itself contain
            // '|'. The texts are filled in afterwards because line() takes plain char pointers.
            const QStringList f = r.split('|');
            TOrderLine l = line("", f[2].toDouble(), f[3].toDouble(), "");
            l.listNo = f[0];
            l.goods = f[1];
            l.storeID = f[4];
            out << l;
        }
        return out;
    }
    // Gives null when the menu opener left no such window, hence the ASSERT after each call.
    TReceiptQry_F* openQuery() { return OpenQuery<TReceiptQry_F>("OpenReceiptQry", "ReceiptQry_F"); }
    // A failed ASSERT in Focus leaves only that helper: the failure is recorded, but the calling
    // test goes on with whatever row has the focus.
    static void focus(TPaperQry* q, const char* field, const QString& no) { Focus(q, field, no); }
};
}  // namespace

TEST_F(ReceiptTest, ReceiptsAreNumberedByTheOrderPrefixAndMonthInBothDialects) {
    // Prefix R, year and month 2506, then five digits: ten characters. The second save on the same
    // day must count on to 00002.
    EXPECT_EQ(addReceipt({line("01010001", 1, 1, "1")}), QStringLiteral("R250600001"));
    EXPECT_EQ(addReceipt({line("01010001", 1, 1, "1")}), QStringLiteral("R250600002"));
    // Declared after the two saves, which run on the embedded database. The SQL Server batch below
    // is only built and inspected as text, never executed.
    SqlServerMode sqlServer;
    const QString batch = NewReceiptMsText(head(), {line("01010001", 1, 1, "1")});
    // The pieces of the numbering: the search stays within this month's prefix, considers numbers
    // of exactly ten characters, can start the month at 00001, and ends by selecting the number it
    // settled on.
    EXPECT_TRUE(batch.contains("like 'R2506%'")) << batch.toStdString();
    EXPECT_TRUE(batch.contains("len(Receipt_No)=10"));
    EXPECT_TRUE(batch.contains("'R'+'2506'+'00001'"));
    EXPECT_TRUE(batch.endsWith(" select @NewNo "));
}

// An order of three lines picked in the order query fills a new receipt; its save marks the
// order, and deleting the receipt in its query gives the order its state back.
TEST_F(ReceiptTest, FilledFromAnOrderSavedAndDeletedTheOrderFollows) {
    TOrderHead order = head();
    order.deliverAddr = QStringLiteral("东门");
    TOrderLine a = line("01010001", 6, 2.5, "1", 0.13), b = line("01010002", 8, 1.25, "2", 0.17), c = line("01010003", 3, 4, "1", 0.13);
    // SaveNewOrder is called directly here, without the numbering that addReceipt does, so the
    // rows are numbered by hand.
    a.rowNo = 1, b.rowNo = 2, c.rowNo = 3;
    const QString orderNo = SaveNewOrder(MainDatabase(), order, {a, b, c});

    TReceipt_F w;
    w.show();
    w.btnAddClick();
    EXPECT_EQ(w.eInDent_No->text(), QStringLiteral("R250600001")) << "the next number, shown";
    // The handler must be in place before the button is clicked: the order query is modal, and the
    // click does not return until the handler has brought an order back and the window has closed.
    OnNextModal([&](QWidget* shown) {
        auto* q = qobject_cast<TInDentQry_F*>(shown);
        ASSERT_NE(q, nullptr);
        // Opened for picking, the query does not offer direct stock-in.
        EXPECT_FALSE(q->btnStockIn->isVisible());
        // The list has to be loaded before a row in it can be focused.
        QTest::mouseClick(q->bAppend, Qt::LeftButton);
        focus(q, "InDent_No", orderNo);
        // The confirmation comes up inside the next click, so its answer is queued beforehand.
        t.dialogs.answers << IDYES;
        QTest::mouseClick(q->btnBringBack, Qt::LeftButton);
    });
    QTest::mouseClick(w.btnGetInDent, Qt::LeftButton);
    Screenshot(&w, "receipt_filled");
    // Cells are looked up by role, so the check does not depend on the column order. Row 0 is the
    // heading; the goods start at row 1.
    const auto row = [&w](int r) {
        QStringList cells;
        for (GridRole role : {iID, iStorePos_Name, iNum, iUnitPrice, iTax_Rate}) cells << w.StringGrid1->Cells(w.col(role), r).trimmed();
        return cells.join('|');
    };
    EXPECT_EQ(row(1), "01010001|一号库|6|2.50|0.13");
    EXPECT_EQ(row(2), "01010002|二号库|8|1.25|0.17");
    EXPECT_EQ(row(3), "01010003|一号库|3|4.00|0.13");
    EXPECT_EQ(w.ePaper_No->text(), orderNo);
    EXPECT_TRUE(w.pPaper->isVisible());
    EXPECT_EQ(w.eDeliver_Addr->text(), QStringLiteral("东门"));

    // F5 in the grid saves the receipt, under the number shown since the window was started.
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    // The whole amount stands on the first row and the others hold 0, so a sum over the rows
    // counts it once: 6 × 2.5 + 8 × 1.25 + 3 × 4 = 15 + 10 + 12 = 37.
    EXPECT_EQ(QueryRows("select Receipt_No,RowNo,In_Num,InDent_No,Receipt_State,Should_Amt from aReceipt order by RowNo"),
              (QStringList{"R250600001|1|6|" + orderNo + "|N|37", "R250600001|2|8|" + orderNo + "|N|0",
                           "R250600001|3|3|" + orderNo + "|N|0"}));
    // One distinct value proves that all three rows of the order were marked, not just the first.
    EXPECT_EQ(QueryRows("select distinct Indent_State from aIndent"), QStringList{"R"});

    TReceiptQry_F* q = openQuery();
    ASSERT_NE(q, nullptr);
    QTest::mouseClick(q->bAppend, Qt::LeftButton);
    focus(q, "Receipt_No", "R250600001");
    t.dialogs.answers << IDYES;
    QTest::mouseClick(q->btnDel, Qt::LeftButton);
    EXPECT_EQ(QueryRows("select count(*) from aReceipt"), QStringList{"0"});
    // With the receipt gone, every row of the order is back at N and no longer marked R.
    EXPECT_EQ(QueryRows("select distinct Indent_State from aIndent"), QStringList{"N"});
}

// A receipt takes its goods from the whole list whatever the order's picker setting: Enter on a
// code opens the picker again, a new row starts empty, the amount reads as money, and the grid
// menu copies cells out only.
TEST_F(ReceiptTest, RowsAreEnteredThroughTheWholeGoodsListOneFreshRowAtATime) {
    SysPara.PopIndentRemain = QStringLiteral("Y");   // the order's picker would list stock only: none here
    TReceipt_F w;
    w.show();
    w.btnAddClick();
    w.eSupplierCom_ID->setText(QStringLiteral("0300001"));
    QTest::keyClick(w.eSupplierCom_ID, Qt::Key_Return);
    ASSERT_EQ(w.StringGrid1->Col(), w.col(iID));
    // Stays -1 if the picker never opens, which tells that failure from a picker that opened with
    // an empty list.
    int listed = -1;
    WhenShown<TPopCode_F>([&listed](TPopCode_F* f) {
        listed = f->DBGrid_Code->Model()->rowCount();
        ChoosePickerRow(f, "Material_ID", "01010001");
    });
    QTest::keyClick(w.StringGrid1, Qt::Key_Return);
    EXPECT_EQ(listed, 3) << "every goods in use, none of them in stock";
    PickWithKey(w.StringGrid1, Qt::Key_Return, "StorePos_ID", "1");
    // Quantity, then price, each closed with Enter. The second Enter completes the row: 4 × 2.5
    // shows as 10.00 and the cursor moves on to row 2.
    for (const char* typed : {"4", "2.5"}) {
        QTest::keyClicks(w.StringGrid1, QString::fromLatin1(typed));
        QTest::keyClick(w.StringGrid1, Qt::Key_Return);
    }
    EXPECT_EQ(w.StringGrid1->Cells(w.col(iAmt), 1), QStringLiteral("10.00"));
    ASSERT_EQ(w.StringGrid1->Row(), 2);
    EXPECT_TRUE(w.StringGrid1->Cells(w.col(iID), 2).isEmpty()) << "two warehouses, yet the row above is not repeated";
    EXPECT_EQ(w.StringGrid1->Col(), w.col(iID));

    // Enter on a filled code opens the picker again.
    w.StringGrid1->SetRow(1);
    w.StringGrid1->SetCol(w.col(iID));
    PickWithKey(w.StringGrid1, Qt::Key_Return, "Material_ID", "01010002");
    EXPECT_EQ(w.StringGrid1->Cells(w.col(iName), 1), QStringLiteral("维C片"));

    // Back to the code cell, because the copy below takes the current cell and is expected to
    // yield the code just picked.
    w.StringGrid1->SetCol(w.col(iID));
    // The menu settles its texts and visible entries as it is about to show. Emitting the signal
    // runs that step without opening a popup, which would wait for the user.
    emit w.PopupMenu1->aboutToShow();
    EXPECT_EQ(w.NCopyToBoard->text(), QStringLiteral("复制到剪贴板"));
    EXPECT_TRUE(w.NCopyToBoard->shortcut().isEmpty());
    EXPECT_FALSE(w.NPaste->isVisible());
    w.NCopyToBoard->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("01010002"));
    Screenshot(&w, "receipt_entered");
}

TEST_F(ReceiptTest, AModifiedNumberMayNeitherGrowNorTakeAnotherReceipts) {
    const QString first = addReceipt({line("01010001", 5, 2, "1")});
    const QString second = addReceipt({line("01010002", 5, 2, "1")});
    // The first number gets an eleventh character, R2506000019, and breaks the limit of ten. The
    // other has a valid length but belongs to the second receipt.
    const struct {
        QString typed, message;
    } cases[] = {{first + "9", "回执单号不能大于10位！"}, {second, "此回执单号已存在！"}};
    for (const auto& c : cases) {
        TReceipt_F w;
        ASSERT_TRUE(w.LoadReceipt('E', first));
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("修改回执单"));
        w.eInDent_No->setText(c.typed);
        // Dialogs pile up over the cases; counting them first lets the check see only what this
        // save brought up.
        const qsizetype before = t.dialogs.shown.size();
        QTest::keyClick(w.StringGrid1, Qt::Key_F5);
        EXPECT_EQ(t.dialogs.texts().mid(before), QStringList{c.message});
    }
    // Neither refused save may have renamed anything.
    EXPECT_EQ(QueryRows("select Receipt_No from aReceipt order by Receipt_No"), (QStringList{first, second}));
}

// A reopened order or receipt shows the rate its rows were saved with, in the rate box and in
// the rows, also when quantities are shown whole.
TEST_F(ReceiptTest, AReopenedPaperShowsTheTaxRateItWasSavedWith) {
    const QString order = SaveNewOrder(MainDatabase(), head(), {line("01010001", 5, 2, "1", 0.13)});
    const QString receipt = addReceipt({line("01010002", 5, 2, "1", 0.13)});
    // The format "0" is the telling case: a rate run through the quantity format would show 0
    // instead of 0.13.
    const struct {
        bool isReceipt;
        const char* qtyFormat;
        char mode;
    } cases[] = {{false, "0.##", 'E'}, {false, "0", 'E'}, {false, "0.##", '0'}, {true, "0.##", 'E'}, {true, "0", '0'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isReceipt << c.qtyFormat << c.mode);
        // Set before the window is built and loaded, since the cells get their text on loading.
        MVars->QtyFormat = QString::fromLatin1(c.qtyFormat);
        // The receipt window derives from the order window, so one pointer and the same checks
        // serve both papers.
        std::unique_ptr<TInDent_F> w(c.isReceipt ? new TReceipt_F : new TInDent_F);
        ASSERT_TRUE(w->LoadPaper(c.mode, c.isReceipt ? receipt : order));
        EXPECT_EQ(w->eTax_Rate->currentText(), QStringLiteral("0.13"));
        EXPECT_EQ(w->StringGrid1->Cells(w->col(iTax_Rate), 1), QStringLiteral("0.13"));
    }
}

// A paper reopened to be modified closes without a question while it stands as loaded, and
// asks once something in it changed.
TEST_F(ReceiptTest, AReopenedPaperAsksOnClosingOnlyAfterAChange) {
    const QString order = SaveNewOrder(MainDatabase(), head(), {line("01010001", 5, 2, "1", 0.13)});
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        t.dialogs.shown.clear();
        // Assigned, not appended: the unchanged round asks nothing and leaves its answer unused,
        // and that must not pile up for the next round.
        t.dialogs.answers = {IDNO};   // 数据尚未保存，要保存吗？
        TInDent_F w;
        ASSERT_TRUE(w.LoadPaper('E', order));
        w.show();
        if (changed) w.eRemark->setPlainText(QStringLiteral("改过"));
        // Answering No discards the change and still closes, so closing succeeds in both rounds;
        // only the question differs.
        EXPECT_TRUE(w.close());
        EXPECT_EQ(t.dialogs.texts().contains(QStringLiteral("数据尚未保存，要保存吗？")), changed) << t.dialogs.texts().join('|').toStdString();
    }
}

// Two warehouses: one bill each, numbered one after the other, with its payable; half a line
// leaves the receipt partly received, the rest completes it; each of two rows of the same
// goods receives its own quantity.
TEST_F(ReceiptTest, DirectStockInMakesOneBillPerWarehouse) {
    const QString no = addReceipt({line("01010001", 6, 2.5, "1"), line("01010001", 4, 2.5, "2"), line("01010002", 8, 1, "2")});
    QList<TOrderLine> lines = savedLines(no);
    // Row 1 receives 3 of its 6, the other two rows their full 4 and 8.
    lines[0].thisIn = 3;
    lines[1].thisIn = 4;
    lines[2].thisIn = 8;
    EXPECT_EQ(StockInFromReceipt(MainDatabase(), head(no), lines, MVars->LogDate), (QStringList{"RK250610001", "RK250610002"}));
    // Each bill carries its own total on its first row: 3 × 2.5 = 7.5 for warehouse 1, and 4 × 2.5
    // + 8 × 1 = 18 for warehouse 2.
    EXPECT_EQ(QueryRows("select InWare_No,StorePos_ID,Material_ID,In_Num,iBillType_ID,Receipt_No,Should_Amt from aAuditor "
                        "order by InWare_No,aOrder_ID"),
              (QStringList{"RK250610001|1|01010001|3|6|" + no + "|7.5", "RK250610002|2|01010001|4|6|" + no + "|18",
                           "RK250610002|2|01010002|8|6|" + no + "|0"}));
    // One payable per bill, for the bill's total and not per goods row.
    EXPECT_EQ(QueryRows("select InListNo,sPay_Amt from aSupplierPay order by InListNo"),
              (QStringList{"RK250610001|7.5", "RK250610002|18"}));
    EXPECT_EQ(QueryRows("select InI_Num from aReceipt order by RowNo"), (QStringList{"3", "4", "8"}));
    // The state belongs to the receipt as a whole: rows 2 and 3 are complete, yet they too stand
    // at G while row 1 still lacks 3.
    EXPECT_EQ(QueryRows("select distinct Receipt_State from aReceipt"), QStringList{"G"});

    // The rest, through the window in its stock-in mode.
    TReceipt_F w;
    ASSERT_TRUE(w.LoadReceipt('1', no));
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("回执单直接入库"));
    EXPECT_EQ(w.btnOK->text(), QStringLiteral("入库&S"));
    EXPECT_TRUE(w.btnOK->isEnabled() && w.btnTax->isEnabled()) << "入库 and 设置 stand at once";
    // No quantity has been entered yet, so saving must be refused with a message before any bill
    // is made.
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(t.dialogs.texts().value(0), QStringLiteral("请输入本次入库数量！"));
    // The click lands near the left edge, on the box itself, as the middle of a wide check box may
    // miss it. Ticking it fills in what is still open: 6 − 3 = 3, and nothing for the two complete
    // rows.
    QTest::mouseClick(w.cbAllIn, Qt::LeftButton, {}, QPoint(6, w.cbAllIn->height() / 2));
    EXPECT_EQ(w.eSumThis->text(), QStringLiteral("3"));
    Screenshot(&w, "receipt_stock_in");
    t.dialogs.answers << IDYES;
    QTest::mouseClick(w.btnOK, Qt::LeftButton);
    // Entry 0 is the refusal above, so the confirmation is entry 1.
    EXPECT_EQ(t.dialogs.texts().value(1), QStringLiteral("确实要将回执单 ") + no +
                                              QStringLiteral(" 入库吗？\r\n提示：将按回执单中仓库的个数生成多张入库单！"));
    // Received quantities add up over the bills: 3 + 3 = 6 on row 1, the others unchanged.
    EXPECT_EQ(QueryRows("select InI_Num from aReceipt order by RowNo"), (QStringList{"6", "4", "8"}));
    EXPECT_EQ(QueryRows("select distinct Receipt_State from aReceipt"), QStringList{"E"});
    // Only warehouse 1 had anything left, so this run adds one bill to the two before and makes
    // none for warehouse 2.
    EXPECT_EQ(QueryRows("select count(distinct InWare_No) from aAuditor"), QStringList{"3"});
}

TEST_F(ReceiptTest, TheQueryOffersEachStatesActionsAndBringsBackOnlyASingleWarehouseReceipt) {
    const QString two = addReceipt({line("01010001", 6, 2.5, "1"), line("01010002", 4, 1, "2")});
    const QString one = addReceipt({line("01010001", 6, 2.5, "1")});
    const QString partly = addReceipt({line("01010003", 6, 2.5, "1")});
    const QString full = addReceipt({line("01010003", 6, 2.5, "2")});
    // The states are written straight into the table, so the buttons are tested on the state
    // alone, without any stock-in behind it.
    Exec("update aReceipt set Receipt_State='G' where Receipt_No=?", {partly});
    Exec("update aReceipt set Receipt_State='E' where Receipt_No=?", {full});
    QString brought;
    OnNextModal([&](QWidget* shown) {
        auto* q = qobject_cast<TReceiptQry_F*>(shown);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->windowTitle(), QStringLiteral("供应商回执单查询"));
        QTest::mouseClick(q->bAppend, Qt::LeftButton);
        Screenshot(q, "receipt_query");
        // A fresh receipt allows everything, a partly received one can no longer be deleted, and a
        // completed one can only be looked at.
        const struct {
            QString no;
            bool remove, bringBack, stockIn;
        } cases[] = {{one, true, true, true}, {partly, false, true, true}, {full, false, false, false}};
        for (const auto& c : cases) {
            focus(q, "Receipt_No", c.no);
            EXPECT_TRUE(q->BtnInmemo->isEnabled()) << c.no.toStdString();
            EXPECT_EQ(q->btnDel->isEnabled(), c.remove) << c.no.toStdString();
            EXPECT_EQ(q->btnBringBack->isEnabled(), c.bringBack) << c.no.toStdString();
            EXPECT_EQ(q->btnStockIn->isEnabled(), c.stockIn) << c.no.toStdString();
        }
        focus(q, "Receipt_No", two);
        // The button is enabled for this receipt too; the two warehouses are noticed on the click.
        // The refusal must leave the query open so that another receipt can be picked.
        QTest::mouseClick(q->btnBringBack, Qt::LeftButton);
        EXPECT_EQ(t.dialogs.texts().last(), QStringLiteral("此供应商回执单包含多个仓库的信息，不能回带！\r\n提示：可使用直接入库功能"));
        EXPECT_TRUE(q->isVisible());
        focus(q, "Receipt_No", one);
        t.dialogs.answers << IDYES;
        QTest::mouseClick(q->btnBringBack, Qt::LeftButton);
    });
    // Runs the modal query and returns when the handler above has brought a receipt back, so the
    // handler must already be registered.
    brought = PickReceipt();
    EXPECT_EQ(brought, one);
    EXPECT_EQ(t.dialogs.texts().last(), QStringLiteral("确实要将 ") + one + QStringLiteral(" 回带吗？"));
}

TEST_F(ReceiptTest, AReceiptAStockInNamesIsNotDeleted) {
    const QString no = addReceipt({line("01010001", 6, 2.5, "1")});
    QList<TOrderLine> lines = savedLines(no);
    lines[0].thisIn = 6;
    StockInFromReceipt(MainDatabase(), head(no), lines, MVars->LogDate);
    // With the state back at N, only the stock-in rows that name the receipt can still prevent the
    // deletion.
    Exec("update aReceipt set Receipt_State='N'");   // the state alone does not tell
    TReceiptQry_F* q = openQuery();
    ASSERT_NE(q, nullptr);
    QTest::mouseClick(q->bAppend, Qt::LeftButton);
    focus(q, "Receipt_No", no);
    QTest::mouseClick(q->btnDel, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.texts().last(), QStringLiteral("此回执单已被入库表使用，不能删除！"));
    EXPECT_EQ(QueryRows("select count(*) from aReceipt"), QStringList{"1"});

    // 显示所有列 on the list brings back what the operator hid, never what the program hides.
    const TResultModel* m = q->dxDBGrid1->Model();
    const int remark = m->FieldIndex("Remark"), supplier = m->FieldIndex("SupplierCom_ID");
    // The hide command works on the column of the current cell, so the cell must lie in the remark
    // column first.
    q->dxDBGrid1->setCurrentIndex(m->index(0, remark));
    q->dxDBGrid1->NHideAnField->trigger();
    // Without proof that the column was hidden, finding it visible afterwards would say nothing
    // about the command that shows it again.
    ASSERT_TRUE(q->dxDBGrid1->isColumnHidden(remark));
    q->dxDBGrid1->NViewAllField->trigger();
    EXPECT_FALSE(q->dxDBGrid1->isColumnHidden(remark));
    EXPECT_TRUE(q->dxDBGrid1->isColumnHidden(supplier));
}

// 直接入库 goes through the reopener, which checks the right and the operator's own data on the
// receipt itself before the window opens.
TEST_F(ReceiptTest, DirectStockInFromTheQueryChecksTheRightAndTheOwnData) {
    const QString no = addReceipt({line("01010001", 6, 2.5, "1")});   // entered by the administrator
    TReceiptQry_F* q = openQuery();
    ASSERT_NE(q, nullptr);
    QTest::mouseClick(q->bAppend, Qt::LeftButton);
    focus(q, "Receipt_No", no);
    // BC is the right itself and VI narrows the operator to papers of their own. VI alone fails
    // for lack of BC; both together fail because the administrator entered the receipt; BC alone
    // opens the window.
    const struct {
        QStringList codes;
        QString refusal;   // empty: the window opens
    } cases[] = {{{"VI"}, "权限不够，请与超级管理员联系！"},
                 {{"BC", "VI"}, "对不起，权限不够，您只能操作以您身份录入的数据！"},
                 {{"BC"}, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes.join(',').toStdString());
        // The operator changes while the query stays open, so the rights must be looked up at the
        // click and not when the query was opened.
        LogInAs("CLERK", "G1", c.codes);
        QString opened;
        // Registered only when a window is expected; otherwise the handler would stay behind and
        // catch the modal window of a later case.
        if (c.refusal.isEmpty())
            OnNextModal([&opened](QWidget* shown) {
                opened = shown ? shown->windowTitle() : QStringLiteral("?");
                if (shown) shown->close();
            });
        const qsizetype before = t.dialogs.shown.size();
        QTest::mouseClick(q->btnStockIn, Qt::LeftButton);
        EXPECT_EQ(t.dialogs.texts().mid(before), c.refusal.isEmpty() ? QStringList{} : QStringList{c.refusal});
        // For a refusal the title stays empty, and the message just checked is the one dialog that
        // appeared.
        EXPECT_EQ(opened, c.refusal.isEmpty() ? QStringLiteral("回执单直接入库") : QString());
    }
}

// 回执单直接入库 reopened on a screen 1024 (or 1280) pixels wide: every column in sight at once,
// the goods code whole.
TEST_F(ReceiptTest, DirectStockInShowsEveryColumnWholeWithoutScrollingSideways) {
    const QString no = addReceipt({line("01010001", 6, 2.5, "1"), line("01010002", 4, 1, "2")});
    // Every column a parameter can add.
    for (TFlagSetting* on : {&SysPara.ViewBatch_No, &SysPara.ViewCreate_Date, &SysPara.ViewValid_Date, &SysPara.ViewCreate_Addr,
                             &SysPara.ViewRow_Remark, &SysPara.LowestBuyPrice})
        *on = QStringLiteral("Y");
    for (const int screen : {1024, 1280}) {
        SCOPED_TRACE(screen);
        // The area is set before the window opens, so that the window can fit itself to it.
        SetScreenArea(QRect(0, 0, screen, 768));
        bool shown = false;
        OnNextModal([&](QWidget* top) {
            auto* w = qobject_cast<TReceipt_F*>(top);
            ASSERT_NE(w, nullptr);
            shown = true;
            // Lets pending layout and resize events run, so the widths measured below are the
            // final ones.
            QApplication::processEvents();
            TStringGrid* g = w->StringGrid1;
            const int code = w->col(iID);
            // The column must hold the code as drawn in the grid's own font, with 8 pixels to
            // spare.
            const bool whole = g->ColWidths(code) >= g->fontMetrics().horizontalAdvance(g->Cells(code, 1)) + 8;
            EXPECT_TRUE(whole) << g->ColWidths(code);
            EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
            EXPECT_LE(w->width(), screen);
            if (!whole || g->horizontalScrollBar()->isVisible())
                FailureShot(w, QStringLiteral("receipt_stock_in_%1").arg(screen));
            // The window is modal: unless it is closed here, the reopening below never returns.
            w->close();
        });
        // Closing the window without taking anything in makes the reopener return false.
        EXPECT_FALSE(ReopenDocument(QStringLiteral("ReopenReceiptToStockIn"), '1', no, QStringLiteral("回执单")));
        // The checks sit inside the handler, so without this flag a window that never opened would
        // pass unnoticed.
        EXPECT_TRUE(shown);
    }
}
