// The launcher's printed reports over the summary work table rStatTmp: the purchase-sales-stock
// overview and the two commission goods' sales reports. Each refills this workstation's rows
// with one grouped statement, then previews its summary.
#include "reports/report_dispatch.h"

#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "layouts/jxc_stat_layouts.h"
#include "layouts/sales_stat_layouts.h"
#include "reports/stat_preview.h"
#include "shell/shell_services.h"

namespace {
using O = TReportOption;

QDateTime dayStart(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// The report lists only goods of the dictionary, so the batches and sales rows are joined to
// their goods: the goods' class index can then lead to each goods' own rows, where a left join
// read every row of the unit first.
const char* const kGoods = " join aMaterial b on a.Material_ID=b.Material_ID where 1=1 ";

// The conditions on the sales rows with their unit compared as a value: the sales rows have no
// index of the unit and the goods, and the unit-only indexes (client, store, …) would be read
// whole beside each goods' index.
TSqlFragment salesUnit(TSqlFragment cond) {
    cond.text.replace(QStringLiteral(" and a.ComUnit_ID = ? "), QStringLiteral(" and coalesce(a.ComUnit_ID,'') = ? "));
    return cond;
}


TSqlFragment goodsCond(const TReportRun& r) {
    TSqlFragment g;
    if (r.in.shows(O::Goods) && !r.in.goods.trimmed().isEmpty()) g.add(QStringLiteral(" and b.Material_ID=? "), {r.in.goods.trimmed()});
    return g;
}
}  // namespace

void FillStockFlow(SqlTransaction& tx, const TReportRun& r, const QDate& today) {
    const TReportFragments& f = r.f;
    const TSqlFragment one = goodsCond(r);
    const TSqlFragment notFW{f.NotFW, {}}, auditIn{f.AuditIn, {}}, auditOut{f.AuditOut, {}};
    tx.Exec(QStringLiteral("delete from rStatTmp"));
    // One grouped pass over the period's stock-ins (I), its sales (O) and the closing stock (K).
    TSqlFragment sql{QStringLiteral("insert into rStatTmp(ComUnit_ID,Item_ID,Amt_1,Amt_2,Amt_3,Amt_4,Amt_5,Amt_6,Amt_7) "
                                    "select ?,x.Material_ID,sum(x.I),sum(x.IA),sum(x.K),case when sum(x.K)=0 then 0 else sum(x.KA) end,"
                                    "sum(x.O),sum(x.OA),"
                                    // The stock before the period: the closing stock less the period's net movement.
                                    "sum(x.K)-(sum(x.I)-sum(x.O)) from ("
                                    "select a.Material_ID,a.In_Num,a.In_Num*a.Unit_Price,0e0,0e0,0e0,0e0 from aAuditor a") +
                         QLatin1String(kGoods),
                     {DBVarObj->CurComUnitID}};
    sql.add(f.Cond + one + f.InDateCond + auditIn + f.StoreCond + notFW)
        .add(QStringLiteral(" union all select a.Material_ID,0e0,0e0,0e0,0e0,a.PerOut_Num,a.PerOut_Num*a.Out_UnitPrice from aOutMemo a") +
             QLatin1String(kGoods))
        .add(salesUnit(f.Cond) + one + f.PerOutDateCond + auditOut + f.OStoreCond + notFW);
    if (r.in.end >= today) {
        // The closing stock is what the batches hold now.
        sql.add(QStringLiteral(" union all select a.Material_ID,0e0,0e0,a.In_Num-a.Out_Num,(a.In_Num-a.Out_Num)*a.Unit_Price,0e0,0e0 "
                               "from aAuditor a") +
                QLatin1String(kGoods))
            .add(f.Cond + one + auditIn + f.StoreCond + notFW);
    } else {
        // A past end: what came in up to it less what went out up to it, sales at their cost.
        const QDateTime after = dayStart(r.in.end.addDays(1));
        const TSqlFragment goods = f.GoodsCond + one;
        sql.add(QStringLiteral(" union all select a.Material_ID,0e0,0e0,a.In_Num,a.In_Num*a.Unit_Price,0e0,0e0 from aAuditor a "
                               "join aMaterial b on a.Material_ID=b.Material_ID where a.ComUnit_ID=? and a.In_Date<? "),
                {DBVarObj->CurComUnitID, after})
            .add(goods + auditIn + f.StoreCond)
            .add(QStringLiteral(" union all select a.Material_ID,0e0,0e0,-a.PerOut_Num,-a.PerOut_Num*a.Unit_Price,0e0,0e0 from aOutMemo a "
                                "join aMaterial b on a.Material_ID=b.Material_ID where coalesce(a.ComUnit_ID,'')=? and a.PerOut_Date<? "),
                 {DBVarObj->CurComUnitID, after})
            .add(goods + auditOut + f.OStoreCond);
    }
    sql.add(QStringLiteral(") x (Material_ID,I,IA,K,KA,O,OA) group by x.Material_ID"));
    tx.Exec(sql.text, sql.values);
}

void RunStockFlow(TReportRun& r) {
    if (!RefillWorkTable([&](SqlTransaction& tx) { FillStockFlow(tx, r, QDate::currentDate()); })) return;
    StepProgress(20);
    QString notService;
    DBVarObj->SqlSubstrArgs(QStringLiteral("b.Material_ID"), QStringLiteral("1"), QStringLiteral("2"), notService);
    notService = QStringLiteral("substring(") + notService + QStringLiteral(")<>'FW'");
    // Service items move no stock: the sold and closing quantities are totalled without them.
    const TSqlFragment sql{
        QStringLiteral("select a.ComUnit_ID,c.MaterialBigType_Name,b.Material_ID,b.Material_Name,e.MaterialUnit_Name,b.Material_Pattern,"
                       "sum(a.Amt_7) as Prior_Num,sum(a.Amt_1) as In_Num,sum(a.Amt_2) as In_Amt,sum(a.Amt_3) as Remain_Num,"
                       "sum(a.Amt_4) as Remain_Amt,sum(a.Amt_5) as PerOut_Num,sum(a.Amt_6) as CurOut_Amt,"
                       "sum(case when %1 then a.Amt_5 else 0 end) as Goods_Out_Num,sum(case when %1 then a.Amt_3 else 0 end) as Goods_Remain_Num "
                       "from rStatTmp a left join aMaterial b on a.Item_ID=b.Material_ID "
                       "left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID "
                       "left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit "
                       "where b.Material_ID<>'' and (a.Amt_1<>0 or a.Amt_3<>0 or a.Amt_4<>0 or a.Amt_5<>0 or a.Amt_7<>0) "
                       "group by a.ComUnit_ID,c.MaterialBigType_Name,b.Material_ID,b.Material_Name,e.MaterialUnit_Name,b.Material_Pattern "
                       "order by b.Material_ID")
            .arg(notService),
        {}};
    PreviewStatReport({&TRptStatJXC_F::QuickRepJXC(), QString(), sql,
                       {{"lTitle", r.in.name},
                        {"lStatDate", r.f.PeriodText},
                        {"lComName", r.f.UnitText},
                        {"lRptMan", r.f.MakerText},
                        {"lRptDate", r.f.DateText},
                        {"lStorePos_Name", r.f.StoreText + ClassNamesText(r)}},
                       {},
                       {}});
}

void FillAgentSales(SqlTransaction& tx, const TReportFragments& f, bool byStore) {
    tx.Exec(QStringLiteral("delete from rStatTmp"));
    // The goods code stays text: Item_ID holds it (the big class comes from the goods).
    TSqlFragment sql{QStringLiteral("insert into rStatTmp(ComUnit_ID,Item_ID,Amt_1,Amt_2,Amt_3,Amt_4) "
                                    "select a.ComUnit_ID,a.Material_ID,sum(a.PerOut_Num*a.Unit_Price),sum(a.PerOut_Num),"
                                    "(select sum(s.In_Num-s.Out_Num) from aAuditor s where s.ComUnit_ID=a.ComUnit_ID and s.Material_ID=a.Material_ID),"
                                    "sum(a.PerOut_Num*a.Out_UnitPrice) from aOutMemo a left join aMaterial b on a.Material_ID=b.Material_ID "
                                    "where b.IsAgentSale='是' "),
                     {}};
    sql.add(f.Cond).add(f.AuditOut);
    if (byStore) sql.add(f.OStoreCond);
    sql.add(f.PerOutDateCond).add(f.NotFW).add(f.KuNone).add(QStringLiteral(" group by a.ComUnit_ID,a.Material_ID"));
    tx.Exec(sql.text, sql.values);
}

namespace {
void previewAgentSales(const TReportRun& r, const stat_report::Form& form, const QString& columns, const QString& groups,
                       const char* titleLabel) {
    const TSqlFragment sql{QStringLiteral("select a.ComUnit_ID,c.MaterialBigType_Name,") + columns +
                               QStringLiteral("sum(a.Amt_1) as CurIn_Amt,sum(a.Amt_2) as PerOut_Num,sum(coalesce(a.Amt_3,0)) as Remain_Num,"
                                              "sum(a.Amt_4) as CurOut_Amt from rStatTmp a left join aMaterial b on a.Item_ID=b.Material_ID "
                                              "left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID "
                                              "group by a.ComUnit_ID,c.MaterialBigType_Name") +
                               groups + QStringLiteral(" order by c.MaterialBigType_Name") + groups,
                           {}};
    const QString title = r.in.name;
    PreviewStatReport({&form, QString(), sql,
                       {{"lComName1", r.f.UnitText}, {"lRptMan1", r.f.MakerText}, {"lRptDate1", r.f.DateText}, {"lDate1", r.f.PeriodText}},
                       [title, titleLabel](TBillLayout& l) { l.setText(QLatin1String(titleLabel), title); },
                       {}});
}
}  // namespace

void RunAgentSaleSum(TReportRun& r) {
    if (!RefillWorkTable([&](SqlTransaction& tx) { FillAgentSales(tx, r.f, false); })) return;
    StepProgress(30);
    previewAgentSales(r, TRptStat6_F::QuickRepIsAgentSale(), QString(), QString(), "lTitle1");
}

void RunAgentSaleMemo(TReportRun& r) {
    if (!RefillWorkTable([&](SqlTransaction& tx) { FillAgentSales(tx, r.f, true); })) return;
    StepProgress(30);
    previewAgentSales(r, TRptStatJXC_F::QuickRepAgentSaleMemo(), QStringLiteral("b.Material_Name,b.Create_Addr,"),
                      QStringLiteral(",b.Material_Name,b.Create_Addr"), "lTitle1");
}
