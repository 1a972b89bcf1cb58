#pragma once
// Two workstations of one Firebird server running reports over their work tables: what each
// sees of its own runs, one after the other and at once.
#include "core/sql_transaction.h"
#include "tests/support/firebird_server.h"

#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>

// The rows of a select as "field:field", a space between rows; the error when it fails.
inline QString StationRows(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) return q.lastError().text();
    QStringList out;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i) fields << q.value(i).toString().trimmed();
        out << fields.join(':');
    }
    return out.join(' ');
}

// A station's run: its work table refilled and committed, then the rows `read` gives.
inline QString StationRun(QSqlDatabase& db, const std::function<void(SqlTransaction&)>& fill, const QString& read) {
    try {
        SqlTransaction tx(db);
        fill(tx);
        tx.Commit();
    } catch (const SqlError& e) {
        return e.message;
    }
    return StationRows(db, read);
}

// Stations A and B on connections of their own, one after the other.
inline void WithTwoStations(FirebirdServer& server, const QString& password, const std::function<void(QSqlDatabase&, QSqlDatabase&)>& use) {
    {
        QSqlDatabase a = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("reportStationA"));
        QSqlDatabase b = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("reportStationB"));
        bool opened = true;
        for (QSqlDatabase* db : {&a, &b}) {
            db->setDatabaseName(server.DatabaseAddress());
            db->setUserName(QStringLiteral("SYSDBA"));
            db->setPassword(password);
            if (!db->open()) {
                ADD_FAILURE() << db->lastError().text().toStdString();
                opened = false;
            }
        }
        if (opened) use(a, b);
        a.close();
        b.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reportStationA"));
    QSqlDatabase::removeDatabase(QStringLiteral("reportStationB"));
}

// Both stations at once, ten rounds each, starting together on rows a third one holds:
// `round` gives what the station (the first or the second) saw differently from what it
// expects, and every such line is a failure.
inline void RunStationsAtOnce(FirebirdServer& server, const QString& password,
                              const std::function<QStringList(QSqlDatabase&, bool first)>& round) {
    QMutex lock;
    QStringList wrong;
    const QString stations = server.RunTwoStations(
        password, QStringLiteral("update aAuditor set Row_Remark = Row_Remark where ComUnit_ID = '01'"), [&](QSqlDatabase& db) {
            const bool first = db.connectionName() == QLatin1String("stationA");
            for (int k = 0; k < 10; ++k) {
                const QStringList seen = round(db, first);
                QMutexLocker l(&lock);
                for (const QString& s : seen) wrong << db.connectionName() + ": " + s;
            }
        });
    ASSERT_TRUE(stations.isEmpty()) << stations.toStdString();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}
