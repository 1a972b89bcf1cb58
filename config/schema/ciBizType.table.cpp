// Purchase business types (read only).
#include "core/table_def.h"

using namespace schema;

namespace {
// The three rows are fixed rows identified by iBizType_ID; there are no seeds, so this list is the
// whole set the definition provides.
const TableDef ciBizType{
    .name = "ciBizType",
    .columns = {
        Int("iBizType_ID").notNull(),
        Text("iBizType_Name", 20),
    },
    .key = {"PK_ciBizType_1", {"iBizType_ID"}},
    .rows = {
        FixedRows({"iBizType_ID", "iBizType_Name"}, {"iBizType_ID"}, {
            {1, "市场采购"},
            {2, "厂家采购"},
            {3, "返厂退货"},
        }),
    },
};
const RegisterTable registered(ciBizType);
}  // namespace
