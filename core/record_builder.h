#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <initializer_list>

#include "core/code_result.h"
#include "core/sql_transaction.h"
#include "core/text_limits.h"


// The pieces every service that finds or creates records shares: the subsystem folders
// describe their rows with them.  A creation runs in one transaction: a failure is reported
// and gives no ID; names are stored exactly as typed.

// The entry date of a new record: the business date, else today.
QString EntryDateText();
// The logged-in operator's name, never null.
QString CurOperatorName();
// Reports a failed creation as "<what>失败：<driver message>"; a refused text in its own words.
void ReportCreationFailure(const SqlError& e, const QString& what);
// The first column of a bound select in the transaction, trimmed; empty when no row.
QString LookupText(SqlTransaction& tx, const QString& sql, const QVariantList& values);
// The first column of a bound select in a transaction of its own (null when there is no
// row), or false after reporting the failure.
bool ReadValueReported(const QString& sql, const QVariantList& values, QVariant& value);

// A new row: plain values, and generated codes that Firebird takes from their numbering
// procedure inside the creating transaction and the SQL Server batch from a variable of its
// numbering text.
class NewRow {
public:
    explicit NewRow(const QString& table) : table_(table) {}
    void add(const char* column, const QVariant& value);
    void add(std::initializer_list<QPair<const char*, QVariant>> columnsAndValues);
    void addNumber(const char* column, const QString& procedure, const QVariantList& args, const QString& variable);
    // A typed text: measured against its column before anything is looked up or written.
    void addTyped(const char* column, const QString& value, const QString& caption);
    void CheckTypedTexts() const;   // throws TextTooLong
    // Firebird: takes the codes, writes the row and gives the first code.
    QString write(SqlTransaction& tx) const;
    // SQL Server: the insert with the values quoted and the codes as their variables.
    QString text() const;

private:
    struct Number {
        QString procedure;
        QVariantList args;
        QString variable;
    };
    QString table_;
    QStringList columns_;
    QVariantList values_;
    QList<Number> numbers_;
    QList<SavedText> typed_;
};

// The course every creator shares: the record the look-up finds, else a new one, written
// in the look-up's transaction (Firebird) or by the SQL Server batch that numbers and
// inserts in a transaction of its own.
struct Creation {
    QString what;                                      // "新建客户", for the failure message
    std::function<QString(SqlTransaction&)> find;      // the existing record's ID, or empty
    std::function<QString(SqlTransaction&)> create;    // Firebird: writes the record, gives its ID
    std::function<QString()> sqlServerBatch;
    QString TCodeResult::*sqlServerResult;
};
// The row's typed texts are checked first: the look-up binds the same texts.
bool FindOrCreate(const Creation& c, const NewRow& row, QString& id);

// Inserts the row when the count finds none; all in the caller's transaction.
void EnsureRow(SqlTransaction& tx, const QString& countSql, const QVariantList& key, const QString& insertSql,
               const QVariantList& values);
// Runs the fixed-record body in one transaction; false after reporting a failure.
bool RunEnsure(const QString& what, const std::function<void(SqlTransaction&)>& body);
// The same on a connection, throwing SqlError; a key another station created at the same
// moment runs the body again, which then finds the record.
void RunEnsureSave(QSqlDatabase db, const std::function<void(SqlTransaction&)>& body,
                   SaveIsolation isolation = SaveIsolation::Snapshot, SaveInFlight* inFlight = nullptr);
