/*
 * Describes and registers bSettle, whose key allows many rows for one Settle_No of a unit, told
 * apart by RowNo. Client, car and settlement amount columns stand in the same rows as goods,
 * quantity and price, so a settlement of several rows has room for them on each.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
// Material_ID is indexed but not unique: one settlement may hold the same goods in several rows,
// so lists by goods have to sum them.
const TableDef bSettle{
    .name = "bSettle",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Text("Settle_No", 15).notNull(),
        Int("RowNo").notNull(),
        Text("Material_ID", 15),
        Quantity("Settle_Num"),
        Money("UnitPrice"),
        Text("Row_Remark", 100),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Money("Work_Price"),
        Int("Order_ID"),
        Money("Retail_Price"),
        Double("Out_Agio"),
        Double("Work_Time"),
        Text("Fix_Man", 20),
        Double("Fix_Per"),
        Text("Client_ID", 12),
        Int("StorePos_ID"),
        Text("Settle_SignMan", 20),
        Text("Settle_Remark", 300),
        Text("OutFac_ChkMan", 20),
        Text("Settle_CashMan", 20),
        Text("Fix_No", 15),
        Text("Car_Type", 20),
        Text("Car_No", 15),
        Double("Car_KM"),
        Text("Work_Man", 20),
        Date("Settle_Date"),
        Int("AmtMode_ID"),
        Money("OShould_Amt"),
        Money("OReal_Amt"),
        Text("Client_Name", 80),
        Text("Leaguer_Card", 20),
        Text("ClientType_Name", 20),
    },
    .key = {"PK_bSettle_1", {"ComUnit_ID", "Settle_No", "RowNo"}},
    .indexes = {
        Index("IDX_BSETTLE1", {"Material_ID"}),
    },
    .group = SchemaGroup::Repair,
};
const RegisterTable registered(bSettle);
}  // namespace
