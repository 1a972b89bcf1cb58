/*
 * Checks how client rows get their ids, card numbers and birthday fields, partly through the
 * client services and partly through plain SQL writes. Each test except the SQL Server one starts
 * on its own TestDatabase without clients. The unit and the business date come from the shared
 * DBVarObj and MVars, so they are set before the calls that read them. The SQL Server test
 * compares the text of the upgrade statements and runs none of them.
 */
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/operator.h"
#include "core/schema_upgrade.h"
#include "tests/core/business_rows.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"
#include "clients/client_services.h"

#include <gtest/gtest.h>

TEST(RecordCreators, ClientTypedOnTheFlyIsCreatedOnce) {
    TestDatabase t;
    UnitWithCardPrefix();
    QString id;
    // The id is the type code plus a six-digit number counted within that type, so the first 01
    // client is 01000001. The blanks around the typed name are dropped before it is stored, so the
    // plain name finds the same row below.
    ASSERT_TRUE(FindOrAddClient("01", " 张三 ", id));
    EXPECT_EQ(id, "01000001");
    EXPECT_EQ(value("select Client_Name || '|' || C_Abbr || '|' || Leaguer_Card || '|' || trim(Sex) || '|' || Metier_ID || '|' || "
                    "trim(Code_Status) || '|' || Input_Man1 from aClient where Client_ID=?", {id}),
              "张三|ZS|V000001|男|15|使用|王店长");
    QString again;
    ASSERT_TRUE(FindOrAddClient("01", "张三", again));
    EXPECT_EQ(again, id);
    QString other;
    // The same name under type 02 is a different client. Its id starts at 1 again while its card
    // goes on to V000002: cards are counted across the types.
    ASSERT_TRUE(FindOrAddClient("02", "张三", other));
    EXPECT_EQ(other, "02000001");
    EXPECT_EQ(value("select coalesce(trim(Sex), '-') || Leaguer_Card from aClient where Client_ID=?", {other}), "-V000002");
    QString quoted;
    ASSERT_TRUE(FindOrAddClient("02", "O'Neil;药房", quoted));
    EXPECT_EQ(value("select Client_Name from aClient where Client_ID=?", {quoted}), "O'Neil;药房");
    EXPECT_EQ(value("select count(*) from aClient"), "3");
    // Starts as x so that the empty result proves the call cleared it; a blank name still returns
    // true.
    QString none = "x";
    EXPECT_TRUE(FindOrAddClient("01", "  ", none));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}

TEST(RecordCreators, ReminderWindowsOverTheYearEndFindTheirRows) {
    TestDatabase t;
    DBVarObj->CurComUnitID = "1";
    MVars->LogDate = QDate(2024, 12, 25);
    // Fifteen days from 2024-12-25 end on 2025-01-09, so 12-28 and 01-05 are due and 01-20 is not.
    // Taken as one rising range of month and day, 12-25 to 01-09 would hold no date at all.
    const struct { const char* id; const char* birthday; const char* cal; } clients[] = {
        {"C1", "1990-12-28", "阳历"}, {"C2", "1985-01-05", "阳历"}, {"C3", "1980-01-20", "阳历"},
        {"C4", "1975-11-29", "阴历"},   // lunar 11-29: 2024-12-29 is lunar 2024-11-29
    };
    for (const auto& c : clients)
        InsertRow(MainDatabase(), "aClient", {{"ComUnit_ID", "1"}, {"Client_ID", c.id}, {"BirthDay", c.birthday}, {"Birth_Cal", c.cal}});
    auto found = [](const QString& field) {
        QString cond;
        DueDateFilter(field, 15, cond);
        return value("select list(Client_ID, ',') from (select Client_ID from aClient where 1=1 " + cond + " order by Client_ID)");
    };
    EXPECT_EQ(found("BirthDay1"), "C1,C2");
    EXPECT_EQ(found("BirthDay2"), "C4");
    QString cond;
    // Get_Days has no lower bound, so payments already overdue are found too, while Valid_Date
    // starts at the business date.
    DueDateFilter("Get_Days", 10, cond);
    EXPECT_EQ(cond, " and DuePay_Date<='2025-01-04' ");
    DueDateFilter("Valid_Date", 10, cond);
    EXPECT_EQ(cond, " and Valid_Date between '2024-12-25' and '2025-01-04' ");
    MVars->LogDate = QDate::currentDate();
}

// The stored month and day of a birthday (what the birthday reminder reads) follows every
// write of the row; a date never given (null or 1900-01-01) has none.
TEST(RecordCreators, TheBirthdaysMonthAndDayFollowEveryWrite) {
    TestDatabase t;
    // C3 is a null that still carries the date type. C4 has a time just before midnight, which
    // must not push it to 03-06.
    const struct { const char* id; QVariant birthday; const char* monthDay; } rows[] = {
        {"C1", QDate(1990, 12, 28), "12-28"},
        {"C2", QDate(1900, 1, 1), "-"},
        {"C3", QVariant(QMetaType(QMetaType::QDate)), "-"},
        {"C4", QDateTime(QDate(1985, 3, 5), QTime(23, 59)), "03-05"},
    };
    const auto monthDay = [](const char* id) { return value("select coalesce(Birth_MD, '-') from aClient where Client_ID=?", {id}); };
    for (const auto& r : rows) {
        InsertRow(MainDatabase(), "aClient", {{"ComUnit_ID", "1"}, {"Client_ID", r.id}, {"BirthDay", r.birthday}});
        EXPECT_EQ(monthDay(r.id), r.monthDay) << r.id;
    }
    // The changes run in order on the rows stored above: C2 gets 02-01 and then loses it again.
    // The last one writes Birth_MD directly, and the value worked out from BirthDay still wins.
    const struct { const char* sql; const char* id; const char* monthDay; } changes[] = {
        {"update aClient set BirthDay='1991-02-01' where Client_ID='C2'", "C2", "02-01"},
        {"update aClient set BirthDay=NULL where Client_ID='C1'", "C1", "-"},
        {"update aClient set BirthDay='1900-01-01' where Client_ID='C2'", "C2", "-"},
        {"update aClient set Client_Name='改名' where Client_ID='C4'", "C4", "03-05"},
        {"update aClient set Birth_MD='01-01' where Client_ID='C4'", "C4", "03-05"},
    };
    for (const auto& c : changes) {
        ASSERT_TRUE(ExecBound(c.sql)) << c.sql;
        EXPECT_EQ(monthDay(c.id), c.monthDay) << c.sql;
    }
}

// SQL Server: the upgrade makes the trigger where the client table stands, and its repairs give
// the clients written before it their month and day.
TEST(RecordCreators, SqlServerUpgradeKeepsTheBirthdaysMonthAndDay) {
    const QString tables = UpgradeTablesSSBatch1(QStringLiteral("orvo")).join(' ');
    EXPECT_TRUE(tables.contains("exec(N'CREATE TRIGGER dbo.TR_ACLIENT_BIRTHMD ON dbo.aClient AFTER INSERT, UPDATE")) << "the trigger";
    const QStringList fixes = UpgradeTablesSSBatch2(QStringLiteral("orvo"), QStringLiteral("2024-05-20"));
    // Setting BirthDay to itself leaves the date as it is but still counts as an update, so the
    // trigger fires for the rows that have no month and day yet.
    EXPECT_EQ(fixes.filter("update aClient set BirthDay=BirthDay where Birth_MD is NULL").size(), 1);
}

TEST(RecordCreators, AVehicleOwnerIsOneRecordPerCar) {
    TestDatabase t;
    UnitWithCardPrefix();
    QString id;
    ASSERT_TRUE(FindOrAddClient("01", "王五", id));   // an owner known before his car
    // The order matters, as each step meets the rows left by the ones before. A client is matched
    // by name and car together; failing that, a row of that name without a car is given this one,
    // and otherwise a new row is made.
    const struct { const char* name; const char* car; const char* id; } steps[] = {
        {"李四", "京A1", "01000002"},   // new
        {"李四", "京A1", "01000002"},   // found
        {"李四", "京B2", "01000003"},   // another car: another record
        {"李四", "京B2", "01000003"},   // found again, not made a third time
        {"王五", "沪C3", "01000001"},   // the record without a car takes it
        {"王五", "沪C3", "01000001"},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(FindOrAddCarClient("01", s.name, "010-6", "轿车", s.car, "北京'路", "小刘", id)) << s.car;
        EXPECT_EQ(id, s.id) << s.name << s.car;
        EXPECT_EQ(value("select Car_No from aClient where Client_ID=?", {id}), QString::fromUtf8(s.car));
    }
    EXPECT_EQ(value("select Tel || '|' || Car_Type || '|' || Post_Addr || '|' || C_Seller || '|' || Leaguer_Card || '|' || trim(Sex) "
                    "from aClient where Client_ID='01000003'"),
              "010-6|轿车|北京'路|小刘|V000003|男");
    EXPECT_EQ(value("select count(*) from aClient"), "3");
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}

// A unit without a card prefix: the first card number counts over every stored card; once
// the unit has its counter, the next one comes from the highest card of six digits, however
// many there are, and a longer card no longer counts.
TEST(RecordCreators, CardNumbersWithoutAPrefixFollowTheHighestCardOfSixDigits) {
    TestDatabase t;
    SqlExec(MainDatabase(), "insert into cComUnit (ComUnit_ID, ComUnit_Name) values ('1', '总店')");
    DBVarObj->CurComUnitID = "1";
    const auto card = [](const char* id, const char* no) {
        InsertRow(MainDatabase(), "aClient", {{"ComUnit_ID", "1"}, {"Client_ID", id}, {"ClientType_ID", "01"}, {"Leaguer_Card", no}});
    };
    const auto take = [] {
        QString no;
        RunSave([&](SqlTransaction& tx) { no = DBVarObj->TakeNumber(tx, "P_GetMaxNo_Card", {"1", ""}); });
        return no;
    };
    card("01000001", "000041");
    card("01000002", "X0000050");
    // X0000050 ends in 000050, which beats 000041, so 51 follows.
    EXPECT_EQ(take(), "000051") << "the first number counts the endings of every card";
    card("01000003", "000051");
    card("01000004", "000070");
    card("01000005", "Y0000090");
    // 000070 is the highest card of six digits, giving 71. Counting on from 51 would give 52, and
    // the ending of Y0000090 would give 91.
    EXPECT_EQ(take(), "000071");
}
