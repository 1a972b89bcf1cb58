/*
 * Gives a 30-column table, a positional insert for it and a generator of matching rows, which stay
 * in step only by order: a column added or moved in one must be changed in all three.
 */
#pragma once
// A document line of 30 columns as the entry forms write it, for the benchmarks of statements
// that run again and again.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

inline const char* kCreate30 =
    "create table tBench30 (List_No varchar(20) not null, RowNo integer not null, Material_ID varchar(15), "
    "Material_Name varchar(120), Material_Pattern varchar(60), Unit_Name varchar(12), Batch_No varchar(15), "
    "Valid_Date varchar(20), Create_Addr varchar(60), Num numeric(18,4), Unit_Price numeric(18,4), Amt numeric(18,2), "
    "Tax_Rate numeric(18,4), Tax_Amt numeric(18,2), Retail_Price numeric(18,4), Agio numeric(18,4), StorePos_ID integer, "
    "Client_ID varchar(12), Seller varchar(20), Input_Man varchar(20), Input_Date timestamp, Opr_Date date, "
    "Remark varchar(100), Row_Remark varchar(100), Bar_No varchar(30), Score_Amt numeric(18,2), Protect_Month integer, "
    "OBat_No varchar(15), Audit_State char(1), Invoice_No varchar(30), primary key (List_No, RowNo))";
// Without a column list, the values bind in the table's declared order, one placeholder for each
// column.
inline const char* kInsert30 =
    "insert into tBench30 values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// The row depends on its arguments alone, and i is also RowNo, so repeating an i under one listNo
// breaks the primary key. For i = 5003 the goods is M000003, num 4, the amount 49.4 and the store
// 3.
inline QVariantList Row30(const QString& listNo, int i) {
    const double num = 1 + i % 10;
    // The remark's quote and semicolon need a bound value; pasted into SQL text, the quote would
    // end the literal early.
    return {listNo, i, QStringLiteral("M%1").arg(i % 5000, 6, 10, QLatin1Char('0')), QStringLiteral("阿莫西林胶囊 %1").arg(i),
            QStringLiteral("0.25g*24粒"), QStringLiteral("盒"), QStringLiteral("B2401%1").arg(i % 97), QStringLiteral("2026-12-31"),
            QStringLiteral("华北制药"), num, 12.35, num * 12.35, 0.13, num * 12.35 * 0.13, 18.0, 1.0, 1 + i % 3,
            QStringLiteral("C001"), QStringLiteral("李四"), QStringLiteral("张三"), QDateTime(QDate(2024, 1, 20), QTime(9, 30)),
            QDate(2024, 1, 20), QStringLiteral("备注 a'b;c"), QString(), QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')),
            0.0, 0, QString(), QStringLiteral("V"), QStringLiteral("FP%1").arg(i)};
}
