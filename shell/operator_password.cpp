/*
 * Reads, checks and stores operator passwords. ReadOperatorPassword fetches the stored text,
 * OperatorPasswordMatches compares it with the typed one, and OperatorPasswordNeedsRehash tells
 * whether SaveOperatorPassword should then replace it with a hash.
 */
#include "shell/operator_password.h"

#include "common/secret_hash.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"

#include <QSqlError>

bool OperatorPasswordMatches(const QString& stored, const QString& typed) {
    // An operator without a stored password gets in only with an empty one.
    if (stored.isEmpty()) return typed.isEmpty();
    if (IsSecretHash(stored)) return SecretMatches(stored, typed);
    return stored == typed;   // an old plain-text password, until its next successful use
}

bool OperatorPasswordNeedsRehash(const QString& stored) { return !stored.isEmpty() && !IsSecretHash(stored); }

bool ReadOperatorPassword(const QString& operatorID, QString& stored, QString* failure) {
    try {
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select Pwd from sOperator where Operator_ID=?"), {operatorID});
        if (!q.next()) {
            // next() also returns false on an error; only a real one fills `failure`, while a
            // missing row leaves it untouched.
            if (q.lastError().isValid()) throw EngineError(q.lastQuery(), q.lastError().text(), q.lastError().nativeErrorCode());
            return false;
        }
        stored = q.value(0).toString().trimmed();
        return true;
    } catch (const SqlError& e) {
        if (failure) *failure = e.EngineText();
        return false;
    }
}

bool SaveOperatorPassword(const QString& operatorID, const QString& password) {
    return ExecBound(QStringLiteral("update sOperator set Pwd=? where Operator_ID=?"),
                            {HashSecret(password), operatorID});
}
