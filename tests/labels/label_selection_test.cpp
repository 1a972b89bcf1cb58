// The price-label selection window over a real database: the search, the operator's label
// list, adding, removing, the stock shown and the print of the list.
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "common/result_grid.h"
#include "goods/label_list.h"
#include "goods/label_selection.h"
#include "layouts/engine/page_store.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "tests/common/modal_driver.h"
#include "tests/printing/print_shop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QRadioButton>
#include "common/button_edit.h"
#include "tests/support/failure_shots.h"
#include "tests/support/utf8_text.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct LabelSelection : ::testing::Test {
    PrintShop shop;
    void SetUp() override {
        SysPara.GoodsTitle = u("药品");
        SqlTransaction tx(MainDatabase());
        tx.Exec("insert into cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) values ('01', '西药')");
        for (int i = 1; i <= 5; ++i)
            tx.Exec("insert into aMaterial (Material_ID, Material_Name, Material_BigType, MidType_ID, Material_TinyType, M_Abbr, "
                    "Retail_Price, Use_Flag) values (?, ?, '01', '-', '', ?, ?, 'Y')",
                    {code(i), u("药品") + code(i), i <= 3 ? QStringLiteral("AMX") : QStringLiteral("GC"), 10 + i});
        tx.Exec("insert into aMaterial (Material_ID, Material_Name, Material_BigType, Use_Flag) values ('FW01', '送货服务', 'FW', 'Y')");
        tx.Commit();
    }
    static QStringList column(TResultGrid* grid, const char* field) {
        QStringList out;
        const TResultModel* m = grid->Model();
        for (int r = 0; r < m->rowCount(); ++r) out << m->RawText(r, m->FieldIndex(QString::fromLatin1(field))).trimmed();
        return out;
    }
    static void focus(TResultGrid* grid, const QString& field, const QString& value) { grid->LocateRow(field, value); }
    int lastRow = 0;
    void stock(const QString& goods, double qty) {
        ++lastRow;
        SqlExec(MainDatabase(), "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, In_Num, Unit_Price) "
                                "values ('1', ?, 'RK1', ?, '2024-03-05', ?, ?, 5)",
                {lastRow, lastRow, goods, qty});
    }
};
}  // namespace

// The search lists the goods of the class and abbreviation, never service items; a goods
// already listed is asked about, and Yes lists it a second time under the next number; with
// "不显示已在打印列表的药品" listed goods leave the search.
TEST_F(LabelSelection, AddingAsksForListedGoodsAndNumbersOnward) {
    TPrintLblSel_F w;
    EXPECT_EQ(w.eMaterial_BigType->text(), QStringLiteral("01"));
    EXPECT_EQ(w.eMidType_ID->text(), QStringLiteral("-")) << "three class levels";
    EXPECT_EQ(column(w.dxDBGridSearch, "Material_ID"), QStringList({code(1), code(2), code(3), code(4), code(5)}));
    EXPECT_FALSE(w.btnPrint->isEnabled());
    w.eM_Abbr->setText(QStringLiteral("AMX"));
    EXPECT_EQ(column(w.dxDBGridSearch, "Material_ID"), QStringList({code(1), code(2), code(3)}));

    focus(w.dxDBGridSearch, "Material_ID", code(2));
    w.btnAdd->click();
    EXPECT_TRUE(shop.dialogs.shown.isEmpty());
    const struct {
        int answer;
        QStringList rows;
    } answers[] = {{IDNO, {code(2)}}, {IDYES, {code(2), code(2)}}};
    for (const auto& a : answers) {
        shop.dialogs.shown.clear();
        shop.dialogs.answers = {a.answer};
        focus(w.dxDBGridSearch, "Material_ID", code(2));
        w.btnAdd->click();
        EXPECT_EQ(shop.dialogs.texts(), QStringList({u("此药品已在打印列表了，还要加入吗？")}));
        EXPECT_EQ(column(w.dxDBGridList, "Material_ID"), a.rows);
    }
    EXPECT_EQ(column(w.dxDBGridList, "RowNo"), QStringList({"1", "2"}));
    EXPECT_TRUE(w.btnPrint->isEnabled());

    w.cbNotInList->click();
    EXPECT_EQ(column(w.dxDBGridSearch, "Material_ID"), QStringList({code(1), code(3)}));
    focus(w.dxDBGridSearch, "Material_ID", code(1));
    w.btnAdd->click();
    EXPECT_EQ(column(w.dxDBGridSearch, "Material_ID"), QStringList({code(3)}));
    EXPECT_EQ(w.dxDBGridSearch->FocusedText(QStringLiteral("Material_ID")), code(3));
    EXPECT_EQ(column(w.dxDBGridList, "RowNo"), QStringList({"1", "2", "3"}));
}

// 全部加入 adds the goods not yet listed after the largest number, without asking about each;
// removing a middle row keeps the others' numbers and stands on the next row; 清空 empties it.
TEST_F(LabelSelection, AddAllRemoveAndClear) {
    TPrintLblSel_F w;
    focus(w.dxDBGridSearch, "Material_ID", code(4));
    w.btnAdd->click();
    shop.dialogs.answers = {IDYES};
    w.btnAddAll->click();
    EXPECT_EQ(shop.dialogs.texts(), QStringList({u("确实要全部加入打印列表吗？")}));
    EXPECT_EQ(column(w.dxDBGridList, "Material_ID"), QStringList({code(4), code(1), code(2), code(3), code(5)}));
    EXPECT_EQ(column(w.dxDBGridList, "RowNo"), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(w.ProgressBar1->isHidden());

    shop.dialogs.shown.clear();
    shop.dialogs.answers = {IDYES};
    focus(w.dxDBGridList, "RowNo", "3");
    w.btnDel->click();
    EXPECT_EQ(shop.dialogs.texts(), QStringList({u("确实要将当前药品从打印列表中删除吗？")}));
    EXPECT_EQ(column(w.dxDBGridList, "RowNo"), QStringList({"1", "2", "4", "5"}));
    EXPECT_EQ(w.dxDBGridList->FocusedText(QStringLiteral("RowNo")), QStringLiteral("4"));
    shop.dialogs.answers = {IDYES};
    w.btnAdd->click();
    EXPECT_EQ(column(w.dxDBGridList, "RowNo").last(), QStringLiteral("6"));

    shop.dialogs.answers = {IDNO};
    w.btnClear->click();
    EXPECT_EQ(w.dxDBGridList->RecordCount(), 5);
    shop.dialogs.answers = {IDYES};
    w.btnClear->click();
    EXPECT_EQ(w.dxDBGridList->RecordCount(), 0);
    EXPECT_FALSE(w.btnDel->isEnabled());
}

// The list belongs to the operator and unit that made it: another operator, or the same one in
// another unit, starts from an empty list and clearing theirs leaves the first list whole.
TEST_F(LabelSelection, EachOperatorAndUnitKeepsAListOfItsOwn) {
    TLabelList mine(QStringLiteral("1"), QStringLiteral("ADMIN"));
    mine.add(code(1));
    mine.add(code(2));
    const struct {
        const char* unit;
        const char* op;
    } others[] = {{"1", "U02"}, {"2", "ADMIN"}};
    for (const auto& o : others) {
        TLabelList theirs(QString::fromLatin1(o.unit), QString::fromLatin1(o.op));
        EXPECT_TRUE(theirs.rowNumbers().isEmpty());
        EXPECT_EQ(theirs.add(code(3)), 1);
        EXPECT_EQ(theirs.rowsOf(code(1)), 0);
        theirs.clear();
    }
    EXPECT_EQ(mine.rowNumbers(), QList<int>({1, 2}));
}

// 显示库存 shows the unit's stock beside each goods (0 in red) without writing it into the goods
// rows; 库存大于0 leaves out the goods without stock.
TEST_F(LabelSelection, ShowingStockReadsItWithoutWritingIt) {
    stock(code(1), 4);
    stock(code(1), 2);
    stock(code(3), 5);
    TPrintLblSel_F w;
    EXPECT_FALSE(w.cbRemain->isVisibleTo(&w));
    w.btnViewRemain->click();
    EXPECT_TRUE(w.cbRemain->isVisibleTo(&w));
    const QStringList stocks = column(w.dxDBGridSearch, "mRemain_Num");
    ASSERT_EQ(stocks.size(), 5);
    EXPECT_DOUBLE_EQ(stocks[0].toDouble(), 6);
    EXPECT_DOUBLE_EQ(stocks[1].toDouble(), 0);
    EXPECT_DOUBLE_EQ(stocks[2].toDouble(), 5);
    const TResultModel* m = w.dxDBGridSearch->Model();
    const int col = m->FieldIndex(QStringLiteral("mRemain_Num"));
    EXPECT_EQ(m->data(m->index(1, col), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(SqlValue(QStringLiteral("select count(*) from aMaterial where mRemain_Num<>0")), QStringLiteral("0"));

    w.cbRemain->click();
    EXPECT_EQ(column(w.dxDBGridSearch, "Material_ID"), QStringList({code(1), code(3)}));
    FailureShot(&w, QStringLiteral("labels-selection"));
}

// 打印价签 opens the print dialog for 价签 over the operator's list in row order.
TEST_F(LabelSelection, PrintingTheListLabelsItsRowsInOrder) {
    TLabelList list = TLabelList::Current();
    for (int i : {3, 1, 3}) list.add(code(i));
    TPrintLblSel_F w;
    QStringList printed;
    WhenShown<TBeginPrint_F>([&printed](TBeginPrint_F* d) {
        EXPECT_EQ(d->Kind(), u("价签"));
        d->eStylePrice->setCurrentText(u("成批彩打"));
        d->rbPrice_Three->setChecked(true);
        KeepBillPages(TPageStore());
        d->btnPrintClick();
        printed = GoodsOnPage(LastBillPages(), 1);
    });
    w.btnPrint->click();
    EXPECT_EQ(printed, QStringList({u("药品G003"), u("药品G001"), u("药品G003")}));
}
