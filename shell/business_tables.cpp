// The business tables and their emptying, shared by data clearing and the code import.
#include "shell/business_tables.h"

#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "shell/shell_services.h"

void EmptyTables(SqlTransaction& tx, const QStringList& tables) {
    // A table name cannot be a bound parameter and is joined into the statement as it stands, so
    // pass only names fixed in the code.
    for (const QString& table : tables) tx.Exec(SQLLang.TruncWord + table + QLatin1Char(' '));
}

QStringList BusinessTables(char mode) {
    QStringList tables{"aAuditor", "aIntegral", "aOutMemo",  "aCheck",  "aShouldGet",  "aSupplierPay",
                       "aComeAmt", "aGoAmt",    "aIndent",   "aReceipt", "aOutPrice",  "aPact",
                       "aHold",    "sLog",      "skLog",     "r_ShouldGet", "rSalePrize", "aCraft"};
    if (mode == 'M') tables << "cMaterialBigType" << "cMidType" << "cMaterialTinyType" << "aMaterial";
    // bSettle is listed only when the series number is 4.
    if (SysPara.SeriesNo == QLatin1String("4")) tables << "bSettle";
    return tables;
}

// Nothing is committed here: the emptying takes effect with the caller's transaction, and an error
// thrown by a statement leaves the later tables untouched.
void ClearBusinessTables(SqlTransaction& tx, char mode) {
    StepProgress(30);
    EmptyTables(tx, BusinessTables(mode));
}
