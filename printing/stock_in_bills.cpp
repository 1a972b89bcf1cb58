// The stock-in bills in every style: one frame (right, rows, title, maker, tail, paging, sums,
// output) and a row a style with its layout, its right, its paging and its own head.
#include "printing/stock_in_bills.h"

#include "common/button_edit.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/prn_infor.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "layouts/in_bill_layouts.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextEdit>

namespace {
// Prints stock-in documents in a style chosen by its caption. FindInStyleRoutine turns the caption
// into a routine; the routine describes its style in a TInPrint and hands that to runInPrint with
// the statement and the document number. runInPrint checks the right, opens the rows, writes the
// title and the other common texts, calls the style's fill for its head, then pages, sums and
// outputs. The order matters: a fill reads the first row and may overwrite a common text, and
// afterSums needs the page sums. The print dialog is a shared global that may be null, so it is
// tested before use.
QString u(const char* s) { return QString::fromUtf8(s); }

// Whether the dialog's title passes through TitleWithUnit or prints exactly as typed.
enum class TTitleRule { WithUnit, AsTyped };

// What a stock-in style asks of the frame.
struct TInPrint {
    // Held by reference, so the layout spec must stay alive until runInPrint returns.
    const TBillLayoutSpec& spec;
    const char* right = "B1";
    // A style that sets its own tail replaces the filter as well as the order: with " order by
    // List_No" the lines of zero quantity are no longer excluded here.
    const char* tail = " and In_Num<>0 order by Material_ID";
    TTitleRule title = TTitleRule::WithUnit;
    int rows = 0;                    // lines a page off continuous paper; 0: the dialog's count
    // Pairs of lines a page and page length. The styles below set either this or rows, and the two
    // lists set neither.
    TPageLengths lengths = {};
    bool list = false;               // a list: no filler lines, and nothing printed without rows
    bool lessPaperAtEnd = false;     // paper saving: no filler lines, the footer after the last line
    // Put before the amount in words; empty leaves that text as it is.
    const char* capitalsPrefix = "";
    // Runs once the rows are open and the title, maker and tail are set, but before paging.
    std::function<void(TBillLayout&)> fill = {};
    // Runs after sumOutPages, for texts that depend on qtySums and amtSums.
    std::function<void(TBillLayout&)> afterSums = {};
};

TBeginPrint_F* dialog() { return BeginPrint_F; }

// Head values come from row 0; a document without rows gives an empty string instead of an invalid
// row access.
QString first(TBillLayout& l, const char* field) { return l.rows.count() ? l.rows.text(0, QString::fromLatin1(field)) : QString(); }

// "采购员：" with the buyer, or the purchaser where the parameter does not show buyers.
QString buyer(TBillLayout& l) { return first(l, SysPara.ViewBuyMan.on() ? "Buy_Man" : "S_Seller"); }

// The supplier and warehouse head of the acceptance records, on labels with `s` behind their names.
void acceptanceHead(TBillLayout& l, const QString& s, bool adjustment) {
    // The suffix tells the layouts' labels apart: with "_11" the base "lIn_Date" becomes
    // "lIn_Date_11", and an empty suffix leaves the base name.
    auto n = [&s](const char* base) { return QString::fromLatin1(base) + s; };
    HeadText(l, n("lSupplier"), "供货单位：", "SupplierCom_Name");
    HeadText(l, n("lSupplier_ID"), "供货单位编号：", "Supplier_Com");
    HeadText(l, n("lIn_Date"), adjustment ? "调单日期：" : "开单日期：", "In_Date");
    // An adjustment shows two numbers: InWare_No becomes the original document's number, and
    // Head_No takes the place of the document's own number.
    if (adjustment) {
        HeadText(l, n("lHead_No"), "原单据编号：", "InWare_No");
        HeadText(l, n("lInWare_No"), "单据编号：", "Head_No");
    } else {
        HeadText(l, n("lInWare_No"), "单据编号：", "InWare_No");
    }
    HeadText(l, n("lInRemark"), "备注：", "InRemark");
    HeadText(l, n("lIn_Name"), "经办人：", "In_Name");
    l.setText(n("lBuy_Man"), u("采购员：") + buyer(l));
    // Without the option the label is blanked, caption included, so nothing of the layout's own
    // text remains.
    l.setText(n("lStorePos_Name"), l.option("cbViewInStorePos") ? u("仓库：") + first(l, "StorePos_Name") : QString());
    if (SysPara.SeriesNo != QLatin1String("5")) l.setText(QStringLiteral("cGenNameTitle"), u("通用名"));
}

// Runs one style from right check to output. A missing right, a failed opening of the rows, or a
// list without rows ends it with nothing printed.
void runInPrint(const TInPrint& p, const QString& sql, const QString& no) {
    if (!DBVarObj->CheckPower(u(p.right))) return;
    TBeginPrint_F* d = dialog();
    TBillLayout layout(p.spec, SysPara.GoodsTitle);
    layout.nonePrice = PrnInfor.NonePrice;
    // The ticked options are copied by name into the layout, where the heads ask for them with
    // option(). Without a dialog none is set, so each optional text takes its unticked form.
    if (d)
        for (const TPrnOption& o : PrnOptions())
            if (d->ticked(QString::fromLatin1(o.name))) layout.options << QString::fromLatin1(o.name);
    // A blank statement falls back to the whole view, where "1=1" lets further conditions follow
    // with "and". The dialog's bound values belong to the given statement only, so the fallback
    // carries none.
    const TOutStatement base = sql.trimmed().isEmpty() ? TOutStatement{QStringLiteral(" select * from V_aAuditor where 1=1 "), {}}
                                                       : TOutStatement{sql, d ? d->BillValues : QVariantList()};
    if (!OpenBillRows(layout, InBillStatement(base, no, u(p.tail)))) return;
    // Only the lists stop here; a form style goes on and prints its empty form.
    if (p.list && layout.rows.count() == 0) return;
    const QString title = d ? d->eTitleIn->text() : QString();
    // Set before fill runs, because a head may read the title back or replace it.
    layout.setText(QString::fromLatin1(p.spec.titleName), p.title == TTitleRule::WithUnit ? TitleWithUnit(title) : title);
    if (d) {
        // Matched by prefix, since the maker's label carries a different suffix from layout to
        // layout. The caption comes from the spec and the name from the dialog.
        for (const TLayoutText& t : p.spec.foot)
            if (QString::fromLatin1(t.name).startsWith(QLatin1String("lRptMan"))) layout.setText(QString::fromLatin1(t.name), u(t.text) + d->eRptMan->text());
        if (p.spec.tailName) SetBillTail(layout, QString::fromLatin1(p.spec.tailName), d->eTail->toPlainText());
    }
    // Guarded by hasColumn because not every layout needs to have a cCode column to caption.
    if (SysPara.PrnSelfDefNo.on() && layout.hasColumn(QStringLiteral("cCode"))) layout.setText(QStringLiteral("cCodeTitle"), u("编  号"));
    if (p.fill) p.fill(layout);

    const bool continuous = d && d->cbLinkPage->isChecked();
    // A list flows with its total after the last line: every line on one page when saving
    // paper, else the dialog's count a page, on pages five millimetres a line and 55 for the rest.
    if (p.list) PageList(layout, [](int, int n) { return 5.0 * n + 55; }, [](int r, int) { return 5.0 * r + 55; });
    else PageBill(layout, p.lengths, p.rows, p.rows);
    // All three must hold: the style asks for it, paper saving is on, and the paper is not
    // continuous.
    const bool footerAtEnd = p.lessPaperAtEnd && PrnInfor.LessPaper && !continuous;
    if (footerAtEnd) {
        layout.FillRows = 0;
        layout.report.pageFooterAsSummary();
    }
    // These are sums by page, so they come after the paging that decides which line falls on which
    // page.
    layout.sumOutPages(QStringLiteral("In_Num"), QStringLiteral("In_Amt"));
    // The footer printed once at the end shows the last page's subtotals.
    if (footerAtEnd) layout.qtySums.counter = layout.amtSums.counter = layout.PageCount;
    if (p.afterSums) p.afterSums(layout);
    // With prices hidden the prefix is left out too, so that no caption stands before a missing
    // amount.
    if (p.spec.capitalsName && *p.capitalsPrefix && !layout.nonePrice) {
        TReportItem& capitals = layout.at(QString::fromLatin1(p.spec.capitalsName));
        // Prepends to the text already there, so it has to stay after the steps that write the
        // amount in words.
        capitals.text = u(p.capitalsPrefix) + capitals.text;
    }
    OutputBill(layout);
}

// 样式一 and 样式二: the lists with the report head and the service line.
std::function<void(TBillLayout&)> listHead(const char* s, bool telPrefix) {
    // The lambda keeps the pointer s, not a copy of the characters; callers must pass text that
    // outlives it, as the string literals below do.
    return [s, telPrefix](TBillLayout& l) {
        auto n = [s](const char* base) { return QString::fromLatin1(base) + QString::fromLatin1(s); };
        HeadText(l, n("lSupplierCom_Name"), "供应商名称：", "SupplierCom_Name");
        HeadText(l, n("lIn_Date"), "入库日期：", "In_Date");
        HeadText(l, n("lInWare_No"), "入库单号：", "InWare_No");
        // Without a dialog these two labels keep the layout's own text.
        if (TBeginPrint_F* d = dialog()) {
            l.setText(n("lReport_Head"), d->eReport_Head->text());
            l.setText(n("lService_Tel"), (telPrefix ? u("服务专线：") : QString()) + d->eService_Tel->text());
        }
    };
}

void bankListHead(TBillLayout& l) {
    HeadText(l, QStringLiteral("lSupplierCom_Name"), "", "SupplierCom_Name");
    HeadTexts(l, {{"lIn_Date", "入库日期：", "In_Date"}, {"lInWare_No", "入库单号：", "InWare_No"}, {"lInRemark", "备注：", "InRemark"},
                  {"lIn_Name", "经办人：", "In_Name"}});
    const QString man = buyer(l);
    // With buyers not shown and no purchaser on the row, the label is pushed off the paper. With
    // buyers shown, the caption prints even when the name is empty.
    if (man.isEmpty() && !SysPara.ViewBuyMan.on()) l.at(QStringLiteral("lS_Seller")).left = -1000;
    else l.setText(QStringLiteral("lS_Seller"), u("采购员：") + man);
    const QString unit = DBVarObj->CurComUnitID;
    // The rows give only the supplier's ID, so the contact and bank details are looked up by unit
    // and ID. The values are then read by upper-case column name.
    const auto supplier = LookupRow(QStringLiteral("select Tel,Fax,Post_Addr,Provider_Bank,Bank_AccNo from cSupplierCom where ComUnit_ID=? and SupplierCom_ID=?"),
                                    {unit, first(l, "Supplier_Com")});
    l.setText(QStringLiteral("lsTel"), supplier.value("TEL"));
    l.setText(QStringLiteral("lsFax"), u("传真：") + supplier.value("FAX"));
    l.setText(QStringLiteral("lsPost_Addr"), supplier.value("POST_ADDR"));
    l.setText(QStringLiteral("lProvider_Bank"), supplier.value("PROVIDER_BANK"));
    l.setText(QStringLiteral("lsBank_AccNo"), supplier.value("BANK_ACCNO"));
    // The company's own row has columns of the same names as the supplier's, so the labels keep
    // them apart: lsTel against lTelOut2, lsBank_AccNo against llBank_AccNo.
    const auto own = LookupRow(QStringLiteral("select ComUnit_Name,Tel,Post_Addr,Client_Bank,Bank_AccNo from cComUnit where ComUnit_ID=?"), {unit});
    l.setText(QStringLiteral("lComUnit_Name"), own.value("COMUNIT_NAME"));
    l.setText(QStringLiteral("lPost_Addr"), own.value("POST_ADDR"));
    l.setText(QStringLiteral("lTelOut2"), own.value("TEL"));
    l.setText(QStringLiteral("llClient_Bank"), own.value("CLIENT_BANK"));
    l.setText(QStringLiteral("llBank_AccNo"), own.value("BANK_ACCNO"));
}

void pageSumHead(TBillLayout& l) {
    HeadTexts(l, {{"lSupplier", "供应商名称：", "SupplierCom_Name"}, {"lInWare_No", "单据编号：", "InWare_No"},
                  {"lIn_Date", "开单日期：", "In_Date"}, {"lInRemark", "备注：", "InRemark"}});
    // Address, contact and telephone are read from the supplier's record at print time, keyed by
    // the first row's Supplier_Com.
    const auto supplier = LookupRow(QStringLiteral("select Post_Addr,linkMan_Name,Tel from cSupplierCom where ComUnit_ID=? and SupplierCom_ID=?"),
                                    {DBVarObj->CurComUnitID, first(l, "Supplier_Com")});
    l.setText(QStringLiteral("lPost_Addr"), u("供应商地址：") + supplier.value("POST_ADDR"));
    l.setText(QStringLiteral("llinkMan_Name"), u("联系人：") + supplier.value("LINKMAN_NAME"));
    l.setText(QStringLiteral("lTel"), u("联系电话：") + supplier.value("TEL"));
}

// Unlike acceptanceHead, this head takes the buyer from S_Seller whatever ViewBuyMan says.
void retailPriceHead(TBillLayout& l) {
    HeadTexts(l, {{"lSupplier1", "供货单位：", "SupplierCom_Name"}, {"lSupplier_ID1", "供货单位编号：", "Supplier_Com"},
                  {"lIn_Date1", "开单日期：", "In_Date"}, {"lInWare_No1", "单据编号：", "InWare_No"}, {"lInRemark1", "备注：", "InRemark"},
                  {"lBuy_Man1", "采 购 员：", "S_Seller"}});
    l.setText(QStringLiteral("lAttention"), u("以下") + SysPara.GoodsTitle + u("经质量检查验收合格，请办理入库手续"));
    const auto own = LookupRow(QStringLiteral("select Tel,Post_Addr from cComUnit where ComUnit_ID=?"), {DBVarObj->CurComUnitID});
    l.setText(QStringLiteral("lPost_Addr1"), u("地址：") + own.value("POST_ADDR"));
    l.setText(QStringLiteral("lTel1"), u("电话：") + own.value("TEL"));
}

void supplierSaleHead(TBillLayout& l) {
    // Seen from the supplier's side the current unit is the customer, so its name stands as the
    // one sold to.
    l.setText(QStringLiteral("lSupplier1s"), u("销往单位：") + DBVarObj->CurComUnitName);
    HeadTexts(l, {{"lIn_Date1s", "开单日期：", "In_Date"}, {"lInWare_No1s", "单据编号：", "InWare_No"}});
    // The printed bill is the supplier's sales bill: the fixed caption 销售单 stands under the
    // title, and the printer names the bill by both.
    l.report.title = l.at(QStringLiteral("lTitle1s")).text + l.at(QStringLiteral("QRLabel89")).text;
    const QString series = SysPara.SeriesNo;
    // The remark label stays for series 1, 3 and 5 only; series "2", for example, loses it.
    if (series != QLatin1String("1") && series != QLatin1String("3") && series != QLatin1String("5")) l.moveOff(QStringLiteral("lInRemark1s"));
}

// The page subtotals of the supplier's sales bill stand on its total row beside the capitals.
void supplierSalePageSums(TBillLayout& l) {
    l.bindSubtotal(QStringLiteral("QRLabel61"), l.qtySums, [](double v) { return FormatQty(v); });
    // The callback captures the layout by reference, so the layout must be alive whenever a
    // subtotal is formatted. Hidden prices blank the amount, while the quantity beside it still
    // prints.
    l.bindSubtotal(QStringLiteral("QRLabel62"), l.amtSums, [&l](double v) { return l.nonePrice ? QString() : FormatAmtSep(v); });
}

// The notice of styles 三 and 八; the acceptance record signs for the salesperson and finance.
void noticeHead(TBillLayout& l, bool acceptance) {
    acceptanceHead(l, QString(), false);
    // The caption follows the configured seller title instead of a fixed word.
    if (acceptance) l.setText(QStringLiteral("lSign3"), SysPara.SellerTitle + u("："));
}

void looseCountHead(TBillLayout& l) {
    // Comes first, because the options below overwrite texts it sets, such as the caption of
    // lIn_Date_11.
    acceptanceHead(l, QStringLiteral("_11"), false);
    TBeginPrint_F* d = dialog();
    if (l.option("cbViewInCreateDate")) l.setText(QStringLiteral("cMarkTitle"), u("生产日期"));
    if (l.option("cbViewOKNum")) {
        l.setText(QStringLiteral("cFaceTitle"), u("验收合格数量"));
        l.at(QStringLiteral("cFaceTitle")).size = 7;
    }
    // Unticked, the signature label keeps the layout's text.
    if (d && d->cbIsOutSignMan->isChecked()) l.setText(QStringLiteral("lSignMan_11"), d->eOutSignMan->text());
    // The arrival date replaces the caption "开单日期：" over the same In_Date value; the acceptance
    // date below reads In_Date as well.
    if (l.option("cbOpenAsArriveDate")) HeadText(l, QStringLiteral("lIn_Date_11"), "到货日期：", "In_Date");
    if (l.option("cbViewVerifyDate")) HeadText(l, QStringLiteral("lVerify_Date"), "验收日期：", "In_Date");
    else l.moveOff(QStringLiteral("lVerify_Date"));
    if (l.option("cbViewGenName")) l.setText(QStringLiteral("cNameTitle"), SysPara.GoodsTitle + u("通用名称"));
    if (l.option("cbViewComeNum")) l.setText(QStringLiteral("cQtyTitle"), u("到货数量"));
}

// The page lengths of the acceptance records and purchase notes by lines a page.
const TPageLengths kNoteLengths{{2, 74}, {3, 80}, {4, 86}, {5, 92}, {6, 98}, {7, 105}, {8, 112}, {10, 124}, {17, 168}};
// These pages run 17 to 19 longer than kNoteLengths for the same number of lines: 5 lines take 110
// here and 92 there.
const TPageLengths kPageSumLengths{{2, 91}, {3, 97}, {4, 104}, {5, 110}, {6, 117}, {7, 124}, {8, 130}, {10, 142}, {17, 187}};

using Routine = void (*)(const QString&, const QString&);
struct TInStyle {
    const char* style;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    Routine routine;
};

// Searched by exact caption, so a caption changed here must change wherever the style is chosen.
// The designated initializers must follow the member order of TInPrint, and members left out keep
// their defaults.
const TInStyle kInStyles[] = {
    {"样式一", [](const QString& sql, const QString& no) {
         runInPrint({.spec = InListLayout(), .tail = " order by List_No", .title = TTitleRule::AsTyped, .list = true,
                     .capitalsPrefix = "合 计：", .fill = listHead("", true)}, sql, no);
     }},
    {"样式三(入库通知单)", [](const QString& sql, const QString& no) {
         runInPrint({.spec = InNoticeLayout(false), .rows = 5, .fill = [](TBillLayout& l) { noticeHead(l, false); }}, sql, no);
     }},
    {"样式四", [](const QString& sql, const QString& no) {
         // This list-like form is not marked as a list: it pages by 6 lines and prints even
         // without rows. It also asks for right "B2" instead of the default "B1".
         runInPrint({.spec = InBankListLayout(), .right = "B2", .tail = " order by aOrder_ID ", .title = TTitleRule::AsTyped, .rows = 6,
                     .capitalsPrefix = "价税合计：", .fill = bankListHead}, sql, no);
     }},
    {"样式五(页小计)", [](const QString& sql, const QString& no) {
         runInPrint({.spec = InPageSumLayout(), .lengths = kPageSumLengths, .fill = pageSumHead}, sql, no);
     }},
    {"样式六(零售价)", [](const QString& sql, const QString& no) {
         runInPrint({.spec = InRetailPriceLayout(), .rows = 19, .lessPaperAtEnd = true, .fill = retailPriceHead}, sql, no);
     }},
    {"样式七(预定售价)", [](const QString& sql, const QString& no) {
         runInPrint({.spec = InPrePriceLayout(), .rows = 21, .lessPaperAtEnd = true, .fill = [](TBillLayout& l) {
                         HeadTexts(l, {{"lSupplyCom_Namep", "供应商：", "SupplierCom_Name"}, {"lIn_Datep", "入库日期：", "In_Date"},
                                       {"lInWare_Nop", "入库单号：", "InWare_No"}, {"lStorePos_Namep", "入库库名：", "StorePos_Name"}});
                     }}, sql, no);
     }},
    {"样式八(验收)", [](const QString& sql, const QString& no) {
         // Shares its layout function and head with style 三; the true flag selects the acceptance
         // form and adds the third signature's caption.
         runInPrint({.spec = InNoticeLayout(true), .rows = 5, .fill = [](TBillLayout& l) { noticeHead(l, true); }}, sql, no);
     }},
    {"样式九(存储)", [](const QString& sql, const QString& no) {
         runInPrint({.spec = InStorageLayout(), .lengths = kNoteLengths, .fill = [](TBillLayout& l) { acceptanceHead(l, QString(), false); }}, sql, no);
     }},
    {"样式十(进货单)", [](const QString& sql, const QString& no) {
         runInPrint({.spec = InPurchaseNoteLayout(), .lengths = kNoteLengths, .fill = [](TBillLayout& l) {
                         l.setText(QStringLiteral("lComName_10"), u("进货单位：") + DBVarObj->CurComUnitName);
                         HeadTexts(l, {{"lIn_Date_10", "开单日期：", "In_Date"}, {"lInWare_No_10", "单据编号：", "InWare_No"},
                                       {"lIn_Name_10", "经办人：", "In_Name"}});
                     }}, sql, no);
     }},
    {"样式十一(零散数)", [](const QString& sql, const QString& no) {
         runInPrint({.spec = InLooseCountLayout(), .lengths = kNoteLengths, .fill = looseCountHead}, sql, no);
     }},
    {"入库调价单", [](const QString& sql, const QString& no) {
         runInPrint({.spec = InPriceAdjustLayout(), .lengths = kNoteLengths, .fill = [](TBillLayout& l) {
                         acceptanceHead(l, QStringLiteral("_TJ"), true);
                         // Replaces any title put under this label earlier, so the adjustment
                         // bears its fixed name and not the one typed in the dialog.
                         l.setText(QStringLiteral("lTitleIn_TJ"), TitleWithUnit(u("入库调价单")));
                     }}, sql, no);
     }},
    {"供应商销售单", [](const QString& sql, const QString& no) {
         // The typed title must already be set when supplierSaleHead runs, because that head
         // builds the report's name from it.
         runInPrint({.spec = InSupplierSaleLayout(), .title = TTitleRule::AsTyped, .rows = 5, .lessPaperAtEnd = true,
                     .fill = supplierSaleHead, .afterSums = supplierSalePageSums}, sql, no);
     }},
};
}  // namespace

TStyleRoutine FindInStyleRoutine(const QString& style) {
    // This caption contains a configured title known only at run time, so it is compared here and
    // cannot stand in the constant table.
    if (style == u("样式二(含") + SysPara.CreateAddrTitle + QLatin1Char(')'))
        return [](const QString& sql, const QString& no) {
            // The suffix "In2" leads to labels such as "lIn_DateIn2", and false prints the service
            // telephone without its caption.
            runInPrint({.spec = InOriginBillLayout(), .tail = " order by List_No", .title = TTitleRule::AsTyped, .list = true,
                        .capitalsPrefix = "合 计：", .fill = listHead("In2", false)}, sql, no);
        };
    for (const TInStyle& s : kInStyles)
        if (style == u(s.style)) return s.routine;
    return nullptr;
}
