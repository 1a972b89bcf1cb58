// Stock-out bill types (read only).
#include "core/table_def.h"

using namespace schema;

namespace {
// Stock-check levelling is code 6 here but 8 in ciBillType: the two tables number their types
// separately, so a code must be read together with its direction, in or out.
const TableDef coBillType{
    .name = "coBillType",
    .columns = {
        Int("oBillType_ID").notNull(),
        Text("oBillType_Name", 20),
    },
    .key = {"PK_coBillType_1", {"oBillType_ID"}},
    .rows = {
        FixedRows({"oBillType_ID", "oBillType_Name"}, {"oBillType_ID"}, {
            {1, "出库单"},
            {2, "库间调拨单"},
            {3, "报损单"},
            {4, "销售退货单"},
            {5, "分店配货单"},
            {6, "盘点自动找平"},
        }),
    },
};
const RegisterTable registered(coBillType);
}  // namespace
