// The staff reports of the launcher: sales per entering operator, the salesperson ranking and
// one salesperson's sales detail (also asked for by name from the sales-out window).
#include "reports/report_dispatch.h"

#include "common/message_boxes.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/sys_para.h"
#include "layouts/seller_stat_layouts.h"
#include "reports/report_services.h"
#include "reports/stat_preview.h"
#include "shell/shell_services.h"

namespace {
using O = TReportOption;

// Without the freight parameter the freight column leaves the page and the sales take its place.
void withoutFreight(TBillLayout& l) {
    if (SysPara.ViewTraffic.on()) return;
    // Only the layout items go: RunSellerRanking still sums TrafficFee, so its statement is the
    // same with and without freight.
    for (const char* name : {"QRDBText21", "QRDBText21Title", "QRExpr17"}) l.moveOff(QLatin1String(name));
}
}  // namespace

// The `where 1=1` lets each fragment that follows begin with its own "and", whichever of them are
// empty. The left joins keep sales whose goods have no record or no big type; they group under a
// null type name. Both amounts come from the same rows: 3 pieces at Unit_Price 4 and Out_UnitPrice
// 6 add 12 to CurIn_Amt and 18 to CurOut_Amt.
void RunSeller(TReportRun& r) {
    TSqlFragment sql{QStringLiteral("select a.ComUnit_ID, c.MaterialBigType_Name, a.Input_Man, a.Input_Date,sum(a.PerOut_Num) as PerOut_Num,"
                                    " sum(a.PerOut_Num*a.Unit_Price) as CurIn_Amt, sum(a.PerOut_Num*a.Out_UnitPrice) as CurOut_Amt"
                                    " from aOutMemo a left join aMaterial b on a.Material_ID=b.Material_ID"
                                    " left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID where 1=1 "),
                     {}};
    sql.add(r.f.Cond).add(r.f.AuditOut).add(r.f.OwnSales).add(r.f.PerOutDateCond).add(r.f.NotFW);
    sql.add(QStringLiteral(" group by a.ComUnit_ID,a.Input_Man,a.Input_Date,c.MaterialBigType_Name "));
    // A ticked PrintZero narrows the groups with a having clause, which SQL accepts only between
    // the group by and the order by.
    if (r.in.checked(O::PrintZero, r.in.printZero)) sql.add(NumHaving());
    sql.add(QStringLiteral(" order by a.Input_Man,a.Input_Date,c.MaterialBigType_Name "));
    PreviewStatReport({&TRptStatSeller_F::QuickRepSeller(), QString(), sql,
                       {{"lComName1", r.f.UnitText}, {"lRptMan1", r.f.MakerText}, {"lRptDate1", r.f.DateText}, {"lDate1", r.f.PeriodText}},
                       {}, {}});
}

// Sorting uses the aliases of the summed columns, so the switch between amount and quantity
// changes just the order and the title. PrintZero is not consulted here. withoutFreight goes in as
// `adjust`, which the preview calls after the labels are set and before the rows are read.
void RunSellerRanking(TReportRun& r) {
    TSqlFragment sql{QStringLiteral("select a.ComUnit_ID,a.Co_Seller, sum(a.PerOut_Num*a.Unit_Price) as CurIn_Amt, sum(a.PerOut_Num) as PerOut_Num,"
                                    " sum(a.PerOut_Num*a.Out_UnitPrice) as CurOut_Amt,sum(a.TrafficFee) as TrafficFee from aOutMemo a where 1=1 "),
                     {}};
    sql.add(r.f.Cond).add(r.f.AuditOut).add(r.f.OwnSales).add(r.f.PerOutDateCond).add(r.f.KuNone);
    sql.add(QStringLiteral(" group by a.ComUnit_ID,a.Co_Seller "));
    const bool byAmount = r.in.sortByAmount;
    sql.add(byAmount ? QStringLiteral(" order by CurOut_Amt DESC ") : QStringLiteral(" order by PerOut_Num DESC "));
    const QString title = SysPara.SellerTitle + (byAmount ? QStringLiteral("销售金额排行榜") : QStringLiteral("销售数量排行榜"));
    PreviewStatReport({&TRptStatSeller_F::QuickRepsellSum(), QString(), sql,
                       {{"lTitle4", title},
                        {"lComName4", r.f.UnitText},
                        {"lRptMan4", r.f.MakerText},
                        {"lRptDate4", r.f.DateText},
                        {"lDate2", r.f.PeriodText},
                        {"QRDBText31Title", SysPara.SellerTitle}},
                       withoutFreight, {}});
}

void RunSellerDetail(TReportRun& r) {
    const QString seller = r.in.seller.trimmed();
    // An empty name would match no salesperson in `Co_Seller = ?`, so the run ends here and the
    // input gets the focus if the caller supplied a way to set it.
    if (seller.isEmpty()) {
        ShowWarning(QStringLiteral("请选择") + SysPara.SellerTitle + QStringLiteral("！"));
        if (r.focus) r.focus(QStringLiteral("eCo_Seller"));
        return;
    }
    // AuditOut and OwnSales are left out on purpose of the call: SellerSalesReport adds its own
    // audit test and limits the rows to the current unit. NotFW and KuNone are plain text without
    // values, hence the empty list.
    SellerSalesReport(r.f.PeriodText, r.in.maker, r.in.reportDate.toString(QStringLiteral("yyyy-MM-dd")),
                      r.f.Cond + r.f.PerOutDateCond + TSqlFragment{r.f.NotFW + r.f.KuNone, {}}, seller,
                      r.in.checked(O::PrintZero, r.in.printZero));
}

void SellerSalesReport(const QString& period, const QString& maker, const QString& date, const TSqlFragment& condition,
                       const QString& seller, bool nonZeroOnly) {
    // The right is checked here because the registered command comes in without passing through
    // RunSellerDetail; the preview then gets an empty code and does not check again.
    if (!DBVarObj->CheckPower(QStringLiteral("DS"))) {
        HideProgress();
        return;
    }
    StepProgress(10);
    // The unit's sales only, whoever asks.
    TSqlFragment sql{QStringLiteral("select a.ComUnit_ID,b.Material_Name,a.Client_Name,a.PerOut_Date,sum(a.PerOut_Num) as PerOut_Num,"
                                    "a.Retail_Price,a.Out_Agio,a.Out_UnitPrice,sum(a.PerOut_Num*a.Retail_Price) as Sell_Amt,"
                                    "sum(a.PerOut_Num*a.Out_UnitPrice) as CurOut_Amt from aOutMemo a"
                                    " left join aMaterial b on a.Material_ID=b.Material_ID where a.ComUnit_ID=? "),
                     {DBVarObj->CurComUnitID}};
    sql.add(condition);
    if (SysPara.NeedAudit.on()) sql.add(QStringLiteral(" and a.Audit_State='V' "));
    // Placeholders are bound by position: the unit first, then the values of `condition`, the
    // salesperson last. A new `?` must bring its value at the same place in the sequence.
    sql.add(QStringLiteral(" and a.Co_Seller = ? "), {seller});
    // The prices and the discount are part of the group, so the same goods sold to one client on
    // one day at 10 and at 9 give two rows.
    sql.add(QStringLiteral(" group by a.ComUnit_ID,b.Material_Name,a.Client_Name,a.PerOut_Date,a.Retail_Price,a.Out_Agio,a.Out_UnitPrice "));
    if (nonZeroOnly) sql.add(NumHaving());
    PreviewStatReport({&TRptStatSeller_F::QuickRepSell(), QString(), sql,
                       {{"lComName3", QStringLiteral("单位名称：") + DBVarObj->CurComUnitName},
                        {"lRptMan3", QStringLiteral("制表人：") + maker},
                        {"lRptDate3", QStringLiteral("制表日期：") + date},
                        {"lDate3", period},
                        {"lC_Seller", SysPara.SellerTitle + QStringLiteral("：") + seller}},
                       {}, {}});
}

namespace {
// The sales-out window asks for one salesperson's detail by name.
const bool registered = [] {
    // Registration happens while the program's static objects are initialised. The condition
    // arrives as finished SQL text with an empty value list, so it must contain no `?`: one would
    // take the salesperson's value and leave the last placeholder without any.
    RegisterCommand<void(const QString&, const QString&, const QDate&, const QString&, const QString&, bool)>(
        QStringLiteral("SellerSalesReport"),
        [](const QString& period, const QString& maker, const QDate& date, const QString& condition, const QString& seller, bool nonZero) {
            SellerSalesReport(period, maker, date.toString(QStringLiteral("yyyy-MM-dd")), TSqlFragment{condition, {}}, seller, nonZero);
        });
    return true;
}();
}  // namespace
