/*
 * Puts tables, rows and a logged-in operator into the main test database for the picker tests.
 * Tables are created on demand; rows and permissions go through a SqlTransaction whose Commit
 * comes last. LogInAs also overwrites the global CurOperator, which stays changed after the call.
 */
#include "tests/common/picker_tables.h"

#include "core/sql_transaction.h"
#include "core/operator.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

void EnsureTable(const QString& name, const QString& createSql) {
    QSqlQuery q(MainDatabase());
    // Firebird keeps unquoted names in upper case, so the catalogue is searched for the
    // upper-cased name.
    q.exec(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = '") + name.toUpper() + '\'');
    if (q.next() && q.value(0).toInt() > 0) return;
    QSqlQuery c(MainDatabase());
    ASSERT_TRUE(c.exec(createSql)) << c.lastError().text().toStdString();
}

void ExecAll(const QStringList& statements) {
    SqlTransaction tx;
    for (const QString& s : statements) tx.Exec(s);
    tx.Commit();
}

void InsertRows(const QString& table, const QString& columns, const QList<QVariantList>& rows) {
    // Commas alone decide the number of columns: "A,B,C" gives 3 and the marks "?,?,?".
    const int n = int(columns.split(',').size());
    QString marks = QStringLiteral("?");
    for (int i = 1; i < n; ++i) marks += QStringLiteral(",?");
    SqlTransaction tx;
    QSqlQuery q(tx.Database());
    q.prepare(QStringLiteral("insert into ") + table + '(' + columns + QStringLiteral(") values(") + marks + ')');
    for (const QVariantList& r : rows) {
        // A row shorter than the column list binds invalid variants for the rest; surplus values
        // are ignored.
        for (int i = 0; i < n; ++i) q.bindValue(i, r.value(i));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    tx.Commit();
}

void LogInAs(const QString& operatorID, const QString& groupID, const QStringList& codes) {
    EnsureTable(QStringLiteral("sGroupPower"),
                QStringLiteral("create table sGroupPower (Group_ID varchar(20), Function_ID varchar(20))"));
    SqlTransaction tx;
    // Clearing the group first makes a repeated login replace its codes instead of adding to them.
    tx.Exec(QStringLiteral("delete from sGroupPower where Group_ID = ?"), {groupID});
    for (const QString& c : codes)
        tx.Exec(QStringLiteral("insert into sGroupPower (Group_ID, Function_ID) values (?, ?)"), {groupID, c});
    tx.Commit();
    CurOperator.OperatorID = operatorID;
    CurOperator.GroupID = groupID;
    CurOperator.OperatorName = operatorID;
}
