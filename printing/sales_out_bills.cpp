// Sales-out bills with a fixed number of lines a page, page subtotals and totals in capitals.
#include "common/button_edit.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/prn_infor.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "layouts/letterhead_layouts.h"
#include "layouts/out_bill_layouts.h"
#include "layouts/ticket_forms.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "printing/print_services.h"
#include "printing/print_styles.h"
#include "printing/sales_out_bills.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <cmath>
#include <functional>
#include <memory>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// The select list of the notice, without its from. kNoticeGroup begins with a closing bracket, so
// the source rows go between the two as a bracketed subquery. Source rows that agree in the
// grouped fields merge: 5 and 3 pieces of the same goods, price and batch print as one line of 8,
// carrying the smaller RowNo. A field added here without an aggregate must be added to the
// grouping as well, or the database refuses the statement.
const char* const kNoticeSelect =
    " select min(RowNo) as RowNo,Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,"
    "PerOut_Date,StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,sum(PerOut_Num) as PerOut_Num,"
    "Out_UnitPrice,Post_Addr,Tel,Out_Name,Gen_Name,ReagentType_Name,RefPrice,Pack_Num,Create_Addr,Batch_No,Valid_Date,"
    "Authorize_No,Face_Quali,MediFlow_Code,sum(CurOut_Amt) as CurOut_Amt";
const char* const kNoticeGroup =
    ") group by Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Post_Addr,Tel,Out_Name,"
    "Client_ID2,Client_Name,Gen_Name,ReagentType_Name,RefPrice,Pack_Num,Create_Addr,Batch_No,Valid_Date,Authorize_No,Face_Quali,"
    "MediFlow_Code,PerOut_Date,StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark";

// The pairs give the page length for a number of lines a page: with 8 lines the page is 111 long.
// A count without a pair, such as 9, has no length of its own here.
const TOutBillStyle kNotice{kNoticeSelect, kNoticeGroup,
                            {{2, 73}, {3, 79}, {4, 85}, {5, 92}, {6, 99}, {7, 105}, {8, 111}, {10, 124}, {17, 169}}, 0};
// Batch and permit number are both grouped, so the same goods from two batches stay on two lines.
const TOutBillStyle kBatchNo{
    " select min(RowNo) as RowNo,Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,"
    "PerOut_Date,StorePos_Name,OutBase_No,OutRemark,Co_Seller,Row_Remark,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,Post_Addr,Tel,"
    "Out_Name,Create_Addr,Permit_No,Batch_No,Authorize_No,sum(CurOut_Amt) as CurOut_Amt",
    ") group by Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Post_Addr,Tel,Out_Name,"
    "Client_ID2,Client_Name,Create_Addr,Permit_No,Batch_No,Authorize_No,PerOut_Date,StorePos_Name,OutBase_No,OutRemark,Co_Seller,Row_Remark",
    {{2, 82}, {3, 88}, {4, 94}, {5, 100}, {6, 106}, {7, 113}, {8, 119}, {10, 132}, {17, 177}}, 11};
// Invoice_No is selected because PrintOutValidDate shows it in the head. Being grouped too, it
// keeps goods of different invoices on separate lines.
const TOutBillStyle kValidDate{
    " select min(RowNo) as RowNo,Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,PerOut_Date,"
    "StorePos_Name,OutBase_No,OutRemark,Co_Seller,Invoice_No,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,Post_Addr,Tel,Out_Name,"
    "Valid_Date,Create_Addr,Batch_No,ReagentType_Name,Face_Quali,sum(CurOut_Amt) as CurOut_Amt",
    ") group by Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Post_Addr,Tel,Out_Name,Client_ID2,"
    "Client_Name,Create_Addr,Batch_No,ReagentType_Name,Face_Quali,Valid_Date,PerOut_Date,StorePos_Name,OutBase_No,OutRemark,Co_Seller,Invoice_No",
    {{2, 82}, {3, 89}, {4, 95}, {5, 102}, {6, 108}, {7, 114}, {8, 121}, {10, 134}, {17, 178}}, 11};
// Bar_No and Retail_Price belong to the grouping, so goods with equal names but different bar
// codes do not merge. The length table also covers 14, 15 and 16 lines a page.
const TOutBillStyle kRetailA4{
    " select min(RowNo) as RowNo,Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Bar_No,Client_ID2,Client_Name,"
    "PerOut_Date,StorePos_Name,OutBase_No,OutRemark,Co_Seller,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,Post_Addr,Tel,"
    "Retail_Price,RefPrice,Out_Name,Valid_Date,Create_Addr,Batch_No,ReagentType_Name,Face_Quali,sum(CurOut_Amt) as CurOut_Amt",
    ") group by Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Bar_No,Out_UnitPrice,Post_Addr,Tel,Out_Name,Client_ID2,"
    "Client_Name,Retail_Price,RefPrice,Create_Addr,Batch_No,ReagentType_Name,Face_Quali,Valid_Date,PerOut_Date,StorePos_Name,"
    "OutBase_No,OutRemark,Co_Seller",
    {{2, 89}, {3, 95}, {4, 101}, {5, 108}, {6, 114}, {7, 121}, {8, 127}, {10, 140}, {14, 165}, {15, 172}, {16, 178}, {17, 185}}, 19};
// The grouping also names Pack_Num, so lines that differ in pack size alone stay apart although
// the size is not selected.
const TOutBillStyle kOtc{
    " select min(RowNo) as RowNo,Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,"
    "PerOut_Date,StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,sum(PerOut_Num) as PerOut_Num,"
    "Out_UnitPrice,Post_Addr,Tel,Out_Name,Gen_Name,RefPrice,Create_Addr,Batch_No,Valid_Date,Authorize_No,Face_Quali,"
    "sum(CurOut_Amt) as CurOut_Amt",
    ") group by Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Post_Addr,Tel,Out_Name,"
    "Client_ID2,Client_Name,Gen_Name,RefPrice,Pack_Num,Create_Addr,Batch_No,Valid_Date,Authorize_No,Face_Quali,PerOut_Date,"
    "StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark",
    {{2, 80}, {3, 86}, {4, 93}, {5, 99}, {6, 106}, {7, 112}, {8, 118}, {10, 130}, {17, 176}}, 5};
// Serves several bills in one list. OutBase_No is grouped, so equal goods from two bills keep a
// line each, and Out_Tax keeps different tax values apart.
const TOutBillStyle kInvoiceList{
    " select min(RowNo) as RowNo,Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,"
    "PerOut_Date,StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,sum(PerOut_Num) as PerOut_Num,"
    "Out_UnitPrice,Out_Tax,Post_Addr,Tel,Out_Name,Gen_Name,RefPrice,Pack_Num,Create_Addr,Batch_No,Valid_Date,Authorize_No,"
    "Face_Quali,MediFlow_Code,sum(CurOut_Amt) as CurOut_Amt",
    ") group by Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Out_Tax,Post_Addr,Tel,"
    "Out_Name,Client_ID2,Client_Name,Gen_Name,RefPrice,Pack_Num,Create_Addr,Batch_No,Valid_Date,Authorize_No,Face_Quali,"
    "MediFlow_Code,PerOut_Date,StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark",
    {{2, 73}, {3, 79}, {4, 85}, {5, 92}, {6, 99}, {7, 105}, {8, 111}, {17, 169}}, 0};

// Ware_No is grouped here, so the same goods from two Ware_No values take two lines. In
// kRuledLines, which does not select it, they merge into one.
const TOutBillStyle kRuledPaged{
    " select min(RowNo) as RowNo,Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,"
    "PerOut_Date,StorePos_Name,OutBase_No,oBizType_Name,Row_Remark,Ware_No,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,Create_Addr,"
    "sum(CurOut_Amt) as CurOut_Amt",
    ") group by Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Client_ID2,Client_Name,"
    "PerOut_Date,StorePos_Name,OutBase_No,oBizType_Name,Row_Remark,Ware_No,Create_Addr",
    {{2, 75}, {3, 81}, {4, 87}, {5, 93}, {6, 100}, {7, 106}, {8, 112}, {10, 125}, {17, 170}}, 0};

// Has no page lengths, because pageBeforeTheTotal works them out from the number of lines.
const TOutBillStyle kRuledLines{
    " select min(RowNo) as RowNo,Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,"
    "PerOut_Date,StorePos_Name,OutBase_No,oBizType_Name,Row_Remark,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,Create_Addr,"
    "sum(CurOut_Amt) as CurOut_Amt",
    ") group by Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Client_ID2,Client_Name,"
    "PerOut_Date,StorePos_Name,OutBase_No,oBizType_Name,Row_Remark,Create_Addr",
    {}, 0};
// Check_Man and Out_Name are selected for the head of PrintOutPackCount, Pack_Num and Retail_Price
// with the goods. The lengths are looked up again there after the paging.
const TOutBillStyle kPackCount{
    " select min(RowNo) as RowNo,Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,PerOut_Date,"
    "OutBase_No,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,Create_Addr,Pack_Num,Retail_Price,Batch_No,Valid_Date,Check_Man,Out_Name,"
    "sum(CurOut_Amt) as CurOut_Amt",
    ") group by Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Client_ID2,Client_Name,PerOut_Date,"
    "OutBase_No,Create_Addr,Pack_Num,Retail_Price,Batch_No,Valid_Date,Check_Man,Out_Name",
    {{2, 74}, {3, 80}, {4, 86}, {5, 92}, {6, 98}, {7, 105}, {8, 112}, {10, 124}, {17, 168}}, 0};

void head(TBillLayout& l, const QString& name, const char* prefix, const char* field) { HeadText(l, name, prefix, field); }

// Declared ahead because batchHead uses both functions before their definitions. The default for
// `always` may stand in one place only, and that is here.
void seller(TBillLayout& l, const QString& name, bool always = false);
void ownUnit(TBillLayout& l, const QString& addrName, const QString& telName);

void heads(TBillLayout& l, std::initializer_list<THeadText> texts) { HeadTexts(l, texts); }

// The head of the batch-number bills (styles 八 and 九) on their label names.
void batchHead(TBillLayout& l) {
    // Two different layouts use these labels, those of PrintOutBatchNo and PrintOutValidDate. A
    // label renamed in one of them has to be renamed in the other, or this shared head no longer
    // fits both.
    heads(l, {{"lClient_NameOut3", "购货单位：", "Client_Name"}, {"lClient_ID3", "购货单位编号：", "Client_ID2"},
              {"lPost_Addr_C3", "地址：", "Post_Addr"},         {"lTel_C3", "电话：", "Tel"},
              {"lPerOut_DateOut3", "开单日期：", "PerOut_Date"}, {"lOutBase_NoOut3", "单据编号：", "OutBase_No"},
              {"lHandleMan3", "经办人：", "Out_Name"}});
    seller(l, QStringLiteral("lCo_Seller3"));
    ownUnit(l, QStringLiteral("lPost_Addr3"), QStringLiteral("lTel3"));
}

// Own unit's address and telephone.
void ownUnit(TBillLayout& l, const QString& addrName, const QString& telName) {
    // The address and the telephone come from two separate selects on the current unit, so each
    // call costs two queries.
    const QVariantList unit{DBVarObj->CurComUnitID};
    l.setText(addrName, u("地址：") + SqlValue(QStringLiteral("select Post_Addr from cComUnit where ComUnit_ID=?"), unit));
    l.setText(telName, u("电话：") + SqlValue(QStringLiteral("select Tel from cComUnit where ComUnit_ID=?"), unit));
}

// The salesperson shows only where the parameter asks for it.
void seller(TBillLayout& l, const QString& name, bool always) {
    // The text is set first and the label is then pushed far left of the page when the parameter
    // is off. The label stays in the layout, so a later lookup by name, as in PrintOutNotice,
    // still finds it.
    head(l, name, "业 务 员：", "Co_Seller");
    if (!always && !SysPara.ViewSeller.on())
        if (TReportItem* i = l.item(name)) i->left = -1000;
}

// With the user's own numbers switched on, the column has a neutral heading; otherwise the word
// for goods comes first, so that "商品" gives 商品编号. A layout without this column is left alone.
void codeHeader(TBillLayout& l) {
    if (TReportItem* i = l.item(QStringLiteral("cCodeTitle")))
        i->text = SysPara.PrnSelfDefNo.on() ? u("编  号") : SysPara.GoodsTitle + u("编号");
}

}  // namespace

// Prints the notice on one of two papers and in one of two variants. cbPrn279 picks the layout,
// the label suffix, the length table, the fixed line count and whether the retail column may be
// hidden, so these must change together. `kind` 'C' is the finance variant, which differs only in
// the signatures. The callback fills the opened layout, whose rows may be empty; the head fields
// therefore test the row count before they read row 0.
void PrintOutNotice(const QString& billNo, char kind) {
    TBeginPrint_F* d = BeginPrint_F;
    const bool wide279 = d && d->ticked(QStringLiteral("cbPrn279"));
    const TBillLayoutSpec& spec = wide279 ? TRpt_FH_F::QuickRepOut_6() : TRpt_FH_F::QuickRepOut();
    const QString s = wide279 ? QStringLiteral("_6") : QString();
    // Labels of the 279 paper end in _6, so n("lTel_C") gives lTel_C or lTel_C_6. Names written
    // below without n() are the same in both layouts.
    auto n = [&s](const char* base) { return QString::fromLatin1(base) + s; };
    QStringList hidden;
    // The retail price can be dropped on the larger paper only; the 279 layout keeps its columns.
    if (!wide279 && SysPara.JobHideRetail.on()) hidden << QStringLiteral("cRefPrice");
    // On the 340 mm paper five lines a page on the layout's own page, whatever the dialog's count.
    const int fixedRows = wide279 ? 0 : 5;
    // The same rows as kNotice with no lengths, since this paper keeps the layout's own page. It
    // is static so that the choice below can yield a reference to either table without a copy.
    static const TOutBillStyle kNoticeOwnPage{kNoticeSelect, kNoticeGroup, {}, 0};
    PrintOutBill(spec, wide279 ? kNotice : kNoticeOwnPage, {billNo}, QStringLiteral(" order by 1 "), [&](TBillLayout& l) {
        // One option turns the whole head from buyer to consignee: 购货单位 becomes 收货单位 and 开单日期
        // becomes 发货日期. The values stay the same, only the captions change.
        const bool consignee = l.option("cbViewAsShouHuo");
        l.setText(n("lClient_NameOut"), (consignee ? u("收货单位：") : u("购货单位：")) + (l.rows.count() ? l.rows.text(0, "Client_Name") : QString()));
        l.setText(n("lClient_ID2"), (consignee ? u("收货单位编号：") : u("购货单位编号：")) + (l.rows.count() ? l.rows.text(0, "Client_ID2") : QString()));
        l.setText(n("lPost_Addr_C"), (consignee ? u("收货地址：") : u("地址：")) + (l.rows.count() ? l.rows.text(0, "Post_Addr") : QString()));
        l.setText(n("lPerOut_DateOut"), (consignee ? u("发货日期：") : u("开单日期：")) + (l.rows.count() ? l.rows.text(0, "PerOut_Date") : QString()));
        if (consignee) l.setText(QStringLiteral("cCreate_AddrTitle"), u("生产厂商"));
        head(l, n("lTel_C"), "电话：", "Tel");
        head(l, n("lOutBase_NoOut"), "单据编号：", "OutBase_No");
        head(l, n("lOutRemark"), "备注：", "OutRemark");
        const QString flow = l.rows.count() ? l.rows.text(0, "MediFlow_Code") : QString();
        // On the 279 paper an absent code leaves the label blank; on the other paper the caption
        // is printed without a code.
        l.setText(n("lMediFlow_Code"), wide279 && flow.isEmpty() ? QString() : u("药品流通监管码：") + flow);
        seller(l, n("lCo_Seller"));
        // Comes after seller(), which has just set the label, and hides it even where the
        // parameter asks for the salesperson.
        if (l.option("cbHideRptSeller")) l.at(n("lCo_Seller")).left = -1000;
        head(l, n("lHandleMan"), "经办人：", "Out_Name");
        codeHeader(l);
        ownUnit(l, n("lPost_Addr"), n("lTel"));
        if (l.option("cbViewOutReagentType")) l.setText(QStringLiteral("cAuthorize_NoTitle"), u("剂型"));
        if (l.option("cbViewOutGenName")) l.setText(QStringLiteral("cNameTitle"), SysPara.GoodsTitle + u("通用名称"));
        if (SysPara.SeriesNo == QLatin1String("5")) l.setText(QStringLiteral("cGenNameTitle"), u("商品名"));
        // Signatures: the operator's own line, or the finance variant.
        if (d && d->cbIsOutSignMan->isChecked()) {
            // A name typed in the dialog takes the place of all the signatures: one label carries
            // it and the other two move off the page. This case is tested first, so it also wins
            // over the finance variant.
            l.setText(n("QRLabel54"), d->eOutSignMan->text());
            l.moveOff(n("lHandleMan"));
            l.moveOff(n("QRLabel57"));
        } else if (kind == 'C') {
            l.setText(n("QRLabel57"), u("保管："));
            l.setText(n("lHandleMan"), u("复核："));
            l.setText(n("QRLabel54"), u("业务："));
            TReportItem& check = l.at(n("lHandleMan"));
            // A copy of the check label, so the fourth signature inherits its font, height and
            // line. It is taken as a value and not a reference, because changes to it must not
            // touch the original.
            TReportItem finance = check;
            finance.name = QStringLiteral("lFinance");
            finance.text = u("财务：");
            // For a check label at 60 that is 40 wide, the new one starts at 100. With a printable
            // width of 130 it is then cut from 40 to 30.
            finance.left = check.left + check.width;
            // Right of the last signature only as far as the printable width reaches.
            finance.width = std::min(finance.width, l.report.printableWidth() - finance.left);
            l.report.band(TBandKind::PageFooter)->add(finance);
        }
        l.QualityText = d && d->ticked(QStringLiteral("cbSetQuality")) ? d->eFaceQuality->currentText() : QStringLiteral("-1");
        // With a single warehouse per bill the name from the first row goes into the head. With
        // MutiStoreOut on, a head label could not speak for all lines, so the pack column carries
        // the warehouse instead.
        if (l.option("cbViewStorePos") && !SysPara.MutiStoreOut.on()) {
            head(l, n("lStoreOne"), "仓库：", "StorePos_Name");
        } else {
            l.StoreInPackColumn = l.option("cbViewStorePos");
            l.moveOff(n("lStoreOne"));
        }
        // The pack column has a main heading and two smaller ones. The main one is renamed and the
        // others are emptied, so that no pack captions stand over warehouse names.
        if (l.StoreInPackColumn) {
            l.setText(QStringLiteral("cPacksTitle"), u("仓库"));
            l.setText(QStringLiteral("cPackNumTitle"), QString());
            l.setText(QStringLiteral("cLooseTitle"), QString());
        }
        if (!wide279) {
            // The layout's present text is passed as the tail, whereas printOutLine passes the
            // text from the dialog.
            SetBillTail(l, n("lTailSHD"), l.at(n("lTailSHD")).text);
        }
    }, hidden, fixedRows);
}

// The columns to drop are gathered before the call, because PrintOutBill takes them as an argument
// and its callback deals with labels only. Without a dialog nothing is dropped.
void PrintOutBatchNo(const QString& billNo) {
    TBeginPrint_F* d = BeginPrint_F;
    QStringList hidden;
    if (d && d->ticked(QStringLiteral("cbHideRptRemark"))) hidden << QStringLiteral("cRemark");
    if (d && d->ticked(QStringLiteral("cbHideRptAuthorizeNo"))) hidden << QStringLiteral("cPermit_No");
    PrintOutBill(TRpt_FH_F::QuickRep_BatNo(), kBatchNo, {billNo}, QStringLiteral(" order by 1 "), [](TBillLayout& l) {
        batchHead(l);
        head(l, "lOutRemark3", "备注：", "OutRemark");
        codeHeader(l);
    }, hidden);
}

// Uses the same head as PrintOutBatchNo on another layout, then adds what concerns invoices and
// auditing.
void PrintOutValidDate(const QString& billNo) {
    PrintOutBill(TRpt_FH1_F::QuickRep_BatNo(), kValidDate, {billNo}, QStringLiteral(" order by 1 "), [](TBillLayout& l) {
        batchHead(l);
        head(l, "lInvoiceNo_9", "发票号：", "Invoice_No");
        // The invoice number and its signer belong to one option, so the two labels leave
        // together. The number was filled just above, which does no harm, as the label is moved
        // and not emptied.
        if (!l.option("cbViewInvoice")) l.moveOff(QStringLiteral("lInvoiceNo_9")), l.moveOff(QStringLiteral("lInvoiceMan_9"));
        if (l.option("cbHideAuditor")) l.moveOff(QStringLiteral("lAuditor_9"));
    });
}

void PrintOutRetailA4(const QString& billNo) {
    TBeginPrint_F* d = BeginPrint_F;
    // Taken as a copy, since the A4 variant rewrites positions and captions. With a reference, the
    // changes would reach the layout's own description and scale it again at the next print.
    TBillLayoutSpec spec = TRpt_FH1_F::QuickRep_A4();
    if (d && d->ticked(QStringLiteral("cbPrnA4"))) {
        // The 210 mm wide variant: the same columns over the narrower page.
        spec.widthMm = 210;
        // Margins of 5 on both sides of 210 leave the 200 that the scaling below uses.
        spec.left = spec.right = 5;
        // Positions and widths shrink by 200 / 257.1, about 0.778, so a label at 100 moves to
        // 77.8. Heights and vertical positions stay, hence the length table for lines a page still
        // applies.
        for (TLayoutText& t : spec.head) t.left *= 200.0 / 257.1, t.width *= 200.0 / 257.1;
        for (TLayoutText& t : spec.foot) t.left *= 200.0 / 257.1, t.width *= 200.0 / 257.1;
        // Two columns get another rule for the narrow page, and the maker's column a shorter
        // caption as well. They are found by name, so the order of the columns does not matter.
        for (TLayoutColumn& c : spec.columns)
            if (QString::fromLatin1(c.name) == QLatin1String("cCreate_Addr")) c.caption = " 厂 家 ", c.rule = {{8, 7}};
            else if (QString::fromLatin1(c.name) == QLatin1String("cBatch_No")) c.rule = {{11, 7}};
    }
    PrintOutBill(spec, kRetailA4, {billNo}, QStringLiteral(" order by 1 "), [](TBillLayout& l) {
        heads(l, {{"lClient_NameOut4", "购货单位：", "Client_Name"}, {"lClient_ID4", "购货单位编号：", "Client_ID2"},
                  {"lPost_Addr_C4", "地址：", "Post_Addr"},         {"lTel_C4", "电话：", "Tel"},
                  {"lPerOut_DateOut4", "开单日期：", "PerOut_Date"}, {"lOutBase_NoOut4", "单据编号：", "OutBase_No"}});
        seller(l, "lCo_Seller4");
        // When the option is ticked the label is not filled and keeps the layout's text, leaving
        // room for a signature by hand.
        if (!l.option("cbHandleManSign")) head(l, "lHandleMan4", "经办人：", "Out_Name");
        if (l.option("cbViewOutBar_No")) l.setText(QStringLiteral("cFormTitle"), u("条码号"));
        ownUnit(l, "lPost_Addr4", "lTel4");
        if (l.option("cbHideRptSeller")) l.at(QStringLiteral("lCo_Seller4")).left = -1000;
    });
}

// Follows the same pattern as the other fixed bills, with labels of its own. Unlike PrintOutNotice
// it has one paper and no columns to hide.
void PrintOutOTC(const QString& billNo) {
    PrintOutBill(TRpt_FH_F::QuickRep_ODC(), kOtc, {billNo}, QStringLiteral(" order by 1 "), [](TBillLayout& l) {
        heads(l, {{"lClient_NameODC", "购货单位：", "Client_Name"}, {"lClient_ID2ODC", "购货单位编号：", "Client_ID2"},
                  {"lPost_AddrODC", "地址：", "Post_Addr"},         {"lTelODC", "电话：", "Tel"},
                  {"lPerOut_DateODC", "开单日期：", "PerOut_Date"}, {"lOutBase_NoODC", "单据编号：", "OutBase_No"},
                  {"lOutRemarkODC", "备注：", "OutRemark"},         {"lHandleManODC", "经办人：", "Out_Name"}});
        seller(l, "lCo_SellerODC");
        codeHeader(l);
        if (SysPara.SeriesNo == QLatin1String("5")) l.setText(QStringLiteral("cGenNameTitle"), u("商品名"));
        // The unit's own labels end in Com here, because lPost_AddrODC and lTelODC already hold
        // the customer's address and telephone.
        ownUnit(l, "lPost_AddrCom", "lTelCom");
    });
}

// Prints one list over one or several bills: the number text is split by BillNumberList, and the
// rows are ordered by bill first, so the lines of a bill stay together. The head fields come from
// the rows, but the number printed is the list's own and not that of a bill.
void PrintInvoiceList(const QString& billNo) {
    // The number the list shows; it is taken for good only when the list really prints.
    QString printNo = SqlValue(QStringLiteral("select Para_Name from sPaEx where Para_ID=?"), {QStringLiteral("InvoiceListPrintNo")});
    // Without a stored number the count starts with the year: for 2024 the list shows 2024000001.
    if (printNo.isEmpty()) printNo = YearText(MVars->LogDate) + QStringLiteral("000001");
    PrintOutBill(TRpt_C_F::QuickRepOut_6(), kInvoiceList, BillNumberList(billNo), QStringLiteral(" order by OutBase_No,1 "), [&](TBillLayout& l) {
        heads(l, {{"lClient_NameOut_6", "购货单位：", "Client_Name"}, {"lClient_ID2_6", "购货单位编号：", "Client_ID2"},
                  {"lPerOut_DateOut_6", "开单日期：", "PerOut_Date"}, {"lSellor_6", "业务员：", "Co_Seller"},
                  {"lHandleMan_6", "经办人：", "Out_Name"}});
        l.setText(QStringLiteral("lOutBase_NoOut_6"), u("打印编码：") + printNo);
        l.setText(QStringLiteral("lRptManOut_6"), u("制单员：") + (BeginPrint_F ? BeginPrint_F->eRptMan->text() : QString()));
        l.setText(QStringLiteral("lTitleOut_6"), TitleWithUnit(u("发票清单")));
        l.report.title = u("发票清单");
    }, {}, 0, TRpt_C_F::SumOut6Pages);
}

namespace {
// The two bills of framed lines on 220 × 140 mm: 样式十八 with page subtotals, 样式二(含空白线)
// with the total after the last line.
struct TOutLineStyle {
    // The struct keeps references and no copies, so the layout and the table must outlive the
    // print. The tables here are constants of this file and meet that.
    const TBillLayoutSpec& spec;
    const TOutBillStyle& rows;
    const char* telName;
    // Decides three things in printOutLine: where the page lengths come from, how the total is
    // captioned and whether a page count prints.
    bool pageSubtotals;
};

// Lines a page with the total after the last line: the last page keeps a line's room for it.
// G lines of room on a page of R lines.
double beforeTheTotalLength(int r, int g) { return std::ceil((r - 1) / 3.0) + (g == 2 || g == 8 ? 52 : 50) + 5 * g; }

// Sets the blank lines and the page length so that the total fits below the last line. RowsPerPage
// must be at least 1, as it is used as a divisor, so PageBill has to run first.
void pageBeforeTheTotal(TBillLayout& l) {
    const int n = l.rows.count(), r = l.RowsPerPage;
    // With 5 lines a page, 7 lines give 7 % 6 = 1 and so room for 6, and the page is 2 + 50 + 30 =
    // 82 long. With 6 lines the remainder is 0, the room is 5 and the length 77.
    const int g = n % (r + 1) == 0 ? r : r + 1;
    // Again with 5 lines a page: 7 lines leave 2 on the last page, so 2 blanks follow and the
    // total takes the fifth place. With exactly 5 lines there are no blanks, and a bill without
    // lines gets 4.
    l.FillRows = n > 0 && n % r == 0 ? 0 : r - n % r - 1;
    l.report.marginBottom = 5;
    // The head and the foot fit the shorter of the two pages of every count.
    TPageLengths pages;
    // For 5 lines the two candidates are 77 and 82, and 77 is kept.
    for (int lines : kDialogRowCounts) pages[lines] = std::min(beforeTheTotalLength(lines, lines), beforeTheTotalLength(lines, lines + 1));
    l.fitTo(pages, true);
    l.report.setPageLength(beforeTheTotalLength(r, g));
}

// Paper saving: every line on one page, a third of a millimetre more a line than five.
double savingLength(int n) { return std::ceil((n - 1) / 3.0) + 5 * n + 62; }

// Prints both framed bills; `style` holds their differences. The order matters: the rows are
// opened, the labels filled, the pages settled, then the sums taken and the total written, and the
// output comes last. Three ways of paging exclude each other: continuous paper, paper saving, and
// a set number of lines a page.
void printOutLine(const TOutLineStyle& style, const QString& billNo) {
    TBeginPrint_F* d = BeginPrint_F;
    // The Ware_No column is hidden unless the option is ticked, and therefore also when no dialog
    // exists.
    const QStringList hidden = d && d->ticked(QStringLiteral("cbViewWareNo")) ? QStringList() : QStringList{QStringLiteral("cWare_No")};
    const std::unique_ptr<TBillLayout> opened = OpenOutBill(style.spec, style.rows, {billNo}, QStringLiteral(" order by 1 "), hidden);
    // Without an opened layout the print ends here, before anything is filled or sent out.
    if (!opened) return;
    TBillLayout& l = *opened;
    heads(l, {{"lClient_NameOut3", "客户名称：", "Client_Name"}, {"lPerOut_DateOut3", "出库日期：", "PerOut_Date"},
              {"lOutBase_NoOut3", "出库单号：", "OutBase_No"}});
    // The price is named by the business type, a return's excepted.
    const QString biz = l.rows.count() ? l.rows.text(0, QStringLiteral("oBizType_Name")) : QString();
    // 批发 becomes 批发价, while a type that already contains 价 is taken as it is. For 销售退货 and for an
    // empty type the layout's own heading stays.
    if (!biz.isEmpty() && biz != u("销售退货")) l.setText(QStringLiteral("cPriceTitle"), biz.contains(u("价")) ? biz : biz + u("价"));
    if (SysPara.PrnSelfDefNo.on()) l.setText(QStringLiteral("cCodeTitle"), u("编  号"));
    ClientTelText(l, QString::fromLatin1(style.telName));
    OwnAddressAndTel(l, QStringLiteral("lAddrOut2"), QStringLiteral("lTelOut2"));
    l.setText(QStringLiteral("lRptManOutLine"), u("制单人：") + (d ? d->eRptMan->text() : QString()));
    l.setText(QStringLiteral("lTitleOut3"), d ? d->eTitleOut->text() : QString());
    SetBillTail(l, QStringLiteral("lTail2Line"), d ? d->eTail->toPlainText() : QString());
    AddBillLogo(l);
    const int n = l.rows.count();
    const bool continuous = d && d->cbLinkPage->isChecked();
    // Continuous paper wins when both boxes are ticked, because a roll has no page to shorten.
    const bool saving = !continuous && d && d->cbLessPaper->isChecked();
    // Paper saving puts every line on one page as long as they need; a bill without lines then
    // pages by the dialog's count.
    PageBill(l, style.pageSubtotals ? style.rows.lengths : TPageLengths(), 0, 0);
    if (saving) {
        // The head and the foot fit the page of a single line; the lines need no more than
        // the page grows a line.
        TPageLengths pages;
        // Lists a length for each count from 1 to n, and at least the one for a single line, so
        // that fitTo has an entry even for a bill without lines.
        for (int lines = 1; lines <= std::max(n, 1); ++lines) pages[lines] = savingLength(lines);
        l.fitTo(pages, true);
        // Puts all n lines on one page. With n = 0 this is skipped, and the pages set by PageBill
        // stand.
        if (n > 0) PageFixedRows(l, n);
        // For 10 lines savingLength gives 3 + 50 + 62 = 115. If the lines need more, say 118, that
        // length is taken, so that the foot is not pushed off the page.
        l.report.setPageLength(std::max(savingLength(n), l.lengthFor(l.RowsPerPage)));
    }
    else if (!continuous && !style.pageSubtotals) pageBeforeTheTotal(l);
    // With all lines on one page a subtotal would only repeat the total, so the subtotal labels
    // go; continuous paper drops them as well.
    if (continuous || saving)
        for (const char* name : {"lPagePerOut_Num", "lPageCurOut_Amt", "lSubCaption"}) l.moveOff(QString::fromLatin1(name));
    // Has to run after the paging is settled, since it sums by page, and before the total is read
    // for the capitals.
    l.sumOutPages();
    const QString capitals = AmountToCapital(l.amtSums.total);
    // With prices hidden the whole label is emptied, caption included, so that the amount in words
    // does not give away what the columns conceal.
    l.setText(QStringLiteral("QRLabel39"), l.nonePrice ? QString() : (style.pageSubtotals ? u("总   计：") : u("大写合计：")) + capitals);
    // The bill with its total at the end prints no page count.
    if (!style.pageSubtotals) l.moveOff(QStringLiteral("lOutPageCount4"));
    OutputBill(l);
}
}  // namespace

// With page subtotals, so the page lengths come from the table of kRuledPaged.
void PrintOutRuledPaged(const QString& billNo) { printOutLine({TRpt_C_F::QuickRepOutLine(), kRuledPaged, "lTel_18", true}, billNo); }

// Without page subtotals, so the lengths are calculated and the total stands after the last line.
void PrintOutRuledLines(const QString& billNo) { printOutLine({TQROut3_F::QuickRepOutLine(), kRuledLines, "lTel_2", false}, billNo); }

// Opens, fills, pages and outputs the bill itself instead of going through PrintOutBill, because
// it adjusts the page length between the paging and the sums.
void PrintOutPackCount(const QString& billNo) {
    TBeginPrint_F* d = BeginPrint_F;
    const std::unique_ptr<TBillLayout> opened = OpenOutBill(TRpt_OutNew_F::QuickRepOut_19(), kPackCount, {billNo}, QStringLiteral(" order by 1 "));
    if (!opened) return;
    TBillLayout& l = *opened;
    heads(l, {{"lClient_Name_19", "销往单位：", "Client_Name"}, {"lPerOut_Date_19", "开票日期：", "PerOut_Date"},
              {"lOutWare_No_19", "单据编号：", "OutBase_No"}, {"lCheck_Man_19", "复核员：：", "Check_Man"}, {"lOut_Name_19", "经办人：", "Out_Name"}});
    l.setText(QStringLiteral("lRptManOut_19"), u("开票员：") + (d ? d->eRptMan->text() : QString()));
    l.setText(QStringLiteral("lTitleOut_19"), d ? d->eTitleOut->text() : QString());
    SetBillTail(l, QStringLiteral("lTailOut_19"), d ? d->eTail->toPlainText() : QString());
    AddBillLogo(l);
    // Paper saving pages as lines a page do.
    PageBill(l, kPackCount.lengths, 0, 0);
    // For 8 lines a page the table gives 112, or more where the lines need it. For a count without
    // an entry, such as 9, the length from PageBill stays, and on continuous paper the table is
    // not applied.
    const auto length = kPackCount.lengths.find(l.RowsPerPage);
    if (!(d && d->cbLinkPage->isChecked()) && length != kPackCount.lengths.end())
        l.report.setPageLength(std::max(length->second, l.lengthFor(l.RowsPerPage)));
    l.sumOutPages();
    OutputBill(l);
}

// Prints one bill as a summary per customer and date, with the amount worked out as quantity times
// price. The right is checked before any query, and a failed query ends the print without output.
void PrintSaleSummary(const QString& billNo) {
    if (!DBVarObj->CheckPower(QStringLiteral("B2"))) return;
    TSaleSummaryForm form(DBVarObj->CurComUnitName, BrandLabel);
    // Every line counts, service items too.
    if (!OpenRows(form.rows, {QStringLiteral(" select Client_Name,PerOut_Date,sum(PerOut_Num) as PerOut_Num,sum(PerOut_Num*Out_UnitPrice) as CurOut_Amt "
                                             "from aOutMemo where OutBase_No=? and ComUnit_ID=? and PerOut_Num<>0 group by Client_Name,PerOut_Date"),
                              {billNo, DBVarObj->CurComUnitID}}))
        return;
    // Reads form.rows, so it has to follow the query that fills them.
    form.fill();
    AddLogoTo(form.detail());
    ApplyPageMargins(form.report);
    // The form is a single page. Giving the count in advance lets the output show it without
    // laying out the report to count pages.
    form.report.knownPages = 1;
    OutputReport(form.report, QStringLiteral("93"));
}

// Prints a receipt for a bill together with the amount paid, which arrives as text in the place
// where other styles get their statement. The ticket is filled completely before the form is made,
// because the form takes it in its constructor.
void PrintConsumeBill(const QString& paidText, const QString& billNo) {
    if (!DBVarObj->CheckPower(QStringLiteral("B2"))) return;
    TBeginPrint_F* d = BeginPrint_F;
    TConsumeTicket ticket;
    ticket.paidText = CheckNumText(paidText);
    ticket.title = d ? d->eTitleOut->text() : QString();
    ticket.tail = d ? d->eTail->toPlainText() : QString();
    ticket.now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Every line prints, service items first: the dialog's own choice is left as it is.
    const TOutStatement statement{
        QStringLiteral(" select min(RowNo) as RowNo,Material_ID,Material_Name,Client_Name,Leaguer_Card,PerOut_Date,OutBase_No,Co_Seller,"
                       "AmtMode_Name,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,sum(CurOut_Amt) as CurOut_Amt from V_aOutMemo "
                       "where OutBase_No=? and ComUnit_ID=? and PerOut_Num<>0 group by Material_ID,Material_Name,Out_UnitPrice,"
                       "Client_Name,Leaguer_Card,PerOut_Date,OutBase_No,Co_Seller,AmtMode_Name order by 1 "),
        {billNo, DBVarObj->CurComUnitID}};
    // The rows are read into a local set first: the balance needs the card number from them, and
    // the form cannot exist before the balance is known.
    TRowSet rows;
    if (!OpenRows(rows, statement)) return;
    // The card is taken from the first line; a bill without lines has none to read, hence the
    // test.
    const QString card = rows.count() ? rows.text(0, QStringLiteral("Leaguer_Card")) : QString();
    ticket.balance = SqlValue(QStringLiteral("select CardRemain_Amt from aClient where Leaguer_Card=? and ComUnit_ID=?"),
                                     {card, DBVarObj->CurComUnitID});
    TConsumeTicketForm form(ticket);
    // The rows have to be in the form before BuildXFD lays out the ticket from them.
    form.rows = rows;
    form.BuildXFD(billNo);
    AddLogoTo(form.detail());
    ApplyPageMargins(form.report);
    form.report.knownPages = 1;
    OutputReport(form.report, QString());
}
