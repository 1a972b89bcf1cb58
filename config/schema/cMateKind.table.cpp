// Goods kinds; goods keep the name.
#include "core/table_def.h"

using namespace schema;

namespace {
// medicalSeedsOnly stands on the definition, not on single rows, so it concerns all eleven seeds.
// It has to come after .rows, because designated initialisers must follow the member order of
// TableDef. SeriesFiles does not list this table.
const TableDef cMateKind{
    .name = "cMateKind",
    .columns = {
        Int("MateKind_ID").notNull(),
        Text("MateKind_Name", 20),
    },
    .key = {"PK_cMateKind_1", {"MateKind_ID"}},
    .rows = {
        SeedRows({"MateKind_ID", "MateKind_Name"}, {
            {1, "OTC内"},
            {2, "OTC外"},
            {3, "双轨内"},
            {4, "双轨外"},
            {5, "处方内"},
            {6, "处方外"},
            {7, "中药材"},
            {8, "中药饮片"},
            {9, "原料药"},
            {10, "医疗器械"},
            {11, "生物制品"},
        }),
    },
    .medicalSeedsOnly = true,
};
const RegisterTable registered(cMateKind);
}  // namespace
