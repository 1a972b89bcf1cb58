/*
 * Checks the SQL text that sets a document's AmtMode_ID from the amounts due and paid, without
 * running it; the current unit is set first because it goes into the where clause.
 */
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "tests/core/business_rows.h"
#include "tests/support/test_database.h"
#include "finance/finance_services.h"

#include <gtest/gtest.h>

TEST(RecordCreators, PaymentStateOfADocument) {
    TestDatabase t;
    DBVarObj->CurComUnitID = "1";
    // Nothing paid gives 5, 40 of 100 gives 0 and full payment gives 1, which alone adds the
    // condition on the present mode.
    const struct { const char* due; const char* paid; const char* mode; bool onlyOpen; } cases[] = {
        {"100", "0", "5", false}, {"100", "40", "0", false}, {"1,000.00", "1,000.00", "1", true},
    };
    for (const auto& c : cases) {
        QString sql;
        OutAmtModeSql("P2401-00001", c.due, c.paid, sql);
        EXPECT_TRUE(sql.startsWith(QString(" update aOutMemo set AmtMode_ID=") + c.mode + " where OutBase_No ='P2401-00001' and ComUnit_ID='1'"))
            << sql.toStdString();
        EXPECT_EQ(sql.contains("(AmtMode_ID=0 or AmtMode_ID=5)"), c.onlyOpen);
    }
    QString sql;
    InAmtModeSql("240115001", "50", "0", sql);
    EXPECT_EQ(sql, " update aAuditor set AmtMode_ID=5 where InWare_No ='240115001' and ComUnit_ID='1';");
}
