// Purchase-order saves: a new order, a modified one, a deleted line and the stock-in straight
// from the order, each in one transaction; and their SQL Server batches.
#include "purchase/purchase_orders.h"

#include "common/value_format.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "common/document_values.h"
#include "purchase/paper_saves.h"
#include "purchase/typed_records.h"

#include <QSqlError>
#include <cmath>

namespace {
using namespace document_values;

// The values bind by position, so one added or moved here has to match the parameter order of
// P_AINDENT. The amount comes in as a parameter and not from h.amount, so whoever walks the lines
// decides which of them carries the order's amount. A storeID that is not a number goes in as 0,
// as toInt gives it.
QString insertLine(SqlTransaction& tx, const TOrderHead& h, const QString& no, const TOrderLine& l, double amount) {
    QVariantList v{QStringLiteral("A"), h.unit, 0, h.deliverDate, h.deliverAddr, no, h.supplier, l.rowNo, l.goods, l.num,
                   l.price, l.remark, l.taxRate, TaxedPrice(l.price, l.taxRate), amount, h.handleMan, h.inputMan,
                   day(h.entryDate), h.remark, QStringLiteral("N"), 0, l.storeID.toInt(), h.indentDate, h.selfNo};
    return InsertPaperLine(tx, QStringLiteral("P_AINDENT"), v);
}

// The line insert of a save, in its transaction under its header.
PaperLineInsert inserting(SqlTransaction& tx, const TOrderHead& h) {
    // The callable holds references to the transaction and the header, so it must not outlive the
    // save's lambda, where both live. It reads the header when a line goes in.
    return [&tx, &h](const QString& no, const TOrderLine& l, double amount) { return insertLine(tx, h, no, l, amount); };
}

// The concise mode's typed supplier and goods, found or created in the saving transaction.
void resolveTyped(SqlTransaction& tx, TOrderHead& h, QList<TOrderLine>& lines) {
    // This has to run before any line insert, since insertLine reads h.supplier and l.goods.
    // Outside concise mode the codes stand as they were picked.
    if (!h.concise) return;
    // A picked supplier code wins over the typed name; the name counts only when there is no code.
    if (h.supplier.isEmpty()) h.supplier = SupplierByName(tx, h.unit, h.supplierName);
    // A row whose typed name is blank, or only spaces, keeps the goods code it came with.
    for (TOrderLine& l : lines)
        if (!l.name.trimmed().isEmpty())
            l.goods = GoodsOfTypedRow(tx, {l.goods, l.name, l.pattern, l.unitName, l.colour, l.origin, l.price});
}
}  // namespace

QString SaveNewOrder(QSqlDatabase db, const TOrderHead& head, const QList<TOrderLine>& lines) {
    QString no;
    RunSave(db, [&](SqlTransaction& tx) {
        // The copies are made inside the lambda because RunSave may run it again. Suppose the
        // first attempt creates a supplier and is rolled back: with a shared header its code would
        // still be there, the lookup would be skipped, and the lines would name a supplier that no
        // longer exists.
        TOrderHead h = head;
        QList<TOrderLine> ls = lines;
        resolveTyped(tx, h, ls);
        // Each attempt assigns the number anew, so the caller gets the one from the attempt that
        // was committed.
        no = InsertNewPaperLines(ls, h.amount, inserting(tx, h));
    });
    return no;
}

void SaveModifiedOrder(QSqlDatabase db, const TOrderHead& original, const QString& loadedNo, const QList<TOrderLine>& typed) {
    RunSave(db, [&](SqlTransaction& tx) {
        // The claim goes first, so a refusal comes before any supplier or goods record is created.
        // It takes loadedNo as well, because the number in the header may have been edited since
        // loading.
        ClaimPaperVersion(tx, kOrderPaper, original, loadedNo);
        TOrderHead head = original;
        QList<TOrderLine> lines = typed;
        resolveTyped(tx, head, lines);
        SavePaperLines(tx, kOrderPaper, head, lines, inserting(tx, head));
    });
}

void DeleteOrderLine(QSqlDatabase db, const TOrderHead& head, const QString& listNo) { DeletePaperLine(db, kOrderPaper, head, listNo); }

bool OrderUsedByStockIn(QSqlDatabase db, const QString& unit, const QString& no) { return PaperUsedByStockIn(db, kOrderPaper, unit, no); }

void DeleteOrder(QSqlDatabase db, const QString& unit, const QString& no) {
    RunSave(db, [&](SqlTransaction& tx) {
        // The check shares the transaction with the delete and throws when the order is in use, so
        // the delete below is then not reached.
        RefuseUsedPaper(tx, kOrderPaper, unit, no, kOrderUsedMessage);
        // The number binds before the unit, the reverse of this function's parameters. Both are
        // strings, so a swap would compile and simply match no rows.
        tx.Exec(QStringLiteral("delete from aIndent where InDent_No=? and ComUnit_ID=?"), {no, unit});
    });
}

QStringList StockInStores(const QList<TOrderLine>& lines) {
    QStringList stores;
    // For example, store 2 taking 5, store 1 taking 0, store 3 taking 1 and store 2 taking 4 give
    // the list 2, 3.
    for (const TOrderLine& l : lines)
        if (l.thisIn > 0 && !stores.contains(l.storeID)) stores << l.storeID;
    return stores;
}

QStringList StockInFromOrder(QSqlDatabase db, const TOrderHead& head, const QList<TOrderLine>& lines, const QDate& bizDate) {
    return StockInFromPaper(db, kOrderPaper, head, lines, bizDate);
}

// --- SQL Server batches

namespace {
// The text opens with "and", so it needs a where clause in front of it; the caller below supplies
// "where 1=1".
QString cond(const QString& unit, const QString& no) {
    return QStringLiteral(" and ComUnit_ID=") + q(unit) + QStringLiteral(" and Indent_No=") + q(no) + ' ';
}
}  // namespace

QString NewOrderMsText(const TOrderHead& head, const QList<TOrderLine>& lines) {
    QString t;
    bool first = true;
    for (const TOrderLine& l : lines) {
        // Only the first line carries the order's amount: with 250 over three lines the inserts
        // get 250, 0 and 0. All of them name @NewNo, so the numbering must stand in front of them.
        t += PaperLineInsertMs(kOrderPaper, head, l, QString::number(l.rowNo), QStringLiteral("@NewNo"), q(first ? num(head.amount) : QStringLiteral("0")));
        first = false;
    }
    // Without lines the batch is empty, and no number is asked for.
    if (t.isEmpty()) return t;
    // The number is drawn without its final select, which then closes the batch.
    QString numbering = DBVarObj->NewInDentNoSql(head.indentDate);
    // The match depends on the exact wording and blanks of the numbering text. If that select
    // stayed, the batch would return a result before its lines are in. The single blank keeps the
    // neighbouring words apart.
    numbering.replace(QStringLiteral(" select @NewNo "), QStringLiteral(" "));
    return numbering + QStringLiteral(" declare @List_No int ") + t + QStringLiteral(" select @NewNo ");
}

QString OrderStateMsText(const QString& unit, const QString& no, double amount) { return PaperStateMs(kOrderPaper, unit, no, amount); }

QString ModifiedOrderMsText(const TOrderHead& head, const QString& loadedNo, const QList<TOrderLine>& lines) {
    QString t;
    for (const TOrderLine& l : lines) {
        if (l.listNo.isEmpty()) {
            // The next line number over every line of the order as it will be numbered.
            t += QStringLiteral(" select @RowNo=max(RowNo)+1 from aIndent with(UPDLOCK,HOLDLOCK) where 1=1 ") + cond(head.unit, head.no) +
                 QStringLiteral(" if (@RowNo is NULL) select @RowNo=1 ") +
                 PaperLineInsertMs(kOrderPaper, head, l, QStringLiteral("@RowNo"), q(head.no), QStringLiteral("0"));
            continue;
        }
        t += PaperLineUpdateMs(kOrderPaper, head, l);
    }
    // T-SQL refuses a second declaration of a name within a batch, so the variables are declared
    // once, ahead of the lines, and only when a new line uses them.
    if (t.contains(QLatin1String("@RowNo"))) t.prepend(QStringLiteral(" declare @RowNo int,@List_No int "));
    // The claim leads so that it precedes the line changes, and the state follows them so that it
    // is worked out over the lines as saved.
    return ClaimPaperVersionMs(kOrderPaper, head, loadedNo) + t + OrderStateMsText(head.unit, head.no, head.amount) +
           StampPaperVersionMs(kOrderPaper, head);
}

QString DeleteOrderLineMsText(const TOrderHead& head, const QString& listNo) { return DeletePaperLineMs(kOrderPaper, head, listNo); }

QString StockInFromOrderMsText(const TOrderHead& head, const QList<TOrderLine>& lines, const QDate& bizDate) {
    return StockInFromPaperMsText(kOrderPaper, head, lines, bizDate);
}

void PrintOrder(const QString& sql, const QString& number, const QVariantList& values) {
    // The template signature is the command's own and puts the number last, unlike this function.
    // The select and the number are both strings, so the compiler would not notice them swapped.
    RunCommand<void(const QString&, const QVariantList&, const QString&)>(QStringLiteral("PrintInDent"), sql, values, number);
}
