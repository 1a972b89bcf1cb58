// The money statistics as layouts: the monthly summary with its year and running totals.
#include "layouts/money_stat_layouts.h"

#include "common/value_format.h"

using R = stat_report::Rule;
using namespace stat_report;

// Built once and shared. The last list ties a data column to the item that takes its total, for
// example Get_Amt to lSumGet2. Those item names also stand in the spec's sums list and are
// compared in AddRunningTotals, so the three places must agree.
const stat_report::Form& TRptStatMoney_F::QuickRepMonth() {
    static const stat_report::Form form = [] {
        stat_report::Form f{
            stat_report::Spec("TRptStatMoney_F", "QuickRepMonth", "月份收支汇总表", "lTitle2", true,
                              {{"lComName2", "单位名称：", 0, 0, 100}, {"lStatDate2", "", 0, 110}},
                              {
                                  NumberColumn("lNo2"),
                                  CentredColumn("QRDBText1", "月份", "MoneyMonth", 14),
                                  AmountColumn("QRDBText2", "收入", "Get_Amt", 18),
                                  AmountColumn("QRDBText3", "支出", "Pay_Amt", 18),
                                  AmountColumn("QRDBText4", "收支净额", "Remain_Amt", 18),
                              },
                              {{"QRDBText2", nullptr, "lSumGet2"}, {"QRDBText3", nullptr, "lSumPay2"}, {"QRDBText4", nullptr, "lSumRemain2"}},
                              {"lRptMan2", "lRptDate2", "QRExprPage2", "lTolPage2"}),
            {{"Get_Amt", "lSumGet2", R::Amt}, {"Pay_Amt", "lSumPay2", R::Amt}, {"Remain_Amt", "lSumRemain2", R::Amt}}};
        f.spec.summaryCaption = "本年合计";
        return f;
    }();
    return form;
}

// Call it once for a layout: it doubles whatever the summary band holds at that moment, so a
// second call would copy both lines again.
void TRptStatMoney_F::AddRunningTotals(TBillLayout& layout, double received, double paid) {
    TReportBand* summary = layout.report.band(TBandKind::Summary);
    const double row = summary->height;
    // Each item of the year's line once more, a line lower: the caption, the rules, the sums.
    const size_t count = summary->items.size();
    // The count is fixed before the loop because add puts the copies into the same band; a live
    // size would make the loop run over its own copies.
    for (size_t k = 0; k < count; ++k) {
        TReportItem copy = *summary->items[k];
        copy.top += row;
        // The copy drops the print callback of its original, so the text set here is the one that
        // stands.
        copy.onPrint = {};
        // The text is chosen by the old name, so this has to come before the renaming. With 500
        // received and 320 paid the last sum shows 180.
        if (copy.name == QLatin1String("lTotalCaption")) copy.text = QStringLiteral("累  计");
        else if (copy.name == QLatin1String("lSumGet2")) copy.text = FormatAmtSep(received);
        else if (copy.name == QLatin1String("lSumPay2")) copy.text = FormatAmtSep(paid);
        else if (copy.name == QLatin1String("lSumRemain2")) copy.text = FormatAmtSep(received - paid);
        // New names keep the two lines apart when an item is looked up by name. Items without a
        // name of their own here get a suffix: lTotalCaption becomes lTotalCaptionTotal.
        copy.name = copy.name == QLatin1String("lSumGet2")      ? QStringLiteral("ltotalGet")
                    : copy.name == QLatin1String("lSumPay2")    ? QStringLiteral("ltotalPay")
                    : copy.name == QLatin1String("lSumRemain2") ? QStringLiteral("ltotalRemain")
                                                                : copy.name + QStringLiteral("Total");
        summary->add(copy);
    }
    // The band grows to two lines only now, since the shift of the copies was measured by the
    // height of one.
    summary->height = 2 * row;
}
