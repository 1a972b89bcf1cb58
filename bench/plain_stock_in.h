#pragma once
#include "core/sql_transaction.h"
#include "goods/stock_in_rows.h"

#include <QSqlError>
#include <QSqlQuery>

// The floor of a stock-in save: a bill's rows and payable as plain bound inserts, prepared once,
// in the caller's transaction, its keys already known (rows firstKey-1, firstKey-2, …, the
// payable firstKey; negative keys keep clear of the program's).
inline void InsertPlainStockIn(SqlTransaction& tx, const TStockInHead& head, const QString& no,
                               const QList<TStockInLine>& lines, int firstKey) {
    QSqlQuery insert(tx.Database());
    insert.prepare(QStringLiteral("INSERT INTO aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, "
                                  "In_Num, Out_Num, Back_Num, Unit_Price, StorePos_ID, iBillType_ID, Audit_State, "
                                  "Supplier_Com) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, 'I', ?)"));
    int order = 0;
    for (const TStockInLine& l : lines) {
        ++order;
        const QVariantList values{head.unit, firstKey - order, no, order, head.inDate, l.goods, l.num, l.price,
                                  l.storeID.toInt(), head.billType.toInt(), head.supplier};
        for (int v = 0; v < values.size(); ++v) insert.bindValue(v, values[v]);
        if (!insert.exec()) qFatal("floor: %s", qPrintable(insert.lastError().text()));
    }
    tx.Exec(QStringLiteral("INSERT INTO aSupplierPay (ComUnit_ID, ListNo, Supplier_Com, sPay_Amt, PayType_ID, pReal_Amt, "
                           "InListNo) VALUES (?, ?, ?, ?, 1, ?, ?)"),
            {head.unit, firstKey, head.supplier, head.should, head.real, no});
}
