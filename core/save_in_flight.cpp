#include "core/save_in_flight.h"

#include "core/sql_exec.h"
#include "core/sql_transaction.h"

#include <QUuid>

void SaveInFlight::Mark(SqlTransaction& tx) {
    // Removed with this run's change and kept when the run fails: a second commit a save for
    // the removal would cost more than the small row.
    if (!committed_.isEmpty()) tx.Exec(QStringLiteral("delete from sSaveMark where Token=?"), {committed_});
    token_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    inDoubt_ = false;
    tx.Exec(QStringLiteral("insert into sSaveMark(Token,Mark_Time) values(?,current_timestamp)"), {token_});
}

void SaveInFlight::Committed() {
    committed_ = token_;
    token_.clear();
    inDoubt_ = false;
}

bool SaveInFlight::WasSaved(QSqlDatabase db) {
    const bool saved = !SqlRows(db, QStringLiteral("select 1 from sSaveMark where Token=?"), {token_}, 1).isEmpty();
    if (saved) Committed();
    else Forget();
    return saved;
}

void SaveInFlight::Forget() {
    token_.clear();
    inDoubt_ = false;
    result.clear();
    given.clear();
}

void ClearOldSaveMarks(QSqlDatabase db, const QDateTime& now) {
    const QString sql = QStringLiteral("delete from sSaveMark where Mark_Time<?");
    try {
        SqlExec(db, sql, {now.addDays(-kSaveMarkKeptDays)});
    } catch (const SqlError& e) {
        WriteErrorLog(sql, QStringLiteral("  ") + e.EngineText());
    }
}
