// The settlement printed in the four styles of 结算单 from a saved settlement: the work items and
// their subtotal, the parts block, the tax, the amounts with and without the client's rebate,
// the remark's four lines, the sales-out rows standing in for missing settlement rows, and the
// continuous page's cap.
#include "repair/settle_prints.h"

#include "config/config_services.h"
#include "core/prn_infor.h"
#include "core/sys_para.h"
#include "layouts/engine/page_store.h"
#include "printing/print_styles.h"
#include "tests/gsp/page_image.h"
#include "tests/repair/page_overlaps.h"
#include "tests/repair/settle_shop.h"

namespace {
// Saves one small settlement in the fixture's database, builds its print in a chosen style, runs
// the report and looks for the expected texts on the pages. settle() returns the document number
// by which BuildSettlementPrint finds the rows, options() supplies the heading and switches, and
// texts() runs the report and flattens its pages into one list. A test that alters rows or global
// settings does so after saving and before building. The expected sums all rest on the prices in
// settle(), so changing one there changes amounts throughout the tests.
class SettlePrints : public SettleShop {
protected:
    // The unit name set here is joined with the title from options() in headings such as
    // 顺达汽修机动车维修结算单. FW100009 must stay the id under which settle() books its rebate.
    SettlePrints() {
        DBVarObj->CurComUnitName = QStringLiteral("顺达汽修");
        SqlExec(MainDatabase(), "insert into aMaterial (Material_ID, Material_Name, Material_BigType, Use_Flag) values ('FW100009', ?, 'FW', 'Y')",
                {kRebateItem});
        SqlExec(MainDatabase(), "update cComUnit set Post_Addr=?, Tel='0512-6688', Fax='0512-6699' where ComUnit_ID='1'",
                {QStringLiteral("苏州市人民路1号")});
    }
    // Oil change 2 h at 80, wheel alignment 1.5 h at 120, a rebate of 10 and the six parts drawn
    // before at 15; due 280, `received` received.
    QString settle(double received, bool withHours = true) {
        // The oil change is not drawn here, so the requisition holds the part alone; the
        // settlement then joins it under the same number.
        const QString req = Requisition(6, false);
        TSettlement s = Settlement(req);
        TSettleLine oil = Service("FW100001", "更换机油", 80, QStringLiteral("李工"), 10);
        TSettleLine align = Service("FW100002", "四轮定位", 120);
        // The rebate line gets no hours in either case. With hours the two services add up to 3.5,
        // the sum expected in the Gov style.
        oil.workTime = withHours ? 2 : 0, align.workTime = withHours ? 1.5 : 0;
        s.services << oil << align << Service("FW100009", "客户返利", -10);
        // Reads the requisition's saved rows, so it must follow Requisition(). Six pieces against
        // batches of 5 and 8 come back as two lines, 5 and 1, at 6 × 15 = 90 together.
        s.parts = DrawnParts(req, 15);
        s.tax = 13;
        // Five lines on purpose: the fifth is there to prove that the remark is cut after four.
        s.remark = QStringLiteral("三个月后回厂保养\n轮胎气压已调\n刹车片余量一半\n雨刮需换\n第五行不印");
        // 80 + 120 − 10 + 90 = 280; the tax rate adds nothing to it.
        s.due = 280, s.received = received;
        return SaveSettlement(s);
    }
    // Texts come back in page order, and the tests rely on neighbours in that list. The null check
    // is an EXPECT with an early return because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    static QStringList texts(std::unique_ptr<TRepairPrint>& p, const QString& image) {
        EXPECT_NE(p, nullptr);
        if (!p) return {};
        const TPageStore pages = p->report.run();
        SavePageImage(pages, image);
        QStringList all;
        for (int i = 0; i < pages.pageCount(); ++i) all << pages.pageTexts(i);
        return all;
    }
    static TSettlePrintOptions options(bool noRebate = false, bool continuous = false) {
        TSettlePrintOptions o;
        o.title = QStringLiteral("机动车维修结算单");
        o.tail = QStringLiteral("纯正配件、专业维修");
        o.noRebate = noRebate, o.continuous = continuous;
        return o;
    }
};
}  // namespace

TEST_F(SettlePrints, TheFedListsCarryWorkPartsAmountsAndFourRemarkLinesInEachStyle) {
    const QString no = settle(0);
    // Each entry must equal a whole printed text, not a part of one: "200.00" is the work subtotal
    // 80 + 120 and is not satisfied by "应收工费： 200.00". The rebate has no row of its own in these
    // cases, yet lowers the due from 290 to 280 unless noRebate is set.
    const struct {
        TSettleStyle style;
        bool noRebate;
        const char* image;
        std::vector<const char*> shown, absent;
    } cases[] = {
        {TSettleStyle::Detail, false, "settle_detail",
         {"顺达汽修机动车维修结算单", "委托单号：WX250407001", "更换机油", "四轮定位", "200.00", "配  件  明  细", "板蓝根颗粒", "6", "15.00",
          "90.00", "    结  算                   税率：13%", "应收合计： 280.00", "实收合计： 0.00", "说明(提醒):三个月后回厂保养",
          "雨刮需换", "主修工：李工", "制单人签字：小王"},
         {"第五行不印", "客户返利", "应收工费： 200.00"}},
        // Without the rebate the due is the amount before it; nothing received prints 0 throughout.
        {TSettleStyle::Public, true, "settle_public",
         {"机动车维修结算单(机动车维修结算单)", "应收工费： 200.00", "实收工费： 0.00", "应收材料： 90.00", "实收材料： 0.00",
          "应收合计： 290.00", "实收合计： 0.00", "制单：小王", "年累计号：25-000001"},
         {"客户返利"}},
        {TSettleStyle::Gov, false, "settle_gov", {"顺达汽修(机动车维修结算单)", "工 时", "2", "1.5", "3.5", "应收合计： 280.00"}, {}},
        {TSettleStyle::Detail, true, "settle_detail_no_rebate", {"应收合计： 290.00", "实收合计： 0.00"}, {"应收合计： 280.00"}},
        {TSettleStyle::Gov, true, "settle_gov_no_rebate", {"应收工费： 200.00", "应收合计： 290.00", "实收合计： 0.00"}, {"客户返利"}},
    };
    for (const auto& c : cases) {
        auto p = BuildSettlementPrint(c.style, no, options(c.noRebate));
        const QStringList t = texts(p, QLatin1String(c.image));
        for (const char* s : c.shown) EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << c.image << ": " << s << "\n" << t.join('|').toStdString();
        for (const char* s : c.absent) EXPECT_FALSE(t.contains(QString::fromUtf8(s))) << c.image << ": " << s;
        // The subtotal of the work items follows them, the parts heading the parts caption.
        const qsizetype sub = t.indexOf(QStringLiteral("小    计：")), caption = t.indexOf(QStringLiteral("配  件  明  细"));
        // A missing subtotal has index −1, which can never be greater than the other index, so it
        // fails here too.
        EXPECT_GT(sub, t.indexOf(QStringLiteral("四轮定位"))) << c.image;
        EXPECT_GT(caption, sub) << c.image;
        EXPECT_EQ(t.at(caption + 1), QStringLiteral("序号")) << c.image;
    }
}

TEST_F(SettlePrints, WorkItemsWithoutHoursComeFromTheSalesRowsAndAnUnknownNumberPrintsAnEmptyList) {
    // Without hours on any service the print falls back to the sales rows, where the rebate is an
    // ordinary row and lowers the subtotal.
    const QString no = settle(280, false);
    auto p = BuildSettlementPrint(TSettleStyle::Detail, no, options());
    const QStringList t = texts(p, "settle_from_sales");
    EXPECT_TRUE(t.contains(QStringLiteral("更换机油")));
    EXPECT_TRUE(t.contains(QStringLiteral("客户返利")));   // the sales rows keep the rebate unless it is left out
    EXPECT_TRUE(t.contains(QStringLiteral("190.00")));    // 80 + 120 − 10

    // An unknown number still yields a print, not a null pointer; texts() would report the latter.
    auto none = BuildSettlementPrint(TSettleStyle::Public, QStringLiteral("XS9999-99999"), options());
    const QStringList n = texts(none, "settle_none");
    ASSERT_FALSE(n.isEmpty());
    const qsizetype sub = n.indexOf(QStringLiteral("小    计："));
    EXPECT_EQ(n.at(sub + 1), QStringLiteral("0.00")) << n.join('|').toStdString();
    // With a remark, the label and the first line form one text, so the bare label would mean an
    // empty remark had been printed.
    EXPECT_FALSE(n.contains(QStringLiteral("说明(提醒):")));
}

TEST_F(SettlePrints, TheSettlementListLeavesQuantitiesOfServicesOutAndTotalsInCapitals) {
    const QString no = settle(280);
    // Settlement() fills in neither phone nor mileage, so they are put on the sales rows after the
    // save.
    SqlExec(MainDatabase(), "update aOutMemo set Tel='13900001111', Car_KM=45678 where OutBase_No=?", {no});
    auto p = BuildSettlementPrint(TSettleStyle::List, no, options());
    const QStringList t = texts(p, "settle_list");
    // The labour charge here is net of the rebate, 80 + 120 − 10 = 190, and with parts of 90 gives
    // 280. Unlike the Detail style, the list prints the remark as one text with line breaks.
    for (const char* s : {"顺达汽修结算清单", "税率：13%", "联系电话：13900001111", "车牌照号：苏B12345", "维修费：190.00",
                          "总计（含维修费）：贰佰捌拾元整", "280.00", "行驶里程：45678KM", "制单：小王", "说明：三个月后回厂保养\n轮胎气压已调\n刹车片余量一半\n雨刮需换"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.join('|').toStdString();
    // A service row shows its amount alone; a part its quantity and price.
    const qsizetype oil = t.indexOf(QStringLiteral("更换机油"));
    // Stops the test before at() would read beside an index of −1.
    ASSERT_GE(oil, 0);
    EXPECT_EQ(t.at(oil + 1), QStringLiteral("80.00"));
    const qsizetype part = t.indexOf(QStringLiteral("板蓝根颗粒"));
    // The rows of 5 and 1 drawn from two batches print as a single row of 6.
    EXPECT_EQ(t.mid(part + 1, 4).join('|'), QStringLiteral("10g*20袋|6|15.00|90.00"));

    TSettlePrintOptions hidden = options(true);
    hidden.noClientTel = true;
    auto h = BuildSettlementPrint(TSettleStyle::List, no, hidden);
    const QStringList th = texts(h, "settle_list_no_rebate");
    EXPECT_FALSE(th.contains(QStringLiteral("客户返利")));
    EXPECT_TRUE(th.contains(QStringLiteral("维修费：200.00")));
    EXPECT_TRUE(th.contains(QStringLiteral("总计（含维修费）：贰佰玖拾元整")));
    // Matching the bare label proves that the number is gone while its caption stays.
    EXPECT_TRUE(th.contains(QStringLiteral("联系电话：")));
}

// Quantities shown whole: a tax rate with places prints them in the list and the detail.
TEST_F(SettlePrints, ATaxRateKeepsItsPlacesWhileQuantitiesShowWhole) {
    const QString no = settle(280);
    SqlExec(MainDatabase(), "update aOutMemo set Out_Tax=1.5 where OutBase_No=?", {no});
    // With no decimals for quantities, a rate printed in the quantity format would lose the .5 of
    // 1.5. The formats are applied after the setting changes and before the first build.
    SysPara.DigitNumOfNum = QStringLiteral("0");
    ApplyDigitFormats();
    const struct {
        TSettleStyle style;
        const char *image, *shown;
    } cases[] = {{TSettleStyle::List, "settle_list_tax", "税率：1.5%"},
                 {TSettleStyle::Detail, "settle_detail_tax", "    结  算                   税率：1.5%"}};
    for (const auto& c : cases) {
        auto p = BuildSettlementPrint(c.style, no, options());
        const QStringList t = texts(p, QLatin1String(c.image));
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.shown))) << c.image << "\n" << t.join('|').toStdString();
    }
}

TEST_F(SettlePrints, ContinuousPaperFollowsTheRowsUpToTheLongestPageAndTheDialogReachesEveryStyle) {
    const QString no = settle(280);
    for (TSettleStyle style : {TSettleStyle::List, TSettleStyle::Detail, TSettleStyle::Public, TSettleStyle::Gov}) {
        auto p = BuildSettlementPrint(style, no, options(false, true));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->report.run().pageCount(), 1) << int(style);
        // The print is built anew under the lower cap. A height of exactly 120 shows the cap at
        // work only while the content needs more than that, so the settlement must not shrink
        // much.
        PrnInfor.MaxPageLen = 120;
        EXPECT_EQ(BuildSettlementPrint(style, no, options(false, true))->report.pageSizeMm().height(), 120) << int(style);
        // The cap is global: left at 120, it would also bind the next style's one-page check. The
        // check above is an EXPECT, so this line is reached even when it fails.
        PrnInfor.MaxPageLen = 2311;
    }
    // Each style name offered for 结算单 must have a routine registered under exactly that name.
    for (const QString& style : PrintStyles(QStringLiteral("结算单")))
        EXPECT_TRUE(FindStyleRoutine(QStringLiteral("结算单"), style)) << style.toStdString();
}

// No printed text runs into another in any style of the settlement, on sheets or continuous
// paper, with a tail of three lines, with a remark of four lines and without one.
TEST_F(SettlePrints, NoPrintedTextRunsIntoAnotherInAnyStyle) {
    const QString no = settle(280);
    const struct {
        TSettleStyle style;
        const char* name;
    } styles[] = {{TSettleStyle::List, "list"}, {TSettleStyle::Detail, "detail"}, {TSettleStyle::Public, "public"}, {TSettleStyle::Gov, "gov"}};
    // The pass with the remark has to come first, since the update below blanks it in the database
    // for the rest of the test. Two remarks, four styles and two kinds of paper make 16 prints.
    for (bool remark : {true, false}) {
        if (!remark) SqlExec(MainDatabase(), "update bSettle set Settle_Remark='' where Settle_No=?", {no});
        for (const auto& s : styles)
        for (bool continuous : {false, true}) {
            TSettlePrintOptions o = options(false, continuous);
            o.tail = QStringLiteral("纯正配件、专业维修\n本厂对所修项目保修三个月或五千公里，以先到者为准\n客户自带配件不在保修之列，敬请谅解");
            auto p = BuildSettlementPrint(s.style, no, o);
            ASSERT_NE(p, nullptr) << s.name;
            const TPageStore pages = p->report.run();
            // Each combination gets its own image name, such as settle_overlap_gov_roll_plain, so
            // no picture overwrites another.
            const QString image = QStringLiteral("settle_overlap_") + QLatin1String(s.name) + (continuous ? QStringLiteral("_roll") : QString()) +
                                  (remark ? QString() : QStringLiteral("_plain"));
            SavePageImage(pages, image);
            EXPECT_TRUE(OverlappingTexts(pages).isEmpty()) << image.toStdString() << "\n" << OverlappingTexts(pages).join(u'\n').toStdString();
        }
    }
}
