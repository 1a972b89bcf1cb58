/*
 * Defines the gMediCare table, one row for each line of a care document, and registers it. Care_No
 * is outside the primary key, so several rows of a unit can share it and form one document.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef gMediCare{
    .name = "gMediCare",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("ListNo").notNull(),
        Text("Care_No", 15),
        Date("Care_Date"),
        Int("RowNo"),
        Text("Material_ID", 15),
        Int("StorePos_ID"),
        Text("Batch_No", 15),
        Text("Valid_Date", 20),
        Quantity("Care_Num"),
        Text("Face_Quali", 20),
        Text("Other_Quali", 40),
        Text("Do_Desc", 20),
        Text("Care_Man", 20),
        Text("Check_Man", 20),
        Date("Input_Date"),
        Text("Row_Remark", 100),
        Text("Remark", 200),
    },
    .key = {"PK_gMediCare_1", {"ComUnit_ID", "ListNo"}},
    .indexes = {
        // The next number follows the first row of this index.
        Index("IDX_GMEDICARE_NO", {"ComUnit_ID", "Care_No"}).descending(),
    },
    .group = SchemaGroup::Clinic,
};
// Must stay below gMediCare: objects in one file are initialised in order of definition.
const RegisterTable registered(gMediCare);
}  // namespace
