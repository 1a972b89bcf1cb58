/*
 * Registers sDebug, a keyless table of dated remarks in which only ComUnit_ID is mandatory.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef sDebug{
    .name = "sDebug",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Date("Err_Date"),
        Text("Remark", 300),
    },
};
const RegisterTable registered(sDebug);
}  // namespace
