// Supplier-receipt saves: a new receipt with its order's mark, a modified one, a deleted line,
// a deleted receipt and the stock-in straight from the receipt, each in one transaction; and
// their SQL Server batches.
#include "purchase/receipts.h"

#include "common/document_values.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "purchase/typed_records.h"

#include <QSqlQuery>

namespace {
using namespace document_values;

const QString kMarkOrder = QStringLiteral("update aIndent set Indent_State='R' where ComUnit_ID=? and Indent_No=?");

QString insertLine(SqlTransaction& tx, const TReceiptHead& h, const QString& no, const TOrderLine& l, double amount) {
    QVariantList v{QStringLiteral("A"), h.unit, 0, h.deliverDate, h.deliverAddr, no, h.supplier, l.rowNo, l.goods, l.num, 0,
                   l.price, l.remark, l.taxRate, TaxedPrice(l.price, l.taxRate), amount, h.handleMan, h.inputMan,
                   day(h.entryDate), h.remark, QStringLiteral("N"), l.storeID.toInt(), h.inDentNo, h.indentDate, h.selfNo};
    QStringList marks;
    for (qsizetype i = 0; i < v.size(); ++i) marks << QStringLiteral("?");
    const QString saved = tx.Value(QStringLiteral("select RltNo from P_aReceipt(") + marks.join(',') + ')', v).toString().trimmed();
    if (saved.isEmpty()) throw SqlError(QStringLiteral("P_aReceipt"), QStringLiteral("执行失败！返回单据号为空"));
    return saved;
}

void markOrder(SqlTransaction& tx, const TReceiptHead& h) {
    if (!h.inDentNo.trimmed().isEmpty()) tx.Exec(kMarkOrder, {h.unit, h.inDentNo});
}

void receiptState(SqlTransaction& tx, const QString& unit, const QString& no, double amount) {
    tx.Exec(QStringLiteral("execute procedure P_aReceipt_STATE('E',?,?,?)"), {unit, no, amount});
}
}  // namespace

QString SaveNewReceipt(QSqlDatabase db, const TReceiptHead& head, const QList<TOrderLine>& lines) {
    QString no;
    RunSave(db, [&](SqlTransaction& tx) {
        no.clear();   // a run again after another station's change numbers the receipt afresh
        bool first = true;
        for (const TOrderLine& l : lines) {
            no = insertLine(tx, head, no, l, first ? head.amount : 0);
            first = false;
        }
        markOrder(tx, head);
    });
    return no;
}

void SaveModifiedReceipt(QSqlDatabase db, const TReceiptHead& head, const QString& loadedNo, const QList<TOrderLine>& lines) {
    RunSave(db, [&](SqlTransaction& tx) {
        ClaimPaperVersion(tx, kReceiptPaper, head, loadedNo);
        if (head.no != loadedNo &&
            tx.Value(QStringLiteral("select count(*) from aReceipt where ComUnit_ID=? and Receipt_No=?"), {head.unit, head.no}).toInt() > 0)
            throw OrderRefused(QStringLiteral("此回执单号已存在！"));
        markOrder(tx, head);
        for (const TOrderLine& l : lines) {
            if (l.listNo.isEmpty()) {
                TOrderLine added = l;
                added.rowNo = 0;   // after the largest line number of the receipt
                insertLine(tx, head, head.no, added, 0);
                continue;
            }
            tx.Exec(QStringLiteral("update aReceipt set Receipt_No=?,Deliver_Date=?,Deliver_Addr=?,In_Num=?,Unit_Price=?,"
                                   "Row_Remark=?,StorePos_ID=?,Tax_Rate=?,UnitPrice_Tax=?,SupplierCom_ID=?,Handle_Man=?,"
                                   "Remark=?,Receipt_Date=?,Self_No=? where List_No=? and ComUnit_ID=?"),
                    {head.no, head.deliverDate, head.deliverAddr, l.num, l.price, l.remark, l.storeID.toInt(), l.taxRate,
                     TaxedPrice(l.price, l.taxRate), head.supplier, head.handleMan, head.remark, head.indentDate,
                     head.selfNo, l.listNo.toInt(), head.unit});
        }
        receiptState(tx, head.unit, head.no, head.amount);
        StampPaperVersion(tx, kReceiptPaper, head);
    });
}

void DeleteReceiptLine(QSqlDatabase db, const TReceiptHead& head, const QString& listNo) {
    RunSave(db, [&](SqlTransaction& tx) {
        ClaimPaperVersion(tx, kReceiptPaper, head, head.no);
        tx.Exec(QStringLiteral("delete from aReceipt where List_No=? and ComUnit_ID=?"), {listNo.toInt(), head.unit});
        receiptState(tx, head.unit, head.no, head.amount);
    });
}

bool ReceiptUsedByStockIn(QSqlDatabase db, const QString& unit, const QString& no) {
    QSqlQuery q = SqlExec(db, QStringLiteral("select count(*) from aAuditor where Receipt_No=? and ComUnit_ID=?"), {no, unit});
    return q.next() && q.value(0).toInt() > 0;
}

int ReceiptStoreCount(QSqlDatabase db, const QString& unit, const QString& no) {
    QSqlQuery q = SqlExec(db, QStringLiteral("select count(distinct StorePos_ID) from aReceipt where Receipt_No=? and ComUnit_ID=?"),
                          {no, unit});
    return q.next() ? q.value(0).toInt() : 0;
}

void DeleteReceipt(QSqlDatabase db, const QString& unit, const QString& no) {
    RunSave(db, [&](SqlTransaction& tx) {
        // Checked again where it is deleted: a stock-in may have been saved since the question.
        if (tx.Value(QStringLiteral("select count(*) from aAuditor where Receipt_No=? and ComUnit_ID=?"), {no, unit}).toInt() > 0)
            throw OrderRefused(kReceiptUsedMessage);
        const QString order =
            tx.Value(QStringLiteral("select max(InDent_No) from aReceipt where Receipt_No=? and ComUnit_ID=?"), {no, unit})
                .toString()
                .trimmed();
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
QString lineInsertMs(const TReceiptHead& h, const TOrderLine& l, const QString& rowNo, const QString& no, const QString& amount) {
    return QStringLiteral(" select @List_No=max(List_No)+1 from aReceipt with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") + q(h.unit) +
           QStringLiteral(" if (@List_No is NULL) select @List_No=1 "
                          " insert into aReceipt(ComUnit_ID,List_No,Deliver_Date,Material_ID,RowNo,Receipt_No,In_Num,Unit_Price,"
                          "Tax_Rate,UnitPrice_Tax,SupplierCom_ID,Deliver_Addr,Remark,Input_Man,Handle_Man,Should_Amt,Input_Date,"
                          " Row_Remark,Receipt_State,InI_Num,InDent_No,StorePos_ID,Receipt_Date,Self_No)  values(") +
           q(h.unit) + QStringLiteral(",@List_No,") + q(ymd(h.deliverDate)) + ',' + q(l.goods) + ',' + rowNo + ',' + no + ',' +
           q(num(l.num)) + ',' + q(num(l.price)) + ',' + q(num(l.taxRate)) + ',' + q(num(TaxedPrice(l.price, l.taxRate))) + ',' +
           q(h.supplier) + ',' + q(h.deliverAddr) + ',' + q(h.remark) + ',' + q(h.inputMan) + ',' + q(h.handleMan) + ',' + amount +
           ',' + q(h.entryDate) + ',' + q(l.remark) + QStringLiteral(",'N',0,") + q(h.inDentNo) + ',' + q(l.storeID) + ',' +
           q(ymd(h.indentDate)) + ',' + q(h.selfNo) + QStringLiteral(" ) ");
}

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
        t += lineInsertMs(head, l, q(QString::number(l.rowNo)), QStringLiteral("@NewNo"),
                          q(first ? num(head.amount) : QStringLiteral("0")));
        first = false;
    }
    if (t.isEmpty()) return t;
    // The number is drawn without its final select, which then closes the batch.
    QString numbering = DBVarObj->NewReceiptNoSql(head.indentDate);
    numbering.replace(QStringLiteral(" select @NewNo "), QStringLiteral(" "));
    return numbering + QStringLiteral(" declare @List_No int ") + t + markOrderMs(head) + QStringLiteral(" select @NewNo ");
}

QString ReceiptStateMsText(const QString& unit, const QString& no, double amount) {
    const QString c = QStringLiteral(" and ComUnit_ID=") + q(unit) + QStringLiteral(" and Receipt_No=") + q(no) + ' ';
    return QStringLiteral(" if not exists (select * from aAuditor where 1=1 ") + c +
           QStringLiteral(")  update aReceipt set Receipt_State='N' where 1=1") + c + QStringLiteral(" else begin ") +
           PaperStateRuleMs(kReceiptPaper, unit, q(no)) + QStringLiteral(" end  update aReceipt set Should_Amt=") + q(num(amount)) +
           QStringLiteral(" where RowNo=1 ") + c;
}

QString ModifiedReceiptMsText(const TReceiptHead& head, const QString& loadedNo, const QList<TOrderLine>& lines) {
    const QString u = q(head.unit);
    QString t = ClaimPaperVersionMs(kReceiptPaper, head, loadedNo);
    if (head.no != loadedNo)
        t += QStringLiteral(" if exists (select * from aReceipt where ComUnit_ID=") + u + QStringLiteral(" and Receipt_No=") +
             q(head.no) + QStringLiteral(") begin RAISERROR(N'此回执单号已存在！',16,1) if @@TRANCOUNT>0 rollback tran return end ");
    t += markOrderMs(head);
    for (const TOrderLine& l : lines) {
        if (l.listNo.isEmpty()) {
            t += QStringLiteral(" select @RowNo=max(RowNo)+1 from aReceipt with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") + u +
                 QStringLiteral(" and Receipt_No=") + q(loadedNo) + QStringLiteral(" if (@RowNo is NULL) select @RowNo=1 ") +
                 lineInsertMs(head, l, QStringLiteral("@RowNo"), q(head.no), QStringLiteral("0"));
            continue;
        }
        t += QStringLiteral(" update aReceipt set Receipt_No=") + q(head.no) + QStringLiteral(",Deliver_Date=") +
             q(ymd(head.deliverDate)) + QStringLiteral(",Deliver_Addr=") + q(head.deliverAddr) + QStringLiteral(",In_Num=") +
             q(num(l.num)) + QStringLiteral(",Unit_Price=") + q(num(l.price)) + QStringLiteral(",Row_Remark=") + q(l.remark) +
             QStringLiteral(",StorePos_ID=") + q(l.storeID) + QStringLiteral(",Tax_Rate=") + q(num(l.taxRate)) +
             QStringLiteral(",UnitPrice_Tax=") + q(num(TaxedPrice(l.price, l.taxRate))) + QStringLiteral(",SupplierCom_ID=") +
             q(head.supplier) + QStringLiteral(",Handle_Man=") + q(head.handleMan) + QStringLiteral(",Remark=") + q(head.remark) +
             QStringLiteral(",Receipt_Date=") + q(ymd(head.indentDate)) + QStringLiteral(",Self_No=") + q(head.selfNo) +
             QStringLiteral("  where List_No = ") + q(l.listNo) + QStringLiteral(" and ComUnit_ID=") + u + ' ';
    }
    if (t.contains(QLatin1String("@RowNo"))) t.prepend(QStringLiteral(" declare @RowNo int,@List_No int "));
    return t + ReceiptStateMsText(head.unit, head.no, head.amount) + StampPaperVersionMs(kReceiptPaper, head);
}

QString DeleteReceiptLineMsText(const TReceiptHead& head, const QString& listNo) {
    return ClaimPaperVersionMs(kReceiptPaper, head, head.no) + QStringLiteral("delete from aReceipt where List_No = ") + q(listNo) + QStringLiteral(" and ComUnit_ID=") + q(head.unit) +
           ' ' + ReceiptStateMsText(head.unit, head.no, head.amount);
}

QString DeleteReceiptMsText(const QString& unit, const QString& no) {
    const QString these = QStringLiteral(" where Receipt_No=") + q(no) + QStringLiteral(" and ComUnit_ID=") + q(unit);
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
