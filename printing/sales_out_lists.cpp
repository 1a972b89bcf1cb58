// Sales-out bills whose lines flow with the total after the last one, and the sales lists with
// page subtotals: each style its statement, its head and its paging over the bill frame.
#include "printing/sales_out_lists.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/prn_infor.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "layouts/out_bill_layouts.h"
#include "layouts/out_list_layouts.h"
#include "platform/dialog_host.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "printing/sales_out_bills.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <memory>

namespace {
// Source literals are UTF-8, so Chinese text goes through here before it reaches a QString.
QString u(const char* s) { return QString::fromUtf8(s); }
// Reads a field from row 0 of the opened statement, which suits values that belong to the whole
// bill, such as the client. With no rows it gives an empty text instead of reading past the end.
QString first(TBillLayout& l, const char* field) { return l.rows.count() ? l.rows.text(0, QString::fromLatin1(field)) : QString(); }
// The pointer to member picks the edit, so one null check serves whichever field the caller names.
// Without a print dialog the text is empty, and the bill can still be filled.
QString dialogText(QLineEdit* TBeginPrint_F::*edit) { return BeginPrint_F ? (BeginPrint_F->*edit)->text() : QString(); }
QString maker() { return BeginPrint_F ? BeginPrint_F->eRptMan->text() : QString(); }
QString title() { return BeginPrint_F ? BeginPrint_F->eTitleOut->text() : QString(); }
QString tail() { return BeginPrint_F ? BeginPrint_F->eTail->toPlainText() : QString(); }

// Lines of the same goods, price and remark merge into one: rows 1 and 4 with quantities 10 and 20
// become a single line with RowNo 1 and quantity 30. min(RowNo) is the first column, so the
// callers' "order by 1" keeps the line at its earliest place. The grouping text starts with ")"
// because it closes a subquery around the bill's rows.
const TOutBillStyle kDeliveryRetail{
    " select min(RowNo) as RowNo,Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,PerOut_Date,"
    "StorePos_Name,OutBase_No,Invoice_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,sum(PerOut_Num) as PerOut_Num,"
    "Retail_Price,sum(Sell_Amt) as Sell_Amt",
    ") group by Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Retail_Price,Client_ID2,Client_Name,PerOut_Date,"
    "StorePos_Name,OutBase_No,Invoice_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark",
    {}, 0};
// Same shape as kDeliveryRetail, but it groups by Out_UnitPrice and sums CurOut_Amt.
// PrintOutDeliveryList must total the amount column of the statement it opened.
const TOutBillStyle kDeliveryAgio{
    " select min(RowNo) as RowNo,Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,PerOut_Date,"
    "StorePos_Name,OutBase_No,Invoice_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,sum(PerOut_Num) as PerOut_Num,"
    "Out_UnitPrice,sum(CurOut_Amt) as CurOut_Amt",
    ") group by Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Client_ID2,Client_Name,PerOut_Date,"
    "StorePos_Name,OutBase_No,Invoice_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark",
    {}, 0};
// Create_Addr is in the grouping, so goods of two origins stay on two lines. oBizType_ID,
// Car_Type, Car_No and Fix_No are selected for the heading texts that PrintOutWithOrigin reads
// from the result.
const TOutBillStyle kWithOrigin{
    " select min(RowNo) as RowNo,oBizType_ID,Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Create_Addr,"
    "Client_ID2,Client_Name,PerOut_Date,StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,"
    "sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,Fix_No,Car_Type,Car_No,sum(CurOut_Amt) as CurOut_Amt",
    ") group by oBizType_ID,Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Create_Addr,Out_UnitPrice,"
    "Client_ID2,Client_Name,PerOut_Date,StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,Car_Type,Car_No,Fix_No",
    {}, 0};
// Neither Invoice_No nor origin is selected here, so differences in those do not split a ticket
// line; a different Out_UnitPrice or Row_Remark does.
const TOutBillStyle kTicket{
    " select min(RowNo) as RowNo,Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,PerOut_Date,"
    "StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,"
    "sum(CurOut_Amt) as CurOut_Amt",
    ") group by Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Client_ID2,Client_Name,PerOut_Date,"
    "StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark",
    {}, 0};
// Ware_No stays in the grouping even when PrintOutWithDebt hides its column. The same goods under
// two ware numbers then still print as two lines.
const TOutBillStyle kWithDebt{
    " select min(RowNo) as RowNo,Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,"
    "PerOut_Date,StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,Ware_No,sum(PerOut_Num) as PerOut_Num,"
    "Out_UnitPrice,AmtMode_Name,sum(CurOut_Amt) as CurOut_Amt",
    ") group by Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,AmtMode_Name,Client_ID2,"
    "Client_Name,PerOut_Date,StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,Ware_No",
    {}, 0};

// 样式十二, 十五 and 二十 select the same columns; each pages by its own lengths.
const char* const kPageSumSelect =
    " select min(RowNo) as RowNo,Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,PerOut_Date,"
    "StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,Post_Addr,Tel,"
    "Out_Name,RefPrice,Create_Addr,Batch_No,Valid_Date,Create_Date,Authorize_No,sum(CurOut_Amt) as CurOut_Amt";
// Each selected column that is not an aggregate has to be named here too, so a column added to
// kPageSumSelect needs its twin in this list. Batch_No and Valid_Date are among them, so two
// batches of one article are not merged.
const char* const kPageSumGroup =
    ") group by Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Post_Addr,Tel,Out_Name,Client_ID2,Client_Name,"
    "RefPrice,Create_Addr,Batch_No,Valid_Date,Create_Date,Authorize_No,PerOut_Date,StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,"
    "Co_Seller,Row_Remark";
// Each pair gives a line count and its page length: 2 lines take 91, 3 take 97. The step is 6 a
// line except from 5 to 6 lines, where it is 7 (109 to 116). This table also has an entry for 10
// lines, which the two lists below lack.
const TOutBillStyle kPageSum{kPageSumSelect, kPageSumGroup,
                             {{2, 91}, {3, 97}, {4, 103}, {5, 109}, {6, 116}, {7, 122}, {8, 128}, {10, 140}, {17, 182}}, 10};
// The lengths equal those of kPageSum without the 10-line entry; the statement is shared, so a
// column change there reaches all three styles.
const TOutBillStyle kSaleList{kPageSumSelect, kPageSumGroup, {{2, 91}, {3, 97}, {4, 103}, {5, 109}, {6, 116}, {7, 122}, {8, 128}, {17, 182}}, 10};
const TOutBillStyle kValidDateList{kPageSumSelect, kPageSumGroup,
                                   {{2, 94}, {3, 100}, {4, 106}, {5, 112}, {6, 119}, {7, 126}, {8, 133}, {17, 195}}, 10};

// The capitals label of a list reads "<prefix>" + the capitals; "*" where prices are hidden from
// the operator.
void prefixCapitals(TBillLayout& l, const char* prefix) {
    // The prefix is put before the text already in the item, so this has to run after the totals
    // are filled in. A layout that names no capitals item is left alone.
    if (const char* name = l.spec().capitalsName; name && !l.nonePrice) l.at(QString::fromLatin1(name)).text.prepend(u(prefix));
}

// A tail of more than two lines prints smaller when its third line holds text.
void originTail(TBillLayout& l) {
    // Size 10 needs a third line that exists and is empty: "a\nb\n" splits into three parts, the
    // last one empty. "a\nb" has two parts and gets 9, and so does "a\nb\nc".
    TReportItem& t = l.at(QStringLiteral("lTail2"));
    t.text = tail();
    const QStringList lines = t.text.split('\n');
    t.size = lines.size() > 2 && lines[2].isEmpty() ? 10 : 9;
}

// Chooses the price column's heading from the bill's oBizType_ID: "3" gives 直销价. An unlisted type,
// or the empty text of a bill without rows, falls to the plain 单价.
QString priceByBusiness(const QString& type) {
    if (type == QLatin1String("1")) return u("批发价");
    if (type == QLatin1String("3")) return u("直销价");
    if (type == QLatin1String("4")) return u("内部价");
    return u("单价");
}

// The number of a looked-up amount; an empty or unreadable one counts as 0.
double amountOf(const QString& sql, const QVariantList& values) { return StrToFloatSafe(SqlValue(sql, values)); }
}  // namespace

void PrintOutDeliveryList(const QString& billNo) {
    TBeginPrint_F* d = BeginPrint_F;
    // This one flag picks the statement, the two column titles and the amount column to total, and
    // these have to agree. Without a dialog the retail form is printed.
    const bool agio = d && d->cbPrn_AgioPrice->isChecked();
    const std::unique_ptr<TBillLayout> opened = OpenOutBill(OutDeliveryListLayout(), agio ? kDeliveryAgio : kDeliveryRetail, {billNo}, QStringLiteral(" order by 1 "));
    // No layout means there is nothing to fill in, so the function ends before any item is
    // touched.
    if (!opened) return;
    TBillLayout& l = *opened;
    HeadTexts(l, {{"lClient_Name", "客户名称：", "Client_Name"}, {"lPerOut_Date", "出库日期：", "PerOut_Date"},
                  {"lOutBase_No", "出库单号：", "OutBase_No"}, {"lInvoice_No", "票据号：", "Invoice_No"}});
    if (agio) {
        l.options << QStringLiteral("cbPrn_AgioPrice");
        l.setText(QStringLiteral("cPriceTitle"), u("单价(元)"));
        l.setText(QStringLiteral("cAmtTitle"), u("金额(元)"));
    }
    l.setText(QStringLiteral("lRptManOut"), u("制单人：") + maker());
    l.setText(QStringLiteral("lReport_Head"), dialogText(&TBeginPrint_F::eReport_Head));
    l.setText(QStringLiteral("lService_Tel"), u("服务专线：") + dialogText(&TBeginPrint_F::eService_Tel));
    l.setText(QStringLiteral("lTitle"), title());
    AddBillLogo(l);
    // Both length rules allow 5 a line over a fixed 55, so 6 lines give 85. The first counts by
    // its second argument, the other by its first.
    PageList(l, [](int, int n) { return 5.0 * n + 55; }, [](int r, int) { return 5.0 * r + 55; });
    // The amount column exists only in the matching statement: CurOut_Amt in kDeliveryAgio,
    // Sell_Amt in kDeliveryRetail.
    l.sumOutPages(QStringLiteral("PerOut_Num"), agio ? QStringLiteral("CurOut_Amt") : QStringLiteral("Sell_Amt"));
    // The order matters: sums first, then the prefix on the capitals, and the stars below last, so
    // that neither earlier step writes over them.
    prefixCapitals(l, "合 计：");
    // An operator without the retail-price right sees stars for amounts.
    if (!l.nonePrice && !CurOperator.P2)
        for (const char* name : {"lSumAmt", "lBigAmt"}) l.setText(QString::fromLatin1(name), QStringLiteral("*"));
    OutputBill(l);
}

void PrintOutWithOrigin(const QString& billNo) {
    const std::unique_ptr<TBillLayout> opened = OpenOutBill(OutOriginBillLayout(), kWithOrigin, {billNo}, QStringLiteral(" order by 1 "));
    if (!opened) return;
    TBillLayout& l = *opened;
    HeadTexts(l, {{"lClient_NameOut2", "客户名称：", "Client_Name"}, {"lPerOut_DateOut2", "出库日期：", "PerOut_Date"},
                  {"lOutBase_NoOut2", "出库单号：", "OutBase_No"}});
    // The vehicle of a repair requisition, in the repair series only.
    if (SysPara.SeriesNo == QLatin1String("4"))
        HeadTexts(l, {{"lCar_Type1", "车型：", "Car_Type"}, {"lCar_No1", "车牌号：", "Car_No"}, {"lFix_No1", "委托单号：", "Fix_No"}});
    else
        for (const char* name : {"lCar_Type1", "lCar_No1", "lFix_No1"}) l.setText(QString::fromLatin1(name), QString());
    if (SysPara.PrnSelfDefNo.on()) l.setText(QStringLiteral("cCodeTitle"), u("编  号"));
    // The heading follows the first row's business type and stands for the whole column.
    l.setText(QStringLiteral("cPriceTitle"), priceByBusiness(first(l, "oBizType_ID")));
    ClientTelText(l, QStringLiteral("lTel_2Addr"));
    OwnAddressAndTel(l, QStringLiteral("lAddrOut2"), QStringLiteral("lTelOut2"));
    l.setText(QStringLiteral("lRptManOut2"), u("制单人：") + maker());
    l.setText(QStringLiteral("lTitleOut2"), title());
    originTail(l);
    AddBillLogo(l);
    // The fixed part grows from 65 to 70 at 6 lines: 5 lines give 90, 6 give 100. Both rules test
    // n for this, although the second multiplies r.
    PageList(l, [](int, int n) { return 5.0 * n + (n < 6 ? 65 : 70); }, [](int r, int n) { return 5.0 * r + (n < 6 ? 65 : 70); });
    l.sumOutPages();
    // Runs after sumOutPages for the same reason as in the delivery list: it only prepends to what
    // is there.
    prefixCapitals(l, "大写合计：");
    OutputBill(l);
}

void PrintOutTicket(const QString& billNo) {
    TBeginPrint_F* d = BeginPrint_F;
    // A local copy of the layout's description, so the big-font changes hold for this print alone.
    // They must be made before OpenOutBill receives it.
    TBillLayoutSpec spec = OutTicketLayout();
    if (d && d->ticked(QStringLiteral("cbBigRptFont"))) {
        // The big-font ticket: 120 mm wide, 1 mm margins, 11 points throughout.
        spec.widthMm = 120;
        spec.left = spec.right = spec.top = 1;
        spec.fontSize = 11;
        spec.rowMm = 6;
    }
    const std::unique_ptr<TBillLayout> opened = OpenOutBill(spec, kTicket, {billNo}, QStringLiteral(" order by 1 "));
    if (!opened) return;
    TBillLayout& l = *opened;
    // The date comes from MVars and the time from the machine's clock at printing. Neither is the
    // bill's PerOut_Date, so a ticket printed again carries a new time.
    l.setText(QStringLiteral("lPerOut_Date"),
              u("日期：") + MVars->LogDateText + u("  时间：") + QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")));
    l.setText(QStringLiteral("lTitle"), title());
    l.setText(QStringLiteral("lRptManOut"), u("制单人：") + maker());
    l.setText(QStringLiteral("lService_Tel"), u("服务专线：") + dialogText(&TBeginPrint_F::eService_Tel));
    AddBillLogo(l);
    // The ticket hands over no length rules, unlike the other bills that page with PageList.
    PageList(l, nullptr, nullptr);
    l.sumOutPages();
    // Written after sumOutPages so that the star is what remains in the item.
    if (!l.nonePrice && !CurOperator.P2) l.setText(QStringLiteral("QRExpr7"), QStringLiteral("*"));
    OutputBill(l);
}

void PrintOutWithDebt(const QString& billNo) {
    TBeginPrint_F* d = BeginPrint_F;
    // The ware number column shows only when its box is ticked; without a dialog it is hidden.
    const QStringList hidden = d && d->ticked(QStringLiteral("cbViewWareNo")) ? QStringList() : QStringList{QStringLiteral("cWare_No")};
    const std::unique_ptr<TBillLayout> opened = OpenOutBill(OutDebtBillLayout(), kWithDebt, {billNo}, QStringLiteral(" order by 1 "), hidden);
    if (!opened) return;
    TBillLayout& l = *opened;
    HeadTexts(l, {{"lClient_NameOut2", "客户名称：", "Client_Name"}, {"lPerOut_DateOut2", "出库日期：", "PerOut_Date"},
                  {"lOutBase_NoOut2", "出库单号：", "OutBase_No"}, {"lOutRemark", "说明：", "OutRemark"},
                  {"lAmtMode_Name", "付款方式：", "AmtMode_Name"}});
    const QString unit = DBVarObj->CurComUnitID;
    // With prices hidden, the owed, paid and debt texts are all emptied and the amounts are not
    // even looked up.
    if (l.nonePrice) {
        for (const char* name : {"lOShould_Amt", "lOReal_Amt", "QRLabel2"}) l.setText(QString::fromLatin1(name), QString());
    } else {
        // The document's amounts stand on its row 1, whatever goods that row holds.
        const auto amounts = LookupRow(QStringLiteral("select OShould_Amt,OReal_Amt from aOutMemo where OutBase_No=? and ComUnit_ID=? and RowNo=1"),
                                       {billNo, unit});
        // The looked-up row is read by column names in capitals, though the statement spells them
        // in mixed case.
        const double should = StrToFloatSafe(amounts.value(QStringLiteral("OSHOULD_AMT")));
        const double real = StrToFloatSafe(amounts.value(QStringLiteral("OREAL_AMT")));
        // Rebate and freight lines left off the bill come off what is owed and what was paid alike.
        const auto leftOff = [&](bool inUse, QCheckBox* TBeginPrint_F::*option, const char* name) {
            // A line counts as left off only when its system setting is on and its box in the
            // dialog is ticked; otherwise it contributes 0 and no query is run.
            if (!inUse || !(d && (d->*option)->isChecked())) return 0.0;
            // The line is found by its exact Material_Name, so the two names passed below must
            // match the stored goods names to the character.
            return amountOf(QStringLiteral("select PerOut_Num*Out_UnitPrice from V_aOutMemo where OutBase_No=? and ComUnit_ID=? and PerOut_Num<>0 "
                                           "and Material_Name=?"),
                            {billNo, unit, u(name)});
        };
        // The lines keep their own sign: a rebate stored as a negative amount raises the figures
        // below when it is left off, a freight charge lowers them.
        const double off = leftOff(SysPara.RidClientPrize.on(), &TBeginPrint_F::cbNotPrnClientPrice, "客户返利") +
                           leftOff(SysPara.ViewTraffic.on(), &TBeginPrint_F::cbNotPrnTrafficFee, "运输费用");
        l.setText(QStringLiteral("lOShould_Amt"), u("应收金额：") + FormatAmtSep(should - off));
        l.setText(QStringLiteral("lOReal_Amt"), u("实收金额：") + FormatAmtSep(real - off));
        // The debt needs no correction, because the same sum comes off both sides. With 100 owed,
        // 80 paid and 10 left off, the bill shows 90 and 70, and the debt is 20 either way.
        l.setText(QStringLiteral("QRLabel2"), u("欠款金额：") + FormatAmtSep(should - real));
    }
    if (SysPara.PrnSelfDefNo.on()) l.setText(QStringLiteral("cCodeTitle"), u("编  号"));
    l.setText(QStringLiteral("lRptManOut2"), u("制单人：") + maker());
    l.setText(QStringLiteral("lTitleOut2"), title());
    SetBillTail(l, QStringLiteral("lTailSHD"), tail());
    // The client is looked up again by the Client_ID2 of the first row, because kWithDebt selects
    // no address or telephone.
    if (l.option("cbViewClientAddrTel")) {
        const auto client = LookupRow(QStringLiteral("select Post_Addr,Tel,Mobile from aClient where Client_ID=? and ComUnit_ID=?"),
                                      {first(l, "Client_ID2"), unit});
        l.setText(QStringLiteral("lClientAddr"), u("客户地址:") + client.value(QStringLiteral("POST_ADDR")));
        l.setText(QStringLiteral("lClientTel"), u("客户电话:") + client.value(QStringLiteral("TEL")) + u("  ") + client.value(QStringLiteral("MOBILE")));
    } else {
        l.moveOff(QStringLiteral("lClientAddr"));
        l.moveOff(QStringLiteral("lClientTel"));
    }
    AddBillLogo(l);
    // Paper saving narrows the top and left margins to 1 unless linked pages are ticked too. It
    // stands before PageList, so the margins are set when the pages are laid out.
    if (d && d->cbLessPaper->isChecked() && !d->cbLinkPage->isChecked()) l.report.marginTop = 1, l.report.marginLeft = 1;
    // The first rule switches its fixed part above 6 lines: 6 give 95, 7 give 105. The second uses
    // 70 throughout.
    PageList(l, [](int, int n) { return 5.0 * n + (n > 6 ? 70 : 65); }, [](int r, int) { return 5.0 * r + 70; });
    l.sumOutPages();
    OutputBill(l);
}

void PrintOutPageSum(const QString& billNo) {
    // PrintOutBill takes the opening, paging and output as one call, and the function passed in
    // fills the heading of the layout it is handed. It captures nothing but billNo-independent
    // globals, so all bill data comes from l.
    PrintOutBill(TRpt_FH2_F::QuickRep_ZhengHeOut(), kPageSum, {billNo}, QStringLiteral(" order by 1 "), [](TBillLayout& l) {
        HeadTexts(l, {{"lClient_NameOut", "客户名称：", "Client_Name"}, {"lPost_Addr_C", "客户地址：", "Post_Addr"}, {"lTel_C", "电话：", "Tel"},
                      {"lPerOut_DateOut", "日期：", "PerOut_Date"}, {"lOutBase_NoOut", "单号：", "OutBase_No"}, {"lOutRemark", "", "OutRemark"}});
        // The contact is not in the statement, so it is fetched from the client's record by the
        // first row's Client_ID2.
        l.setText(QStringLiteral("llinkMan_Name_C"), u("联系人：") + SqlValue(QStringLiteral("select Receive_Man from aClient where ComUnit_ID=? and Client_ID=?"),
                                                                                {DBVarObj->CurComUnitID, first(l, "Client_ID2")}));
        SellerText(l, QStringLiteral("lCo_Seller"));
        l.setText(QStringLiteral("lRptManOut"), u("制单人：") + maker());
    });
}

namespace {
// 样式十五 and 二十: the purchaser's head with the own address and telephone, page subtotals, the
// total at the foot and, on an entered actual sales amount, a tax line and the total with tax.
void printSaleList(const QString& billNo, bool validDates) {
    TBeginPrint_F* d = BeginPrint_F;
    QStringList hidden;
    // These two boxes act on 样式十五 only; the list with validity dates is opened with no hidden
    // columns.
    if (!validDates && d && d->ticked(QStringLiteral("cbNotPrnNo"))) hidden << QStringLiteral("cCode");
    if (!validDates && d && d->ticked(QStringLiteral("cbHideRptFaceQuali"))) hidden << QStringLiteral("cPass");
    const std::unique_ptr<TBillLayout> opened =
        OpenOutBill(OutSaleListLayout(validDates), validDates ? kValidDateList : kSaleList, {billNo}, QStringLiteral(" order by 1 "), hidden);
    if (!opened) return;
    TBillLayout& l = *opened;
    // The two layouts name their total items differently. Picking the three names once lets the
    // rest of the function serve both.
    const QString small = validDates ? QStringLiteral("lSumSmallAmt_20") : QStringLiteral("lSumSmallAmt_15");
    const QString total = validDates ? QStringLiteral("lTotalOutAmt_20") : QStringLiteral("lTotalSumAmtOut");
    const QString all = validDates ? QStringLiteral("lAllSumAmtOut_20") : QStringLiteral("lAllSumAmtOut");
    HeadTexts(l, {{"lClient_NameOut", "购货单位：", "Client_Name"}, {"lPerOut_DateOut", "日期：", "PerOut_Date"},
                  {"lOutBase_NoOut", "清单编号：", "OutBase_No"}});
    SellerText(l, QStringLiteral("lCo_Seller"));
    l.setText(QStringLiteral("lTail2"), tail());
    // The address and telephone under the purchaser's name are those of the own unit, taken from
    // cComUnit and not from the client.
    const auto own = LookupRow(QStringLiteral("select Post_Addr,Tel from cComUnit where ComUnit_ID=?"), {DBVarObj->CurComUnitID});
    l.setText(QStringLiteral("lPost_Addr_C"), u("地址：") + own.value(QStringLiteral("POST_ADDR")));
    l.setText(QStringLiteral("lTel_C"), u("电话：") + own.value(QStringLiteral("TEL")));
    AddBillLogo(l);
    l.setText(QStringLiteral("lRptManOut"), u("制单人：") + maker());
    l.setText(QStringLiteral("lTitleOut"), TitleWithUnit(title()));
    // The lengths must come from the same style as the statement opened above. The two differ: 17
    // lines take 182 in kSaleList and 195 in kValidDateList.
    PageBill(l, (validDates ? kValidDateList : kSaleList).lengths, 0, 10);
    if (l.PageCount == 2 && l.report.rowsPerPage == 0) l.moveOff(small);   // continuous paper cut at its longest page
    TReportItem& pageNo = l.at(QStringLiteral("QRSysData3"));
    // The item becomes a page number whose %1 stands for the current page. The page count is
    // written in as fixed text, so this has to follow PageBill; page 2 of 3 reads 页：2/3.
    pageNo.kind = TReportItem::PageNumber;
    pageNo.text = u("页：%1/") + QString::number(l.PageCount);
    l.sumOutPages();
    // Needs the sums from sumOutPages. The text set here also serves below as the proposed amount
    // and as the source of the total.
    l.setText(total, l.nonePrice ? QString() : FormatAmt(l.amtSums.total));
    if (d && d->ticked(QStringLiteral("cbInRptRealSaleAmt"))) {
        QString entered = l.at(total).text;
        // The box opens with the bill's total filled in. Any answer but OK leaves before
        // OutputBill, so nothing is printed.
        if (InputBox(u("请输入实际销售金额"), entered, 'D', 9) != IDOK) return;
        // The tax is reckoned on the entered amount but added to the bill's own total. With a
        // total of 1200, 1000 entered and a rate of 13, the tax is 130 and the total with tax
        // 1330.
        const double tax = StrToFloatSafe(entered) * 0.01 * StrToFloatSafe(d->eRptSaleTaxRate->text());
        // Thousands separators are taken out so that the text can be read back as a number.
        const double sum = StrToFloatSafe(QString(l.at(total).text).remove(','));
        l.setText(small, FormatAmtSep(StrToFloatSafe(FormatAmt(tax))));
        l.setText(QStringLiteral("QRLabel43"), u("小计(税)："));
        l.setText(all, FormatAmtSep(sum + tax));
        // Rewrites the total with separators, after its plain text has been read for the input box
        // and for the sum. A total left empty because prices are hidden stays empty.
        l.setText(total, l.at(total).text.isEmpty() ? QString() : FormatAmtSep(sum));
    } else {
        // Without an entered amount the small total simply repeats the overall one, and the
        // with-tax amount and its label QRLabel47 are moved off.
        l.setText(small, l.at(total).text);
        l.moveOff(all);
        l.moveOff(QStringLiteral("QRLabel47"));
    }
    if (validDates) {
        // These options belong to the list with validity dates alone. They come after the heading
        // texts are set and replace or move off what was filled in there.
        if (l.option("cbViewReceiveMan")) l.setText(QStringLiteral("lHandleMan3"), u("收货人："));
        if (l.option("cbNotPrnTel")) l.moveOff(QStringLiteral("lTel_C"));
        if (l.option("cbNotPrnAddr")) l.moveOff(QStringLiteral("lPost_Addr_C"));
    }
    OutputBill(l);
}
}  // namespace

// 样式十五: without validity dates, so the code and quality columns can be hidden from the dialog.
void PrintOutSaleList(const QString& billNo) { printSaleList(billNo, false); }

// 样式二十: the same flow with the validity-date layout, its own page lengths and the options for
// receiver, telephone and address.
void PrintOutValidDateList(const QString& billNo) { printSaleList(billNo, true); }
