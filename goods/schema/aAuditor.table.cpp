// Stock batches: every stock-in row is one batch; stock on hand is summed from them.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aAuditor{
    .name = "aAuditor",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Text("InWare_No", 15).notNull(),
        Int("aOrder_ID"),
        Date("In_Date"),
        Text("Material_ID", 15),
        Text("Invoice_No", 10),
        Quantity("In_Num").byDefault("0"),
        Quantity("Out_Num").byDefault("0"),
        Quantity("Back_Num").byDefault("0").notNull(),
        Money("Unit_Price"),
        Double("Tax_Rate"),
        Money("UnitPrice_Tax"),
        Int("sPay_EndDays"),
        Date("ShouldPay_Date"),
        Text("ChangePrice_No", 15),
        Date("Out_Date"),
        Text("Supplier_Com", 12),
        Text("InRemark", 200),
        Text("In_Name", 20),
        Int("StorePos_ID"),
        Money("Should_Amt").byDefault("0"),
        Money("Real_Amt").byDefault("0"),
        Text("Batch_No", 15),
        Text("Valid_Date", 20),
        Date("Create_Date"),
        Text("Face_Quali", 20),
        Text("Chk_Conclu", 20),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Int("Input_Time"),
        Int("AmtMode_ID"),
        Text("HeadOutBase_No", 15),
        Int("iBillType_ID"),
        Int("iBizType_ID"),
        Text("Row_Remark", 100),
        Text("Chk_Man", 20),
        Text("Keep_Man", 20),
        Text("Acc_Man", 20),
        Text("Buy_Man", 20),
        Text("Audit_Man", 20),
        Date("Audit_Date"),
        Char("Audit_State", 1),
        Text("InDent_No", 15),
        Text("Pact_No", 15),
        Text("Receipt_No", 15),
        Text("Head_No", 15),
        Money("Pre_RetailPrice").byDefault("0").notNull(),
        Money("Pre_JobPrice"),
        Money("OldIn_Price"),
        Char("InvoiceState", 1),
        // Every save of a reopened document moves it on by one: a save over an older version
        // than the one stored is another station's lost update and is refused.
        Int("Doc_Version"),
    },
    .key = {"PK_AAUDITOR_1", {"ComUnit_ID", "List_No", "InWare_No"}},
    .indexes = {
        // List_No is the unit's row key, taken from the key counter above the first row of this
        // index; a key taken twice fails the save instead of being shared.
        UniqueIndex("UQ_AAUDITOR_LIST", {"ComUnit_ID", "List_No"}).descending(),
        // One position per row of a stock-in document.
        UniqueIndex("UQ_AAUDITOR_ROW", {"ComUnit_ID", "InWare_No", "aOrder_ID"}),
        // The next stock-in number follows the first row of this index, and a document's next
        // row position the first row of its own part.
        Index("IDX_AAUDITOR_NO", {"ComUnit_ID", "InWare_No", "aOrder_ID"}).descending(),
        // The allocation walks a goods item's batches of one warehouse oldest first.
        Index("IDX_AAUDITOR_STOCK", {"ComUnit_ID", "Material_ID", "StorePos_ID", "In_Date", "List_No"}),
        Index("IDX_AAUDITOR_GOODS", {"Material_ID"}),
        // The GSP record sheets read one unit's stock-in rows of a period.
        Index("IDX_AAUDITOR_INDATE", {"ComUnit_ID", "In_Date"}),
        // A supplier's open stock-in documents are listed for his payment.
        Index("IDX_AAUDITOR_SUPPLIER", {"ComUnit_ID", "Supplier_Com"}),
        // A warehouse or payment mode is asked whether any row still uses it before it goes.
        Index("IDX_AAUDITOR_STORE", {"ComUnit_ID", "StorePos_ID"}),
        Index("IDX_AAUDITOR_AMTMODE", {"AmtMode_ID"}),
        // The rows a transfer or distribution put into stock, found by the out document's number
        // when that document is modified.
        Index("IDX_AAUDITOR_HEADOUT", {"ComUnit_ID", "HeadOutBase_No"}),
        // The batches that still hold stock, keyed by unit, goods and warehouse and then in the
        // order the allocation takes them (stock-in date, NULL first, then row key): the
        // allocation reads the oldest one first and stops, however many used-up batches a
        // goods item has behind it and however many hold stock.  The procedures that walk it
        // repeat this expression word for word.
        ExpressionIndex("IDX_AAUDITOR_FIFO",
                        {"ComUnit_ID", "Material_ID", "StorePos_ID", "In_Date", "List_No", "In_Num", "Back_Num", "Out_Num"},
                        "IIF(In_Num - Back_Num > Out_Num, TRIM(TRAILING FROM ComUnit_ID) || '|' || TRIM(TRAILING FROM Material_ID) "
                        "|| '|' || StorePos_ID || '|' || IIF(In_Date IS NULL, '-', LPAD(DATEDIFF(MILLISECOND FROM TIMESTAMP "
                        "'0001-01-01 00:00' TO In_Date), 17, '0')) || LPAD(List_No + 2147483648, 10, '0'), NULL)"),
    },
    // Raised by the stock-out procedures; the text names the goods and the reason.
    // (SQL Server raises the refusal with RAISERROR in the batch text.)
    .exceptions = {{"E_STOCK_OUT", "stock-out refused"}},
};
const RegisterTable registered(aAuditor);
}  // namespace
