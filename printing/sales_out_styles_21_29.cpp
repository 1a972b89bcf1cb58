// The sales-out bill styles 二十一 to 二十九: one statement with each style's column groups, the
// shared frame, and a row a style with its title rule, page lengths and head.
#include "printing/sales_out_styles_21_29.h"

#include "common/button_edit.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "layouts/out_styles_21_29.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <cmath>
#include <map>
#include <string>

namespace {
// Chinese captions and style names are UTF-8 in the source and go through here; the plain ASCII
// field and label names use fromLatin1.
QString u(const char* s) { return QString::fromUtf8(s); }

// WithUnit has no branch in printFamily, so the title stays as the shared print leaves it. AsTyped
// takes the text of the dialog's title box, and AsDesigned takes the design title of the layout.
enum class TTitleRule { WithUnit, AsTyped, AsDesigned };

// One style of the family. The code picks the layout, the extra columns and the label suffix; the
// style text is what FindOutStyle21To29 compares with.
struct TFamilyStyle {
    int code;
    const char* style;
    TTitleRule title;
    std::vector<double> lengths;   // page lengths for 2, 3, 4, 5, 6, 7, 8, 10, 14, 15, 16, 17 lines a page
    void (*fill)(TBillLayout&);
};

// The head fields are grouped columns of the bill, so the first row is enough to read them. A bill
// without rows gives an empty text.
QString first(TBillLayout& l, const char* field) { return l.rows.count() ? l.rows.text(0, QString::fromLatin1(field)) : QString(); }
// suffixed("lTel", 23) gives "lTel_23".
QString suffixed(const char* base, int code) { return QString::fromLatin1(base) + QStringLiteral("_%1").arg(code); }

// The columns every member groups by, and the groups a member adds at their places.
struct TFamilyStatement {
    // Held as owned strings because printFamily hands out pointers into them.
    std::string select, groupBy;
};
// Lines that agree in all the grouped columns print as one: two lines of 3 and 5 with the same
// goods, price, batch and remark become one line of 8 under the lower RowNo.
TFamilyStatement statementOf(int code) {
    // min(RowNo) has to stay the first column, since printFamily sorts with "order by 1".
    QString select = QStringLiteral(
        " select min(RowNo) as RowNo,Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,"
        "PerOut_Date,StorePos_Name,OutBase_No,Invoice_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,sum(PerOut_Num) as PerOut_Num,"
        "Out_UnitPrice,Post_Addr,Tel,Out_Name,Gen_Name,RefPrice,Pack_Num,Create_Addr,Batch_No,Valid_Date,Authorize_No,Face_Quali,"
        "MediFlow_Code,sum(CurOut_Amt) as CurOut_Amt");
    // The leading parenthesis closes one opened in the condition that is placed between the two
    // halves.
    QString groupBy = QStringLiteral(
        ") group by Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Post_Addr,Tel,Out_Name,Client_ID2,"
        "Client_Name,Gen_Name,RefPrice,Pack_Num,Create_Addr,Batch_No,Valid_Date,Authorize_No,Face_Quali,MediFlow_Code,PerOut_Date,"
        "StorePos_Name,OutBase_No,Invoice_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark");
    // The anchor must occur in the text: indexOf gives -1 for a missing one, and the insertion
    // would then land in the middle of the statement. The first occurrence is used.
    auto insertAfter = [](QString& s, const QString& anchor, const QString& text) { s.insert(s.indexOf(anchor) + anchor.size(), text); };
    if (code >= 22) {
        // The four names go in front of the amount sum in the select and at the end of the
        // grouping. Style 21 does without them, so its fill function can't use these fields.
        select.insert(select.indexOf(QStringLiteral(",sum(CurOut_Amt)")), QStringLiteral(",linkMan_Name,oBizType_Name,Check_Man,Keep_Man"));
        groupBy += QStringLiteral(",linkMan_Name,oBizType_Name,Check_Man,Keep_Man ");
    }
    // A column selected beside sums must also be grouped, so both halves get the same insertions.
    for (QString* s : {&select, &groupBy}) {
        if (code >= 25 && code <= 28) {
            insertAfter(*s, QStringLiteral("OutBase_No,"), QStringLiteral("AmtMode_Name,"));
            insertAfter(*s, QStringLiteral("Create_Addr,"), QStringLiteral("Ware_No,ReagentType_Name,"));
        }
        // Has to follow the step for 25 to 28, which brings in the anchor AmtMode_Name. For style
        // 28 the list then reads OutBase_No,AmtMode_Name,Out_Tax,Invoice_No.
        if (code == 28) insertAfter(*s, QStringLiteral("AmtMode_Name,"), QStringLiteral("Out_Tax,"));
        if (code == 29) insertAfter(*s, QStringLiteral("MediFlow_Code,"), QStringLiteral("CertValidDate,"));
    }
    return {select.toStdString(), groupBy.toStdString()};
}

// Head texts on the labels of style `code` (names behind which "_code" stands).
void suffixedHeads(TBillLayout& l, int code, std::initializer_list<THeadText> texts) {
    for (const THeadText& t : texts) HeadText(l, suffixed(t.name, code), t.prefix, t.field);
}

// The salesperson where the parameter shows salespeople and the dialog does not hide them.
void sellerRule(TBillLayout& l, int code) {
    const QString name = suffixed("lCo_Seller", code);
    // The label is pushed off the left of the page rather than emptied, and a layout without such
    // a label is left as it is.
    if (!SysPara.ViewSeller.on() || l.option("cbHideRptSeller"))
        if (TReportItem* i = l.item(name)) i->left = -1000;
}

// The field name is joined into the statement text, so pass only a fixed column name of cComUnit;
// the unit's number is bound. A call runs a query of its own.
QString ownUnit(const char* field) {
    return SqlValue(QStringLiteral("select %1 from cComUnit where ComUnit_ID=?").arg(QString::fromLatin1(field)), {DBVarObj->CurComUnitID});
}

// Works on style 21 alone, the one style here that looks at the dialog's choices for the bill
// number and for the client's address and telephone.
void fill21(TBillLayout& l) {
    HeadTexts(l, {{"lClient_NameOut_21", "购货单位：", "Client_Name"}, {"lPerOut_DateOut_21", "开单日期：", "PerOut_Date"},
                  {"lOutBase_NoOut_21", "单据编号：", "OutBase_No"}, {"lInvoice_No_21", "票据号：", "Invoice_No"},
                  {"lCo_Seller_21", "业 务 员：", "Co_Seller"}, {"lHandleMan_21", "经办人：", "Out_Name"}});
    if (l.option("cbHideOutNo")) l.moveOff(QStringLiteral("lInvoice_No_21"));
    sellerRule(l, 21);
    if (SysPara.PrnSelfDefNo.on()) l.setText(QStringLiteral("cCodeTitle"), u("编  号"));
    if (l.option("cbViewClientAddrTel")) {
        HeadTexts(l, {{"lTel_21", "客户电话：", "Tel"}, {"lPost_Addr_21", "客户地址：", "Post_Addr"}});
    } else {
        // The client's name takes the address's place.
        TReportItem& name = l.at(QStringLiteral("lClient_NameOut_21"));
        const TReportItem& addr = l.at(QStringLiteral("lPost_Addr_21"));
        // The position is copied before the address label is moved off below. In the other order
        // the client's name would leave the page with it.
        name.left = addr.left, name.top = addr.top;
        l.moveOff(QStringLiteral("lTel_21"));
        l.moveOff(QStringLiteral("lPost_Addr_21"));
    }
}

// The style number is a template argument because the fill member is a plain function pointer that
// receives only the layout. Styles 22 and 23 thus share one set of captions and differ in the
// label suffix.
template <int N>
void fillAuditor(TBillLayout& l) {
    suffixedHeads(l, N, {{"lClient_NameOut", "购货单位：", "Client_Name"}, {"lPost_Addr", "地址：", "Post_Addr"}, {"llinkMan_Name", "联系人：", "linkMan_Name"},
                  {"lOutRemark", "备注：", "OutRemark"}, {"lTel", "电话：", "Tel"}, {"lTrafficMode_Name", "发货方式：", "TrafficMode_Name"},
                  {"lCo_Seller", "业 务 员：", "Co_Seller"}, {"lPerOut_DateOut", "开单日期：", "PerOut_Date"},
                  {"lOutBase_NoOut", "单据编号：", "OutBase_No"}, {"loBizType_Name", "销售类型：", "oBizType_Name"},
                  {"lHandleMan", "制单人：", "Out_Name"}, {"lCheck_Man", "审核人：", "Check_Man"}, {"lKeep_Man", "库管：", "Keep_Man"}});
    sellerRule(l, N);
    // The company's telephone is not a column of the bill statement, so it is queried from the
    // unit's own record.
    l.setText(suffixed("lComTel", N), u("公司电话：") + ownUnit("Tel"));
}

void fill24(TBillLayout& l) {
    HeadTexts(l, {{"lClient_NameOut_24", "购货单位：", "Client_Name"}, {"lTel_24", "电话：", "Tel"}, {"lPerOut_DateOut_24", "开票日期：", "PerOut_Date"},
                  {"lOutBase_NoOut_24", "单据编号：", "OutBase_No"}, {"lHandleMan_24", "经办人：", "Out_Name"},
                  {"lCheck_Man_24", "复核员：", "Check_Man"}});
}

// The payment caption relies on AmtMode_Name, which statementOf adds only for styles 25 to 28.
void fill25(TBillLayout& l) {
    HeadTexts(l, {{"lClient_NameOut_25", "购货单位：", "Client_Name"}, {"lPayMode_25", "回款方式：", "AmtMode_Name"},
                  {"lPerOut_DateOut_25", "开票日期：", "PerOut_Date"}, {"lOutBase_NoOut_25", "单据编号：", "OutBase_No"},
                  {"lHandleMan_25", "开票员：", "Out_Name"}, {"lCheck_Man_25", "复核员：", "Check_Man"}, {"lSeller_25", "业务员：", "Co_Seller"}});
}

void fill26(TBillLayout& l) {
    HeadTexts(l, {{"lClient_NameOut_26", "购货单位：", "Client_Name"}, {"lStoreName_26", "发货仓库：", "StorePos_Name"},
                  {"lOutBase_NoOut_26", "No. ", "OutBase_No"}, {"lCheck_Man_26", "复核人：", "Check_Man"}, {"lSeller_26", "业务员：", "Co_Seller"}});
    // Read as a date rather than as text so that it can be written out: 5 March 2024 prints as
    // 2024年03月05日. No rows or an invalid date leave the label empty.
    const QDate date = l.rows.count() ? l.rows.value(0, QStringLiteral("PerOut_Date")).toDate() : QDate();
    l.setText(QStringLiteral("lPerOut_DateOut_26"), date.isValid() ? date.toString(QStringLiteral("yyyy年MM月dd日")) : QString());
    // The preparer comes from the dialog, not from the bill; without an open dialog the label
    // keeps its text.
    if (TBeginPrint_F* d = BeginPrint_F) l.setText(QStringLiteral("lRptManOut_26"), u("制单：") + d->eRptMan->text());
}

// PerOut_Date fills both the allocation and the sales date. The print date and the printing person
// come from the session instead of the bill.
void fill27(TBillLayout& l) {
    l.setText(QStringLiteral("lPrintDate_27"), u("打印日期：") + MVars->LogDateText);
    l.setText(QStringLiteral("lComName_27"), u("发货单位：") + DBVarObj->CurComUnitName);
    HeadTexts(l, {{"lTiaoPei_Date_27", "调配日期：", "PerOut_Date"}, {"lClient_NameOut_27", "购货单位：", "Client_Name"},
                  {"lPerOut_DateOut_27", "销售日期：", "PerOut_Date"}, {"lOutBase_NoOut_27", "调配单号：", "OutBase_No"},
                  {"lPayMode_27", "付款方式：", "AmtMode_Name"}, {"lHandleMan_27", "开票人：", "Out_Name"}, {"lCheck_Man_27", "复核人：", "Check_Man"}});
    l.setText(QStringLiteral("lPrintMan_27"), u("打印人：") + CurOperator.OperatorName);
}

void fill28(TBillLayout& l) {
    // This delivery date is the session's LogDateText; the bill's own date stands under 开票日期
    // below.
    l.setText(QStringLiteral("lPrintDate_28"), u("发货日期：") + MVars->LogDateText);
    HeadTexts(l, {{"lClient_ID_28", "客户编号：", "Client_ID2"}, {"lClient_NameOut_28", "购货单位：", "Client_Name"},
                  {"lPost_Addr_28", "地址：", "Post_Addr"}, {"lSellor_28", "业务员：", "Co_Seller"}, {"lPerOut_DateOut_28", "开票日期：", "PerOut_Date"},
                  {"lOutBase_NoOut_28", "单据编号：", "OutBase_No"}, {"lHandleMan_28", "开票员：", "Out_Name"},
                  {"lCheck_Man_28", "复核员：", "Check_Man"}, {"lKeep_Man_28", "保管员：", "Keep_Man"}});
}

void fill29(TBillLayout& l) {
    HeadTexts(l, {{"lClient_NameOut_29", "购货单位：", "Client_Name"}, {"lPost_Addr_29", "地址：", "Post_Addr"},
                  {"llinkMan_Name_29", "联系人：", "linkMan_Name"}, {"lOutRemark_29", "", "OutRemark"}, {"lTel_29", "电话：", "Tel"},
                  {"lCo_Seller_29", "业务员：", "Co_Seller"}, {"lPerOut_DateOut_29", "发货日期：", "PerOut_Date"},
                  {"lOutBase_NoOut_29", "单据编号：", "OutBase_No"}, {"lCheck_Man_29", "审核人：", "Check_Man"}});
    sellerRule(l, 29);
    // Two fields share one label, which a head text with its single field can't express. With no
    // rows only the captions remain.
    l.setText(QStringLiteral("lKeep_Man_29"), u("制单人：") + first(l, "Out_Name") + u(" 库管：") + first(l, "Keep_Man"));
    l.setText(QStringLiteral("lComTel_29"), u("公司电话：") + ownUnit("Tel") + u(" 传真：") + ownUnit("Fax"));
}

// The rows must live as long as the program, because the routines handed out by FindOutStyle21To29
// keep a reference to them. The twelve lengths follow the order of kDialogRowCounts.
const TFamilyStyle kFamily[] = {
    {21, "样式二十一(提货人)", TTitleRule::WithUnit, {73, 79, 85, 92, 99, 105, 111, 124, 150, 157, 163, 169}, fill21},
    {22, "样式二十二(审核人)", TTitleRule::WithUnit, {77, 83, 90, 96, 103, 109, 115, 127, 153, 160, 166, 172}, fillAuditor<22>},
    {23, "样式二十三(换行)", TTitleRule::WithUnit, {89, 99, 109, 119, 129, 139, 149, 169, 208, 218, 228, 237}, fillAuditor<23>},
    {24, "样式二十四(合格)", TTitleRule::WithUnit, {89, 99, 109, 119, 129, 139, 149, 169, 208, 218, 228, 237}, fill24},
    {25, "样式二十五(件数)", TTitleRule::WithUnit, {79, 89, 99, 109, 119, 129, 139, 159, 198, 208, 218, 227}, fill25},
    {26, "样式二十六(发货仓库)", TTitleRule::AsTyped, {67, 76, 86, 96, 106, 116, 126, 146, 185, 195, 205, 214}, fill26},
    {27, "样式二十七(配送)", TTitleRule::AsDesigned, {80, 90, 100, 110, 120, 130, 140, 160, 200, 210, 220, 230}, fill27},
    {28, "样式二十八(含税)", TTitleRule::AsTyped, {80, 90, 100, 110, 120, 130, 140, 160, 200, 210, 220, 230}, fill28},
    {29, "样式二十九(注册证)", TTitleRule::WithUnit, {82, 92, 101, 111, 121, 131, 141, 161, 200, 210, 220, 229}, fill29},
};

// Page sums: quantity and amount, whole packages where the style counts them, and on style 26
// the page's amount in capitals beside it.
void familySums(TBillLayout& l, int code) {
    // Runs first, before the style 26 part below reads amtSums.
    l.sumOutPages();
    // Needs both the package column and the sum label, so a style lacking either one skips the
    // package sum.
    if (l.hasColumn(QStringLiteral("cPacks")) && l.item(suffixed("lSumPacks", code))) {
        l.extraSums.push_back(l.sumPages([](const TRowSet& r) {
            const double pack = r.number(QStringLiteral("Pack_Num"));
            // Whole packages are counted line by line: 25 pieces in packs of 10 give 2, and so
            // does a return of -25, which floor without fabs would turn into -3. Two lines of 15
            // give 1 + 1 = 2, not 3. A pack size of 0 counts as none and avoids the division.
            return pack != 0 ? std::floor(std::fabs(r.number(QStringLiteral("PerOut_Num"))) / pack) : 0.0;
        }));
        const auto qty = [](double v) { return FormatQty(v); };
        l.bindSubtotal(suffixed("lSumPacks", code), l.extraSums.back(), qty);
        l.setText(suffixed("lTotalPacks", code), qty(l.extraSums.back().total));
    }
    if (code == 26) {
        // A copy, so that its counter can be set without touching amtSums, which is bound to the
        // label with the figures below.
        l.extraSums.push_back(l.amtSums);
        l.extraSums.back().counter = 1;
        // With prices hidden the caption still prints, but without the amount. The formatter
        // refers to the layout, so it may be used only while the layout exists.
        l.bindSubtotal(QStringLiteral("lSubCaption"), l.extraSums.back(), [&l](double v) {
            return u("本页合计人民币(大写)") + (l.nonePrice ? QString() : AmountToCapital(v));
        });
        l.bindSubtotal(QStringLiteral("lSumAmtOut_26"), l.amtSums, [&l](double v) { return l.nonePrice ? QString() : u("￥：") + FormatAmtSep(v); });
        // The one sum of this style is the amount.
        l.setText(QStringLiteral("lTotalSumAmtOut_26"), l.nonePrice ? QString() : FormatAmtSep(l.amtSums.total));
    }
}

// Joins the cached statement, the page lengths and the layout of the style and leaves the printing
// to PrintOutBill, which gets the head filling and the page sums as callbacks.
void printFamily(const TFamilyStyle& f, const QString& no) {
    // Static because the style passed on holds bare c_str() pointers into these strings. A map
    // doesn't move its entries when another style is added, so the earlier pointers stay valid.
    static std::map<int, TFamilyStatement> statements;
    auto it = statements.find(f.code);
    if (it == statements.end()) it = statements.emplace(f.code, statementOf(f.code)).first;
    TPageLengths lengths;
    // Pairs by position: for style 21 the fourth entry gives five lines a page the length 92. A
    // row must not have more lengths than kDialogRowCounts has entries.
    for (size_t k = 0; k < f.lengths.size(); ++k) lengths[kDialogRowCounts[k]] = f.lengths[k];
    const TOutBillStyle style{it->second.select.c_str(), it->second.groupBy.c_str(), lengths, 0};
    // Dereferenced without a test, so a new row in kFamily needs a layout under the same code.
    const TBillLayoutSpec& spec = *OutStyleLayout(f.code);
    PrintOutBill(
        spec, style, {no}, QStringLiteral(" order by 1 "),
        [&f, &spec](TBillLayout& l) {
            const QString titleName = QString::fromLatin1(spec.titleName);
            // The title is set before the style's own fill, which could therefore still change it.
            if (f.title == TTitleRule::AsTyped && BeginPrint_F) l.setText(titleName, BeginPrint_F->eTitleOut->text());
            if (f.title == TTitleRule::AsDesigned) l.setText(titleName, QString::fromUtf8(spec.designTitle));
            f.fill(l);
        },
        {}, 0, [&f](TBillLayout& l) { familySums(l, f.code); });
}
}  // namespace

// The whole style text must match, brackets included. The routine returned ignores its first
// argument and passes the bill number on.
TStyleRoutine FindOutStyle21To29(const QString& style) {
    for (const TFamilyStyle& f : kFamily)
        if (style == u(f.style)) return [&f](const QString&, const QString& no) { printFamily(f, no); };
    return nullptr;
}
