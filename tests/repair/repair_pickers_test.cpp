// The repair pickers opened by the buttons that ask for them: each lists its own columns,
// searches its own column and offers the unit's rows.
#include "repair/commission_ledger.h"
#include "repair/repair_order_window.h"
#include "repair/repair_orders.h"
#include "repair/vehicle_order_window.h"

#include "common/button_edit.h"
#include "common/code_picker.h"
#include "common/result_grid.h"
#include "tests/common/modal_driver.h"
#include "tests/repair/repair_shop.h"

#include <QLabel>
#include <QPushButton>
#include <functional>

namespace repair_pickers_test {
// Two cars of unit 1: one whose order names its repairman 李工, one whose line names none;
// settlements naming 张工 and 李工 in unit 1 and 外单位工 in unit 2; a vehicle order of each unit.
class RepairPickers : public RepairShop {
protected:
    RepairPickers() {
        for (const auto& [car, fixMan] : {std::pair{"苏B12345", "李工"}, {"苏A00001", ""}}) {
            TRepairOrder o;
            o.clientID = QStringLiteral("gr001");
            o.sendCarMan = QStringLiteral("普通个人客户");
            o.clientTypeID = QStringLiteral("01");
            o.carType = QStringLiteral("桑塔纳");
            o.carNo = QString::fromUtf8(car);
            o.workMan = QStringLiteral("李工");
            o.upCarDate = QDate(2025, 4, 7);
            TRepairLine line;
            line.rowNo = 1;
            line.materialID = QStringLiteral("FW100001");
            line.name = QStringLiteral("更换机油");
            line.fixMan = QString::fromUtf8(fixMan);
            line.workFee = 80;
            o.lines << line;
            SaveNewRepairOrder(o, QStringLiteral("私家车"), QDate(2025, 4, 7), QStringLiteral("王师傅"));
        }
        SqlExec(MainDatabase(), "update bCarSubFix set Fix_Man=null where Fix_Man=''");
        int row = 0;
        for (const auto& [unit, man] : {std::pair{"1", "张工"}, {"1", "李工"}, {"2", "外单位工"}})
            SqlExec(MainDatabase(), "insert into bSettle (ComUnit_ID, Settle_No, RowNo, Fix_Man) values (?, 'XS1', ?, ?)",
                    {QLatin1String(unit), ++row, QString::fromUtf8(man)});
        SqlExec(MainDatabase(), "insert into bCarPre (ComUnit_ID, CarPre_No, CarPre_Date, Buy_Name, Car_Status, Car_Type) "
                                "values ('1', '2504-003', '2025-04-01', ?, ?, 'CRV')",
                {QStringLiteral("周八"), QStringLiteral("红色")});
        SqlExec(MainDatabase(), "insert into bCarPre (ComUnit_ID, CarPre_No, CarPre_Date) values ('2', '2504-020', '2025-04-01')");
    }
};
}  // namespace repair_pickers_test

using repair_pickers_test::RepairPickers;

TEST_F(RepairPickers, EachListsItsColumnsSearchesItsColumnAndOffersTheUnitsRows) {
    const struct {
        const char* button;
        std::function<void()> open;
        QStringList captions;
        const char* searchCaption;
        QStringList listed;   // the first column of the rows
    } cases[] = {
        {"车牌号",
         [] {
             TCarFix_F w;
             w.show();
             QTest::mouseClick(w.btnAdd, Qt::LeftButton);
             QTest::mouseClick(w.eCar_No->Button, Qt::LeftButton);
         },
         {"车牌号", "车 型", "客户类别", "客户编号", "客  户", "所在单位", "类别编号"},
         "车牌号",
         {"苏A00001", "苏B12345"}},
        {"修改",
         [] {
             TCarPre_F w;
             w.show();
             QTest::mouseClick(w.btnModify, Qt::LeftButton);
         },
         {"订车单号", "订车日期", "购车人", "颜色", "车型"},
         "购车人",
         {"2504-003"}},
        // A repairman named only on settlements is offered too, once, also when a line names none.
        {"维修人",
         [] {
             TFixPrize_F w;
             w.show();
             QTest::mouseClick(w.eFix_Man->Button, Qt::LeftButton);
         },
         {"维修人"},
         "维修人",
         {"张工", "李工"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QStringList captions, listed;
        QString search;
        WhenShown<TPopCode_F>([&](TPopCode_F* f) {
            const TResultModel* m = f->DBGrid_Code->Model();
            for (int col : f->DBGrid_Code->VisibleColumnsInOrder()) captions << m->Caption(col);
            for (int r = 0; r < m->rowCount(); ++r) listed << m->RawText(r, 0).trimmed();
            search = f->Label_Code->text();
        });
        c.open();
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(search, QString::fromUtf8(c.searchCaption));
        EXPECT_EQ(listed, c.listed);
    }
}
