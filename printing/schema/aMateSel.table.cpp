#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aMateSel{
    .name = "aMateSel",
    .columns = {
        Char("SelType_ID", 2),
        Int("RowNo"),
        Text("Material_ID", 15),
    },
};
const RegisterTable registered(aMateSel);
}  // namespace
