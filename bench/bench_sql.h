#pragma once
#include "core/sql_transaction.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QString>

// A statement that builds a benchmark's shop: a failure ends the run, as no figure would mean
// anything after it.
inline void exec(const QString& sql) {
    QSqlQuery q(MainDatabase());
    if (!q.exec(sql)) qFatal("%s", qPrintable(sql));
}

// The seconds `work` takes in a transaction that is then rolled back, so that every round
// finds the database as the first did (a number taken is taken again).
template <typename Work>
double RolledBackSeconds(Work&& work) {
    QElapsedTimer t;
    SqlTransaction tx;
    t.start();
    work(tx);
    return t.nsecsElapsed() / 1e9;
}

// A big shop's movement over the goods 'G0000000' … 'G0049999' of unit '01': ten stock
// batches a goods item over three stores (500,000) and twenty sales rows (1,000,000), the sales
// dated by `saleDate`, an expression of the row's number :i.
inline void FillBatchesAndSales(const QString& saleDate = QStringLiteral("'2024-02-01'")) {
    for (int part = 0; part < 5; ++part)
        exec(QStringLiteral("execute block as declare i integer = %1; begin while (i < %2) do begin "
                            "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, "
                            "In_Num, Out_Num, Unit_Price, Audit_State, In_Date) values ('01', :i, 'I' || :i, 1, "
                            "'G' || lpad(mod(:i, 50000), 7, '0'), 1 + mod(:i, 3), 10, mod(:i, 12), 2.5, 'V', "
                            "'2024-01-01'); i = i + 1; end end")
                 .arg(part * 100000)
                 .arg((part + 1) * 100000));
    for (int part = 0; part < 10; ++part)
        exec(QStringLiteral("execute block as declare i integer = %1; begin while (i < %2) do begin "
                            "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, "
                            "Out_UnitPrice, OStorePos_ID, PerOut_Date, Client_ID2, oBillType_ID) values ('01', "
                            "'O' || (:i / 5), :i, mod(:i, 5) + 1, 'G' || lpad(mod(:i, 50000), 7, '0'), 1, 3.5, "
                            "1 + mod(:i, 3), %3, 'C' || mod(:i, 700), 1); i = i + 1; end end")
                 .arg(part * 100000)
                 .arg((part + 1) * 100000)
                 .arg(saleDate));
    exec(QStringLiteral("set statistics index IDX_AOUTMEMO_GOODS"));
}
