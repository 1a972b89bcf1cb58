// Two workstations through a Firebird server run the slow-selling warning and the residence
// days at once, each with its own settings: each sees the rows of its own run.
#include "common/query_window.h"
#include "core/sql_transaction.h"
#include "reports/residence_days.h"
#include "reports/slow_selling.h"
#include "tests/support/firebird_server.h"
#include "tests/support/test_database.h"

#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {
const QString kPassword = QStringLiteral("Stock-Reports-7");
const QDate kToday(2024, 5, 20);

// Goods S1 came in on 2024-01-10 (100, sold 10 on 2024-04-30 and 2 on 2024-05-18), S2 on
// 2024-04-15 (50, unsold).
const char* const kShop =
    "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, In_Num, Out_Num, In_Date, Audit_State) "
    "values ('01', 1, 'I1', 1, 'S1', 1, 100, 12, '2024-01-10 09:00:00', 'V');\n"
    "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, In_Num, Out_Num, In_Date, Audit_State) "
    "values ('01', 2, 'I2', 1, 'S2', 1, 50, 0, '2024-04-15 09:00:00', 'V');\n"
    "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, OStorePos_ID, PerOut_Num, OutList_No, OutInWare_No, "
    "PerOut_Date, Audit_State) values ('01', 'O1', 1, 1, 'S1', 1, 10, 1, 'I1', '2024-04-30 10:00:00', 'V');\n"
    "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, OStorePos_ID, PerOut_Num, OutList_No, OutInWare_No, "
    "PerOut_Date, Audit_State) values ('01', 'O2', 2, 1, 'S1', 1, 2, 1, 'I1', '2024-05-18 10:00:00', 'V');\n"
    "commit;\n";

QString rows(QSqlDatabase& db, const QString& sql) {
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

// A workstation's run: refill, commit, and the rows it then sees.
QString slowSellers(QSqlDatabase& db, int days) {
    try {
        SqlTransaction tx(db);
        RefillUnSalable(tx, QStringLiteral("01"), kToday, days);
        tx.Commit();
    } catch (const SqlError& e) {
        return e.message;
    }
    return rows(db, QStringLiteral("select Material_ID, cast(Sale_Num as integer) from rUnSalableWarn order by Material_ID"));
}

QString residence(QSqlDatabase& db, const QDate& end) {
    try {
        SqlTransaction tx(db);
        RefillResortDays(tx, QStringLiteral("01"), end, {}, true);
        tx.Commit();
    } catch (const SqlError& e) {
        return e.message;
    }
    return rows(db, QStringLiteral("select Material_ID, cast(Remain_Num as integer), Resort_Days from rResortDays order by Material_ID"));
}

// What each station must see: station A asks for 7 days and 2024-03-31, station B for 90
// days and the business date.
const QString kSlowA = QStringLiteral("S1:2 S2:0"), kSlowB = QStringLiteral("S1:12 S2:0");
const QString kDaysA = QStringLiteral("S1:100:81"), kDaysB = QStringLiteral("S1:88:131 S2:50:35");
}  // namespace

TEST(StockReportsServer, EachStationSeesItsOwnRunOfSlowSellersAndResidenceDays) {
    FirebirdServer server;
    const QString why = server.StartOnFreshDatabase(kPassword);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString shop = server.RunScript(kPassword, QString::fromUtf8(kShop));
    ASSERT_TRUE(shop.isEmpty()) << shop.toStdString();

    {
        // One after the other, each station's rows stay its own.
        QSqlDatabase a = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("stockA"));
        QSqlDatabase b = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("stockB"));
        for (QSqlDatabase* db : {&a, &b}) {
            db->setDatabaseName(server.DatabaseAddress());
            db->setUserName(QStringLiteral("SYSDBA"));
            db->setPassword(kPassword);
            ASSERT_TRUE(db->open()) << db->lastError().text().toStdString();
        }
        EXPECT_EQ(slowSellers(a, 7), kSlowA);
        EXPECT_EQ(slowSellers(b, 90), kSlowB);
        EXPECT_EQ(rows(a, "select Material_ID, cast(Sale_Num as integer) from rUnSalableWarn order by Material_ID"), kSlowA);
        EXPECT_EQ(residence(a, QDate(2024, 3, 31)), kDaysA);
        EXPECT_EQ(residence(b, kToday), kDaysB);
        EXPECT_EQ(rows(a, "select Material_ID, cast(Remain_Num as integer), Resort_Days from rResortDays order by Material_ID"), kDaysA);
        a.close();
        b.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("stockA"));
    QSqlDatabase::removeDatabase(QStringLiteral("stockB"));

    // At once, again and again.
    QMutex lock;
    QStringList wrong;
    const QString stations = server.RunTwoStations(
        kPassword, QStringLiteral("update aAuditor set Row_Remark = Row_Remark where ComUnit_ID = '01'"), [&](QSqlDatabase& db) {
            const bool first = db.connectionName() == QLatin1String("stationA");
            for (int round = 0; round < 10; ++round) {
                const QString slow = slowSellers(db, first ? 7 : 90);
                const QString days = residence(db, first ? QDate(2024, 3, 31) : kToday);
                QMutexLocker l(&lock);
                if (slow != (first ? kSlowA : kSlowB)) wrong << db.connectionName() + ": " + slow;
                if (days != (first ? kDaysA : kDaysB)) wrong << db.connectionName() + ": " + days;
            }
        });
    ASSERT_TRUE(stations.isEmpty()) << stations.toStdString();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}
