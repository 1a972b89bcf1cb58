// The sales-out bills with page subtotals: one description a report, and the cells that differ.
#include "layouts/out_bill_layouts.h"

#include "core/sql_exec.h"
#include "layouts/letterhead_layouts.h"

#include "common/value_format.h"
#include "core/mvars.h"
#include "core/sys_para.h"

#include <cmath>
#include <deque>
#include <string>

// These three cells are the common form of unit, quantity and price. The column lists below take
// copies of them, so a change here reaches each bill that names them, while bills that spell out
// their own cQty or cPrice stay as they are.
const TLayoutColumn OutCells::Unit{"cUnit", "单位", "MaterialUnit_Name", 7, TCellFormat::Text, false, 1};
const TLayoutColumn OutCells::Qty{"cQty", "数量", "PerOut_Num", 10, TCellFormat::Qty};
const TLayoutColumn OutCells::Price{"cPrice", "单价", "Out_UnitPrice", 11, TCellFormat::AmtSep, true};

// The setting is read each time a cell is filled: the self-defined number when it is on, otherwise
// Material_ID.
QString OutCells::GoodsCode(TBillLayout& l) {
    return l.rows.text(SysPara.PrnSelfDefNo.on() ? QStringLiteral("SelfDef_No") : QStringLiteral("Material_ID"));
}

namespace {
using F = TCellFormat;

// Longer than k bytes: `size` points from then on (the cell keeps it for the later lines).
std::vector<TFontRule> above(int k, double size) { return {{k + 1, size}}; }
// From k bytes on: `size` points; shorter texts keep the cell's size.
std::vector<TFontRule> from(int k, double size) { return {{k, size}}; }

// References, not copies: they only give the shared cells short names for the tables below.
const TLayoutColumn& kUnit = OutCells::Unit;
const TLayoutColumn& kQty = OutCells::Qty;
const TLayoutColumn& kPrice = OutCells::Price;
QString goodsCode(TBillLayout& l) { return OutCells::GoodsCode(l); }
// Left empty when the warehouse takes over the packages column, since a pack size beside a
// warehouse name would have nothing to refer to.
QString packNum(TBillLayout& l) { return l.StoreInPackColumn ? QString() : FormatQty(l.rows.value(QStringLiteral("Pack_Num"))); }
// Whole packages and the loose rest of the line's quantity; the warehouse instead when it is a column.
QString packs(TBillLayout& l) {
    // In this mode packNum and loose return empty texts, so the warehouse name stands alone in the
    // group of three columns.
    if (l.StoreInPackColumn) return l.rows.text(QStringLiteral("StorePos_Name"));
    const double pack = l.rows.number(QStringLiteral("Pack_Num"));
    // The quantity is taken without its sign, so -25 in packs of 10 gives 2; floor on the signed
    // value would give -3. A pack size of 0 leaves the cell empty instead of dividing by it.
    return pack != 0 ? FormatQty(std::floor(std::fabs(l.rows.number(QStringLiteral("PerOut_Num"))) / pack)) : QString();
}
// Complements packs: 25 in packs of 10 leaves 25 - 2 * 10 = 5 here beside the 2 whole packages
// there. Both use the absolute quantity and the same floor, so the two cells together always
// describe the whole line.
QString loose(TBillLayout& l) {
    const double pack = l.rows.number(QStringLiteral("Pack_Num"));
    if (l.StoreInPackColumn || pack == 0) return QString();
    const double qty = std::fabs(l.rows.number(QStringLiteral("PerOut_Num")));
    return FormatQty(qty - std::floor(qty / pack) * pack);
}
// The text "-1" means that each row shows its own Face_Quali; with another value in QualityText
// the same text is printed on every line.
QString quality(TBillLayout& l) { return l.QualityText != QLatin1String("-1") ? l.QualityText : l.rows.text(QStringLiteral("Face_Quali")); }
// One column serves two contents: the option cbViewOutReagentType puts the ReagentType_Name of the
// row where the approval number would stand.
QString approvalOrForm(TBillLayout& l) {
    return l.rows.text(l.option("cbViewOutReagentType") ? QStringLiteral("ReagentType_Name") : QStringLiteral("Authorize_No"));
}
// Asks the database once for a product and keeps the answer in the layout, so a product on ten
// lines, or a page printed again from the same layout, costs one query. The key is the bare
// Material_ID; anything else stored in this map would need keys that cannot be mistaken for one.
QString isOtc(TBillLayout& l) {
    const QString id = l.rows.text(QStringLiteral("Material_ID"));
    auto it = l.lookups.constFind(id);
    if (it == l.lookups.constEnd())
        it = l.lookups.insert(id, SqlValue(QStringLiteral("select IsODC from V_aMaterial where Material_ID=?"), {id}));
    // By now the iterator points at an entry in either case, because insert returns the place of
    // the new one.
    return *it;
}
// The option cbViewOutBar_No swaps the contents of the cell only; the column keeps its name cForm
// in the table that uses it.
QString formOrBarcode(TBillLayout& l) {
    return l.rows.text(l.option("cbViewOutBar_No") ? QStringLiteral("Bar_No") : QStringLiteral("ReagentType_Name"));
}
// With JobPriceSale on, the reference price of the row stands in for its retail price.
QString retailOrRef(TBillLayout& l) {
    return FormatAmtSep(l.rows.value(SysPara.JobPriceSale.on() ? QStringLiteral("RefPrice") : QStringLiteral("Retail_Price")));
}

// Invoice-list cells: each from the printed text of the one before.
double printed(const QString& t) { return t.isEmpty() ? 0 : StrToFloatSafe(QString(t).remove(',')); }
// Takes the tax out of a price that includes it; Out_Tax is a percentage. A price of 11.30 at 13
// gives 11.30 / 1.13, printed as 10.000000. A rate of 0 leaves the price unchanged. The six
// decimals matter, because netAmount goes on from this text and not from the raw quotient.
QString netPrice(TBillLayout& l) {
    const double tax = l.rows.number(QStringLiteral("Out_Tax"));
    return FormatFloatPicture(l.rows.number(QStringLiteral("Out_UnitPrice")) / (1 + tax / 100), QStringLiteral("#####0.000000"));
}
// Multiplies the price as printed, so the line can be recalculated from the paper: 10.000000 times
// 5 gives 50. The cell is found by the name cNetPrice, and the next two methods look up cNetAmt
// and cTaxAmt the same way, so these column names must not change alone.
QString netAmount(TBillLayout& l) { return FormatAmt(printed(l.cellText(QStringLiteral("cNetPrice"))) * l.rows.number(QStringLiteral("PerOut_Num"))); }
// Works on the printed net amount: 50 at 13 percent gives 6.50. An empty net cell counts as 0.
QString taxAmount(TBillLayout& l) {
    return FormatAmt(printed(l.cellText(QStringLiteral("cNetAmt"))) * l.rows.number(QStringLiteral("Out_Tax")) / 100);
}
// Adds the two printed cells, 50 and 6.50 to 56.50, so that net, tax and gross agree on each line.
QString grossAmount(TBillLayout& l) {
    return FormatAmt(printed(l.cellText(QStringLiteral("cNetAmt"))) + printed(l.cellText(QStringLiteral("cTaxAmt"))));
}

// The columns of the two delivery bills of styles 六 and 十六.
std::vector<TLayoutColumn> noticeColumns(bool wide) {
    // Where a rule is made by `above`, the flag after it is true and the cell keeps the new size;
    // with `from` it is false and the size follows each text. In the pattern column the wide bill
    // changes at 16 bytes, the narrow one at 9.
    std::vector<TLayoutColumn> c = {
        {"cCode", "%g编号", "", 13, F::Text, false, 0, {}, false, false, goodsCode},
        {"cName", "%g名称", "Material_Name", 24, F::Text, false, 0, wide ? above(22, 10) : std::vector<TFontRule>{}, wide},
        {"cGenName", "通用名", "Gen_Name", 14, F::Text, false, 0, wide ? above(10, 10) : std::vector<TFontRule>{}, wide},
        {"cPattern", "%g规格", "Material_Pattern", 14, F::Text, false, 0, wide ? above(15, 10) : from(9, 7), wide, !wide},
        kUnit,
        {"cQty", "数量", "PerOut_Num", 10, F::Qty},
        {"cPrice", "单价", "Out_UnitPrice", 11, F::Amt, true},
    };
    // The reference price has to stand between price and amount, which is why the list is put
    // together in parts instead of being written in one piece.
    if (wide) c.push_back({"cRefPrice", "零售价", "RefPrice", 11, F::Amt, true});
    const std::vector<TLayoutColumn> rest = {
        {"cAmt", "金额", "CurOut_Amt", 13, F::Amt, true},
        {"cPackNum", wide ? "包装数" : "包装  数", "", 8, F::Qty, false, 2, {}, false, false, packNum},
        {"cPacks", "件数", "", 8, F::Qty, false, 2, {}, false, false, packs},
        {"cLoose", wide ? "零散数" : "零散  数", "", 8, F::Qty, false, 2, {}, false, false, loose},
        {"cCreate_Addr", "生产厂家", "Create_Addr", 18, F::Text, false, 0, from(wide ? 19 : 15, 7), false, true},
        {"cBatch_No", "产品批号", "Batch_No", 12},
        {"cValid_Date", "有效期至", "Valid_Date", 12},
        {"cAuthorize_No", "批准文号", "", 16, F::Text, false, 0, wide ? std::vector<TFontRule>{} : from(13, 7), false, !wide, approvalOrForm},
        {"cFace_Quali", "质量", "", 9, F::Text, false, 1, {}, false, false, quality},
    };
    // The remaining columns follow in the order written. cQty and cAmt must be among them under
    // these names, as noticeSpec sums by them.
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

// Describes both delivery bills, so a change here touches the two unless it depends on `wide`. The
// narrow one has the same items under names ending in _6; code that sets texts by name has to use
// the suffix of the bill it works on.
TBillLayoutSpec noticeSpec(bool wide) {
    const char* s = wide ? "" : "_6";
    auto n = [s](const char* base) {
        // The spec is given bare char pointers, so the strings behind them must outlive it. A
        // deque leaves its elements in place when more are added at the end; in a vector the
        // growth would move them and leave earlier pointers dangling. It is never emptied, but
        // only grows when a spec is built, which happens once for each of the two bills.
        static std::deque<std::string> keep;
        keep.push_back(std::string(base) + s);
        return keep.back().c_str();
    };
    // The width between the side margins, in millimetres: 340 - 5 - 5 = 330 for the wide bill and
    // 241 - 11 - 10 = 220 for the narrow one. Head and foot positions are shares of it, so paper
    // or margin changes must be followed here.
    const double w = wide ? 330 : 220;
    TBillLayoutSpec spec{
        "TRpt_FH_F", wide ? "QuickRepOut" : "QuickRepOut_6", "出库通知单", wide ? 340.0 : 241.0, wide ? 96.4 : 92.0,
        wide ? 6.0 : 2.0, wide ? 14.0 : 2.0, wide ? 5.0 : 11.0, wide ? 5.0 : 10.0, wide ? "340" : "241", 9, wide ? 6.4 : 5.0,
        n("lTitleOut"),
        {{n("lClient_NameOut"), "购货单位：", 0, 0, w * 0.42}, {n("lClient_ID2"), "购货单位编号：", 0, w * 0.43, w * 0.27},
         {n("lPerOut_DateOut"), "开单日期：", 0, w * 0.72},
         {n("lPost_Addr_C"), "地址：", 1, 0, w * 0.42}, {n("lTel_C"), "电话：", 1, w * 0.43, w * 0.27},
         {n("lOutBase_NoOut"), "单据编号：", 1, w * 0.72},
         {n("lStoreOne"), "仓库：", 2, 0, w * 0.2}, {n("lMediFlow_Code"), "药品流通监管码：", 2, w * 0.21, w * 0.35},
         {n("lCo_Seller"), "业 务 员：", 2, w * 0.58, w * 0.2}},
        noticeColumns(wide),
        "本页小计",
        {{"cQty", n("lSumNumOut"), n("lTotalSumNumOut")}, {"cAmt", n("lSumAmtOut"), n("lTotalSumAmtOut")}},
        n("lOutBigAmt"),
        {{n("lRptManOut"), "开票员：", 0, 0, w * 0.2}, {n("QRLabel54"), "发货员：", 0, w * 0.21, w * 0.2},
         {n("QRLabel57"), "复核员：", 0, w * 0.42, w * 0.2}, {n("lHandleMan"), "经办人：", 0, w * 0.63, w * 0.2},
         {n("lOutRemark"), "备注：", 1, 0, w * 0.42}, {n("lPost_Addr"), "地址：", 1, w * 0.43, w * 0.3}, {n("lTel"), "电话：", 1, w * 0.74}},
        n("lTailSHD"), n("lWWW1"), n("QRSysData2"), n("lOutPageCount"),
    };
    // Only the wide bill sets these; the narrow one keeps the defaults of the spec.
    if (wide) spec.sizes = {7, 5, 6, 4.5, 4.5, 4.5, 3.5};
    return spec;
}

// The remark column has a heading but its cell function returns an empty text for each row. For
// the approval number, 12 bytes reach only the threshold of 10 and get 9 points, while 16 bytes
// and more get 8.
std::vector<TLayoutColumn> batchColumns() {
    return {
        {"cCode", "商品编号", "", 13, F::Text, false, 0, {}, false, false, goodsCode},
        {"cName", "%g名称", "Material_Name", 26, F::Text, false, 0, above(22, 10), true},
        {"cPattern", "规格型号", "Material_Pattern", 16, F::Text, false, 0, above(15, 10), true},
        kUnit,
        kQty, kPrice,
        {"cAmt", "金额", "CurOut_Amt", 13, F::AmtSep, true},
        {"cPermit_No", "许可证号", "Permit_No", 16},
        {"cCreate_Addr", "生产厂家", "Create_Addr", 20, F::Text, false, 0, above(12, 10), true},
        {"cBatch_No", "批  号", "Batch_No", 12},
        {"cAuthorize_No", "批准文号", "Authorize_No", 16, F::Text, false, 0, {{16, 8}, {10, 9}}},
        {"cRemark", "备注", "", 12, F::Text, false, 0, {}, false, false, [](TBillLayout&) { return QString(); }},
    };
}

// The head shared by the two bills called QuickRep_BatNo; the caller passes its own printable
// width. With 287 the first text ends at 120.54 mm and the second starts at 123.41 mm, so the one
// percent between them keeps neighbours apart on either paper.
std::vector<TLayoutText> batchHead(double w, bool withCode = true) {
    (void)withCode;
    return {{"lClient_NameOut3", "购货单位：", 0, 0, w * 0.42}, {"lClient_ID3", "购货单位编号：", 0, w * 0.43, w * 0.27},
            {"lPerOut_DateOut3", "开单日期：", 0, w * 0.72},     {"lPost_Addr_C3", "地址：", 1, 0, w * 0.42},
            {"lTel_C3", "电话：", 1, w * 0.43, w * 0.27},        {"lOutBase_NoOut3", "单据编号：", 1, w * 0.72},
            {"lCo_Seller3", "业 务 员：", 2, 0, w * 0.3}};
}
}  // namespace

// The wide form of the delivery bill, built at the first call and then shared. Its item names
// carry no suffix.
const TBillLayoutSpec& TRpt_FH_F::QuickRepOut() {
    static const TBillLayoutSpec spec = noticeSpec(true);
    return spec;
}

// The narrow form from the same description, on 241 mm paper and without the reference price
// column.
const TBillLayoutSpec& TRpt_FH_F::QuickRepOut_6() {
    static const TBillLayoutSpec spec = noticeSpec(false);
    return spec;
}

// The head gets 287 because the page is 297 mm wide with 5 mm at each side. In the sums each entry
// names the column to add up, then the item for the page subtotal, then the one for the total.
const TBillLayoutSpec& TRpt_FH_F::QuickRep_BatNo() {
    static const TBillLayoutSpec spec{
        "TRpt_FH_F", "QuickRep_BatNo", "出库单", 297, 140, 10, 10, 5, 5, "A4", 10, 6, "lTitleOut3",
        batchHead(287),
        batchColumns(),
        "本页小计",
        {{"cQty", "lSumNumOut3", "lTotalSumNumOut3"}, {"cAmt", "lSumAmtOut3", "lTotalSumAmtOut3"}},
        "lOutBigAmt3",
        {{"lRptManOut3", "开票员：", 0, 0, 57}, {"QRLabel54", "发货员：", 0, 58, 57}, {"QRLabel57", "复核员：", 0, 116, 57},
         {"lHandleMan3", "经办人：", 0, 175, 60}, {"lOutRemark3", "备注：", 1, 0, 115}, {"lPost_Addr3", "地址：", 1, 116, 100},
         {"lTel3", "电话：", 1, 217}},
        "lTailBat", "lWWWBat", "QRSysData1", "lOutPageCount3",
    };
    return spec;
}

// Like the wide delivery bill in paper and head, but with a column list of its own. Approval
// number and quality are read straight from the row here, so the option and the QualityText that
// steer those cells in noticeColumns have no part in this list.
const TBillLayoutSpec& TRpt_FH_F::QuickRep_ODC() {
    static const TBillLayoutSpec spec = [] {
        // 340 mm of paper less 5 mm at each side; the shares in head and foot refer to this.
        const double w = 330;
        TBillLayoutSpec s{
            "TRpt_FH_F", "QuickRep_ODC", "销售出库单", 340, 96.4, 6, 14, 5, 5, "A3", 9, 5.5, "lTitleODC",
            {{"lClient_NameODC", "购货单位：", 0, 0, w * 0.42}, {"lClient_ID2ODC", "购货单位编号：", 0, w * 0.43, w * 0.27},
             {"lPerOut_DateODC", "开单日期：", 0, w * 0.72},     {"lPost_AddrODC", "地址：", 1, 0, w * 0.42},
             {"lTelODC", "电话：", 1, w * 0.43, w * 0.27},        {"lOutBase_NoODC", "单据编号：", 1, w * 0.72},
             {"lCo_SellerODC", "业 务 员：", 2, 0, w * 0.3}},
            {
                {"cCode", "%g编号", "", 13, F::Text, false, 0, {}, false, false, goodsCode},
                {"cName", "%g名称", "Material_Name", 24, F::Text, false, 0, above(22, 10), true},
                {"cGenName", "通用名", "Gen_Name", 14, F::Text, false, 0, above(10, 10), true},
                {"cPattern", "%g规格", "Material_Pattern", 14, F::Text, false, 0, above(15, 10), true},
                kUnit, kQty, kPrice,
                {"cRefPrice", "零售价", "RefPrice", 11, F::AmtSep, true},
                {"cAmt", "金额", "CurOut_Amt", 13, F::AmtSep, true},
                {"cIsODC", "OTC否", "", 8, F::Text, false, 1, {}, false, false, isOtc},
                {"cCreate_Addr", "生产厂家", "Create_Addr", 18, F::Text, false, 0, above(12, 10), true},
                {"cBatch_No", "产品批号", "Batch_No", 12},
                {"cValid_Date", "有效期至", "Valid_Date", 12},
                {"cAuthorize_No", "批准文号", "Authorize_No", 16, F::Text, false, 0, above(7, 10), true},
                {"cFace_Quali", "质量", "Face_Quali", 9, F::Text, false, 1},
            },
            "本页小计",
            {{"cQty", "lSumNumODC", "lTotalSumNumODC"}, {"cAmt", "lSumAmtODC", "lTotalSumAmtODC"}},
            "lOutBigAmtODC",
            {{"lRptManODC", "开票员：", 0, 0, w * 0.2}, {"QRLabel54ODC", "发货员：", 0, w * 0.21, w * 0.2},
             {"QRLabel57ODC", "复核员：", 0, w * 0.42, w * 0.2}, {"lHandleManODC", "经办人：", 0, w * 0.63, w * 0.2},
             {"lOutRemarkODC", "备注：", 1, 0, w * 0.42}, {"lPost_AddrCom", "地址：", 1, w * 0.43, w * 0.3}, {"lTelCom", "电话：", 1, w * 0.74}},
            "lTailODC", "lWWWODC", "QRSysData3", "lOutPageCountODC",
        };
        // The same values as in the wide delivery bill, which has the same page size; keep the two
        // in step if the bands are to stay alike.
        s.sizes = {7, 5, 6, 4.5, 4.5, 4.5, 3.5};
        return s;
    }();
    return spec;
}

// Shares head, subtotal and total names with TRpt_FH_F::QuickRep_BatNo, so texts set by those
// names fit both bills. The foot differs: it has three lines and adds the invoice number and its
// receiver. The width passed to the head is 220 - 5 - 8 = 207. There is no goods code column.
const TBillLayoutSpec& TRpt_FH1_F::QuickRep_BatNo() {
    static const TBillLayoutSpec spec{
        "TRpt_FH1_F", "QuickRep_BatNo", "出库单", 220, 140, 5, 10, 5, 8, "A4", 10, 6, "lTitleOut3",
        batchHead(207),
        {
            {"cName", "%g名称", "Material_Name", 26, F::Text, false, 0, from(23, 9)},
            {"cReagentType_Name", "剂型", "ReagentType_Name", 10},
            {"cPattern", "规格型号", "Material_Pattern", 16, F::Text, false, 0, from(16, 9)},
            kUnit,
            {"cQty", "数量", "PerOut_Num", 10, F::Qty},
            {"cPrice", "单价", "Out_UnitPrice", 11, F::AmtSep, true},
            {"cAmt", "金额", "CurOut_Amt", 13, F::AmtSep, true},
            {"cCreate_Addr", "生产厂家", "Create_Addr", 20, F::Text, false, 0, from(15, 7), false, true},
            {"cBatch_No", "批  号", "Batch_No", 12},
            {"cValid_Date", "有效期至", "Valid_Date", 12},
        },
        "本页小计",
        {{"cQty", "lSumNumOut3", "lTotalSumNumOut3"}, {"cAmt", "lSumAmtOut3", "lTotalSumAmtOut3"}},
        "lOutBigAmt3",
        {{"lRptManOut3", "开票员：", 0, 0, 40}, {"lInvoiceNo_9", "发票号：", 0, 41, 55}, {"lInvoiceMan_9", "发票签收人：", 0, 97, 50},
         {"QRLabel54", "发货员：", 1, 0, 40}, {"lAuditor_9", "复核员：", 1, 41, 55}, {"lHandleMan3", "经办人：", 1, 97, 50},
         {"lPost_Addr3", "地址：", 2, 0, 96}, {"lTel3", "电话：", 2, 97}},
        "lTailBat", "lWWWBat", "QRSysData1", "lOutPageCount3",
    };
    return spec;
}

// The page subtotals of this bill go to QRLabel24 and QRLabel26, names that look like plain
// captions but are filled as sums. Two cells depend on settings: cForm shows the form or the
// barcode, cRetail the retail or the reference price.
const TBillLayoutSpec& TRpt_FH1_F::QuickRep_A4() {
    static const TBillLayoutSpec spec{
        "TRpt_FH1_F", "QuickRep_A4", "出库单", 273.1, 196.9, 10, 10, 8, 8, "A4", 9, 6, "lTitleOut4",
        {{"lClient_NameOut4", "购货单位：", 0, 0, 105}, {"lClient_ID4", "购货单位编号：", 0, 106, 70}, {"lPerOut_DateOut4", "开单日期：", 0, 180},
         {"lPost_Addr_C4", "地址：", 1, 0, 105},       {"lTel_C4", "电话：", 1, 106, 70},              {"lOutBase_NoOut4", "单据编号：", 1, 180},
         {"lCo_Seller4", "业 务 员：", 2, 0, 70}},
        {
            {"cName", "%g名称", "Material_Name", 26, F::Text, false, 0, from(17, 7), false, true},
            {"cForm", "剂型", "", 10, F::Text, false, 0, from(8, 7), false, true, formOrBarcode},
            {"cPattern", "规格型号", "Material_Pattern", 16, F::Text, false, 0, from(13, 7), false, true},
            kUnit,
            {"cQty", "数量", "PerOut_Num", 10, F::Qty},
            {"cPrice", "单价", "Out_UnitPrice", 11, F::AmtSep, true},
            {"cAmt", "金额", "CurOut_Amt", 13, F::AmtSep, true},
            {"cRetail", "零售价", "", 11, F::AmtSep, true, 2, {}, false, false, retailOrRef},
            {"cCreate_Addr", "生产厂家", "Create_Addr", 20, F::Text, false, 0, from(13, 7), false, true},
            {"cBatch_No", "批 号", "Batch_No", 12, F::Text, false, 0, from(15, 7), false, true},
            {"cValid_Date", "有效期至", "Valid_Date", 12},
        },
        "小计",
        {{"cQty", "QRLabel24", "lTotalSumNumOut4"}, {"cAmt", "QRLabel26", "lTotalSumAmtOut4"}},
        "lOutBigAmt4",
        {{"lRptManOut4", "开票员：", 0, 0, 60}, {"QRLabel54", "发货员：", 0, 62, 60}, {"QRLabel15", "复核员：", 0, 124, 60},
         {"lHandleMan4", "经办人：", 0, 186}, {"lPost_Addr4", "地址：", 1, 0, 120}, {"lTel4", "电话：", 1, 122, 62},
         {"QRLabel16", "领用人：", 1, 186}},
        "lTailA4", "lWWW10", "QRSysData1", "lOutPageCount4",
    };
    return spec;
}

// The order of the columns follows the calculation: cNetAmt reads the printed cNetPrice, cTaxAmt
// reads cNetAmt, and cGross reads both amounts. The four sums named here get their values from
// SumOut6Pages, because net, tax and gross are not columns of the data.
const TBillLayoutSpec& TRpt_C_F::QuickRepOut_6() {
    static const TBillLayoutSpec spec = [] {
        // 241 mm of paper less the side margins of 11 and 10 mm.
        const double w = 220;
        TBillLayoutSpec s{
            "TRpt_C_F", "QuickRepOut_6", "发票清单", 241, 92, 2, 2, 11, 10, "241", 9, 5, "lTitleOut_6",
            {{"lClient_NameOut_6", "购货单位：", 0, 0, w * 0.42}, {"lClient_ID2_6", "购货单位编号：", 0, w * 0.43, w * 0.27},
             {"lPerOut_DateOut_6", "开单日期：", 0, w * 0.72}, {"lOutBase_NoOut_6", "打印编码：", 1, 0, w * 0.42}},
            {
                {"cName", "%g名称", "Material_Name", 24},
                {"cPattern", "%g规格", "Material_Pattern", 14, F::Text, false, 0, from(16, 7), false, true},
                {"cCreate_Addr", "生产厂家", "Create_Addr", 18, F::Text, false, 0, from(21, 7), false, true},
                {"cUnit", "单 位", "MaterialUnit_Name", 7, F::Text, false, 1},
                {"cQty", "数量", "PerOut_Num", 10, F::Qty},
                {"cNetPrice", "无税单价", "", 13, F::Amt, true, 2, {}, false, false, netPrice},
                {"cNetAmt", "无税金额", "", 13, F::Amt, true, 2, {}, false, false, netAmount},
                {"cTax", "税 率", "Out_Tax", 7, F::Qty, false, 1},
                {"cTaxAmt", "税额", "", 11, F::Amt, true, 2, {}, false, false, taxAmount},
                {"cGross", "价税合计", "", 13, F::Amt, true, 2, {}, false, false, grossAmount},
                {"cBatch_No", "生产批号", "Batch_No", 12},
                {"cValid_Date", "有效期至", "Valid_Date", 12},
            },
            "本页小计",
            {{"cQty", "lSumNumOut_6", "lTotalSumNumOut_6"}, {"cNetAmt", "lSumAmtOut_6", "lTotalSumAmtOut_6"},
             {"cTaxAmt", "lSumTax_6", "lTotalSumTax_6"}, {"cGross", "lSumAmtTax_6", "lTotalSumAmtTax_6"}},
            "lOutBigAmt_6",
            {{"lRptManOut_6", "制单员：", 0, 0, w * 0.24}, {"QRLabel_Maker_6", "开票人", 0, w * 0.25, w * 0.2},
             {"lSellor_6", "业务员：", 0, w * 0.46, w * 0.25}, {"lHandleMan_6", "经办人：", 0, w * 0.72}},
            "lTailSHD_6", "lWWW1_6", "QRSysData2_6", "lOutPageCount_6",
        };
        s.sizes = {8, 5, 6, 5, 4.5, 6, 3.5};
        return s;
    }();
    return spec;
}

// Fills the subtotals and totals of the invoice list. The rows must already be in the layout, as
// each page sum is taken over them. The page sums start from the raw numbers of the rows, not from
// the printed cells.
void TRpt_C_F::SumOut6Pages(TBillLayout& l) {
    // Quantity times price with the tax taken out: 5 at 11.30 with a rate of 13 gives 56.50 / 1.13
    // = 50. The tax below is then 13 * 50 / 100 = 6.50, and net plus tax leads back to 56.50.
    auto net = [](const TRowSet& r) {
        return r.number(QStringLiteral("PerOut_Num")) * r.number(QStringLiteral("Out_UnitPrice")) / (1 + r.number(QStringLiteral("Out_Tax")) / 100);
    };
    auto tax = [&](const TRowSet& r) { return r.number(QStringLiteral("Out_Tax")) * net(r) / 100; };
    l.qtySums = l.sumPages([](const TRowSet& r) { return r.number(QStringLiteral("PerOut_Num")); });
    l.amtSums = l.sumPages(net);
    // Emptied first, so that a repeated call does not leave old sums in front. The positions
    // matter: tax is entry 0 and gross entry 1, and the lines below rely on that.
    l.extraSums.clear();
    l.extraSums.push_back(l.sumPages(tax));
    l.extraSums.push_back(l.sumPages([&](const TRowSet& r) { return net(r) + tax(r); }));
    const auto qty = [](double v) { return FormatQty(v); };
    // Returns an empty text when prices are to be hidden. The lambda holds the layout by reference
    // and looks at nonePrice on each call, so the layout has to live at least as long as any copy
    // of it.
    const auto amt = [&l](double v) { return l.nonePrice ? QString() : FormatAmt(v); };
    l.bindSubtotal(QStringLiteral("lSumNumOut_6"), l.qtySums, qty);
    l.bindSubtotal(QStringLiteral("lSumAmtOut_6"), l.amtSums, amt);
    // Both extra sums are in the list before either is bound, so the list no longer changes at
    // this point.
    l.bindSubtotal(QStringLiteral("lSumTax_6"), l.extraSums[0], amt);
    l.bindSubtotal(QStringLiteral("lSumAmtTax_6"), l.extraSums[1], amt);
    l.setText(QStringLiteral("lTotalSumNumOut_6"), qty(l.qtySums.total));
    // Without prices the three money totals and the amount in words are blanked and the method
    // ends here. The total quantity has been set before, so it still appears.
    if (l.nonePrice) {
        for (const char* name : {"lTotalSumAmtOut_6", "lTotalSumTax_6", "lTotalSumAmtTax_6", "lOutBigAmt_6"}) l.setText(QString::fromLatin1(name), QString());
        return;
    }
    // The gross total is added from the two totals as printed, so the three figures agree on
    // paper: 50.00 and 6.50 give 56.50, even if the raw sums carry more digits.
    const QString a = FormatAmt(l.amtSums.total), t = FormatAmt(l.extraSums[0].total);
    const QString sum = FormatAmt(printed(a) + printed(t));
    l.setText(QStringLiteral("lTotalSumAmtOut_6"), a);
    l.setText(QStringLiteral("lTotalSumTax_6"), t);
    l.setText(QStringLiteral("lTotalSumAmtTax_6"), sum);
    // The amount in words comes from the same printed gross total, so words and figures cannot
    // differ.
    l.setText(QStringLiteral("lOutBigAmt_6"), AmountToCapital(printed(sum)));
}

namespace {
// The sales-out bill of framed lines on 220 × 140 mm: with page subtotals and the total on every
// page (样式十八, with a warehouse position column when asked for), or with the total once after
// the last line (样式二(含空白线)).
TBillLayoutSpec outLineSpec(bool pageSubtotals) {
    // The paper is 220 mm wide with 5 mm at each side.
    const double w = 210;
    // Rules with several steps are written from the longest text down. A name of 30 bytes reaches
    // the steps at 27 and 21 but not the one at 33; the highest step reached, 27, stands for 7
    // points.
    std::vector<TLayoutColumn> columns{
        {"cCode", "%g号", "", 12, F::Text, false, 0, pageSubtotals ? std::vector<TFontRule>{} : above(8, 10), !pageSubtotals, false, goodsCode},
        {"cName", "%g名称", "Material_Name", 26, F::Text, false, 0, {{33, 6}, {27, 7}, {21, 8}}},
        {"cPattern", "规格", "Material_Pattern", 15, F::Text, false, 0, {{23, 8}, {17, 9}, {13, 10}}},
        kUnit,
        {"cCreate_Addr", "产地", "Create_Addr", 14, F::Text, false, 0,
         pageSubtotals ? std::vector<TFontRule>{{15, 7}, {11, 9}, {9, 10}} : std::vector<TFontRule>{{18, 7}, {11, 8}}, false, true},
        kQty, kPrice,
        {"cAmt", "金额合计", "CurOut_Amt", 13, F::AmtSep, true},
    };
    // Added at this point so that the position stands before the remark, which is the last column
    // in both variants.
    if (pageSubtotals) columns.push_back({"cWare_No", "货位", "Ware_No", 9, F::Text, false, 0, {{15, 9}, {10, 10}}});
    columns.push_back({"cRemark", "备注", "Row_Remark", 13, F::Text, false, 0, {{15, 9}, {10, 10}}});
    // The columns are moved into the spec, so the local list must not be used after this. Without
    // page subtotals the caption and both subtotal items are nullptr, and only the names of the
    // totals remain.
    TBillLayoutSpec s{
        pageSubtotals ? "TRpt_C_F" : "TQROut3_F", "QuickRepOutLine", "出　库　单", 220, 140, 5, 5, 5, 5, "C22", 10, 5, "lTitleOut3",
        {{"lClient_NameOut3", "客户名称：", 0, 0, w * 0.4}, {"lPerOut_DateOut3", "出库日期：", 0, w * 0.4, w * 0.3},
         {"lOutBase_NoOut3", "出库单号：", 0, w * 0.7}, {pageSubtotals ? "lTel_18" : "lTel_2", "客户电话：", 1, 0, w * 0.4}},
        std::move(columns),
        pageSubtotals ? "本页小计" : nullptr,
        {{"cQty", pageSubtotals ? "lPagePerOut_Num" : nullptr, "lSumPerOut_Num"},
         {"cAmt", pageSubtotals ? "lPageCurOut_Amt" : nullptr, "lSumCurOut_Amt"}},
        "QRLabel39",
        {{"lRptManOutLine", "制单人：", 0, 0, w * 0.25}, {"QRLabelSender", "发货人：", 0, w * 0.25, w * 0.25},
         {"QRLabelCarrier", "送货人：", 0, w * 0.5, w * 0.25}, {"QRLabelReceiver", "收货人：", 0, w * 0.75},
         {"lAddrOut2", "地址：", 1, 0, w * 0.5}, {"lTelOut2", "电话：", 1, w * 0.5}},
        "lTail2Line", "lWWW1", "QRSysData", "lOutPageCount4",
    };
    s.totalCaption = "";
    if (!pageSubtotals) {
        s.summaryCaption = "合    计";
        // Its page is five millimetres a line and about fifty for the rest: head and foot keep
        // within that, so a full last page still holds the total.
        s.sizes = {8, 5, 6, 5.5, 4.5, 6, 3.5};
    }
    return s;
}
}  // namespace

// The variant with page subtotals and the Ware_No column.
const TBillLayoutSpec& TRpt_C_F::QuickRepOutLine() {
    static const TBillLayoutSpec spec = outLineSpec(true);
    return spec;
}

// The variant with the total once at the end; it takes its own sizes and summary caption.
const TBillLayoutSpec& TQROut3_F::QuickRepOutLine() {
    static const TBillLayoutSpec spec = outLineSpec(false);
    return spec;
}

const TBillLayoutSpec& TRpt_OutNew_F::QuickRepOut_19() {
    static const TBillLayoutSpec spec = [] {
        // 297 mm of paper less the side margins of 9.5 and 9 mm.
        const double w = 278.5;
        // Differs from packs above: it does not look at StoreInPackColumn, and it leaves the cell
        // empty for a negative pack size as well as for 0. A quantity of 25 in packs of 10 gives
        // 2; this bill has no column for the 5 left over.
        const auto wholePacks = [](TBillLayout& l) {
            const double pack = l.rows.number(QStringLiteral("Pack_Num"));
            return pack > 0 ? FormatQty(std::floor(std::fabs(l.rows.number(QStringLiteral("PerOut_Num"))) / pack)) : QString();
        };
        // The column of cPacks is declared as text because wholePacks has already formatted the
        // number. In the closing names nullptr stands where the other bills name their lWWW item,
        // so this bill has none.
        TBillLayoutSpec s{
            "TRpt_OutNew_F", "QuickRepOut_19", "销售单", 297, 92, 2, 2, 9.5, 9, "297", 9, 4.6, "lTitleOut_19",
            {{"QRLabelDept", "部门：", 0, 0, w * 0.2}, {"lClient_Name_19", "销往单位：", 0, w * 0.2, w * 0.38},
             {"lPerOut_Date_19", "开票日期：", 0, w * 0.58, w * 0.2}, {"lOutWare_No_19", "单据编号：", 0, w * 0.78},
             {"lRptManOut_19", "开票员：", 1, 0, w * 0.3}},
            {
                {"cName", "药品名称", "Material_Name", 24},
                {"cCreate_Addr", "产地", "Create_Addr", 18, F::Text, false, 0, from(25, 7), false, true},
                {"cPattern", "规格", "Material_Pattern", 14},
                kUnit, kQty, kPrice,
                {"cAmt", "金额", "CurOut_Amt", 13, F::AmtSep, true},
                {"cRetail", "零售价", "Retail_Price", 11, F::AmtSep, true},
                {"cBatch_No", "批号", "Batch_No", 12},
                {"cValid_Date", "有效期", "Valid_Date", 12},
                {"cPacks", "件数", "", 8, F::Text, false, 2, {}, false, false, wholePacks},
            },
            "本页小计",
            {{"cQty", "lSumNumOut_19", "lTotalSumNumOut_19"}, {"cAmt", "lSumAmtOut_19", "lTotalSumAmtOut_19"}},
            "lBigAmtOut_19",
            {{"QRLabelSender", "发货员", 0, 0, w * 0.3}, {"lCheck_Man_19", "复核员：：", 0, w * 0.3, w * 0.3},
             {"lOut_Name_19", "经办人：", 0, w * 0.6}},
            "lTailOut_19", nullptr, "QRSysData19", "lInPageCount_19",
        };
        s.sizes = {8, 5, 6, 4.6, 4.6, 6, 4};
        return s;
    }();
    return spec;
}

// Its page subtotals are called lSumNumOut3 and lSumAmtOut3 while the totals have no 3 at the end;
// code that fills them has to use exactly this mixture. The name, pattern and maker cells use
// `above` with the flag set, so after one long text, such as a pattern of 11 bytes, the later
// lines stay at 9 points.
const TBillLayoutSpec& TRpt_FH2_F::QuickRep_ZhengHeOut() {
    static const TBillLayoutSpec spec = [] {
        // 220 mm of paper less the side margins of 2 and 10 mm.
        const double w = 208;
        TBillLayoutSpec s{
            "TRpt_FH2_F", "QuickRep_ZhengHeOut", "出库单", 220, 140, 5, 10, 2, 10, "22×14cm", 9, 6, "lTitleOut",
            {{"lClient_NameOut", "客户名称：", 0, 0, w * 0.5}, {"llinkMan_Name_C", "联系人：", 0, w * 0.52, w * 0.26},
             {"lOutBase_NoOut", "单号：", 0, w * 0.79}, {"lPost_Addr_C", "客户地址：", 1, 0, w * 0.5}, {"lTel_C", "电话：", 1, w * 0.52, w * 0.26},
             {"lPerOut_DateOut", "日期：", 1, w * 0.79}},
            {
                {"cName", "%g名称", "Material_Name", 24, F::Text, false, 0, above(20, 9), true},
                {"cPattern", "规格型号", "Material_Pattern", 14, F::Text, false, 0, above(10, 9), true},
                kUnit, kQty, kPrice,
                {"cAmt", "金额", "CurOut_Amt", 13, F::AmtSep, true},
                {"cCreate_Addr", "生产厂家", "Create_Addr", 18, F::Text, false, 0, above(12, 9), true},
                {"cBatch_No", "批号", "Batch_No", 12},
                {"cValid_Date", "有效期至", "Valid_Date", 12},
                {"cCreate_Date", "生产日期", "Create_Date", 12},
            },
            "本页小计",
            {{"cQty", "lSumNumOut3", "lTotalSumNumOut"}, {"cAmt", "lSumAmtOut3", "lTotalSumAmtOut"}},
            "lOutBigAmt",
            {{"QRLabelRemark", "备注", 0, 0, 12}, {"lOutRemark", "", 0, 12},
             {"lRptManOut", "制单人：", 1, 0, w * 0.24}, {"QRLabelKeeper", "仓管员：", 1, w * 0.25, w * 0.24},
             {"lCo_Seller", "", 1, w * 0.5, w * 0.24}, {"QRLabelReceiver", "收货人(签章)：", 1, w * 0.75},
             {"QRLabelNote", "单据说明", 2, 0, 16}},
            "lTail2", "lWWW1", "QRSysData2", "lOutPageCount",
        };
        // Replaces the default caption of the total line; it has to be set before the spec is
        // returned, as callers only see it as const.
        s.totalCaption = "合计金额";
        return s;
    }();
    return spec;
}
