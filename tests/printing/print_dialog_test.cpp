// The print dialog driven by keys and clicks: what a fresh installation shows, the refused
// empty title, the print mode it falls back to, and the options it keeps.
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "layouts/engine/page_store.h"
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
#include <QTabBar>
#include <QTabWidget>
#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The style of the dialog's kind, chosen with the arrow keys.
void chooseStyle(TBeginPrint_F* d, const QString& style) {
    QComboBox* combo = d->StyleCombo();
    combo->setFocus();
    const int target = combo->findText(style);
    while (combo->currentIndex() < target) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > target) QTest::keyClick(combo, Qt::Key_Up);
}

bool tabShown(TBeginPrint_F* d, QWidget* tab) { return d->PageControl1->indexOf(tab) >= 0; }

void clickTab(TBeginPrint_F* d, QWidget* tab) {
    QTabBar* bar = d->PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(d->PageControl1->indexOf(tab)).center());
}

void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2)); }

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
        clickBox(d->cbNonePrice);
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

// Each stock-in style chosen in the dialog shows the options its print reads: the notices and
// acceptance bills their "入库单高级" page (the loose count also its signatures) without the gap
// between pages, the retail-price styles paper saving; reopened on the style the same; and a
// box ticked on "入库单高级" reaches the print.
TEST(PrintDialog, EveryStockInStyleShowsTheOptionsItsPrintReads) {
    const QStringList notice{"cbViewInStorePos", "cbConcludeNull"};
    const QStringList loose = notice + QStringList{"cbOpenAsArriveDate", "cbViewVerifyDate", "cbViewGenName", "cbViewComeNum",
                                                   "cbViewInCreateDate", "cbViewOKNum"};
    const struct {
        const char* style;
        QStringList options;   // shown on "入库单高级"; none: the page is hidden
        bool signatures;
        bool lessPaper;
    } cases[] = {
        {"样式一", {}, false, false},         {"样式二(含产地)", {}, false, false},   {"样式三(入库通知单)", notice, false, false},
        {"样式四", {}, false, false},         {"样式五(页小计)", {}, false, false},   {"样式六(零售价)", {}, false, true},
        {"样式七(预定售价)", {}, false, true}, {"样式八(验收)", notice, false, false}, {"样式九(存储)", notice, false, false},
        {"样式十(进货单)", {}, false, false}, {"样式十一(零散数)", loose, true, false}, {"入库调价单", notice, false, false},
        {"供应商销售单", {}, false, false},
    };
    PrintShop shop;
    DesktopRecorder desktop;
    SysPara.CreateAddrTitle = u("产地");
    shop.addInLines("RK001", 3);
    SqlExec(MainDatabase(), "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('1', '009', '九号库')");
    SqlExec(MainDatabase(), "update aAuditor set StorePos_ID='009'");
    const QString sql = QStringLiteral(" select * from V_aAuditor where 1=1 ");
    // What the dialog shows of a style: the boxes on "入库单高级" ("-": no such page), the
    // signatures page, paper saving, the gap between pages.
    const auto describe = [](const char* style, bool inHigh, QStringList options, bool signatures, bool lessPaper, bool paperLink) {
        options.sort();
        return (QStringLiteral("%1 入库单高级[%2] 签字%3 省纸%4 留页间距%5")
                    .arg(u(style), inHigh ? options.join(',') : QStringLiteral("-"))
                    .arg(signatures)
                    .arg(lessPaper)
                    .arg(paperLink))
            .toStdString();
    };
    const auto view = [&](TBeginPrint_F* d, const char* style) {
        QStringList options;
        for (QCheckBox* b : d->tsInHigh->findChildren<QCheckBox*>())
            if (b->isVisibleTo(d->tsInHigh)) options << b->objectName();
        return describe(style, tabShown(d, d->tsInHigh), options, tabShown(d, d->tsSign), d->cbLessPaper->isVisibleTo(d),
                        d->cbIsPaperLink->isVisibleTo(d));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const std::string expected = describe(c.style, !c.options.isEmpty(), c.options, c.signatures, c.lessPaper, c.options.isEmpty());
        shop.writeFile("StyleIn.emd", u("样式一") + "\n");
        shop.setPrn("ViewInStorePos", "N");
        WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
            chooseStyle(d, u(c.style));
            ASSERT_EQ(d->eStyleIn->currentText(), u(c.style));
            EXPECT_EQ(view(d, c.style), expected);
            if (c.signatures) {
                EXPECT_EQ(d->eOutSignMan->text(), u("验收员：               保管员：               业务员：               财务："));
            }
            if (c.options.isEmpty()) return;
            clickTab(d, d->tsInHigh);
            QCheckBox* store = d->cb("cbViewInStorePos");
            ASSERT_TRUE(store->isVisible());
            clickBox(store);
            KeepBillPages(TPageStore());
            QTest::mouseClick(d->btnPrint, Qt::LeftButton);
            ASSERT_GT(LastBillPages().pageCount(), 0) << shop.dialogs.texts().join('|').toStdString();
            EXPECT_TRUE(PageHas(LastBillPages(), 1, u("仓库：九号库")));
        });
        PrintBill(u("入库单"), sql, "RK001", QString(), 'V');
        // Opened again on the style it was left on.
        WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
            ASSERT_EQ(d->eStyleIn->currentText(), u(c.style));
            EXPECT_EQ(view(d, c.style), expected);
            if (!c.options.isEmpty()) {
                EXPECT_TRUE(d->ticked("cbViewInStorePos"));
            }
        });
        PrintBill(u("入库单"), sql, "RK001", QString(), 'V');
    }
}

// F4 prints at once from whatever field holds the focus, a list included: the list does not
// open and no field takes the key.
TEST(PrintDialog, F4PrintsFromEveryField) {
    PrintShop shop;
    DesktopRecorder desktop;
    shop.addLines("XS001", 2);
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        for (QWidget* field : std::initializer_list<QWidget*>{d->eStyleOut, d->eRowCount_Max, d->eTitleOut, d->eRptMan, d->eReport_Head}) {
            SCOPED_TRACE(field->objectName().toStdString());
            const QString title = d->eTitleOut->text();
            KeepBillPages(TPageStore());
            field->setFocus();
            QTest::keyClick(field, Qt::Key_F4);
            EXPECT_EQ(GoodsOnPage(LastBillPages(), 1).size(), 2);
            EXPECT_FALSE(d->eStyleOut->view()->isVisible());
            EXPECT_FALSE(d->eRowCount_Max->view()->isVisible());
            EXPECT_EQ(d->eTitleOut->text(), title);
        }
    });
    PrintBill(u("出库单"), QString(), "XS001", QString(), 'V');
}
