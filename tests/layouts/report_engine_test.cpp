// The banded report engine: paging of rows, bands on the right pages, items moved off the
// page, the page file, and pages drawn into a PDF.
#include "layouts/engine/report.h"
#include "platform/print_device.h"
#include "tests/printing/print_shop.h"
#include "tests/printing/open_page_file.h"
#include "tests/support/small_disk.h"

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {
// A report on A4 with a title, a page header, a detail line of 5 mm per row, a page footer and
// a summary; rows fed by a counter.
struct CountingReport {
    TReport r;
    int row = 0, rows = 0;
    explicit CountingReport(int count, int perPage) : rows(count) {
        r.rowsPerPage = perPage;
        r.addBand(TBandKind::Title, 20).add({TReportItem::Label, "lTitle", 0, 0, 200, 20, "标题"});
        r.addBand(TBandKind::PageHeader, 20).add({TReportItem::Label, "lHead", 0, 0, 200, 20, "页头"});
        TReportItem cell{TReportItem::Label, "lCell", 0, 0, 200, 18.85};
        r.addBand(TBandKind::Detail, 18.85).add(cell);
        TReportItem no{TReportItem::PageNumber, "lPage", 0, 0, 200, 20, "第 %1 页"};
        r.addBand(TBandKind::PageFooter, 20).add(no);
        r.addBand(TBandKind::Summary, 20).add({TReportItem::Label, "lSum", 0, 0, 200, 20, "合计"});
        r.needData = [this] {
            if (row >= rows) return false;
            r.at("lCell").text = QStringLiteral("行%1").arg(++row);
            return true;
        };
    }
};

int count(const TPageStore& s, int page, const QString& prefix) {
    int n = 0;
    for (const QString& t : s.pageTexts(page))
        if (t.startsWith(prefix)) ++n;
    return n;
}
}  // namespace

TEST(ReportEngine, RowsFillPagesByCountOrByRoom) {
    const struct {
        int rows, perPage, pages, lastPageRows;
    } cases[] = {
        {0, 5, 1, 0}, {5, 5, 1, 5}, {6, 5, 2, 1}, {38, 17, 3, 4}, {120, 0, 3, 15},
    };
    for (const auto& c : cases) {
        CountingReport rep(c.rows, c.perPage);
        const TPageStore s = rep.r.run();
        ASSERT_EQ(s.pageCount(), c.pages) << c.rows << " rows, " << c.perPage;
        EXPECT_EQ(count(s, s.pageCount() - 1, "行"), c.lastPageRows) << c.rows;
        EXPECT_EQ(count(s, 0, "标题"), 1);
        for (int p = 0; p < s.pageCount(); ++p) {
            EXPECT_EQ(count(s, p, "页头"), 1) << "page " << p + 1;
            EXPECT_TRUE(s.pageTexts(p).contains(QStringLiteral("第 %1 页").arg(p + 1)));
            EXPECT_EQ(count(s, p, "标题"), p == 0 ? 1 : 0);
            EXPECT_EQ(count(s, p, "合计"), p == s.pageCount() - 1 ? 1 : 0);
        }
    }
}

// Laid out as viewed, a run gives the pages it gives at once: the count is there before the
// pages, a late page asked first comes right, a copy holds every page; a count given wrong
// gives way to the pages the run really has once it ends.
TEST(ReportEngine, PagesLaidOutAsViewedAreThePagesOfTheWholeRun) {
    const struct {
        int rows, perPage;
    } cases[] = {{0, 5}, {6, 5}, {38, 17}, {120, 0}, {52, 0}};   // 52 by room: the summary takes a page of its own
    for (const auto& c : cases) {
        CountingReport whole(c.rows, c.perPage), viewed(c.rows, c.perPage);
        const TPageStore all = whole.r.run();
        TPageStore lazy = viewed.r.runAsViewed(all.pageCount());
        EXPECT_EQ(lazy.pageCount(), all.pageCount()) << c.rows;
        EXPECT_LE(lazy.pages.size(), 2u) << "only the first pages are laid out";
        const int last = all.pageCount() - 1;
        EXPECT_EQ(lazy.pageTexts(last), all.pageTexts(last)) << c.rows;
        EXPECT_TRUE(lazy.complete());
        const TPageStore copy = lazy;
        ASSERT_EQ(copy.pageCount(), all.pageCount());
        for (int p = 0; p < all.pageCount(); ++p) {
            EXPECT_EQ(lazy.pageTexts(p), all.pageTexts(p)) << c.rows << " page " << p + 1;
            EXPECT_EQ(copy.pages[size_t(p)].detailRows, all.pages[size_t(p)].detailRows) << c.rows;
        }
    }
    CountingReport fewer(38, 17);
    TPageStore s = fewer.r.runAsViewed(5);
    EXPECT_EQ(s.pageCount(), 5);
    EXPECT_EQ(s.page(4), nullptr);
    EXPECT_EQ(s.pageCount(), 3);
}

TEST(ReportEngine, ItemsOffThePageDoNotPrintAndTheLayoutScales) {
    CountingReport rep(3, 0);
    rep.r.at("lHead").moveOff();
    rep.r.at("lCell").onPrint = [](QString& t) { t += QStringLiteral("*"); };
    const TPageStore s = rep.r.run();
    EXPECT_EQ(count(s, 0, "页头"), 0);
    EXPECT_TRUE(s.pageTexts(0).contains(QStringLiteral("行3*")));

    // A3 fitted to A4: every place and size shrinks by 210/297, the moved item stays off.
    CountingReport a3(1, 0);
    a3.r.setPaper(8);
    a3.r.at("lHead").moveOff();
    a3.r.scaleBy(210, 297);
    EXPECT_NEAR(a3.r.at("lTitle").width, 200 * 210.0 / 297, 1e-9);
    EXPECT_NEAR(a3.r.band(TBandKind::Detail)->height, 18.85 * 210.0 / 297, 1e-9);
    EXPECT_EQ(a3.r.at("lHead").left, -5000);
    a3.r.setPaper(9);
    EXPECT_EQ(a3.r.pageSizeMm(), QSizeF(210, 297));
}

TEST(ReportEngine, PaperCodesHaveTheirNamesAndSizes) {
    const struct {
        int code;
        const char* name;
        double w, l;
    } cases[] = {{0, "", 0, 0}, {8, "A3", 297, 420}, {9, "A4", 210, 297}, {13, "B5", 182, 257}, {27, "Custom", 0, 0}, {28, "", 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(PaperCodeName(c.code), QString::fromLatin1(c.name)) << c.code;
        EXPECT_EQ(PaperCodeSizeMm(c.code).isValid() ? PaperCodeSizeMm(c.code) : QSizeF(0, 0), QSizeF(c.w, c.l)) << c.code;
    }
    EXPECT_EQ(ReportFontFamily(QStringLiteral("宋体")), QStringLiteral("Noto Serif CJK SC"));
    EXPECT_EQ(ReportFontFamily(QStringLiteral("黑体")), QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(ReportFontFamily(QStringLiteral("Arial Narrow")), QStringLiteral("Liberation Sans Narrow"));
}

// A page file saved again on a full disk says it was not saved and keeps the pages saved before.
TEST(ReportEngine, APageFileThatDoesNotFitKeepsThePagesSavedBefore) {
    SmallDisk disk;
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    const QString file = disk.Path() + "p.qrp";
    CountingReport before(20, 17), after(40, 17);
    QString error;
    ASSERT_TRUE(before.r.run().save(file, &error)) << error.toStdString();
    ASSERT_TRUE(disk.Fill());
    EXPECT_FALSE(after.r.run().save(file, &error));
    EXPECT_FALSE(error.isEmpty());
    TPageStore back;
    ASSERT_TRUE(back.load(file, &error)) << error.toStdString();
    EXPECT_EQ(back.pageCount(), 2);
}

// The pages go through the page file unchanged and into a PDF whose text is the pages' text.
TEST(ReportEngine, PagesSurviveThePageFileAndPrintIntoAPdf) {
    QTemporaryDir dir;
    CountingReport rep(40, 17);
    rep.r.setCustomPaper(241, 169);
    const TPageStore s = rep.r.run();
    ASSERT_EQ(s.pageCount(), 3);
    QString error;
    ASSERT_TRUE(s.save(dir.filePath("p.qrp"), &error)) << error.toStdString();
    TPageStore back;
    ASSERT_TRUE(back.load(dir.filePath("p.qrp"), &error)) << error.toStdString();
    ASSERT_EQ(back.pageCount(), 3);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(back.pageTexts(p), s.pageTexts(p));
    EXPECT_EQ(back.pages[2].detailRows, 6);
    EXPECT_EQ(back.pages[0].sizeMm, QSizeF(241, 169));

    QFile broken(dir.filePath("broken.qrp"));
    broken.open(QIODevice::WriteOnly);
    broken.write("not pages");
    broken.close();
    EXPECT_FALSE(back.load(dir.filePath("broken.qrp"), &error));
    EXPECT_EQ(back.pageCount(), 3);   // a failed load keeps the pages

    const QString pdf = dir.filePath("p.pdf");
    auto printer = NewPdfPrinter(pdf, PaperPageSize(kCustomPaper, QSizeF(241, 169)), QPageLayout::Portrait);
    QPainter painter(printer.get());
    for (int p = 0; p < s.pageCount(); ++p) {
        if (p) printer->newPage();
        s.drawPage(painter, p, printer->resolution() / 25.4);
    }
    painter.end();
    EXPECT_EQ(PdfPages(pdf), 3);
    const QString text = PdfText(pdf);
    for (const char* t : {"标题", "行1", "行17", "行40", "第3页", "合计"}) EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
}

// Rows bound to a query: a field a line, a sum per page in the page footer and one over the
// whole report in the summary, a group footer after each run of equal values.
TEST(ReportEngine, BoundRowsPrintFieldsSumsAndGroups) {
    TRowSet rows;
    rows.setColumns({"Doc", "Qty"});
    for (const auto& [doc, qty] : {std::pair{"A", 1}, {"A", 2}, {"B", 4}, {"B", 8}, {"B", 16}}) rows.append({doc, qty});
    TReport r;
    r.rows = &rows;
    r.rowsPerPage = 2;
    r.groupField = "Doc";
    TReportItem field{TReportItem::Field, "lDoc", 0, 0, 50, 18, QString(), "Doc"};
    r.addBand(TBandKind::Detail, 18).add(field);
    r.addBand(TBandKind::GroupFooter, 18).add({TReportItem::Label, "lGroup", 0, 0, 50, 18, "组尾"});
    TReportItem pageSum{TReportItem::Sum, "lPageSum", 0, 0, 50, 18, QString(), "Qty"};
    r.addBand(TBandKind::PageFooter, 18).add(pageSum);
    TReportItem all = pageSum;
    all.name = "lAll", all.pageScope = false;
    all.onPrint = [](QString& t) { t = "共" + t; };
    r.addBand(TBandKind::Summary, 18).add(all);
    const TPageStore s = r.run();
    ASSERT_EQ(s.pageCount(), 3);
    EXPECT_EQ(s.pageTexts(0), (QStringList{"A", "A", "组尾", "3.00"}));
    EXPECT_EQ(s.pageTexts(1), (QStringList{"B", "B", "12.00"}));
    EXPECT_EQ(s.pageTexts(2), (QStringList{"B", "组尾", "共31.00", "16.00"}));
    EXPECT_THROW(rows.value(0, "Missing"), std::runtime_error);
}

// Rows print down the first column, then down the next, each column under its own header; a
// page holds as many rows as its columns together; the summary goes under the longest column,
// or to a page of its own when it no longer fits there; the page count known before the run is
// the run's.
TEST(ReportEngine, ColumnsFillDownOneAfterAnother) {
    const auto opOf = [](const TPage& page, const QString& text) {
        for (const TPageOp& op : page.ops)
            if (op.text == text) return op.rect;
        return QRectF();
    };
    // A4 less 10 mm top and bottom: 984 pixels for rows under the page and column headers and
    // above the footer, 52 rows of 5 mm a column, which leave 4 pixels under a full column.
    const struct {
        int rows;
        double summary;   // its height, pixels
        int pages, columnsOnFirst;
    } cases[] = {{0, 4, 1, 1}, {52, 4, 1, 1}, {53, 4, 1, 2}, {156, 4, 1, 3}, {157, 4, 2, 3}, {62, 30, 2, 2}, {30, 30, 1, 1}};
    for (const auto& c : cases) {
        TRowSet rows;
        rows.setColumns({"Name"});
        for (int i = 1; i <= c.rows; ++i) rows.append({QStringLiteral("r%1").arg(i)});
        TReport r;
        r.rows = &rows;
        r.columns = 3;
        r.columnSpaceMm = 6;
        r.addBand(TBandKind::PageHeader, 20).add({TReportItem::Label, "lHead", 0, 0, 200, 20, "页头"});
        r.addBand(TBandKind::ColumnHeader, 20).add({TReportItem::Label, "lCol", 0, 0, 100, 20, "列头"});
        r.addBand(TBandKind::Detail, 18.85).add({TReportItem::Field, "lName", 0, 0, 100, 18.85, QString(), "Name"});
        r.addBand(TBandKind::PageFooter, 20);
        r.addBand(TBandKind::Summary, c.summary).add({TReportItem::Label, "lSum", 0, 0, 200, 20, "合计"});
        const TPageStore s = r.run();
        ASSERT_EQ(s.pageCount(), c.pages) << c.rows;
        EXPECT_EQ(r.pagesFor(c.rows), c.pages) << c.rows;
        EXPECT_EQ(count(s, 0, "列头"), c.columnsOnFirst) << c.rows;
        EXPECT_EQ(count(s, 0, "页头"), 1);
        const TPage& first = s.pages.front();
        EXPECT_NEAR(r.columnWidthMm(), (210 - 5 - 5 - 2 * 6) / 3.0, 1e-9);
        if (c.rows >= 53) {
            // The second column starts a column and a space to the right, as high as the first.
            const QRectF r1 = opOf(first, "r1"), r53 = opOf(first, "r53");
            EXPECT_NEAR(r1.left(), 5, 1e-6);
            EXPECT_NEAR(r53.left(), 5 + r.columnWidthMm() + 6, 1e-6);
            EXPECT_NEAR(r53.top(), r1.top(), 1e-6);
        }
        const TPage& last = s.pages.back();
        QRectF lowest;
        for (const TPageOp& op : last.ops)
            if (op.text.startsWith('r') && op.rect.bottom() > lowest.bottom()) lowest = op.rect;
        const QRectF sum = opOf(last, "合计");
        ASSERT_TRUE(sum.isValid()) << c.rows;
        EXPECT_NEAR(sum.left(), 5, 1e-6);
        EXPECT_GE(sum.top() + 1e-6, lowest.isValid() ? lowest.bottom() : 0) << c.rows;
    }
}

namespace {
// 40 bound rows of the numbers 1 … 40, 17 a page, whose count and total come from a row read
// beside them (`come` says whether it is in); the page footer shows the page count once known.
struct LateCountedReport {
    TRowSet rows;
    TReport r;
    bool come = false, fails = false;
    int asked = 0;
    QStringList failures;
    LateCountedReport() {
        auto next = std::make_shared<int>(0);
        rows.follow({"No"}, [next](QVariantList& row, QString&) {
            if (*next >= 40) return false;
            row = {++*next};
            return true;
        }, QString(), [this](const QString& error) { failures << error; });
        rows.countLater({"Rows_Count", "Sum_No"}, [this](QVariantList& row, QString& error) {
            ++asked;
            if (fails) error = QStringLiteral("统计失败");
            else row = {40, 820};
            return !fails;
        }, [this] { return come; }, "Rows_Count");
        r.rows = &rows;
        r.rowsPerPage = 17;
        r.addBand(TBandKind::Detail, 18).add({TReportItem::Field, "lNo", 0, 0, 50, 18, QString(), "No"});
        auto pages = [this](bool wait) { return wait || rows.countKnown() ? r.pagesFor(rows.count()) : -1; };
        auto text = [](int n) { return QStringLiteral("共 %1 页").arg(n); };
        r.lateCount = TLateCount{pages, QStringLiteral("共 … 页"), text};
        TReportItem shown{TReportItem::Label, "lPages", 0, 0, 50, 18, r.lateCount.placeholder};
        shown.onPrint = [pages, text](QString& t) {
            if (const int n = pages(false); n >= 0) t = text(n);
        };
        r.addBand(TBandKind::PageFooter, 18).add(shown);
        TReportItem sum{TReportItem::Label, "lSum", 0, 0, 50, 18};
        sum.onPrint = [this](QString& t) { t = rows.text(0, "Sum_No"); };
        r.addBand(TBandKind::Summary, 18).add(sum);
    }
};
}  // namespace

// The first page stands before the count has come and shows its place-holder; the count, once
// in, shows on that page and prints on every later one, and the total comes with it. A count that
// cannot be read is reported, and the rows read to the last are the count.
TEST(ReportEngine, APageCountThatComesLateShowsOnEveryPage) {
    LateCountedReport late;
    TPageStore s = late.r.runAsViewed(0);
    ASSERT_EQ(s.pages.size(), 1u);
    EXPECT_FALSE(s.countKnown());
    EXPECT_EQ(late.asked, 0) << "the first page waits for nothing";
    EXPECT_TRUE(std::any_of(s.pages[0].ops.begin(), s.pages[0].ops.end(), [](const TPageOp& op) { return op.text == QStringLiteral("共 … 页"); }));
    late.come = true;
    EXPECT_TRUE(s.countKnown());
    EXPECT_EQ(s.pageCount(), 3);
    EXPECT_EQ(s.pageTexts(0).last(), QStringLiteral("共 3 页"));
    EXPECT_EQ(s.pageTexts(2), (QStringList{"35", "36", "37", "38", "39", "40", "820", "共 3 页"}));
    EXPECT_EQ(late.asked, 1);

    // Asked for before it has come, the count is waited for.
    LateCountedReport waited;
    TPageStore w = waited.r.runAsViewed(0);
    EXPECT_EQ(w.pageCount(), 3);
    EXPECT_EQ(w.pageTexts(0).last(), QStringLiteral("共 3 页"));

    LateCountedReport failed;
    failed.fails = true;
    TPageStore f = failed.r.runAsViewed(0);
    EXPECT_EQ(failed.rows.count(), 40);
    EXPECT_EQ(failed.failures, QStringList{"统计失败"});
    EXPECT_EQ(f.pageCount(), 3);
    EXPECT_EQ(f.pageTexts(2).last(), QStringLiteral("共 3 页"));
}

namespace {
// `rows` bound rows, 17 a page, under a page header with a picture, a frame and a line; the page
// footer shows the page count, which comes once `come` is set (at once: the count is known before
// the run).
struct ManyPagesReport {
    TRowSet rows;
    TReport r;
    bool come = false;
    explicit ManyPagesReport(int count, bool counted) : come(counted) {
        auto next = std::make_shared<int>(0);
        rows.follow({"No", "Name"}, [next, count](QVariantList& row, QString&) {
            if (*next >= count) return false;
            ++*next;
            row = {*next, QStringLiteral("阿莫西林胶囊%1").arg(*next)};
            return true;
        }, QString(), {});
        r.rows = &rows;
        r.rowsPerPage = 17;
        QImage seal(12, 8, QImage::Format_ARGB32);
        seal.fill(QColor(200, 30, 30, 160));
        TReportBand& head = r.addBand(TBandKind::PageHeader, 40);
        head.add({TReportItem::Picture, "pSeal", 0, 0, 24, 16}).picture = seal;
        head.add({TReportItem::Frame, "fHead", 30, 2, 200, 30}).fill = QColor(240, 240, 200);
        head.add({TReportItem::Line, "lLine", 0, 36, 400, 0});
        TReportBand& detail = r.addBand(TBandKind::Detail, 18);
        detail.add({TReportItem::Field, "lNo", 0, 0, 50, 18, QString(), "No"});
        TReportItem name{TReportItem::Field, "lName", 60, 0, 200, 18, QString(), "Name"};
        name.bold = true, name.italic = true, name.color = Qt::darkBlue;
        detail.add(name);
        auto pages = [this](bool wait) { return wait || come ? r.pagesFor(rows.count()) : -1; };
        auto text = [](int n) { return QStringLiteral("共 %1 页").arg(n); };
        r.lateCount = TLateCount{pages, QStringLiteral("共 … 页"), text};
        TReportItem shown{TReportItem::Label, "lPages", 0, 0, 80, 18, r.lateCount.placeholder};
        shown.onPrint = [pages, text](QString& t) {
            if (const int n = pages(false); n >= 0) t = text(n);
        };
        r.addBand(TBandKind::PageFooter, 18).add(shown);
        r.addBand(TBandKind::Summary, 18).add({TReportItem::Label, "lSum", 0, 0, 50, 18, "合计"});
    }
};

// Every item of a page as the page file keeps it, in drawing order.
QStringList itemsOf(const TPage& page) {
    QStringList items;
    for (const TPageOp& op : page.ops)
        items << QStringLiteral("%1 %2,%3 %4x%5 %6 %7 %8 %9 %10 %11 %12 %13 %14 %15")
                     .arg(op.kind)
                     .arg(op.rect.x(), 0, 'g', 17)
                     .arg(op.rect.y(), 0, 'g', 17)
                     .arg(op.rect.width(), 0, 'g', 17)
                     .arg(op.rect.height(), 0, 'g', 17)
                     .arg(op.text, op.family)
                     .arg(double(op.size))
                     .arg(op.bold)
                     .arg(op.style)
                     .arg(op.color)
                     .arg(op.fill)
                     .arg(op.flags)
                     .arg(double(op.pen))
                     .arg(op.picture.isNull() ? QString() : QString::number(qHash(QByteArrayView(op.picture.constBits(), op.picture.sizeInBytes()))));
    return items;
}

QImage drawn(const TPageStore& s, int page) {
    QImage image(420, 594, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    s.drawPage(painter, page, 2);
    return image;
}
}  // namespace

// A long run viewed out of order: each page, laid out just then, still in memory or brought back
// from the page file it was put away in, has the items of the page of the whole run laid out at
// once and draws the same image; so do a copy, the pages saved and loaded, and pages whose texts
// were changed while they were put away (the page count that came late, a number stamped on
// every page).
TEST(ReportEngine, PagesBroughtBackAreThePagesOfTheWholeRun) {
    ManyPagesReport whole(400, true), viewed(400, false);
    TPageStore all = whole.r.run();
    ASSERT_EQ(all.pageCount(), 24);
    TPageStore lazy = viewed.r.runAsViewed(0);
    for (int p = 0; p < 11; ++p) ASSERT_NE(lazy.page(p), nullptr);   // laid out before the count comes
    const auto waits = [](const TPageOp& op) { return op.text == QStringLiteral("共 … 页"); };
    EXPECT_TRUE(std::any_of(lazy.page(10)->ops.begin(), lazy.page(10)->ops.end(), waits));
    viewed.come = true;
    ASSERT_EQ(lazy.pageCount(), 24);
    const auto same = [&](const TPageStore& s, int p, const char* how) {
        const TPage* page = s.page(p);
        ASSERT_NE(page, nullptr) << how << " page " << p + 1;
        EXPECT_EQ(itemsOf(*page), itemsOf(*all.page(p))) << how << " page " << p + 1;
        EXPECT_EQ(page->sizeMm, all.page(p)->sizeMm);
        EXPECT_EQ(page->detailRows, all.page(p)->detailRows);
        EXPECT_TRUE(drawn(s, p) == drawn(all, p)) << how << " page " << p + 1;
    };
    for (const int p : {23, 0, 11, 1, 5, 22, 10, 23, 12, 0}) same(lazy, p, "viewed");
    EXPECT_LT(std::count_if(lazy.pages.begin(), lazy.pages.end(), [](const TPage& p) { return !p.ops.empty(); }), 6)
        << "only the pages last used keep their items in memory";

    const auto stamp = [](QString& text) {
        if (text.startsWith(QStringLiteral("阿莫西林胶囊1"))) text += QStringLiteral("*");
    };
    all.editTexts(stamp);
    lazy.editTexts(stamp);
    const TPageStore copy = lazy;
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(lazy.save(dir.filePath("p.qrp"), &error)) << error.toStdString();
    TPageStore back;
    ASSERT_TRUE(back.load(dir.filePath("p.qrp"), &error)) << error.toStdString();
    for (int p = 0; p < 24; ++p) {
        same(lazy, p, "stamped");
        same(copy, p, "copied");
        same(back, p, "saved");
    }
    const TPageStore tail = lazy.range(20, 23);
    ASSERT_EQ(tail.pageCount(), 4);
    EXPECT_EQ(itemsOf(*tail.page(3)), itemsOf(*all.page(23)));
}

namespace {
bool hasRed(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
    return false;
}
}  // namespace

// A page file damaged under a long run viewed page by page: the first page, put away in it, comes
// back lost (no items, none half read), draws the notice instead of a blank page, and is not
// saved; the pages still in memory are whole, and once its bytes read again the page comes back.
TEST(ReportEngine, APageThePageFileCannotGiveBackIsLostNotBlank) {
    const struct {
        const char* damage;
        std::function<void(QFile&)> apply;
    } cases[] = {
        {"truncated", [](QFile& f) { f.resize(10); }},
        {"overwritten", [](QFile& f) {
             f.seek(20);
             QByteArray bytes = f.peek(40);
             for (char& b : bytes) b = char(~b);
             f.write(bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        OpenPageFile made;
        ManyPagesReport viewed(400, false);
        TPageStore lazy = viewed.r.runAsViewed(0);
        viewed.come = true;
        ASSERT_EQ(lazy.pageCount(), 24);
        for (int p = 0; p < 24; ++p) ASSERT_NE(lazy.page(p), nullptr);
        const QStringList firstItems = ManyPagesReport(400, true).r.run().pageTexts(0);
        ASSERT_FALSE(made.path().isEmpty());
        QFile file(made.path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        c.apply(file);
        file.flush();

        const TPage* first = lazy.page(0);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->lost);
        EXPECT_TRUE(first->ops.empty());
        EXPECT_TRUE(lazy.pageTexts(0).isEmpty());
        EXPECT_TRUE(hasRed(drawn(lazy, 0))) << "the notice is drawn in place of the page";
        EXPECT_EQ(lazy.firstLostPage(0, 23), 0);
        EXPECT_EQ(lazy.firstLostPage(20, 23), -1);
        EXPECT_TRUE(lazy.range(0, 1).page(0)->lost) << "a copy shares the damaged file";

        QTemporaryDir out;
        QString error;
        EXPECT_FALSE(lazy.save(out.filePath("p.qrp"), &error));
        EXPECT_EQ(error, LostPageMessage(0));
        EXPECT_TRUE(error.contains(QStringLiteral("第 1 页")));
        EXPECT_FALSE(QFile::exists(out.filePath("p.qrp")));

        // The first page's bytes readable again (a passing disk error): it comes back whole.
        file.seek(0);
        file.write(whole);
        file.flush();
        const TPage* back = lazy.page(0);
        EXPECT_FALSE(back->lost);
        EXPECT_EQ(lazy.pageTexts(0), firstItems);
    }
}
