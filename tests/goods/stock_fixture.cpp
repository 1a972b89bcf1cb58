/*
 * Fills a test database with goods, batches and out documents and reads back the figures the tests
 * compare. Batches and out lines go through the program's own procedures instead of plain inserts,
 * so the counters tested are the ones those procedures keep. AddBatch returns the List_No and
 * InWare_No pair that the later reads use to find the batch within kUnit.
 */
#include "tests/goods/stock_fixture.h"

#include "core/sql_exec.h"
#include "core/sql_transaction.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace stock_fixture {

// Creates a procedure only where the name is missing, so it can run repeatedly and leaves existing
// numbering alone.
void EnsureNumbering(QSqlDatabase db) {
    auto exists = [&](const char* name) {
        // Firebird stores unquoted names in upper case, so the names passed in must be upper case
        // to match.
        QSqlQuery q = SqlExec(db, "select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME=?", {QString(name)});
        return q.next() && q.value(0).toInt() > 0;
    };
    if (!exists("P_GETMAXNO_IN"))
        SqlExec(db, "CREATE PROCEDURE P_GETMAXNO_IN (COMUNIT_ID VARCHAR(15), IN_DATE VARCHAR(10)) "
                    "RETURNS (NEWNO VARCHAR(15)) AS BEGIN "
                    "SELECT 'Z' || (COUNT(*) + 1) FROM aAuditor WHERE InWare_No STARTING WITH 'Z' INTO :NEWNO; "
                    "SUSPEND; END");
    // Counts distinct document numbers because one document can have several rows: N1 with three
    // rows still makes the next number N2. SUSPEND is what hands the number to a caller that
    // selects from the procedure.
    if (!exists("P_GETMAXNO_OUT"))
        SqlExec(db, "CREATE PROCEDURE P_GETMAXNO_OUT (COMUNIT_ID VARCHAR(15), PEROUT_DATE VARCHAR(10)) "
                    "RETURNS (NEWNO VARCHAR(15)) AS BEGIN "
                    "SELECT 'N' || (COUNT(DISTINCT OutBase_No) + 1) FROM aOutMemo WHERE OutBase_No STARTING WITH 'N' "
                    "INTO :NEWNO; SUSPEND; END");
}

// Deletes before inserting, ignoring the key's case, so a test can set the same key twice and the
// last value is the only one. A failed ASSERT leaves just this helper, not the calling test.
void SetPara(const QString& key, const QString& value) {
    ASSERT_TRUE(ExecBound("delete from sPaEx where upper(Para_ID)=upper(?)", {key}));
    ASSERT_TRUE(ExecBound("insert into sPaEx(Para_ID,Para_Name) values(?,?)", {key, value}));
}

void AddGoods(const QString& id, const QString& name, const QString& pattern) {
    ASSERT_TRUE(ExecBound("insert into aMaterial(Material_ID,Material_Name,Material_Pattern,Use_Flag,"
                                 "Material_BigType,Material_TinyType,MidType_ID) values(?,?,?,'Y','01','01','-')",
                                 {id, name, pattern}));
}

Batch AddBatch(const QString& goods, double inNum, const QString& inDate, int store, const QString& batchNo,
               const QString& auditState) {
    SqlTransaction tx;
    // Numbered after the rows already there: each test starts on an empty database.
    const int next = tx.Value("select count(*) from aAuditor").toInt() + 1;
    // Padded to four digits, so the first batch is IN0001 and the twelfth IN0012.
    const QString inWare = QStringLiteral("IN%1").arg(next, 4, 10, QLatin1Char('0'));
    // The number the procedure returns, trimmed of padding, is used from here on in place of the
    // one passed in.
    const QString no =
        tx.Value("select CUR_NO from P_AAUDITOR_I(?,?,?,?,'',?,0,10,0,10,0,'1900-01-01','','S1','','',?,?,'',"
                 "'tester',current_timestamp,9,1,'1900-01-01','','','',1,1,'','','','','','','1900-01-01',?,"
                 "'','','','',0,0,0)",
                 {kUnit, inDate, inWare, goods, inNum, store, batchNo, auditState})
            .toString()
            .trimmed();
    // Looked up before the commit, inside the transaction that added the row. The number alone
    // identifies it because each batch is a document of one row.
    const int list = tx.Value("select List_No from aAuditor where ComUnit_ID=? and InWare_No=?", {kUnit, no}).toInt();
    tx.Commit();
    return {list, no};
}

namespace {
// A column name cannot be a bound parameter, so it is put into the text; callers pass fixed names
// only.
double batchValue(const char* column, const Batch& b) {
    return SqlValue(QStringLiteral("select %1 from aAuditor where ComUnit_ID=? and List_No=? and InWare_No=?")
                               .arg(QLatin1String(column)),
                           {kUnit, b.list, b.inWare})
        .toDouble();
}
}  // namespace

double OutNum(const Batch& b) { return batchValue("Out_Num", b); }
double BackNum(const Batch& b) { return batchValue("Back_Num", b); }

int BatchCount(const QString& goods) {
    return SqlValue("select count(*) from aAuditor where Material_ID=?", {goods}).toInt();
}

// Order_ID order makes the first element the document's first row. The stock-in number is trimmed
// so that it compares equal to Batch::inWare.
QList<OutRow> OutRows(const QString& doc) {
    QList<OutRow> rows;
    QSqlQuery q = SqlExec(MainDatabase(),
                          "select Order_ID,RowNo,outList_No,OutInWare_No,PerOut_Num from aOutMemo "
                          "where ComUnit_ID=? and OutBase_No=? order by Order_ID",
                          {kUnit, doc});
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString().trimmed(),
                     q.value(4).toDouble()});
    return rows;
}

// Holds only when no out row is still waiting for its audit pass: such a row counts in the sum
// although its batch has given nothing. A batch without out rows must be at 0.
void ExpectBatchesMatchOutRows() {
    QSqlQuery q = SqlExec(MainDatabase(),
                          "select a.InWare_No, a.Out_Num, (select coalesce(sum(o.PerOut_Num),0) from aOutMemo o "
                          "where o.ComUnit_ID=a.ComUnit_ID and o.outList_No=a.List_No and "
                          "o.OutInWare_No=a.InWare_No) from aAuditor a");
    while (q.next())
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), q.value(2).toDouble()) << "batch " << q.value(0).toString().toStdString();
}

TStockOutLine Line(const QString& goods, double qty, int store) {
    TStockOutLine l;
    l.MaterialID = goods;
    l.Quantity = qty;
    l.StorePosID = store;
    l.OutDate = QStringLiteral("2024-03-05");
    l.OutUnitPrice = 12.5;
    l.RetailPrice = 12.5;
    l.ClientTypeID = QStringLiteral("01");
    l.ClientID2 = QStringLiteral("C001");
    l.InputMan = l.OutName = QStringLiteral("tester");
    l.InputTime = 9;
    return l;
}

QString SaveDocument(const QList<TStockOutLine>& lines, QChar outArith, const QString& doc, QSqlDatabase db) {
    QString no;
    // RunSave may run the lambda again after a conflict, so the number is reset to doc inside it;
    // otherwise a second run would start from the first run's result. Each line passes on the
    // number the previous one returned, which keeps them in one document.
    RunSave(db.isValid() ? db : MainDatabase(), [&](SqlTransaction& tx) {
        no = doc;
        for (const TStockOutLine& l : lines) no = StockOutLineFb(tx, outArith, kUnit, no, l);
    });
    return no;
}

}  // namespace stock_fixture
