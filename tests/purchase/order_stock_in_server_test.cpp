// Two workstations take the same purchase order into stock at once through a Firebird server:
// the order's lines are locked where their remainder is checked, so only one of them gets it.
#include "purchase/purchase_orders.h"
#include "tests/support/firebird_server.h"
#include "tests/support/test_database.h"

#include <QMutex>
#include <QSqlDatabase>
#include <gtest/gtest.h>

TEST(OrderStockInServer, TwoStationsTakingTheSameOrderInFullGetItOnce) {
    TestDatabase local;   // the program's objects and settings, as a workstation has them
    const QString password = QStringLiteral("Order-Pair-7");
    FirebirdServer server;
    const QString why = server.StartOnFreshDatabase(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // An order of two lines in two warehouses, nothing taken in yet.
    const QString shop = server.RunScript(
        password,
        "insert into cComUnit (ComUnit_ID, ComUnit_Name, InWare_Fmt) values ('01', 'A', 'RK;YYMMDD001');\n"
        "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('01', 1, 'S1');\n"
        "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('01', 2, 'S2');\n"
        "insert into cSupplierCom (ComUnit_ID, SupplierCom_ID, SupplierCom_Name, Supplier_Level, Code_Status) "
        "values ('01', '0300001', 'A', '03', 'A');\n"
        "insert into aIndent (ComUnit_ID, List_No, InDent_No, RowNo, Material_ID, SupplierCom_ID, In_Num, Unit_Price, "
        "Indent_State, InI_Num, StorePos_ID) values ('01', 1, 'P2403-00001', 1, 'M1', '0300001', 6, 2.5, 'N', 0, 1);\n"
        "insert into aIndent (ComUnit_ID, List_No, InDent_No, RowNo, Material_ID, SupplierCom_ID, In_Num, Unit_Price, "
        "Indent_State, InI_Num, StorePos_ID) values ('01', 2, 'P2403-00001', 2, 'M2', '0300001', 8, 1.25, 'N', 0, 2);\n"
        "commit;\n");
    ASSERT_TRUE(shop.isEmpty()) << shop.toStdString();

    TOrderHead head;
    head.unit = QStringLiteral("01");
    head.no = QStringLiteral("P2403-00001");
    head.supplier = QStringLiteral("0300001");
    head.inputMan = QStringLiteral("A");
    head.entryDate = QStringLiteral("2024-03-05");
    head.indentDate = QDate(2024, 3, 5);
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

    QMutex lock;
    QStringList taken, refused, errors;
    // Both stations start waiting on the order's lines, held by a third.
    const QString stations = server.RunTwoStations(
        password, QStringLiteral("update aIndent set InI_Num = 0 where InDent_No = 'P2403-00001'"), [&](QSqlDatabase& db) {
            try {
                const QStringList numbers = StockInFromOrder(db, head, lines, QDate(2024, 3, 5));
                QMutexLocker l(&lock);
                taken << numbers.join(',');
            } catch (const OrderRefused& e) {
                QMutexLocker l(&lock);
                refused << e.message;
            } catch (const SqlError& e) {
                QMutexLocker l(&lock);
                errors << e.message;
            }
        });
    ASSERT_TRUE(stations.isEmpty()) << stations.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(taken, QStringList{"RK240305001,RK240305002"});
    EXPECT_EQ(refused, QStringList{"入库数量不能大于剩余数量！"});
    const QString after = server.Query(
        password, "select List_No || ':' || cast(In_Num - InI_Num as integer) || ':' || Indent_State from aIndent order by List_No;\n"
                  "select count(*) || ':' || cast(sum(In_Num) as integer) from aAuditor;\n"
                  "select count(*) || ':' || cast(sum(sPay_Amt) as integer) from aSupplierPay");
    EXPECT_EQ(after.simplified(), QStringLiteral("1:0:E 2:0:E 2:14 2:25"))
        << after.toStdString();
}
