// The GSP record sheets' statements on a real database: each sheet lists the current unit's
// rows of its sign and period, under the audit, number and category conditions it takes.
#include "gsp/gsp_record_sheets.h"
#include "tests/gsp/gsp_shop.h"
#include "tests/support/utf8_text.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {
// Unit 1: stock-in IN-1 (G1 10, audited), IN-2 (G2 5, not audited), a return TH-1 (G1 -2), a
// service item (FW1 1) and a row before the period; sales: G1 3 (audited), G1 4 (not audited),
// a return of G2 -1. Unit 2 has rows of its own on the same days.
struct Sheets : GspShop {
    // The quantities are chosen so that a wrong row shows in the sum. In March unit 1 has positive
    // stock-in of 10 + 5 + 1 = 16 in three rows, of which 11 in two rows is audited; letting in
    // February's 7, unit 2's 9 or the return of -2 changes the result. The positive sales give 3 +
    // 4 = 7 in two rows, with 3 in one row audited.
    Sheets() {
        stockIn("1", "IN-1", "G1", QDate(2024, 3, 2), 10);
        stockIn("1", "IN-2", "G2", QDate(2024, 3, 3), 5, "I");
        stockIn("1", "TH-1", "G1", QDate(2024, 3, 4), -2);
        stockIn("1", "IN-3", "FW1", QDate(2024, 3, 2), 1);
        stockIn("1", "IN-0", "G1", QDate(2024, 2, 1), 7);
        stockIn("2", "IN-9", "G1", QDate(2024, 3, 2), 9);
        sale("1", "O1", "G1", QDate(2024, 3, 2), 3);
        sale("1", "O2", "G2", QDate(2024, 3, 3), -1);
        sale("1", "O3", "G1", QDate(2024, 3, 3), 4, "I");
        sale("2", "O4", "G1", QDate(2024, 3, 2), 6);
    }
    // Rows and the sum of their quantity.
    QString run(int sheet, const TGspSheetFilter& f, bool grid = false) {
        // The statement runs with the values it brings along, so a filter is judged by the rows
        // the database returns and not by the text of the SQL.
        const TGspStatement st = GspSheetStatement(sheet, f, grid, QStringLiteral("1"));
        const QList<QVariantList> rows = SqlRows(MainDatabase(), st.sql, st.values);
        double qty = 0;
        // The column is looked up in the select list, so the sheets need not share a column order.
        // If it is not found, the position is -1, value() yields an empty variant and the sum
        // stays 0.
        const int col = quantityColumn(st.sql);
        for (const QVariantList& r : rows) qty += r.value(col).toDouble();
        return QStringLiteral("%1/%2").arg(rows.size()).arg(qty);
    }
    // Cuts the text between the leading "select " (7 characters) and the first " from " at its
    // commas and returns the position of the quantity. An In_Num inside an expression counts,
    // while a PerOut_Num must stand alone. The statement has to start with "select " without
    // blanks before it, and a comma inside a function call ahead of the quantity would shift the
    // position.
    static int quantityColumn(const QString& sql) {
        const QString select = sql.left(sql.indexOf(QStringLiteral(" from "))).mid(7);
        const QStringList columns = select.split(',');
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].contains(QStringLiteral("In_Num")) || columns[i].trimmed() == QStringLiteral("PerOut_Num")) return i;
        return -1;
    }
};

// Fields other than the period keep their defaults, so a test can add its own conditions to a copy
// of this filter.
TGspSheetFilter march() {
    TGspSheetFilter f;
    f.start = QDate(2024, 3, 1);
    f.end = QDate(2024, 3, 31);
    return f;
}
}  // namespace

TEST(GspRecordSheets, NamesCarryTheGoodsWordAndFindTheirSheet) {
    const struct { int sheet; const char* name; const char* group; } cases[] = {
        {1, "配件购进记录", "1.采购"},          {2, "配件购进验收记录", "1.采购"}, {3, "医疗器械进货验收记录", "1.采购"},
        {4, "保健食品购进验收记录", "1.采购"},  {7, "购进配件退回记录", "1.采购"}, {8, "订货计划", "1.采购"},
        {9, "订货记录", "1.采购"},              {10, "配件销售记录", "2.销售"},    {12, "售后配件退回记录", "2.销售"},
        {13, "售后退回配件检查验收记录", "2.销售"}, {14, "购货单位订货记录", "2.销售"},
    };
    // Name and number are checked in both directions with the same goods word. It starts some
    // names, stands inside others such as 购进配件退回记录, and does not occur in 订货计划.
    for (const auto& c : cases) {
        EXPECT_EQ(GspSheetName(c.sheet, u("配件")), u(c.name));
        EXPECT_EQ(GspSheetNumber(u(c.name), u("配件")), c.sheet);
        EXPECT_EQ(GspSheetGroup(c.sheet), u(c.group));
    }
    EXPECT_EQ(GspSheetNames(u("药品")).size(), kGspSheetCount);
    EXPECT_EQ(GspSheetNumber(u("药品购进记录"), u("配件")), 0) << "the goods word of the moment decides";
}

TEST(GspRecordSheets, EachSheetListsTheUnitsRowsOfItsSignPeriodAndAudit) {
    Sheets shop;
    // rows/quantity: without audit, then with stock-in and sales audit required.
    const struct { int sheet; bool grid; const char* all; const char* audited; } cases[] = {
        {1, false, "3/16", "2/11"}, {2, false, "3/16", "2/11"}, {3, false, "3/16", "2/11"}, {4, false, "3/16", "2/11"},
        {5, false, "3/16", "2/11"}, {6, false, "3/16", "2/11"}, {7, false, "1/-2", "1/-2"}, {8, false, "3/16", "2/11"},
        // The order record leaves the service item out.
        {9, false, "2/15", "1/10"}, {9, true, "2/15", "1/10"},  {1, true, "3/16", "2/11"},  {2, true, "3/16", "2/11"},
        {10, false, "2/7", "1/3"},  {11, false, "2/7", "1/3"},  {12, false, "1/-1", "1/-1"}, {13, false, "1/-1", "1/-1"},
        {14, false, "2/7", "1/3"},
    };
    // Both audit settings are switched together, so one table serves stock-in and sales sheets.
    // They have to be set before run(), which builds the statement. On sheet 1 the audit drops
    // IN-2, so 3 rows of 16 become 2 of 11; the returns on sheets 7, 12 and 13 are audited and
    // stay.
    for (const auto& c : cases) {
        SysPara.Need_InAudit = SysPara.NeedAudit = QStringLiteral("N");
        EXPECT_EQ(shop.run(c.sheet, march(), c.grid), QString::fromLatin1(c.all)) << c.sheet << c.grid;
        SysPara.Need_InAudit = SysPara.NeedAudit = QStringLiteral("Y");
        EXPECT_EQ(shop.run(c.sheet, march(), c.grid), QString::fromLatin1(c.audited)) << c.sheet << c.grid << " audited";
    }
}

TEST(GspRecordSheets, NumberAndCategoryConditions) {
    Sheets shop;
    TGspSheetFilter number = march();
    // IN-2 is a single row of 5. Sheets 2 to 4 narrow to it, while 5 and 6 ignore the number and
    // still give 3 rows of 16.
    number.inWareNo = QStringLiteral("IN-2");
    TGspSheetFilter herbs = march();
    // Class 02 holds G2 alone. Its sole sales row is a return of -1, so sheet 10 comes out empty
    // and sheet 12 has one row.
    herbs.bigType = QStringLiteral("02");
    herbs.bigName = u("中药");
    TGspSheetFilter finerOnly = march();   // finer classes without a big class do not filter
    // The goods have no class 99, so if these conditions took effect the result would be 0/0
    // instead of the full 3/16 and 2/7.
    finerOnly.tinyType = QStringLiteral("99");
    finerOnly.midType = QStringLiteral("99");
    finerOnly.midShown = true;
    TGspSheetFilter herbsTiny = herbs;
    // The goods are inserted without a finer class, so once the big class is set, tiny class 01
    // matches nothing.
    herbsTiny.tinyType = QStringLiteral("01");
    herbsTiny.tinyName = u("颗粒");
    const struct { int sheet; const TGspSheetFilter& filter; const char* rows; } cases[] = {
        {2, number, "1/5"},    {3, number, "1/5"},   {4, number, "1/5"},   {5, number, "3/16"}, {6, number, "3/16"},
        {1, herbs, "1/5"},     {8, herbs, "1/5"},    {9, herbs, "1/5"},    {10, herbs, "0/0"},  {12, herbs, "1/-1"},
        {1, finerOnly, "3/16"}, {10, finerOnly, "2/7"}, {1, herbsTiny, "0/0"}, {12, herbsTiny, "0/0"},
    };
    for (const auto& c : cases) EXPECT_EQ(shop.run(c.sheet, c.filter), QString::fromLatin1(c.rows)) << c.sheet;
}

TEST(GspRecordSheets, OrderRecordDatesTheOrderAWeekBeforeTheStockIn) {
    Sheets shop;
    const TGspStatement st = GspSheetStatement(9, march(), true, QStringLiteral("1"));
    const QList<QVariantList> rows = SqlRows(MainDatabase(), st.sql, st.values);
    ASSERT_EQ(rows.size(), 2);
    // Seven days back from 2 March crosses the leap day of 2024, which gives 24 February and not
    // the 23rd.
    EXPECT_EQ(rows[0][0].toDate(), QDate(2024, 2, 24));
    EXPECT_EQ(rows[1][0].toDate(), QDate(2024, 2, 25));
    EXPECT_EQ(rows[0].size(), 8) << "the two columns filled by hand";
}

namespace {
// No value is none, whatever its type.
QString shown(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
}  // namespace

TEST(GspRecordSheets, PrintedStatementGivesTheSameRowsInOrderWithTheirCountAndTotals) {
    Sheets shop;
    shop.stockIn("1", "IN-4", "G1", QDate(2024, 3, 1), 4);   // before the others of its goods, entered after them
    for (int sheet = 1; sheet <= kGspSheetCount; ++sheet) {
        const TGspStatement plain = GspSheetStatement(sheet, march(), false, QStringLiteral("1"));
        const QList<QVariantList> rows = SqlRows(MainDatabase(), plain.sql, plain.values);
        const QString quantity = sheet <= 9 ? QStringLiteral("In_Num") : QStringLiteral("PerOut_Num");
        const TGspStatement paged = GspSheetPagedStatement(sheet, march(), QStringLiteral("1"), {quantity});
        QSqlQuery q = SqlExec(MainDatabase(), paged.sql, paged.values);
        const int columns = int(rows.value(0).size());
        const int count = q.record().indexOf(QStringLiteral("ROWS_COUNT"));
        // Firebird reports unquoted names in upper case, so the total of In_Num is found as
        // SUM_IN_NUM.
        const int total = q.record().indexOf(QStringLiteral("SUM_") + quantity.toUpper());
        ASSERT_TRUE(count >= 0 && total >= 0) << sheet;
        double sum = 0;
        for (const QVariantList& r : rows) sum += r.value(Sheets::quantityColumn(plain.sql)).toDouble();
        int n = 0;
        for (; q.next(); ++n) {
            // Stops before rows[n] is read past the end when the paged statement returns more rows
            // than the plain one; the check after the loop catches fewer.
            ASSERT_LT(n, rows.size()) << sheet;
            for (int c = 0; c < columns; ++c) EXPECT_EQ(shown(q.value(c)), shown(rows[n][c])) << sheet << " row " << n << " column " << c;
            // Count and total are repeated on each row and cover the whole result, not the rows
            // read so far.
            EXPECT_EQ(q.value(count).toInt(), rows.size()) << sheet;
            EXPECT_DOUBLE_EQ(q.value(total).toDouble(), sum) << sheet;
        }
        EXPECT_EQ(n, rows.size()) << sheet;
    }
    // The stock-in sheets in day and goods order.
    const TGspStatement st = GspSheetPagedStatement(5, march(), QStringLiteral("1"), {});
    QStringList days;
    // Sheet 5 has the day in column 10 and the goods number in column 1, trimmed so that padding
    // does not matter. FW1 comes before G1 on 2 March although it was entered later, so the order
    // follows the goods and not the entry.
    for (const QVariantList& r : SqlRows(MainDatabase(), st.sql, st.values))
        days << r[10].toDate().toString(QStringLiteral("MM-dd")) + ' ' + r[1].toString().trimmed();
    EXPECT_EQ(days, QStringList({"03-01 G1", "03-02 FW1", "03-02 G1", "03-03 G2"}));
}
