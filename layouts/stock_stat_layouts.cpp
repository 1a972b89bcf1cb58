// The stock-in, stock and client statistics as layouts: columns with their value rules, head
// and footer labels, totals.
#include "layouts/stock_stat_layouts.h"

#include "core/operator.h"

namespace {
using F = TCellFormat;
using R = stat_report::Rule;
using namespace stat_report;

// Picks the price field for the current call, builds a guarded text for it and runs that at once
// on the same layout. GuardedColumn can't do this, because it fixes its field when the column is
// built.
QString salePrice(TBillLayout& l) {
    // Both prices stand under P2: without that right the cell shows "*" whether JobPrice is set or
    // not.
    return Guarded(l.option(TRptStat2_F::JobPrice) ? "Job_Price" : "Retail_Price", &TsOperator::P2)(l);
}
}  // namespace

// The unit price and the amount are purchase figures, so both columns need P1, and the total of
// In_Amt carries R::P1 to match. With a weaker rule on the total, an operator who sees only stars
// in the column could still read its sum. The quantity and its total are open to everyone.
const stat_report::Form& TRptStat1_F::QuickRepAuditorMemo() {
    // Each total is declared twice: the sums of the spec tie a label to a column by the column's
    // name, and the totals list ties the same label to a data field. The two must agree, for
    // example QRDBText10 and In_Amt both with lSumAmt1, or a sum lands under the wrong column. The
    // head texts also depend on each other: they take 0 to 60, 62 to 154 and then 156 onwards, so
    // widening one means moving the next.
    static const stat_report::Form form{
        stat_report::Spec("TRptStat1_F", "QuickRepAuditorMemo", "入库明细表", "lTitle1", true,
                          {{"lComName1", "单位名称：", 0, 0, 60}, {"lIn_Date", "", 0, 62, 92}, {"lStorePos_Name", "仓库：", 0, 156}},
                          {
                              NumberColumn("lNo1"),
                              FixedColumn("QRDBText1", "入库日期", "In_Date", 10, 8),
                              FixedColumn("QRDBText2", "仓库", "StorePos_Name", 9, 8),
                              TextColumn("QRDBText3", "大类", "MaterialBigType_Name", 10, Shrink(16, 12)),
                              FixedColumn("QRLabel12", "%g号", "Material_ID", 10, 10),
                              TextColumn("QRLabel18", "%g名称", "Material_Name", 20, Shrink(35, 25, 21)),
                              CentredColumn("QRDBText6", "单位", "MaterialUnit_Name", 5),
                              ZeroBlankColumn("QRDBText7", "规格", "Material_Pattern", 11, Shrink(19, 14, 12)),
                              GuardedColumn("QRDBText8", "单  价", "Unit_Price", 9, &TsOperator::P1),
                              QtyColumn("QRDBText9", "入库数量", "In_Num", 9),
                              GuardedColumn("QRDBText10", "入库金额", "In_Amt", 11, &TsOperator::P1),
                          },
                          {{"QRDBText9", nullptr, "lSumNum1"}, {"QRDBText10", nullptr, "lSumAmt1"}},
                          {"lRptMan1", "lRptDate1", "QRExprPage1", "lTolPage1"}),
        {{"In_Num", "lSumNum1", R::Qty}, {"In_Amt", "lSumAmt1", R::P1}}};
    // The form is a function-local static, so the reference stays valid after the call and each
    // caller gets the same object.
    return form;
}

// The amount here is a sale amount, so the column and its total use P2 where the stock-in table
// uses P1. An operator may hold one right without the other and then sees the figures of one
// report and stars in the other.
const stat_report::Form& TRptStat1_F::QuickRepClientSell() {
    // The category steps count GBK bytes, two for a Chinese character: six characters make 12
    // bytes and print at 9 points, eight make 16 and print at 8. The fixed goods number goes to 9
    // points from 10 bytes on and, being sticky, stays there for the rows that follow.
    static const stat_report::Form form{
        stat_report::Spec("TRptStat1_F", "QuickRepClientSell", "客户购物汇总表", "lTitle2", true,
                          {{"lClient", "单位名称：", 0, 0, 60}, {"lStatDate", "", 0, 62, 92}, {"lStorePos_Name2", "仓库：", 0, 156}},
                          {
                              NumberColumn("lNo2"),
                              TextColumn("QRDBText21", "客户名称", "Client_Name", 18, Shrink(35, 25, 21)),
                              FixedColumn("QRLabel23", "%g号", "Material_ID", 10, 10),
                              TextColumn("QRLabel30", "%g名称", "Material_Name", 18, Shrink(35, 25, 21)),
                              TextColumn("QRDBText24", "大类", "MaterialBigType_Name", 10, Shrink(16, 12)),
                              CentredColumn("QRDBText25", "单位", "MaterialUnit_Name", 5),
                              ZeroBlankColumn("QRDBText26", "规  格", "Material_Pattern", 11, Shrink(19, 14, 12)),
                              QtyColumn("QRDBText27", "数量", "PerOut_Num", 8),
                              GuardedColumn("QRDBText28", "金 额", "CurOut_Amt", 11, &TsOperator::P2),
                          },
                          {{"QRDBText27", nullptr, "lSumNum2"}, {"QRDBText28", nullptr, "lSumAmt2"}},
                          {"lRptMan2", "lRptDate2", "QRExprPage2", "lTolPage2"}),
        {{"PerOut_Num", "lSumNum2", R::Qty}, {"CurOut_Amt", "lSumAmt2", R::P2}}};
    return form;
}

// One row mixes both rights: the sale amount needs P2, while the cost and the freight need P1.
// With P2 alone, the ranking shows its sales and prints stars for the other two, in the cells and
// in the totals alike.
const stat_report::Form& TRptStat2_F::QuickRepClientPlace() {
    // Four columns are summed, so WriteTotals goes over the rows four times for this form. The
    // labels QRExpr13 and QRExpr14 take the totals of In_Amt and TrafficFee; despite their
    // different naming they are filled in the same way as lSumNum3 and lSumAmt3. The client name
    // has no font rules, so its length does not change its size.
    static const stat_report::Form form{
        stat_report::Spec("TRptStat2_F", "QuickRepClientPlace", "客户购物排行榜", "lTitle3", true,
                          {{"lComName3", "单位名称：", 0, 0, 80}, {"lIn_Date1", "", 0, 85}},
                          {
                              NumberColumn("lNo3"),
                              TextColumn("QRDBText31", "客户名称", "Client_Name", 30),
                              QtyColumn("QRDBText32", "数量", "PerOut_Num", 10),
                              GuardedColumn("QRDBText33", "销售金额", "CurOut_Amt", 13, &TsOperator::P2),
                              GuardedColumn("QRDBText19", "成本额", "In_Amt", 13, &TsOperator::P1),
                              GuardedColumn("QRDBText23", "运费", "TrafficFee", 11, &TsOperator::P1),
                          },
                          {{"QRDBText32", nullptr, "lSumNum3"},
                           {"QRDBText33", nullptr, "lSumAmt3"},
                           {"QRDBText19", nullptr, "QRExpr13"},
                           {"QRDBText23", nullptr, "QRExpr14"}},
                          {"lRptMan3", "lRptDate3", "QRExprPage3", "lTolPage3"}),
        {{"PerOut_Num", "lSumNum3", R::Qty}, {"CurOut_Amt", "lSumAmt3", R::P2}, {"In_Amt", "QRExpr13", R::P1}, {"TrafficFee", "QRExpr14", R::P1}}};
    return form;
}

// Both prices and the stock amount need P1. The prices have no total, since a sum of unit prices
// would mean nothing; just the quantity and the amount are added up.
const stat_report::Form& TRptStat2_F::QuickRepSaveMemo() {
    // The goods name steps down with its length: 12 Chinese characters are 24 GBK bytes and reach
    // the 23 step for 9 points, 14 are 28 bytes and print at 8, and 16 are 32 bytes and print at
    // 7.
    static const stat_report::Form form{
        stat_report::Spec("TRptStat2_F", "QuickRepSaveMemo", "库存一览表", "lTitle1", true,
                          {{"lComName1", "单位名称：", 0, 0, 100}, {"lStorePos_Name", "仓库：", 0, 110}},
                          {
                              NumberColumn("lNo1"),
                              FixedColumn("QRDBText41", "仓库", "StorePos_Name", 9, 8),
                              TextColumn("QRDBText42", "大 类", "MaterialBigType_Name", 10, Shrink(15, 13)),
                              FixedColumn("QRLabel2", "%g号", "Material_ID", 10, 10),
                              TextColumn("QRLabel41", "%g名称", "Material_Name", 18, Shrink(31, 27, 23)),
                              CentredColumn("QRDBText45", "单位", "MaterialUnit_Name", 5),
                              ZeroBlankColumn("QRDBText46", "规格", "Material_Pattern", 11, Shrink(18, 15, 12)),
                              GuardedColumn("QRDBText47", "进货价", "Cost_Price", 9, &TsOperator::P1),
                              GuardedColumn("QRDBText48", "入库单价", "Unit_Price", 9, &TsOperator::P1),
                              QtyColumn("QRDBText49", "库存", "Remain_Num", 8),
                              GuardedColumn("QRDBText50", "库存金额", "Remain_Amt", 11, &TsOperator::P1),
                          },
                          {{"QRDBText49", nullptr, "lSumNum1"}, {"QRDBText50", nullptr, "lSumAmt1"}},
                          {"lRptMan1", "lRptDate1", "QRExprPage1", "lTolPage1"}),
        {{"Remain_Num", "lSumNum1", R::Qty}, {"Remain_Amt", "lSumAmt1", R::P1}}};
    return form;
}

// The option JobPrice changes the field of the price cell and nothing else in this form. The
// amount column and its total read SaveSell_Amt in either case, so the rows must already hold the
// amount worked out at the chosen price, or price times quantity will not match it.
const stat_report::Form& TRptStat2_F::QuickRepSaveSell() {
    // The price column is written out in full because its text comes from salePrice. Its other
    // settings copy those of GuardedColumn, so it lines up with the guarded amount; a change to
    // that helper has to be repeated here. The goods number is a plain text column in this form,
    // without the 9-point step that the other stock forms give it.
    static const stat_report::Form form{
        stat_report::Spec("TRptStat2_F", "QuickRepSaveSell", "库存预售表", "lTitle21", true,
                          {{"lComName21", "单位名称：", 0, 0, 100}, {"lStorePos_Name21", "仓库：", 0, 110}},
                          {
                              NumberColumn("lNo21"),
                              FixedColumn("QRDBText51", "仓库", "StorePos_Name", 9, 8),
                              TextColumn("QRDBText52", "大 类", "MaterialBigType_Name", 10, Shrink(15, 13)),
                              TextColumn("QRLabel9", "%g号", "Material_ID", 10),
                              TextColumn("QRLabel16", "%g名称", "Material_Name", 18, Shrink(31, 27, 23)),
                              CentredColumn("QRDBText55", "单位", "MaterialUnit_Name", 5),
                              ZeroBlankColumn("QRDBText56", "规格", "Material_Pattern", 11, Shrink(18, 15, 12)),
                              {"QRDBText9", "零售价", "", 9, F::Text, false, 2, {}, false, false, salePrice},
                              QtyColumn("QRDBText58", "库存数量", "Remain_Num", 9),
                              GuardedColumn("QRDBText59", "预售金额", "SaveSell_Amt", 11, &TsOperator::P2),
                          },
                          {{"QRDBText58", nullptr, "lSumNum21"}, {"QRDBText59", nullptr, "lSumAmt21"}},
                          {"lRptMan21", "lRptDate21", "QRExprPage21", "lTolPage21"}),
        {{"Remain_Num", "lSumNum21", R::Qty}, {"SaveSell_Amt", "lSumAmt21", R::P2}}};
    return form;
}

// Prints the same Remain_Num and Remain_Amt as the stock overview, with the amount captioned as
// cost and without the Unit_Price column. The purchase price, the amount and the amount's total
// all need P1.
const stat_report::Form& TRptStat2_F::QuickRepSaveF() {
    // The pattern column is 12 wide here against 11 in the other two stock forms, and its steps
    // start later to match. A pattern of 16 bytes prints at 9 points here, being past 15 but short
    // of 18; there it is already past their 15 step and prints at 8.
    static const stat_report::Form form{
        stat_report::Spec("TRptStat2_F", "QuickRepSaveF", "库存成本一览表", "lTitle4", true,
                          {{"lComName4", "单位名称：", 0, 0, 100}, {"lStorePos_Name4", "仓库：", 0, 110}},
                          {
                              NumberColumn("lNo4"),
                              FixedColumn("QRDBText61", "仓库", "StorePos_Name", 9, 8),
                              TextColumn("QRDBText62", "大 类", "MaterialBigType_Name", 10, Shrink(15, 13)),
                              FixedColumn("QRLabel15", "%g号", "Material_ID", 10, 10),
                              TextColumn("QRLabel29", "%g名称", "Material_Name", 18, Shrink(31, 27, 23)),
                              ZeroBlankColumn("QRDBText65", "规格", "Material_Pattern", 12, Shrink(22, 18, 15)),
                              CentredColumn("QRDBText66", "单位", "MaterialUnit_Name", 5),
                              GuardedColumn("QRDBText67", "进货价", "Cost_Price", 9, &TsOperator::P1),
                              QtyColumn("QRDBText68", "库存", "Remain_Num", 8),
                              GuardedColumn("QRDBText69", "成本金额", "Remain_Amt", 11, &TsOperator::P1),
                          },
                          {{"QRDBText68", nullptr, "lSumNum4"}, {"QRDBText69", nullptr, "lSumAmt4"}},
                          {"lRptMan4", "lRptDate4", "QRExprPage4", "lTolPage4"}),
        {{"Remain_Num", "lSumNum4", R::Qty}, {"Remain_Amt", "lSumAmt4", R::P1}}};
    return form;
}
