// Stock-check saves: a new check and a modified one, each with the levelling of its rows in
// the same transaction; deletes; and the SQL Server batches of the saves.
#include "goods/stock_check_save.h"

#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "common/document_values.h"
#include "goods/stock_in_rows.h"

#include <QSqlError>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace {
using namespace document_values;
QString qn(double x) { return q(num(x)); }
// Quantities at or below this count as zero. Doubles leave crumbs: returning 0.8 from batches of
// 0.7 and 0.1 leaves about 8e-17, which must not start another portion.
constexpr double kEps = 1e-9;

// The header remark tells the two directions apart, since stock-in and return adjustments both
// carry bill type 8.
const QString kInRemark = QStringLiteral("自动找平生成的\"入库单\"");
const QString kReturnRemark = QStringLiteral("自动找平生成的\"采购退货单\"");

// The adjustment's header: bill type 8, passed, the check's number as its source.
TStockInHead adjustmentHead(const TCheckHead& h, const QString& no, const QString& remark) {
    // The supplier, payment, keeper and audit fields stay at their defaults here; copyRow fills
    // them from a stock-in row if one is found.
    TStockInHead a;
    a.unit = h.unit;
    a.billType = QStringLiteral("8");
    // The adjustment is dated with the business date, while the check's own rows take h.date.
    a.inDate = h.bizDate;
    a.remark = remark;
    a.inputMan = h.inputMan;
    a.entryDate = h.entryDate;
    a.hour = h.hour;
    // Passed from the start, so bookStock counts the adjustment at once even when needInAudit
    // limits it to rows in state V.
    a.auditState = QLatin1Char('V');
    a.headNo = no;
    return a;
}

// The copied columns of a stock-in row, in the order of kCopied.
const QString kCopied = QStringLiteral(
    "Unit_Price,Pre_RetailPrice,Pre_JobPrice,Tax_Rate,sPay_EndDays,ShouldPay_Date,Supplier_Com,In_Name,Batch_No,"
    "Valid_Date,AmtMode_ID,Create_Date,Face_Quali,Chk_Conclu,Chk_Man,Keep_Man,Acc_Man,Buy_Man,Audit_Man,Audit_Date");

// Null, invalid and placeholder dates become an empty string: 1900-01-01, which SQL Server makes
// of an empty date string, is dropped, while 1901-01-01 is kept.
QString dateText(const QVariant& v) {
    const QDate d = v.toDate();
    return d.isValid() && d.year() > 1900 ? ymd(d) : QString();
}

// Header and row values copied from a stock-in row (the template, or a returned batch).
void copyRow(const QSqlQuery& r, int at, TStockInHead& a, TStockInLine& l) {
    // The column numbers below are positions in kCopied, shifted by at, the number of columns
    // selected before it: 0 for the template in levelIn, 3 for the batches in levelReturn.
    // Reordering kCopied means renumbering here.
    const auto text = [&](int i) { return r.value(at + i).toString().trimmed(); };
    l.price = r.value(at + 0).toDouble();
    l.preRetail = r.value(at + 1).toDouble();
    l.preJob = r.value(at + 2).toDouble();
    l.taxRate = r.value(at + 3).toDouble();
    a.payEndDays = QString::number(r.value(at + 4).toInt());
    a.shouldPayDate = dateText(r.value(at + 5));
    a.supplier = text(6);
    a.inName = text(7);
    // A batch number already on the line wins over the copied one, so adjustmentLine has to run
    // before copyRow. The expiry date below is always the copied row's, not the one typed in the
    // check.
    if (l.batchNo.isEmpty()) l.batchNo = text(8);
    l.validDate = text(9);
    a.amtMode = r.value(at + 10).toInt();
    l.createDate = dateText(r.value(at + 11));
    l.faceQuali = text(12);
    l.chkConclu = text(13);
    a.chkMan = text(14);
    a.keepMan = text(15);
    a.accMan = text(16);
    a.buyMan = text(17);
    a.auditMan = text(18);
    a.auditDate = dateText(r.value(at + 19));
}

// The sign of num gives the direction: positive for stock-in, negative for a return. Prices, tax
// and expiry are left to copyRow.
TStockInLine adjustmentLine(const TCheckHead& h, const TCheckLine& c, double num, const QString& rowRemark) {
    TStockInLine l;
    l.goods = c.goods;
    l.num = num;
    l.storeID = h.storeID;
    l.batchNo = c.batchNo.trimmed();
    l.rowRemark = rowRemark;
    return l;
}

// The book stock of the row's goods (and, counting by batch, of its batches) in the
// warehouse, as this transaction sees it.
double bookStock(SqlTransaction& tx, const TCheckHead& h, const TCheckLine& c) {
    // Back_Num is not subtracted here, unlike in levelReturn: a return is entered as a row of its
    // own with a negative quantity, so subtracting it again would count it twice. Goods without
    // rows give 0 through coalesce.
    QString sql = QStringLiteral("select coalesce(sum(In_Num-Out_Num),0) from aAuditor where ComUnit_ID=? and Material_ID=? "
                                 "and StorePos_ID=?");
    QVariantList v{h.unit, c.goods, h.storeID.toInt()};
    if (h.needInAudit) sql += QStringLiteral(" and Audit_State='V'");
    // The condition may append a value to v, so it has to come after the three values of the fixed
    // placeholders.
    if (h.byBatch) sql += CheckBatchCondition(QStringLiteral("Batch_No"), c.batchNo, &v);
    return tx.Value(sql, v).toDouble();
}

// One stock-in row for q, priced and supplied like the goods' row with the most remaining.
void levelIn(SqlTransaction& tx, const TCheckHead& h, const QString& no, const TCheckLine& c, double qty,
             const QString& rowRemark) {
    // The template is looked up by goods alone, over units and warehouses, so a price and supplier
    // can be found even where this warehouse has no row of the goods. With no row at all, the line
    // is inserted with just the values set here.
    TStockInHead a = adjustmentHead(h, no, kInRemark);
    TStockInLine l = adjustmentLine(h, c, qty, rowRemark);
    QSqlQuery t = tx.Exec(QStringLiteral("select first 1 ") + kCopied +
                              QStringLiteral(" from aAuditor where Material_ID=? order by In_Num-Out_Num desc"),
                          {c.goods});
    // copyRow gives an empty batch number the template's, say B7. Counting by batch, the statement
    // after it empties the number again; otherwise bookStock, which then looks for rows without a
    // batch, would miss the quantity just added.
    if (t.next()) copyRow(t, 0, a, l);
    // Counted by batch, what was found over goes into the row's own batches, numbered or not.
    if (h.byBatch) l.batchNo = c.batchNo.trimmed();
    InsertStockInRow(tx, a, QString(), l);
}

// Return rows for up to qty from the warehouse's batches that still hold stock, each oldest
// first, locked: counting by batch, the row's own batches only; else the row's batch number
// first.  Each returned batch books exactly its portion.  Gives what was returned.
double levelReturn(SqlTransaction& tx, const TCheckHead& h, const QString& no, const TCheckLine& c, double qty) {
    // One batch's share of the return. Shares are gathered in full and written after the passes,
    // so the cursors over aAuditor are not read while this function inserts into and updates that
    // table.
    struct Portion {
        double num;
        // Together with the unit these identify the source row whose Back_Num is raised.
        QVariant listNo, inWare;
        TStockInHead head;
        TStockInLine line;
    };
    QList<Portion> portions;
    double left = qty;
    const QString batch = c.batchNo.trimmed();
    // Pass 0 reads the row's own batch, pass 1 the others. By batch only pass 0 runs; otherwise a
    // row with a batch number gets both, and a row without one gets just pass 1, which then has no
    // batch condition.
    const int first = h.byBatch || !batch.isEmpty() ? 0 : 1, last = h.byBatch ? 0 : 1;
    for (int pass = first; pass <= last && left > kEps; ++pass) {
        // What a batch can still give is In_Num-Out_Num-Back_Num, and the where clause keeps rows
        // in which that is above zero.
        QString sql = QStringLiteral("select In_Num-Out_Num-Back_Num,List_No,InWare_No,") + kCopied +
                      QStringLiteral(" from aAuditor where ComUnit_ID=? and Material_ID=? and StorePos_ID=? "
                                     "and (In_Num-Back_Num)>Out_Num");
        QVariantList v{h.unit, c.goods, h.storeID.toInt()};
        if (pass == 0) {
            sql += CheckBatchCondition(QStringLiteral("Batch_No"), batch, &v);
        } else if (!batch.isEmpty()) {
            // Pass 0 has not booked its shares yet, so its batch would still look full here and be
            // taken twice. The null test is needed because Batch_No<>? is not true for a null
            // batch number.
            sql += QStringLiteral(" and (Batch_No is null or Batch_No<>?)");
            v << batch;
        }
        // Firebird's with lock locks the rows as they are fetched, so another transaction cannot
        // change their quantities before this one books them.
        QSqlQuery b = tx.Exec(sql + QStringLiteral(" order by In_Date,List_No with lock"), v);
        while (left > kEps && b.next()) {
            // Each batch gives what it has, up to what is still wanted: 10 from batches of 4 and 8
            // makes shares of 4 and 6 and leaves 2 in the second.
            const double p = std::min(b.value(0).toDouble(), left);
            if (p <= kEps) continue;
            Portion portion{p, b.value(1), b.value(2), adjustmentHead(h, no, kReturnRemark),
                            adjustmentLine(h, c, -p, QStringLiteral("找平数-") + num(p) + ';')};
            copyRow(b, 3, portion.head, portion.line);
            portion.head.billType = QStringLiteral("8");
            portions << portion;
            left -= p;
        }
        // A lock refused while the batches are fetched is another station's change: run again.
        if (b.lastError().isValid()) throw SqlError(b.lastQuery(), b.lastError().text(), b.lastError().nativeErrorCode());
    }
    // This stays below qty when the batches run out, and is 0 when none had stock; levelRow books
    // the returned figure, not the wanted one.
    double returned = 0;
    for (const Portion& p : portions) {
        InsertStockInRow(tx, p.head, QString(), p.line);
        // Raising Back_Num lowers what later returns, including those of later rows in this same
        // save, can take from the batch.
        tx.Exec(QStringLiteral("update aAuditor set Back_Num=Back_Num+? where ComUnit_ID=? and List_No=? and InWare_No=?"),
                {p.num, h.unit, p.listNo, p.inWare});
        returned += p.num;
    }
    return returned;
}

// Levels a row as far as the stock allows; the row takes the book stock it reached and the
// remark of what was booked.
void levelRow(SqlTransaction& tx, const TCheckHead& h, const QString& no, TCheckLine& c, QList<TLevelled>* out) {
    // A row without levelling keeps its typed book stock and remark and adds no entry to out.
    if (std::fabs(c.level) <= kEps) return;
    TLevelled r;
    r.rowNo = c.rowNo;
    if (c.level > 0) {
        const QString remark = c.rowRemark + QStringLiteral("找平数") + num(c.level) + ';';
        levelIn(tx, h, no, c, c.level, remark);
        r.booked = c.level;
    } else {
        // The result can fall short of the request: a level of -5 with 3 in the batches gives
        // booked -3.
        r.booked = -levelReturn(tx, h, no, c, -c.level);
        r.nothingToReturn = r.booked == 0;
    }
    // The remark names the booked quantity, so in that case it records -3 rather than -5. Nothing
    // is added when nothing was booked.
    if (r.booked != 0) c.rowRemark += QStringLiteral("找平数") + num(r.booked) + ';';
    // Read after the adjustment and in the same transaction, so the figure includes it. The caller
    // then stores this value in the check row.
    c.remain = bookStock(tx, h, c);
    r.remain = c.remain;
    r.rowRemark = c.rowRemark;
    if (out) *out << r;
}

// Every twentieth row moves the bar: from 20 to 100 over the rows.
void step(const CheckProgress& progress, qsizetype done, qsizetype total) {
    // done is a zero-based index: with 50 rows the calls come at 0, 20 and 40 and report 20, 52
    // and 84. An empty callback is allowed.
    if (progress && done % 20 == 0) progress(int(20 + done * 80 / qMax<qsizetype>(total, 1)));
}

// Expects levelRow to have run on c, since c.remain and c.rowRemark are written as they stand. The
// values are positional and must keep the order of P_ACHECK's parameters.
void insertRow(SqlTransaction& tx, const TCheckHead& h, const QString& no, const TCheckLine& c) {
    const QVariantList v{QStringLiteral("A"), h.unit, 0, no, ymd(h.date), h.storeID.toInt(), h.chkMan, h.inputMan,
                         day(h.entryDate), h.remark, c.rowNo, c.goods, c.remain, c.chk, c.rowRemark, c.batchNo.trimmed(),
                         c.validDate.trimmed()};
    // One mark per value, so the call keeps matching when the list changes.
    QStringList marks;
    for (qsizetype i = 0; i < v.size(); ++i) marks << QStringLiteral("?");
    // The select runs the procedure, which is what stores the row; the returned CUR_NO is not
    // used.
    tx.Value(QStringLiteral("select CUR_NO from P_ACHECK(") + marks.join(',') + ')', v);
}
}  // namespace

// An empty batch number matches both null and ''. Otherwise the number is compared either through
// a placeholder, with the value appended to values, or, when values is null, as a literal for the
// SQL Server text. With placeholders, the caller must add the condition in the same order as its
// other values.
QString CheckBatchCondition(const QString& column, const QString& batchNo, QVariantList* values) {
    const QString batch = batchNo.trimmed();
    if (batch.isEmpty()) return QStringLiteral(" and (") + column + QStringLiteral(" is null or ") + column + QStringLiteral("='')");
    if (!values) return QStringLiteral(" and ") + column + '=' + q(batch);
    *values << batch;
    return QStringLiteral(" and ") + column + QStringLiteral("=?");
}

QString SaveNewCheck(QSqlDatabase db, const TCheckHead& head, const QList<TCheckLine>& typed, QList<TLevelled>* levelled,
                     const CheckProgress& progress) {
    QString no;
    RunSave(db, [&](SqlTransaction& tx) {
        if (levelled) levelled->clear();   // a run again after another station's change starts afresh
        // Taken before the rows because both the adjustments and the check rows carry it. A
        // repeated run takes a number again, and the one from the last run is returned.
        no = DBVarObj->TakeNumber(tx, QStringLiteral("P_GetMaxNo_Chk"), {head.unit, head.date});
        // Copied inside the lambda because levelRow changes remain and rowRemark; a repeated run
        // must start from the typed values, or the levelling remark would be added twice.
        QList<TCheckLine> lines = typed;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            TCheckLine& c = lines[i];
            // Levelling comes first so that the insert stores the book stock it reached. Rows go
            // one by one, so a later row of the same goods sees the adjustments of the earlier
            // ones.
            levelRow(tx, head, no, c, levelled);
            insertRow(tx, head, no, c);
            step(progress, i, lines.size());
        }
    });
    return no;
}

// Rows with a list number are updated and the others inserted under the existing check number.
// Rows absent from typed are left in the table, as nothing here deletes them.
void SaveModifiedCheck(QSqlDatabase db, const TCheckHead& head, const QList<TCheckLine>& typed, QList<TLevelled>* levelled,
                       const CheckProgress& progress) {
    RunSave(db, [&](SqlTransaction& tx) {
        if (levelled) levelled->clear();
        // A fresh copy for each run, for the same reason as in SaveNewCheck.
        QList<TCheckLine> lines = typed;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            TCheckLine& c = lines[i];
            step(progress, i, lines.size());
            levelRow(tx, head, head.no, c, levelled);
            if (c.listNo.isEmpty()) {
                insertRow(tx, head, head.no, c);
                continue;
            }
            // The header fields are repeated on the check's rows, so they are rewritten with each
            // one. Check number, goods, row number, input man and input date keep their stored
            // values.
            tx.Exec(QStringLiteral("update aCheck set Chk_Date=?,StorePos_ID=?,Chk_Man=?,Remark=?,Remain_Num=?,Chk_Num=?,"
                                   "Row_Remark=?,Batch_No=?,Valid_Date=? where List_No=? and ComUnit_ID=?"),
                    {head.date, head.storeID.toInt(), head.chkMan, head.remark, c.remain, c.chk, c.rowRemark,
                     c.batchNo.trimmed(), c.validDate.trimmed(), c.listNo.toInt(), head.unit});
        }
    });
}

// Removes the check's rows from aCheck; no statement here reverses stock-in or return rows that
// levelling booked for it.
void DeleteCheck(QSqlDatabase db, const QString& unit, const QString& no) {
    RunSave(db, [&](SqlTransaction& tx) {
        tx.Exec(QStringLiteral("delete from aCheck where Chk_No=? and ComUnit_ID=?"), {no, unit});
    });
}

// listNo must be numeric text: toInt turns anything else into 0, and the statement then looks for
// List_No 0.
void DeleteCheckRow(QSqlDatabase db, const QString& unit, const QString& listNo) {
    RunSave(db, [&](SqlTransaction& tx) {
        tx.Exec(QStringLiteral("delete from aCheck where List_No=? and ComUnit_ID=?"), {listNo.toInt(), unit});
    });
}

// --- SQL Server batches

namespace {
// The variables of the levelling statements: the copied row, what is left to return, what was
// returned, the book stock reached and the remark added.
const QString kLevelVars = QStringLiteral(
    " declare @Lv_Price float,@Lv_PreRetail float,@Lv_PreJob float,@Lv_Tax float,@Lv_Days int,@Lv_PayDate datetime,"
    "@Lv_Supplier varchar(12),@Lv_InName varchar(20),@Lv_Batch varchar(15),@Lv_Valid varchar(20),@Lv_AmtMode int,"
    "@Lv_Create datetime,@Lv_Face varchar(20),@Lv_Conclu varchar(20),@Lv_ChkMan varchar(20),@Lv_KeepMan varchar(20),"
    "@Lv_AccMan varchar(20),@Lv_BuyMan varchar(20),@Lv_AuditMan varchar(20),@Lv_AuditDate datetime,@Lv_Avail float,"
    "@Lv_Left float,@Lv_Back float,@Lv_Neg float,@Lv_TaxPrice float,@Lv_Remain float,@Lv_Mark varchar(100),"
    "@Lv_RowMark varchar(100),@Lv_ListNo int,@Lv_InWare varchar(15) ");
// The same columns in the same order as kCopied, written as pairs. levelMs strips them with
// regular expressions, so "@Lv_Tax=Tax_Rate" yields Tax_Rate for the cursor's select and @Lv_Tax
// for its fetch. Each pair must stay a variable, an equals sign and a bare column name, without
// spaces.
const QString kLevelCopied = QStringLiteral(
    "@Lv_Price=Unit_Price,@Lv_PreRetail=Pre_RetailPrice,@Lv_PreJob=Pre_JobPrice,@Lv_Tax=Tax_Rate,@Lv_Days=sPay_EndDays,"
    "@Lv_PayDate=ShouldPay_Date,@Lv_Supplier=Supplier_Com,@Lv_InName=In_Name,@Lv_Batch=Batch_No,@Lv_Valid=Valid_Date,"
    "@Lv_AmtMode=AmtMode_ID,@Lv_Create=Create_Date,@Lv_Face=Face_Quali,@Lv_Conclu=Chk_Conclu,@Lv_ChkMan=Chk_Man,"
    "@Lv_KeepMan=Keep_Man,@Lv_AccMan=Acc_Man,@Lv_BuyMan=Buy_Man,@Lv_AuditMan=Audit_Man,@Lv_AuditDate=Audit_Date");

// One P_aAuditor_I call of an adjustment: the quantity, remark and row remark are T-SQL
// expressions, everything else comes from the copied row.
QString adjustmentMs(const TCheckHead& h, const TCheckLine& c, const QString& qty, const QString& remark,
                     const QString& rowRemark) {
    // Counted by batch, the row's own batch, numbered or not; else the copied row's.
    const QString batch = h.byBatch || !c.batchNo.trimmed().isEmpty() ? q(c.batchNo.trimmed()) : QStringLiteral("@Lv_Batch");
    // T-SQL's exec takes literals and variables but no expressions, so the taxed price is worked
    // out beforehand: 10 at a rate of 0.17 gives 11.70. For the same reason qty and rowRemark,
    // which go in as they come, must each be a finished literal or a single variable. The
    // arguments are positional.
    return QStringLiteral(" select @Lv_TaxPrice=round(isnull(@Lv_Price,0)*(1+isnull(@Lv_Tax,0)),2) exec P_aAuditor_I ") +
           QStringList{q(h.unit), q(ymd(h.bizDate)), q(QString()), q(c.goods), q(QString()), qty, QStringLiteral("0"),
                       QStringLiteral("@Lv_Price"), QStringLiteral("@Lv_Tax"), QStringLiteral("@Lv_TaxPrice"),
                       QStringLiteral("@Lv_Days"), QStringLiteral("@Lv_PayDate"), q(QString()), QStringLiteral("@Lv_Supplier"),
                       q(remark), QStringLiteral("@Lv_InName"), q(h.storeID), batch, QStringLiteral("@Lv_Valid"),
                       q(h.inputMan), q(h.entryDate), QString::number(h.hour), QStringLiteral("@Lv_AmtMode"),
                       QStringLiteral("@Lv_Create"), QStringLiteral("@Lv_Face"), QStringLiteral("@Lv_Conclu"), q(QString()),
                       QStringLiteral("8"), QStringLiteral("1"), rowRemark, QStringLiteral("@Lv_ChkMan"),
                       QStringLiteral("@Lv_KeepMan"), QStringLiteral("@Lv_AccMan"), QStringLiteral("@Lv_BuyMan"),
                       QStringLiteral("@Lv_AuditMan"), QStringLiteral("@Lv_AuditDate"), q(QStringLiteral("V")),
                       q(QString()), q(QString()), q(QString()), QStringLiteral("@NewNo"), QStringLiteral("@Lv_PreRetail"),
                       QStringLiteral("@Lv_PreJob"), QStringLiteral("0")}
               .join(',') +
           ' ';
}

// The levelling of a row inside the check's batch: a stock-in copied from the goods' fullest
// row, or returns from the warehouse's batches, locked, oldest first (counting by batch, the
// row's own batches only; else the row's batch number first), each booking its portion;
// @Lv_Remain and @Lv_Mark then hold the book stock reached and the remark added.  Nothing for
// a row without levelling.
QString levelMs(const TCheckHead& h, const TCheckLine& c) {
    // remainMs and remarkMs make the same test, so the check row refers to @Lv_Remain and @Lv_Mark
    // just where this text has set them.
    if (std::fabs(c.level) <= kEps) return QString();
    const QString batch = c.batchNo.trimmed();
    // The variables are shared by the whole batch, and a T-SQL select that finds no row leaves
    // them unchanged. Without this reset, goods with no stock-in row would take the price and
    // supplier of the row before.
    QString t = QStringLiteral(" select @Lv_Price=0,@Lv_PreRetail=0,@Lv_PreJob=0,@Lv_Tax=0,@Lv_Days=0,@Lv_PayDate=NULL,"
                               "@Lv_Supplier='',@Lv_InName='',@Lv_Batch='',@Lv_Valid='',@Lv_AmtMode=0,@Lv_Create=NULL,"
                               "@Lv_Face='',@Lv_Conclu='',@Lv_ChkMan='',@Lv_KeepMan='',@Lv_AccMan='',@Lv_BuyMan='',"
                               "@Lv_AuditMan='',@Lv_AuditDate=NULL,@Lv_Mark='' ");
    if (c.level > 0) {
        const QString mark = QStringLiteral("找平数") + num(c.level) + ';';
        t += QStringLiteral(" select top 1 ") + kLevelCopied + QStringLiteral(" from aAuditor where Material_ID=") + q(c.goods) +
             QStringLiteral(" order by In_Num-Out_Num desc ") +
             adjustmentMs(h, c, num(c.level), kInRemark, q(c.rowRemark + mark)) + QStringLiteral(" select @Lv_Mark=") + q(mark);
    } else {
        QString order = QStringLiteral(" order by ");
        // Prepended, the condition lands ahead of "order by" and so joins the where clause. When
        // not counting by batch, the case expression sorts the row's own batch to the front, which
        // does in one cursor what levelReturn does in two passes.
        if (h.byBatch) order.prepend(CheckBatchCondition(QStringLiteral("Batch_No"), batch, nullptr));
        else if (!batch.isEmpty()) order += QStringLiteral("case when Batch_No=") + q(batch) + QStringLiteral(" then 0 else 1 end,");
        // The column order must match the fetch: available quantity, copied columns, List_No,
        // InWare_No. UPDLOCK and HOLDLOCK keep the rows locked until the transaction ends, so the
        // batch has to run inside one.
        t += QStringLiteral(" select @Lv_Left=") + num(-c.level) +
             QStringLiteral(",@Lv_Back=0 declare Lv_Cur cursor local for select In_Num-Out_Num-Back_Num,") +
             QString(kLevelCopied).remove(QRegularExpression(QStringLiteral("@Lv_\\w+="))) +
             QStringLiteral(",List_No,InWare_No from aAuditor with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") + q(h.unit) +
             QStringLiteral(" and Material_ID=") + q(c.goods) + QStringLiteral(" and StorePos_ID=") + q(h.storeID) +
             QStringLiteral(" and (In_Num-Back_Num)>Out_Num") + order + QStringLiteral("In_Date,List_No open Lv_Cur ");
        // Used twice, before the loop and at the end of its body, since @@FETCH_STATUS reflects
        // the latest fetch.
        const QString fetch = QStringLiteral(" fetch next from Lv_Cur into @Lv_Avail,") +
                              QString(kLevelCopied).remove(QRegularExpression(QStringLiteral("=\\w+"))) +
                              QStringLiteral(",@Lv_ListNo,@Lv_InWare ");
        // @Lv_Avail is cut to what is left: 10 wanted from batches of 4 and 8 books 4, then 6, and
        // @Lv_Back ends at 10. The negated quantity and the remark get variables of their own
        // because exec accepts no expressions. Closing and deallocating the cursor lets the next
        // row's text declare the same name again.
        t += fetch + QStringLiteral(" while @@FETCH_STATUS=0 and @Lv_Left>0 begin if @Lv_Avail>@Lv_Left select @Lv_Avail=@Lv_Left "
                                    " if @Lv_Avail>0 begin select @Lv_Neg=-@Lv_Avail,@Lv_RowMark='找平数-'+convert(varchar(30),@Lv_Avail)+';' ") +
             adjustmentMs(h, c, QStringLiteral("@Lv_Neg"), kReturnRemark, QStringLiteral("@Lv_RowMark")) +
             QStringLiteral(" update aAuditor set Back_Num=Back_Num+@Lv_Avail where ComUnit_ID=") + q(h.unit) +
             QStringLiteral(" and List_No=@Lv_ListNo and InWare_No=@Lv_InWare "
                            " select @Lv_Left=@Lv_Left-@Lv_Avail,@Lv_Back=@Lv_Back+@Lv_Avail end ") +
             fetch +
             QStringLiteral(" end close Lv_Cur deallocate Lv_Cur "
                            " if @Lv_Back>0 select @Lv_Mark='找平数-'+convert(varchar(30),@Lv_Back)+';' ");
    }
    // The counterpart of bookStock, placed after the adjustments so that the sum includes them.
    t += QStringLiteral(" select @Lv_Remain=isnull(sum(In_Num-Out_Num),0) from aAuditor where ComUnit_ID=") + q(h.unit) +
         QStringLiteral(" and Material_ID=") + q(c.goods) + QStringLiteral(" and StorePos_ID=") + q(h.storeID);
    if (h.needInAudit) t += QStringLiteral(" and Audit_State='V'");
    if (h.byBatch) t += CheckBatchCondition(QStringLiteral("Batch_No"), batch, nullptr);
    return t + ' ';
}

// A row's book stock and remark in the batch: as typed, or as its levelling left them.
QString remainMs(const TCheckLine& c) { return std::fabs(c.level) <= kEps ? qn(c.remain) : QStringLiteral("@Lv_Remain"); }
// @Lv_Mark is '' when nothing could be returned, which leaves the remark as typed. It must not be
// NULL, as NULL would normally turn the whole concatenation into NULL.
QString remarkMs(const TCheckLine& c) {
    return std::fabs(c.level) <= kEps ? q(c.rowRemark) : q(c.rowRemark) + QStringLiteral("+@Lv_Mark");
}

QString insertMs(const TCheckHead& h, const TCheckLine& c) {
    const QString u = q(h.unit);
    // In the order of the column list in the insert below; @NewNo has to be set earlier in the
    // batch.
    const QStringList values{u,
                             QStringLiteral("@List_No"),
                             QStringLiteral("@NewNo"),
                             q(ymd(h.date)),
                             q(h.storeID),
                             q(h.chkMan),
                             q(h.inputMan),
                             q(h.entryDate),
                             q(h.remark),
                             q(QString::number(c.rowNo)),
                             q(c.goods),
                             remainMs(c),
                             qn(c.chk),
                             remarkMs(c),
                             q(c.batchNo.trimmed()),
                             q(c.validDate.trimmed())};
    // The levelling text comes first because the values read its variables. The list number is the
    // unit's highest plus one, or 1 for its first row, and the locks keep another station from
    // computing the same number before the transaction ends.
    return levelMs(h, c) +
           QStringLiteral(" select @List_No=max(List_No)+1 from aCheck with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") + u +
           QStringLiteral(" if (@List_No is NULL) select @List_No=1 "
                          " insert into aCheck(ComUnit_ID,List_No,Chk_No,Chk_Date,StorePos_ID,Chk_Man,Input_Man,Input_Date,"
                          "Remark,Row_No,Material_ID,Remain_Num,Chk_Num,Row_Remark,Batch_No,Valid_Date)  values(") +
           values.join(',') + QStringLiteral(") ");
}
}  // namespace

namespace {
// Uses the threshold of levelMs, so the levelling variables are declared whenever some row's text
// needs them.
bool levels(const QList<TCheckLine>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const TCheckLine& c) { return std::fabs(c.level) > kEps; });
}
}  // namespace

// insertMs reads @NewNo, which is not declared here, so the text from NewChkNoSql has to supply
// it. Declarations stand once at the top because T-SQL rejects a second declaration of a variable
// in the same batch.
QString NewCheckMsText(const TCheckHead& head, const QList<TCheckLine>& lines) {
    QString t = DBVarObj->NewChkNoSql(head.date) + QStringLiteral(" declare @List_No int ");
    if (levels(lines)) t += kLevelVars;
    for (const TCheckLine& c : lines) t += insertMs(head, c);
    return t;
}

QString ModifiedCheckMsText(const TCheckHead& head, const QList<TCheckLine>& lines) {
    const QString u = q(head.unit);
    // Added rows are collected apart from updated ones and go first in the result, so their
    // levelling runs before that of the existing rows, whatever their order in lines.
    QString added, updates;
    for (const TCheckLine& c : lines) {
        if (c.listNo.isEmpty()) {
            added += insertMs(head, c);
            continue;
        }
        // The levelling text precedes its update, which reads @Lv_Remain and @Lv_Mark before the
        // next row resets them.
        updates += levelMs(head, c) + QStringLiteral(" update aCheck set Chk_Date=") + q(ymd(head.date)) +
                   QStringLiteral(",StorePos_ID=") + q(head.storeID) + QStringLiteral(",Chk_Man=") + q(head.chkMan) +
                   QStringLiteral(",Remark=") + q(head.remark) + QStringLiteral(",Remain_Num=") + remainMs(c) +
                   QStringLiteral(",Chk_Num=") + qn(c.chk) + QStringLiteral(",Row_Remark=") + remarkMs(c) +
                   QStringLiteral(",Batch_No=") + q(c.batchNo.trimmed()) +
                   QStringLiteral(",Valid_Date=") + q(c.validDate.trimmed()) + QStringLiteral("  where List_No = ") +
                   q(c.listNo) + QStringLiteral(" and ComUnit_ID=") + u + QStringLiteral("; ");
    }
    // Levelling names the check's number in its adjustments, also when no row is added.
    const QString declared = QStringLiteral(" declare @NewNo varchar(15),@List_No int select @NewNo=") + q(head.no.trimmed()) + ' ' +
                             (levels(lines) ? kLevelVars : QString());
    // Plain updates use neither @NewNo nor @List_No, so they go out without the declarations; with
    // no lines the result is empty.
    if (!added.isEmpty() || levels(lines)) return declared + added + updates;
    return updates;
}
