// Price labels from the label list and the print dialog, printed straight away; the pages
// printed are read back from the page store.
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "goods/label_list.h"
#include "layouts/engine/page_store.h"
#include "layouts/label_layouts.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "printing/label_prints.h"
#include "tests/common/modal_driver.h"
#include "tests/printing/print_shop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QRadioButton>
#include "common/button_edit.h"
#include "common/value_format.h"
#include "tests/support/failure_shots.h"
#include "tests/support/utf8_text.h"
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <map>

namespace {
struct PriceLabels : ::testing::Test {
    PrintShop shop;
    DesktopRecorder desktop;

    static void exec(const QString& sql, const QVariantList& values = {}) { SqlExec(MainDatabase(), sql, values); }
    // Goods G001 … with a name, own code only on odd ones, and prices.
    static void goods(int count, const QString& name = {}) {
        SqlTransaction tx(MainDatabase());
        for (int i = 1; i <= count; ++i)
            tx.Exec("update or insert into aMaterial (Material_ID, Material_Name, Gen_Name, Material_Pattern, Create_Addr, Bar_No, "
                    "SelfDef_No, Retail_Price, Job_Price) values (?, ?, ?, '10mg*24', '北京', ?, ?, ?, ?) matching (Material_ID)",
                    {code(i), name.isEmpty() ? u("药品") + code(i) : name, u("通用") + code(i), "69" + code(i),
                     i % 2 ? "Z-" + code(i) : QString(), 10 + i, 8 + i});
        tx.Commit();
    }
    // The labels of goods G001 … G00n in the style and size, printed straight away.
    const TPageStore& print(int n, const QString& style, bool three, bool noneJobPrice = false) {
        goods(n);
        TBeginPrint_F dialog;
        BeginPrint_F = &dialog;
        dialog.eType->setText(u("价签"));
        dialog.LoadSettings();
        dialog.eTitlePrice->setText(u("总店价签"));
        (three ? dialog.rbPrice_Three : dialog.rbPrice_Two)->setChecked(true);
        dialog.cbNoneJobPrice->setChecked(noneJobPrice);
        KeepBillPages(TPageStore());
        DBVarObj->PrintDirect = true;
        PrintPriceLabels(style, QStringLiteral("select * from V_aMaterial where Material_ID between 'G001' and ? order by Material_ID"), {code(n)}, code(1));
        DBVarObj->PrintDirect = false;
        BeginPrint_F = nullptr;
        return LastBillPages();
    }
    // The goods names on a page by row of labels (the band each text stands in).
    static std::map<int, QStringList> namesByRow(const TPageStore& pages, int page, double rowMm) {
        std::map<int, QStringList> rows;
        for (const TPageOp& op : pages.page(page)->ops)
            if (op.kind == TPageOp::Text && op.text.startsWith(u("药品G"))) rows[int((op.rect.top() - 10) / rowMm)] << op.text;
        return rows;
    }
    static const TPageOp* textOp(const TPageStore& pages, int page, const QString& text) {
        for (const TPageOp& op : pages.page(page)->ops)
            if (op.kind == TPageOp::Text && op.text == text) return &op;
        return nullptr;
    }
    static void savePage(const TPageStore& pages, int page, const QString& file) {
        const QSizeF mm = pages.page(page)->sizeMm;
        QImage image(QSize(int(mm.width() * 5), int(mm.height() * 5)), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        pages.drawPage(painter, page, 5);
        painter.end();
        FailureShot(image, file);
    }
};
}  // namespace

// Labels fill whole pages: 21 small ones or 10 large ones a page, the last page completed with
// blank rows and no page of blanks after a page the labels fill exactly.
TEST_F(PriceLabels, LabelsFillTheirPagesWithoutAnExtraBlankPage) {
    const struct {
        int goods;
        bool three;
        int pages;
        int rowsOnLastPage;
    } cases[] = {{22, true, 2, 7}, {21, true, 1, 7}, {7, true, 1, 7}, {1, true, 1, 7}, {10, false, 1, 5}, {11, false, 2, 5}, {3, false, 1, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goods << (c.three ? " three" : " two") << " in a row");
        const TPageStore& pages = print(c.goods, u("成批彩打"), c.three);
        ASSERT_EQ(pages.pageCount(), c.pages) << shop.dialogs.texts().join('|').toStdString();
        EXPECT_EQ(pages.pages.back().detailRows, c.rowsOnLastPage);
        EXPECT_EQ(pages.pages.front().sizeMm, QSizeF(210, 297));
        int names = 0;
        for (int p = 0; p < pages.pageCount(); ++p) names += GoodsOnPage(pages, p + 1).size();
        EXPECT_EQ(names, c.goods);
    }
    const TPageStore& pages = print(22, u("成批彩打"), true);
    savePage(pages, 0, QStringLiteral("labels-three-page1"));
    EXPECT_EQ(GoodsOnPage(pages, 2), QStringList({u("药品G022")}));
}

// Seven goods three in a row: rows of 3, 3 and 1, each label with its title, captions, own code
// (the goods code when it has none), origin, bar code and price.
TEST_F(PriceLabels, SevenGoodsThreeInARowMakeRowsOfThreeThreeAndOne) {
    const TPageStore& pages = print(7, u("成批彩打"), true);
    ASSERT_EQ(pages.pageCount(), 1);
    const auto rows = namesByRow(pages, 0, 39);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at(0), QStringList({u("药品G001"), u("药品G002"), u("药品G003")}));
    EXPECT_EQ(rows.at(1), QStringList({u("药品G004"), u("药品G005"), u("药品G006")}));
    EXPECT_EQ(rows.at(2), QStringList({u("药品G007")}));
    const QStringList texts = pages.pageTexts(0);
    EXPECT_EQ(texts.count(u("总店价签")), 7) << "a title on filled labels only";
    for (const QString& t : {u("Z-G001"), u("G002"), u("单位: 规格:10mg*24"), u("产地:北京"), u("条码:69G007"), FormatAmt(17)})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join('|').toStdString();
}

// Two in a row: the checker from the checker file, the member price unless it is hidden, the
// generic name after the own code with the generic-name style.
TEST_F(PriceLabels, LargeLabelsCarryCheckerMemberPriceAndGenericName) {
    shop.writeFile("MatePriceMan.emd", u("李物价\n"));
    const TPageStore& plain = print(2, u("成批彩打"), false);
    QStringList texts = plain.pageTexts(0);
    EXPECT_EQ(texts.count(u("审核员:李物价")), 2);
    EXPECT_EQ(texts.count(u("会员价:")), 2);
    EXPECT_TRUE(texts.contains(FormatAmt(9)));
    EXPECT_TRUE(texts.contains(u("Z-G001")));
    savePage(plain, 0, QStringLiteral("labels-two-page1"));

    texts = print(2, u("彩打(含通用名)"), false, true).pageTexts(0);
    EXPECT_FALSE(texts.contains(u("会员价:")));
    EXPECT_FALSE(texts.contains(FormatAmt(9)));
    EXPECT_TRUE(texts.contains(u("Z-G001 通用名:通用G001")));
    EXPECT_TRUE(texts.contains(u("G002 通用名:通用G002")));
}

// The name prints smaller as it grows: 27 bytes is 8 points three in a row, 11 two in a row.
TEST_F(PriceLabels, LongNamesPrintSmaller) {
    const struct {
        const char* name;
        bool three;
        double size;
    } cases[] = {{"复方甘草口服溶液特大号装ABC", true, 8}, {"复方甘草口服溶液特大号装ABC", false, 11}, {"阿莫西林胶囊", true, 12},
                 {"复方甘草口服溶液特大号装A", true, 9},  {"复方甘草口服溶液特大号", true, 11},      {"复方甘草口服溶液特大号装", false, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        goods(1, u(c.name));
        TBeginPrint_F dialog;
        BeginPrint_F = &dialog;
        dialog.eType->setText(u("价签"));
        dialog.LoadSettings();
        (c.three ? dialog.rbPrice_Three : dialog.rbPrice_Two)->setChecked(true);
        KeepBillPages(TPageStore());
        DBVarObj->PrintDirect = true;
        PrintPriceLabels(u("成批彩打"), QStringLiteral("select * from V_aMaterial where Material_ID='G001'"), {}, code(1));
        DBVarObj->PrintDirect = false;
        BeginPrint_F = nullptr;
        const TPageOp* op = textOp(LastBillPages(), 0, u(c.name));
        ASSERT_NE(op, nullptr) << GbkLength(u(c.name));
        EXPECT_EQ(op->size, c.size) << GbkLength(u(c.name)) << " bytes";
    }
}

// The single label: the goods code stands for a missing own code, the checker prints alone, the
// page is the label's own paper; without the label right nothing prints.
TEST_F(PriceLabels, TheSingleLabelAndTheLabelRight) {
    goods(2);
    shop.writeFile("MatePriceMan.emd", u("李物价\n"));
    KeepBillPages(TPageStore());
    DBVarObj->PrintDirect = true;
    PrintPriceLabels(u("样式一"), QString(), {}, code(2));
    const TPageStore& pages = LastBillPages();
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_NEAR(pages.pages[0].sizeMm.width(), 103.54, 0.01);
    EXPECT_NEAR(pages.pages[0].sizeMm.height(), 75.87, 0.01);
    for (const QString& t : {code(2), u("药品G002"), u("北京"), u("合格"), u("10mg*24"), FormatAmt(12), u("李物价")})
        EXPECT_TRUE(pages.pageTexts(0).contains(t)) << t.toStdString();
    savePage(pages, 0, QStringLiteral("labels-single"));

    CurOperator.OperatorID = "U01";
    CurOperator.GroupID = "G9";
    KeepBillPages(TPageStore());
    PrintPriceLabels(u("样式一"), QString(), {}, code(2));
    DBVarObj->PrintDirect = false;
    EXPECT_EQ(LastBillPages().pageCount(), 0);
    EXPECT_TRUE(shop.dialogs.texts().contains(u("权限不够，请与超级管理员联系！")));
}

// A second run of a layout (the print after the preview) prints the same pages again.
TEST_F(PriceLabels, ASecondRunStartsAgainAtTheFirstRow) {
    goods(7);
    TRptPos_F form;
    form.rows.setColumns({QStringLiteral("Material_ID"), QStringLiteral("Material_Name")});
    for (int i = 1; i <= 7; ++i) form.rows.append({code(i), u("药品") + code(i)});
    form.BlankRows = 4;
    form.QuickRepPriceLblBat.rowsPerPage = 7;
    const TPageStore first = form.QuickRepPriceLblBat.run();
    const TPageStore second = form.QuickRepPriceLblBat.run();
    ASSERT_EQ(first.pageCount(), 1);
    EXPECT_EQ(first.pages[0].detailRows, 7);
    EXPECT_EQ(second.pages[0].detailRows, 7);
    EXPECT_EQ(first.pageTexts(0), second.pageTexts(0));
}
