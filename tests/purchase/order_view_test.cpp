// The purchase order lines as the order window, its queries and its print read them: the state
// and the consignment flag in words, an empty date as no date.
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "tests/core/business_rows.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

TEST(OrderView, StateAndConsignmentInWordsAndEmptyDatesAsNull) {
    TestDatabase t;
    QSqlDatabase db = t.db();
    // One goods carries the consignment flag and the other has null there; the view has to turn
    // the null into a plain no.
    InsertRow(db, "aMaterial", {{"Material_ID", "AG"}, {"Material_Name", "代销品"}, {"IsAgentSale", "是"}});
    InsertRow(db, "aMaterial", {{"Material_ID", "OWN"}, {"Material_Name", "自购品"}, {"IsAgentSale", QVariant()}});
    const struct {
        const char* state;
        const char* goods;
        // 1900-01-01 is the stored form of an empty date: the view returns null for it, which the
        // loop below writes as a dash.
        const char* entered;   // Input_Date and InDent_Date
        const char* shown;     // state|consignment|Input_Date|InDent_Date
    } cases[] = {
        {"N", "AG", "2024-03-05", "未入库|是|2024-03-05|2024-03-05"},
        {"G", "OWN", "1900-01-01", "部分入库|否|-|-"},
        {"L", "AG", "2024-03-05", "超额入库|是|2024-03-05|2024-03-05"},
        {"E", "AG", "2024-03-05", "全部入库|是|2024-03-05|2024-03-05"},
        {"R", "AG", "2024-03-05", "已回执|是|2024-03-05|2024-03-05"},
        {"", "AG", "2024-03-05", "未入库|是|2024-03-05|2024-03-05"},
    };
    // The counter makes List_No and the order number unique, so the rows pile up and each case
    // still selects its own.
    int list = 0;
    for (const auto& c : cases) {
        InsertRow(db, "aIndent", {{"ComUnit_ID", "1"}, {"List_No", ++list}, {"InDent_No", QStringLiteral("P%1").arg(list)},
                                  {"RowNo", 1}, {"Material_ID", c.goods}, {"Indent_State", c.state},
                                  {"Input_Date", c.entered}, {"InDent_Date", c.entered}});
        SqlTransaction tx(db);
        QSqlQuery q = tx.Exec("select Indent_State, IsAgentSale, Input_Date, InDent_Date from V_aIndent where InDent_No=?",
                              {QStringLiteral("P%1").arg(list)});
        ASSERT_TRUE(q.next()) << c.state;
        QStringList cells;
        // The first two columns are words and the last two dates. Null is tested before either, so
        // that a missing date shows as a dash.
        for (int i = 0; i < 4; ++i)
            cells << (q.isNull(i) ? QStringLiteral("-") : i < 2 ? q.value(i).toString().trimmed() : q.value(i).toDate().toString(Qt::ISODate));
        EXPECT_EQ(cells.join('|'), QString::fromUtf8(c.shown)) << c.state;
        // The view brings in the goods' flag as well, and doing so must not multiply the order
        // line.
        EXPECT_FALSE(q.next()) << "one row per order line";
    }
}
