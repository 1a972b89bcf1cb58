// Two workstations through a Firebird server: one sells while the other levels the same goods
// down, and two checks saved at once.
#include "goods/stock_check_save.h"
#include "tests/goods/stock_fixture.h"
#include "tests/support/firebird_server.h"
#include "tests/support/test_database.h"

#include <QMutex>
#include <QSqlDatabase>
#include <gtest/gtest.h>

using namespace stock_fixture;

namespace {
// Each check in this test is saved with this one head, so the numbers can differ only in their
// counter: with the format PD;YYMMDD001 set in the script below, 2024-05-20 gives PD240520001,
// then 002 and 003.
TCheckHead head() {
    TCheckHead h;
    h.unit = kUnit;
    h.date = QDate(2024, 5, 20);
    h.storeID = QStringLiteral("1");
    h.inputMan = QStringLiteral("A");
    h.entryDate = QStringLiteral("2024-05-20");
    h.bizDate = QDate(2024, 5, 20);
    return h;
}
}  // namespace

TEST(StockCheckServer, LevellingWhileASaleTakesTheSameGoodsAndTwoChecksAtOnce) {
    TestDatabase local;   // the program's objects and settings, as a workstation has them
    const QString password = QStringLiteral("Check-Pair-4");
    FirebirdServer server;
    const QString why = server.StartOnFreshDatabase(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // The batches of 3 and 5 units make up the book stock of 8 that the check states. The script
    // ends with its own commit because the stations work on other connections and could not see
    // uncommitted rows.
    const QString shop = server.RunScript(
        password,
        "insert into cComUnit (ComUnit_ID, ComUnit_Name, Chk_Fmt, InWare_Fmt, OutBase_Fmt) values "
        "('1', 'A', 'PD;YYMMDD001', 'RK;YYMMDD001', 'P;YYMM-00001');\n"
        "update or insert into sPaEx (Para_ID, Para_Name) values ('PermitOut', 'N') matching (Para_ID);\n"
        "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('1', 1, 'S1');\n"
        "insert into aMaterial (Material_ID, Material_Name, Use_Flag, Material_BigType, MidType_ID, Material_TinyType) "
        "values ('G1', '药1', 'Y', '01', '-', '01');\n"
        "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, In_Num, Out_Num, Back_Num, "
        "Unit_Price, Audit_State, In_Date) values ('1', 1, 'I1', 1, 'G1', 1, 3, 0, 0, 2, 'V', '2024-04-01');\n"
        "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, In_Num, Out_Num, Back_Num, "
        "Unit_Price, Audit_State, In_Date) values ('1', 2, 'I2', 1, 'G1', 1, 5, 0, 0, 2, 'V', '2024-04-02');\n"
        "commit;\n");
    ASSERT_TRUE(shop.isEmpty()) << shop.toStdString();

    // Counted 2 over a book stock of 8 on one station while the other sells 4.
    QMutex lock;
    // Both stations write to these by reference, so each write takes the lock. They are read
    // without it once RunTwoStations has returned.
    QStringList errors;
    QString checkNo;
    // This statement touches only Unit_Price, which none of the figures queried afterwards use.
    QString stations = server.RunTwoStations(
        password, QStringLiteral("update aAuditor set Unit_Price = 2 where Material_ID = 'G1'"), [&](QSqlDatabase& db) {
            try {
                // Both stations run the same lambda; the connection name decides which one levels
                // and which one sells.
                if (db.connectionName() == QLatin1String("stationA")) {
                    TCheckLine l;
                    l.rowNo = 1;
                    l.goods = QStringLiteral("G1");
                    l.remain = 8;
                    l.chk = 2;
                    // The level is the count less the book stock: 2 - 8 = -6, so six units are to
                    // go.
                    l.level = -6;
                    const QString no = SaveNewCheck(db, head(), {l});
                    // Locked only after the save has returned. Holding the mutex during the save
                    // would make the stations take turns and they would never meet in the
                    // database.
                    QMutexLocker g(&lock);
                    checkNo = no;
                } else {
                    SaveDocument({Line("G1", 4)}, 'F', QStringLiteral("OUT001"), db);
                }
            } catch (const SqlError& e) {
                // The station name goes in front so that the check below can tell a refused sale
                // from a failed levelling.
                QMutexLocker g(&lock);
                errors << db.connectionName() + ": " + e.message;
            }
        });
    ASSERT_TRUE(stations.isEmpty()) << stations.toStdString();
    // Whichever station comes first, the check itself must be saved and numbered.
    EXPECT_EQ(checkNo, "PD240520001") << errors.join('|').toStdString();
    // A refused sale is the shortage the levelling left; nothing else may fail.
    for (const QString& e : errors) EXPECT_TRUE(e.startsWith("stationB") && e.contains("库存不足")) << e.toStdString();
    // Each query prints one whole number; the casts keep decimals out, so the output splits on
    // blanks into four texts that can be compared directly.
    const QString after = server.Query(
        password,
        "select count(*) from aAuditor where In_Num > 0 and In_Num - Out_Num - Back_Num < 0;\n"
        "select cast(-sum(In_Num) as integer) from aAuditor where Head_No = 'PD240520001';\n"
        "select cast(sum(Back_Num) as integer) from aAuditor where In_Num > 0;\n"
        "select cast(sum(In_Num - Out_Num) as integer) from aAuditor;\n");
    const QStringList figures = after.simplified().split(' ');
    ASSERT_EQ(figures.size(), 4) << after.toStdString();
    EXPECT_EQ(figures[0], "0");
    // The check's own rows carry a negative In_Num and its number in Head_No, while the batches
    // they take from count the same units in Back_Num, so both sums must agree.
    EXPECT_EQ(figures[1], figures[2]) << "the check's returns are its bookings";
    // If the sale comes first, 8 - 4 leaves 4 and the levelling can take only those, ending at 0.
    // If the levelling comes first, 8 - 6 leaves 2, the sale of 4 is refused and 2 remain.
    EXPECT_EQ(figures[3], errors.isEmpty() ? "0" : "2") << after.toStdString();

    // Two checks saved at the same moment get two numbers.
    QStringList numbers;
    stations = server.RunTwoStations(password, QStringLiteral("update aCheck set Remark = 'x'"), [&](QSqlDatabase& db) {
        try {
            TCheckLine l;
            l.rowNo = 1;
            l.goods = QStringLiteral("G1");
            l.remain = 2;
            l.chk = 2;
            // No level is set this time, so the two saves compete for the next check number.
            const QString no = SaveNewCheck(db, head(), {l});
            QMutexLocker g(&lock);
            numbers << no;
        } catch (const SqlError& e) {
            QMutexLocker g(&lock);
            // A failure is put among the numbers, so it shows up in the comparison below.
            numbers << e.message;
        }
    });
    ASSERT_TRUE(stations.isEmpty()) << stations.toStdString();
    // Either station may finish first, so the order is removed before comparing. The numbers must
    // follow 001 from the first round without a gap.
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"PD240520002", "PD240520003"}));
}
