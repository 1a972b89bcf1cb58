#pragma once
#include <QString>
#include <QStringList>

// Data repairs of the schema upgrade: values that older program versions left empty or coded
// differently.  Each one may run any number of times (it only fills what is empty or adds
// what is absent), so a step that stopped half way simply runs them all again.
struct SchemaDataFix {
    QString sql;            // in the dialect asked for
    QStringList needs;      // "table" or "table.column" that must exist for the fix to run
    bool critical = false;  // its failure is reported as a serious upgrade error
};

// The fixes in running order for the dialect and product series; the business date is the
// date written into empty dates.
QList<SchemaDataFix> SchemaDataFixes(bool firebird, const QString& exeName, const QString& businessDate);

// The clinic's fixed service items (registration, Chinese and Western medicine fees) with their
// class, added where they are missing and entered on the business date: only the clinic's series
// has them.
QList<SchemaDataFix> ClinicServiceItemFixes(bool firebird, const QString& businessDate);

// The message of a failed critical fix.
QString CriticalUpgradeErrorText();

// Replaces the dialect placeholders of a statement written once for both dialects:
// {top1} → "first 1" / "top 1", {len} → "char_length" / "len".
QString DialectText(QString sql, bool firebird);

// The table a statement writes: the first one it updates, inserts into or deletes from.
QString WrittenTable(const QString& sql);
