/*
 * Defines the aGoAmt table and registers it at start-up, with GoNo unique only within a unit.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
// Only the two key columns are required; the date, amount and supplier may all be null.
const TableDef aGoAmt{
    .name = "aGoAmt",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("GoNo").notNull(),
        Text("SupplierCom_ID", 12),
        Date("Go_Date"),
        Money("Go_Amt"),
        Text("CheQue_No", 15),
        Text("Invoice_No", 15),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Text("Remark", 200),
        Char("Go_Type", 1),
        Date("Modify_Date"),
    },
    .key = {"PK_aGoAmt_1", {"ComUnit_ID", "GoNo"}},
};
const RegisterTable registered(aGoAmt);
}  // namespace
