// The sales-out delivery lists and notes: 样式七 on half-height paper and again on A4 from its
// preview, 样式十三 with its totals on the last page, 发货凭证 a form a row and its summary copy,
// 发货单(含税) a form a row; service items, continuous paper, the right and empty documents.
#include "common/value_format.h"
#include "config/config_services.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "layouts/engine/page_store.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "printing/preview.h"
#include "printing/print_services.h"
#include "tests/common/modal_driver.h"
#include "tests/printing/print_shop.h"
#include "tests/support/utf8_text.h"

#include <QLabel>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct PrintedDelivery : PrintedBills {
    void SetUp() override {
        linesAPage(u("出库单"), 17, u("出库清单"));
        SqlExec(MainDatabase(), "update cComUnit set Fax='010-5678' where ComUnit_ID='1'");
        SqlExec(MainDatabase(), "insert into aClient (ComUnit_ID, Client_ID, Client_Name, Tel, Mobile, Post_Addr, Receive_Man, Aim_Addr, Fax) "
                                "values ('1', 'C01', '仁和诊所', '0311-6666', '13900001111', '保定东风路2号', '刘收货', '保定站', '0311-7777')");
        SysPara.GoodsTitle = u("药品");
    }
    const TPageStore& printOut(const QString& style, const QString& no = QStringLiteral("XS001")) { return printStyle(u("出库单"), style, no); }
    // Every text of every page.
    static QStringList allTexts(const TPageStore& pages) {
        QStringList texts;
        for (int p = 0; p < pages.pageCount(); ++p) texts << pages.pageTexts(p);
        return texts;
    }
};
}  // namespace

// Both lists: six lines a page with blank lines filling the last, the buyer's delivery data, the
// seller's block, the title as typed; 样式七 shows its totals on every page, 样式十三 on the last only.
TEST_F(PrintedDelivery, ListsPageSixLinesWithTheBuyersDeliveryData) {
    const struct {
        const char* style;
        int lines, pages;
        bool totalsOnEveryPage;
        std::vector<const char*> texts;   // on the first page
    } cases[] = {
        {"样式七(货运方式)", 13, 3, true, {"出库清单", "出库日期：2024-03-05", "出库单号：XS001", "刘收货", "保定站", "0311-7777", "手机号：13900001111", "价税合计", "货运方式："}},
        {"样式十三(销售送货单)", 8, 2, false, {"出库清单", "出库单号：XS001", "结算方式", "负责人", "刘收货", "保定东风路2号", "0311-6666", "收货后客户 确认签字"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        SqlExec(MainDatabase(), "delete from aOutMemo");
        shop.addLines("XS001", c.lines);
        double qty = 0, amt = 0;
        for (int i = 1; i <= c.lines; ++i) qty += LineQty(i), amt += LineAmount(i);
        const TPageStore& pages = printOut(u(c.style));
        ASSERT_EQ(pages.pageCount(), c.pages) << shop.dialogs.texts().join('|').toStdString();
        EXPECT_EQ(GoodsOnPage(pages, c.pages).size(), c.lines - 6 * (c.pages - 1));
        for (int p = 1; p <= c.pages; ++p) EXPECT_EQ(pages.pages[size_t(p - 1)].detailRows, 6) << "page " << p;
        for (int p = 1; p <= c.pages; ++p) {
            const bool totals = c.totalsOnEveryPage || p == c.pages;
            EXPECT_EQ(PageHas(pages, p, FormatQty(qty)), totals) << "page " << p;
            EXPECT_EQ(PageHas(pages, p, FormatAmtSep(amt)), totals) << "page " << p;
            EXPECT_EQ(PageHas(pages, p, AmountToCapital(amt)), totals) << "page " << p;
            EXPECT_TRUE(PageHas(pages, p, u("/ 共 %1 页").arg(c.pages)));
        }
        if (!c.totalsOnEveryPage) {
            EXPECT_FALSE(PageHas(pages, 1, u("合 计")));
            EXPECT_TRUE(PageHas(pages, c.pages, u("合 计")));
        }
        for (const char* t : {"总店", "北京路8号", "010-1234 传真：010-5678", "制单人：", "仁和诊所"}) EXPECT_TRUE(PageHas(pages, 1, u(t))) << t;
        for (const char* t : c.texts) EXPECT_TRUE(PageHas(pages, 1, u(t))) << t << ": " << pages.pageTexts(0).join('|').toStdString();
    }
    // One page of the delivery note keeps the totals row as designed.
    SqlExec(MainDatabase(), "delete from aOutMemo");
    shop.addLines("XS001", 4);
    EXPECT_TRUE(PageHas(printOut(u("样式十三(销售送货单)")), 1, u("合    计")));
}

// The preview of 样式七 offers A4: 5 lines make one A4 page of 30 lines; the A4 preview and any
// later preview offer no A4; pressing A4 again prints the same document again.
TEST_F(PrintedDelivery, TheShippingListPrintsAgainOnA4FromItsPreview) {
    shop.addLines("XS001", 5);
    shop.addLines("XS002", 2, 6);
    shop.writeFile("StyleOut.emd", u("样式七(货运方式)\n"));
    std::vector<TPageStore> onA4;
    bool a4Offered = false, a4OfferedOnA4 = true;
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* dialog) {
        WhenShown<TPreview_F>([&](TPreview_F* preview) {
            a4Offered = preview->btnA4->isVisible();
            EXPECT_EQ(preview->pages.pageCount(), 1);
            for (int press = 0; press < 2; ++press) {
                WhenShown<TPreview_F>([&](TPreview_F* a4) {
                    onA4.push_back(a4->pages);
                    a4OfferedOnA4 = a4->btnA4->isVisible();
                    EXPECT_EQ(a4->lPaperSize->text(), u(" A4"));
                });
                if (press == 0) QTest::keyClick(preview, Qt::Key_A, Qt::AltModifier);
                else QTest::mouseClick(preview->btnA4, Qt::LeftButton);
            }
        });
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    PrintBill(u("出库单"), QString(), QStringLiteral("XS001"), QString(), 'V');
    EXPECT_TRUE(a4Offered);
    EXPECT_FALSE(a4OfferedOnA4);
    ASSERT_EQ(onA4.size(), 2u);
    for (const TPageStore& pages : onA4) {
        ASSERT_EQ(pages.pageCount(), 1);
        EXPECT_EQ(pages.pages[0].sizeMm, QSizeF(210, 297));
        EXPECT_EQ(pages.pages[0].detailRows, 30) << "25 blank lines fill the page";
        EXPECT_EQ(GoodsOnPage(pages, 1).size(), 5);
        EXPECT_TRUE(PageHas(pages, 1, u("出库单号：XS001")));
    }
    EXPECT_EQ(onA4[0].pageTexts(0), onA4[1].pageTexts(0));
    // The next preview, of another style, offers no A4.
    shop.writeFile("StyleOut.emd", u("样式十三(销售送货单)\n"));
    bool offeredLater = true;
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* dialog) {
        WhenShown<TPreview_F>([&](TPreview_F* preview) { offeredLater = preview->btnA4->isVisible(); });
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    PrintBill(u("出库单"), QString(), QStringLiteral("XS002"), QString(), 'V');
    EXPECT_FALSE(offeredLater);
}

// Continuous paper longer than the longest page: the full totals of every line; 样式七 counts one
// page, 样式十三 two.
TEST_F(PrintedDelivery, ContinuousPaperOverTheLongestPagePrintsTheFullTotals) {
    const int lines = 360;
    shop.addLines("XS001", lines);
    shop.writeFile("LinkPage.emd", "Y\n");
    shop.writeFile("MaxPrnRow.emd", "N\n");
    double qty = 0, amt = 0;
    for (int i = 1; i <= lines; ++i) qty += LineQty(i), amt += LineAmount(i);
    for (const auto& [style, count] : {std::pair{"样式七(货运方式)", 1}, std::pair{"样式十三(销售送货单)", 2}}) {
        SCOPED_TRACE(style);
        const TPageStore& pages = printOut(u(style));
        const QStringList texts = allTexts(pages);
        EXPECT_TRUE(texts.contains(u("/ 共 %1 页").arg(count)));
        EXPECT_TRUE(texts.contains(FormatQty(qty)));
        EXPECT_TRUE(texts.contains(FormatAmtSep(amt)));
        EXPECT_TRUE(texts.contains(AmountToCapital(amt)));
        EXPECT_EQ(texts.filter(QRegularExpression(u("^药品G"))).size(), lines);
    }
}

// The voucher: a form a goods line, never a service item, then the summary copy counting the
// forms with their totals; without prices the summary totals are zero.
TEST_F(PrintedDelivery, TheVoucherPrintsAFormALineAndItsSummaryCopy) {
    shop.addLines("XS001", 3);
    shop.addLine("XS001", 4, "FW01", 5, 13, 1);
    SqlExec(MainDatabase(), "update aOutMemo set Out_Agio=0.95");
    shop.setPrn("PrnFW", "Y");
    const double total = LineAmount(1) + LineAmount(2) + LineAmount(3);
    for (const bool nonePrice : {false, true}) {
        SCOPED_TRACE(nonePrice);
        shop.writeFile("NonePriceOut.emd", nonePrice ? "Y\n" : "N\n");
        const QStringList texts = allTexts(printOut(u("发货凭证")));
        EXPECT_EQ(texts.count(u("总店发货凭证")), 3);
        EXPECT_EQ(texts.count(u("总店汇总联")), 1);
        EXPECT_FALSE(texts.join('|').contains(u("FW01")));
        EXPECT_TRUE(texts.contains(u("品   名    药品G002")));
        EXPECT_TRUE(texts.contains(u("开单日期：2024-03-05     凭证号：3")));
        EXPECT_TRUE(texts.contains(u("扣率    95%")));
        EXPECT_TRUE(texts.contains(u("3"))) << "the summary counts three forms";
        EXPECT_EQ(texts.contains(u("  大写（金额）  ") + AmountToCapital(LineAmount(1))), !nonePrice);
        EXPECT_TRUE(texts.contains(FormatAmt(nonePrice ? 0 : total))) << texts.join('|').toStdString();
    }
    // Quantities shown whole: a discount rate with places prints them.
    SqlExec(MainDatabase(), "update aOutMemo set Out_Agio=0.955");
    SysPara.DigitNumOfNum = QStringLiteral("0");
    ApplyDigitFormats();
    EXPECT_TRUE(allTexts(printOut(u("发货凭证"))).contains(u("扣率    95.5%")));
}

// The delivery note with tax: a form a goods line, no service item, prices reckoned back from the
// discount; a discount of 0 prints its line with the price as it is.
TEST_F(PrintedDelivery, TheNoteWithTaxPrintsAFormALine) {
    shop.addLine("XS001", 1, "G001", 9, 13, 2);
    shop.addLine("XS001", 2, "G002", 12, 13, 1);
    shop.addLine("XS001", 3, "FW01", 5, 13, 1);
    SqlExec(MainDatabase(), "update aOutMemo set Out_Agio=0.9 where Material_ID='G001'");
    SqlExec(MainDatabase(), "update aOutMemo set Out_Agio=0 where Material_ID='G002'");
    shop.setPrn("PrnFW", "Y");
    const TPageStore& pages = printOut(u("发货单(含税)"));
    const QStringList texts = allTexts(pages);
    EXPECT_FALSE(shop.dialogs.texts().join('|').contains(u("扣率值必须大于0"))) << "the line with no discount prints";
    EXPECT_FALSE(texts.join('|').contains(u("FW01")));
    EXPECT_EQ(texts.count(u("出库单")), 0) << "the title is the dialog's: " << texts.join('|').toStdString();
    for (const char* t : {"药品G001", "药品G002", "10.00", "9.00", "18.00", "12.00", "7.692308", "0.17", "单据号：XS001    监管码：",
                          "  供应金额大写  " /* prefix */})
        EXPECT_TRUE(texts.join('|').contains(u(t))) << t;
    EXPECT_TRUE(texts.contains(u("  供应金额大写  ") + AmountToCapital(18)));
}

// Without the right "B2" nothing prints; a document without lines prints empty lines or forms.
TEST_F(PrintedDelivery, TheRightAndAnEmptyDocument) {
    const struct {
        const char* style;
        int detailRows;   // on the one page of an empty document
    } cases[] = {{"样式七(货运方式)", 6}, {"样式十三(销售送货单)", 6}, {"发货凭证", 1}, {"发货单(含税)", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const TPageStore& empty = printOut(u(c.style), "XS404");
        ASSERT_EQ(empty.pageCount(), 1);
        EXPECT_EQ(empty.pages[0].detailRows, c.detailRows);
    }
    shop.addLines("XS001", 3);
    CurOperator.OperatorID = "U01";
    CurOperator.GroupID = "G9";
    SqlExec(MainDatabase(), "insert into sGroupPower (Group_ID, Function_ID) values ('G9', 'B1')");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        shop.dialogs.shown.clear();
        EXPECT_EQ(printOut(u(c.style)).pageCount(), 0);
        EXPECT_TRUE(shop.dialogs.texts().contains(u("权限不够，请与超级管理员联系！")));
    }
}
