// Stock-in saves: a new document and a saved one changed (modify, special items, price
// adjustment, audit), each in one transaction; and their SQL Server batches.
#include "purchase/stock_in_save.h"

#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "common/document_values.h"
#include "goods/stock_out.h"
#include "purchase/paper_stock_in.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace {
// The supplier code for which SupplierPaySql writes no payables.
const QString kOpeningSupplier = QStringLiteral("qch001");

using namespace document_values;
// A number as a quoted literal for the SQL Server texts.
QString qn(double x) { return q(num(x)); }

// Only a row whose price the adjustment changes keeps its price before and the mark: a row
// saved as it was stays unmarked, and so does not lock the document's supplier later.
bool marksAdjusted(const TStockInHead& h, const TStockInLine& l) {
    // The tolerance keeps a difference from floating-point rounding from counting as an
    // adjustment: 12.5 to 12.6 is marked, 12.5 to 12.5 is not.
    return h.priceAdjust && std::fabs(l.price - l.oldPrice) > 1e-9;
}

// Only empty values of the goods card are filled: a card keeps what it has.  One statement a
// row, prepared once on the connection: a document of hundreds of rows runs it as often.
const QString kGoodsDefaults = QStringLiteral(
    "EXECUTE BLOCK (P DOUBLE PRECISION = ?, M INTEGER = ?, G VARCHAR(15) = ?) AS BEGIN "
    "IF (P > 0) THEN UPDATE aMaterial SET Cost_Price = IIF(COALESCE(Cost_Price, 0) = 0, :P, Cost_Price), "
    "First_Price = IIF(COALESCE(First_Price, 0) = 0, :P, First_Price), "
    "Lowest_Amt = IIF(COALESCE(Lowest_Amt, 0) = 0, :P, Lowest_Amt) "
    "WHERE Material_ID = :G AND (COALESCE(Cost_Price, 0) = 0 OR COALESCE(First_Price, 0) = 0 OR COALESCE(Lowest_Amt, 0) = 0); "
    "IF (M > 0) THEN UPDATE aMaterial SET Valid_Year = :M WHERE Material_ID = :G AND COALESCE(Valid_Year, 0) = 0; END");

// Rows with neither a price nor a shelf life have nothing to offer the card and cost no statement.
// With the same goods on two rows, the first one fills the empty values and the second finds them
// set.
void goodsDefaults(SqlTransaction& tx, const QList<TStockInLine>& lines) {
    for (const TStockInLine& l : lines)
        if (l.price > 0 || l.validMonths > 0) tx.RepeatValue(kGoodsDefaults, {l.price, l.validMonths, l.goods});
}

}  // namespace

namespace {
using namespace document_values;
// A document's own rows start unaudited; the audit of a modify save is written by its update.
QString insertRow(SqlTransaction& tx, const TStockInHead& h, const QString& no, const TStockInLine& l) {
    // Works on a copy, so the caller's head keeps the audit data that the update of a modify save
    // still has to write.
    TStockInHead unaudited = h;
    unaudited.auditState = QLatin1Char('I');
    unaudited.auditMan.clear();
    unaudited.auditDate.clear();
    return InsertStockInRow(tx, unaudited, no, l);
}

// Sums what the goods' batches in one warehouse still hold: rows of 10 in with 3 out and 5 in with
// 5 out give 7. When stock-ins need an audit, rows in state 'V' alone count. The batch number
// narrows the sum only while batches are shown, as the operator could not tell them apart
// otherwise.
double remaining(SqlTransaction& tx, const TStockInHead& h, const TStockInLine& l) {
    QString sql = QStringLiteral("select coalesce(sum(In_Num-Out_Num),0) from aAuditor where ComUnit_ID=? and Material_ID=? "
                                 "and StorePos_ID=? and (?<>'Y' or Audit_State='V')");
    QVariantList v{h.unit, l.goods, l.storeID.toInt(), h.needInAudit ? QStringLiteral("Y") : QStringLiteral("N")};
    if (h.batchShown) {
        sql += QStringLiteral(" and Batch_No=?");
        v << l.batchNo;
    }
    return tx.Value(sql, v).toDouble();
}

// Builds the refusal with the goods' name and the quantity left at this moment, and leaves by
// throwing. Goods without a card are named by their code. The increase flag selects the wording:
// the additional quantity for a saved return that grows, the whole row's quantity for a new one.
[[noreturn]] void refuseReturn(SqlTransaction& tx, const TStockInHead& h, const TStockInLine& l, double qty, bool increase) {
    QSqlQuery m = tx.Exec(QStringLiteral("select Material_Name, Material_Pattern from aMaterial where Material_ID=?"), {l.goods});
    const QString name = m.next() ? m.value(0).toString().trimmed() + m.value(1).toString().trimmed() : l.goods;
    const QString left = FormatQty(CheckNumText(num(remaining(tx, h, l))));
    if (h.batchShown)
        throw StockInRefused(name + QStringLiteral(",批号(") + l.batchNo.trimmed() + QStringLiteral(")，剩余数量") + left +
                             QStringLiteral("，不能退") + FormatQty(std::fabs(l.num)));
    throw StockInRefused(name + QStringLiteral("剩余数量") + left +
                         (increase ? QStringLiteral("，不能再退") + FormatQty(qty)
                                   : QStringLiteral("，不能退") + FormatQty(std::fabs(l.num))));
}

// A return takes its quantity back from the goods' batches, which are locked by the booking;
// when they no longer hold it the save is refused in the words the checks before it use.
// qty > 0 books (the return grows), qty < 0 takes a booking back.
void bookReturn(SqlTransaction& tx, const TStockInHead& h, const TStockInLine& l, double qty, bool increase) {
    // A saved return row whose quantity did not change comes here with 0 and needs neither lock
    // nor booking.
    if (qty == 0) return;
    // Taking a booking back cannot exceed the stock, and permitOut lifts the limit; in both cases
    // the check and its locks are skipped.
    if (qty > 0 && !h.permitOut) {
        // The batches are locked before what they hold is measured: another station may be
        // returning from them too, and waits here until this save ends.
        QString sql = QStringLiteral("select List_No from aAuditor where ComUnit_ID=? and Material_ID=? and StorePos_ID=? "
                                     "and In_Num>0");
        QVariantList v{h.unit, l.goods, l.storeID.toInt()};
        if (h.batchShown) {
            sql += QStringLiteral(" and Batch_No=?");
            v << l.batchNo;
        }
        QSqlQuery locked = tx.Exec(sql + QStringLiteral(" with lock"), v);
        // The empty loop matters: Firebird locks the rows of a "with lock" select as they are
        // fetched, so stopping early would leave the remaining batches unlocked.
        while (locked.next()) {
        }
        // With 3 left, a return of 3 passes and 4 is refused. The small allowance lets an exact
        // match through despite rounding in the sum.
        if (qty > remaining(tx, h, l) + 1e-9) refuseReturn(tx, h, l, qty, increase);
    }
    try {
        // The procedure does its booking when its result is read; the value itself is not needed.
        tx.Value(QStringLiteral("select LEFT_NUM from P_BACK_NUM_U(?,?,?,?,?)"),
                 {h.unit, l.goods, l.storeID.toInt(), l.batchNo, qty});
    } catch (const SqlError& e) {
        // A stock refusal of a booking is turned into the operator's message. Other errors, and
        // those met while giving quantity back, go on unchanged to the caller.
        if (qty < 0 || StockOutRefusal(e).isEmpty()) throw;
        refuseReturn(tx, h, l, qty, increase);
    }
}

// Runs after the rows are written, as it works on the document as a whole. The number is passed
// separately because a new document's head does not carry it.
void totals(SqlTransaction& tx, const TStockInHead& h, const QString& no) {
    tx.Exec(QStringLiteral("execute procedure P_AAUDITOR_SUM(?,?,?,?,?,?,?,?,?)"),
            {h.unit, h.inDate, no, h.supplier, h.inName, h.should, h.real, h.inputMan, day(h.entryDate)});
}

// The concise mode's typed supplier and goods become records inside the document's save.
void resolveTyped(SqlTransaction& tx, TStockInHead& h, QList<TStockInLine>& lines) {
    if (!h.typedSupplier.trimmed().isEmpty()) h.supplier = SupplierByName(tx, h.unit, h.typedSupplier.trimmed());
    for (TStockInLine& l : lines)
        if (l.isTyped) l.goods = GoodsOfTypedRow(tx, l.typed);
}

// The order or receipt the document was taken from; null when none.
const PaperKind* paperOf(const TStockInHead& h) {
    // When both numbers are filled the order wins; paperNo applies the same precedence, so kind
    // and number belong together.
    if (!h.orderNo.trimmed().isEmpty()) return &kOrderPaper;
    if (!h.receiptNo.trimmed().isEmpty()) return &kReceiptPaper;
    return nullptr;
}
QString paperNo(const TStockInHead& h) { return h.orderNo.trimmed().isEmpty() ? h.receiptNo.trimmed() : h.orderNo.trimmed(); }

// What the document's rows take from their paper rows: all of it (a new document, or one
// audited as passed now), else what changed since the rows were loaded.
double takenBy(const TStockInLine& l, bool whole) { return whole ? l.num : l.num - l.oldNum; }

// The rows of the linked order or receipt receive what the document's rows take, each its own
// row; the paper's state follows, and a paper that holds nothing received any more loses its
// link on this document.
void paperReceived(SqlTransaction& tx, const TStockInHead& h, const QString& no, const QList<TStockInLine>& lines, bool whole) {
    const PaperKind* kind = paperOf(h);
    if (!kind) return;
    const QString paper = paperNo(h);
    try {
        // A row saved with 10 and now changed to 7 takes -3 and so lowers the paper row's received
        // quantity. Rows without a paper row, or with nothing new to take, are passed over.
        for (const TStockInLine& l : lines)
            if (!l.paperListNo.isEmpty() && takenBy(l, whole) != 0)
                RaisePaperRow(tx, *kind, h.unit, paper, l.paperListNo, takenBy(l, whole));
    } catch (const OrderRefused& e) {
        // Callers of the save expect StockInRefused, so the paper's own refusal is passed on under
        // that type with its message.
        throw StockInRefused(e.message);
    }
    // The state is worked out after the quantities above have been raised.
    tx.Exec(QStringLiteral("execute procedure ") + kind->stateProcedure + QStringLiteral("('I',?,?,0)"), {h.unit, paper});
    const QString received = QStringLiteral("select coalesce(sum(InI_Num),0) from ") + kind->table +
                             QStringLiteral(" where ComUnit_ID=? and ") + kind->numberColumn + QStringLiteral("=?");
    // For example, a bill of 5 that was the paper's only receipt and is changed to 0 brings the
    // sum to 0 and gives up its link.
    if (tx.Value(received, {h.unit, paper}).toDouble() == 0)
        tx.Exec(QStringLiteral("update aAuditor set ") + kind->numberColumn + QStringLiteral("='' where ComUnit_ID=? and InWare_No=?"),
                {h.unit, no});
}

// The SQL Server text for what paperReceived does, with the same choice of rows. It refers to
// @NewNo, which the surrounding batch must have set.
QString paperReceivedMs(const TStockInHead& h, const QList<TStockInLine>& lines, bool whole) {
    const PaperKind* kind = paperOf(h);
    if (!kind) return QString();
    QString t;
    for (const TStockInLine& l : lines)
        if (!l.paperListNo.isEmpty() && takenBy(l, whole) != 0) t += RaisePaperRowMs(*kind, h.unit, l.paperListNo, takenBy(l, whole));
    const QString paper = q(paperNo(h)), u = q(h.unit);
    return t + PaperStateRuleMs(*kind, h.unit, paper) + QStringLiteral(" if (select sum(InI_Num) from ") + kind->table +
           QStringLiteral(" where ComUnit_ID=") + u + QStringLiteral(" and ") + kind->numberColumn + '=' + paper +
           QStringLiteral(")=0 update aAuditor set ") + kind->numberColumn + QStringLiteral("='' where ComUnit_ID=") + u +
           QStringLiteral(" and InWare_No=@NewNo ");
}

// The log is written in the save's own transaction, so a save that is rolled back leaves no entry.
// The lines travel to WriteOpLog through the shared MVars->LogList.
void writeLog(SqlTransaction& tx, const TStockInHead& h) {
    if (h.logLines.isEmpty()) return;
    MVars->LogList = h.logLines;
    DBVarObj->WriteOpLog(tx, QStringLiteral("入库单号:") + h.no);
}
}  // namespace

// Shelf life in whole months, fractions dropped. The two dates come in different formats:
// 2024-01-01 and 20260101 are 731 days apart, and 731 / 30.4375 gives 24. An unreadable date, or a
// production year up to 1900, gives 0. An expiry before production gives 0 or less, which
// goodsDefaults ignores.
int ValidMonths(const QString& createDate, const QString& validDate) {
    const QDate from = QDate::fromString(createDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    const QDate to = QDate::fromString(validDate.trimmed(), QStringLiteral("yyyyMMdd"));
    if (!from.isValid() || !to.isValid() || from.year() <= 1900) return 0;
    return int(from.daysTo(to) / 30.4375);
}

// Saves a new document in one transaction and returns its number. RunSave may run the body again,
// so all that it changes is set up afresh inside it.
QString SaveNewStockIn(QSqlDatabase db, const TStockInHead& typedHead, const QList<TStockInLine>& typedLines) {
    QString no;
    RunSave(db, [&](SqlTransaction& tx) {
        no.clear();   // a run again after another station's change numbers the document afresh
        // Copies are filled in, not the caller's data: IDs created for typed names in a run that
        // was rolled back must not be carried into the next one.
        TStockInHead head = typedHead;
        QList<TStockInLine> lines = typedLines;
        // Has to come first, because the goods card updates and the inserted rows need the goods
        // and supplier IDs found here.
        resolveTyped(tx, head, lines);
        goodsDefaults(tx, lines);
        no = WriteNewStockIn(tx, head, lines);
        // A document that waits for its audit takes nothing from its paper yet.
        if (!head.needInAudit) paperReceived(tx, head, no, lines, true);
    });
    return no;
}

// Writes the rows and totals inside the caller's transaction and returns the number. The first
// insertRow receives an empty number and returns the one assigned; the later rows are passed that
// number and join the same document.
QString WriteNewStockIn(SqlTransaction& tx, const TStockInHead& head, const QList<TStockInLine>& lines) {
    QString no;
    for (const TStockInLine& l : lines) {
        // billType "2" is a return. Its quantity is booked before the row is inserted, so that the
        // row itself is not yet part of the stock that remaining() sums.
        if (head.billType == QLatin1String("2")) bookReturn(tx, head, l, std::fabs(l.num), false);
        no = insertRow(tx, head, no, l);
    }
    // Also reached with an empty list of lines. Throwing here keeps a document without a number
    // from being committed.
    if (no.isEmpty()) throw SqlError(QStringLiteral("P_AAUDITOR_I"), QStringLiteral("执行失败！返回单据号为空"));
    totals(tx, head, no);
    return no;
}

namespace {
// A saved row as it stands before the change: what it issued, and what the sales rows that
// took from it carry of it.
struct SavedRow {
    // The stored Out_Num, the lower limit for the row's new quantity.
    double issued = 0;
    double price = 0;
    // Kept trimmed, so that padding in the stored columns does not look like a change.
    QString batchNo, validDate, faceQuali, supplier;
    QDate createDate;
};

// The 28 question marks must keep the order of the value list in SaveModifiedStockIn. Material_ID
// is not among the columns, so a saved row keeps its goods.
const QString kUpdateSavedRow = QStringLiteral(
    "update aAuditor set In_Date=?,Invoice_No=?,In_Num=?,Unit_Price=?,Pre_RetailPrice=?,Pre_JobPrice=?,"
    "Batch_No=?,Valid_Date=?,Create_Date=?,Face_Quali=?,Chk_Conclu=?,Row_Remark=?,Tax_Rate=?,UnitPrice_Tax=?,"
    "sPay_EndDays=?,ShouldPay_Date=?,ChangePrice_No='',Supplier_Com=?,In_Name=?,Chk_Man=?,Keep_Man=?,Acc_Man=?,"
    "Buy_Man=?,StorePos_ID=?,AmtMode_ID=?,InRemark=?,Audit_Man=?,Audit_Date=?,Audit_State=?");
const QString kSavedRowKey = QStringLiteral(" where List_No=? and InWare_No=? and ComUnit_ID=?");
// Goes between the columns and the key, hence the leading comma; its two values go in at the same
// place.
const QString kPriceAdjusted = QStringLiteral(",OldIn_Price=?,Head_No=?");
// Finds the sales rows by the batch they took from: document number, row number and goods.
const QString kRewriteSales = QStringLiteral(
    "update aOutMemo set Unit_Price=?,Batch_No=?,Valid_Date=?,Create_Date=?,Face_Quali=?,Supplier_Com=? "
    "where ComUnit_ID=? and outList_No=? and OutInWare_No=? and Material_ID=?");
}  // namespace

// Changes a saved document in one transaction: it claims the version, resolves typed names, locks
// and reads the stored rows, writes row by row, then does totals, paper, log and version stamp. An
// exception at any step undoes the whole change, including stock already booked.
void SaveModifiedStockIn(QSqlDatabase db, const TStockInHead& typedHead, const QList<TStockInLine>& typedLines) {
    const bool isReturn = typedHead.billType == QLatin1String("2");
    // A negative loadedVersion switches off both the claim and the stamp.
    const bool versioned = typedHead.loadedVersion >= 0;
    RunSave(db, [&](SqlTransaction& tx) {
        // The claim stands before any write, so a document changed at another station since it was
        // loaded is refused at once.
        if (versioned && !ClaimDocumentVersion(tx, kStockInStamp, typedHead.unit, typedHead.no, typedHead.loadedVersion))
            throw StockInRefused(kDocumentChangedElsewhere);
        TStockInHead head = typedHead;
        QList<TStockInLine> lines = typedLines;
        resolveTyped(tx, head, lines);
        goodsDefaults(tx, lines);
        // Must be read before the loop, whose updates overwrite Audit_State. The row with
        // aOrder_ID 1 stands for the document.
        const bool passedBefore =
            tx.Value(QStringLiteral("select Audit_State from aAuditor where ComUnit_ID=? and InWare_No=? and aOrder_ID=1"),
                     {head.unit, head.no})
                .toString()
                .trimmed() == QLatin1String("V");
        // The document's rows are locked and read once: a sale may be taking from a batch whose
        // quantity is lowered here, and what the sales rows carry is compared with the change.
        QHash<int, SavedRow> saved;
        QSqlQuery rows = tx.Exec(QStringLiteral("select List_No, Out_Num, Unit_Price, Batch_No, Valid_Date, Create_Date, "
                                                "Face_Quali, Supplier_Com from aAuditor where ComUnit_ID=? and InWare_No=? "
                                                "with lock"),
                                 {head.unit, head.no});
        // The columns are not in the order of the struct: Create_Date is column 5 but the last
        // member.
        while (rows.next())
            saved.insert(rows.value(0).toInt(),
                         SavedRow{rows.value(1).toDouble(), rows.value(2).toDouble(), rows.value(3).toString().trimmed(),
                                  rows.value(4).toString().trimmed(), rows.value(6).toString().trimmed(),
                                  rows.value(7).toString().trimmed(), rows.value(5).toDate()});
        for (const TStockInLine& l : lines) {
            // A row without a List_No was added since the document was loaded and is inserted
            // instead of updated.
            if (l.listNo.isEmpty()) {
                if (isReturn) bookReturn(tx, head, l, std::fabs(l.num), false);
                insertRow(tx, head, head.no, l);
                continue;
            }
            const int listNo = l.listNo.toInt();
            const auto was = saved.constFind(listNo);
            if (isReturn) {
                // Return quantities are negative. From -5 to -8 the difference is 3, so three more
                // are taken from the batches; from -8 to -5 it is -3, and three go back.
                bookReturn(tx, head, l, l.oldNum - l.num, true);
            } else if (!head.permitOut && l.num != l.oldNum && was != saved.cend() && was->issued > l.num + 1e-9) {
                // With 6 issued, lowering 10 to 5 is refused and lowering it to 6 passes. An
                // unchanged quantity is not checked, so other fields of a row that already stands
                // below its issues can still be saved.
                QSqlQuery m = tx.Exec(QStringLiteral("select Material_Name, Material_Pattern from aMaterial where Material_ID=?"),
                                      {l.goods});
                const QString name = m.next() ? m.value(0).toString().trimmed() + m.value(1).toString().trimmed() : l.goods;
                throw StockInRefused(name + QStringLiteral("的入库数量 ") + FormatQty(l.num) +
                                     QStringLiteral(" 小于已出库数量 ") + FormatQty(was->issued) +
                                     QStringLiteral(" ，会产生负库存,请修改数量后再保存！"));
            }
            // A row not found among those read counts as changed, so its sales rows are rewritten.
            // Supplier and production date are compared too, because the sales rows carry them.
            const bool carriedChanged = was == saved.cend() || was->price != l.price || was->batchNo != l.batchNo ||
                                        was->validDate != l.validDate || was->createDate != day(l.createDate).toDate() ||
                                        was->faceQuali != l.faceQuali.trimmed() || was->supplier != head.supplier;
            // Follows the placeholders of kUpdateSavedRow one by one; a column added there needs
            // its value at the same position here.
            QVariantList v{head.inDate, head.invoiceNo, l.num, l.price, l.preRetail, l.preJob, l.batchNo, l.validDate,
                           day(l.createDate), l.faceQuali, l.chkConclu, l.rowRemark, l.taxRate,
                           TaxedPrice(l.price, l.taxRate), head.payEndDays.toInt(), day(head.shouldPayDate), head.supplier,
                           head.inName, head.chkMan, head.keepMan, head.accMan, head.buyMan, l.storeID.toInt(),
                           head.amtMode, head.remark, head.auditMan, day(head.auditDate), QString(head.auditState)};
            const bool adjusted = marksAdjusted(head, l);
            // The two extra values follow the 28 and precede the key, just as their text does.
            // Appending them after the key would bind them to the wrong columns.
            if (adjusted) v << l.oldPrice << QStringLiteral("TJ") + head.no;
            tx.RepeatValue(kUpdateSavedRow + (adjusted ? kPriceAdjusted : QString()) + kSavedRowKey,
                           v << listNo << head.no << head.unit);
            // The sales rows that took from the batch take its price as their cost, and its batch
            // data; a batch whose carried values stayed leaves them as they are.
            if (carriedChanged)
                tx.RepeatValue(kRewriteSales, {l.price, l.batchNo, l.validDate, day(l.createDate), l.faceQuali, head.supplier,
                                               head.unit, listNo, head.no, l.goods});
        }
        // Needs all rows in their final state, so it follows the loop.
        totals(tx, head, head.no);
        // Without an audit the paper gets the difference from the loaded quantities. With one, it
        // gets the full quantities in the save that first passes the document; a document that had
        // already passed does not add them again.
        if (!head.needInAudit) paperReceived(tx, head, head.no, lines, false);
        else if (head.auditState == QLatin1Char('V') && !passedBefore) paperReceived(tx, head, head.no, lines, true);
        writeLog(tx, head);
        // The stamp is part of the same transaction, so the version moves on together with the
        // change or not at all.
        if (versioned) StampDocumentVersion(tx, kStockInStamp, head.unit, head.no, head.loadedVersion);
    });
}

// --- SQL Server batches

namespace {
// Text that inserts one row. The caller's batch must have declared @RowNo and @List_No and set
// @NewNo. The 44 values have to match the column list at the end in number and order.
QString rowInsertSql(const TStockInHead& h, const TStockInLine& l, const QString& rowShould, const QString& rowReal) {
    const QString u = q(h.unit);
    QStringList values{u,
                       QStringLiteral("@List_No"),
                       q(ymd(h.inDate)),
                       q(l.goods),
                       q(h.invoiceNo),
                       QStringLiteral("@RowNo"),
                       QStringLiteral("@NewNo"),
                       qn(l.num),
                       qn(l.price),
                       qn(l.taxRate),
                       qn(TaxedPrice(l.price, l.taxRate)),
                       q(h.payEndDays),
                       q(h.shouldPayDate),
                       q(QString()),
                       q(h.supplier),
                       QStringLiteral("0"),
                       q(h.remark),
                       q(h.inputMan),
                       q(h.inName),
                       q(l.storeID),
                       rowShould,
                       rowReal,
                       q(l.batchNo),
                       q(l.validDate),
                       q(h.entryDate),
                       q(QString::number(h.hour)),
                       q(QString::number(h.amtMode)),
                       q(QString()),
                       q(QString()),
                       q(l.createDate),
                       q(l.faceQuali),
                       q(l.chkConclu),
                       q(l.rowRemark),
                       q(h.chkMan),
                       q(h.keepMan),
                       q(h.accMan),
                       q(h.buyMan),
                       q(h.billType),
                       q(QStringLiteral("I")),
                       q(h.orderNo),
                       q(h.receiptNo),
                       qn(l.preRetail),
                       qn(l.preJob),
                       QStringLiteral("0")};
    // Row number and List_No are the highest found plus 1, or 1 when there is none: after rows 1
    // to 3 the next is 4. UPDLOCK with HOLDLOCK keeps the range read locked until the transaction
    // ends, so two stations cannot draw the same number.
    return QStringLiteral(" select @RowNo=max(aOrder_ID)+1 from aAuditor with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") + u +
           QStringLiteral(" and InWare_No=@NewNo if (@RowNo is NULL) select @RowNo=1 "
                          " select @List_No=max(List_No)+1 from aAuditor with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") +
           u +
           QStringLiteral(
               " if (@List_No is NULL) select @List_No=1 "
               " insert into aAuditor(ComUnit_ID,List_No,In_Date,Material_ID,Invoice_No,aOrder_ID,InWare_No,In_Num,Unit_Price,"
               "Tax_Rate,UnitPrice_Tax,sPay_EndDays,ShouldPay_Date,ChangePrice_No,Supplier_Com,Out_Num,InRemark,Input_Man,"
               "In_Name,StorePos_ID,Should_Amt,Real_Amt,Batch_No,Valid_Date,Input_Date,Input_Time,AmtMode_ID,Out_Date,"
               "HeadOutBase_No,Create_Date,Face_Quali,Chk_Conclu,Row_Remark,Chk_Man,Keep_Man,Acc_Man,Buy_Man,iBillType_ID,"
               "Audit_State,Indent_No,Receipt_No,Pre_RetailPrice,Pre_JobPrice,Back_Num)  values(") +
           values.join(',') + QStringLiteral(") ");
}

// A positive quantity takes from the batches, a negative one gives back, as in bookReturn.
QString returnSql(const TStockInHead& h, const TStockInLine& l, double qty) {
    return QStringLiteral(" exec P_Back_Num_U ") + q(h.unit) + ',' + q(l.goods) + ',' + q(l.storeID) + ',' + q(l.batchNo) +
           ',' + qn(qty) + QStringLiteral("; ");
}

// The counterpart of goodsDefaults, with one update per column, so each empty value is filled
// independently of the others.
QString goodsDefaultsSql(const QList<TStockInLine>& lines) {
    QString t;
    for (const TStockInLine& l : lines) {
        // The three arguments are replaced in a single pass, so a percent sign within a goods code
        // is not mistaken for a placeholder.
        if (l.price > 0)
            for (const char* column : {"Cost_Price", "First_Price", "Lowest_Amt"})
                t += QStringLiteral(" update aMaterial set %1=%2 where Material_ID=%3 and ((%1=0) or (%1 is NULL))")
                         .arg(QLatin1String(column), qn(l.price), q(l.goods));
        if (l.validMonths > 0)
            t += QStringLiteral(" update aMaterial set Valid_Year=%1 where Material_ID=%2 and ((Valid_Year=0) or (Valid_Year is NULL))")
                     .arg(q(QString::number(l.validMonths)), q(l.goods));
    }
    return t;
}
}  // namespace

// Text that keeps the document's payables in step with its amounts. The batch must have set @NewNo
// and declared @List_No2. A document still waiting for its audit owes nothing yet and yields an
// empty text.
QString SupplierPaySql(const TStockInHead& h) {
    if (h.supplier.trimmed() == kOpeningSupplier) return QString();
    if (h.needInAudit && h.auditState != QLatin1Char('V')) return QString();
    const QString u = q(h.unit);
    // Begins with " where", so further conditions can be appended to it, as is done with the
    // lowest ListNo.
    const QString these = QStringLiteral(" where PayType_ID=1 and ComUnit_ID=") + u + QStringLiteral(" and InListNo=@NewNo");
    const QString first = QStringLiteral(" and ListNo=(select min(ListNo) from aSupplierPay") + these + ')';
    // Existing payables are brought to one amount on the first row. Three rows with 100 due become
    // 100, 0 and 0, so their sum equals the document's. Setting all to zero must come before
    // writing the first.
    QString t = QStringLiteral(" if (select count(*) from aSupplierPay") + these + QStringLiteral(")<>0 begin") +
                QStringLiteral(" if (select count(*) from aSupplierPay") + these +
                QStringLiteral(")>1  begin update aSupplierPay set sPay_Amt=0") + these + QStringLiteral(" end ") +
                QStringLiteral(" update aSupplierPay set sPay_Amt=") + qn(h.should) + these + first;
    // With accDefAmt on, the supplier and the paid amounts of existing payables are left alone.
    // Otherwise the paid sum is rewritten when it differs from the document's, again on the first
    // row.
    if (!h.accDefAmt)
        t += QStringLiteral(" update aSupplierPay set Supplier_Com=") + q(h.supplier) + these +
             QStringLiteral(" if (select sum(pReal_Amt) from aSupplierPay") + these + QStringLiteral(")<>") + qn(h.real) +
             QStringLiteral(" begin  update aSupplierPay set pReal_Amt=0") + these +
             QStringLiteral("  update aSupplierPay set pReal_Amt=") + qn(h.real) + these + first + QStringLiteral(" end ");
    t += QStringLiteral(" end");
    // This "else" continues the "if" whose block was closed by the "end" just added, so no
    // statement may be put between them. With accDefAmt on, no payables row is created here.
    if (!h.accDefAmt)
        t += QStringLiteral(" else begin  select @List_No2=max(ListNo)+1 from aSupplierPay with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") +
             u + QStringLiteral("  if (@List_No2 is NULL) select @List_No2=1 "
                                " insert into aSupplierPay(ComUnit_ID,ListNo,Supplier_Com,CheQue_No,sPay_Date,sPay_Amt,SupRemark,"
                                "PayType_ID,HandleMan,pReal_Amt,Input_Man,Input_Date,InListNo)  values(") +
             u + QStringLiteral(",@List_No2,") + q(h.supplier) + ',' + q(h.invoiceNo) + ',' + q(ymd(h.inDate)) + ',' +
             qn(h.should) + ',' + q(h.remark) + QStringLiteral(",'1',") + q(h.inName) + ',' + qn(h.real) + ',' +
             q(h.inputMan) + ',' + q(h.entryDate) + QStringLiteral(",@NewNo)  end");
    return t;
}

// The document's amounts go on the first row and 0 on the others: with 100 due and three rows,
// Should_Amt is 100, 0, 0, and summing the column does not count the amount twice.
QString StockInRowsMsText(const TStockInHead& head, const QList<TStockInLine>& lines) {
    QString rows;
    bool first = true;
    for (const TStockInLine& l : lines) {
        rows += rowInsertSql(head, l, first ? qn(head.should) : QStringLiteral("0"), first ? qn(head.real) : QStringLiteral("0"));
        first = false;
        if (head.billType == QLatin1String("2")) rows += returnSql(head, l, std::fabs(l.num));
    }
    return rows;
}

// The parts depend on their order: the number must exist before the rows use @NewNo, and each
// variable is declared ahead of the text that uses it. The paper's part comes last, and only when
// no audit is awaited.
QString NewStockInMsText(const TStockInHead& head, const QList<TStockInLine>& lines) {
    return goodsDefaultsSql(lines) + DBVarObj->NewInWareNoSql(head.unit, true, head.inDate) +
           QStringLiteral(" declare @RowNo int,@List_No int ") + StockInRowsMsText(head, lines) +
           QStringLiteral(" declare @List_No2 int ") + SupplierPaySql(head) +
           (head.needInAudit ? QString() : paperReceivedMs(head, lines, true));
}

// Text for changing a saved document. Inserts for new rows are collected in added, the remaining
// statements in main, and both are joined at the end behind the claim and the declarations.
QString ModifiedStockInMsText(const TStockInHead& head, const QList<TStockInLine>& lines) {
    const bool isReturn = head.billType == QLatin1String("2");
    const QString u = q(head.unit), no = q(head.no);
    QString added, main;
    for (const TStockInLine& l : lines) {
        if (l.listNo.isEmpty()) {
            // An added row carries no amounts; the document's amounts are written afterwards to
            // the row with aOrder_ID 1.
            added += rowInsertSql(head, l, q(QString()), q(QString()));
            if (isReturn) main += returnSql(head, l, std::fabs(l.num));
            continue;
        }
        // One update for the stored row and one for the sales rows that took from it, so cost and
        // batch data change together. The price mark is inserted between the columns where an
        // adjustment applies.
        main += QStringLiteral(" update aAuditor set  In_Date=") + q(ymd(head.inDate)) + QStringLiteral(",Invoice_No=") +
                q(head.invoiceNo) + QStringLiteral(",In_Num=") + qn(l.num) + QStringLiteral(",Unit_Price=") + qn(l.price);
        if (marksAdjusted(head, l))
            main += QStringLiteral(",OldIn_Price=") + qn(l.oldPrice) + QStringLiteral(",Head_No=") + q(QStringLiteral("TJ") + head.no);
        main += QStringLiteral(",Pre_RetailPrice=") + qn(l.preRetail) + QStringLiteral(",Pre_JobPrice=") + qn(l.preJob) +
                QStringLiteral(",Batch_No=") + q(l.batchNo) + QStringLiteral(",Valid_Date=") + q(l.validDate) +
                QStringLiteral(",Create_Date=") + q(l.createDate) + QStringLiteral(",Face_Quali=") + q(l.faceQuali) +
                QStringLiteral(",Chk_Conclu=") + q(l.chkConclu) + QStringLiteral(",Row_Remark=") + q(l.rowRemark) +
                QStringLiteral(",Tax_Rate=") + qn(l.taxRate) + QStringLiteral(",UnitPrice_Tax=") +
                qn(TaxedPrice(l.price, l.taxRate)) + QStringLiteral(",sPay_EndDays=") + q(head.payEndDays) +
                QStringLiteral(",ShouldPay_Date=") + q(head.shouldPayDate) + QStringLiteral(",ChangePrice_No='',Supplier_Com=") +
                q(head.supplier) + QStringLiteral(",In_Name=") + q(head.inName) + QStringLiteral(",Chk_Man=") + q(head.chkMan) +
                QStringLiteral(",Keep_Man=") + q(head.keepMan) + QStringLiteral(",Acc_Man=") + q(head.accMan) +
                QStringLiteral(",Buy_Man=") + q(head.buyMan) + QStringLiteral(",StorePos_ID=") + q(l.storeID) +
                QStringLiteral(",AmtMode_ID=") + q(QString::number(head.amtMode)) + QStringLiteral(",InRemark=") +
                q(head.remark) + QStringLiteral(",Audit_Man=") + q(head.auditMan) + QStringLiteral(",Audit_Date=") +
                q(head.auditDate) + QStringLiteral(",Audit_State=") + q(QString(head.auditState)) +
                QStringLiteral("  where List_No = ") + q(l.listNo) + QStringLiteral(" and InWare_No=") + no +
                QStringLiteral(" and ComUnit_ID=") + u + QStringLiteral(" update aOutMemo set Unit_Price=") + qn(l.price) +
                QStringLiteral(",Batch_No=") + q(l.batchNo) + QStringLiteral(",Valid_Date=") + q(l.validDate) +
                QStringLiteral(",Create_Date=") + q(l.createDate) + QStringLiteral(",Face_Quali=") + q(l.faceQuali) +
                QStringLiteral(",Supplier_Com=") + q(head.supplier) + QStringLiteral(" where ComUnit_ID=") + u +
                QStringLiteral(" and OutList_No=") + q(l.listNo) + QStringLiteral(" and OutInWare_No=") + no +
                QStringLiteral(" and Material_ID=") + q(l.goods) + QStringLiteral("; ");
        // As in bookReturn's use for saved rows: -5 changed to -8 gives 3 to take, the reverse
        // gives -3.
        if (isReturn && l.oldNum != l.num) main += returnSql(head, l, l.oldNum - l.num);
    }
    // @RowNo and @List_No are used by the inserts alone, so they are declared only when there is a
    // new row.
    if (!added.isEmpty()) added = QStringLiteral(" declare @RowNo int,@List_No int ") + added;
    main += QStringLiteral(" update aAuditor set Should_Amt=") + qn(head.should);
    // With accDefAmt on, the paid amount is left out and keeps its stored value. The where clause
    // is appended after this choice, so both forms end alike.
    if (!head.accDefAmt) main += QStringLiteral(",Real_Amt=") + qn(head.real) + ' ';
    main += QStringLiteral(" where InWare_No=") + no + QStringLiteral(" and ComUnit_ID=") + u + QStringLiteral(" and aOrder_ID=1 ") +
            SupplierPaySql(head);
    const bool passingNow = head.needInAudit && head.auditState == QLatin1Char('V');
    if (!head.needInAudit || passingNow) main += paperReceivedMs(head, lines, passingNow);
    // Placed at the end of the batch, behind the changes it stands for; a negative version leaves
    // out both stamp and claim.
    if (head.loadedVersion >= 0)
        main += StampDocumentVersionMs(kStockInStamp, head.unit, QStringLiteral("@NewNo"), head.loadedVersion);
    const QString claim =
        head.loadedVersion >= 0 ? ClaimDocumentVersionMs(kStockInStamp, head.unit, head.no, head.loadedVersion) : QString();
    // The claim leads the batch, so the version is tested before anything is written. @NewNo is
    // set to the existing number ahead of added and main, as the row inserts, payables and paper
    // texts refer to the document through it.
    return claim + goodsDefaultsSql(lines) + QStringLiteral(" declare @NewNo varchar(15),@List_No2 int  select @NewNo=") + no +
           ' ' + added + main;
}
