#pragma once
#include "core/schema_data_fixes.h"

#include <QList>
#include <QString>

struct TSysPara;

// The move of the sales-document header fields from the older header table aIntegral into
// the sales rows (and, in the repair series, into the settlement rows).  A stage ends by
// adding its marker column to aIntegral; it runs while that marker is missing.  Every
// statement fills only empty targets over all rows, so a stage that stopped runs again.

// One value a stage writes into an empty column: a copy from another table or a default.
// The fills of one column run in order; the first that gives a value wins.
struct SalesFill {
    QString table;        // written table
    QString field;
    QString value;        // expression in the stage's dialect
    QString rows;         // condition on the rows filled ("RowNo=1"), or empty for all
    QStringList needs;    // "table.column" read and written
};

struct SalesMigrationStage {
    QString marker;                      // column of aIntegral
    QList<SalesFill> fills;              // first, in order
    QList<SchemaDataFix> statements;     // then these; "needs" as for the fills
};

QList<SalesMigrationStage> SalesRowMigration(bool firebird, const QString& exeName, const TSysPara& para);

// One update per fill: "update T set F=V where [rows and ]F is NULL".
QString SalesFillText(const SalesFill& fill);

// The fills of a stage as few updates as possible: the runs of fills on one table become one
// update that writes each row once, with the same values as one update per fill.
QStringList SalesFillsMerged(const QList<SalesFill>& fills);

QString SalesMigrationWarningText();

// The markers are added by the migration itself, stage by stage, never with the other columns.
bool IsSalesMigrationMarker(const QString& table, const QString& column);
