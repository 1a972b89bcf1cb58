// The GSP sheets built from the launcher: the printed layouts with their head, totals, masking,
// paper and long-text sizes, the empty period, and the workbook grids.
#include "gsp/gsp_record_grids.h"
#include "gsp/gsp_record_launcher.h"
#include "common/result_grid.h"
#include "core/operator.h"
#include "platform/dialog_host.h"
#include "printing/preview.h"
#include "shell/main_window.h"
#include "tests/common/modal_driver.h"
#include "tests/common/sheet_cells.h"
#include "tests/config/record_window_fixture.h"
#include "tests/gsp/gsp_shop.h"
#include "tests/gsp/page_image.h"
#include "tests/support/utf8_text.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The shop's March: G1 10 and G2 5 bought from 康达医药, G1 3 sold; the launcher on March.
struct Launcher : GspShop {
    // The stock and sales rows are written after the launcher member has been built, so the sheets
    // must read the tables when they are printed.
    Launcher() {
        stockIn("1", "IN-1", "G1", QDate(2024, 3, 2), 10);
        stockIn("1", "IN-2", "G2", QDate(2024, 3, 3), 5);
        sale("1", "O1", "G1", QDate(2024, 3, 2), 3);
        f.eStartDate->setDate(QDate(2024, 3, 1));
        f.eEndDate->setDate(QDate(2024, 3, 31));
        f.eRptMan->setText(u("王店长"));
        f.eAcceptMan->setText(u("赵验收"));
    }
    // The name is built with the current goods title, so it must match what the tree was filled
    // with. Exactly one match is required, and the name box must follow the tree. A failed ASSERT
    // ends just this method.
    void choose(int sheet) {
        const QString name = GspSheetName(sheet, SysPara.GoodsTitle);
        const QList<QTreeWidgetItem*> items = f.tvRpt->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << sheet;
        f.tvRpt->setCurrentItem(items[0]);
        ASSERT_EQ(f.cbRptName->currentText(), name);
    }
    // The pages previewed by 预览/打印; none when no preview showed.
    TPageStore print(int sheet) {
        // Choosing comes first, then the answer and the handler are set up, and the click is last.
        choose(sheet);
        // No leads to the printed layout. The answer is queued just for sheets that ask, since an
        // unused one could be taken by a later question.
        if (GspSheetAsksExcel(sheet)) dialogs.answers << IDNO;
        TPageStore pages;
        // The pages are copied out while the preview is up, and laid out completely so that the
        // page count and texts are final.
        WhenShown<TPreview_F>([&](TPreview_F* p) {
            pages = p->pages;
            pages.layOutAll();
        });
        QTest::mouseClick(f.btnOK, Qt::LeftButton);
        return pages;
    }
    // 预览/打印 where no preview may show.
    void printNothing(int sheet) {
        // No answer is queued for the Excel question here, so this suits sheets that do not ask
        // it, such as 5. Processing events gives the pending handler its turn while shown, which
        // it refers to, still exists.
        choose(sheet);
        bool shown = false;
        OnModal([&](QWidget* w) { shown = w != nullptr; });
        QTest::mouseClick(f.btnOK, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(shown) << sheet;
    }
    // As a member, the launcher is built after the GspShop base and destroyed before it, so what
    // the base sets up outlasts the window.
    TGspRecordLauncher_F f;
};

// Returns the first text operation that equals the text in full, or null. The pointer leads into
// the given pages, so they must outlive its use.
const TPageOp* textOp(const TPageStore& pages, const QString& text) {
    for (const TPage& p : pages.pages)
        for (const TPageOp& op : p.ops)
            if (op.kind == TPageOp::Text && op.text == text) return &op;
    return nullptr;
}

}  // namespace

TEST(GspRecordPrint, PurchaseRecordPrintsTheHeadRowsTotalsAndMasksTheAmountWithoutThePriceRight) {
    Launcher shop;
    shop.f.resize(760, 520);
    Shot(&shop.f, QStringLiteral("gsp_launcher"));
    const TPageStore pages = shop.print(1);
    ASSERT_EQ(pages.pageCount(), 1);
    SavePageImage(pages, QStringLiteral("purchase_record"));
    EXPECT_EQ(pages.pages[0].sizeMm.width(), 420);
    const QStringList texts = pages.pageTexts(0);
    // Each string must equal a whole printed text, blanks included. The 15 is the total of the 10
    // and 5 bought, and 37.50 is the amount total, made up of 25.00 and 12.50.
    for (const char* t : {"药品购进记录", "单位名称：总店", "统计日期：2024-03-01 至 2024-03-31", "制表人：王店长", "阿莫西林胶囊",
                          "板蓝根颗粒", "康达医药", "合      计", "15", "37.50", "/ 共 1 页"})
        EXPECT_TRUE(texts.contains(u(t))) << t;
    EXPECT_EQ(shop.dialogs.texts(), QStringList{u("以Excel格式进行预览和打印吗？")});

    // The right is taken away after the first print, so the same launcher gives both versions. The
    // amount total turns into a star.
    CurOperator.P1 = false;
    const QStringList masked = shop.print(1).pageTexts(0);
    EXPECT_TRUE(masked.contains(QStringLiteral("*")));
    EXPECT_FALSE(masked.contains(QStringLiteral("37.50")));
    EXPECT_TRUE(masked.contains(QStringLiteral("25.00"))) << "the row amounts stay";
}

TEST(GspRecordPrint, PaperChoosesTheFullOrTheWrappedAcceptanceReport) {
    // 420 and 297 are the long sides of A3 and A4 in millimetres, so both papers lie on their
    // side. Sheet 2 changes its content with the paper: the page total appears on A3 alone. Sheet
    // 6 keeps it on both.
    const struct { int sheet; const char* paper; double width; const char* title; bool pageTotal; const char* extra; } cases[] = {
        {2, "A3", 420, "药品购进验收记录", true, "入库单号： "},
        {2, "A4", 297, "药品购进验收记录", false, "采购员："},
        {6, "A3", 420, "药品入库验收记录", true, "赵验收"},
        {6, "A4", 297, "药品入库验收记录", true, "赵验收"},
    };
    for (const auto& c : cases) {
        // A new shop for each case keeps one case's paper choice out of the next.
        Launcher shop;
        // The sheet is chosen before the paper is set. print chooses the same sheet again, and the
        // width checked below shows that the paper set here survives that.
        shop.choose(c.sheet);
        shop.f.ePaperSize->setCurrentText(QString::fromLatin1(c.paper));
        const TPageStore pages = shop.print(c.sheet);
        ASSERT_EQ(pages.pageCount(), 1) << c.sheet << c.paper;
        EXPECT_EQ(pages.pages[0].sizeMm.width(), c.width) << c.sheet << c.paper;
        const QStringList texts = pages.pageTexts(0);
        EXPECT_TRUE(texts.contains(u(c.title))) << c.sheet << c.paper;
        // Compared with the flag and not merely expected, so the A4 form of sheet 2 fails if the
        // page total does appear.
        EXPECT_EQ(texts.contains(QStringLiteral("/ 共 1 页")), c.pageTotal) << c.sheet << c.paper;
        EXPECT_TRUE(texts.contains(u(c.extra))) << c.sheet << c.paper;
        SavePageImage(pages, QStringLiteral("sheet%1_%2").arg(c.sheet).arg(QString::fromLatin1(c.paper)));
    }
}

TEST(GspRecordPrint, EveryLayoutSheetPrintsItsTitleAndAnEmptyPeriodSaysSo) {
    Launcher shop;
    // Negative quantities are goods sent back: 2 to the supplier here, and 1 by a buyer on the
    // next line. March otherwise has no returns for sheets 7, 12 and 13 to show.
    shop.stockIn("1", "TH-1", "G1", QDate(2024, 3, 4), -2);
    shop.sale("1", "O2", "G2", QDate(2024, 3, 3), -1);
    // Sheets 1, 2 and 6 are missing from this list because the tests above print them.
    const struct { int sheet; const char* title; } cases[] = {
        {3, "医疗器械进货验收记录"}, {4, "保健食品购进验收记录"}, {5, "药品入库记录"}, {7, "购进药品退出记录"},
        {8, "订货计划"}, {9, "总店订货记录"}, {10, "药品销售记录"}, {11, "药品出库复核记录"}, {12, "售出药品退回记录"},
        {13, "售后退回药品检查验收记录"}, {14, "总店购货单位订货记录"},
    };
    for (const auto& c : cases) {
        const TPageStore pages = shop.print(c.sheet);
        ASSERT_EQ(pages.pageCount(), 1) << c.sheet;
        EXPECT_TRUE(pages.pageTexts(0).contains(u(c.title))) << c.sheet;
        if (c.sheet == 8 || c.sheet == 13) {
            SavePageImage(pages, QStringLiteral("sheet%1").arg(c.sheet));
        }
    }
    shop.dialogs.shown.clear();
    shop.f.eStartDate->setDate(QDate(2024, 4, 1));
    // Both ends are moved to April, where the shop has no rows, so the period itself is valid and
    // just the result is empty.
    shop.f.eEndDate->setDate(QDate(2024, 4, 30));
    shop.printNothing(5);
    EXPECT_EQ(shop.dialogs.texts(), QStringList{u("没有满足条件的记录！")});
    shop.dialogs.shown.clear();
    // The end is still 30 April, so the period is now the wrong way round, and that message must
    // come in place of the one about no records.
    shop.f.eStartDate->setDate(QDate(2024, 5, 1));
    shop.printNothing(5);
    EXPECT_EQ(shop.dialogs.texts(), QStringList{u("起始日期不能大于截至日期！")});
}

TEST(GspRecordPrint, LongSupplierNamesPrintSmallerByTheirLength) {
    Launcher shop;
    const QString name = u("一二三四五六七八九十一二三四五六");   // 32 GBK bytes
    SqlExec(MainDatabase(), "update cSupplierCom set SupplierCom_Name=? where ComUnit_ID='1'", {name});
    // The same 32-byte name is printed at size 9 on sheet 1 and at size 8 on sheet 9, so the size
    // depends on the sheet as well as on the length.
    const struct { int sheet; float size; } cases[] = {{1, 9}, {9, 8}};
    for (const auto& c : cases) {
        const TPageStore pages = shop.print(c.sheet);
        const TPageOp* op = textOp(pages, name);
        ASSERT_NE(op, nullptr) << c.sheet;
        // Whole numbers such as 8 and 9 are exact in a float, so a plain comparison is enough.
        EXPECT_EQ(op->size, c.size) << c.sheet;
    }
}

TEST(GspRecordPrint, AcceptanceGridShowsTheSheetAndSavesItAsAWorkbook) {
    Launcher shop;
    // The result of new is not kept here: the window is reached through the global Main_F, and the
    // grid is looked up among its child windows. The last line of the test deletes it.
    new TMain_F;
    Main_F->resize(1024, 768);
    Main_F->show();
    shop.choose(2);
    // Set after the sheet is chosen. This title must reach both the grid window and the saved
    // workbook.
    shop.f.eRptTitle->setText(u("总店药品购进验收记录"));
    // Yes asks for the grid in place of the preview, which is why the print helper, which answers
    // No, is not used here.
    shop.dialogs.answers << IDYES;
    QTest::mouseClick(shop.f.btnOK, Qt::LeftButton);
    QMdiSubWindow* sub = Main_F->FindOpenForm(QStringLiteral("GspBuyChkRec_F"));
    ASSERT_NE(sub, nullptr);
    auto* g = qobject_cast<TGspRecordGrid_F*>(sub->widget());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle(), u("总店药品购进验收记录"));
    EXPECT_EQ(g->dxDBGrid1->RecordCount(), 2);
    TResultModel* m = g->dxDBGrid1->Model();
    EXPECT_EQ(m->Text(0, m->FieldIndex(QStringLiteral("Cert_Have"))), u("零头"));
    EXPECT_EQ(m->Text(0, m->FieldIndex(QStringLiteral("Face_Chk"))), u("包装外观检查质量合格"));
    EXPECT_TRUE(g->btnSave->isEnabled());
    EXPECT_TRUE(g->dxDBGrid1->N_EXCEL->isEnabled());
    // The date after the maker is the day the sheet is made, not an end of the period.
    EXPECT_EQ(g->pFooter->text(), u("  制表人：王店长   制表日期：2024-03-05"));
    Shot(Main_F, QStringLiteral("gsp_acceptance_grid"));

    QString written;
    OnModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        // Keeps the file name the dialog suggests but moves it into the test's own folder, and
        // remembers the path for reading the workbook back.
        written = QDir(shop.home()).filePath(QFileInfo(d->selectedFiles().value(0)).fileName());
        d->selectFile(written);
        // Called by name because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(d, "accept");
    });
    QTest::mouseClick(g->btnSave, Qt::LeftButton);
    // Just the cell texts are taken, so the check does not depend on where in the sheet they
    // stand.
    const QStringList cells = sheetCells(written).values();
    for (const char* t : {"总店药品购进验收记录", "打印日期：2024-03-05", "统计日期：2024-03-01 至 2024-03-31", "阿莫西林胶囊",
                          "板蓝根颗粒", "  制表人：王店长   制表日期：2024-03-05"})
        EXPECT_TRUE(cells.contains(u(t))) << t;

    // The same sheet again re-queries the open window; an empty period leaves nothing to save.
    shop.f.eStartDate->setDate(QDate(2024, 4, 1));
    shop.f.eEndDate->setDate(QDate(2024, 4, 30));
    // The Excel question comes with each print, so the second click needs its own Yes.
    shop.dialogs.answers << IDYES;
    QTest::mouseClick(shop.f.btnOK, Qt::LeftButton);
    // The same child window must come back, which also means that g still points to a live grid
    // for the checks below.
    EXPECT_EQ(Main_F->FindOpenForm(QStringLiteral("GspBuyChkRec_F")), sub);
    EXPECT_EQ(g->dxDBGrid1->RecordCount(), 0);
    EXPECT_FALSE(g->btnSave->isEnabled());
    EXPECT_FALSE(g->dxDBGrid1->N_EXCEL->isEnabled());
    // Deleted before shop goes out of scope, so the main window and its grid are gone before the
    // test's database is.
    delete Main_F;
}
