/*
 * Defines the gEquipment table in the Clinic group and registers it during static initialisation.
 * The key pairs ComUnit_ID with ListNo, so two units may use the same ListNo, but one unit may not
 * repeat it.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef gEquipment{
    .name = "gEquipment",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("ListNo").notNull(),
        Text("Equipment_Name", 100),
        Text("Pattern", 30),
        Text("Factory_Name", 100),
        Date("Produce_Date"),
        Double("Purchase_Rice"),
        Date("Purchase_Date"),
        Date("Used_Date"),
        Text("Use_Place", 100),
        Text("Purpose", 100),
        Text("Duty_Man", 20),
        Text("Remark", 200),
        Text("Input_Man", 20),
        Date("Input_Date"),
    },
    .key = {"PK_gEquipment_1", {"ComUnit_ID", "ListNo"}},
    .group = SchemaGroup::Clinic,
};
const RegisterTable registered(gEquipment);
}  // namespace
