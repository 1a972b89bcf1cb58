/*
 * Describes the staff table and registers it during static initialisation.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aStuff{
    .name = "aStuff",
    .columns = {
        Int("Stuff_ID").notNull(),
        Text("Stuff_Name", 20),
        Text("Stuff_Abbr", 10),
        Text("Stuff_No", 15),
        Text("Duty", 16),
        Text("Tel", 30),
        Text("Stuff_Addr", 100),
        Text("Remark", 100),
    },
    .key = {"PK_aStuff_1", {"Stuff_ID"}},
};
// Must stand below aStuff, since the objects of one file are constructed in the order they are
// declared.
const RegisterTable registered(aStuff);
}  // namespace
