// The purchase-sales-stock overview and the commission goods' sales detail as layouts.
#include "layouts/jxc_stat_layouts.h"

#include "common/value_format.h"
#include "core/operator.h"

namespace {
using F = TCellFormat;
using R = stat_report::Rule;
using namespace stat_report;

// Service items move no stock: their sold and closing quantities print empty.
TLayoutColumn GoodsQtyColumn(const char* name, const char* caption, const char* field, double width) {
    // The getter runs for the row being printed, which is why the field slot before it stays
    // empty. A row whose Material_ID begins with FW gives an empty text, whatever quantity it
    // holds; other rows go through FormatQty. The lambda keeps only the pointer `field`, so pass a
    // string literal: the column lives on in a static form after this call has returned.
    return {name, caption, "", width, F::Text, false, 2, {}, false, false, [field](TBillLayout& l) {
                return l.rows.text(QStringLiteral("Material_ID")).startsWith(QLatin1String("FW")) ? QString()
                                                                                                   : FormatQty(l.rows.value(QLatin1String(field)));
            }};
}
}  // namespace

// The form is built on the first call and the same object is returned from then on, so nothing
// that belongs to one print may be stored in it. What changes from print to print, such as the
// operator's rights, has to be looked up while printing.
const stat_report::Form& TRptStatJXC_F::QuickRepJXC() {
    // A total is tied together by its label name: lSumOut stands once under column QRDBText9 and
    // once in the rules that say which field to add up, so rename both together. The printed and
    // the summed field differ for two columns. A service row with PerOut_Num 3 shows a blank cell,
    // and adding up PerOut_Num would put the total 3 above the visible figures; Goods_Out_Num and
    // Goods_Remain_Num avoid that. Amount rules name the same right, P1 or P2, as the column above
    // them.
    static const stat_report::Form form{
        stat_report::Spec("TRptStatJXC_F", "QuickRepJXC", "进销存一览表", "lTitle", true,
                          {{"lComName", "单位名称：", 0, 0, 60}, {"lStatDate", "", 0, 62, 70}, {"lStorePos_Name", "仓库：", 0, 134}},
                          {
                              NumberColumn("lNo"),
                              FixedColumn("QRDBText1", "%g号", "Material_ID", 10, 11),
                              TextColumn("QRDBText2", "大类", "MaterialBigType_Name", 9, Shrink(15, 13)),
                              TextColumn("QRDBText3", "%g名称", "Material_Name", 17, Shrink(29, 25)),
                              CentredColumn("QRDBText4", "单位", "MaterialUnit_Name", 5),
                              ZeroBlankColumn("QRDBText5", "规格", "Material_Pattern", 10, Shrink(16, 12)),
                              QtyColumn("QRDBText6", "上期库存", "Prior_Num", 8),
                              QtyColumn("QRDBText7", "入库数量", "In_Num", 8),
                              GuardedColumn("QRDBText8", "入库金额", "In_Amt", 10, &TsOperator::P1),
                              GoodsQtyColumn("QRDBText9", "销售数量", "PerOut_Num", 8),
                              GuardedColumn("QRDBText10", "销售金额", "CurOut_Amt", 10, &TsOperator::P2),
                              GoodsQtyColumn("QRDBText11", "本期库存", "Remain_Num", 8),
                              GuardedColumn("QRDBText12", "本期库存金额", "Remain_Amt", 11, &TsOperator::P1),
                          },
                          {{"QRDBText6", nullptr, "lSumPrior"},
                           {"QRDBText7", nullptr, "lSumIn"},
                           {"QRDBText8", nullptr, "lSumInAmt"},
                           {"QRDBText9", nullptr, "lSumOut"},
                           {"QRDBText10", nullptr, "lSumOutAmt"},
                           {"QRDBText11", nullptr, "lSumRemain"},
                           {"QRDBText12", nullptr, "lSumRemainAmt"}},
                          {"lRptMan", "lRptDate", "QRExprPage", "lTolPage"}),
        // The sold and closing quantities are totalled without service items.
        {{"Prior_Num", "lSumPrior", R::Qty},
         {"In_Num", "lSumIn", R::Qty},
         {"In_Amt", "lSumInAmt", R::P1},
         {"Goods_Out_Num", "lSumOut", R::Qty},
         {"CurOut_Amt", "lSumOutAmt", R::P2},
         {"Goods_Remain_Num", "lSumRemain", R::Qty},
         {"Remain_Amt", "lSumRemainAmt", R::P1}}};
    return form;
}

// Unlike QuickRepJXC, the quantities here are plain columns, so a service row would print its
// figures too. The totals therefore add up the very fields that are printed, PerOut_Num and
// Remain_Num.
const stat_report::Form& TRptStatJXC_F::QuickRepAgentSaleMemo() {
    // The cost column and its total both hang on P1, the sales column and its total both on P2.
    // Change a column's right and its rule together, or a figure hidden in the rows could be read
    // from the total.
    static const stat_report::Form form{
        stat_report::Spec("TRptStatJXC_F", "QuickRepAgentSaleMemo", "代销商品销售明细表", "lTitle1", true,
                          {{"lComName1", "单位名称：", 0, 0, 100}, {"lDate1", "", 0, 110}},
                          {
                              NumberColumn("lNo1"),
                              TextColumn("QRDBText21", "大类", "MaterialBigType_Name", 12, Shrink(15, 13)),
                              TextColumn("QRDBText22", "商品名称", "Material_Name", 24),
                              ZeroBlankColumn("QRDBText23", "产地", "Create_Addr", 16, {}),
                              QtyColumn("QRDBText24", "销售数量", "PerOut_Num", 10),
                              GuardedColumn("QRDBText25", "成本额", "CurIn_Amt", 12, &TsOperator::P1),
                              GuardedColumn("QRDBText26", "销售额", "CurOut_Amt", 12, &TsOperator::P2),
                              QtyColumn("QRDBText27", "库存数量", "Remain_Num", 10),
                          },
                          {{"QRDBText24", nullptr, "lSumNum1"},
                           {"QRDBText25", nullptr, "lSumIn1"},
                           {"QRDBText26", nullptr, "lSumAmt1"},
                           {"QRDBText27", nullptr, "lSumRemain1"}},
                          {"lRptMan1", "lRptDate1", "QRExprPage1", "lTolPage1"}),
        {{"PerOut_Num", "lSumNum1", R::Qty}, {"CurIn_Amt", "lSumIn1", R::P1}, {"CurOut_Amt", "lSumAmt1", R::P2}, {"Remain_Num", "lSumRemain1", R::Qty}}};
    return form;
}
