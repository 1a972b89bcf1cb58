// Settlement modes of clients.
#include "core/table_def.h"

using namespace schema;

namespace {
// Only the code is required; the definition brings no rows, so no mode can be assumed to exist.
const TableDef cBalanceMode{
    .name = "cBalanceMode",
    .columns = {
        Int("BalanceMode_ID").notNull(),
        Text("BalanceMode_Name", 20),
    },
    .key = {"PK_cBalanceMode_1", {"BalanceMode_ID"}},
};
const RegisterTable registered(cBalanceMode);
}  // namespace
