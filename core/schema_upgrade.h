#pragma once
#include <QString>
#include <QStringList>

// The schema version this build expects; older databases are upgraded at login.
constexpr int kSchemaVersion = 372;

// Shown after the upgrade at login where several computers share the database.
QString OtherStationsUpgradeWarningText();

// A stored procedure the upgrade knows: its name and parameter list as its callers pass them.
// The body comes from the schema file of the subsystem that owns it; until that file exists
// the upgrade leaves the procedure alone.
struct UpgradeProcedure {
    const char* name;
    const char* arguments;
};

// Creation order of the Firebird views (the rest follow by name).
QStringList FbStockViews();
QStringList FbMoreViews();
QStringList FbMainViews();
// The Firebird procedure steps, in creation order.
QStringList FbMainProcs();
QStringList FbStockInProcs();
QStringList FbScriptProcs();
QStringList FbSaleOutProcs();
// Every procedure the upgrade knows of, with its arguments: the step lists above, the
// SQL Server list, and those the program calls without creating them in a step of its own.
QList<UpgradeProcedure> KnownProcedures(bool firebird);

// The SQL Server upgrade as text (SQL Server is never run here: the texts are checked).
// Each entry is one batch run in one transaction.
QStringList UpgradeCodeTablesSSText(const QString& exeName);
// One table of the program's schema, created when the database lacks it; empty for a table
// the schema does not know.
QString CreateTableIfMissingSSText(const QString& table);
// The stock-at-date table's guarded SQL Server text; empty under Firebird.
void RemainNumTableSql(QString& sql);
QStringList UpgradeTablesSSBatch1(const QString& exeName);
QStringList UpgradeTablesSSBatch2(const QString& exeName, const QString& businessDate);
QStringList MigrateSalesRowsSSText(const QString& exeName);
QStringList ReplaceViewsSSText(const QString& exeName);
QStringList ReplaceProcsSSText(const QString& exeName);
