#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef gRecModal{
    .name = "gRecModal",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Text("Obj_Type", 20),
        Text("Modal_Name", 30),
        Text("Main_Info", 200),
        Text("Now_His", 200),
        Text("Old_His", 200),
        Text("Drug_His", 200),
        Text("Person_His", 200),
        Text("Wed_His", 200),
        Text("Month_His", 200),
        Text("Family_His", 200),
        Text("Body_Chk", 200),
        Text("Assis_Chk", 200),
        Text("Cure_View", 200),
    },
    .key = {"PK_gRecModal_1", {"ComUnit_ID", "List_No"}},
    .indexes = {
        // A department holds a template name once in a unit.
        UniqueIndex("UQ_GRECMODAL_NAME", {"ComUnit_ID", "Obj_Type", "Modal_Name"}),
    },
    .group = SchemaGroup::Clinic,
};
const RegisterTable registered(gRecModal);
}  // namespace
