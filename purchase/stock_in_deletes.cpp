// The deletes of a saved stock-in from the stock-in queries.
#include "purchase/stock_in_deletes.h"

#include "common/message_boxes.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/first_record.h"
#include "core/log_lines.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/stock_in_save.h"

#include <QSqlQuery>
#include <functional>
#include <QSqlRecord>

namespace {
QString field(const QSqlRecord& r, const char* name) { return r.value(QLatin1String(name)).toString().trimmed(); }

QString goneOutMessage() {
    return QStringLiteral("此") + SysPara.GoodsTitle + QStringLiteral("已出库，不能删除入库信息！\r\n提示：清除其相关出库信息后方可删除");
}
const QString kSettled = QStringLiteral("此单据已被财务结算，不能删除");

// Returns and stock-check levelling booked their quantities on other batches: a delete gives
// them back.
bool booksBack(const QString& kind) { return kind == QStringLiteral("采购退货单") || kind == QStringLiteral("盘点自动找平"); }

// The rows a delete takes: the document's, or its row listNo when not 0.
QString rowsOf(const QString& select, int listNo) {
    return QStringLiteral("select ") + select + QStringLiteral(" from aAuditor where ComUnit_ID=? and InWare_No=?") +
           (listNo ? QStringLiteral(" and List_No=?") : QString());
}
QVariantList keysOf(const QString& unit, const QString& no, int listNo) {
    QVariantList values{unit, no};
    if (listNo) values << listNo;
    return values;
}

// A batch of the rows that went out, or a document settled by finance, refuses the delete.
void refuseTaken(SqlTransaction& tx, const QString& unit, const QString& no, int listNo) {
    if (tx.Value(rowsOf(QStringLiteral("count(*)"), listNo) + QStringLiteral(" and Out_Num>0"), keysOf(unit, no, listNo)).toInt() > 0)
        throw StockInRefused(goneOutMessage());
    if (!SysPara.AccDefAmt.on()) return;
    // No first row reads as settled too: nothing tells it is not.
    const QVariant paid =
        tx.Value(QStringLiteral("select coalesce(Real_Amt,0) from aAuditor where ComUnit_ID=? and InWare_No=? and aOrder_ID=1"), {unit, no});
    if (paid.isNull() || paid.toDouble() != 0) throw StockInRefused(kSettled);
}

// Runs a step of the delete; false after a refusal or an error was told to the operator.
bool told(const std::function<void()>& step) {
    try {
        step();
    } catch (const StockInRefused& e) {
        ShowWarning(e.message);
        return false;
    } catch (const SqlError& e) {
        ReportSaveError(e, QStringLiteral("删除失败："));
        return false;
    }
    return true;
}

// The refusals before the question, in their order; false after the operator was told.
bool deleteAllowed(const QSqlRecord& row, int listNo) {
    if (CurOperator.OperatorID != kAdminID && SysPara.ViewHold.on() && !SysPara.PermitOut.on()) {
        ShowInfo(QStringLiteral("只有超级管理员才能执行此功能"));
        return false;
    }
    if (!DBVarObj->CheckPower(QStringLiteral("W0"))) return false;
    // Deleting changes the document as much as modifying it: another operator's stays his.
    if (!DBVarObj->CheckOwnData(field(row, "Input_Man"))) return false;
    const QString kind = field(row, "iBillType_Name");
    if (kind != QStringLiteral("入库单") && !booksBack(kind)) {
        ShowWarning(QStringLiteral("单据种类为[") + kind + QStringLiteral("]的不能删除"));
        return false;
    }
    return told([&] {
        RunSave(MainDatabase(), [&](SqlTransaction& tx) { refuseTaken(tx, DBVarObj->CurComUnitID, field(row, "InWare_No"), listNo); });
    });
}

// Inside the deleting transaction: the batches (the document's, or the row's) locked, so a sale
// taking from one of them meets this delete, and the refusals checked again on them.  Gives the
// rows' goods, store, batch and quantity for the give-back.
QList<QVariantList> lockBatches(SqlTransaction& tx, const QString& unit, const QString& no, int listNo) {
    QSqlQuery q = tx.Exec(rowsOf(QStringLiteral("Material_ID, StorePos_ID, Batch_No, In_Num"), listNo) + QStringLiteral(" with lock"),
                          keysOf(unit, no, listNo));
    QList<QVariantList> rows;
    while (q.next()) rows << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3)};
    refuseTaken(tx, unit, no, listNo);
    return rows;
}

bool runDelete(const QSqlRecord& row, int listNo, const QString& logLine, const QString& action) {
    return told([&] {
        RemoveStockIn(MainDatabase(), {DBVarObj->CurComUnitID, field(row, "InWare_No"), listNo,
                                       booksBack(field(row, "iBillType_Name")), logLine, action});
    });
}

}  // namespace

void RemoveStockIn(QSqlDatabase db, const StockInRemoval& r) {
    const QString proc = AppSetup.IsFirebird() ? QStringLiteral("EXECUTE PROCEDURE P_aAuditor_D(?,?,?,?)")
                                               : QStringLiteral("exec P_aAuditor_D ?,?,?,?");
    RunSave(db, [&](SqlTransaction& tx) {
        const QList<QVariantList> rows = lockBatches(tx, r.unit, r.inWareNo, r.listNo);
        tx.Exec(proc, {r.listNo ? QStringLiteral("L") : QStringLiteral("A"), r.unit, r.listNo, r.inWareNo});
        if (r.givesBack)
            for (const QVariantList& row : rows)
                if (row[3].toDouble() < 0)
                    tx.Value(QStringLiteral("select LEFT_NUM from P_BACK_NUM_U(?,?,?,?,?)"), {r.unit, row[0], row[1], row[2], row[3]});
        // A window holding the document from before the delete may not save over it.
        tx.Exec(QStringLiteral("update aAuditor set Doc_Version=coalesce(Doc_Version,0)+1 where ComUnit_ID=? and InWare_No=?"),
                {r.unit, r.inWareNo});
        const TLogLines lines({r.logLine});
        DBVarObj->WriteOpLog(tx, r.action + r.inWareNo);
    });
}

bool DeleteStockInDocument(const QString& inWareNo) {
    QSqlRecord row;
    if (!SqlFirstRecord(MainDatabase(), QStringLiteral("select * from V_aAuditor where ComUnit_ID=? and InWare_No=? and aOrder_ID=1"),
                     {DBVarObj->CurComUnitID, inWareNo.trimmed()}, row) ||
        !deleteAllowed(row, 0))
        return false;
    if (AskWarning(QStringLiteral("确实要删除本单据吗？严重警告！删除的数据将永久丢失，不能恢复！")) != IDYES) return false;
    return runDelete(row, 0, QStringLiteral("应付金额") + field(row, "Should_Amt") + QStringLiteral(" 实付金额") + field(row, "Real_Amt"),
                     QStringLiteral("删除单据 入库单号:"));
}

bool DeleteStockInRow(const QString& inWareNo, const QString& listNo) {
    QSqlRecord row;
    if (!SqlFirstRecord(MainDatabase(), QStringLiteral("select * from V_aAuditor where ComUnit_ID=? and InWare_No=? and List_No=?"),
                     {DBVarObj->CurComUnitID, inWareNo.trimmed(), listNo.trimmed().toInt()}, row) ||
        !deleteAllowed(row, listNo.trimmed().toInt()))
        return false;
    if (AskWarning(QStringLiteral("确实要删除当前行吗？警告！删除的数据将永久丢失！")) != IDYES) return false;
    return runDelete(row, field(row, "List_No").toInt(),
                     QStringLiteral("数量：") + field(row, "In_Num") + QStringLiteral(" 单价：") + field(row, "Unit_Price"),
                     QStringLiteral("删除行 入库单号:"));
}
