// Operators who may log in.  Pwd holds a salted slow hash of the password ("" until the
// operator sets one at the first login); the super administrator ADMIN always exists.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef sOperator{
    .name = "sOperator",
    .columns = {
        Text("Operator_ID", 20).notNull(),
        Text("Operator_Name", 20),
        Text("Pwd", 120).byDefault("''"),
        Text("Group_ID", 5),
        Text("IdentityType", 30),
    },
    .key = {"PK_sOperator", {"Operator_ID"}},
    .rows = {
        SeedRows({"Operator_ID", "Operator_Name", "Pwd"}, {
            {"ADMIN", "超级管理员", ""},
        }),
    },
};
const RegisterTable registered(sOperator);
}  // namespace
