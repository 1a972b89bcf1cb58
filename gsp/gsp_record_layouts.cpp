// The GSP record layouts: A3 sheets of the purchase, stock-in and sales rows, the two wrapped A4
// acceptance reports and the A4 order sheets, each a column list on the bill layout.
#include "gsp/gsp_record_layouts.h"

#include "common/value_format.h"
#include "core/sys_para.h"

namespace {
using F = TCellFormat;
using Rule = std::vector<TFontRule>;

// Long texts print smaller, by their GBK byte length (the band prints 11 pt).
const Rule kS{{15, 9}, {13, 10}};
// Each list names its longest length first, and the size grows by one point per step: kT gives 8
// pt at 21 bytes, 9 at 17 and 10 at 15. A Chinese character takes two bytes in GBK, so 15 bytes
// are reached by the eighth character.
const Rule kT{{21, 8}, {17, 9}, {15, 10}};
const Rule kU{{23, 8}, {19, 9}, {17, 10}};
const Rule kV{{21, 8}, {15, 9}, {13, 10}};
// This list starts shrinking earliest, at 7 bytes. It serves the specification columns of the A4
// order sheets, which are 12 to 14 wide where the name and maker columns there are 20 to 26.
const Rule kW{{13, 8}, {9, 9}, {7, 10}};
const Rule kX{{19, 8}, {15, 9}, {13, 10}};

// A key that has not been filled gives an empty text, so its cell stays blank. fillNames inserts
// the three keys of GspLayoutKey after the rows are opened and before the bill is output.
QString lookup(TBillLayout& l, const char* key) { return l.lookups.value(QString::fromLatin1(key)); }

// A column of a row's field as stored.
TLayoutColumn text(const char* name, const char* caption, const char* field, double width, Rule rule = {}, bool wrap = false) {
    // The values are positional and must follow the member order of TLayoutColumn. The seventh
    // value differs by kind of column: 0 for stored texts, 2 for quantities and amounts, 1 for
    // fixed texts.
    return {name, caption, field, width, F::Text, false, 0, std::move(rule), false, wrap};
}
// Quantities printed empty when zero.
TLayoutColumn zeroBlank(const char* name, const char* caption, const char* field, double width) {
    TLayoutColumn c{name, caption, field, width, F::Text, false, 2};
    // The closure outlives this call inside the static layouts, so it holds its own QString of the
    // field name.
    const QString f = QString::fromLatin1(field);
    // The cell is read from the current row when it prints, and the field's text passes through
    // ZeroToBlank. The total under the column does not come this way: fillTotals takes it from the
    // statement's Sum_ field.
    c.value = [f](TBillLayout& l) { return ZeroToBlank(l.rows.text(f)); };
    return c;
}
// A numeric column whose format does the work, without a closure. The sheets pass F::Qty for
// quantities, F::AmtSep for prices and amounts on A3, and F::Amt for them on the wrapped report;
// fillTotals picks matching formats for the totals, so change both together.
TLayoutColumn number(const char* name, const char* caption, const char* field, double width, F format) {
    return {name, caption, field, width, format, false, 2};
}
// A text the print routine or the layout fixes for every row.
TLayoutColumn fixed(const char* name, const char* caption, double width, std::function<QString(TBillLayout&)> value,
                    bool wrap = false) {
    // The field name is empty because the text comes from `value`, which is called with the layout
    // being printed. The layouts are built once and shared by later prints, so anything that can
    // change between prints must be read inside the closure and not captured here.
    TLayoutColumn c{name, caption, "", width, F::Text, false, 1};
    c.wrap = wrap;
    c.value = std::move(value);
    return c;
}
// For wording that belongs to the sheet itself and does not depend on the row or the request. The
// text is converted once, from UTF-8 because it is Chinese, and the closure returns that copy for
// each row.
TLayoutColumn constant(const char* name, const char* caption, double width, const char* value, bool wrap = false) {
    const QString v = QString::fromUtf8(value);
    return fixed(name, caption, width, [v](TBillLayout&) { return v; }, wrap);
}
// For a text that is the same on all rows of one print but may differ in the next one. The closure
// keeps the bare pointer, so `key` must be a string that lives as long as the program, such as the
// GspLayoutKey constants.
TLayoutColumn label(const char* name, const char* caption, double width, const char* key) {
    return fixed(name, caption, width, [key](TBillLayout& l) { return lookup(l, key); });
}
// The acceptance man typed on the launcher, or each row's own checker.
TLayoutColumn checker(const char* name, const char* caption, double width, bool wrap = false) {
    // fillNames sets the kGspRowChecker option for sheets 2 and 6 when SysPara.ViewChkMan is on.
    // With it, two rows checked by different people print two names; without it, both print the
    // acceptance man of the request.
    return fixed(name, caption, width, [](TBillLayout& l) {
        return l.option(kGspRowChecker) ? l.rows.text(QStringLiteral("Chk_Man")) : lookup(l, GspLayoutKey::Checker);
    }, wrap);
}
// A captioned column whose cells stay empty, for details that the sheet asks for but does not take
// from its rows.
TLayoutColumn blank(const char* name, const char* caption, double width) {
    return fixed(name, caption, width, [](TBillLayout&) { return QString(); });
}

// These texts are only initial ones. fillHead finds the items by name and replaces the whole text,
// caption included, so a caption changed here must be changed there too. The date item receives
// r.dateText as it is, with no caption added.
const std::vector<TLayoutText> kUnitAndDate{{kGspComName, "单位名称：", 0, 0, 160}, {kGspDate, "日期：", 0, 160, 120}};
// For the A3 sheets 2, 3 and 4. fillHead writes the stock-in number of the filter into the third
// item, or a single space after the caption when the filter has none. Layouts without this item
// are simply skipped by setIf.
const std::vector<TLayoutText> kUnitDateAndNumber{
    {kGspComName, "单位名称：", 0, 0, 160}, {kGspDate, "日期：", 0, 160, 120}, {kGspInWareNo, "入库单号：", 0, 290}};
// For sheets 9 and 14, which have no unit item: fillHead puts the unit's name in front of their
// title instead.
const std::vector<TLayoutText> kDateOnly{{kGspDate, "日期：", 0, 0}};
// The default foot of the A3 sheets. The A4 builders pass an empty foot, so there setIf finds no
// maker or date item and leaves them out.
const std::vector<TLayoutText> kMakerAndDate{{kGspRptMan, "制 表 人：", 0, 0, 80}, {kGspRptDate, "制表日期：", 0, 90, 80}};

// The quantity must come first: fillTotals writes the first column to kGspQtyTotal and the second
// to kGspAmtTotal, and only the second is subject to the price right. The column names matter as
// well. Their first letter is cut off to find the summed field, so "lIn_Num" becomes "In_Num" and
// the total is read from "Sum_In_Num" in the first row.
const std::vector<TSumColumn> kQtyAndAmt(const char* qty, const char* amt) {
    return {{qty, nullptr, kGspQtyTotal}, {amt, nullptr, kGspAmtTotal}};
}

// The A3 sheets: 420 × 297 mm, a total row after the last line when `sums` has columns.
TBillLayoutSpec a3(const char* form, const char* report, const char* title, std::vector<TLayoutText> head,
                   std::vector<TLayoutColumn> columns, std::vector<TSumColumn> sums, std::vector<TLayoutText> foot = kMakerAndDate) {
    // A positional list in the member order of TBillLayoutSpec. "lTitle" is the item that fillHead
    // looks up through titleName to set the title, and each name in `sums` must match a column of
    // the same sheet.
    TBillLayoutSpec s{form, report, title, 420, 297, 8, 10, 10, 8, "A3", 11, 8, "lTitle", std::move(head), std::move(columns),
                      nullptr, std::move(sums), nullptr, std::move(foot), nullptr, nullptr, "lPageNo", "lTolPage"};
    s.summaryCaption = "合      计";
    return s;
}
// The A4 sheets of the orders: 297 × 210 mm (the order plan upright).
TBillLayoutSpec a4(const char* report, const char* title, std::vector<TLayoutText> head, std::vector<TLayoutColumn> columns,
                   bool upright) {
    // `upright` only swaps the paper's sides, 210 × 297 instead of 297 × 210. The sums and the
    // foot stay empty, so fillTotals returns at once and no maker or date is printed.
    TBillLayoutSpec s{"TRpt_GSP3_F", report, title, upright ? 210.0 : 297.0, upright ? 297.0 : 210.0, 8, 10, 10, 8, "A4", 11, 8,
                      "lTitle", std::move(head), std::move(columns), nullptr, {}, nullptr, {}, nullptr, nullptr, "lPageNo",
                      "lTolPage"};
    // No total caption, because printLayout replaces the band after the last row on these sheets:
    // sheet 8 gets a line for three opinions, while sheets 9 and 14 get an empty band of height 0.
    s.summaryCaption = "";
    return s;
}
// The wrapped acceptance reports: 297 × 210 mm, 5 mm margins, rows of several lines.
TBillLayoutSpec wrapped(const char* form, const char* title, std::vector<TLayoutText> head, std::vector<TLayoutColumn> columns,
                        std::vector<TSumColumn> sums) {
    // Both wrapped reports carry the same report name and differ by `form`. Their long texts break
    // into lines instead of shrinking, so their columns pass wrap = true and no font rule. As on
    // the A4 order sheets, there is no foot with maker and date.
    TBillLayoutSpec s{form, "QuickRepys_Wrap", title, 297, 210, 5, 5, 5, 5, "A4", 9, 10.3, "lTitle", std::move(head),
                      std::move(columns), nullptr, std::move(sums), nullptr, {}, nullptr, nullptr, "lPageNo", "lTolPage"};
    s.summaryCaption = "合      计";
    return s;
}

// Sheet 1. Quantity and amount are both totalled, and the amount's total prints "*" when the
// operator lacks CurOperator.P1.
TBillLayoutSpec purchaseRecord() {
    return a3("TRpt_GSP_F", "QuickRepIn", "药品购进记录", kUnitAndDate,
              {text("lMaterial_Name", "药品名称", "Material_Name", 26), text("lReagentType_Name", "剂型", "ReagentType_Name", 10),
               text("lMaterial_Pattern", "规格", "Material_Pattern", 16), text("lCreate_Addr", "生产厂家", "Create_Addr", 24, kS),
               text("lValid_Date", "有效期至", "Valid_Date", 13), text("lBatch_No", "产品批号", "Batch_No", 13),
               text("lMaterialUnit_Name", "单位", "MaterialUnit_Name", 7), zeroBlank("lIn_Num", "数 量", "In_Num", 10),
               number("lUnit_Price", "进货价", "Unit_Price", 11, F::AmtSep), number("lIn_Amt", "金  额", "In_Amt", 13, F::AmtSep),
               text("lSupplierCom_Name", "供货单位", "SupplierCom_Name", 24, kS), text("lIn_Date", "购进日期", "In_Date", 13)},
              kQtyAndAmt("lIn_Num", "lIn_Amt"));
}

// Sheet 6 on A3. Other paper choices lead to stockInAcceptanceWrapped, which has the same sixteen
// columns in the same order, so a column added to one normally belongs in the other.
TBillLayoutSpec stockInAcceptance() {
    return a3("TRpt_GSP_F", "QuickRepys", "药品入库验收记录", kUnitAndDate,
              {text("lMaterial_Name", "药品名称", "Material_Name", 24), text("lIn_Date", "到货日期", "In_Date", 13),
               text("lSupplierCom_Name", "供货单位", "SupplierCom_Name", 22, kS),
               text("lReagentType_Name", "剂型", "ReagentType_Name", 9), text("lMaterial_Pattern", "规格", "Material_Pattern", 14),
               text("lCreate_Addr", "生产厂家", "Create_Addr", 22, kS), text("lAuthorize_No", "批准文号", "Authorize_No", 18),
               text("lValid_Date", "有效期至", "Valid_Date", 12), text("lBatch_No", "产品批号", "Batch_No", 12),
               text("lMaterialUnit_Name", "单位", "MaterialUnit_Name", 6), zeroBlank("lIn_Num", "数 量", "In_Num", 9),
               number("lUnit_Price", "进货价", "Unit_Price", 10, F::AmtSep), number("lIn_Amt", "金  额", "In_Amt", 12, F::AmtSep),
               text("lFace_Quali", "质量状况", "Face_Quali", 10), text("lChk_Conclu", "验收结论", "Chk_Conclu", 10),
               checker("lChk_Man", "验收员", 9)},
              kQtyAndAmt("lIn_Num", "lIn_Amt"));
}

// Sheet 6 on paper other than A3. Names, maker, specification and approval number wrap, while
// dates, batch number, unit and numbers stay on one line. A "\n" in a caption breaks the heading,
// which lets a column as narrow as 7 or 8 carry it.
TBillLayoutSpec stockInAcceptanceWrapped() {
    return wrapped("TRpt_GSP_F", "药品入库验收记录", kUnitAndDate,
                   {text("lMaterial_Name", "药品名称", "Material_Name", 22, {}, true), text("lIn_Date", "到货日期", "In_Date", 12),
                    text("lSupplierCom_Name", "供货单位", "SupplierCom_Name", 20, {}, true),
                    text("lReagentType_Name", "剂型", "ReagentType_Name", 8, {}, true),
                    text("lMaterial_Pattern", "规格", "Material_Pattern", 13, {}, true),
                    text("lCreate_Addr", "生产厂家", "Create_Addr", 20, {}, true),
                    text("lAuthorize_No", "批准文号", "Authorize_No", 16, {}, true), text("lValid_Date", "有效期至", "Valid_Date", 11),
                    text("lBatch_No", "产品批号", "Batch_No", 11), text("lMaterialUnit_Name", "单 位", "MaterialUnit_Name", 5),
                    number("lIn_Num", "数量", "In_Num", 8, F::Qty), number("lUnit_Price", "进货价", "Unit_Price", 9, F::Amt),
                    number("lIn_Amt", "金  额", "In_Amt", 11, F::Amt), text("lFace_Quali", "质量\n状况", "Face_Quali", 8, {}, true),
                    text("lChk_Conclu", "验收\n结论", "Chk_Conclu", 8, {}, true), checker("lChk_Man", "验收\n员", 7, true)},
                   kQtyAndAmt("lIn_Num", "lIn_Amt"));
}

// Sheet 5. The stock-in number is a column here, since the rows of a period may come from several
// documents, and the head has no number item. The last column prints one name on all rows: the
// first row's Chk_Man when SysPara.ViewChkMan is on, otherwise the acceptance man of the request.
TBillLayoutSpec stockInRecord() {
    return a3("TRpt_GSP_F", "QuickReprk", "药品入库记录", kUnitAndDate,
              {text("lMaterial_ID", "药品编号", "Material_ID", 13), text("lMaterial_Name", "药品名称", "Material_Name", 22),
               text("lIn_Date", "入库日期", "In_Date", 12), text("lSupplierCom_Name", "供货单位", "SupplierCom_Name", 20, kS),
               text("lMaterial_Pattern", "规格", "Material_Pattern", 13), text("lCreate_Addr", "生产厂家", "Create_Addr", 20, kS),
               text("lReg_Mark", "注册商标", "Reg_Mark", 9), text("lAuthorize_No", "批准文号", "Authorize_No", 16),
               text("lValid_Date", "有效期至", "Valid_Date", 11), text("lBatch_No", "产品批号", "Batch_No", 11),
               text("lMaterialUnit_Name", "单位", "MaterialUnit_Name", 6), zeroBlank("lIn_Num", "数 量", "In_Num", 9),
               number("lUnit_Price", "进货价", "Unit_Price", 10, F::AmtSep), number("lIn_Amt", "金  额", "In_Amt", 12, F::AmtSep),
               text("lInWare_No", "单据编号", "InWare_No", 14), text("lChk_Conclu", "验收结论", "Chk_Conclu", 9),
               text("lRow_Remark", "备注", "Row_Remark", 10), label("lChk_Man", "验收员", 8, GspLayoutKey::Checker)},
              kQtyAndAmt("lIn_Num", "lIn_Amt"));
}

// Sheet 7. It reads the same In_ fields as the stock-in sheets under return captions, so In_Date
// prints as the return date. Only the quantity is totalled; with a single sum column fillTotals
// stops before the amount and its price right.
TBillLayoutSpec purchaseReturn() {
    return a3("TRpt_GSP_F", "QuickReptk", "购进药品退出记录", kUnitAndDate,
              {text("lMaterial_ID", "药品编号", "Material_ID", 13), text("lMaterial_Name", "药品名称", "Material_Name", 24),
               text("lMaterial_Pattern", "规格", "Material_Pattern", 14), text("lCreate_Addr", "生产厂家", "Create_Addr", 22, kS),
               text("lValid_Date", "有效期至", "Valid_Date", 12), text("lBatch_No", "产品批号", "Batch_No", 12),
               text("lMaterialUnit_Name", "单位", "MaterialUnit_Name", 6), zeroBlank("lIn_Num", "数 量", "In_Num", 9),
               text("lIn_Date", "退货日期", "In_Date", 12), text("lSupplierCom_Name", "原供货单位", "SupplierCom_Name", 22, kS),
               blank("lInRemark", "退货原因", 14), text("lInWare_No", "退货单号", "InWare_No", 15, kS),
               blank("lAmtMode_Name", "退货方式", 10), text("lIn_Name", "经办人", "In_Name", 9)},
              {{"lIn_Num", nullptr, kGspQtyTotal}});
}

// Sheet 10. From this sheet number on, fillTotals checks CurOperator.P3 instead of P1 before it
// shows the total amount.
TBillLayoutSpec salesRecord() {
    return a3("TRpt_GSPOut_F", "QuickRepOut", "药品销售记录", kUnitAndDate,
              {text("lMaterial_ID", "药品编号", "Material_ID", 13), text("lMaterial_Name", "药品名称", "Material_Name", 24),
               text("lReagentType_Name", "剂型", "ReagentType_Name", 9), text("lMaterial_Pattern", "规格", "Material_Pattern", 14),
               text("lValid_Date", "有效期至", "Valid_Date", 12), text("lCreate_Addr", "生产厂家", "Create_Addr", 22, kS),
               text("lMaterialUnit_Name", "单位", "MaterialUnit_Name", 6), zeroBlank("lPerOut_Num", "数 量", "PerOut_Num", 9),
               number("lOut_UnitPrice", "销售价格", "Out_UnitPrice", 10, F::AmtSep),
               number("lSell_Amt", "金  额", "Sell_Amt", 12, F::AmtSep), text("lPerOut_Date", "销售日期", "PerOut_Date", 12),
               text("lClient_Name", "购货单位", "Client_Name", 22), text("lBatch_No", "产品批号", "Batch_No", 12)},
              kQtyAndAmt("lPerOut_Num", "lSell_Amt"));
}

// Sheet 11. It totals the sold quantity and amount like the sales record and adds quality,
// reviewer and an empty sender column.
TBillLayoutSpec outboundReview() {
    return a3("TRpt_GSPOut_F", "QuickRepfh", "药品出库复核记录", kUnitAndDate,
              {text("lMaterial_Name", "药品名称", "Material_Name", 24), text("lReagentType_Name", "剂型", "ReagentType_Name", 9),
               text("lMaterial_Pattern", "规格", "Material_Pattern", 14), text("lCreate_Addr", "生产厂家", "Create_Addr", 22, kS),
               text("lBatch_No", "产品批号", "Batch_No", 12), text("lValid_Date", "有效期至", "Valid_Date", 12),
               text("lMaterialUnit_Name", "单位", "MaterialUnit_Name", 6), zeroBlank("lPerOut_Num", "数 量", "PerOut_Num", 9),
               number("lOut_UnitPrice", "销售价格", "Out_UnitPrice", 10, F::AmtSep),
               number("lSell_Amt", "金  额", "Sell_Amt", 12, F::AmtSep), text("lPerOut_Date", "销售日期", "PerOut_Date", 12),
               text("lClient_Name", "购货单位", "Client_Name", 20), text("lFace_Quali", "质量状况", "Face_Quali", 10, kS),
               fixed("lCheck_Man", "复核人", 9,
                     [](TBillLayout& l) {
                         // The parameter is tested for each cell as it prints. Tested while the
                         // layout is built, its first value would hold until the program ends,
                         // because GspRecordLayout keeps the layouts in static storage. The
                         // sheet's rows must therefore supply whichever of the two fields is
                         // chosen.
                         return l.rows.text(SysPara.OutReCheckMan.on() ? QStringLiteral("Check_Man") : QStringLiteral("Audit_Man"));
                     }),
               blank("lSend_Man", "发货人", 9)},
              kQtyAndAmt("lPerOut_Num", "lSell_Amt"));
}

// The two returned-goods sheets share their columns up to the quality.
std::vector<TLayoutColumn> returnedColumns() {
    // Each call returns a new vector, so a caller can append its own columns without touching the
    // other sheet. The twelve columns here plus four more make sixteen on either sheet. The
    // quantity prints as stored, so unlike zeroBlank columns a zero is not blanked.
    return {text("lMaterial_ID", "药品编号", "Material_ID", 13), text("lMaterial_Name", "药品名称", "Material_Name", 24),
            text("lMaterial_Pattern", "规格", "Material_Pattern", 14), text("lCreate_Addr", "生产厂家", "Create_Addr", 22, kS),
            text("lReg_Mark", "注册商标", "Reg_Mark", 9), text("lAuthorize_No", "批准文号", "Authorize_No", 16),
            text("lValid_Date", "有效期至", "Valid_Date", 12), text("lBatch_No", "产品批号", "Batch_No", 12),
            text("lMaterialUnit_Name", "单位", "MaterialUnit_Name", 6), text("lPerOut_Num", "数 量", "PerOut_Num", 9),
            text("lClient_Name", "退货单位", "Client_Name", 20), text("lPerOut_Date", "退货日期", "PerOut_Date", 12)};
}

// Sheet 12. The keeper's column uses the Checker key: fillNames puts the first row's Keep_Man
// there when SysPara.ViewKeepMan is on and an empty text otherwise. The acceptance man typed on
// the launcher is not used.
TBillLayoutSpec salesReturn() {
    std::vector<TLayoutColumn> c = returnedColumns();
    c.push_back(text("lOutBase_No", "单据编号", "OutBase_No", 14));
    c.push_back(text("lFace_Quali", "质量状况", "Face_Quali", 10));
    c.push_back(text("lRow_Remark", "备注", "Row_Remark", 10));
    c.push_back(label("lKeep_Man", "库管员", 9, GspLayoutKey::Checker));
    return a3("TRpt_GSPOut_F", "QuickRepth", "售出药品退回记录", kUnitAndDate, std::move(c), {{"lPerOut_Num", nullptr, kGspQtyTotal}});
}

// Sheet 13. The name comes from the first row's Chk_Man when SysPara.ViewChkMan is on and stays
// empty otherwise; as on sheet 12, there is no fallback to the launcher's acceptance man.
TBillLayoutSpec returnedAcceptance() {
    std::vector<TLayoutColumn> c = returnedColumns();
    c.push_back(text("lFace_Quali", "质量状况", "Face_Quali", 10));
    c.push_back(blank("lChk_Conclu", "验收结论", 10));
    c.push_back(text("lAudit_Date", "验收日期", "Audit_Date", 12));
    c.push_back(label("lChk_Man", "验收员", 9, GspLayoutKey::Checker));
    return a3("TRpt_GSPOut_F", "QuickRepthys", "售后退回药品检查验收记录", kUnitAndDate, std::move(c),
              {{"lPerOut_Num", nullptr, kGspQtyTotal}});
}

// Sheet 2 on A3. Its title is the one typed on the launcher, or the sheet's name when that is
// blank. The buyer column prints the acceptance man of the request, while the checker column may
// print each row's own Chk_Man, so the two can differ. Inspection result and opinion are fixed
// wording, whatever the row holds.
TBillLayoutSpec purchaseAcceptance() {
    return a3("TRpt_GSP1_F", "QuickRepys", "药品购进验收记录", kUnitDateAndNumber,
              {text("lIn_Date", "验收日期", "In_Date", 12), text("lSupplierCom_Name", "供货单位", "SupplierCom_Name", 20, kS),
               text("lMaterial_Name", "药品名称", "Material_Name", 22), text("lReagentType_Name", "剂型", "ReagentType_Name", 8),
               text("lMaterial_Pattern", "规格", "Material_Pattern", 13), text("lMaterialUnit_Name", "单位", "MaterialUnit_Name", 6),
               number("lIn_Num", "数 量", "In_Num", 9, F::Qty), text("lCreate_Addr", "生产企业", "Create_Addr", 20, kS),
               text("lBatch_No", "产品批号", "Batch_No", 11), text("lAuthorize_No", "批准文号", "Authorize_No", 16),
               text("lReg_Mark", "注册商标", "Reg_Mark", 9), text("lValid_Date", "有效期至", "Valid_Date", 11),
               label("lFitCert", "合格证", 8, GspLayoutKey::FitCert),
               constant("lFace_Chk", "包装外观检查情况及结论", 22, "包装无破损，同意入库"),
               label("lBuyer", "采购员", 8, GspLayoutKey::Buyer), checker("lChk_Man", "验收员", 8),
               constant("lIn_Option", "意见", 6, "入库")},
              {{"lIn_Num", nullptr, kGspQtyTotal}});
}

// Sheet 2 on paper other than A3. The unit item is present but fillHead empties it for this
// report. Without sum columns fillTotals does nothing, and printLayout then puts the buyer's
// signature line in the summary band and removes the page footer.
TBillLayoutSpec purchaseAcceptanceWrapped() {
    return wrapped("TRpt_GSP1_F", "药品购进验收记录", {{kGspComName, "", 0, 0}},
                   {text("lIn_Date", "验收日期", "In_Date", 11), text("lSupplierCom_Name", "供货单位", "SupplierCom_Name", 18, {}, true),
                    text("lMaterial_Name", "药品名称", "Material_Name", 20, {}, true),
                    text("lReagentType_Name", "剂型", "ReagentType_Name", 7, {}, true),
                    text("lMaterial_Pattern", "规格", "Material_Pattern", 12, {}, true),
                    text("lMaterialUnit_Name", "单 位", "MaterialUnit_Name", 5), number("lIn_Num", "数量", "In_Num", 8, F::Qty),
                    text("lCreate_Addr", "生产企业", "Create_Addr", 18, {}, true), text("lBatch_No", "产品批号", "Batch_No", 10),
                    text("lAuthorize_No", "批准文号", "Authorize_No", 14, {}, true), constant("lReg_Have", "注册\n商标", 5, "有"),
                    label("lFitCert", "合格\n 证", 6, GspLayoutKey::FitCert), text("lValid_Date", "有效期至", "Valid_Date", 10),
                    constant("lFace_Chk", "包装、外观检\n查情况及结论", 14, "包装外观检查 质量合格", true),
                    checker("lChk_Man", "验收员", 8, true), constant("lIn_Option", "意见", 5, "入库")},
                   {});
}

// Sheet 3. The purchase date and the acceptance date both print In_Date, under two item names. The
// checker is one name for the whole print, the first row's or the launcher's, as on sheets 4 and
// 5.
TBillLayoutSpec deviceAcceptance() {
    return a3("TRpt_GSP1_F", "QuickRepylqx", "医疗器械进货验收记录", kUnitDateAndNumber,
              {text("lIn_Date", "购进日期", "In_Date", 12), text("lSupplierCom_Name", "供货单位", "SupplierCom_Name", 22, kS),
               text("lMaterial_Name", "药品名称", "Material_Name", 24), text("lMaterial_Pattern", "规格", "Material_Pattern", 14),
               text("lMaterialUnit_Name", "单位", "MaterialUnit_Name", 6), number("lIn_Num", "数 量", "In_Num", 9, F::Qty),
               text("lBatch_No", "产品批号", "Batch_No", 12), text("lCreate_Date", "生产日期", "Create_Date", 12),
               text("lAuthorize_No", "批准文号", "Authorize_No", 17), text("lValid_Date", "有效期至", "Valid_Date", 12),
               constant("lFace_Chk", "外包装检查结果", 20, "包装无破损，同意入库"), text("lChk_Date", "验收日期", "In_Date", 12),
               label("lChk_Man", "验收员", 9, GspLayoutKey::Checker), blank("lReview", "质量管理人复核", 14)},
              {{"lIn_Num", nullptr, kGspQtyTotal}});
}

// Sheet 4. The serial number is not a stored field: it is the current row's position plus one, so
// position 0 prints 1.
TBillLayoutSpec healthFoodAcceptance() {
    return a3("TRpt_GSP1_F", "QuickRepbj", "保健食品购进验收记录", kUnitDateAndNumber,
              {fixed("lNo", "序号", 6, [](TBillLayout& l) { return QString::number(l.rows.position() + 1); }),
               text("lIn_Date", "购进日期", "In_Date", 12), text("lSupplierCom_Name", "供货单位", "SupplierCom_Name", 22, kS),
               text("lMaterial_Name", "药品名称", "Material_Name", 24), text("lReagentType_Name", "剂型", "ReagentType_Name", 9),
               text("lMaterial_Pattern", "规格", "Material_Pattern", 14), text("lMaterialUnit_Name", "单位", "MaterialUnit_Name", 6),
               number("lIn_Num", "数 量", "In_Num", 9, F::Qty), text("lBatch_No", "产品批号", "Batch_No", 12),
               text("lAuthorize_No", "批准文号", "Authorize_No", 17), text("lValid_Date", "有效期至", "Valid_Date", 12),
               constant("lChk_Conclu", "验收结论", 20, "包装无破损，同意入库"), label("lChk_Man", "验收人", 9, GspLayoutKey::Checker)},
              {{"lIn_Num", nullptr, kGspQtyTotal}});
}

// Sheet 14. Long names, makers and specifications shrink by the font rules, as the A4 order sheets
// do not wrap. The last two columns are left empty.
TBillLayoutSpec customerOrders() {
    return a4("QuickRepOut", "购货单位订货记录", kDateOnly,
              {text("lPerOut_Date", "日期", "PerOut_Date", 12), text("lClient_Name", "购货单位", "Client_Name", 22, kU),
               text("lMaterial_Name", "药品名称", "Material_Name", 22, kV), text("lMaterial_Pattern", "规格", "Material_Pattern", 12, kW),
               text("lCreate_Addr", "生产厂家", "Create_Addr", 20, kT), zeroBlank("lPerOut_Num", "数 量", "PerOut_Num", 9),
               blank("lSupply_Mode", "供货方式及联系电话", 20), blank("lRecord_Man", "记录人", 9)},
              false);
}

// Sheet 9. The purchasing counterpart of customerOrders: supplier and In_ fields take the place of
// client and PerOut_ fields. The quantity prints as stored, where customerOrders blanks a zero.
TBillLayoutSpec orderRecord() {
    return a4("QuickRepdhjl", "订货记录", kDateOnly,
              {text("lIn_Date", "订货日期", "In_Date", 12), text("lSupplierCom_Name", "供货单位", "SupplierCom_Name", 22, kT),
               text("lMaterial_Name", "药品名称", "Material_Name", 22, kT), text("lMaterial_Pattern", "规格", "Material_Pattern", 12, kW),
               text("lCreate_Addr", "生产厂家", "Create_Addr", 20, kT), text("lIn_Num", "数 量", "In_Num", 9),
               blank("lSupply_Mode", "供货方式及联系电话", 20), blank("lRecord_Man", "记录人", 9)},
              false);
}

// Sheet 8, the only upright one. fillHead writes the bare unit name into the first head item,
// without the usual caption. The printed title stays as given here, while the report's own title
// gets the unit's name in front.
TBillLayoutSpec orderPlan() {
    return a4("QuickRepdhjh", "订货计划", {{kGspComName, "", 0, 0, 0, 1}, {kGspDate, "日期：", 1, 0}},
              {text("lMaterial_Name", "药品名称", "Material_Name", 26, kT), text("lMaterial_Pattern", "规格", "Material_Pattern", 14, kW),
               text("lMaterialUnit_Name", "单位", "MaterialUnit_Name", 7), text("lIn_Num", "数 量", "In_Num", 10),
               text("lCreate_Addr", "生产厂家", "Create_Addr", 22, kX), blank("lRemark", "备注", 14)},
              true);
}
}  // namespace

// `sheet` must lie between 1 and 14, as the index is not checked here; PrintGspRecord returns
// early when the sheet's name gives 0. The layouts are built on the first call and live until the
// program ends, so the reference stays valid, and they are shared: per-print data belongs in
// TBillLayout.
const TBillLayoutSpec& GspRecordLayout(int sheet, bool wrap) {
    // The position in this array is the sheet number, which differs from the order of the
    // functions above. fillHead, fillNames, fillTotals and printLayout test the same numbers, so
    // moving an entry means changing them too.
    static const TBillLayoutSpec specs[] = {
        purchaseRecord(),   purchaseAcceptance(), deviceAcceptance(), healthFoodAcceptance(), stockInRecord(),
        stockInAcceptance(), purchaseReturn(),    orderPlan(),        orderRecord(),          salesRecord(),
        outboundReview(),   salesReturn(),        returnedAcceptance(), customerOrders(),
    };
    static const TBillLayoutSpec purchaseWrapped = purchaseAcceptanceWrapped();
    static const TBillLayoutSpec stockInWrapped = stockInAcceptanceWrapped();
    // Only sheets 2 and 6 have a wrapped version. For another sheet `wrap` has no effect: sheet 5
    // with wrap still gets specs[4], the stock-in record.
    if (wrap && sheet == 2) return purchaseWrapped;
    if (wrap && sheet == 6) return stockInWrapped;
    // Sheets count from 1 and the array from 0: sheet 9 gives specs[8], the order record.
    return specs[sheet - 1];
}
