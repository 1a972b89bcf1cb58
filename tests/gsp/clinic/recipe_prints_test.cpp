// The prescription prints of a clinic record on their pages: ten lines a page with the last
// page filled, the fee block of 样式一 and 样式二, the injection sheet's dose units and the
// dispensing slip without prices.  Each style's pages are kept as a PDF and a picture to look at.
#include "core/sql_exec.h"
#include "gsp/clinic/recipe_prints.h"

#include "core/dbvar.h"
#include "core/prn_infor.h"
#include "core/sys_para.h"
#include "layouts/engine/page_store.h"
#include "printing/print_styles.h"
#include "tests/gsp/clinic/clinic_views.h"
#include "tests/gsp/page_image.h"
#include "tests/sales/sale_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/utf8_text.h"


using namespace sale_fixture;

namespace {
// Flattens the texts of all pages into one list, so the page an entry stood on is lost.
// QStringList::contains compares whole entries, so the expectations below must spell out a printed
// text in full, including its blanks.
QStringList allTexts(const TPageStore& pages) {
    QStringList all;
    for (int i = 0; i < pages.pageCount(); ++i) all << pages.pageTexts(i);
    return all;
}

}  // namespace

// Each test writes a clinic record with record(), prints it with run() and searches the resulting
// texts. The last print built stays in print_, so a test can still read its FillRows after the
// pages are back.
class RecipePrints : public ShellTest {
protected:
    void SetUp() override {
        shop_ = OpenSalesUnit(QDate(2024, 5, 20));
        EnsureClinicViews();
        SysPara.GoodsTitle = QStringLiteral("药品");
        DBVarObj->CurComUnitName = u("仁和堂");
        // The prints show the unit's name behind a quantity or price, so both goods get a unit row
        // of their own: kG is counted in 袋, kV in 瓶. Matching on the ID lets the statement work
        // whether or not the row is already there.
        ExecBound("update or insert into cMaterialUnit (MaterialUnit_ID, MaterialUnit_Name) values ('91', ?) matching (MaterialUnit_ID)", {u("袋")});
        ExecBound("update or insert into cMaterialUnit (MaterialUnit_ID, MaterialUnit_Name) values ('92', ?) matching (MaterialUnit_ID)", {u("瓶")});
        ExecBound("update aMaterial set Material_Unit='91' where Material_ID=?", {kG});
        ExecBound("update aMaterial set Material_Pattern='5ml:10mg', Material_Unit='92' where Material_ID=?", {kV});
        // The fee lines point at goods, and these names carry the words a kind is told by. 诊查费(初诊)
        // has a suffix, so its kind word is only part of the name.
        const std::pair<const char*, const char*> fees[] = {{"FW000101", "床位费"}, {"FW000102", "诊查费(初诊)"}, {"FW000103", "挂号费"},
                                                            {"FW000104", "中药费"},  {"FW000105", "西药费"},      {"FW000106", "代煎"}};
        for (const auto& [id, name] : fees)
            ExecBound("insert into aMaterial (Material_ID, Material_Name, Use_Flag) values (?, ?, 'Y')", {id, u(name)});
    }
    // A record of `cn` Chinese and `west` Western lines with fees of 1,200 (bed), 10 (diagnosis),
    // 2 (registration), 30 (Chinese), 40 (Western) and 5 (decoction).
    QString record(int cn, int west, const char* no = "20240520001") {
        // The three line tables hang on numbers derived from the record's own: ZC, XC and FY
        // before it. A test that writes several records has to pass a different number for each,
        // or their lines would run together.
        ExecBound("insert into gRecHis (ComUnit_ID, RecMedi_No, See_Date, Client_Name, Sex, Age, Post_Addr, Tel, Doctor_Name, "
                         "Init_Diag, wInit_Diag, Recipe_No, wRecipe_No, Fee_No, Work_Unit, Main_Info) "
                         "values ('1', ?, '2024-05-20', ?, ?, '36', ?, '13800000000', ?, ?, ?, ?, ?, ?, ?, ?)",
                         {no, u("王五"), u("男"), u("城关镇5号"), u("李医师"), u("风寒"), u("上感"), u("ZC") + no, u("XC") + no,
                          u("FY") + no, u("县一中"), u("咳嗽三天")});
        // Each Chinese line comes to 20 × 0.50 = 10.00.
        for (int i = 1; i <= cn; ++i)
            ExecBound("insert into gReciCn (ComUnit_ID, List_No, Recipe_No, RowNo, Material_ID, Do_Num, Unit_Price, Usage) "
                             "values ('1', ?, ?, ?, ?, 20, 0.5, ?)",
                             {++key_, u("ZC") + no, i, kG, u("水煎服")});
        // Do_Num is the single dose, 10 mg, and Sum_Num the quantity that is priced, so each
        // Western line comes to 2 × 8.80 = 17.60.
        for (int i = 1; i <= west; ++i)
            ExecBound("insert into gReciWest (ComUnit_ID, List_No, wRecipe_No, RowNo, Material_ID, Do_Num, Sum_Num, DoNum_Unit, "
                             "Unit_Price, Usage) values ('1', ?, ?, ?, ?, 10, 2, 'mg', 8.8, ?)",
                             {++key_, u("XC") + no, i, kV, u("一日三次")});
        const std::pair<const char*, double> fees[] = {{"FW000101", 1200}, {"FW000102", 10}, {"FW000103", 2},
                                                       {"FW000104", 30},   {"FW000105", 40}, {"FW000106", 5}};
        // A braced list is evaluated from left to right, so ++key_ takes effect before key_ is
        // read and List_No and RowNo get the same number. The counter runs on through all three
        // tables and over several records of one test.
        for (const auto& [id, amount] : fees)
            ExecBound("insert into gReciFee (ComUnit_ID, List_No, Fee_No, RowNo, Material_ID, Fee_Amt) values ('1', ?, ?, ?, ?, ?)",
                             {++key_, u("FY") + no, key_, id, amount});
        return QString::fromLatin1(no);
    }
    // Builds the print into print_, replacing the one before it, then runs it, lays it out and
    // stores the picture. In the options the second text is the diagnosis, the third the
    // pharmacist, and the flag at the end leaves the prices out. A fatal assertion is not possible
    // in a function that returns a value, so a print that was not built is reported and an empty
    // store returned.
    TPageStore run(TRecipeStyle style, const QString& no, const TRecipePrintOptions& o, const QString& name) {
        print_ = BuildRecipePrint(style, no, o);
        EXPECT_NE(print_, nullptr);
        if (!print_) return {};
        TPageStore pages = print_->report.run();
        pages.layOutAll();
        SavePageImage(pages, name);
        return pages;
    }
    std::unique_ptr<Shop> shop_;
    std::unique_ptr<TRecipePrint> print_;
    int key_ = 0;   // row keys of the three line tables
};

TEST_F(RecipePrints, TenLinesAPageTheLastOneFilledWithBlankLines) {
    // Pages are the lines divided by ten and rounded up, at least one, and fill is what the last
    // page lacks: 13 + 10 = 23 lines need 3 pages, and 30 - 23 = 7 blank lines.
    const struct {
        int cn, west;
        const char* no;
        int pages, lastPageLines, fill;
    } cases[] = {
        {13, 10, "20240520001", 3, 10, 7},   // Chinese lines first, then Western
        {6, 4, "20240520002", 1, 10, 0},
        {12, 0, "20240520003", 2, 10, 8},
        {0, 0, "20240520004", 1, 10, 10},    // a record without lines prints one page of blank lines
    };
    for (const auto& c : cases) {
        record(c.cn, c.west, c.no);
        const TPageStore pages = run(TRecipeStyle::Slip, QLatin1String(c.no), {u("专用处方"), u("风寒感冒"), {}, false},
                                     QStringLiteral("recipe_slip_%1").arg(c.cn + c.west));
        // A wrong count ends the test here, since back() and the last page's index below need at
        // least one page.
        ASSERT_EQ(pages.pageCount(), c.pages) << c.no;
        EXPECT_EQ(print_->FillRows, c.fill) << c.no;
        // The blank lines count as detail rows too, so the last page has ten in every case.
        EXPECT_EQ(pages.pages.back().detailRows, c.lastPageLines) << c.no;
        const QStringList last = pages.pageTexts(pages.pageCount() - 1);
        EXPECT_TRUE(last.contains(QStringLiteral("/ 共 %1 页").arg(c.pages))) << c.no;
        EXPECT_TRUE(last.contains(QStringLiteral("第 %1 页").arg(c.pages))) << c.no;
    }
    // The 23 lines: the Chinese ones on the first page, the Western ones on the last two.
    print_ = BuildRecipePrint(TRecipeStyle::Slip, QStringLiteral("20240520001"), {u("专用处方"), QString(), {}, false});
    TPageStore pages = print_->report.run();
    EXPECT_TRUE(pages.pageTexts(0).contains(u("板蓝根颗粒 20袋 10g*20袋")));
    EXPECT_TRUE(pages.pageTexts(2).contains(u("维生素C片 2瓶 5ml:10mg")));
    // The diagnosis was passed empty, so the entry looked for is the bare label, expected on every
    // page.
    for (int p = 0; p < pages.pageCount(); ++p) EXPECT_TRUE(pages.pageTexts(p).contains(u("诊断："))) << p;
}

TEST_F(RecipePrints, TheFeeBlockCountsEachKindByItsWordAndTheDrugFeeFromTheLines) {
    // Two Chinese lines and one Western make the drug fee 10.00 + 10.00 + 17.60 = 37.60.
    const QString no = record(2, 1);
    // 样式一: no telephone, no diagnosis; the bed fee counts in full in what is due.
    const QStringList one = allTexts(run(TRecipeStyle::Fees, no, {u("仁和堂专用处方"), QString(), {}, false}, "recipe_style1"));
    EXPECT_TRUE(one.contains(u("1、板蓝根颗粒 20×0.50元/袋 10.00元"))) << one.join('|').toStdString();
    EXPECT_TRUE(one.contains(u("用法：水煎服")));
    // The numbering runs on from the Chinese lines into the Western ones.
    EXPECT_TRUE(one.contains(u("3、维生素C片 2×8.80元/瓶 17.60元")));
    EXPECT_TRUE(one.contains(u("1,200.00")));   // 床位费
    EXPECT_TRUE(one.contains(u("37.60")));      // 针药费: the three lines
    // The stored fees of 30, 40 and 5 stay out of this sum; with them it would read 1,324.60.
    EXPECT_TRUE(one.contains(u("1,249.60")));   // 应收 and 实收: 37.60 + 1,200 + 10 + 2
    EXPECT_FALSE(one.contains(u("13800000000")));
    EXPECT_FALSE(one.contains(u("风寒 上感")));
    // 样式二: the telephone and the two diagnoses.
    const QStringList two = allTexts(run(TRecipeStyle::FeesDiagnosis, no, {u("仁和堂专用处方"), QString(), {}, false}, "recipe_style2"));
    EXPECT_TRUE(two.contains(u("13800000000")));
    EXPECT_TRUE(two.contains(u("风寒 上感")));
    // Prices hidden: the drug fee and the totals go, the kinds stay.
    PrnInfor.NonePrice = true;
    const QStringList hidden = allTexts(run(TRecipeStyle::Fees, no, {u("仁和堂专用处方"), QString(), {}, true}, "recipe_style1_noprice"));
    // The flag is global and would hide prices in later prints, so it is set only around this one
    // run.
    PrnInfor.NonePrice = false;
    EXPECT_FALSE(hidden.contains(u("1,249.60")));
    EXPECT_FALSE(hidden.contains(u("37.60")));
    EXPECT_TRUE(hidden.contains(u("1,200.00")));
}

TEST_F(RecipePrints, TheRecordInjectionAndDispensingStylesCarryTheirOwnParts) {
    const QString no = record(1, 1);
    const QStringList record3 = allTexts(run(TRecipeStyle::Record, no, {u("专用处方"), u("风寒感冒"), {}, false}, "recipe_style3"));
    EXPECT_TRUE(record3.contains(u("咳嗽三天")));
    EXPECT_TRUE(record3.contains(u("风寒 上感")));
    EXPECT_TRUE(record3.contains(u("诊断：风寒感冒")));
    // The total adds the six stored fees, 1,200 + 10 + 2 + 30 + 40 + 5, not the prices of the
    // lines. It is accepted with or without the thousands separator.
    EXPECT_TRUE(record3.contains(u("1287.00")) || record3.contains(u("1,287.00"))) << record3.join('|').toStdString();   // 合计费用
    // 1,287 - 30 - 40 = 1,217, so the decoction fee of 5 counts as a service.
    EXPECT_TRUE(record3.contains(u("1217.00")) || record3.contains(u("1,217.00")));   // 服务费: all but 中药费 and 西药费
    EXPECT_FALSE(record3.contains(u("用法及用量")));

    const QStringList five = allTexts(run(TRecipeStyle::Injection, no, {u("专用处方"), QString(), u("赵药师"), false}, "recipe_style5"));
    EXPECT_TRUE(five.contains(u("sig: 20克   水煎服 "))) << five.join('|').toStdString();   // a Chinese line: its whole quantity in grams
    // A Western line gives the single dose with the unit stored in its row, not the quantity of 2.
    // The blank at the end belongs to the entry.
    EXPECT_TRUE(five.contains(u("sig: 10mg   一日三次 ")));
    EXPECT_TRUE(five.contains(u("药剂师：赵药师")));

    const QStringList six = allTexts(run(TRecipeStyle::Dispense, no, {u("专用处方"), QString(), {}, true}, "recipe_style6"));
    EXPECT_TRUE(six.contains(u("单位 县一中")));
    // The whole entry has to match, so a price printed behind the quantity would fail this, as the
    // priced run below shows with 8.80.
    EXPECT_TRUE(six.contains(u("维生素C片   5ml:10mg   2")));
    EXPECT_FALSE(six.contains(u("合计费用：")));
    const QStringList sixPriced = allTexts(run(TRecipeStyle::Dispense, no, {u("专用处方"), QString(), {}, false}, "recipe_style6_priced"));
    EXPECT_TRUE(sixPriced.contains(u("维生素C片   5ml:10mg   2   8.80")));
    EXPECT_TRUE(sixPriced.contains(u("合计费用：")));
}

TEST_F(RecipePrints, EveryStyleOfTheDialogReachesItsPrint) {
    // The routines are only looked up, not run, so no record is needed.
    for (const QString& style : PrintStyles(u("处方"))) EXPECT_TRUE(FindStyleRoutine(u("处方"), style)) << style.toStdString();
}
