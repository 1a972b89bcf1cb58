// The print dialog driven by keys and clicks: what a fresh installation shows, the refused
// empty title, the print mode it falls back to, and the options it keeps.
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "printing/begin_print.h"
#include "printing/print_styles.h"
#include "printing/preview.h"
#include "common/button_edit.h"
#include "tests/common/desktop_recorder.h"
#include "tests/common/modal_driver.h"
#include "tests/printing/print_shop.h"
#include "printing/print_services.h"
#include "tests/support/utf8_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
void chooseStyle(TBeginPrint_F* d, const QString& style) {
    d->eStyleOut->setFocus();
    const int target = d->eStyleOut->findText(style);
    while (d->eStyleOut->currentIndex() < target) QTest::keyClick(d->eStyleOut, Qt::Key_Down);
    while (d->eStyleOut->currentIndex() > target) QTest::keyClick(d->eStyleOut, Qt::Key_Up);
}

// Typed key by key, Chinese included (the test keyboard knows only ASCII keys).
void typeTitle(TBeginPrint_F* d, const QString& title) {
    d->eTitleOut->setFocus();
    QTest::keyClick(d->eTitleOut, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(d->eTitleOut, Qt::Key_Delete);
    for (const QChar c : title) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(d->eTitleOut, &press);
    }
}
}  // namespace

TEST(PrintDialog, AFreshInstallationPrintsOnContinuousPaper) {
    PrintShop shop;
    DesktopRecorder desktop;
    shop.addLines("XS001", 3);
    bool previewed = false;
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        EXPECT_EQ(d->windowTitle(), u("打印出库单"));
        EXPECT_EQ(d->eTitleOut->text(), u("出库清单"));
        EXPECT_EQ(d->eRowCount_Max->currentText(), "17");
        EXPECT_FALSE(d->cbMaxPrnRow->isChecked());
        EXPECT_FALSE(d->cbLinkPage->isChecked());
        EXPECT_EQ(d->eStyleOut->currentIndex(), 1);
        chooseStyle(d, u("样式九(含有效期)"));
        EXPECT_EQ(d->eStyleOut->currentText(), u("样式九(含有效期)"));

        // An empty title refuses the OK: nothing printed, nothing saved.
        typeTitle(d, QString());
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        EXPECT_EQ(shop.dialogs.texts().value(0), u("标题不能为空！"));
        EXPECT_EQ(shop.readFile("LinkPage.emd"), QString());
        EXPECT_EQ(shop.readFile("StyleOut.emd"), QString());

        typeTitle(d, u("出库清单"));
        WhenShown<TPreview_F>([&](TPreview_F* p) {
            previewed = true;
            EXPECT_EQ(p->pages.pageCount(), 1);
            EXPECT_EQ(GoodsOnPage(p->pages, 1).size(), 3);
            EXPECT_TRUE(p->pages.pageTexts(0).contains(u("总店出库清单")));
        });
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        EXPECT_TRUE(d->cbLinkPage->isChecked());
    });
    PrintBill(u("出库单"), QString(), "XS001", QString(), 'V');
    EXPECT_TRUE(previewed);
    EXPECT_EQ(shop.readFile("LinkPage.emd"), "Y");
    EXPECT_EQ(shop.readFile("MaxPrnRow.emd"), "N");
    EXPECT_EQ(shop.readFile("StyleOut.emd"), u("样式九(含有效期)"));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// Without prices the amounts, subtotals and capitals print empty and the quantities print;
// the style, the box and a title with a quote are kept for the next print.
TEST(PrintDialog, NoPricesAndTheTitleAreKept) {
    PrintShop shop;
    shop.addLines("XS001", 4);
    SqlExec(MainDatabase(), "update cComUnit set RowCount_Out=17 where ComUnit_ID='1'");
    shop.writeFile("MaxPrnRow.emd", "Y\n");
    const QString title = u("张'记大药房");
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        chooseStyle(d, u("样式十一(OTC)"));
        ASSERT_TRUE(d->cbNonePrice->isVisible());
        ASSERT_TRUE(d->cbNonePrice->isEnabled());
        QTest::mouseClick(d->cbNonePrice, Qt::LeftButton, {}, QPoint(5, d->cbNonePrice->height() / 2));
        ASSERT_TRUE(d->cbNonePrice->isChecked());
        typeTitle(d, title);
        WhenShown<TPreview_F>([&](TPreview_F* p) {
            const QStringList texts = p->pages.pageTexts(0);
            EXPECT_TRUE(texts.contains(u("总店") + title));
            for (int i = 1; i <= 4; ++i) {
                EXPECT_TRUE(texts.contains(u("药品G00%1").arg(i)));
                EXPECT_FALSE(texts.contains(FormatAmtSep(10 + i))) << "price of line " << i;
            }
            EXPECT_TRUE(texts.contains("2")) << "quantities print";
            EXPECT_TRUE(texts.contains(FormatQty(2 + 3 + 1 + 2)));
            for (const QString& t : texts) EXPECT_FALSE(t.endsWith(u("整"))) << t.toStdString();
            EXPECT_FALSE(texts.contains(FormatAmtSep(11 * 2 + 12 * 3 + 13 * 1 + 14 * 2)));
        });
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    PrintBill(u("出库单"), QString(), "XS001", QString(), 'V');
    EXPECT_EQ(shop.readFile("NonePriceOut.emd"), "Y");
    EXPECT_EQ(SqlValue("select Title_Out from cComUnit where ComUnit_ID='1'"), title);

    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        EXPECT_EQ(d->eStyleOut->currentText(), u("样式十一(OTC)"));
        EXPECT_TRUE(d->cbNonePrice->isChecked());
        EXPECT_EQ(d->eTitleOut->text(), title);
    });
    PrintBill(u("出库单"), QString(), "XS001", QString(), 'V');

    // Without the retail-price right the box is ticked and cannot be changed.
    CurOperator.P2 = false;
    shop.writeFile("NonePriceOut.emd", "N\n");
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        EXPECT_TRUE(d->cbNonePrice->isChecked());
        EXPECT_FALSE(d->cbNonePrice->isEnabled());
    });
    PrintBill(u("出库单"), QString(), "XS001", QString(), 'V');
}

// A style whose routine is not built yet says so and prints nothing (the care record's are
// built: its print reports the document it cannot find); the kinds open on their own style
// lists and titles.
TEST(PrintDialog, EveryKindOpensAndUnbuiltStylesSaySo) {
    const struct {
        const char* kind;
        const char* style;
        const char* title;
        bool built = false;
    } cases[] = {
        {"出库单", "自定义格式", "出库清单", true}, {"入库单", "自定义格式", "进货清单", true}, {"报修单", "样式二(维修委托书)", "外出委托施工单", true},
        {"结算单", "样式二", "机动车维修结算单", true}, {"价签", "成批彩打", "总店", true},     {"处方", "样式一", "总店专用处方", true},
        {"养护单", "样式一", "药品养护记录单", true},
    };
    for (const auto& c : cases) {
        PrintShop shop;
        DesktopRecorder desktop;
        shop.addLines("XS001", 2);
        shop.writeFile(QString::fromLatin1(FindPrintKind(u(c.kind))->styleFile) + ".emd", u(c.style) + "\n");
        WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
            EXPECT_EQ(d->StyleCombo()->currentText(), u(c.style)) << c.kind;
            EXPECT_EQ(d->TitleEdit()->text(), u(c.title)) << c.kind;
            EXPECT_TRUE(d->StyleCombo()->isVisible()) << c.kind;
        });
        PrintBill(u(c.kind), QString(), "XS001", QString(), 'V');
        PrintBill(u(c.kind), QString(), "XS001", QString(), 'P');
        ASSERT_FALSE(shop.dialogs.texts().isEmpty()) << c.kind;
        EXPECT_EQ(shop.dialogs.texts().last().contains(u("尚未提供")), !c.built) << c.kind << shop.dialogs.texts().last().toStdString();
        EXPECT_TRUE(desktop.opened.isEmpty()) << c.kind;
    }
}
