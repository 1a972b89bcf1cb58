// Dosage forms.
#include "core/table_def.h"

using namespace schema;

namespace {
// Similar names are separate entries with their own codes, such as 膏 (7) and 膏剂 (8) or 胶囊 (9) and
// 胶囊剂 (10), so a lookup by name has to be exact. The table is exported only for series "1", "3"
// and "5", but the import accepts it on any installation, because RunSqlLinesFile builds its list
// from series "1" and "4".
const TableDef cReagentType{
    .name = "cReagentType",
    .columns = {
        Int("ReagentType_ID").notNull(),
        Text("ReagentType_Name", 20),
    },
    .key = {"PK_cReagentType_1", {"ReagentType_ID"}},
    .rows = {
        SeedRows({"ReagentType_ID", "ReagentType_Name"}, {
            {1, "搽剂"},
            {2, "冲剂"},
            {3, "滴鼻剂"},
            {4, "滴眼剂"},
            {5, "酊剂"},
            {6, "粉针剂"},
            {7, "膏"},
            {8, "膏剂"},
            {9, "胶囊"},
            {10, "胶囊剂"},
            {11, "胶丸剂"},
            {12, "颗粒剂"},
            {13, "口服剂"},
            {14, "口服液"},
            {15, "麻醉剂"},
            {16, "蜜丸"},
            {17, "凝胶剂"},
            {18, "片剂"},
            {19, "溶液剂"},
            {20, "散剂"},
            {21, "栓剂"},
            {22, "水丸"},
            {23, "贴剂"},
            {24, "外用"},
            {25, "丸剂"},
            {26, "针剂"},
            {27, "注射剂"},
            {28, "注射液"},
        }),
    },
    .medicalSeedsOnly = true,
};
const RegisterTable registered(cReagentType);
}  // namespace
