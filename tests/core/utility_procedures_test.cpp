/*
 * Runs stored procedures of a test database through SQL and checks what they return or store. Two
 * are selected from like tables, to pad a value and to find a text. The third adds staff records,
 * and is also run from a second connection to the same file while the first still holds an open
 * transaction.
 */
#include "core/connection.h"
#include "core/sql_transaction.h"
#include "platform/db_connection.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <future>

TEST(UtilityProcedures, ReplicatePadsInFrontUpToTheWidth) {
    TestDatabase t;
    const struct {
        const char* fill;
        QVariant value;
        int width;
        const char* result;
    } cases[] = {
        {"0", 7, 3, "007"},
        {"0", 42, 6, "000042"},
        {"0", "123", 3, "123"},
        {"0", 1000, 3, "1000"},   // a wider counter is never cut
        {"*", "ab", 4, "**ab"},
        {"0", "", 2, "00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value("select sRlt from U_REPLICATE(?, ?, ?)", {c.fill, c.value, c.width}), QString::fromUtf8(c.result))
            << c.value.toString().toStdString() << '/' << c.width;
    // A selectable procedure can return several rows, and a stray one would go unnoticed above.
    EXPECT_EQ(value("select count(*) from U_REPLICATE('0', 7, 3)"), "1") << "one row";
}

// Positions count characters, not bytes: 租赁 in 汽车租赁 is at 3. An empty search text gives 0, and of
// several matches the first counts.
TEST(UtilityProcedures, CharIndexGivesTheOneBasedPositionOrZero) {
    TestDatabase t;
    const struct {
        const char* searched;
        const char* text;
        int position;
    } cases[] = {
        {"租赁", "汽车租赁", 3},
        {"大车", "大车客户", 1},
        {"租赁", "小车客户", 0},
        {"", "小车客户", 0},
        {"b", "abcb", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value("select iRlt from U_CharIndex(?, ?)", {QString::fromUtf8(c.searched), QString::fromUtf8(c.text)}),
                  QString::number(c.position))
            << c.searched << " in " << c.text;
}

TEST(UtilityProcedures, StaffRecordsTakeTheNextIdAfterAnotherStationSaves) {
    TestDatabase t;
    const QString add = "EXECUTE PROCEDURE P_ASTUFF('张三', 'ZS', 'G01', '店长', '0571-1', '杭州', '')";
    SqlExec(MainDatabase(), add);
    EXPECT_EQ(value("select Stuff_ID || ':' || Stuff_Name || ':' || Stuff_Abbr || ':' || Duty from aStuff"),
              "1:张三:ZS:店长");

    // This station adds a person and has not committed yet; another one adds one meanwhile:
    // it waits, and when this one commits its save runs again and takes the next ID.
    const QString file = FirebirdDbFile();
    // Declared outside the block so that it is destroyed after the pending transaction: a future
    // from std::async waits for its task when destroyed, and that task is waiting for the
    // transaction to end.
    std::future<QString> other;
    {
        SqlTransaction pending(MainDatabase());
        pending.Exec("EXECUTE PROCEDURE P_ASTUFF('李四', 'LS', '', '', '', '', '')");
        // A real thread is needed, since a deferred task would not start until get(). It opens its
        // own connection because Qt ties a connection to the thread that made it.
        other = std::async(std::launch::async, [file, add] {
            TConnection c(QStringLiteral("station2"));
            QString error;
            if (!c.OpenFirebird(QString(), file, QString(), QString(), &error)) return error;
            try {
                RunSave(c.Database(), [&](SqlTransaction& tx) { tx.Exec(add); });
            } catch (const SqlError& e) {
                return e.message;
            }
            return QString();
        });
        // Must come before the commit: a timeout here shows that the other save is still blocked.
        EXPECT_EQ(other.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout) << "the other did not wait";
        pending.Commit();
    }
    EXPECT_EQ(other.get(), "");
    EXPECT_EQ(value("select list(Stuff_ID || ':' || Stuff_Name, ' ') from (select * from aStuff order by Stuff_ID)"),
              "1:张三 2:李四 3:张三");
}
