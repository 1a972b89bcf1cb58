// Income types; codes 0 to 5 are system codes.
#include "core/table_def.h"

using namespace schema;

namespace {
// Seed rows 1 to 3 and system rows 0, 4 and 5 together fill the codes 0 to 5 without gap or
// overlap, so a further type must not reuse one of them.
const TableDef cEarnType{
    .name = "cEarnType",
    .columns = {
        Int("EarnType_ID").notNull(),
        Text("EarnType_Name", 20),
    },
    .key = {"PK_cEarnType_1", {"EarnType_ID"}},
    .rows = {
        SeedRows({"EarnType_ID", "EarnType_Name"}, {
            {1, "经营收入"},
            {2, "借入款项"},
            {3, "收回欠款"},
        }),
        SystemRows({"EarnType_ID", "EarnType_Name"}, {"EarnType_ID"}, {
            {0, "期初应收款"},
            {4, "预收款项"},
            {5, "应收欠款"},
        }),
    },
};
const RegisterTable registered(cEarnType);
}  // namespace
