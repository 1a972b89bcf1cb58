// The saves of a purchase order and of a supplier receipt that differ only in their tables.
#include "purchase/paper_saves.h"

#include "common/document_values.h"
#include "core/sql_lang.h"

#include <QSqlQuery>

using namespace document_values;

// Each write exists in two forms: a parameterised one run on a SqlTransaction, and an Ms one that
// runs nothing and returns SQL Server text with its values quoted, for the caller to join into a
// batch. PaperKind supplies the table and column names, so orders and receipts share the code. A
// new paper's number passes from one inserted line to the next, while a modified paper's lines are
// written first, then its state and amount, then its version. A line delete claims the loaded
// version before it touches anything.
QString InsertPaperLine(SqlTransaction& tx, const QString& procedure, const QVariantList& values) {
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
    // Three values give "select RltNo from P(?,?,?)": the values are bound, but the procedure name
    // is joined in as text and must come from code, not from input.
    const QString saved =
        tx.Value(QStringLiteral("select RltNo from ") + procedure + '(' + marks.join(',') + ')', values).toString().trimmed();
    // A blank number must stop the save here, because InsertNewPaperLines would hand it to the
    // next line, which would then be inserted as if it opened a paper.
    if (saved.isEmpty()) throw SqlError(procedure, QStringLiteral("执行失败！返回单据号为空"));
    return saved;
}

// With an amount of 300, three lines are inserted with 300, 0 and 0, so a sum over the paper
// counts it once. An empty list inserts nothing and gives an empty number.
QString InsertNewPaperLines(const QList<TOrderLine>& lines, double amount, const PaperLineInsert& insert) {
    QString no;
    bool first = true;
    for (const TOrderLine& l : lines) {
        no = insert(no, l, first ? amount : 0);
        first = false;
    }
    return no;
}

// Claims no version itself, unlike DeletePaperLine; it only stamps the new one at the end.
void SavePaperLines(SqlTransaction& tx, const PaperKind& kind, const TOrderHead& head, const QList<TOrderLine>& lines,
                    const PaperLineInsert& insert) {
    // The markers are filled by position from the list in the loop, so a column added here needs
    // its value at the same place there. The goods, the line number and InI_Num are not in the set
    // list: a saved line keeps them.
    const QString update = QStringLiteral("update ") + kind.table + QStringLiteral(" set ") + kind.numberColumn +
                           QStringLiteral("=?,Deliver_Date=?,Deliver_Addr=?,In_Num=?,Unit_Price=?,Row_Remark=?,StorePos_ID=?,"
                                          "Tax_Rate=?,UnitPrice_Tax=?,SupplierCom_ID=?,Handle_Man=?,Remark=?,") +
                           kind.dateColumn + QStringLiteral("=?,Self_No=? where List_No=? and ComUnit_ID=?");
    for (const TOrderLine& l : lines) {
        if (l.listNo.isEmpty()) {
            TOrderLine added = l;
            added.rowNo = 0;   // after the largest line number of the paper
            // The amount is 0 because StatePaperAfterChange sets the paper's amount below; the
            // returned number is ignored, as head.no is already known.
            insert(head.no, added, 0);
            continue;
        }
        tx.Exec(update, {head.no, head.deliverDate, head.deliverAddr, l.num, l.price, l.remark, l.storeID.toInt(), l.taxRate,
                         TaxedPrice(l.price, l.taxRate), head.supplier, head.handleMan, head.remark, head.indentDate, head.selfNo,
                         l.listNo.toInt(), head.unit});
    }
    // Runs after the loop, once all lines stand under head.no, the number that both this call and
    // the version stamp look for.
    StatePaperAfterChange(tx, kind, head.unit, head.no, head.amount);
    StampPaperVersion(tx, kind, head);
}

// 'E' goes with an amount to store; the stock-in calls the same procedure with 'I' and 0.
void StatePaperAfterChange(SqlTransaction& tx, const PaperKind& kind, const QString& unit, const QString& no, double amount) {
    tx.Exec(QStringLiteral("execute procedure ") + kind.stateProcedure + QStringLiteral("('E',?,?,?)"), {unit, no, amount});
}

void DeletePaperLine(QSqlDatabase db, const PaperKind& kind, const TOrderHead& head, const QString& listNo) {
    RunSave(db, [&](SqlTransaction& tx) {
        // A refused claim throws before the delete, so a paper changed elsewhere loses no line.
        ClaimPaperVersion(tx, kind, head, head.no);
        tx.Exec(QStringLiteral("delete from ") + kind.table + QStringLiteral(" where List_No=? and ComUnit_ID=?"),
                {listNo.toInt(), head.unit});
        // head.amount is stored as given and not recomputed, so the caller passes the total
        // without the deleted line.
        StatePaperAfterChange(tx, kind, head.unit, head.no, head.amount);
    });
}

namespace {
// One text for both the early question and the check at deletion, so the two cannot disagree; the
// number is bound before the unit.
QString stockInRowsSql(const PaperKind& kind) {
    return QStringLiteral("select count(*) from aAuditor where ") + kind.numberColumn + QStringLiteral("=? and ComUnit_ID=?");
}
}  // namespace

bool PaperUsedByStockIn(QSqlDatabase db, const PaperKind& kind, const QString& unit, const QString& no) {
    QSqlQuery q = SqlExec(db, stockInRowsSql(kind), {no, unit});
    return q.next() && q.value(0).toInt() > 0;
}

void RefuseUsedPaper(SqlTransaction& tx, const PaperKind& kind, const QString& unit, const QString& no, const QString& refusal) {
    if (tx.Value(stockInRowsSql(kind), {no, unit}).toInt() > 0) throw OrderRefused(refusal);
}

// --- SQL Server batches

QString PaperLineInsertMs(const PaperKind& kind, const TOrderHead& h, const TOrderLine& l, const QString& rowNo, const QString& no,
                          const QString& amount) {
    // Tested twice below, in the column list and in the values: both must add the source number or
    // neither, or the values after it shift by one column.
    const bool sourced = !kind.sourceColumn.isEmpty();
    // With 41 as the unit's largest List_No the line gets 42; a unit without lines yields NULL and
    // starts at 1. The lock lasts only as long as the transaction around the batch, which must
    // also have declared @List_No. The amount, like rowNo and no, goes in unquoted as SQL, so a
    // variable can be passed.
    return QStringLiteral(" select @List_No=max(List_No)+1 from ") + kind.table + QStringLiteral(" with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") +
           q(h.unit) + QStringLiteral(" if (@List_No is NULL) select @List_No=1  insert into ") + kind.table +
           QStringLiteral("(ComUnit_ID,List_No,Deliver_Date,Material_ID,RowNo,") + kind.numberColumn +
           QStringLiteral(",In_Num,Unit_Price,Tax_Rate,UnitPrice_Tax,SupplierCom_ID,Deliver_Addr,Remark,Input_Man,Handle_Man,"
                          "Should_Amt,Input_Date, Row_Remark,") +
           kind.stateColumn + QStringLiteral(",InI_Num,") + (sourced ? kind.sourceColumn + ',' : QString()) +
           QStringLiteral("StorePos_ID,") + kind.dateColumn + QStringLiteral(",Self_No)  values(") + q(h.unit) +
           QStringLiteral(",@List_No,") + q(ymd(h.deliverDate)) + ',' + q(l.goods) + ',' + rowNo + ',' + no + ',' + q(num(l.num)) +
           ',' + q(num(l.price)) + ',' + q(num(l.taxRate)) + ',' + q(num(TaxedPrice(l.price, l.taxRate))) + ',' + q(h.supplier) +
           ',' + q(h.deliverAddr) + ',' + q(h.remark) + ',' + q(h.inputMan) + ',' + q(h.handleMan) + ',' + amount + ',' +
           q(h.entryDate) + ',' + q(l.remark) + QStringLiteral(",'N',0,") + (sourced ? q(h.inDentNo) + ',' : QString()) +
           q(l.storeID) + ',' + q(ymd(h.indentDate)) + ',' + q(h.selfNo) + QStringLiteral(" ) ");
}

QString PaperLineUpdateMs(const PaperKind& kind, const TOrderHead& head, const TOrderLine& l) {
    return QStringLiteral(" update ") + kind.table + QStringLiteral(" set ") + kind.numberColumn + '=' + q(head.no) +
           QStringLiteral(",Deliver_Date=") + q(ymd(head.deliverDate)) + QStringLiteral(",Deliver_Addr=") + q(head.deliverAddr) +
           QStringLiteral(",In_Num=") + q(num(l.num)) + QStringLiteral(",Unit_Price=") + q(num(l.price)) +
           QStringLiteral(",Row_Remark=") + q(l.remark) + QStringLiteral(",StorePos_ID=") + q(l.storeID) +
           QStringLiteral(",Tax_Rate=") + q(num(l.taxRate)) + QStringLiteral(",UnitPrice_Tax=") +
           q(num(TaxedPrice(l.price, l.taxRate))) + QStringLiteral(",SupplierCom_ID=") + q(head.supplier) +
           QStringLiteral(",Handle_Man=") + q(head.handleMan) + QStringLiteral(",Remark=") + q(head.remark) + ',' +
           kind.dateColumn + '=' + q(ymd(head.indentDate)) + QStringLiteral(",Self_No=") + q(head.selfNo) +
           QStringLiteral("  where List_No = ") + q(l.listNo) + QStringLiteral(" and ComUnit_ID=") + q(head.unit) + ' ';
}

QString PaperStateMs(const PaperKind& kind, const QString& unit, const QString& no, double amount) {
    // Fits both tables because aAuditor names the paper by the same column; it begins with "and",
    // hence the 1=1 in front of it.
    const QString c = QStringLiteral(" and ComUnit_ID=") + q(unit) + QStringLiteral(" and ") + kind.numberColumn + '=' + q(no) + ' ';
    return QStringLiteral(" if not exists (select * from aAuditor where 1=1 ") + c + QStringLiteral(")  update ") + kind.table +
           QStringLiteral(" set ") + kind.stateColumn + QStringLiteral("='N' where 1=1") + c + QStringLiteral(" else begin ") +
           PaperStateRuleMs(kind, unit, q(no)) + QStringLiteral(" end  update ") + kind.table + QStringLiteral(" set Should_Amt=") +
           q(num(amount)) + QStringLiteral(" where RowNo=1 ") + c;
}

QString DeletePaperLineMs(const PaperKind& kind, const TOrderHead& head, const QString& listNo) {
    // The claim's text must lead the batch, as in DeletePaperLine; it is empty when the header
    // carries no loaded version.
    return ClaimPaperVersionMs(kind, head, head.no) + QStringLiteral("delete from ") + kind.table + QStringLiteral(" where List_No = ") +
           q(listNo) + QStringLiteral(" and ComUnit_ID=") + q(head.unit) + ' ' + PaperStateMs(kind, head.unit, head.no, head.amount);
}
