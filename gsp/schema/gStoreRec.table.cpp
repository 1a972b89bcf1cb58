/*
 * Defines the gStoreRec table in the Clinic group and registers it, keyed by ComUnit_ID and
 * ListNo. The M_, MDoed_, A_ and ADoed_ columns hold Temprt and Humid as Double, while the Need_
 * pair is Text and can hold wording instead of a number.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef gStoreRec{
    .name = "gStoreRec",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("ListNo").notNull(),
        Date("Mark_Date"),
        Int("StorePos_ID"),
        Text("Need_Temprt", 30),
        Text("Need_Humid", 30),
        Date("MRec_Time"),
        Text("MDo_Measure", 100),
        Date("ARec_Time"),
        Text("ADo_Measure", 100),
        Text("Remark", 200),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Double("M_Temprt"),
        Double("M_Humid"),
        Double("MDoed_Temprt"),
        Double("MDoed_Humid"),
        Double("A_Temprt"),
        Double("A_Humid"),
        Double("ADoed_Temprt"),
        Double("ADoed_Humid"),
    },
    .key = {"PK_gStoreRec_1", {"ComUnit_ID", "ListNo"}},
    .group = SchemaGroup::Clinic,
};
const RegisterTable registered(gStoreRec);
}  // namespace
