#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <initializer_list>

// Rows in tables that other subsystems define: the table is created with just the columns a
// test needs when the schema does not have it yet, and a row is inserted with the given
// values, every other NOT NULL column taking an empty value of its type.
void EnsureTable(QSqlDatabase db, const QString& table, const QString& columns);
void InsertRow(QSqlDatabase db, const QString& table, const QVariantMap& values);

// One row of aOutMemo as the sales tests need it.
struct SaleRow {
    const char* unit;
    const char* no;
    int order;
    int row;
    const char* goods;
    const char* client;
    int billType;
    const char* date;
    double price;
    double points;
};
void InsertSaleRows(std::initializer_list<SaleRow> rows);

// Company unit "1" (member cards prefixed "V") is the current unit; 王店长 is logged in and
// the business date is 2024-01-15.
void UnitWithCardPrefix();
