// The sales-out bills that list their lines with the total after the last one, and the sales
// lists: one description each.
#include "layouts/out_list_layouts.h"

#include "common/value_format.h"
#include "core/operator.h"
#include "layouts/out_bill_layouts.h"

namespace {
using F = TCellFormat;

// position() is taken as counting from zero, so the first line of the bill prints 1. No counter is
// kept here, so a line prints the same number however often its cell is asked for.
QString rowNumber(TBillLayout& l) { return QString::number(l.rows.position() + 1); }

// A value of the line's own field, or of the discounted one when the dialog prints discounted prices.
QString agioOr(TBillLayout& l, const char* agio, const char* retail) {
    // With cbPrn_AgioPrice on, the first field name is read, otherwise the second. The delivery
    // list passes Out_UnitPrice or Retail_Price for the price and CurOut_Amt or Sell_Amt for the
    // amount. Both columns ask the same option, so a line does not mix a discounted price with a
    // retail amount.
    const QVariant v = l.rows.value(QString::fromLatin1(l.option("cbPrn_AgioPrice") ? agio : retail));
    // The right is tested when the cell prints, not when the layout is built. The layout is a
    // static that outlives a change of operator, so a test made at build time would freeze the
    // first operator's right.
    return CurOperator.P2 ? FormatAmtSep(v) : QStringLiteral("*");
}

// The signatures under a bill handed over to a carrier.
std::vector<TLayoutText> handOver(const char* maker, double w) {
    // The signatures take row 0 of the foot, so texts joined behind them have to start at row 1.
    // Only the maker's label name differs from form to form; the other three names are fixed.
    return SignatureQuarters(0, w, {{maker, "制单人："}, {"QRLabelSender", "发货人："}, {"QRLabelCarrier", "送货人："}, {"QRLabelReceiver", "收货人："}},
                             0.25);
}

// Name and place of origin, pattern and unit: the two-part cells of the sales lists.
QString nameAndOrigin(TBillLayout& l) {
    // The slash is added without a test, so a line with no place of origin prints its name with a
    // trailing slash.
    return l.rows.text(QStringLiteral("Material_Name")) + '/' + l.rows.text(QStringLiteral("Create_Addr"));
}
// Same rule as the name cell: the slash stays even if one of the two parts is empty.
QString patternAndUnit(TBillLayout& l) {
    return l.rows.text(QStringLiteral("Material_Pattern")) + '/' + l.rows.text(QStringLiteral("MaterialUnit_Name"));
}
// Fixed text for the quality column; it reads nothing from the line.
QString passed(TBillLayout&) { return QStringLiteral("合格"); }

// The total row printed once, after the last line.
TBillLayoutSpec totalAtEnd(TBillLayoutSpec s) {
    // The descriptions given to this helper pass nullptr where a page subtotal caption would stand
    // and nullptr as the first label of each sum, so this caption belongs to the closing total
    // alone. Keep these together: a page caption added to one of them would change the kind of
    // bill.
    s.summaryCaption = "合    计";
    return s;
}
// Takes and returns the description by value, like totalAtEnd, so the two can be nested in either
// order; they set different members.
TBillLayoutSpec titleOfSize(double mm, TBillLayoutSpec s) {
    s.sizes.title = mm;
    return s;
}
// Head and foot positions are fractions of this width. If a form's paper or side margins change,
// this has to change too, or the texts no longer fit: 220 - 5 - 5 = 210.
constexpr double kWidth = 210;        // 220 mm paper, 5 mm margins
// The ticket's counterpart of kWidth: 127 - 3 - 3 = 121.
constexpr double kTicketWidth = 121;  // 127 mm paper, 3 mm margins
}  // namespace

// The column has an empty field name because its callback supplies the text. The callback keeps
// the field pointer, not a copy of the characters, so callers must pass a string that lives as
// long as the layout, such as a literal.
TLayoutColumn OutCells::GuardedPrice(const char* name, const char* caption, const char* field, double width) {
    return {name, caption, "", width, F::Text, true, 2, {}, false, false, [field](TBillLayout& l) {
                // The value is formatted here, which is why the column itself is declared as Text:
                // a second numeric format could not deal with the asterisk.
                return CurOperator.P2 ? FormatAmtSep(l.rows.value(QString::fromLatin1(field))) : QStringLiteral("*");
            }};
}

// The description is built on the first call and the same object is returned afterwards. Being
// local, it is not built at program start by itself, which matters because OutCells::Unit and
// OutCells::Qty are defined in another source file and must be initialised before they are copied.
const TBillLayoutSpec& OutDeliveryListLayout() {
    // One rule for the long texts of this bill, a threshold of 35 with size 10, shared by the name
    // and the remark.
    static const std::vector<TFontRule> longText{{35, 10}};
    // The initialiser is positional, so a value left out or swapped moves into the neighbouring
    // member. Head texts give row, left edge and width: the bill number starts at 0.28 × 210 =
    // 58.8 mm, just after the date, which ends at 56.7 mm.
    static const TBillLayoutSpec spec = totalAtEnd({
        "TQROut_F", "QRaOutMemo", "送  货  清  单", 220, 140, 5, 10, 5, 5, "C22", 11, 6, "lTitle",
        {{"lClient_Name", "客户名称：", 0, 0, kWidth * 0.55}, {"lReport_Head", "", 0, kWidth * 0.56},
         {"lPerOut_Date", "出库日期：", 1, 0, kWidth * 0.27}, {"lOutBase_No", "出库单号：", 1, kWidth * 0.28, kWidth * 0.27},
         {"lService_Tel", "服务专线：", 1, kWidth * 0.56}, {"lInvoice_No", "票据号：", 2, 0, kWidth * 0.55}},
        {
            {"cNo", "序号", "", 6, F::Text, false, 1, {}, false, false, rowNumber},
            {"cName", "%g名称", "Material_Name", 34, F::Text, false, 0, longText, false, true},
            OutCells::Unit,
            OutCells::Qty,
            {"cPrice", "零售单价", "", 12, F::Text, true, 2, {}, false, false,
             [](TBillLayout& l) { return agioOr(l, "Out_UnitPrice", "Retail_Price"); }},
            {"cAmt", "零售小计", "", 13, F::Text, true, 2, {}, false, false,
             [](TBillLayout& l) { return agioOr(l, "CurOut_Amt", "Sell_Amt"); }},
            {"cRemark", "备    注", "Row_Remark", 20, F::Text, false, 0, longText, false, true},
        },
        nullptr,
        {{"cQty", nullptr, "lSumNum"}, {"cAmt", nullptr, "lSumAmt"}},
        "lBigAmt",
        handOver("lRptManOut", kWidth),
        nullptr, "lWWWO1", "QRSysData1", nullptr,
    });
    return spec;
}

const TBillLayoutSpec& OutOriginBillLayout() {
    // Sums find their column by name, so "cQty" and "cAmt" must match the names in the column
    // list; the second value is the label that receives the total. Address and telephone are
    // joined at foot row 1, below the signatures in row 0. Font rules run from the longest
    // threshold down, as in {27, 9} before {21, 10}.
    static const TBillLayoutSpec spec = totalAtEnd({
        "TQROut_F", "QuickRepOut2", "出　库　单", 220, 140, 5, 1, 5, 5, "C22", 11, 6, "lTitleOut2",
        {{"lFix_No1", "委托单号：", 0, 0, kWidth * 0.27}, {"lCar_Type1", "车型：", 0, kWidth * 0.28, kWidth * 0.2},
         {"lCar_No1", "车牌号：", 0, kWidth * 0.49, kWidth * 0.2}, {"lTel_2Addr", "客户电话：", 0, kWidth * 0.7},
         {"lClient_NameOut2", "客户名称：", 1, 0, kWidth * 0.48}, {"lPerOut_DateOut2", "出库日期：", 1, kWidth * 0.49, kWidth * 0.24},
         {"lOutBase_NoOut2", "出库单号：", 1, kWidth * 0.74}},
        {
            {"cCode", "%g号", "", 12, F::Text, false, 0, {}, false, false, OutCells::GoodsCode},
            {"cName", "%g名称", "Material_Name", 26, F::Text, false, 0, {{27, 9}, {21, 10}}},
            {"cPattern", "规格", "Material_Pattern", 15, F::Text, false, 0, {{18, 9}, {14, 10}}},
            OutCells::Unit,
            {"cCreate_Addr", "产地", "Create_Addr", 14, F::Text, false, 0, {{18, 9}, {11, 10}}},
            OutCells::Qty,
            OutCells::Price,
            {"cAmt", "金额合计", "CurOut_Amt", 13, F::AmtSep, true},
            {"cRemark", "备注", "Row_Remark", 13, F::Text, false, 0, {{11, 10}}},
        },
        nullptr,
        {{"cQty", nullptr, "lSumNum"}, {"cAmt", nullptr, "lSumAmt"}},
        "QRLabel39",
        Joined(handOver("lRptManOut2", kWidth), {{"lAddrOut2", "地址：", 1, 0, kWidth * 0.5}, {"lTelOut2", "电话：", 1, kWidth * 0.5}}),
        "lTail2", "lWWWO2", "QRSysData1", nullptr,
    });
    return spec;
}

const TBillLayoutSpec& OutTicketLayout() {
    constexpr double w = kTicketWidth;
    // The ticket has no head texts; date and service telephone stand in the foot instead, one row
    // each. Price and amount go through GuardedPrice, so they turn into asterisks with the
    // operator's right, while the quantity prints for everyone.
    static const TBillLayoutSpec spec = titleOfSize(8, totalAtEnd({
        "TRptStat6_F", "QRaOutMemo", "", 127, 297, 5, 5, 3, 3, "", 9, 5, "lTitle",
        {},
        {
            {"cName", "商品名称", "Material_Name", 30, F::Text, false, 0, {{39, 7}, {29, 9}}},
            {"cUnit", "单位", "MaterialUnit_Name", 9, F::Text, false, 1},
            {"cPattern", "规格型号", "Material_Pattern", 20, F::Text, false, 0, {{19, 7}, {14, 8}, {13, 9}}},
            {"cQty", "数量", "PerOut_Num", 12, F::Qty},
            OutCells::GuardedPrice("cPrice", "单价", "Out_UnitPrice", 14),
            OutCells::GuardedPrice("cAmt", "金额", "CurOut_Amt", 16),
        },
        nullptr,
        {{"cQty", nullptr, "QRExpr6"}, {"cAmt", nullptr, "QRExpr7"}},
        nullptr,
        {{"lRptManOut", "制单人：", 0, 0, w * 0.5}, {"lPerOut_Date", "日期：", 1, 0}, {"lService_Tel", "服务专线：", 2, 0}},
        nullptr, "lWWW1", nullptr, nullptr,
    }));
    return spec;
}

const TBillLayoutSpec& OutDebtBillLayout() {
    // In foot row 2 each amount is followed by its own 元 label, placed where the amount's box
    // ends: the receivable takes 0 to 42 mm, its 元 42 to 50.4 mm, and the received amount starts
    // at 52.5 mm. Moving or widening one amount means moving its 元 and the texts to its right.
    static const TBillLayoutSpec spec = totalAtEnd({
        "TRptStat6_F", "QuickRepOut2", "出　库　单", 220, 140, 5, 10, 5, 5, "C22", 11, 6, "lTitleOut2",
        {{"lClient_NameOut2", "客户名称：", 0, 0, kWidth * 0.48}, {"lPerOut_DateOut2", "开单日期：", 0, kWidth * 0.49, kWidth * 0.24},
         {"lOutBase_NoOut2", "出库单号：", 0, kWidth * 0.74},
         {"lClientAddr", "客户地址:", 1, 0, kWidth * 0.6}, {"lClientTel", "客户电话:", 1, kWidth * 0.6}},
        {
            {"cCode", "%g号", "", 12, F::Text, false, 0, {{10, 9}}, true, false, OutCells::GoodsCode},
            {"cName", "%g名称", "Material_Name", 26, F::Text, false, 0, {{33, 9}, {29, 10}}},
            {"cPattern", "规格", "Material_Pattern", 15, F::Text, false, 0, {{27, 9}, {19, 10}}},
            OutCells::Unit,
            OutCells::Qty,
            OutCells::Price,
            {"cAmt", "金额合计", "CurOut_Amt", 13, F::AmtSep, true},
            {"cWare_No", "货位", "Ware_No", 9},
            {"cRemark", "备注", "Row_Remark", 14, F::Text, false, 0, {{25, 9}, {22, 10}}},
        },
        nullptr,
        {{"cQty", nullptr, "lSumNum"}, {"cAmt", nullptr, "lSumAmt"}},
        nullptr,
        Joined(handOver("lRptManOut2", kWidth),
               {{"lOutRemark", "说明：", 1, 0, kWidth * 0.6}, {"lAmtMode_Name", "付款方式：", 1, kWidth * 0.6},
                {"lOShould_Amt", "应收金额：", 2, 0, kWidth * 0.2}, {"QRLabelYuan1", "元", 2, kWidth * 0.2, kWidth * 0.04},
                {"lOReal_Amt", "实收金额：", 2, kWidth * 0.25, kWidth * 0.2}, {"QRLabelYuan2", "元", 2, kWidth * 0.45, kWidth * 0.04},
                {"QRLabel2", "欠款金额：", 2, kWidth * 0.5, kWidth * 0.2}, {"QRLabelYuan3", "元", 2, kWidth * 0.7, kWidth * 0.04},
                {"QRLabelDebtor", "欠款人：", 2, kWidth * 0.75}}),
        "lTailSHD", "lWWWO3", "QRSysData1", nullptr,
    });
    return spec;
}

namespace {
// Builds both sales lists from one skeleton. The flag picks the columns, the label names and the
// form they belong to, so every label that differs has to be chosen by the same flag; a mixed set
// would name labels of two different forms.
TBillLayoutSpec saleListSpec(bool validDates) {
    // 220 mm paper less side margins of 5 and 10 mm, so kWidth does not apply here.
    const double w = 205;
    std::vector<TLayoutColumn> columns;
    // The goods code is left out of the list with validity dates, which needs the room for three
    // columns at its right end.
    if (!validDates) columns.push_back({"cCode", "%g编码", "Material_ID", 14});
    columns.push_back({"cName", "%g名称/产地/生产厂家", "", 36, F::Text, false, 0, validDates ? std::vector<TFontRule>{{13, 7}} : std::vector<TFontRule>{},
                       false, true, nameAndOrigin});
    columns.push_back({"cPattern", "规格/单位", "", 18, F::Text, false, 0, {}, false, true, patternAndUnit});
    columns.push_back({"cQty", "数量", "PerOut_Num", 10, F::Qty, false, validDates ? 1 : 2});
    columns.push_back({"cPrice", "供应价", "Out_UnitPrice", 11, F::AmtSep, true});
    columns.push_back({"cAmt", "金额", "CurOut_Amt", 13, F::AmtSep, true});
    // Batch number is in both lists but under different captions. The dated list adds validity and
    // approval number, the plain one the fixed quality text.
    if (validDates) {
        columns.push_back({"cBatch_No", "批号", "Batch_No", 13});
        columns.push_back({"cValid_Date", "有效期", "Valid_Date", 12});
        columns.push_back({"cAuthorize_No", "批准文号", "Authorize_No", 16, F::Text, false, 0, {}, false, true});
    } else {
        columns.push_back({"cBatch_No", "生产批号", "Batch_No", 13});
        columns.push_back({"cPass", "质量状况", "", 10, F::Text, false, 1, {}, false, false, passed});
    }
    // Label for the page's amount, which this form shows in its head rather than under the lines.
    const char* sub = validDates ? "lSumSmallAmt_20" : "lSumSmallAmt_15";
    // The head amount and the foot amount line up: the caption in the head runs from 106.6 mm for
    // 20.5 mm, the one in the foot from 102.5 mm for 24.6 mm, and both end at 127.1 mm, which is
    // 0.62 × 205. The quantity sum has no label of its own, and the signatures use foot row 1
    // because the amount holds row 0.
    TBillLayoutSpec s{
        validDates ? "TRpt_OutNew_F" : "TRptStatRetire_F", validDates ? "QuickRepOut_20" : "QuickRepSaleList", "出库单", 220, 140, 5, 10, 5,
        10, "24×14cm", validDates ? 11.0 : 10.0, 6.1, "lTitleOut",
        {{"lPost_Addr_C", "地址：", 0, 0, w * 0.5}, {"lPerOut_DateOut", "日期：", 0, w * 0.52, w * 0.26}, {"QRSysData3", "页：", 0, w * 0.8},
         {"lTel_C", "电话：", 1, 0, w * 0.5}, {"QRLabel43", "小计:", 1, w * 0.52, w * 0.1}, {sub, "", 1, w * 0.62, w * 0.2},
         {"lClient_NameOut", "购货单位：", 2, 0, w * 0.5}, {"lOutBase_NoOut", "清单编号：", 2, w * 0.52}},
        std::move(columns),
        nullptr,
        {{"cQty", nullptr, nullptr}, {"cAmt", nullptr, validDates ? "lTotalOutAmt_20" : "lTotalSumAmtOut"}},
        nullptr,
        Joined({{"QRLabel47", "总计:", 0, w * 0.5, w * 0.12}, {validDates ? "lAllSumAmtOut_20" : "lAllSumAmtOut", "", 0, w * 0.62, w * 0.3}},
               SignatureQuarters(1, w, {{"lRptManOut", "开单人："}, {"QRLabelSender", "发货人："}, {"lCo_Seller", "复核人："}, {"lHandleMan3", "提货人："}})),
        "lTail2", validDates ? nullptr : "lWWW1", nullptr, nullptr,
    };
    s.totalCaption = "合计:";
    s.plainFillers = true;
    return s;
}
}  // namespace

// Both variants are built on the first call, whichever is asked for. The returned reference stays
// valid until program exit, so callers need no copy.
const TBillLayoutSpec& OutSaleListLayout(bool validDates) {
    static const TBillLayoutSpec list = saleListSpec(false), validList = saleListSpec(true);
    return validDates ? validList : list;
}
