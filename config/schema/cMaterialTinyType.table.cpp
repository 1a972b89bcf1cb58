// Goods small classes; without the four-level directory MidType_ID is "-". No primary key:
// the identity depends on the directory setting.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef cMaterialTinyType{
    .name = "cMaterialTinyType",
    .columns = {
        Text("MaterialBigType_ID", 4).notNull(),
        Text("MidType_ID", 4).byDefault("'-'"),
        Text("MaterialTinyType_ID", 5).notNull(),
        Text("MaterialTinyType_Name", 60),
        Char("No_Agio", 1),
    },
    // The goods views look a small class up by its three codes for every row they show.
    .indexes = {Index("IDX_CMATERIALTINYTYPE", {"MaterialBigType_ID", "MidType_ID", "MaterialTinyType_ID"})},
    .rows = {
        SystemRows({"MaterialBigType_ID", "MidType_ID", "MaterialTinyType_ID", "MaterialTinyType_Name"}, {"MaterialBigType_ID", "MidType_ID", "MaterialTinyType_ID"}, {
            {"FW", "-", "00", "处方费用"},
            {"FW", "-", "01", "专业服务"},
            {"50", "-", "01", "简明小类"},
        }),
    },
};
const RegisterTable registered(cMaterialTinyType);
}  // namespace
