// The client reports of the launcher over the sales rows: clients ranked, and what each
// client bought.
#include "reports/report_dispatch.h"

#include "core/dbvar.h"
#include "core/sys_para.h"
#include "layouts/stock_stat_layouts.h"
#include "reports/stat_preview.h"

namespace {
using O = TReportOption;
}  // namespace

// Ranks the clients in one grouped query and hands it to PreviewStatReport with the titles. The
// conditions are joined in the order the statement needs: filters after "where 1=1", then group
// by, the optional having, and order by last. Grouping is by Client_Name alone, so two clients
// with the same name share one row.
void RunClientPlace(TReportRun& r) {
    // A copy, because seller and service conditions are added below and r.f.Cond has to stay as it
    // was.
    TSqlFragment cond = r.f.Cond;
    QString period = r.f.PeriodText;
    if (SysPara.ViewSeller.on()) {
        const QString seller = r.in.seller.trimmed();
        // The seller is bound as a value and also written behind the period. If the seller field
        // is not shown or is blank, no condition is added and the heading says 所有 instead.
        if (r.in.shows(O::Seller) && !seller.isEmpty()) {
            cond.add(QStringLiteral(" and a.Co_Seller=? "), {seller});
            period += QStringLiteral("           ") + SysPara.SellerTitle + QStringLiteral("：") + seller;
        } else {
            period += QStringLiteral("           所有") + SysPara.SellerTitle;
        }
    }
    // This report reads the sales rows without the goods: services are told by their code.
    if (r.in.checked(O::NotFW, r.in.notFW)) {
        // SqlSubstrArgs writes the argument list for two characters from position 1, so a code
        // such as FW001 yields FW and is dropped.
        QString args;
        DBVarObj->SqlSubstrArgs(QStringLiteral("a.Material_ID"), QStringLiteral("1"), QStringLiteral("2"), args);
        cond.add(QStringLiteral(" and substring(") + args + QStringLiteral(")<>'FW' "));
    }
    TSqlFragment sql{QStringLiteral("select sum(a.PerOut_Num) as PerOut_Num ,sum(a.PerOut_Num*a.Out_UnitPrice) as CurOut_Amt,a.Client_Name,"
                                    "sum(a.Unit_Price*a.PerOut_Num) as In_Amt,sum(a.TrafficFee) as TrafficFee from aOutMemo a where 1=1 "),
                     {}};
    sql.add(cond).add(r.f.KuNone).add(r.f.AuditOut).add(r.f.OwnSales).add(r.f.PerOutDateCond);
    sql.add(QStringLiteral(" group by a.Client_Name "));
    // A having clause has to stand between group by and order by, so this line cannot move.
    if (r.in.checked(O::PrintZero, r.in.printZero)) sql.add(NumHaving());
    const bool byAmount = r.in.sortByAmount;
    sql.add(byAmount ? QStringLiteral(" order by CurOut_Amt DESC ") : QStringLiteral(" order by PerOut_Num DESC "));
    PreviewStatReport({&TRptStat2_F::QuickRepClientPlace(), QString(), sql,
                       {{"lTitle3", byAmount ? QStringLiteral("客户购物金额排行榜") : QStringLiteral("客户购物数量排行榜")},
                        {"lComName3", r.f.UnitText},
                        {"lRptMan3", r.f.MakerText},
                        {"lRptDate3", r.f.DateText},
                        {"lIn_Date1", period}},
                       [](TBillLayout& l) {
                           // Without the freight parameter there is no freight column.
                           if (SysPara.ViewTraffic.on()) return;
                           // TrafficFee is still summed by the query; the report items are just
                           // moved off the page, so the statement is the same with or without the
                           // parameter.
                           for (const char* name : {"QRDBText23", "QRDBText23Title", "QRExpr14"}) l.moveOff(QLatin1String(name));
                       },
                       {}});
}

// Lists what each client bought, one row for each client and goods. Rows with quantity 0 are
// dropped before grouping, but a client's sale of 5 and return of -5 both pass and give a row with
// quantity 0. The left joins themselves keep sales whose goods, big type or unit has no match.
void RunClientSell(TReportRun& r) {
    TSqlFragment sql{QStringLiteral("select a.Material_ID,b.Material_Name, c.MaterialBigType_Name,e.MaterialUnit_Name,b.Material_Pattern,"
                                    "sum(a.PerOut_Num) as PerOut_Num ,sum(a.PerOut_Num*a.Out_UnitPrice) as CurOut_Amt,a.Client_Name"
                                    " from aOutMemo a left join aMaterial b on a.Material_ID=b.Material_ID"
                                    " left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID"
                                    " left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit where 1=1 and a.PerOut_Num<>0 "),
                     {}};
    sql.add(r.f.Cond).add(r.f.AuditOut).add(r.f.OwnSales).add(r.f.OStoreCond).add(r.f.PerOutDateCond).add(r.f.NotFW).add(r.f.KuNone);
    // Each selected column that is not a sum has to be named in the group by. Ordering by client
    // first keeps the rows of one client together.
    sql.add(QStringLiteral(" group by a.Client_Name,c.MaterialBigType_Name,a.Material_ID,b.Material_Name,e.MaterialUnit_Name,b.Material_Pattern "
                           " order by a.Client_Name,a.Material_ID "));
    PreviewStatReport({&TRptStat1_F::QuickRepClientSell(), QString(), sql,
                       {{"lClient", r.f.UnitText},
                        {"lRptMan2", r.f.MakerText},
                        {"lRptDate2", r.f.DateText},
                        {"lStatDate", r.f.PeriodText},
                        {"lStorePos_Name2", r.f.StoreText}},
                       {}, {}});
}
