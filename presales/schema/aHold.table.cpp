#include "core/line_keys.h"
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aHold{
    .name = "aHold",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Text("Hold_No", 15),
        Date("Hold_Date"),
        Int("oBizType_ID"),
        Text("ClientType_ID", 5),
        Text("Client_ID2", 12),
        Int("RowNo"),
        Text("Material_ID", 15),
        Quantity("Hold_Num"),
        Money("Retail_Price"),
        Double("Out_Agio"),
        Money("UnitPrice"),
        Text("Row_Remark", 100),
        Text("Duty_Name", 20),
        Money("Sum_Amt"),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Text("Remark", 200),
        Char("Hold_State", 1),
        Int("Hold_Days"),
        Quantity("OutH_Num"),
        Int("StorePos_ID"),
    },
    .key = {"PK_aHold_1", {"ComUnit_ID", "List_No"}},
    .indexes = {
        // The next number follows the first row of this index.
        Index("IDX_AHOLD_NO", {"ComUnit_ID", "Hold_No"}).descending(),
        // So does the unit's next row key.
        Index("IDX_AHOLD_LIST", {"ComUnit_ID", "List_No"}).descending(),
        UniqueIndex("UQ_AHOLD_ROW", {"ComUnit_ID", "Hold_No", "RowNo"}),
        // A reservation's stock check sums the other reservations of each goods in its warehouse.
        Index("IDX_AHOLD_GOODS", {"ComUnit_ID", "Material_ID", "StorePos_ID"}),
    },
};
const RegisterTable registered(aHold);
// A line stored without a number takes the next one of its document.
const RegisterLineKey lineKey({"aHold", "Hold_No", "RowNo"});
}  // namespace
