// Supplier types; codes are exactly two characters.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef cSupplyType{
    .name = "cSupplyType",
    .columns = {
        Text("SupplyType_ID", 5).notNull(),
        Text("SupplyType_Name", 20),
    },
    .key = {"PK_cSupplyType_1", {"SupplyType_ID"}},
};
const RegisterTable registered(cSupplyType);
}  // namespace
