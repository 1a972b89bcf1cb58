/*
 * Declares the temporary, keyless table rUnSalableWarn, which sets a batch's remaining quantity
 * beside its sold quantity and a percentage, per supplier and warehouse; it has no unit column.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef rUnSalableWarn{
    .name = "rUnSalableWarn",
    .columns = {
        Date("In_Date"),
        Text("SupplierCom_ID", 12),
        Text("Material_ID", 15),
        Text("Batch_No", 15),
        Text("Valid_Date", 20),
        Date("Create_Date"),
        Quantity("Remain_Num"),
        Quantity("Sale_Num"),
        Double("Sale_Percent"),
        Int("StorePos_ID"),
    },
    .temporary = true,
};
const RegisterTable registered(rUnSalableWarn);
}  // namespace
