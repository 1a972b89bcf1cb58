/*
 * Defines the gNotQuaMedi table in the Clinic group and registers it during static initialisation.
 * ComUnit_ID and ListNo together identify a row; Material_ID is not in the key, so one item can
 * have many rows.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef gNotQuaMedi{
    .name = "gNotQuaMedi",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("ListNo").notNull(),
        Text("Material_ID", 15),
        Date("Create_Date"),
        Date("Chk_Date"),
        Text("Chk_Man", 20),
        Quantity("Material_Num"),
        Text("NotQua_Reason", 200),
        Text("Done_Mode", 200),
        Text("Done_Instance", 200),
        Text("Remark", 200),
        Text("Input_Man", 20),
        Date("Input_Date"),
    },
    .key = {"PK_gNotQuaMedi_1", {"ComUnit_ID", "ListNo"}},
    .group = SchemaGroup::Clinic,
};
const RegisterTable registered(gNotQuaMedi);
}  // namespace
