#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aReceipt{
    .name = "aReceipt",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Date("Deliver_Date"),
        Text("Deliver_Addr", 100),
        Text("Receipt_No", 15),
        Text("SupplierCom_ID", 12),
        Int("RowNo"),
        Text("Material_ID", 15),
        Quantity("In_Num"),
        Quantity("InI_Num"),
        Money("Unit_Price"),
        Text("Row_Remark", 100),
        Double("Tax_Rate"),
        Money("UnitPrice_Tax"),
        Money("Should_Amt"),
        Text("Handle_Man", 20),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Text("Remark", 200),
        Char("Receipt_State", 1),
        Int("StorePos_ID"),
        Text("InDent_No", 15),
        Date("Receipt_Date"),
        Text("Self_No", 15),
        // Every save of a reopened document moves it on by one: a save over an older version
        // than the one stored is another station's lost update and is refused.
        Int("Doc_Version"),
    },
    .key = {"PK_aReceipt_1", {"ComUnit_ID", "List_No"}},
    .indexes = {
        // The next number follows the first row of this index.
        Index("IDX_ARECEIPT_NO", {"ComUnit_ID", "Receipt_No"}).descending(),
    },
};
const RegisterTable registered(aReceipt);
}  // namespace
