// The header of a sales-out document being saved, for the length of its save: its out rows
// are written with these values from the start, and take their row keys and positions from
// here (a pool of keys taken from the counter in one step) instead of reading them row by row.
#include "sales/schema/out_memo_columns.h"

using namespace schema;

namespace {
const TableDef tOutMemoHead{
    .name = "tOutMemoHead",
    .columns = QList<ColumnDef>{
        Text("ComUnit_ID", 15).notNull(),
        Text("OutBase_No", 15).notNull(),
        // Row keys still to take in one step (the document's lines), the next free key of the
        // pool and its last one, and the document's next row position.
        Int("Row_Keys"),
        Int("Next_Order"),
        Int("Last_Order"),
        Int("Next_Row"),
        Text("Car_Type", 20),
        Text("Car_No", 15),
        Double("Car_KM"),
        Text("Fix_No", 15),
        Char("CurState", 1),
        Text("Price_No", 15),
        Text("Pact_No", 15),
        Text("Hold_No", 15),
        Date("Input_DateTime"),
        Int("AmtMode_ID"),
        Int("oBizType_ID"),
        Int("TrafficMode_ID"),
        Text("Chk_Man", 20),
        Text("Keep_Man", 20),
        Text("Acc_Man", 20),
        Text("Check_Man", 20),
        Int("oBillType_ID"),
        Text("Co_Seller", 10),
        Text("Audit_Man", 20),
        Date("Audit_Date"),
        Char("AutoAgio_State", 1),
        Char("IS_InVoice", 1),
        Text("DrawMate_Man", 20),
        Text("MediFlow_Code", 40),
        Text("Receive_Man", 20),
        Int("Get_Days"),
        Char("Traffic_ToAmt", 1),
    } + OutMemoClientSnapshotColumns() + OutMemoTotalColumns(),
    .key = {"PK_tOutMemoHead", {"ComUnit_ID", "OutBase_No"}},
    .temporary = true,
};
const RegisterTable registered(tOutMemoHead);
}  // namespace
