#pragma once
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"

// The shop of the money benches: unit "1", its operator, and `clients` clients C0, C1, ….
inline void OpenReceiptShop(int clients) {
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    CurOperator.OperatorName = QStringLiteral("bench");
    DBVarObj->CurComUnitID = QStringLiteral("1");
    ExecSqlPlain("insert into cComUnit (ComUnit_ID, ComUnit_Name) values ('1', 'A')");
    ExecSqlPlain(QStringLiteral("EXECUTE BLOCK AS DECLARE c INTEGER = 0; BEGIN WHILE (c < %1) DO BEGIN "
                                       "INSERT INTO aClient (ComUnit_ID, Client_ID, Client_Name) VALUES ('1', 'C' || :c, 'client ' || :c); "
                                       "c = c + 1; END END")
                            .arg(clients));
}

// A year of the shop's sales and receipts: 10,000 clients; ten sales rows a document, a
// document a client in turn over the days of 2023, each with its receivable row; the first
// `receipts` documents paid, each by a receipt of its own.
inline void FillReceiptYear(int salesRows, int receipts) {
    constexpr int kClients = 10000;
    OpenReceiptShop(kClients);
    ExecSqlPlain(QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE r INTEGER = 0; DECLARE d INTEGER; DECLARE due DOUBLE PRECISION; BEGIN "
                            "WHILE (r < %1) DO BEGIN d = :r / 10; due = IIF(MOD(:r, 10) = 0, 100, 0); "
                            "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, PerOut_Date, Client_ID2, Client_Name, "
                            "OShould_Amt, OReal_Amt, AmtMode_ID) VALUES ('1', 'P' || LPAD(:d, 8, '0'), :r + 1, MOD(:r, 10) + 1, "
                            "DATEADD(MOD(:d, 365) DAY TO DATE '2023-01-01'), 'C' || MOD(:d, %2), 'client', :due, "
                            "IIF(:d < %3, :due, 0), IIF(:d < %3, 1, 5)); "
                            "IF (MOD(:r, 10) = 0) THEN INSERT INTO aShouldGet (ComUnit_ID, GetOrder_ID, Get_ComName, sGet_Date, sGet_Amt, "
                            "EarnType_ID, sReal_Amt, OutListNo, ComeNo) VALUES ('1', :d + 1, 'C' || MOD(:d, %2), "
                            "DATEADD(MOD(:d, 365) DAY TO DATE '2023-01-01'), 100, 1, IIF(:d < %3, 100, 0), 'P' || LPAD(:d, 8, '0'), "
                            "IIF(:d < %3, :d + 1, -1)); "
                            "IF (MOD(:r, 10) = 0 AND :d < %3) THEN INSERT INTO aComeAmt (ComUnit_ID, ComeNo, Client_ID, Come_Date, Come_Amt, "
                            "Input_Man, Come_Type) VALUES ('1', :d + 1, 'C' || MOD(:d, %2), DATEADD(MOD(:d, 365) DAY TO DATE '2023-01-01'), "
                            "100, 'bench', 'A'); r = r + 1; END END")
                            .arg(salesRows)
                            .arg(kClients)
                            .arg(receipts));
}
