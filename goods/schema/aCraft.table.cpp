/*
 * Declares aCraft, which holds a quantity of a goods code per row under the unit's own List_No,
 * and registers it.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aCraft{
    .name = "aCraft",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Text("Material_ID", 15),
        Quantity("Craft_Num"),
        Text("Remark", 200),
    },
    .key = {"PK_aCraft_1", {"ComUnit_ID", "List_No"}},
};
const RegisterTable registered(aCraft);
}  // namespace
