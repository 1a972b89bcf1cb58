// The launcher's rule table: the controls each report shows, by its name and the parameters.
#include "reports/report_options.h"

#include "core/sys_para.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {
using O = TReportOption;

// The order of these rows fixes the order of the words shown() returns, so the expected strings in
// both tests must follow it. An option missing here goes unnoticed by both tests, even when a
// report shows it.
const struct {
    O option;
    const char* name;
} kNames[] = {
    {O::DateRange, "date"}, {O::Classes, "classes"}, {O::MidClass, "mid"}, {O::Goods, "goods"}, {O::FirstGoods, "first"},
    {O::BigClass01, "01"}, {O::Store, "store"}, {O::Client, "client"}, {O::Seller, "seller"}, {O::PrintZero, "zero"},
    {O::NotPrnLessZero, "less"}, {O::NotFW, "fw"}, {O::KuNone, "ku"}, {O::AgentSale, "agent"}, {O::SortOrder, "order"},
    {O::SortDate, "sortdate"}, {O::WorkTime, "shift"}, {O::YearPage, "year"}, {O::YearBoxes, "yearboxes"},
    {O::CostPriceFrom, "cost"}, {O::MonthlyCut, "monthly"}, {O::ViewCurKC, "curkc"}, {O::SelfDefNo, "selfno"},
    {O::ValidWarn, "valid"}, {O::InDateWarn, "indate"}, {O::Hint, "hint"},
};

// The shown controls as words, in the order above.
QString shown(const QString& report) {
    const TReportOptions o = ReportOptions(report);
    QStringList words;
    for (const auto& n : kNames)
        if (o.has(n.option)) words << QLatin1String(n.name);
    return words.join(' ');
}

// SysPara is global: the constructor sets the two words that occur in the report names below, and
// the destructor puts back a default TSysPara, so parameters changed by one test do not reach the
// next.
class ReportOptionsTable : public ::testing::Test {
protected:
    ReportOptionsTable() {
        SysPara.GoodsTitle = QStringLiteral("药品");
        SysPara.SellerTitle = QStringLiteral("业务员");
    }
    ~ReportOptionsTable() override { SysPara = TSysPara(); }
};
}  // namespace

// Whole strings are compared, so a control too many fails just as a missing one does. Only the two
// titles are set here, and no row expects mid, seller or agent; those appear in the next test.
TEST_F(ReportOptionsTable, EachReportShowsTheControlsOfItsRow) {
    const struct {
        const char* report;
        const char* controls;
    } cases[] = {
        {"入库明细表", "date classes store zero shift hint"},
        {"采购退货清单", "date classes store hint"},
        {"采购销售一览表", "date classes store fw hint"},
        {"库存预警", "classes store hint"},
        {"有效期预警", "classes store valid hint"},
        {"入库日期预警", "classes store indate hint"},
        {"库存成本一览表", "classes store zero less cost hint"},
        {"进销存一览表", "date classes goods 01 store fw hint"},
        {"库存历史表", "date classes goods 01 store curkc hint"},
        {"月份库存表", "classes goods 01 store monthly hint"},
        {"库存余额明细表", "date classes goods first store zero hint"},
        {"进销存明细台帐", "date classes goods first store fw hint"},
        {"药品销售排行榜", "date classes store zero fw ku order hint"},
        {"销售业绩表", "date store ku hint"},
        {"销售明细表", "date classes store client zero fw ku shift hint"},
        {"销售情况汇总表", "date classes store client zero fw ku hint"},
        {"销售情况月份汇总表", "year yearboxes"},
        {"月份收支汇总表", "year"},
        {"代销药品销售明细表", "date ku"},
        {"现金收支日报", "date"},
        {"客户购物排行榜", "date zero fw ku order"},
        {"客户购物明细表", "date classes store client zero fw ku sortdate hint"},
        {"客户购物数量表", "date classes store fw ku hint"},
        {"登录人员销售统计表", "date zero"},
        {"业务员销售排行榜", "date ku order"},
        {"业务员销售明细表", "date zero ku"},
        {"仓库入库数量表", "date classes zero hint"},
        {"仓库库存数量表", "classes zero hint"},
        // A name the table does not list follows its words.
        {"客户库存新表", "classes store ku hint"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(QString::fromUtf8(c.report)), QLatin1String(c.controls)) << c.report;
}

// Read these rows against the table above: 销售情况汇总表 gains mid and agent and loses fw, while 销售业绩表
// keeps "date store ku hint" although FourDir and AgentSale are both on.
TEST_F(ReportOptionsTable, ParametersAddAndTakeAwayControls) {
    const struct {
        const char *report, *viewSeller, *fourDir, *agentSale, *hideFW, *controls;
    } cases[] = {
        {"业务员销售明细表", "Y", "N", "N", "N", "date seller zero ku"},
        {"客户购物排行榜", "Y", "N", "N", "N", "date seller zero fw ku order"},
        {"销售情况汇总表", "N", "Y", "Y", "Y", "date classes mid store client zero ku agent hint"},
        {"销售业绩表", "N", "Y", "Y", "N", "date store ku hint"},
    };
    for (const auto& c : cases) {
        // All four parameters are assigned on each pass, so no row inherits a value from the one
        // before. The last row's values stay in force for the check after the loop.
        SysPara.ViewSeller = c.viewSeller, SysPara.FourDir = c.fourDir, SysPara.AgentSale = c.agentSale, SysPara.HideFWItem = c.hideFW;
        EXPECT_EQ(shown(QString::fromUtf8(c.report)), QLatin1String(c.controls)) << c.report;
    }
    // The salesperson word names the staff reports.
    SysPara.SellerTitle = QStringLiteral("营业员");
    // The same controls as 业务员销售排行榜 has in the first table: the rule follows SellerTitle, not a
    // fixed word.
    EXPECT_EQ(shown(QStringLiteral("营业员销售排行榜")), QLatin1String("date ku order"));
}
