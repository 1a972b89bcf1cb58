/*
 * Puts rows into the test database without the caller spelling out each required column. InsertRow
 * asks Firebird's system tables which columns must have a value, fills the gaps and runs one
 * insert with bound values; InsertSaleRows goes through it for each sale. UnitWithCardPrefix also
 * sets program-wide objects, so those must exist before it is called.
 */
#include "tests/core/business_rows.h"

#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"

#include <QSqlQuery>
#include <QStringList>

// Firebird keeps unquoted names in upper case, hence toUpper. An existing table is taken as it is,
// even if it lacks some of the given columns.
void EnsureTable(QSqlDatabase db, const QString& table, const QString& columns) {
    QSqlQuery q = SqlExec(db, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME=?", {table.toUpper()});
    q.next();
    if (q.value(0).toInt() == 0) SqlExec(db, "create table " + table + " (" + columns + ")");
}

void InsertRow(QSqlDatabase db, const QString& table, const QVariantMap& values) {
    QVariantMap row;
    // Upper-case keys match the names the catalogue returns; otherwise a given column would look
    // absent and be listed twice in the insert.
    for (auto it = values.begin(); it != values.end(); ++it) row[it.key().toUpper()] = it.value();
    // NOT NULL and a default can come from the column itself or from its domain, so both are
    // looked at.
    QSqlQuery q = SqlExec(db,
                          "select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE from RDB$RELATION_FIELDS rf "
                          "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                          "where rf.RDB$RELATION_NAME=? and coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0)=1 "
                          "and rf.RDB$DEFAULT_SOURCE is null and f.RDB$DEFAULT_SOURCE is null",
                          {table.toUpper()});
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (row.contains(name)) continue;
        const int type = q.value(1).toInt();   // 14/37 text, 12/13/35 date and time, else numbers
        row[name] = (type == 14 || type == 37) ? QVariant(QString()) : (type == 12 || type == 35 || type == 13) ? QVariant(QString("2000-01-01")) : QVariant(0);
    }
    QStringList marks;
    for (int i = 0; i < row.size(); ++i) marks << "?";
    // The map gives keys() and values() in the same order, so each mark meets its own column.
    SqlExec(db, "insert into " + table + " (" + row.keys().join(',') + ") values (" + marks.join(',') + ")", row.values());
}

void InsertSaleRows(std::initializer_list<SaleRow> rows) {
    for (const SaleRow& r : rows)
        InsertRow(MainDatabase(), "aOutMemo",
                  {{"ComUnit_ID", r.unit}, {"OutBase_No", r.no}, {"Order_ID", r.order}, {"RowNo", r.row}, {"Material_ID", r.goods},
                   {"Client_ID2", r.client}, {"oBillType_ID", r.billType}, {"PerOut_Date", r.date}, {"Out_UnitPrice", r.price},
                   {"Balance_Integral", r.points}});
}

void UnitWithCardPrefix() {
    SqlExec(MainDatabase(), "insert into cComUnit (ComUnit_ID, ComUnit_Name, LeaguerCard_Pre) values ('1', '总店', 'V')");
    DBVarObj->CurComUnitID = "1";
    CurOperator.OperatorName = "王店长";
    MVars->InputDateText = "2024-01-15";
}
