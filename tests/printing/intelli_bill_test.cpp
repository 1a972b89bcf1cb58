// The shop's own sales-out layout: the designer over the settings file, and the bill it prints.
#include "common/button_edit.h"
#include "common/list_dialogs.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "layouts/engine/page_store.h"
#include "layouts/intelli_bill.h"
#include "printing/intelli_rpt_out.h"
#include "tests/common/modal_driver.h"
#include "tests/printing/print_shop.h"
#include "tests/support/utf8_text.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct IntelliBill : PrintedBills {
    void SetUp() override { SysPara.GoodsTitle = u("药品"); }
    QString ini() const { return AppSetup.AppPath + "IntelliRpt/out.ini"; }
    // The factory layout on a page of 12 lines: 170 mm less the head and the tail.
    TIntelliLayout twelveLines() const {
        TIntelliLayout l = IntelliFactoryLayout(u("药品"));
        l.pageLength = "170";
        l.title = u("销售出库单");
        return l;
    }
    int count(const TPageStore& pages, int page, const QString& text) { return int(pages.pageTexts(page - 1).count(text)); }
};
}  // namespace

// On a 1024 × 768 screen, less the taskbar and the window's title bar, the designer shows every
// field and both buttons.
TEST_F(IntelliBill, DesignerFitsA1024By768Screen) {
    TIntelliRptOut_F form;
    const QRect screen(0, 0, 1024, 700);
    form.resize(screen.size());
    form.show();
    QApplication::processEvents();
    EXPECT_LE(form.width(), screen.width());
    EXPECT_LE(form.height(), screen.height());
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow()) continue;
        const QRect at(w->mapTo(&form, QPoint(0, 0)), w->size());
        EXPECT_TRUE(screen.contains(at)) << w->metaObject()->className() << ' ' << w->objectName().toStdString() << " at " << at.x() << ','
                                         << at.y() << ' ' << at.width() << 'x' << at.height();
    }
}

// First opening: the factory layout; a chosen field names its slot; Esc writes every key, and
// the next opening shows what was left.
TEST_F(IntelliBill, DesignerStartsFromTheFactoryLayoutAndKeepsWhatIsLeft) {
    ASSERT_FALSE(QFile::exists(ini()));
    {
        TIntelliRptOut_F form;
        form.show();
        EXPECT_EQ(form.windowTitle(), u("设置智能样式-销售出库单"));
        EXPECT_EQ(form.eHCaption[0]->text(), u("购货单位："));
        EXPECT_EQ(form.eHL[3]->text(), "494");
        EXPECT_EQ(form.eBField[0]->currentText(), u("药品编号"));
        EXPECT_EQ(form.eBCaption[10]->text(), u("质量@合格"));
        EXPECT_EQ(form.eRowHeight->currentText(), u("9号字"));
        form.eHField[2]->setCurrentText(u("页码"));
        emit form.eHField[2]->activated(form.eHField[2]->currentIndex());
        EXPECT_EQ(form.eHCaption[2]->text(), u("页码："));
        form.eBField[4]->setCurrentText(u("自设栏目2"));
        emit form.eBField[4]->activated(form.eBField[4]->currentIndex());
        EXPECT_EQ(form.eBCaption[4]->text(), u("标题@数据"));
        form.eHL[0]->setText("300");
        QTest::keyClick(&form, Qt::Key_Escape);
    }
    ASSERT_TRUE(QFile::exists(ini()));
    QSettings saved(ini(), QSettings::IniFormat);
    EXPECT_EQ(saved.value("Head/eHL1").toString(), "300");
    EXPECT_EQ(saved.value("Body/eBField13").toString(), QString()) << "empty slots are written too";
    EXPECT_EQ(saved.allKeys().size(), 113);
    TIntelliRptOut_F again;
    EXPECT_EQ(again.eHL[0]->text(), "300");
    EXPECT_EQ(again.eHCaption[2]->text(), u("页码："));
}

// Enter in a size or place goes on to the next control; the title's button keeps the title in
// its history and offers the history; closing leaves only the title shown in it.
TEST_F(IntelliBill, DesignerTitleHistoryAndEnterToTheNextField) {
    WriteTextFile(AppSetup.AppPath + "IntelliTitle_Out.emd", u("出库单\n"));
    TIntelliRptOut_F form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.eIntelliTitle_Out->text(), u("出库单"));
    for (QLineEdit* e : {form.eHL[0], form.eBW[13], form.ePageWidth, form.eTailTop}) {
        e->setFocus();
        ASSERT_TRUE(e->hasFocus());
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_FALSE(e->hasFocus()) << e->objectName().toStdString();
        EXPECT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_TRUE(form.isVisible()) << "Enter does not close the designer";
    }
    form.eHL[0]->setFocus();
    QTest::keyClick(form.eHL[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.eHT[0]);

    form.eIntelliTitle_Out->setText(u("销售清单"));
    QStringList offered;
    WhenShown<TcListEdit_F>([&offered](TcListEdit_F* list) {
        for (int i = 0; i < list->ListBox1->count(); ++i) offered << list->ListBox1->item(i)->text();
        list->ListBox1->setCurrentRow(1);
        list->btnOK->click();
    });
    form.eIntelliTitle_Out->Button->click();
    EXPECT_EQ(offered, (QStringList{u("销售清单"), u("出库单")}));
    EXPECT_EQ(form.eIntelliTitle_Out->text(), u("出库单"));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(ReadTextFile(AppSetup.AppPath + "IntelliTitle_Out.emd").trimmed(), u("出库单"));
}

// 30 lines at 12 a page: 3 pages, 6 blank lines, the page label, the page subtotals and the
// totals in capitals; a head field prints where it was placed; "质量@合格" heads its column with
// 质量 and prints 合格 on every line but the blank ones; without prices no price or amount.
TEST_F(IntelliBill, PrintsTheDesignedLayoutPageByPage) {
    shop.addLines("XS001", 30);
    TIntelliLayout l = twelveLines();
    l.head[0].left = "300";
    WriteIntelliLayout(l, AppSetup.AppPath);
    const TPageStore& pages = printStyle(u("出库单"), u("智能样式"), "XS001");
    ASSERT_EQ(pages.pageCount(), 3) << shop.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(pages.pages[2].detailRows, 12);
    EXPECT_EQ(GoodsOnPage(pages, 3).size(), 6);
    EXPECT_TRUE(PageHas(pages, 2, u("第2页/共3页")));
    EXPECT_TRUE(PageHas(pages, 1, u("质量")));
    EXPECT_EQ(count(pages, 1, u("合格")), 12);
    EXPECT_EQ(count(pages, 3, u("合格")), 6) << "blank lines print no custom text";
    double qty2 = 0, amt = 0;
    for (int i = 13; i <= 24; ++i) qty2 += LineQty(i);
    for (int i = 1; i <= 30; ++i) amt += LineAmount(i);
    EXPECT_TRUE(PageHas(pages, 2, FormatQty(qty2)));
    EXPECT_TRUE(PageHas(pages, 3, AmountToCapital(amt)));
    EXPECT_TRUE(PageHas(pages, 1, FormatAmt(amt)));
    int placed = 0;
    for (const TPageOp& op : pages.pages[0].ops) {
        if (op.text != u("购货单位：仁和诊所")) continue;
        ++placed;
        EXPECT_NEAR(op.rect.left(), 11 + 300 / 3.77, 0.5);
    }
    EXPECT_EQ(placed, 1);

    shop.writeFile("NonePriceOut.emd", "Y\n");
    const QStringList none = printStyle(u("出库单"), u("智能样式"), "XS001").pageTexts(0);
    EXPECT_FALSE(none.contains(FormatAmt(LineAmount(1))));
    EXPECT_FALSE(none.contains(AmountToCapital(amt)));
    EXPECT_TRUE(none.contains(FormatQty(LineQty(1))));
}

// Lines a page are the page length less the head and tail areas, by the row's height, the
// margins not counted: 147 mm at 9号字 holds 10 lines, so 25 lines take 3 pages, the last with
// 5 blank lines.
TEST_F(IntelliBill, LinesAPageCountThePageLessTheHeadAndTail) {
    shop.addLines("XS001", 25);
    const struct {
        const char* length;
        int pages, perPage, lastGoods;
    } cases[] = {{"147", 3, 10, 5}, {"170", 3, 12, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        TIntelliLayout l = twelveLines();
        l.pageLength = c.length;
        WriteIntelliLayout(l, AppSetup.AppPath);
        const TPageStore& pages = printStyle(u("出库单"), u("智能样式"), "XS001");
        ASSERT_EQ(pages.pageCount(), c.pages) << shop.dialogs.texts().join('|').toStdString();
        for (const TPage& p : pages.pages) EXPECT_EQ(p.detailRows, c.perPage);
        EXPECT_EQ(GoodsOnPage(pages, c.pages).size(), c.lastGoods);
    }
}

// A layout that can't print is refused with its reason, never a division by zero or a
// conversion error: a page without room for a line, an empty width, a size that is no number.
TEST_F(IntelliBill, ALayoutThatCantPrintIsRefusedWithItsReason) {
    shop.addLines("XS001", 3);
    const struct {
        const char* what;
        std::function<void(TIntelliLayout&)> change;
        const char* message;
    } cases[] = {
        {"no room", [](TIntelliLayout& l) { l.pageLength = "50"; }, "每页只能打印0行"},
        {"empty width", [](TIntelliLayout& l) { l.body[2].width = ""; }, "表体第3栏的宽度必须是整数！"},
        {"no number", [](TIntelliLayout& l) { l.pageWidth = "abc"; }, "纸宽必须是整数！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TIntelliLayout l = twelveLines();
        c.change(l);
        WriteIntelliLayout(l, AppSetup.AppPath);
        EXPECT_EQ(printStyle(u("出库单"), u("智能样式"), "XS001").pageCount(), 0);
        ASSERT_FALSE(shop.dialogs.texts().isEmpty());
        EXPECT_TRUE(shop.dialogs.texts().last().startsWith(u(c.message))) << shop.dialogs.texts().last().toStdString();
    }
}
