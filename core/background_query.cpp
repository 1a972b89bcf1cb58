#include "core/background_query.h"

#include "core/packed_rows.h"
#include "core/sql_transaction.h"
#include "platform/fb_statement.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <condition_variable>
#include <mutex>

struct TBackgroundQuery::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;    // the select has run, or nothing will
    bool opened = false;
    bool ended = false;      // every row is read, or reading failed
    bool stop = false;       // the caller is gone
    bool failed = false;     // the job or the select failed
    unsigned attachment = 0; // the thread's open Firebird connection, while it works
    QString errorSql, error;
    QStringList columns;
    TPackedRows rows;   // read ahead, kept as bytes until taken

    void start(bool isOpen, const QStringList& names = {}) {
        const std::lock_guard lock(mutex);
        started = true;
        opened = isOpen;
        columns = names;
        changed.notify_all();
    }
    void fail(const QString& sql, const QString& message) {
        const std::lock_guard lock(mutex);
        started = ended = failed = opened = true;
        errorSql = sql;
        error = message;
        changed.notify_all();
    }
    // False when the caller is gone.
    bool add(const QVariantList& row) {
        const std::lock_guard lock(mutex);
        rows.Append(row);
        changed.notify_all();
        return !stop;
    }
    void end(const QString& readError) {
        const std::lock_guard lock(mutex);
        ended = true;
        error = readError;
        changed.notify_all();
    }
    // False when the caller went away before the thread's connection was open: nothing runs.
    bool working(unsigned on) {
        const std::lock_guard lock(mutex);
        attachment = on;
        return !stop;
    }
    // Waits until the select has run (or nothing will), and holds the lock for the reading.
    std::unique_lock<std::mutex> whenStarted() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return started; });
        return lock;
    }
};

namespace {
std::atomic<int> serial{0};

// The reading threads whose connection may be open.
struct Running {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};
Running& running() {
    static Running r;
    return r;
}

// Ends the reading's exposure to the caller's cancel before the select's own transaction
// ends: a cancel that comes after the last fetch would otherwise fail that commit, and the
// connection, its transaction still open, could not be closed.
class CancelWindowClose {
public:
    CancelWindowClose(QSqlDatabase db, std::function<void()> closeWindow) : db_(std::move(db)), closeWindow_(std::move(closeWindow)) {}
    ~CancelWindowClose() {
        closeWindow_();
        FbDropPendingCancel(db_);
    }
    CancelWindowClose(const CancelWindowClose&) = delete;
    CancelWindowClose& operator=(const CancelWindowClose&) = delete;

private:
    QSqlDatabase db_;
    std::function<void()> closeWindow_;
};
}  // namespace

TBackgroundQuery::TBackgroundQuery(QSqlDatabase source, Job prepare, QString select, QVariantList values,
                                   std::function<void()> finished)
    : shared_(std::make_shared<Shared>()) {
    {
        const std::lock_guard lock(running().mutex);
        ++running().count;
    }
    const QString from = source.connectionName();
    const QString name = from + QStringLiteral("-background-") + QString::number(++serial);
    thread_ = std::thread([shared = shared_, from, name, prepare = std::move(prepare), select = std::move(select),
                           values = std::move(values), finished = std::move(finished)] {
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(from, name);
            if (!db.open()) {
                shared->start(false);
            } else if (shared->working(FbAttachmentOf(db))) {
                readAll(db, prepare, select, values, *shared);
                shared->working(0);
            } else {
                shared->start(false);
            }
            FbCloseKept(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (finished) finished();
        const std::lock_guard lock(running().mutex);
        --running().count;
        running().ended.notify_all();
    });
}

void TBackgroundQuery::WaitForAll() {
    std::unique_lock lock(running().mutex);
    running().ended.wait(lock, [] { return running().count == 0; });
}

TBackgroundQuery::~TBackgroundQuery() {
    {
        // What still runs is cancelled: a window closed does not wait for statements it no
        // longer wants.
        const std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
        if (!shared_->ended) FbCancelRunning(shared_->attachment);
    }
    thread_.join();
}

// Prepares, selects and reads every row into `shared`; on the thread, with its connection.
void TBackgroundQuery::readAll(QSqlDatabase db, const Job& prepare, const QString& select, const QVariantList& values,
                               Shared& shared) {
    try {
        if (prepare) prepare(db);
        QSqlQuery q = SqlExec(db, select, values);
        const CancelWindowClose noLateCancel(db, [&shared] { shared.working(0); });
        const QSqlRecord record = q.record();
        QStringList names;
        for (int i = 0; i < record.count(); ++i) names << record.fieldName(i);
        shared.start(true, names);
        while (q.next()) {
            QVariantList row;
            row.reserve(names.size());
            for (int i = 0; i < names.size(); ++i) row << q.value(i);
            if (!shared.add(row)) return;
        }
        shared.end(q.lastError().isValid() ? q.lastError().text() : QString());
    } catch (const SqlError& e) {
        shared.fail(e.sql, e.message);
    }
}

bool TBackgroundQuery::Opened() {
    const auto lock = shared_->whenStarted();
    return shared_->opened;
}

bool TBackgroundQuery::Failed() {
    const auto lock = shared_->whenStarted();
    return shared_->failed;
}

QString TBackgroundQuery::ErrorSql() {
    const auto lock = shared_->whenStarted();
    return shared_->errorSql;
}

QString TBackgroundQuery::Error() {
    const auto lock = shared_->whenStarted();
    return shared_->error;
}

QStringList TBackgroundQuery::Columns() {
    const auto lock = shared_->whenStarted();
    return shared_->columns;
}

bool TBackgroundQuery::Next(QVariantList& row, QString& error) {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [this] { return !shared_->rows.Empty() || shared_->ended || (shared_->started && !shared_->opened); });
    if (shared_->rows.TakeFirst(row)) return true;
    error = shared_->error;
    return false;
}
