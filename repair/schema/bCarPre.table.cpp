/*
 * Describes the table bCarPre, the vehicle orders of a unit keyed by unit and order number, and
 * registers it in the repair schema group during static initialisation, so nothing here has to be
 * called. The two key columns are the ones marked not null; a row may leave the others empty.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef bCarPre{
    .name = "bCarPre",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Text("CarPre_No", 15).notNull(),
        Date("CarPre_Date"),
        Text("Buy_Name", 80),
        Money("PrePay_Amt"),
        Quantity("Pre_Num"),
        Money("UnitPrice"),
        Text("Car_Type", 20),
        Text("Car_Status", 10),
        Text("Plate_Name", 20),
        Money("Plate_Fee"),
        Money("All_Amt"),
        Text("Tel", 20),
        Text("IDNo", 18),
        Date("Pick_Date"),
        Text("Addr", 100),
        Text("Content", 100),
        Text("Statement", 200),
        Text("BuySign_Name", 80),
        Date("BuySign_Date"),
        Text("Com_Name", 80),
        Date("ComSign_Date"),
        Text("Input_Man", 20),
        Date("Input_Date"),
    },
    .key = {"PK_bCarPre_1", {"ComUnit_ID", "CarPre_No"}},
    .group = SchemaGroup::Repair,
};
const RegisterTable registered(bCarPre);
}  // namespace
