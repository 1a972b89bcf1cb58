// The launcher's dispatch table: every report of the tree by name, its right and what runs it.
#include "reports/report_dispatch.h"

#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/sys_para.h"
#include "goods/stock_warnings.h"
#include "reports/report_services.h"
#include "reports/client_cross_table.h"
#include "reports/stock_by_warehouse.h"
#include "shell/shell_services.h"

namespace {
using O = TReportOption;

// 5 March 2024 becomes 2024-03-05; an invalid date becomes an empty string.
QString reportDate(const TReportRun& r) { return r.in.reportDate.toString(QStringLiteral("yyyy-MM-dd")); }
bool skipZero(const TReportRun& r) { return r.in.checked(O::PrintZero, r.in.printZero); }

void stockWarning(TReportRun& r) {
    // The called routine takes its condition as one string, so the fragments are joined first and
    // then turned into text by Inline.
    StockWarning(r.in.storeName, r.in.maker, reportDate(r), (r.f.Cond + r.f.StoreCond).Inline(), 'Y');
}

// AuditIn is bare text, so it is wrapped as a fragment with an empty value list to be joined
// between the other two.
void validDateWarning(TReportRun& r) {
    ValidDateWarning(r.in.store, r.in.storeName, r.in.maker, reportDate(r),
                               (r.f.Cond + TSqlFragment{r.f.AuditIn, {}} + r.f.StoreCond).Inline(),
                               r.in.validLimit.toString(QStringLiteral("yyyy-MM-dd")), 'Y');
}

void stockNumTable(TReportRun& r) {
    PrintStockNumTable(r.in.storeName, r.in.maker, reportDate(r), (r.f.Cond + r.f.StoreCond).Inline(), r.f.Having, 'Y',
                       r.in.checked(O::SelfDefNo, r.in.selfDefNo));
}

// Filters with OStoreCond where the stock reports above use StoreCond, and passes PeriodText along
// with the matching date condition.
void clientNumStat(TReportRun& r) {
    OpenClientNumStat(r.in.storeName, r.in.maker, reportDate(r), (r.f.Cond + r.f.OStoreCond + r.f.PerOutDateCond).Inline(), r.f.PeriodText);
}

// The cross tables of the warehouses, kind by kind.
template <char Kind>
void storeNum(TReportRun& r) {
    // A copy, so the date condition added below does not end up in the run's own Cond.
    TSqlFragment cond = r.f.Cond;
    QString title = r.f.PeriodText;
    // Kind is a template argument, which makes every kind a plain function the table can point to.
    // 'E' adds PerOutDateCond and keeps the period as title; 'D' and 'F' reach the default, with
    // no date condition and an empty title.
    switch (Kind) {
    case 'A':
    case 'B': cond.add(r.f.DeliverDateCond); break;
    case 'C': cond.add(r.f.InDateCond); break;
    case 'E': cond.add(r.f.PerOutDateCond); break;
    default: title.clear(); break;
    }
    OpenStoreNum(QChar::fromLatin1(Kind), r.in.maker, reportDate(r), cond.Inline(), title, skipZero(r));
}

// An empty code means that RunReport checks no right before the call. Names may hold {g} or {s},
// which words fills in.
const TReportEntry kReports[] = {
    {"入库明细表", "D2", RunAuditorMemo},
    {"采购退货清单", "DJ", RunRetireIn},
    {"采购销售一览表", "VN", RunReceiptStat},
    {"库存预警", "", stockWarning},
    {"有效期预警", "", validDateWarning},
    {"入库日期预警", "WC", RunInDateWarn},
    {"库存一览表", "D3", RunSaveMemo},
    {"库存数量表", "", stockNumTable},
    {"库存成本一览表", "D3", RunSaveCost},
    {"库存预售表", "DL", RunSaveSell},
    {"进销存一览表", "D9", RunStockFlow},
    {"库存历史表", "D3", RunKCHis},
    {"月份库存表", "D3", RunKCMonth},
    {"库存余额明细表", "D3", RunKCMemo},
    {"进销存明细台帐", "VN", RunJXCMemo},
    {"{g}销售排行榜", "D6", RunSellPlace},
    {"销售业绩表", "DM", RunSellEarn},
    {"销售明细表", "D4", RunSellMemoDate},
    {"销售情况汇总表", "D8", RunSellMemo},
    {"销售情况月份汇总表", "DO", RunSellMonth},
    {"销售退货清单", "DK", RunRetireOut},
    {"代销{g}销售汇总表", "DN", RunAgentSaleSum},
    {"代销{g}销售明细表", "T1", RunAgentSaleMemo},
    {"现金收支日报", "DH", RunMoneyDay},
    {"月份收支汇总表", "DI", RunMoneyMonth},
    {"客户购物排行榜", "D5", RunClientPlace},
    {"客户购物汇总表", "D7", RunClientSell},
    {"客户购物明细表", "D4", RunSellMemoRemark},
    {"客户购物数量表", "", clientNumStat},
    {"登录人员销售统计表", "DQ", RunSeller},
    {"{s}销售排行榜", "DR", RunSellerRanking},
    {"{s}销售明细表", "", RunSellerDetail},
    {"仓库采购订单数量表", "CM", storeNum<'A'>},
    {"仓库供应商回执数量表", "VM", storeNum<'B'>},
    {"仓库入库数量表", "D2", storeNum<'C'>},
    {"仓库库存数量表", "D3", storeNum<'D'>},
    {"仓库出库数量表", "D4", storeNum<'E'>},
    {"仓库预留数量表", "VB", storeNum<'F'>},
};

// With GoodsTitle "商品", "{g}销售排行榜" becomes "商品销售排行榜". The caller must build its names from the
// same settings, or FindReport will not match them.
QString words(const char* text) {
    return QString::fromUtf8(text).replace(QStringLiteral("{g}"), SysPara.GoodsTitle).replace(QStringLiteral("{s}"), SysPara.SellerTitle);
}
}  // namespace

const TReportEntry* FindReport(const QString& name) {
    // The first exact match wins, so a second entry with the same finished name would never be
    // reached. The pointer stays valid, as the table is static.
    for (const TReportEntry& e : kReports)
        if (words(e.name) == name) return &e;
    return nullptr;
}

void RunReport(TReportRun& run) {
    const TReportEntry* entry = FindReport(run.in.name);
    // Both refusals hide the progress display themselves, since no report routine follows that
    // could do it.
    if (!entry || !entry->run) {
        HideProgress();
        ShowNotProvided(run.in.name);
        return;
    }
    // The routines of other subsystems check their own rights.
    const QString code = QString::fromLatin1(entry->code);
    if (!code.isEmpty() && !DBVarObj->CheckPower(code)) {
        HideProgress();
        return;
    }
    entry->run(run);
}
