// Two workstations through a Firebird server run the slow-selling warning and the residence
// days at once, each with its own settings: each sees the rows of its own run.
#include "common/query_window.h"
#include "reports/residence_days.h"
#include "reports/slow_selling.h"
#include "tests/reports/two_stations.h"
#include "tests/support/test_database.h"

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

const QString kSlowRows = QStringLiteral("select Material_ID, cast(Sale_Num as integer) from rUnSalableWarn order by Material_ID");
const QString kDaysRows = QStringLiteral("select Material_ID, cast(Remain_Num as integer), Resort_Days from rResortDays order by Material_ID");

QString slowSellers(QSqlDatabase& db, int days) {
    return StationRun(db, [&](SqlTransaction& tx) { RefillUnSalable(tx, QStringLiteral("01"), kToday, days); }, kSlowRows);
}
QString residence(QSqlDatabase& db, const QDate& end) {
    return StationRun(db, [&](SqlTransaction& tx) { RefillResortDays(tx, QStringLiteral("01"), end, {}, true); }, kDaysRows);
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

    // One after the other, each station's rows stay its own.
    WithTwoStations(server, kPassword, [&](QSqlDatabase& a, QSqlDatabase& b) {
        EXPECT_EQ(slowSellers(a, 7), kSlowA);
        EXPECT_EQ(slowSellers(b, 90), kSlowB);
        EXPECT_EQ(StationRows(a, kSlowRows), kSlowA);
        EXPECT_EQ(residence(a, QDate(2024, 3, 31)), kDaysA);
        EXPECT_EQ(residence(b, kToday), kDaysB);
        EXPECT_EQ(StationRows(a, kDaysRows), kDaysA);
    });
    RunStationsAtOnce(server, kPassword, [&](QSqlDatabase& db, bool first) {
        QStringList wrong;
        const QString slow = slowSellers(db, first ? 7 : 90), days = residence(db, first ? QDate(2024, 3, 31) : kToday);
        if (slow != (first ? kSlowA : kSlowB)) wrong << slow;
        if (days != (first ? kDaysA : kDaysB)) wrong << days;
        return wrong;
    });
}
