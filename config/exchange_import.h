#pragma once
// Reading exchange files back.  The text is never run as it stands: it is split into tokens
// that respect quoted values, and only the statements the export of that kind writes pass
// (delete and insert of its tables, the unit level of a branch's data, the stock blocks for
// head office's finance).  They then run as bound statements of our own in one transaction.
#include "config/exchange_tables.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class SqlTransaction;

struct ExchangeAction {
    enum Kind { Delete, Insert, LevelUpdate, StockUpsert } kind;
    QString table;
    QStringList columns;   // a delete: its condition columns
    QStringList values;
};

struct ParsedExchange {
    QString unit;                   // the unit marker of line 1
    QList<ExchangeAction> actions;
    QString refusal;                // why the text is refused
};

// False with the refusal when the text holds anything else.
bool ParseExchangeText(const QString& text, ExchangeKind kind, QSqlDatabase db, ParsedExchange* parsed);
// The statements of a series-conversion file: "delete from <table>;" and the inserts of its
// tables.  False with the refusal otherwise.
bool ParseSeriesText(const QString& text, const QStringList& tables, QSqlDatabase db, ParsedExchange* parsed);

// Runs the actions in the caller's transaction.  Operators keep their password hashes.
// Throws SqlError.
void RunExchangeActions(SqlTransaction& tx, const QList<ExchangeAction>& actions);

// An import as the menu and the code tools run it: the messages shown, true when imported.
// Receiving checks that the file is the current unit's.
bool ImportExchangeFile(const QString& file, ExchangeKind kind, bool receiveMode);
