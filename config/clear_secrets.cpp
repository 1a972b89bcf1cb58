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
// Hashes every operator password kept in clear; true when there was one.
bool hashClearOperatorPasswords() {
    bool any = false;
    try {
        RunSave([&any](SqlTransaction& tx) {
            QList<QPair<QString, QString>> clear;
            QSqlQuery q = tx.Exec(QStringLiteral("select Operator_ID, Pwd from sOperator where Pwd is not null and Pwd<>''"));
            while (q.next()) {
                const QString stored = q.value(1).toString().trimmed();
                if (!stored.isEmpty() && !IsSecretHash(stored)) clear << qMakePair(q.value(0).toString(), stored);
            }
            q.finish();
            for (const auto& [id, password] : clear)
                tx.Exec(QStringLiteral("update sOperator set Pwd=? where Operator_ID=?"), {HashSecret(password), id});
            any = !clear.isEmpty();
        });
    } catch (const SqlError& e) {
        ReportSaveError(e);
        return false;
    }
    return any;
}
}  // namespace

void ReplaceClearSecrets() {
    if (hashClearOperatorPasswords()) NoteClearSecretReplaced();
    if (!TakeClearSecretReplaced() || !AppSetup.IsFirebird()) return;
    const QString why = RewriteDatabase();
    if (why.isEmpty()) return;
    WriteErrorLog(QStringLiteral("rewrite"), QStringLiteral("  ") + why);
    ShowWarning(QStringLiteral("口令已改为加密保存，但数据库文件中可能仍留有旧的明文口令：\r\n") + FailureWords(why));
}

namespace {
// The login replaces what is still kept in clear once the schema is up to date.
const bool registered = [] {
    RegisterCommand<void()>(QStringLiteral("ReplaceClearSecrets"), [] { ReplaceClearSecrets(); });
    return true;
}();
}  // namespace
