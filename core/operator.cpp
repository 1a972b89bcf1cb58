// The logged-in operator, the permission check and the own-data check.
#include "core/operator.h"

#include "core/gbk_text.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/permission_codes.h"
#include "core/user_prompts.h"

#include <QSqlRecord>

namespace {
// Whether the operator's group holds the code.  Rights fail closed: a query that cannot run
// denies a function and imposes a restriction; a lost link to the server throws instead, for
// the action to end and be told as such.
bool groupHolds(const QString& code) {
    try {
        QSqlQuery q = SqlExec(MainDatabase(),
                              QStringLiteral("select count(*) from sGroupPower where Group_ID=? and Function_ID=?"),
                              {CurOperator.GroupID, code});
        return q.next() ? q.value(0).toInt() != 0 : IsRestrictionCode(code);
    } catch (const SqlError& e) {
        // A lost link is told as such, not as a right the operator lacks.
        if (IsConnectionLost(e)) throw;
        return IsRestrictionCode(code);
    }
}
}  // namespace

bool TDBVar::CheckPower(const QString& code) {
    if (CurOperator.OperatorID == kAdminID) return !IsRestrictionCode(code);
    if (code.size() != 2) return false;
    if (groupHolds(code)) return true;
    if (!IsSilentCode(code)) UserPrompts().ShowInfo(QStringLiteral("权限不够，请与超级管理员联系！"));
    return false;
}

bool TDBVar::CheckOwnData(const QString& inputMan) {
    if (CurOperator.OperatorID == kAdminID || inputMan == CurOperator.OperatorName) return true;
    bool restricted = true;   // an unanswered query restricts
    try {
        QSqlQuery q = SqlExec(MainDatabase(),
                              QStringLiteral("select count(*) from sGroupPower where Group_ID=? and Function_ID='VI'"),
                              {CurOperator.GroupID});
        restricted = !q.next() || q.value(0).toInt() != 0;
    } catch (const SqlError& e) {
        if (IsConnectionLost(e)) throw;
    }
    if (!restricted) return true;
    UserPrompts().ShowWarning(QStringLiteral("对不起，权限不够，您只能操作以您身份录入的数据！"));
    return false;
}

void TDBVar::LoadOperator(const QString& operatorID) {
    CurOperator.OperatorID = operatorID;
    CurOperator.OperatorName.clear();
    CurOperator.GroupID.clear();
    CurOperator.GroupName.clear();
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select Operator_Name, Group_ID, Group_Name from V_sOperator where Operator_ID=?"),
                          {operatorID});
    if (q.next()) {
        CurOperator.OperatorName = GbkLeft(q.value(0).toString().trimmed(), 10);
        CurOperator.GroupID = q.value(1).toString().trimmed();
        CurOperator.GroupName = q.value(2).toString().trimmed();
    }
    // Cached once: a change of the group's rights reaches these flags at the next login.
    CurOperator.P1 = CheckPower(QStringLiteral("P1"));
    CurOperator.P2 = CheckPower(QStringLiteral("P2"));
    CurOperator.P3 = CheckPower(QStringLiteral("P3"));
    CurOperator.P4 = CheckPower(QStringLiteral("P4"));
    CurOperator.P5 = CheckPower(QStringLiteral("P5"));
    CurOperator.P6 = CheckPower(QStringLiteral("P6"));
    CurOperator.VT = CheckPower(QStringLiteral("VT"));
    CurOperator.XF = CheckPower(QStringLiteral("XF"));
    CurOperator.WO = CheckPower(QStringLiteral("WO"));
    CurOperator.WN = CheckPower(QStringLiteral("WN"));
    CurOperator.WM = CheckPower(QStringLiteral("WM"));
}
