/*
 * Defines and registers the cash journal, in which a unit's entries are numbered by List_No.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
// HoldAmt stores a balance: the shift handover writes it as the amount added plus all earlier
// Add_Amt-Rid_Amt.
const TableDef aCashFlow{
    .name = "aCashFlow",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Text("Biz_Type", 20),
        Date("Biz_Time"),
        Money("Add_Amt"),
        Money("Rid_Amt"),
        Money("HoldAmt"),
        Text("Input_Man", 20),
        Text("Remark", 200),
    },
    .key = {"PK_aCashFlow_1", {"ComUnit_ID", "List_No"}},
};
const RegisterTable registered(aCashFlow);
}  // namespace
