// The ledger's statements: its lines a page at a time in payback order, and the totals of every
// line reckoned inside the database by the same rules and bands as the grid reckons a line.
#include "finance/sale_prize_statements.h"

#include "common/value_format.h"
#include "core/mvars.h"
#include "core/sys_para.h"

#include <QDateTime>

#include <algorithm>
#include <iterator>

namespace {
const QString kEmpty = QStringLiteral("date '1900-01-01'");

// The period's documents lead (the outer join keeps them first), each followed by its lines: a
// document without the salesperson's lines gives none, as an inner join would.  With their goods
// and its unit where the lines are shown; without, the caller finds the goods itself.
QString linesFrom(bool withGoods = true) {
    QString sql = QStringLiteral(" from aOutBackDate g left join aOutMemo a on a.ComUnit_ID=g.ComUnit_ID and a.OutBase_No=g.OutListNo ");
    if (withGoods)
        sql += QStringLiteral("left join aMaterial b on a.Material_ID=b.Material_ID left join cMaterialUnit e on b.Material_Unit=e.MaterialUnit_ID ");
    sql += QStringLiteral("where g.ComUnit_ID=? and g.Back_Date>=? and g.Back_Date<? and a.PerOut_Num<>0 and a.Co_Seller=? ");
    if (withGoods && SysPara.PrizeNoneZero.on()) sql += QStringLiteral(" and b.mFix_Per>0 ");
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

// A later band never starts earlier after the sale: checked from the earliest, the first band a
// payback does not reach ends the search, which a payback of the first weeks does at once.
constexpr bool bandsStartInOrder() {
    for (std::size_t i = 1; i < std::size(kPrizeBands); ++i)
        if (kPrizeBands[i - 1].months < kPrizeBands[i].months || kPrizeBands[i - 1].daysAfter < kPrizeBands[i].daysAfter) return false;
    return true;
}
static_assert(bandsStartInOrder());
// Which of the bands the payback of a line reaches: the index of the latest one in kPrizeBands,
// or the count of bands for the early award (on the sale day and before the first band).
QString bandOf() {
    const int early = int(std::size(kPrizeBands));
    QString sql = QStringLiteral("case when v_bd<=v_sd then %1").arg(early);
    int reached = early;
    for (int band = early - 1; band >= 0; --band) {
        const PrizeBand& b = kPrizeBands[band];
        sql += QStringLiteral(" when v_bd<dateadd(%1 month to dateadd(%2 day to v_sd)) then %3").arg(b.months).arg(b.daysAfter).arg(reached);
        reached = band;
    }
    return sql + QStringLiteral(" else 0 end");
}
// The rate of a band (the early award past the bands).
QString rateOfBand(double PrizeBand::*rate, double early) {
    QString sql = QStringLiteral("decode(v_band");
    int band = 0;
    for (const PrizeBand& b : kPrizeBands) sql += QStringLiteral(",%1,").arg(band++) + number(b.*rate);
    return sql + ',' + number(early) + ')';
}

// The columns of a line; without its names (client, goods, unit, pattern) where it is only reckoned.
QString lineColumns(bool named = true) {
    const QString names = named ? QStringLiteral("a.Client_Name,a.Material_ID,b.Material_Name,e.MaterialUnit_Name,b.Material_Pattern")
                                : QStringLiteral("cast(null as varchar(1)),a.Material_ID,cast(null as varchar(1)),cast(null as varchar(1)),"
                                                 "cast(null as varchar(1))");
    return QStringLiteral("select a.PerOut_Date,g.Back_Date,a.Client_ID2,") + names +
           QStringLiteral(",a.PerOut_Num,a.Out_UnitPrice,b.Cost_Price,b.Mate_PrizeFix,b.SellerLow_Price,b.mFix_Per,a.OutBase_No,a.RowNo,a.Order_ID");
}
}  // namespace

QString SalePrizeSalesSql() {
    // One line per sale, with the last day money came back for its document (kept per document
    // as its receivable rows are written): a document paid in several parts is not listed once
    // a part.  Only the payback orders in the database: its index gives the first page at once.
    return lineColumns() + linesFrom() + QStringLiteral(" order by g.Back_Date");
}

QString SalePrizeStoredLinesSql(bool named) {
    // From each goods, client, sale day and payback day stored to the goods' sales of that day
    // (through the goods' index of sale days: a client or a day has many more), then to the
    // documents' payback; a sale without a day is matched by a row stored without one.
    QString sql;
    for (const char* saleDay : {"a.PerOut_Date>=k.sd and a.PerOut_Date<dateadd(1 day to k.sd)", "a.PerOut_Date is null and k.sd=date '1900-01-01'"}) {
        if (!sql.isEmpty()) sql += QStringLiteral(" union all ");
        sql += lineColumns(named) +
               QStringLiteral(" from (select distinct Material_ID,coalesce(Client_ID,'') as Client_ID,") + day("PerOut_Date") +
               QStringLiteral(" as sd,cast(sGet_Date as date) as bd from rSalePrize where ComUnit_ID=? and C_Seller=? and sGet_Date>=? and "
                              "sGet_Date<?) k join aOutMemo a on a.Material_ID=k.Material_ID and ") +
               QLatin1String(saleDay) +
               QStringLiteral(" join aOutBackDate g on g.ComUnit_ID=a.ComUnit_ID and g.OutListNo=a.OutBase_No "
                              "left join aMaterial b on a.Material_ID=b.Material_ID ") +
               (named ? QStringLiteral("left join cMaterialUnit e on b.Material_Unit=e.MaterialUnit_ID ") : QString()) +
               QStringLiteral("where a.ComUnit_ID||''=? and coalesce(a.Client_ID2,'')||''=k.Client_ID and a.Co_Seller=? and a.PerOut_Num<>0 and "
                              "g.Back_Date>=? and g.Back_Date<? and g.Back_Date>=k.bd and g.Back_Date<dateadd(1 day to k.bd)");
        if (SysPara.PrizeNoneZero.on()) sql += QStringLiteral(" and b.mFix_Per>0");
    }
    return sql;
}

QVariantList SalePrizeStoredLinesValues(const QVariantList& period) {
    const QVariantList once{period.value(0), period.value(3), period.value(1), period.value(2)};
    return once + once + once + once;
}

QString SalePrizeStoredSql() {
    // Their days alone: what they are matched on and show.
    return QStringLiteral("select ListNo,cast(PerOut_Date as date),cast(sGet_Date as date),Client_ID,Material_ID,Award_Amt,Forfeit_Amt,"
                          "Back_Amt,Seller_Sign,Leader_Sign,IsFixAmt,cast(Give_Date as date),DeDuct_Amt,Deposit_Amt,Remark,Mate_PrizePer,Mate_PrizeFix "
                          "from rSalePrize where ComUnit_ID=? and C_Seller=? and sGet_Date>=? and sGet_Date<? order by ListNo");
}

PrizeRun PrizeRunOf(const PrizeSheet& sheet, PrizeRun::Shown shown) {
    PrizeRun r;
    r.sheet = sheet;
    r.lowPrice = SysPara.SellerLowPrice.on();
    r.fromDic = SysPara.PrizeFromDic.on();
    r.percentPrize = StrToFloatSafe(SysPara.PercentPrize.text);
    r.percentAward = SysPara.PercentAward.toDouble();
    r.shown = shown;
    return r;
}

QString SalePrizeTotalsSql(const PrizeRun& run) {
    const int amt = decimalsOf(MVars->AmtFormat), qty = decimalsOf(MVars->QtyFormat);
    const auto amount = [amt](const QString& x) { return rounded(x, amt); };
    const PrizeSheet& sheet = run.sheet;
    const bool bySales = sheet.mode == RewardMode::BySales;
    QString commission;
    switch (sheet.style) {
    case PrizeSheetStyle::Fixed: commission = QStringLiteral("v_qty*") + rounded(QStringLiteral("v_fixed"), amt); break;
    case PrizeSheetStyle::Percent: commission = QStringLiteral("v_sales*(v_rate/1e2)"); break;
    case PrizeSheetStyle::Plain:
        commission = bySales ? QStringLiteral("v_sales*(v_rate/1e2)") : QStringLiteral("(v_sales-v_tax-v_cost)*(v_rate/1e2)");
        break;
    }
    // The lines' values: unit, start, end, salesperson.
    QString from = linesFrom(false);
    int value = 0;
    for (qsizetype at = from.indexOf('?'); at >= 0; at = from.indexOf('?', at)) from.replace(at, 1, QStringLiteral(":p") + QString::number(++value));
    static const char* const types[] = {"varchar(15)", "timestamp", "timestamp", "varchar(10)"};
    QStringList inputs;
    for (int i = 0; i < value; ++i) inputs << QStringLiteral("p%1 %2 = ?").arg(i + 1).arg(QLatin1String(types[i]));
    // Each line reckoned once into variables (a derived column is evaluated again wherever it is
    // named, and the figures name one another many times over) and summed.
    static const QStringList sums{"qty", "sales", "tax", "cost", "deduct", "award", "forfeit", "due"};
    QString block = QStringLiteral("execute block (") + inputs.join(',') + QStringLiteral(") returns (t_n integer");
    QString zero = QStringLiteral("t_n=0;"), add = QStringLiteral("t_n=t_n+1;");
    for (const QString& n : sums) {
        block += QStringLiteral(",t_%1 double precision").arg(n);
        zero += QStringLiteral(" t_%1=0;").arg(n);
        add += QStringLiteral(" t_%1=t_%1+v_%1;").arg(n);
    }
    block += QStringLiteral(") as ");
    for (const char* v : {"v_q", "v_pr", "v_floor", "v_fixed", "v_rate", "v_qty", "v_sales", "v_cost", "v_award", "v_forfeit", "v_tax",
                          "v_deduct", "v_due"})
        block += QStringLiteral("declare %1 double precision; ").arg(QLatin1String(v));
    block += QStringLiteral("declare v_ar double precision; declare v_fr double precision; declare v_bd date; declare v_sd date; "
                            "declare v_psd date; declare v_pbd date; declare v_band integer; declare v_goods varchar(15); "
                            "declare v_pgoods varchar(15); declare v_first smallint = 1; declare v_counted smallint = 1; ");
    // The lines come in goods order: a goods item is looked up once, not once a line (a line
    // without its goods reckons with none, as the outer join of the lines shown gives it; where
    // only goods with a rate count, it is not counted).  Ordered by the code's hash, a short sort
    // key: two goods of one hash only cost a look-up more where their lines mix.
    const bool noneZero = SysPara.PrizeNoneZero.on();
    const QString rate = run.fromDic ? rounded(QStringLiteral("coalesce(b.mFix_Per,0e0)"), 2) : number(run.percentPrize);
    const QString floor = run.lowPrice ? QStringLiteral("b.SellerLow_Price") : QStringLiteral("b.Cost_Price");
    block += QStringLiteral("begin ") + zero + QStringLiteral(" for select coalesce(a.PerOut_Num,0e0),coalesce(a.Out_UnitPrice,0e0),a.Material_ID,") +
             day("g.Back_Date") + ',' + day("a.PerOut_Date") + from + QStringLiteral(" order by hash(a.Material_ID) into :v_q,:v_pr,:v_goods,:v_bd,:v_sd do begin ");
    block += QStringLiteral("if (v_first=1 or v_goods is distinct from v_pgoods) then begin v_first=0; v_pgoods=v_goods; v_floor=0; v_fixed=0; v_rate=") +
             (run.fromDic ? QStringLiteral("0") : rate) + (noneZero ? QStringLiteral("; v_counted=0") : QString()) +
             QStringLiteral("; select coalesce(") + floor + QStringLiteral(",0e0),coalesce(b.Mate_PrizeFix,0e0),") + rate +
             (noneZero ? QStringLiteral(",iif(b.mFix_Per>0,1,0)") : QString()) +
             QStringLiteral(" from aMaterial b where b.Material_ID=:v_goods into :v_floor,:v_fixed,:v_rate") +
             (noneZero ? QStringLiteral(",:v_counted") : QString()) + QStringLiteral("; end if (v_counted=1) then begin ");
    // The fixed commission under the lowest selling price: the price less that floor.
    if (run.lowPrice) block += QStringLiteral("v_fixed=v_pr-v_floor; ");
    // What the sale gives …
    block += QStringLiteral("v_qty=") + rounded(QStringLiteral("v_q"), qty) + QStringLiteral("; v_sales=") + amount(QStringLiteral("v_qty*") + amount(QStringLiteral("v_pr"))) +
             QStringLiteral("; v_cost=") + amount(QStringLiteral("v_floor*v_q")) + QStringLiteral("; ");
    // … then award, forfeit and tax, the commission, what is due (and paid out: nothing is back).
    if (bySales) {
        block += QStringLiteral("v_award=") + amount(QStringLiteral("v_sales*") + number(run.percentAward) + QStringLiteral("/1e2")) +
                 QStringLiteral("; v_forfeit=0; ");
    } else {
        // The rates hold for every line of one sale day and payback: the band is found again
        // only when those change.
        block += QStringLiteral("if (v_sd is distinct from v_psd or v_bd is distinct from v_pbd) then begin v_psd=v_sd; v_pbd=v_bd; if (v_sd=") +
                 kEmpty + QStringLiteral(" or v_bd=") + kEmpty + QStringLiteral(") then begin v_ar=0; v_fr=0; end else begin v_band=") + bandOf() +
                 QStringLiteral("; v_ar=") + rateOfBand(&PrizeBand::award, kEarlyAward) + QStringLiteral("; v_fr=") + rateOfBand(&PrizeBand::forfeit, 0) +
                 QStringLiteral("; end end v_award=") + amount(QStringLiteral("v_cost*v_ar")) + QStringLiteral("; v_forfeit=") + amount(QStringLiteral("v_cost*v_fr")) +
                 QStringLiteral("; ");
    }
    block += QStringLiteral("v_tax=") + amount(QStringLiteral("v_sales*") + number(sheet.taxRate)) + QStringLiteral("; v_deduct=") + amount(commission) +
             QStringLiteral("; v_due=") + amount(QStringLiteral("v_deduct+v_award-v_forfeit")) + QStringLiteral("; ") + add;
    return block + QStringLiteral(" end end suspend; end");
}

QList<QVariantList> SalePrizePeriodParts(const QVariantList& period, int parts) {
    const QDateTime start = period.value(1).toDateTime(), end = period.value(2).toDateTime();
    const qint64 days = start.daysTo(end);
    QList<QVariantList> out;
    QDateTime from = start;
    for (int part = 1; part <= parts && from < end; ++part) {
        const QDateTime to = part == parts ? end : std::min(end, start.addDays(days * part / parts));
        if (to <= from) continue;
        out.push_back({period.value(0), from, to, period.value(3)});
        from = to;
    }
    return out;
}

PrizeFigures PrizeTotalsOf(const QVariantList& row) {
    PrizeFigures f;
    double* const figures[] = {&f.qty, &f.sales, &f.tax, &f.cost, &f.deduct, &f.award, &f.forfeit, &f.real};
    int i = 1;
    for (double* figure : figures) *figure = row.value(i++).toDouble();
    f.pay = f.real;   // nothing is back before a row is stored
    return f;
}
