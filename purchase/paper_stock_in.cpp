// The stock-in straight from a purchase order or a supplier receipt: the bills go through the
// stock-in save, the paper's rows are raised by their own keys.
#include "purchase/paper_stock_in.h"

#include "common/document_values.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "goods/stock_in_rows.h"
#include "purchase/stock_in_save.h"


// Takes the quantities entered on a paper's lines into stock, one bill for each warehouse, and
// keeps the paper's received quantities and state in step. For each warehouse the lines are
// filtered and totalled, their rows raised, and then the bill written; the paper's state is set
// once after the last bill. StockInFromPaper does this in one transaction, and
// StockInFromPaperMsText builds the same sequence as a SQL Server batch. The version helpers serve
// changes to the paper itself: claim before the first write, stamp after the last.
const PaperKind kOrderPaper{QStringLiteral("aIndent"),          QStringLiteral("InDent_No"), QStringLiteral("Indent_State"),
                            QStringLiteral("P_AINDENT_STATE"),  QStringLiteral("5"),
                            QStringLiteral("本采购订单已被修改或删除，请重新打开！"), QStringLiteral("InDent_Date"),
                            QString()};
// The values are matched to PaperKind's fields by position. The last one, empty for the order,
// makes PaperLineInsertMs also write the order's number on a receipt line.
const PaperKind kReceiptPaper{QStringLiteral("aReceipt"),         QStringLiteral("Receipt_No"), QStringLiteral("Receipt_State"),
                              QStringLiteral("P_aReceipt_STATE"), QStringLiteral("6"),
                              QStringLiteral("本回执单已被修改或删除，请重新打开！"), QStringLiteral("Receipt_Date"),
                              QStringLiteral("InDent_No")};

DocumentStamp PaperStamp(const PaperKind& kind) { return {kind.table, kind.numberColumn}; }

// A negative loadedVersion skips the check. loadedNo is apart from head.no because a save can
// renumber the paper: loaded as A and saved as B, it is claimed under A and stamped under B.
void ClaimPaperVersion(SqlTransaction& tx, const PaperKind& kind, const TOrderHead& head, const QString& loadedNo) {
    if (head.loadedVersion >= 0 && !ClaimDocumentVersion(tx, PaperStamp(kind), head.unit, loadedNo, head.loadedVersion))
        throw OrderRefused(kDocumentChangedElsewhere);
}

// Looks the paper up by head.no, so the lines must already carry that number.
void StampPaperVersion(SqlTransaction& tx, const PaperKind& kind, const TOrderHead& head) {
    if (head.loadedVersion >= 0) StampDocumentVersion(tx, PaperStamp(kind), head.unit, head.no, head.loadedVersion);
}

QString ClaimPaperVersionMs(const PaperKind& kind, const TOrderHead& head, const QString& loadedNo) {
    return head.loadedVersion < 0 ? QString() : ClaimDocumentVersionMs(PaperStamp(kind), head.unit, loadedNo, head.loadedVersion);
}

QString StampPaperVersionMs(const PaperKind& kind, const TOrderHead& head) {
    // The stamp takes the number as SQL, hence the quoting here; the claim above takes it plain.
    return head.loadedVersion < 0 ? QString()
                                  : StampDocumentVersionMs(PaperStamp(kind), head.unit, QuotedStr(head.no), head.loadedVersion);
}

namespace {
using namespace document_values;

// The bill of one warehouse as the stock-in save takes it: unpaid, due on the business date.
TStockInHead billHead(const PaperKind& kind, const TOrderHead& h, const QDate& bizDate, double amount) {
    // The paper's number goes to orderNo for the order's table and to receiptNo for any other, so
    // a further kind of paper would need its own case here.
    TStockInHead s;
    s.unit = h.unit;
    s.billType = kind.billType;
    s.inDate = bizDate;
    s.supplier = h.supplier;
    s.inName = h.handleMan;
    s.payEndDays = QStringLiteral("0");
    s.shouldPayDate = ymd(bizDate);
    s.amtMode = 5;
    (kind.table == kOrderPaper.table ? s.orderNo : s.receiptNo) = h.no;
    // Formatting and reading back gives the bill the amount as FormatAmt writes it, instead of the
    // raw sum of double products.
    s.should = StrToFloatSafe(FormatAmt(amount));
    s.inputMan = h.inputMan;
    s.entryDate = h.entryDate;
    s.hour = HourText().toInt();
    return s;
}

TStockInLine billLine(const TOrderLine& l) {
    // The quantity is thisIn, what is taken in now, not the line's full num.
    TStockInLine s = StockInBatchLine(l.goods, l.thisIn, l.price, l.storeID, l.batchNo, l.validDate, l.createDate);
    s.taxRate = l.taxRate;
    return s;
}

// The lines of one warehouse that take something in, and their amount.
QList<TOrderLine> linesOf(const QList<TOrderLine>& lines, const QString& store, double& amount) {
    QList<TOrderLine> out;
    // Reset here because the caller's variable is an output: the sum never carries over from
    // another warehouse.
    amount = 0;
    for (const TOrderLine& l : lines)
        if (l.storeID == store && l.thisIn > 0) {
            out << l;
            // The price is the one before tax. For store 1, lines of 3 at 10 and 0 at 8 give one
            // line and 30; a line for store 2 is left to its own bill.
            amount += l.thisIn * l.price;
        }
    return out;
}

QList<TStockInLine> billLines(const QList<TOrderLine>& lines) {
    QList<TStockInLine> out;
    for (const TOrderLine& l : lines) out << billLine(l);
    return out;
}
}  // namespace

void RaisePaperRow(SqlTransaction& tx, const PaperKind& kind, const QString& unit, const QString& no, const QString& listNo,
                   double quantity) {
    // One statement a row, prepared once on the connection: the raise locks the row before its
    // remainder is trusted (another station taking the same paper in meets it as a conflict and
    // runs again), and what it leaves tells whether the row held that much; no row: gone.
    const QVariant left = tx.RepeatValue(QStringLiteral("update ") + kind.table +
                                             QStringLiteral(" set InI_Num=coalesce(InI_Num,0)+? where ComUnit_ID=? and List_No=? and ") +
                                             kind.numberColumn + QStringLiteral("=? returning coalesce(In_Num,0)-InI_Num"),
                                         {quantity, unit, listNo.toInt(), no});
    // In_Num and InI_Num are both coalesced, so a null result can only mean that no row matched,
    // also when the line now stands under another paper number.
    if (left.isNull()) throw OrderRefused(kind.gone);
    // The remainder is read after the raise: 10 ordered, 7 in and 4 more leaves -1 and is refused,
    // and the raise has to be undone with the transaction. The tolerance lets through rounding
    // such as 0.3 less 0.1 and 0.2. A negative quantity, which lowers the row, is not checked.
    if (quantity > 0 && left.toDouble() < -1e-9) throw OrderRefused(QStringLiteral("入库数量不能大于剩余数量！"));
}

QString RaisePaperRowMs(const PaperKind& kind, const QString& unit, const QString& listNo, double quantity) {
    // Shared by the check and the update, so the row that is locked is the row that is raised.
    const QString row = QStringLiteral(" where List_No=") + q(listNo) + QStringLiteral(" and ComUnit_ID=") + q(unit);
    QString t;
    // The row is locked and its remainder checked where it is raised.
    if (quantity > 0)
        t = QStringLiteral(" if exists (select * from ") + kind.table + QStringLiteral(" with(UPDLOCK,HOLDLOCK)") + row +
            QStringLiteral(" and In_Num-InI_Num<") + q(num(quantity)) +
            QStringLiteral(") begin RAISERROR(N'入库数量不能大于剩余数量！',16,1) if @@TRANCOUNT>0 rollback tran return end ");
    // Here the check precedes the raise: with 10 ordered and 7 in, 3<4 raises the error, and the
    // return ends the batch before any later statement. For -2 the text reads InI_Num+-2, which
    // SQL takes as a subtraction.
    return t + QStringLiteral(" update ") + kind.table + QStringLiteral(" set InI_Num=InI_Num+") + num(quantity) + row + ' ';
}

QStringList StockInFromPaper(QSqlDatabase db, const PaperKind& kind, const TOrderHead& head, const QList<TOrderLine>& lines,
                             const QDate& bizDate) {
    QStringList numbers;
    RunSave(db, [&](SqlTransaction& tx) {
        numbers.clear();   // a run again after another station's change starts the bills afresh
        for (const QString& store : StockInStores(lines)) {
            double amount = 0;
            const QList<TOrderLine> taken = linesOf(lines, store, amount);
            // Rows are raised before their bill is written, so a refused quantity stops the run
            // before that bill draws a number.
            for (const TOrderLine& l : taken) RaisePaperRow(tx, kind, head.unit, head.no, l.listNo, l.thisIn);
            numbers << WriteNewStockIn(tx, billHead(kind, head, bizDate, amount), billLines(taken));
        }
        // Once, after the last warehouse, when all rows hold their new quantities.
        tx.Exec(QStringLiteral("execute procedure ") + kind.stateProcedure + QStringLiteral("('I',?,?,0)"), {head.unit, head.no});
    });
    return numbers;
}

QString PaperStateRuleMs(const PaperKind& kind, const QString& unit, const QString& noSql) {
    const QString c = QStringLiteral(" and ComUnit_ID=") + q(unit) + QStringLiteral(" and ") + kind.numberColumn + '=' + noSql + ' ';
    const QString set = QStringLiteral("  update ") + kind.table + QStringLiteral(" set ") + kind.stateColumn + '=';
    const QString where = QStringLiteral(" where 1=1") + c;
    // One short row is enough for 'G', even beside an over-received one; 'L' needs none short and
    // one over, 'E' all equal. Rows of 10 with 10 in and 5 with 3 in give 'G'. A paper with
    // nothing in is short too and gets 'G' first, so the test for 'N' must come last to replace
    // it.
    return QStringLiteral(" if exists (select * from ") + kind.table + QStringLiteral(" where InI_Num<In_Num") + c + ')' + set +
           QStringLiteral("'G'") + where + QStringLiteral(" else if exists (select * from ") + kind.table +
           QStringLiteral(" where InI_Num>In_Num") + c + ')' + set + QStringLiteral("'L'") + where + QStringLiteral(" else") +
           set + QStringLiteral("'E'") + where + QStringLiteral(" if (select sum(InI_Num) from ") + kind.table +
           QStringLiteral(" where 1=1 ") + c + QStringLiteral(")=0") + set + QStringLiteral("'N'") + where;
}

QString StockInFromPaperMsText(const PaperKind& kind, const TOrderHead& head, const QList<TOrderLine>& lines,
                               const QDate& bizDate) {
    // The numbering's declaration goes once in front; its drawing before every bill.
    const QString numbering = DBVarObj->NewInWareNoSql(head.unit, false, bizDate);
    // The cut relies on this exact wording in NewInWareNoSql; a change there has to be made here
    // as well.
    const qsizetype cut = numbering.indexOf(QLatin1String("select @NewNo=max("));
    // Declared ahead of the loop because a batch may declare a variable only once, while the text
    // of a bill is repeated for each warehouse.
    QString t = numbering.left(cut) + QStringLiteral("declare @RowNo int,@List_No int,@List_No2 int ");
    for (const QString& store : StockInStores(lines)) {
        double amount = 0;
        const QList<TOrderLine> taken = linesOf(lines, store, amount);
        // Draws a fresh number for this bill; without it, a second warehouse would reuse the first
        // one's.
        t += numbering.mid(cut);
        for (const TOrderLine& l : taken) t += RaisePaperRowMs(kind, head.unit, l.listNo, l.thisIn);
        const TStockInHead bill = billHead(kind, head, bizDate, amount);
        t += StockInRowsMsText(bill, billLines(taken)) + SupplierPaySql(bill);
    }
    // The rule expects the number as SQL, so it is quoted here, and it follows every raise because
    // it compares the quantities they leave.
    return t + PaperStateRuleMs(kind, head.unit, q(head.no));
}
