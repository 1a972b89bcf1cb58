/*
 * Declares aRemainNum, whose three-part key allows one remaining quantity per unit, end date and
 * goods code, and registers the table.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aRemainNum{
    .name = "aRemainNum",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Date("End_Date").notNull(),
        Text("Material_ID", 15).notNull(),
        Quantity("Remain_Num"),
        Text("Create_Man", 20),
    },
    .key = {"PK_aRemainNum_1", {"ComUnit_ID", "End_Date", "Material_ID"}},
};
const RegisterTable registered(aRemainNum);
}  // namespace
