// The repair order window driven by keys: a new order numbered by the unit's format or the
// rental rule, the checks before a save, a change that drops a service row, and the accessory
// marks read back.
#include "repair/repair_order_window.h"

#include "common/button_edit.h"
#include "common/document_reopeners.h"
#include "common/string_grid.h"
#include "tests/repair/repair_shop.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {
using W = TCarFix_F;

class RepairOrderWindow : public RepairShop {
protected:
    // A new order with its required fields typed, one service row per name.
    static void fillOrder(W& w, const QString& typeID, const QString& owner, const QStringList& items) {
        // Leaves the order typed but unsaved, so a test can spoil or save it next. The button
        // comes first, as it starts the new record that the fields belong to.
        QTest::mouseClick(w.btnAdd, Qt::LeftButton);
        w.eClientType_ID->setText(typeID);
        w.eSendCar_Man->setFocus();
        type(w.eSendCar_Man, owner);
        // Return ends the owner's entry and lets the window react, such as taking the name over
        // into eCarCom_Name; the fields after it are set directly.
        key(w.eSendCar_Man, Qt::Key_Return);
        w.eCar_Type->setText(QStringLiteral("桑塔纳"));
        w.eCar_No->setText(QStringLiteral("苏B12345"));
        w.eMobile->setText(QStringLiteral("13900001111"));
        int row = 1;
        for (const QString& item : items) {
            w.StringGrid1->setFocus();
            // setCurrentCell counts service rows from 0, while Cells, Row and RowCount include the
            // heading: the first service row is 0 here and 1 in cellAt.
            w.StringGrid1->setCurrentCell(row - 1, 1);   // 维修项目
            TypeText(w.StringGrid1, item);
            key(w.StringGrid1, Qt::Key_Return);
            ++row;
        }
    }
    static QString cellAt(W& w, int col, int row) { return w.StringGrid1->Cells(col, row).trimmed(); }
};
}  // namespace

TEST_F(RepairOrderWindow, NewOrdersTakeTheUnitsNumberOrTheRentalRule) {
    W w;
    w.show();
    fillOrder(w, "01", QStringLiteral("张三"), {QStringLiteral("机油"), QStringLiteral("补胎'快修")});
    EXPECT_EQ(w.eFix_No->text(), QStringLiteral("WX250407001"));   // the preview
    EXPECT_EQ(w.eCarCom_Name->text(), QStringLiteral("张三"));      // the owner's name is the unit
    EXPECT_EQ(cellAt(w, 2, 1), QStringLiteral("更换机油"));          // found by part of its name
    EXPECT_EQ(cellAt(w, 3, 1), QStringLiteral("更换机油"));
    key(w.StringGrid1, Qt::Key_F5);
    // Fatal, because the queries below look the order up by SavedNo. The number saved must equal
    // the one previewed.
    ASSERT_EQ(w.SavedNo, QStringLiteral("WX250407001")) << Messages().join('|').toStdString();
    EXPECT_EQ(value("select FixYear_No || '|' || CurState || '|' || Car_No || '|' || Input_Man from V_bCarFix where Fix_No=?",
                    {w.SavedNo}),
              QStringLiteral("25-000001|报修|苏B12345|王师傅"));
    // A typed item that is no service yet becomes one, its quote kept.
    EXPECT_EQ(value("select list(Material_Name || ':' || RowNo, ',') from V_bCarSubFix where Fix_No=?", {w.SavedNo}),
              QStringLiteral("更换机油:1,补胎'快修:2"));
    EXPECT_EQ(value("select Tel from bCarFix where Fix_No=?", {w.SavedNo}), QStringLiteral("13900001111"));   // the mobile stands in
    // Just the owner's name was typed, yet the order is saved with a client id.
    EXPECT_FALSE(value("select Client_IDF from bCarFix where Fix_No=?", {w.SavedNo}).isEmpty());
    // The window starts the next order at once, with the client type of the saved one.
    EXPECT_EQ(w.ActionCode, 'A');
    EXPECT_EQ(w.eClientType_ID->text(), QStringLiteral("01"));
    w.resize(1000, 700);
    Shot(&w, "repair_order");

    // The client type decides the numbering, so changing it in the new order replaces the preview:
    // 租, then 2504 for year and month, then 0001.
    w.eClientType_ID->setText(QStringLiteral("10"));
    EXPECT_EQ(w.eFix_No->text(), QStringLiteral("租2504-0001"));
    fillOrder(w, "10", QStringLiteral("李四"), {QStringLiteral("定位")});
    key(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(w.SavedNo, QStringLiteral("租2504-0001"));
    // The yearly number runs on from 25-000001 across both numbering rules.
    EXPECT_EQ(value("select FixYear_No from bCarFix where Fix_No=?", {w.SavedNo}), QStringLiteral("25-000002"));
}

TEST_F(RepairOrderWindow, ChecksStopTheSaveAndKeepTheEntries) {
    // Each case starts from an order with its required fields filled and spoils one thing in it,
    // so the expected message can be put down to that change.
    const struct {
        const char* what;
        std::function<void(W&)> spoil;
        const char* message;
    } cases[] = {
        {"plate", [](W& w) { w.eCar_No->clear(); }, "车牌号不能为空！"},
        {"phones", [](W& w) { w.eMobile->clear(); w.eTel->clear(); }, "电话/手机不能为空！"},
        {"same item twice",
         [](W& w) {
             // Index 2 is the third service row. fillOrder filled the first and the second stays
             // empty, so the message must name rows 1 and 3, counting the empty one.
             w.StringGrid1->setCurrentCell(2, 1);
             TypeText(w.StringGrid1, QStringLiteral("更换机油"));
         },
         "第1行和3行的维修项目重复，\r\n均为更换机油"},
        {"fee too large",
         [](W& w) {
             w.StringGrid1->setCurrentCell(0, 4);
             TypeText(w.StringGrid1, QStringLiteral("99999999999999"));
         },
         "费用录入错误！"},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        W w;
        w.show();
        fillOrder(w, "01", QStringLiteral("张三"), {QStringLiteral("机油")});
        c.spoil(w);
        key(w.StringGrid1, Qt::Key_F5);
        EXPECT_TRUE(Messages().join('|').contains(QString::fromUtf8(c.message))) << c.what << ": " << Messages().join('|').toStdString();
        // A stopped save writes nothing, and the window stays in add mode with btnOK enabled, so
        // the entry can be corrected and saved again.
        EXPECT_EQ(value("select count(*) from bCarFix"), QStringLiteral("0")) << c.what;
        EXPECT_EQ(w.ActionCode, 'A') << c.what;
        EXPECT_TRUE(w.btnOK->isEnabled()) << c.what;
    }
}

TEST_F(RepairOrderWindow, AChangeDropsARemovedRowAndFollowsTheOwnerIntoTheRequisition) {
    TRepairOrder o;
    o.sendCarMan = QStringLiteral("张三"), o.carComName = QStringLiteral("张三"), o.carType = QStringLiteral("桑塔纳");
    o.carNo = QStringLiteral("苏B1"), o.tel = QStringLiteral("1"), o.clientTypeID = QStringLiteral("01");
    o.upCarDate = QDate(2025, 4, 7);
    // One character per accessory from the first on: 1100 ticks the first two. Boxes past the end
    // of the text, such as index 33, stay unticked.
    o.followSlave = QStringLiteral("1100");
    o.lines = {{1, QStringLiteral("FW100001"), QStringLiteral("更换机油"), QStringLiteral("换油"), QStringLiteral("小王"), {}, {}, {}, 80},
               {2, QStringLiteral("FW100002"), QStringLiteral("四轮定位"), QStringLiteral("定位"), QStringLiteral("小王"), {}, QStringLiteral("Y"), {}, 120}};
    SaveNewRepairOrder(o, QStringLiteral("私家车"), QDate(2025, 4, 7), QStringLiteral("王师傅"));
    // The requisition starts with the plate 'old' and no client, so the values found there after
    // the save were carried over from the order.
    SqlExec(MainDatabase(), "insert into aOutMemo (ComUnit_ID, Order_ID, OutBase_No, RowNo, Fix_No, Car_No) values ('1', 1, 'LL1', 1, ?, 'old')", {o.fixNo});
    SqlExec(MainDatabase(), "update bCarFix set CurState='O' where Fix_No=?", {o.fixNo});

    auto* w = new W;
    ASSERT_TRUE(w->LoadOrder(o.fixNo, 'E'));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("修改报修单"));
    EXPECT_EQ(w->eCurState->text(), QStringLiteral("已领料"));
    // The sum of the two line fees, 80 and 120.
    EXPECT_EQ(w->eWork_Fee->text(), QStringLiteral("200.00"));
    EXPECT_TRUE(w->FollowChecks[0]->isChecked() && w->FollowChecks[1]->isChecked());
    EXPECT_FALSE(w->FollowChecks[2]->isChecked() || w->FollowChecks[33]->isChecked());
    w->show();
    w->StringGrid1->setCurrentCell(0, 1);
    w->btnDelete->setEnabled(true);
    t.dialogs.answers = {IDYES};
    // Alt+Delete removes the current row, here the first, 更换机油, once the question is answered with
    // IDYES; after the save FW100002 is the one line left.
    QTest::keyClick(w->StringGrid1, Qt::Key_Delete, Qt::AltModifier);
    w->eSendCar_Man->setText(QStringLiteral("张三丰"));
    w->eCar_No->setText(QStringLiteral("苏B2"));
    key(w->StringGrid1, Qt::Key_F5);
    EXPECT_EQ(value("select list(Material_ID) from bCarSubFix where Fix_ID=?", {o.fixID}), QStringLiteral("FW100002"));
    EXPECT_EQ(value("select Car_No from aOutMemo where OutBase_No='LL1'"), QStringLiteral("苏B2"));
    EXPECT_EQ(value("select Client_ID2 from aOutMemo where OutBase_No='LL1'"),
              value("select Client_IDF from bCarFix where Fix_ID=?", {o.fixID}));
    // Changing owner and plate must leave the order number and the state as they were.
    EXPECT_EQ(value("select Fix_No || CurState from bCarFix where Fix_ID=?", {o.fixID}), o.fixNo + QStringLiteral("O"));
    EXPECT_TRUE(DBVarObj->DataChanged);
}

TEST_F(RepairOrderWindow, DeletingIsRefusedOnceARequisitionOrSettlementUsesTheOrder) {
    TRepairOrder o;
    o.clientTypeID = QStringLiteral("01"), o.upCarDate = QDate(2025, 4, 7);
    SaveNewRepairOrder(o, QStringLiteral("私家车"), QDate(2025, 4, 7), QStringLiteral("王师傅"));
    // No refusal is an empty text; in Qt a null QString compares equal to an empty one.
    EXPECT_EQ(RepairOrderDeleteRefusal(o.fixNo), QString());
    SqlExec(MainDatabase(), "insert into aOutMemo (ComUnit_ID, Order_ID, OutBase_No, RowNo, Fix_No) values ('1', 1, 'LL1', 1, ?)", {o.fixNo});
    EXPECT_EQ(RepairOrderDeleteRefusal(o.fixNo), QStringLiteral("此报修单已被出库表使用，不能删除！"));
    // The requisition row is still there, so both reasons hold now, and settlement takes
    // precedence in the answer.
    SqlExec(MainDatabase(), "update bCarFix set CurState='S'");
    EXPECT_EQ(RepairOrderDeleteRefusal(o.fixNo), QStringLiteral("此报修单已结算，不能删除！"));
    SqlExec(MainDatabase(), "delete from aOutMemo");
    SqlExec(MainDatabase(), "update bCarFix set CurState='I'");
    // Both obstacles are taken away first. The refusal goes by the order number, the delete by
    // Fix_ID.
    DeleteRepairOrder(o.fixID);
    EXPECT_EQ(value("select count(*) from bCarFix"), QStringLiteral("0"));
}

TEST(RepairAccessories, AShortTextTicksOnlyWhatItCovers) {
    EXPECT_EQ(AccessoryNames().size(), 34);
    // Positions count from 1: in 101 the third is ticked and the second is not. The fourth lies
    // past the end and counts as unticked.
    EXPECT_TRUE(AccessoryTicked(QStringLiteral("101"), 3));
    EXPECT_FALSE(AccessoryTicked(QStringLiteral("101"), 2));
    EXPECT_FALSE(AccessoryTicked(QStringLiteral("101"), 4));
    EXPECT_EQ(FollowSlaveText({true, false, true}), QStringLiteral("101"));
}

// A new order starts under the hint 新建记录 with four service rows, and Enter at the end of the
// last row adds one.
TEST_F(RepairOrderWindow, ANewOrderStartsWithFourRowsAndGrowsFromTheLast) {
    W w;
    w.show();
    QTest::mouseClick(w.btnAdd, Qt::LeftButton);
    EXPECT_EQ(w.pOprHint->text(), QStringLiteral("新建记录"));
    // Four service rows and the heading.
    EXPECT_EQ(w.StringGrid1->RowCount(), 5);
    w.StringGrid1->setFocus();
    // Index 3 is the fourth service row. Return there appends a row and moves on to it: RowCount
    // goes from 5 to 6, and Row, which counts the heading as 0, becomes 5.
    w.StringGrid1->setCurrentCell(3, 7);   // the last row's 是否委托施工
    key(w.StringGrid1, Qt::Key_Return);
    EXPECT_EQ(w.StringGrid1->RowCount(), 6);
    EXPECT_EQ(w.StringGrid1->Row(), 5);
}
