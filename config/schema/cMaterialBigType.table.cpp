// Goods big classes. "FW" holds the service items, "50" the goods created from typed names
// in the concise model. No_Agio "Y": goods of the class are not discounted.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef cMaterialBigType{
    .name = "cMaterialBigType",
    .columns = {
        Text("MaterialBigType_ID", 4).notNull(),
        Text("MaterialBigType_Name", 60),
        Char("No_Agio", 1),
    },
    .key = {"PK_cMaterialBigType_1", {"MaterialBigType_ID"}},
    .rows = {
        SystemRows({"MaterialBigType_ID", "MaterialBigType_Name"}, {"MaterialBigType_ID"}, {
            {"FW", "服务"},
            {"50", "简明大类"},
        }),
    },
};
const RegisterTable registered(cMaterialBigType);
}  // namespace
