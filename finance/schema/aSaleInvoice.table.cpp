/*
 * Defines the aSaleInvoice table and registers it during static initialization. One Order_ID can
 * have many rows, so the key adds RowNo and OutBase_No; the goods, date and quantity may be null.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aSaleInvoice{
    .name = "aSaleInvoice",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("Order_ID").notNull(),
        Int("RowNo").notNull(),
        Text("OutBase_No", 15).notNull(),
        Text("Material_ID", 15),
        Date("InVoice_Date"),
        Quantity("InVoice_Num"),
        Text("Remark", 100),
        Text("InVoice_Man", 20),
        Text("Sale_InVoiceNo", 30),
        Text("Back_AmtDates", 100),
        Text("InVoice_Type", 20),
    },
    .key = {"PK_aSaleInvoice_1", {"ComUnit_ID", "Order_ID", "RowNo", "OutBase_No"}},
};
const RegisterTable registered(aSaleInvoice);
}  // namespace
