#include "core/table_def.h"

using namespace schema;

namespace {
// The price-label list: each operator of each unit keeps a list of their own.
const TableDef aMateSel{
    .name = "aMateSel",
    .columns = {
        Char("SelType_ID", 2),
        Int("RowNo"),
        Text("Material_ID", 15),
        Text("ComUnit_ID", 15),
        Text("Operator_ID", 20),
    },
    .indexes = {Index("IX_aMateSel_Owner", {"SelType_ID", "ComUnit_ID", "Operator_ID", "RowNo"})},
};
const RegisterTable registered(aMateSel);
}  // namespace
