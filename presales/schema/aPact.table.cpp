/*
 * Declares the contract table and registers it, with its line numbering, at program start. A
 * contract has no separate head table: each goods line is a row that also carries the head's
 * columns, such as date, client and terms. Rows are keyed by unit and List_No, while Pact_No and
 * RowNo place a line within its document and may not repeat within a unit.
 */
#include "core/line_keys.h"
#include "core/table_def.h"

using namespace schema;

namespace {
// Only the two key columns are declared notNull; the others may stay empty as far as this
// definition goes.
const TableDef aPact{
    .name = "aPact",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Text("Pact_No", 15),
        Text("Pact_Name", 60),
        Date("Pact_Date"),
        Text("Pact_Addr", 50),
        Text("SupplierCom_ID", 12),
        Int("oBizType_ID"),
        Text("ClientType_ID", 5),
        Text("Client_ID2", 12),
        Date("Deliver_Date"),
        Int("RowNo"),
        Text("Material_ID", 15),
        Quantity("Pact_Num"),
        Quantity("Deliver_Num"),
        Money("Retail_Price"),
        Double("Out_Agio"),
        Money("UnitPrice"),
        Text("Row_Remark", 100),
        Text("Duty_Name", 20),
        Money("Sum_Amt"),
        Text("Quali_Term", 80),
        Text("Deliver_Addr", 100),
        Int("TrafficMode_ID"),
        Money("Traffic_Fee"),
        Text("Traffic_Desc", 80),
        Text("Bad_Cacu", 80),
        Text("Pack_Recy", 80),
        Text("Check_Doubt", 80),
        Text("Bak_Serve", 80),
        Text("Settle_Term", 80),
        Text("Pact_Affix", 80),
        Text("Fell_Duty", 80),
        Text("Bother_Solve", 80),
        Text("Other_Matter", 200),
        Date("PactValid_Date"),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Text("Remark", 200),
        Char("Pact_State", 1),
    },
    .key = {"PK_aPact_1", {"ComUnit_ID", "List_No"}},
    .indexes = {
        // The next number follows the first row of this index.
        Index("IDX_APACT_NO", {"ComUnit_ID", "Pact_No"}).descending(),
        // So does the unit's next row key.
        Index("IDX_APACT_LIST", {"ComUnit_ID", "List_No"}).descending(),
        UniqueIndex("UQ_APACT_ROW", {"ComUnit_ID", "Pact_No", "RowNo"}),
    },
};
// Has to stand below aPact: constants of one source file are initialised from top to bottom, and
// this one reads the finished definition.
const RegisterTable registered(aPact);
// A line stored without a number takes the next one of its document.
const RegisterLineKey lineKey({"aPact", "Pact_No", "RowNo"});
}  // namespace
