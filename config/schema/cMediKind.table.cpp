// Medicine kinds; goods keep the name.
#include "core/table_def.h"

using namespace schema;

namespace {
// Codes 1 to 23 are seeds, numbered without gaps. The definition is tied to SchemaGroup::Clinic,
// where cMateKind and cReagentType set medicalSeedsOnly instead; the group applies to the table
// itself and not just to its seeds. SeriesFiles does not list the table, so conversion files leave
// it out.
const TableDef cMediKind{
    .name = "cMediKind",
    .columns = {
        Int("MediKind_ID").notNull(),
        Text("MediKind_Name", 20),
    },
    .key = {"PK_cMediKind_1", {"MediKind_ID"}},
    .rows = {
        SeedRows({"MediKind_ID", "MediKind_Name"}, {
            {1, "感冒药"},
            {2, "补钙"},
            {3, "补气血"},
            {4, "补肾类"},
            {5, "肠胃"},
            {6, "肝胆类"},
            {7, "安神类"},
            {8, "含片"},
            {9, "减肥"},
            {10, "解热止痛"},
            {11, "镇痛"},
            {12, "儿童补钙"},
            {13, "儿童感冒"},
            {14, "儿童抗生素"},
            {15, "儿童止咳化痰"},
            {16, "儿童消食"},
            {17, "抗过敏"},
            {18, "抗病毒"},
            {19, "抗生素"},
            {20, "驱虫药"},
            {21, "糖尿病"},
            {22, "心血管"},
            {23, "性用品"},
        }),
    },
    .group = SchemaGroup::Clinic,
};
const RegisterTable registered(cMediKind);
}  // namespace
