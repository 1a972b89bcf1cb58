// Out rows: one row per document line and per stock batch the line drew on.
#include "sales/schema/out_memo_columns.h"

using namespace schema;

namespace {
const TableDef aOutMemo{
    .name = "aOutMemo",
    .columns = QList<ColumnDef>{
        Text("ComUnit_ID", 15).notNull(),
        Text("OutBase_No", 15).notNull(),
        Int("Order_ID").notNull(),
        Int("RowNo"),
        Int("outList_No"),
        Text("OutInWare_No", 15),
        Date("In_Date"),
        Int("iBillType_ID"),
        Money("Unit_Price"),
        Text("Batch_No", 15),
        Text("Valid_Date", 20),
        Date("Create_Date"),
        Text("Face_Quali", 20),
        Text("Supplier_Com", 12),
        Text("Material_ID", 15),
        Quantity("PerOut_Num"),
        Date("PerOut_Date"),
        Money("Out_UnitPrice"),
        Money("Retail_Price"),
        Double("Out_Agio"),
        Double("Out_Tax"),
        Text("OBat_No", 15),
        Double("Protect_Month"),
        Money("Score_Amt"),
        Text("Row_Remark", 100),
        Money("CardFee"),
        Money("InvoiceFee"),
        Char("InvoiceState", 1),
        Text("Invoice_No", 30),
        Text("OutRemark", 200),
        Char("ClientType_ID", 5),
        Text("Client_ID2", 12),
        Text("Input_Man", 20),
        Text("Out_Name", 20),
        Int("OStorePos_ID"),
        Date("Input_Date"),
        Int("Input_Time"),
        Date("Input_DateTime"),
        Int("AmtMode_ID"),
        Int("oBillType_ID"),
        Int("oBizType_ID"),
        Int("TrafficMode_ID"),
        Char("Traffic_ToAmt", 1),
        Text("Chk_Man", 20),
        Text("Keep_Man", 20),
        Text("Acc_Man", 20),
        Text("Check_Man", 20),
        Text("Co_Seller", 10),
        Char("Audit_State", 1),
        Text("Audit_Man", 20),
        Date("Audit_Date"),
        Char("CurState", 1),
        Text("Car_Type", 20),
        Text("Car_No", 15),
        Double("Car_KM"),
        Text("Fix_No", 15),
        Text("Work_Man", 20),
        Date("Settle_Date"),
        Text("DrawMate_Man", 20),
        Text("Price_No", 15),
        Text("Pact_No", 15),
        Text("Hold_No", 15),
        Text("Head_No", 15),
        Text("RecMedi_No", 12),
        Char("AutoAgio_State", 1),
        Char("IS_InVoice", 1),
        Text("MediFlow_Code", 40),
        Text("Receive_Man", 20),
        Int("Get_Days"),
    } + OutMemoClientSnapshotColumns() + OutMemoTotalColumns() + QList<ColumnDef>{
        Char("IsCashPrize", 1),
        Money("TrafficFee"),
        // Every save of a reopened document moves it on by one: a save over an older version
        // than the one stored is another station's lost update and is refused.
        Int("Doc_Version"),
    },
    .key = {"PK_aOutMemo_1", {"ComUnit_ID", "Order_ID", "OutBase_No"}},
    .indexes = {
        // Order_ID is the unit's row key, taken from the key counter above the first row of this
        // index; a key taken twice fails the save instead of being shared.
        UniqueIndex("UQ_AOUTMEMO_ORDER", {"ComUnit_ID", "Order_ID"}).descending(),
        // The next out-document number follows the first row of this index, and a document's
        // next row position the first row of its own part.
        Index("IDX_AOUTMEMO_NO", {"ComUnit_ID", "OutBase_No", "RowNo"}).descending(),
        // One position per row of a document.
        UniqueIndex("UQ_AOUTMEMO_ROW", {"ComUnit_ID", "OutBase_No", "RowNo"}),
        // Out rows of a batch: the audit pass and the stock repair look them up.
        Index("IDX_AOUTMEMO_BATCH", {"ComUnit_ID", "outList_No", "OutInWare_No"}),
        Index("IDX_AOUTMEMO_GOODS", {"Material_ID", "PerOut_Date"}),
        // A warehouse or payment mode is asked whether any row still uses it before it goes.
        Index("IDX_AOUTMEMO_STORE", {"ComUnit_ID", "OStorePos_ID"}),
        Index("IDX_AOUTMEMO_AMTMODE", {"AmtMode_ID"}),
        // A client's unpaid documents, listed when his money comes in.
        Index("IDX_AOUTMEMO_CLIENT", {"ComUnit_ID", "Client_ID2"}),
        // The documents' first rows (which carry the amounts) of a period: the receivables
        // query reaches a year's documents without reading their other rows.
        Index("IDX_AOUTMEMO_HEADDATE", {"ComUnit_ID", "RowNo", "PerOut_Date"}),
        // A unit's rows of a period: the sales reports over a month or a day read only those.
        Index("IDX_AOUTMEMO_DATE", {"ComUnit_ID", "PerOut_Date"}),
        // The rows of a repair order (settling, the order's car and client written to its rows).
        // Most sales rows have none: their entries are the one NULL key of the unit.
        Index("IDX_AOUTMEMO_FIXNO", {"ComUnit_ID", "Fix_No"}),
        // A client's points on the receipt: only first rows that carry points, however many
        // sales the client (the walk-in client above all) has behind it.
        ExpressionIndex("IDX_AOUTMEMO_SCORE", {"Client_ID2", "RowNo", "Balance_Integral"},
                        "IIF(RowNo = 1 AND Balance_Integral <> 0, Client_ID2, NULL)"),
    },
};
const RegisterTable registered(aOutMemo);
}  // namespace
