/*
 * Defines and registers a temporary table of three figures beside a goods code, with no key
 * against repeated codes.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef rKCHis{
    .name = "rKCHis",
    .columns = {
        Text("Material_ID", 15).notNull(),
        Double("Ku_Num1"),
        Double("Ku_Num2"),
        Double("Ku_Num3"),
    },
    .temporary = true,
};
const RegisterTable registered(rKCHis);
}  // namespace
