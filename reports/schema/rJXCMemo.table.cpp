/*
 * Defines the temporary table rJXCMemo and registers it at program start.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
// ListNo is generated and is the whole key, so several rows may share a day and goods code.
const TableDef rJXCMemo{
    .name = "rJXCMemo",
    .columns = {
        Int("ListNo").generated(),
        Date("Biz_Date"),
        Text("Material_ID", 15),
        Int("BillType_ID"),
        Text("BillType_Name", 20),
        Quantity("Biz_Num"),
        Money("Biz_Amt"),
        Quantity("Ku_Num"),
        Money("Ku_Amt"),
    },
    .key = {"PK_rJXCMemo_1", {"ListNo"}},
    .temporary = true,
};
const RegisterTable registered(rJXCMemo);
}  // namespace
