// Transport modes.
#include "core/table_def.h"

using namespace schema;

namespace {
// The single seed takes code 1. A further mode needs a code of its own, as TrafficMode_ID is the
// primary key.
const TableDef cTrafficMode{
    .name = "cTrafficMode",
    .columns = {
        Int("TrafficMode_ID").notNull(),
        Text("TrafficMode_Name", 20),
    },
    .key = {"PK_cTrafficMode_1", {"TrafficMode_ID"}},
    .rows = {
        SeedRows({"TrafficMode_ID", "TrafficMode_Name"}, {
            {1, "中铁快运"},
        }),
    },
};
const RegisterTable registered(cTrafficMode);
}  // namespace
