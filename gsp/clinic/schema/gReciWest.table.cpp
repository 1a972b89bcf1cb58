/*
 * Defines the Western prescription rows, each keyed by its own List_No within the unit and grouped
 * into a prescription by wRecipe_No.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
// Unit_Price is Real here but Money in gReciCn, so code handling both tables cannot assume one
// type.
const TableDef gReciWest{
    .name = "gReciWest",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Text("wRecipe_No", 20),
        Int("RowNo"),
        Text("Material_ID", 15),
        Real("Do_Num"),
        Real("Sum_Num"),
        Text("Usage", 1000),
        Real("Unit_Price"),
        Text("Remark", 100),
        Text("DoNum_Unit", 10),
    },
    .key = {"PK_gReciWest_1", {"ComUnit_ID", "List_No"}},
    .indexes = {
        // The unit's next row key is the first of a descending index.
        Index("IDX_GRECIWEST_KEY", {"ComUnit_ID", "List_No"}).descending(),
        Index("IDX_GRECIWEST_RECIPE", {"ComUnit_ID", "wRecipe_No"}),
    },
    .group = SchemaGroup::Clinic,
};
const RegisterTable registered(gReciWest);
}  // namespace
