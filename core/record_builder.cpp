// The row builder and the find-or-create course shared by the services that find or create
// records (see the header).
#include "core/record_builder.h"

#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"

#include <QDate>

QString EntryDateText() {
    return MVars->InputDateText.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : MVars->InputDateText;
}

// A null QString would bind as NULL, so a missing name is turned into an empty text.
QString CurOperatorName() { return CurOperator.OperatorName.isNull() ? QStringLiteral("") : CurOperator.OperatorName; }

void ReportCreationFailure(const SqlError& e, const QString& what) { ReportSaveError(e, what + QStringLiteral("失败：")); }

QString LookupText(SqlTransaction& tx, const QString& sql, const QVariantList& values) {
    return tx.Value(sql, values).toString().trimmed();
}

// Use `value` only after a true result: a failed read leaves it as it was, while a failed Commit
// leaves it already assigned.
bool ReadValueReported(const QString& sql, const QVariantList& values, QVariant& value) {
    try {
        SqlTransaction tx;
        value = tx.Value(sql, values);
        tx.Commit();
        return true;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
}

// columns_, values_ and numbers_ run in parallel, so each add appends to all three. The blank
// Number, with its empty variable, marks a column whose value is already known.
void NewRow::add(const char* column, const QVariant& value) {
    columns_ << QString::fromLatin1(column);
    values_ << value;
    numbers_.append(Number{});
}

void NewRow::add(std::initializer_list<QPair<const char*, QVariant>> columnsAndValues) {
    for (const auto& [column, value] : columnsAndValues) add(column, value);
}

// `variable` must not be empty: write and text tell a numbered column by it, and would otherwise
// insert the null placeholder value.
void NewRow::addNumber(const char* column, const QString& procedure, const QVariantList& args, const QString& variable) {
    columns_ << QString::fromLatin1(column);
    values_ << QVariant();
    numbers_.append({procedure, args, variable});
}

void NewRow::addTyped(const char* column, const QString& value, const QString& caption) {
    add(column, value);
    typed_.append({QString::fromLatin1(column), caption, value});
}

void NewRow::CheckTypedTexts() const { CheckTexts(MainDatabase(), table_, typed_); }

// Takes the numbers inside the caller's transaction and puts them into a copy of the values, so
// the row itself stays unchanged. Returns the first number taken, or an empty string when the row
// has no numbered column.
QString NewRow::write(SqlTransaction& tx) const {
    QVariantList values = values_;
    QString first;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (numbers_[i].variable.isEmpty()) continue;
        values[i] = DBVarObj->TakeNumber(tx, numbers_[i].procedure, numbers_[i].args);
        if (first.isEmpty()) first = values[i].toString();
    }
    tx.Exec(QStringLiteral("insert into ") + table_ + '(' + columns_.join(',') + QStringLiteral(") values(") +
                QStringList(QList<QString>(columns_.size(), QStringLiteral("?"))).join(',') + ')',
            values);
    return first;
}

// The same insert as text for a SQL Server batch. A numbered column is written as its variable's
// bare name, so the batch must declare and set that variable before this text.
QString NewRow::text() const {
    QStringList parts;
    for (qsizetype i = 0; i < values_.size(); ++i)
        parts << (numbers_[i].variable.isEmpty() ? QuotedStr(values_[i].toString()) : numbers_[i].variable);
    return QStringLiteral(" insert into ") + table_ + '(' + columns_.join(',') + QStringLiteral(")  values(") + parts.join(',') + ')';
}

// Typed texts are checked before anything is written. Under Firebird, find and create share one
// transaction; under SQL Server that transaction only finds, and the batch creates. `id` is empty
// whenever the result is false.
bool FindOrCreate(const Creation& c, const NewRow& row, QString& id) {
    id.clear();
    try {
        row.CheckTypedTexts();
        const bool firebird = AppSetup.IsFirebird();
        RunSave([&](SqlTransaction& tx) {
            id = c.find(tx);
            if (id.isEmpty() && firebird) id = c.create(tx);
        });
        if (!id.isEmpty() || firebird) return true;
        // SQL Server: the batch numbers and inserts in a transaction of its own.
        const QString batch = c.sqlServerBatch();
        if (!ExecSqlNo(batch)) return false;
        // sqlServerResult is a pointer to member: it picks the field of CodeResult that holds this
        // kind of record's new number.
        id = CodeResult.*c.sqlServerResult;
        if (id.isEmpty()) throw SqlError(batch, QStringLiteral("没有取得新的编号"));
        return true;
    } catch (const SqlError& e) {
        id.clear();
        ReportCreationFailure(e, c.what);
        return false;
    }
}

// The count and the insert are two steps, so another station can insert the same key in between;
// RunEnsureSave deals with that.
void EnsureRow(SqlTransaction& tx, const QString& countSql, const QVariantList& key, const QString& insertSql,
               const QVariantList& values) {
    if (tx.Value(countSql, key).toInt() == 0) tx.Exec(insertSql, values);
}

void RunEnsureSave(QSqlDatabase db, const std::function<void(SqlTransaction&)>& body, SaveIsolation isolation,
                   SaveInFlight* inFlight) {
    try {
        RunSave(db, body, isolation, inFlight);
    } catch (const SqlError& e) {
        // Another station created the same fixed record at the same moment: it now exists.
        if (e.code != QLatin1String("-803")) throw;
        // The whole body runs a second time, so it must bear repeating: EnsureRow now counts the
        // other station's row and skips its insert. A second failure, -803 included, goes to the
        // caller.
        RunSave(db, body, isolation, inFlight);
    }
}

bool RunEnsure(const QString& what, const std::function<void(SqlTransaction&)>& body) {
    try {
        RunEnsureSave(MainDatabase(), body);
        return true;
    } catch (const SqlError& e) {
        ReportCreationFailure(e, what);
        return false;
    }
}
