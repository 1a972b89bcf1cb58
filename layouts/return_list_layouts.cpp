// The purchase and the sales returns lists as layouts.
#include "layouts/return_list_layouts.h"

#include "core/operator.h"

namespace {
using R = stat_report::Rule;
using namespace stat_report;
}  // namespace

const stat_report::Form& TRptStatRetire_F::QuickRepRetireIn() {
    static const stat_report::Form form{
        stat_report::Spec("TRptStatRetire_F", "QuickRepRetireIn", "采购退货清单", "lTitle", true,
                          {{"lComName", "单位名称：", 0, 0, 60}, {"lStatDate", "", 0, 62, 70}, {"lStorePos_Name", "仓库：", 0, 134}},
                          {
                              NumberColumn("lNo"),
                              FixedColumn("QRDBText1", "仓库", "StorePos_Name", 8, 12),
                              FixedColumn("QRLabel28", "%g号", "Material_ID", 9, 10),
                              TextColumn("QRLabel8", "%g名称", "Material_Name", 15, Shrink(37, 33, 29)),
                              CentredColumn("QRDBText4", "单位", "MaterialUnit_Name", 5),
                              ZeroBlankColumn("QRDBText5", "规格", "Material_Pattern", 9, Shrink(18, 15, 12)),
                              QtyColumn("QRDBText6", "数量", "In_Num", 7),
                              GuardedColumn("QRDBText7", "退货金额", "In_Amt", 9, &TsOperator::P1),
                              FixedColumn("QRDBText8", "退货日期", "In_Date", 10, 10),
                              TextColumn("QRDBText9", "供  应  商", "SupplierCom_Name", 13, Shrink(35, 29, 25)),
                              CentredColumn("QRDBText10", "负责人", "In_Name", 6),
                              TextColumn("QRDBText11", "备    注", "InRemark", 10, Shrink(35, 31, 27)),
                          },
                          {{"QRDBText6", nullptr, "lSumNum"}, {"QRDBText7", nullptr, "lSumAmt"}},
                          {"lRptMan", "lRptDate", "QRExprPage", "lTolPage"}),
        {{"In_Num", "lSumNum", R::Qty}, {"In_Amt", "lSumAmt", R::P1}}};
    return form;
}

const stat_report::Form& TRptStatRetire_F::QuickRepRetireOut() {
    static const stat_report::Form form{
        stat_report::Spec("TRptStatRetire_F", "QuickRepRetireOut", "销售退货清单", "QRLabel2", true,
                          {{"lComName1", "单位名称：", 0, 0, 60}, {"lStatDate1", "", 0, 62, 70}, {"lStorePos_Name2", "仓库：", 0, 134}},
                          {
                              NumberColumn("lNo1"),
                              FixedColumn("QRDBText21", "仓库", "StorePos_Name", 8, 12),
                              FixedColumn("QRLabel9", "%g号", "Material_ID", 9, 10),
                              TextColumn("QRLabel10", "%g名称", "Material_Name", 15, Shrink(33, 29, 27)),
                              CentredColumn("QRDBText24", "单位", "MaterialUnit_Name", 5),
                              ZeroBlankColumn("QRDBText25", "规格", "Material_Pattern", 9, Shrink(18, 15, 12)),
                              QtyColumn("QRDBText26", "数量", "PerOut_Num", 7),
                              GuardedColumn("QRDBText27", "退货金额", "CurOut_Amt", 9, &TsOperator::P2),
                              FixedColumn("QRDBText28", "退货日期", "PerOut_Date", 10, 10),
                              TextColumn("QRDBText29", "客  户", "Client_Name", 13, Shrink(32, 28, 24)),
                              CentredColumn("QRDBText30", "负责人", "Out_Name", 6),
                              TextColumn("QRDBText31", "备    注", "OutRemark", 10, Shrink(35, 31, 27)),
                          },
                          {{"QRDBText26", nullptr, "lSumNum1"}, {"QRDBText27", nullptr, "lSumAmt1"}},
                          {"lRptMan1", "lRptDate1", "QRExprPage1", "lTolPage1"}),
        {{"PerOut_Num", "lSumNum1", R::Qty}, {"CurOut_Amt", "lSumAmt1", R::P2}}};
    return form;
}
