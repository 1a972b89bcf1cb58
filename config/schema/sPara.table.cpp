/*
 * Describes a parameter table of ten text columns without a key and seeds its one row. Seed values
 * go to the columns by position, so both lists must keep the same length and order.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef sPara{
    .name = "sPara",
    .columns = {
        Text("PF1", 20),
        Text("PF2", 20),
        Text("PF3", 20),
        Text("PF4", 20),
        Text("PF5", 20),
        Text("PF6", 20),
        Text("PF7", 20),
        Text("PF8", 20),
        Text("PF9", 20),
        Text("PF10", 20),
    },
    .rows = {
        SeedRows({"PF1", "PF2", "PF3", "PF4", "PF5", "PF6", "PF7", "PF8", "PF9", "PF10"}, {
            {"", "N", "", "N", "", "N", "N", "N", "N", "N"},
        }),
    },
};
const RegisterTable registered(sPara);
}  // namespace
