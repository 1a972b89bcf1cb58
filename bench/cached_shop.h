#pragma once
#include "platform/db_connection.h"
#include "tests/support/test_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// A statement that builds a generated shop on its own connection: a failure ends the run.
inline void RunOn(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) qFatal("%s", qPrintable(sql));
}

// The database file of a generated shop of `kind` and `size`, made once per schema in the temporary folder
// by `generate` over a copy of `base` (the fresh database when empty) and kept for later runs:
// a big shop takes minutes to generate, and each run opens a copy of it.
inline QString CachedShop(const QString& kind, int size, const std::function<void(QSqlDatabase)>& generate, QString base = {}) {
    const QString dir = QDir::tempPath() + QStringLiteral("/orvo-bench-shops");
    QDir().mkpath(dir);
    const QString templ = TestDatabase::TemplateFile();
    if (base.isEmpty()) base = templ;
    const QString path = dir + QStringLiteral("/%1-%2-%3.fdb").arg(kind, QFileInfo(templ).baseName()).arg(size);
    if (QFile::exists(path)) return path;
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    QFile::copy(base, building);
    QFile(building).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        TConnection connection(QStringLiteral("bench_shop"));
        QString error;
        if (!connection.OpenFirebird(QString(), building, QString(), QString(), &error)) qFatal("%s", qPrintable(error));
        generate(connection.Database());
        connection.Close();
    }
    QFile::rename(building, path);
    return path;
}

// Closes a shop kept open from one benchmark to the next while the application still runs: left
// to the end of the process, it would close its connection through a database layer already gone.
inline void CloseWithTheApplication(std::unique_ptr<TestDatabase>& shop) {
    static std::vector<std::unique_ptr<TestDatabase>*> kept;
    if (kept.empty()) qAddPostRoutine([] {
            for (std::unique_ptr<TestDatabase>* s : kept) s->reset();
        });
    kept.push_back(&shop);
}
