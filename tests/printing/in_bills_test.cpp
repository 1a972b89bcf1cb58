// Stock-in bills in every style, printed from stock-in rows written straight into aAuditor: lines
// a page, filler lines, page subtotals adding to the total, heads and signatures, the rights.
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "layouts/engine/page_store.h"
#include "printing/bill_frame.h"
#include "printing/begin_print.h"
#include "printing/print_services.h"
#include "purchase/auditor_query.h"
#include "common/result_grid.h"
#include "tests/common/desktop_recorder.h"
#include "tests/common/modal_driver.h"
#include "tests/printing/print_shop.h"
#include "tests/support/utf8_text.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {
struct PrintedIn : PrintedBills {
    void SetUp() override {
        linesAPage(u("入库单"), 14, u("入库单"));
        SqlExec(MainDatabase(), "update cComUnit set Client_Bank='建设银行', Bank_AccNo='4367' where ComUnit_ID='1'");
        SysPara.GoodsTitle = u("药品");
        SysPara.SellerTitle = u("业务员");
    }
    // Direct printing of stock-in `no` in a style over the stock-in select.
    const TPageStore& printIn(const QString& style, const QString& no = QStringLiteral("RK001")) {
        return printStyle(u("入库单"), style, no, QStringLiteral(" select * from V_aAuditor where 1=1 "));
    }
};
}  // namespace

// 32 lines in every style with page subtotals: the style's lines a page (the dialog's 14 or its
// own count), the last page filled with blank lines, each page's subtotal, the document's totals
// and capitals, and the heads and signatures of the style.
TEST_F(PrintedIn, EveryStylePagesItsLinesWithSubtotalsAndTotals) {
    const struct {
        const char* style;
        int perPage;
        bool pageSubtotal;        // "本页小计" with the page's sums
        const char* capitalsPrefix;
        std::vector<const char*> texts;   // on the first page
    } cases[] = {
        {"样式三(入库通知单)", 5, true, "", {"总店入库单", "供货单位：华北医药", "供货单位编号：S01", "采购员：钱采购", "验收员：", "送货人：", "通用名"}},
        {"样式八(验收)", 5, true, "", {"验收", "合格", "财务：", "业务员：", "验收员："}},
        {"样式九(存储)", 14, true, "", {"验收 结论", "存储 条件", "合格", "单据编号：RK001", "备注：首批到货", "经办人：赵经办"}},
        {"样式十(进货单)", 14, true, "", {"进货单位：总店", "零售价", "件数", "复核员："}},
        {"样式十一(零散数)", 14, true, "", {"包装规格", "总件数", "零散数", "验收员：               保管员：               业务员：               财务："}},
        {"入库调价单", 14, true, "", {"总店入库调价单", "调后单价", "调后金额", "原单据编号：RK001", "单据编号：TJRK001", "调单日期：2024-03-05"}},
        {"样式五(页小计)", 14, true, "", {"供应商地址：石家庄中华路1号", "联系人：李经理", "联系电话：0311-888", "合计金额", "收货人(签章)："}},
        {"样式六(零售价)", 19, true, "", {"总店入库单", "以下药品经质量检查验收合格，请办理入库手续", "地址：北京路8号", "开票员："}},
        {"样式七(预定售价)", 21, true, "", {"入库库名：", "001", "预定售价", "送货人："}},
        {"供应商销售单", 5, false, "", {"入库单", "销售单", "销往单位：总店", "开票员：", "出库员：", "另注：本公司所销降价促销产品概不退货！"}},
        {"样式四", 6, false, "价税合计：", {"入库单", "华北医药", "传真：", "工商银行", "6222001", "总店", "建设银行", "4367", "采购员：钱采购"}},
    };
    shop.addInLines("RK001", 32);
    SysPara.ViewBuyMan = QStringLiteral("Y");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const TPageStore& pages = printIn(u(c.style));
        const int pageCount = (32 + c.perPage - 1) / c.perPage;
        ASSERT_EQ(pages.pageCount(), pageCount) << shop.dialogs.texts().join('|').toStdString();
        const int lastLines = 32 - (pageCount - 1) * c.perPage;
        EXPECT_EQ(GoodsOnPage(pages, pageCount).size(), lastLines);
        EXPECT_EQ(pages.pages[size_t(pageCount - 1)].detailRows, c.perPage) << "blank lines fill the last page";
        double qtyAll = 0, amtAll = 0;
        for (int p = 1; p <= pageCount; ++p) {
            double qty = 0, amt = 0;
            for (int i = (p - 1) * c.perPage + 1; i <= std::min(32, p * c.perPage); ++i) qty += LineQty(i), amt += LineAmount(i);
            qtyAll += qty, amtAll += amt;
            EXPECT_EQ(GoodsOnPage(pages, p).size(), std::min(c.perPage, 32 - (p - 1) * c.perPage)) << "page " << p;
            if (c.style == std::string("样式四")) continue;
            EXPECT_EQ(PageHas(pages, p, u("本页小计")), c.pageSubtotal) << "page " << p;
            EXPECT_TRUE(PageHas(pages, p, FormatQty(qty))) << "page " << p << " qty " << qty;
            EXPECT_TRUE(PageHas(pages, p, FormatAmtSep(amt))) << "page " << p << " amount " << amt;
        }
        const int last = pageCount;
        if (c.style != std::string("供应商销售单")) {
            EXPECT_TRUE(PageHas(pages, last, FormatQty(qtyAll)));
            EXPECT_TRUE(PageHas(pages, last, FormatAmtSep(amtAll)));
        }
        EXPECT_TRUE(PageHas(pages, last, u(c.capitalsPrefix) + AmountToCapital(amtAll))) << "capitals of the whole document";
        EXPECT_TRUE(PageHas(pages, 1, u("/ 共 %1 页").arg(pageCount)));
        for (const char* t : c.texts) EXPECT_TRUE(PageHas(pages, 1, u(t))) << t << ": " << pages.pageTexts(0).join('|').toStdString();
    }
}

// The lists with the total after the last line: as many lines a page as the dialog says, no blank
// lines, the total and its capitals once on the last page; a document without lines prints nothing.
TEST_F(PrintedIn, ListsPrintTheirTotalOnceAfterTheLastLine) {
    shop.addInLines("RK001", 32);
    const struct {
        const char* style;
        std::vector<const char*> texts;
    } cases[] = {
        {"样式一", {"入库单", "供应商名称：华北医药", "入库单号：RK001", "服务专线：010-1234", "序号", "小  计"}},
        {"样式二(含产地)", {"入库单", "供应商名称：华北医药", "入库日期：2024-03-05", "010-1234", "产地", "G001"}},
    };
    SysPara.CreateAddrTitle = u("产地");
    double qtyAll = 0, amtAll = 0;
    for (int i = 1; i <= 32; ++i) qtyAll += LineQty(i), amtAll += LineAmount(i);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const TPageStore& pages = printIn(u(c.style));
        ASSERT_EQ(pages.pageCount(), 3);
        EXPECT_EQ(GoodsOnPage(pages, 3).size(), 4);
        EXPECT_EQ(pages.pages[2].detailRows, 4) << "no blank lines";
        for (int p = 1; p <= 2; ++p) EXPECT_FALSE(PageHas(pages, p, u("合    计"))) << p;
        EXPECT_TRUE(PageHas(pages, 3, u("合    计")));
        EXPECT_TRUE(PageHas(pages, 3, u("合 计：") + AmountToCapital(amtAll)));
        EXPECT_TRUE(PageHas(pages, 3, FormatQty(qtyAll)));
        EXPECT_TRUE(PageHas(pages, 3, FormatAmtSep(amtAll)));
        for (const char* t : c.texts) EXPECT_TRUE(PageHas(pages, 1, u(t))) << t << ": " << pages.pageTexts(0).join('|').toStdString();
        EXPECT_EQ(printIn(u(c.style), "RK404").pageCount(), 0) << "a number without lines prints nothing";
    }
}

// The price adjustment note: the old price and amount beside the adjusted ones.
TEST_F(PrintedIn, PriceAdjustmentShowsOldAndNewPrices) {
    shop.addInLine("RK001", 1, "G001", 3, 4, 2.5);
    const TPageStore& pages = printIn(u("入库调价单"));
    ASSERT_EQ(pages.pageCount(), 1);
    const QStringList texts = pages.pageTexts(0);
    for (const char* t : {"2.50", "10.00", "3.00", "12.00", "原单据编号：RK001", "单据编号：TJRK001"})
        EXPECT_TRUE(texts.contains(u(t))) << t << ": " << texts.join('|').toStdString();
    EXPECT_EQ(texts.count(u("12.00")), 3) << "the adjusted amount, its page subtotal and the total";
}

// The bank list of 8 lines at 6 a page: the page numbers and count, 4 blank lines after the last;
// a document without lines still prints one page of blank lines.
TEST_F(PrintedIn, BankListPagesSixLinesAndPrintsAnEmptyDocument) {
    shop.addInLines("RK001", 8);
    const TPageStore& pages = printIn(u("样式四"));
    ASSERT_EQ(pages.pageCount(), 2);
    EXPECT_TRUE(PageHas(pages, 1, u("第 1 页")));
    EXPECT_TRUE(PageHas(pages, 1, u("/ 共 2 页")));
    EXPECT_TRUE(PageHas(pages, 2, u("第 2 页")));
    EXPECT_EQ(GoodsOnPage(pages, 2).size(), 2);
    EXPECT_EQ(pages.pages[1].detailRows, 6) << "4 blank lines";
    const TPageStore& empty = printIn(u("样式四"), "RK404");
    ASSERT_EQ(empty.pageCount(), 1);
    EXPECT_EQ(empty.pages[0].detailRows, 6);
}

// A stock-in title that already holds the unit's name prints the name once, not "总店总店入库单".
TEST_F(PrintedIn, ATitleThatAlreadyHoldsTheUnitsNamePrintsTheNameOnce) {
    shop.addInLines("RK001", 3);
    linesAPage(u("入库单"), 14, u("总店入库单"));
    for (const char* style : {"样式三(入库通知单)", "样式八(验收)", "样式十(进货单)", "样式五(页小计)"}) {
        SCOPED_TRACE(style);
        const TPageStore& pages = printIn(u(style));
        ASSERT_GE(pages.pageCount(), 1);
        const QStringList texts = pages.pageTexts(0);
        EXPECT_TRUE(texts.contains(u("总店入库单"))) << texts.join('|').toStdString();
        EXPECT_FALSE(texts.join('|').contains(u("总店总店"))) << texts.join('|').toStdString();
    }
}

// The supplier's sales bill prints the title as typed and the fixed caption 销售单 under it, two
// texts; the printer names the bill by both.
TEST_F(PrintedIn, SupplierSalesBillCaptionStandsUnderTheTitle) {
    shop.addInLines("RK001", 3);
    linesAPage(u("入库单"), 14, u("总店入库单"));
    const TPageStore& pages = printIn(u("供应商销售单"));
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.title, u("总店入库单销售单"));
    const TPageOp *title = nullptr, *caption = nullptr;
    for (const TPageOp& op : pages.pages[0].ops) {
        if (op.text == u("总店入库单")) title = &op;
        if (op.text == u("销售单")) caption = &op;
    }
    ASSERT_TRUE(title && caption) << pages.pageTexts(0).join('|').toStdString();
    EXPECT_GE(caption->rect.top(), title->rect.bottom() - 0.01) << "the caption stands under the title";
    EXPECT_NEAR(caption->rect.center().x(), title->rect.center().x(), 0.5) << "centred below it";
}

// Each style asks for its own right before anything is read.
TEST_F(PrintedIn, EachStyleChecksItsRight) {
    shop.addInLines("RK001", 3);
    CurOperator.OperatorID = "U01";
    CurOperator.GroupID = "G9";
    const struct {
        const char* style;
        const char* held;   // the right the operator holds
        bool prints;
    } cases[] = {
        {"样式四", "B1", false}, {"样式四", "B2", true}, {"样式一", "B2", false}, {"样式一", "B1", true},
        {"样式八(验收)", "B2", false}, {"供应商销售单", "B1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.style) + " " + c.held);
        SqlExec(MainDatabase(), "delete from sGroupPower");
        SqlExec(MainDatabase(), "insert into sGroupPower (Group_ID, Function_ID) values ('G9', ?)", {QString::fromLatin1(c.held)});
        shop.dialogs.shown.clear();
        const TPageStore& pages = printIn(u(c.style));
        EXPECT_EQ(pages.pageCount() > 0, c.prints);
        EXPECT_EQ(shop.dialogs.texts().contains(u("权限不够，请与超级管理员联系！")), !c.prints);
    }
}

// 打印入库单 of the detail query prints the focused document over the query's own rows: its
// bound conditions are kept, its order and narrower columns are the print's own.
TEST_F(PrintedIn, TheDetailQueryPrintsOverItsBoundConditions) {
    shop.addInLines("RK001", 6);   // quantities 2, 3, 1, 2, 3, 1
    shop.addInLines("RK002", 2);
    shop.writeFile("StyleIn.emd", u("样式三(入库通知单)\n"));
    TQryAuditor_F query('A');
    ASSERT_TRUE(query.dxDBGrid1->Open(QStringLiteral(" select InWare_No,Material_ID,In_Num from V_aAuditor where 1=1 and In_Num>=? "
                                                     "order by InWare_No desc, Material_ID desc"),
                                      {2}));
    query.dxDBGrid1->LocateRow(QStringLiteral("InWare_No"), QStringLiteral("RK001"));
    KeepBillPages(TPageStore());
    WhenShown<TBeginPrint_F>([](TBeginPrint_F* d) { d->btnPrintClick(); });
    query.btnPrintIn->click();
    const TPageStore& pages = LastBillPages();
    ASSERT_EQ(pages.pageCount(), 1) << shop.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(GoodsOnPage(pages, 1), QStringList({u("药品G001"), u("药品G002"), u("药品G004"), u("药品G005")}));
    EXPECT_TRUE(PageHas(pages, 1, u("供货单位：华北医药"))) << "columns the query does not show";
    EXPECT_TRUE(PageHas(pages, 1, FormatQty(10)));
}
