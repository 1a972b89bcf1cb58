// Bills on pre-cut continuous forms: with a number of lines a page chosen, every page is exactly
// as long as the style's length for that count (the next bill starts at the perforation), read
// from the PDF the print makes, and everything printed stays on the page within its margins, its
// texts no taller than their places.
#include "layouts/engine/page_store.h"
#include "printing/bill_frame.h"
#include "printing/print_styles.h"
#include "core/sys_para.h"
#include "printing/preview.h"
#include "tests/common/desktop_recorder.h"
#include "tests/common/modal_driver.h"
#include "tests/printing/print_shop.h"
#include "tests/support/utf8_text.h"

#include <QProcess>
#include <QTimer>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace page_lengths_test {
// The length (mm) of the first page of a PDF, as pdfinfo reads it.
double PdfPageLengthMm(const QString& pdf) {
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(60000);
    const auto m = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(2).toDouble() * 25.4 / 72 : -1;
}

// What the pages print that is not where it belongs: in a margin, or a text taller than its
// place.
QStringList Misplaced(const TPageStore& pages) {
    QStringList wrong;
    for (int i = 0; i < pages.pageCount(); ++i) {
        const TPage& page = pages.pages[size_t(i)];
        const double bottom = page.sizeMm.height() - pages.marginBottom;
        const double right = page.sizeMm.width() - pages.marginRight;
        for (const TPageOp& op : page.ops) {
            const QString what = QStringLiteral("page %1 %2 %3").arg(i + 1).arg(op.text).arg(op.rect.bottom());
            if (op.rect.top() < pages.marginTop - 0.01 || op.rect.bottom() > bottom + 0.01) wrong << what + QStringLiteral(" outside");
            if (op.rect.left() < pages.marginLeft - 0.01 || op.rect.right() > right + 0.01)
                wrong << what + QStringLiteral(" from %1 to %2 mm across").arg(op.rect.left()).arg(op.rect.right());
            const int lines = int(op.text.count('\n')) + 1;
            if (op.kind == TPageOp::Text && op.size * 25.4 / 72 * lines > op.rect.height() + 0.01)
                wrong << what + QStringLiteral(" %1pt in %2mm").arg(op.size).arg(op.rect.height());
        }
    }
    return wrong;
}

struct TLengthCase {
    const char* kind;
    const char* style;
    int rows;
    double mm;
};

// The lengths by lines a page of every style that has them.
const TLengthCase kLengths[] = {
    {"出库单", "样式六(销售出库单)", 2, 73}, {"出库单", "样式六(销售出库单)", 5, 92},
    {"出库单", "样式六(销售出库单)", 10, 124}, {"出库单", "样式六(销售出库单)", 17, 169},
    {"出库单", "样式十六(财务)", 2, 73}, {"出库单", "样式十六(财务)", 17, 169},
    {"出库单", "样式八(含批号)", 2, 82}, {"出库单", "样式八(含批号)", 5, 100},
    {"出库单", "样式八(含批号)", 10, 132}, {"出库单", "样式八(含批号)", 17, 177},
    {"出库单", "样式九(含有效期)", 2, 82}, {"出库单", "样式九(含有效期)", 5, 102},
    {"出库单", "样式九(含有效期)", 10, 134}, {"出库单", "样式九(含有效期)", 17, 178},
    {"出库单", "样式十(含批号、零售价)", 2, 89}, {"出库单", "样式十(含批号、零售价)", 5, 108},
    {"出库单", "样式十(含批号、零售价)", 15, 172}, {"出库单", "样式十(含批号、零售价)", 17, 185},
    {"出库单", "样式十一(OTC)", 2, 80}, {"出库单", "样式十一(OTC)", 5, 99},
    {"出库单", "样式十一(OTC)", 10, 130}, {"出库单", "样式十一(OTC)", 17, 176},
    {"出库单", "发票清单", 2, 73}, {"出库单", "发票清单", 8, 111}, {"出库单", "发票清单", 17, 169},
    {"出库单", "样式二十一(提货人)", 2, 73}, {"出库单", "样式二十一(提货人)", 17, 169},
    {"出库单", "样式二十二(审核人)", 2, 77}, {"出库单", "样式二十二(审核人)", 17, 172},
    {"出库单", "样式二十三(换行)", 2, 89}, {"出库单", "样式二十三(换行)", 17, 237},
    {"出库单", "样式二十四(合格)", 2, 89}, {"出库单", "样式二十四(合格)", 17, 237},
    {"出库单", "样式二十五(件数)", 2, 79}, {"出库单", "样式二十五(件数)", 17, 227},
    {"出库单", "样式二十六(发货仓库)", 2, 67}, {"出库单", "样式二十六(发货仓库)", 17, 214},
    {"出库单", "样式二十七(配送)", 2, 80}, {"出库单", "样式二十七(配送)", 17, 230},
    {"出库单", "样式二十八(含税)", 2, 80}, {"出库单", "样式二十八(含税)", 14, 200},
    {"出库单", "样式二十九(注册证)", 2, 82}, {"出库单", "样式二十九(注册证)", 17, 229},
    {"出库单", "样式十二(页小计)", 2, 91}, {"出库单", "样式十二(页小计)", 10, 140}, {"出库单", "样式十二(页小计)", 17, 182},
    {"出库单", "样式十五(销售单)", 2, 91}, {"出库单", "样式十五(销售单)", 17, 182},
    {"出库单", "样式二十(有效期)", 2, 94}, {"出库单", "样式二十(有效期)", 17, 195},
    {"出库单", "样式十八(同二)", 2, 75}, {"出库单", "样式十八(同二)", 5, 93}, {"出库单", "样式十八(同二)", 17, 170},
    {"出库单", "样式二(含空白线)", 2, 66}, {"出库单", "样式二(含空白线)", 3, 66}, {"出库单", "样式二(含空白线)", 4, 71},
    {"出库单", "样式二(含空白线)", 17, 146},
    {"出库单", "样式十九(件数)", 2, 74}, {"出库单", "样式十九(件数)", 17, 168},
    {"出库单", "样式一", 2, 65}, {"出库单", "样式一", 17, 140},
    {"出库单", "样式二(含产地)", 2, 80}, {"出库单", "样式二(含产地)", 17, 155},
    {"出库单", "样式五(含欠款)", 2, 80}, {"出库单", "样式五(含欠款)", 17, 155},
    {"入库单", "样式五(页小计)", 2, 91}, {"入库单", "样式五(页小计)", 5, 110},
    {"入库单", "样式五(页小计)", 6, 117}, {"入库单", "样式五(页小计)", 10, 142}, {"入库单", "样式五(页小计)", 17, 187},
    {"入库单", "样式九(存储)", 2, 74}, {"入库单", "样式九(存储)", 5, 92}, {"入库单", "样式九(存储)", 17, 168},
    {"入库单", "样式十(进货单)", 2, 74}, {"入库单", "样式十(进货单)", 17, 168},
    {"入库单", "样式十一(零散数)", 2, 74}, {"入库单", "样式十一(零散数)", 10, 124}, {"入库单", "样式十一(零散数)", 17, 168},
    {"入库单", "入库调价单", 2, 74}, {"入库单", "入库调价单", 17, 168},
    {"入库单", "样式一", 5, 80}, {"入库单", "样式一", 6, 85}, {"入库单", "样式一", 10, 105}, {"入库单", "样式一", 17, 140},
    {"入库单", "样式二(含产地)", 2, 65}, {"入库单", "样式二(含产地)", 10, 105},
};

struct PageLengths : PrintedBills {
    void SetUp() override {
        shop.addLines("XS001", 20);
        shop.addInLines("RK001", 20);
        SysPara.CreateAddrTitle = u("产地");
        // The two delivery bills keep their lengths on the 241 mm paper.
        shop.setPrn("Prn279", "Y");
    }
    // Document of `kind` printed in `style`; the length of its PDF's page, and what is misplaced.
    double printedLength(const QString& kind, const QString& style, QStringList& misplaced) {
        const bool in = kind == u("入库单");
        const QString no = in ? QStringLiteral("RK001") : style == u("发票清单") ? QStringLiteral("'XS001',") : QStringLiteral("XS001");
        const int before = int(desktop.opened.size());
        const TPageStore& pages = printStyle(kind, style, no, in ? QStringLiteral(" select * from V_aAuditor where 1=1 ") : QString());
        misplaced = Misplaced(pages);
        for (const TPage& p : pages.pages)
            if (std::abs(p.sizeMm.height() - pages.pages.front().sizeMm.height()) > 0.01) misplaced << QStringLiteral("pages of two lengths");
        return int(desktop.opened.size()) > before ? PdfPageLengthMm(desktop.opened.last()) : -1;
    }
};
}  // namespace page_lengths_test

using page_lengths_test::PageLengths;

TEST_F(PageLengths, EveryPageIsAsLongAsItsStyleSaysForItsLinesAPage) {
    for (const auto& c : page_lengths_test::kLengths) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.style + " " + std::to_string(c.rows));
        linesAPage(u(c.kind), c.rows, u(c.kind));
        QStringList misplaced;
        EXPECT_NEAR(printedLength(u(c.kind), u(c.style), misplaced), c.mm, 0.5) << shop.dialogs.texts().join('|').toStdString();
        EXPECT_TRUE(misplaced.isEmpty()) << misplaced.mid(0, 5).join('\n').toStdString();
    }
}

// Nothing of any style of either kind prints in a margin, in each of the dialog's print modes:
// so many lines a page, continuous paper and paper saving (which the styles without it print
// on continuous paper).
TEST_F(PageLengths, NoStyleOfEitherKindPrintsInAMarginInAnyPrintMode) {
    const struct {
        const char* mode;
        const char* maxRows;
        const char* lessPaper;
    } modes[] = {{"每页最大行数", "Y\n", "N\n"}, {"用连续纸打印", "N\n", "N\n"}, {"省纸模式", "N\n", "Y\n"}};
    for (const char* kind : {"出库单", "入库单"}) {
        linesAPage(u(kind), 10, u(kind));
        for (const QString& style : PrintStyles(u(kind))) {
            for (const auto& m : modes) {
                SCOPED_TRACE(std::string(kind) + " " + style.toStdString() + " " + m.mode);
                shop.writeFile("MaxPrnRow.emd", m.maxRows);
                shop.writeFile("LessPaper.emd", m.lessPaper);
                // The pre-printed forms always preview: their pages are read there and the
                // preview closed.
                QStringList misplaced, previewed;
                bool shown = false;
                QTimer closer;
                QObject::connect(&closer, &QTimer::timeout, [&] {
                    auto* p = ShownWindow<TPreview_F>();
                    if (!p) return;
                    TPageStore pages = p->pages;
                    pages.layOutAll();
                    previewed = page_lengths_test::Misplaced(pages);
                    shown = pages.pageCount() > 0;
                    p->reject();
                });
                closer.start(0);
                printedLength(u(kind), style, misplaced);
                closer.stop();
                misplaced += previewed;
                // Every style prints but the operator's own format, which the shop has not designed.
                const bool printed = shown || LastBillPages().pageCount() > 0;
                EXPECT_TRUE(printed || style == u("自定义格式")) << shop.dialogs.texts().join('|').toStdString();
                EXPECT_TRUE(misplaced.isEmpty()) << misplaced.mid(0, 5).join('\n').toStdString();
            }
        }
    }
}

// Paper saving prints every line of a delivery list on one page five millimetres a line and the
// style's length for the rest.
TEST_F(PageLengths, PaperSavingPutsEveryLineOnOnePageOfItsLength) {
    SqlExec(MainDatabase(), "delete from aOutMemo");
    shop.addLines("XS001", 12);
    shop.writeFile("MaxPrnRow.emd", "N\n");
    shop.writeFile("LessPaper.emd", "Y\n");
    const struct {
        const char* style;
        double mm;
    } cases[] = {{"样式一", 115}, {"样式二(含产地)", 130}, {"样式五(含欠款)", 130}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        QStringList misplaced;
        EXPECT_NEAR(printedLength(u("出库单"), u(c.style), misplaced), c.mm, 0.5);
        EXPECT_TRUE(misplaced.isEmpty()) << misplaced.mid(0, 5).join('\n').toStdString();
        EXPECT_EQ(LastBillPages().pageCount(), 1);
        EXPECT_EQ(GoodsOnPage(LastBillPages(), 1).size(), 12);
    }
}

// Paper saving prints a bill of framed lines on one page that grows five millimetres and a third
// a line, from a single line on, every text within the margins.
TEST_F(PageLengths, PaperSavingGrowsTheFramedLineBillsByTheirLines) {
    shop.writeFile("MaxPrnRow.emd", "N\n");
    shop.writeFile("LessPaper.emd", "Y\n");
    const double mm[] = {67, 73, 78, 83, 89, 94, 99, 105, 110, 115, 121, 126};
    for (const char* style : {"样式十八(同二)", "样式二(含空白线)"}) {
        for (int n = 1; n <= 12; ++n) {
            SCOPED_TRACE(std::string(style) + " " + std::to_string(n));
            SqlExec(MainDatabase(), "delete from aOutMemo");
            shop.addLines("XS001", n);
            QStringList misplaced;
            EXPECT_NEAR(printedLength(u("出库单"), u(style), misplaced), mm[n - 1], 0.5);
            EXPECT_TRUE(misplaced.isEmpty()) << misplaced.mid(0, 5).join('\n').toStdString();
            EXPECT_EQ(LastBillPages().pageCount(), 1);
            EXPECT_EQ(GoodsOnPage(LastBillPages(), 1).size(), n);
        }
    }
}
