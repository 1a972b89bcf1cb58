// The price list of a quotation and the purchase order as bill layouts.
#include "layouts/letterhead_layouts.h"

#include "layouts/out_bill_layouts.h"

#include <functional>

namespace {
using F = TCellFormat;

// position() counts from 0, the printed number from 1.
QString rowNumber(TBillLayout& l) { return QString::number(l.rows.position() + 1); }
// The lookup holds the name of a field, not a code: with "Bar_No" stored under CodeField the
// column prints each row's Bar_No. An empty or absent lookup falls back to Material_ID.
QString orderCode(TBillLayout& l) {
    const QString field = l.lookups.value(QString::fromLatin1(TQROut3_F::CodeField));
    return l.rows.text(field.isEmpty() ? QStringLiteral("Material_ID") : field);
}

// The own unit's address lines under the signatures, from row `row` on; `s` ends the names.
std::vector<TLayoutText> unitLines(double w, int row, const char* addr, const char* post, const char* tel, const char* fax,
                                   const char* mail, const char* web) {
    // The lines take three footer rows, `row` to `row` + 2, so whatever follows has to start at
    // `row` + 3. With w = 200 the address fills 0 to 120 and the post code starts at 124. Mind the
    // argument order: `mail` comes before `web`, though the web address prints on the left.
    return {{addr, "地址：", row, 0, w * 0.6},          {post, "邮编：", row, w * 0.62},
            {tel, "电话：", row + 1, 0, w * 0.3},       {fax, "传真：", row + 1, w * 0.32},
            {web, "网址： ", row + 2, 0, w * 0.5},      {mail, "E_Mail： ", row + 2, w * 0.5}};
}

// `a` is taken by value and extended, so the caller's list stays unchanged and the entries of `b`
// follow in their own order. Calls can be nested to join three lists.
std::vector<TLayoutText> joined(std::vector<TLayoutText> a, const std::vector<TLayoutText>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

namespace {
// The price list of a quotation or of a sale: the client's fax head, the goods with their
// prices, the total in capitals and the own unit's lines after the last one (A4 portrait).
struct TPriceListFields {
    // The callers fill this by position, and the first five members share one type, so swapped
    // captions or fields would still compile. Pass string literals, since the specs built from
    // them are static.
    const char* form;
    const char* dateCaption;
    const char* numberCaption;
    const char* qty;
    const char* price;
    // Gives the text of the code column for the current row; it is called while printing, not
    // while the spec is built.
    std::function<QString(TBillLayout&)> code;
};

// The two callers share everything but the form name, the date and number captions, the quantity
// and price fields and the code. An edit here changes both price lists, and the rows of both must
// supply CurOut_Amt for the amount.
TBillLayoutSpec priceListSpec(const TPriceListFields& f) {
    const double w = 200;   // A4 portrait, 5 mm side margins
    // The list is positional, so the nullptr entries hold the place of unused members and must
    // stay. Totals refer to columns by name: cQty and cAmt have to match the columns above.
    // Columns with a getter, such as cNo and cCode, leave their field empty.
    TBillLayoutSpec s{
        f.form, "QuickRepOutPrice", "价  目  表", 210, 297, 10, 10, 5, 5, "", 11, 7, "lTitleOut21",
        {{"lClientFax2", "To： ", 0, 0, w * 0.5}, {"llinkMan_Name2", "", 0, w * 0.5},
         {"lClientName", "客户名称：", 1, 0, w * 0.45}, {"lPrice_Date", f.dateCaption, 1, w * 0.46, w * 0.25},
         {"lPrice_No", f.numberCaption, 1, w * 0.72}},
        {
            {"cNo", "序号", "", 6, F::Text, false, 1, {}, false, false, rowNumber},
            {"cCode", "商品号", "", 14, F::Text, false, 0, {{9, 10}}, true, false, f.code},
            {"cName", "商品名称", "Material_Name", 30, F::Text, false, 0, {{27, 8}, {23, 9}, {17, 10}}, false, true},
            {"cPattern", "规格型号", "Material_Pattern", 18, F::Text, false, 0, {{23, 8}, {17, 9}, {12, 10}}, false, true},
            {"cUnit", "单位", "MaterialUnit_Name", 8, F::Text, false, 1},
            {"cQty", "数量", f.qty, 11, F::Qty},
            {"cPrice", "单价", f.price, 12, F::AmtSep, true},
            {"cAmt", "总价", "CurOut_Amt", 13, F::AmtSep, true},
            {"cRemark", "备注", "Row_Remark", 16, F::Text, false, 0, {{21, 9}, {15, 10}}, false, true},
        },
        nullptr,
        {{"cQty", nullptr, "lSumPrice_Num"}, {"cAmt", nullptr, "lSumCurOut_Amt"}},
        "lBigAmt",
        joined({{"lRptMan", "制单人：", 0, 0, w * 0.5}, {"lHandleMan", "经手人：", 0, w * 0.5}},
               unitLines(w, 1, "lPost_Addr1", "lPostNo1", "lTel1", "lFax11", "lE_Mail1", "lWeb_Addr1")),
        nullptr, nullptr, nullptr, nullptr,
    };
    // These members are set by name after the positional list, which does not reach them.
    s.totalCaption = "合    计";
    s.sizes.textRow = 6;
    return s;
}
}  // namespace

const TBillLayoutSpec& TQROut3_F::QuickRepOutPrice() {
    // A quotation prints Material_ID as the code in every case, whereas the sale's list below
    // leaves the choice to OutCells::GoodsCode.
    static const TBillLayoutSpec spec = priceListSpec(
        {"TQROut3_F", "报价日期：", "报价单号：", "Price_Num", "UnitPrice", [](TBillLayout& l) { return l.rows.text(QStringLiteral("Material_ID")); }});
    return spec;
}

const TBillLayoutSpec& TRpt_OutNew_F::QuickRepOutPrice() {
    static const TBillLayoutSpec spec = priceListSpec({"TRpt_OutNew_F", "出库日期：", "出库单号：", "PerOut_Num", "Out_UnitPrice", OutCells::GoodsCode});
    return spec;
}

const TBillLayoutSpec& TQROut3_F::QuickRepOut2() {
    // The lambda is called at once, so the spec can still be adjusted after its positional list
    // and then be kept as a constant. It runs on the first call only.
    static const TBillLayoutSpec spec = [] {
        const double w = 200;
        // Footer rows are numbered by hand: charges in 0, transport in 1, remark in 2, bank
        // account in 3, the unit's lines in 4 to 6 and signatures in 7. Adding a row means
        // shifting all that follow, including the 4 passed to unitLines. Each charge is a caption,
        // an amount and a unit side by side: the freight amount runs from 14 to 40 and its unit
        // starts at 41. Price and amount come from Retail_Price and Sell_Amt, not from the fields
        // of the price list.
        TBillLayoutSpec s{
            "TQROut3_F", "QuickRepOut2", "出　库　单", 210, 297, 10, 10, 5, 5, "", 11, 7, "lTitleOut2",
            {{"lClientFax", "To： ", 0, 0, w * 0.35}, {"llinkMan_Name", "", 0, w * 0.35, w * 0.3}, {"lFax", "    From： ", 0, w * 0.65},
             {"lTitel", "零（部）件供应单", 1, 0, w, 1},
             {"lClient_NameOut2", "客户名称：", 2, 0, w * 0.45}, {"lPerOut_DateOut2", "出库日期：", 2, w * 0.46, w * 0.25},
             {"lOutBase_NoOut2", "出库单号：", 2, w * 0.72}},
            {
                {"cNo", "序号", "", 6, F::Text, false, 1, {}, false, false, rowNumber},
                {"cCode", "%g号", "", 14, F::Text, false, 0, {{9, 10}}, false, false, OutCells::GoodsCode},
                {"cBigType", "大类", "MaterialBigType_Name", 12},
                {"cName", "%g名称", "Material_Name", 28, F::Text, false, 0, {{27, 8}, {23, 9}, {17, 10}}, false, true},
                {"cPattern", "规格", "Material_Pattern", 16, F::Text, false, 0, {{23, 8}, {17, 9}, {12, 10}}, false, true},
                {"cUnit", "单位", "MaterialUnit_Name", 8, F::Text, false, 1},
                {"cQty", "数量", "PerOut_Num", 11, F::Qty},
                {"cPrice", "单价(元)", "Retail_Price", 12, F::AmtSep, true},
                {"cAmt", "合计(元)", "Sell_Amt", 13, F::AmtSep, true},
                {"cRemark", "备注", "Row_Remark", 14, F::Text, false, 0, {{11, 10}}, false, true},
            },
            nullptr,
            {{"cQty", nullptr, "lSumNum"}, {"cAmt", nullptr, "lSumAmt"}},
            "lBigAmt",
            joined({{"QRLabelFee", "运费：", 0, 0, 14}, {"lTraffic_Fee", "", 0, 14, 26, 2}, {"QRLabelYuan1", "元", 0, 41, 6},
                    {"QRLabelFit", "优惠额：", 0, 55, 16}, {"lFitPrice", "", 0, 71, 26, 2}, {"QRLabelYuan2", "元", 0, 98, 6},
                    {"QRLabelSum", "总计：", 0, 112, 14}, {"lSum", "", 0, 126, 26, 2}, {"QRLabelYuan3", "元", 0, 153, 6},
                    {"lTrafficMode_Name", "运输方式：", 1, 0},
                    {"QRLabelRemark", "说明：", 2, 0, 16}, {"lRemark", "", 2, 16},
                    {"QRLabelBank", "汇款账户：", 3, 0, 22}, {"QRRichText1", "", 3, 22}},
                   joined(unitLines(w, 4, "lPost_Addr", "lPostNo", "lTel", "lFax1", "lE_Mail", "lWeb_Addr"),
                          {{"lChk_Man", "质检员：", 7, 0, w * 0.25}, {"lAcc_Man", "会计：", 7, w * 0.25, w * 0.25},
                           {"lKeep_Man", "保管员：", 7, w * 0.5, w * 0.25}, {"lOut_Name", "经手人：", 7, w * 0.75}})),
            nullptr, "lWWW3", nullptr, nullptr,
        };
        s.totalCaption = "合    计";
        s.sizes.textRow = 6;
        return s;
    }();
    return spec;
}

const TBillLayoutSpec& TQROut3_F::QuickRepaIndent() {
    static const TBillLayoutSpec spec = [] {
        // The head and footer positions are fractions of this width, so they follow it: the
        // address lines that end at 120 mm in portrait reach 172.2 mm here.
        const double w = 287;   // A4 landscape, 5 mm side margins
        // Shared by the code and the name column, so that both shrink at the same text lengths.
        const std::vector<TFontRule> longName{{52, 8}, {38, 9}};
        // The nullptr after the totals stands where the other specs name lBigAmt, so this order
        // has no total in capitals. Its code column goes through orderCode and follows the
        // CodeField lookup. The footer items end in 2 to keep their names apart from those of the
        // form's other layouts.
        TBillLayoutSpec s{
            "TQROut3_F", "QuickRepaIndent", "采购订单", 297, 210, 10, 10, 5, 5, "", 11, 7, "lTitel1",
            {{"lSupplierCom", "供货单位：", 0, 0, w * 0.45}, {"lDeliver_Date", "交货日期：", 0, w * 0.46, w * 0.25},
             {"lInDent_No", "订单号：", 0, w * 0.72}},
            {
                {"cNo", "序号", "", 6, F::Text, false, 1, {}, false, false, rowNumber},
                {"cCode", "商品编号", "", 16, F::Text, false, 0, longName, false, false, orderCode},
                {"cName", "%g名称", "Material_Name", 34, F::Text, false, 0, longName, false, true},
                {"cPattern", "规格型号", "Material_Pattern", 20, F::Text, false, 0, {{23, 7}, {17, 9}, {12, 10}}, false, true},
                {"cUnit", "单位", "MaterialUnit_Name", 8, F::Text, false, 1},
                {"cStore", "仓库", "StorePos_Name", 12, F::Text, false, 0, {{9, 10}}, true},
                {"cQty", "数量", "In_Num", 11, F::Qty},
                {"cPrice", "单价", "Unit_Price", 12, F::AmtSep, true},
                {"cAmt", "总价", "In_Amt", 13, F::AmtSep, true},
                {"cRemark", "备注", "Row_Remark", 18, F::Text, false, 0, {{21, 9}, {16, 10}}, false, true},
            },
            nullptr,
            {{"cQty", nullptr, "lSumIn_Num"}, {"cAmt", nullptr, "lSumIn_Amt"}},
            nullptr,
            joined({{"lInput_Man", "制单人：", 0, 0, w * 0.3}, {"lHandle_Man", "经手人：", 0, w * 0.32, w * 0.3},
                    {"lComUnit_Name2", "订货单位：", 0, w * 0.64}},
                   unitLines(w, 1, "lPost_Addr2", "lPostNo2", "lTel2", "lFax12", "lE_Mail2", "lWeb_Addr2")),
            nullptr, nullptr, nullptr, nullptr,
        };
        s.totalCaption = "合    计";
        s.sizes.textRow = 6;
        return s;
    }();
    return spec;
}
