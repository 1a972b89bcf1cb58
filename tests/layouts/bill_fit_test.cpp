// Bills fitted to the page lengths they print on: each count of lines fills a page of its length,
// and no item of a squeezed band reaches out of it or prints taller than its place.
#include "layouts/bill_layout.h"
#include "layouts/in_bill_layouts.h"
#include "layouts/out_bill_layouts.h"

#include <gtest/gtest.h>

namespace bill_fit_test {
// Where an item of the layout's bands does not fit: past its band, or a text taller than its place.
QStringList Overflowing(const TReport& report) {
    QStringList wrong;
    for (const auto& band : report.bands())
        for (const auto& i : band->items) {
            if (i->left < -400 || i->kind == TReportItem::Picture) continue;
            const double top = std::min(i->top, i->top + i->height), bottom = std::max(i->top, i->top + i->height);
            if (top < -0.01 || bottom > band->height + 0.01) wrong << i->name + QStringLiteral(" past its band");
            const bool text = i->kind != TReportItem::Line && i->kind != TReportItem::Frame;
            const int lines = i->kind == TReportItem::RichText ? int(i->text.count('\n')) + 1 : 1;
            if (text && i->size > PointsFitting(i->height, lines) + 0.01) wrong << i->name + QStringLiteral(" taller than its place");
        }
    return wrong;
}

TPageLengths FiveALine(double rest) {
    TPageLengths lengths;
    for (int rows = 1; rows <= 17; ++rows) lengths[rows] = 5.0 * rows + rest;
    return lengths;
}
}  // namespace bill_fit_test

TEST(BillFit, EachCountOfLinesFillsItsPageAndNothingOverflows) {
    const struct {
        const char* name;
        const TBillLayoutSpec& spec;
        TPageLengths lengths;
        bool withSummary;
    } cases[] = {
        {"batch numbers", TRpt_FH_F::QuickRep_BatNo(), {{2, 82}, {3, 88}, {4, 94}, {5, 100}, {8, 119}, {10, 132}, {17, 177}}, false},
        {"241 mm notice", TRpt_FH_F::QuickRepOut_6(), {{2, 73}, {4, 85}, {5, 92}, {10, 124}, {17, 169}}, false},
        {"validity dates", TRpt_FH1_F::QuickRep_BatNo(), {{2, 82}, {5, 102}, {10, 134}, {17, 178}}, false},
        {"price adjustment", InPriceAdjustLayout(), {{2, 74}, {3, 80}, {4, 86}, {17, 168}}, false},
        {"stock-in list with its total", InListLayout(), bill_fit_test::FiveALine(55), true},
        {"supplier's sales bill on its own page", InSupplierSaleLayout(), {{5, 106.1}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBillLayout layout(c.spec, QStringLiteral("药品"));
        layout.fitTo(c.lengths, c.withSummary);
        const double summary = c.withSummary ? layout.bandHeight(TBandKind::Summary) / kPixelsPerMm : 0;
        for (const auto& [rows, mm] : c.lengths) EXPECT_LE(layout.lengthFor(rows) + summary, mm + 0.01) << rows << " lines";
        const QStringList wrong = bill_fit_test::Overflowing(layout.report);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
    }
}

// A layout whose pages hold their lines already keeps its design; a squeeze shortens texts'
// places and their fonts with them, never a picture, and never makes a font larger.
TEST(BillFit, OnlyWhatDoesNotFitIsSqueezed) {
    TBillLayout roomy(TRpt_FH_F::QuickRep_BatNo(), QStringLiteral("药品"));
    const double header = roomy.bandHeight(TBandKind::PageHeader), detail = roomy.detailHeight();
    roomy.fitTo({{5, 300}, {10, 400}});
    EXPECT_DOUBLE_EQ(roomy.bandHeight(TBandKind::PageHeader), header);
    EXPECT_DOUBLE_EQ(roomy.detailHeight(), detail);

    TReportBand band(TBandKind::PageFooter, 40);
    band.add({TReportItem::Label, "lSmall", 0, 0, 100, 20, "小", {}, "宋体", 6});
    band.add({TReportItem::Label, "lLarge", 0, 20, 100, 20, "大", {}, "宋体", 14});
    band.add({TReportItem::RichText, "lTail", 0, 0, 100, 40, "第一行\n第二行", {}, "宋体", 11});
    band.add({TReportItem::Picture, "imgLogo", 0, 0, 30, 30});
    band.squeeze(0.5);
    EXPECT_DOUBLE_EQ(band.height, 20);
    EXPECT_DOUBLE_EQ(band.items[0]->size, 6) << "a font that fits stays";
    EXPECT_DOUBLE_EQ(band.items[1]->top, 10);
    EXPECT_NEAR(band.items[1]->size, PointsFitting(10), 1e-9);
    EXPECT_NEAR(band.items[2]->size, PointsFitting(20, 2), 1e-9) << "each of the tail's two lines fits";
    EXPECT_DOUBLE_EQ(band.items[3]->height, 30) << "a picture keeps its size";
}
