#include "core/line_keys.h"
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aOutPrice{
    .name = "aOutPrice",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Text("Price_No", 15),
        Date("Price_Date"),
        Int("oBizType_ID"),
        Text("ClientType_ID", 5),
        Text("Client_ID2", 12),
        Int("RowNo"),
        Text("Material_ID", 15),
        Quantity("Price_Num"),
        Money("Retail_Price"),
        Double("Out_Agio"),
        Money("UnitPrice"),
        Text("Row_Remark", 100),
        Text("Price_Name", 20),
        Money("Sum_Amt"),
        Text("Input_Man", 20),
        Date("Input_Date"),
        SmallInt("Input_Time"),
        Text("Remark", 200),
        Char("Price_State", 1),
    },
    .key = {"PK_aOutPrice_1", {"ComUnit_ID", "List_No"}},
    .indexes = {
        // The next number follows the first row of this index.
        Index("IDX_AOUTPRICE_NO", {"ComUnit_ID", "Price_No"}).descending(),
        // So does the unit's next row key.
        Index("IDX_AOUTPRICE_LIST", {"ComUnit_ID", "List_No"}).descending(),
        UniqueIndex("UQ_AOUTPRICE_ROW", {"ComUnit_ID", "Price_No", "RowNo"}),
    },
    .exceptions = {{"E_PRESALE", "pre-sales document refused"}},
};
const RegisterTable registered(aOutPrice);
// A line stored without a number takes the next one of its document.
const RegisterLineKey lineKey({"aOutPrice", "Price_No", "RowNo"});
}  // namespace
