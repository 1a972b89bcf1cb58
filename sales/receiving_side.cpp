// The receiving side of transfers and distributions: the records it needs, its stock-in rows
// (through the stock-in's own row insert) and its payable, in the sale's transaction.
#include "sales/receiving_side.h"

#include "common/document_values.h"
#include "common/pinyin.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/record_builder.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "goods/stock_in_rows.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <cmath>

namespace {
using document_values::q;

// The test that splits this code in two: a transfer stays inside one company unit, and whatever
// else has a receiving side goes to a branch.
bool isTransfer(const TSaleDoc& d) { return d.billType == '2'; }
QString abbr(const QString& name) { return GetAbbrN(name, 10); }
double amount(const QString& s) { return StrToFloatSafe(s); }
// The date set in InputDateText wins over today's. Callers parse the result with Qt::ISODate, so
// that text has to be in the form 2024-03-05.
QString entryDate() {
    return MVars->InputDateText.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : MVars->InputDateText;
}
// The stock-in's invoice column is shorter than the sale's.
QString invoiceText(const TSaleDoc& d) { return GbkLeft(d.invoiceNo.trimmed(), 10); }
// The own unit's name as a supplier and client of the branch: the sender.
QString unitName(SqlTransaction& tx, const QString& unit) {
    // The code stands in for an empty name, so the records made for a branch do not carry a blank
    // sender.
    const QString name = LookupText(tx, QStringLiteral("select ComUnit_Name from cComUnit where ComUnit_ID=?"), {unit});
    return name.isEmpty() ? unit : name;
}
QString storeName(SqlTransaction& tx, const QString& unit, const QString& store) {
    // The warehouse code is text in the document but is bound here as a number.
    return LookupText(tx, QStringLiteral("select StorePos_Name from aStorePos where ComUnit_ID=? and StorePos_ID=?"),
                      {unit, StrToIntSafe(store)});
}

// A transfer's source warehouse supplies the destination, which is a client of the unit.
void ensureTransferRecords(SqlTransaction& tx, const TSaleDoc& d) {
    const QString source = d.storeID.trimmed(), dest = d.destStoreID.trimmed();
    const QString sourceName = storeName(tx, d.unit, source), destName = storeName(tx, d.unit, dest);
    // The count takes its parameters in the order of its own where clause, supplier then unit,
    // while the insert begins with the unit. The two lists differ on purpose and must each follow
    // their own statement.
    EnsureRow(tx, QStringLiteral("select count(*) from cSupplierCom where SupplierCom_ID=? and ComUnit_ID=?"), {source, d.unit},
              QStringLiteral("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,S_Abbr,SupplySelf_ID,"
                             "Code_Status) values(?,?,?,'00',?,'0101001','使用')"),
              {d.unit, source, sourceName, abbr(sourceName)});
    // Both records of a transfer belong to the same unit: the source is entered as its supplier,
    // the destination as its client.
    EnsureRow(tx, QStringLiteral("select count(*) from aClient where ComUnit_ID=? and Client_ID=?"), {d.unit, dest},
              QStringLiteral("insert into aClient(ComUnit_ID,Client_ID,ClientType_ID,Client_Name,C_Abbr,Input_Date,Input_Man1,"
                             "Code_Status) values(?,?,'00',?,?,?,?,'使用')"),
              {d.unit, dest, destName, abbr(destName), QDate::fromString(entryDate(), Qt::ISODate), CurOperatorName()});
}

// A branch is a company unit of its own, whose supplier and client the sending unit is.  The
// unit is looked for by its code alone: a branch renamed since keeps receiving.
void ensureBranchRecords(SqlTransaction& tx, const TSaleDoc& d) {
    const QString branch = d.client.trimmed(), own = unitName(tx, d.unit);
    // Without a client name the branch is entered under its code, which then also gives the
    // abbreviation.
    const QString branchName = d.clientName.trimmed().isEmpty() ? branch : d.clientName.trimmed();
    EnsureRow(tx, QStringLiteral("select count(*) from cComUnit where ComUnit_ID=?"), {branch},
              QStringLiteral("insert into cComUnit(ComUnit_ID,ComUnit_Name,ComUnit_Level,Com_Abbr) values(?,?,'02',?)"),
              {branch, branchName, abbr(branchName)});
    // Here and in the client record the roles turn round: the unit column holds the branch and the
    // code column the sender. Unit 01 sending to branch 02 makes supplier 01 and client 01 within
    // unit 02.
    EnsureRow(tx, QStringLiteral("select count(*) from cSupplierCom where SupplierCom_ID=? and ComUnit_ID=?"), {d.unit, branch},
              QStringLiteral("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,S_Abbr,SupplySelf_ID,"
                             "Code_Status) values(?,?,?,'04',?,'0101001','使用')"),
              {branch, d.unit, own, abbr(own)});
    EnsureRow(tx, QStringLiteral("select count(*) from aClient where Client_ID=? and ComUnit_ID=?"), {d.unit, branch},
              QStringLiteral("insert into aClient(ComUnit_ID,Client_ID,ClientType_ID,Client_Name,C_Abbr,Input_Date,Input_Man1,"
                             "Code_Status) values(?,?,'04',?,?,?,?,'使用')"),
              {branch, d.unit, own, abbr(own), QDate::fromString(entryDate(), Qt::ISODate), CurOperatorName()});
}

// The branch's first warehouse, warehouse 1 "主仓库" made when it has none.
int ensureBranchStore(SqlTransaction& tx, const QString& branch) {
    // min() over no rows still gives one row holding null, so isNull is what tells a branch
    // without warehouses from one that has them.
    const QVariant first = tx.Value(QStringLiteral("select min(StorePos_ID) from aStorePos where ComUnit_ID=?"), {branch});
    if (!first.isNull()) return first.toInt();
    tx.Exec(QStringLiteral("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name,StorePos_Abbr) values(?,1,'主仓库','ZCK')"),
            {branch});
    return 1;
}

// The received rows of an out document by its number.  Grouped by that number, the engine walks
// the few entries of the unit's index by it; a plain min() walks the unit's every batch in
// stock-in number order.
QString receivedOf(const char* column) {
    // A column name cannot be bound as a parameter, so it is put into the text; the callers pass
    // literals. With the grouping, a document never received gives no row at all instead of a
    // null.
    return QStringLiteral("select min(%1) from aAuditor where ComUnit_ID=? and HeadOutBase_No=? group by HeadOutBase_No")
        .arg(QLatin1String(column));
}

// The stock-in number already received for this document, empty when none.
QString receivedNo(SqlTransaction& tx, const ReceivingSide& s, const QString& no) {
    return LookupText(tx, receivedOf("InWare_No"), {s.unit, no});
}

// Works out who receives, from whom and into which warehouse. A transfer in unit 01 from warehouse
// 1 to 2 gives unit 01, supplier 1, store 2; a distribution from 01 to branch 02 gives unit 02,
// supplier 01 and a warehouse of the branch. The later steps read these values and need not ask
// again which kind it is.
ReceivingSide sideOf(SqlTransaction& tx, const TSaleDoc& d, const QString& no) {
    ReceivingSide s;
    s.transfer = isTransfer(d);
    if (s.transfer) {
        s.unit = d.unit;
        s.supplier = d.storeID.trimmed();
        s.billType = QStringLiteral("3");
        s.store = StrToIntSafe(d.destStoreID);
        return s;
    }
    s.unit = d.client.trimmed();
    s.supplier = d.unit;
    s.billType = QStringLiteral("4");
    if (d.isNew()) {
        s.store = ensureBranchStore(tx, s.unit);
    } else {
        // Goods added to a saved distribution go to the warehouse its earlier goods went to, even
        // if the branch has since gained one with a lower number.
        const QVariant store = tx.Value(receivedOf("StorePos_ID"), {s.unit, no});
        s.store = store.isNull() ? ensureBranchStore(tx, s.unit) : store.toInt();
    }
    return s;
}

// Fills the stock-in's head from the out document, with the receiver's unit and supplier in place
// of the sender's and the sale's seller as the buyer.
TStockInHead headOf(const TSaleDoc& d, const ReceivingSide& s, const QString& no) {
    TStockInHead h;
    h.unit = s.unit;
    h.billType = s.billType;
    h.inDate = QDate::fromString(d.outDate, Qt::ISODate);
    h.supplier = s.supplier;
    h.invoiceNo = invoiceText(d);
    h.inName = d.outName;
    h.chkMan = d.chkMan;
    h.keepMan = d.keepMan;
    h.accMan = d.accMan;
    h.buyMan = d.coSeller;
    // Zero days together with the out date below make the payable due on the day the goods were
    // sent.
    h.payEndDays = QStringLiteral("0");
    h.shouldPayDate = d.outDate;
    h.amtMode = StrToIntSafe(d.amtMode);
    h.inputMan = CurOperatorName();
    h.entryDate = entryDate();
    h.hour = QTime::currentTime().hour();
    // The link back to the out document: receivedOf searches by this number when the document is
    // saved again.
    h.headOutNo = no;
    return h;
}

// One out row of the document with what its batch says.
struct SentRow {
    QString goods, name;
    double qty = 0, price = 0;
    QString batch, valid, created, face, conclusion, remark;
    // The separator keeps goods and batch apart: goods A1 with batch 2 and goods A with batch 12
    // would otherwise both read A12. receivedRows builds its keys the same way, and the two must
    // change together or nothing received would be recognised.
    QString key() const { return goods + QChar(0x1f) + batch.trimmed(); }
};

// Reads the rows back from aOutMemo in the same transaction, so the sale's own rows must be
// written first. Dates and appearance come from the batch the goods left, and from the out row
// where the batch is gone or has none; the conclusion comes from the batch alone.
QList<SentRow> sentRows(SqlTransaction& tx, const TSaleDoc& d, const QString& no) {
    QSqlQuery q = tx.Exec(QStringLiteral("select o.Material_ID,m.Material_Name,o.PerOut_Num,o.Out_UnitPrice,o.Batch_No,"
                                         "coalesce(b.Valid_Date,o.Valid_Date),coalesce(b.Create_Date,o.Create_Date),"
                                         "coalesce(b.Face_Quali,o.Face_Quali),b.Chk_Conclu,o.Row_Remark from aOutMemo o "
                                         "left join aAuditor b on b.ComUnit_ID=o.ComUnit_ID and b.List_No=o.outList_No and "
                                         "b.InWare_No=o.OutInWare_No left join aMaterial m on m.Material_ID=o.Material_ID "
                                         "where o.ComUnit_ID=? and o.OutBase_No=? order by o.RowNo"),
                          {d.unit, no});
    QList<SentRow> rows;
    while (q.next()) {
        SentRow r;
        r.goods = q.value(0).toString().trimmed();
        r.name = q.value(1).toString().trimmed();
        r.qty = q.value(2).toDouble();
        r.price = q.value(3).toDouble();
        r.batch = q.value(4).toString().trimmed();
        r.valid = q.value(5).toString().trimmed();
        const QDate created = q.value(6).toDate();
        // A year of 1900 or earlier counts as no date, so 1900-01-01 leaves the text empty.
        if (created.isValid() && created.year() > 1900) r.created = created.toString(Qt::ISODate);
        r.face = q.value(7).toString().trimmed();
        r.conclusion = q.value(8).toString().trimmed();
        r.remark = q.value(9).toString();
        rows << r;
    }
    return rows;
}

// One receiving row already written.
struct ReceivedRow {
    int list = 0;
    double qty = 0, given = 0;   // received, and what the receiver has given out of it since
};

// Groups the stock-in's rows by goods and batch. The order by aOrder_ID matters: receiveQuantity
// adds to the first row of a list and takes from the last.
QHash<QString, QList<ReceivedRow>> receivedRows(SqlTransaction& tx, const ReceivingSide& s, const QString& inNo) {
    QHash<QString, QList<ReceivedRow>> rows;
    // With no stock-in yet the result is empty, and every sent row is then treated as newly
    // arriving.
    if (inNo.isEmpty()) return rows;
    QSqlQuery q = tx.Exec(QStringLiteral("select List_No,Material_ID,Batch_No,In_Num,coalesce(Out_Num,0)+coalesce(Back_Num,0) "
                                         "from aAuditor where ComUnit_ID=? and InWare_No=? order by aOrder_ID"),
                          {s.unit, inNo});
    while (q.next())
        rows[q.value(1).toString().trimmed() + QChar(0x1f) + q.value(2).toString().trimmed()].append(
            {q.value(0).toInt(), q.value(3).toDouble(), q.value(4).toDouble()});
    return rows;
}

// The received rows of one goods and batch come to what is now sent: an increase on the
// first, a decrease from the last back, never below what the receiver has given out.
void receiveQuantity(SqlTransaction& tx, const ReceivingSide& s, const TSaleDoc& d, QList<ReceivedRow>& rows, double sent,
                     double price, const QString& name) {
    // Worked example: rows of 10 and 5, with 0 and 2 given out, and 9 now sent. The change is -6;
    // the last row can lose 3 and falls to 2, then the first loses 3 and falls to 7, which makes
    // 9.
    double total = 0;
    for (const ReceivedRow& r : rows) total += r.qty;
    double change = sent - total;
    // The small tolerance keeps rounding in sums of fractions from counting as a change. first()
    // needs a list that is not empty, which holds because receivedRows makes a list only when it
    // appends a row.
    if (change > 1e-9) rows.first().qty += change;
    for (qsizetype i = rows.size() - 1; change < -1e-9 && i >= 0; --i) {
        // A row can lose only what is still there. The inner qMax keeps a row that has given out
        // more than it received from being raised by a negative cut.
        const double cut = qMin(-change, qMax(0.0, rows[i].qty - rows[i].given));
        rows[i].qty -= cut;
        change += cut;
    }
    // What is left is the part that could not be taken back. With one row of 10, 8 given out and 5
    // now sent, 2 are cut and the message names 3. The throw comes before this call has updated
    // anything.
    if (change < -1e-9)
        throw SaleRefused(QStringLiteral("收货方已将") + name + QStringLiteral("出库，不能再减少") + FormatQty(-change) +
                          QStringLiteral("！"));
    // Rows whose quantity stayed the same are written too, since date, price or payment mode may
    // have changed. Goods no longer sent arrive here with quantity and price 0, so their rows
    // remain with zeros and are not deleted.
    for (const ReceivedRow& r : rows)
        tx.RepeatValue(QStringLiteral("update aAuditor set In_Num=?,In_Date=?,Unit_Price=?,UnitPrice_Tax=?,AmtMode_ID=? "
                                      "where ComUnit_ID=? and List_No=?"),
                       {r.qty, d.outDate, price, price, StrToIntSafe(d.amtMode), s.unit, r.list});
}

// The sending price serves as the purchase price and also as the preset retail and wholesale price
// of the new row.
TStockInLine lineOf(const SentRow& r, const ReceivingSide& s) {
    TStockInLine l = StockInBatchLine(r.goods, r.qty, r.price, QString::number(s.store), r.batch, r.valid, r.created);
    l.name = r.name;
    l.preRetail = l.preJob = r.price;
    l.faceQuali = r.face;
    l.chkConclu = r.conclusion;
    l.rowRemark = r.remark;
    return l;
}
}  // namespace

bool HasReceivingSide(const TSaleDoc& d) {
    // A new document is judged by the kind of bill being entered, K for a transfer and D for a
    // distribution. A saved one is judged without that kind, by its bill type and, for type 5, by
    // the client's type.
    if (d.isNew())
        return (d.billType == '2' && d.outBillKind == 'K') || (d.billType == '5' && d.outBillKind == 'D');
    if (d.billType == '2') return true;
    return d.billType == '5' && (d.clientType.trimmed() == QLatin1String("02") || d.clientType.trimmed() == QLatin1String("04"));
}

void EnsureReceivingRecords(SqlTransaction& tx, const TSaleDoc& d) {
    // Saved documents are passed over. The inserts go through the sale's transaction, so they
    // vanish with it if the sale is rolled back.
    if (!d.isNew() || !HasReceivingSide(d)) return;
    if (isTransfer(d)) ensureTransferRecords(tx, d);
    else ensureBranchRecords(tx, d);
}

// Brings the stock-in into line with the document: it finds the stock-in by the out number,
// adjusts goods and batches already received, inserts the others, then sets the audit letter and
// the payable. The out rows must already be written in this transaction, and a SaleRefused from
// receiveQuantity passes through to the caller.
void WriteReceivingSide(SqlTransaction& tx, const TSaleDoc& d, const QString& no) {
    if (!HasReceivingSide(d)) return;
    const ReceivingSide s = sideOf(tx, d, no);
    // A new document's number is new: nothing has been received under it yet.
    QString inNo = d.isNew() ? QString() : receivedNo(tx, s, no);
    // A saved document that never had a receiving side keeps having none.
    if (!d.isNew() && inNo.isEmpty()) return;
    const TStockInHead head = headOf(d, s, no);
    const QList<SentRow> sent = sentRows(tx, d, no);
    QHash<QString, QList<ReceivedRow>> received = receivedRows(tx, s, inNo);
    QHash<QString, double> sentByKey;
    // Quantities are summed per goods and batch because one document may send a batch on several
    // rows. Rows of 3 and 4 must be compared with what was received as 7; taken singly, each would
    // look like a reduction.
    for (const SentRow& r : sent) sentByKey[r.key()] += r.qty;
    QSet<QString> done;
    QList<TStockInLine> arriving;   // goods and batches not received before, in the order sent
    for (const SentRow& r : sent) {
        auto have = received.find(r.key());
        if (have == received.end()) {
            // Rows are not merged here: two sent rows of the same new batch become two stock-in
            // rows, since the received list is not extended on the way.
            arriving << lineOf(r, s);
            continue;
        }
        // The first row of a key has already settled the whole sum, at its own price; later rows
        // of that key are skipped.
        if (done.contains(r.key())) continue;
        done.insert(r.key());
        receiveQuantity(tx, s, d, *have, sentByKey.value(r.key()), r.price, r.name);
    }
    // Goods and batches the document no longer sends.
    for (auto it = received.begin(); it != received.end(); ++it)
        if (!sentByKey.contains(it.key()))
            receiveQuantity(tx, s, d, it.value(), 0, 0, it.key().section(QChar(0x1f), 0, 0));
    // For a new document the number goes in empty, and the one returned is used from here on.
    // Without a number there is nothing to audit or to owe.
    inNo = InsertStockInRows(tx, head, inNo, arriving);
    if (inNo.isEmpty()) return;
    // Comes after the insert so that the letter also reaches rows just added to the transfer.
    if (s.transfer && !d.isNew() && SysPara.NeedAudit.on() && d.auditShown)
        tx.Exec(QStringLiteral("update aAuditor set Audit_State=? where InWare_No=? and ComUnit_ID=?"),
                {QString(SaleAuditLetter(d)), inNo, s.unit});
    // The payable mirrors the sale's receivable, so a sale that writes none leaves none here. The
    // procedure takes the final stock-in number and therefore runs last.
    if (!SaleWritesReceivable(d)) return;
    tx.Exec(QStringLiteral("execute procedure P_AAUDITOR_SUM(?,?,?,?,?,?,?,?,?)"),
            {s.unit, head.inDate, inNo, s.supplier, d.outName, amount(d.shouldAmt), amount(d.realAmt), head.inputMan,
             document_values::day(head.entryDate)});
}

// --- SQL Server

namespace {
// Reads the name at once, while the SQL text is being built: abbr works in the program and cannot
// be applied to a name that only a subquery would find.
QString storeName(const QString& unit, const QString& store) {
    return SqlValue(QStringLiteral("select StorePos_Name from aStorePos where ComUnit_ID=? and StorePos_ID=?"),
                           {unit, StrToIntSafe(store)});
}

// The own unit's name as the text is built (the sending unit is the one logged in).
QString ownName(const TSaleDoc& d) { return d.unit == DBVarObj->CurComUnitID && !DBVarObj->CurComUnitName.isEmpty() ? DBVarObj->CurComUnitName : d.unit; }

// The spaces at both ends let these pieces be strung together without keywords running into each
// other.
QString ifMissing(const QString& exists, const QString& insert) {
    return QStringLiteral(" if not exists(") + exists + QStringLiteral(") ") + insert + ' ';
}

// Builds as text what ensureTransferRecords and ensureBranchRecords do by statements. Values pass
// through q() before they are joined in; the names produced by subqueries are SQL expressions and
// must not be quoted again.
QString ensureMs(const TSaleDoc& d) {
    const QString u = q(d.unit), op = q(CurOperatorName()), day = q(entryDate());
    if (isTransfer(d)) {
        const QString source = q(d.storeID.trimmed()), dest = q(d.destStoreID.trimmed());
        // The full name is looked up when the text runs, and a missing warehouse gives an empty
        // name instead of null.
        const QString sourceName = QStringLiteral("isnull((select StorePos_Name from aStorePos where ComUnit_ID=") + u +
                                   QStringLiteral(" and StorePos_ID=") + source + QStringLiteral("),'')");
        const QString destName = QStringLiteral("isnull((select StorePos_Name from aStorePos where ComUnit_ID=") + u +
                                 QStringLiteral(" and StorePos_ID=") + dest + QStringLiteral("),'')");
        return ifMissing(QStringLiteral("select 1 from cSupplierCom where SupplierCom_ID=") + source + QStringLiteral(" and ComUnit_ID=") + u,
                         QStringLiteral("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,S_Abbr,"
                                        "SupplySelf_ID,Code_Status) select ") +
                             u + ',' + source + ',' + sourceName + QStringLiteral(",'00',") + q(abbr(d.storeName)) +
                             QStringLiteral(",'0101001','使用'")) +
               ifMissing(QStringLiteral("select 1 from aClient where ComUnit_ID=") + u + QStringLiteral(" and Client_ID=") + dest,
                         QStringLiteral("insert into aClient(ComUnit_ID,Client_ID,ClientType_ID,Client_Name,C_Abbr,Input_Date,Input_Man1,"
                                        "Code_Status) select ") +
                             u + ',' + dest + QStringLiteral(",'00',") + destName + ',' + q(abbr(storeName(d.unit, d.destStoreID))) +
                             ',' + day + ',' + op + QStringLiteral(",'使用'"));
    }
    const QString b = q(d.client.trimmed());
    const QString branchName = d.clientName.trimmed().isEmpty() ? d.client.trimmed() : d.clientName.trimmed();
    // The unit's code replaces a missing name, as unitName does for the other database.
    const QString own = QStringLiteral("isnull((select ComUnit_Name from cComUnit where ComUnit_ID=") + u + QStringLiteral("),") + u + ')';
    // The last of these four pieces gives a branch without warehouses its warehouse 1.
    // ReceivingSideMsText later takes the lowest warehouse of the branch, so this text has to run
    // before that one.
    return ifMissing(QStringLiteral("select 1 from cComUnit where ComUnit_ID=") + b,
                     QStringLiteral("insert into cComUnit(ComUnit_ID,ComUnit_Name,ComUnit_Level,Com_Abbr) values(") + b + ',' +
                         q(branchName) + QStringLiteral(",'02',") + q(abbr(branchName)) + ')') +
           ifMissing(QStringLiteral("select 1 from cSupplierCom where SupplierCom_ID=") + u + QStringLiteral(" and ComUnit_ID=") + b,
                     QStringLiteral("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,S_Abbr,"
                                    "SupplySelf_ID,Code_Status) select ") +
                         b + ',' + u + ',' + own + QStringLiteral(",'04',") + q(abbr(ownName(d))) +
                         QStringLiteral(",'0101001','使用'")) +
           ifMissing(QStringLiteral("select 1 from aClient where Client_ID=") + u + QStringLiteral(" and ComUnit_ID=") + b,
                     QStringLiteral("insert into aClient(ComUnit_ID,Client_ID,ClientType_ID,Client_Name,C_Abbr,Input_Date,Input_Man1,"
                                    "Code_Status) select ") +
                         b + ',' + u + QStringLiteral(",'04',") + own + ',' + q(abbr(ownName(d))) + ',' + day + ',' + op +
                         QStringLiteral(",'使用'")) +
           ifMissing(QStringLiteral("select 1 from aStorePos where ComUnit_ID=") + b,
                     QStringLiteral("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name,StorePos_Abbr) values(") + b +
                         QStringLiteral(",1,'主仓库','ZCK')"));
}

QString sameKey(const char* a, const char* b) {
    // A null batch and an empty one count as the same. The two aliases are filled in together, so
    // "o" and "x" compare the out row's goods and batch with those of the stock-in row.
    return QStringLiteral(" and %1.Material_ID=%2.Material_ID and isnull(%1.Batch_No,'')=isnull(%2.Batch_No,'')")
        .arg(QLatin1String(a), QLatin1String(b));
}

// The payable owed to the sender, as the receivable of a sale is kept: the amount due on the
// oldest row, the amount received put back on it when the rows no longer add up to it.
QString payableMs(const TSaleDoc& d, const QString& r, const QString& supplier, const QString& var) {
    // The same three conditions are kept twice, once with the from clause for counts and sums and
    // once for the updates. Both must choose the same rows, or the sums would be checked against
    // other rows than those changed.
    const QString rows = QStringLiteral(" from aSupplierPay where ComUnit_ID=") + r + QStringLiteral(" and InListNo=") + var +
                         QStringLiteral(" and PayType_ID=1");
    const QString where = QStringLiteral(" where ComUnit_ID=") + r + QStringLiteral(" and InListNo=") + var + QStringLiteral(" and PayType_ID=1");
    const QString first = where + QStringLiteral(" and ListNo=(select min(ListNo)") + rows + ')';
    const QString due = q(document_values::num(amount(d.shouldAmt))), real = q(document_values::num(amount(d.realAmt)));
    // With AccDefAmt on, only the amounts due are brought up to date: the amount received and the
    // supplier stay as they are, and no payable row is added where none exists.
    const bool accDef = SysPara.AccDefAmt.on();
    QString t = QStringLiteral(" update aAuditor set Should_Amt=") + due + (accDef ? QString() : QStringLiteral(",Real_Amt=") + real) +
                QStringLiteral(" where ComUnit_ID=") + r + QStringLiteral(" and InWare_No=") + var + QStringLiteral(" and aOrder_ID=1");
    // With several rows all are cleared before the oldest takes the whole amount: 60 and 40 with
    // 90 now due become 90 and 0. The begin opened here is closed by the end on either path below.
    t += QStringLiteral(" if (select count(*)") + rows + QStringLiteral(")<>0 begin if (select count(*)") + rows +
         QStringLiteral(")>1 update aSupplierPay set sPay_Amt=0") + where + QStringLiteral(" update aSupplierPay set sPay_Amt=") + due + first;
    if (accDef) return t + QStringLiteral(" end ");
    // The received amounts are left as divided while their sum is right. Rows of 30 and 20 stay
    // for a received amount of 50; for 70 they become 70 and 0.
    t += QStringLiteral(" update aSupplierPay set Supplier_Com=") + supplier + where + QStringLiteral(" if (select isnull(sum(pReal_Amt),0)") +
         rows + QStringLiteral(")<>") + real + QStringLiteral(" begin update aSupplierPay set pReal_Amt=0") + where +
         QStringLiteral(" update aSupplierPay set pReal_Amt=") + real + first + QStringLiteral(" end end else begin ");
    // The new number is one above the unit's highest, or 1 for the first. The lock hints hold that
    // range until the transaction ends, so two sessions cannot take the same number.
    t += QStringLiteral("select @List_No3=isnull(max(ListNo),0)+1 from aSupplierPay with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") + r +
         QStringLiteral(" insert into aSupplierPay(ComUnit_ID,ListNo,Supplier_Com,CheQue_No,sPay_Date,sPay_Amt,SupRemark,PayType_ID,"
                        "HandleMan,pReal_Amt,Input_Man,Input_Date,InListNo) values(") +
         r + QStringLiteral(",@List_No3,") + supplier + ',' + q(invoiceText(d)) + ',' + q(d.outDate) + ',' + due + ',' + q(d.remark) +
         QStringLiteral(",1,") + q(d.outName) + ',' + real + ',' + q(CurOperatorName()) + ',' + q(entryDate()) + ',' + var +
         QStringLiteral(") end ");
    return t;
}

// The receiving rows brought to the rows sent: each goods and batch's quantity on its first
// row, new goods and batches as new rows, one per batch they left; then the payable.
QString receiveMs(const TSaleDoc& d, const QString& r, const QString& supplier, const QString& billType, const QString& var) {
    // r, supplier and billType arrive as finished SQL text and var is the name of the variable
    // holding the stock-in number. @NewNo must already hold the out document's number in the
    // surrounding batch.
    const QString u = q(d.unit);
    // x is the stock-in row of the update this is placed in, so the sum is worked out anew for
    // each row.
    const QString sent = QStringLiteral("(select sum(o.PerOut_Num) from aOutMemo o where o.ComUnit_ID=") + u +
                         QStringLiteral(" and o.OutBase_No=@NewNo") + sameKey("o", "x") + ')';
    const QString price = QStringLiteral("(select max(o.Out_UnitPrice) from aOutMemo o where o.ComUnit_ID=") + u +
                          QStringLiteral(" and o.OutBase_No=@NewNo") + sameKey("o", "x") + ')';
    const QString amt = QString::number(StrToIntSafe(d.amtMode));
    // The first row of each goods and batch takes the full sum and its other rows 0: rows of 4 and
    // 6 with 12 now sent become 12 and 0. Goods no longer sent have a null sum, which becomes 0,
    // and keep their old price.
    QString t = QStringLiteral(" update x set In_Num=isnull(") + sent + QStringLiteral(",0)*case when x.aOrder_ID=(select min(y.aOrder_ID) "
                                                                                  "from aAuditor y where y.ComUnit_ID=x.ComUnit_ID and "
                                                                                  "y.InWare_No=x.InWare_No") +
                sameKey("y", "x") + QStringLiteral(") then 1 else 0 end,In_Date=") + q(d.outDate) + QStringLiteral(",Unit_Price=isnull(") +
                price + QStringLiteral(",x.Unit_Price),AmtMode_ID=") + amt + QStringLiteral(" from aAuditor x where x.ComUnit_ID=") + r +
                QStringLiteral(" and x.InWare_No=") + var;
    // The check looks at the quantities just written, so it has to follow the update. The rollback
    // undoes the whole transaction, and the return keeps the rest of the batch from running
    // outside it.
    t += QStringLiteral(" if exists(select 1 from aAuditor where ComUnit_ID=") + r + QStringLiteral(" and InWare_No=") + var +
         QStringLiteral(" and In_Num<isnull(Out_Num,0)+isnull(Back_Num,0)) begin rollback tran raiserror(N'收货方已出库的数量不能再减少！',16,1) "
                        "return end");
    // The highest list number of the unit is read under a lock held to the end of the transaction,
    // while the row order counts within this one stock-in. Both fall back to 0, so numbering
    // starts at 1.
    t += QStringLiteral(" select @List_NoI=isnull(max(List_No),0) from aAuditor with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") + r +
         QStringLiteral(" select @RowNoI=isnull(max(aOrder_ID),0) from aAuditor where ComUnit_ID=") + r + QStringLiteral(" and InWare_No=") + var;
    // The same running number is added to both maxima. With list number 120 and row 3 as the
    // highest, two new rows become 121 with 4 and 122 with 5, in the order sent.
    const QString order = QStringLiteral("row_number() over(order by o.RowNo)");
    // The select list must match the column list position by position. Only goods and batches with
    // no row in this stock-in are taken, and two out rows of one new batch both come in, because
    // the condition sees the table as it was before the insert. The amounts start at 0 and are set
    // by payableMs.
    t += QStringLiteral(" insert into aAuditor(ComUnit_ID,List_No,In_Date,Material_ID,Invoice_No,aOrder_ID,InWare_No,In_Num,Unit_Price,"
                        "Tax_Rate,UnitPrice_Tax,sPay_EndDays,ShouldPay_Date,ChangePrice_No,Supplier_Com,Out_Num,InRemark,Input_Man,In_Name,"
                        "StorePos_ID,Should_Amt,Real_Amt,Batch_No,Valid_Date,Input_Date,Input_Time,AmtMode_ID,Out_Date,HeadOutBase_No,"
                        "Create_Date,Face_Quali,Chk_Conclu,Row_Remark,Chk_Man,Keep_Man,Acc_Man,iBillType_ID,Audit_State,Indent_No,"
                        "Receipt_No,Pre_RetailPrice,Pre_JobPrice,Back_Num,Buy_Man) select ") +
         r + QStringLiteral(",@List_NoI+") + order + ',' + q(d.outDate) + QStringLiteral(",o.Material_ID,") + q(invoiceText(d)) +
         QStringLiteral(",@RowNoI+") + order + ',' + var + QStringLiteral(",o.PerOut_Num,o.Out_UnitPrice,0,o.Out_UnitPrice,0,") +
         q(d.outDate) + QStringLiteral(",'',") + supplier + QStringLiteral(",0,'',") + q(CurOperatorName()) + ',' + q(d.outName) +
         QStringLiteral(",@StoreI,0,0,o.Batch_No,isnull(b.Valid_Date,o.Valid_Date),") + q(entryDate()) + ',' +
         QString::number(QTime::currentTime().hour()) + ',' + amt +
         QStringLiteral(",'1900-01-01',@NewNo,isnull(b.Create_Date,o.Create_Date),isnull(b.Face_Quali,o.Face_Quali),b.Chk_Conclu,"
                        "o.Row_Remark,") +
         q(d.chkMan) + ',' + q(d.keepMan) + ',' + q(d.accMan) + ',' + billType +
         QStringLiteral(",'I','','',o.Out_UnitPrice,o.Out_UnitPrice,0,") + q(d.coSeller) +
         QStringLiteral(" from aOutMemo o left join aAuditor b on b.ComUnit_ID=o.ComUnit_ID and b.List_No=o.outList_No and "
                        "b.InWare_No=o.OutInWare_No where o.ComUnit_ID=") +
         u + QStringLiteral(" and o.OutBase_No=@NewNo and not exists(select 1 from aAuditor x where x.ComUnit_ID=") + r +
         QStringLiteral(" and x.InWare_No=") + var + sameKey("x", "o") + QStringLiteral(") ");
    // Placed after the insert so the letter covers the new rows too; new documents keep the 'I'
    // the insert gave them.
    if (isTransfer(d) && !d.isNew() && SysPara.NeedAudit.on() && d.auditShown)
        t += QStringLiteral(" update aAuditor set Audit_State='") + SaleAuditLetter(d) + QStringLiteral("' where InWare_No=") + var +
             QStringLiteral(" and ComUnit_ID=") + r;
    if (SaleWritesReceivable(d)) t += payableMs(d, r, supplier, var);
    return t;
}
}  // namespace

// Empty for a saved document or one without a receiving side, so the caller can append it without
// a test of its own.
QString ReceivingRecordsMsText(const TSaleDoc& d) { return d.isNew() && HasReceivingSide(d) ? ensureMs(d) : QString(); }

QString ReceivingSideMsText(const TSaleDoc& d) {
    if (!HasReceivingSide(d)) return QString();
    const bool transfer = isTransfer(d);
    const QString r = q(transfer ? d.unit : d.client.trimmed());
    const QString supplier = q(transfer ? d.storeID.trimmed() : d.unit);
    const QString billType = transfer ? QStringLiteral("3") : QStringLiteral("4");
    // Declared once for all the pieces that follow; receiveMs uses the first three and payableMs
    // the last. A second copy of this text in one batch would declare them twice.
    QString t = QStringLiteral(" declare @StoreI int,@RowNoI int,@List_NoI int,@List_No3 int ");
    if (d.isNew()) {
        t += transfer ? QStringLiteral(" select @StoreI=") + q(d.destStoreID.trimmed())
                      : QStringLiteral(" select @StoreI=min(StorePos_ID) from aStorePos where ComUnit_ID=") + r;
        // The number is drawn in the receiver's unit, for the date the goods went out, and has to
        // end up in @NewNoI, which receiveMs reads. The replacement drops the piece that would
        // return it to the client as a result set; it matches that exact wording, spaces included.
        QString number = DBVarObj->NewInWareNoISql(transfer ? d.unit : d.client.trimmed(), QDate::fromString(d.outDate, Qt::ISODate));
        number.replace(QStringLiteral(" select @NewNoI "), QStringLiteral(" "));
        return t + number + receiveMs(d, r, supplier, billType, QStringLiteral("@NewNoI"));
    }
    // A document that was never received gives '' here and skips the whole block. The warehouse
    // comes from the rows already received, so goods added later join them there.
    t += QStringLiteral(" declare @InWare_No varchar(15) select @InWare_No=isnull(min(InWare_No),'') from aAuditor where ComUnit_ID=") + r +
         QStringLiteral(" and HeadOutBase_No=@NewNo select @StoreI=min(StorePos_ID) from aAuditor where ComUnit_ID=") + r +
         QStringLiteral(" and InWare_No=@InWare_No if (@InWare_No<>'') begin ");
    return t + receiveMs(d, r, supplier, billType, QStringLiteral("@InWare_No")) + QStringLiteral(" end ");
}
