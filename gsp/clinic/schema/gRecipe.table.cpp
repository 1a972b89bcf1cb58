/*
 * Defines the prescription registration table, where a row holds the patient, the diagnosis, the
 * people involved and the prescription's content as one text.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
// List_No identifies a row within its unit; Recipe_No may repeat or be null and has no index of
// its own. Sick_Age is a whole number, unlike the text Age in gRecHis.
const TableDef gRecipe{
    .name = "gRecipe",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Text("Recipe_No", 15),
        Date("Recipe_Date"),
        Text("OutBase_No", 15),
        Date("PerOut_Date"),
        Text("Recipe_Sour", 100),
        Text("Fee_Type", 20),
        Text("Sick_Name", 20),
        Char("Sick_Sex", 2),
        Int("Sick_Age"),
        Text("Sick_Addr", 100),
        Text("Sick_Tel", 50),
        Text("Ill_Content", 800),
        Text("Diag_Rlt", 100),
        Text("Sensi_His", 60),
        Text("Dr_Man", 20),
        Text("Audit_Man", 20),
        Text("Audit_Rlt", 60),
        Text("Create_Man", 20),
        Text("Check_Man", 20),
        Text("Send_Man", 20),
        Text("Recipe_Content", 8000),
        Text("Remark", 200),
    },
    .key = {"PK_gRecipe_1", {"ComUnit_ID", "List_No"}},
    .indexes = {
        // A registration is found by its unit and number, the latest first.
        Index("IDX_GRECIPE_KEY", {"ComUnit_ID", "List_No"}).descending(),
    },
    .group = SchemaGroup::Clinic,
};
const RegisterTable registered(gRecipe);
}  // namespace
