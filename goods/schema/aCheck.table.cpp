#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aCheck{
    .name = "aCheck",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Text("Chk_No", 15),
        Date("Chk_Date"),
        Int("StorePos_ID"),
        Text("Chk_Man", 20),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Text("Remark", 200),
        Int("Row_No"),
        Text("Material_ID", 15),
        Quantity("Remain_Num"),
        Quantity("Chk_Num"),
        Text("Row_Remark", 100),
        Text("Batch_No", 15),
        Text("Valid_Date", 20),
    },
    .key = {"PK_aCheck_1", {"ComUnit_ID", "List_No"}},
    .indexes = {
        // The next number follows the first row of this index.
        Index("IDX_ACHECK_NO", {"ComUnit_ID", "Chk_No"}).descending(),
        // So does the unit's next row key: without it every row saved sorts the unit's rows.
        Index("IDX_ACHECK_LIST", {"ComUnit_ID", "List_No"}).descending(),
    },
    .exceptions = {{"E_ACHECK", "stock check refused"}},
};
const RegisterTable registered(aCheck);
}  // namespace
