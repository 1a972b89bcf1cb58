/*
 * Defines and registers a temporary table that holds twelve figures side by side for a goods code.
 * The figures may be null, and no key stops a code from repeating.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef rKCMonth{
    .name = "rKCMonth",
    .columns = {
        Text("Material_ID", 15).notNull(),
        Double("Ku_Num1"),
        Double("Ku_Num2"),
        Double("Ku_Num3"),
        Double("Ku_Num4"),
        Double("Ku_Num5"),
        Double("Ku_Num6"),
        Double("Ku_Num7"),
        Double("Ku_Num8"),
        Double("Ku_Num9"),
        Double("Ku_Num10"),
        Double("Ku_Num11"),
        Double("Ku_Num12"),
    },
    .temporary = true,
};
const RegisterTable registered(rKCMonth);
}  // namespace
