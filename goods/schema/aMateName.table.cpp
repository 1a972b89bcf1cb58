// The name of every goods row, and nothing else: where the short-code search also looks in the
// names, it scans these narrow rows instead of the whole goods rows.  Kept by the goods
// table's trigger (TR_AMATERIAL_SEEK); nothing else writes it.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aMateName{
    .name = "aMateName",
    .columns = {
        Text("Material_ID", 15).notNull(),
        Text("Material_Name", 120),
    },
    .key = {"PK_AMATENAME", {"Material_ID"}},
    .derived = true,
};
const RegisterTable registered(aMateName);
}  // namespace
