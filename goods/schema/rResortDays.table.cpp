/*
 * Declares the temporary, keyless table rResortDays: batch stock per unit, warehouse and supplier
 * with a number of days, plus a row number and a stock-in number in the RD columns.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef rResortDays{
    .name = "rResortDays",
    .columns = {
        Text("ComUnit_ID", 15),
        Text("Material_ID", 15),
        Int("StorePos_ID"),
        Text("SupplierCom_ID", 12),
        Text("Batch_No", 15),
        Text("Valid_Date", 20),
        Date("Create_Date"),
        Date("In_Date"),
        Quantity("Remain_Num"),
        Int("Resort_Days"),
        Int("RDList_No"),
        Text("RDInWare_No", 15),
    },
    .temporary = true,
};
const RegisterTable registered(rResortDays);
}  // namespace
