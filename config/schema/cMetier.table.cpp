// Occupations of client records.
#include "core/table_def.h"

using namespace schema;

namespace {
// The definition has no rows; conversion files carry the occupations along with the basic data of
// each series.
const TableDef cMetier{
    .name = "cMetier",
    .columns = {
        Text("Metier_ID", 5).notNull(),
        Text("Metier_Name", 60),
    },
    .key = {"PK_cMetier_1", {"Metier_ID"}},
};
const RegisterTable registered(cMetier);
}  // namespace
