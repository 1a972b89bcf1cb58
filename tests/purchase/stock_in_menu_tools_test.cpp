// The stock-in's menu tools on a fresh embedded database: a bill imported from a workbook by
// the goods' own numbers, all or nothing; locating a row by its number; the price items; the
// price labels of a saved bill; the X3 restriction on inserting rows; the tax rate refused.
#include "common/excel_export.h"
#include "common/message_dialogs.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/purchase_roles.h"
#include "purchase/stock_in_window.h"
#include "tests/common/modal_driver.h"
#include "tests/purchase/purchase_shop.h"
#include "tests/support/test_workbook.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Drives the stock-in window through its menu actions and reads the outcome from grid cells and
// from the recorded dialog texts. SetUp gives three goods the own numbers A1 to A3, which the
// workbook cases use as their keys. import() replaces the window's static file chooser and queues
// the answer before it triggers the action, and TearDown puts the chooser back. Cases that expect
// a modal box register its handler first, because the trigger does not return while the box is
// open.
class StockInMenuToolsTest : public PurchaseShopTest {
protected:
    // Holds the workbooks and the broken file of a case; the directory and its contents go with
    // the fixture object.
    QTemporaryDir dir;
    void SetUp() override {
        PurchaseShopTest::SetUp();
        NumberOrdersAndStockIns();
        for (auto [id, self] : {std::pair{"01010001", "A1"}, {"01010002", "A2"}, {"01010003", "A3"}})
            Exec("update aMaterial set SelfDef_No=? where Material_ID=?", {QString::fromLatin1(self), QString::fromLatin1(id)});
    }
    void TearDown() override {
        // The chooser is static, so one left in place would be used by later tests of the same
        // process.
        TInMemo_F::AskImportFile = askImportFile_;
        PurchaseShopTest::TearDown();
    }
    // Initialised when the fixture is built, before a test body can replace the chooser, so it
    // holds the one to restore.
    QString (*askImportFile_)(QWidget*) = TInMemo_F::AskImportFile;
    // Writes the header row itself; callers pass data rows in the order own number, quantity,
    // price.
    QString workbook(const QList<QStringList>& rows, const QString& name = QStringLiteral("bill.xlsx")) {
        return WriteTestWorkbook({QStringLiteral("药品自设编号"), QStringLiteral("入库数量"), QStringLiteral("入库单价")}, rows,
                                 dir.filePath(name));
    }
    void import(TInMemo_F& w, const QString& file) {
        // The chooser is a plain function pointer, which only a lambda without captures converts
        // to, so the path reaches it through a static variable.
        static QString chosen;
        chosen = file;
        TInMemo_F::AskImportFile = [](QWidget*) { return chosen; };
        // Assigning instead of appending drops answers left from an earlier step: the import finds
        // exactly one yes.
        t.dialogs.answers = {IDYES};
        w.NExcelIn->trigger();
    }
    static QString at(TInMemo_F& w, GridRole role, int r) { return w.StringGrid1->Cells(w.col(role), r); }
    // Must be called before the action that opens the box. The text is captured by value because
    // the handler runs after this function has returned.
    static void answerRowNumber(const QString& text) {
        WhenShown<TmyInputQuery_F>([text](TmyInputQuery_F* box) {
            box->eInput->setText(text);
            QTest::keyClick(box->eInput, Qt::Key_Return);
        });
    }
};
}  // namespace

// The sheet's order is kept, not the order of the goods codes: A2 stands first, so row 1 becomes
// 01010002.
TEST_F(StockInMenuToolsTest, AWorkbookFillsTheBillByOwnNumbersWithTextsAsTyped) {
    TInMemo_F w('N');
    w.show();
    w.btnAddClick();
    import(w, workbook({{"A2", "3", "1.5"}, {"A1", "", "2"}, {"A3", "7", ""}}));
    EXPECT_EQ(at(w, iID, 1), "01010002");
    EXPECT_EQ(at(w, iName, 1), "维C片");
    EXPECT_EQ(at(w, iNum, 1), "3");
    EXPECT_EQ(at(w, iUnitPrice, 1), "1.5");
    EXPECT_EQ(at(w, iNum, 2), "1") << "an empty quantity becomes one";
    EXPECT_TRUE(at(w, iUnitPrice, 3).isEmpty()) << "the sheet's price stays, also when empty";
    EXPECT_TRUE(at(w, iID, 4).isEmpty());
    // The import also changes how the grid is labelled: row 0 of this column reads 自设编号, and the
    // setting checked next is on afterwards.
    EXPECT_EQ(w.StringGrid1->Cells(w.col(iBar_No), 0), "自设编号");
    EXPECT_TRUE(SysPara.SelfDef.on());
    w.resize(1000, 700);
    Screenshot(&w, "stock_in_imported");
}

// A1 is known and stands before ZZ9, so an empty row 1 shows that rows matched before the unknown
// number are not kept either.
TEST_F(StockInMenuToolsTest, AnUnknownOwnNumberEmptiesTheGridAndNamesIt) {
    TInMemo_F w('N');
    w.show();
    w.btnAddClick();
    import(w, workbook({{"A1", "1", "1"}, {"ZZ9", "1", "1"}, {"A3", "1", "1"}}));
    EXPECT_TRUE(t.dialogs.texts().last().startsWith("导入失败！因为如下自设编号：\r\nZZ9;，在药品字典中不存在")) << t.dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(at(w, iID, 1).isEmpty()) << "all or nothing";
}

// Calls the import on rows in memory, without file or dialogs. The first row is a title and is not
// counted in the returned number of rows.
TEST_F(StockInMenuToolsTest, FiveEmptyCodesEndTheDataAndTheLimitCutsTheRest) {
    TInMemo_F w('N');
    w.show();
    w.btnAddClick();
    // A single empty code within the data is a row; five in a row end it.
    QList<QStringList> sheet{{"A1", "1", "1"}, {"A2", "1", "1"}, {}, {}, {}, {}, {}, {"A3", "1", "1"}};
    sheet.prepend({"title"});
    // A1 and A2 are counted; the five empty rows end the reading, so A3 behind them is never
    // taken.
    EXPECT_EQ(w.ImportStockInSheet(sheet), 2);
    EXPECT_TRUE(at(w, iID, 3).isEmpty());
    QList<QStringList> many{{"title"}};
    for (int i = 0; i < 3100; ++i) many << QStringList{"A1", "1", "1"};
    // Of 3100 data rows 3000 are taken. The second sheet also starts at row 1 again: appended to
    // the two rows above, it would have reached row 3002.
    EXPECT_EQ(w.ImportStockInSheet(many), 3000);
    EXPECT_EQ(at(w, iID, 3000), "01010001");
    EXPECT_TRUE(at(w, iID, 3001).isEmpty());
}

TEST_F(StockInMenuToolsTest, AFileThatIsNoWorkbookLeavesTheGrid) {
    TInMemo_F w('N');
    w.show();
    w.btnAddClick();
    // A marker that must survive the failed import.
    w.StringGrid1->SetCells(w.col(iID), 1, "01010001");
    QFile bad(dir.filePath("bad.xls"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no workbook at all");
    bad.close();
    import(w, bad.fileName());
    EXPECT_TRUE(t.dialogs.texts().last().startsWith("无法读取Excel文件，未作任何修改！")) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(at(w, iID, 1), "01010001");
}

TEST_F(StockInMenuToolsTest, ARowIsLocatedByItsNumber) {
    TInMemo_F w('N');
    w.show();
    w.btnAddClick();
    // RowCount includes the title row 0, so the last data row is one less.
    const int last = w.StringGrid1->RowCount() - 1;
    const struct {
        QString typed;
        // Empty where no dialog may appear.
        QString message;
        // The current row afterwards; refused input leaves it at 1, where each round starts.
        int row;
    } cases[] = {{"abc", "行号输入错误，只能是数字", 1}, {"0", "行号输入错误，只能是数字", 1}, {"-2", "行号输入错误，只能是数字", 1},
                 {QString::number(last + 1), "超过了最大行号" + QString::number(last), 1}, {"3", "", 3}, {QString::number(last), "", last}};
    for (const auto& c : cases) {
        // Cleared for each case, so that the joined texts hold this case's message alone.
        t.dialogs.shown.clear();
        w.StringGrid1->SetRow(1);
        answerRowNumber(c.typed);
        w.NGoTo->trigger();
        EXPECT_EQ(t.dialogs.texts().join('|'), c.message) << c.typed.toStdString();
        EXPECT_EQ(w.StringGrid1->Row(), c.row) << c.typed.toStdString();
    }
}

TEST_F(StockInMenuToolsTest, ThePriceItemsOfferTheGoodsPricesInThePriceColumnOnly) {
    SysPara.ViewInAgio = QStringLiteral("Y");
    // The 0.9 reappears in the caption of the first price item as [0.9折], beside the 4.5 the item
    // offers.
    Exec("update aMaterial set In_Agio=0.9, Work_Price=4.5, Cost_Price=5 where Material_ID='01010001'");
    TInMemo_F w('N');
    w.show();
    w.btnAddClick();
    w.StringGrid1->SetCells(w.col(iID), 1, "01010001");
    w.StringGrid1->SetCells(w.col(iName), 1, "阿莫西林胶囊");
    w.StringGrid1->SetCells(w.col(iNum), 1, "2");
    w.StringGrid1->SetRow(1);
    w.StringGrid1->SetCol(w.col(iNum));
    // The items are shown or hidden when the menu is about to show, by the column current at that
    // moment, so the signal has to be sent again after the column changes.
    emit w.PopupMenu1->aboutToShow();
    EXPECT_FALSE(w.NWork_Price->isVisible());
    w.StringGrid1->SetCol(w.col(iUnitPrice));
    emit w.PopupMenu1->aboutToShow();
    ASSERT_TRUE(w.NWork_Price->isVisible());
    EXPECT_EQ(w.NWork_Price->text(), "折后进货价：[0.9折] 4.5");
    EXPECT_EQ(w.NCost_Price->text(), "固定进货价：5");
    for (QMenu* menu : {w.PopupMenu1, w.PopupMenu_Act}) {
        // popup() returns at once, unlike exec(), so the open menu can be captured and then closed
        // here.
        menu->popup(w.mapToGlobal(QPoint(100, 100)));
        Screenshot(menu, menu == w.PopupMenu1 ? "stock_in_grid_menu" : "stock_in_act_menu");
        menu->close();
    }
    w.NWork_Price->trigger();
    EXPECT_EQ(at(w, iUnitPrice, 1), "4.5");
    // Taking a price recalculates the amount too: 2 × 4.5 = 9.00.
    EXPECT_EQ(at(w, iAmt, 1), "9.00");
    w.NCost_Price->trigger();
    EXPECT_EQ(at(w, iUnitPrice, 1), "5");
}

TEST_F(StockInMenuToolsTest, PriceLabelsWaitForTheSaveAndInsertsWaitForX3) {
    TInMemo_F w('N');
    w.show();
    w.btnAddClick();
    w.NPrnPriceLabel->trigger();
    EXPECT_EQ(t.dialogs.texts(), QStringList{"请保存后再打印价签"});

    Exec("insert into sGroupPower(Group_ID,Function_ID) values('G9','X3')");
    // The operator changes while the window is already open, so the restriction has to be looked
    // up when the insert is triggered, not when the window is created.
    CurOperator.OperatorID = QStringLiteral("Z1");
    CurOperator.GroupID = QStringLiteral("G9");
    t.dialogs.shown.clear();
    // Kept to show that the refusal leaves the grid's size alone, besides giving its message.
    const int rows = w.StringGrid1->RowCount();
    w.NInsertBefore->trigger();
    EXPECT_EQ(t.dialogs.texts(), QStringList{"禁止修改出库数量时不能插入行"});
    EXPECT_EQ(w.StringGrid1->RowCount(), rows);
}

TEST_F(StockInMenuToolsTest, ATaxRateThatIsNoNumberIsRefusedInItsWords) {
    SysPara.ViewTax = QStringLiteral("Y");
    TInMemo_F w('N');
    w.show();
    w.btnAddClick();
    QTest::keyClick(w.StringGrid1, Qt::Key_Right);   // the grid entered enables 设置
    // setEditText puts free text into the editable box, so a value outside its list can reach the
    // check.
    w.eTax_Rate->setEditText(QStringLiteral("0.1.7"));
    w.btnTax->click();
    EXPECT_EQ(t.dialogs.texts(), QStringList{"税率输入错误！"});
}
