// A sales-out bill's lines grouped as they are read: the same groups, sums and order as the
// database's grouped select.
#include "core/sql_transaction.h"
#include "layouts/engine/report.h"
#include "printing/bill_frame.h"
#include "printing/grouped_out_rows.h"
#include "tests/printing/print_shop.h"

#include <gtest/gtest.h>

namespace {
const QString kSelect = QStringLiteral(" select min(RowNo) as RowNo,Material_ID,Material_Name,Batch_No,Out_UnitPrice,"
                                       "sum(PerOut_Num) as PerOut_Num,sum(CurOut_Amt) as CurOut_Amt");
const QString kGroupBy = QStringLiteral(") group by Material_ID,Material_Name,Batch_No,Out_UnitPrice");
}  // namespace

// Lines equal in every grouped column print once with their quantities and amounts summed, in
// the order of their first line: texts equal but for trailing blanks group together, and so do
// lines without a value; a line of no quantity is left out.
TEST_F(PrintedBills, LinesGroupAsTheDatabaseGroupsThem) {
    const struct {
        int row;
        const char* goods;
        double price, qty;
        const char* batch;   // nullptr: none
    } lines[] = {{1, "G001", 10, 2, "B1"}, {2, "G002", 5, 1, nullptr}, {3, "G001", 10, 3, "B1"}, {4, "G001", 10, 1, "B1 "},
                 {5, "G001", 12, 1, "B1"}, {6, "G002", 5, 4, nullptr}, {7, "G003", 8, 0, "B7"}};
    for (const auto& l : lines) {
        shop.addLine("XS01", l.row, QString::fromLatin1(l.goods), l.price, 13, l.qty);
        SqlExec(MainDatabase(), "update aOutMemo set Batch_No=? where OutBase_No='XS01' and RowNo=?",
                {l.batch ? QVariant(QString::fromLatin1(l.batch)) : QVariant(), l.row});
    }
    TRowSet byDatabase, here;
    ASSERT_TRUE(OpenRows(byDatabase, OutBillStatement(kSelect, {"XS01"}, kGroupBy, " order by 1 ")));
    ASSERT_TRUE(OpenOutBillRows(here, kSelect, {"XS01"}, kGroupBy, " order by 1 "));
    ASSERT_EQ(here.count(), 3);
    ASSERT_EQ(byDatabase.count(), 3);
    for (int r = 0; r < 3; ++r)
        for (const char* f : {"RowNo", "Material_ID", "Material_Name", "Batch_No", "Out_UnitPrice", "PerOut_Num", "CurOut_Amt"})
            EXPECT_EQ(here.text(r, f).trimmed(), byDatabase.text(r, f).trimmed()) << r << ' ' << f;
    EXPECT_EQ(here.text(0, "RowNo"), "1");
    EXPECT_DOUBLE_EQ(here.value(0, "PerOut_Num").toDouble(), 6);
    EXPECT_DOUBLE_EQ(here.value(1, "PerOut_Num").toDouble(), 5);
    EXPECT_EQ(here.text(2, "RowNo"), "5");
}

// Only the plain form is grouped here; anything else is left to the database.
TEST(GroupedOutRows, OnlyThePlainFormIsGroupedHere) {
    const struct {
        const char* select;
        const char* groupBy;
        const char* orderBy;
        bool here;
    } cases[] = {
        {" select min(RowNo) as RowNo,Material_ID,sum(PerOut_Num) as PerOut_Num", ") group by Material_ID", " order by 1 ", true},
        {" select min(RowNo) as RowNo,Material_ID,sum(PerOut_Num) as PerOut_Num", ") group by Material_ID ", " order by RowNo ", true},
        {" select min(RowNo) as RowNo,Material_ID", ") group by Material_ID", " order by OutBase_No,1 ", false},
        {" select Material_ID,min(RowNo) as RowNo", ") group by Material_ID", " order by 1 ", false},
        {" select min(RowNo) as RowNo,Material_ID,Batch_No", ") group by Material_ID", " order by 1 ", false},
        {" select min(RowNo) as RowNo,sum(PerOut_Num*Out_UnitPrice) as Amt", ") group by Material_ID", " order by 1 ", false},
        {" select min(RowNo) as RowNo,max(Valid_Date) as Valid_Date", ") group by Material_ID", " order by 1 ", false},
        {" select min(RowNo) as RowNo,Material_ID", ") group by substring(Material_ID from 1 for 2)", " order by 1 ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ((TGroupedOutRows{QString::fromUtf8(c.select), QString::fromUtf8(c.groupBy), QString::fromUtf8(c.orderBy)}.groupedHere()), c.here)
            << c.select << c.groupBy << c.orderBy;
}
