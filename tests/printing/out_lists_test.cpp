// Sales-out bills whose lines flow with the total once after the last one, and the sales lists:
// documents written straight into aOutMemo, printed with the dialog's stored settings.
#include "common/message_dialogs.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "layouts/engine/page_store.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "printing/preview.h"
#include "printing/print_services.h"
#include "printing/print_styles.h"
#include "tests/common/modal_driver.h"
#include "tests/printing/print_shop.h"
#include "tests/support/utf8_text.h"

#include <QCheckBox>
#include <QApplication>
#include <QImage>
#include <QTimer>
#include <memory>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct PrintedOutLists : PrintedBills {
    void SetUp() override {
        linesAPage(u("出库单"), 17, u("出库单"));
        SysPara.GoodsTitle = u("药品");
    }
    const TPageStore& printOut(const QString& style, const QString& no = QStringLiteral("XS001")) { return printStyle(u("出库单"), style, no); }
    int pageOf(const TPageStore& pages, const QString& text) {
        for (int p = 1; p <= pages.pageCount(); ++p)
            if (PageHas(pages, p, text)) return p;
        return 0;
    }
};

// Acts on the next modal window of type W once it shows, however late (the print runs first).
template <class W>
void WhenItShows(const std::function<void(W*)>& act) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(500);
    QObject::connect(timer, &QTimer::timeout, [timer, act, tries] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w && --*tries > 0) return;
        timer->stop();
        timer->deleteLater();
        if (!w) return;
        act(w);
        if (w->isVisible()) w->reject();
    });
    timer->start(10);
}

int linesOn(const TPageStore& pages, int page) {
    int n = 0;
    for (const TPageOp& op : pages.pages[size_t(page - 1)].ops) n += op.kind == TPageOp::Line;
    return n;
}
}  // namespace

// 40 lines, 17 a page where the style pages by the dialog's count, else as many as the paper
// holds: every line once and in order, no blank lines, and the quantity and amount totals (with
// the amount in capitals where the style has them) once, after the last line.
TEST_F(PrintedOutLists, FlowingBillsListEveryLineThenTheTotal) {
    const struct {
        const char* style;
        int pages;                 // 0: as many as the paper needs
        const char* capitals;      // the capitals' prefix; nullptr: none
        std::vector<const char*> texts;   // on the first page
    } cases[] = {
        {"样式一", 3, "合 计：", {"出库单", "客户名称：仁和诊所", "出库单号：XS001", "单价(元)", "金额(元)", "服务专线：010-1234"}},
        {"样式二(含)", 3, "大写合计：", {"出库日期：2024-03-05", "产地", "单价", "药品号", "地址：北京路8号", "客户电话：", "收货人："}},
        {"样式三(含大类)", 0, "大写总计：", {"总店出库单", "大类", "单价(元)", "合计(元)", "To： ", "    收"}},
        {"样式四(出库小票)", 0, nullptr, {"出库单", "商品名称", "规格型号", "服务专线：010-1234"}},
        {"样式五(含欠款)", 3, nullptr, {"出库单", "客户名称：仁和诊所", "药品名称", "金额合计", "付款方式：", "欠款人："}},
        {"样式十四(价目表)", 0, "大写合计：", {"出库单", "出库日期：2024-03-05", "出库单号：XS001", "商品号", "总价"}},
    };
    shop.addLines("XS001", 40);
    // Retail prices equal to the sale's: the retail amounts are the document's amounts.
    SqlExec(MainDatabase(), "update aOutMemo set Retail_Price=Out_UnitPrice");
    double qtyAll = 0, amtAll = 0;
    for (int i = 1; i <= 40; ++i) qtyAll += LineQty(i), amtAll += LineAmount(i);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const TPageStore& pages = printOut(u(c.style));
        ASSERT_GE(pages.pageCount(), 1) << shop.dialogs.texts().join('|').toStdString();
        if (c.pages) {
            ASSERT_EQ(pages.pageCount(), c.pages);
            EXPECT_EQ(GoodsOnPage(pages, 1).size(), 17);
            EXPECT_EQ(pages.pages[size_t(c.pages - 1)].detailRows, 6) << "no blank lines";
        }
        QStringList goods;
        for (int p = 1; p <= pages.pageCount(); ++p) goods += GoodsOnPage(pages, p);
        ASSERT_EQ(goods.size(), 40);
        EXPECT_EQ(goods.first(), u("药品G001"));
        EXPECT_EQ(goods.last(), u("药品G040"));
        const int last = pages.pageCount();
        EXPECT_EQ(pageOf(pages, FormatAmtSep(amtAll)), last);
        EXPECT_TRUE(PageHas(pages, last, FormatQty(qtyAll)));
        if (c.capitals) {
            const QString capitals = AmountToCapital(amtAll);
            EXPECT_TRUE(capitals.endsWith(u("整")));
            EXPECT_EQ(pageOf(pages, u(c.capitals) + capitals), last);
        }
        for (const char* t : c.texts) EXPECT_TRUE(PageHas(pages, 1, u(t))) << t << ": " << pages.pageTexts(0).join('|').toStdString();
    }
}

// 样式三's charges: freight, the discount of the retail prices and the total they make, in
// capitals too; the bank account and the subtitle of the dialog.
TEST_F(PrintedOutLists, SupplySheetAddsFreightAndTakesOffTheDiscount) {
    shop.addLine("XS001", 1, "G001", 8, 13, 2);
    shop.addLine("XS001", 2, "G002", 9, 13, 1);
    // Retail 10 a piece: 30 at retail, 5 of it given off; 8 of freight.
    SqlExec(MainDatabase(), "update aOutMemo set Retail_Price=10, Traffic_Fee=8");
    SqlExec(MainDatabase(), "update cComUnit set Other_AccNo='工行 6222' where ComUnit_ID='1'");
    const QStringList texts = printOut(u("样式三(含大类)")).pageTexts(0);
    for (const char* t : {"8.00", "5.00", "33.00", "30.00", "工行 6222", "运费：", "优惠额：", "总计："})
        EXPECT_TRUE(texts.contains(u(t))) << t << ": " << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(u("大写总计：") + AmountToCapital(33)));
}

// 样式二(含产地): the price named by the business type; the vehicle only in the repair series.
TEST_F(PrintedOutLists, OriginBillNamesThePriceAndTheVehicle) {
    shop.addLines("XS001", 2);
    SqlExec(MainDatabase(), "update aOutMemo set oBizType_ID=3, Fix_No='WX01', Car_No='京A123'");
    const QStringList plain = printOut(u("样式二(含)")).pageTexts(0);
    EXPECT_TRUE(plain.contains(u("直销价")));
    EXPECT_FALSE(plain.join('|').contains(u("京A123"))) << "no vehicle outside the repair series";
    SysPara.SeriesNo = QStringLiteral("4");
    const QStringList repair = printOut(u("样式二(含)")).pageTexts(0);
    EXPECT_TRUE(repair.contains(u("车牌号：京A123")));
    EXPECT_TRUE(repair.contains(u("委托单号：WX01")));
}

// 样式五 takes the receivable and received amounts from row 1 even when it is a service item;
// a rebate line the dialog leaves off comes off both, the owed amount stays; without prices no
// amounts at all.
TEST_F(PrintedOutLists, DebtBillOwesWhatRowOneSays) {
    shop.addLine("XS001", 1, "FW01", 50, 0, 1);
    shop.addLines("XS001", 2, 2);
    shop.addLine("XS001", 4, "FW02", 20, 0, 1);
    SqlExec(MainDatabase(), "update aMaterial set Material_Name='客户返利' where Material_ID='FW02'");
    SqlExec(MainDatabase(), "update aOutMemo set OShould_Amt=500, OReal_Amt=300 where RowNo=1");
    SqlExec(MainDatabase(), "insert into aClient (ComUnit_ID, Client_ID, Client_Name, Post_Addr, Tel, Mobile) "
                            "values ('1', 'C01', '仁和诊所', '南京路2号', '021-777', '139001')");
    SysPara.RidClientPrize = QStringLiteral("Y");
    shop.setPrn("ViewClientAddrTel", "Y");
    shop.writeFile("StyleOut.emd", u("样式五(含欠款)\n"));
    QStringList texts;
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        d->cbNotPrnClientPrice->setChecked(true);
        WhenShown<TPreview_F>([&](TPreview_F* preview) { texts = preview->pages.pageTexts(0); });
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    PrintBill(u("出库单"), QString(), "XS001", QString(), 'V');
    for (const char* t : {"应收金额：480.00", "实收金额：280.00", "欠款金额：200.00", "客户地址:南京路2号", "客户电话:021-777  139001"})
        EXPECT_TRUE(texts.contains(u(t))) << t << ": " << texts.join('|').toStdString() << shop.dialogs.texts().join('|').toStdString();
    EXPECT_FALSE(texts.contains(u("客户返利"))) << "the rebate line is left off";

    shop.writeFile("NonePriceOut.emd", "Y\n");
    const QStringList none = printOut(u("样式五(含欠款)")).pageTexts(0);
    EXPECT_TRUE(none.filter(u("金额：")).isEmpty()) << none.join('|').toStdString();
    EXPECT_TRUE(none.contains(FormatQty(LineQty(2))));
}

// 样式十五 and 二十: 40 lines at 17 a page, page n of 3 in the head, blank lines without rules,
// the total at the foot and in the head; an entered actual amount adds the tax line and the
// total with tax, and cancelling the entry prints nothing.
TEST_F(PrintedOutLists, SaleListsPageAndTakeTheTaxLine) {
    shop.addLines("XS001", 40);
    double amtAll = 0;
    for (int i = 1; i <= 40; ++i) amtAll += LineAmount(i);
    const QString total = FormatAmt(amtAll);
    for (const char* style : {"样式十五(销售单)", "样式二十(有效期)"}) {
        SCOPED_TRACE(style);
        shop.setPrn("InRptRealSaleAmt", "N");
        const TPageStore& pages = printOut(u(style));
        ASSERT_EQ(pages.pageCount(), 3) << shop.dialogs.texts().join('|').toStdString();
        EXPECT_TRUE(PageHas(pages, 3, u("药品G040/"))) << "names print with their origin";
        EXPECT_EQ(pages.pages[2].detailRows, 17);
        EXPECT_LT(linesOn(pages, 3), linesOn(pages, 1)) << "blank lines print without rules";
        EXPECT_TRUE(PageHas(pages, 2, u("页：2/3")));
        EXPECT_TRUE(PageHas(pages, 1, u("总店出库单")));
        EXPECT_TRUE(PageHas(pages, 1, u("购货单位：仁和诊所")));
        EXPECT_TRUE(PageHas(pages, 1, total)) << "the head's subtotal";
        EXPECT_FALSE(PageHas(pages, 3, u("总计:")));

        shop.setPrn("InRptRealSaleAmt", "Y");
        WhenItShows<TmyInputQuery_F>([&](TmyInputQuery_F* box) {
            EXPECT_EQ(box->eInput->text(), total);
            box->eInput->setText("1000");
            box->btnOK->click();
        });
        const TPageStore& taxed = printOut(u(style));
        ASSERT_EQ(taxed.pageCount(), 3);
        for (const char* t : {"小计(税)：", "30.00", "总计:"}) EXPECT_TRUE(PageHas(taxed, 1, u(t))) << t;
        EXPECT_TRUE(PageHas(taxed, 3, FormatAmtSep(amtAll + 30)));

        WhenItShows<TmyInputQuery_F>([](TmyInputQuery_F* box) { box->btnCancel->click(); });
        EXPECT_EQ(printOut(u(style)).pageCount(), 0) << "a cancelled amount prints nothing";
    }
}

// 销售汇总单 and 消费单 carry the dialog's logo on their one band, whatever band the dialog names.
TEST_F(PrintedOutLists, SummarySheetAndConsumptionTicketCarryTheLogo) {
    shop.addLines("XS001", 2);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    logo.save(shop.home() + "logo.png");
    for (const char* style : {"销售汇总单", "样式十七(消费单)"}) {
        const auto index = PrintStyles(u("出库单")).indexOf(u(style));
        shop.setPrn(QStringLiteral("RptLogoPath%1").arg(index), shop.home() + "logo.png");
        const TPageStore& pages = printOut(u(style));
        ASSERT_EQ(pages.pageCount(), 1) << style;
        int pictures = 0;
        for (const TPageOp& op : pages.pages[0].ops) pictures += op.kind == TPageOp::Picture;
        EXPECT_EQ(pictures, 1) << style;
    }
}
