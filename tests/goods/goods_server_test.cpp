// Two workstations through a Firebird server: both save the same proposed goods code, and both
// run the validity warning for their own warehouse at once.
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/stock_warnings.h"
#include "tests/support/firebird_server.h"
#include "tests/support/test_database.h"

#include <QMutex>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

// Starts a server on a fresh database, loads one goods item with four batches by script, then runs
// a callback for stationA and stationB twice. The first run has both insert the same key and sorts
// the outcomes into saved and refused. The second has each read its own warehouse's warning rows
// twenty times and record them as text. Both runs depend on the committed script rows, and the
// lists are checked only after RunTwoStations has returned without an error text.
TEST(GoodsServer, TwoStationsSavingOneProposedCodeAndWarningForTheirOwnWarehouses) {
    TestDatabase local;   // the program's objects and parameters
    const QString password = QStringLiteral("Goods-Pair-3");
    FirebirdServer server;
    const QString why = server.StartOnFreshDatabase(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    QStringList script{"insert into aMaterial (Material_ID, Material_Name, Use_Flag, Material_BigType, MidType_ID, "
                       "Material_TinyType) values ('01020001', '药1', 'Y', '01', '-', '02');"};
    // Batches of two warehouses within the limit, and one past it.
    const struct { int list; int store; const char* batch; const char* valid; } batches[] = {
        {1, 1, "A1", "20240701"}, {2, 1, "A2", "20240801"}, {3, 2, "B1", "20240715"}, {4, 2, "B2", "20250101"}};
    // %1 stands twice in the text and both places take the list number, so {3, 2, "B1", ...} gives
    // List_No 3 and InWare_No 'I3'. In_Num 5 against Out_Num 0 leaves stock in each batch.
    for (const auto& b : batches)
        script << QStringLiteral("insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, "
                                 "Batch_No, Valid_Date, In_Num, Out_Num, Audit_State, In_Date) values ('01', %1, 'I%1', 1, "
                                 "'01020001', %2, '%3', '%4', 5, 0, 'V', '2024-01-01');")
                      .arg(b.list)
                      .arg(b.store)
                      .arg(QLatin1String(b.batch), QLatin1String(b.valid));
    // The commit ends the script because the stations read through connections of their own and
    // would not see uncommitted rows.
    const QString shop = server.RunScript(password, script.join('\n') + QStringLiteral("\ncommit;\n"));
    ASSERT_TRUE(shop.isEmpty()) << shop.toStdString();

    // Guards the three lists, which both callbacks append to. It is taken only around an append,
    // so no station holds it while waiting for the other's insert.
    QMutex lock;
    QStringList saved, refused, warned;
    // Both save the code the card proposed to each of them; the key lets one through.
    QString stations = server.RunTwoStations(
        password, QStringLiteral("update aMaterial set mRemark='x' where Material_ID='01020001'"), [&](QSqlDatabase& db) {
            try {
                SqlTransaction tx(db);
                // The name differs by station, so the two rows clash on the code alone.
                tx.Exec(QStringLiteral("insert into aMaterial (Material_ID, Material_Name, Use_Flag) values ('01020007', ?, 'Y')"),
                        {db.connectionName()});
                tx.Commit();
                QMutexLocker l(&lock);
                // Reached only after Commit has returned, so a refusal at the insert or at the
                // commit counts as refused.
                saved << db.connectionName();
            } catch (const SqlError& e) {
                QMutexLocker l(&lock);
                refused << e.message;
            }
        });
    ASSERT_TRUE(stations.isEmpty()) << stations.toStdString();
    EXPECT_EQ(saved.size(), 1) << refused.join('\n').toStdString();
    ASSERT_EQ(refused.size(), 1);
    // Any other failure, such as a lock conflict, must not pass for the duplicate key.
    EXPECT_TRUE(refused.first().contains("PRIMARY", Qt::CaseInsensitive) || refused.first().contains("unique", Qt::CaseInsensitive))
        << refused.first().toStdString();

    // Each station's validity warning lists its own warehouse only, however the runs interleave.
    stations = server.RunTwoStations(
        password, QStringLiteral("update aMaterial set mRemark='y' where Material_ID='01020001'"), [&](QSqlDatabase& db) {
            const QString store = db.connectionName() == QLatin1String("stationA") ? QStringLiteral("1") : QStringLiteral("2");
            try {
                for (int round = 0; round < 20; ++round) {
                    const TRowSet rows = PeriodWarnRows(
                        db, QStringLiteral("01"), store,
                        QStringLiteral(" and a.ComUnit_ID = '01' and a.StorePos_ID = '%1' ").arg(store), QStringLiteral("20240820"));
                    QStringList batchesSeen;
                    for (int r = 0; r < rows.count(); ++r) batchesSeen << rows.text(r, "Batch_No");
                    SqlTransaction tx(db);
                    // Counts the table without a warehouse condition: station 1 must find 2 and
                    // station 2 must find 1, where a mixture of both would give 3.
                    QSqlQuery q = tx.Exec(QStringLiteral("select count(*) from rPeriodWarn"));
                    q.next();
                    batchesSeen << QString::number(q.value(0).toInt());
                    QMutexLocker l(&lock);
                    warned << store + ':' + batchesSeen.join(',');
                }
            } catch (const SqlError& e) {
                QMutexLocker l(&lock);
                warned << e.message;
            }
        });
    ASSERT_TRUE(stations.isEmpty()) << stations.toStdString();
    // Two stations of 20 rounds each. An error ends a station's loop with one entry, so failing in
    // round 5 leaves it 5 entries; failing in round 20 still leaves 20, and then the comparison
    // below catches the message.
    ASSERT_EQ(warned.size(), 40) << warned.join('\n').toStdString();
    for (const QString& w : warned) EXPECT_TRUE(w == "1:A1,A2,2" || w == "2:B1,1") << w.toStdString();
}
