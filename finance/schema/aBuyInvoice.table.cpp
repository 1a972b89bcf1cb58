/*
 * Defines the aBuyInvoice table and registers it during static initialization. No part of its
 * four-column key identifies a row alone: one List_No can have many rows, told apart by RowNo and
 * InWare_No.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aBuyInvoice{
    .name = "aBuyInvoice",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Int("RowNo").notNull(),
        Text("InWare_No", 15).notNull(),
        Text("Material_ID", 15),
        Date("InVoice_Date"),
        Quantity("InVoice_Num"),
        Text("Remark", 100),
        Text("InVoice_Man", 20),
        Text("Sale_InVoiceNo", 30),
        Text("Back_AmtDates", 100),
        Text("InVoice_Type", 20),
    },
    .key = {"PK_aBuyInvoice_1", {"ComUnit_ID", "List_No", "RowNo", "InWare_No"}},
};
const RegisterTable registered(aBuyInvoice);
}  // namespace
