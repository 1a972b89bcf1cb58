#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef rSalePrize{
    .name = "rSalePrize",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("ListNo").notNull(),
        Text("C_Seller", 10),
        Date("PerOut_Date"),
        Date("sGet_Date"),
        Text("Client_ID", 12),
        Text("Material_ID", 15),
        Quantity("PerOut_Num"),
        Money("Out_UnitPrice"),
        Money("Tax_Amt"),
        Money("Cost_Amt"),
        Money("DeDuct_Amt"),
        Money("Award_Amt"),
        Money("Forfeit_Amt"),
        Money("Real_Amt"),
        Money("Back_Amt"),
        Money("Pay_Amt"),
        Text("Seller_Sign", 10),
        Text("Leader_Sign", 20),
        Date("Give_Date"),
        Money("Deposit_Amt"),
        Text("Remark", 200),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Char("IsFixAmt", 1),
        Double("Mate_PrizePer"),
        Double("Mate_PrizeFix"),
    },
    .key = {"PK_rSalePrize_1", {"ComUnit_ID", "ListNo"}},
    .indexes = {
        // ListNo is the unit's row key, taken above the first row of this index.
        Index("IDX_RSALEPRIZE_LIST", {"ComUnit_ID", "ListNo"}).descending(),
        // The ledger finds a salesperson's stored rows of a year.
        Index("IDX_RSALEPRIZE_SELLER", {"ComUnit_ID", "C_Seller", "sGet_Date"}),
    },
};
const RegisterTable registered(rSalePrize);
}  // namespace
