// System parameters: one key/value row each, and the single row of sPara.
// Values are short texts; the width leaves room for the hash of the cash-drawer password.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef sPaEx{
    .name = "sPaEx",
    .columns = {
        Text("Para_ID", 20).notNull(),
        Text("Para_Name", 100),
    },
    .indexes = {
        UniqueIndex("sPaEx_ID", {"Para_ID"}),
    },
};
const RegisterTable registered(sPaEx);
}  // namespace
