// The repair order queries: the unit's orders under conditions, the commands by the order's
// state, a delete refused or done whole, the picker's bring-back, and the car-care warning.
#include "repair/repair_order_query.h"

#include "common/code_picker.h"
#include "common/result_grid.h"
#include "core/app_setup.h"
#include "core/command_registry.h"
#include "platform/ini_file.h"
#include "repair/repair_histories.h"
#include "repair/repair_orders.h"
#include "tests/repair/repair_shop.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {
// Five orders in unit 1 and one in unit 2. The numbers are kept in the sequence of the add()
// calls, so numbers[0] to numbers[4] belong to 苏B1 to 苏B5 and the tests pick an order by that
// index.
class RepairOrderQuery : public RepairShop {
protected:
    RepairOrderQuery() {
        // 报修 due back in 3 days and marked for care; 已领料 with a requisition; 已结算; another
        // unit's order; one marked for care but due in 12 days; one due tomorrow but not marked.
        add("张三", "苏B1", 12000, "I", "Y", 3);
        add("李四", "苏B2", 8000, "O", "N", 0);
        add("王五", "苏B3", 30000, "S", "N", 0);
        add("赵六", "苏B4", 5000, "I", "Y", 12);
        add("钱七", "苏B5", 5000, "I", "N", 1);
        // Comes after the add() calls, as it needs the number that saving gave to the second
        // order.
        SqlExec(MainDatabase(), "insert into aOutMemo (ComUnit_ID, Order_ID, OutBase_No, RowNo, Fix_No) values ('1', 1, 'LL1', 1, ?)",
                {numbers[1]});
        SqlExec(MainDatabase(), "insert into bCarFix (ComUnit_ID, Fix_ID, Fix_No, Car_No, CurState, UpCar_Date) values "
                                "('2', 1, 'X1', '外单位', 'I', '2025-04-07')");
    }
    void add(const char* owner, const char* plate, double km, const char* state, const char* care, int dueIn) {
        TRepairOrder o;
        o.sendCarMan = QString::fromUtf8(owner), o.carNo = QString::fromUtf8(plate), o.carKM = km;
        o.clientTypeID = QStringLiteral("01"), o.upCarDate = QDate(2025, 4, 7), o.isCareWarn = QLatin1String(care);
        o.returnDate = QDate(2025, 4, 7).addDays(dueIn);
        // Two service lines per order make ten in all; the row counts 10 and 8 in the tests rest
        // on this.
        o.lines = {{1, QStringLiteral("FW100001"), QStringLiteral("更换机油"), {}, {}, {}, {}, {}, 80},
                   {2, QStringLiteral("FW100002"), QStringLiteral("四轮定位"), {}, {}, {}, {}, {}, 120}};
        SaveNewRepairOrder(o, QStringLiteral("私家车"), QDate(2025, 4, 7), QStringLiteral("王师傅"));
        // The order is saved as new and its state set directly afterwards. The update names Fix_ID
        // alone, so the order of unit 2 is inserted after the last add().
        SqlExec(MainDatabase(), "update bCarFix set CurState=? where Fix_ID=?", {QLatin1String(state), o.fixID});
        numbers << o.fixNo;
    }
    static QStringList column(TQueryWindow& q, const char* field) {
        QStringList out;
        const TResultModel* m = q.dxDBGrid1->Model();
        for (int r = 0; r < m->rowCount(); ++r) out << m->Text(r, m->FieldIndex(QLatin1String(field)));
        // Sorted, so comparisons do not depend on the grid's row order. Two columns read this way
        // do not line up: 已结算 sorts before 报修, although 苏B1, the first plate, is the one in 报修.
        out.sort();
        return out;
    }
    static void focusOn(TQueryWindow& q, const QString& fixNo) { q.dxDBGrid1->LocateRow(QStringLiteral("Fix_No"), fixNo); }
    QStringList numbers;
};
}  // namespace

TEST_F(RepairOrderQuery, ListsTheUnitsOrdersUnderNumericConditionsAndShowAllKeepsTheUnit) {
    TCarFixQry_F q;
    q.show();
    q.cbDate->setChecked(false);
    q.eField->setCurrentIndex(q.eField->findText(QStringLiteral("行驶里程")));
    // In Qt setCurrentIndex does not emit activated, the signal of a user's choice, so the handler
    // is called by hand. It presets the comparison for a numeric field, checked next.
    q.eFieldClick();
    EXPECT_EQ(q.eCondition->currentText(), QStringLiteral(" >="));
    // 12000 and 30000 pass; 8000 and the two orders at 5000 fall out.
    q.eInt->setText(QStringLiteral("10000"));
    q.bAppend->click();
    EXPECT_EQ(column(q, "Car_No"), (QStringList{"苏B1", "苏B3"}));
    EXPECT_EQ(column(q, "CurState"), (QStringList{"已结算", "报修"}));
    q.dxDBGrid1->NViewAllRec->trigger();
    EXPECT_EQ(column(q, "Car_No").size(), 5) << "显示所有记录 drops the conditions, never the unit";
    Shot(&q, "repair_order_query");
}

TEST_F(RepairOrderQuery, CommandsFollowTheStateAndADeleteIsRefusedOrRemovesTheWholeOrder) {
    TCarFixQry_F q;
    q.show();
    q.cbDate->setChecked(false);
    q.bAppend->click();
    // The first member is an index into numbers: 0 is 报修, 1 已领料, 2 已结算. Deleting is open in the
    // first state alone, NOutInfor in the other two and NSettle in the last.
    const struct {
        int order;
        bool del, outInfo, settle;
        const char* refusal;
    } cases[] = {
        {0, true, false, false, nullptr},
        {1, false, true, false, "此报修单已被出库表使用，不能删除！"},
        {2, false, true, true, "此报修单已结算，不能删除！"},
    };
    for (const auto& c : cases) {
        focusOn(q, numbers[c.order]);
        // Called by hand after the row is located, since the checks below read the commands and
        // the service lines of that order.
        q.LoadDetail();
        EXPECT_EQ(q.btnDel->isEnabled(), c.del) << c.order;
        EXPECT_EQ(q.NOutInfor->isEnabled(), c.outInfo) << c.order;
        EXPECT_EQ(q.NSettle->isEnabled(), c.settle) << c.order;
        EXPECT_EQ(q.dxDBGrid2->RecordCount(), 2) << c.order;
        if (!c.refusal) continue;
        // The button is off in these states; the refusal stands whoever reaches the command.
        EXPECT_EQ(RepairOrderDeleteRefusal(numbers[c.order]), QString::fromUtf8(c.refusal));
    }
    focusOn(q, numbers[0]);
    t.dialogs.answers = {IDYES};
    q.btnDel->click();
    EXPECT_EQ(value("select count(*) from bCarFix where Fix_No=?", {numbers[0]}), QStringLiteral("0"));
    // Ten lines less the two of the deleted order.
    EXPECT_EQ(value("select count(*) from bCarSubFix where ComUnit_ID='1'"), QStringLiteral("8"));
    EXPECT_FALSE(column(q, "Fix_No").contains(numbers[0]));
}

TEST_F(RepairOrderQuery, TheLineQueryDeletesTheWholeOrderOfARow) {
    TCarMemoQry_F q;
    q.show();
    q.cbDate->setChecked(false);
    q.bAppend->click();
    // This list has one row per service line, so five orders give ten rows. Deleting acts on the
    // order of the focused row: both its rows go and eight remain.
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 10);
    q.dxDBGrid1->LocateRow(QStringLiteral("Fix_No"), numbers[3]);
    q.UpdateActions();
    ASSERT_TRUE(q.btnDel->isEnabled());
    t.dialogs.answers = {IDYES};
    q.btnDel->click();
    EXPECT_EQ(value("select count(*) from bCarSubFix a join bCarFix b on b.Fix_ID=a.Fix_ID and b.ComUnit_ID=a.ComUnit_ID "
                    "where b.Fix_No=?", {numbers[3]}),
              QStringLiteral("0"));
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 8);
    Shot(&q, "repair_line_query");
}

TEST_F(RepairOrderQuery, TheCareWarningListsTheMarkedOrdersDueInTheDaysAndRemembersThem) {
    WindowRole role;
    // The name in the role turns the same window class into the care warning, which is filled on
    // opening without a query click.
    role.regName = QStringLiteral("CarFixQryWarn_F");
    role.warnDays = 15;
    TCarFixQry_F w(role);
    w.show();
    // Within 15 days fall 苏B1, due in 3, and 苏B4, due in 12; 苏B5 is due in 1 but not marked. With
    // 10 days 苏B4 drops out, and with 0 nothing is left, as no marked order is due on the day
    // itself.
    EXPECT_EQ(column(w, "Car_No"), (QStringList{"苏B1", "苏B4"}));
    w.eMaxDays->setValue(10);
    w.btnWarnOK->click();
    EXPECT_EQ(column(w, "Car_No"), QStringList{"苏B1"});
    EXPECT_EQ(SysPara.CarCareDays.text, QStringLiteral("10"));
    EXPECT_EQ(TIniFile(AppSetup.AppPath + QStringLiteral("APara.ini")).ReadString(QStringLiteral("LocalPara"), QStringLiteral("CarCareDays"), QString()),
              QStringLiteral("10"));
    w.eMaxDays->setValue(0);
    w.btnWarnOK->click();
    EXPECT_TRUE(column(w, "Car_No").isEmpty());
    w.resize(1000, 500);
    Shot(&w, "repair_care_warning");
}

TEST_F(RepairOrderQuery, ThePickerBringsBackAnOrderTheCallerMayStillUse) {
    // 'O' takes an order still in 报修 and turns down one already 已领料; 'S' takes 已领料 and turns down
    // 已结算. A new window per case gets its mode before it is shown.
    const struct {
        char mode;
        int order;
        bool offered;
    } cases[] = {{'O', 0, true}, {'O', 1, false}, {'S', 1, true}, {'S', 2, false}};
    for (const auto& c : cases) {
        TCarFixQry_F q;
        q.PickMode = c.mode;
        q.btnGetCarInfor->show();
        q.show();
        q.cbDate->setChecked(false);
        q.bAppend->click();
        focusOn(q, numbers[c.order]);
        q.UpdateActions();
        EXPECT_EQ(q.btnGetCarInfor->isEnabled(), c.offered) << c.mode << c.order;
    }
    // Declared before the window, because the connected lambda writes to it by reference and must
    // not outlast it.
    QString chosen;
    TCarFixQry_F q;
    QObject::connect(&q, &TCarFixQry_F::BroughtBack, [&](const QString& no) { chosen = no; });
    q.show();
    q.cbDate->setChecked(false);
    q.bAppend->click();
    focusOn(q, numbers[0]);
    q.UpdateActions();
    t.dialogs.answers = {IDYES};
    q.btnGetCarInfor->click();
    EXPECT_EQ(chosen, numbers[0]);
    EXPECT_TRUE(Messages().join('|').contains(QStringLiteral("确实要将 苏B1 的信息带回出库界面吗？")));
}

// The care warning shows the columns a call back needs, the car's colour among them, which the
// order query keeps hidden.
TEST_F(RepairOrderQuery, TheCareWarningShowsTheCarsColourTheQueryHides) {
    // Both sides of the comparison are sorted, so it fixes the exact set of captions but not their
    // sequence.
    const auto shown = [](TCarFixQry_F& q) {
        QStringList captions;
        for (int c : q.dxDBGrid1->VisibleColumnsInOrder()) captions << q.dxDBGrid1->Model()->Caption(c);
        captions.sort();
        return captions;
    };
    WindowRole role;
    role.regName = QStringLiteral("CarFixQryWarn_F");
    role.warnDays = 15;
    TCarFixQry_F warning(role);
    warning.show();
    QStringList expected{"报修单号", "年累计号", "客户类别", "客户编号", "车型", "车牌号", "车颜色", "行驶里程", "联系电话", "手机", "回厂日期", "保养预警", "说明"};
    expected.sort();
    EXPECT_EQ(shown(warning), expected);
    warning.resize(1000, 500);
    Shot(&warning, "repair_care_warning_colour");

    TCarFixQry_F query{WindowRole{}};
    query.show();
    query.RunQuery();
    EXPECT_FALSE(shown(query).contains(QStringLiteral("车颜色")));
}

// A service item's repair history lists the unit's orders it stood on, with their cars.
TEST_F(RepairOrderQuery, AServiceItemsRepairHistoryListsTheUnitsOrdersOfIt) {
    // X1 of unit 2 now has the same service item, so a history without the unit condition would
    // count six rows.
    SqlExec(MainDatabase(), "insert into bCarSubFix (ComUnit_ID, Fix_ID, RowNo, Material_ID) values ('2', 1, 1, 'FW100001')");
    int rows = -1;
    QString title;
    QStringList plates, captions;
    // Set up before the command, which blocks while the picker is open; close() at the end lets it
    // return. If no picker appears, rows stays -1 and the count check fails.
    OnModal([&](QWidget* top) {
        auto* picker = qobject_cast<TPopCode_F*>(top);
        ASSERT_NE(picker, nullptr);
        const TResultModel* m = picker->DBGrid_Code->Model();
        rows = m->rowCount();
        title = picker->windowTitle();
        for (int r = 0; r < rows; ++r) plates << m->Text(r, m->FieldIndex(QStringLiteral("Car_No")));
        for (int c : picker->DBGrid_Code->VisibleColumnsInOrder()) captions << m->Caption(c);
        picker->close();
    });
    RunCommand<void(const QString&, const QString&)>(QStringLiteral("ShowCarFixHistory"), QStringLiteral("FW100001"), QStringLiteral("更换机油"));
    EXPECT_EQ(rows, 5) << "the other unit's order stays out";
    plates.sort();
    EXPECT_EQ(plates, (QStringList{"苏B1", "苏B2", "苏B3", "苏B4", "苏B5"}));
    EXPECT_TRUE(title.contains(QStringLiteral("FW100001 更换机油 报修历史"))) << title.toStdString();
    // Unlike the plates these are not sorted, so the sequence of the columns counts too.
    EXPECT_EQ(captions, (QStringList{"编号", "报修单号", "所在单位", "简码", "客户编号", "客 户", "报修日期", "车型", "车牌号", "联系电话"}));

    // An empty item code leads to the message instead of a picker. Messages() holds this one text,
    // so the run above showed none.
    ShowCarFixHistory(QString(), QString());
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("请选择配件已存在的行！")});
}
