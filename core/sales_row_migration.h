#pragma once
#include "core/schema_data_fixes.h"

#include <QList>
#include <QString>

struct TSysPara;

// The move of the sales-document header fields from the older header table aIntegral into
// the sales rows (and, in the repair series, into the settlement rows).  A stage ends by
// adding its marker column to aIntegral; it runs while that marker is missing.  Every
// statement fills only empty targets over all rows, so a stage that stopped runs again.
struct SalesMigrationStage {
    QString marker;                      // column of aIntegral
    QList<SchemaDataFix> statements;     // "needs" name the columns each statement reads and writes
};

QList<SalesMigrationStage> SalesRowMigration(bool firebird, const QString& exeName, const TSysPara& para);

QString SalesMigrationWarningText();

// The markers are added by the migration itself, stage by stage, never with the other columns.
bool IsSalesMigrationMarker(const QString& table, const QString& column);
