/*
 * Describes the table of a sales document's extra payment lines, keyed by unit, document and row
 * number, and registers it during static initialisation.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aOtherAmtMode{
    .name = "aOtherAmtMode",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Text("OutBase_No", 15).notNull(),
        Int("RowNo").notNull(),
        Int("AmtMode_ID"),
        Money("Real_Amt"),
        Text("Remark", 100),
    },
    .key = {"PK_aOtherAmtMode_1", {"ComUnit_ID", "OutBase_No", "RowNo"}},
};
const RegisterTable registered(aOtherAmtMode);
}  // namespace
