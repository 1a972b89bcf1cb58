/*
 * Defines and registers a temporary table of amounts per Get_ComName, with no key and no required
 * column.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef r_ShouldGet{
    .name = "r_ShouldGet",
    .columns = {
        Text("Get_ComName", 80),
        Money("sShouldGet_Amt"),
        Money("sGet_Amt"),
        Money("sSurplusGet_Amt"),
        Text("Get_ComID", 12),
        Double("gClient_Prize"),
    },
    .temporary = true,
};
const RegisterTable registered(r_ShouldGet);
}  // namespace
