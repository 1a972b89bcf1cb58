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
    .group = SchemaGroup::Clinic,
};
const RegisterTable registered(gReciFee);
}  // namespace
