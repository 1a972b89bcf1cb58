// The purchase and the sales returns lists as layouts: one shape, the names and fields of a side.
#include "layouts/return_list_layouts.h"

#include "core/operator.h"

namespace {
using R = stat_report::Rule;
using namespace stat_report;

// What differs between the two lists: the label names of the form and the fields of the side.
struct TReturnSide {
    // The two lists fill this struct by position, so a member added or moved here must be added or
    // moved in both initialisers.
    const char* report;
    const char* title;
    const char* titleName;
    const char* head[3];       // unit, period, warehouse
    // One name for each column, and returnList picks them by index. A list with fewer than twelve
    // names still compiles and leaves null pointers at the end.
    const char* cells[12];     // the columns' names, left to right
    // Used twice by returnList: as the labels under the columns and as the targets of the summing
    // rules.
    const char* sums[2];       // quantity and amount totals
    FootNames foot;
    const char* qty;
    const char* amt;
    const char* date;
    const char* partyCaption;
    const char* party;
    const char* man;
    const char* remark;
    std::vector<TFontRule> nameRule, partyRule;
    bool TsOperator::*right;   // the price right the amount needs
    // Goes with the right above: the purchase side pairs P1 with R::P1, the sales side P2 with
    // R::P2. Change both together, or the amount cells and their total would follow different
    // rights.
    Rule amtRule;
};

// Builds one list from a side's names. The second part pairs a field with the label its total goes
// to, and the sums in the first part tie the same labels to columns 6 and 7, quantity and amount;
// a column inserted before them shifts those indexes. In the head, the period starts at 62 and is
// 70 wide, ending at 132, just before the warehouse at 134.
Form returnList(const TReturnSide& s) {
    return {Spec("TRptStatRetire_F", s.report, s.title, s.titleName, true,
                 {{s.head[0], "单位名称：", 0, 0, 60}, {s.head[1], "", 0, 62, 70}, {s.head[2], "仓库：", 0, 134}},
                 {
                     NumberColumn(s.cells[0]),
                     FixedColumn(s.cells[1], "仓库", "StorePos_Name", 8, 12),
                     FixedColumn(s.cells[2], "%g号", "Material_ID", 9, 10),
                     TextColumn(s.cells[3], "%g名称", "Material_Name", 15, s.nameRule),
                     CentredColumn(s.cells[4], "单位", "MaterialUnit_Name", 5),
                     ZeroBlankColumn(s.cells[5], "规格", "Material_Pattern", 9, Shrink(18, 15, 12)),
                     QtyColumn(s.cells[6], "数量", s.qty, 7),
                     GuardedColumn(s.cells[7], "退货金额", s.amt, 9, s.right),
                     FixedColumn(s.cells[8], "退货日期", s.date, 10, 10),
                     TextColumn(s.cells[9], s.partyCaption, s.party, 13, s.partyRule),
                     CentredColumn(s.cells[10], "负责人", s.man, 6),
                     TextColumn(s.cells[11], "备    注", s.remark, 10, Shrink(35, 31, 27)),
                 },
                 {{s.cells[6], nullptr, s.sums[0]}, {s.cells[7], nullptr, s.sums[1]}}, s.foot),
            {{s.qty, s.sums[0], R::Qty}, {s.amt, s.sums[1], s.amtRule}}};
}
}  // namespace

// The purchase side reads the In_ fields and the supplier. The layout is built once and kept, so
// nothing that depends on the current operator may be worked out here; the right is passed as a
// member pointer, not as its value.
const stat_report::Form& TRptStatRetire_F::QuickRepRetireIn() {
    static const Form form = returnList({"QuickRepRetireIn", "采购退货清单", "lTitle", {"lComName", "lStatDate", "lStorePos_Name"},
                                         {"lNo", "QRDBText1", "QRLabel28", "QRLabel8", "QRDBText4", "QRDBText5", "QRDBText6", "QRDBText7",
                                          "QRDBText8", "QRDBText9", "QRDBText10", "QRDBText11"},
                                         {"lSumNum", "lSumAmt"}, {"lRptMan", "lRptDate", "QRExprPage", "lTolPage"},
                                         "In_Num", "In_Amt", "In_Date", "供  应  商", "SupplierCom_Name", "In_Name", "InRemark",
                                         Shrink(37, 33, 29), Shrink(35, 29, 25), &TsOperator::P1, R::P1});
    return form;
}

// The sales side has the same column order with its own label names, the PerOut and CurOut fields
// and the client. Its shrink thresholds for name and party are lower than on the purchase side,
// for example 33 against 37 for the first step of the name.
const stat_report::Form& TRptStatRetire_F::QuickRepRetireOut() {
    static const Form form = returnList({"QuickRepRetireOut", "销售退货清单", "QRLabel2", {"lComName1", "lStatDate1", "lStorePos_Name2"},
                                         {"lNo1", "QRDBText21", "QRLabel9", "QRLabel10", "QRDBText24", "QRDBText25", "QRDBText26",
                                          "QRDBText27", "QRDBText28", "QRDBText29", "QRDBText30", "QRDBText31"},
                                         {"lSumNum1", "lSumAmt1"}, {"lRptMan1", "lRptDate1", "QRExprPage1", "lTolPage1"},
                                         "PerOut_Num", "CurOut_Amt", "PerOut_Date", "客  户", "Client_Name", "Out_Name", "OutRemark",
                                         Shrink(33, 29, 27), Shrink(32, 28, 24), &TsOperator::P2, R::P2});
    return form;
}
