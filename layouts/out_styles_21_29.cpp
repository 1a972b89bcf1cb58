// The sales-out bill styles 二十一 to 二十九: one builder, a description a style.
#include "layouts/out_styles_21_29.h"

#include "common/value_format.h"
#include "core/sys_para.h"

#include <cmath>
#include <deque>
#include <map>
#include <string>

namespace {
using F = TCellFormat;

// Names with the style's number behind them, kept for the descriptions' lifetime.
const char* named(const char* base, int code) {
    // The descriptions hold plain const char pointers, so the characters must stay where they are.
    // A deque does not move its elements when it grows at the end; a vector would, and short
    // strings stored inside the string object would leave the earlier pointers dangling.
    static std::deque<std::string> keep;
    // Gives "lTitleOut_21" for "lTitleOut" and 21. Each call adds an entry, even for a name
    // already made, so call this while building descriptions and not while printing.
    return keep.emplace_back(std::string(base) + "_" + std::to_string(code)).c_str();
}

// A long text prints small enough for two lines in its wrapping cell.
std::vector<TFontRule> longFrom(int bytes) { return {{bytes, 7}}; }
// The defaults suit the styles on tall rows; style 21 passes its own thresholds. A text column
// only: no callback is set, so the field name must be a real field of the line.
TLayoutColumn wrapped(const char* name, const char* caption, const char* field, double width, int bytes = 17) {
    return {name, caption, field, width, F::Text, false, 0, longFrom(bytes), false, true};
}

// The goods number as stored, whatever PrnSelfDefNo says. Styles 24, 27 and 28 print this one.
QString code(TBillLayout& l) { return l.rows.text(QStringLiteral("Material_ID")); }
// Used by style 21. The parameter is read for each cell, so a change takes effect although the
// layout has already been built.
QString codeOrOwn(TBillLayout& l) {
    return l.rows.text(SysPara.PrnSelfDefNo.on() ? QStringLiteral("SelfDef_No") : QStringLiteral("Material_ID"));
}
QString rowNo(TBillLayout& l) { return QString::number(l.rows.position() + 1); }
QString qualified(TBillLayout&) { return QStringLiteral("合格"); }
// Counts full packages and drops the rest: 25 pieces at 10 a package give 2. The absolute value
// comes before the floor, so -25 also gives 2; flooring -2.5 directly would give -3.
QString wholePacks(TBillLayout& l) {
    const double pack = l.rows.number(QStringLiteral("Pack_Num"));
    // A line without a package size prints an empty cell, and the test also keeps the division
    // away from zero.
    return pack != 0 ? FormatQty(std::floor(std::fabs(l.rows.number(QStringLiteral("PerOut_Num"))) / pack)) : QString();
}
// Out_Tax is a percentage: a price of 10 with 13 gives 11.3. The result is not rounded here, so
// both tax columns of style 28 work from the same exact price.
double priceWithTax(TBillLayout& l) { return l.rows.number(QStringLiteral("Out_UnitPrice")) * (1 + l.rows.number(QStringLiteral("Out_Tax")) / 100); }

// Columns shared by the styles; each description takes a copy. They are initialised with this
// source file, so OutStyleLayout must not be called from another file's static initialiser, where
// they might not exist yet.
const TLayoutColumn kUnit{"cUnit", "单位", "MaterialUnit_Name", 7, F::Text, false, 1};
const TLayoutColumn kQty{"cQty", "数量", "PerOut_Num", 10, F::Qty};
const TLayoutColumn kPrice{"cPrice", "单价", "Out_UnitPrice", 11, F::Amt, true};
// Its name, cAmt, is what familySpec sums for the styles other than 28.
const TLayoutColumn kAmount{"cAmt", "金额", "CurOut_Amt", 13, F::Amt, true};
// Wraps and shrinks long batch numbers. Styles 21 and 22 use a plain batch column of the same
// width in its place.
const TLayoutColumn kBatch{"cBatch_No", "批号", "Batch_No", 12, F::Text, false, 0, longFrom(13), false, true};
const TLayoutColumn kValid{"cValid_Date", "有效期至", "Valid_Date", 12};
// A style that shows this column must also be listed in familySpec's packs test, or its packages
// get no sums.
const TLayoutColumn kPacks{"cPacks", "件数", "", 8, F::Text, false, 2, {}, false, false, wholePacks};
const TLayoutColumn kQualified{"cQualified", "合格", "", 7, F::Text, false, 1, {}, false, false, qualified};

// Filled by position in each style, so the order of the members is part of the contract: width,
// length and row height in mm, then the preview text and the title.
struct TFamilyPaper {
    double width, length, rowMm;
    const char* preview;
    const char* title;
};

// Turns a style's own parts into a full description and adds what the family shares: margins,
// subtotals, document totals, amount in words and page labels. The number n builds the label
// names, so it must agree with the suffix written out in the style's head and foot texts.
TBillLayoutSpec familySpec(int n, const TFamilyPaper& p, std::vector<TLayoutText> head, std::vector<TLayoutColumn> columns,
                           std::vector<TLayoutText> foot) {
    // The styles whose column lists contain kPacks.
    const bool packs = n == 25 || n == 27 || n == 28;
    // Each sum names its column, then the label for the page and the label for the whole document.
    // Style 28 has no cAmt column, only the amount with tax, so its sum must point at cTaxAmt.
    std::vector<TSumColumn> sums = {{"cQty", named("lSumNumOut", n), named("lTotalSumNumOut", n)},
                                    {n == 28 ? "cTaxAmt" : "cAmt", named("lSumAmtOut", n), named("lTotalSumAmtOut", n)}};
    if (packs) sums.push_back({"cPacks", named("lSumPacks", n), named("lTotalPacks", n)});
    // Style 26 sums the amount alone, so the default list is replaced, not extended. This has to
    // stay before the description below, which moves the sums away.
    if (n == 26) sums = {{"cAmt", named("lSumAmtOut", n), named("lTotalSumAmtOut", n)}};
    // The side margins of 11 and 10 mm are the 21 mm that printable() takes off. Style 26 differs
    // in two places here: its page line is captioned for the amount in words, and it has no page
    // count label.
    TBillLayoutSpec s{
        "TRpt_FH_F", named("QuickRepOut", n), p.title, p.width, p.length, 2, 2, 11, 10, p.preview, 9, p.rowMm, named("lTitleOut", n),
        std::move(head), std::move(columns),
        n == 26 ? "本页合计人民币(大写)" : "本页小计",
        std::move(sums),
        named("lOutBigAmt", n),
        std::move(foot),
        named("lTailSHD", n), nullptr, named("QRSysData", n), n == 26 ? nullptr : named("lOutPageCount", n),
    };
    // One set of print sizes for the whole family, in place of the defaults.
    s.sizes = {8, 5, 7, 5, 5, 6, 4};
    if (n == 26) s.totalCaption = "总计金额";
    return s;
}

// The printable width of a style's paper.
double printable(double width) { return width - 21; }

// The low rows of 6.4 mm go with the 92 mm paper. Unlike the other styles with a goods code, this
// one lets the parameter choose between the goods number and the self-defined one.
TBillLayoutSpec style21() {
    const double w = printable(241);
    return familySpec(
        21, {241, 92, 6.4, "340", "出库通知单"},
        {{"lPost_Addr_21", "客户地址：", 0, 0, w * 0.45}, {"lTel_21", "客户电话：", 0, w * 0.46, w * 0.25}, {"lPerOut_DateOut_21", "开单日期：", 0, w * 0.72},
         {"lClient_NameOut_21", "购货单位：", 1, 0, w * 0.45}, {"lInvoice_No_21", "票据号：", 1, w * 0.46, w * 0.25},
         {"lOutBase_NoOut_21", "单据编号：", 1, w * 0.72}},
        {{"cCode", "%g编号", "", 13, F::Text, false, 0, {}, false, false, codeOrOwn},
         wrapped("cName", "%g名称", "Material_Name", 24, 23),
         wrapped("cAuthorize_No", "批准文号", "Authorize_No", 16, 19),
         wrapped("cPattern", "%g规格", "Material_Pattern", 14, 16),
         kUnit, kQty, kPrice, kAmount,
         wrapped("cCreate_Addr", "生产厂家", "Create_Addr", 18, 19),
         {"cBatch_No", "产品批号", "Batch_No", 12}, kValid},
        {{"lCo_Seller_21", "业 务 员：", 0, 0, w * 0.3}, {"lHandleMan_21", "经办人：", 0, w * 0.31, w * 0.3}, {"lPickup_21", "提货人：", 0, w * 0.62}});
}

// Styles 22 and 23 carry the same texts and columns; n decides paper, row height and how the cells
// shrink. Other numbers would be treated like 22, so a further style needs its own case.
TBillLayoutSpec auditorStyle(int n) {
    const bool tall = n == 23;
    // The printable width is 199 mm for style 23 and 220 mm for style 22, so the same fractions
    // serve both papers.
    const double width = tall ? 220 : 241, w = printable(width);
    // Adds the number to a label name, since the two styles differ there too: "lTel" becomes
    // "lTel_22" or "lTel_23".
    auto text = [&](const char* base) { return named(base, n); };
    // For style 23 the threshold passed in is ignored and 25 is used in every cell; the bytes
    // argument counts for style 22 only. The width here is the column's and hides the paper width
    // outside.
    auto cell = [&](const char* name, const char* caption, const char* field, double width, int bytes) {
        return tall ? TLayoutColumn{name, caption, field, width, F::Text, false, 0, longFrom(25), false, true} : wrapped(name, caption, field, width, bytes);
    };
    // Batch and validity wrap in style 23 but are plain columns in style 22. The column names stay
    // the same in both, so the sums and anything else that looks a column up by name need no
    // distinction.
    return familySpec(
        n, {width, tall ? 153.19 : 92, tall ? 9.8 : 6.4, tall ? "220" : "240", "出库单"},
        {{text("lClient_NameOut"), "购货单位：", 0, 0, w * 0.45}, {text("lTel"), "电话：", 0, w * 0.46, w * 0.25}, {text("lPerOut_DateOut"), "开单日期：", 0, w * 0.72},
         {text("lPost_Addr"), "地址：", 1, 0, w * 0.45}, {text("lTrafficMode_Name"), "发货方式：", 1, w * 0.46, w * 0.25},
         {text("lOutBase_NoOut"), "单据编号：", 1, w * 0.72},
         {text("llinkMan_Name"), "联系人：", 2, 0, w * 0.25}, {text("lOutRemark"), "备注：", 2, w * 0.26, w * 0.2},
         {text("lCo_Seller"), "业 务 员：", 2, w * 0.46, w * 0.25}, {text("loBizType_Name"), "销售类型：", 2, w * 0.72}},
        {{"cNo", "序号", "", 6, F::Text, false, 1, {}, false, false, rowNo},
         cell("cName", "%g名称", "Material_Name", 24, 16), cell("cAuthorize_No", "批准文号", "Authorize_No", 16, 16),
         cell("cPattern", "规格型号", "Material_Pattern", 14, 12), kUnit, kQty, kPrice, kAmount,
         cell("cCreate_Addr", "生产厂家", "Create_Addr", 18, 16),
         tall ? cell("cBatch_No", "批号", "Batch_No", 12, 13) : TLayoutColumn{"cBatch_No", "批号", "Batch_No", 12},
         tall ? cell("cValid_Date", "有效期至", "Valid_Date", 12, 13) : kValid},
        {{text("lComTel"), "公司电话：", 0, 0, w * 0.3}, {text("lHandleMan"), "制单人：", 0, w * 0.31, w * 0.17},
         {text("lCheck_Man"), "审核人：", 0, w * 0.49, w * 0.17}, {text("lKeep_Man"), "库管：", 0, w * 0.67, w * 0.15},
         {text("lSign"), "签收人：", 0, w * 0.83}});
}

// The second head row holds only the bill number, at the same 0.72 as the date above it: 0.72 ×
// 241.5 = 173.88 mm.
TBillLayoutSpec style24() {
    const double w = printable(262.5);
    return familySpec(
        24, {262.5, 153.19, 9.8, "260", "出库单"},
        {{"lClient_NameOut_24", "购货单位：", 0, 0, w * 0.45}, {"lTel_24", "电话：", 0, w * 0.46, w * 0.25}, {"lPerOut_DateOut_24", "开票日期：", 0, w * 0.72},
         {"lOutBase_NoOut_24", "单据编号：", 1, w * 0.72}},
        {{"cCode", "%g编号", "", 13, F::Text, false, 0, {}, false, false, code}, wrapped("cName", "%g名称", "Material_Name", 24),
         wrapped("cCreate_Addr", "生产企业", "Create_Addr", 18), wrapped("cPattern", "规格型号", "Material_Pattern", 14), kUnit, kQty, kPrice,
         kBatch, kValid, kAmount, kQualified},
        {{"lCashier_24", "收款员：", 0, 0, w * 0.24}, {"lSend_24", "发货员：", 0, w * 0.25, w * 0.24}, {"lCheck_Man_24", "复核员：", 0, w * 0.5, w * 0.24},
         {"lHandleMan_24", "经办人：", 0, w * 0.75}});
}

// Shows packages, so it depends on the packs test in familySpec for their page and document sums.
// The foot has two rows on the same quarter grid, with the signature and seal text at the right
// end of the first.
TBillLayoutSpec style25() {
    const double w = printable(269.66);
    return familySpec(
        25, {269.66, 153.19, 9.8, "270", "出库单"},
        {{"lClient_NameOut_25", "购货单位：", 0, 0, w * 0.45}, {"lPayMode_25", "回款方式：", 0, w * 0.46, w * 0.25},
         {"lPerOut_DateOut_25", "开票日期：", 0, w * 0.72}, {"lOutBase_NoOut_25", "单据编号：", 1, w * 0.72}},
        {wrapped("cWare_No", "货位", "Ware_No", 9), wrapped("cName", "%g名称", "Material_Name", 22), wrapped("cCreate_Addr", "厂家", "Create_Addr", 16),
         wrapped("cPattern", "规格型号", "Material_Pattern", 13), wrapped("cForm", "剂型", "ReagentType_Name", 8), kUnit, kQty, kPrice, kAmount, kBatch,
         kValid, wrapped("cAuthorize_No", "批准文号", "Authorize_No", 15), kPacks, kQualified},
        {{"lHandleMan_25", "开票员：", 0, 0, w * 0.24}, {"lCheck_Man_25", "复核员：", 0, w * 0.25, w * 0.24}, {"lSend_25", "发货员：", 0, w * 0.5, w * 0.24},
         {"lReceive_25", "收货人签章：", 0, w * 0.75},
         {"lSeller_25", "业务员：", 1, 0, w * 0.24}, {"lCarry_25", "送货人：", 1, w * 0.25, w * 0.24}, {"lContact_25", "收货联系人：", 1, w * 0.5}});
}

// The odd one of the family: it sums the amount alone and uses its own captions, all decided in
// familySpec by the number 26.
TBillLayoutSpec style26() {
    const double w = printable(220);
    return familySpec(
        26, {220, 97.1, 9.8, "220", "出库单"},
        {{"lStoreName_26", "发货仓库：", 0, 0, w * 0.45}, {"lOutBase_NoOut_26", "No. ", 0, w * 0.72},
         {"lClient_NameOut_26", "购货单位：", 1, 0, w * 0.6}, {"lPerOut_DateOut_26", "", 1, w * 0.72}},
        {{"cNo", "序", "", 5, F::Text, false, 1, {}, false, false, rowNo},
         {"cName", "品名与剂型", "", 22, F::Text, false, 0, longFrom(17), false, true,
          [](TBillLayout& l) { return l.rows.text(QStringLiteral("Material_Name")) + ' ' + l.rows.text(QStringLiteral("ReagentType_Name")); }},
         wrapped("cPattern", "规格", "Material_Pattern", 12), wrapped("cCreate_Addr", "生产厂家", "Create_Addr", 16), kUnit, kQty, kPrice, kAmount,
         kBatch, kValid, wrapped("cAuthorize_No", "批准文号", "Authorize_No", 15),
         {"cQuality", "质量", "", 6, F::Text, false, 1, {}, false, false, qualified}, wrapped("cWare_No", "仓位", "Ware_No", 8)},
        {{"lRptManOut_26", "制单：", 0, 0, w * 0.2}, {"lSeller_26", "业务员：", 0, w * 0.21, w * 0.2}, {"lSend_26", "发货人：", 0, w * 0.42, w * 0.18},
         {"lCheck_Man_26", "复核人：", 0, w * 0.61, w * 0.2},
         {"lSign_26", "签收人：", 1, 0, w * 0.3}, {"lAccept_26", "验收员：", 1, w * 0.31, w * 0.3}});
}

// Rows of 9.8 mm on a 92 mm paper, so fewer lines fit than in styles 21 and 22 with their 6.4 mm
// rows. The package column brings in the package sums.
TBillLayoutSpec style27() {
    const double w = printable(270);
    return familySpec(
        27, {270, 92, 9.8, "270", "商品配送出库单"},
        {{"lComName_27", "发货单位：", 0, 0, w * 0.45}, {"lPrintDate_27", "打印日期：", 0, w * 0.46, w * 0.25},
         {"lOutBase_NoOut_27", "调配单号：", 0, w * 0.72},
         {"lClient_NameOut_27", "购货单位：", 1, 0, w * 0.45}, {"lTiaoPei_Date_27", "调配日期：", 1, w * 0.46, w * 0.25},
         {"lPerOut_DateOut_27", "销售日期：", 1, w * 0.72}, {"lPayMode_27", "付款方式：", 2, 0, w * 0.45}},
        {{"cCode", "%g编码", "", 12, F::Text, false, 0, {}, false, false, code}, wrapped("cName", "品 名", "Material_Name", 22),
         wrapped("cPattern", "规格", "Material_Pattern", 12), wrapped("cCreate_Addr", "生产厂家/产地", "Create_Addr", 16), kUnit, kQty, kPrice,
         kAmount, kBatch, kValid, wrapped("cAuthorize_No", "批准文号", "Authorize_No", 15), kPacks, kQualified,
         wrapped("cWare_No", "货位", "Ware_No", 8)},
        {{"lHandleMan_27", "开票人：", 0, 0, w * 0.19}, {"lSend_27", "发货员：", 0, w * 0.2, w * 0.19}, {"lCheck_Man_27", "复核人：", 0, w * 0.4, w * 0.19},
         {"lPrintMan_27", "打印人：", 0, w * 0.6, w * 0.19}, {"lReceive_27", "收货人：", 0, w * 0.8}});
}

// Prints prices with tax. The amount column must keep the name cTaxAmt, because familySpec sums
// that name for this style.
TBillLayoutSpec style28() {
    const double w = printable(242);
    return familySpec(
        28, {242, 93, 9.8, "243", "销售单"},
        {{"lClient_ID_28", "客户编号：", 0, 0, w * 0.25}, {"lClient_NameOut_28", "购货单位：", 0, w * 0.26, w * 0.45},
         {"lPerOut_DateOut_28", "开票日期：", 0, w * 0.72},
         {"lDept_28", "部门：业务部", 1, 0, w * 0.25}, {"lPost_Addr_28", "地址：", 1, w * 0.26, w * 0.45}, {"lOutBase_NoOut_28", "单据编号：", 1, w * 0.72},
         {"lSellor_28", "业务员：", 2, 0, w * 0.25}, {"lPrintDate_28", "发货日期：", 2, w * 0.72}},
        {{"cCode", "%g编号", "", 12, F::Text, false, 0, {}, false, false, code},
         {"cBasic", "基药", "", 5, F::Text, false, 1, {}, false, false, [](TBillLayout&) { return QStringLiteral("是"); }},
         {"cNames", "通用名称/商品名称/规格", "", 30, F::Text, false, 0, longFrom(30), false, true,
          [](TBillLayout& l) {
              // Both slashes stay even if a part is empty, so the three places can still be told
              // apart.
              return l.rows.text(QStringLiteral("Gen_Name")) + '/' + l.rows.text(QStringLiteral("Material_Name")) + '/' +
                     l.rows.text(QStringLiteral("Material_Pattern"));
          }},
         wrapped("cCreate_Addr", "生产厂家", "Create_Addr", 16), kUnit, kQty,
         {"cTaxPrice", "含税价", "", 11, F::Amt, true, 2, {}, false, false, [](TBillLayout& l) { return FormatAmt(priceWithTax(l)); }},
         {"cTaxAmt", "含税金额", "", 13, F::Amt, true, 2, {}, false, false,
          [](TBillLayout& l) { return FormatAmt(l.rows.number(QStringLiteral("PerOut_Num")) * priceWithTax(l)); }},
         kBatch, {"cValid_Date", "有效期", "Valid_Date", 12}, kPacks, wrapped("cForm", "剂型", "ReagentType_Name", 8)},
        {{"lHandleMan_28", "开票员：", 0, 0, w * 0.24}, {"lKeep_Man_28", "保管员：", 0, w * 0.25, w * 0.24}, {"lCheck_Man_28", "复核员：", 0, w * 0.5, w * 0.24},
         {"lPickup_28", "提货人：", 0, w * 0.75}});
}

// The paper measures are fractions of a millimetre, leaving 219.87 - 21 = 198.87 mm to print on.
// No package column here, so the number is not in the packs test.
TBillLayoutSpec style29() {
    const double w = printable(219.87);
    return familySpec(
        29, {219.87, 82.81, 9.3, "220", "出库单"},
        {{"lClient_NameOut_29", "购货单位：", 0, 0, w * 0.45}, {"lTel_29", "电话：", 0, w * 0.46, w * 0.25}, {"lPerOut_DateOut_29", "发货日期：", 0, w * 0.72},
         {"lPost_Addr_29", "地址：", 1, 0, w * 0.45}, {"llinkMan_Name_29", "联系人：", 1, w * 0.46, w * 0.25}, {"lOutBase_NoOut_29", "单据编号：", 1, w * 0.72},
         {"lCo_Seller_29", "业务员：", 2, 0, w * 0.45}},
        {{"cNo", "序号", "", 6, F::Text, false, 1, {}, false, false, rowNo}, wrapped("cName", "%g名称", "Material_Name", 22),
         wrapped("cPattern", "规格", "Material_Pattern", 12), kUnit, kQty, kPrice, kAmount, wrapped("cCreate_Addr", "厂家", "Create_Addr", 16), kBatch,
         {"cValid_Date", "有效期", "Valid_Date", 12}, wrapped("cAuthorize_No", "批准文号", "Authorize_No", 15),
         wrapped("cCertValidDate", "注册证效期", "CertValidDate", 12)},
        {{"lOutRemark_29", "备注：", 0, 0, w * 0.45}, {"lComTel_29", "公司电话：", 0, w * 0.46},
         {"lKeep_Man_29", "制单人：", 1, 0, w * 0.3}, {"lCheck_Man_29", "审核人：", 1, w * 0.31, w * 0.2}, {"lDeliver_29", "配送人：", 1, w * 0.52, w * 0.2},
         {"lSign_29", "签收人：", 1, w * 0.73}});
}
}  // namespace

const TBillLayoutSpec* OutStyleLayout(int code) {
    // The first call builds all nine styles, whatever code it asks for. Copying a description into
    // the map copies only its name pointers, which is why named() has to keep the characters
    // alive.
    static const std::map<int, TBillLayoutSpec> specs = {
        {21, style21()}, {22, auditorStyle(22)}, {23, auditorStyle(23)}, {24, style24()}, {25, style25()},
        {26, style26()}, {27, style27()},        {28, style28()},        {29, style29()},
    };
    // find() leaves the map untouched for an unknown number. The pointer returned refers to an
    // entry of the static map, so it stays valid until program exit and the caller must not delete
    // it.
    const auto it = specs.find(code);
    return it != specs.end() ? &it->second : nullptr;
}
