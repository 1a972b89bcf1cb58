// Provinces of client and supplier records.
#include "core/table_def.h"

using namespace schema;

namespace {
// cCity repeats Province_ID as the first part of its key, so the column must keep the same type
// and width in both.
const TableDef cProvince{
    .name = "cProvince",
    .columns = {
        Text("Province_ID", 5).notNull(),
        Text("Province_Name", 60),
        Text("Province_Abbr", 10),
    },
    .key = {"PK_cProvince_1", {"Province_ID"}},
};
const RegisterTable registered(cProvince);
}  // namespace
