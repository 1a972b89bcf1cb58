/*
 * Defines the gTrainRec table in the Clinic group and registers it during static initialisation.
 * ComUnit_ID and ListNo form the key, so the times and people may repeat freely between rows.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef gTrainRec{
    .name = "gTrainRec",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("ListNo").notNull(),
        Date("Begin_Time"),
        Date("End_Time"),
        Text("Teach_Man", 30),
        Text("Join_Man", 100),
        Text("Train_Content", 200),
        Text("Check_Result", 100),
        Text("Remark", 200),
        Text("Input_Man", 20),
        Date("Input_Date"),
    },
    .key = {"PK_gTrainRec_1", {"ComUnit_ID", "ListNo"}},
    .group = SchemaGroup::Clinic,
};
const RegisterTable registered(gTrainRec);
}  // namespace
