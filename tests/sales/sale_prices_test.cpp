/*
 * Checks the last-sale-price lookup against sales rows inserted directly, with unit 1 as the
 * current unit: each case asks by client and goods and compares the price as text with two
 * decimals.
 */
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "tests/core/business_rows.h"
#include "tests/support/test_database.h"
#include "sales/sales_services.h"

#include <gtest/gtest.h>

TEST(DocumentServices, LastSalePriceOfTheGoods) {
    TestDatabase t;
    DBVarObj->CurComUnitID = "1";
    InsertSaleRows({
        {"1", "P1", 1, 1, "A1", "C1", 1, "2024-01-05", 10.5, 0},
        {"1", "P2", 2, 1, "A1", "C2", 1, "2024-01-08", 11, 0},
        {"1", "P3", 3, 1, "A1", "C1", 1, "2024-01-08", 12.25, 0},   // same day, later row
        {"1", "P4", 4, 1, "A1", "C1", 4, "2024-01-20", 99, 0},      // a return is no sale
        {"2", "P5", 5, 1, "A1", "C1", 1, "2024-02-01", 77, 0},      // another unit
        {"1", "P6", 6, 1, "B1", "C1", 1, "2024-02-01", 5, 0},
    });
    const struct { const char* client; const char* goods; const char* price; } cases[] = {
        {"C1", "A1", "12.25"}, {"C2", "A1", "11.00"}, {"", "A1", "12.25"}, {"C3", "A1", ""}, {"C1", "Z9", ""}, {"", "B1", "5.00"},
    };
    for (const auto& c : cases) {
        // Starts as a non-empty text, so a case expecting an empty price proves that the lookup
        // clears it when no sale matches.
        QString price = "x";
        ASSERT_TRUE(GetLastSalePrice(c.client, c.goods, price));
        EXPECT_EQ(price, c.price) << c.client << ' ' << c.goods;
    }
    // Empty goods differ from unknown goods: the call still succeeds but leaves the caller's price
    // alone.
    QString kept = "8.00";
    ASSERT_TRUE(GetLastSalePrice("C1", "", kept));
    EXPECT_EQ(kept, "8.00");
}
