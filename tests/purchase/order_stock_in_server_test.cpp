// Two workstations take the same purchase order, or the rest of the same receipt line, into
// stock at once through a Firebird server: the paper's rows are locked where their remainder is
// checked, so only one of them gets it.
#include "purchase/purchase_orders.h"
#include "purchase/receipts.h"
#include "tests/support/firebird_server.h"
#include "tests/support/test_database.h"

#include <QMutex>
#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace {
// What the two stations came back with: bill numbers, refusals and other errors.
struct Race {
    // What RunTwoStations itself reports is kept apart from the outcome of the stock-ins. The
    // tests stop when it is not empty, since the lists below would then say nothing about the
    // race.
    QString stations;
    // A station adds exactly one entry to one of these lists: its bill numbers joined by commas,
    // the refusal, or the database error. Two entries in taken would mean that both got the goods.
    QStringList taken, refused, errors;
};

using StockIn = std::function<QStringList(QSqlDatabase)>;
// Runs the same stock-in on two connections at once and sorts the outcomes. The mutex guards the
// shared lists and is taken only after the stock-in has returned or thrown; held any earlier, it
// would make the stations run one after the other and there would be no race.
Race RaceTwoStations(FirebirdServer& server, const QString& password, const QString& holdSql, const StockIn& stockIn) {
    QMutex lock;
    Race race;
    // Both stations start waiting on the paper's rows, held by a third.
    race.stations = server.RunTwoStations(password, holdSql, [&](QSqlDatabase& db) {
        // The exceptions are caught here to be counted. A refusal is the right end for the station
        // that comes second, while a database error, such as a lock conflict, fails the test.
        try {
            const QStringList numbers = stockIn(db);
            QMutexLocker l(&lock);
            race.taken << numbers.join(',');
        } catch (const OrderRefused& e) {
            QMutexLocker l(&lock);
            race.refused << e.message;
        } catch (const SqlError& e) {
            QMutexLocker l(&lock);
            race.errors << e.message;
        }
    });
    return race;
}

// The rows both tests share: one unit whose number format gives bills like RK240305001, two
// warehouses and one supplier. There is no commit here, so each test adds its own paper after it
// and ends the script with the commit.
const char* const kShop =
    "insert into cComUnit (ComUnit_ID, ComUnit_Name, InWare_Fmt) values ('01', 'A', 'RK;YYMMDD001');\n"
    "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('01', 1, 'S1');\n"
    "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('01', 2, 'S2');\n"
    "insert into cSupplierCom (ComUnit_ID, SupplierCom_ID, SupplierCom_Name, Supplier_Level, Code_Status) "
    "values ('01', '0300001', 'A', '03', 'A');\n";
}  // namespace

TEST(OrderStockInServer, TwoStationsTakingTheSameOrderInFullGetItOnce) {
    TestDatabase local;   // the program's objects and settings, as a workstation has them
    const QString password = QStringLiteral("Order-Pair-7");
    FirebirdServer server;
    const QString why = server.StartOnFreshDatabase(password);
    // StartOnFreshDatabase and RunScript return the reason of a failure, and an empty text when
    // all went well.
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // An order of two lines in two warehouses, nothing taken in yet.
    const QString shop = server.RunScript(
        password,
        QString::fromLatin1(kShop) +
        "insert into aIndent (ComUnit_ID, List_No, InDent_No, RowNo, Material_ID, SupplierCom_ID, In_Num, Unit_Price, "
        "Indent_State, InI_Num, StorePos_ID) values ('01', 1, 'P2403-00001', 1, 'M1', '0300001', 6, 2.5, 'N', 0, 1);\n"
        "insert into aIndent (ComUnit_ID, List_No, InDent_No, RowNo, Material_ID, SupplierCom_ID, In_Num, Unit_Price, "
        "Indent_State, InI_Num, StorePos_ID) values ('01', 2, 'P2403-00001', 2, 'M2', '0300001', 8, 1.25, 'N', 0, 2);\n"
        "commit;\n");
    ASSERT_TRUE(shop.isEmpty()) << shop.toStdString();

    // The head names the order inserted above by unit and number; both must match the script, or
    // the stock-in would not find its rows.
    TOrderHead head;
    head.unit = QStringLiteral("01");
    head.no = QStringLiteral("P2403-00001");
    head.supplier = QStringLiteral("0300001");
    head.inputMan = QStringLiteral("A");
    head.entryDate = QStringLiteral("2024-03-05");
    head.indentDate = QDate(2024, 3, 5);
    // Each line is tied to its row in aIndent by listNo. thisIn asks for the full 6 and 8, so once
    // one station has them nothing is left for the other.
    QList<TOrderLine> lines(2);
    lines[0].listNo = QStringLiteral("1");
    lines[0].goods = QStringLiteral("M1");
    lines[0].price = 2.5;
    lines[0].storeID = QStringLiteral("1");
    lines[0].thisIn = 6;
    lines[1].listNo = QStringLiteral("2");
    lines[1].goods = QStringLiteral("M2");
    lines[1].price = 1.25;
    lines[1].storeID = QStringLiteral("2");
    lines[1].thisIn = 8;

    // The holding update writes the 0 that is already there. It changes no value and only locks
    // both rows, so that the two stations meet at the lock.
    const Race race = RaceTwoStations(server, password, QStringLiteral("update aIndent set InI_Num = 0 where InDent_No = 'P2403-00001'"),
                                      [&](QSqlDatabase db) { return StockInFromOrder(db, head, lines, QDate(2024, 3, 5)); });
    ASSERT_TRUE(race.stations.isEmpty()) << race.stations.toStdString();
    EXPECT_TRUE(race.errors.isEmpty()) << race.errors.join('|').toStdString();
    // One station gets both bills, one for each warehouse. Numbers beyond 002 or a second entry
    // would show that the order was taken in twice.
    EXPECT_EQ(race.taken, QStringList{"RK240305001,RK240305002"});
    EXPECT_EQ(race.refused, QStringList{"入库数量不能大于剩余数量！"});
    // Reads the remainder and state of each line, then count and quantity of the stock-in rows,
    // then count and amount of the payables. One full stock-in gives 6 + 8 = 14 pieces and 6 x 2.5
    // + 8 x 1.25 = 25; taken twice, the figures would be 4:28 and 4:50.
    const QString after = server.Query(
        password, "select List_No || ':' || cast(In_Num - InI_Num as integer) || ':' || Indent_State from aIndent order by List_No;\n"
                  "select count(*) || ':' || cast(sum(In_Num) as integer) from aAuditor;\n"
                  "select count(*) || ':' || cast(sum(sPay_Amt) as integer) from aSupplierPay");
    EXPECT_EQ(after.simplified(), QStringLiteral("1:0:E 2:0:E 2:14 2:25"))
        << after.toStdString();
}

// The last 5 of a receipt line, asked for by two stations: one takes them, the other is told
// nothing is left, and the line never holds more than it was given.
TEST(OrderStockInServer, TwoStationsTakingTheRestOfAReceiptLineGetItOnce) {
    TestDatabase local;
    const QString password = QStringLiteral("Receipt-Pair-5");
    FirebirdServer server;
    const QString why = server.StartOnFreshDatabase(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // The receipt line was given 10 and has 5 taken in already, which is why it stands in state G
    // and has 5 left.
    const QString shop = server.RunScript(
        password, QString::fromLatin1(kShop) +
                      "insert into aReceipt (ComUnit_ID, List_No, Receipt_No, RowNo, Material_ID, SupplierCom_ID, In_Num, "
                      "Unit_Price, Receipt_State, InI_Num, StorePos_ID) values ('01', 1, 'R250600001', 1, 'M1', '0300001', 10, "
                      "2, 'G', 5, 1);\n"
                      "commit;\n");
    ASSERT_TRUE(shop.isEmpty()) << shop.toStdString();
    TReceiptHead head;
    head.unit = QStringLiteral("01");
    head.no = QStringLiteral("R250600001");
    head.supplier = QStringLiteral("0300001");
    head.inputMan = QStringLiteral("A");
    head.entryDate = QStringLiteral("2024-03-05");
    TOrderLine rest;
    rest.listNo = QStringLiteral("1");
    rest.goods = QStringLiteral("M1");
    rest.price = 2;
    rest.storeID = QStringLiteral("1");
    // Exactly the remainder: the first station passes with 5 of 5, and the second then finds 0
    // left.
    rest.thisIn = 5;
    // Here too the holding update writes the value the row already has, 5, and serves only to lock
    // it.
    const Race race = RaceTwoStations(server, password, QStringLiteral("update aReceipt set InI_Num = 5 where Receipt_No = 'R250600001'"),
                                      [&](QSqlDatabase db) { return StockInFromReceipt(db, head, {rest}, QDate(2024, 3, 5)); });
    ASSERT_TRUE(race.stations.isEmpty()) << race.stations.toStdString();
    EXPECT_TRUE(race.errors.isEmpty()) << race.errors.join('|').toStdString();
    EXPECT_EQ(race.taken, QStringList{"RK240305001"});
    EXPECT_EQ(race.refused, QStringList{"入库数量不能大于剩余数量！"});
    const QString after = server.Query(
        password, "select cast(InI_Num as integer) || ':' || Receipt_State from aReceipt;\n"
                  "select count(*) || ':' || max(iBillType_ID) || ':' || max(Receipt_No) from aAuditor");
    // The line ends at 5 + 5 = 10 and state E, with a single stock-in row that names the receipt.
    // Taken twice, the line would show 15 and the count would be 2.
    EXPECT_EQ(after.simplified(), QStringLiteral("10:E 1:6:R250600001")) << after.toStdString();
}
