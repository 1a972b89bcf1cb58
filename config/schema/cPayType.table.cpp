// Expense types; codes 0 to 5 are system codes.
#include "core/table_def.h"

using namespace schema;

namespace {
// The codes 0 to 5 come from three lists: 1 to 4 are seeds, 0 is a system row and 5 a fixed row. A
// code belongs in just one list, or two rows would claim the same primary key.
const TableDef cPayType{
    .name = "cPayType",
    .columns = {
        Int("PayType_ID").notNull(),
        Text("PayType_Name", 20),
    },
    .key = {"PK_cPayType_1", {"PayType_ID"}},
    .rows = {
        SeedRows({"PayType_ID", "PayType_Name"}, {
            {1, "经营支出"},
            {2, "支付欠款"},
            {3, "日常费用"},
            {4, "借出款项"},
        }),
        SystemRows({"PayType_ID", "PayType_Name"}, {"PayType_ID"}, {
            {0, "期初应付款"},
        }),
        FixedRows({"PayType_ID", "PayType_Name"}, {"PayType_ID"}, {
            {5, "预付款"},
        }),
    },
};
const RegisterTable registered(cPayType);
}  // namespace
