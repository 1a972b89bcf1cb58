// The sales reports of the launcher: one statement each over the sales rows (aOutMemo),
// previewed on its form. Transfers between warehouses are bill type 2; negative quantities
// are returns.
#include "reports/report_dispatch.h"

#include "common/message_boxes.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/sys_para.h"
#include "layouts/return_list_layouts.h"
#include "layouts/sales_stat_layouts.h"
#include "layouts/warning_layouts.h"
#include "reports/stat_preview.h"

namespace {
using O = TReportOption;

// Every report over aOutMemo a takes its goods texts from these joins, so the aliases b, c and e
// must stay as the select lists write them. They are left joins: a sales row without a matching
// goods, class or unit record still counts, with those texts null. The class and the unit hang on
// b, which therefore comes first.
const char* const kGoodsJoins =
    " left join aMaterial b on a.Material_ID=b.Material_ID"
    " left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID"
    " left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit ";
// Matched on the unit as well as the warehouse code: if two units used one code, a match on the
// code alone would pair a sales row with both warehouses and double its sums.
const char* const kStoreJoin = " left join aStorePos f on f.StorePos_ID = a.OStorePos_ID and a.ComUnit_ID=f.ComUnit_ID ";

// The conditions every sales report starts with: the unit and what the launcher chose, the
// audit, and what the operator may see.
TSqlFragment salesWhere(const TReportRun& r) {
    // The 1=1 lets each condition begin with "and" and lets an empty one add nothing. A fragment
    // carries its values beside its text, so conditions must be added in the order their question
    // marks stand in the statement.
    TSqlFragment w{QStringLiteral(" where 1=1 "), {}};
    return w.add(r.f.Cond).add(r.f.AuditOut).add(r.f.OwnSales);
}

// Drops rows of zero quantity before any grouping, so it belongs between the where and the group
// by. A sale of 3 and a return of -3 both pass it, and their group can still print a sum of 0.
QString zeroCond(const TReportRun& r) {
    return r.in.checked(O::PrintZero, r.in.printZero) ? QStringLiteral(" and a.PerOut_Num<>0 ") : QString();
}

// Title of the unit price column, shared by RunSellMemo and RunSellMonth so that both name the
// price alike.
QString wholesaleCaption() { return SysPara.JobPriceSale.on() ? QStringLiteral("批发价") : QStringLiteral("零售价"); }

// The report's right was checked by the dispatch.
void preview(const stat_report::Form& form, TSqlFragment sql, QList<QPair<QString, QString>> labels,
             std::function<void(TBillLayout&)> adjust = {}) {
    // The form goes by address, so it has to outlive the preview's use of it; the other arguments
    // are moved in.
    PreviewStatReport({&form, QString(), std::move(sql), std::move(labels), std::move(adjust), {}});
}
}  // namespace

// One line for each day, warehouse, goods item, price and client. Sales of 3 and 2 at price 10 to
// one client on one day make a line of 5 and 50; a second price that day makes a second line.
void RunSellMemoDate(TReportRun& r) {
    TSqlFragment sql{QStringLiteral("select a.ComUnit_ID,a.OStorePos_ID,f.StorePos_Name,a.Material_ID,b.Material_Name,"
                                    " c.MaterialBigType_Name,e.MaterialUnit_Name,b.Material_Pattern,a.PerOut_Date,"
                                    "sum(a.PerOut_Num) as PerOut_Num,a.Out_UnitPrice,sum(a.PerOut_Num*a.Out_UnitPrice) as Out_Amt,"
                                    "a.Client_Name from aOutMemo a") +
                         QLatin1String(kGoodsJoins) + QLatin1String(kStoreJoin),
                     {}};
    // All of these are row conditions and go in before the group by is added below.
    sql.add(salesWhere(r)).add(r.f.OStoreCond).add(zeroCond(r)).add(r.f.PerOutDateCond).add(r.f.NotFW).add(r.f.KuNone);
    // Grouped in the order the rows are read (date, warehouse, goods first): the grouping's sort
    // gives that order, so the engine sorts these wide rows once instead of twice.
    sql.add(QStringLiteral(" group by a.PerOut_Date,a.OStorePos_ID,a.Material_ID,a.ComUnit_ID,f.StorePos_Name,b.Material_Name,"
                           " c.MaterialBigType_Name,e.MaterialUnit_Name,b.Material_Pattern,a.Out_UnitPrice,a.Client_Name "));
    // A month of a busy shop's rows: the first page shows while the rest is read.
    PreviewLongStatReport({&TRptStat3_F::QuickRepSellMemoDate(), QString(), sql,
                           {{"lComName2", r.f.UnitText},
                            {"lRptMan2", r.f.MakerText},
                            {"lRptDate2", r.f.DateText},
                            {"lPerOut_Date", r.f.PeriodText + r.f.ShiftText},
                            {"lStorePos_Name", r.f.StoreText}},
                           {},
                           {}},
                          QStringLiteral("a.PerOut_Date,a.OStorePos_ID,a.Material_ID"));
}

// One line for each goods item and price over the whole period: goods sold at 10 and at 9 take two
// lines. The warehouse only limits the rows and fills a label, so its table isn't joined.
void RunSellMemo(TReportRun& r) {
    TSqlFragment sql{QStringLiteral("select a.ComUnit_ID,a.Material_ID,b.Material_Name, c.MaterialBigType_Name,e.MaterialUnit_Name,"
                                    "b.Material_Pattern, a.Out_UnitPrice,sum(a.PerOut_Num) as PerOut_Num,"
                                    " sum(a.PerOut_Num*a.Out_UnitPrice) as CurOut_Amt from aOutMemo a") +
                         QLatin1String(kGoodsJoins),
                     {}};
    sql.add(salesWhere(r)).add(r.f.OStoreCond).add(r.f.PerOutDateCond).add(r.f.NotFW).add(r.f.KuNone);
    sql.add(QStringLiteral(" group by a.ComUnit_ID,c.MaterialBigType_Name,a.Material_ID,b.Material_Name,"
                           "e.MaterialUnit_Name,b.Material_Pattern,a.Out_UnitPrice "));
    // This clause works on the groups, unlike zeroCond, so it can only stand after the group by
    // and before the order by.
    if (r.in.checked(O::PrintZero, r.in.printZero)) sql.add(NumHaving());
    sql.add(QStringLiteral(" order by a.Material_ID "));
    preview(TRptStat_F::QuickRepSellMemo(), sql,
            {{"lComName1", r.f.UnitText},
             {"lRptMan1", r.f.MakerText},
             {"lRptDate1", r.f.DateText},
             {"lPerOut_Date", r.f.PeriodText},
             {"lStorePos_Name2", r.f.StoreText},
             {"QRDBText46Title", wholesaleCaption()}});
}

void RunSellEarn(TReportRun& r) {
    // One row a day, or a day and the warehouse chosen.
    const QString store = r.in.storeName.trimmed().isEmpty() ? QString() : QStringLiteral("a.OStorePos_ID,");
    // OShould_Amt is worked out here from quantity and price, while Owe_Amt takes the row's stored
    // OShould_Amt less what was received. For 2 pieces at 8 with a retail price of 10, a stored 16
    // and 12 received, the row gives 16, 12, owed 4, and FitPrice 2*(10-8)=4.
    TSqlFragment sql{QStringLiteral("select a.ComUnit_ID,") + store +
                         QStringLiteral("a.PerOut_Date,sum(a.PerOut_Num*a.Out_UnitPrice) as OShould_Amt,"
                                        " sum(a.OReal_Amt) as OReal_Amt,sum(a.OShould_Amt-a.OReal_Amt) as Owe_Amt,"
                                        " sum(a.PerOut_Num*(a.Retail_Price-a.Out_UnitPrice)) as FitPrice from aOutMemo a"),
                     {}};
    // The goods are joined for a condition on them (the classes are not offered here).
    if (r.f.Cond.text.contains(QLatin1String("b.")) || !r.f.NotFW.isEmpty()) sql.add(QStringLiteral(" left join aMaterial b on a.Material_ID=b.Material_ID "));
    sql.add(salesWhere(r)).add(r.f.OStoreCond).add(r.f.PerOutDateCond).add(r.f.NotFW);
    // The warehouse column comes from the same string as in the select list. The two must agree,
    // since a plain column that isn't grouped is refused by the engine.
    sql.add(QStringLiteral(" group by a.ComUnit_ID,") + store + QStringLiteral("a.PerOut_Date order by a.PerOut_Date "));
    preview(TRptStat_F::QuickRepSellEarn(), sql,
            {{"lComName2", r.f.UnitText},
             {"lRptMan2", r.f.MakerText},
             {"lRptDate2", r.f.DateText},
             {"lPerOut_Date2", r.f.PeriodText},
             {"lStorePos_Name3", r.f.StoreText}});
}

// Ranks goods whatever price they were sold at, so Out_UnitPrice is left out of the grouping and a
// goods item has its sales at all prices in one line.
void RunSellPlace(TReportRun& r) {
    TSqlFragment sql{QStringLiteral("select a.ComUnit_ID,a.Material_ID,b.Material_Name,c.MaterialBigType_Name,e.MaterialUnit_Name,"
                                    "b.Material_Pattern,sum(a.PerOut_Num) as PerOut_Num, sum(a.PerOut_Num*a.Out_UnitPrice) as CurOut_Amt"
                                    " from aOutMemo a") +
                         QLatin1String(kGoodsJoins),
                     {}};
    sql.add(salesWhere(r)).add(r.f.OStoreCond).add(r.f.PerOutDateCond).add(r.f.NotFW).add(r.f.KuNone);
    sql.add(QStringLiteral(" group by a.ComUnit_ID,c.MaterialBigType_Name,a.Material_ID,b.Material_Name,"
                           "e.MaterialUnit_Name,b.Material_Pattern "));
    if (r.in.checked(O::PrintZero, r.in.printZero)) sql.add(NumHaving());
    const bool byAmount = r.in.sortByAmount;
    // With 10 pieces of A at 5 and 1 piece of B at 100, the order by quantity puts A first (10
    // against 1) and the order by amount puts B first (100 against 50).
    sql.add(byAmount ? QStringLiteral(" order by CurOut_Amt DESC ") : QStringLiteral(" order by PerOut_Num DESC "));
    // The heading on the sheet tells which ranking was chosen; the layout's own report title, set
    // through the adjust function, is the same for both. That function captures its text by value,
    // as it may run after this one's locals are gone.
    const QString title = SysPara.GoodsTitle + (byAmount ? QStringLiteral("销售金额排行榜") : QStringLiteral("销售数量排行榜"));
    const QString printerTitle = SysPara.GoodsTitle + QStringLiteral("销售排行榜");
    preview(TRptStat4_F::QuickRepSellPlace(), sql,
            {{"lTitle", title},
             {"lComName1", r.f.UnitText},
             {"lRptMan1", r.f.MakerText},
             {"lRptDate1", r.f.DateText},
             {"lPerOut_Date1", r.f.PeriodText},
             {"lStorePos_Name", r.f.StoreText}},
            [printerTitle](TBillLayout& l) { l.report.title = printerTitle; });
}

void RunSellMonth(TReportRun& r) {
    // Both dialects give seven characters, year and month: 17 May 2024 becomes 2024-05. As text
    // these sort in calendar order. The same expression has to stand in the select list and in the
    // group by.
    const QString month = AppSetup.IsFirebird() ? QStringLiteral(" substring(cast(a.PerOut_Date as varchar(24)) from 1 for 7) ")
                                                : QStringLiteral(" convert(char(7),a.PerOut_Date,21) ");
    QString year;
    // The dialect's expression for the year comes back through the last argument and is compared
    // with the bound year below.
    DBVarObj->SqlDatePart(QStringLiteral("yyyy"), QStringLiteral("a.PerOut_Date"), year);
    // The year's question mark stands ahead of every condition added later, so its value has to be
    // the first in the list.
    TSqlFragment sql{QStringLiteral("select a.ComUnit_ID,b.Material_Name, c.MaterialBigType_Name,e.MaterialUnit_Name,"
                                    " b.Material_Pattern, a.Out_UnitPrice,") +
                         month +
                         QStringLiteral(" as PerOut_Date, sum(a.PerOut_Num) as PerOut_Num,"
                                        " sum(a.PerOut_Num*a.Out_UnitPrice) as CurOut_Amt from aOutMemo a") +
                         QLatin1String(kGoodsJoins) + QStringLiteral(" where 1=1 and ") + year + QStringLiteral("=? "),
                     {r.in.year}};
    // The where is already open with the year, so the three conditions of salesWhere are added
    // singly instead of through it. The year takes the place of the period.
    sql.add(r.f.Cond).add(r.f.AuditOut).add(r.f.OwnSales).add(r.f.NotFW).add(r.f.KuNone);
    // The order by counts columns of the select list: a column put in before the month needs the 7
    // changed. The clause on the groups is added here whatever the zero option says.
    sql.add(QStringLiteral(" group by a.ComUnit_ID,c.MaterialBigType_Name,") + month +
            QStringLiteral(", b.Material_Name,e.MaterialUnit_Name,b.Material_Pattern,a.Out_UnitPrice") + NumHaving() +
            QStringLiteral(" order by a.ComUnit_ID,7 "));   // the seventh column is the month
    preview(TRptStat6_F::QuickRepSellMemo(), sql,
            {{"lComName2", r.f.UnitText},
             {"lRptMan2", r.f.MakerText},
             {"lRptDate2", r.f.DateText},
             {"QRDBText66Title", wholesaleCaption()}});
}

void RunSellMemoRemark(TReportRun& r) {
    // The report is for one client, so it stops before any statement is built. The focus callback
    // may be unset and is tested before the call.
    if (r.in.client.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择客户！"));
        if (r.focus) r.focus(QStringLiteral("eClient_ID"));
        return;
    }
    // Invoice_No and Pact_No are part of the grouping, so the same goods on two invoices stay on
    // two lines even when day and price agree.
    TSqlFragment sql{QStringLiteral("select a.OStorePos_ID,f.StorePos_Name,a.Material_ID,b.Material_Name,a.Invoice_No,a.Pact_No,"
                                    " e.MaterialUnit_Name,b.Material_Pattern,a.PerOut_Date,sum(a.PerOut_Num) as PerOut_Num,"
                                    "a.Out_UnitPrice,sum(a.PerOut_Num*a.Out_UnitPrice) as Out_Amt from aOutMemo a") +
                         QLatin1String(kGoodsJoins) + QLatin1String(kStoreJoin),
                     {}};
    sql.add(salesWhere(r)).add(r.f.OStoreCond).add(zeroCond(r)).add(r.f.PerOutDateCond).add(r.f.NotFW).add(r.f.KuNone);
    sql.add(QStringLiteral(" group by a.OStorePos_ID,f.StorePos_Name,a.Material_ID,b.Material_Name,a.Invoice_No,a.Pact_No,"
                           " e.MaterialUnit_Name,b.Material_Pattern,a.PerOut_Date,a.Out_UnitPrice "));
    // Both orders use grouped columns, as a grouped statement requires; Material_Pattern settles
    // the order within one invoice or one date.
    sql.add(r.in.sortByPaperNo ? QStringLiteral(" order by a.Invoice_No,b.Material_Pattern ")
                               : QStringLiteral(" order by a.PerOut_Date,b.Material_Pattern "));
    // The warehouse label is given an empty text; the warehouse is a column of the rows here.
    preview(TRptStat3_F::QuickRepSellMemoRemark(), sql,
            {{"lClient_Name", QStringLiteral("客户名称：") + r.in.clientName},
             {"lRptMan1", r.f.MakerText},
             {"lRptDate1", r.f.DateText},
             {"lPerOut_Date1", r.f.PeriodText + r.f.ShiftText},
             {"lStorePos_Name1", QString()}});
}

void RunRetireOut(TReportRun& r) {
    // Returns are sales rows of negative quantity, listed with the sign turned.
    TSqlFragment sql{QStringLiteral("select a.ComUnit_ID,a.OStorePos_ID,f.StorePos_Name,a.Material_ID,b.Material_Name,"
                                    " c.MaterialBigType_Name,e.MaterialUnit_Name,a.Out_Name,a.OutRemark,b.Material_Pattern,"
                                    " cast(a.PerOut_Date as date) as PerOut_Date,(-1*a.PerOut_Num) as PerOut_Num,"
                                    " (-1*a.PerOut_Num)*a.Out_UnitPrice as CurOut_Amt,a.Client_Name from aOutMemo a") +
                         QLatin1String(kGoodsJoins) + QLatin1String(kStoreJoin),
                     {}};
    // Nothing is grouped, so each return keeps its own line, client and remark. A row of -2 at
    // price 15 passes this condition and prints as 2 and 30.
    sql.add(salesWhere(r)).add(QStringLiteral(" and a.PerOut_Num<0 ")).add(r.f.OStoreCond).add(r.f.PerOutDateCond);
    // Sorts by the stored column and not by the date cast for display, so any time of day it holds
    // still orders the returns within a day.
    sql.add(QStringLiteral(" order by a.PerOut_Date,a.Material_ID "));
    preview(TRptStatRetire_F::QuickRepRetireOut(), sql,
            {{"lComName1", r.f.UnitText},
             {"lRptMan1", r.f.MakerText},
             {"lRptDate1", r.f.DateText},
             {"lStatDate1", r.f.PeriodText},
             {"lStorePos_Name2", r.f.StoreText}});
}
