/*
 * Defines the aMateGroup table and registers it during static initialisation; List_No alone is the
 * key, so its numbers cannot repeat between values of ComUnit_ID.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aMateGroup{
    .name = "aMateGroup",
    .columns = {
        Int("List_No").notNull(),
        Text("MateGroup_Name", 20),
        Text("Material_ID", 15),
        Text("ComUnit_ID", 15),
        Text("Client_ID", 12),
        Text("Flow_Dest", 70),
        Money("Flow_Fee"),
        Text("Duty_Man", 20),
        Quantity("Mate_Num"),
    },
    .key = {"PK_aMateGroup_1", {"List_No"}},
};
const RegisterTable registered(aMateGroup);
}  // namespace
