// The permission codes a group holds, one row per code.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef sGroupPower{
    .name = "sGroupPower",
    .columns = {
        Text("Group_ID", 5).notNull(),
        Char("Function_ID", 2).notNull(),
    },
    .key = {"PK_sGroupPower", {"Group_ID", "Function_ID"}},
};
const RegisterTable registered(sGroupPower);
}  // namespace
