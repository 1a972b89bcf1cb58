#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef gReciCn{
    .name = "gReciCn",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Text("Recipe_No", 20),
        Int("RowNo"),
        Text("Material_ID", 15),
        Real("Do_Num"),
        Text("Usage", 1000),
        Text("Remark", 100),
        Money("Unit_Price"),
        Int("Ji_Num"),
        Quantity("Unit_Num"),
    },
    .key = {"PK_gReciCn_1", {"ComUnit_ID", "List_No"}},
    .indexes = {
        // The unit's next row key is the first of a descending index.
        Index("IDX_GRECICN_KEY", {"ComUnit_ID", "List_No"}).descending(),
        // A prescription's rows are read by its number.
        Index("IDX_GRECICN_RECIPE", {"ComUnit_ID", "Recipe_No"}),
    },
    .group = SchemaGroup::Clinic,
};
const RegisterTable registered(gReciCn);
}  // namespace
