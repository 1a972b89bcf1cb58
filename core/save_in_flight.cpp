#include "core/save_in_flight.h"

#include "core/sql_transaction.h"

#include <QUuid>

void SaveInFlight::Mark(SqlTransaction& tx) {
    token_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    inDoubt_ = false;
    tx.Exec(QStringLiteral("insert into sSaveMark(Token,Mark_Time) values(?,current_timestamp)"), {token_});
}

void SaveInFlight::Committed(QSqlDatabase db) {
    const QString token = token_;
    token_.clear();
    inDoubt_ = false;
    try {
        SqlExec(db, QStringLiteral("delete from sSaveMark where Token=?"), {token});
    } catch (const SqlError&) {
    }
}

bool SaveInFlight::WasSaved(QSqlDatabase db) {
    const bool saved = !SqlRows(db, QStringLiteral("select 1 from sSaveMark where Token=?"), {token_}, 1).isEmpty();
    if (saved) Committed(db);
    else Forget();
    return saved;
}

void SaveInFlight::Forget() {
    token_.clear();
    inDoubt_ = false;
    result.clear();
}
