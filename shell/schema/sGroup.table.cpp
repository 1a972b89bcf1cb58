// Operator groups: each holds a set of permission codes in sGroupPower.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef sGroup{
    .name = "sGroup",
    .columns = {
        Text("Group_ID", 5).notNull(),
        Text("Group_Name", 50),
    },
    .key = {"PK_sGroup", {"Group_ID"}},
};
const RegisterTable registered(sGroup);
}  // namespace
