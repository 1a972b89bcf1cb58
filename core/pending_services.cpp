// Services whose subsystems are still being built.  Each definition moves to its subsystem's
// folder when that subsystem lands; delete it from here in the same change.
#include "core/data_module.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "shell/operator.h"
#include "core/sql_transaction.h"
#include <QStringList>

// Until the operator subsystem lands: ADMIN holds every function code and no restriction
// code; anybody else holds what the group's rows in sGroupPower give.  A count that cannot
// run denies a function and imposes a restriction.
bool TDBVar::CheckPower(const QString& code) {
    static const QStringList restrictions = QStringLiteral(
        "VT XF VI W8 W9 WB WM WO WN WK WA WV XO X3 X4 XB XC XD XE XG XU XV XW XX XY XZ Y0 Y5").split(' ');
    const bool restriction = restrictions.contains(code);
    if (CurOperator.OperatorID == QLatin1String("ADMIN")) return !restriction;
    if (code.size() != 2) return false;
    try {
        SqlTransaction tx;
        const bool held = tx.Value(QStringLiteral("select count(*) from sGroupPower where Group_ID = ? and Function_ID = ?"),
                                   {CurOperator.GroupID, code})
                              .toInt() > 0;
        static const QStringList silent = QStringLiteral("P1 P2 P3 P4 P5 P6 WF").split(' ');
        if (!held && !restriction && !silent.contains(code)) MVars->ShowInfo(QStringLiteral("权限不够，请与超级管理员联系！"));
        return held;
    } catch (const SqlError&) {
        return restriction;
    }
}
