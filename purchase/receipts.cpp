// Supplier-receipt saves: a new receipt with its order's mark, a modified one, a deleted line,
// a deleted receipt and the stock-in straight from the receipt, each in one transaction; and
// their SQL Server batches.
#include "purchase/receipts.h"

#include "common/document_values.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "purchase/paper_saves.h"
#include "purchase/typed_records.h"

#include <QSqlQuery>

namespace {
using namespace document_values;

// 'R' is the state 已回执. The update covers every line of the order, and a number that matches none
// changes nothing and raises no error.
const QString kMarkOrder = QStringLiteral("update aIndent set Indent_State='R' where ComUnit_ID=? and Indent_No=?");

// The values bind by position to P_aReceipt. The list is close to the order's but not
// interchangeable with it: a 0 follows the quantity, the store comes straight after the 'N', and
// the source order's number stands before the date.
QString insertLine(SqlTransaction& tx, const TReceiptHead& h, const QString& no, const TOrderLine& l, double amount) {
    QVariantList v{QStringLiteral("A"), h.unit, 0, h.deliverDate, h.deliverAddr, no, h.supplier, l.rowNo, l.goods, l.num, 0,
                   l.price, l.remark, l.taxRate, TaxedPrice(l.price, l.taxRate), amount, h.handleMan, h.inputMan,
                   day(h.entryDate), h.remark, QStringLiteral("N"), l.storeID.toInt(), h.inDentNo, h.indentDate, h.selfNo};
    return InsertPaperLine(tx, QStringLiteral("P_aReceipt"), v);
}

// The line insert of a save, in its transaction under its header.
PaperLineInsert inserting(SqlTransaction& tx, const TReceiptHead& h) {
    // The references reach the caller's own header, so the callable is good only while the save is
    // running.
    return [&tx, &h](const QString& no, const TOrderLine& l, double amount) { return insertLine(tx, h, no, l, amount); };
}

void markOrder(SqlTransaction& tx, const TReceiptHead& h) {
    // A receipt entered without an order has a blank number and marks nothing; a number of spaces
    // only is treated the same.
    if (!h.inDentNo.trimmed().isEmpty()) tx.Exec(kMarkOrder, {h.unit, h.inDentNo});
}
}  // namespace

QString SaveNewReceipt(QSqlDatabase db, const TReceiptHead& head, const QList<TOrderLine>& lines) {
    QString no;
    RunSave(db, [&](SqlTransaction& tx) {
        // The lines and the order's mark share one transaction, so an order is not left marked for
        // a receipt that failed to save. A repeated attempt overwrites the number, and the caller
        // sees the committed one.
        no = InsertNewPaperLines(lines, head.amount, inserting(tx, head));
        markOrder(tx, head);
    });
    return no;
}

void SaveModifiedReceipt(QSqlDatabase db, const TReceiptHead& head, const QString& loadedNo, const QList<TOrderLine>& lines) {
    RunSave(db, [&](SqlTransaction& tx) {
        // The claim comes before the number check and all writes, so a receipt changed at another
        // station is refused first.
        ClaimPaperVersion(tx, kReceiptPaper, head, loadedNo);
        // The check runs only when the number was edited; with an unchanged number the receipt
        // would find its own lines and refuse itself. Changing R1 to R2 is refused as soon as one
        // line of the unit carries R2, and the exception rolls back the claim as well.
        if (head.no != loadedNo &&
            tx.Value(QStringLiteral("select count(*) from aReceipt where ComUnit_ID=? and Receipt_No=?"), {head.unit, head.no}).toInt() > 0)
            throw OrderRefused(QStringLiteral("此回执单号已存在！"));
        markOrder(tx, head);
        SavePaperLines(tx, kReceiptPaper, head, lines, inserting(tx, head));
    });
}

void DeleteReceiptLine(QSqlDatabase db, const TReceiptHead& head, const QString& listNo) { DeletePaperLine(db, kReceiptPaper, head, listNo); }

bool ReceiptUsedByStockIn(QSqlDatabase db, const QString& unit, const QString& no) {
    return PaperUsedByStockIn(db, kReceiptPaper, unit, no);
}

int ReceiptStoreCount(QSqlDatabase db, const QString& unit, const QString& no) {
    // The aggregate returns a row even when nothing matches, so an unknown receipt counts 0. Lines
    // without a store are not counted, since distinct skips nulls. Lines in stores 1, 1 and 2 give
    // 2, which is what makes the query window refuse to bring the receipt back.
    QSqlQuery q = SqlExec(db, QStringLiteral("select count(distinct StorePos_ID) from aReceipt where Receipt_No=? and ComUnit_ID=?"),
                          {no, unit});
    return q.next() ? q.value(0).toInt() : 0;
}

void DeleteReceipt(QSqlDatabase db, const QString& unit, const QString& no) {
    RunSave(db, [&](SqlTransaction& tx) {
        // This throws while a stock-in names the receipt, before anything is read or deleted.
        RefuseUsedPaper(tx, kReceiptPaper, unit, no, kReceiptUsedMessage);
        // The order number has to be read before the delete, because afterwards no line is left to
        // tell it. A receipt without an order gives null, which becomes an empty string and skips
        // the state step.
        const QString order =
            tx.Value(QStringLiteral("select max(InDent_No) from aReceipt where Receipt_No=? and ComUnit_ID=?"), {no, unit})
                .toString()
                .trimmed();
        // The count below must follow this delete. If an order has two receipts, deleting the
        // first leaves a count of 1 and the order stays marked; deleting the second gives 0, and
        // the procedure sets the state anew.
        tx.Exec(QStringLiteral("delete from aReceipt where Receipt_No=? and ComUnit_ID=?"), {no, unit});
        // The order leaves 已回执 once no receipt holds it any more.
        if (!order.isEmpty() &&
            tx.Value(QStringLiteral("select count(*) from aReceipt where InDent_No=? and ComUnit_ID=?"), {order, unit}).toInt() == 0)
            tx.Exec(QStringLiteral("execute procedure P_AINDENT_STATE('I',?,?,0)"), {unit, order});
    });
}

QStringList StockInFromReceipt(QSqlDatabase db, const TReceiptHead& head, const QList<TOrderLine>& lines, const QDate& bizDate) {
    return StockInFromPaper(db, kReceiptPaper, head, lines, bizDate);
}

// --- SQL Server batches

namespace {
// The same rule as markOrder, as text: a blank number adds nothing to the batch. The blanks at
// both ends keep it apart from its neighbours.
QString markOrderMs(const TReceiptHead& h) {
    if (h.inDentNo.trimmed().isEmpty()) return QString();
    return QStringLiteral(" update aIndent set Indent_State='R' where 1=1 and ComUnit_ID=") + q(h.unit) +
           QStringLiteral(" and Indent_No=") + q(h.inDentNo) + ' ';
}
}  // namespace

QString NewReceiptMsText(const TReceiptHead& head, const QList<TOrderLine>& lines) {
    QString t;
    bool first = true;
    for (const TOrderLine& l : lines) {
        // The receipt's amount goes onto the first line only and the rest get 0, so adding up the
        // lines counts it once. The number is still the variable @NewNo here, filled by the
        // numbering text placed in front.
        t += PaperLineInsertMs(kReceiptPaper, head, l, q(QString::number(l.rowNo)), QStringLiteral("@NewNo"),
                          q(first ? num(head.amount) : QStringLiteral("0")));
        first = false;
    }
    // No lines means an empty batch, without even the order's mark.
    if (t.isEmpty()) return t;
    // The number is drawn without its final select, which then closes the batch.
    QString numbering = DBVarObj->NewReceiptNoSql(head.indentDate);
    // The replacement needs the select spelled with exactly these blanks. Left in, it would return
    // the number before the lines are inserted.
    numbering.replace(QStringLiteral(" select @NewNo "), QStringLiteral(" "));
    // The mark comes after the inserts, and the select of the number comes last, as the batch's
    // result.
    return numbering + QStringLiteral(" declare @List_No int ") + t + markOrderMs(head) + QStringLiteral(" select @NewNo ");
}

QString ReceiptStateMsText(const QString& unit, const QString& no, double amount) {
    return PaperStateMs(kReceiptPaper, unit, no, amount);
}

QString ModifiedReceiptMsText(const TReceiptHead& head, const QString& loadedNo, const QList<TOrderLine>& lines) {
    const QString u = q(head.unit);
    // The claim opens the text, so everything after it runs on a version already claimed.
    QString t = ClaimPaperVersionMs(kReceiptPaper, head, loadedNo);
    // RAISERROR at this severity does not end a batch by itself, so the rollback and return are
    // needed to keep the statements below from running. The @@TRANCOUNT test is there because a
    // rollback without an open transaction is an error of its own.
    if (head.no != loadedNo)
        t += QStringLiteral(" if exists (select * from aReceipt where ComUnit_ID=") + u + QStringLiteral(" and Receipt_No=") +
             q(head.no) + QStringLiteral(") begin RAISERROR(N'此回执单号已存在！',16,1) if @@TRANCOUNT>0 rollback tran return end ");
    t += markOrderMs(head);
    for (const TOrderLine& l : lines) {
        // A line without a key is new and gets its row number from the database; when max finds no
        // line it gives null, and the number becomes 1. Its amount is 0 because the receipt's
        // amount goes to the state text at the end.
        if (l.listNo.isEmpty()) {
            t += QStringLiteral(" select @RowNo=max(RowNo)+1 from aReceipt with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") + u +
                 QStringLiteral(" and Receipt_No=") + q(loadedNo) + QStringLiteral(" if (@RowNo is NULL) select @RowNo=1 ") +
                 PaperLineInsertMs(kReceiptPaper, head, l, QStringLiteral("@RowNo"), q(head.no), QStringLiteral("0"));
            continue;
        }
        t += PaperLineUpdateMs(kReceiptPaper, head, l);
    }
    // The text already begins with the claim, so the declarations end up at the very front. They
    // appear once however many new lines there are, as a name can be declared only once in a
    // batch.
    if (t.contains(QLatin1String("@RowNo"))) t.prepend(QStringLiteral(" declare @RowNo int,@List_No int "));
    // The state is worked out after the line changes, and the version stamp closes the batch.
    return t + ReceiptStateMsText(head.unit, head.no, head.amount) + StampPaperVersionMs(kReceiptPaper, head);
}

QString DeleteReceiptLineMsText(const TReceiptHead& head, const QString& listNo) {
    return DeletePaperLineMs(kReceiptPaper, head, listNo);
}

QString DeleteReceiptMsText(const QString& unit, const QString& no) {
    // The check, the order lookup and the delete share this condition, so all three speak of the
    // same receipt.
    const QString these = QStringLiteral(" where Receipt_No=") + q(no) + QStringLiteral(" and ComUnit_ID=") + q(unit);
    // The steps keep the order of DeleteReceipt: refuse, remember the order, delete, then set the
    // order's state if no receipt names it. The message is placed between quotes as it stands, so
    // its text must not contain a single quote. The isnull test covers a receipt with no order as
    // well as one with an empty number.
    return QStringLiteral(" if exists (select * from aAuditor") + these + QStringLiteral(") begin RAISERROR(N'") +
           kReceiptUsedMessage + QStringLiteral("',16,1) if @@TRANCOUNT>0 rollback tran return end "
                                                " declare @InDent_No varchar(15) select @InDent_No=max(InDent_No) from aReceipt") +
           these + QStringLiteral(" delete from aReceipt") + these +
           QStringLiteral(" if (isnull(@InDent_No,'')<>'' and not exists (select * from aReceipt where InDent_No=@InDent_No"
                          " and ComUnit_ID=") +
           q(unit) + QStringLiteral(")) begin ") + PaperStateRuleMs(kOrderPaper, unit, QStringLiteral("@InDent_No")) +
           QStringLiteral(" end ");
}

QString StockInFromReceiptMsText(const TReceiptHead& head, const QList<TOrderLine>& lines, const QDate& bizDate) {
    return StockInFromPaperMsText(kReceiptPaper, head, lines, bizDate);
}
