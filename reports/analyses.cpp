// The analyses of the analysis charts as one table, and the statements that fill the work
// table: the value columns that read the same rows are one statement for all months (or days),
// never a statement per month and column.
#include "reports/analyses.h"

#include "reports/analyses_month_sums.h"

#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

namespace {

enum class Audit { None, In, Out };

// One value column of a monthly or daily analysis: sum(expr) over a table by its date.
struct ValueSource {
    const char* table;
    const char* date;
    const char* expr;
    const char* filter;   // a fixed condition, " and ..."
    Audit audit;
    bool noService;       // leaves out the service items (codes beginning FW)
    const char* monthSums = nullptr;   // the table of the sums kept by month, if any
    const char* monthSum = nullptr;    // its column of this sum
    bool costed = false;   // the profit: rows without a stock-in price costed as the analysis runs
};

const ValueSource kInNum{"aAuditor", "In_Date", "In_Num", "", Audit::In, true, "aInMonthSum", "In_Num"};
const ValueSource kInAmt{"aAuditor", "In_Date", "In_Num*Unit_Price", "", Audit::In, true, "aInMonthSum", "In_Amt"};
const ValueSource kStockNum{"aAuditor", "In_Date", "In_Num-Out_Num", "", Audit::In, true, "aInMonthSum", "Stock_Num"};
const ValueSource kStockAmt{"aAuditor", "In_Date", "Unit_Price*(In_Num-Out_Num)", "", Audit::In, true, "aInMonthSum", "Stock_Amt"};
const ValueSource kOutNum{"aOutMemo", "PerOut_Date", "PerOut_Num", "", Audit::Out, true, "aOutMonthSum", "Out_Num"};
const ValueSource kSaleAmt{"aOutMemo", "PerOut_Date", "PerOut_Num*Out_UnitPrice", "", Audit::Out, false, "aOutMonthSum", "Sale_Amt"};
// The sales view's profit: a row without a stock-in price is costed at the goods' purchase
// price as it stands when the analysis runs (aProfitMonthSum keeps those rows by goods).
const ValueSource kProfit{"aOutMemo a", "PerOut_Date",
                          "PerOut_Num*(Out_UnitPrice-case when coalesce(Unit_Price,0)=0 then "
                          "(select m.Cost_Price from aMaterial m where m.Material_ID=a.Material_ID) else Unit_Price end)"
                          "-coalesce(CardFee,0)-coalesce(InvoiceFee,0)",
                          "", Audit::Out, false, "aProfitMonthSum", "Profit", true};
const ValueSource kCashIn{"aShouldGet", "sGet_Date", "sReal_Amt", " and coalesce(RidMark,'')<>'Y' ", Audit::None, false};
const ValueSource kCashOut{"aSupplierPay", "sPay_Date", "pReal_Amt", "", Audit::None, false};
const ValueSource kDailyFee{"aSupplierPay", "sPay_Date", "pReal_Amt", " and PayType_ID=3 ", Audit::None, false};
const ValueSource kGoodsProfit{"aOutMemo", "PerOut_Date", "PerOut_Num*(Out_UnitPrice-Unit_Price)", "", Audit::Out, false};

struct ClientAttribute {
    const char* node;
    const char* name;
    const char* key;
};
// The client analyses: the attribute's name and key columns of V_aClient.
const ClientAttribute kClientAttributes[] = {
    {"教育程度", "EduDegree_Name", "EduDegree_ID"},   {"性    别", "Sex", "Sex"},
    {"客户类别", "ClientType_Name", "ClientType_ID"}, {"客户属性", "Client_Property", "Client_Property"},
    {"信用等级", "Tick_Level", "Tick_Level"},         {"省    份", "Province_Name", "Province_ID"},
    {"城    市", "City_Name", "City_ID"},             {"入会情况", "Enrollment_Name", "Enrollment_ID"},
    {"职    业", "Metier_Name", "Metier_ID"},         {"家庭结构", "FamilyStructrue_Name", "FamilyStructrue_ID"},
    {"家庭月收入", "FamilyMInclude_Name", "FamilyMInclude_ID"},
};

QString u(const char* s) { return QString::fromUtf8(s); }

const QString kTrend = u("趋势分析");
const QString kMonthSales = u("月销售情况");
const QString kDaySales = u("日销售情况");

// The value sources of a monthly or daily analysis, by its node.
QList<ValueSource> sourcesOf(const TAnalysis& a) {
    const QString n = a.node;
    if (n == u("进销存趋势")) return {kInAmt, kSaleAmt, kStockAmt};
    if (n == u("现金收支")) return {kCashIn, kCashOut};
    if (n == u("日常费用")) return {kDailyFee};
    if (n.endsWith(kMonthSales) || n.endsWith(kDaySales)) return {kOutNum, kSaleAmt, kGoodsProfit};
    if (n == u("入库数量")) return {kInNum};
    if (n == u("入库金额")) return {kInAmt};
    if (n == u("库存数量")) return {kStockNum};
    if (n == u("库存金额")) return {kStockAmt};
    if (n == u("出库数量")) return {kOutNum};
    if (n == u("销售金额")) return {kSaleAmt};
    if (n == u("利润额")) return {kProfit};
    return {};
}

// The conditions every value statement shares: the unit, the year as a date range, the
// audit, the service items and the goods item; values bound.
QString unitCondition(const TAnalysisInputs& in, QVariantList& values) {
    if (in.unit.isEmpty()) return QString();
    values << in.unit;
    return QStringLiteral(" and ComUnit_ID=? ");
}

// Only the audited rows count where the shop audits the table's documents.
bool auditedOnly(const ValueSource& s) {
    return (s.audit == Audit::In && SysPara.Need_InAudit.on()) || (s.audit == Audit::Out && SysPara.NeedAudit.on());
}

struct Where {
    QString sql;
    QVariantList values;
};
// The rows of one value column from `from` to before `to` (no dates: every date).
Where whereOf(const ValueSource& s, const TAnalysisInputs& in, const QDate& from, const QDate& to, bool oneGoods) {
    Where w{QStringLiteral(" where 1=1 ") + QLatin1String(s.filter), {}};
    // The sales rows' unit is compared as a value: the indexes that start with the unit alone
    // would fetch a year's rows one by one, where the goods item's index reads only its own.
    const bool sales = QLatin1String(s.date) == QLatin1String("PerOut_Date");
    if (sales && !in.unit.isEmpty()) {
        w.sql += QStringLiteral(" and coalesce(ComUnit_ID,'')=? ");
        w.values << in.unit;
    } else {
        w.sql += unitCondition(in, w.values);
    }
    if (!from.isNull() || !to.isNull()) {
        w.sql += QStringLiteral(" and %1>=? and %1<? ").arg(QLatin1String(s.date));
        w.values << from << to;
    }
    if (auditedOnly(s)) w.sql += QStringLiteral(" and Audit_State='V' ");
    if (s.noService) w.sql += QStringLiteral(" and Material_ID not like 'FW%' ");
    if (oneGoods) {
        w.sql += QStringLiteral(" and Material_ID=? ");
        w.values << in.materialID;
    }
    return w;
}

QString monthOf(const char* column) {
    QString out;
    DBVarObj->SqlDatePart(QStringLiteral("mm"), QLatin1String(column), out);
    return out.trimmed();
}

const char* const kValueColumns[] = {"Type_Num", "Type_Amt", "Type_Amt2"};
const char* const kPercentColumns[] = {"Num_Per", "Amt_Per", "Amt_Per2"};

void fillMonthRows(SqlTransaction& tx) {
    for (int m = 1; m <= 12; ++m)
        tx.Exec(QStringLiteral("insert into dAnalysis(TypeID,TypeName) values(?,?)"),
                {QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')), QString::number(m) + u("月")});
}

// Every sales day of the goods item in the unit, of any year.
void fillDayRows(SqlTransaction& tx, const TAnalysisInputs& in) {
    QString sql = QStringLiteral("select distinct cast(PerOut_Date as date) from aOutMemo where Material_ID=? ");
    QVariantList values{in.materialID};
    sql += unitCondition(in, values);
    QSqlQuery days = tx.Exec(sql, values);
    QStringList keys;
    while (days.next()) keys << days.value(0).toDate().toString(QStringLiteral("yyyy-MM-dd"));
    for (const QString& k : keys) tx.Exec(QStringLiteral("insert into dAnalysis(TypeID,TypeName) values(?,?)"), {k, k});
}

// A monthly analysis of every goods item reads the sums kept by month where its source has
// them: a year of a unit is a few dozen of their rows, where the batches and sales rows of the
// year are a million each.
bool readsMonthSums(const ValueSource& s, const TAnalysis& a) {
    return s.monthSums && a.shape == AnalysisShape::Monthly && !a.needsGoods();
}

// The tables of kept month sums that the analysis reads.
QStringList monthSumTables(const TAnalysis& a) {
    QStringList tables;
    for (const ValueSource& s : sourcesOf(a))
        if (readsMonthSums(s, a) && !tables.contains(QLatin1String(s.monthSums))) tables << QLatin1String(s.monthSums);
    return tables;
}

// The statement of the kept month sums of the columns `sums` of `s`.
Where monthSumsStatement(const ValueSource& s, const QStringList& sums, const TAnalysisInputs& in) {
    const TMonthSumScope scope{in.unit, in.year.toInt(), auditedOnly(s), s.noService};
    Where w;
    w.sql = s.costed ? MonthProfitSelect(scope, w.values) : MonthSumsSelect(QLatin1String(s.monthSums), sums, scope, w.values);
    return w;
}

// The value statement of the columns `sums` over the rows of `s`: rows of (key, sums...), grouped
// by month or day.
Where valueStatement(const ValueSource& s, const QString& sums, const TAnalysis& a, const TAnalysisInputs& in) {
    const bool daily = a.shape == AnalysisShape::Daily;
    const bool oneGoods = a.needsGoods();
    const int year = in.year.toInt();
    const QString key = daily ? QStringLiteral("cast(%1 as date)").arg(QLatin1String(s.date)) : monthOf(s.date);
    const Where w = in.year.isEmpty() ? whereOf(s, in, QDate(), QDate(), oneGoods)
                                      : whereOf(s, in, QDate(year, 1, 1), QDate(year + 1, 1, 1), oneGoods);
    return {QStringLiteral("select %1").arg(key) + sums + QStringLiteral(" from ") + QLatin1String(s.table) + w.sql +
                QStringLiteral(" group by 1"),
            w.values};
}

// The value columns that read the same rows (the stock-in amount and the stock amount of the
// trend both read the batches' sums): their statement and the update of their columns.
struct ValueGroup {
    Where statement;
    QString sets;
};
QList<ValueGroup> valueGroups(const TAnalysis& a, const TAnalysisInputs& in) {
    const QList<ValueSource> sources = sourcesOf(a);
    const auto sameRows = [](const ValueSource& x, const ValueSource& y) {
        return QLatin1String(x.table) == QLatin1String(y.table) && QLatin1String(x.date) == QLatin1String(y.date) &&
               QLatin1String(x.filter) == QLatin1String(y.filter) && x.audit == y.audit && x.noService == y.noService &&
               QLatin1String(x.monthSums) == QLatin1String(y.monthSums);
    };
    struct Columns {
        int source;
        QString sums, sets;
        QStringList monthSums;
    };
    QList<bool> done(sources.size(), false);
    QList<Columns> columns;
    for (int i = 0; i < sources.size(); ++i) {
        if (done[i]) continue;
        Columns c{i, {}, {}, {}};
        for (int j = i; j < sources.size(); ++j)
            if (!done[j] && sameRows(sources[i], sources[j])) {
                done[j] = true;
                c.sums += QStringLiteral(",sum(%1)").arg(QLatin1String(sources[j].expr));
                c.monthSums << QLatin1String(sources[j].monthSum);
                c.sets += (c.sets.isEmpty() ? QString() : QStringLiteral(",")) + QStringLiteral("%1=?").arg(QLatin1String(kValueColumns[j]));
            }
        columns << c;
    }
    QList<ValueGroup> groups;
    for (const Columns& c : columns) {
        const ValueSource& s = sources[c.source];
        groups << ValueGroup{readsMonthSums(s, a) ? monthSumsStatement(s, c.monthSums, in) : valueStatement(s, c.sums, a, in), c.sets};
    }
    return groups;
}

// Each group's sums into its columns of the key's row; keys without movement keep no value.
void fillValues(SqlTransaction& tx, const TAnalysis& a, const TAnalysisInputs& in) {
    const bool daily = a.shape == AnalysisShape::Daily;
    for (const ValueGroup& g : valueGroups(a, in)) {
        QSqlQuery q = tx.Exec(g.statement.sql, g.statement.values);
        QList<QVariantList> rows;
        while (q.next()) {
            QVariantList row;
            for (int c = 1; c < q.record().count(); ++c) row << q.value(c);
            const QVariant key = q.value(0);
            row << (daily ? key.toDate().toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("%1").arg(key.toInt(), 2, 10, QLatin1Char('0')));
            rows << row;
        }
        for (const QVariantList& row : rows) tx.Exec(QStringLiteral("update dAnalysis set ") + g.sets + QStringLiteral(" where TypeID=?"), row);
    }
}

// Grouped rows (name, value) numbered in their order: the names are the rows' keys.
void insertGrouped(SqlTransaction& tx, const QString& select, const QVariantList& values) {
    QSqlQuery q = tx.Exec(select, values);
    QList<std::pair<QString, QVariant>> rows;
    while (q.next()) rows.append({q.value(0).toString().trimmed().left(50), q.value(1)});
    for (int i = 0; i < rows.size(); ++i)
        tx.Exec(QStringLiteral("insert into dAnalysis(TypeID,TypeName,Type_Num,Num_Per) values(?,?,?,0)"),
                {QString::number(i + 1), rows[i].first, rows[i].second});
}

// A row per salesperson: the receivables of the unit's sales documents, each document once.
void fillSellers(SqlTransaction& tx, const TAnalysisInputs& in) {
    QVariantList values;
    const QString unit = unitCondition(in, values);
    insertGrouped(tx,
                  QStringLiteral("select Co_Seller, sum(OShould_Amt) from aOutMemo where RowNo=1 and Co_Seller<>'' and Co_Seller is not null ") +
                      unit + QStringLiteral(" group by Co_Seller order by Co_Seller"),
                  values);
}

// A row per value of the attribute, the clients counted; a client without a recorded sex
// counts as 女.
void fillClients(SqlTransaction& tx, const TAnalysis& a, const TAnalysisInputs& in) {
    const ClientAttribute* attr = nullptr;
    for (const ClientAttribute& c : kClientAttributes)
        if (a.node == u(c.node)) attr = &c;
    if (!attr) return;
    const bool sex = QLatin1String(attr->key) == QLatin1String("Sex");
    const QString key = sex ? u("case when coalesce(Sex,'')='' then '女' else Sex end") : QLatin1String(attr->key);
    const QString name = sex ? key : QLatin1String(attr->name);
    QVariantList values;
    const QString present = sex ? QStringLiteral(" 1=1 ") : QStringLiteral(" %1<>'' and %1 is not null ").arg(key);
    insertGrouped(tx,
                  QStringLiteral("select max(%1), count(*) from V_aClient where ").arg(name) + present + unitCondition(in, values) +
                      QStringLiteral(" group by ") + key + QStringLiteral(" order by 1"),
                  values);
}

void fillPercentages(SqlTransaction& tx, int columns) {
    QSqlQuery totals = tx.Exec(QStringLiteral("select sum(Type_Num),sum(Type_Amt),sum(Type_Amt2) from dAnalysis"));
    if (!totals.next()) return;
    QList<double> sums;
    for (int i = 0; i < columns; ++i) sums << totals.value(i).toDouble();
    for (int i = 0; i < columns; ++i)
        if (sums[i] != 0)
            tx.Exec(QStringLiteral("update dAnalysis set %1=%2*100/?").arg(QLatin1String(kPercentColumns[i]), QLatin1String(kValueColumns[i])),
                    {sums[i]});
}

TAnalysis analysis(const QString& group, const QString& node, AnalysisShape shape, QStringList series, QStringList captions,
                   const QString& nameCaption = u("月份")) {
    return TAnalysis{node, group, shape, std::move(series), std::move(captions), nameCaption};
}

}  // namespace

bool TAnalysis::needsGoods() const { return node.endsWith(kMonthSales) || node.endsWith(kDaySales); }

QStringList AnalysisGroups() {
    QStringList groups{u("趋势分析"), u("采购分析"), u("库存分析"), u("销售分析")};
    if (!SysPara.HideClient.on()) groups << u("客户分析");
    return groups;
}

QList<TAnalysis> AnalysisList() {
    using S = AnalysisShape;
    const QString goods = SysPara.GoodsTitle;
    const QStringList goodsSeries{u("销售数量"), u("销售金额"), u("利润额")};
    QList<TAnalysis> list{
        analysis(kTrend, u("进销存趋势"), S::Monthly, {u("进货金额"), u("出货金额"), u("库存金额")},
                 {u("进货金额"), u("出货金额"), u("库存金额")}),
        analysis(kTrend, u("现金收支"), S::Monthly, {u("收入"), u("支出")}, {u("收入"), u("支出")}),
        analysis(kTrend, u("日常费用"), S::Monthly, {u("日常费用")}, {u("日常费用")}),
        analysis(kTrend, goods + kMonthSales, S::Monthly, goodsSeries, goodsSeries),
        analysis(kTrend, goods + kDaySales, S::Daily, goodsSeries, goodsSeries),
    };
    const struct { const char* group; const char* node; } single[] = {
        {"采购分析", "入库数量"}, {"采购分析", "入库金额"}, {"库存分析", "库存数量"}, {"库存分析", "库存金额"},
        {"销售分析", "出库数量"}, {"销售分析", "销售金额"}, {"销售分析", "利润额"}};
    for (const auto& s : single) list << analysis(u(s.group), u(s.node), S::Monthly, {u(s.node)}, {u(s.node)});
    if (SysPara.ViewSeller.on())
        list << analysis(u("销售分析"), SysPara.SellerTitle + u("销售额"), S::Seller, {u("销售额")}, {u("销售额")}, SysPara.SellerTitle);
    if (!SysPara.HideClient.on())
        for (const ClientAttribute& c : kClientAttributes)
            list << analysis(u("客户分析"), u(c.node), S::Clients, {u("数量")}, {u("数量")}, u(c.node));
    return list;
}

const TAnalysis* FindAnalysis(const QList<TAnalysis>& list, const QString& node) {
    for (const TAnalysis& a : list)
        if (a.node == node) return &a;
    return nullptr;
}

void FillAnalysisTable(QSqlDatabase db, const TAnalysis& a, const TAnalysisInputs& in) {
    RunSave(db, [&](SqlTransaction& tx) {
        tx.Exec(QStringLiteral("delete from dAnalysis"));
        switch (a.shape) {
        case AnalysisShape::Monthly:
            for (const QString& table : monthSumTables(a)) MergeMonthSums(tx, table);
            fillMonthRows(tx);
            fillValues(tx, a, in);
            break;
        case AnalysisShape::Daily:
            fillDayRows(tx, in);
            fillValues(tx, a, in);
            break;
        case AnalysisShape::Seller: fillSellers(tx, in); break;
        case AnalysisShape::Clients: fillClients(tx, a, in); break;
        }
        fillPercentages(tx, a.series.size());
    });
}
