// The stock-shortage and validity warnings, at login and on request, previewed on their reports.
#include "goods/stock_warnings.h"

#include "common/message_boxes.h"
#include "core/app_setup.h"
#include "core/background_query.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "layouts/warning_layouts.h"
#include "core/command_registry.h"
#include "shell/shell_services.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>
#include <atomic>
#include <functional>
#include <memory>

namespace {

QString substrOf(const QString& code) {
    QString sql;
    DBVarObj->SqlSubstrArgs(code, QStringLiteral("1"), QStringLiteral("2"), sql);
    return sql;
}

QString numCast(const QString& expr) {
    QString sql;
    DBVarObj->SqlNumCast(expr, sql);
    return sql;
}

// A row of a report that cannot be read: the driver's words with the statement.
std::function<void(const QString&)> readFailure(const QString& sql) {
    return [sql](const QString& error) { ReportSqlError(sql, QStringLiteral("  ") + error); };
}

// The rows of a report read as its pages need them; the select gives every row the row count
// (Rows_Count) and the report's totals, so that none is read for them.
TRowSet rowsAsNeeded(QSqlDatabase db, const QString& sql) {
    TRowSet rows;
    rows.follow(SqlExec(db, sql), QStringLiteral("Rows_Count"), readFailure(sql));
    return rows;
}

// The busy text while a warning runs; the window's caption and no progress bar afterwards,
// however it ends.
struct Busy {
    explicit Busy(const QString& text) { ShowBusyCaption(text); }
    ~Busy() {
        ShowBusyCaption(MVars->FormCaption);
        HideProgress();
    }
};

// The rows of `select` as the derived table x, in the order of its columns `sorted`: Firebird
// keeps a derived table's order through the key lookups joined after it, so only x is sorted and
// the lookups run as rows are read; SQL Server orders the outer select (outerOrder). A select
// whose last grouping already gives that order (`grouped`) is not sorted again in Firebird.
QString orderedRows(const QString& select, const QStringList& sorted, bool grouped = false) {
    const bool sort = AppSetup.IsFirebird() && !grouped;
    return QStringLiteral("(") + select + (sort ? QStringLiteral(" order by ") + sorted.join(',') : QString()) + QStringLiteral(") x");
}
QString outerOrder(const QStringList& sorted) {
    return AppSetup.IsFirebird() ? QString() : QStringLiteral(" order by x.") + sorted.join(QStringLiteral(",x."));
}

// "yyyy-MM-dd" or already eight digits.
QString limitTextOf(const QString& limitDate) {
    const QString t = limitDate.trimmed();
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(t).remove('-');
}

// The rows of one goods item or of one goods item in one warehouse whose stock under the
// condition is below its lower limit, with their keys, limits, stocks and shortages.
//
// Without a warehouse the batches and the goods in use meet in one sorted grouping (a union
// grouped by goods code): it costs one sort of both, where meeting the batches' per-goods sums
// with the goods by a join costs a hashed pass more, and it gives the rows in goods order. The
// sorted rows are kept narrow: the unit is read once for all rows (shortageUnit), the condition
// naming one unit as every caller's does.
QString shortageByGoods(const QString& condition) {
    return QStringLiteral("select s.Material_ID, s.Material_ID as Goods_Key, s.Lowest_Num, s.Remain_Num, "
                          "(s.Lowest_Num-s.Remain_Num) as Owe_Num from (select g.Material_ID, sum(g.Remain_Num) as Remain_Num, "
                          "max(g.Lowest_Num) as Lowest_Num from (select a.Material_ID, a.In_Num-a.Out_Num as Remain_Num, "
                          "null as Lowest_Num from aAuditor a where 1=1 ") +
           condition +
           QStringLiteral(" union all select m.Material_ID, null, m.Lowest_Num from aMaterial m where m.Use_Flag='Y' and substring(") +
           substrOf(QStringLiteral("m.Material_ID")) +
           QStringLiteral(")<>'FW') g group by g.Material_ID) s where s.Remain_Num is not null and s.Lowest_Num is not null and ") +
           numCast(QStringLiteral("(s.Lowest_Num-s.Remain_Num)")) + QStringLiteral(">0");
}

// Not bound to the row: beside the totals the engine reads it once for all rows (in the outer
// select it would read it again for every row).
QString shortageUnit(const QString& condition) {
    return QStringLiteral("(select ") + SQLLang.TopWord + QStringLiteral(" 1 a.ComUnit_ID from aAuditor a where 1=1 ") + condition +
           QStringLiteral(") as ComUnit_ID");
}

// Per warehouse the batches are summed per goods item and warehouse first, and the sums meet
// the goods in one hashed pass over the goods (the goods code is compared trimmed, so no key
// lookup is made per goods item).
QString shortageByStore(const QString& condition) {
    return QStringLiteral("select s.ComUnit_ID, s.StorePos_ID, s.Material_ID, m.Material_ID as Goods_Key, m.Lowest_Num, s.Remain_Num, "
                          "(m.Lowest_Num-s.Remain_Num) as Owe_Num from (select a.ComUnit_ID, a.StorePos_ID, a.Material_ID, "
                          "sum(a.In_Num-a.Out_Num) as Remain_Num from aAuditor a where 1=1 ") +
           condition +
           QStringLiteral(" group by a.ComUnit_ID, a.StorePos_ID, a.Material_ID) s join aMaterial m on ") + SQLLang.TrimFunc +
           QStringLiteral("(m.Material_ID)=s.Material_ID where m.Use_Flag='Y' and substring(") + substrOf(QStringLiteral("s.Material_ID")) +
           QStringLiteral(")<>'FW' and ") + numCast(QStringLiteral("(m.Lowest_Num-s.Remain_Num)")) + QStringLiteral(">0");
}

// Firebird, without a warehouse: the shortage rows come in goods order as the batches' sums are
// read along the unit-and-goods index, each sum meeting its goods by key, so the engine neither
// sorts nor holds them.
QString shortageRowsInGoodsOrder(const QString& where) {
    return QStringLiteral("select x.ComUnit_ID, x.Material_ID, x.Material_Name, x.Material_BigType, c.MaterialBigType_Name, "
                          "e.MaterialUnit_Name, x.Material_Pattern, x.Create_Addr, x.Cost_Price, x.Retail_Price, x.Job_Price, "
                          "x.Lowest_Num, x.Remain_Num, x.Owe_Num from (select s.ComUnit_ID, s.Material_ID, "
                          "m.Material_Name, m.Material_BigType, m.Material_Unit, m.Material_Pattern, m.Create_Addr, m.Cost_Price, "
                          "m.Retail_Price, m.Job_Price, m.Lowest_Num, s.Remain_Num, (m.Lowest_Num-s.Remain_Num) as Owe_Num from "
                          "(select a.Material_ID, max(a.ComUnit_ID) as ComUnit_ID, sum(a.In_Num-a.Out_Num) as Remain_Num from "
                          "aAuditor a where 1=1 ") +
           where +
           QStringLiteral(" group by a.Material_ID) s left join aMaterial m on m.Material_ID=s.Material_ID where m.Use_Flag='Y' and substring(") +
           substrOf(QStringLiteral("s.Material_ID")) + QStringLiteral(")<>'FW' and ") + numCast(QStringLiteral("(m.Lowest_Num-s.Remain_Num)")) +
           QStringLiteral(">0) x left join cMaterialBigType c on x.Material_BigType = c.MaterialBigType_ID "
                          "left join cMaterialUnit e on e.MaterialUnit_ID = x.Material_Unit");
}

// The count and the totals of those rows (kTotalsColumns), from the sorted grouping of batches
// and goods, which finds them sooner than a key look-up per goods item.
const QStringList kTotalsColumns{QStringLiteral("Rows_Count"), QStringLiteral("Sum_Remain"), QStringLiteral("Sum_Owe")};
QString shortageTotals(const QString& where) {
    return QStringLiteral("select count(*) as Rows_Count, sum(r.Remain_Num) as Sum_Remain, sum(r.Owe_Num) as Sum_Owe from (") +
           shortageByGoods(where) + QStringLiteral(") r");
}

// Both in one statement: the count and the totals are one row read first, ahead of the rows (an
// outer join keeps it ahead); the first page waits for that row alone.
QString shortageInGoodsOrder(const QString& where) {
    return QStringLiteral("select x.*, t.Rows_Count, t.Sum_Remain, t.Sum_Owe from (") + shortageTotals(where) +
           QStringLiteral(") t left join (") + shortageRowsInGoodsOrder(where) + QStringLiteral(") x on 1=1 where t.Rows_Count > 0");
}

// The condition of the shortage rows: the caller's, and by parameter only audited batches.
QString shortageWhere(const QString& condition) {
    return condition + (SysPara.Need_InAudit.on() ? QStringLiteral(" and a.Audit_State='V' ") : QString());
}

QString shortageSql(const QString& storeName, const QString& condition) {
    const bool byStore = !storeName.trimmed().isEmpty();
    const QString where = shortageWhere(condition);
    if (!byStore && AppSetup.IsFirebird()) return shortageInGoodsOrder(where);
    // Only the shortage rows' keys, counts and totals are sorted; names are looked up as rows
    // are read.
    const QString stores = byStore ? QStringLiteral("x.StorePos_ID,") : QString();
    const QStringList sorted = byStore ? QStringList{QStringLiteral("Material_ID"), QStringLiteral("StorePos_ID")}
                                       : QStringList{QStringLiteral("Material_ID")};
    const QString shortage = QStringLiteral("select r.*, ") + (byStore ? QString() : shortageUnit(where) + ',') +
                             QStringLiteral("count(*) over () as Rows_Count, sum(r.Remain_Num) over () as Sum_Remain, "
                                            "sum(r.Owe_Num) over () as Sum_Owe from (") +
                             (byStore ? shortageByStore(where) : shortageByGoods(where)) + QStringLiteral(") r");
    return QStringLiteral("select x.ComUnit_ID,") + stores +
           QStringLiteral("x.Material_ID,b.Material_Name, b.Material_BigType, c.MaterialBigType_Name,  e.MaterialUnit_Name,"
                          "b.Material_Pattern,b.Create_Addr,b.Cost_Price,b.Retail_Price,b.Job_Price,x.Lowest_Num,"
                          "x.Remain_Num, x.Owe_Num, x.Rows_Count, x.Sum_Remain, x.Sum_Owe from ") +
           orderedRows(shortage, sorted, !byStore) +
           QStringLiteral(" left join aMaterial b on b.Material_ID=x.Goods_Key "
                          "left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID "
                          "left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit") +
           outerOrder(sorted);
}
}  // namespace

TRowSet StockShortageRows(QSqlDatabase db, const QString& storeName, const QString& condition) {
    return rowsAsNeeded(db, shortageSql(storeName, condition));
}

namespace {
// The statements of the validity warning, made on the caller's thread (they read the
// parameters): the one filling rPeriodWarn with its values, and the one reading the report's rows.
struct TPeriodWarnStatements {
    QString fill;
    QVariantList values;
    QString rows;
    // Without the work table (Firebird, beside the program): the rows as they are read, and their
    // count and total (kPeriodTotals), both with the values of the fill.
    QString rowsAsRead;
    QString totals;
};
const QStringList kPeriodTotals{QStringLiteral("Rows_Count"), QStringLiteral("Sum_Owe")};

TPeriodWarnStatements PeriodWarnStatements(const QString& unit, const QString& storePosID, const QString& condition,
                                            const QString& limitText) {
    const QString store = storePosID.trimmed();
    // The quantity still owed of a row: the goods' stock in the warehouse when there is any,
    // then only that batch number within the limit (a row without a batch number: every batch
    // within the limit); nothing for a service, nor for goods without a name (or, by parameter,
    // without a validity period), which the warning does not list.
    QString stockOf = QStringLiteral("from aAuditor s where s.Material_ID=r.Material_ID and s.ComUnit_ID=? ");
    QVariantList values{limitText, unit};
    if (!store.isEmpty()) {
        stockOf += QStringLiteral(" and s.StorePos_ID=? ");
        values << store;
    }
    if (SysPara.Need_InAudit.on()) stockOf += QStringLiteral(" and s.Audit_State='V' ");
    values << limitText;
    const QString listed = QStringLiteral("select 1 from aMaterial m where m.Material_ID=r.Material_ID and m.Material_Name<>'' ") +
                           (SysPara.HideDic_ValidWarn.on() ? QStringLiteral(" and m.Valid_Year<>0 ") : QString());
    const QString owed =
        QStringLiteral("case when substring(") + substrOf(QStringLiteral("r.Material_ID")) + QStringLiteral(")='FW' or not exists (") +
        listed +
        QStringLiteral(") then 0 else (select case when sum(s.In_Num-s.Out_Num) > 0 then "
                       "sum(case when (coalesce(r.Batch_No,'')='' or s.Batch_No=r.Batch_No) "
                       "and s.Valid_Date <= ? and s.Valid_Date<>'' then s.In_Num-s.Out_Num else 0 end) "
                       "else coalesce(sum(s.In_Num-s.Out_Num),0) end ") +
        stockOf + QStringLiteral(") end");
    // The goods are joined only for a condition that asks about them.
    static const QRegularExpression goodsAlias(QStringLiteral("\\bb\\."), QRegularExpression::CaseInsensitiveOption);
    const QString goods = condition.contains(goodsAlias) ? QStringLiteral("left join aMaterial b on a.Material_ID=b.Material_ID ")
                                                         : QString();
    // The batches within the limit, per batch, with what each still owes, in one statement that
    // reads each goods item's batches once per row. They are grouped in the order the rows are
    // read (goods, then validity date), so that Firebird sorts them once, for the grouping.
    TPeriodWarnStatements st;
    st.values = values;
    const QString owing = QStringLiteral("select r.Material_ID,r.Batch_No,r.Valid_Date,r.Create_Date,") + owed +
                          QStringLiteral(" as Owe_Num from (select a.Material_ID,a.Batch_No,a.Valid_Date,a.Create_Date from aAuditor a ") +
                          goods + QStringLiteral("where 1=1 and a.Valid_Date <= ? and a.Valid_Date>'0' ") + condition +
                          QStringLiteral(" group by a.Material_ID,a.Valid_Date,a.Batch_No,a.Create_Date having(") +
                          numCast(QStringLiteral("sum(a.In_Num-a.Out_Num)")) + QStringLiteral(")>0");
    st.fill = QStringLiteral("insert into rPeriodWarn(Material_ID,Batch_No,Valid_Date,Create_Date,Owe_Num) ") + owing +
              QStringLiteral(") r");
    const QString names = QStringLiteral(" left join aMaterial b on x.Material_ID=b.Material_ID "
                                         " left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID "
                                         " left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit");
    // Without the work table only the batches are sorted, and what a row owes is reckoned as it is
    // read: the first page waits for the sort alone.
    st.rowsAsRead = QStringLiteral("select x.*,b.Material_Name,b.Create_Addr,c.MaterialBigType_Name,e.MaterialUnit_Name,"
                                   "b.Material_Pattern from (") +
                    owing + QStringLiteral(" order by a.Material_ID, a.Valid_Date) r) x") + names + QStringLiteral(" where x.Owe_Num>0");
    st.totals = QStringLiteral("select count(*) as Rows_Count, sum(x.Owe_Num) as Sum_Owe from (") + owing +
                QStringLiteral(") r) x where x.Owe_Num>0");
    // The count and the total are one row read first, ahead of the sorted rows (an outer join
    // keeps it ahead): counting the rows beside each of them costs the engine a second pass
    // over the sorted rows. Only the rows' keys are sorted; names are looked up as rows are read.
    const QStringList sorted{QStringLiteral("Material_ID"), QStringLiteral("Valid_Date")};
    st.rows = QStringLiteral("select x.*,t.Rows_Count,t.Sum_Owe,b.Material_Name,b.Create_Addr,c.MaterialBigType_Name,"
                             "e.MaterialUnit_Name,b.Material_Pattern from (select count(*) as Rows_Count, sum(Owe_Num) as Sum_Owe "
                             "from rPeriodWarn where Owe_Num>0) t left join ") +
              orderedRows(QStringLiteral("select a.* from rPeriodWarn a where a.Owe_Num>0"), sorted) + QStringLiteral(" on 1=1") +
              names + QStringLiteral(" where t.Rows_Count > 0") + outerOrder(sorted);
    return st;
}

void FillPeriodWarn(QSqlDatabase db, const TPeriodWarnStatements& statements) {
    SqlTransaction tx(db);
    // rPeriodWarn holds this connection's rows only: another station's run never mixes in.
    tx.Exec(QStringLiteral("delete from rPeriodWarn"));
    tx.Exec(statements.fill, statements.values);
    tx.Commit();
}
}  // namespace

TRowSet PeriodWarnRows(QSqlDatabase db, const QString& unit, const QString& storePosID, const QString& condition,
                       const QString& limitText) {
    const TPeriodWarnStatements statements = PeriodWarnStatements(unit, storePosID, condition, limitText);
    FillPeriodWarn(db, statements);
    // Read after the commit in a transaction of its own: this connection's rows of rPeriodWarn
    // stay as they are for it while the report's pages are read.
    return rowsAsNeeded(db, statements.rows);
}

namespace {
QString pageCountText(int pages) { return QStringLiteral(" / 共 %1 页").arg(pages); }

// The page count on every page, known before the run; or, while the rows are still being counted,
// "…" in its place on the pages laid out until the count comes.
void countPages(TBillLayout& layout) {
    TReportItem& count = layout.at(QString::fromLatin1(layout.spec().pageCountName));
    if (layout.rows.countKnown()) {
        layout.PageCount = layout.report.pagesFor(layout.rows.count());
        layout.report.knownPages = layout.PageCount;
        count.text = pageCountText(layout.PageCount);
        return;
    }
    // Asked only while the layout is there: the preview keeps it until its last page is laid out.
    const TBillLayout* counted = &layout;
    auto pages = [counted](bool wait) {
        return wait || counted->rows.countKnown() ? counted->report.pagesFor(counted->rows.count()) : -1;
    };
    layout.report.lateCount = TLateCount{pages, QStringLiteral(" / 共 … 页"), pageCountText};
    count.text = layout.report.lateCount.placeholder;
    count.onPrint = [pages](QString& text) {
        if (const int n = pages(false); n >= 0) text = pageCountText(n);
    };
}

// The report's rows and head labels, the page count, then the preview, which keeps the layout
// while it lays out the pages viewed.
void preview(const std::shared_ptr<TBillLayout>& layout, TRowSet rows, const QString& maker, const QString& date,
             const char* suffix, void (*sum)(TBillLayout&)) {
    const QString n = QString::fromLatin1(suffix);
    layout->setText(QStringLiteral("lComName") + n, QStringLiteral("单位名称：") + DBVarObj->CurComUnitName);
    layout->setText(QStringLiteral("lRptMan") + n, QStringLiteral("制表人：") + maker);
    layout->setText(QStringLiteral("lRptDate") + n, QStringLiteral("制表日期：") + date);
    layout->rows = std::move(rows);
    layout->rows.first();
    sum(*layout);
    countPages(*layout);
    layout->report.title = layout->at(QString::fromLatin1(layout->spec().titleName)).text;
    RunCommand<void(TReport&, const QString&, std::shared_ptr<void>)>(QStringLiteral("PreviewReport"), layout->report,
                                                                      QStringLiteral("A4"), layout);
}

// Whether a warning runs: at login (mode 'N') only when its parameter asks; its right in any
// mode (refused: the check's own word).
bool warningRuns(char mode, const TFlagSetting& autoParameter, const QString& right) {
    if (mode == 'N' && !autoParameter.on()) return false;
    if (DBVarObj->CheckPower(right)) return true;
    HideProgress();
    return false;
}

using RowsMaker = std::function<TRowSet()>;

// The rows, then the report or, on request, the word that there is nothing to show.
void showWarning(char mode, const QString& busyText, const QString& nothing, const RowsMaker& rows,
                 const std::function<void(TRowSet&)>& report) {
    TRowSet found;
    {
        // Busy while the rows are made; the report or the word that there is none comes after.
        const Busy busy(busyText);
        if (mode == 'Y') StepProgress(20);
        try {
            found = rows();
        } catch (const SqlError& e) {
            ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        }
        if (mode == 'Y') StepProgress(30);
        found.first();
    }
    if (!found.eof()) report(found);
    else if (mode != 'N') ShowInfo(nothing);
}

QString storeText(const QString& storeName) {
    return storeName.trimmed().isEmpty() ? QStringLiteral("所有仓库") : QStringLiteral("仓库：") + storeName;
}

// The count and totals of rows, one row of `columns` read on a connection of its own once first
// asked about: at login both previews stand before a count competes with their rows.
class TLateTotals {
public:
    TLateTotals(QString sql, QVariantList values, QStringList columns)
        : sql_(std::move(sql)), values_(std::move(values)), columns_(std::move(columns)) {}
    const QStringList& columns() const { return columns_; }
    bool ready() {
        start();
        return *done_;
    }
    // The row, waiting for it (on the program's connection when no other could be opened); a
    // failure is reported here, and the rows are then counted as they are read.
    bool take(QVariantList& row, QString& error) {
        start();
        try {
            if (!query_->Opened()) {
                QSqlQuery here = SqlExec(MainDatabase(), sql_, values_);
                if (!here.next()) return false;
                for (int c = 0; c < columns_.size(); ++c) row << here.value(c);
                return true;
            }
            if (query_->Failed()) throw SqlError(query_->ErrorSql(), query_->Error());
        } catch (const SqlError& e) {
            ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
            return false;
        }
        if (query_->Next(row, error)) return true;
        if (!error.isEmpty()) readFailure(sql_)(error);
        error.clear();
        return false;
    }

private:
    void start() {
        if (!query_)
            query_ = std::make_unique<TBackgroundQuery>(MainDatabase(), TBackgroundQuery::Job(), sql_, values_,
                                                        [done = done_] { *done = true; });
    }
    QString sql_;
    QVariantList values_;
    QStringList columns_;
    std::shared_ptr<std::atomic<bool>> done_ = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<TBackgroundQuery> query_;
};

// A warning's rows being read on a connection of their own, in a thread of their own: every
// row is read as it comes, so no transaction stays open while a preview waits on screen (a
// snapshot held all day keeps the database from cleaning up), and the login's two warnings are
// made side by side. `make` waits for the first row; without a second connection (or on SQL
// Server) it makes the rows on the program's connection. The rows carry their count
// (Rows_Count), or the totals give it beside them once asked about: the first page stands
// without waiting for it.
struct TWarningRows {
    RowsMaker make;
    std::shared_ptr<TBackgroundQuery> reading;   // none on SQL Server
};

// A job for a reading thread that waits until `other` has its first row (or failed).
TBackgroundQuery::Job afterFirstRowOf(const TWarningRows& other) {
    if (!other.reading) return {};
    return [other = std::weak_ptr(other.reading)](QSqlDatabase) {
        if (const auto reading = other.lock()) reading->Opened();
    };
}

TWarningRows rowsBeside(const QString& sql, const QVariantList& values, std::shared_ptr<TLateTotals> totals, RowsMaker here,
                        TBackgroundQuery::Job before = {}) {
    if (!AppSetup.IsFirebird()) return {here, nullptr};
    auto query = std::make_shared<TBackgroundQuery>(MainDatabase(), std::move(before), sql, values);
    auto make = [query, sql, totals, here] {
        if (!query->Opened()) return here();
        if (query->Failed()) throw SqlError(query->ErrorSql(), query->Error());
        TRowSet rows;
        rows.follow(query->Columns(), [query](QVariantList& row, QString& error) { return query->Next(row, error); },
                    totals ? QString() : QStringLiteral("Rows_Count"), readFailure(sql));
        if (totals)
            rows.countLater(
                totals->columns(), [totals](QVariantList& row, QString& error) { return totals->take(row, error); },
                [totals] { return totals->ready(); }, QStringLiteral("Rows_Count"));
        return rows;
    };
    return {make, query};
}

TWarningRows shortageRows(const QString& storeName, const QString& condition, TBackgroundQuery::Job before = {}) {
    const RowsMaker here = [=] { return StockShortageRows(MainDatabase(), storeName, condition); };
    if (!storeName.trimmed().isEmpty()) return rowsBeside(shortageSql(storeName, condition), {}, nullptr, here, std::move(before));
    const QString where = shortageWhere(condition);
    return rowsBeside(shortageRowsInGoodsOrder(where), {}, std::make_shared<TLateTotals>(shortageTotals(where), QVariantList(), kTotalsColumns),
                      here, std::move(before));
}

TWarningRows validityRows(const QString& storePosID, const QString& condition, const QString& limit) {
    const QString unit = DBVarObj->CurComUnitID;
    const TPeriodWarnStatements statements = PeriodWarnStatements(unit, storePosID, condition, limit);
    const RowsMaker here = [=] { return PeriodWarnRows(MainDatabase(), unit, storePosID, condition, limit); };
    return rowsBeside(statements.rowsAsRead, statements.values,
                      std::make_shared<TLateTotals>(statements.totals, statements.values, kPeriodTotals), here);
}

void showStockWarning(const QString& storeName, const QString& maker, const QString& date, char mode, const RowsMaker& rows) {
    showWarning(mode, QStringLiteral("正在计算库存预警信息..."), QStringLiteral("当前没有库存预警信息！"), rows,
                [&](TRowSet& rows) {
                    auto layout = std::make_shared<TBillLayout>(TRptStat_F::QuickRepOwe(), SysPara.GoodsTitle);
                    layout->setText(QStringLiteral("lStorePos_Name"), storeText(storeName));
                    if (SysPara.JobPriceSale.on()) {
                        layout->options << QString::fromLatin1(TRptStat_F::JobPrice);
                        layout->setText(QStringLiteral("QRDBText13Title"), QStringLiteral("批发价"));
                    }
                    preview(layout, std::move(rows), maker, date, "", &TRptStat_F::SumOwe);
                });
}

void showValidDateWarning(const QString& storeName, const QString& maker, const QString& date, const QString& limit, char mode,
                          const RowsMaker& rows) {
    showWarning(mode, QStringLiteral("正在计算有效期预警信息..."), QStringLiteral("当前没有有效期预警信息！"), rows, [&](TRowSet& found) {
        // Without production dates the validity column takes their place.
        QStringList hidden;
        if (SysPara.HideCrt_ValidWarn.on()) hidden << QString::fromLatin1(TRptStat_F::CreateDateColumn);
        auto layout = std::make_shared<TBillLayout>(TRptStat_F::QuickRepPeriodWarn(), SysPara.GoodsTitle, hidden);
        layout->setText(QStringLiteral("lStorePos_Name4"), storeText(storeName));
        layout->setText(QStringLiteral("lValid_Date"), QStringLiteral("有效期在") +
                                                           QDate::fromString(limit, QStringLiteral("yyyyMMdd")).toString(QStringLiteral("yyyy-MM-dd")) +
                                                           QStringLiteral("之前"));
        preview(layout, std::move(found), maker, date, "3", &TRptStat_F::SumPeriodWarn);
    });
}

}  // namespace

void StockWarning(const QString& storeName, const QString& maker, const QString& date, const QString& condition, char mode) {
    if (warningRuns(mode, SysPara.AutoWarn, QStringLiteral("D1")))
        showStockWarning(storeName, maker, date, mode, shortageRows(storeName, condition).make);
}

void ValidDateWarning(const QString& storePosID, const QString& storeName, const QString& maker, const QString& date,
                      const QString& condition, const QString& limitDate, char mode) {
    if (!warningRuns(mode, SysPara.AutoValidDateWarn, QStringLiteral("T0"))) return;
    const QString limit = limitTextOf(limitDate);
    showValidDateWarning(storeName, maker, date, limit, mode, validityRows(storePosID, condition, limit).make);
}

void LoginWarnings(const QString& maker, const QString& date, const QString& condition, const QString& limitDate) {
    const bool shortage = warningRuns('N', SysPara.AutoWarn, QStringLiteral("D1"));
    const bool validity = warningRuns('N', SysPara.AutoValidDateWarn, QStringLiteral("T0"));
    const QString limit = limitTextOf(limitDate);
    // Both are started before either is shown: they take the longer of their times, not their sum.
    // The validity's rows are sorted before the first can be read, the shortage's first page is
    // read in moments: the shortage's rows wait for that sort, which reading them beside it slows
    // by a fifth or more, and both previews stand together.
    const TWarningRows validityMade = validity ? validityRows(QString(), condition, limit) : TWarningRows();
    const TWarningRows shortageMade = shortage ? shortageRows(QString(), condition, afterFirstRowOf(validityMade)) : TWarningRows();
    if (shortage) showStockWarning(QString(), maker, date, 'N', shortageMade.make);
    if (validity) showValidDateWarning(QString(), maker, date, limit, 'N', validityMade.make);
}

namespace {
// The login and the main menu run the warnings by name.
const bool registered = [] {
    RegisterCommand<void(const QString&, const QString&, const QString&, const QString&, char)>(QStringLiteral("StockWarning"),
                                                                                              StockWarning);
    RegisterCommand<void(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&, char)>(
        QStringLiteral("ValidDateWarning"), ValidDateWarning);
    RegisterCommand<void(const QString&, const QString&, const QString&, const QString&)>(QStringLiteral("LoginWarnings"),
                                                                                          LoginWarnings);
    return true;
}();
}  // namespace
