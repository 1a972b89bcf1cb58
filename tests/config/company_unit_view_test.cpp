#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

// The unit list names each unit's level by the client type of the same code and shows the
// empty date as nothing.
TEST(CompanyUnitView, NamesTheLevelAndHidesTheEmptyDate) {
    TestDatabase t;
    SqlExec(MainDatabase(), "insert into cComUnit (ComUnit_ID, ComUnit_Name, ComUnit_Level, Input_Date) values "
                            "('S1', '东街店', '02', '1900-01-01')");
    SqlExec(MainDatabase(), "insert into cComUnit (ComUnit_ID, ComUnit_Name, ComUnit_Level, Input_Date) values "
                            "('S2', '总部', '04', '2024-03-05')");
    EXPECT_EQ(SqlValue("select list(ComUnit_Name || ':' || ClientType_Name || ':' || coalesce(Input_Date, '-'), ' ') "
                              "from (select * from V_cComUnit where ComUnit_ID starting with 'S' order by ComUnit_ID)"),
              "东街店:下级单位:- 总部:上级或平级单位:2024-03-05");
}
