// Purchase-order saves: a new order, a modified one, a deleted line and the stock-in straight
// from the order, each in one transaction; and their SQL Server batches.
#include "purchase/purchase_orders.h"

#include "common/value_format.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "common/document_values.h"
#include "purchase/paper_stock_in.h"
#include "purchase/typed_records.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace {
using namespace document_values;

QString insertLine(SqlTransaction& tx, const TOrderHead& h, const QString& no, const TOrderLine& l, double amount) {
    QVariantList v{QStringLiteral("A"), h.unit, 0, h.deliverDate, h.deliverAddr, no, h.supplier, l.rowNo, l.goods, l.num,
                   l.price, l.remark, l.taxRate, TaxedPrice(l.price, l.taxRate), amount, h.handleMan, h.inputMan,
                   day(h.entryDate), h.remark, QStringLiteral("N"), 0, l.storeID.toInt(), h.indentDate, h.selfNo};
    QStringList marks;
    for (qsizetype i = 0; i < v.size(); ++i) marks << QStringLiteral("?");
    const QString saved = tx.Value(QStringLiteral("select RltNo from P_AINDENT(") + marks.join(',') + ')', v).toString().trimmed();
    if (saved.isEmpty()) throw SqlError(QStringLiteral("P_AINDENT"), QStringLiteral("执行失败！返回单据号为空"));
    return saved;
}

// The concise mode's typed supplier and goods, found or created in the saving transaction.
void resolveTyped(SqlTransaction& tx, TOrderHead& h, QList<TOrderLine>& lines) {
    if (!h.concise) return;
    if (h.supplier.isEmpty()) h.supplier = SupplierByName(tx, h.unit, h.supplierName);
    for (TOrderLine& l : lines)
        if (!l.name.trimmed().isEmpty())
            l.goods = GoodsOfTypedRow(tx, {l.goods, l.name, l.pattern, l.unitName, l.colour, l.origin, l.price});
}

void orderState(SqlTransaction& tx, const QString& unit, const QString& no, char mode, double amount) {
    tx.Exec(QStringLiteral("execute procedure P_AINDENT_STATE(?,?,?,?)"), {QString(QChar(mode)), unit, no, amount});
}
}  // namespace

QString SaveNewOrder(QSqlDatabase db, const TOrderHead& head, const QList<TOrderLine>& lines) {
    QString no;
    RunSave(db, [&](SqlTransaction& tx) {
        no.clear();   // a run again after another station's change numbers the order afresh
        TOrderHead h = head;
        QList<TOrderLine> ls = lines;
        resolveTyped(tx, h, ls);
        bool first = true;
        for (const TOrderLine& l : ls) {
            no = insertLine(tx, h, no, l, first ? h.amount : 0);
            first = false;
        }
    });
    return no;
}

void SaveModifiedOrder(QSqlDatabase db, const TOrderHead& original, const QString& loadedNo, const QList<TOrderLine>& typed) {
    RunSave(db, [&](SqlTransaction& tx) {
        ClaimPaperVersion(tx, kOrderPaper, original, loadedNo);
        TOrderHead head = original;
        QList<TOrderLine> lines = typed;
        resolveTyped(tx, head, lines);
        for (const TOrderLine& l : lines) {
            if (l.listNo.isEmpty()) {
                TOrderLine added = l;
                added.rowNo = 0;   // after the largest line number of the whole order
                insertLine(tx, head, head.no, added, 0);
                continue;
            }
            tx.Exec(QStringLiteral("update aIndent set InDent_No=?,Deliver_Date=?,Deliver_Addr=?,In_Num=?,Unit_Price=?,"
                                   "Row_Remark=?,StorePos_ID=?,Tax_Rate=?,UnitPrice_Tax=?,SupplierCom_ID=?,Handle_Man=?,"
                                   "Remark=?,InDent_Date=?,Self_No=? where List_No=? and ComUnit_ID=?"),
                    {head.no, head.deliverDate, head.deliverAddr, l.num, l.price, l.remark, l.storeID.toInt(), l.taxRate,
                     TaxedPrice(l.price, l.taxRate), head.supplier, head.handleMan, head.remark, head.indentDate,
                     head.selfNo, l.listNo.toInt(), head.unit});
        }
        orderState(tx, head.unit, head.no, 'E', head.amount);
        StampPaperVersion(tx, kOrderPaper, head);
    });
}

void DeleteOrderLine(QSqlDatabase db, const TOrderHead& head, const QString& listNo) {
    RunSave(db, [&](SqlTransaction& tx) {
        ClaimPaperVersion(tx, kOrderPaper, head, head.no);
        tx.Exec(QStringLiteral("delete from aIndent where List_No=? and ComUnit_ID=?"), {listNo.toInt(), head.unit});
        orderState(tx, head.unit, head.no, 'E', head.amount);
    });
}

bool OrderUsedByStockIn(QSqlDatabase db, const QString& unit, const QString& no) {
    QSqlQuery q = SqlExec(db, QStringLiteral("select count(*) from aAuditor where InDent_No=? and ComUnit_ID=?"), {no, unit});
    return q.next() && q.value(0).toInt() > 0;
}

void DeleteOrder(QSqlDatabase db, const QString& unit, const QString& no) {
    RunSave(db, [&](SqlTransaction& tx) {
        // Checked again where it is deleted: a stock-in may have been saved since the question.
        if (tx.Value(QStringLiteral("select count(*) from aAuditor where InDent_No=? and ComUnit_ID=?"), {no, unit}).toInt() > 0)
            throw OrderRefused(kOrderUsedMessage);
        tx.Exec(QStringLiteral("delete from aIndent where InDent_No=? and ComUnit_ID=?"), {no, unit});
    });
}

QStringList StockInStores(const QList<TOrderLine>& lines) {
    QStringList stores;
    for (const TOrderLine& l : lines)
        if (l.thisIn > 0 && !stores.contains(l.storeID)) stores << l.storeID;
    return stores;
}

QStringList StockInFromOrder(QSqlDatabase db, const TOrderHead& head, const QList<TOrderLine>& lines, const QDate& bizDate) {
    return StockInFromPaper(db, kOrderPaper, head, lines, bizDate);
}

// --- SQL Server batches

namespace {
QString lineInsertMs(const TOrderHead& h, const TOrderLine& l, const QString& rowNo, const QString& no, const QString& amount) {
    return QStringLiteral(" select @List_No=max(List_No)+1 from aIndent with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") + q(h.unit) +
           QStringLiteral(" if (@List_No is NULL) select @List_No=1 "
                          " insert into aIndent(ComUnit_ID,List_No,Deliver_Date,Material_ID,RowNo,InDent_No,In_Num,Unit_Price,"
                          "Tax_Rate,UnitPrice_Tax,SupplierCom_ID,Deliver_Addr,Remark,Input_Man,Handle_Man,Should_Amt,Input_Date,"
                          " Row_Remark,Indent_State,InI_Num,StorePos_ID,InDent_Date,Self_No)  values(") +
           q(h.unit) + QStringLiteral(",@List_No,") + q(ymd(h.deliverDate)) + ',' + q(l.goods) + ',' + rowNo + ',' + no + ',' +
           q(num(l.num)) + ',' + q(num(l.price)) + ',' + q(num(l.taxRate)) + ',' + q(num(TaxedPrice(l.price, l.taxRate))) + ',' +
           q(h.supplier) + ',' + q(h.deliverAddr) + ',' + q(h.remark) + ',' + q(h.inputMan) + ',' + q(h.handleMan) + ',' + amount +
           ',' + q(h.entryDate) + ',' + q(l.remark) + QStringLiteral(",'N',0,") + q(l.storeID) + ',' + q(ymd(h.indentDate)) + ',' +
           q(h.selfNo) + QStringLiteral(" ) ");
}
QString cond(const QString& unit, const QString& no) {
    return QStringLiteral(" and ComUnit_ID=") + q(unit) + QStringLiteral(" and Indent_No=") + q(no) + ' ';
}
}  // namespace

QString NewOrderMsText(const TOrderHead& head, const QList<TOrderLine>& lines) {
    QString t;
    bool first = true;
    for (const TOrderLine& l : lines) {
        t += lineInsertMs(head, l, QString::number(l.rowNo), QStringLiteral("@NewNo"), q(first ? num(head.amount) : QStringLiteral("0")));
        first = false;
    }
    if (t.isEmpty()) return t;
    // The number is drawn without its final select, which then closes the batch.
    QString numbering = DBVarObj->NewInDentNoSql(head.indentDate);
    numbering.replace(QStringLiteral(" select @NewNo "), QStringLiteral(" "));
    return numbering + QStringLiteral(" declare @List_No int ") + t + QStringLiteral(" select @NewNo ");
}

QString OrderStateMsText(const QString& unit, const QString& no, double amount) {
    const QString c = cond(unit, no);
    return QStringLiteral(" if not exists (select * from aAuditor where 1=1 ") + c +
           QStringLiteral(")  update aIndent set Indent_State='N' where 1=1") + c + QStringLiteral(" else begin ") + PaperStateRuleMs(kOrderPaper, unit, q(no)) +
           QStringLiteral(" end  update aIndent set Should_Amt=") + q(num(amount)) + QStringLiteral(" where RowNo=1 ") + c;
}

QString ModifiedOrderMsText(const TOrderHead& head, const QString& loadedNo, const QList<TOrderLine>& lines) {
    QString t;
    for (const TOrderLine& l : lines) {
        if (l.listNo.isEmpty()) {
            // The next line number over every line of the order as it will be numbered.
            t += QStringLiteral(" select @RowNo=max(RowNo)+1 from aIndent with(UPDLOCK,HOLDLOCK) where 1=1 ") + cond(head.unit, head.no) +
                 QStringLiteral(" if (@RowNo is NULL) select @RowNo=1 ") +
                 lineInsertMs(head, l, QStringLiteral("@RowNo"), q(head.no), QStringLiteral("0"));
            continue;
        }
        t += QStringLiteral(" update aIndent set Indent_No=") + q(head.no) + QStringLiteral(",Deliver_Date=") + q(ymd(head.deliverDate)) +
             QStringLiteral(",Deliver_Addr=") + q(head.deliverAddr) + QStringLiteral(",In_Num=") + q(num(l.num)) +
             QStringLiteral(",Unit_Price=") + q(num(l.price)) + QStringLiteral(",Row_Remark=") + q(l.remark) +
             QStringLiteral(",StorePos_ID=") + q(l.storeID) + QStringLiteral(",Tax_Rate=") + q(num(l.taxRate)) +
             QStringLiteral(",UnitPrice_Tax=") + q(num(TaxedPrice(l.price, l.taxRate))) + QStringLiteral(",SupplierCom_ID=") +
             q(head.supplier) + QStringLiteral(",Handle_Man=") + q(head.handleMan) + QStringLiteral(",Remark=") + q(head.remark) +
             QStringLiteral(",InDent_Date=") + q(ymd(head.indentDate)) + QStringLiteral(",Self_No=") + q(head.selfNo) +
             QStringLiteral("  where List_No = ") + q(l.listNo) + QStringLiteral(" and ComUnit_ID=") + q(head.unit) + ' ';
    }
    if (t.contains(QLatin1String("@RowNo"))) t.prepend(QStringLiteral(" declare @RowNo int,@List_No int "));
    return ClaimPaperVersionMs(kOrderPaper, head, loadedNo) + t + OrderStateMsText(head.unit, head.no, head.amount) +
           StampPaperVersionMs(kOrderPaper, head);
}

QString DeleteOrderLineMsText(const TOrderHead& head, const QString& listNo) {
    return ClaimPaperVersionMs(kOrderPaper, head, head.no) + QStringLiteral("delete from aIndent where List_No = ") + q(listNo) + QStringLiteral(" and ComUnit_ID=") + q(head.unit) +
           ' ' + OrderStateMsText(head.unit, head.no, head.amount);
}

QString StockInFromOrderMsText(const TOrderHead& head, const QList<TOrderLine>& lines, const QDate& bizDate) {
    return StockInFromPaperMsText(kOrderPaper, head, lines, bizDate);
}

void PrintOrder(const QString& sql, const QString& number, const QVariantList& values) {
    RunCommand<void(const QString&, const QVariantList&, const QString&)>(QStringLiteral("PrintInDent"), sql, values, number);
}
