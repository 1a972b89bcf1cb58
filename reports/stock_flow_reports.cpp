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

// The conditions on the sales rows with their unit compared as a value: the sales rows have no
// index of the unit and the goods, and the unit-only indexes (client, store, …) would be read
// whole beside each goods' index.
TSqlFragment salesUnit(TSqlFragment cond) {
    cond.text.replace(QStringLiteral(" and a.ComUnit_ID = ? "), QStringLiteral(" and coalesce(a.ComUnit_ID,'') = ? "));
    return cond;
}


// The sum per goods of `value` over the rows where `cond` holds.
TSqlFragment sumWhen(const TSqlFragment& cond, const char* value) {
    if (cond.isEmpty()) return {QStringLiteral("sum(%1)").arg(QLatin1String(value)), {}};
    return {QStringLiteral("sum(case when 1=1 ") + cond.text + QStringLiteral(" then %1 else 0e0 end)").arg(QLatin1String(value)), cond.values};
}

TSqlFragment goodsCond(const TReportRun& r) {
    TSqlFragment g;
    if (r.in.shows(O::Goods) && !r.in.goods.trimmed().isEmpty()) g.add(QStringLiteral(" and b.Material_ID=? "), {r.in.goods.trimmed()});
    return g;
}
}  // namespace

void FillStockFlow(SqlTransaction& tx, const TReportRun& r, const QDate& today) {
    const TReportFragments& f = r.f;
    const bool past = r.in.end < today;
    const TSqlFragment one = goodsCond(r), notFW{f.NotFW, {}}, auditIn{f.AuditIn, {}}, auditOut{f.AuditOut, {}};
    // The closing stock of a past end counts every movement up to it of the goods of the
    // classes, service items too; the period's figures leave them out. With an end of today or
    // later all figures take the same rows.
    const TSqlFragment rows = past ? TSqlFragment{QStringLiteral(" and a.ComUnit_ID = ? "), {DBVarObj->CurComUnitID}} + f.GoodsCond + one
                                   : f.Cond + one + notFW;
    const TSqlFragment period = past ? f.Cond + notFW : TSqlFragment{};
    const QDateTime after = dayStart(r.in.end.addDays(1));
    const TSqlFragment upToEnd{QStringLiteral(" and a.In_Date<? "), {after}};
    // The figures in the order I, IA, K, KA, N, O, OA: the period's stock-ins and their value,
    // the closing stock and its value, the rows up to the end, the period's sales and their value.
    const auto columns = [](std::initializer_list<TSqlFragment> figures) {
        TSqlFragment list{QStringLiteral("select a.Material_ID"), {}};
        for (const TSqlFragment& figure : figures) list.add(QStringLiteral(",")).add(figure);
        return list;
    };
    const TSqlFragment none{QStringLiteral("0e0"), {}}, count = sumWhen({}, "1e0");
    const TSqlFragment inDates = period + f.InDateCond, outDates = salesUnit(period + f.PerOutDateCond);
    tx.Exec(QStringLiteral("delete from rStatTmp"));
    // One pass over the goods' batches and one over their sales rows, each led from the goods
    // of the run (their class index, then each goods' own rows) and summed per goods: a date
    // condition on the batches would let the unit's date index lead instead, reading the unit's
    // whole history of batches and joining each to its goods. The sales rows' dates stand
    // after the goods in the goods' index of the sales rows.
    TSqlFragment sql{QStringLiteral("insert into rStatTmp(ComUnit_ID,Item_ID,Amt_1,Amt_2,Amt_3,Amt_4,Amt_5,Amt_6,Amt_7) "
                                    "select ?,x.Material_ID,sum(x.I),sum(x.IA),sum(x.K),case when sum(x.K)=0 then 0 else sum(x.KA) end,"
                                    "sum(x.O),sum(x.OA),"
                                    // The stock before the period: the closing stock less the period's net movement.
                                    "sum(x.K)-(sum(x.I)-sum(x.O)) from ("),
                     {DBVarObj->CurComUnitID}};
    sql.add(columns({sumWhen(inDates, "a.In_Num"), sumWhen(inDates, "a.In_Num*a.Unit_Price"),
                     past ? sumWhen(upToEnd, "a.In_Num") : sumWhen({}, "a.In_Num-a.Out_Num"),
                     past ? sumWhen(upToEnd, "a.In_Num*a.Unit_Price") : sumWhen({}, "(a.In_Num-a.Out_Num)*a.Unit_Price"),
                     past ? sumWhen(upToEnd, "1e0") : count, none, none}))
        .add(QStringLiteral(" from aMaterial b join aAuditor a on a.Material_ID=b.Material_ID where 1=1 "))
        .add(rows + auditIn + f.StoreCond)
        .add(QStringLiteral(" group by a.Material_ID union all "));
    // The sales rows of the period, or all up to a past end at their cost.
    if (past)
        sql.add(columns({none, none, sumWhen({}, "-a.PerOut_Num"), sumWhen({}, "-a.PerOut_Num*a.Unit_Price"), count,
                         sumWhen(outDates, "a.PerOut_Num"), sumWhen(outDates, "a.PerOut_Num*a.Out_UnitPrice")}))
            .add(QStringLiteral(" from aMaterial b join aOutMemo a on a.Material_ID=b.Material_ID where a.PerOut_Date<? "), {after});
    else
        sql.add(columns({none, none, none, none, count, sumWhen({}, "a.PerOut_Num"), sumWhen({}, "a.PerOut_Num*a.Out_UnitPrice")}))
            .add(QStringLiteral(" from aMaterial b join aOutMemo a on a.Material_ID=b.Material_ID where 1=1 "))
            .add(f.PerOutDateCond);
    sql.add(salesUnit(rows) + auditOut + f.OStoreCond);
    // A goods whose rows all came after a past end is not listed.
    sql.add(QStringLiteral(" group by a.Material_ID) x (Material_ID,I,IA,K,KA,N,O,OA) group by x.Material_ID having sum(x.N)>0"));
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
