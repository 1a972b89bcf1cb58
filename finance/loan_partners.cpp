// The client of money lent and the supplier of money borrowed, numbered by the unit's counters
// in the saving transaction.
#include "finance/loan_partners.h"

#include "common/pinyin.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"

#include <QDate>

namespace {
// The configured input date is taken as it stands when it isn't empty; otherwise today's date is
// written as text such as 2024-03-05.
QString entryDate() {
    return MVars->InputDateText.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : MVars->InputDateText;
}
}  // namespace

void EnsureLoanClient(SqlTransaction& tx, const QString& unit, const QString& name, const QString& supplierID) {
    const QString client = name.trimmed();
    if (client.isEmpty()) return;
    // The trimmed name is compared within the unit and through the caller's transaction, so a
    // client added earlier in the same save is found too. An existing row is left as it is, and
    // `supplierID` is not written to it.
    if (tx.Value(QStringLiteral("select count(*) from aClient where Client_Name=? and ComUnit_ID=?"), {client, unit}).toInt() > 0)
        return;
    // Taken only after the name check, so a known client uses up no number.
    const QString id = AppSetup.IsFirebird() ? DBVarObj->TakeNumber(tx, QStringLiteral("P_GetMaxNo_Client"), {unit, QStringLiteral("03")})
                                             : tx.Value(DBVarObj->NewClientIDSql(QStringLiteral("03"), true)).toString().trimmed();
    // Type, input man and status are literals, so six values are bound for nine columns.
    // `Leaguer_Card` holds the supplier's code.
    tx.Exec(QStringLiteral("insert into aClient(ComUnit_ID,Client_ID,ClientType_ID,Client_Name,C_Abbr,Input_Date,Input_Man1,"
                           "Leaguer_Card,Code_Status) values(?,?,'03',?,?,?,'借出款项',?,'使用')"),
            {unit, id, client, GetAbbr(client).left(10), entryDate(), supplierID.trimmed()});
}

void EnsureLenderSupplier(SqlTransaction& tx, const QString& unit, const QString& name, const QString& clientID) {
    const QString lender = name.trimmed();
    if (lender.isEmpty()) return;
    if (tx.Value(QStringLiteral("select count(*) from cSupplierCom where SupplierCom_Name=? and ComUnit_ID=?"), {lender, unit})
            .toInt() > 0)
        return;
    const QString id = AppSetup.IsFirebird() ? DBVarObj->TakeNumber(tx, QStringLiteral("P_GetMaxNo_Supply"), {unit})
                                             : tx.Value(DBVarObj->NewSupplierIDSql(true)).toString().trimmed();
    // The bound order differs from the client insert: here the other party's code comes before the
    // date. Swapping them would put the date into `SupplySelf_ID`.
    tx.Exec(QStringLiteral("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,S_Abbr,SupplySelf_ID,"
                           "Input_Man,Input_Date,Code_Status) values(?,?,?,'03',?,?,'借入款项',?,'使用')"),
            {unit, id, lender, GetAbbr(lender).left(10), clientID.trimmed(), entryDate()});
}
