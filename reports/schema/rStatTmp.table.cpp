/*
 * Defines and registers a temporary table of nine amounts a row, indexed by Item_ID. It has no key
 * and no required column, so rows may repeat an item.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef rStatTmp{
    .name = "rStatTmp",
    .columns = {
        Text("ComUnit_ID", 15),
        Int("List_No"),
        Text("Item_ID", 15),
        Money("Amt_1"),
        Money("Amt_2"),
        Money("Amt_3"),
        Money("Amt_4"),
        Money("Amt_5"),
        Money("Amt_6"),
        Money("Amt_7"),
        Money("Amt_8"),
        Money("Amt_9"),
    },
    .indexes = {
        Index("IDX_RSTATTMP1", {"Item_ID"}),
    },
    .temporary = true,
};
const RegisterTable registered(rStatTmp);
}  // namespace
