/*
 * Declares the temporary, keyless table rPeriodWarn: goods batches with validity, creation date
 * and a quantity, without warehouse or unit.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef rPeriodWarn{
    .name = "rPeriodWarn",
    .columns = {
        Text("Material_ID", 15),
        Text("Batch_No", 15),
        Text("Valid_Date", 20),
        Date("Create_Date"),
        Quantity("Owe_Num"),
    },
    .temporary = true,
};
const RegisterTable registered(rPeriodWarn);
}  // namespace
