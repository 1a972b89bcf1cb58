/*
 * Defines the template table by joining its own four columns to the history text columns it shares
 * with gRecHis.
 */
#include "gsp/clinic/schema/history_columns.h"

using namespace schema;

namespace {
// The unique index backs up the duplicate count in SaveTemplate when two saves overlap.
const TableDef gRecModal{
    .name = "gRecModal",
    .columns = QList<ColumnDef>{
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Text("Obj_Type", 20),
        Text("Modal_Name", 30),
    } + HistoryTextColumns(),
    .key = {"PK_gRecModal_1", {"ComUnit_ID", "List_No"}},
    .indexes = {
        // A department holds a template name once in a unit.
        UniqueIndex("UQ_GRECMODAL_NAME", {"ComUnit_ID", "Obj_Type", "Modal_Name"}),
    },
    .group = SchemaGroup::Clinic,
};
const RegisterTable registered(gRecModal);
}  // namespace
