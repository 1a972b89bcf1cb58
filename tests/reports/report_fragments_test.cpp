// The fragments of a launcher run: what each filter adds, with its values bound, and the
// texts the report heads print.
#include "reports/report_fragments.h"

#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "tests/support/test_database.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>

namespace {
// A fresh program state on its database, unit 01 本店.
class ReportFragments : public ::testing::Test {
protected:
    // As a member it is ready before the constructor's body runs, so the settings below are made
    // on the fresh state.
    TestDatabase t;
    ReportFragments() {
        SysPara.GoodsTitle = u("药品");
        SysPara.SellerTitle = u("业务员");
        DBVarObj->CurComUnitID = "01";
        DBVarObj->CurComUnitName = u("本店");
    }
    // The parameters, the operator and the unit are globals, so they are put back to their
    // defaults; otherwise a restriction set in one test would change the conditions in the next.
    ~ReportFragments() override {
        SysPara = TSysPara();
        CurOperator = TsOperator();
        DBVarObj->CurComUnitID.clear();
        DBVarObj->CurComUnitName.clear();
    }
    // Fills in what every report needs and leaves the filters empty. The options are looked up
    // from the name, so a test that wants another report must pass its name here and not change it
    // later.
    static TReportInputs inputs(const char* name) {
        TReportInputs in;
        in.name = u(name);
        in.options = ReportOptions(in.name);
        in.start = QDate(2024, 5, 1);
        in.end = QDate(2024, 5, 31);
        in.reportDate = QDate(2024, 6, 1);
        in.maker = u("王会计");
        return in;
    }
};
}  // namespace

TEST_F(ReportFragments, FiltersBecomeConditionsWithTheirValuesQuotedOnlyWhereInlined) {
    TReportInputs in = inputs("销售明细表");
    in.bigType = "01";
    in.tinyType = "02";
    in.midType = "09";   // without four class levels the middle class is not offered
    in.client = "O'K";
    in.store = "3";
    in.storeName = u("门店");
    in.workTime = true;
    in.fromHour = 9;
    in.toHour = 12;
    const TReportFragments f = BuildFragments(in);
    // Each condition carries its own blank at both ends, which is why two blanks stand between
    // them. The middle class set above leaves no trace.
    EXPECT_EQ(f.Cond.text.toStdString(), " and a.ComUnit_ID = ?  and b.Material_BigType = ?  and b.Material_TinyType = ?  and a.Client_ID2 = ? "
                           " and a.Input_Time between ? and ? ");
    // The values follow the order of the question marks, and the hours stay numbers. A condition
    // added in the middle must add its value at the same place.
    EXPECT_EQ(f.Cond.values, QVariantList({"01", "01", "02", "O'K", 9, 12}));
    // Inline() writes the values into the text: strings are quoted and a quote inside is doubled,
    // so O'K becomes 'O''K', while the hours 9 and 12 stand bare.
    EXPECT_EQ(f.Cond.Inline().toStdString(), " and a.ComUnit_ID = '01'  and b.Material_BigType = '01'  and b.Material_TinyType = '02'  and "
                               "a.Client_ID2 = 'O''K'  and a.Input_Time between 9 and 12 ");
    // The store has a fragment of its own and is not part of Cond.
    EXPECT_EQ(f.OStoreCond.Inline(), " and a.OStorePos_ID = '3' ");
    // The end day is included by stopping before the next one: an end of May 31 becomes a bound
    // below June 1.
    EXPECT_EQ(f.PerOutDateCond.Inline(), " and a.PerOut_Date>='2024-05-01' and a.PerOut_Date<'2024-06-01' ");
    EXPECT_EQ(f.ShiftText.toStdString(), std::string("  班次：从 9 时 至 12 时"));
    EXPECT_EQ(f.NotFW, " and b.Material_BigType<>'FW' ");
    EXPECT_EQ(f.Having, " having sum(a.In_Num-a.Out_Num)<>0 ");
    EXPECT_TRUE(f.KuNone.isEmpty()) << "the box is not checked";
    EXPECT_EQ(f.PeriodText, u("统计日期：2024-05-01 至 2024-05-31"));
    EXPECT_EQ(f.UnitText, u("单位名称：本店"));
    EXPECT_EQ(f.MakerText, u("制表人：王会计"));
    EXPECT_EQ(f.DateText, u("制表日期：2024-06-01"));
    EXPECT_EQ(f.StoreText, u("仓库：门店"));
}

TEST_F(ReportFragments, EachReportTakesOnlyWhatItOffers) {
    // Every row sets a class or a shift whether or not the report offers it, and cond shows what
    // is left. 库存历史表, for example, has the shift switched on but gets the class condition alone.
    const struct {
        const char* name;
        const char* big;
        bool shiftOn;
        const char* cond;
        bool notFW, dates;
    } cases[] = {
        // The three history reports start without the unit; the shift reaches three reports only.
        {"库存历史表", "01", true, " and b.Material_BigType = ? ", false, true},
        {"销售情况汇总表", "01", true, " and a.ComUnit_ID = ?  and b.Material_BigType = ? ", true, true},
        {"入库明细表", "", true, " and a.ComUnit_ID = ?  and a.Input_Time between ? and ? ", false, true},
        // Service items chosen as the class: not left out again.
        {"销售明细表", "FW", false, " and a.ComUnit_ID = ?  and b.Material_BigType = ? ", false, true},
        // No classes offered: a class typed earlier is not applied; no dates on the stock list.
        {"销售业绩表", "01", false, " and a.ComUnit_ID = ? ", false, true},
        {"库存一览表", "01", false, " and a.ComUnit_ID = ?  and b.Material_BigType = ? ", false, false},
    };
    for (const auto& c : cases) {
        TReportInputs in = inputs(c.name);
        in.bigType = c.big;
        in.workTime = c.shiftOn;
        const TReportFragments f = BuildFragments(in);
        // Only the text with its question marks is compared; the values were checked in the test
        // above.
        EXPECT_EQ(f.Cond.text.toStdString(), std::string(c.cond)) << c.name;
        EXPECT_EQ(!f.NotFW.isEmpty(), c.notFW) << c.name;
        EXPECT_EQ(!f.PerOutDateCond.isEmpty(), c.dates) << c.name;
    }
}

TEST_F(ReportFragments, AuditsRestrictionsAndThePeriodOfOneDay) {
    // The two parameters work independently: NeedAudit decides AuditOut and Need_InAudit decides
    // AuditIn, so all four combinations are tried.
    const struct {
        const char *needAudit, *needInAudit;
        bool auditOut, auditIn;
    } audits[] = {{"Y", "Y", true, true}, {"N", "Y", false, true}, {"Y", "N", true, false}, {"N", "N", false, false}};
    for (const auto& a : audits) {
        // Set before the call, because BuildFragments reads the parameters at the moment it
        // builds.
        SysPara.NeedAudit = a.needAudit, SysPara.Need_InAudit = a.needInAudit;
        const TReportFragments f = BuildFragments(inputs("入库明细表"));
        EXPECT_EQ(!f.AuditOut.isEmpty(), a.auditOut) << a.needAudit << a.needInAudit;
        EXPECT_EQ(!f.AuditIn.isEmpty(), a.auditIn) << a.needAudit << a.needInAudit;
    }
    CurOperator.OperatorName = u("小李");
    CurOperator.VT = true;
    CurOperator.XF = true;
    const TReportFragments f = BuildFragments(inputs("销售明细表"));
    EXPECT_EQ(f.OwnEntries.Inline(), u(" and a.Input_Man = '小李' "));
    // Own sales are narrower than own entries: the operator must have entered the row and also be
    // its Co_Seller.
    EXPECT_EQ(f.OwnSales.Inline(), u(" and a.Input_Man = '小李'  and a.Co_Seller = '小李' "));
    // When start and end are the same day, the text gives that date once, without 至.
    EXPECT_EQ(PeriodTextOf(QDate(2024, 5, 3), QDate(2024, 5, 3)), u("统计日期：2024-05-03"));
}
