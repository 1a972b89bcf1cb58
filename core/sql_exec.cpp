#include "core/sql_exec.h"

#include "core/app_setup.h"
#include "core/connection.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/code_result.h"
#include "core/database_errors.h"
#include "core/text_limits.h"
#include "core/user_action.h"
#include "platform/db_connection.h"
#include "platform/fb_script.h"
#include "core/user_prompts.h"

#include <QApplication>
#include <QFile>
#include <QSqlError>

namespace {
bool firebird() { return AppSetup.IsFirebird(); }

QString illegalCharHint() {
    return firebird() ? QStringLiteral("执行失败，请检查是否录入了非法字符？分号和单引号是非法字符")
                      : QStringLiteral("执行失败，请检查是否录入了非法字符？单引号是非法字符");
}

// A batch body for an EXECUTE BLOCK: every statement there must end with ';'.
QString terminated(const QString& sql) {
    const QString t = sql.trimmed();
    return t.endsWith(';') ? t : t + ';';
}

// The failed statement and the engine's words in the error log, what was typed left out:
// the engine repeats the values of a key it refused.
bool appendToLog(const QString& path, const QString& sql, const QString& msg) {
    return AppendErrorLog(path, WithoutLiterals(sql) + WithoutLiterals(msg));
}

// Runs text on the program's connection outside any explicit transaction: the driver's
// error, empty on success.
QString runPlain(const QString& text) {
    if (!MainDatabase().isOpen()) return QStringLiteral("数据库未连接");
    QSqlQuery q(MainDatabase());
    return q.exec(text) ? QString() : q.lastError().text();
}

// Runs text as a save and gives its first value.
QVariant saveText(const QString& text) {
    QVariant first;
    RunSave([&](SqlTransaction& tx) { first = tx.Value(text); });
    return first;
}

// The wrapper the dialects put around a save that hands back its number.
QString numberedSaveText(const QString& sql, bool fb) {
    if (!fb) return QStringLiteral(" SET XACT_ABORT ON begin tran ") + sql + QStringLiteral(" commit tran select 0 ");
    return QStringLiteral("EXECUTE BLOCK RETURNS (RltNo varchar(20)) AS begin ") + terminated(sql) +
           QStringLiteral(" SUSPEND; end");
}

// Once an action: its later statements fail the same way, and one box says all.
void tellConnectionLost(const QString& words) {
    if (FirstLostConnectionNotice()) UserPrompts().ShowError(words);
}

// The database file, or server and database, for messages.
QString databaseName() {
    if (!AppSetup.IsFirebird()) return AppSetup.ServerName + '/' + AppSetup.DBName;
    const TConnection* c = SharedDb.Connection;
    return c && !c->ConnectionString().isEmpty() ? c->ConnectionString() : FirebirdDbFile();
}
}  // namespace

QString ChangeBatchText(const QString& sql, bool fb) {
    if (!fb) return QStringLiteral("SET XACT_ABORT ON begin tran ") + sql + QStringLiteral(" commit tran select 0");
    if (ContainsOutsideQuotes(sql, ';'))
        return QStringLiteral("EXECUTE BLOCK AS begin ") + terminated(sql) + QStringLiteral(" end");
    return sql;
}

bool ExecSql(const QString& sql) {
    if (sql.isEmpty()) return true;
    try {
        saveText(ChangeBatchText(sql, firebird()));
        return true;
    } catch (const SqlError& e) {
        ReportSqlError(sql, ' ' + e.message + QStringLiteral("\r\n") + illegalCharHint());
        return false;
    }
}

bool ExecSqlPlain(const QString& sql) {
    if (sql.isEmpty()) return true;
    const QString error = runPlain(sql);
    if (error.isEmpty()) return true;
    ReportSqlError(sql, QStringLiteral("  ") + error);
    return false;
}

bool ExecSqlNo(const QString& sql) {
    if (sql.isEmpty()) return true;
    const bool fb = firebird();
    const bool wantsNo = fb ? sql.contains(QLatin1String("into RltNo"))
                            : (sql.contains(QLatin1String(" select @NewNo ")) || sql.contains(QLatin1String(" P_gRecHis ")));
    const bool wantsMate = !fb && !wantsNo && sql.contains(QLatin1String(" select @MateID "));
    if (fb || wantsNo) CodeResult.crNewNo.clear();
    if (wantsMate) CodeResult.crNewMateID.clear();

    try {
        QString first;
        RunSave([&](SqlTransaction& tx) {
            first = tx.Value(numberedSaveText(sql, fb)).toString().trimmed();
            // A save that should hand back a number and hands back none did not save.
            if (wantsNo && first.isEmpty()) throw SqlError(sql, QStringLiteral("执行失败！返回单据号为空"));
        });
        if (fb || wantsNo) CodeResult.crNewNo = first;
        else if (wantsMate) CodeResult.crNewMateID = first;
        return true;
    } catch (const SqlError& e) {
        CodeResult.crNewNo.clear();
        ReportSqlError(sql, QStringLiteral("  ") + e.message + QStringLiteral("\r\n;执行失败，请检查输入的数据格式是否正确？"));
        return false;
    }
}

bool OpenSql(QSqlQuery& query, const QString& sql) {
    if (sql.trimmed().isEmpty()) return true;
    query.finish();
    if (query.exec(sql)) return true;
    const QString error = query.lastError().text();
    if (error != QLatin1String("Invalid variant operation")) ReportSqlError(sql, QStringLiteral(": ") + error);
    return false;
}

void GetSqlValue(const QString& sql, QString& value) {
    if (sql.isEmpty()) return;
    value = SqlValue(sql);
}

void LookupValue(const QString& keyField, const QString& resultField, const QString& table,
                 const QString& keyValue, QString& value) {
    const QString key = (firebird() && keyValue.isEmpty()) ? QStringLiteral("0") : keyValue;
    QString sql = QStringLiteral(" select ") + resultField + QStringLiteral(" from ") + table +
                  QStringLiteral(" where ") + keyField + QStringLiteral("=? ");
    if (keyField == QLatin1String("Material_ID"))
        sql += QStringLiteral("  and ( (Use_Flag = 'Y') or (Use_Flag = '使用') ) ");
    value = SqlValue(sql, {key});
}

void GetServerDate(QString& value) {
    GetSqlValue(firebird() ? QStringLiteral(" select first 1 CURRENT_DATE from RDB$DATABASE ")
                           : QStringLiteral(" select convert(char(10),GETDATE(),21) "),
                value);
    // Firebird gives a date; keep the year-month-day text either way.
    if (value.size() > 10) value = value.left(10);
}

QString LastErrorLogPath() { return AppSetup.AppPath + QStringLiteral("sql.txt"); }

void ReportSqlError(const QString& sql, const QString& msg) {
    if ((sql + msg).isEmpty()) return;
    if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    NoteIfConnectionLost(msg);
    WriteErrorLog(sql, msg);   // in the log before the operator reads the message
    // While the link is lost a statement fails on a closed connection, whose driver says nothing.
    if (ConnectionLost()) return tellConnectionLost(kConnectionLostMessage);
    const QString words = EngineErrorWords(msg);
    if (!words.isEmpty()) UserPrompts().ShowError(words);
    else if (msg.contains(QStringLiteral("超时"))) UserPrompts().ShowError(QStringLiteral("操作超时！数据量大或计算机速度慢"));
    // The mark tells the engine's own text from the program's words, which stand as they are.
    else if (HoldsEngineErrorWords(msg)) UserPrompts().ShowError(msg.trimmed());
    else UserPrompts().ShowError(QStringLiteral("1:") + msg);
}

void WriteErrorLog(const QString& sql, const QString& msg) { appendToLog(LastErrorLogPath(), sql, msg); }

void ReportDatabaseFault(const QString& lead, const QString& sql, const QString& engineText) {
    if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    const bool logged = appendToLog(LastErrorLogPath(), sql, QStringLiteral("  ") + engineText);
    UserPrompts().ShowError(lead + DatabaseFaultMessage(databaseName(), engineText) +
              (logged ? QStringLiteral("\r\n数据库引擎的原始提示已记入 ") : QStringLiteral("\r\n数据库引擎的原始提示无法记入 ")) +
              LastErrorLogPath());
}

void ReportSaveError(const SqlError& e, const QString& what) {
    if (dynamic_cast<const TextTooLong*>(&e)) UserPrompts().ShowWarning(e.message);
    else if (IsConnectionLost(e)) tellConnectionLost(e.message);   // logged where it was met
    else ReportSqlError(e.sql, QStringLiteral("  ") + what + e.message);
}

QString SqlValue(const QString& sql, const QVariantList& values) {
    try {
        QSqlQuery q = SqlExec(MainDatabase(), sql, values);
        return q.next() ? q.value(0).toString().trimmed() : QString();
    } catch (const SqlError& e) {
        // A lost link found out nothing: read as "not found", it would send the operator after
        // a record that is there.
        if (IsConnectionLost(e)) throw;
        return QString();
    }
}

QString SqlLookup(const QString& sql, const QVariantList& values) { return SqlValue(sql, values); }

bool ExecBound(const QString& sql, const QVariantList& values) {
    try {
        RunSave([&](SqlTransaction& tx) { tx.Exec(sql, values); });
        return true;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
}
