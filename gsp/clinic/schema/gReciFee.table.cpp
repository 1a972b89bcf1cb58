#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef gReciFee{
    .name = "gReciFee",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Text("Fee_No", 20),
        Int("RowNo"),
        Text("Material_ID", 15),
        Real("Fee_Amt"),
        Text("Remark", 100),
    },
    .key = {"PK_gReciFee_1", {"ComUnit_ID", "List_No"}},
    .indexes = {
        // The unit's next row key is the first of a descending index.
        Index("IDX_GRECIFEE_KEY", {"ComUnit_ID", "List_No"}).descending(),
        Index("IDX_GRECIFEE_FEE", {"ComUnit_ID", "Fee_No"}),
    },
    .group = SchemaGroup::Clinic,
};
const RegisterTable registered(gReciFee);
}  // namespace
