/*
 * Describes the aClientVisit table as a constant and registers it while the program starts.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
// List_No is unique within one ComUnit_ID, so two units may both hold number 1.
const TableDef aClientVisit{
    .name = "aClientVisit",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("List_No").notNull(),
        Text("Client_ID", 12),
        Text("Visit_Mode", 20),
        Date("DriveCard_Date"),
        Date("YearChk_Date"),
        Date("RoadFee_Date"),
        Date("SecondFix_Date"),
        Date("Insure_Date"),
        Date("Maintain_Date"),
        Text("Client_Satis", 30),
        Text("Visit_Man", 20),
        Text("Matter_Advice", 1000),
        Date("ReVisit_Date"),
        Char("Is_ReVisit", 2),
        Text("Remark", 200),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Date("Visit_Date"),
    },
    .key = {"PK_aClientVisit_1", {"ComUnit_ID", "List_No"}},
};
// Must follow the definition, since objects in one source file are built from top to bottom.
const RegisterTable registered(aClientVisit);
}  // namespace
