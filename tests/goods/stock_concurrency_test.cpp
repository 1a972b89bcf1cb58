#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "platform/db_connection.h"
#include "tests/goods/stock_fixture.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <future>

using namespace stock_fixture;

namespace {
// A second workstation: its own connection to the same database, in a thread of its own.
QString SellOnSecondConnection(const QString& path, const QString& doc, double qty) {
    TConnection c(QStringLiteral("second_workstation"));
    QString error;
    if (!c.OpenFirebird(QString(), path, QString(), QString(), &error)) return "open: " + error;
    try {
        SaveDocument({Line("01030001", qty)}, 'F', doc, c.Database());
        return QString();
    } catch (const SqlError& e) {
        return e.message;
    }
}
}  // namespace

TEST(StockOutConcurrency, TwoWorkstationsSellingTheLastUnitsNeverGoNegative) {
    TestDatabase t;
    EnsureNumbering(t.db());
    SetPara("PermitOut", "N");
    AddGoods("01030001", "云南白药");
    const Batch b = AddBatch("01030001", 5, "2024-01-01");
    const QString path = t.home() + "Data/orvomedi.fdb";

    // Workstation A has taken 4 and not committed yet; B wants 4 as well and must wait.
    auto a = std::make_unique<SqlTransaction>();
    StockOutLineFb(*a, 'F', kUnit, "OUT001", Line("01030001", 4));
    auto b2 = std::async(std::launch::async, SellOnSecondConnection, path, QString("OUT002"), 4.0);
    EXPECT_EQ(b2.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout) << "B did not wait for A";
    a->Commit();
    const QString bError = b2.get();
    EXPECT_FALSE(bError.isEmpty()) << "B sold units that A had taken";
    EXPECT_FALSE(bError.startsWith("open:")) << bError.toStdString();
    EXPECT_EQ(OutNum(b), 4);
    EXPECT_TRUE(OutRows("OUT002").isEmpty());

    // Started after A's commit, B sees the one unit left and is refused with the shortage text.
    const QString again = std::async(std::launch::async, SellOnSecondConnection, path, QString("OUT003"), 4.0).get();
    EXPECT_TRUE(again.contains("云南白药  库存不足，不能出库！")) << again.toStdString();
    EXPECT_EQ(std::async(std::launch::async, SellOnSecondConnection, path, QString("OUT004"), 1.0).get(), "");
    EXPECT_EQ(OutNum(b), 5);
    ExpectBatchesMatchOutRows();
}
