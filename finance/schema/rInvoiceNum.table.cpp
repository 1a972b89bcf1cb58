/*
 * Defines and registers a temporary table of quantities by salesperson, client and goods.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
// No key is declared and every column may be null, so the definition itself does not prevent
// duplicate rows.
const TableDef rInvoiceNum{
    .name = "rInvoiceNum",
    .columns = {
        Text("Co_Seller", 10),
        Text("Client_ID", 12),
        Text("Client_Name", 80),
        Text("Client_Property", 100),
        Text("Material_ID", 15),
        Text("Material_Name", 120),
        Text("Material_Pattern", 60),
        Quantity("PerOut_Num"),
        Quantity("InVoice_Num"),
        Quantity("InVoice_UnNum"),
        Quantity("InVoice_BackNum"),
    },
    .temporary = true,
};
const RegisterTable registered(rInvoiceNum);
}  // namespace
