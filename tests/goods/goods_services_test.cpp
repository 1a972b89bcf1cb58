/*
 * Checks three goods services against a test database: the valid date worked out from a shelf
 * life, the quantities a goods group puts into grid rows, and the SQL texts that exist for SQL
 * Server only. The services take part of their input from the global SysPara, CodeResult and
 * DBVarObj, so each test sets the fields it depends on before the call. Results are read back from
 * an output string, the grid cells or the database.
 */
#include "core/code_result.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/schema_upgrade.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "common/string_grid.h"
#include "goods/goods_groups.h"
#include "tests/core/business_rows.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"
#include "goods/goods_services.h"

#include <gtest/gtest.h>

// The date is the made date plus the months, less one day: 2024-01-15 and 24 months give
// 2026-01-15, then 20260114, or 202601 when only the month is wanted. Without a goods code, a
// whole number of months above zero or a real date, the caller's text stays as it was, and the
// call still returns true.
TEST(DocumentServices, ValidDateFromTheShelfLife) {
    TestDatabase t;
    const struct { const char* goods; QVariant months; const char* made; const char* toMonth; const char* result; } cases[] = {
        {"M24", 24, "2024-01-15", "N", "20260114"},
        {"M24", 24, "2024-01-15", "Y", "202601"},
        {"M1", 1, "2024-01-31", "N", "20240228"},   // the month is shorter: its last day, minus one
        {"M0", 0, "2024-01-15", "N", "kept"},
        {"MX", QVariant(), "2024-01-15", "N", "kept"},
        {"MH", 6.5, "2024-01-15", "N", "kept"},
        {"M24", 24, "2024-13-45", "N", "kept"},
        {"", 24, "2024-01-15", "N", "kept"},
    };
    for (const auto& c : cases) {
        // M24 occurs in several cases but is inserted once, and the empty code gets no row.
        if (*c.goods && value("select count(*) from aMaterial where Material_ID=?", {c.goods}) == "0")
            InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", c.goods}, {"Valid_Year", c.months}});
        // Set for every case, since the "Y" of one would otherwise carry over to the next.
        SysPara.AutoValidToMonth = c.toMonth;
        QString result = "kept";
        ASSERT_TRUE(ValidDateOf(c.made, c.goods, result));
        EXPECT_EQ(result, c.result) << c.goods << ' ' << c.made;
    }
}

// The last argument is a count of rows starting at the current one: from row 2, a count of 4
// covers rows 2 to 5 and leaves row 6 alone.
TEST(DocumentServices, GoodsGroupQuantitiesFillTheNewRows) {
    TestDatabase t;
    DBVarObj->CurComUnitID = "1";
    // Another unit's group of the same name lists A2 first: it never counts here.
    const struct { int list; const char* group; const char* goods; double num; const char* unit; } members[] = {
        {0, "感冒组", "A2", 8, "2"},   {1, "感冒组", "A1", 2, "1"}, {2, "感冒组", "A2", 1.5, "1"},
        {3, "感冒组", "A3", 4, "1"}, {4, "其它组", "A4", 9, "1"},
    };
    for (const auto& m : members)
        InsertRow(MainDatabase(), "aMateGroup", {{"List_No", m.list}, {"MateGroup_Name", m.group}, {"Material_ID", m.goods}, {"Mate_Num", m.num}, {"ComUnit_ID", m.unit}});
    // Columns: 1 code, 2 name (the check column), 3 quantity.
    const struct { const char* code; const char* name; const char* qtyAfter; } rows[] = {
        {"A1", "甲", "1"},     // above the current row: not one of the new rows
        {"A1", "甲", "2"},     // current row
        {"A2", "乙", "1.5"},
        {"A3", "", "1"},       // no name: left alone
        {"A4", "丁", "1"},     // not in the group
        {"A3", "丙", "1"},     // beyond the row count
    };
    // Four columns and seven rows; row 0 is left unfilled, so grid row r holds rows[r - 1].
    TStringGrid grid(4, 7);
    for (int r = 1; r <= 6; ++r) {
        grid.SetCells(1, r, rows[r - 1].code);
        grid.SetCells(2, r, rows[r - 1].name);
        grid.SetCells(3, r, "1");
    }
    grid.SetRow(2);

    SysPara.BackMateNum = "N";
    CodeResult.crMateGroup = "感冒组";
    ApplyMateGroupNums(&grid, 1, 2, 3, 4);
    EXPECT_EQ(grid.Cells(3, 2), "1") << "only with the parameter set";

    SysPara.BackMateNum = "Y";
    // The group name is not set again here, so the call with the parameter off must have left it
    // in place.
    ApplyMateGroupNums(&grid, 1, 2, 3, 4);
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(grid.Cells(3, r), rows[r - 1].qtyAfter) << "row " << r;
    EXPECT_TRUE(CodeResult.crMateGroup.isEmpty());

    grid.SetRow(5);   // a row count past the last row stops at the last row
    // The call before used up the group name, so it has to be given anew.
    CodeResult.crMateGroup = "感冒组";
    ApplyMateGroupNums(&grid, 1, 2, 3, 10);
    EXPECT_EQ(grid.Cells(3, 6), "4");
}

TEST(DocumentServices, SqlServerTextsAndNothingUnderFirebird) {
    TestDatabase t;
    // Starts non-empty to show that the text is cleared under Firebird, not merely left untouched.
    QString sql = "x";
    RemainNumTableSql(sql);
    EXPECT_TRUE(sql.isEmpty());
    SqlServerMode sqlServer;
    RemainNumTableSql(sql);
    // The same guarded text the upgrade makes the table with, from its one definition.
    EXPECT_EQ(sql, CreateTableIfMissingSSText("aRemainNum"));
    EXPECT_TRUE(sql.startsWith("if not exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[aRemainNum]') and "
                               "OBJECTPROPERTY(id, N'IsUserTable') = 1) begin "));
    EXPECT_TRUE(sql.contains("CREATE TABLE [dbo].[aRemainNum]"));
    EXPECT_TRUE(sql.contains("PRIMARY KEY ([ComUnit_ID], [End_Date], [Material_ID])")) << qPrintable(sql);
    EXPECT_TRUE(sql.trimmed().endsWith("end"));
    EXPECT_EQ(FillEmptyBillTypesSql('O'), " update aOutMemo set oBillType_ID=1 where (oBillType_ID='' or oBillType_ID is NULL) ");
    EXPECT_TRUE(FillEmptyBillTypesSql('I').contains("update aAuditor set iBillType_ID=2 where In_Num<0"));
    // Leaves SQL Server mode first, so that the fill below runs as it does under Firebird.
    sqlServer.End();
    InsertRow(MainDatabase(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "P1"}, {"Order_ID", 1}, {"RowNo", 1}});
    FillEmptyBillTypes('O');
    // The row was saved without a bill type; -1 shows it is still NULL, where the SQL Server text
    // above would have made it 1.
    EXPECT_EQ(value("select coalesce(oBillType_ID, -1) from aOutMemo"), "-1");
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}
