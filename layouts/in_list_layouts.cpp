// The stock-in lists: 入库清单 and 入库单 with the total after the last line, and the list with
// the supplier's and the receiving unit's bank particulars.
#include "layouts/in_bill_layouts.h"

#include <deque>
#include <string>

namespace {
using F = TCellFormat;
using namespace InCells;

// Label positions are fractions of this value, so it has to follow the paper width and side
// margins in the specs: 220 - 5 - 5.
const double kWidth = 210;   // 220 mm paper, 5 mm margins

// Supplier, date and number; the dialog's report head and service line on the right.
std::vector<TLayoutText> listHead(const char* s) {
    // n() hands out bare pointers into these strings. A deque leaves its elements in place when it
    // grows at the end; a vector would move them, and the pointers to short strings, whose
    // characters may lie inside the string object, would dangle.
    static std::deque<std::string> keep;
    // With s = "In2" the base "lIn_Date" becomes "lIn_DateIn2"; an empty s leaves the base name
    // unchanged.
    auto n = [&](const char* base) { return keep.emplace_back(std::string(base) + s).c_str(); };
    return {{n("lSupplierCom_Name"), "供应商名称：", 0, 0, kWidth * 0.5}, {n("lReport_Head"), "", 0, kWidth * 0.55},
            {n("lIn_Date"), "入库日期：", 1, 0, kWidth * 0.25},         {n("lInWare_No"), "入库单号：", 1, kWidth * 0.26, kWidth * 0.28},
            {n("lService_Tel"), "服务专线：", 1, kWidth * 0.55}};
}

std::vector<TLayoutText> listFoot(const char* maker) {
    // Only the maker's label is named per list. The other three have the same names in both lists,
    // without the suffix that listHead adds.
    return {{maker, "制单人：", 0, 0, kWidth * 0.24}, {"lSendMan", "发货人：", 0, kWidth * 0.25, kWidth * 0.24},
            {"lCarryMan", "送货人：", 0, kWidth * 0.5, kWidth * 0.24}, {"lReceiveMan", "收货人：", 0, kWidth * 0.75}};
}

// The sums refer to columns by name, so the column list passed in must hold a "cQty" and a "cAmt".
// The text parameters are all const char*, so the compiler does not notice two of them swapped.
TBillLayoutSpec listSpec(const char* report, const char* title, const char* titleName, const char* s, const char* maker,
                         std::vector<TLayoutColumn> columns) {
    // The values fill the struct by position. The nulls before and inside the sums stand where
    // page-subtotal layouts give their caption and page labels, so only the document total has
    // labels here.
    TBillLayoutSpec spec{
        "TQROut_F", report, title, 220, 140, 5, 10, 5, 5, "C22", 9, 6, titleName,
        listHead(s),
        std::move(columns),
        nullptr,
        {{"cQty", nullptr, "lSumIn_Num"}, {"cAmt", nullptr, "lSumIn_Amt"}},
        "lInBigAmt",
        listFoot(maker),
        nullptr, nullptr, "QRSysData1", nullptr,
    };
    // The bank list sets totalCaption instead, because its total belongs on every page and not
    // after the last line.
    spec.summaryCaption = "合    计";
    return spec;
}

const TLayoutColumn kNo{"cNo", "序号", "", 6, F::Text, false, 1, {}, false, false, RowNumber};
const TLayoutColumn kUnit{"cUnit", "单位", "MaterialUnit_Name", 7, F::Text, false, 1};
const TLayoutColumn kQty{"cQty", "数量", "In_Num", 10, F::Qty};
}  // namespace

const TBillLayoutSpec& InListLayout() {
    // Built on the first call and then shared, so the returned reference stays valid while the
    // program runs. A font rule pairs a byte count with a size, and the longer text gets the
    // smaller one: 9 at 47 bytes, 10 at 37.
    static const TBillLayoutSpec spec = listSpec(
        "QRAuditor", "入  库  清  单", "lTitle1", "", "lRptMan0",
        {kNo,
         {"cName", "%g名称", "Material_Name", 34, F::Text, false, 0, {{47, 9}, {37, 10}}, false, true},
         kUnit, kQty,
         {"cPrice", "单  价", "Unit_Price", 12, F::AmtSep, true},
         {"cAmt", "小  计", "In_Amt", 13, F::AmtSep, true},
         {"cRemark", "备    注", "Row_Remark", 20, F::Text, false, 0, {{47, 9}, {37, 10}}, false, true}});
    return spec;
}

const TBillLayoutSpec& InOriginBillLayout() {
    // cCode has an empty field name because its text comes from GoodsCode. The long texts step
    // down in three sizes here: 8.5 at 21 bytes, 8 at 28 and 7 at 35.
    static const TBillLayoutSpec spec = listSpec(
        "QuickRepIn2", "入  库  单", "lTitleIn2", "In2", "lRptManIn2",
        {kNo,
         {"cCode", "%g号", "", 12, F::Text, false, 0, {{9, 8}}, false, false, GoodsCode},
         {"cName", "%g名称", "Material_Name", 24, F::Text, false, 0, {{35, 7}, {28, 8}, {21, 8.5}}, false, true},
         {"cPattern", "规格型号", "Material_Pattern", 14, F::Text, false, 0, {{35, 7}, {28, 8}, {21, 8.5}}, false, true},
         kUnit,
         {"cCreate_Addr", "产地", "Create_Addr", 14, F::Text, false, 0, {{18, 7}, {11, 8}}, false, true},
         kQty,
         {"cPrice", "单价", "Unit_Price", 11, F::AmtSep, true},
         {"cAmt", "金额", "In_Amt", 12, F::AmtSep, true},
         {"cRemark", "备注", "Row_Remark", 12, F::Text, false, 0, {{27, 7}, {16, 8}}, false, true}});
    return spec;
}

const TBillLayoutSpec& InBankListLayout() {
    static const TBillLayoutSpec spec = [] {
        const double w = kWidth;
        // Captions such as lAddrCaption are labels of their own, so that the values line up: it
        // starts at w * 0.02 and is w * 0.13 wide, which ends at 31.5 mm, just where lsPost_Addr
        // begins.
        TBillLayoutSpec s{
            "TRptStat7_F", "QuickRepIn", "入库清单", 220, 140, 5, 10, 5, 5, "", 10, 6.5, "lTitleIn",
            {{"lIn_Date", "入库日期：", 0, 0, w * 0.3}, {"lInWare_No", "入库单号：", 0, w * 0.31, w * 0.34}, {"lS_Seller", "采购员", 0, w * 0.66},
             {"lClient_Name", "供货单位  名 称：", 1, 0, w * 0.14}, {"lSupplierCom_Name", "", 1, w * 0.15, w * 0.5}, {"lTaxNo", "税务号：", 1, w * 0.66},
             {"lAddrCaption", "地址/电话：", 2, w * 0.02, w * 0.13}, {"lsPost_Addr", "", 2, w * 0.15, w * 0.4}, {"lsTel", "", 2, w * 0.56, w * 0.18},
             {"lsFax", "传真：", 2, w * 0.75},
             {"lBankCaption", "开户银行及帐号：", 3, w * 0.02, w * 0.13}, {"lProvider_Bank", "", 3, w * 0.15, w * 0.4}, {"lsBank_AccNo", "", 3, w * 0.56}},
            {
                {"cName", "%g名称", "Material_Name", 30, F::Text, false, 0, {}, false, true},
                {"cPattern", "规格", "Material_Pattern", 16, F::Text, false, 0, {}, false, true},
                {"cUnit", "单位", "MaterialUnit_Name", 7, F::Text, false, 1},
                {"cQty", "数量", "In_Num", 10, F::Qty},
                {"cPrice", "单价", "Unit_Price", 11, F::AmtSep, true},
                {"cAmt", "金额合计", "In_Amt", 13, F::AmtSep, true},
                {"cRemark", "备注", "Row_Remark", 16, F::Text, false, 0, {{0, 9}}},
            },
            nullptr,
            {{"cQty", nullptr, "lTotalSumNumIn"}, {"cAmt", nullptr, "lTotalSumAmtIn"}},
            "lInBigAmt",
            {{"lInRemark", "备注：", 0, 0},
             {"lUnitCaption", "收货单位  名 称：", 1, 0, w * 0.14}, {"lComUnit_Name", "", 1, w * 0.15, w * 0.5}, {"lUnitTaxNo", "税务号：", 1, w * 0.66},
             {"lUnitAddrCaption", "地址/电话：", 2, w * 0.02, w * 0.13}, {"lPost_Addr", "", 2, w * 0.15, w * 0.4}, {"lTelOut2", "", 2, w * 0.56},
             {"lUnitBankCaption", "开户银行及帐号：", 3, w * 0.02, w * 0.13}, {"llClient_Bank", "", 3, w * 0.15, w * 0.4}, {"llBank_AccNo", "", 3, w * 0.56},
             {"lRptManIn", "制单人：", 4, 0, w * 0.24}, {"lAuditMan", "审核人：", 4, w * 0.25, w * 0.24},
             {"lReceiveMan", "收货人：", 4, w * 0.5, w * 0.24}, {"lIn_Name", "经办人：", 4, w * 0.75}},
            nullptr, nullptr, "QRSysData2", "lInPageCount",
        };
        s.totalCaption = "合    计";
        return s;
    }();
    return spec;
}
