// The staff reports as layouts: columns with their value rules, head and footer labels, totals.
#include "layouts/seller_stat_layouts.h"

#include "common/value_format.h"
#include "core/operator.h"

namespace {
using F = TCellFormat;
using R = stat_report::Rule;
using namespace stat_report;

// The entry hour after the day: "2024-05-01 9时".
QString entryTime(TBillLayout& l) {
    // No row number is passed, so the text belongs to the row the layout currently stands on. An
    // empty Input_Time is not caught: the day would be followed by a space and a bare 时.
    return l.rows.text(QStringLiteral("Input_Date")) + ' ' + l.rows.text(QStringLiteral("Input_Time")) + QStringLiteral("时");
}
}  // namespace

// The operator, day, type and quantity columns pass no operator right; cost passes P1 and sales
// P2, and the totals repeat the same split. The date column is written out as a brace list, so its
// values must keep the order of the column type's fields.
const stat_report::Form& TRptStatSeller_F::QuickRepSeller() {
    static const stat_report::Form form{
        stat_report::Spec("TRptStatSeller_F", "QuickRepSeller", "登录人员销售统计表", "lTitle1", true,
                          {{"lComName1", "单位名称：", 0, 0, 90}, {"lDate1", "", 0, 95}},
                          {
                              NumberColumn("lNo1"),
                              TextColumn("QRDBText1", "登录人员", "Input_Man", 14),
                              {"QRDBText2", "销售日期", "Input_Date", 14, F::Text, false, 1},
                              TextColumn("QRDBText3", "大类", "MaterialBigType_Name", 16),
                              QtyColumn("QRDBText4", "数  量", "PerOut_Num", 10),
                              GuardedColumn("QRDBText5", "成本额", "CurIn_Amt", 12, &TsOperator::P1),
                              GuardedColumn("QRDBText6", "销售额", "CurOut_Amt", 12, &TsOperator::P2),
                          },
                          {{"QRDBText4", nullptr, "lSumNum1"}, {"QRDBText5", nullptr, "lSumIn1"}, {"QRDBText6", nullptr, "lSumOut1"}},
                          {"lRptMan1", "lRptDate1", "QRExprPage1", "lTolPage1"}),
        {{"PerOut_Num", "lSumNum1", R::Qty}, {"CurIn_Amt", "lSumIn1", R::P1}, {"CurOut_Amt", "lSumOut1", R::P2}}};
    return form;
}

const stat_report::Form& TRptStatSeller_F::QuickRepSellerDay() {
    // A lambda builds the form because the summary caption is set after construction, which the
    // const static no longer allows. It runs on the first call only. The sales time column has an
    // empty field name and takes its text from entryTime, so the rows need Input_Date and
    // Input_Time though no column names them.
    static const stat_report::Form form = [] {
        stat_report::Form f{
            stat_report::Spec("TRptStatSeller_F", "QuickRepSellerDay", "登录人员销售日报", "lTitle2", true,
                              {{"lComName2", "单位名称：", 0, 0, 80}, {"lDate", "", 0, 85}},
                              {
                                  NumberColumn("lNo2"),
                                  TextColumn("QRDBText11", "登录人员", "Input_Man", 12),
                                  {"QRDBText12", "销售时间", "", 16, F::Text, false, 1, {}, false, false, entryTime},
                                  TextColumn("QRDBText13", "大类", "MaterialBigType_Name", 12),
                                  {"QRLabel11", "商品名称", "Material_Name", 22, F::Text, false, 0, {{27, 8}}},
                                  QtyColumn("QRDBText15", "数量", "PerOut_Num", 9),
                                  GuardedColumn("QRDBText16", "成本额", "CurIn_Amt", 11, &TsOperator::P1),
                                  GuardedColumn("QRDBText17", "销售额", "CurOut_Amt", 11, &TsOperator::P2),
                              },
                              {{"QRDBText15", nullptr, "lSumNum2"}, {"QRDBText16", nullptr, "lSumIn2"}, {"QRDBText17", nullptr, "lSumOut2"}},
                              {"lRptMan2", "lRptDate2", "QRExprPage2", "lTolPage2"}),
            {{"PerOut_Num", "lSumNum2", R::Qty}, {"CurIn_Amt", "lSumIn2", R::P1}, {"CurOut_Amt", "lSumOut2", R::P2}}};
        f.spec.summaryCaption = "合 计";
        return f;
    }();
    return form;
}

// The head line has to leave room for the salesperson between company and period: 72 + 45 = 117
// ends before 120. Quantity, Sell_Amt and CurOut_Amt are totalled; the unit price and Out_Agio are
// not, since neither adds up to anything. Out_Agio borrows the quantity column and so passes no
// operator right, while the three money columns pass P2.
const stat_report::Form& TRptStatSeller_F::QuickRepSell() {
    static const stat_report::Form form{
        stat_report::Spec("TRptStatSeller_F", "QuickRepSell", "业务员销售明细表", "lTitle3", true,
                          {{"lComName3", "单位名称：", 0, 0, 70}, {"lC_Seller", "", 0, 72, 45}, {"lDate3", "", 0, 120}},
                          {
                              NumberColumn("lNo3"),
                              {"QRDBText21", "销售日期", "PerOut_Date", 12, F::Text, false, 1},
                              TextColumn("QRDBText22", "销售单位", "Client_Name", 20, Shrink(33, 29, 25)),
                              TextColumn("QRLabel24", "%g名称", "Material_Name", 20, Shrink(29, 25, 21)),
                              GuardedColumn("QRDBText24", "单价", "Retail_Price", 9, &TsOperator::P2),
                              QtyColumn("QRDBText25", "数量", "PerOut_Num", 8),
                              GuardedColumn("QRDBText26", "金  额", "Sell_Amt", 10, &TsOperator::P2),
                              QtyColumn("QRDBText27", "折扣", "Out_Agio", 6),
                              GuardedColumn("QRDBText28", "实际金额", "CurOut_Amt", 10, &TsOperator::P2),
                          },
                          {{"QRDBText25", nullptr, "lSumNum3"}, {"QRDBText26", nullptr, "lSumSell3"}, {"QRDBText28", nullptr, "lSumOut3"}},
                          {"lRptMan3", "lRptDate3", "QRExprPage3", "lTolPage3"}),
        {{"PerOut_Num", "lSumNum3", R::Qty}, {"Sell_Amt", "lSumSell3", R::P2}, {"CurOut_Amt", "lSumOut3", R::P2}}};
    return form;
}

// The spec repeats the method's spelling, with a small s in sell; change both or neither.
// QRDBText21 and QRDBText27 also occur in QuickRepSell, where they show PerOut_Date and Out_Agio,
// so item names are unique within one form only. The sales and freight totals go to QRExpr15 and
// QRExpr17, outside the lSum pattern of the other two.
const stat_report::Form& TRptStatSeller_F::QuickRepsellSum() {
    static const stat_report::Form form{
        stat_report::Spec("TRptStatSeller_F", "QuickRepsellSum", "业务员销售排行榜", "lTitle4", true,
                          {{"lComName4", "单位名称：", 0, 0, 90}, {"lDate2", "", 0, 95}},
                          {
                              NumberColumn("lNo4"),
                              TextColumn("QRDBText31", "业务员", "Co_Seller", 18),
                              QtyColumn("QRDBText32", "销售数量", "PerOut_Num", 12),
                              GuardedColumn("QRDBText33", "成本额", "CurIn_Amt", 13, &TsOperator::P1),
                              GuardedColumn("QRDBText27", "销售额", "CurOut_Amt", 13, &TsOperator::P2),
                              GuardedColumn("QRDBText21", "运费", "TrafficFee", 11, &TsOperator::P2),
                          },
                          {{"QRDBText32", nullptr, "lSumNum4"},
                           {"QRDBText33", nullptr, "lSumIn4"},
                           {"QRDBText27", nullptr, "QRExpr15"},
                           {"QRDBText21", nullptr, "QRExpr17"}},
                          {"lRptMan4", "lRptDate4", "QRExprPage4", "lTolPage4"}),
        {{"PerOut_Num", "lSumNum4", R::Qty}, {"CurIn_Amt", "lSumIn4", R::P1}, {"CurOut_Amt", "QRExpr15", R::P2}, {"TrafficFee", "QRExpr17", R::P2}}};
    return form;
}

void TRptStatSeller_F::WriteProfit(TBillLayout& layout) {
    double sales = 0, cost = 0;
    // Adds up the rows themselves and does not read the total labels, so it works whether or not
    // those are filled. Rows with sales 120 and 80 and cost 90 and 50 give 200 - 140 = 60. Without
    // rows the result is 0; cost above sales makes it negative.
    for (int r = 0; r < layout.rows.count(); ++r) {
        sales += layout.rows.value(r, QStringLiteral("CurOut_Amt")).toDouble();
        cost += layout.rows.value(r, QStringLiteral("CurIn_Amt")).toDouble();
    }
    TReportItem* profit = layout.item(QStringLiteral("QRLabel29"));
    if (!profit) {
        // A line of its own under the totals.
        TReportBand* summary = layout.report.band(TBandKind::Summary);
        // The layout must have a summary band here. The label's top and height are taken before
        // the band grows: a band 20 high gets the label at 20, also 20 high, and ends at 40.
        // Doubling first would push the label below the band. A later call that finds QRLabel29
        // skips this, so the band does not grow again.
        TReportItem label;
        label.name = QStringLiteral("QRLabel29");
        label.left = 4;
        label.top = summary->height;
        label.width = 120 * kPixelsPerMm;
        label.height = summary->height;
        summary->height *= 2;
        profit = &summary->add(label);
    }
    // Written through the pointer to the band's own item, since the local label was only the
    // pattern for it.
    profit->text = QStringLiteral("利润额：") + FormatAmt(sales - cost);
}
