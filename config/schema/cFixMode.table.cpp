// Repair modes.
#include "core/table_def.h"

using namespace schema;

namespace {
// Belongs to the repair group; accordingly SeriesFiles adds the table to the basic data only for
// series "4".
const TableDef cFixMode{
    .name = "cFixMode",
    .columns = {
        Int("FixMode_ID").notNull(),
        Text("FixMode_Name", 20),
    },
    .key = {"PK_cFixMode_1", {"FixMode_ID"}},
    .group = SchemaGroup::Repair,
};
const RegisterTable registered(cFixMode);
}  // namespace
