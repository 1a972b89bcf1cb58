// Education levels of client records.
#include "core/table_def.h"

using namespace schema;

namespace {
// EduDegree_ID is text, so a code such as "01" keeps its leading zero and sorts as text.
const TableDef cEduDegree{
    .name = "cEduDegree",
    .columns = {
        Text("EduDegree_ID", 5).notNull(),
        Text("EduDegree_Name", 60),
    },
    .key = {"PK_cEduDegree_1", {"EduDegree_ID"}},
};
const RegisterTable registered(cEduDegree);
}  // namespace
