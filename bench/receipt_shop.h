#pragma once
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"

// The shop of the money benches: unit "1", its operator, and `clients` clients C0, C1, ….
inline void OpenReceiptShop(int clients) {
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    CurOperator.OperatorName = QStringLiteral("bench");
    DBVarObj->CurComUnitID = QStringLiteral("1");
    MVars->ExecSqlPlain("insert into cComUnit (ComUnit_ID, ComUnit_Name) values ('1', 'A')");
    MVars->ExecSqlPlain(QStringLiteral("EXECUTE BLOCK AS DECLARE c INTEGER = 0; BEGIN WHILE (c < %1) DO BEGIN "
                                       "INSERT INTO aClient (ComUnit_ID, Client_ID, Client_Name) VALUES ('1', 'C' || :c, 'client ' || :c); "
                                       "c = c + 1; END END")
                            .arg(clients));
}
