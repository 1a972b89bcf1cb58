// Family monthly income bands of client records.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef cFamilyMInclude{
    .name = "cFamilyMInclude",
    .columns = {
        Text("FamilyMInclude_ID", 5).notNull(),
        Text("FamilyMInclude_Name", 60),
    },
    .key = {"PK_cFamilyMInclude_1", {"FamilyMInclude_ID"}},
};
const RegisterTable registered(cFamilyMInclude);
}  // namespace
