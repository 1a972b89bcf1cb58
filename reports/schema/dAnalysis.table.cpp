/*
 * Defines the temporary table dAnalysis and registers it at program start; the quantity and each
 * of the four amounts have a companion Per column.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
// TypeID is the key, so a type's figures must be summed into one row.
const TableDef dAnalysis{
    .name = "dAnalysis",
    .columns = {
        Int("dAna_ID"),
        Text("TypeID", 10).notNull(),
        Text("TypeName", 50),
        Quantity("Type_Num"),
        Quantity("Num_Per"),
        Money("Type_Amt"),
        Money("Amt_Per"),
        Money("Type_Amt2"),
        Money("Amt_Per2"),
        Money("Type_Amt3"),
        Money("Amt_Per3"),
        Money("Type_Amt4"),
        Money("Amt_Per4"),
    },
    .key = {"PK_dAnalysis_1", {"TypeID"}},
    .temporary = true,
};
const RegisterTable registered(dAnalysis);
}  // namespace
