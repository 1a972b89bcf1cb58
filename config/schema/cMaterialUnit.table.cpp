// Units of measure; two-digit codes from "01".
#include "core/table_def.h"

using namespace schema;

namespace {
// The code is text so that the leading zero of "01" survives; no units come with the definition.
const TableDef cMaterialUnit{
    .name = "cMaterialUnit",
    .columns = {
        Text("MaterialUnit_ID", 5).notNull(),
        Text("MaterialUnit_Name", 60),
    },
    .key = {"PK_cMaterialUnit_1", {"MaterialUnit_ID"}},
};
const RegisterTable registered(cMaterialUnit);
}  // namespace
