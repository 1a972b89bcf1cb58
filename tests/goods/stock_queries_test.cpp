/*
 * Checks the stock enquiry functions against a small set of known rows in a test database. Each
 * test opens its own TestDatabase, then sets the current unit and the audit parameters the queries
 * depend on, because those are globals and not arguments. The functions return a success flag and
 * hand the figure back as text through a reference, so both are checked. Quantity on hand, stock
 * at a date, a failing query and reservations are covered in turn.
 */
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "tests/core/business_rows.h"
#include "tests/support/test_database.h"
#include "goods/goods_services.h"

#include <gtest/gtest.h>

namespace {
// Two batches of A1 in unit 1 (one audited), a service item with rows, and A1 in unit 2.
void stockRows() {
    QSqlDatabase db = MainDatabase();
    // Unit 2 repeats the list number, stock-in number, goods and batch of the first row with a
    // quantity of 100, so a query that forgets the unit gives 112 instead of 12. Rows 2 and 3
    // share a stock-in number and differ by list number and goods.
    const struct { const char* unit; int list; const char* no; const char* goods; int store; const char* batch;
                   double in, out, price; const char* state; const char* date; } rows[] = {
        {"1", 1, "240105001", "A1", 1, "B1", 10, 3, 2.0, "V", "2024-01-05 09:00:00"},
        {"1", 2, "240110001", "A1", 2, "B2", 5, 0, 3.0, "I", "2024-01-10 16:30:00"},
        {"1", 3, "240110001", "FW000001", 1, "", 8, 0, 1.0, "V", "2024-01-10 10:00:00"},
        {"2", 1, "240105001", "A1", 1, "B1", 100, 0, 2.0, "V", "2024-01-05 09:00:00"},
    };
    for (const auto& r : rows)
        InsertRow(db, "aAuditor", {{"ComUnit_ID", r.unit}, {"List_No", r.list}, {"aOrder_ID", r.list}, {"InWare_No", r.no}, {"Material_ID", r.goods},
                                    {"StorePos_ID", r.store}, {"Batch_No", r.batch}, {"In_Num", r.in}, {"Out_Num", r.out},
                                    {"Unit_Price", r.price}, {"Audit_State", r.state}, {"In_Date", r.date}});
    // This is the issue behind the first batch's Out_Num of 3. Its price of 5.00 differs from the
    // 2.00 paid, which lets the dated amounts show which price was used.
    InsertRow(db, "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "2401000001"}, {"Order_ID", 1}, {"RowNo", 1},
                               {"Material_ID", "A1"}, {"OStorePos_ID", 1}, {"Batch_No", "B1"}, {"PerOut_Num", 3},
                               {"Unit_Price", 5.0}, {"outList_No", 1}, {"OutInWare_No", "240105001"},
                               {"PerOut_Date", "2024-01-20 18:00:00"}, {"Audit_State", "V"}});
}
}  // namespace

TEST(StockQueries, StockOnHandFollowsTheAuditSetting) {
    TestDatabase t;
    stockRows();
    DBVarObj->CurComUnitID = "1";
    // A1 has 10-3=7 audited and 5-0=5 unaudited, hence 12 or 7. A store of blanks means every
    // store, and a service item answers 0 although its row holds 8.
    const struct { const char* needAudit; const char* goods; const char* store; const char* batch; const char* qty; } cases[] = {
        {"N", "A1", "", "", "12"},     {"Y", "A1", "", "", "7"},   {"N", "A1", "  ", "", "12"},
        {"N", "A1", "2", "", "5"},     {"Y", "A1", "2", "", "0"},  {"N", "A1", "", "B1", "7"},
        {"N", "NONE", "", "", "0"},    {"N", "FW000001", "", "", "0"}, {"N", "FWX", "", "", "0"},
    };
    for (const auto& c : cases) {
        SysPara.Need_InAudit = c.needAudit;
        // The preset shows that the call really writes its answer, even when that is 0.
        QString qty = "x";
        EXPECT_TRUE(GetBatchRemainNum(c.goods, c.store, c.batch, qty));
        EXPECT_EQ(qty, c.qty) << c.needAudit << ' ' << c.goods << " store " << c.store << " batch " << c.batch;
    }
    SysPara.Need_InAudit = "N";
    QString qty, amt;
    EXPECT_TRUE(GetRemainNumAmt("A1", "", qty, amt));
    EXPECT_EQ(qty, "12");
    // 7 at 2.00 plus 5 at 3.00.
    EXPECT_EQ(amt, "29.00");
    EXPECT_TRUE(GetInRowOutNum("A1", "1", "240105001", qty));
    EXPECT_EQ(qty, "3");
    EXPECT_TRUE(GetInRowRemainNum("A1", "2", "240110001", qty));
    EXPECT_EQ(qty, "5");
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}

TEST(StockQueries, DatedStockCountsWholeDaysAndSoldOutBatchesHaveNoValue) {
    TestDatabase t;
    stockRows();
    DBVarObj->CurComUnitID = "1";
    SysPara.Need_InAudit = "N";
    SysPara.NeedAudit = "N";
    // Issues are deducted at their own price: on the 20th 10*2.00 - 3*5.00 = 5.00, while the day
    // before the full 20.00 still stands.
    const struct { const char* date; const char* store; const char* batch; const char* qty; const char* amt; } cases[] = {
        {"2024-01-10", "2", "", "5", "15.00"},     // a row taken in at 16:30 counts on its day
        {"2024-01-09", "2", "", "0", "0"},
        {"2024-01-19", "1", "B1", "10", "20.00"},
        {"2024-01-20", "1", "B1", "7", "5.00"},    // in 10 at 2.00, out 3 at 5.00
    };
    for (const auto& c : cases) {
        QString qty, amt = "keep";
        EXPECT_TRUE(GetRemainNumAtDate(true, qty, amt, c.date, "A1", c.store, "", "", c.batch));
        EXPECT_EQ(qty, c.qty) << c.date;
        EXPECT_EQ(amt, c.amt) << c.date;
    }
    // Takes the remaining 7, so quantity is 10-3-7=0 while the plain sum of amounts would be
    // 20-15-63=-58.
    InsertRow(MainDatabase(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "2401000002"}, {"Order_ID", 2}, {"RowNo", 1},
                                            {"Material_ID", "A1"}, {"OStorePos_ID", 1}, {"Batch_No", "B1"}, {"PerOut_Num", 7},
                                            {"Unit_Price", 9.0}, {"PerOut_Date", "2024-01-21"}});
    QString qty, amt;
    EXPECT_TRUE(GetRemainNumAtDate(true, qty, amt, "2024-01-31", "A1", "1", "", "", "B1"));
    EXPECT_EQ(qty, "0");
    EXPECT_EQ(amt, "0") << "a sold-out batch is worth nothing whatever its prices";
}

TEST(StockQueries, ADatabaseErrorIsReportedNotAnsweredAsZero) {
    TestDatabase t;
    stockRows();
    DBVarObj->CurComUnitID = "1";
    QString qty = "x";
    // The unknown column makes the statement fail. The caller must see false, an empty quantity
    // and one message, since a 0 would read as no stock.
    EXPECT_FALSE(GetRemainNumWhere("A1", "", "", " and No_Such_Column=1 ", qty));
    EXPECT_TRUE(qty.isEmpty());
    ASSERT_EQ(t.dialogs.shown.size(), 1);
    EXPECT_TRUE(t.dialogs.shown[0].text.contains("库存查询失败"));
}

TEST(StockQueries, HeldQuantitiesAndTheirExpiry) {
    TestDatabase t;
    DBVarObj->CurComUnitID = "1";
    SysPara.ViewHold = "Y";
    // Dates are relative to today so the expiry outcome does not depend on when the test runs. Y3
    // to Y5 ran out ten days ago.
    const QDate today = QDate::currentDate();
    const struct { const char* no; const char* state; double num, out; QDate date; int days; } holds[] = {
        {"Y1", "N", 5, 1, today, 10}, {"Y2", "G", 3, 0, today, 10}, {"Y3", "N", 7, 0, today.addDays(-20), 10},
        {"Y4", "L", 9, 0, today.addDays(-20), 10}, {"Y5", "E", 9, 0, today.addDays(-20), 10},
    };
    int id = 0;
    for (const auto& h : holds)
        InsertRow(MainDatabase(), "aHold", {{"ComUnit_ID", "1"}, {"Hold_No", h.no}, {"List_No", ++id}, {"Material_ID", "A1"},
                                             {"Hold_State", h.state}, {"Hold_Num", h.num}, {"OutH_Num", h.out},
                                             {"Hold_Date", h.date}, {"Hold_Days", h.days}, {"StorePos_ID", 1}});
    QString qty;
    EXPECT_TRUE(GetHoldNum("A1", "", "", "出库单号", qty));
    // Y1 leaves 5-1=4, Y2 3 and Y3 7; states L and E hold nothing. Y3 still counts until
    // ExpireHolds runs.
    EXPECT_EQ(qty, "14");
    EXPECT_TRUE(ExpireHolds());
    EXPECT_TRUE(GetHoldNum("A1", "", "Y1", "预留单号", qty));
    EXPECT_EQ(qty, "3") << "the expired reservation no longer holds, the form's own one is left out";
    EXPECT_TRUE(GetHoldNum("A1", "1", "Y1", "出库单号", qty));
    // The same number Y1 under the other label excludes nothing, so 4+3 remain.
    EXPECT_EQ(qty, "7");
    // In order of Hold_No, only Y3 changes, from N to C; the overdue L and E rows keep their
    // states.
    EXPECT_EQ(SqlValue("select list(Hold_State, '') from (select Hold_State from aHold order by Hold_No)"), "NGCLE");
    QString d = "x";
    // A date that does not exist is cleared, while 29 February of a leap year stays.
    CheckDateText("2024-02-30", d);
    EXPECT_EQ(d, "");
    CheckDateText("2024-02-29", d);
    EXPECT_EQ(d, "2024-02-29");
}
