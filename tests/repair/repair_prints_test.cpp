// The repair order's four printed styles and the vehicle order on their pages: the car or truck
// entrust form by the client type, the accessory marks, the fee column and its sum, the outside
// work rows, and the vehicle order's total in capitals.
#include "repair/repair_prints.h"

#include "layouts/engine/page_store.h"
#include "repair/repair_orders.h"
#include "tests/gsp/page_image.h"
#include "tests/repair/page_overlaps.h"
#include "tests/repair/repair_shop.h"

namespace {
// Each test follows the same path: order() saves a repair order in the database that RepairShop
// prepared, a Build...Print call makes the report from the saved rows, and texts() runs it and
// hands back what was printed. The vehicle order test inserts its own row instead.
class RepairPrints : public RepairShop {
protected:
    // The unit name set here is what the tests expect at the head of the titles. RepairShop
    // creates client types 01 and 10 only, so 20, the one the truck form is tested with, has to be
    // added before an order can use it.
    RepairPrints() {
        DBVarObj->CurComUnitName = QStringLiteral("顺达汽修");
        SqlExec(MainDatabase(), "update or insert into cClientType (ClientType_ID, ClientType_Name) values ('20', ?) matching (ClientType_ID)",
                {QStringLiteral("社会大车")});
    }
    // The number returned is the one SaveNewRepairOrder leaves in o, since fixNo is not set here;
    // it is read only after the save.
    QString order(const char* type, const char* follow) {
        TRepairOrder o;
        o.sendCarMan = QStringLiteral("张三"), o.carComName = QStringLiteral("张三运输"), o.carNo = QStringLiteral("苏B12345");
        o.carType = QStringLiteral("解放J6"), o.clientTypeID = QLatin1String(type), o.upCarDate = QDate(2025, 4, 7);
        o.followSlave = QLatin1String(follow), o.carKM = 123456, o.innerFace = QStringLiteral("左前门划痕");
        // The values are positional, so a field inserted into the line's type would shift them.
        // The seventh value is Y on the second line only, which makes it the one row of the
        // outside work print. The last values are the fees, 1250 + 12000 = 13250, the sum the
        // truck form must show.
        o.lines = {{1, QStringLiteral("FW100001"), QStringLiteral("更换机油"), QStringLiteral("换油"), QStringLiteral("小王"), {}, {}, {}, 1250},
                   {2, QStringLiteral("FW100002"), QStringLiteral("四轮定位"), QStringLiteral("定位"), QStringLiteral("小李"), {}, QStringLiteral("Y"), {}, 12000}};
        SaveNewRepairOrder(o, QString(), QDate(2025, 4, 7), QStringLiteral("王师傅"));
        return o.fixNo;
    }
    // The print is taken by reference so that the caller keeps it and can look up report items
    // after the run. The list holds the texts of all pages, and contains() on it matches a whole
    // printed text, never part of one.
    static QStringList texts(std::unique_ptr<TRepairPrint>& p, const QString& image) {
        EXPECT_NE(p, nullptr);
        if (!p) return {};
        const TPageStore pages = p->report.run();
        SavePageImage(pages, image);
        QStringList all;
        for (int i = 0; i < pages.pageCount(); ++i) all << pages.pageTexts(i);
        return all;
    }
};
}  // namespace

TEST_F(RepairPrints, TheEntrustFormIsTheTrucksForALargeVehicleTypeAndMarksTheAccessories) {
    const QString car = order("01", "1100");
    // The options are heading, tail, fee column and continuous paper, in that order. The heading
    // is empty here, yet the form still prints its own title after the unit's name.
    auto p = BuildRepairOrderPrint(TFixStyle::EntrustForm, QString(), car, {QString(), QString(), false, false});
    const QStringList t = texts(p, "repair_entrust_car");
    EXPECT_TRUE(t.contains(QStringLiteral("顺达汽修(机动车维修委托书)")));
    QString marks;
    // Follow string 1100 gives O, O, X, X for the first four boxes; the thirty beyond its end
    // count as absent too, hence two O and 32 X.
    for (int i = 1; i <= 34; ++i) marks += p->report.at(QStringLiteral("lCheckBox%1").arg(i)).text;
    EXPECT_EQ(marks, QStringLiteral("OO") + QString(32, QLatin1Char('X')));
    EXPECT_FALSE(t.contains(QStringLiteral("维修费")));   // no fee column without 打印维修费
    EXPECT_TRUE(t.contains(QStringLiteral("左前门划痕")));

    const QString truck = order("20", "");
    auto d = BuildRepairOrderPrint(TFixStyle::EntrustForm, QString(), truck, {QString(), QString(), true, false});
    const QStringList td = texts(d, "repair_entrust_truck");
    EXPECT_TRUE(td.contains(QStringLiteral("顺达汽修(卡车维修委托书)")));
    // item() is used because the box must be missing from the truck form, and a null result is the
    // answer expected.
    EXPECT_EQ(d->report.item(QStringLiteral("lCheckBox1")), nullptr);
    // The total is written with a thousands separator, while a row's fee, checked next, has none.
    EXPECT_TRUE(td.contains(QStringLiteral("维修费合计：13,250.00 大写：壹万叁仟贰佰伍拾元整"))) << td.join('|').toStdString();
    EXPECT_TRUE(td.contains(QStringLiteral("1250.00")));
}

TEST_F(RepairPrints, TheOrderAndEntrustStylesCarryTheOrderAndTheOutsideWorkOnlyItsRows) {
    const QString no = order("01", "1");
    auto f = BuildRepairOrderPrint(TFixStyle::Order, QString(), no, {QStringLiteral("报修单"), QStringLiteral("贵重物品请带走"), false, false});
    const QStringList tf = texts(f, "repair_order_form");
    EXPECT_TRUE(tf.contains(QStringLiteral("顺达汽修报修单")));
    // This style prints the service names as one text with a line break between them, so they are
    // matched together.
    EXPECT_TRUE(tf.contains(QStringLiteral("更换机油\n四轮定位"))) << tf.join('|').toStdString();
    EXPECT_TRUE(tf.contains(QStringLiteral("报修单号：") + no));

    auto e = BuildRepairOrderPrint(TFixStyle::Entrust, QString(), no, {QStringLiteral("维修委托书"), QString(), true, true});
    const QStringList te = texts(e, "repair_entrust");
    EXPECT_TRUE(te.contains(QStringLiteral("123,456KM")) || te.contains(QStringLiteral("123456KM"))) << te.join('|').toStdString();
    EXPECT_LE(e->report.pageSizeMm().height(), 2311);

    auto o = BuildRepairOrderPrint(TFixStyle::OutWork, QString(), no, {QStringLiteral("顺达"), QString(), false, false});
    const QStringList to = texts(o, "repair_out_work");
    // Finding this name as a text of its own also rules out a cell that joins both names, so the
    // next check cannot pass merely because they were joined.
    EXPECT_TRUE(to.contains(QStringLiteral("四轮定位")));
    EXPECT_FALSE(to.contains(QStringLiteral("更换机油")));
}

TEST_F(RepairPrints, TheVehicleOrderPrintsItsTotalInCapitalsAndFigures) {
    // The stored total agrees with its parts, 1 x 12000 + 500 = 12500. The pick-up date 1900-01-01
    // is the one that counts as empty, so its label must print with nothing after it.
    SqlExec(MainDatabase(), "insert into bCarPre (ComUnit_ID, CarPre_No, CarPre_Date, Buy_Name, Pre_Num, UnitPrice, Plate_Fee, All_Amt, "
                            "Statement, Pick_Date) values ('1', '2504-001', '2025-04-07', ?, 1, 12000, 500, 12500, ?, '1900-01-01')",
            {QStringLiteral("周八"), QStringLiteral("上牌由购车人自办")});
    auto p = BuildVehicleOrderPrint(QString(), QStringLiteral("2504-001"));
    const QStringList t = texts(p, "vehicle_order");
    EXPECT_TRUE(t.contains(QStringLiteral("壹万贰仟伍佰元整  ￥12,500.00"))) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("提货日期：")));   // an empty date prints none
    EXPECT_TRUE(t.contains(QStringLiteral("顺达汽修车辆订购单")));
}

TEST_F(RepairPrints, TheEntrustRowsReachTheTablesRightEdgeAndItsTailClearsTheSignature) {
    const QString no = order("01", "1");
    for (bool fee : {false, true}) {
        auto e = BuildRepairOrderPrint(TFixStyle::Entrust, QString(), no, {QStringLiteral("维修委托书"), QStringLiteral("提示"), fee, false});
        ASSERT_NE(e, nullptr);
        texts(e, fee ? "repair_entrust_fee" : "repair_entrust_no_fee");
        // 客户名称, 行驶里程 and 车间派工 rows all end where the table does.
        for (const char* last : {"vframe30_1", "vframe48_2", "vframe57_2"}) {
            const TReportItem& cell = e->report.at(QLatin1String(last));
            // Left plus width is the cell's right edge in pixels; dividing turns it into
            // millimetres, so the tolerance here is a hundredth of a millimetre.
            EXPECT_NEAR((cell.left + cell.width) / kPixelsPerMm, 190, 0.01) << last;
        }
        const TReportItem& sign = e->report.at(QStringLiteral("lUserSign"));
        // The tail may touch the signature's lower edge but not start above it; the small
        // allowance, in report units this time, absorbs rounding.
        EXPECT_GE(e->report.at(QStringLiteral("lTail2")).top, sign.top + sign.height - 0.01) << fee;
    }
}

// No printed text runs into another in any style of the repair order, for a car and a truck, on
// sheets or continuous paper, with and without the fee column, under a tail of three lines.
TEST_F(RepairPrints, NoPrintedTextRunsIntoAnotherInAnyStyle) {
    // Two saved orders serve all 32 prints: four styles, two vehicles, two papers, with and
    // without fees.
    const QString car = order("01", "1100"), truck = order("20", "");
    const struct {
        TFixStyle style;
        const char* name;
    } styles[] = {{TFixStyle::Order, "order"}, {TFixStyle::Entrust, "entrust"}, {TFixStyle::EntrustForm, "form"}, {TFixStyle::OutWork, "out"}};
    for (const auto& s : styles)
        for (const QString& no : {car, truck})
            for (bool continuous : {false, true})
                for (bool fee : {false, true}) {
                    const TFixPrintOptions o{QStringLiteral("汽车维修报修单"),
                                             QStringLiteral("请客户核对维修项目，签字确认\n本厂对所修项目保修三个月或五千公里\n以先到者为准"), fee,
                                             continuous};
                    auto p = BuildRepairOrderPrint(s.style, QString(), no, o);
                    ASSERT_NE(p, nullptr) << s.name;
                    const TPageStore pages = p->report.run();
                    // Each combination gets its own image name, for example
                    // repair_overlap_form_truck_roll_fee, so no picture overwrites another and a
                    // failure message points to its page.
                    const QString image = QStringLiteral("repair_overlap_%1_%2%3%4")
                                              .arg(QLatin1String(s.name), no == car ? QStringLiteral("car") : QStringLiteral("truck"),
                                                   continuous ? QStringLiteral("_roll") : QString(), fee ? QStringLiteral("_fee") : QString());
                    SavePageImage(pages, image);
                    EXPECT_TRUE(OverlappingTexts(pages).isEmpty()) << image.toStdString() << "\n" << OverlappingTexts(pages).join(u'\n').toStdString();
                }
}
