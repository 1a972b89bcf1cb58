/*
 * Defines and registers a temporary table of quantity and amount, whose key allows one row per day
 * and goods code.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef rKCMemo{
    .name = "rKCMemo",
    .columns = {
        Date("Biz_Date").notNull(),
        Text("Material_ID", 15).notNull(),
        Quantity("Ku_Num"),
        Money("Ku_Amt"),
    },
    .key = {"PK_rKCMemo_1", {"Biz_Date", "Material_ID"}},
    .temporary = true,
};
const RegisterTable registered(rKCMemo);
}  // namespace
