// The sales-out delivery lists and notes: the two half-height lists (样式七 and 样式十三) on the
// bill frame, and the two stacks of forms (发货凭证 and 发货单(含税)) a goods row each.
#include "printing/delivery_prints.h"

#include "common/button_edit.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/prn_infor.h"
#include "core/sys_para.h"
#include "layouts/delivery_forms.h"
#include "layouts/shipping_list_layouts.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "printing/grouped_out_rows.h"
#include "printing/print_services.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QTextEdit>
#include <memory>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// The ")" that opens the grouping closes a parenthesis left open by the condition placed between
// the two texts. Batches are not selected, so two lines alike in all grouped columns, with
// quantities 3 and 5, print as one line of 8. That line takes the smaller RowNo, which "order by
// 1" sorts on.
const TOutBillStyle kShipping{
    " select min(RowNo) as RowNo,Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,PerOut_Date,"
    "StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,Invoice_No,"
    "Pact_No,sum(CurOut_Amt) as CurOut_Amt",
    ") group by Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Client_ID2,Client_Name,PerOut_Date,"
    "StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Invoice_No,Pact_No,Row_Remark",
    {}, 6};
// Differs from the list above in carrying AmtMode_Name where that one has Invoice_No. A plain
// column added to the select has to be added to the grouping too, or the statement is no longer a
// valid grouped select.
const TOutBillStyle kDeliveryNote{
    " select min(RowNo) as RowNo,Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,PerOut_Date,"
    "StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,AmtMode_Name,"
    "Pact_No,sum(CurOut_Amt) as CurOut_Amt",
    ") group by Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Client_ID2,Client_Name,PerOut_Date,"
    "StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,AmtMode_Name,Pact_No,Row_Remark",
    {}, 6};

// Gives an empty string for a document without rows, so the head can be filled without a test at
// each call.
QString first(TBillLayout& l, const char* field) { return l.rows.count() ? l.rows.text(0, QString::fromLatin1(field)) : QString(); }

QHash<QString, QString> ownUnit() {
    return LookupRow(QStringLiteral("select ComUnit_Name,Tel,Fax,Post_Addr from cComUnit where ComUnit_ID=?"), {DBVarObj->CurComUnitID});
}

// The head of both lists: the document, the buyer's delivery data, the seller, the maker and the
// title as typed.
void listParties(TBillLayout& l, bool shipping) {
    HeadTexts(l, {{"lClient_NameOut2", "", "Client_Name"}, {"lPerOut_DateOut2", "出库日期：", "PerOut_Date"},
                  {"lOStorePos_Name", "仓库：", "StorePos_Name"}, {"lOutBase_NoOut2", "出库单号：", "OutBase_No"}});
    // The buyer is taken from the first row; with no rows an empty id is bound.
    const auto client = LookupRow(QStringLiteral("select Tel,Post_Addr,Mobile,Receive_Man,Aim_Addr,Fax from aClient where ComUnit_ID=? and Client_ID=?"),
                                  {DBVarObj->CurComUnitID, first(l, "Client_ID2")});
    // LookupRow keys its values by upper-case column name, so "Post_Addr" has to be asked for as
    // "POST_ADDR". A missing key yields an empty string, which leaves the label blank or with its
    // prefix alone.
    const auto c = [&client](const char* f) { return client.value(QString::fromLatin1(f).toUpper()); };
    l.setText(QStringLiteral("lClient_Tel"), c("Tel"));
    l.setText(QStringLiteral("lMobile"), u("手机号：") + c("Mobile"));
    l.setText(QStringLiteral("lClient_Postaddr"), c("Post_Addr"));
    l.setText(QStringLiteral("lReceive_Man"), c("Receive_Man"));
    l.setText(QStringLiteral("lClientFax"), c("Fax"));
    // The label is set for the shipping list alone, though the lookup above reads the column for
    // both lists.
    if (shipping) l.setText(QStringLiteral("lAim_Addr"), c("Aim_Addr"));
    const auto own = ownUnit();
    l.setText(QStringLiteral("lComUnit_Name"), own.value(QStringLiteral("COMUNIT_NAME")));
    l.setText(QStringLiteral("lPost_Addr"), own.value(QStringLiteral("POST_ADDR")));
    l.setText(QStringLiteral("lTelOut2"), own.value(QStringLiteral("TEL")) + u(" 传真：") + own.value(QStringLiteral("FAX")));
    // The dialog pointer may be null; the maker label then shows only its prefix and the title is
    // empty.
    TBeginPrint_F* d = BeginPrint_F;
    l.setText(QStringLiteral("lRptManOut2"), u("制单人：") + (d ? d->eRptMan->text() : QString()));
    l.setText(QStringLiteral("lTitleOut2"), d ? d->eTitleOut->text() : QString());
}

bool continuousPaper() { return BeginPrint_F && BeginPrint_F->cbLinkPage->isChecked(); }

// 样式七: six lines a page of half-height paper, or one long page of continuous paper; the A4
// re-print of the same document puts 30 lines on a page. Its own number goes with the preview's
// A4 button, so a re-print after another print still prints this list.
void printShippingList(const QString& no, bool a4) {
    // A null result means the right was refused or the statement failed, and ends the print here.
    // The unique_ptr owns the layout for the rest of the function, and `l` only refers to it.
    const std::unique_ptr<TBillLayout> opened = OpenOutBill(TShippingListLayouts::QuickRepHYFS(a4), kShipping, {no}, QStringLiteral(" order by 1 "));
    if (!opened) return;
    TBillLayout& l = *opened;
    if (a4) l.report.setPaper(9);
    listParties(l, true);
    HeadTexts(l, {{"lOutRemark", "", "OutRemark"}, {"lTrafficMode_Name", "", "TrafficMode_Name"}, {"lInvoice_No", "", "Invoice_No"},
                  {"lPact_No1", "", "Pact_No"}});
    SellerText(l, QStringLiteral("lCo_Seller"));
    ShrinkLabels(l, {{"lAim_Addr", 37, 33, 29}, {"lClientFax", 37, 33, 29}});
    AddBillLogo(l);
    if (a4) {
        // Every page has 30 lines whatever the dialog's print mode: 35 goods lines make two pages,
        // the second filled with 25 blank lines.
        PageFixedRows(l, 30);
    } else {
        // The first 6 replaces the dialog's row count in the maximum-rows mode, the second is the
        // count for paper saving. The empty lengths keep the layout's own page.
        PageBill(l, {}, 6, 6);
        // Continuous paper is one page, even where a long one is cut.
        if (continuousPaper()) l.PageCount = 1;
    }
    // Comes after the paging, because the sums are made page by page, and before the total is read
    // for the amount in words.
    l.sumOutPages();
    // The amount in words is left out together with the prices; otherwise it would give away the
    // total.
    l.setText(QStringLiteral("lOutBigAmt"), l.nonePrice ? QString() : AmountToCapital(l.amtSums.total));
    // The A4 print passes no re-print action, so its preview offers no further one. The lambda
    // copies the number, since it may run after the caller's string is gone.
    if (a4) OutputBill(l);
    else OutputBill(l, [no] { printShippingList(no, true); });
}

// With more than one page the delivery note prints its totals row on the last page only.
void totalsOnTheLastPage(TBillLayout& l) {
    // A single page already is the last one, and without a page footer there is nothing to hold
    // back.
    if (l.PageCount <= 1 || !l.report.band(TBandKind::PageFooter)) return;
    // Shared by all the hooks below and kept alive by them after this function has returned. It is
    // never reset, so the hooks serve one run of the report.
    const auto footers = std::make_shared<int>(0);
    const int pages = l.PageCount;
    TReportItem& caption = l.at(QStringLiteral("lTotalCaption"));
    caption.text = u("合 计");
    // The caption prints first in the footer: it counts the pages.
    caption.onPrint = [footers, pages](QString& t) {
        // With 3 pages the counter reaches 1 and 2 on the first footers, which clears the text,
        // and 3 on the last, which keeps it.
        if (++*footers < pages) t.clear();
    };
    // These hooks only read the counter. If one of them printed ahead of the caption, it would see
    // the previous page's count and the last page would lose that total.
    for (const char* name : {"lOutBigAmt", "lTotalSumNumOut", "lTotalSumAmtOut"})
        l.at(QString::fromLatin1(name)).onPrint = [footers, pages](QString& t) {
            if (*footers < pages) t.clear();
        };
}

// 样式十三: six lines a page, or continuous paper.
void printDeliveryNote(const QString& no) {
    const std::unique_ptr<TBillLayout> opened = OpenOutBill(TShippingListLayouts::QuickRepXSSHD(), kDeliveryNote, {no}, QStringLiteral(" order by 1 "));
    if (!opened) return;
    TBillLayout& l = *opened;
    listParties(l, false);
    HeadText(l, QStringLiteral("lAmtMode_Name"), "", "AmtMode_Name");
    // The label stays in the layout but far left of the page, so it does not print.
    l.at(QStringLiteral("lCo_Seller")).left = -1000;
    SetBillTail(l, QStringLiteral("lTailSHD"), BeginPrint_F ? BeginPrint_F->eTail->toPlainText() : QString());
    AddBillLogo(l);
    PageBill(l, {}, 6, 6);
    l.sumOutPages();
    // Needs the PageCount set by PageBill, and has to attach its hooks before OutputBill prints.
    totalsOnTheLastPage(l);
    OutputBill(l);
}

// --- The stacks of forms: service items never print.

const char* const kVoucherSelect =
    " select min(RowNo) as RowNo,Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,"
    "PerOut_Date,StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,"
    "Post_Addr,Tel,Out_Name,Out_Agio,Job_Price,ReagentType_Name,Gen_Name,RefPrice,Pack_Num,Create_Addr,Batch_No,Valid_Date,Authorize_No,"
    "Face_Quali,sum(CurOut_Amt) as CurOut_Amt";
// Unlike the list styles above, this grouping has no leading ")"; openServiceFree adds it.
// Batch_No and Valid_Date are grouped, so the same goods from two batches stay two rows.
const char* const kVoucherGroup =
    " group by Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Post_Addr,Tel,Out_Name,Client_ID2,"
    "Client_Name,Out_Agio,Job_Price,ReagentType_Name,Gen_Name,RefPrice,Pack_Num,Create_Addr,Batch_No,Valid_Date,Authorize_No,Face_Quali,"
    "PerOut_Date,StorePos_Name,OutBase_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark";
// Compared with the voucher, this select drops OutRemark and Job_Price and adds MediFlow_Code,
// MidPack_Num, Out_Tax and Reg_Mark. The grouping below follows the same set.
const char* const kNoteSelect =
    " select min(RowNo) as RowNo,Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,"
    "PerOut_Date,StorePos_Name,OutBase_No,TrafficMode_Name,Co_Seller,Row_Remark,MediFlow_Code ,sum(PerOut_Num) as PerOut_Num,"
    "Out_UnitPrice,Post_Addr,Tel,Out_Name,Out_Agio,RefPrice,ReagentType_Name,Gen_Name,Pack_Num,MidPack_Num,Out_Tax,Reg_Mark,Create_Addr,"
    "Batch_No,Valid_Date,Authorize_No,Face_Quali,sum(CurOut_Amt) as CurOut_Amt";
const char* const kNoteGroup =
    " group by Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Post_Addr,Tel,Out_Name,Client_ID2,"
    "Client_Name,Out_Agio,RefPrice,ReagentType_Name,Gen_Name,Pack_Num,MidPack_Num,Out_Tax,Reg_Mark,Create_Addr,Batch_No,Valid_Date,"
    "Authorize_No,Face_Quali,PerOut_Date,StorePos_Name,OutBase_No,TrafficMode_Name,Co_Seller,Row_Remark,MediFlow_Code";

// The document's lines but its services ("FW…"), grouped.
bool openServiceFree(TRowSet& rows, const char* select, const char* groupBy, const QString& no) {
    // Receives the argument list for substring(), asking for two characters of Material_ID from
    // position 1.
    QString args;
    DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), args);
    // The parenthesis before substring stays open here and is closed by the ")" that both paths
    // below put before the grouping. A code such as "FW012" is left out, as are lines of zero
    // quantity. A null Material_ID is left out too, since SQL does not count an unknown comparison
    // as true.
    const QString from = QStringLiteral(" from V_aOutMemo where OutBase_No=? and ComUnit_ID=? and PerOut_Num<>0 and (substring(") + args +
                         QStringLiteral(")<>'FW' ");
    const QVariantList values{no, DBVarObj->CurComUnitID};
    const TGroupedOutRows grouped{QString::fromUtf8(select), ')' + QString::fromUtf8(groupBy), QStringLiteral(" order by 1 ")};
    // The rows are either grouped by the program as they are read or by the database. Both paths
    // use the same select, condition, grouping and order, so a change to one has to reach the
    // other.
    if (grouped.groupedHere()) return grouped.open(rows, from, values);
    return OpenRows(rows, {QString::fromUtf8(select) + from + ')' + QString::fromUtf8(groupBy) + QStringLiteral(" order by 1 "), values});
}

// Gathers the options from the own unit, the print settings and the dialog. Without a dialog its
// fields keep the defaults of TDeliveryFormOptions, while the three "None" switches still apply.
TDeliveryFormOptions formOptions() {
    TDeliveryFormOptions o;
    const auto own = ownUnit();
    o.unitName = DBVarObj->CurComUnitName;
    o.ownTel = own.value(QStringLiteral("TEL"));
    o.ownAddr = own.value(QStringLiteral("POST_ADDR"));
    o.nonePrice = PrnInfor.NonePrice;
    o.noneRealAmt = PrnInfor.NoneRealAmt;
    o.noneFlowCode = PrnInfor.NoneFlowCode;
    if (TBeginPrint_F* d = BeginPrint_F) {
        o.maker = d->eRptMan->text();
        o.title = d->eTitleOut->text();
        o.tail = d->eTail->toPlainText();
        o.bigFont = d->ticked(QStringLiteral("cbBigRptFont"));
        o.hideGoodsCode = d->ticked(QStringLiteral("cbNotPrnNo"));
        o.hideOwnTel = d->ticked(QStringLiteral("cbNotPrnTel"));
        // This box works the other way round from its neighbours: ticked means print the address,
        // so its state is negated.
        o.hideOwnAddr = !d->ticked(QStringLiteral("cbPrnComAddr"));
        o.hideClientAddr = d->ticked(QStringLiteral("cbNotPrnAddr"));
        o.wareNoAsFinance = d->ticked(QStringLiteral("cbWareNoToAcc"));
    }
    return o;
}

// Margins of the dialog, the count of pages known before they are laid out, then out.
void outputForms(TRowForm& form, int bands) {
    // Margins go first because they change the room on a page, and so the count taken on the next
    // line. `bands` is the number of bands the caller expects to print, not always the number of
    // rows.
    ApplyPageMargins(form.report);
    form.report.knownPages = form.report.pagesFor(bands);
    OutputReport(form.report, QStringLiteral("A4"));
}

void printDeliveryVoucher(const QString& no) {
    // The right is checked before the options are gathered, so a refusal costs no lookup.
    if (!DBVarObj->CheckPower(QStringLiteral("B2"))) return;
    const bool paper279 = BeginPrint_F && BeginPrint_F->ticked(QStringLiteral("cbPrn279"));
    // The same tick picks both the measure given to the form here and the paper set below; the two
    // have to stay matched.
    TDeliveryVoucherForm form(formOptions(), paper279 ? 333 : 346);
    if (!openServiceFree(form.rows, kVoucherSelect, kVoucherGroup, no)) return;
    if (paper279) {
        form.report.setCustomPaper(241, 279.4);
        form.report.marginTop = 0;
        form.report.marginLeft = 15;
    } else {
        form.report.setPaper(9);
    }
    form.BuildFHPZCells();
    // Counts one band more than there are rows, so even a document without rows counts one.
    outputForms(form, form.rows.count() + 1);
}

void printDeliveryNoteTax(const QString& no) {
    if (!DBVarObj->CheckPower(QStringLiteral("B2"))) return;
    // Kept in a local because bigFont is needed again, for the paper, after the form has been
    // given the options.
    const TDeliveryFormOptions options = formOptions();
    TDeliveryNoteForm form(options);
    if (!openServiceFree(form.rows, kNoteSelect, kNoteGroup, no)) return;
    if (options.bigFont) {
        form.report.setCustomPaper(220, 297);
        form.report.marginLeft = form.report.marginRight = 10;
        form.report.marginTop = form.report.marginBottom = 5;
    } else {
        form.report.setPaper(9);
    }
    form.BuildFHDCells();
    // One band a row here, without the extra one the voucher counts.
    outputForms(form, form.rows.count());
}
}  // namespace

// Finds a routine by the style's exact text, so a changed caption in the table no longer matches.
// The shipping list is wrapped in a lambda because it takes a second argument, here false for its
// normal paper.
TStyleRoutine FindDeliveryStyle(const QString& style) {
    const struct {
        const char* style;
        void (*print)(const QString&);
    } routines[] = {
        {"样式七(货运方式)", [](const QString& no) { printShippingList(no, false); }},
        {"样式十三(销售送货单)", printDeliveryNote},
        {"发货凭证", printDeliveryVoucher},
        {"发货单(含税)", printDeliveryNoteTax},
    };
    for (const auto& r : routines)
        if (style == u(r.style)) {
            // The pointer is copied out because the table is local and is gone when the returned
            // routine runs. That routine ignores its first argument and prints by the document
            // number alone.
            const auto print = r.print;
            return [print](const QString&, const QString& no) { print(no); };
        }
    // An unknown style gives an empty routine, which the caller has to test before calling.
    return nullptr;
}
