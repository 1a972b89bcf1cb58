#pragma once
// The text of exchange and series-conversion files: how a value is written, the statements a
// row becomes, and the tokens a reader splits the text into.  Writers and readers share it,
// so a reader accepts exactly what a writer writes.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QSqlField;

// What decides the text of an empty value.
enum class ValueKind { Text, Integer, Float, Time, Date, DateTime };
ValueKind KindOfField(const QSqlField& field);

// A value as the files write it (not yet quoted): trimmed text; dates "YYYY-MM-DD" with
// " HH:MM:SS" when they carry a time; numbers with "." and no grouping; an empty number or
// time "0", an empty date "1900-01-01" (the first column: only numbers become "0").
QString ValueText(const QVariant& value, ValueKind kind, bool firstColumn);
// The value between single quotes, quotes doubled.
QString SqlLiteral(const QString& text);
// The file text back into a value the column takes; false when it cannot be one.
bool TypedValue(const QString& text, const QSqlField& field, QVariant* value);

// Secrets never leave the database: operators' password hashes and the cash-drawer password.
bool IsSecretColumn(const QString& table, const QString& column);
bool IsSecretRow(const QString& table, const QStringList& columns, const QStringList& values);

// The rows of " select * from <table><where>" as value texts, the columns in table order; the
// secrets left out.  Throws SqlError.
struct TableText {
    QStringList columns;
    QList<ValueKind> kinds;
};
void ReadTableRows(QSqlDatabase db, const QString& table, const QString& where, const QString& orderBy,
                   const std::function<void(const TableText& table, const QStringList& values)>& row);

// The columns a delete names for a table with `keys` key columns: none for 0, else its
// primary key (the leading key columns of the files), a tiny type's own key, or the first
// `keys` columns of a table without one.
QStringList KeyColumns(QSqlDatabase db, const QString& table, int keys);
// " delete from <table><where> and <key>='<value>'…", and
// " insert into <table>(<columns>) Values(<values>)".
QString DeleteStatement(const QString& table, const QString& where, const QStringList& columns,
                        const QStringList& values, const QStringList& keyColumns);
QString InsertStatement(const QString& table, const QStringList& columns, const QStringList& values);
// The same statements for the many rows of one table, their fixed parts made once.
class RowStatements {
public:
    RowStatements(const QString& table, const QString& where, const QStringList& columns, const QStringList& keyColumns);
    void AppendDelete(QString& out, const QStringList& values) const;
    void AppendInsert(QString& out, const QStringList& values) const;

private:
    QString deletePrefix_;
    QString insertPrefix_;
    QList<QPair<QString, qsizetype>> keys_;   // the key's name and its place in the row
};
// The value between single quotes, quotes doubled, appended.
void AppendLiteral(QString& out, const QString& text);
// The update-or-insert block of a stock row (aAuditor) or an out row (aOutMemo) for the
// other side's finance, in the dialect's words.
QString StockBlock(bool firebird, const QString& table, const QStringList& columns, const QStringList& values);

// The text of a file's bytes: UTF-8 with no control character but tab, CR and LF.  False with
// why, naming the line, for bytes in another encoding (GBK) or a control character (NUL): read
// as they are, they would be stored garbled.
bool DecodeExchangeText(const QByteArray& bytes, QString* text, QString* refusal);

// Tokens of the file text: words, quoted values (unquoted, quotes undoubled), punctuation.
struct SqlToken {
    enum Kind { Word, Quoted, Punct, Comment } kind;
    QString text;
    bool operator==(const SqlToken&) const = default;
};
// False when a quote or comment is left open.
bool Tokenize(const QString& text, QList<SqlToken>* tokens);

// The last line of an exchange file: what kind of file it is, the unit whose stock it carries
// (the sender's own), how many rows it holds and a checksum of every byte before this line,
// so that a file cut short, or changed after it was written, is known before anything runs:
// "/*end <kind> from=<unit> rows=<n> sha256=<hex>*/".
struct ExchangeEnd {
    QString kind;
    QString from;
    qint64 rows = -1;
    QByteArray sha256;   // hex
};
QByteArray ExchangeEndLine(const ExchangeEnd& end);
// Splits the file's bytes into what precedes the end line and the end line read; false with
// why when the end line is missing or does not fit what precedes it.
bool SplitExchangeEnd(const QByteArray& bytes, QByteArray* body, ExchangeEnd* end, QString* why);
