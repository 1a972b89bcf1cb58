// User-defined goods kinds; goods keep the name.
#include "core/table_def.h"

using namespace schema;

namespace {
// The five seeds are bound neither to medicalSeedsOnly nor to a group, unlike those of cMateKind
// and cMediKind. SeriesFiles does not list the table, so conversion files leave it out.
const TableDef cSelfDefKind{
    .name = "cSelfDefKind",
    .columns = {
        Int("SelfDefKind_ID").notNull(),
        Text("SelfDefKind_Name", 20),
    },
    .key = {"PK_cSelfDefKind_1", {"SelfDefKind_ID"}},
    .rows = {
        SeedRows({"SelfDefKind_ID", "SelfDefKind_Name"}, {
            {1, "促销商品"},
            {2, "重点商品"},
            {3, "政策商品"},
            {4, "高利润商品"},
            {5, "重点养护商品"},
        }),
    },
};
const RegisterTable registered(cSelfDefKind);
}  // namespace
