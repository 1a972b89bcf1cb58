/*
 * Defines gPreBook, keyed by unit, year, week, doctor and row number, so one doctor can have
 * several rows in a week.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef gPreBook{
    .name = "gPreBook",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Char("Pre_Year", 4).notNull(),
        Text("Pre_Week", 2).notNull(),
        Text("Pre_Doctor", 20).notNull(),
        Int("RowNo").notNull(),
        Date("Begin_Date"),
        Date("End_Date"),
        Text("Remark", 200),
        Text("W1", 200),
        Text("W2", 200),
        Text("W3", 200),
        Text("W4", 200),
        Text("W5", 200),
        Text("W6", 200),
        Text("W7", 200),
    },
    .key = {"PK_gPreBook_1", {"ComUnit_ID", "Pre_Year", "Pre_Week", "Pre_Doctor", "RowNo"}},
    .group = SchemaGroup::Clinic,
};
// Its constructor runs at static initialisation, after gPreBook above because objects in one file
// are initialised in order.
const RegisterTable registered(gPreBook);
}  // namespace
