// Operation log: deletions and changes of saved documents, one row per detail line.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef sLog{
    .name = "sLog",
    .columns = {
        Int("LogID").notNull(),
        Date("Opr_Date").notNull(),
        Text("Operator_Name", 12).notNull(),
        Text("Opr_Text", 100).notNull(),
    },
    .key = {"PK_sLog", {"LogID"}},
    .indexes = {
        Index("sLog_Date", {"Opr_Date"}),
        // The next LogID follows the first row of this index.
        Index("IDX_SLOG_ID", {"LogID"}).descending(),
    },
};
const RegisterTable registered(sLog);
}  // namespace
