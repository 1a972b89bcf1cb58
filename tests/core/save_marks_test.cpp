// The mark a save writes against a lost answer to its commit costs the save no second commit:
// it stays after its save and goes with the window's next one.
#include "core/save_in_flight.h"
#include "core/sql_transaction.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace save_marks_test {
qlonglong nextTransaction() { return value("select MON$NEXT_TRANSACTION from MON$DATABASE").toLongLong(); }

// The transactions the database started for `work`, beside those of reading the count.  Other
// connections of the process may start some meanwhile, which only adds: the fewest is the truth.
qlonglong transactionsOf(const std::function<void()>& work) {
    qlonglong idle = 1 << 30;
    for (int i = 0; i < 3; ++i) {
        const qlonglong first = nextTransaction();
        idle = std::min(idle, nextTransaction() - first);
    }
    const qlonglong before = nextTransaction();
    work();
    return nextTransaction() - before - idle;
}

void saveRow(SaveInFlight& window, const QString& remark) {
    RunSave(MainDatabase(), [&](SqlTransaction& tx) {
        tx.Exec("insert into sDebug(ComUnit_ID,Err_Date,Remark) values('01',current_timestamp,?)", {remark});
    }, SaveIsolation::Snapshot, &window);
}
}  // namespace save_marks_test

using namespace save_marks_test;

TEST(SaveMarks, EachSaveOfAWindowIsOneTransactionThatRemovesTheMarkOfItsLastSave) {
    TestDatabase t;
    SaveInFlight window, other;
    saveRow(other, "another window's sale");
    qlonglong fewest = 1 << 30;
    for (const char* sale : {"first sale", "second sale", "third sale"}) {
        fewest = std::min(fewest, transactionsOf([&] { saveRow(window, sale); }));
        EXPECT_FALSE(window.InDoubt()) << sale;
        EXPECT_EQ(value("select count(*) from sDebug where Remark=?", {sale}), "1") << sale;
        EXPECT_EQ(value("select count(*) from sSaveMark"), "2") << sale << ": this window's last mark and the other's";
    }
    EXPECT_EQ(fewest, 1) << "a save and its mark commit together";
}
