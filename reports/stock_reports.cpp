// The stock-in and stock reports of the launcher: one statement each over the stock batches
// (aAuditor, a batch's In_Num received and Out_Num taken), previewed on its form.
#include "reports/report_dispatch.h"

#include "core/dbvar.h"
#include "core/sys_para.h"
#include "layouts/return_list_layouts.h"
#include "layouts/stock_stat_layouts.h"
#include "reports/stat_preview.h"

namespace {
using O = TReportOption;

// Goes straight after "from aAuditor a" in each report here. They are left joins, so a batch still
// counts when its goods card, class, unit or warehouse is missing; the warehouse is matched by
// unit and code together.
const char* const kJoins =
    " left join aMaterial b on a.Material_ID=b.Material_ID"
    " left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID"
    " left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit"
    " left join aStorePos f on f.StorePos_ID = a.StorePos_ID and a.ComUnit_ID=f.ComUnit_ID ";

// Service items (codes beginning "FW") hold no stock.
QString notService() {
    // SqlSubstrArgs writes the argument list for the first two characters of a.Material_ID into
    // args. The result starts with " and " and needs a statement where a is the batch table.
    QString args;
    DBVarObj->SqlSubstrArgs(QStringLiteral("a.Material_ID"), QStringLiteral("1"), QStringLiteral("2"), args);
    return QStringLiteral(" and substring(") + args + QStringLiteral(")<>'FW' ");
}

// The 1=1 lets each condition that follows begin with " and ", whether or not others are present.
// Fragments bring their bound values along, so the order of the calls is also the order of the
// values.
TSqlFragment stockWhere(const TReportRun& r) {
    TSqlFragment w{QStringLiteral(" where 1=1 "), {}};
    return w.add(r.f.Cond).add(r.f.AuditIn).add(r.f.StoreCond).add(notService());
}

// Groups whose stock is not above 0 are dropped with 数量<0的不打印, else those at 0 with
// 数量=0的不打印.
QString stockHaving(const TReportRun& r) {
    // The stricter choice wins: of groups holding 5, 0 and -3 only the 5 remains. Without it the
    // run's own having clause decides, and that may be empty.
    if (r.in.checked(O::NotPrnLessZero, r.in.notPrnLessZero)) return QStringLiteral(" having sum(a.In_Num-a.Out_Num)>0 ");
    return r.f.Having;
}

// The labels of a form share a suffix, so "21" gives lComName21, lRptMan21 and lRptDate21. The
// warehouse label is passed whole, because it does not follow the suffix on each form: the forms
// with suffix 1 call it plain lStorePos_Name.
QList<QPair<QString, QString>> heads(const TReportRun& r, const char* suffix, const char* store) {
    const QString n = QString::fromLatin1(suffix);
    return {{QStringLiteral("lComName") + n, r.f.UnitText},
            {QStringLiteral("lRptMan") + n, r.f.MakerText},
            {QStringLiteral("lRptDate") + n, r.f.DateText},
            {QLatin1String(store), r.f.StoreText}};
}
}  // namespace

// Lists the batches one by one without grouping. The amount is price times quantity received, so
// what has since been taken from a batch does not lower it.
void RunAuditorMemo(TReportRun& r) {
    TSqlFragment sql{QStringLiteral("select a.ComUnit_ID,a.In_Date,a.StorePos_ID,f.StorePos_Name,a.Supplier_Com,a.Material_ID,b.Material_Name,"
                                    " b.Material_BigType,c.MaterialBigType_Name,e.MaterialUnit_Name,b.Material_Pattern,a.In_Num,a.Unit_Price,"
                                    "(a.Unit_Price*a.In_Num) as In_Amt from aAuditor a") +
                         QLatin1String(kJoins),
                     {}};
    sql.add(stockWhere(r)).add(r.f.OwnEntries);
    // When checked, the option leaves out batches that received nothing.
    if (r.in.checked(O::PrintZero, r.in.printZero)) sql.add(QStringLiteral(" and a.In_Num<>0 "));
    // Batches the system makes with quantity 0 (bill type 7) are not stock-in.
    sql.add(r.f.InDateCond).add(QStringLiteral(" and a.iBillType_ID<>7 order by a.ComUnit_ID,a.In_Date,a.StorePos_ID,a.Material_ID "));
    // The heads are the common ones plus the period, which also carries the shift text.
    auto labels = heads(r, "1", "lStorePos_Name");
    labels.append({QStringLiteral("lIn_Date"), r.f.PeriodText + r.f.ShiftText});
    PreviewStatReport({&TRptStat1_F::QuickRepAuditorMemo(), QString(), sql, labels, {}, {}});
}

// The batch price is part of the grouping, so goods bought at two prices take two lines: 5 left at
// 10 and 3 left at 12 show as 50 and 36. A group whose quantity nets to 0 gets the amount 0
// outright, even where its price is null.
void RunSaveMemo(TReportRun& r) {
    TSqlFragment sql{QStringLiteral("select a.ComUnit_ID,a.StorePos_ID,f.StorePos_Name,a.Material_ID,b.Material_Name, b.Material_BigType,"
                                    "c.MaterialBigType_Name, e.MaterialUnit_Name,b.Material_Pattern, b.Cost_Price,a.Unit_Price,"
                                    "sum(a.In_Num-a.Out_Num) as Remain_Num, case sum(a.In_Num-a.Out_Num) when 0 then 0 else "
                                    "sum((a.In_Num-a.Out_Num)*a.Unit_Price) end Remain_Amt from aAuditor a") +
                         QLatin1String(kJoins),
                     {}};
    sql.add(stockWhere(r));
    // Every plain column of the select has to stand in this list as well, so a column added above
    // must be added here too.
    sql.add(QStringLiteral(" group by a.ComUnit_ID,a.StorePos_ID,f.StorePos_Name,a.Material_ID,b.Material_Name, b.Material_BigType,"
                           "c.MaterialBigType_Name, e.MaterialUnit_Name,b.Material_Pattern,b.Cost_Price,a.Unit_Price") +
            r.f.Having + QStringLiteral(" order by a.StorePos_ID,a.Material_ID "));
    PreviewStatReport({&TRptStat2_F::QuickRepSaveMemo(), QString(), sql, heads(r, "1", "lStorePos_Name"), {}, {}});
}

void RunSaveCost(TReportRun& r) {
    // The goods card's purchase price, or each batch's own price (then only goods that hold
    // stock in some warehouse).
    const bool cardPrice = r.in.checked(O::CostPriceFrom, r.in.costPriceFrom);
    // The chosen column is written into the select, the sum and the grouping, and these have to
    // agree. With 5 left from a batch at 10, 3 from one at 12 and a card price of 11, the card
    // gives one line of 8 worth 88, while the batch prices give two lines worth 50 and 36.
    const QString cost = cardPrice ? QStringLiteral("b.Cost_Price") : QStringLiteral("a.Unit_Price");
    TSqlFragment sql{QStringLiteral("select a.ComUnit_ID,a.StorePos_ID,f.StorePos_Name,a.Material_ID,b.Material_Name, b.Material_BigType,"
                                    " c.MaterialBigType_Name, b.Material_Pattern, e.MaterialUnit_Name,") +
                         cost +
                         QStringLiteral(" as Cost_Price,sum(a.In_Num-a.Out_Num) as Remain_Num, case sum(a.In_Num-a.Out_Num) when 0 then 0 "
                                        "else sum((a.In_Num-a.Out_Num)*") +
                         cost + QStringLiteral(") end Remain_Amt from aAuditor a") + QLatin1String(kJoins),
                     {}};
    sql.add(stockWhere(r));
    if (!cardPrice) {
        // The subselect has its own a and b, which hide the outer ones, so it stands alone and is
        // not tied to the outer row. Only these two tables are joined in it, so the conditions
        // added to it can use no other alias.
        TSqlFragment held{QStringLiteral(" and a.Material_ID in (select a.Material_ID from aAuditor a left join aMaterial b on "
                                         "a.Material_ID=b.Material_ID where 1=1 "),
                          {}};
        // The same conditions are added a second time with their values, which are thus bound
        // again after those of stockWhere, in the order of the text.
        held.add(r.f.Cond).add(r.f.AuditIn).add(r.f.StoreCond).add(notService());
        // The test is for not 0, so goods with a negative balance in a warehouse stay in as well.
        // Goods that pass keep all their price groups, and stockHaving then decides which of these
        // print.
        held.add(QStringLiteral(" group by a.ComUnit_ID,a.StorePos_ID,a.Material_ID having sum(a.In_Num-a.Out_Num)<>0) "));
        sql.add(held);
    }
    sql.add(QStringLiteral(" group by a.ComUnit_ID,a.StorePos_ID,f.StorePos_Name,a.Material_ID,b.Material_Name, b.Material_BigType,"
                           "c.MaterialBigType_Name,e.MaterialUnit_Name,b.Material_Pattern,") +
            cost + stockHaving(r) + QStringLiteral(" order by a.Material_ID,b.Material_Pattern"));
    PreviewStatReport({&TRptStat2_F::QuickRepSaveF(), QString(), sql, heads(r, "4", "lStorePos_Name4"), {}, {}});
}

// Values the stock at what it would sell for, at the wholesale or the retail price of the goods
// card. The card has one price of each kind, so batches bought at different prices fall into one
// line per warehouse.
void RunSaveSell(TReportRun& r) {
    const bool wholesale = SysPara.JobPriceSale.on();
    // Only a column name of the goods card, written behind "b." in the sum. Both prices are
    // selected whatever the choice, so both also stand in the grouping.
    const QString price = wholesale ? QStringLiteral("Job_Price") : QStringLiteral("Retail_Price");
    TSqlFragment sql{QStringLiteral("select a.ComUnit_ID,a.StorePos_ID,f.StorePos_Name,a.Material_ID,b.Material_Name, b.Material_BigType,"
                                    " c.MaterialBigType_Name, e.MaterialUnit_Name,b.Material_Pattern, b.Retail_Price,b.Job_Price,"
                                    "sum(a.In_Num-a.Out_Num) as Remain_Num, case sum(a.In_Num-a.Out_Num) when 0 then 0 else "
                                    "sum((a.In_Num-a.Out_Num)*b.") +
                         price + QStringLiteral(") end SaveSell_Amt from aAuditor a") + QLatin1String(kJoins),
                     {}};
    sql.add(stockWhere(r));
    sql.add(QStringLiteral(" group by a.ComUnit_ID,a.StorePos_ID,f.StorePos_Name,a.Material_ID,b.Material_Name, b.Material_BigType,"
                           "c.MaterialBigType_Name, e.MaterialUnit_Name,b.Material_Pattern,b.Job_Price,b.Retail_Price") +
            stockHaving(r) + QStringLiteral(" order by a.StorePos_ID,a.Material_ID "));
    PreviewStatReport({&TRptStat2_F::QuickRepSaveSell(), QString(), sql, heads(r, "21", "lStorePos_Name21"),
                       [wholesale](TBillLayout& l) {
                           // The form is left as it is for retail; for wholesale it gets the
                           // option and a new title over the price column. The flag is captured by
                           // value, so the lambda does not depend on this function's variables.
                           if (!wholesale) return;
                           l.options << QString::fromLatin1(TRptStat2_F::JobPrice);
                           l.setText(QStringLiteral("QRDBText9Title"), QStringLiteral("批发价"));
                       },
                       {}});
}

// A return stored as -3 at a price of 10 is listed as 3 with an amount of 30. The supplier's name
// is matched by unit and supplier code together.
void RunRetireIn(TReportRun& r) {
    // Purchase returns are stock-in rows of negative quantity, listed with the sign turned.
    TSqlFragment sql{QStringLiteral("select a.ComUnit_ID,a.StorePos_ID,f.StorePos_Name,a.Material_ID,b.Material_Name,"
                                    " c.MaterialBigType_Name,e.MaterialUnit_Name,h.SupplierCom_Name,b.Material_Pattern,(-1*a.In_Num) as In_Num,"
                                    "a.In_Name,a.InRemark,cast(a.In_Date as date) as In_Date,a.Unit_Price*(-1*a.In_Num) as In_Amt from aAuditor a") +
                         QLatin1String(kJoins) +
                         QStringLiteral(" left join cSupplierCom h on h.ComUnit_ID = a.ComUnit_ID and h.SupplierCom_ID = a.Supplier_Com"),
                     {}};
    // The sign test is made on the stored quantity, before the select turns it. It opens the where
    // clause in place of the usual 1=1, so the conditions after it can all begin with " and ".
    sql.add(QStringLiteral(" where a.In_Num<0 ")).add(r.f.Cond).add(r.f.AuditIn).add(r.f.OwnEntries).add(r.f.StoreCond).add(r.f.InDateCond);
    // Sorts by the stored In_Date, not by the day it is cast to in the select, so a time of day
    // kept there still orders the returns of one day.
    sql.add(QStringLiteral(" order by a.In_Date,a.Material_ID "));
    PreviewStatReport({&TRptStatRetire_F::QuickRepRetireIn(), QString(), sql,
                       {{"lComName", r.f.UnitText},
                        {"lRptMan", r.f.MakerText},
                        {"lRptDate", r.f.DateText},
                        {"lStatDate", r.f.PeriodText},
                        {"lStorePos_Name", r.f.StoreText}},
                       {},
                       {}});
}
