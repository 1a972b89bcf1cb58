#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aMateFlow{
    .name = "aMateFlow",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Date("Flow_Date"),
        Text("Client_ID", 12),
        Text("Material_ID", 15),
        Text("Flow_Dest", 70),
        Text("NumOfDate", 100),
        Quantity("Flow_Num"),
        Money("Flow_Fee"),
        Text("Duty_Man", 20),
        Char("Flow_Status", 1),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Text("Remark", 200),
    },
    .key = {"PK_aMateFlow_1", {"ComUnit_ID", "List_No"}},
    .indexes = {
        // A month is read, replaced and deleted whole.
        Index("IDX_AMATEFLOW_MONTH", {"ComUnit_ID", "Flow_Date"}),
        // 更新状态 asks for a later row of each goods item and person.
        Index("IDX_AMATEFLOW_DUTY", {"ComUnit_ID", "Material_ID", "Duty_Man", "Flow_Date"}),
    },
};
const RegisterTable registered(aMateFlow);
}  // namespace
