// Stock-in bill types (read only). 7 is the zero batch the stock allocation creates, 8 the stock-check levelling.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef ciBillType{
    .name = "ciBillType",
    .columns = {
        Int("iBillType_ID").notNull(),
        Text("iBillType_Name", 20),
    },
    .key = {"PK_ciBillType_1", {"iBillType_ID"}},
    .rows = {
        FixedRows({"iBillType_ID", "iBillType_Name"}, {"iBillType_ID"}, {
            {1, "入库单"},
            {2, "采购退货单"},
            {3, "调拨入库单"},
            {4, "配货入库单"},
            {5, "订货单入库"},
            {6, "回执单入库"},
            {7, "系统生成"},
            {8, "盘点自动找平"},
        }),
    },
};
const RegisterTable registered(ciBillType);
}  // namespace
