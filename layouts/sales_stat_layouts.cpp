// The sales statistics as layouts: their columns with the value rules, head and footer labels,
// and totals.
#include "layouts/sales_stat_layouts.h"

#include "core/operator.h"
#include "layouts/warning_layouts.h"

using F = TCellFormat;
using R = stat_report::Rule;
using namespace stat_report;

// The static is built by the first call, once even if two threads arrive together, and later calls
// return the same const object. A total takes two entries: the spec's list ties lSumNum1 to column
// QRDBText47, and the list after the spec gives lSumNum1 its field PerOut_Num and its rule Qty.
// Both lists must spell the label alike, so rename it in both. Out_UnitPrice has no total, since a
// sum of unit prices would mean nothing.
const stat_report::Form& TRptStat_F::QuickRepSellMemo() {
    static const stat_report::Form form{
        stat_report::Spec("TRptStat_F", "QuickRepSellMemo", "销售情况汇总表", "lTitle1", true,
                          {{"lComName1", "单位名称：", 0, 0, 70}, {"lPerOut_Date", "", 0, 72, 80}, {"lStorePos_Name2", "仓库：", 0, 155}},
                          {
                              NumberColumn("lNo1"),
                              TextColumn("QRDBText41", "%g号", "Material_ID", 12, {{12, 9}}, true),
                              TextColumn("QRDBText42", "%g名称", "Material_Name", 28, Shrink(45, 39, 33)),
                              TextColumn("QRDBText43", "大类", "MaterialBigType_Name", 12, Shrink(15, 13)),
                              CentredColumn("QRDBText44", "单位", "MaterialUnit_Name", 6),
                              ZeroBlankColumn("QRDBText45", "规格", "Material_Pattern", 12, Shrink(15, 13)),
                              GuardedColumn("QRDBText46", "零售价", "Out_UnitPrice", 10, &TsOperator::P2),
                              QtyColumn("QRDBText47", "数  量", "PerOut_Num", 9),
                              GuardedColumn("QRDBText48", "金  额", "CurOut_Amt", 12, &TsOperator::P2),
                          },
                          {{"QRDBText47", nullptr, "lSumNum1"}, {"QRDBText48", nullptr, "lSumAmt1"}},
                          {"lRptMan1", "lRptDate1", "QRExprPage1", "lTolPage1"}),
        {{"PerOut_Num", "lSumNum1", R::Qty}, {"CurOut_Amt", "lSumAmt1", R::P2}}};
    // The reference outlives the call because the form is static, so callers need no copy of it.
    return form;
}

// Four money columns and no quantity, each of the four with a total. The first three pass
// TsOperator::P2 and their totals carry R::P2; FitPrice is an AmountColumn without an operator
// member, and its total carries R::Amt. Keep the two in step: when a column gets another guard,
// its entry in the second list has to change too, or the sum would follow a different rule from
// the cells above it.
const stat_report::Form& TRptStat_F::QuickRepSellEarn() {
    static const stat_report::Form form{
        stat_report::Spec("TRptStat_F", "QuickRepSellEarn", "销售业绩表", "lTitle2", true,
                          {{"lComName2", "单位名称：", 0, 0, 70}, {"lPerOut_Date2", "", 0, 72, 80}, {"lStorePos_Name3", "仓库：", 0, 155}},
                          {
                              NumberColumn("lNo2"),
                              CentredColumn("QRDBText51", "销售日期", "PerOut_Date", 14),
                              GuardedColumn("QRDBText52", "应收金额", "OShould_Amt", 14, &TsOperator::P2),
                              GuardedColumn("QRDBText53", "实收金额", "OReal_Amt", 14, &TsOperator::P2),
                              GuardedColumn("QRDBText54", "欠 款", "Owe_Amt", 14, &TsOperator::P2),
                              AmountColumn("QRDBText55", "优惠金额", "FitPrice", 14),
                          },
                          {{"QRDBText52", nullptr, "lSumShould2"},
                           {"QRDBText53", nullptr, "lSumReal2"},
                           {"QRDBText54", nullptr, "lSumOwe2"},
                           {"QRDBText55", nullptr, "lSumFit2"}},
                          {"lRptMan2", "lRptDate2", "QRExprPage2", "lTolPage2"}),
        {{"OShould_Amt", "lSumShould2", R::P2}, {"OReal_Amt", "lSumReal2", R::P2}, {"Owe_Amt", "lSumOwe2", R::P2},
         {"FitPrice", "lSumFit2", R::Amt}}};
    return form;
}

// Amounts come from Out_Amt, where the summary forms here read CurOut_Amt, so the rows must carry
// that field. The head labels share one line and are placed by left and width: 0 + 60 ends before
// 62, and 62 + 92 = 154 ends before 156. Widening one means shifting those to its right. The
// title, number and total labels end in 2 and those of QuickRepSellMemoRemark in 1, so a label
// name taken from one form does not fit the other.
const stat_report::Form& TRptStat3_F::QuickRepSellMemoDate() {
    static const stat_report::Form form{
        stat_report::Spec("TRptStat3_F", "QuickRepSellMemoDate", "销售明细表", "lTitle2", true,
                          {{"lComName2", "单位名称：", 0, 0, 60}, {"lPerOut_Date", "", 0, 62, 92}, {"lStorePos_Name", "仓库：", 0, 156}},
                          {
                              NumberColumn("lNo2"),
                              TextColumn("QRDBText11", "仓库", "StorePos_Name", 10, {{12, 9}}, true),
                              TextColumn("QRDBText12", "大类", "MaterialBigType_Name", 10, Shrink(15, 13)),
                              TextColumn("QRLabel23", "%g号", "Material_ID", 10),
                              TextColumn("QRLabel30", "%g名称", "Material_Name", 18, Shrink(31, 27, 23)),
                              CentredColumn("QRDBText15", "单位", "MaterialUnit_Name", 5),
                              TextColumn("QRDBText16", "规格", "Material_Pattern", 11, Shrink(22, 18, 15)),
                              TextColumn("QRDBText17", "客户名称", "Client_Name", 16, Shrink(31, 27, 23)),
                              CentredColumn("QRDBText18", "出库日期", "PerOut_Date", 11),
                              QtyColumn("QRDBText19", "数量", "PerOut_Num", 8),
                              GuardedColumn("QRDBText20", "出库单价", "Out_UnitPrice", 9, &TsOperator::P2),
                              GuardedColumn("QRDBText21", "出库金额", "Out_Amt", 11, &TsOperator::P2),
                          },
                          {{"QRDBText19", nullptr, "lSumNum2"}, {"QRDBText21", nullptr, "lSumAmt2"}},
                          {"lRptMan2", "lRptDate2", "QRExprPage2", "lTolPage2"}),
        {{"PerOut_Num", "lSumNum2", R::Qty}, {"Out_Amt", "lSumAmt2", R::P2}}};
    return form;
}

// The last column, QRDBText49, names no field and has a function that returns an empty string, so
// its cells stay blank whatever the rows hold; to print a remark, the function has to go or return
// text. Two label names break the pattern of the other forms: lStorePos_Name1 has no caption of
// its own here, and the page total is lTolPage without a digit. Code that fills labels by name
// must use these spellings.
const stat_report::Form& TRptStat3_F::QuickRepSellMemoRemark() {
    static const stat_report::Form form{
        stat_report::Spec("TRptStat3_F", "QuickRepSellMemoRemark", "客户购物明细表", "lTitle1", true,
                          {{"lClient_Name", "客户名称：", 0, 0, 70}, {"lPerOut_Date1", "", 0, 72, 80}, {"lStorePos_Name1", "", 0, 155}},
                          {
                              NumberColumn("lNo1"),
                              TextColumn("QRDBText31", "仓库", "StorePos_Name", 10, {{12, 9}}, true),
                              CentredColumn("QRDBText32", "出库日期", "PerOut_Date", 11),
                              TextColumn("QRLabel11", "%g名称", "Material_Name", 18, Shrink(31, 27, 23)),
                              CentredColumn("QRDBText34", "单位", "MaterialUnit_Name", 5),
                              TextColumn("QRDBText35", "规格", "Material_Pattern", 11, Shrink(22, 18, 15)),
                              QtyColumn("QRDBText36", "数量", "PerOut_Num", 8),
                              GuardedColumn("QRDBText37", "出库单价", "Out_UnitPrice", 9, &TsOperator::P2),
                              GuardedColumn("QRDBText38", "出库金额", "Out_Amt", 11, &TsOperator::P2),
                              TextColumn("QRDBText39", "合同编号", "Pact_No", 11, Shrink(22, 18, 15)),
                              TextColumn("QRDBText40", "票据号", "Invoice_No", 11, Shrink(22, 18, 15)),
                              {"QRDBText49", "备注", "", 9, F::Text, false, 0, {}, false, false, [](TBillLayout&) { return QString(); }},
                          },
                          {{"QRDBText36", nullptr, "lSumNum1"}, {"QRDBText38", nullptr, "lSumAmt1"}},
                          {"lRptMan1", "lRptDate1", "QRExprPage1", "lTolPage"}),
        {{"PerOut_Num", "lSumNum1", R::Qty}, {"Out_Amt", "lSumAmt1", R::P2}}};
    return form;
}

// The form carries no sort key, so the ranking has to be in the order of the rows. Both totals
// follow their columns: PerOut_Num goes to lSumNum1 under Qty, CurOut_Amt to lSumAmt1 under P2,
// the same right the column passes. There is no unit price column, unlike in the sales summary.
const stat_report::Form& TRptStat4_F::QuickRepSellPlace() {
    static const stat_report::Form form{
        stat_report::Spec("TRptStat4_F", "QuickRepSellPlace", "销售排行榜", "lTitle", true,
                          {{"lComName1", "单位名称：", 0, 0, 70}, {"lPerOut_Date1", "", 0, 72, 80}, {"lStorePos_Name", "仓库：", 0, 155}},
                          {
                              NumberColumn("lNo1"),
                              TextColumn("QRLabel3", "%g号", "Material_ID", 12, {{12, 9}}, true),
                              TextColumn("QRLabel8", "%g名称", "Material_Name", 28, Shrink(39, 35, 31)),
                              TextColumn("QRDBText3", "大类", "MaterialBigType_Name", 12, Shrink(15, 13)),
                              CentredColumn("QRDBText4", "单位", "MaterialUnit_Name", 6),
                              ZeroBlankColumn("QRDBText5", "规格", "Material_Pattern", 12, Shrink(16, 12)),
                              QtyColumn("QRDBText6", "数  量", "PerOut_Num", 10),
                              GuardedColumn("QRDBText7", "金    额", "CurOut_Amt", 13, &TsOperator::P2),
                          },
                          {{"QRDBText6", nullptr, "lSumNum1"}, {"QRDBText7", nullptr, "lSumAmt1"}},
                          {"lRptMan1", "lRptDate1", "QRExprPage1", "lTolPage1"}),
        {{"PerOut_Num", "lSumNum1", R::Qty}, {"CurOut_Amt", "lSumAmt1", R::P2}}};
    return form;
}

// Shares its method name with TRptStat_F::QuickRepSellMemo; the class name given first to the spec
// tells the two apart, so it has to stay TRptStat6_F. The month is a column of its own, read from
// PerOut_Date, and the head has only the company label, with no period or store label to fill. The
// labels end in 2 because the other form of this class uses 1.
const stat_report::Form& TRptStat6_F::QuickRepSellMemo() {
    static const stat_report::Form form{
        stat_report::Spec("TRptStat6_F", "QuickRepSellMemo", "销售情况月份汇总表", "lTitle2", true,
                          {{"lComName2", "单位名称：", 0, 0, 120}},
                          {
                              NumberColumn("lNo2"),
                              CentredColumn("QRDBText61", "月份", "PerOut_Date", 9),
                              TextColumn("QRLabel18", "%g名称", "Material_Name", 26, Shrink(30, 26)),
                              TextColumn("QRDBText63", "大类", "MaterialBigType_Name", 12, Shrink(15, 13)),
                              CentredColumn("QRDBText64", "单位", "MaterialUnit_Name", 6),
                              ZeroBlankColumn("QRDBText65", "规格", "Material_Pattern", 12, Shrink(17, 13)),
                              GuardedColumn("QRDBText66", "零售价", "Out_UnitPrice", 10, &TsOperator::P2),
                              QtyColumn("QRDBText67", "数  量", "PerOut_Num", 9),
                              GuardedColumn("QRDBText68", "金  额", "CurOut_Amt", 12, &TsOperator::P2),
                          },
                          {{"QRDBText67", nullptr, "lSumNum2"}, {"QRDBText68", nullptr, "lSumAmt2"}},
                          {"lRptMan2", "lRptDate2", "QRExprPage2", "lTolPage2"}),
        {{"PerOut_Num", "lSumNum2", R::Qty}, {"CurOut_Amt", "lSumAmt2", R::P2}}};
    return form;
}

// One row stands for a goods type, so there are no goods name, unit or price columns. Cost and
// sales answer to different rights: CurIn_Amt uses P1 in its column and in its total, CurOut_Amt
// uses P2 in both. Mixing them up in either list would put cost under the sales right. The two
// quantities, sold and remaining, use the plain Qty rule and each has its own total, lSumNum1 and
// lSumRemain1.
const stat_report::Form& TRptStat6_F::QuickRepIsAgentSale() {
    static const stat_report::Form form{
        stat_report::Spec("TRptStat6_F", "QuickRepIsAgentSale", "代销商品销售汇总表", "lTitle1", true,
                          {{"lComName1", "单位名称：", 0, 0, 100}, {"lDate1", "", 0, 110}},
                          {
                              NumberColumn("lNo1"),
                              TextColumn("QRDBText71", "大类", "MaterialBigType_Name", 30, Shrink(33, 29)),
                              QtyColumn("QRDBText72", "销售数量", "PerOut_Num", 12),
                              GuardedColumn("QRDBText73", "成本额", "CurIn_Amt", 14, &TsOperator::P1),
                              GuardedColumn("QRDBText74", "销售额", "CurOut_Amt", 14, &TsOperator::P2),
                              QtyColumn("QRDBText75", "库存数量", "Remain_Num", 12),
                          },
                          {{"QRDBText72", nullptr, "lSumNum1"},
                           {"QRDBText73", nullptr, "lSumIn1"},
                           {"QRDBText74", nullptr, "lSumAmt1"},
                           {"QRDBText75", nullptr, "lSumRemain1"}},
                          {"lRptMan1", "lRptDate1", "QRExprPage1", "lTolPage1"}),
        {{"PerOut_Num", "lSumNum1", R::Qty}, {"CurIn_Amt", "lSumIn1", R::P1}, {"CurOut_Amt", "lSumAmt1", R::P2}, {"Remain_Num", "lSumRemain1", R::Qty}}};
    return form;
}
