// The outbound list with shipping mode and the sales delivery note: one description with the
// texts each adds.
#include "layouts/shipping_list_layouts.h"

#include "common/value_format.h"
#include "core/gbk_text.h"

namespace {
using F = TCellFormat;

// A long name prints the pattern smaller, a long pattern the quantity, from that line on.
QString pattern(TBillLayout& l) {
    // GBK counts a Chinese character as two, so the limit of 20 is ten of them; a name of eleven
    // counts 22 and shrinks the pattern. The size is changed through the column name, which must
    // stay cPattern.
    if (GbkLength(l.rows.text(QStringLiteral("Material_Name"))) > 20) l.at(QStringLiteral("cPattern")).size = 10;
    return l.rows.text(QStringLiteral("Material_Pattern"));
}
QString quantity(TBillLayout& l) {
    // Tests the pattern, not the quantity: eight Chinese characters count 16 and still pass, nine
    // shrink cQty.
    if (GbkLength(l.rows.text(QStringLiteral("Material_Pattern"))) > 16) l.at(QStringLiteral("cQty")).size = 10;
    return FormatQty(l.rows.value(QStringLiteral("PerOut_Num")));
}

enum class TList { Shipping, ShippingA4, Delivery };

TBillLayoutSpec listSpec(TList kind) {
    const bool a4 = kind == TList::ShippingA4, shipping = kind != TList::Delivery;
    const double width = 210, left = a4 ? 1 : 5, right = a4 ? 2 : 5, w = width - left - right;
    // Positions are fractions of the printable width, so one description fits both margins: it is
    // 200 on the half sheet and 207 on A4, which puts x(.25) at 50 or 51.75.
    auto x = [w](double fraction) { return w * fraction; };
    std::vector<TLayoutText> head{
        {"lOStorePos_Name", "仓库：", 0, 0, x(.25)},
        {"lPerOut_DateOut2", "出库日期：", 0, x(.25), x(.25)},
        {"lOutBase_NoOut2", "出库单号：", 0, x(.5), x(.28)},
        {"lCo_Seller", "", 0, x(.78)},
        {"QRLabelBuyer1", "购货", 1, 0, x(.06), 1},
        {"QRLabelBuyer2", "单位", 2, 0, x(.06), 1},
        {"QRLabelClientName", "名 称", 1, x(.06), x(.09)},
        {"lClient_NameOut2", "", 1, x(.15), x(.46)},
        {"QRLabelClientAddr", "地址/ 电话", 2, x(.06), x(.09)},
        {"lClient_Postaddr", "", 2, x(.15), x(.28)},
        {"lClient_Tel", "", 2, x(.43), x(.18)},
        {"lMobile", "手机号：", 3, x(.15), x(.28)},
        {"QRLabelFax", "传真", 3, x(.43), x(.05)},
        {"lClientFax", "", 3, x(.48), x(.13)},
    };
    // Both variants start their right-hand block at .62, just past the buyer's name, which ends at
    // .15 + .46 = .61.
    if (shipping) {
        for (const TLayoutText& t : std::vector<TLayoutText>{
                 {"QRLabelReceiver", "收货人", 1, x(.62), x(.08)}, {"lReceive_Man", "", 1, x(.7)},
                 {"QRLabelInvoice", "票据号", 2, x(.62), x(.08)}, {"lInvoice_No", "", 2, x(.7)},
                 {"QRLabelAim", "目的地", 3, x(.62), x(.08)},     {"lAim_Addr", "", 3, x(.7)}})
            head.push_back(t);
    } else {
        for (const TLayoutText& t : std::vector<TLayoutText>{
                 {"QRLabelAmtMode", "结算方式", 1, x(.62), x(.09)}, {"lAmtMode_Name", "", 1, x(.71)},
                 {"QRLabelReceiver", "负责人", 2, x(.62), x(.09)},  {"lReceive_Man", "", 2, x(.71)}})
            head.push_back(t);
    }
    // The seller's block, then the signatures; the shipping list puts the amount in capitals,
    // the contract number and the remark above them.
    const int s = shipping ? 2 : 0;
    std::vector<TLayoutText> foot{
        {"QRLabelSeller1", "销货", s, 0, x(.06), 1},
        {"QRLabelSeller2", "单位", s + 1, 0, x(.06), 1},
        {"QRLabelComName", "名 称", s, x(.06), x(.09)},
        {"lComUnit_Name", "", s, x(.15), x(.46)},
        {"QRLabelComAddr", "地址/ 电话", s + 1, x(.06), x(.09)},
        {"lPost_Addr", "", s + 1, x(.15), x(.24)},
        {"lTelOut2", "", s + 1, x(.39), x(.22)},
        {"QRLabelArrive", "到货日期", s, x(.62), x(.1)},
        {"QRLabelConfirm", shipping ? "收货后客户确认 无异议签字回传" : "收货后客户 确认签字", s + 1, x(.62)},
        {"lRptManOut2", "制单人：", s + 2, 0, x(.25)},
        {"QRLabelAuditor", "审核人：", s + 2, x(.25), x(.2)},
    };
    if (shipping) {
        for (const TLayoutText& t : std::vector<TLayoutText>{
                 {"QRLabelCapitals", "价税合计", 0, 0, x(.1)},    {"lOutBigAmt", "", 0, x(.1), x(.51)},
                 {"QRLabelPact", "合同号", 0, x(.62), x(.08)},    {"lPact_No1", "", 0, x(.7)},
                 {"QRLabelRemark", "备注", 1, 0, x(.1)},          {"lOutRemark", "", 1, x(.1), x(.51)},
                 {"QRLabelFaxSent", "传真是否发送： 是   否", 1, x(.62)},
                 {"QRLabelTraffic", "货运方式：", 4, x(.45), x(.1)}, {"lTrafficMode_Name", "", 4, x(.55), x(.2)},
                 {"QRLabelSender", "发货人：", 4, x(.75)}})
            foot.push_back(t);
    } else {
        foot.push_back({"QRLabelSender", "发货人：", 2, x(.45)});
    }
    // Row height is chosen in pixels and handed to the spec in millimetres.
    const double rowPx = a4 ? 24 : 25;
    // The values are positional, so a null has to hold the place of a text that a variant lacks.
    // The delivery note passes lOutBigAmt here; the shipping list passes null, because its foot
    // already holds a label of that name. Pattern and quantity have an empty field, as their
    // functions supply the text.
    TBillLayoutSpec spec{
        shipping ? "TQRPact_F" : "TRpt_OutNew_F", shipping ? "QuickRepHYFS" : "QuickRepXSSHD", shipping ? "出库清单" : "销售送货单",
        width, a4 ? 297.0 : 140.0, 5, 10, left, right, a4 ? "A4" : "C22", 11, rowPx / kPixelsPerMm, "lTitleOut2",
        std::move(head),
        {
            {"cName", "%g名称", "Material_Name", 30},
            {"cPattern", "规格", "", 18, F::Text, false, 0, {}, false, false, pattern},
            {"cUnit", "单位", "MaterialUnit_Name", 8, F::Text, false, 1},
            {"cQty", "数量", "", 11, F::Qty, false, 2, {}, false, false, quantity},
            {"cPrice", "单价", "Out_UnitPrice", 12, F::AmtSep, true},
            {"cAmt", "金额合计", "CurOut_Amt", 14, F::AmtSep, true},
            {"cRemark", "备注", "Row_Remark", 16, F::Text, false, 0, {{0, 10}}},
        },
        nullptr,
        {{"cQty", nullptr, "lTotalSumNumOut"}, {"cAmt", nullptr, "lTotalSumAmtOut"}},
        shipping ? nullptr : "lOutBigAmt",
        std::move(foot),
        shipping ? nullptr : "lTailSHD", "lWWW1", "QRSysData2", "lOutPageCount",
    };
    spec.totalCaption = "合    计";
    spec.sizes = {9, 5.5, 7, 5.5, 5, 8, 4.5};
    return spec;
}
}  // namespace

const TBillLayoutSpec& TShippingListLayouts::QuickRepHYFS(bool a4) {
    // Both papers are built on the first call, whichever is asked for, and the argument then only
    // picks one.
    static const TBillLayoutSpec half = listSpec(TList::Shipping), whole = listSpec(TList::ShippingA4);
    return a4 ? whole : half;
}

const TBillLayoutSpec& TShippingListLayouts::QuickRepXSSHD() {
    static const TBillLayoutSpec spec = listSpec(TList::Delivery);
    return spec;
}
