// The page-subtotal bills of a stock-in document: 样式五, 样式六, 样式七 and the supplier's sales bill.
#include "layouts/in_bill_layouts.h"

#include "common/value_format.h"
#include "core/sys_para.h"

namespace {
using F = TCellFormat;
using namespace InCells;

// A long text prints small enough for two lines in its cell, and the column keeps that size.
const std::vector<TFontRule> kLong{{17, 7}};

// The layouts below share these columns. One that needs another caption, width or font rule writes
// its own entry but keeps the column name, as InPageSumLayout does with cBatch_No.
const TLayoutColumn kUnit{"cUnit", "单位", "MaterialUnit_Name", 7, F::Text, false, 1};
const TLayoutColumn kQty{"cQty", "数量", "In_Num", 10, F::Qty};
const TLayoutColumn kPrice{"cPrice", "单价", "Unit_Price", 11, F::AmtSep, true};
// Each layout here ties its amount sums to the name "cAmt" and its quantity sums to "cQty", so
// neither column can be renamed or dropped alone.
const TLayoutColumn kAmount{"cAmt", "金额", "In_Amt", 13, F::AmtSep, true};
// File-scope objects in one source file are built from top to bottom, so kLong must stay above the
// columns that use it.
const TLayoutColumn kGoodsName{"cName", "%g名称", "Material_Name", 24, F::Text, false, 0, kLong, true, true};
const TLayoutColumn kPattern{"cPattern", "规格型号", "Material_Pattern", 14, F::Text, false, 0, kLong, true, true};
const TLayoutColumn kMaker{"cCreate_Addr", "生产厂家", "Create_Addr", 20, F::Text, false, 0, kLong, true, true};
const TLayoutColumn kProductBatch{"cBatch_No", "产品批号", "Batch_No", 12, F::Text, false, 0, kLong, true, true};
const TLayoutColumn kValidTo{"cValid_Date", "有效期至", "Valid_Date", 12};
const TLayoutColumn kAuthorizeNo{"cAuthorize_No", "批准文号", "Authorize_No", 16, F::Text, false, 0, kLong, true, true};

// The printable widths of the papers: 220 mm with 5 and 10 mm margins, A4 across with 6 mm
// margins, the supplier's 219.87 mm form with 3 mm margins.
constexpr double kPageSumWidth = 205, kA4AcrossWidth = 285, kSupplierSaleWidth = 213.87;

// Takes the description by value, so a braced list can be passed straight in, and returns it with
// the caption set. That lets a static const layout have a field set that its positional list does
// not reach.
TBillLayoutSpec totalCaptioned(const char* caption, TBillLayoutSpec s) {
    s.totalCaption = caption;
    return s;
}
}  // namespace

const TBillLayoutSpec& InPageSumLayout() {
    // The label positions use this constant, while the spec below states paper and margins again,
    // 220 with 5 and 10. Change both together, or the labels no longer fit the printable width.
    constexpr double w = kPageSumWidth;
    // The second name in each sum is the page's label, the third the document total's: QRLabel17
    // beside lTotalSumNumIn. The remark is placed on row 0 and the signatures on row 1. The goods
    // name has a fixed caption here, where kGoodsName has the "%g" marker.
    static const TBillLayoutSpec spec = totalCaptioned("合计金额", {
        "TRpt_FH2_F", "QuickRep_ZhengHeIn", "入库单", 220, 140, 5, 10, 5, 10, "A4", 9, 6, "lTitleIn",
        {{"lSupplier", "供应商名称：", 0, 0, w * 0.5}, {"lInWare_No", "单据编号：", 0, w * 0.52, w * 0.26}, {"lArrive_No", "到货单单号:", 0, w * 0.79},
         {"lPost_Addr", "供应商地址：", 1, 0, w * 0.5}, {"llinkMan_Name", "联系人：", 1, w * 0.52, w * 0.26}, {"lArrive_Date", "到货单日期:", 1, w * 0.79},
         {"lTel", "联系电话：", 2, 0, w * 0.5}, {"lIn_Date", "开单日期：", 2, w * 0.52, w * 0.26}},
        {
            {"cName", "商品名称", "Material_Name", 24, F::Text, false, 0, kLong, true, true},
            kPattern,
            kUnit, kQty, kPrice, kAmount,
            {"cCreate_Addr", "生产厂家", "Create_Addr", 18, F::Text, false, 0, kLong, true, true},
            {"cBatch_No", "批  号", "Batch_No", 12},
            kValidTo,
        },
        "本页小计",
        {{"cQty", "QRLabel17", "lTotalSumNumIn"}, {"cAmt", "QRLabel18", "lTotalSumAmtIn"}},
        "lInBigAmt",
        Joined({{"lInRemark", "备注：", 0, 0}},
               SignatureQuarters(1, w, {{"lRptManIn", "制单人："}, {"lReview", "复核人："}, {"lSend", "发货人："}, {"lReceive", "收货人(签章)："}})),
        "lTailIn", "lVtx", "QRSysData2", "lInPageCount",
    });
    return spec;
}

const TBillLayoutSpec& InRetailPriceLayout() {
    // 285 mm is 297 less 6 on either side. The document number on row 2 starts at w * 0.72 = 205.2
    // mm to stand under the date, which leaves the middle of that row empty.
    constexpr double w = kA4AcrossWidth;
    // Label names end in "1" here, which keeps them apart from those of the other layouts on the
    // same form, TRpt_FH2_F. totalCaption is not set, unlike in InPageSumLayout.
    static const TBillLayoutSpec spec{
        "TRpt_FH2_F", "QuickRep_A4", "销售入库单", 297, 210, 8, 10, 6, 6, "A4", 10, 6.5, "lTitle1",
        {{"lAttention", "", 0, 0},
         {"lSupplier1", "供货单位：", 1, 0, w * 0.42}, {"lSupplier_ID1", "供货单位编号：", 1, w * 0.43, w * 0.27}, {"lIn_Date1", "开单日期：", 1, w * 0.72},
         {"lBuy_Man1", "采 购 员：", 2, 0, w * 0.42}, {"lInWare_No1", "单据编号：", 2, w * 0.72}},
        {
            kGoodsName,
            kPattern,
            kUnit, kQty, kPrice,
            {"cRetail", "零售价", "Retail_Price", 11, F::AmtSep, true},
            kAmount,
            kMaker,
            kProductBatch,
            kValidTo,
            kAuthorizeNo,
        },
        "本页小计",
        {{"cQty", "QRLabel24", "lTotalSumNumIn1"}, {"cAmt", "QRLabel26", "lTotalSumAmtIn1"}},
        "lInBigAmt1",
        Joined({{"lInRemark1", "备注：", 0, 0, w * 0.5}, {"lPost_Addr1", "地址：", 0, w * 0.52, w * 0.28}, {"lTel1", "电话：", 0, w * 0.81}},
               SignatureQuarters(1, w, {{"lRptMan1", "开票员："}, {"lSend1", "发货员："}, {"lCheck1", "复核员："}, {"lHandle1", "经办人："}})),
        nullptr, "lWWW2", "QRSysData1", "lInPageCount1",
    };
    return spec;
}

const TBillLayoutSpec& InPrePriceLayout() {
    constexpr double w = kA4AcrossWidth;
    // The row number is padded to three digits, so the first row prints 001; three is a minimum
    // width, and row 1000 prints in full. That is why the column has its own function and not
    // RowNumber. With no remark in the footer, the signatures take row 0.
    static const TBillLayoutSpec spec{
        "TRpt_FH2_F", "QuickRepPre_Price", "入库清单", 297, 210, 8, 10, 6, 6, "A4", 10, 6.5, "lTitlep",
        {{"lSupplyCom_Namep", "供应商：", 0, 0, w * 0.42}, {"lIn_Datep", "入库日期：", 0, w * 0.43, w * 0.27},
         {"lInWare_Nop", "入库单号：", 0, w * 0.72}, {"lStorePos_Namep", "入库库名：", 1, 0, w * 0.42}},
        {
            {"cNo", "序号", "", 6, F::Text, false, 1, {}, false, false,
             [](TBillLayout& l) { return QStringLiteral("%1").arg(l.rows.position() + 1, 3, 10, QLatin1Char('0')); }},
            kGoodsName,
            kPattern,
            kUnit, kQty, kPrice, kAmount,
            kMaker,
            kProductBatch,
            kValidTo,
            {"cPrePrice", "预定售价", "", 11, F::AmtSep, true, 2, {}, false, false,
             [](TBillLayout& l) {
                 // The parameter picks the retail or the Pre_JobPrice field for each cell, while
                 // the column caption stays the same for both. The column is not among the sums.
                 return FormatAmtSep(
                     l.rows.value(SysPara.ViewPreRetailPrice.on() ? QStringLiteral("Pre_RetailPrice") : QStringLiteral("Pre_JobPrice")));
             }},
            {"cRemark", "备注", "Row_Remark", 14, F::Text, false, 0, kLong, true, true},
        },
        "本页小计",
        {{"cQty", "lSumNum1", "lSumNum2"}, {"cAmt", "lSumAmt1", "lSumAmt2"}},
        "lBigAmtp",
        SignatureQuarters(0, w, {{"lRptManp", "制单人："}, {"lSendp", "发货人："}, {"lCarryp", "送货人："}, {"lReceivep", "收货人："}}),
        nullptr, nullptr, "QRSysData3", "lInPageCountp",
    };
    return spec;
}

const TBillLayoutSpec& InSupplierSaleLayout() {
    // 213.87 is 219.87 - 3 - 3. The heading label QRLabel89 spans this full width, so a wrong
    // value would shift it as well as the other labels.
    constexpr double w = kSupplierSaleWidth;
    // The title text is empty because the heading is a label of its own on row 0; the other head
    // labels therefore start on row 1. The page caption and both page labels are null, so the sums
    // have only their third name, such as QRLabel61.
    static const TBillLayoutSpec spec{
        "TRpt_FH2_F", "QuickRepSupplierSale", "", 219.87, 106.1, 8, 12, 3, 3, "C22", 9, 6.5, "lTitle1s",
        {{"QRLabel89", "销售单", 0, 0, w, 1},
         {"lSupplier1s", "销往单位：", 1, 0, w * 0.45}, {"lIn_Date1s", "开单日期：", 1, w * 0.46, w * 0.26},
         {"lInWare_No1s", "单据编号：", 1, w * 0.73}},
        {
            kGoodsName,
            {"cCreate_Addr", "产地", "Create_Addr", 18, F::Text, false, 0, kLong, true, true},
            kPattern,
            kUnit, kQty, kPrice, kAmount,
            {"cBatch_No", "批号", "Batch_No", 12},
            {"cValid_Date", "有效期", "Valid_Date", 12},
            kAuthorizeNo,
        },
        nullptr,
        // The total row shows the capitals of the whole document beside the page's own sums.
        {{"cQty", nullptr, "QRLabel61"}, {"cAmt", nullptr, "QRLabel62"}},
        "lInBigAmt1s",
        {{"lRptMan1s", "开票员：", 0, 0, w * 0.3}, {"lOutMan1s", "出库员：", 0, w * 0.31, w * 0.3}, {"lAudit1s", "审核人：", 0, w * 0.62},
         {"lInRemark1s", "声明：凡贵重药品、生物制药、冷藏药品概不退货、开票之日起一个月内凭票退货有效！", 1, 0},
         {"lNotice1s", "另注：本公司所销降价促销产品概不退货！", 2, 0}},
        nullptr, "lWWW2s", "QRSysData4", "lTotalPageCount",
    };
    return spec;
}
