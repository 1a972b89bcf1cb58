// The launcher's reports over the summary work tables shown in grid windows: the stock-in age
// warning (rInDateWarn) and the supplier receipt, sales and stock overview (rStatTmp). Each
// refills this workstation's rows with one grouped statement.
#include "core/sql_exec.h"
#include "reports/report_dispatch.h"

#include "common/result_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "reports/work_table_grid.h"
#include "shell/shell_services.h"

#include <QLabel>

namespace {
// Refills a work table from grouped or filtered source rows, then shows it through a grid window.
// Each Run function writes the texts and opens the window first, so its busy label is up during
// the fill, and opens the rows only if RefillWorkTable succeeded. The Fill functions join SQL
// fragments whose values must stay in the order of their ? marks. The grid specs are statics built
// on first use, and their column names must match the names their own query returns.
const TWorkTableGridSpec& inDateWarnGrid() {
    static const TWorkTableGridSpec spec{
        .key = "InDateWarn_F",
        .description = "预警",
        .designSql = QStringLiteral("select c.MaterialBigType_Name,a.Material_ID,b.Material_Name,b.Material_Pattern,e.MaterialUnit_Name,"
                                    "a.Batch_No,a.Valid_Date,cast(a.Create_Date as date) Create_Date,cast(a.In_Date as date) In_Date,a.Owe_Num,a.iwUnit_Price,a.iwIn_Amt,b.Retail_Price,"
                                    "b.Job_Price from rInDateWarn a left join aMaterial b on a.Material_ID=b.Material_ID "
                                    "left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID "
                                    "left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit where a.Owe_Num>0 "
                                    "order by a.Material_ID,a.In_Date"),
        .columns = {{"MaterialBigType_Name", "大类"}, {"Material_ID", "商品编号"}, {"Material_Name", "商品名称"},
                    {"Material_Pattern", "规格型号"}, {"MaterialUnit_Name", "单位"}, {"Batch_No", "批号"}, {"Valid_Date", "有效期"},
                    {"Create_Date", "出厂日期"}, {"In_Date", "入库日期"}, {"Owe_Num", "库存数量", true}, {"iwUnit_Price", "进货单价"},
                    {"iwIn_Amt", "库存金额", true}, {"Retail_Price", "零售价"}, {"Job_Price", "批发价"}},
        .countField = "Material_ID",
        .nameField = "Material_Name",
        .hintLine = true,
        .columnOptions =
            [](TWorkTableGrid_F& w) {
                // The spec is built once, but this lambda reads the settings and rights when a
                // window is created, so a change shows in the next new window.
                w.HideUnless("Valid_Date", SysPara.ViewValid_Date.on());
                w.HideUnless("Batch_No", SysPara.ViewBatch_No.on());
                // Purchase prices are the purchase-price right's, as on every statistics grid.
                w.HideUnless("iwUnit_Price", CurOperator.P1);
                // The amount goes together with the price because the quantity stays visible: 200
                // over 10 pieces would give away a price of 20.
                w.HideUnless("iwIn_Amt", CurOperator.P1);
            },
    };
    return spec;
}

// The query gives names to the numbered amounts, so it must agree with FillReceiptStat: 1 and 2
// are receipts, 3 and 4 stock, 5 and 6 sales, each as quantity then amount. Goods not found in
// aMaterial drop out, since a null Material_ID fails the <>'' test. So do rows whose three
// quantities are all zero.
const TWorkTableGridSpec& receiptStatGrid() {
    static const TWorkTableGridSpec spec{
        .key = "ReceiptStat_F",
        .description = "",
        .designSql = QStringLiteral(
            "select c.MaterialBigType_Name,b.Material_ID,b.Material_Name,e.MaterialUnit_Name,b.Material_Pattern,"
            "sum(a.Amt_1) as In_Num,sum(a.Amt_2) as In_Amt,sum(a.Amt_5) as PerOut_Num,sum(a.Amt_6) as CurOut_Amt,"
            "sum(a.Amt_3) as Remain_Num,sum(a.Amt_4) as Remain_Amt from rStatTmp a "
            "left join aMaterial b on a.Item_ID=b.Material_ID left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID "
            "left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit "
            "where b.Material_ID<>'' and ((a.Amt_1<>0) or (a.Amt_3<>0) or (a.Amt_5<>0)) "
            "group by c.MaterialBigType_Name,b.Material_ID,b.Material_Name,e.MaterialUnit_Name,b.Material_Pattern order by b.Material_ID"),
        .columns = {{"MaterialBigType_Name", "大类"}, {"Material_ID", "商品编号"}, {"Material_Name", "商品名称"},
                    {"MaterialUnit_Name", "单位"}, {"Material_Pattern", "规格型号"}, {"In_Num", "回执供货数量", true},
                    {"In_Amt", "回执供货金额", true}, {"PerOut_Num", "销售数量", true}, {"CurOut_Amt", "销售金额", true},
                    {"Remain_Num", "库存数量", true}, {"Remain_Amt", "库存金额", true}},
        .countField = "Material_ID",
        .nameField = "Material_Name",
        .columnOptions =
            [](TWorkTableGrid_F& w) {
                w.HideUnless("In_Amt", CurOperator.P1);
                w.HideUnless("Remain_Amt", CurOperator.P1);
                // Sales amounts come from the selling price and follow P2, while the receipt and
                // stock amounts above come from purchase prices and follow P1.
                w.HideUnless("CurOut_Amt", CurOperator.P2);
            },
    };
    return spec;
}

QString footerOf(const TReportRun& r) { return QStringLiteral("  ") + r.f.MakerText + QStringLiteral("   ") + r.f.DateText; }


}  // namespace

// Returns an empty text when no class applies, so it can be appended to the sub title as it is.
QString ClassNamesText(const TReportRun& r) {
    QString text;
    if (r.in.shows(TReportOption::MidClass) && !r.in.midType.trimmed().isEmpty())
        text += QStringLiteral(" 中类：") + SqlValue(QStringLiteral("select MidType_Name from cMidType where MaterialBigType_ID=? and MidType_ID=?"),
                                                       {r.in.bigType.trimmed(), r.in.midType.trimmed()});
    // A small class is looked up within its big class, so without a big class it is left out even
    // if one was chosen.
    if (!r.in.bigType.trimmed().isEmpty() && !r.in.tinyType.trimmed().isEmpty())
        text += QStringLiteral(" 小类：") +
                SqlValue(QStringLiteral("select MaterialTinyType_Name from cMaterialTinyType where MaterialBigType_ID=? and MaterialTinyType_ID=?"),
                                {r.in.bigType.trimmed(), r.in.tinyType.trimmed()});
    return text;
}
// Runs fill through RunSave and turns an SqlError into a message and false, so callers just stop.
// Other exceptions pass through.
bool RefillWorkTable(const std::function<void(SqlTransaction&)>& fill) {
    try {
        RunSave(MainDatabase(), fill);
        return true;
    } catch (const SqlError& e) {
        // The progress display goes first, so it is not still up while the error is shown; callers
        // need not hide it after a false.
        HideProgress();
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
}

void FillInDateWarn(SqlTransaction& tx, const TSqlFragment& conditions, const QDate& limit) {
    // The insert only adds rows and the window's query has no run or workstation filter, so rows
    // left from an earlier run would show up again.
    tx.Exec(QStringLiteral("delete from rInDateWarn"));
    // The first ? is the empty date, which turns into null, and the second is the limit; values of
    // the appended conditions follow them. A batch with 10 in, 4 out and a price of 2.5 is stored
    // as 6 on hand worth 15.
    TSqlFragment sql{QStringLiteral("insert into rInDateWarn(Material_ID,Batch_No,Valid_Date,Create_Date,In_Date,Owe_Num,iwUnit_Price,iwIn_Amt) "
                                    "select a.Material_ID,a.Batch_No,a.Valid_Date,case when a.Create_Date=? then null else a.Create_Date end,"
                                    "a.In_Date,a.In_Num-a.Out_Num,a.Unit_Price,(a.In_Num-a.Out_Num)*a.Unit_Price from aAuditor a "
                                    "left join aMaterial b on a.Material_ID=b.Material_ID where a.In_Date<? "),
                     // The empty date of both dialects (SQL Server reads '' as this day).
                     {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), QDateTime(limit, QTime(0, 0))}};
    // Strictly greater, so batches used up or overdrawn are left out. This part has no ? and adds
    // no value.
    sql.add(conditions).add(QStringLiteral(" and a.In_Num>a.Out_Num"));
    tx.Exec(sql.text, sql.values);
}

void RunInDateWarn(TReportRun& r) {
    // Without a valid business date the age is counted from today.
    const QDate business = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    // addMonths falls back to the last day of a shorter month: 2024-05-31 less 3 months is
    // 2024-02-29. The fill compares with <, so goods received on the limit day itself are not
    // listed.
    const QDate limit = business.addMonths(-r.in.inDateMonths);
    TWorkGridTexts texts{r.in.name, QStringLiteral("  ") + r.f.UnitText + QStringLiteral("   ") + r.f.StoreText,
                         QStringLiteral("入库日期在") + limit.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("之前"), footerOf(r)};
    TWorkTableGrid_F* w = OpenWorkTableGrid(inDateWarnGrid(), QString(), texts);
    if (!w) return HideProgress();
    // The spec's label is fixed text, while the number of months may differ at each run, even in a
    // window already open.
    w->lHint->setText(QStringLiteral("入库日期在%1月前且有库存的列出").arg(r.in.inDateMonths));
    if (!RefillWorkTable([&](SqlTransaction& tx) { FillInDateWarn(tx, r.f.Cond + TSqlFragment{r.f.AuditIn, {}} + r.f.StoreCond, limit); })) return;
    StepProgress(8);
    // The result is not needed: OpenRows reports its own error, and the progress display is hidden
    // either way.
    w->OpenRows();
    HideProgress();
}

// Each source fills its own pair of columns and zeros the others, so summing by goods puts them
// side by side: a receipt of 10 at 5, a batch with 6 left at 5 and a sale of 4 at 8 become 10, 50,
// 6, 30, 4, 32. When the stock sums to zero its amount is set to 0, since batches of +2 at 5 and
// -2 at 6 would otherwise leave -2.
void FillReceiptStat(SqlTransaction& tx, const TReportFragments& f) {
    tx.Exec(QStringLiteral("delete from rStatTmp"));
    // The 1=1 lets conditions that start with "and" be appended, or none at all. The alias b must
    // stay the same in the three selects that share this text.
    const QString goods = QStringLiteral(" left join aMaterial b on a.Material_ID=b.Material_ID where 1=1 ");
    const TSqlFragment notFW{f.NotFW, {}};
    // One grouped pass over the supplier receipts (R), the batches (S) and the sales (O).
    TSqlFragment sql{QStringLiteral("insert into rStatTmp(ComUnit_ID,Item_ID,Amt_1,Amt_2,Amt_3,Amt_4,Amt_5,Amt_6) "
                                    "select ?,x.Material_ID,sum(x.R),sum(x.RA),sum(x.S),case when sum(x.S)=0 then 0 else sum(x.SA) end,"
                                    "sum(x.O),sum(x.OA) from (select a.Material_ID,a.In_Num,a.In_Num*a.Unit_Price,0e0,0e0,0e0,0e0 from aReceipt a") +
                         goods,
                     {DBVarObj->CurComUnitID}};
    // The shared conditions are added again for each select, bringing their values along, so the
    // values follow the ? marks after the workstation's id. Receipts are limited by delivery date
    // and sales by sales date, but the batches have no date condition: the stock is what is on
    // hand now, not at the period's end. Sales use OStoreCond, their own warehouse condition.
    sql.add(f.Cond + f.DeliverDateCond + f.StoreCond + notFW)
        .add(QStringLiteral(" union all select a.Material_ID,0e0,0e0,a.In_Num-a.Out_Num,(a.In_Num-a.Out_Num)*a.Unit_Price,0e0,0e0 from aAuditor a") +
             goods)
        .add(f.Cond + f.StoreCond + TSqlFragment{f.AuditIn, {}} + notFW)
        .add(QStringLiteral(" union all select a.Material_ID,0e0,0e0,0e0,0e0,a.PerOut_Num,a.PerOut_Num*a.Out_UnitPrice from aOutMemo a") + goods)
        .add(f.Cond + f.PerOutDateCond + TSqlFragment{f.AuditOut, {}} + f.OStoreCond + notFW)
        .add(QStringLiteral(") x (Material_ID,R,RA,S,SA,O,OA) group by x.Material_ID"));
    tx.Exec(sql.text, sql.values);
}

void RunReceiptStat(TReportRun& r) {
    TWorkGridTexts texts{r.in.name,
                         QStringLiteral("  ") + r.f.UnitText + QStringLiteral("   ") + r.f.PeriodText + QStringLiteral("   ") + r.f.StoreText +
                             ClassNamesText(r),
                         QString(), footerOf(r)};
    // The window comes before the fill, so a refused or failed opening leaves the work table
    // untouched.
    TWorkTableGrid_F* w = OpenWorkTableGrid(receiptStatGrid(), QString(), texts);
    if (!w) return HideProgress();
    if (!RefillWorkTable([&](SqlTransaction& tx) { FillReceiptStat(tx, r.f); })) return;
    StepProgress(20);
    w->OpenRows();
    HideProgress();
}
