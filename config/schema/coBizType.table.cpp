// Sales business types; 1 and 2 are system codes.
#include "core/table_def.h"

using namespace schema;

namespace {
// Three lists share the codes 1 to 5: system rows 1 and 2, seeds 3 and 4, fixed row 5. Returns are
// numbered per table: the sales return is 5 here, the return to the maker 3 in ciBizType.
const TableDef coBizType{
    .name = "coBizType",
    .columns = {
        Int("oBizType_ID").notNull(),
        Text("oBizType_Name", 20),
    },
    .key = {"PK_coBizType_1", {"oBizType_ID"}},
    .rows = {
        SeedRows({"oBizType_ID", "oBizType_Name"}, {
            {3, "直销"},
            {4, "内部委托"},
        }),
        SystemRows({"oBizType_ID", "oBizType_Name"}, {"oBizType_ID"}, {
            {1, "批发"},
            {2, "零售"},
        }),
        FixedRows({"oBizType_ID", "oBizType_Name"}, {"oBizType_ID"}, {
            {5, "销售退货"},
        }),
    },
};
const RegisterTable registered(coBizType);
}  // namespace
