// The stock-in grid's own tools on a fresh embedded database: package splitting in its dialog
// and from the grid menu, and voiding a saved bill by zeroing its quantities.
#include "common/button_edit.h"
#include "common/string_grid.h"
#include "core/mvars.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/purchase_roles.h"
#include "purchase/split_num_dialog.h"
#include "purchase/stock_in_window.h"
#include "tests/common/modal_driver.h"
#include "tests/purchase/grid_keys.h"
#include "tests/purchase/purchase_shop.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
class StockInGridToolsTest : public PurchaseShopTest {
protected:
    void SetUp() override {
        PurchaseShopTest::SetUp();
        NumberOrdersAndStockIns();
    }
    // A saved stock-in of the goods reopened to modify.
    static void reopen(TInMemo_F& w, const QString& no) {
        ASSERT_TRUE(w.LoadDocument('E', no));
        w.show();
        w.StringGrid1->SetRow(1);
    }
    static QString num(TInMemo_F& w, int r) { return w.StringGrid1->Cells(w.col(iNum), r); }
};
}  // namespace

// The dialog converts on every change of the quantity or the factor: in-mode multiplies, any
// other direction divides, a zero or empty factor leaves the result as it was.
TEST_F(StockInGridToolsTest, TheSplitDialogConvertsByTheFactorInBothDirections) {
    const struct {
        char direction;
        const char *factor, *typed, *format, *result;
    } cases[] = {{'I', "10", "2.5", "0.##", "25"},   {'O', "10", "6", "0.##", "0.6"}, {'O', "3", "1", "0.##", "0.33"},
                 {'O', "3", "1", "0.###", "0.333"}, {'I', "0", "4", "0.##", ""},     {'I', "", "4", "0.##", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.direction) + ' ' + c.factor + ' ' + c.typed);
        MVars->QtyFormat = QString::fromLatin1(c.format);   // the quantity decimals of the setting
        TSplitNum_F d;
        d.Direction = c.direction;
        d.ePack_Num->setText(QString::fromLatin1(c.factor));
        d.show();
        QTest::keyClicks(d.eNum1, QString::fromLatin1(c.typed));
        EXPECT_EQ(d.eNum2->text(), QString::fromLatin1(c.result));
    }
    // The factor changed after the quantity recomputes at once; letters never reach the edits.
    TSplitNum_F d;
    d.show();
    QTest::keyClicks(d.eNum1, QStringLiteral("2a"));
    QTest::keyClicks(d.ePack_Num, QStringLiteral("5"));
    EXPECT_EQ(d.eNum1->text(), QStringLiteral("2"));
    EXPECT_EQ(d.eNum2->text(), QStringLiteral("10"));
    d.resize(360, 220);
    Screenshot(&d, "split_num");
}

// 拆零入库 puts the converted quantity into the row after 确定 and nothing after 取消; a goods
// counted in its middle unit is refused.
TEST_F(StockInGridToolsTest, SplittingFromTheGridMenuFillsTheRowsQuantity) {
    SysPara.BreakToTiny = QStringLiteral("Y");
    Exec("update aMaterial set Pack_Num=10, Mid_Unit='盒', Tiny_Unit='片' where Material_ID='01010001'");
    const QString no = SaveStockIn("01010001", 5, 2);
    TInMemo_F w('N');
    reopen(w, no);
    emit w.PopupMenu1->aboutToShow();
    ASSERT_TRUE(w.NSplitNum->isVisible());
    ASSERT_TRUE(w.NSplitNum->isEnabled());
    QString hint, units;
    WhenShown<TSplitNum_F>([&](TSplitNum_F* d) {
        hint = d->eMemoHint->toPlainText();
        units = d->lUnit1->text() + '|' + d->lUnit2->text() + '|' + d->ePack_Num->text();
        QTest::keyClicks(d->eNum1, QStringLiteral("2.5"));
        Screenshot(d, "split_num_in");
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    w.NSplitNum->trigger();
    EXPECT_EQ(num(w, 1), QStringLiteral("25"));
    EXPECT_EQ(units, QStringLiteral("盒 (中单位)| (小单位)|10"));
    EXPECT_TRUE(hint.startsWith(QStringLiteral("1、将中单位\"盒\"拆成小单位\"片\"入库"))) << hint.toStdString();
    WhenShown<TSplitNum_F>([](TSplitNum_F* d) {
        QTest::keyClicks(d->eNum1, QStringLiteral("3"));
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    w.NSplitNum->trigger();
    EXPECT_EQ(num(w, 1), QStringLiteral("25")) << "取消 keeps the row";

    w.StringGrid1->SetCells(w.col(iUnit), 1, QStringLiteral("盒"));
    const qsizetype before = t.dialogs.shown.size();
    w.NSplitNum->trigger();
    EXPECT_EQ(t.dialogs.texts().mid(before), QStringList{"以中单位为计量单位进行核算时，只能进行出库拆零！"});
    w.btnOK->setEnabled(false);
}

// 单据清零/作废 is offered on a saved bill only where stock may go below zero; it zeroes every
// row and the bill changes only when it is saved.
TEST_F(StockInGridToolsTest, ZeroingABillChangesOnlyTheGridUntilItIsSaved) {
    const QString no = SaveStockIn("01010001", 5, 2);
    for (const bool permitOut : {false, true}) {
        SCOPED_TRACE(permitOut);
        SysPara.PermitOut = QString::fromLatin1(permitOut ? "Y" : "N");
        TInMemo_F w('N');
        reopen(w, no);
        emit w.PopupMenu1->aboutToShow();
        EXPECT_EQ(w.NZero->isVisible(), permitOut);
        if (!permitOut) continue;
        t.dialogs.answers << IDYES;
        w.NZero->trigger();
        for (int r = 1; r < w.StringGrid1->RowCount(); ++r) EXPECT_EQ(num(w, r), QStringLiteral("0")) << r;
        EXPECT_EQ(t.dialogs.texts().last(), QStringLiteral("清零完毕，请点击保存按钮进行最后的保存！"));
        EXPECT_EQ(w.eNumSum->text(), QStringLiteral("0"));
        EXPECT_EQ(QueryRows("select In_Num from aAuditor"), QStringList{"5"});
        w.close();
    }
}

// 修改仓库 moves a saved row to another warehouse in the grid only; a new bill does nothing, and
// goods of which part went out keep their warehouse.
TEST_F(StockInGridToolsTest, ChangingARowsWarehouseIsRefusedOnceItsGoodsWentOut) {
    SysPara.MutiStoreIn = QStringLiteral("Y");
    const QString no = SaveStockIn("01010001", 5, 2);
    {
        TInMemo_F fresh('N');
        fresh.show();
        fresh.btnAddClick();
        const qsizetype before = t.dialogs.shown.size();
        fresh.NChangeStore->trigger();
        EXPECT_EQ(t.dialogs.shown.size(), before) << "a new bill has no warehouse to change";
        fresh.close();
    }
    TInMemo_F w('N');
    reopen(w, no);
    emit w.PopupMenu1->aboutToShow();
    EXPECT_TRUE(w.NChangeStore->isVisible());
    EXPECT_TRUE(w.NChangeStore->isEnabled());
    WhenShown<TPopCode_F>([](TPopCode_F* f) { ChoosePickerRow(f, "StorePos_ID", "2"); });
    w.NChangeStore->trigger();
    EXPECT_EQ(w.StringGrid1->Cells(w.col(iStorePos_ID), 1), QStringLiteral("2"));
    EXPECT_EQ(w.StringGrid1->Cells(w.col(iStorePos_Name), 1), QStringLiteral("二号库"));
    EXPECT_EQ(w.eStorePos_ID->text(), QStringLiteral("2"));
    EXPECT_EQ(QueryRows("select StorePos_ID from aAuditor"), QStringList{"1"}) << "written only by the save";

    Exec("update aAuditor set Out_Num=1");
    w.NChangeStore->trigger();
    EXPECT_EQ(t.dialogs.texts().last(), QStringLiteral("此药品已出库，不能修改仓库！\r\n提示：清除其相关出库信息后方可修改"));
    w.btnOK->setEnabled(false);
}
