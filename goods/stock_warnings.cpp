// The stock-shortage and validity warnings, at login and on request, previewed on their reports.
#include "goods/stock_warnings.h"

#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "core/vxvar.h"
#include "layouts/warning_layouts.h"

#include <QDate>
#include <functional>
#include <memory>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {
bool yes(const QString& v) { return v == QLatin1String("Y"); }

QString numCast(const QString& expr) {
    QString sql;
    DBVarObj->SqlNumCast(expr, sql);
    return sql;
}

// The rows of a report read as its pages need them; the select gives every row the row count
// (Rows_Count) and the report's totals, so that none is read for them.
TRowSet rowsAsNeeded(QSqlDatabase db, const QString& sql) {
    TRowSet rows;
    rows.follow(SqlExec(db, sql), QStringLiteral("Rows_Count"),
                [sql](const QString& error) { MVars->ReportSqlError(sql, QStringLiteral("  ") + error); });
    return rows;
}

// The busy text while a warning runs; the window's caption and no progress bar afterwards,
// however it ends.
struct Busy {
    explicit Busy(const QString& text) { DBVarObj->ShowBusyCaption(text); }
    ~Busy() {
        DBVarObj->ShowBusyCaption(MVars->FormCaption);
        DBVarObj->HideProgress();
    }
};

// The rows of `select` as the derived table x, in the order of its columns `sorted`: Firebird
// keeps a derived table's order through the key lookups joined after it, so only x is sorted and
// the lookups run as rows are read; SQL Server orders the outer select (outerOrder).
QString orderedRows(const QString& select, const QStringList& sorted) {
    return QStringLiteral("(") + select + (AppSetup.IsFirebird() ? QStringLiteral(" order by ") + sorted.join(',') : QString()) +
           QStringLiteral(") x");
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
}  // namespace

TRowSet StockShortageRows(QSqlDatabase db, const QString& storeName, const QString& condition) {
    const bool byStore = !storeName.trimmed().isEmpty();
    const QString store = byStore ? QStringLiteral("a.StorePos_ID,") : QString();
    QString substr;
    DBVarObj->SqlSubstrArgs(QStringLiteral("s.Material_ID"), QStringLiteral("1"), QStringLiteral("2"), substr);
    QString where = condition;
    if (yes(SysPara.Need_InAudit)) where += QStringLiteral(" and a.Audit_State='V' ");
    // The batches are summed per goods first, and the sums meet the goods in one hashed pass
    // over the goods (the goods code is compared trimmed, so no key lookup is made per goods
    // item): a lookup per goods item costs more than reading every goods item once. Only the
    // shortage rows' keys, counts and totals are sorted; names are looked up as rows are read.
    const QString stores = byStore ? QStringLiteral("x.StorePos_ID,") : QString();
    const QStringList sorted = byStore ? QStringList{QStringLiteral("Material_ID"), QStringLiteral("StorePos_ID")}
                                       : QStringList{QStringLiteral("Material_ID")};
    const QString shortage =
        QStringLiteral("select s.ComUnit_ID,") + (byStore ? QStringLiteral("s.StorePos_ID,") : QString()) +
        QStringLiteral("s.Material_ID, m.Material_ID as Goods_Key, m.Lowest_Num, s.Remain_Num, (m.Lowest_Num-s.Remain_Num) as Owe_Num, "
                       "count(*) over () as Rows_Count, sum(s.Remain_Num) over () as Sum_Remain, "
                       "sum(m.Lowest_Num-s.Remain_Num) over () as Sum_Owe "
                       "from (select a.ComUnit_ID,") +
        store + QStringLiteral("a.Material_ID, sum(a.In_Num-a.Out_Num) as Remain_Num from aAuditor a where 1=1 ") + where +
        QStringLiteral(" group by a.ComUnit_ID,") + store + QStringLiteral("a.Material_ID) s join aMaterial m on ") + SQLLang.TrimFunc +
        QStringLiteral("(m.Material_ID)=s.Material_ID where m.Use_Flag='Y' and substring(") + substr + QStringLiteral(")<>'FW' and ") +
        numCast(QStringLiteral("(m.Lowest_Num-s.Remain_Num)")) + QStringLiteral(">0");
    const QString sql = QStringLiteral("select x.ComUnit_ID,") + stores +
                        QStringLiteral("x.Material_ID,b.Material_Name, b.Material_BigType, c.MaterialBigType_Name,  e.MaterialUnit_Name,"
                                       "b.Material_Pattern,b.Create_Addr,b.Cost_Price,b.Retail_Price,b.Job_Price,x.Lowest_Num,"
                                       "x.Remain_Num, x.Owe_Num, x.Rows_Count, x.Sum_Remain, x.Sum_Owe from ") +
                        orderedRows(shortage, sorted) +
                        QStringLiteral(" left join aMaterial b on b.Material_ID=x.Goods_Key "
                                       "left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID "
                                       "left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit") +
                        outerOrder(sorted);
    return rowsAsNeeded(db, sql);
}

TRowSet PeriodWarnRows(QSqlDatabase db, const QString& unit, const QString& storePosID, const QString& condition,
                       const QString& limitText) {
    const QString store = storePosID.trimmed();
    SqlTransaction tx(db);
    // rPeriodWarn holds this connection's rows only: another station's run never mixes in.
    tx.Exec(QStringLiteral("delete from rPeriodWarn"));
    // The goods are joined only for a condition that asks about them.
    static const QRegularExpression goodsAlias(QStringLiteral("\\bb\\."), QRegularExpression::CaseInsensitiveOption);
    const QString goods = condition.contains(goodsAlias) ? QStringLiteral("left join aMaterial b on a.Material_ID=b.Material_ID ")
                                                         : QString();
    tx.Exec(QStringLiteral("insert into rPeriodWarn(Material_ID,Batch_No,Valid_Date,Create_Date,Owe_Num) "
                           "select a.Material_ID,a.Batch_No,a.Valid_Date,a.Create_Date,sum(a.In_Num-a.Out_Num) "
                           "from aAuditor a ") +
                goods + QStringLiteral("where 1=1 and a.Valid_Date <= ? and a.Valid_Date>'0' ") + condition +
                QStringLiteral(" group by a.Material_ID,a.Batch_No,a.Valid_Date,a.Create_Date having(") +
                numCast(QStringLiteral("sum(a.In_Num-a.Out_Num)")) + QStringLiteral(")>0"),
            {limitText});

    // The quantity still owed, for every row in one statement that reads each goods item's
    // batches once: the goods' stock in the warehouse when there is any, then only that batch
    // number within the limit (a row without a batch number: every batch within the limit).
    QString stockOf = QStringLiteral("from aAuditor s where s.Material_ID=rPeriodWarn.Material_ID and s.ComUnit_ID=? ");
    QVariantList values{limitText, unit};
    if (!store.isEmpty()) {
        stockOf += QStringLiteral(" and s.StorePos_ID=? ");
        values << store;
    }
    if (yes(SysPara.Need_InAudit)) stockOf += QStringLiteral(" and s.Audit_State='V' ");
    QString substr;
    DBVarObj->SqlSubstrArgs(QStringLiteral("rPeriodWarn.Material_ID"), QStringLiteral("1"), QStringLiteral("2"), substr);
    tx.Exec(QStringLiteral("update rPeriodWarn set Owe_Num = case when substring(") + substr +
                QStringLiteral(")='FW' then 0 else (select case when sum(s.In_Num-s.Out_Num) > 0 then "
                               "sum(case when (coalesce(rPeriodWarn.Batch_No,'')='' or s.Batch_No=rPeriodWarn.Batch_No) "
                               "and s.Valid_Date <= ? and s.Valid_Date<>'' then s.In_Num-s.Out_Num else 0 end) "
                               "else coalesce(sum(s.In_Num-s.Out_Num),0) end ") +
                stockOf + QStringLiteral(") end"),
            values);

    tx.Commit();
    // Read after the commit in a transaction of its own: this connection's rows of rPeriodWarn
    // stay as they are for it while the report's pages are read.
    // Only the rows' keys, counts and totals are sorted; names are looked up as rows are read.
    const QString owed = QStringLiteral("select a.*, count(*) over () as Rows_Count, sum(a.Owe_Num) over () as Sum_Owe "
                                        "from rPeriodWarn a join aMaterial m on a.Material_ID=m.Material_ID "
                                        "where a.Owe_Num>0 and m.Material_Name<>'' ") +
                         (yes(SysPara.HideDic_ValidWarn) ? QStringLiteral(" and m.Valid_Year<>0 ") : QString());
    const QStringList sorted{QStringLiteral("Material_ID"), QStringLiteral("Valid_Date")};
    return rowsAsNeeded(db, QStringLiteral("select x.*,b.Material_Name,b.Create_Addr,c.MaterialBigType_Name,e.MaterialUnit_Name,"
                                           "b.Material_Pattern from ") +
                                orderedRows(owed, sorted) +
                                QStringLiteral(" left join aMaterial b on x.Material_ID=b.Material_ID "
                                               " left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID "
                                               " left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit") +
                                outerOrder(sorted));
}

namespace {
// The report's rows and head labels; the page count once the rows are in, then the preview,
// which keeps the layout while it lays out the pages viewed.
void preview(const std::shared_ptr<TBillLayout>& layout, TRowSet rows, const QString& maker, const QString& date,
             const char* suffix, void (*sum)(TBillLayout&)) {
    const QString n = QString::fromLatin1(suffix);
    layout->setText(QStringLiteral("lComName") + n, QStringLiteral("单位名称：") + DBVarObj->CurComUnitName);
    layout->setText(QStringLiteral("lRptMan") + n, QStringLiteral("制表人：") + maker);
    layout->setText(QStringLiteral("lRptDate") + n, QStringLiteral("制表日期：") + date);
    layout->rows = std::move(rows);
    layout->rows.first();
    sum(*layout);
    layout->PageCount = layout->report.pagesFor(layout->rows.count());
    layout->report.knownPages = layout->PageCount;
    layout->setText(QString::fromLatin1(layout->spec().pageCountName), QStringLiteral(" / 共 %1 页").arg(layout->PageCount));
    layout->report.title = layout->at(QString::fromLatin1(layout->spec().titleName)).text;
    MVars->PreviewReport(layout->report, QStringLiteral("A4"), layout);
}

// A warning at login (mode 'N', only when its parameter asks) or on request: its right, the
// rows, then the report or, on request, the word that there is nothing to show.
void runWarning(char mode, const QString& autoParameter, const QString& right, const QString& busyText,
                const QString& nothing, const std::function<TRowSet()>& rows, const std::function<void(TRowSet&)>& report) {
    if (mode == 'N' && !yes(autoParameter)) return;
    if (!DBVarObj->CheckPower(right)) {
        DBVarObj->HideProgress();
        return;
    }
    Busy busy(busyText);
    if (mode == 'Y') DBVarObj->StepProgress(20);
    TRowSet found;
    try {
        found = rows();
    } catch (const SqlError& e) {
        MVars->ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
    if (mode == 'Y') DBVarObj->StepProgress(30);
    if (found.count() > 0) report(found);
    else if (mode != 'N') {
        DBVarObj->HideProgress();
        MVars->ShowInfo(nothing);
    }
}

QString storeText(const QString& storeName) {
    return storeName.trimmed().isEmpty() ? QStringLiteral("所有仓库") : QStringLiteral("仓库：") + storeName;
}
}  // namespace

void TVxVar::StockWarning(const QString& storeName, const QString& maker, const QString& date, const QString& condition,
                          char mode) {
    runWarning(mode, SysPara.AutoWarn, QStringLiteral("D1"), QStringLiteral("正在计算库存预警信息..."),
               QStringLiteral("当前没有库存预警信息！"),
               [&] { return StockShortageRows(MainDatabase(), storeName, condition); },
               [&](TRowSet& rows) {
                   auto layout = std::make_shared<TBillLayout>(TRptStat_F::QuickRepOwe(), SysPara.GoodsTitle);
                   layout->setText(QStringLiteral("lStorePos_Name"), storeText(storeName));
                   if (yes(SysPara.JobPriceSale)) {
                       layout->options << QString::fromLatin1(TRptStat_F::JobPrice);
                       layout->setText(QStringLiteral("QRDBText13Title"), QStringLiteral("批发价"));
                   }
                   preview(layout, std::move(rows), maker, date, "", &TRptStat_F::SumOwe);
               });
}

void TVxVar::ValidDateWarning(const QString& storePosID, const QString& storeName, const QString& maker, const QString& date,
                              const QString& condition, const QString& limitDate, char mode) {
    const QString limit = limitTextOf(limitDate);
    runWarning(mode, SysPara.AutoValidDateWarn, QStringLiteral("T0"), QStringLiteral("正在计算有效期预警信息..."),
               QStringLiteral("当前没有有效期预警信息！"),
               [&] { return PeriodWarnRows(MainDatabase(), DBVarObj->CurComUnitID, storePosID, condition, limit); },
               [&](TRowSet& rows) {
                   // Without production dates the validity column takes their place.
                   QStringList hidden;
                   if (yes(SysPara.HideCrt_ValidWarn)) hidden << QString::fromLatin1(TRptStat_F::CreateDateColumn);
                   auto layout = std::make_shared<TBillLayout>(TRptStat_F::QuickRepPeriodWarn(), SysPara.GoodsTitle, hidden);
                   layout->setText(QStringLiteral("lStorePos_Name4"), storeText(storeName));
                   layout->setText(QStringLiteral("lValid_Date"),
                                  QStringLiteral("有效期在") + QDate::fromString(limit, QStringLiteral("yyyyMMdd")).toString(QStringLiteral("yyyy-MM-dd")) +
                                      QStringLiteral("之前"));
                   preview(layout, std::move(rows), maker, date, "3", &TRptStat_F::SumPeriodWarn);
               });
}
