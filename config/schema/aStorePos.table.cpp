// Warehouses, numbered per company unit. Warehouse 1 主仓库 is made when a unit has none,
// -1 服务仓库 (service items) by the sales-out document.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aStorePos{
    .name = "aStorePos",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("StorePos_ID").notNull(),
        Text("StorePos_Name", 40),
        Text("StorePos_Abbr", 10),
    },
    .key = {"PK_aStorePos_1", {"ComUnit_ID", "StorePos_ID"}},
};
const RegisterTable registered(aStorePos);
}  // namespace
