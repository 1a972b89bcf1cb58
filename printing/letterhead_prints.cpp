// The price list of a quotation and the purchase order, printed straight from their windows
// under the own unit's letterhead and always previewed.
#include "common/button_edit.h"
#include "common/value_format.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "layouts/letterhead_layouts.h"
#include "layouts/out_bill_layouts.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "printing/preview.h"
#include "printing/print_services.h"
#include "printing/sales_out_lists.h"

#include <QLineEdit>
#include <QRadioButton>
#include <memory>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// "前缀：" + a looked-up value into a label.
void lookedUp(TBillLayout& l, const char* name, const char* prefix, const QHash<QString, QString>& row, const char* field) {
    // The row has upper-case keys, so "Post_Addr" is looked up as "POST_ADDR". A missing field
    // leaves the prefix alone in the label.
    l.setText(QString::fromLatin1(name), u(prefix) + row.value(QString::fromLatin1(field).toUpper()));
}

// The names of the labels that take the unit's lines; each layout numbers its own, such as lTel,
// lTel1 or lTel2. They are filled by position, so the order here is the order in every call.
struct TUnitLines {
    const char *addr, *post, *tel, *fax, *mail, *web;
};

// The row must carry the six fields named here; ownUnit selects them, so a line added here needs
// its column there.
void unitLines(TBillLayout& l, const QHash<QString, QString>& unit, const TUnitLines& n) {
    lookedUp(l, n.addr, "地址：", unit, "Post_Addr");
    lookedUp(l, n.post, "邮编：", unit, "PostNo");
    lookedUp(l, n.tel, "电话：", unit, "Tel");
    lookedUp(l, n.fax, "传真：", unit, "Fax");
    lookedUp(l, n.mail, "E_Mail： ", unit, "E_Mail");
    lookedUp(l, n.web, "网址： ", unit, "Web_Addr");
}

// "To： " + the client's fax and "  " + the contact person + "  收" under the letterhead.
void addressee(TBillLayout& l, const char* faxName, const char* linkManName) {
    // The client comes from the first row, so the rows must be open before this is called. Without
    // rows the lookup runs with an empty client number.
    const QString client = l.rows.count() ? l.rows.text(0, QStringLiteral("Client_ID2")) : QString();
    const auto row = LookupRow(QStringLiteral("select Fax,linkMan_Name from aClient where ComUnit_ID=? and Client_ID=?"), {DBVarObj->CurComUnitID, client});
    lookedUp(l, faxName, "To： ", row, "Fax");
    l.setText(QString::fromLatin1(linkManName), u("  ") + row.value(QStringLiteral("LINKMAN_NAME")) + u("  收"));
}

QString dialogTitle() { return BeginPrint_F ? BeginPrint_F->eTitleOut->text() : QString(); }

QHash<QString, QString> ownUnit() {
    return LookupRow(QStringLiteral("select ComUnit_Name,Tel,Post_Addr,PostNo,Fax,E_Mail,Web_Addr from cComUnit where ComUnit_ID=?"),
                     {DBVarObj->CurComUnitID});
}

// The totals and the unit's lines print once after the last line; the preview keeps the
// layout's paper and margins.
void preview(TBillLayout& l, const QString& qtyField, const QString& amtField) {
    // The steps depend on each other: the footer becomes the summary, the sums are made, and only
    // then is the amount in words read back and given its prefix. Calling this twice on one layout
    // would add the prefix twice. A layout without a capitals label, or one with hidden prices,
    // skips that step.
    l.report.pageFooterAsSummary();
    l.sumOutPages(qtyField, amtField);
    if (const char* capitals = l.spec().capitalsName; capitals && !l.nonePrice)
        l.setText(QString::fromLatin1(capitals), u("大写合计：") + l.at(QString::fromLatin1(capitals)).text);
    // The report takes its title from the title label, so the caller sets that label first.
    l.report.title = l.at(QString::fromLatin1(l.spec().titleName)).text;
    PreviewBill(l.report, QString());
}
}  // namespace

// Needs the right "BV". The price rule is set on the layout before the rows are opened, and the
// labels are filled after that because they draw on the rows.
void PrintPriceList(const QString& sql, const QString& number) {
    if (!DBVarObj->CheckPower(QStringLiteral("BV"))) return;
    // An operator who may not see retail prices prints none.
    // The print's own setting: the next print does not inherit it.
    TBillLayout l(TQROut3_F::QuickRepOutPrice(), SysPara.GoodsTitle);
    l.nonePrice = !CurOperator.P2;
    const QString unit = DBVarObj->CurComUnitID;
    // The conditions are added to the caller's text, so it must end inside a where clause. It can
    // hold no placeholder of its own, because only number and unit are passed, in that order.
    if (!OpenBillRows(l, {sql + QStringLiteral(" and Price_No=? and ComUnit_ID=? order by RowNo"), {number, unit}})) return;
    HeadTexts(l, {{"lClientName", "客户名称：", "Client_Name"}, {"lPrice_Date", "报价日期：", "Price_Date"}, {"lPrice_No", "报价单号：", "Price_No"}});
    l.setText(QStringLiteral("lTitleOut21"), DBVarObj->CurComUnitName + u("价目表"));
    unitLines(l, ownUnit(), {"lPost_Addr1", "lPostNo1", "lTel1", "lFax11", "lE_Mail1", "lWeb_Addr1"});
    addressee(l, "lClientFax2", "llinkMan_Name2");
    preview(l, QStringLiteral("Price_Num"), QStringLiteral("CurOut_Amt"));
}

// Like PrintPriceList, but with the right "BS" and the operator's purchase price right, and the
// caller's statement may have placeholders of its own.
void PrintInDent(const QString& sql, const QString& number, const QVariantList& values) {
    if (!DBVarObj->CheckPower(QStringLiteral("BS"))) return;
    // An operator who may not see purchase prices prints none.
    TBillLayout l(TQROut3_F::QuickRepaIndent(), SysPara.GoodsTitle);
    l.nonePrice = !CurOperator.P1;
    const QString unit = DBVarObj->CurComUnitID;
    // Placeholders are filled from left to right: the caller's values come first, then the number
    // and the unit that the added conditions ask for.
    if (!OpenBillRows(l, {sql + QStringLiteral(" and InDent_No=? and ComUnit_ID=? order by RowNo"), values + QVariantList{number, unit}}))
        return;
    HeadTexts(l, {{"lSupplierCom", "供货单位：", "SupplierCom_Name"}, {"lDeliver_Date", "交货日期：", "Deliver_Date"},
                  {"lInDent_No", "订单号：", "InDent_No"}, {"lInput_Man", "制单人：", "Input_Man"}, {"lHandle_Man", "经手人：", "Handle_Man"}});
    // Read once and used twice, for the ordering unit's name and for its address lines.
    const auto own = ownUnit();
    lookedUp(l, "lComUnit_Name2", "订货单位：", own, "ComUnit_Name");
    unitLines(l, own, {"lPost_Addr2", "lPostNo2", "lTel2", "lFax12", "lE_Mail2", "lWeb_Addr2"});
    // The code column by the unit's choice: own numbers, the maker's codes, or the goods codes.
    const QString choice = SysPara.IndentPrnNo.trimmed();
    // "2" prints SelfDef_No under 自设编号 and "3" prints Factory_Code under 原厂编号; any other setting
    // leaves the column as the layout has it. Heading and field are switched together, so the
    // numbers always match their title.
    if (choice == QLatin1String("2") || choice == QLatin1String("3")) {
        l.setText(QStringLiteral("cCodeTitle"), choice == QLatin1String("2") ? u("自设编号") : u("原厂编号"));
        l.lookups.insert(QString::fromLatin1(TQROut3_F::CodeField), choice == QLatin1String("2") ? u("SelfDef_No") : u("Factory_Code"));
    }
    preview(l, QStringLiteral("In_Num"), QStringLiteral("In_Amt"));
}

namespace {
// The columns that are not summed must be the same in both texts. Client_ID2 prints in no label
// set here but is needed by addressee to find the client.
const TOutBillStyle kPriceList{
    " select min(RowNo) as RowNo,oBizType_ID,Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Create_Addr,"
    "Client_ID2,Client_Name,PerOut_Date,StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,"
    "sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,sum(CurOut_Amt) as CurOut_Amt",
    ") group by oBizType_ID,Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Create_Addr,Out_UnitPrice,"
    "Client_ID2,Client_Name,PerOut_Date,StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark",
    {}, 0};
// The goods categories are printed as a column of their own.
const TOutBillStyle kSupplySheet{
    " select min(RowNo) as RowNo,Material_ID,SelfDef_No,MaterialBigType_Name,Material_Name,MaterialUnit_Name,Material_Pattern,"
    "Client_ID2,Client_Name,PerOut_Date,StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,"
    "sum(PerOut_Num) as PerOut_Num,Traffic_Fee,Chk_Man,Acc_Man,Keep_Man,Out_Name,Retail_Price,FitPrice,sum(Sell_Amt) as Sell_Amt",
    ") group by Material_ID,SelfDef_No,MaterialBigType_Name,Material_Name,MaterialUnit_Name,Material_Pattern,Retail_Price,FitPrice,"
    "Traffic_Fee,Chk_Man,Acc_Man,Keep_Man,Out_Name,Client_ID2,Client_Name,PerOut_Date,StorePos_Name,OutBase_No,OutRemark,"
    "TrafficMode_Name,Co_Seller,Row_Remark",
    {}, 0};
}  // namespace

// A null layout means that nothing was opened, and the print ends without a further message.
// "order by 1" sorts by min(RowNo), the first column of kPriceList, which keeps the goods in the
// order of the document.
void PrintOutPriceList(const QString& billNo) {
    const std::unique_ptr<TBillLayout> opened = OpenOutBill(TRpt_OutNew_F::QuickRepOutPrice(), kPriceList, {billNo}, QStringLiteral(" order by 1 "));
    if (!opened) return;
    TBillLayout& l = *opened;
    HeadTexts(l, {{"lClientName", "客户名称：", "Client_Name"}, {"lPrice_Date", "出库日期：", "PerOut_Date"}, {"lPrice_No", "出库单号：", "OutBase_No"}});
    if (SysPara.PrnSelfDefNo.on()) l.setText(QStringLiteral("cCodeTitle"), u("编  号"));
    AddBillLogo(l);
    unitLines(l, ownUnit(), {"lPost_Addr1", "lPostNo1", "lTel1", "lFax11", "lE_Mail1", "lWeb_Addr1"});
    l.setText(QStringLiteral("lTitleOut21"), dialogTitle());
    addressee(l, "lClientFax2", "llinkMan_Name2");
    l.report.pageFooterAsSummary();
    l.sumOutPages();
    // The prefix goes before a text already in the label, so this has to follow sumOutPages. With
    // hidden prices the label is left alone, or the prefix would print without an amount.
    if (!l.nonePrice) l.at(QStringLiteral("lBigAmt")).text.prepend(u("大写合计："));
    OutputBill(l);
}

// The delivery sheet with freight, discount and bank text. It is filled in three stages: the
// labels from the first row and the unit, then the paging and the page sums, and last the grand
// total, which is worked out here from all rows.
void PrintOutSupplySheet(const QString& subTitle, const QString& billNo, const QString& bankText) {
    const std::unique_ptr<TBillLayout> opened = OpenOutBill(TQROut3_F::QuickRepOut2(), kSupplySheet, {billNo}, QStringLiteral(" order by 1 "));
    if (!opened) return;
    TBillLayout& l = *opened;
    l.setText(QStringLiteral("lTitel"), subTitle);
    HeadTexts(l, {{"lClient_NameOut2", "客户名称：", "Client_Name"}, {"lPerOut_DateOut2", "出库日期：", "PerOut_Date"},
                  {"lOutBase_NoOut2", "出库单号：", "OutBase_No"}, {"lTrafficMode_Name", "运输方式：", "TrafficMode_Name"},
                  {"lRemark", "", "OutRemark"}, {"lChk_Man", "质检员：", "Chk_Man"}, {"lAcc_Man", "会计：", "Acc_Man"},
                  {"lKeep_Man", "保管员：", "Keep_Man"}, {"lOut_Name", "经手人：", "Out_Name"}});
    l.at(QStringLiteral("lTrafficMode_Name")).bold = true;
    // The freight prints even where prices are hidden.
    l.setText(QStringLiteral("lTraffic_Fee"), l.rows.count() ? FormatAmtSep(l.rows.value(0, QStringLiteral("Traffic_Fee"))) : QString());
    l.setText(QStringLiteral("QRRichText1"), bankText);
    if (SysPara.PrnSelfDefNo.on()) l.setText(QStringLiteral("cCodeTitle"), u("编  号"));
    AddBillLogo(l);
    const auto own = ownUnit();
    l.setText(QStringLiteral("lTitleOut2"), TitleWithUnit(dialogTitle()));
    unitLines(l, own, {"lPost_Addr", "lPostNo", "lTel", "lFax1", "lE_Mail", "lWeb_Addr"});
    lookedUp(l, "lFax", "    From： ", own, "Fax");
    addressee(l, "lClientFax", "llinkMan_Name");
    // The charges, the signatures and the account print once, after the last line.
    if (BeginPrint_F && BeginPrint_F->cbLinkPage->isChecked()) PageBill(l, {}, 0, 0);
    l.report.pageFooterAsSummary();
    // The fields are named because kSupplySheet sums Sell_Amt and selects no CurOut_Amt.
    l.sumOutPages(QStringLiteral("PerOut_Num"), QStringLiteral("Sell_Amt"));
    // Hidden prices blank the discount and the total, while the freight label set above stays.
    if (l.nonePrice) {
        l.setText(QStringLiteral("lFitPrice"), QString());
        l.setText(QStringLiteral("lSum"), QString());
    } else {
        // Discount and retail amount add up over the rows, but the freight is only taken over, so
        // the last row's value counts once. Rows of 100 and 50 with FitPrice 5 and 3 and a freight
        // of 20 give 150 + 20 - 8 = 162.
        double discount = 0, retail = 0, freight = 0;
        for (int r = 0; r < l.rows.count(); ++r) {
            discount += l.rows.value(r, QStringLiteral("FitPrice")).toDouble();
            retail += l.rows.value(r, QStringLiteral("Sell_Amt")).toDouble();
            freight = StrToFloatSafe(l.rows.text(r, QStringLiteral("Traffic_Fee")));
        }
        l.setText(QStringLiteral("lFitPrice"), FormatAmtSep(discount));
        const QString sum = FormatAmtSep(retail + freight - discount);
        l.setText(QStringLiteral("lSum"), sum);
        // The words are made from the formatted total, not from the raw sum, so they agree with
        // the printed figure after rounding. The thousands commas go first: "1,234.50" is read as
        // 1234.50.
        l.setText(QStringLiteral("lBigAmt"), u("大写总计：") + AmountToCapital(StrToFloatSafe(QString(sum).remove(','))));
    }
    OutputBill(l);
}

namespace {
// The quotation and purchase order windows and queries print by name.
const bool registered = [] {
    RegisterCommand<void(const QString&, const QString&)>(QStringLiteral("PrintPriceList"), PrintPriceList);
    // The command's order is statement, values, number, while PrintInDent takes the number second;
    // the lambda swaps them. Callers by name must use the order and types given here.
    RegisterCommand<void(const QString&, const QVariantList&, const QString&)>(
        QStringLiteral("PrintInDent"), [](const QString& sql, const QVariantList& values, const QString& number) { PrintInDent(sql, number, values); });
    return true;
}();
}  // namespace
