/*
 * Describes and registers bCarSubFix, whose rows RowNo tells apart within one Fix_ID of a unit, so
 * the same goods code may stand in several rows of an order.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef bCarSubFix{
    .name = "bCarSubFix",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("Fix_ID").notNull(),
        Int("RowNo").notNull(),
        Text("Material_ID", 15),
        Text("Work_Item", 100),
        Text("Fix_Man", 20),
        Text("Remark", 100),
        Char("IsConSign", 1),
        Money("Work_Fee"),
        Text("KeepFix_Period", 60),
    },
    .key = {"PK_bCarSubFix_1", {"ComUnit_ID", "Fix_ID", "RowNo"}},
    .group = SchemaGroup::Repair,
};
const RegisterTable registered(bCarSubFix);
}  // namespace
