// The stock ledger and the stock history reports of the launcher: each refills its work table
// for this workstation, a step of goods at a time, and shows it in its grid window.
#include "reports/report_dispatch.h"

#include "common/result_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "reports/stock_history.h"
#include "reports/work_table_grid.h"
#include "shell/shell_services.h"

#include <QPointer>

namespace {
using O = TReportOption;

// Goods a step: a statement covers about this many goods-days, so that a stop comes soon.
constexpr int kCellsPerStep = 20000;

// The spec is built on the first call and shared by every later one. What depends on the operator
// therefore sits in columnOptions, which reads CurOperator when it runs; a value taken from
// CurOperator while the static is built would stay that of the first operator.
const TWorkTableGridSpec& ledgerGrid() {
    static const TWorkTableGridSpec spec{
        .key = "JXCMemo_F",
        .description = "每一天的业务流水帐",
        .designSql = QStringLiteral("select ListNo,Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,cast(Biz_Date as date) Biz_Date,BillType_Name,"
                                    "Biz_Num,Ku_Num,Biz_Amt,Ku_Amt,BillType_ID from V_rJXCMemo where 1=1 "
                                    "order by Biz_Date,Material_ID,BillType_ID,ListNo"),
        .columns = {{"ListNo", "序号"}, {"Material_ID", "商品编号"}, {"Material_Name", "商品名称"}, {"MaterialUnit_Name", "单位"},
                    {"Material_Pattern", "规格型号"}, {"Biz_Date", "业务日期"}, {"BillType_Name", "业务类别"}, {"Biz_Num", "入/出数量"},
                    {"Ku_Num", "累计库存数量"}, {"Biz_Amt", "入/出金额"}, {"Ku_Amt", "累计库存金额"}, {"BillType_ID", "类别"}},
        .countField = "Material_ID",
        .nameField = "Material_Name",
        .savedLayout = false,
        .headerSorting = false,
        .linkButton = true,
        .columnSetup = false,
        .columnOptions =
            [](TWorkTableGrid_F& w) {
                // The constant false hides these two for every operator. The select still carries
                // them because its order uses them: within a day and goods the rows sort by
                // BillType_ID, then by ListNo.
                w.HideUnless("ListNo", false);
                w.HideUnless("BillType_ID", false);
                // This column holds the amounts of goods coming in and going out alike, so it
                // takes both rights; the running stock amount takes P1 alone.
                w.HideUnless("Biz_Amt", CurOperator.P1 && CurOperator.P2);
                w.HideUnless("Ku_Amt", CurOperator.P1);
                w.dxDBGrid1->NHideAnField->setVisible(false);
            },
    };
    return spec;
}

// Both joins are left joins, so a work row whose goods card or unit is missing still shows, with
// its names empty. The stock amount is withheld without P1, as in the ledger.
const TWorkTableGridSpec& dailyGrid() {
    static const TWorkTableGridSpec spec{
        .key = "KCMemo_F",
        .description = "统计每天的库存数量和金额",
        .designSql = QStringLiteral("select cast(a.Biz_Date as date) Biz_Date,a.Material_ID,b.Material_Name,e.MaterialUnit_Name,b.Material_Pattern,a.Ku_Num,a.Ku_Amt "
                                    "from rKCMemo a left join aMaterial b on a.Material_ID=b.Material_ID "
                                    "left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit where 1=1 "
                                    "order by a.Biz_Date,a.Material_ID"),
        .columns = {{"Biz_Date", "业务日期"}, {"Material_ID", "商品编号"}, {"Material_Name", "商品名称"}, {"MaterialUnit_Name", "单位"},
                    {"Material_Pattern", "规格型号"}, {"Ku_Num", "累计库存数量"}, {"Ku_Amt", "累计库存金额"}},
        .countField = "Material_ID",
        .nameField = "Material_Name",
        .columnOptions = [](TWorkTableGrid_F& w) { w.HideUnless("Ku_Amt", CurOperator.P1); },
    };
    return spec;
}

// Ends with a comma on purpose: a spec appends its own quantity columns and its "from ... a", then
// kGoodsJoins. The work table has to carry the alias a, which both pieces use.
const char* const kGoodsColumns =
    "select a.Material_ID,b.Material_Name,b.Material_Pattern,e.MaterialUnit_Name,b.Create_Addr,";
const char* const kGoodsJoins =
    " left join aMaterial b on a.Material_ID=b.Material_ID left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit "
    "where 1=1 order by a.Material_ID";

// Returned by value, so historyGrid and monthGrid can each append their quantity columns to a list
// of their own.
std::vector<TWorkGridColumn> goodsColumns() {
    return {{"Material_ID", "商品编号"}, {"Material_Name", "商品名称"}, {"Material_Pattern", "规格型号"}, {"MaterialUnit_Name", "单位"},
            {"Create_Addr", "产地"}};
}

// The lambda is there because the column list has to be put together before the spec can be
// written as one initializer. It runs once, when the static is first reached.
const TWorkTableGridSpec& historyGrid() {
    static const TWorkTableGridSpec spec = [] {
        auto columns = goodsColumns();
        columns.insert(columns.end(), {{"Ku_Num1", "期初库存", true}, {"Ku_Num2", "本期库存", true}, {"Ku_Num3", "最新库存", true}});
        return TWorkTableGridSpec{
            .key = "KCHis_F",
            .description = "按选择的日期范围统计历史库存",
            .designSql = QLatin1String(kGoodsColumns) + QStringLiteral("a.Ku_Num1,a.Ku_Num2,a.Ku_Num3 from rKCHis a") + QLatin1String(kGoodsJoins),
            .columns = columns,
            .countField = "Material_ID",
            .nameField = "Material_Name",
            .groupCount = "记录数 0",
            .hintLine = true,
        };
    }();
    return spec;
}

// Gives Ku_Num1 for 1 up to Ku_Num12 for 12. monthGrid selects by these names and RunKCMonth looks
// the columns up by them, so both must go through here.
QString monthField(int k) { return QStringLiteral("Ku_Num%1").arg(k); }

// The spec is fixed at twelve months, whatever number is asked for. RunKCMonth adapts the grid
// after each fill by naming the months in use and hiding the rest.
const TWorkTableGridSpec& monthGrid() {
    static const TWorkTableGridSpec spec = [] {
        auto columns = goodsColumns();
        QStringList months;
        // The oldest month on the left.
        static const QList<QByteArray> fields = [] {
            QList<QByteArray> f;
            // Counting down puts Ku_Num12 first and Ku_Num1 last, in the grid and in the select
            // alike.
            for (int k = 12; k >= 1; --k) f << monthField(k).toLatin1();
            return f;
        }();
        for (const QByteArray& f : fields) {
            // constData points into the byte arrays of the static list, which outlives spec;
            // pointers into a local list would dangle once this lambda returned. The caption is
            // left empty because it depends on the cut-off dates of the run.
            columns.push_back({f.constData(), "", true});
            months << QStringLiteral("a.") + QLatin1String(f);
        }
        return TWorkTableGridSpec{
            .key = "KCMonth_F",
            .description = "统计本年度各月的历史库存",
            .designSql = QLatin1String(kGoodsColumns) + months.join(',') + QStringLiteral(" from rKCMonth a") + QLatin1String(kGoodsJoins),
            .columns = columns,
            .countField = "Material_ID",
            .nameField = "Material_Name",
            .groupCount = "记录数 0",
            .hintLine = true,
            .savedLayout = false,
            .columnSetup = false,
        };
    }();
    return spec;
}

// Gathers the texts around the grid from the run's ready-made labels. RunKCHis and RunKCMonth set
// the hint on the result afterwards, before they open the window.
TWorkGridTexts textsOf(const TReportRun& r) {
    return {r.in.name, QStringLiteral("  ") + r.f.UnitText + QStringLiteral("   ") + r.f.PeriodText + QStringLiteral("   ") + r.f.StoreText,
            QString(), QStringLiteral("  ") + r.f.MakerText + QStringLiteral("   ") + r.f.DateText};
}

// The goods the three balance reports read: in use, of the chosen classes or the one goods,
// never services.
TStockScope scopeOf(const TReportRun& r, bool usedOnly) {
    // With usedOnly false, as the ledger calls it, the scope takes the run's own NotFW condition
    // and leaves usedGoodsOnly off.
    TStockScope s;
    s.unit = DBVarObj->CurComUnitID;
    s.goods = r.f.GoodsCond;
    // The goods code counts only when this report offers the field and it is not blank. It is
    // bound as a value, never written into the statement's text.
    if (r.in.shows(O::Goods) && !r.in.goods.trimmed().isEmpty()) s.goods.add(QStringLiteral(" and b.Material_ID=? "), {r.in.goods.trimmed()});
    // The class test needs the goods card: in SQL a null Material_BigType compares as unknown, so
    // goods without a class fail this condition too.
    s.goods.add(usedOnly ? QStringLiteral(" and b.Material_BigType<>'FW' ") : r.f.NotFW);
    s.usedGoodsOnly = usedOnly;
    s.auditIn = r.f.AuditIn;
    s.auditOut = r.f.AuditOut;
    s.store = r.f.StoreCond;
    s.outStore = r.f.OStoreCond;
    return s;
}

// Empties the work table, fills it over the goods in steps and shows it; false when the run
// stopped or failed (the window then keeps what it showed).
bool refill(TReportRun& r, TWorkTableGrid_F* w, const char* table, const QStringList& goods, int step,
            const std::function<void(SqlTransaction&, const QString&, const QString&)>& fill) {
    StepProgress(8);
    // Emptying is a call of its own ahead of the steps, so the steps only ever add rows. A run
    // stopped midway can leave the table partly filled, and the next run starts by emptying it
    // again. The table name goes into the text as it is, so it must be a literal, as it is in the
    // four callers.
    if (!RefillWorkTable([&](SqlTransaction& tx) { tx.Exec(QStringLiteral("delete from ") + QLatin1String(table)); })) return false;
    StepProgress(2);
    // QPointer turns null when the widget is destroyed, so the progress text and the final
    // OpenRows are skipped if the window goes away while the steps run.
    QPointer<TWorkTableGrid_F> window(w);
    const bool done = FillInSteps(
        goods, step, fill,
        [window](const QString& text) {
            if (window) window->SetStating(text);
        },
        r.stopped);
    if (done && window) {
        window->OpenRows();
        HideProgress();
    }
    return done;
}

// A month of 31 days gives 20000 / 31 = 645 goods a step, twelve months give 1666 and a single
// figure gives 20000. The inner qMax keeps a count of 0 from dividing by zero; the outer one keeps
// a period of more than 20000 days at one goods a step instead of none.
int goodsPerStep(int cellsPerGoods) { return qMax(1, kCellsPerStep / qMax(1, cellsPerGoods)); }
}  // namespace

// Opens the window first, so nothing is read or emptied when it can't be had, then builds one
// condition for stock-in and one for sales and fills the ledger step by step.
void RunJXCMemo(TReportRun& r) {
    TWorkTableGrid_F* w = OpenWorkTableGrid(ledgerGrid(), QString(), textsOf(r));
    if (!w) return HideProgress();
    const TStockScope scope = scopeOf(r, false);
    TLedgerConditions m;
    TSqlFragment goods = r.f.Cond;
    if (r.in.shows(O::Goods) && !r.in.goods.trimmed().isEmpty()) goods.add(QStringLiteral(" and b.Material_ID=? "), {r.in.goods.trimmed()});
    // Receipts and sales share the goods condition but take their own date, audit and store
    // conditions. Each fragment carries its values with its text, so adding whole fragments keeps
    // the values in the order of their placeholders; plain texts are wrapped with an empty value
    // list.
    m.stockIn = goods + r.f.InDateCond + TSqlFragment{r.f.AuditIn, {}} + r.f.StoreCond + TSqlFragment{r.f.NotFW, {}};
    m.sales = goods + r.f.PerOutDateCond + TSqlFragment{r.f.AuditOut, {}} + r.f.OStoreCond + TSqlFragment{r.f.NotFW, {}};
    const QDate start = r.in.start;
    // Both end days count: 1 to 31 March is 30 days apart, hence 31.
    const int days = int(r.in.start.daysTo(r.in.end)) + 1;
    refill(r, w, "rJXCMemo", ScopeGoods(scope), goodsPerStep(days),
           [&](SqlTransaction& tx, const QString& first, const QString& last) { FillLedger(tx, scope, m, start, first, last); });
}

void RunKCMemo(TReportRun& r) {
    TWorkTableGrid_F* w = OpenWorkTableGrid(dailyGrid(), QString(), textsOf(r));
    if (!w) return HideProgress();
    const TStockScope scope = scopeOf(r, true);
    const QDate start = r.in.start, end = r.in.end;
    // Despite its name the option drops the zero rows when checked, as RunAuditorMemo does with
    // it.
    const bool skipZero = r.in.checked(O::PrintZero, r.in.printZero);
    const int days = int(start.daysTo(end)) + 1;
    refill(r, w, "rKCMemo", ScopeGoods(scope), goodsPerStep(days), [&](SqlTransaction& tx, const QString& first, const QString& last) {
        FillDailyStock(tx, scope, start, end, skipZero, first, last);
    });
}

void RunKCHis(TReportRun& r) {
    TWorkGridTexts texts = textsOf(r);
    const QString start = r.in.start.toString(QStringLiteral("yyyy-MM-dd")), end = r.in.end.toString(QStringLiteral("yyyy-MM-dd"));
    // For 1 to 31 March the hint says that the opening stock is that of the end of February and
    // the period's stock that of 31 March.
    texts.hint = QStringLiteral("期初库存：截至于") + start + QStringLiteral("前一天的库存    本期库存：截至于") + end + QStringLiteral("的库存");
    TWorkTableGrid_F* w = OpenWorkTableGrid(historyGrid(), QString(), texts);
    if (!w) return HideProgress();
    const bool current = r.in.checked(O::ViewCurKC, r.in.viewCurKC);
    const TStockScope scope = scopeOf(r, true);
    if (!refill(r, w, "rKCHis", ScopeGoods(scope), goodsPerStep(1), [&](SqlTransaction& tx, const QString& first, const QString& last) {
            FillStockHistory(tx, scope, r.in.start, r.in.end, current, first, last);
        }))
        return;
    // The present stock shows only when it was asked for.
    const int column = w->dxDBGrid1->Model()->FieldIndex(QStringLiteral("Ku_Num3"));
    // Set either way on each run, so a column hidden by one run comes back when the next one asks
    // for it.
    if (column >= 0) w->dxDBGrid1->setColumnHidden(column, !current);
}

void RunKCMonth(TReportRun& r) {
    // The months are counted back from the login date, or from today when there is no valid one.
    // The length of this list decides the step size and how many columns stay visible.
    const QList<QDate> cuts = MonthCutOffs(MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate(), r.in.beginDay, r.in.monthNum);
    TWorkGridTexts texts = textsOf(r);
    texts.hint = QStringLiteral("每月截至日：%1号的前一天").arg(r.in.beginDay);
    TWorkTableGrid_F* w = OpenWorkTableGrid(monthGrid(), QString(), texts);
    if (!w) return HideProgress();
    const TStockScope scope = scopeOf(r, true);
    if (!refill(r, w, "rKCMonth", ScopeGoods(scope), goodsPerStep(cuts.size()),
                [&](SqlTransaction& tx, const QString& first, const QString& last) { FillMonthStock(tx, scope, cuts, first, last); }))
        return;
    // As many month columns as months were asked for, each named by its month.
    for (int k = 1; k <= 12; ++k) {
        const int c = w->dxDBGrid1->Model()->FieldIndex(monthField(k));
        if (c < 0) continue;
        // The first cut-off belongs to Ku_Num1. With three cut-offs Ku_Num1 to Ku_Num3 are named,
        // for instance 2024-03月, and Ku_Num4 to Ku_Num12 are hidden.
        if (k <= cuts.size()) w->dxDBGrid1->Model()->SetCaption(monthField(k), cuts[k - 1].toString(QStringLiteral("yyyy-MM")) + QStringLiteral("月"));
        w->dxDBGrid1->setColumnHidden(c, k > cuts.size());
    }
}
