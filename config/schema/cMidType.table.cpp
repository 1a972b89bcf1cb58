// Goods mid classes, in use with the four-level directory.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef cMidType{
    .name = "cMidType",
    .columns = {
        Text("MaterialBigType_ID", 4).notNull(),
        Text("MidType_ID", 4).notNull(),
        Text("MidType_Name", 60),
        Char("No_Agio", 1),
    },
    .key = {"PK_cMidType_1", {"MaterialBigType_ID", "MidType_ID"}},
};
const RegisterTable registered(cMidType);
}  // namespace
