#pragma once
#include <QString>
#include <QVariantList>

class QSqlQuery;
class SqlError;

// SQL execution on the program's connection: change batches, plain statements, numbered
// saves, queries, and the report of a failure.  Texts are in the dialect, values passed
// through QuotedStr; the bound forms keep values out of the text.

bool ExecSql(const QString& sql);        // a change batch in one transaction
bool ExecSqlPlain(const QString& sql);   // as it stands, outside any explicit transaction
// A save that hands back the number it took (CodeResult.crNewNo, or crNewMateID).
bool ExecSqlNo(const QString& sql);
bool OpenSql(QSqlQuery& query, const QString& sql);
// One value: the first column of the first row, trimmed; empty when there is no row or the
// statement fails, except on a lost link to the server, which found out nothing: that throws
// SqlError, for the action to end and be told as such (an event handler's failure is told
// where events are delivered).
void GetSqlValue(const QString& sql, QString& value);
void LookupValue(const QString& keyField, const QString& resultField, const QString& table,
                 const QString& keyValue, QString& value);
void GetServerDate(QString& value);   // yyyy-MM-dd
QString SqlValue(const QString& sql, const QVariantList& values = {});
QString SqlLookup(const QString& sql, const QVariantList& values = {});   // the same as SqlValue
bool ExecBound(const QString& sql, const QVariantList& values = {});

// The wrapper the dialects put around a change batch.
QString ChangeBatchText(const QString& sql, bool firebird);

// The failed statement goes to the error log, then the operator reads what went wrong.
void ReportSqlError(const QString& sql, const QString& msg);
// A failed save: a text refused before the save as a warning in its own words; anything
// else as the engine said it, after `what` ("新建客户失败："), and logged.
void ReportSaveError(const SqlError& e, const QString& what = QString());
// A database fault in the operator's words: lead + what is wrong with which database;
// the engine's text goes to the error log.
void ReportDatabaseFault(const QString& lead, const QString& sql, const QString& engineText);
void WriteErrorLog(const QString& sql, const QString& msg);
QString LastErrorLogPath();   // the log of the last failed statements
