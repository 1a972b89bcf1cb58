// Operation log of a remote warehouse, received with its data exchange files.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef skLog{
    .name = "skLog",
    .columns = {
        Int("LogID").notNull(),
        Date("Opr_Date").notNull(),
        Text("Operator_Name", 12).notNull(),
        Text("Opr_Text", 100).notNull(),
    },
    .key = {"PK_skLog_1", {"LogID"}},
};
const RegisterTable registered(skLog);
}  // namespace
