/*
 * Operator passwords still stored in clear are hashed through RunSave, and on Firebird the
 * database file is then rewritten through RewriteDatabase. The two steps are joined by the note
 * kept through NoteClearSecretReplaced: it is made before the first update and marked done only
 * once a rewrite succeeds. A failed save is reported and the check for a pending rewrite still
 * follows. Login reaches this through the registered command ReplaceClearSecrets.
 */
#include "config/clear_secrets.h"

#include "common/message_boxes.h"
#include "config/backup.h"
#include "common/secret_hash.h"
#include "core/app_setup.h"
#include "core/command_registry.h"
#include "core/database_errors.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"

#include <QList>
#include <QPair>
#include <utility>

namespace {
// Hashes every operator password kept in clear, the rewrite it calls for noted first.
void hashClearOperatorPasswords() {
    try {
        RunSave([](SqlTransaction& tx) {
            QList<QPair<QString, QString>> clear;
            QSqlQuery q = tx.Exec(QStringLiteral("select Operator_ID, Pwd from sOperator where Pwd is not null and Pwd<>''"));
            while (q.next()) {
                const QString stored = q.value(1).toString().trimmed();
                // Values that already pass IsSecretHash are left out, so a repeated run does not
                // hash a hash.
                if (!stored.isEmpty() && !IsSecretHash(stored)) clear << qMakePair(q.value(0).toString(), stored);
            }
            q.finish();
            if (!clear.isEmpty()) NoteClearSecretReplaced();
            for (const auto& [id, password] : clear)
                tx.Exec(QStringLiteral("update sOperator set Pwd=? where Operator_ID=?"), {HashSecret(password), id});
        });
    } catch (const SqlError& e) {
        ReportSaveError(e);
    }
}
}  // namespace

void ReplaceClearSecrets() {
    hashClearOperatorPasswords();
    if (!TakeClearSecretReplaced() || !AppSetup.IsFirebird()) return;
    QString message;
    if (RewriteDatabase(&message)) ClearSecretRewriteDone();
    // A successful rewrite can also leave a message, about an old file that could not be removed.
    if (message.isEmpty()) return;
    WriteErrorLog(QStringLiteral("rewrite"), QStringLiteral("  ") + message);
    ShowWarning(QStringLiteral("口令已改为加密保存，但数据库文件中可能仍留有旧的明文口令：\r\n") + FailureWords(message));
}

namespace {
// The login replaces what is still kept in clear once the schema is up to date.
const bool registered = [] {
    RegisterCommand<void()>(QStringLiteral("ReplaceClearSecrets"), [] { ReplaceClearSecrets(); });
    return true;
}();
}  // namespace
