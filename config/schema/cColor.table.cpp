// Colours of goods.
#include "core/table_def.h"

using namespace schema;

namespace {
// Color_Name is only 10 wide and is not marked notNull, unlike the code; the seeds take codes 1 to
// 3.
const TableDef cColor{
    .name = "cColor",
    .columns = {
        Int("Color_ID").notNull(),
        Text("Color_Name", 10),
    },
    .key = {"PK_cColor_1", {"Color_ID"}},
    .rows = {
        SeedRows({"Color_ID", "Color_Name"}, {
            {1, "红"},
            {2, "黄"},
            {3, "蓝"},
        }),
    },
};
const RegisterTable registered(cColor);
}  // namespace
