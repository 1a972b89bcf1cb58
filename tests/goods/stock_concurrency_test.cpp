#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "platform/db_connection.h"
#include "tests/goods/stock_fixture.h"
#include "tests/support/firebird_server.h"
#include "tests/support/station.h"
#include "tests/support/test_database.h"

#include <QDate>
#include <gtest/gtest.h>
#include <vector>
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
    // B's save runs again after A's commit and finds one unit left.
    const QString bError = b2.get();
    EXPECT_TRUE(bError.contains("云南白药  库存不足，不能出库！")) << bError.toStdString();
    EXPECT_EQ(OutNum(b), 4);
    EXPECT_TRUE(OutRows("OUT002").isEmpty());

    // Started after A's commit, B sees the one unit left and is refused with the shortage text.
    const QString again = std::async(std::launch::async, SellOnSecondConnection, path, QString("OUT003"), 4.0).get();
    EXPECT_TRUE(again.contains("云南白药  库存不足，不能出库！")) << again.toStdString();
    EXPECT_EQ(std::async(std::launch::async, SellOnSecondConnection, path, QString("OUT004"), 1.0).get(), "");
    EXPECT_EQ(OutNum(b), 5);
    ExpectBatchesMatchOutRows();
}

namespace {
// Two tills, each a process of its own, selling through the shop's Firebird server at once.
class TwoTills : public ::testing::Test {
protected:
    const QString password = QStringLiteral("Two-Tills-5");
    FirebirdServer server;

    void SetUp() override {
        const QString why = server.Start(password);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        const QString copied = server.UseDatabase(TestDatabase::TemplateFile());
        ASSERT_TRUE(copied.isEmpty()) << copied.toStdString();
        Run("insert into cComUnit (ComUnit_ID, ComUnit_Name, OutBase_Fmt) values ('1', 'A', 'P;YYMM-00001');\n"
            "update or insert into sPaEx (Para_ID, Para_Name) values ('PermitOut', 'N') matching (Para_ID);\n");
    }

    void Run(const QString& script) {
        const QString error = server.RunScript(password, script + "commit;\n");
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    // A goods item with batches of the given units, one a day.
    void Stock(const QString& goods, const QString& name, int units, int batches = 1) {
        QString script = QString("insert into aMaterial (Material_ID, Material_Name, Use_Flag, Material_BigType, "
                                 "Material_TinyType, MidType_ID) values ('%1', '%2', 'Y', '01', '01', '-');\n")
                             .arg(goods, name);
        for (int b = 0; b < batches; ++b)
            script += QString("select CUR_NO from P_AAUDITOR_I('1', '%1', '', '%2', '', %3, 0, 10, 0, 10, 0, '1900-01-01', '', "
                              "'S1', '', '', 1, '', '', 'tester', current_timestamp, 9, 1, '1900-01-01', '', '', '', 1, 1, '', "
                              "'', '', '', '', '', '1900-01-01', 'V', '', '', '', '', 0, 0, 0);\n")
                          .arg(QDate(2024, 1, 1).addDays(b).toString("yyyy-MM-dd"), goods)
                          .arg(units);
        Run(script);
    }

    QList<StationRun> Sell(const QString& goods, int salesEach, int tillCount = 2) {
        std::vector<QProcess> tills(tillCount);
        for (QProcess& p : tills) StartStation(p, server.DatabaseAddress(), password, StationWork::Sales, salesEach, goods);
        QList<StationRun> runs;
        for (QProcess& p : tills) runs << FinishStation(p);
        return runs;
    }

    QString Query(const QString& sql) { return server.Query(password, sql); }

    // Batches whose out rows do not add up to their Out_Num, or that gave more than they held.
    QString BrokenBatches() {
        return Query("select count(*) from aAuditor a where Out_Num > In_Num - Back_Num or Out_Num <> "
                     "(select coalesce(sum(o.PerOut_Num), 0) from aOutMemo o where o.ComUnit_ID = a.ComUnit_ID "
                     "and o.outList_No = a.List_No and o.OutInWare_No = a.InWare_No)");
    }
};
}  // namespace

TEST_F(TwoTills, EverySaleOfAmpleStockSucceedsScarceStockIsNeverOversoldAndNumbersHaveNoGap) {
    Stock("01030001", "云南白药", 1000);
    Stock("01030002", "板蓝根", 10);
    const struct {
        const char* goods;
        int salesEach;
        int sold;
        const char* refusal;
    } cases[] = {
        {"01030001", 300, 600, nullptr},
        {"01030002", 100, 10, "板蓝根  库存不足，不能出库！"},
    };
    QStringList numbers;
    int retries = 0;
    for (const auto& c : cases) {
        const QList<StationRun> runs = Sell(c.goods, c.salesEach);
        QStringList sold, refusals;
        for (const StationRun& r : runs) {
            EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
            sold << r.saved;
            refusals << r.refusals;
            retries += r.retries;
        }
        EXPECT_EQ(sold.size(), c.sold) << c.goods;
        EXPECT_EQ(refusals.size(), 2 * c.salesEach - c.sold) << c.goods;
        refusals.removeDuplicates();
        if (c.refusal) {
            EXPECT_EQ(refusals, QStringList{c.refusal});
        }
        EXPECT_EQ(Query(QString("select sum(Out_Num) from aAuditor where Material_ID = '%1'").arg(c.goods)).toDouble(), c.sold);
        numbers << sold;
    }
    EXPECT_GT(retries, 0) << "the tills never met: the test proves nothing";
    // Refused sales and saves that ran again leave no gap.
    numbers.sort();
    QStringList expected;
    for (int i = 1; i <= 610; ++i) expected << QString("P2403-%1").arg(i, 5, 10, QChar('0'));
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(BrokenBatches(), "0");
    EXPECT_EQ(Query("select count(*) || '|' || count(distinct Order_ID) || '|' || count(distinct OutBase_No) from aOutMemo")
                  .toStdString(),
              "610|610|610");
}

// Four tills selling one goods item at once meet each other all the time: each save that
// meets another runs again after a longer pause, and none is given up while stock remains.
TEST_F(TwoTills, FourTillsSellingTheSameGoodsAtOnceNeverGiveASaleUp) {
    Stock("01030004", "藿香正气水", 1000);
    int sold = 0, retries = 0;
    for (const StationRun& r : Sell("01030004", 150, 4)) {
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
        EXPECT_TRUE(r.refusals.isEmpty()) << r.refusals.join('\n').toStdString();
        sold += int(r.saved.size());
        retries += r.retries;
    }
    EXPECT_EQ(sold, 600);
    EXPECT_GT(retries, 0) << "the tills never met: the test proves nothing";
    EXPECT_EQ(Query("select sum(Out_Num) from aAuditor where Material_ID = '01030004'").toDouble(), 600);
    EXPECT_EQ(BrokenBatches(), "0");
}

// Clients whose transactions read committed data (isql here) run the stock-out procedure
// itself, each sale walking several one-unit batches: the batch updates carry their own
// conditions, so no batch ever gives more than it holds, whatever a sale meets.
TEST_F(TwoTills, ReadCommittedClientsNeverOversell) {
    Stock("01030003", "感冒灵", 1, 100);
    const auto script = [](const QString& till) {
        QString s = "set heading off;\nset term ^ ;\n";
        for (int i = 0; i < 15; ++i)
            s += QString("set transaction read committed record_version wait^\n"
                         "select CUR_NO from P_AOUTMEMO_I('F', '1', '01030003', '', '%1-%2', 5, '2024-03-05', 10, '01', '', 10, "
                         "1, 'till', 'till', 'C001', 1, current_timestamp, 9, '', '', 0, '', null, 0, 0)^\ncommit^\n")
                     .arg(till)
                     .arg(i);
        return s;
    };
    QProcess tills[2];
    server.StartScript(tills[0], password, script("A"));
    server.StartScript(tills[1], password, script("B"));
    for (QProcess& p : tills) ASSERT_TRUE(p.waitForFinished(240000));
    EXPECT_EQ(BrokenBatches(), "0");
    const double out = Query("select sum(Out_Num) from aAuditor where Material_ID = '01030003'").toDouble();
    EXPECT_LE(out, 100);
    EXPECT_GT(out, 50) << "the tills sold hardly anything: the test proves nothing";
}
