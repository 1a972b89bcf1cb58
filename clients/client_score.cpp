// Clearing a client's points.
#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "platform/dialog_host.h"
#include "clients/client_services.h"

// True means that points were really cleared. A missing right, a declined question, a sum of zero
// and a failed save all give false.
bool ClearClientScore(const QString& clientID) {
    if (!DBVarObj->CheckPower(QStringLiteral("XM"))) return false;
    if (AskYesNo(QStringLiteral("确实要将当前客户的积分清零吗？")) != IDYES) return false;
    // Both are set inside the transaction and read after it for the messages.
    QString points;
    bool zero = false;
    try {
        RunSave([&](SqlTransaction& tx) {
            // The sum takes the rows with RowNo=1, and the update below has the same filter.
            // Without a document the sum is NULL, which reads as 0.
            const double sum = tx.Value(QStringLiteral("select sum(Balance_Integral) from aOutMemo where Client_ID2=? and ComUnit_ID=? and RowNo=1"),
                                        {clientID, DBVarObj->CurComUnitID})
                                   .toDouble();
            points = CheckNumText(FormatAmt(sum));
            // The formatted text decides, so a remainder too small to show counts as zero.
            zero = StrToFloatSafe(points) == 0;
            if (zero) return;
            // The first row of the client's newest document absorbs the whole sum.
            const QVariant order = tx.Value(QStringLiteral("select ") + SQLLang.TopWord +
                                                QStringLiteral(" 1 Order_ID from aOutMemo where Client_ID2=? and ComUnit_ID=? and RowNo=1 "
                                                               "order by Order_ID desc"),
                                            {clientID, DBVarObj->CurComUnitID});
            // With balances of 30, 50 and 20, the newest document goes from 20 to 20-100 = -80 and
            // the total becomes 0. The older documents keep their balances.
            const QString update = QStringLiteral("update aOutMemo set Balance_Integral=coalesce(Balance_Integral,0)-? where Client_ID2=? "
                                                  "and Order_ID=? and ComUnit_ID=? and RowNo=1");
            // Exactly one row must change; otherwise the exception leaves the save before the log
            // is written.
            if (tx.Exec(update, {sum, clientID, order, DBVarObj->CurComUnitID}).numRowsAffected() != 1)
                throw SqlError(update, QStringLiteral("没有找到该客户的单据"));
            // The details are set before WriteOpLog, which runs in the transaction of the update.
            MVars->LogList = QStringList{QStringLiteral(" 时间:") + MVars->LogDateText + QStringLiteral(" 客户编号:") + clientID};
            DBVarObj->WriteOpLog(tx, QStringLiteral("积分:") + points + QStringLiteral("被清零 "));
        });
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        ShowWarning(QStringLiteral("积分清零失败"));
        return false;
    }
    // Told after the transaction has ended, so that an open message box does not hold it.
    if (zero) {
        ShowInfo(QStringLiteral("积分已为零"));
        return false;
    }
    ShowInfo(QStringLiteral(" 客户编号为") + clientID + QStringLiteral("的积分清零成功！"));
    return true;
}
