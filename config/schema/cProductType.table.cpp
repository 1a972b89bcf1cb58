// Product models.
#include "core/table_def.h"

using namespace schema;

namespace {
// The definition carries no rows, and SeriesFiles does not list the table, so conversion files do
// not contain it.
const TableDef cProductType{
    .name = "cProductType",
    .columns = {
        Text("ProductType_ID", 5).notNull(),
        Text("ProductType_Name", 60),
    },
    .key = {"PK_cProductType_1", {"ProductType_ID"}},
};
const RegisterTable registered(cProductType);
}  // namespace
