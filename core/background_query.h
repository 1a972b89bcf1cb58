#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <thread>

// A select run on a connection of its own in a thread of its own, beside the caller's work: a
// job first prepares that connection (fills its work tables), then the select's rows are read
// ahead as fast as they come, kept as bytes (TPackedRows) until taken, and the caller takes
// them in order, waiting only for a row not read yet. The connection is a clone of the given one, opened and closed in the thread, so the
// caller's connection is never touched there.
class TBackgroundQuery {
public:
    using Job = std::function<void(QSqlDatabase)>;   // throws SqlError; may be empty

    // `finished` (optional) is called on the thread once its work is over (every row read, or
    // failed, or no connection): a caller that waits for nothing is told there by its own means.
    TBackgroundQuery(QSqlDatabase source, Job prepare, QString select, QVariantList values = {},
                     std::function<void()> finished = {});
    ~TBackgroundQuery();   // stops the reading and waits for the thread
    TBackgroundQuery(const TBackgroundQuery&) = delete;
    TBackgroundQuery& operator=(const TBackgroundQuery&) = delete;

    // Each waits until the job and the select have run (or failed).
    bool Opened();          // false: no second connection could be opened; nothing ran
    bool Failed();          // the job or the select failed: ErrorSql() and Error() tell
    QString ErrorSql();
    QString Error();
    QStringList Columns();
    // The next row, waiting for it; false at the end, with the driver's error when reading failed.
    bool Next(QVariantList& row, QString& error);

    // Waits until every reading thread of the program has closed its connection (each reads
    // to its end by itself): before the database file is replaced, no reader may hold it.
    static void WaitForAll();

private:
    struct Shared;
    static void readAll(QSqlDatabase db, const Job& prepare, const QString& select, const QVariantList& values,
                        Shared& shared);
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};
