#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aIndent{
    .name = "aIndent",
    .columns = {
        Char("Indent_State", 1),
        Text("InDent_No", 15),
        Text("Self_No", 15),
        Text("Material_ID", 15),
        Text("Deliver_Addr", 100),
        Text("Row_Remark", 100),
        Text("Handle_Man", 20),
        Text("Input_Man", 20),
        Text("Remark", 200),
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Date("Deliver_Date"),
        Text("SupplierCom_ID", 12),
        Int("RowNo"),
        Quantity("In_Num"),
        Money("Unit_Price"),
        Double("Tax_Rate"),
        Money("UnitPrice_Tax"),
        Money("Should_Amt"),
        Date("Input_Date"),
        Int("StorePos_ID"),
        Quantity("InI_Num"),
        Date("InDent_Date"),
        // Every save of a reopened document moves it on by one: a save over an older version
        // than the one stored is another station's lost update and is refused.
        Int("Doc_Version"),
    },
    .key = {"PK_aIndent_1", {"ComUnit_ID", "List_No"}},
    .indexes = {
        // One line number per line of an order.
        UniqueIndex("UQ_AINDENT_ROW", {"ComUnit_ID", "InDent_No", "RowNo"}),
        // The next number follows the first row of this index.
        Index("IDX_AINDENT_NO", {"ComUnit_ID", "InDent_No"}).descending(),
        // So does the unit's next row key: without it every line saved sorts the unit's rows.
        Index("IDX_AINDENT_LIST", {"ComUnit_ID", "List_No"}).descending(),
    },
    .exceptions = {{"E_INDENT", "purchase order refused"}},
};
const RegisterTable registered(aIndent);
}  // namespace
