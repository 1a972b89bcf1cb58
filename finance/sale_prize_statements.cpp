// The ledger's statements: its lines a page at a time in payback order, and the totals of every
// line reckoned inside the database by the same rules and bands as the grid reckons a line.
#include "finance/sale_prize_statements.h"

#include "core/mvars.h"
#include "core/sys_para.h"

namespace {
const QString kEmpty = QStringLiteral("date '1900-01-01'");

// The period's documents lead (the outer join keeps them first), each followed by its lines: a
// document without the salesperson's lines gives none, as an inner join would.
QString linesFrom() {
    QString sql = QStringLiteral(
        " from aOutBackDate g left join aOutMemo a on a.ComUnit_ID=g.ComUnit_ID and a.OutBase_No=g.OutListNo "
        "left join aMaterial b on a.Material_ID=b.Material_ID left join cMaterialUnit e on b.Material_Unit=e.MaterialUnit_ID "
        "where g.ComUnit_ID=? and g.Back_Date>=? and g.Back_Date<? and a.PerOut_Num<>0 and a.Co_Seller=? ");
    if (SysPara.PrizeNoneZero.on()) sql += QStringLiteral(" and b.mFix_Per>0 ");
    return sql;
}

QString number(double v) { return QString::number(v, 'e', 17); }
int decimalsOf(const QString& picture) {
    const qsizetype dot = picture.indexOf('.');
    return dot < 0 ? 0 : int(picture.size() - dot - 1);
}
// Rounded half away from zero on the decimal value, as the program rounds a cell: through an
// exact decimal of nine places, which holds every figure of a line below a million in full (the
// program keeps fifteen digits).
QString rounded(const QString& x, int decimals) {
    return QStringLiteral("cast(round(cast(") + x + QStringLiteral(" as numeric(18,9)),") + QString::number(decimals) +
           QStringLiteral(") as double precision)");
}
// The day of a value, the empty date for none.
QString day(const QString& x) { return QStringLiteral("coalesce(cast(") + x + QStringLiteral(" as date),") + kEmpty + ')'; }

// The award (or forfeit) of an unpaid line reckoned by the payback: the early rate on the sale
// day and before the first band, else the rate of the latest band the payback reaches.
QString byPayback(double PrizeBand::*rate, double early) {
    QString sql = QStringLiteral("case when v_sd=") + kEmpty + QStringLiteral(" or v_bd=") + kEmpty + QStringLiteral(" then 0e0 when v_bd<=v_sd then v_cost*") +
                  number(early);
    for (const PrizeBand& b : kPrizeBands)
        sql += QStringLiteral(" when v_bd>=dateadd(%1 month to dateadd(%2 day to v_sd)) then v_cost*").arg(b.months).arg(b.daysAfter) +
               number(b.*rate);
    return sql + QStringLiteral(" else v_cost*") + number(early) + QStringLiteral(" end");
}
// Per line listed: its values (no stored row: nulls in their place), its payback day and sale day.
QString lineRows() {
    QString nulls;
    for (const char* c : {"Mate_PrizePer", "Mate_PrizeFix", "DeDuct_Amt", "Back_Amt", "Deposit_Amt", "Award_Amt", "Forfeit_Amt"})
        nulls += QStringLiteral(",cast(null as double precision) as ") + QLatin1String(c);
    return QStringLiteral("select 1 as isline,cast(null as timestamp) as Give_Date,cast(null as varchar(1)) as IsFixAmt,"
                          "cast(a.PerOut_Num as double precision) as q,cast(a.Out_UnitPrice as double precision) as pr,"
                          "cast(b.Cost_Price as double precision) as cp,cast(b.SellerLow_Price as double precision) as lp,"
                          "cast(b.Mate_PrizeFix as double precision) as mf,cast(b.mFix_Per as double precision) as mp") +
           nulls + ',' + day("g.Back_Date") + QStringLiteral(" as bd,") + day("a.PerOut_Date") + QStringLiteral(" as sd") + linesFrom();
}

}  // namespace

QString SalePrizeSalesSql() {
    // One line per sale, with the last day money came back for its document (kept per document
    // as its receivable rows are written): a document paid in several parts is not listed once
    // a part.  Only the payback orders in the database: its index gives the first page at once.
    return QStringLiteral(
               "select a.PerOut_Date,g.Back_Date,a.Client_ID2,a.Client_Name,a.Material_ID,b.Material_Name,e.MaterialUnit_Name,"
               "b.Material_Pattern,a.PerOut_Num,a.Out_UnitPrice,b.Cost_Price,b.Mate_PrizeFix,b.SellerLow_Price,b.mFix_Per,a.OutBase_No,a.RowNo") +
           linesFrom() + QStringLiteral(" order by g.Back_Date");
}

QString SalePrizeStoredSql() {
    return QStringLiteral("select ListNo,PerOut_Date,sGet_Date,Client_ID,Material_ID,Award_Amt,Forfeit_Amt,Back_Amt,Seller_Sign,"
                          "Leader_Sign,IsFixAmt,Give_Date,DeDuct_Amt,Deposit_Amt,Remark,Mate_PrizePer,Mate_PrizeFix "
                          "from rSalePrize where ComUnit_ID=? and C_Seller=? and sGet_Date>=? and sGet_Date<? order by ListNo");
}

PrizeRun PrizeRunOf(const PrizeSheet& sheet, PrizeRun::Shown shown) {
    PrizeRun r;
    r.sheet = sheet;
    r.lowPrice = SysPara.SellerLowPrice.on();
    r.fromDic = SysPara.PrizeFromDic.on();
    r.percentPrize = MVars->StrToFloatSafe(SysPara.PercentPrize.text);
    r.percentAward = SysPara.PercentAward.toDouble();
    r.shown = shown;
    return r;
}

QString SalePrizeTotalsSql(const PrizeRun& run) {
    const int amt = decimalsOf(MVars->AmtFormat), qty = decimalsOf(MVars->QtyFormat);
    const auto amount = [amt](const QString& x) { return rounded(x, amt); };
    const PrizeSheet& sheet = run.sheet;
    const QString sql = lineRows();
    // Each line reckoned once into variables (a derived column is evaluated again wherever it is
    // named, and the figures name one another many times over) and summed.
    const bool bySales = sheet.mode == RewardMode::BySales;
    QString commission;
    switch (sheet.style) {
    case PrizeSheetStyle::Fixed: commission = QStringLiteral("v_qty*v_fix"); break;
    case PrizeSheetStyle::Percent: commission = QStringLiteral("v_sales*(v_per/1e2)"); break;
    case PrizeSheetStyle::Plain:
        commission = bySales ? QStringLiteral("v_sales*(v_per/1e2)") : QStringLiteral("(v_sales-v_tax-v_cost)*(v_per/1e2)");
        break;
    }
    QString deduct = amount(commission);
    if (sheet.style == PrizeSheetStyle::Plain && !bySales) deduct = QStringLiteral("iif(v_typed=1,v_deduct0,") + deduct + ')';
    const QString award = bySales ? QStringLiteral("v_sales*") + number(run.percentAward) + QStringLiteral("/1e2") : byPayback(&PrizeBand::award, kEarlyAward);
    const QString forfeit = bySales ? QStringLiteral("0e0") : byPayback(&PrizeBand::forfeit, 0);
    QString from = sql;
    int value = 0;
    for (qsizetype at = from.indexOf('?'); at >= 0; at = from.indexOf('?', at)) from.replace(at, 1, QStringLiteral(":p") + QString::number(++value));
    // The lines' values: unit, start, end, salesperson.
    static const char* const types[] = {"varchar(15)", "timestamp", "timestamp", "varchar(10)"};
    QStringList inputs;
    for (int i = 0; i < value; ++i) inputs << QStringLiteral("p%1 %2 = ?").arg(i + 1).arg(QLatin1String(types[i]));
    const QStringList sums{"n", "qty", "sales", "tax", "cost", "deduct", "award", "forfeit", "due", "back", "paidout", "deposit"};
    QString block = QStringLiteral("execute block (") + inputs.join(',') + QStringLiteral(") returns (");
    QStringList returns, zero;
    for (const QString& n : sums) {
        returns << QStringLiteral("t_") + n + (n == QLatin1String("n") ? QStringLiteral(" integer") : QStringLiteral(" double precision"));
        zero << QStringLiteral("t_") + n + QStringLiteral("=0;");
    }
    block += returns.join(',') + QStringLiteral(") as ");
    for (const char* v : {"v_give timestamp", "v_isfix varchar(1)", "v_q double precision", "v_pr double precision", "v_cp double precision",
                          "v_lp double precision", "v_mf double precision", "v_mp double precision", "v_pper double precision", "v_pfix double precision",
                          "v_ded double precision", "v_bk double precision", "v_dep double precision", "v_pa double precision", "v_pf double precision",
                          "v_bd date", "v_sd date", "v_qty double precision", "v_sales double precision", "v_cost double precision", "v_paid integer",
                          "v_per double precision", "v_fix double precision", "v_deduct0 double precision", "v_back double precision",
                          "v_deposit double precision", "v_typed integer", "v_award double precision", "v_forfeit double precision",
                          "v_tax double precision", "v_deduct double precision", "v_due double precision", "v_paidout double precision"})
        block += QStringLiteral("declare ") + QLatin1String(v) + QStringLiteral("; ");
    const QString q = QStringLiteral("coalesce(v_q,0e0)"), pr = QStringLiteral("coalesce(v_pr,0e0)");
    const QString rate = run.fromDic ? rounded(QStringLiteral("coalesce(v_mp,0e0)"), 2) : number(run.percentPrize);
    const QString fix = run.lowPrice ? pr + QStringLiteral("-coalesce(v_lp,0e0)") : QStringLiteral("coalesce(v_mf,0e0)");
    block += QStringLiteral("begin ") + zero.join(' ') +
             QStringLiteral(" for select s.Give_Date,s.IsFixAmt,s.q,s.pr,s.cp,s.lp,s.mf,s.mp,s.Mate_PrizePer,s.Mate_PrizeFix,s.DeDuct_Amt,s.Back_Amt,"
                            "s.Deposit_Amt,s.Award_Amt,s.Forfeit_Amt,s.bd,s.sd from (") +
             from +
             QStringLiteral(") s where s.isline=1 into :v_give,:v_isfix,:v_q,:v_pr,:v_cp,:v_lp,:v_mf,:v_mp,:v_pper,:v_pfix,:v_ded,:v_bk,:v_dep,:v_pa,"
                            ":v_pf,:v_bd,:v_sd do begin ");
    // First what the sale and its stored row give …
    block += QStringLiteral("v_paid=iif(v_give is not null and cast(v_give as date)<>") + kEmpty + QStringLiteral(",1,0); ");
    if (run.shown == PrizeRun::Shown::NotPaid) block += QStringLiteral("if (v_paid=1) then continue; ");
    if (run.shown == PrizeRun::Shown::Paid) block += QStringLiteral("if (v_paid=0) then continue; ");
    block += QStringLiteral("v_qty=") + rounded(q, qty) + QStringLiteral("; v_sales=") + amount(QStringLiteral("v_qty*") + amount(pr)) +
             QStringLiteral("; v_cost=") + amount(QStringLiteral("coalesce(v_") + (run.lowPrice ? "lp" : "cp") + QStringLiteral(",0e0)*") + q) +
             QStringLiteral("; v_per=iif(v_paid=1,") + rounded(QStringLiteral("coalesce(v_pper,0e0)"), 2) + ',' + rate + QStringLiteral("); v_fix=") +
             amount(QStringLiteral("iif(v_paid=1,coalesce(v_pfix,0e0),") + fix + ')') + QStringLiteral("; v_deduct0=") + amount(QStringLiteral("coalesce(v_ded,0e0)")) +
             QStringLiteral("; v_back=") + amount(QStringLiteral("coalesce(v_bk,0e0)")) + QStringLiteral("; v_deposit=") +
             amount(QStringLiteral("coalesce(v_dep,0e0)")) + QStringLiteral("; v_typed=iif(upper(trim(coalesce(v_isfix,'')))='Y',1,0); ");
    // … then award, forfeit and tax, the commission (kept as typed where the sheet lets it be
    // typed), what is due and what is paid out.
    block += QStringLiteral("v_award=") + amount(QStringLiteral("iif(v_paid=1,coalesce(v_pa,0e0),") + award + ')') + QStringLiteral("; v_forfeit=") +
             amount(QStringLiteral("iif(v_paid=1,coalesce(v_pf,0e0),") + forfeit + ')') + QStringLiteral("; v_tax=") +
             amount(QStringLiteral("v_sales*") + number(sheet.taxRate)) + QStringLiteral("; v_deduct=") + deduct + QStringLiteral("; v_due=") +
             amount(QStringLiteral("v_deduct+v_award-v_forfeit")) + QStringLiteral("; v_paidout=") + amount(QStringLiteral("v_due+v_back")) + QStringLiteral("; ");
    block += QStringLiteral("t_n=t_n+1; ");
    for (const QString& n : sums.mid(1)) block += QStringLiteral("t_%1=t_%1+v_%1; ").arg(n);
    return block + QStringLiteral("end suspend; end");
}

PrizeFigures PrizeTotalsOf(const QVariantList& row) {
    PrizeFigures f;
    double* const figures[] = {&f.qty, &f.sales, &f.tax, &f.cost, &f.deduct, &f.award, &f.forfeit, &f.real, &f.back, &f.pay, &f.deposit};
    int i = 1;
    for (double* figure : figures) *figure = row.value(i++).toDouble();
    return f;
}
