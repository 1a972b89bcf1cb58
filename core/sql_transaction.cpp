#include "core/sql_transaction.h"

#include "core/connection.h"
#include "core/database_errors.h"
#include "core/field_captions.h"
#include "core/mvars.h"
#include "core/save_in_flight.h"
#include "core/save_retry.h"
#include "core/sql_exec.h"
#include "platform/db_connection.h"
#include "platform/fb_statement.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <atomic>
#include <optional>

SqlError::SqlError(const QString& s, const QString& m, const QString& c)
    : std::runtime_error(m.toStdString()), sql(s), message(m), code(c) {}

const QString kSaveConflictMessage = QStringLiteral("其他工作站正在修改相同的数据，请稍后重试");

namespace {
// Saves running on this thread: a conflict met inside one is run again, not reported.
thread_local int savesRunning = 0;
}  // namespace

SqlError EngineError(const QString& sql, const QString& engineText, const QString& code) {
    NoteIfConnectionLost(engineText);
    const QString words = EngineErrorWords(engineText);
    if (words.isEmpty()) return SqlError(sql, engineText, code);
    SqlError e(sql, words, code);
    e.engineText = engineText;
    const bool retried = savesRunning > 0 && EngineErrorKindOf(engineText) == EngineErrorKind::Conflict;
    if (MVars && !retried) WriteErrorLog(sql, QStringLiteral("  ") + engineText);
    return e;
}

namespace {
// A refusal of the connection's own statements; a text too long is named by the window's
// caption for its column, when the window saving it gave one.
SqlError failureError(const QString& sql, const FbFailure& failure) {
    const QString caption = failure.column.isEmpty() ? QString() : FieldCaptions::Of(failure.column);
    if (caption.isEmpty()) return EngineError(sql, failure.message, failure.code);
    return EngineError(sql, QString(failure.message).replace(QStringLiteral("字段 %1 ").arg(failure.column), caption), failure.code);
}

std::atomic<int> saveRetries{0};
std::function<void(int)> retrySleep;
std::function<void()> beforeCommit;

// A statement on a connection that is closed because its link to the server is lost still:
// the operator is told so, not that the database was never connected.
void refuseWhileLost(const QSqlDatabase& db, const QString& sql) {
    if (db.isOpen() || !ConnectionLost()) return;
    SqlError e(sql, kConnectionLostMessage);
    e.engineText = QStringLiteral("connection lost");
    throw e;
}

// The explicit transaction open on each Firebird connection of this thread: a one-off
// statement runs in it (0: the program does not know its handle).
thread_local QHash<QString, unsigned> openTransactions;

bool isFirebird(const QSqlDatabase& db) { return db.driverName() == QLatin1String("QIBASE"); }

// Where a one-off statement on the connection runs through the statements kept for it: the
// open transaction, 0 for one of its own; nothing when the driver must run it.
std::optional<unsigned> keptTransaction(const QSqlDatabase& db) {
    if (!isFirebird(db)) return std::nullopt;
    const auto open = openTransactions.constFind(db.connectionName());
    if (open == openTransactions.constEnd()) return 0u;
    if (!*open) return std::nullopt;
    return *open;
}
}

QSqlDatabase MainDatabase() {
    // Never under a transaction still running: its statements would go on a new attachment.
    if (savesRunning == 0 && openTransactions.isEmpty()) ReconnectIfLost();
    return SharedDb.Connection ? SharedDb.Connection->Database() : QSqlDatabase();
}

QList<QVariantList> SqlRows(QSqlDatabase db, const QString& sql, const QVariantList& values, int maxRows) {
    QList<QVariantList> rows;
    refuseWhileLost(db, sql);
    if (db.driverName() == QLatin1String("QIBASE")) {
        FbFailure failure;
        if (!FbSelectRows(db, sql, values, &rows, &failure, maxRows)) throw failureError(sql, failure);
        return rows;
    }
    QSqlQuery q = SqlExec(db, sql, values);
    while ((maxRows < 0 || rows.size() < maxRows) && q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
        rows << row;
    }
    if (q.lastError().isValid()) throw EngineError(sql, q.lastError().text(), q.lastError().nativeErrorCode());
    return rows;
}

QSqlQuery SqlExec(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    refuseWhileLost(db, sql);
    if (const std::optional<unsigned> transaction = keptTransaction(db)) {
        QSqlQuery kept;
        FbFailure failure;
        switch (FbKeptExec(db, *transaction, sql, values, &kept, &failure)) {
        case FbKept::Ran: return kept;
        case FbKept::Failed: throw failureError(sql, failure);
        case FbKept::Declined: break;
        }
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& v : values) q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok) throw EngineError(sql, q.lastError().text(), q.lastError().nativeErrorCode());
    return q;
}

bool IsSaveConflict(const SqlError& e) {
    // SQLCODE -913: "deadlock" and "update conflicts with concurrent update" of a snapshot
    // that waited on a row another station changed, and a queueing save's wait past its lock
    // timeout ("read conflicts with concurrent update"); -803 on the number counters' or the
    // registered formats' key: a row that another station created at the same moment.
    const QString text = e.EngineText();
    return e.code == QLatin1String("-913") ||
           (e.code == QLatin1String("-803") && (text.contains(QLatin1String("PK_SNOCOUNTER"), Qt::CaseInsensitive) ||
                                                text.contains(QLatin1String("PK_SNOFORMAT"), Qt::CaseInsensitive)));
}

bool IsConnectionLost(const SqlError& e) { return EngineErrorKindOf(e.EngineText()) == EngineErrorKind::ConnectionLost; }

int SaveRetryCount() { return saveRetries.load(); }

int SaveRetryPause(int met, quint32 random) {
    const int ceiling = qMin(kSaveLongestPauseMs, 1 << qBound(1, met, 16));
    const int floor = ceiling / 2;
    return floor + int(random % quint32(ceiling - floor + 1));
}

void SetSaveRetrySleep(std::function<void(int)> sleep) { retrySleep = std::move(sleep); }

void SetBeforeSaveCommit(std::function<void()> hook) { beforeCommit = std::move(hook); }

namespace {
// The commit of a save's run: a lost answer leaves a save its window may offer again in doubt.
void commitRun(SqlTransaction& tx, SaveInFlight* inFlight) {
    try {
        tx.Commit();
    } catch (const SqlError& e) {
        if (inFlight && IsConnectionLost(e)) inFlight->CommitLost();
        throw;
    }
    if (inFlight) inFlight->Committed();
}
}  // namespace

void RunSave(QSqlDatabase db, const SaveFunction& save, SaveIsolation isolation, SaveInFlight* inFlight) {
    struct Running {
        Running() { ++savesRunning; }
        ~Running() { --savesRunning; }
    } running;
    int waited = 0;
    for (int attempt = 1;; ++attempt) {
        try {
            SqlTransaction tx(db, isolation);
            if (inFlight) inFlight->Mark(tx);
            save(tx);
            commitRun(tx, inFlight);
            // A station that had to wait its turn lets the other one through before its next
            // save: otherwise the one that never waits could keep the rows to itself.
            if (attempt > 1) QThread::msleep(2 + QRandomGenerator::global()->bounded(5u));
            return;
        } catch (const SqlError& e) {   // the transaction has been rolled back
            if (!IsSaveConflict(e)) throw;
            if (waited >= kSaveGiveUpMs) {
                if (MVars) WriteErrorLog(e.sql, QStringLiteral("  ") + e.EngineText());
                throw SqlError(e.sql, kSaveConflictMessage);
            }
            ++saveRetries;
            // Stations that keep meeting each other drift apart, the further the more often
            // they met: a busy row is left alone a little longer each time.
            const int pause = SaveRetryPause(attempt, QRandomGenerator::global()->generate());
            waited += pause;
            if (retrySleep) retrySleep(pause);
            else QThread::msleep(pause);
        }
    }
}

void RunSave(const SaveFunction& save) { RunSave(MainDatabase(), save); }

SqlTransaction::SqlTransaction() : SqlTransaction(MainDatabase()) {}

SqlTransaction::SqlTransaction(QSqlDatabase db, SaveIsolation isolation) : db_(db) {
    refuseWhileLost(db_, QString());
    if (!db_.isOpen()) throw SqlError(QString(), QStringLiteral("数据库未连接"));
    FbTakeDriverTransaction(db_);   // only a start seen inside transaction() below counts
    const bool queue = isolation == SaveIsolation::Queue && isFirebird(db_);
    FbQueueNextDriverTransaction(queue ? kSaveLockWaitSeconds : 0);
    const bool started = db_.transaction();
    FbQueueNextDriverTransaction(0);
    if (!started) throw EngineError(QString(), db_.lastError().text(), db_.lastError().nativeErrorCode());
    open_ = true;
    fbTransaction_ = FbTakeDriverTransaction(db_);
    if (isFirebird(db_)) openTransactions.insert(db_.connectionName(), fbTransaction_);
}

SqlTransaction::~SqlTransaction() {
    repeated_.clear();
    changesRun_.clear();
    if (open_) {
        openTransactions.remove(db_.connectionName());
        db_.rollback();
    }
}

namespace {
// An insert, update or delete whose result is its count of rows at most: a kept statement run
// again serves it as well as a new one.
bool isPlainChange(const QString& sql) {
    static const QRegularExpression change(QStringLiteral("^\\s*(insert|update|delete)\\s"),
                                           QRegularExpression::CaseInsensitiveOption);
    return change.match(sql).hasMatch() && !sql.contains(QLatin1String("returning"), Qt::CaseInsensitive);
}
constexpr qsizetype kKeptChanges = 64;   // a transaction of many different texts keeps the first ones
}  // namespace

QSqlQuery SqlTransaction::Exec(const QString& sql, const QVariantList& values) {
    // On Firebird every statement of the transaction runs through the connection's kept ones.
    if (open_ && !fbTransaction_ && !values.isEmpty() && isPlainChange(sql)) {
        const bool kept = repeated_.count(sql) ||
                          (qsizetype(repeated_.size()) < kKeptChanges && ++changesRun_[sql] > 1);
        if (kept) {
            changesRun_.remove(sql);
            // The caller reads the count of rows of this run; the statement itself stays kept.
            // A QSqlQuery copy shares its result, which is what is wanted here.
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            return repeat(sql, values);
            QT_WARNING_POP
        }
    }
    return SqlExec(db_, sql, values);
}

namespace {
QVariant firstValue(QSqlQuery& q, const QString& sql) {
    // A change without result columns has no row to read (and the driver must not fetch one).
    if (!q.isSelect() || q.record().isEmpty()) return QVariant();
    if (q.next()) return q.value(0);
    // A selectable procedure fails while its row is fetched, not when it is started.
    if (q.lastError().isValid()) throw EngineError(sql, q.lastError().text(), q.lastError().nativeErrorCode());
    return QVariant();
}
}  // namespace

QVariant SqlTransaction::Value(const QString& sql, const QVariantList& values) {
    QSqlQuery q = Exec(sql, values);
    return firstValue(q, sql);
}

QSqlQuery& SqlTransaction::repeat(const QString& sql, const QVariantList& values) {
    std::unique_ptr<QSqlQuery>& kept = repeated_[sql];
    if (!kept) {
        auto q = std::make_unique<QSqlQuery>(db_);
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            const QSqlError e = q->lastError();
            repeated_.erase(sql);
            throw EngineError(sql, e.text(), e.nativeErrorCode());
        }
        kept = std::move(q);
    }
    QSqlQuery& q = *kept;
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    if (!q.exec()) throw EngineError(sql, q.lastError().text(), q.lastError().nativeErrorCode());
    return q;
}

QVariant SqlTransaction::RepeatValue(const QString& sql, const QVariantList& values) {
    if (!open_) throw SqlError(sql, QStringLiteral("事务已结束"));
    if (!fbTransaction_) return firstValue(repeat(sql, values), sql);
    QList<QVariantList> rows;
    FbFailure failure;
    if (!FbRunRows(db_, fbTransaction_, sql, values, &rows, &failure, 1)) throw failureError(sql, failure);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

void SqlTransaction::Commit() {
    if (!open_) return;
    repeated_.clear();   // the driver's statements do not outlive the transaction
    changesRun_.clear();
    openTransactions.remove(db_.connectionName());
    if (beforeCommit) beforeCommit();
    if (!db_.commit()) {
        const QSqlError error = db_.lastError();
        db_.rollback();
        open_ = false;
        throw EngineError(QStringLiteral("commit"), error.text(), error.nativeErrorCode());
    }
    open_ = false;
}

void SqlTransaction::Rollback() {
    repeated_.clear();
    changesRun_.clear();
    if (open_) {
        openTransactions.remove(db_.connectionName());
        db_.rollback();
    }
    open_ = false;
}
