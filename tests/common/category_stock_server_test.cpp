// Two workstations write the stock of the same listed goods through a Firebird server at once.
#include "common/category_picker.h"
#include "core/sql_transaction.h"
#include "tests/support/firebird_server.h"
#include "tests/support/test_database.h"

#include <QMutex>
#include <QProcess>
#include <QSqlDatabase>
#include <QStringList>
#include <gtest/gtest.h>

// Both stations rewrite the same 500 rows five times over. The test passes when no write fails and
// every row ends with the right stock.
TEST(CategoryPickerServer, TwoStationsWriteTheStockOfTheSameGoodsAtOnce) {
    const QString password = QStringLiteral("Stock-Pair-5");
    FirebirdServer server;
    const QString why = server.StartOnFreshDatabase(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // 500 goods, each with three batches of varied stock (some negative).
    const QString shop = server.RunScript(
        password,
        "set term ^ ;\n"
        "execute block as declare i integer = 0; begin while (i < 500) do begin "
        "insert into aMaterial (Material_ID, Material_Name, Use_Flag, mRemain_Num) values ('S' || lpad(:i, 7, '0'), "
        "'药' || :i, 'Y', -1); "
        "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, In_Num, Out_Num) "
        "values ('01', 3 * :i, 'I' || :i, 1, 'S' || lpad(:i, 7, '0'), 1, mod(:i, 7) + 0.25, 0); "
        "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, In_Num, Out_Num) "
        "values ('01', 3 * :i + 1, 'I' || :i, 2, 'S' || lpad(:i, 7, '0'), 2, 3, mod(:i, 5)); "
        "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, In_Num, Out_Num) "
        "values ('02', 3 * :i + 2, 'I' || :i, 3, 'S' || lpad(:i, 7, '0'), 1, 100, 0); "
        "i = i + 1; end end^\nset term ; ^\ncommit;\n");
    ASSERT_TRUE(shop.isEmpty()) << shop.toStdString();

    // Guards the error list, which the callbacks of both stations write to while they run at the
    // same time.
    QMutex lock;
    QStringList errors;
    // A third station holds every goods row in an open change, so that both writers wait on it
    // and meet its commit, then each other's.
    const QString stations = server.RunTwoStations(
        password, QStringLiteral("update aMaterial set mRemain_Num = -5 where Material_ID starting with 'S'"),
        [&](QSqlDatabase& db) {
            // Repeated so that the stations go on meeting each other after the third one has let
            // go of the rows.
            for (int round = 0; round < 5; ++round) {
                try {
                    WriteGoodsStock(db, QStringLiteral("select Material_ID from aMaterial where Material_ID starting with 'S' "
                                                       "order by Material_ID"),
                                    {}, QStringLiteral("01"), false, 2);
                } catch (const SqlError& e) {
                    // The error is kept for the check after the run, so one failed round does not
                    // stop the remaining ones.
                    QMutexLocker l(&lock);
                    errors << e.message;
                }
            }
        });
    ASSERT_TRUE(stations.isEmpty()) << stations.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // Counts the goods whose stored stock differs from their batches in unit 01. For item 14 these
    // are 0.25 and 3 - 4 = -1, together -0.75; the 100 of unit 02 must not be added. Each right
    // total is a whole number plus 0.25, so a leftover -1 or -5 cannot pass for one, and "is
    // distinct from" counts a null as wrong too.
    QProcess check;
    server.StartScript(check, password,
                       "set heading off;\nselect count(*) from aMaterial m where m.Material_ID starting with 'S' and "
                       "m.mRemain_Num is distinct from (select coalesce(sum(a.In_Num - a.Out_Num), 0) from aAuditor a "
                       "where a.Material_ID = m.Material_ID and a.ComUnit_ID = '01');\n");
    // The output is complete only after the process has ended. With headings off, it is the bare
    // count.
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(QString::fromLocal8Bit(check.readAllStandardOutput()).trimmed().toStdString(), "0");
}
