/*
 * Checks that taking a print number for the invoice list hands out the number stored in sPaEx and
 * leaves the following one there. The first test reads the stored value after single takes,
 * including one that must fail; the second makes a take collide with an uncommitted change from
 * another connection.
 */
#include "core/app_setup.h"
#include "core/connection.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "platform/db_connection.h"
#include "tests/core/business_rows.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"
#include "finance/finance_services.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {
// Takes a number to print with; the tests look at the stored next one.
bool takeNumber() {
    QString number;
    return TakeInvoiceListPrintNo(number);
}
}  // namespace

TEST(DocumentServices, InvoiceListPrintNumberAdvances) {
    TestDatabase t;
    MVars->LogDate = QDate(2024, 3, 5);
    auto stored = [] { return value("select Para_Name from sPaEx where Para_ID='InvoiceListPrintNo'"); };
    ASSERT_TRUE(takeNumber());
    // The stored number is the login year and six digits. The first take used 2024000001, so
    // 2024000002 is left.
    EXPECT_EQ(stored(), "2024000002");
    ASSERT_TRUE(takeNumber());
    EXPECT_EQ(stored(), "2024000003");
    SqlExec(MainDatabase(), "update sPaEx set Para_Name='99' where Para_ID='InvoiceListPrintNo'");
    ASSERT_TRUE(takeNumber());
    // 99 + 1 is padded to ten digits, and the year is not put back in front.
    EXPECT_EQ(stored(), "0000000100");
    EXPECT_TRUE(t.dialogs.shown.isEmpty());

    SqlExec(MainDatabase(), "update sPaEx set Para_Name='第3号' where Para_ID='InvoiceListPrintNo'");
    EXPECT_FALSE(takeNumber());
    EXPECT_EQ(stored(), "第3号");
    EXPECT_EQ(t.dialogs.shown.size(), 1);
    MVars->LogDate = QDate::currentDate();
}

// Another station changes the number while this one takes it: no change is lost, and this
// station prints under the number the other left.
TEST(DocumentServices, InvoiceListPrintNumberOfTwoStations) {
    TestDatabase t;
    MVars->LogDate = QDate(2024, 3, 5);
    ASSERT_TRUE(takeNumber());
    std::promise<void> locked;
    QString error;
    std::thread other([&] {
        // A Qt database connection may be used only in the thread that created it, so the other
        // station opens its own here.
        TConnection c("other");
        try {
            if (!c.OpenFirebird(QString(), FirebirdDbFile(), QString(), QString(), &error)) throw SqlError(QString(), error);
            SqlTransaction tx(c.Database());
            tx.Exec("update sPaEx set Para_Name='2024000010' where Para_ID='InvoiceListPrintNo'");
            locked.set_value();
            // The update holds the row uncommitted while the main thread asks for a number, so
            // that take has to cope with the pending change.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            tx.Commit();
        } catch (const SqlError& e) {
            error = e.message;
            locked.set_value();
        }
    });
    locked.get_future().wait();
    QString took;
    const bool ok = TakeInvoiceListPrintNo(took);
    // The join comes before error is read, as the other thread writes it.
    other.join();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_TRUE(ok);
    EXPECT_EQ(took, "2024000010") << "the list prints under the number the other station left";
    EXPECT_EQ(value("select Para_Name from sPaEx where Para_ID='InvoiceListPrintNo'"), "2024000011");
    MVars->LogDate = QDate::currentDate();
}
