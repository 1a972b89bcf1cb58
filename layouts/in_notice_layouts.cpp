// The stock-in notices and acceptance records: one builder for the head and footer that they
// share (label names with the report's suffix), each report its own columns.
#include "layouts/in_bill_layouts.h"

#include "common/value_format.h"

#include <deque>
#include <string>

namespace {
using F = TCellFormat;
using namespace InCells;

// Label names with a report's suffix, kept for the descriptions' lifetime.
const char* named(const char* base, const char* suffix) {
    // Callers keep the returned pointer, so a stored string must not move. Appending to a deque
    // leaves the earlier elements where they are, which a vector does not promise. Equal names are
    // stored again on each call; the layouts are built once, so the list stays short.
    static std::deque<std::string> keep;
    keep.push_back(std::string(base) + suffix);
    return keep.back().c_str();
}

// Gives a list with a single rule: from(23, 8) pairs 23 bytes with size 8.
std::vector<TFontRule> from(int bytes, double size) { return {{bytes, size}}; }

// The head of the acceptance records: supplier, its number, date; warehouse, buyer, number.
std::vector<TLayoutText> acceptanceHead(double w, const char* s, bool adjustment) {
    // On an adjustment the place of the document's own number goes to the number of the original
    // document, lHead_No, and the date caption changes too. Other records have two head rows.
    std::vector<TLayoutText> head = {
        {named("lSupplier", s), "供货单位：", 0, 0, w * 0.4},
        {named("lSupplier_ID", s), "供货单位编号：", 0, w * 0.41, w * 0.27},
        {named("lIn_Date", s), adjustment ? "调单日期：" : "开单日期：", 0, w * 0.7},
        {named("lStorePos_Name", s), "仓库：", 1, 0, w * 0.4},
        {named("lBuy_Man", s), "采购员：", 1, w * 0.41, w * 0.27},
        {named(adjustment ? "lHead_No" : "lInWare_No", s), adjustment ? "原单据编号：" : "单据编号：", 1, w * 0.7},
    };
    // The adjustment's own number moves to a third row, under the original number at the same left
    // edge.
    if (adjustment) head.push_back({named("lInWare_No", s), "单据编号：", 2, w * 0.7});
    return head;
}

// The footer: maker, handler and the signatures on one row, the remark below.
std::vector<TLayoutText> acceptanceFoot(double w, const char* s, const std::vector<const char*>& signatures) {
    // An empty signature list is allowed: the loop then adds nothing, and the row from w * 0.38 on
    // is free for the caller, as InLooseCountLayout needs.
    std::vector<TLayoutText> foot = {
        {named("lRptManIn", s), "制单员：", 0, 0, w * 0.18},
        {named("lIn_Name", s), "经办人：", 0, w * 0.19, w * 0.18},
    };
    // Each signature is w * 0.14 wide and starts w * 0.15 after the one before. Four start at
    // 0.38, 0.53, 0.68 and 0.83 of the width and end at 0.97; a fifth would run to 1.12, beyond
    // the printable width.
    double left = w * 0.38;
    int k = 0;
    for (const char* caption : signatures) {
        // The number is raised before use and follows the suffix, so "_TJ" gives "lSign_TJ1",
        // "lSign_TJ2" and so on. The joined temporary lives until the statement ends, and named()
        // has stored its own string by then.
        foot.push_back({named("lSign", (std::string(s) + std::to_string(++k)).c_str()), caption, 0, left, w * 0.14});
        left += w * 0.15;
    }
    foot.push_back({named("lInRemark", s), "备注：", 1, 0});
    return foot;
}

// The sums name the columns "cQty" and "cAmt", so the columns passed in must contain both. A null
// tail leaves the tail label out; otherwise its name gets the suffix like the others, such as
// "lTailSHD_TJ".
TBillLayoutSpec acceptanceSpec(const char* form, const char* report, const char* title, double width, double left, double right,
                               const char* s, std::vector<TLayoutColumn> columns, std::vector<const char*> signatures,
                               bool adjustment = false, const char* tail = "lTailSHD") {
    // Head and foot are laid out on the width between the margins: 297 - 9.5 - 9 = 278.5 mm, or
    // 362.5 mm on the 381 mm paper.
    const double w = width - left - right;
    TBillLayoutSpec spec{
        form, report, title, width, 92, 2, 2, left, right, width > 300 ? "381" : "297", 9, 6, named("lTitleIn", s),
        acceptanceHead(w, s, adjustment),
        std::move(columns),
        "本页小计",
        {{"cQty", named("lSumNumIn", s), named("lTotalSumNumIn", s)}, {"cAmt", named("lSumAmtIn", s), named("lTotalSumAmtIn", s)}},
        named("lInBigAmt", s),
        acceptanceFoot(w, s, signatures),
        tail ? named(tail, *s ? s : "") : nullptr, nullptr, named("QRSysDataIn", s), named("lInPageCount", s),
    };
    spec.sizes = {8, 5, 9, 5, 5, 6, 4};
    return spec;
}

// The goods columns every acceptance record starts with.
std::vector<TLayoutColumn> goodsColumns(bool form) {
    // Ends with cQty, which the quantity sums of acceptanceSpec need; the amount column has to
    // come from the caller.
    std::vector<TLayoutColumn> c = {
        {"cCode", "%g编号", "", 13, F::Text, false, 0, {}, false, false, GoodsCode},
        {"cName", "%g名称", "Material_Name", 24, F::Text, false, 0, from(23, 8), false, true},
        {"cGenName", "商品名", "Gen_Name", 14, F::Text, false, 0, from(11, 8), false, true},
    };
    // The dosage form goes between the trade name and the specification, so it is inserted here
    // and not appended by the caller.
    if (form) c.push_back({"cForm", "剂型", "ReagentType_Name", 9});
    c.push_back({"cPattern", "%g规格", "Material_Pattern", 14, F::Text, false, 0, from(16, 8), false, true});
    c.push_back({"cUnit", "单 位", "MaterialUnit_Name", 7, F::Text, false, 1});
    c.push_back({"cQty", "数量", "In_Num", 10, F::Qty});
    return c;
}

// Producer, batch, validity and approval number.
std::vector<TLayoutColumn> originColumns() {
    return {
        {"cCreate_Addr", "生产厂家", "Create_Addr", 18, F::Text, false, 0, from(17, 7), false, true},
        {"cBatch_No", "产品批号", "Batch_No", 12},
        {"cValid_Date", "有效期至", "Valid_Date", 12},
        {"cAuthorize_No", "批准文号", "Authorize_No", 17, F::Text, false, 0, from(15, 7), false, true},
    };
}

// The columns an inspector fills in by hand, and the conclusion.
std::vector<TLayoutColumn> inspectionColumns() {
    // InLooseCountLayout replaces the value of the second entry by its index, so cMark has to stay
    // in that place. The Blank columns have no field name and print empty cells.
    return {
        {"cSample", "抽样 数量", "", 8, F::Text, false, 0, {}, false, false, Blank},
        {"cMark", "包装 标识", "", 8, F::Text, false, 0, {}, false, false, Blank},
        {"cFace", "外观 质量", "", 8, F::Text, false, 0, {}, false, false, Blank},
        {"cQuality", "质量 状况", "", 8, F::Text, false, 0, {}, false, false, Blank},
        {"cConclusion", "验收 结论", "", 8, F::Text, false, 1, {}, false, false, Conclusion},
        {"cStorage", "存储 条件", "", 8, F::Text, false, 0, {}, false, false, Blank},
    };
}

std::vector<TLayoutColumn> concat(std::initializer_list<std::vector<TLayoutColumn>> parts) {
    std::vector<TLayoutColumn> all;
    // The order of the parts is the order of the columns in the result. The elements of an
    // initializer list are const, so they are copied and not moved.
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// These columns are file-scope objects built at program start. A layout function must not be
// called from the initializer of a global in another source file, where they may not exist yet.
const TLayoutColumn kPrice{"cPrice", "单价", "Unit_Price", 11, F::AmtSep, true};
// The name "cAmt" ties this column to the amount sums in acceptanceSpec and in
// InPurchaseNoteLayout.
const TLayoutColumn kAmount{"cAmt", "金额", "In_Amt", 13, F::AmtSep, true};
const TLayoutColumn kPackSize{"cPackNum", "包装数", "Pack_Num", 8, F::Qty};
// WholePacks reads Pack_Num from the row itself, so this column works without kPackSize beside it,
// as in InPurchaseNoteLayout.
const TLayoutColumn kPacks{"cPacks", "件数", "", 8, F::Text, false, 2, {}, false, false, WholePacks};
const TLayoutColumn kLoose{"cLoose", "零散数", "", 8, F::Text, false, 2, {}, false, false, LooseUnits};

TBillLayoutSpec noticeSpec(bool acceptance) {
    std::vector<TLayoutColumn> columns = concat({goodsColumns(false),
                                                 {kPrice, {"cRetail", "零售价", "Retail_Price", 11, F::AmtSep, true}, kAmount, kPackSize,
                                                  kPacks, kLoose},
                                                 originColumns()});
    std::vector<const char*> signatures = {"验收员：", "保管员：", "送货人："};
    // The extra column goes to the right end, after the approval number, and the extra signature
    // becomes the fourth, lSign4. The paper width stays the same.
    if (acceptance) {
        columns.push_back({"cAccept", "验收", "", 8, F::Text, false, 1, {}, false, false, Conclusion});
        signatures.push_back("财务：");
    }
    // The suffix is empty, so label names stay bare. The false is spelled out only to reach the
    // last parameter, whose null drops the tail label.
    TBillLayoutSpec spec = acceptanceSpec("TRpt_FH_F", "QuickRep_RKD", "入库通知单", 348.1, 5.07, 5.07, "", std::move(columns),
                                          std::move(signatures), false, nullptr);
    // These replace the 92 mm length and the 2 mm top and bottom margins that acceptanceSpec sets.
    // Only vertical measures change, so the label positions already computed from the width still
    // hold.
    spec.lengthMm = 96.4, spec.top = 6, spec.bottom = 14;
    spec.previewPaper = "A3";
    return spec;
}
}  // namespace

const TBillLayoutSpec& InNoticeLayout(bool acceptance) {
    // Both variants are built on the first call, whichever one is asked for. They share form,
    // report and label names, so the same names address either one.
    static const TBillLayoutSpec notice = noticeSpec(false);
    static const TBillLayoutSpec withAcceptance = noticeSpec(true);
    return acceptance ? withAcceptance : notice;
}

const TBillLayoutSpec& InStorageLayout() {
    static const TBillLayoutSpec spec = acceptanceSpec(
        "TRpt_C_F", "QuickRep_RKD", "入库通知单9", 297, 9.5, 9, "",
        concat({goodsColumns(false), {kPrice, kAmount}, originColumns(), inspectionColumns()}),
        {"验收员：", "保管员：", "业务员：", "财务："});
    return spec;
}

const TBillLayoutSpec& InLooseCountLayout() {
    static const TBillLayoutSpec spec = [] {
        // A copy of its own, so the change to the second column does not reach InStorageLayout.
        std::vector<TLayoutColumn> inspection = inspectionColumns();
        // The package-mark column shows the production date where the dialog asks for it.
        inspection[1].value = [](TBillLayout& l) { return l.option("cbViewInCreateDate") ? l.rows.text(QStringLiteral("Create_Date")) : QString(); };
        // The signature list is empty on purpose: lSignMan_11, added below, takes the place at
        // 0.38 of the width where the separate lSign labels would start.
        TBillLayoutSpec s = acceptanceSpec(
            "TRpt_C_F", "QuickRepIn_11", "入库通知单11", 381, 9.5, 9, "_11",
            concat({goodsColumns(true), {kPrice, kAmount}, originColumns(),
                    {{"cPackNum", "包装规格", "Pack_Num", 8, F::Qty}, {"cPacks", "总件数", "", 8, F::Text, false, 2, {}, false, false, WholePacks}, kLoose},
                    inspection}),
            {});
        // One label holds the signatures, the dialog's own or the usual four; the acceptance date below.
        s.foot.push_back({"lSignMan_11", "验收员：               保管员：               业务员：               财务：", 0, 362.5 * 0.38});
        // 362.5 repeats the width acceptanceSpec works out, 381 - 9.5 - 9, and has to change with
        // the paper or its margins. The label shares row 1 with the remark.
        s.foot.push_back({"lVerify_Date", "验收日期：", 1, 362.5 * 0.7});
        return s;
    }();
    return spec;
}

const TBillLayoutSpec& InPriceAdjustLayout() {
    // The old amount is named cOldAmt and the adjusted one cAmt, so the page and document sums are
    // those of the adjusted amounts. The closing true asks for the third head row.
    static const TBillLayoutSpec spec = acceptanceSpec(
        "TRpt_C_F", "QuickRepIn_TJ", "入库调价单", 381, 9.5, 9, "_TJ",
        concat({goodsColumns(true),
                {{"cOldPrice", "单价", "OldIn_Price", 11, F::Amt, true},
                 {"cOldAmt", "金额", "", 13, F::Amt, true, 2, {}, false, false,
                  [](TBillLayout& l) {
                      // The old amount is worked out per row, as 2.5 * 40 = 100. Unlike the
                      // package cells it keeps the sign, so a negative quantity gives a negative
                      // amount.
                      return FormatAmt(l.rows.number(QStringLiteral("OldIn_Price")) * l.rows.number(QStringLiteral("In_Num")));
                  }}},
                originColumns(),
                {{"cPrice", "调后单价", "Unit_Price", 11, F::AmtSep, true},
                 {"cAmt", "调后金额", "In_Amt", 13, F::AmtSep, true},
                 {"cConclusion", "验收记录", "", 9, F::Text, false, 1, {}, false, false, Conclusion}}}),
        {"验收员：", "保管员：", "业务员：", "财务："}, true);
    return spec;
}

const TBillLayoutSpec& InPurchaseNoteLayout() {
    static const TBillLayoutSpec spec = [] {
        const double w = 297 - 9.5 - 9;
        // Filled in directly and not through acceptanceSpec, since head and foot differ. The "_10"
        // names are literals that last as long as the program, so named() is not needed. The sums
        // still rely on the cQty column and on kAmount being in the list.
        TBillLayoutSpec s{
            "TRpt_C_F", "QuickRepIn_10", "进货单", 297, 92, 2, 2, 9.5, 9, "297", 9, 6, "lTitleIn_10",
            {{"lDept_10", "部门：", 0, 0, w * 0.3}, {"lComName_10", "进货单位：", 0, w * 0.31, w * 0.38}, {"lIn_Date_10", "开单日期：", 0, w * 0.7},
             {"lInWare_No_10", "单据编号：", 1, w * 0.7}},
            {
                {"cName", "%g名称", "Material_Name", 24, F::Text, false, 0, from(23, 8), false, true},
                {"cCreate_Addr", "产地", "Create_Addr", 18, F::Text, false, 0, from(25, 7), false, true},
                {"cPattern", "规格", "Material_Pattern", 14, F::Text, false, 0, from(16, 8), false, true},
                {"cUnit", "单位", "MaterialUnit_Name", 7, F::Text, false, 1},
                {"cQty", "数量", "In_Num", 10, F::Qty},
                kPrice,
                kAmount,
                {"cRetail", "零售价", "Retail_Price", 11, F::AmtSep, true},
                {"cBatch_No", "批号", "Batch_No", 12},
                {"cValid_Date", "有效期", "Valid_Date", 12},
                kPacks,
            },
            "本页小计",
            {{"cQty", "lSumNumIn_10", "lTotalSumNumIn_10"}, {"cAmt", "lSumAmtIn_10", "lTotalSumAmtIn_10"}},
            "lInBigAmt_10",
            {{"lRptManIn_10", "制单员：", 0, 0, w * 0.24}, {"lSend_10", "发货员：", 0, w * 0.25, w * 0.24},
             {"lCheck_10", "复核员：", 0, w * 0.5, w * 0.24}, {"lIn_Name_10", "经办人：", 0, w * 0.75}},
            "lTailIn_10", nullptr, "QRSysDataIn_10", "lInPageCount_10",
        };
        // The same values as in acceptanceSpec except the third, 7 in place of 9; a change there
        // does not reach this layout.
        s.sizes = {8, 5, 7, 5, 5, 6, 4};
        return s;
    }();
    return spec;
}
