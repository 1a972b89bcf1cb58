/*
 * Defines the aComeAmt table and registers it at start-up.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aComeAmt{
    .name = "aComeAmt",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("ComeNo").notNull(),
        Text("Client_ID", 12),
        Date("Come_Date"),
        Money("Come_Amt"),
        Text("CheQue_No", 15),
        Text("Invoice_No", 15),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Text("Remark", 200),
        Char("Come_Type", 1),
    },
    .key = {"PK_aComeAmt_1", {"ComUnit_ID", "ComeNo"}},
};
// Stays below the definition: objects of one source file are constructed in order, so the table is
// complete when it is registered.
const RegisterTable registered(aComeAmt);
}  // namespace
