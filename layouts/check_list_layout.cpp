// The stock-check list as a bill layout.
#include "layouts/check_list_layout.h"

#include "common/value_format.h"

#include <memory>

namespace {
using F = TCellFormat;
QString u(const char* s) { return QString::fromUtf8(s); }

// The number comes from the row's position in the set and not from the page, so numbering runs on
// across pages: position 0 prints 1.
QString rowNumber(TBillLayout& l) { return QString::number(l.rows.position() + 1); }

// A price cell: empty unless the parameter shows it, "*" without the right to see it.
QString priceCell(TBillLayout& l, const char* shown, const char* noRight, const char* field) {
    // The display option is tested before the right, so a column that is switched off stays empty
    // even for an operator without the right. The field is read only when both tests let it
    // through.
    if (!l.option(shown)) return QString();
    if (l.option(noRight)) return QStringLiteral("*");
    return FormatAmt(l.rows.value(QString::fromLatin1(field)));
}

const char* const kSignatures[][2] = {{"lRptMan", "制单人："}, {"lChkMan", "经手人："}, {"lRemark", "备注："}};
}  // namespace

const TBillLayoutSpec& TQROut_F::QuickRepCheck() {
    static const TBillLayoutSpec spec = [] {
        // The summed columns are listed out of print order because the first must be a quantity
        // and the second the amount. In the pattern column seven Chinese characters (14 bytes)
        // keep size 9, while eight (16 bytes) reach the 15-byte rule and print at 7.
        TBillLayoutSpec s{
            "TQROut_F", "QuickRepCheck", "盘  点  清  单", 297, 210, 5, 10, 5, 5, "A4", 9, 8, "lTitleCheck",
            {{"lStorePos_Name", "仓库：", 0, 0, 90}, {"lChk_Date", "盘点日期：", 0, 95, 80}, {"lChk_No", "盘点单号：", 0, 180}},
            {
                {"lNo", "序号", "", 5, F::Text, false, 1, {}, false, false, rowNumber},
                {"lMaterial_Name", "%g名称", "Material_Name", 24},
                {"lMaterialUnit_Name", "单位", "MaterialUnit_Name", 7, F::Text, false, 1},
                {"lMaterial_Pattern", "规格型号", "Material_Pattern", 16, F::Text, false, 0, {{15, 7}}, false, true},
                {"lCreate_Addr", "产　地", "Create_Addr", 16, F::Text, false, 0, {{19, 7}}, false, true},
                {"lRemain_Num", "库存数量", "Remain_Num", 10, F::Qty},
                {"lChk_Num", "盘点数量", "Chk_Num", 10, F::Qty},
                {"lOdd_Num", "盈亏数量", "Odd_Num", 10, F::Qty},
                {"lCost_Price", "进货价", "", 10, F::Amt, false, 2, {}, false, false,
                 [](TBillLayout& l) { return priceCell(l, CostPrice, NoCostRight, "Cost_Price"); }},
                {"lRetail_Price", "零售单价", "", 10, F::Amt, false, 2, {}, false, false,
                 [](TBillLayout& l) { return priceCell(l, RetailPrice, NoRetailRight, "Retail_Price"); }},
                {"lOdd_Amt", "盈亏金额", "Odd_Amt", 11, F::Amt},
                {"lBatch_No", "批号", "Batch_No", 12},
                {"lValid_Date", "有效期至", "Valid_Date", 12},
                {"lRow_Remark", "备注", "Row_Remark", 14, F::Text, false, 0, {}, false, true},
            },
            nullptr,
            {{"lRemain_Num", nullptr, "lSumRemain_NumPrint"},
             {"lOdd_Amt", nullptr, "lSumOdd_AmtPrint"},
             {"lChk_Num", nullptr, "lSumChk_NumPrint"},
             {"lOdd_Num", nullptr, "lSumOdd_NumPrint"}},
            nullptr,
            {{"lRptManFoot", "制单人：", 0, 0, 90}, {"lChkManFoot", "经手人：", 0, 95, 80}, {"lRemarkFoot", "备注：", 0, 180}},
            nullptr, nullptr, nullptr, nullptr,
        };
        // PrepareCheckList writes its signature line into the summary band that this caption asks
        // for, and uses that band without testing for null.
        s.summaryCaption = "合    计";
        return s;
    }();
    return spec;
}

// Call it once for each built layout, with the rows loaded: a second call would add the signature
// line again and wrap the feed twice. The installed feed refers to `layout`, which has to outlive
// the print.
void TQROut_F::PrepareCheckList(TBillLayout& layout, const QString& chkMan, const QString& remark) {
    const auto sum = [&](const char* field) {
        return layout.sumPages([field](const TRowSet& r) { return r.number(QString::fromLatin1(field)); }).total;
    };
    layout.setText(QStringLiteral("lSumRemain_NumPrint"), FormatQty(sum("Remain_Num")));
    layout.setText(QStringLiteral("lSumChk_NumPrint"), FormatQty(sum("Chk_Num")));
    layout.setText(QStringLiteral("lSumOdd_NumPrint"), FormatQty(sum("Odd_Num")));
    layout.setText(QStringLiteral("lSumOdd_AmtPrint"), FormatAmt(sum("Odd_Amt")));

    // The signature line under the totals; the footers of the pages before carry its captions.
    TReportBand* summary = layout.report.band(TBandKind::Summary);
    // The line starts 2 mm under the band's present height. A band of 7 mm puts it at 9 mm, and
    // the band then grows to 15 mm, 1 mm more than the 5 mm texts need.
    const double top = summary->height + 2 * kPixelsPerMm;
    const QString texts[] = {u("制单人："), u("经手人：") + chkMan, u("备注：") + remark};
    const double lefts[] = {0, 95, 180};
    // Names, texts and left edges are matched by index. The second text ends at 95 + 85 = 180 mm,
    // just where the remark starts.
    for (int i = 0; i < 3; ++i) {
        TReportItem item;
        item.name = QString::fromLatin1(kSignatures[i][0]);
        item.text = texts[i];
        item.left = lefts[i] * kPixelsPerMm, item.top = top, item.height = 5 * kPixelsPerMm;
        item.width = (i < 2 ? 85 : 100) * kPixelsPerMm;
        summary->add(std::move(item));
    }
    summary->height = top + 6 * kPixelsPerMm;

    // The feed ends once the rows and the blank lines are out: from then on the footer (the
    // last page's) leaves its captions to the summary. Blank lines go on numbering.
    auto ended = std::make_shared<bool>(false);
    auto blanks = std::make_shared<int>(0);
    // The layout's own feed is kept and called from the new one, which only adds the numbering and
    // the end flag.
    const std::function<bool()> feed = layout.report.needData;
    layout.report.needData = [feed, ended, blanks, &layout] {
        // This must be asked before feed() runs, since feeding may move the rows on and the last
        // goods line would then look like a blank one.
        const bool blank = layout.rows.eof();
        const bool more = feed();
        *ended = !more;
        // With 20 goods lines the first blank line gets 20 + 1 = 21, the next 22. Going back to 0
        // at the end lets a second run of the same report start from 21 again.
        if (!more) *blanks = 0;
        else if (blank) layout.setText(QStringLiteral("lNo"), QString::number(layout.rows.count() + ++*blanks));
        return more;
    };
    // The handlers read the shared flag at print time, so one feed result governs these footer
    // captions together.
    for (const char* name : {"lRptManFoot", "lChkManFoot", "lRemarkFoot"})
        layout.at(QString::fromLatin1(name)).onPrint = [ended](QString& t) {
            if (*ended) t.clear();
        };
}
