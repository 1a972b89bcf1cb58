// The step that keeps the code tables of a database current, and the warehouse rename.
#include "config/code_tables.h"

#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/table_def.h"
#include "core/text_limits.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
bool exists(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    try {
        QSqlQuery q = SqlExec(db, sql, values);
        return q.next();
    } catch (const SqlError& e) {
        // A lost link found out nothing: read as missing, the table would be made again.
        if (IsConnectionLost(e)) throw;
        return false;
    }
}
bool tableExists(QSqlDatabase db, const QString& table) {
    return exists(db, QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = ?"), {table.toUpper()});
}
bool columnExists(QSqlDatabase db, const QString& table, const QString& column) {
    return exists(db, QStringLiteral("select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ? and RDB$FIELD_NAME = ?"),
                  {table.toUpper(), column.toUpper()});
}

// Each statement commits on its own: a table must exist before its rows go in.
bool runStatements(QSqlDatabase db, const QStringList& statements, QString* error) {
    for (const QString& statement : statements) {
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            if (error) *error = q.lastError().text() + QStringLiteral("\n") + statement;
            return false;
        }
    }
    return true;
}

// The stored-value card has the code -1; an older database may keep it under another code.
void moveStoredValueCard(SqlTransaction& tx) {
    QSqlQuery old = tx.Exec(QStringLiteral("select AmtMode_ID from cAmtMode where AmtMode_Name = ? and AmtMode_ID <> -1"),
                            {QStringLiteral("储值卡刷卡")});
    QVariantList codes;
    while (old.next()) codes << old.value(0);
    const QSqlDatabase db = tx.Database();
    for (const QVariant& code : codes) {
        for (const char* user : {"aOutMemo", "aIntegral"})
            if (columnExists(db, user, QStringLiteral("AmtMode_ID")))
                tx.Exec(QStringLiteral("update %1 set AmtMode_ID = -1 where AmtMode_ID = ?").arg(QLatin1String(user)), {code});
        tx.Exec(QStringLiteral("delete from cAmtMode where AmtMode_ID = ?"), {code});
    }
}
}  // namespace

bool EnsureCodeTables(QSqlDatabase db, QString* error) {
    try {
        for (const CodeTable& t : CodeTables()) {
            const QString table = QLatin1String(t.table);
            const TableDef* def = FindTable(table);
            if (!def) throw SqlError(QString(), QStringLiteral("代码表%1没有定义").arg(table));
            if (!tableExists(db, table)) {
                // The definition is committed before its rows can go in.
                QStringList ddl{CreateTableSql(*def, true)};
                for (const schema::IndexDef& ix : def->indexes) ddl << CreateIndexSql(*def, ix, true);
                if (!runStatements(db, ddl, error) || !runStatements(db, TableRowsSql(*def, true), error)) return false;
                continue;
            }
            for (const ColumnDef& c : def->columns) {
                if (columnExists(db, table, c.name)) continue;
                // The small classes were keyed without the mid class: that key goes with the new column.
                if (table == QLatin1String("cMaterialTinyType") &&
                    exists(db, QStringLiteral("select 1 from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = ?"),
                           {QStringLiteral("PK_CMATERIALTINYTYPE_1")}) &&
                    !runStatements(db, {QStringLiteral("ALTER TABLE cMaterialTinyType DROP CONSTRAINT PK_CMATERIALTINYTYPE_1")}, error))
                    return false;
                // Added nullable: the rows already there have no value for it.
                QString add = QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, c.name, ColumnTypeSql(c, true));
                if (!c.defaultValue.isEmpty()) add += QStringLiteral(" DEFAULT ") + c.defaultValue;
                if (!runStatements(db, {add}, error)) return false;
            }
            SqlTransaction tx(db);
            if (table == QLatin1String("cAmtMode")) moveStoredValueCard(tx);
            if (table == QLatin1String("cMetier")) tx.Exec(QStringLiteral("delete from cMetier where Metier_Name = ?"), {QStringLiteral("医生")});
            if (table == QLatin1String("cMaterialTinyType"))
                tx.Exec(QStringLiteral("update cMaterialTinyType set MidType_ID = '-' where MidType_ID is null"));
            for (const QString& statement : TableRowsSql(*def, true, true)) tx.Exec(statement);
            tx.Commit();
        }
    } catch (const SqlError& e) {
        if (error) *error = e.message + QStringLiteral("\n") + e.sql;
        return false;
    }
    return true;
}

void RenameStorePos(SqlTransaction& tx, const QString& unit, const QString& storePosID, const QString& name,
                    const QString& abbr) {
    tx.Exec(QStringLiteral("update aStorePos set StorePos_Name = ?, StorePos_Abbr = ? where StorePos_ID = ? and ComUnit_ID = ?"),
            {name, abbr, storePosID, unit});
    tx.Exec(QStringLiteral("update aClient set Client_Name = ?, C_Abbr = ? where Client_ID = ? and ComUnit_ID = ? "
                           "and (ClientType_ID = '00' or ClientType_ID = '02')"),
            {name, abbr, storePosID, unit});
    tx.Exec(QStringLiteral("update cSupplierCom set SupplierCom_Name = ?, S_Abbr = ? where SupplierCom_ID = ? and ComUnit_ID = ? "
                           "and (Supplier_Level = '00' or Supplier_Level = '02')"),
            {name, abbr, storePosID, unit});
}

bool RenameStorePos(const QString& unit, const QString& storePosID, const QString& name, const QString& abbr) {
    try {
        // The store's own columns are the narrowest of the three tables that carry its name.
        CheckTexts(MainDatabase(), QStringLiteral("aStorePos"), {{QStringLiteral("StorePos_Name"), QStringLiteral("仓库名称"), name},
                                                                 {QStringLiteral("StorePos_Abbr"), QStringLiteral("仓库简码"), abbr}});
        RunSave([&](SqlTransaction& tx) { RenameStorePos(tx, unit, storePosID, name, abbr); });
        return true;
    } catch (const SqlError& e) {
        ReportSaveError(e);
        return false;
    }
}
