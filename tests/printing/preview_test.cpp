// The preview driven by keys: paging and the print range, a refused range, saving as Excel;
// and the paper switch of the bill entry.
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "layouts/engine/report.h"
#include "printing/begin_print.h"
#include "platform/machine.h"
#include "printing/preview.h"
#include "tests/common/modal_driver.h"
#include "tests/printing/print_shop.h"
#include "printing/print_services.h"
#include "tests/printing/open_page_file.h"
#include "tests/support/utf8_text.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

// Drives the print preview with simulated keys, clicks and file dialogs, and checks the page
// texts, labels, messages and files that result. The tests set up a PrintShop, whose home folder
// holds the saved files and whose dialogs record keeps the messages shown. Where a window blocks
// its caller, a WhenShown handler is registered before the call that opens it, and the values it
// captured by reference are checked once that call returns. Reports reach the preview through the
// bill, report or command entries, or the test builds TPreview_F itself from a report's pages.
TEST(Preview, PagesByKeysPrintRangeAndExcel) {
    PrintShop shop;
    shop.addLines("XS001", 38);
    shop.writeFile("MaxPrnRow.emd", "Y\n");
    shop.writeFile("StyleOut.emd", u("样式六(销售出库单)\n"));
    const QString xlsx = shop.home() + u("出库.xlsx");
    // A handler that does not run fails nothing, and an ASSERT inside one leaves only the handler.
    // The flag lets the test notice that the preview did not open.
    bool shown = false;
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        WhenShown<TPreview_F>([&](TPreview_F* p) {
            shown = true;
            ASSERT_EQ(p->pages.pageCount(), 8);
            EXPECT_EQ(p->panels[1]->text(), u("第 1 页 / 共 8 页"));
            // Four steps down from page 1 reach page 5, and the print range follows: it starts at
            // the page in view and still ends at the last one, 8.
            for (int i = 0; i < 4; ++i) QTest::keyClick(p, Qt::Key_PageDown);
            EXPECT_EQ(p->panels[1]->text(), u("第 5 页 / 共 8 页"));
            EXPECT_EQ(p->eFirstPage->value(), 5);
            EXPECT_EQ(p->eLastPage->value(), 8);
            QTest::keyClick(p, Qt::Key_End);
            // Paging down on the last page must stay there, so the status still reads 8 of 8.
            QTest::keyClick(p, Qt::Key_PageDown);
            EXPECT_EQ(p->panels[1]->text(), u("第 8 页 / 共 8 页"));
            QTest::keyClick(p, Qt::Key_Home);
            EXPECT_EQ(p->panels[1]->text(), u("第 1 页 / 共 8 页"));

            // A typed page: digits only, Enter goes there; a page out of range is ignored.
            p->ePageNo->setFocus();
            QTest::keyClicks(p->ePageNo, "3x");
            EXPECT_EQ(p->ePageNo->text(), "3");
            QTest::keyClick(p->ePageNo, Qt::Key_Return);
            EXPECT_EQ(p->panels[1]->text(), u("第 3 页 / 共 8 页"));
            // setText skips the key filter tested above, so 12 arrives whole and the range check
            // has to refuse it: with 8 pages the preview stays on page 3.
            p->ePageNo->setText("12");
            QTest::keyClick(p->ePageNo, Qt::Key_Return);
            EXPECT_EQ(p->panels[1]->text(), u("第 3 页 / 共 8 页"));

            // A range of 6 to 3 is refused when F4 is pressed, not while the boxes are being
            // filled. Index 0 also proves that no earlier message was shown.
            p->eFirstPage->setValue(6);
            p->eLastPage->setValue(3);
            QTest::keyClick(p, Qt::Key_F4);
            EXPECT_EQ(shop.dialogs.texts().value(0), u("起始页码不能大于截至页码！"));

            WhenShown<QFileDialog>([&](QFileDialog* f) {
                f->selectNameFilter(f->nameFilters().value(0));
                f->selectFile(xlsx);
                // accept() is protected in QFileDialog but public in QDialog. The cast only gets
                // past the access check; the call is virtual, so QFileDialog's own version still
                // runs.
                static_cast<QDialog*>(f)->accept();
            });
            QTest::keyClick(p, Qt::Key_F3);
            EXPECT_TRUE(shop.dialogs.texts().contains(u("文件保存完毕！")));
            QTest::keyClick(p, Qt::Key_Escape);
            EXPECT_FALSE(p->isVisible());
        });
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    PrintBill(u("出库单"), QString(), "XS001", QString(), 'V');
    ASSERT_TRUE(shown);
    QFile book(xlsx);
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    // An xlsx workbook is a zip archive, and those start with the letters PK.
    EXPECT_EQ(book.read(2), "PK");
    QProcess unzip;
    // The -p option writes the sheet to standard output, so nothing is unpacked to disk. The test
    // needs unzip on the machine; without it the output is empty and the text checks below fail.
    unzip.start("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
    unzip.waitForFinished();
    const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
    // G038 belongs to the last of the 38 lines. Finding it shows that the export covers the whole
    // report, although page 3 was in view and the range boxes held the refused 6 to 3.
    EXPECT_TRUE(strings.contains(u("药品G038")));
    EXPECT_TRUE(strings.contains(u("本页小计")));
}

// Save: the chosen filter decides the kind of file and adds its ending to a name typed without
// it; the stock-check list and the wrapped GSP tables offer the page file alone.
TEST(Preview, TheChosenFilterDecidesTheFileSaved) {
    PrintShop shop;
    TReport report;
    report.setCustomPaper(100, 60);
    report.addBand(TBandKind::PageHeader, 40).add(TReportItem{}).text = u("盘点清单");
    const QString all = u("Excel文件(*.xlsx);;QRP文件(*.QRP);;文本文件(*.Txt);;网页文件(*.htm)");
    const struct {
        const char* report;
        const char* typed;
        const char* chosen;   // empty: the first offered
        const char* offered;
        const char* written;
        // Empty for the page files: those are checked by loading them back and comparing the page
        // text. The three bytes of the text case are the UTF-8 form of the title's first
        // character, so nothing may precede it in the file.
        QByteArray starts;   // the first bytes of the file written
    } cases[] = {
        {"QuickRepOut", "清单", "文本文件(*.Txt)", "", "清单.Txt", "\xe7\x9b\x98"},
        {"QuickRepOut", "清单.htm", "网页文件(*.htm)", "", "清单.htm", "<html>"},
        {"QuickRepOut", "清单", "", "", "清单.xlsx", "PK"},
        {"QuickRepCheck", "盘点", "", "QRP文件(*.QRP)", "盘点.QRP", ""},
        {"QuickRepys_Wrap", "验收", "", "QRP文件(*.QRP)", "验收.QRP", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        TPreview_F preview(report.run());
        // The report name decides which filters the dialog offers: QuickRepOut gets the four
        // kinds, the other two names here only QRP.
        preview.ReportName = QString::fromLatin1(c.report);
        preview.setWindowTitle(u("盘点清单"));
        QStringList offered;
        QString proposed;
        WhenShown<QFileDialog>([&](QFileDialog* f) {
            offered = f->nameFilters();
            // Read the proposed name before selectFile below replaces it. It must begin with the
            // window title and an opening bracket.
            proposed = f->selectedFiles().value(0);
            if (*c.chosen) f->selectNameFilter(u(c.chosen));
            f->selectFile(shop.home() + u(c.typed));
            static_cast<QDialog*>(f)->accept();
        });
        preview.Save();
        EXPECT_EQ(offered.join(";;"), *c.offered ? u(c.offered) : all);
        EXPECT_TRUE(QFileInfo(proposed).fileName().startsWith(u("盘点清单("))) << proposed.toStdString();
        // The name typed with .htm must be found as it was typed, with no second ending, while the
        // bare names gain the ending of their filter.
        QFile file(shop.home() + u(c.written));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "nothing written under the chosen ending";
        const QByteArray bytes = file.readAll();
        if (c.starts.isEmpty()) {
            TPageStore loaded;
            QString error;
            EXPECT_TRUE(loaded.load(file.fileName(), &error)) << error.toStdString();
            EXPECT_EQ(loaded.pageTexts(0), QStringList{u("盘点清单")});
        } else {
            EXPECT_TRUE(bytes.startsWith(c.starts)) << bytes.left(20).toStdString();
        }
        EXPECT_EQ(shop.dialogs.texts().last(), u("文件保存完毕！"));
    }
}

// A report designed on A3 previewed on A4: the page becomes A4 and the layout shrinks by 210/297.
TEST(Preview, TheBillEntryFitsTheReportToItsPaper) {
    PrintShop shop;
    TReport r;
    r.title = u("盘点清单");
    r.setPaper(8);
    r.addBand(TBandKind::PageHeader, 100).add({TReportItem::Label, "lTitle", 10, 0, 297, 40, u("盘点清单")});
    WhenShown<TPreview_F>([&](TPreview_F* p) {
        EXPECT_EQ(p->windowTitle(), u("盘点清单"));
        EXPECT_EQ(p->lPaperSize->text(), u(" A4"));
        EXPECT_EQ(p->lPaper->text(), u(" 210×297mm 纵向"));
        EXPECT_EQ(p->pages.pages[0].sizeMm, QSizeF(210, 297));
        EXPECT_FALSE(p->btnA4->isVisible());
        EXPECT_FALSE(p->btnHelp->isVisible());
    });
    // The preview refits the caller's own report, so the new sizes can be read from r afterwards.
    // The label shrinks from 297 to 210 and the band from 100 to about 70.7.
    PreviewBill(r, "A4");
    EXPECT_NEAR(r.at("lTitle").width, 297 * 210.0 / 297, 1e-9);
    EXPECT_NEAR(r.band(TBandKind::PageHeader)->height, 100 * 210.0 / 297, 1e-9);

    // Orientation survives the switch: landscape A4 sent to A3 reads 420×297. C22 changes the code
    // to 27 while the size stays 182×257 and the name reads as custom. The names "297" and ""
    // leave the paper as it was.
    const struct {
        int paper;
        bool landscape;
        const char* name;
        int to;
        const char* label;
        const char* paperName;   // in the operator's words
    } cases[] = {
        {9, false, "A4", 9, " 210×297mm 纵向", " A4"},     {9, true, "A3", 8, " 420×297mm 横向", " A3"},
        {8, false, "B5", 13, " 182×257mm 纵向", " B5"},    {13, false, "C22", 27, " 182×257mm 纵向", " 自定义"},
        {9, false, "297", 9, " 210×297mm 纵向", " A4"},    {1, false, "", 1, " 216×279mm 纵向", " 美式信纸"},
    };
    for (const auto& c : cases) {
        TReport t;
        t.landscape = c.landscape;
        t.setPaper(c.paper);
        t.title = "t";
        QString label, paperName;
        int paper = -1;
        WhenShown<TPreview_F>([&](TPreview_F* p) {
            label = p->lPaper->text();
            paperName = p->lPaperSize->text();
        });
        PreviewBill(t, QString::fromLatin1(c.name));
        paper = t.paperCode;
        EXPECT_EQ(paper, c.to) << c.name;
        EXPECT_EQ(label, u(c.label)) << c.name;
        EXPECT_EQ(paperName, u(c.paperName)) << c.name;
    }
}

// The report entry leaves the preview open beside the caller, fitted to its paper.
TEST(Preview, TheReportEntryShowsItsWindowAndReturns) {
    PrintShop shop;
    TReport r;
    r.title = u("库存预警表");
    r.setPaper(9);
    r.addBand(TBandKind::PageHeader, 40).add({TReportItem::Label, "lTitle", 0, 0, 200, 40, u("库存预警表")});
    PreviewReport(r, "A3");
    TPreview_F* shown = nullptr;
    // This entry returns while its window is still open, so the test looks for the visible preview
    // among the top-level widgets instead of using a handler.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TPreview_F*>(w); p && p->isVisible()) shown = p;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), u("库存预警表"));
    EXPECT_EQ(shown->lPaper->text(), u(" 297×420mm 纵向"));
    EXPECT_TRUE(shown->pages.pageTexts(0).contains(u("库存预警表")));
    QPointer<TPreview_F> guard(shown);
    QTest::keyClick(shown, Qt::Key_Escape);
    // A deferred delete waits for the event loop, which this test does not run, so it is delivered
    // by hand. QPointer turns null when the object dies; shown must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "the window frees itself when closed";
}

// A page the default printer cannot take says once, at its first page, that the report shows
// incomplete and which printer to install.
TEST(Preview, APaperThePrinterCannotTakeIsReportedOncePerWindow) {
    PrintShop shop;
    struct PrinterStandIn {
        PrinterStandIn() {
            TPreview_F::PrinterTakesPaper = [](const QSizeF& mm) { return mm == QSizeF(210, 297); };   // A4 only
        }
        // The check is shared by the previews, so the destructor puts the normal one back even
        // when an ASSERT ends the test early.
        ~PrinterStandIn() { TPreview_F::PrinterTakesPaper = DefaultPrinterTakesPaper; }
    } printer;
    const QString warning = u("报表显示不完整，请安装一个宽行打印机的驱动（如Epson LQ－1600K），\r\n"
                              "并将该宽行打印机设为默认打印机，然后重新启动本程序。");
    const struct { int paper; bool landscape; bool warned; } cases[] = {{9, false, false}, {8, true, true}};
    for (const auto& c : cases) {
        // The shop serves both cases, so a warning left from one would be counted in the next.
        shop.dialogs.shown.clear();
        TReport r;
        r.title = u("库存数量表");
        r.landscape = c.landscape;
        r.setPaper(c.paper);
        WhenShown<TPreview_F>([&](TPreview_F* p) {
            EXPECT_EQ(shop.dialogs.texts().contains(warning), c.warned) << c.paper;
            const qsizetype said = shop.dialogs.shown.size();
            p->PageAvailable();   // a later page says nothing again
            EXPECT_EQ(shop.dialogs.shown.size(), said);
            EXPECT_TRUE(p->panels[2]->text().startsWith(u("边距 上:")));
        });
        PreviewBill(r, QString());
    }
}

// A long report whose page file is damaged under the preview: going to a page it cannot give
// back tells the operator, and the page is neither printed nor exported.
TEST(Preview, APageThePageFileCannotGiveBackIsToldAndNotPrinted) {
    PrintShop shop;
    TRowSet rows;
    // The counter sits behind a shared pointer, so copies of the callback advance the same count.
    // It yields 1 to 200 and then reports the end.
    auto next = std::make_shared<int>(0);
    rows.follow({"No"}, [next](QVariantList& row, QString&) {
        if (*next >= 200) return false;
        row = {++*next};
        return true;
    }, QString(), {});
    TReport r;
    r.title = u("出库单");
    r.rows = &rows;
    // 200 rows at 10 a page make the 20 pages expected below.
    r.rowsPerPage = 10;
    r.addBand(TBandKind::Detail, 18).add({TReportItem::Field, "lNo", 0, 0, 50, 18, QString(), "No"});
    OpenPageFile made;
    TPreview_F p(r.runAsViewed(r.pagesFor(200)));
    // Visiting the pages in order leaves the last one in memory, while the first has to be read
    // back from the page file.
    for (int page = 0; page < 20; ++page) ASSERT_NE(p.pages.page(page), nullptr);
    QFile file(made.path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Cutting the file to 10 bytes destroys the stored pages while the preview is still using
    // them.
    ASSERT_TRUE(file.resize(10));

    // Pages count from 0 here and in page(), but from 1 in GoToPage, the range boxes and the
    // status line.
    const QString told = LostPageMessage(0);
    p.PageAvailable();
    EXPECT_EQ(p.panels[1]->text(), u("第 1 页 / 共 20 页"));
    EXPECT_EQ(shop.dialogs.texts().count(told), 1);
    p.GoToPage(20);
    EXPECT_EQ(shop.dialogs.texts().count(told), 1) << "a page still in memory says nothing";

    p.eFirstPage->setValue(1);
    p.eLastPage->setValue(3);
    // The range 1 to 3 includes the lost page. The message count rises from 1 to 2, and no PDF may
    // appear in the work folder.
    p.PrintRange();
    EXPECT_EQ(shop.dialogs.texts().count(told), 2);
    EXPECT_TRUE(QDir(AppSetup.WorkPath).entryList({QStringLiteral("*.pdf")}).isEmpty()) << "nothing printed";

    for (const int filter : {1, 2, 3}) {
        const QString out = shop.home() + QStringLiteral("lost%1").arg(filter);
        // A failed save returns false, leaves no partial file behind, and gives the lost page as
        // the reason after the failure text.
        EXPECT_FALSE(p.SaveTo(out, filter)) << filter;
        EXPECT_FALSE(QFile::exists(out)) << filter;
        EXPECT_EQ(shop.dialogs.texts().last(), u("文件保存失败：") + told) << filter;
    }
}

// A modal preview fills the screen it opens on with the frame around it: its title and its
// status line stay on the screen.
TEST(Preview, APreviewFitsTheScreenItOpensOn) {
    PrintShop shop;
    const struct {
        const char* entry;
        std::function<void(TReport&)> preview;
    } entries[] = {
        {"bill", [](TReport& r) { PreviewBill(r, "A4"); }},
        {"custom report", [](TReport& r) { RunCommand<void(TReport&, const QString&)>("PreviewCustomReport", r, QString()); }},
    };
    for (const auto& e : entries) {
        TReport r;
        r.title = u("销售出库单");
        r.setPaper(9);
        r.addBand(TBandKind::PageHeader, 40).add({TReportItem::Label, "lTitle", 0, 0, 200, 40, u("销售出库单")});
        // The geometry checks live in the handler, so without this flag an entry that opened no
        // preview would pass.
        bool shown = false;
        WhenShown<TPreview_F>([&](TPreview_F* p) {
            shown = true;
            const QRect work = p->screen()->availableGeometry();
            // frameGeometry includes the title bar and borders, which geometry() would leave out.
            const QRect frame = p->frameGeometry();
            // The test screen is narrower than the preview's tool bar: its height and corner tell.
            EXPECT_GE(frame.top(), work.top()) << e.entry;
            EXPECT_GE(frame.left(), work.left()) << e.entry;
            EXPECT_LE(frame.bottom(), work.bottom()) << e.entry;
            // The mapped point lies one pixel below the status bar's last row, while
            // QRect::bottom() is the last row itself. On a work area of 600 rows starting at 0,
            // bottom() is 599 and the point may reach 600, hence the + 1.
            EXPECT_LE(p->StatusBar1->mapToGlobal(QPoint(0, p->StatusBar1->height())).y(), work.bottom() + 1) << e.entry;
        });
        e.preview(r);
        EXPECT_TRUE(shown) << e.entry;
    }
}
