// The purchase order window over a small shop: orders typed with keys, refused, modified and
// taken into stock, on a fresh embedded database.
#include "common/category_picker.h"
#include "common/code_picker.h"
#include "common/message_dialogs.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "common/button_edit.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "purchase/typed_records.h"
#include "core/app_setup.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "platform/ini_file.h"
#include "core/company_infor.h"
#include "purchase/purchase_order_window.h"
#include "purchase/purchase_roles.h"
#include "purchase/paper_stock_in.h"
#include "purchase/purchase_orders.h"
#include "tests/common/modal_driver.h"
#include "tests/purchase/grid_keys.h"
#include "tests/purchase/query_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"
#include "purchase/purchase_services.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
const QString kUnit = QStringLiteral("01");

// The first field of the first row; unlike value(), a failing select throws.
QString checkedValue(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q = SqlExec(MainDatabase(), sql, values);
    // Without a row the result is a null string, so a comparison with "0" suits count and sum
    // queries, which always return a row.
    return q.next() ? q.value(0).toString().trimmed() : QString();
}
QStringList rows(const QString& sql, const QVariantList& values = {}) { return QueryRows(sql, values); }

// Lines for a new order have a row number and no listNo. Lines for a stock-in are found by listNo
// and take in thisIn, so the stock-in tests leave the row number at 0.
TOrderLine orderLine(int rowNo, const QString& listNo, const char* goods, double num, double price, const char* store,
                     double thisIn = 0) {
    TOrderLine l;
    l.rowNo = rowNo;
    l.listNo = listNo;
    l.goods = QString::fromLatin1(goods);
    l.num = num;
    l.price = price;
    l.storeID = QString::fromLatin1(store);
    l.thisIn = thisIn;
    return l;
}

class PurchaseOrderTest : public ::testing::Test {
protected:
    // A new instance for each test, made before SetUp runs. It also records the messages shown, in
    // t.dialogs, and hands out the queued answers.
    TestDatabase t;

    void SetUp() override {
        // Update or insert, so that it works whether or not the new database already has unit 01.
        // The two formats decide how the order and stock-in numbers in the expectations look.
        exec("update or insert into cComUnit (ComUnit_ID, ComUnit_Name, InDent_Fmt, InWare_Fmt) values (?,?,?,?) "
             "matching (ComUnit_ID)",
             {kUnit, "总店", "P;YYMM-00001", "RK;YYMMDD001"});
        DBVarObj->CurComUnitID = kUnit;
        // Comes after the formats are stored and the current unit is set, since it reads them from
        // there.
        DBVarObj->LoadNumberFormats();
        // The business date is fixed because numbers and due dates derive from it: 5 March 2024
        // gives P2403-00001 for an order and RK240305001 for a stock-in, whatever day the test
        // runs.
        MVars->LogDate = QDate(2024, 3, 5);
        MVars->LogDateText = QStringLiteral("2024-03-05");
        MVars->InputDateText = QStringLiteral("2024-03-05");
        CurOperator = TsOperator{};
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        CurOperator.OperatorName = QStringLiteral("张三");
        CurOperator.P1 = true;
        // This word for goods is built into messages, among them the one about repeated rows, so
        // the expected texts depend on it.
        SysPara.GoodsTitle = QStringLiteral("药品");
        SysPara.ViewTax = QStringLiteral("Y");
        SysPara.DigitNumOfNum = QStringLiteral("2");
        // The cost prices, 3.0 and 1.25, are what the window fills into the price column when
        // goods are picked.
        for (auto [id, name, price] : {std::tuple{"01010001", "阿莫西林胶囊", 3.0}, {"01010002", "维C片", 1.25}})
            exec("insert into aMaterial(Material_ID,Material_Name,Use_Flag,Material_BigType,Material_TinyType,MidType_ID,"
                 "Cost_Price,M_Abbr) values(?,?,'Y','01','01','-',?,'X')",
                 {id, name, price});
        // With this single warehouse the window fills it in by itself and goes straight to the
        // quantity. Tests that need the warehouse picker add a second one.
        addStore(1, "一号库");
        exec("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,Code_Status) "
             "values(?,'0300001','甲供应商','03','使用')",
             {kUnit});
    }
    void addStore(int id, const char* name) {
        exec("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values(?,?,?)", {kUnit, id, QString::fromUtf8(name)});
    }
    // Queues the buttons for the coming message boxes, used up in this order. It has to run before
    // the key or click that brings up the question.
    static void answer(std::initializer_list<int> answers, TestDatabase& db) {
        for (int a : answers) db.dialogs.answers << a;
    }
};

// F2 in the code cell opens the goods picker.
void pickGoods(TInDent_F* w, const char* code) {
    PickWithKey(w->StringGrid1, Qt::Key_F2, "Material_ID", code);
}
// Enter on the warehouse cell opens the warehouse picker.
void pickStore(TInDent_F* w, const char* id) {
    PickWithKey(w->StringGrid1, Qt::Key_Return, "StorePos_ID", id);
}
// Types any text, Chinese too, key by key.
void typeText(QWidget* target, const QString& text) {
    // QTest::keyClicks maps characters to key codes and is meant for Latin text. Here the
    // character travels as the text of the event, and the key code stays unknown.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}
// The closing Enter ends the input and moves the cursor on to the next cell to be filled, so the
// calls can follow one another without setting the column.
void typeCell(TInDent_F* w, const char* text) {
    typeText(w->StringGrid1, QString::fromUtf8(text));
    QTest::keyClick(w->StringGrid1, Qt::Key_Return);
}

// A new order: the window as the menu opens it, the supplier and three lines in two warehouses.
TEST_F(PurchaseOrderTest, NewOrdersTypedWithKeysAreNumberedAndTheNextStartsWithTheSameHeader) {
    addStore(2, "二号库");
    TInDent_F w;
    w.show();
    w.btnAddClick();
    EXPECT_EQ(w.eInDent_No->text(), QStringLiteral("P2403-00001"));
    w.eSupplierCom_ID->setText(QStringLiteral("0300001"));
    // Enter on the supplier code looks the supplier up and moves the focus into the grid, onto the
    // goods code.
    QTest::keyClick(w.eSupplierCom_ID, Qt::Key_Return);
    ASSERT_EQ(w.StringGrid1->Col(), w.col(iID));

    pickGoods(&w, "01010001");
    EXPECT_EQ(w.StringGrid1->Cells(w.col(iName), 1), QStringLiteral("阿莫西林胶囊"));
    EXPECT_EQ(w.StringGrid1->Col(), w.col(iStorePos_Name)) << "two warehouses: the warehouse is picked";
    pickStore(&w, "1");
    typeCell(&w, "4");   // quantity
    QTest::keyClick(w.StringGrid1, Qt::Key_Return);   // price as filled: next row
    ASSERT_EQ(w.StringGrid1->Row(), 2);
    EXPECT_EQ(w.StringGrid1->Cells(w.col(iID), 2), QStringLiteral("01010001")) << "the next row repeats the goods";
    QTest::keyClick(w.StringGrid1, Qt::Key_Return);   // code present: on to the warehouse
    pickStore(&w, "2");
    typeCell(&w, "6");
    QTest::keyClick(w.StringGrid1, Qt::Key_Return);
    // Third line: another goods, typed over the repeated one after clearing the code.
    QTest::keyClick(w.StringGrid1, Qt::Key_Delete);
    EXPECT_TRUE(w.StringGrid1->Cells(w.col(iName), 3).isEmpty()) << "a damaged code clears the row";
    pickGoods(&w, "01010002");
    pickStore(&w, "1");
    typeCell(&w, "8");
    // The rows are collected as code/warehouse/quantity/price and compared in one go, so a failure
    // shows the whole grid.
    QStringList grid;
    for (int r = 1; r <= 3; ++r)
        grid << w.StringGrid1->Cells(w.col(iID), r) + '/' + w.StringGrid1->Cells(w.col(iStorePos_ID), r) + '/' +
                    w.StringGrid1->Cells(w.col(iNum), r) + '/' + w.StringGrid1->Cells(w.col(iUnitPrice), r);
    EXPECT_EQ(grid, (QStringList{"01010001/1/4/3.00", "01010001/2/6/3.00", "01010002/1/8/1.25"}));
    // 4 x 3 + 6 x 3 + 8 x 1.25 = 12 + 18 + 10 = 40.
    EXPECT_EQ(w.eShould_Amt->text(), QStringLiteral("40.00"));

    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_TRUE(t.dialogs.shown.isEmpty()) << t.dialogs.texts().join('|').toStdString();
    // The order's total of 40 is kept on row 1 only, with 0 on the others. The price with tax is
    // the price plus 13 percent: 3 gives 3.39, and 1.25 gives 1.4125, stored as 1.41. Row 2 was
    // repeated without a rate and keeps 3.
    EXPECT_EQ(rows("select RowNo,Material_ID,StorePos_ID,In_Num,Unit_Price,UnitPrice_Tax,Should_Amt,Indent_State,InI_Num "
                   "from aIndent where InDent_No='P2403-00001' order by RowNo"),
              (QStringList{"1|01010001|1|4|3|3.39|40|N|0", "2|01010001|2|6|3|3|0|N|0", "3|01010002|1|8|1.25|1.41|0|N|0"}))
        << "a repeated line takes the goods and price, not the rate";

    // The window is already in the next order, with the same supplier and dates.
    EXPECT_EQ(w.ActionCode, 'A');
    EXPECT_EQ(w.eSupplierCom_ID->text(), QStringLiteral("0300001"));
    EXPECT_EQ(w.eInDent_No->text(), QStringLiteral("P2403-00002"));
    // After the save the focus need not be in the grid, and the keys below are meant for it.
    w.StringGrid1->setFocus();
    pickGoods(&w, "01010002");
    pickStore(&w, "2");
    typeCell(&w, "1");
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    // The supplier was not entered again for this order, so finding it in the table shows that the
    // carried-over header is really saved and not only displayed.
    EXPECT_EQ(checkedValue("select count(*) from aIndent where InDent_No='P2403-00002' and SupplierCom_ID='0300001'"), "1");
}

// Refusals: a message, the focus on the fault and nothing written.
TEST_F(PurchaseOrderTest, RefusedOrdersWriteNothing) {
    // The values are kept as text, just as they would be typed. The name is normally that of
    // existing goods; the last case overrides it to get a row with a code but no name.
    struct Line { const char* num; const char* price; const char* store; const char* name = "阿莫西林胶囊"; };
    const struct {
        const char* what;
        QList<Line> lines;
        const char* message;   // empty: saved
    } cases[] = {
        {"no warehouse", {{"2", "10", ""}}, "仓库不能为空！"},
        {"same goods, warehouse and price", {{"2", "10", "1"}, {"3", "10", "1"}},
         "第1行和2行的药品重复，\r\n均为 一号库 阿莫西林胶囊 单价：10，请手工合并为一行"},
        {"price written two ways", {{"2", "10", "1"}, {"3", "10.00", "1"}}, ""},
        {"quantity beyond the limit", {{"99999999999999", "1", "1"}}, "数量录入错误！"},
        {"a code that found no goods", {{"2", "10", "1", ""}}, "请双击光标所在处选择药品！"},
    };
    for (const auto& c : cases) {
        // The counts below run over the whole table, so rows saved by an earlier case have to go
        // first. The messages are cleared for the same reason.
        exec("delete from aIndent");
        t.dialogs.shown.clear();
        TInDent_F w;
        w.show();
        w.btnAddClick();
        w.eSupplierCom_ID->setText(QStringLiteral("0300001"));
        int r = 0;
        for (const Line& l : c.lines) {
            ++r;
            // The cells are set directly, without the goods lookup, since typing could not produce
            // some of these rows.
            w.StringGrid1->SetCells(w.col(iID), r, "01010001");
            w.StringGrid1->SetCells(w.col(iName), r, l.name);
            w.StringGrid1->SetCells(w.col(iNum), r, l.num);
            w.StringGrid1->SetCells(w.col(iUnitPrice), r, l.price);
            w.StringGrid1->SetCells(w.col(iStorePos_ID), r, l.store);
            w.StringGrid1->SetCells(w.col(iStorePos_Name), r, *l.store ? "一号库" : "");
        }
        // Setting cells from code bypasses the typing that keeps the totals current, so they are
        // worked out here before the save.
        w.CalcTotals();
        QTest::keyClick(w.StringGrid1, Qt::Key_F5);
        const QString texts = t.dialogs.texts().join('|');
        if (*c.message) {
            EXPECT_TRUE(texts.contains(QString::fromUtf8(c.message))) << c.what << ": " << texts.toStdString();
            EXPECT_EQ(checkedValue("select count(*) from aIndent"), "0") << c.what;
            // After a refusal the save button has to work again, so that the user can correct the
            // row and retry.
            EXPECT_TRUE(w.btnOK->isEnabled()) << c.what;
        } else {
            // A saved order has as many rows in the table as it had lines in the grid.
            EXPECT_EQ(checkedValue("select count(*) from aIndent"), QString::number(c.lines.size())) << c.what << ": " << texts.toStdString();
        }
    }
}

// The header is walked with Enter; the order number takes digits only.
TEST_F(PurchaseOrderTest, EnterWalksTheHeaderAndTheNumberTakesDigitsOnly) {
    TInDent_F w;
    w.show();
    w.btnAddClick();
    // hasFocus is true only in the active window, so without this the focus checks below would
    // depend on the desktop.
    QApplication::setActiveWindow(&w);
    w.eDeliver_Date->setFocus();
    QTest::keyClick(w.eDeliver_Date, Qt::Key_Return);
    EXPECT_TRUE(w.eDeliver_Addr->hasFocus());
    QTest::keyClick(w.eDeliver_Addr, Qt::Key_Return);
    EXPECT_FALSE(w.eDeliver_Addr->hasFocus()) << "on to the next control";
    // The number of a new order is read-only. It is opened here only so that the filter on typed
    // characters can be tried.
    w.eInDent_No->setReadOnly(false);
    w.eInDent_No->clear();
    w.eInDent_No->setFocus();
    QTest::keyClicks(w.eInDent_No, QStringLiteral("P24-03"));
    // The letter and the hyphen are swallowed key by key, and the four digits remain.
    EXPECT_EQ(w.eInDent_No->text(), QStringLiteral("2403"));
    w.eSupplierCom_ID->setFocus();
    QTest::keyClick(w.eSupplierCom_ID, Qt::Key_Return);
    EXPECT_TRUE(w.StringGrid1->hasFocus());
    EXPECT_EQ(w.StringGrid1->Col(), w.col(iID));
}

TEST_F(PurchaseOrderTest, TaxRateOfZeroIsRefusedForEveryRow) {
    TInDent_F w;
    w.show();
    w.btnAddClick();
    QTest::keyClick(w.StringGrid1, Qt::Key_Right);   // the grid entered enables 设置
    // The rate is entered as text and applied with the button. The limits themselves are not
    // allowed values: 0 is refused just like a number outside the range.
    w.eTax_Rate->setEditText(QStringLiteral("0"));
    w.btnTax->click();
    EXPECT_EQ(t.dialogs.texts(), QStringList{"税率只能在0到1之间！"});
}

// The grid's tools: 插入一行 drops 前插一行 and 后插一行, a row dragged by its number moves
// with the numbers following, the barcode column stays hidden after the mouse when barcodes
// are off, data cells stand on the operator's grid colour, and 打印订单 waits for a save.
TEST_F(PurchaseOrderTest, TheGridToolsInsertMoveAndPaintRows) {
    SysPara.HideInTax = QStringLiteral("Y");
    CurOperator.GridColor = 0x00FFFF;   // yellow, as the settings keep it (BGR)
    TInDent_F w;
    // The window is made large enough for the empty row whose colour is read near the end to be
    // visible.
    w.resize(1000, 700);
    w.show();
    EXPECT_FALSE(w.lTax_Rate->isVisible());
    EXPECT_FALSE(w.eTax_Rate->isVisible());
    EXPECT_FALSE(w.btnPrint->isEnabled());
    w.btnAddClick();
    EXPECT_FALSE(w.btnPrint->isEnabled());
    w.eSupplierCom_ID->setText(QStringLiteral("0300001"));
    QTest::keyClick(w.eSupplierCom_ID, Qt::Key_Return);
    pickGoods(&w, "01010001");
    typeCell(&w, "4");
    QTest::keyClick(w.StringGrid1, Qt::Key_Return);
    pickGoods(&w, "01010002");
    typeCell(&w, "6");
    // Joins the number shown in column 0 with the goods code for the first three rows, so that the
    // checks see both the order of the rows and their renumbering.
    const auto goodsRows = [&w] {
        QStringList out;
        for (int r = 1; r <= 3; ++r) out << w.StringGrid1->Cells(0, r) + ':' + w.StringGrid1->Cells(w.col(iID), r);
        return out;
    };
    ASSERT_EQ(goodsRows(), (QStringList{"1:01010001", "2:01010002", "3:"}));

    // 插入一行 drops its menu; 后插一行 opens a row below the current one.
    w.StringGrid1->SetRow(1);
    bool dropped = false;
    // The timer is set before the click because the menu may hold up the call that opens it. It
    // then fires while the menu is open, notes that and closes it; processEvents covers the case
    // where the click returns first.
    QTimer::singleShot(0, [&] {
        dropped = w.SMPopupMenuBtn->isVisible();
        w.SMPopupMenuBtn->close();
    });
    QTest::mouseClick(w.btnInsert, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(dropped);
    // The entry is triggered directly and acts on the current row 1: a blank row 2 appears, and
    // the second goods moves from row 2 to row 3.
    w.NInsertAfter->trigger();
    EXPECT_EQ(goodsRows(), (QStringList{"1:01010001", "2:", "3:01010002"}));
    w.StringGrid1->SetRow(3);
    // The blank goes in above row 3, so the goods there moves on to row 4, beyond what goodsRows
    // reads; it is checked separately.
    w.NInsertBefore->trigger();
    EXPECT_EQ(goodsRows(), (QStringList{"1:01010001", "2:", "3:"}));
    EXPECT_EQ(w.StringGrid1->Cells(w.col(iID), 4), "01010002");

    // The second goods dragged by its number to the top.
    w.StringGrid1->verticalHeader()->moveSection(3, 0);
    EXPECT_EQ(goodsRows(), (QStringList{"1:01010002", "2:01010001", "3:"}));
    EXPECT_EQ(w.StringGrid1->verticalHeader()->visualIndex(0), 0) << "the view keeps its order: the rows moved";

    // A barcode column made visible is hidden again when the mouse is let go.
    w.StringGrid1->SetColWidths(w.col(iBar_No), 40);
    QTest::mouseRelease(w.StringGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // ColWidths gives -1 for a hidden column.
    EXPECT_EQ(w.StringGrid1->ColWidths(w.col(iBar_No)), -1);

    // The model does not count the column of row numbers while col() does, hence the minus one.
    // Its rows count from 0 too, so index 8 is grid row 9, which is empty in this test.
    const QRect empty = w.StringGrid1->visualRect(w.StringGrid1->model()->index(8, w.col(iNum) - 1));
    const QImage cells = w.StringGrid1->viewport()->grab().toImage();
    // In 0x00FFFF the low byte is red, then green, then blue: FF, FF and 00, which is the yellow
    // expected here. The centre of the cell is taken to stay clear of the grid lines.
    EXPECT_EQ(cells.pixelColor(empty.center()), QColor(0xFF, 0xFF, 0x00));
    FailureShot(&w, QStringLiteral("units_purchase_order_tools"));

    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_TRUE(t.dialogs.shown.isEmpty()) << t.dialogs.texts().join('|').toStdString();
    // The blank rows left in the grid are not saved, and the row numbers follow the order after
    // the drag.
    EXPECT_EQ(rows("select RowNo,Material_ID from aIndent order by RowNo"), (QStringList{"1|01010002", "2|01010001"}));
    EXPECT_TRUE(w.btnPrint->isEnabled());
}

// A saved order of two lines, the second taken in in part.
class SavedOrderTest : public PurchaseOrderTest {
protected:
    void SetUp() override {
        PurchaseOrderTest::SetUp();
        addStore(2, "二号库");
        TOrderHead h;
        h.unit = kUnit;
        h.supplier = QStringLiteral("0300001");
        h.inputMan = QStringLiteral("张三");
        h.entryDate = QStringLiteral("2024-03-05");
        h.deliverDate = h.indentDate = QDate(2024, 3, 5);
        // 6 x 2.5 + 8 x 1.25 = 15 + 10 = 25.
        h.amount = 25;
        TOrderLine a = orderLine(1, {}, "01010001", 6, 2.5, "1");
        TOrderLine b = orderLine(2, {}, "01010002", 8, 1.25, "2");
        // The number drawn here is what the tests use to find the order. Both lines begin with
        // nothing taken in; a test that needs a received line sets InI_Num itself.
        no = SaveNewOrder(MainDatabase(), h, {a, b});
    }
    // Runs act on the reopened window while it shows modally.
    void reopen(char mode, const std::function<void(TInDent_F*)>& act) {
        // Acts once the window shows: showing it may run events before it is visible.
        auto step = std::make_shared<std::function<void()>>();
        *step = [act, step] {
            // The window runs its own event loop inside the call further down, so a timer is the
            // way to reach it. As long as it is not visible, the step puts itself off by 10 ms and
            // tries again.
            auto* w = qobject_cast<TInDent_F*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible()) return QTimer::singleShot(10, *step);
            act(w);
            // A window that act left open has to be closed here, or the modal call would never
            // return and the test would hang.
            if (w->isVisible()) {
                w->btnOK->setEnabled(false);
                w->close();
            }
            *step = nullptr;
        };
        // Has to be set before the window opens, since the calls below block. The function holds a
        // shared pointer to itself so that it can be scheduled again, and clearing it after the
        // run breaks that circle.
        QTimer::singleShot(0, *step);
        // Mode 1, the direct stock-in, has its own entry function; the other modes go through
        // ReopenInDent. Either way reopen returns only after the window is closed, so the tables
        // can be checked right behind it.
        if (mode == '1') ReopenInDentToStockIn(no);
        else ReopenInDent(mode, no);
    }
    // Names the saved order by unit and number for tests that call StockInFromOrder directly,
    // without a window.
    TOrderHead savedHead() const {
        TOrderHead h;
        h.unit = kUnit;
        h.no = no;
        h.supplier = QStringLiteral("0300001");
        h.entryDate = QStringLiteral("2024-03-05");
        return h;
    }
    // The row number alone identifies a line only while aIndent holds a single order. A test that
    // adds another order cannot rely on this.
    static QString listNo(int rowNo) { return checkedValue("select List_No from aIndent where RowNo=?", {rowNo}); }
    QString no;
};

TEST_F(SavedOrderTest, ModifyAddsALineAfterTheLargestAndRewritesTheAmount) {
    EXPECT_EQ(no, QStringLiteral("P2403-00001"));
    // A second order with the high List_No 900. Its number is the one already in use in the
    // attempt below, and the line added later has to find a free List_No although this one is far
    // ahead.
    exec("insert into aIndent(ComUnit_ID,List_No,InDent_No,RowNo,Material_ID,In_Num,Unit_Price,Indent_State,InI_Num,StorePos_ID) "
         "values(?,900,'P2403-00009',1,'01010001',1,1,'N',0,1)",
         {kUnit});
    reopen('E', [&](TInDent_F* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("修改订单"));
        EXPECT_EQ(w->eInDent_State->text(), QStringLiteral("未入库"));
        EXPECT_FALSE(w->eInDent_No->isReadOnly()) << "nothing taken in yet: the number may change";
        w->StringGrid1->setFocus();
        // Row 1 cannot go; another order's number is refused.
        w->StringGrid1->SetRow(1);
        // Alt+Delete removes the current row, whereas plain Delete only edits the cell.
        QTest::keyClick(w->StringGrid1, Qt::Key_Delete, Qt::AltModifier);
        EXPECT_EQ(t.dialogs.texts().value(0), QStringLiteral("不能删除第一行！"));
        // The messages add up over the life of the window, so this refusal is the second one, at
        // index 1. The right number is put back afterwards, as the last save would be refused too.
        w->eInDent_No->setText(QStringLiteral("P2403-00009"));
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
        EXPECT_EQ(t.dialogs.texts().value(1), QStringLiteral("此采购订单号已存在！"));
        w->eInDent_No->setText(no);
        // A new third line.
        w->StringGrid1->SetCells(w->col(iID), 3, "01010002");
        w->StringGrid1->SetCells(w->col(iName), 3, "维C片");
        w->StringGrid1->SetCells(w->col(iNum), 3, "4");
        w->StringGrid1->SetCells(w->col(iUnitPrice), 3, "1");
        w->StringGrid1->SetCells(w->col(iStorePos_ID), 3, "1");
        w->StringGrid1->SetCells(w->col(iStorePos_Name), 3, "一号库");
        w->CalcTotals();
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
        // A modified order closes its window once it is saved, unlike a new order, which leaves
        // the window open for the next one.
        EXPECT_FALSE(w->isVisible()) << t.dialogs.texts().join('|').toStdString();
    });
    // The flag tells the window that opened this one that its list is out of date.
    EXPECT_TRUE(DBVarObj->DataChanged);
    // The new line adds 4 x 1, so the total on row 1 goes from 25 to 29, and all three lines stay
    // in state N.
    EXPECT_EQ(rows("select RowNo,Material_ID,Should_Amt,Indent_State from aIndent where InDent_No=? order by RowNo", {no}),
              (QStringList{"1|01010001|29|N", "2|01010002|0|N", "3|01010002|0|N"}));
}

TEST_F(SavedOrderTest, ASavedLineLeavesTheGridOnlyOnceDeletedAndAReceivedLineStays) {
    // The line is marked as received before the window opens, so the window loads it that way.
    exec("update aIndent set InI_Num=1 where RowNo=2");
    reopen('E', [&](TInDent_F* w) {
        w->StringGrid1->setFocus();
        // setCurrentCell counts from 0 and without the column of row numbers, so 1 means grid row
        // 2.
        w->StringGrid1->setCurrentCell(1, w->col(iNum) - 1);
        QTest::keyClick(w->StringGrid1, Qt::Key_Delete, Qt::AltModifier);
        // The refusal is the only message: the question whether to delete is not even asked.
        EXPECT_EQ(t.dialogs.texts(), QStringList{"已入过库，不能删除！"});
        // The received quantity is taken back in the table and in the grid, because the window
        // still holds the value it loaded.
        exec("update aIndent set InI_Num=0 where RowNo=2");
        w->StringGrid1->SetCells(w->col(iInI_Num), 2, QString());
        answer({IDYES}, t);
        QTest::keyClick(w->StringGrid1, Qt::Key_Delete, Qt::AltModifier);
        EXPECT_TRUE(w->StringGrid1->Cells(w->col(iID), 2).isEmpty());
    });
    // The save key was never pressed, so deleting a saved line writes at once. It also lowers the
    // total on row 1 from 25 to the 15 of the remaining line.
    EXPECT_EQ(rows("select RowNo,Should_Amt from aIndent where InDent_No=?", {no}), QStringList{"1|15"});
}

TEST_F(SavedOrderTest, DirectStockInMakesOneDocumentPerWarehouse) {
    const TOrderHead h = savedHead();
    const QString list1 = listNo(1), list2 = listNo(2);
    // The last argument of each line is the quantity taken in now, here all of it. The two lines
    // name different warehouses, so two numbers come back.
    EXPECT_EQ(StockInFromOrder(MainDatabase(), h,
                               {orderLine(0, list1, "01010001", 6, 2.5, "1", 6), orderLine(0, list2, "01010002", 8, 1.25, "2", 8)},
                               QDate(2024, 3, 5)),
              (QStringList{"RK240305001", "RK240305002"}));
    // Each bill carries the order's number and the amount of its own warehouse: 6 x 2.5 = 15 and 8
    // x 1.25 = 10.
    EXPECT_EQ(rows("select InWare_No,StorePos_ID,In_Num,iBillType_ID,Audit_State,AmtMode_ID,sPay_EndDays,Should_Amt,InDent_No "
                   "from aAuditor order by InWare_No"),
              (QStringList{"RK240305001|1|6|5|I|5|0|15|" + no, "RK240305002|2|8|5|I|5|0|10|" + no}));
    // Each bill gets a payable of its own for the same amount, instead of one for the whole order.
    EXPECT_EQ(rows("select InListNo,sPay_Amt from aSupplierPay order by InListNo"),
              (QStringList{"RK240305001|15", "RK240305002|10"}));
    // The single row from distinct means that both lines have the same state.
    EXPECT_EQ(rows("select distinct Indent_State from aIndent where InDent_No=?", {no}), QStringList{"E"});
}

// A direct stock-in whose line another station deleted, or which takes more than the line has
// left, is refused whole: no bill, no payable, nothing received on the other line.
TEST_F(SavedOrderTest, DirectStockInOfAGoneOrOverTakenLineWritesNothing) {
    const TOrderHead h = savedHead();
    const QString list1 = listNo(1), list2 = listNo(2);
    // The second line has 8 left, so 9 is one too many. In the other case the quantity fits, and
    // only the missing row can cause the refusal.
    const struct {
        const char* what;
        double secondTakes;
        bool deleteSecond;
        QString refusal;
    } cases[] = {{"more than is left", 9, false, QStringLiteral("入库数量不能大于剩余数量！")},
                 {"line deleted meanwhile", 8, true, kOrderPaper.gone}};
    // The order of the cases matters: the deleted line is not restored, so that case has to be the
    // last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.deleteSecond) SqlExec(MainDatabase(), "delete from aIndent where List_No=?", {list2.toInt()});
        try {
            StockInFromOrder(MainDatabase(), h,
                             {orderLine(0, list1, "01010001", 6, 2.5, "1", 6), orderLine(0, list2, "01010002", 8, 1.25, "2", c.secondTakes)},
                             QDate(2024, 3, 5));
            ADD_FAILURE() << "taken in";
        } catch (const OrderRefused& e) {
            EXPECT_EQ(e.message, c.refusal);
        }
        EXPECT_EQ(rows("select count(*) from aAuditor"), QStringList{"0"});
        EXPECT_EQ(rows("select count(*) from aSupplierPay"), QStringList{"0"});
        // The first line is sound in both cases and is passed first, so its InI_Num of 0 shows
        // that work already done for it was undone.
        EXPECT_EQ(rows("select InI_Num from aIndent where List_No=?", {list1.toInt()}), QStringList{"0"});
    }
}

// Stock-in from the reopened order, typed into the window: refusals first, then 全部入库.
TEST_F(SavedOrderTest, DirectStockInThroughTheWindow) {
    reopen('1', [&](TInDent_F* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("订单直接入库"));
        EXPECT_EQ(w->StringGrid1->Col(), w->col(iThisIn_Num)) << "the cursor starts where something can be typed";
        EXPECT_TRUE(w->btnOK->isEnabled() && w->btnTax->isEnabled()) << "入库 and 设置 stand at once";
        // No quantity has been typed yet, so the save only asks for one.
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
        EXPECT_EQ(t.dialogs.texts(), QStringList{"请输入本次入库数量！"});
        // The rest of the test types into the same window, so it stops here if the refusal left
        // the grid or the button unusable.
        ASSERT_TRUE(w->btnOK->isVisible() && w->StringGrid1->isEnabled());

        // The cursor already stands on the quantity of row 1, and the key goes there.
        QTest::keyClicks(w->StringGrid1, QStringLiteral("7"));   // 6 ordered
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
        EXPECT_EQ(t.dialogs.texts().value(1), QStringLiteral("入库数量不能大于剩余数量！"));
        EXPECT_EQ(checkedValue("select count(*) from aAuditor"), "0");

        // The click is aimed near the left edge at half height, where the check box itself is
        // drawn, and not at the middle of the widget.
        QTest::mouseClick(w->cbAllIn, Qt::LeftButton, {}, QPoint(6, w->cbAllIn->height() / 2));
        // Ticking it fills every line with its remainder, 6 + 8 = 14, and replaces the 7 typed
        // before.
        EXPECT_EQ(w->eSumThis->text(), QStringLiteral("14"));
        answer({IDYES}, t);
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        // Indexes 0 and 1 hold the two refusals above, so the question is at 2 and the success
        // message at 3.
        EXPECT_EQ(t.dialogs.texts().value(2), QStringLiteral("确实要将采购订单 ") + no +
                                                  QStringLiteral(" 入库吗？\r\n提示：将按订单中仓库的个数生成多张入库单！"));
        EXPECT_EQ(t.dialogs.texts().value(3), QStringLiteral("直接入库成功！"));
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_TRUE(DBVarObj->DataChanged);
    // The bills match those of a direct call to StockInFromOrder with the same quantities, so the
    // window passes the lines on unchanged.
    EXPECT_EQ(rows("select InWare_No,StorePos_ID,In_Num,Should_Amt from aAuditor order by InWare_No"),
              (QStringList{"RK240305001|1|6|15", "RK240305002|2|8|10"}));
    EXPECT_EQ(rows("select distinct Indent_State from aIndent where InDent_No=?", {no}), QStringList{"E"});
}

TEST_F(SavedOrderTest, HalfALineLeavesThePartialStateAndAFailureLeavesNothing) {
    const TOrderHead h = savedHead();
    const QString list1 = listNo(1), list2 = listNo(2);
    // Warehouse 2's line names a line of another order: the whole stock-in rolls back.
    TOrderLine a = orderLine(0, list1, "01010001", 0, 2.5, "1", 6);
    // The ordered quantity is left at 0 in these lines: the limit is checked against the row in
    // the table, and only thisIn says how much to take.
    TOrderLine wrong = orderLine(0, "999", "01010002", 0, 1.25, "2", 8);
    EXPECT_THROW(StockInFromOrder(MainDatabase(), h, {a, wrong}, QDate(2024, 3, 5)), OrderRefused);
    EXPECT_EQ(checkedValue("select count(*) from aAuditor"), "0");
    // The sum over both lines is 0, so the good line was rolled back together with the bad one.
    EXPECT_EQ(checkedValue("select sum(InI_Num) from aIndent"), "0");

    TOrderLine half = orderLine(0, list2, "01010002", 0, 1.25, "2", 4);
    EXPECT_EQ(StockInFromOrder(MainDatabase(), h, {half}, QDate(2024, 3, 5)).size(), 1);
    EXPECT_EQ(rows("select distinct Indent_State from aIndent where InDent_No=?", {no}), QStringList{"G"});
}

TEST_F(PurchaseOrderTest, ColumnWidthsSurviveARestartAndHiddenColumnsStayHidden) {
    {
        // The inner block destroys the first window before the second is built, so the width can
        // only come back from the stored file.
        TInDent_F w;
        w.StringGrid1->SetColWidths(w.col(iNum), 123);
        answer({IDYES}, t);
        w.SaveColWidths();
    }
    // A width stored for a column a parameter hides.
    TIniFile(AppSetup.AppPath + "ACol.ini").WriteString("InDent", "iRow_Remark", "90");
    TInDent_F again;
    EXPECT_EQ(again.StringGrid1->ColWidths(again.col(iNum)), 123);
    // The setting that hides the column wins over the 90 stored for it.
    EXPECT_EQ(again.StringGrid1->ColWidths(again.col(iRow_Remark)), -1);
    // Without a stored width a column shows its title and its usual text whole.
    const QFontMetrics text(again.StringGrid1->font());
    for (auto [role, sample] : {std::pair{iID, "01010001"}, {iTax_Rate, "0.13"}, {iName, "   药品名称   "}})
        EXPECT_GT(again.StringGrid1->ColWidths(again.col(role)), text.horizontalAdvance(QString::fromUtf8(sample))) << sample;
}

// Widths that could not be kept are told once, and never called saved.
TEST_F(PurchaseOrderTest, ColumnWidthsThatCannotBeKeptAreNeverCalledSaved) {
    const QString widths = AppSetup.AppPath + "ACol.ini";
    ASSERT_TRUE(QDir().mkpath(widths));   // there, but no file that can be read or replaced
    TInDent_F w;
    // The width is changed first, so that there is something to keep and the failure cannot pass
    // unnoticed.
    w.StringGrid1->SetColWidths(w.col(iNum), 123);
    t.dialogs.shown.clear();
    answer({IDYES}, t);
    QAction* item = nullptr;
    // The menu entry is found by its text, so the test runs the same path as a user: entry,
    // question, then the failed write.
    for (QAction* a : w.PopupMenu1->actions())
        if (a->text() == "设置列宽") item = a;
    ASSERT_TRUE(item);
    item->trigger();
    const QStringList told = t.dialogs.texts();
    // Exactly two: the question and the failure. A third message could only be the claim that the
    // widths were saved.
    ASSERT_EQ(told.size(), 2) << told.join('|').toStdString();
    EXPECT_TRUE(told[0].startsWith("确实要保存当前各列的宽度吗？"));
    EXPECT_TRUE(told[1].contains("无法读取文件 " + widths)) << told[1].toStdString();
}

TEST(PurchaseOrderText, SqlServerBatchesNumberInsideAndQuoteTypedValues) {
    TestDatabase t;
    DBVarObj->CurComUnitID = kUnit;
    CompanyInfor.InDentPre = QStringLiteral("P");
    CompanyInfor.InDentFmt = QStringLiteral("YYMM-00001");
    TOrderHead h;
    h.unit = kUnit;
    h.no = QStringLiteral("P2403-00001");
    h.supplier = QStringLiteral("0300001");
    // The apostrophe must come out doubled, or it would end the text value in the middle of the
    // batch.
    h.remark = QStringLiteral("甲'乙");
    h.indentDate = h.deliverDate = QDate(2024, 3, 5);
    h.amount = 15;
    TOrderLine a = orderLine(1, "7", "01010001", 6, 2.5, "1", 6);
    // Lasts until the end of the test and makes the functions below build their SQL Server form.
    // Only the texts are compared; no such server is needed.
    SqlServerMode sqlServer;
    const QString created = NewOrderMsText(h, {a});
    // The batch draws the order number itself and returns it with its last select, so no separate
    // query for it is needed beforehand.
    EXPECT_TRUE(created.startsWith("declare @NewNo varchar(11)")) << created.toStdString();
    EXPECT_TRUE(created.contains("'甲''乙'"));
    EXPECT_TRUE(created.endsWith(" select @NewNo "));
    const QString stockIn = StockInFromOrderMsText(h, {a}, QDate(2024, 3, 5));
    // The 6 is the line's thisIn, and List_No together with the unit picks the row, just as the
    // values were set above.
    EXPECT_TRUE(stockIn.contains("update aIndent set InI_Num=InI_Num+6 where List_No='7' and ComUnit_ID='01'"));
    // The check of the remainder is part of the batch and raises the same wording that the
    // embedded database path shows.
    EXPECT_TRUE(stockIn.contains("RAISERROR(N'入库数量不能大于剩余数量！'"));
    EXPECT_TRUE(stockIn.contains(",'0','2024-03-05','','0300001'")) << "a 0-day term due on the business date";
    // The amount goes to row 1 only, as everywhere for the order's total.
    const QString state = OrderStateMsText(kUnit, h.no, 15);
    EXPECT_TRUE(state.contains("update aIndent set Should_Amt='15' where RowNo=1 "));
}

// The goods entry paths fill the same cells: the goods, the footer's tax rate and the lowest
// price the supplier was ever given, which follows the supplier picked.
TEST_F(PurchaseOrderTest, GoodsEntryPathsFillTheRowWithTheRateAndTheSuppliersLowestPrice) {
    // Both settings are read when the window is built, so they come first. One brings the lowest
    // price column, the other the barcode column.
    SysPara.LowestBuyPrice = QStringLiteral("Y");
    SysPara.ScanBar = QStringLiteral("Y");
    // The same goods can now be reached by barcode or by its own number, and both ways must lead
    // to the same row.
    exec("update aMaterial set Bar_No='6901234', SelfDef_No='ZX01' where Material_ID='01010001'");
    exec("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,Code_Status) "
         "values(?,'0300002','乙供应商','03','使用')",
         {kUnit});
    for (auto [list, supplier, price] : {std::tuple{1, "0300001", 2.8}, {2, "0300001", 2.5}, {3, "0300002", 1.9}})
        exec("insert into aIndent(ComUnit_ID,List_No,InDent_No,RowNo,Material_ID,SupplierCom_ID,In_Num,Unit_Price,Indent_State,"
             "InI_Num,StorePos_ID) values(?,?,'P2402-00001',?,'01010001',?,1,?,'N',0,1)",
             {kUnit, list, list, supplier, price});
    TInDent_F w;
    w.show();
    w.btnAddClick();
    w.eSupplierCom_ID->setText(QStringLiteral("0300001"));
    QTest::keyClick(w.eSupplierCom_ID, Qt::Key_Return);
    ASSERT_EQ(w.StringGrid1->Col(), w.col(iBar_No)) << "scanning: the cursor starts on the barcode";
    typeCell(&w, "6901234");
    // Collects the cells a lookup fills, in a fixed order, so that the entry paths can be compared
    // by one text each.
    const auto row = [&w](int r) {
        QStringList cells;
        for (GridRole role : {iBar_No, iID, iName, iStorePos_Name, iUnitPrice, iTax_Rate, iLowest_BuyPrice})
            cells << w.StringGrid1->Cells(w.col(role), r);
        return cells.join('|');
    };
    // The price is the cost price 3.00, not a former one. The lowest price is 2.50, the smaller of
    // 2.8 and 2.5 from this supplier; the 1.9 belongs to the other supplier and must not show.
    EXPECT_EQ(row(1), "6901234|01010001|阿莫西林胶囊|一号库|3.00|0.13|2.50");
    EXPECT_EQ(w.StringGrid1->Col(), w.col(iNum)) << "one warehouse: straight to the quantity";

    // An own number is looked up at every key: the row fills once it is complete.
    SysPara.SelfNoOnScan = QStringLiteral("Y");
    // Row index 1 is grid row 2, on the barcode column.
    w.StringGrid1->setCurrentCell(1, w.col(iBar_No) - 1);
    // No Enter is sent. With three of the four characters nothing matches, so the row stays empty
    // until the last key.
    QTest::keyClicks(w.StringGrid1, QStringLiteral("ZX0"));
    EXPECT_TRUE(w.StringGrid1->Cells(w.col(iID), 2).isEmpty());
    QTest::keyClicks(w.StringGrid1, QStringLiteral("1"));
    // The first cell keeps the own number as it was typed; the rest equals the row found by
    // barcode.
    EXPECT_EQ(row(2), "ZX01|01010001|阿莫西林胶囊|一号库|3.00|0.13|2.50");

    // Another supplier picked: every row shows that supplier's lowest price.
    WhenShown<TPopCode_F>([](TPopCode_F* f) { ChoosePickerRow(f, "SupplierCom_ID", "0300002"); });
    // The picker blocks the signal's sender until a row is chosen, so the handler above has to be
    // in place first.
    emit w.eSupplierCom_ID->ButtonClick();
    EXPECT_EQ(w.eSupplierCom_Name->text(), QStringLiteral("乙供应商"));
    // Both rows go from 2.50 to 1.90, the one price this supplier has in the former orders, so
    // rows already filled are updated too.
    EXPECT_EQ(w.StringGrid1->Cells(w.col(iLowest_BuyPrice), 1), "1.90");
    EXPECT_EQ(w.StringGrid1->Cells(w.col(iLowest_BuyPrice), 2), "1.90");
    w.resize(1000, 600);
    FailureShot(&w, QStringLiteral("orders_order_window"));
}

// 按类别选择 (Ctrl+T): the listed goods go in the picker's order, before a filled row, at their
// cost price and without a warehouse, which the save then asks for.
TEST_F(PurchaseOrderTest, CategoryPickerPlacesItsGoodsInOrderBeforeAFilledRow) {
    addStore(2, "二号库");
    // The two abbreviations begin with AM and the third goods' does not, so typing AM in the
    // picker lists just these two.
    exec("update aMaterial set M_Abbr='AMX' where Material_ID='01010001'");
    exec("update aMaterial set M_Abbr='AMY' where Material_ID='01010002'");
    exec("insert into aMaterial(Material_ID,Material_Name,Use_Flag,Material_BigType,Material_TinyType,MidType_ID,Cost_Price,"
         "M_Abbr) values('01010003','板蓝根','Y','01','01','-',7,'BLG')");
    TInDent_F w;
    w.show();
    w.btnAddClick();
    w.eSupplierCom_ID->setText(QStringLiteral("0300001"));
    QTest::keyClick(w.eSupplierCom_ID, Qt::Key_Return);
    // The filled row is entered first, so that the picked goods have something to be placed
    // before.
    pickGoods(&w, "01010003");
    pickStore(&w, "2");
    // Index 0 is grid row 1, the filled one: the new rows have to go in above it and not over it.
    w.StringGrid1->setCurrentCell(0, w.col(iID) - 1);
    WhenShown<TSelByType_F>([](TSelByType_F* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("按类别选择"));
        QTest::keyClicks(f->eM_Abbr, QStringLiteral("AM"));
        f->btnOK->click();
    });
    QTest::keyClick(w.StringGrid1, Qt::Key_T, Qt::ControlModifier);
    QStringList grid;
    for (int r = 1; r <= 3; ++r)
        grid << w.StringGrid1->Cells(w.col(iID), r) + '/' + w.StringGrid1->Cells(w.col(iUnitPrice), r) + '/' +
                    w.StringGrid1->Cells(w.col(iTax_Rate), r) + '/' + w.StringGrid1->Cells(w.col(iStorePos_Name), r);
    // The goods entered first is now row 3 and keeps its warehouse. The inserted rows have their
    // cost price and the rate but no warehouse, since with two to choose from none is filled in.
    EXPECT_EQ(grid, (QStringList{"01010001/3.00/0.13/", "01010002/1.25/0.13/", "01010003/7.00/0.13/二号库"}));
    // The cursor ends on the last inserted row, ready for its quantity.
    EXPECT_EQ(w.StringGrid1->Row(), 2);
    EXPECT_EQ(w.StringGrid1->Col(), w.col(iNum));
    EXPECT_EQ(w.lSelID->text(), QStringLiteral("共计：3 行"));

    // No row has a quantity, so the save first asks about the total of zero; without a yes it goes
    // no further.
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(t.dialogs.texts().value(0), QStringLiteral("数量合计为零，确实要保存吗？"));
    t.dialogs.shown.clear();
    // This time the question is answered with yes, so the save gets as far as the check for
    // warehouses, which is then the second message.
    answer({IDYES}, t);
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(t.dialogs.texts().value(1), QStringLiteral("仓库不能为空！"));
    // The cursor jumps to the first row at fault; rows 1 and 2 both lack a warehouse.
    EXPECT_EQ(w.StringGrid1->Row(), 1);
    EXPECT_EQ(checkedValue("select count(*) from aIndent"), "0");
}

// The concise mode: supplier and goods typed by name are found, or created with the order in
// its transaction at the row's price; a save that fails leaves none of them behind.
TEST_F(PurchaseOrderTest, ConciseOrdersCreateTheTypedSupplierAndGoodsWithTheOrderOrNotAtAll) {
    // Turns on the concise mode, in which the supplier's name field replaces the code field. It
    // has to be set before the window is built.
    SysPara.SysModel = 1;
    SysPara.ViewCreate_Addr = QStringLiteral("Y");
    // A failure in the middle of the save: the third line cannot be written.
    exec("create exception orvo_refused 'refused'");
    // Only a quantity of 13 sets it off, and only row 3 of the failing pass has one. By then the
    // supplier, the new goods and the earlier lines are already part of the transaction.
    exec("create trigger aIndent_refuse for aIndent before insert as begin "
         "if (new.In_Num = 13) then exception orvo_refused; end");
    // The failing pass runs first on the same database, so anything it left behind would also show
    // up in the pass that succeeds.
    for (bool fails : {true, false}) {
        t.dialogs.shown.clear();
        TInDent_F w;
        w.show();
        w.btnAddClick();
        ASSERT_TRUE(w.mSupplier_Com->isVisible());
        EXPECT_FALSE(w.eSupplierCom_ID->isVisible());
        typeText(w.mSupplier_Com, QStringLiteral("新药业"));
        QTest::keyClick(w.mSupplier_Com, Qt::Key_Return);
        ASSERT_EQ(w.StringGrid1->Col(), w.col(iName));
        // A name that matches existing goods takes them; a new one stays as typed.
        typeCell(&w, "阿莫西");
        // Part of the name is enough, because it matches one existing goods; the row takes over
        // that goods' code.
        EXPECT_EQ(w.StringGrid1->Cells(w.col(iID), 1), QStringLiteral("01010001"));
        // Rows 2 and 3 share a name and differ in pattern and origin, so they must become two
        // goods. The quantity of row 3 decides whether the save fails.
        const struct { int row; const char* name; const char* pattern; const char* unit; const char* origin; const char* num; } typed[] = {
            {2, "板蓝根颗粒", "10g*20袋", "盒", "广州", "2"},
            {3, "板蓝根颗粒", "", "盒", "", fails ? "13" : "3"},
        };
        for (const auto& g : typed) {
            for (auto [role, text] : {std::pair{iName, g.name}, {iPattern, g.pattern}, {iUnit, g.unit}, {iCreate_Addr, g.origin},
                                      {iNum, g.num}, {iUnitPrice, "4.5"}, {iStorePos_ID, "1"}, {iStorePos_Name, "一号库"}})
                w.StringGrid1->SetCells(w.col(role), g.row, QString::fromUtf8(text));
        }
        w.StringGrid1->SetCells(w.col(iNum), 1, "1");
        w.StringGrid1->SetCells(w.col(iStorePos_ID), 1, "1");
        w.StringGrid1->SetCells(w.col(iStorePos_Name), 1, "一号库");
        w.CalcTotals();
        QTest::keyClick(w.StringGrid1, Qt::Key_F5);
        if (fails) {
            EXPECT_TRUE(t.dialogs.texts().join('|').contains("refused")) << t.dialogs.texts().join('|').toStdString();
            // The supplier was created within the same save, so the rollback has to take it away
            // again, as it does the goods and the order lines.
            EXPECT_EQ(checkedValue("select count(*) from cSupplierCom where SupplierCom_Name='新药业'"), "0");
            EXPECT_EQ(checkedValue("select count(*) from aMaterial where Material_Name='板蓝根颗粒'"), "0");
            EXPECT_EQ(checkedValue("select count(*) from aIndent"), "0");
            EXPECT_EQ(w.StringGrid1->Cells(w.col(iName), 2), QStringLiteral("板蓝根颗粒")) << "the window keeps what was typed";
            continue;
        }
        EXPECT_TRUE(t.dialogs.shown.isEmpty()) << t.dialogs.texts().join('|').toStdString();
        EXPECT_EQ(w.mSupplier_Com->text(), QStringLiteral("新药业")) << "the next order starts with the same supplier";
        w.resize(1000, 600);
        FailureShot(&w, QStringLiteral("orders_concise_window"));
    }
    const QString supplier = checkedValue("select SupplierCom_ID from cSupplierCom where SupplierCom_Name='新药业'");
    ASSERT_FALSE(supplier.isEmpty());
    // Row 1 keeps the existing goods with its cost price of 3. The goods created for rows 2 and 3
    // take the typed 4.5 as cost price, and all lines point to the one new supplier.
    EXPECT_EQ(rows("select a.RowNo,a.SupplierCom_ID,m.Material_Name,m.Material_Pattern,m.Create_Addr,m.Material_BigType,m.Cost_Price "
                   "from aIndent a join aMaterial m on m.Material_ID=a.Material_ID order by a.RowNo"),
              (QStringList{"1|" + supplier + "|阿莫西林胶囊|||01|3", "2|" + supplier + "|板蓝根颗粒|10g*20袋|广州|50|4.5",
                           "3|" + supplier + "|板蓝根颗粒|||50|4.5"}))
        << "two pack sizes of one name are two goods";
}

// Goods whose origin was never set are found by a typed row without an origin, not made twice.
TEST_F(PurchaseOrderTest, TypedGoodsWithoutAnOriginFindGoodsThatHaveNone) {
    // Null is what older or plainly entered goods can hold in these fields, and in SQL null equals
    // nothing, so a simple comparison would miss them.
    exec("update aMaterial set Create_Addr=null, Material_Pattern=null where Material_ID='01010001'");
    // The second pass gives the goods a pattern and leaves its origin null, so the match on
    // pattern and the missing origin are tried together.
    for (const char* pattern : {"", "10粒"}) {
        if (*pattern) exec(QStringLiteral("update aMaterial set Material_Pattern='%1' where Material_ID='01010001'").arg(QString::fromUtf8(pattern)));
        SqlTransaction tx;
        TypedGoods g;
        g.name = QStringLiteral("阿莫西林胶囊");
        g.pattern = QString::fromUtf8(pattern);
        g.price = 3;
        EXPECT_EQ(GoodsOfTypedRow(tx, g), "01010001") << pattern;
        // The commit keeps whatever the lookup wrote, so goods created by mistake would be counted
        // below.
        tx.Commit();
    }
    EXPECT_EQ(checkedValue("select count(*) from aMaterial where Material_Name='阿莫西林胶囊'"), "1");
}

// A stock-in from the order checks each row taken in: batch, valid-until and production dates.
TEST_F(SavedOrderTest, StockInRowsNeedABatchAndSoundDates) {
    SysPara.ViewBatch_No = SysPara.ViewValid_Date = SysPara.ViewCreate_Date = QStringLiteral("Y");
    // Counted from 5 March 2024, a date of 1 June 2024 lies within these six months and brings up
    // the question, while one in 2030 does not.
    SysPara.InWarnMonth = QStringLiteral("6");
    // Sixteen characters, one more than the batch number may have.
    const QString tooLong = QStringLiteral("1234567890123456");
    // Each refused row breaks one rule: among the dates are one of seven digits, one with month 13
    // and a production date of 31 February. The last two rows are taken in.
    const struct {
        QString batch, made, valid;
        int expiry;            // the button answering "将要过期" (0: not asked)
        QString message;       // empty: taken in
        const char* stored;    // Valid_Date of the stock-in row
    } cases[] = {
        {"", "", "20300101", 0, "批号不能为空！", ""},
        {tooLong, "", "20300101", 0, "批号超长，最长15位！", ""},
        {"B1", "", "2030011", 0,
         "有效期至必须6位或8位，4位年2位月，如：200506，或4位年2位月2位日，如：20050611\r\n 不输入日默认为1日，如：200506默认为20050601", ""},
        {"B1", "", "203013", 0, "有效期至的日期格式不正确，不是有效的日期范围", ""},
        {"B1", "20230231", "", 0, MVars->DateErrorMsg, ""},
        {"B1", "", "202406", 3, "", ""},   // 否: near its end, not taken in
        {"B1", "20230301", "203006", 0, "直接入库成功！", "20300601"},
        {"B1", "", "202406", 1, "直接入库成功！", "20240601"},
    };
    for (const auto& c : cases) {
        exec("delete from aAuditor");
        exec("delete from aSupplierPay");
        // Every case works on the same saved order, so the quantities and states of the case
        // before are set back, and its bills and payables are removed above.
        exec("update aIndent set InI_Num=0, Indent_State='N'");
        t.dialogs.shown.clear();
        TInDent_F w;
        // The order is loaded into a window that is shown without blocking, so the test can set
        // cells and send keys in line, without a timer as in reopen.
        ASSERT_TRUE(w.LoadOrder('1', no));
        w.show();
        w.StringGrid1->setFocus();
        for (auto [role, text] : {std::pair{iThisIn_Num, QStringLiteral("6")}, {iBatch_No, c.batch}, {iCreate_Date, c.made},
                                  {iValid_Date, c.valid}})
            w.StringGrid1->SetCells(w.col(role), 1, text);
        w.CalcTotals();
        // Counts the expiry questions, so that one asked without need fails the case as much as
        // one left out.
        int asked = 0;
        if (c.expiry)
            WhenShown<TmyMsgBox_F>([&](TmyMsgBox_F* box) {
                ++asked;
                EXPECT_EQ(box->eTitle->toPlainText(), QStringLiteral("阿莫西林胶囊 将要过期或已过期，保存吗？"));
                (c.expiry == 1 ? box->Button1 : box->Button3)->click();
            });
        answer({IDYES}, t);
        QTest::keyClick(w.StringGrid1, Qt::Key_F5);
        QApplication::processEvents();
        EXPECT_EQ(asked, c.expiry ? 1 : 0) << c.valid.toStdString();
        const QStringList texts = t.dialogs.texts();
        // Only the last message is compared, because a successful stock-in is preceded by its own
        // question.
        if (c.message.isEmpty()) EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
        else EXPECT_EQ(texts.value(texts.size() - 1), c.message) << c.batch.toStdString() << ' ' << c.valid.toStdString();
        // A date of six digits is stored with day 01 added: 203006 becomes 20300601 and 202406
        // becomes 20240601. In the refused cases there is no row at all.
        EXPECT_EQ(rows("select Valid_Date from aAuditor"), *c.stored ? QStringList{c.stored} : QStringList{})
            << c.batch.toStdString() << ' ' << c.valid.toStdString();
        w.btnOK->setEnabled(false);
    }
}

// 全是 answers the expiry question for the rest of the save.
TEST_F(SavedOrderTest, AllYesAsksAboutExpiryOnceInASave) {
    SysPara.ViewBatch_No = SysPara.ViewValid_Date = QStringLiteral("Y");
    SysPara.InWarnMonth = QStringLiteral("6");
    TInDent_F w;
    ASSERT_TRUE(w.LoadOrder('1', no));
    w.show();
    w.StringGrid1->setFocus();
    // Both rows carry a date less than a month ahead, so each of them would bring up the question.
    for (int r : {1, 2}) {
        w.StringGrid1->SetCells(w.col(iThisIn_Num), r, "1");
        w.StringGrid1->SetCells(w.col(iBatch_No), r, "B" + QString::number(r));
        w.StringGrid1->SetCells(w.col(iValid_Date), r, "20240401");
    }
    w.CalcTotals();
    int asked = 0;
    // The handler serves one question and presses the second button, which answers for the
    // remaining rows as well.
    WhenShown<TmyMsgBox_F>([&](TmyMsgBox_F* box) {
        ++asked;
        box->Button2->click();
    });
    answer({IDYES}, t);
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(asked, 1);
    // Both batches are in stock, so row 2 was accepted on the strength of the one answer and not
    // left out.
    EXPECT_EQ(rows("select Batch_No from aAuditor order by Batch_No"), (QStringList{"B1", "B2"}));
}

}  // namespace
