// Sales-out bill styles 二十一 to 二十九 on documents written straight into aOutMemo: each
// style's head, columns and footer, pages of the dialog's lines with blank lines filling the
// last, page subtotals adding to the totals, whole packages, continuous paper, the right.
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "layouts/engine/page_store.h"
#include "printing/bill_frame.h"
#include "printing/print_services.h"
#include "tests/common/desktop_recorder.h"
#include "tests/printing/print_shop.h"
#include "tests/support/utf8_text.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
double packsOf(int i) { return LineQty(i) >= 2 ? 1 : 0; }   // packages of 2

struct PrintedOut2x : PrintedBills {
    void SetUp() override {
        linesAPage(u("出库单"), 17, u("出库单"));
        SqlExec(MainDatabase(), "update cComUnit set Fax='010-5678' where ComUnit_ID='1'");
        SysPara.GoodsTitle = u("药品");
        SysPara.ViewSeller = QStringLiteral("Y");
    }
    const TPageStore& printOut(const QString& style, const QString& no = QStringLiteral("XS001")) { return printStyle(u("出库单"), style, no); }
};
}  // namespace

// 40 lines at 17 a page in each style: 3 pages, 6 lines and 11 blank lines on the last, each
// page's subtotal, the totals and capitals of every line, and the style's own head and footer.
TEST_F(PrintedOut2x, EveryStylePagesWithItsHeadColumnsAndFooter) {
    const struct {
        const char* style;
        bool quantities;             // quantity subtotals and totals (26 sums the amount only)
        const char* amountPrefix;    // before a page's amount
        bool packs;                  // whole packages summed
        std::vector<const char*> texts;   // on the first page
    } cases[] = {
        {"样式二十一(提货人)", true, "", false, {"总店出库单", "购货单位：仁和诊所", "单据编号：XS001", "药品编号", "批准文号", "提货人："}},
        {"样式二十二(审核人)", true, "", false, {"总店出库单", "序号", "1", "公司电话：010-1234", "签收人：", "联系人："}},
        {"样式二十三(换行)", true, "", false, {"总店出库单", "销售类型：", "审核人：", "库管："}},
        {"样式二十四(合格)", true, "", false, {"总店出库单", "合格", "收款员：", "复核员：", "生产企业"}},
        {"样式二十五(件数)", true, "", true, {"总店出库单", "件数", "回款方式：", "收货人签章：", "收货联系人："}},
        {"样式二十六(发货仓库)", false, "￥：", false, {"出库单", "No. XS001", "2024年03月05日", "品名与剂型", "质量", "仓位", "验收员："}},
        {"样式二十七(配送)", true, "", true, {"商品配送出库单", "发货单位：总店", "打印人：王店长", "调配单号：XS001"}},
        {"样式二十八(含税)", true, "", true, {"出库单", "部门：业务部", "基药", "是", "含税价", "客户编号：C01"}},
        {"样式二十九(注册证)", true, "", false, {"总店出库单", "注册证效期", "公司电话：010-1234 传真：010-5678", "配送人："}},
    };
    shop.addLines("XS001", 40);
    SqlExec(MainDatabase(), "update aMaterial set Pack_Num=2");
    double qtyAll = 0, amtAll = 0, packsAll = 0;
    for (int i = 1; i <= 40; ++i) qtyAll += LineQty(i), amtAll += LineAmount(i), packsAll += packsOf(i);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const TPageStore& pages = printOut(u(c.style));
        ASSERT_EQ(pages.pageCount(), 3) << shop.dialogs.texts().join('|').toStdString();
        // Style 28 prints the names behind the generic name: count its lines by their codes.
        EXPECT_EQ(c.style == std::string("样式二十八(含税)") ? pages.pageTexts(2).filter(QRegularExpression("^G0\\d\\d$")).size()
                                                            : GoodsOnPage(pages, 3).size(),
                  6);
        EXPECT_EQ(pages.pages[2].detailRows, 17) << "blank lines fill the last page";
        for (int p = 1; p <= 3; ++p) {
            double qty = 0, amt = 0, packs = 0;
            for (int i = (p - 1) * 17 + 1; i <= std::min(40, p * 17); ++i) qty += LineQty(i), amt += LineAmount(i), packs += packsOf(i);
            if (c.quantities) {
                EXPECT_TRUE(PageHas(pages, p, FormatQty(qty))) << "page " << p << " qty " << qty;
            }
            EXPECT_TRUE(PageHas(pages, p, u(c.amountPrefix) + FormatAmtSep(amt))) << "page " << p << " amount " << amt;
            if (c.packs) {
                EXPECT_TRUE(PageHas(pages, p, FormatQty(packs))) << "page " << p << " packages " << packs;
            }
        }
        if (c.quantities) {
            EXPECT_TRUE(PageHas(pages, 3, FormatQty(qtyAll)));
        }
        EXPECT_TRUE(PageHas(pages, 3, FormatAmtSep(amtAll)));
        EXPECT_TRUE(PageHas(pages, 3, AmountToCapital(amtAll)));
        if (c.packs) {
            EXPECT_TRUE(PageHas(pages, 3, FormatQty(packsAll)));
        }
        for (const char* t : c.texts) EXPECT_TRUE(PageHas(pages, 1, u(t))) << t << ": " << pages.pageTexts(0).join('|').toStdString();
    }
}

// The document's remark stands in the head: after "备注：" in the audit styles, alone where the
// registration-certificate style leaves it its own place.
TEST_F(PrintedOut2x, TheRemarkPrintsWithItsPrefixWhereTheStyleGivesOne) {
    shop.addLines("XS001", 2);
    SqlExec(MainDatabase(), "update aOutMemo set OutRemark=? where OutBase_No='XS001'", {u("加急")});
    const struct {
        const char* style;
        const char* remark;
    } cases[] = {{"样式二十二(审核人)", "备注：加急"}, {"样式二十三(换行)", "备注：加急"}, {"样式二十九(注册证)", "加急"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const QStringList texts = printOut(u(c.style)).pageTexts(0);
        EXPECT_TRUE(texts.contains(u(c.remark))) << texts.join('|').toStdString();
        EXPECT_EQ(texts.filter(u("加急")).size(), 1) << texts.join('|').toStdString();
    }
}

// The page is as long as the style's table gives for the dialog's lines a page; style 二十七
// keeps its own title whatever the dialog's title.
TEST_F(PrintedOut2x, PagesAreAsLongAsTheStyleGivesForItsLines) {
    shop.addLines("XS001", 20);
    const struct {
        const char* style;
        int perPage;
        double lengthMm;
    } cases[] = {{"样式二十九(注册证)", 16, 220}, {"样式二十九(注册证)", 17, 229}, {"样式二十七(配送)", 16, 220},
                 {"样式二十一(提货人)", 2, 73},   {"样式二十三(换行)", 10, 169}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.style) + " " + std::to_string(c.perPage));
        linesAPage(u("出库单"), c.perPage, u("出库单"));
        const TPageStore& pages = printOut(u(c.style));
        ASSERT_EQ(pages.pageCount(), (20 + c.perPage - 1) / c.perPage) << shop.dialogs.texts().join('|').toStdString();
        for (const TPage& p : pages.pages) EXPECT_NEAR(p.sizeMm.height(), c.lengthMm, 0.01);
    }
    const QStringList first = printOut(u("样式二十七(配送)")).pageTexts(0);
    EXPECT_TRUE(first.contains(u("商品配送出库单"))) << first.join('|').toStdString();
    EXPECT_FALSE(first.join('|').contains(u("总店出库单")));
}

// Style 28 prints the price with tax and its amount, while the sums add the line's own amount;
// style 26 prints the page's amount in capitals on each page.
TEST_F(PrintedOut2x, TaxPricesAndThePageAmountInCapitals) {
    shop.addLine("XS001", 1, "G001", 10, 17, 3);
    const TPageStore& tax = printOut(u("样式二十八(含税)"));
    ASSERT_EQ(tax.pageCount(), 1);
    for (const char* t : {"11.70", "35.10", "30.00"}) EXPECT_TRUE(PageHas(tax, 1, u(t))) << t << tax.pageTexts(0).join('|').toStdString();
    EXPECT_EQ(tax.pageTexts(0).count(u("35.10")), 1) << "the sums add the line's own amount";
    const TPageStore& ship = printOut(u("样式二十六(发货仓库)"));
    EXPECT_TRUE(PageHas(ship, 1, u("本页合计人民币(大写)") + AmountToCapital(30)));
    EXPECT_TRUE(PageHas(ship, 1, u("￥：30.00")));
}

// Continuous paper: 200 lines on one page with the full totals, whatever the style.
TEST_F(PrintedOut2x, ContinuousPaperPrintsTheFullTotals) {
    shop.addLines("XS001", 200);
    shop.writeFile("LinkPage.emd", "Y\n");
    shop.writeFile("MaxPrnRow.emd", "N\n");
    double qty = 0, amt = 0;
    for (int i = 1; i <= 200; ++i) qty += LineQty(i), amt += LineAmount(i);
    for (const char* style : {"样式二十一(提货人)", "样式二十五(件数)"}) {
        SCOPED_TRACE(style);
        const TPageStore& pages = printOut(u(style));
        ASSERT_EQ(pages.pageCount(), 1);
        EXPECT_EQ(GoodsOnPage(pages, 1).size(), 200);
        EXPECT_TRUE(PageHas(pages, 1, FormatQty(qty)));
        EXPECT_TRUE(PageHas(pages, 1, FormatAmtSep(amt)));
        EXPECT_TRUE(PageHas(pages, 1, AmountToCapital(amt)));
    }
}

// Without the right nothing prints; a document without lines prints one page of blank lines.
TEST_F(PrintedOut2x, RightsAndAnEmptyDocument) {
    const TPageStore& empty = printOut(u("样式二十四(合格)"), "XS404");
    ASSERT_EQ(empty.pageCount(), 1);
    EXPECT_EQ(empty.pages[0].detailRows, 17);
    EXPECT_EQ(empty.pageTexts(0).count(u("合格")), 1) << "the caption only: blank lines print no fixed text";
    shop.addLines("XS001", 3);
    CurOperator.OperatorID = "U01";
    CurOperator.GroupID = "G9";
    SqlExec(MainDatabase(), "insert into sGroupPower (Group_ID, Function_ID) values ('G9', 'B1')");
    EXPECT_EQ(printOut(u("样式二十二(审核人)")).pageCount(), 0);
    EXPECT_TRUE(shop.dialogs.texts().contains(u("权限不够，请与超级管理员联系！")));
}
