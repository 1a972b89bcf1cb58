#pragma once
#include "core/company_infor.h"
#include "core/table_def.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class SqlTransaction;

// What a unit's number format of one kind says, read once here: the numbering procedures of
// both dialects and the SQL Server texts build their heads from these parts.
struct NumberFormat {
    QString prefix;
    bool byDay = false;   // date part YYMMDD (else YYMM)
    QString separator;    // "-" or empty, after the date part
    int width = 5;        // counter digits

    NumberHead head(const QDate& date) const;
};

// The parts of a prefix and format as split by SplitNumberFormat.
NumberFormat ReadNumberFormat(const QString& prefix, const QString& format);
// The parts of a stored cComUnit value of a kind ("In", "Out", "InDent", "Receipt", "Price",
// "Hold", "Pact", "Chk", "Fix").  Throws SqlError for an unknown kind.
NumberFormat InterpretNumberFormat(const QString& kind, const QString& stored);
// Counter rows for the document numbers already stored (Firebird): a head (prefix, date part,
// separator) with documents but no counter row reads every number of the head at each take.
// Made in the caller's transaction for every unit's present format of each kind stored in
// one of the tables named (every kind when none); a head that has its row keeps it.
void CreateNumberCounters(SqlTransaction& tx, const QStringList& tables = {});

// The statement that gives the current unit's next quotation ("Price"), reservation ("Hold") or
// contract ("Pact") number for the date: the numbering procedure's call under Firebird, a batch
// that selects @NewNo under SQL Server.  Throws SqlError for another kind.
QString NewPresaleNoSql(const QString& kind, const QDate& date);
// The statement that gives the current unit's next contract number of a client with its own
// contract prefix: the prefix, the year's two digits and a counter of four; the numbering
// procedure's call under Firebird, a batch that selects @NewNo under SQL Server.
QString NewClientPactNoSql(const QString& client, const QString& prefix, const QDate& date);

// The registered parts of every kind's empty value (kind, text, prefix, by day, separator,
// width), present in every database from its creation.
QList<QList<schema::Value>> DefaultNumberFormatRows();
