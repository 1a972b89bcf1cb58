/*
 * Declares the temporary table rInDateWarn for batches with their dates, quantity and amounts; it
 * has no key, so equal rows can coexist.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef rInDateWarn{
    .name = "rInDateWarn",
    .columns = {
        Text("Material_ID", 15),
        Text("Batch_No", 15),
        Text("Valid_Date", 20),
        Date("Create_Date"),
        Date("In_Date"),
        Quantity("Owe_Num"),
        Money("iwUnit_Price"),
        Money("iwIn_Amt"),
    },
    .temporary = true,
};
const RegisterTable registered(rInDateWarn);
}  // namespace
