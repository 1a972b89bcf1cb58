// The sales rows' profit by unit, month of sale and audit, for the profit analysis.  A row with
// a stock-in price has its profit fixed when it is saved: those rows are summed under the goods
// code ''.  A row without one is costed at its goods' purchase price as the analysis runs: those
// rows are summed by goods, their sales less fees and their quantities apart, and the analysis
// takes the price times the quantity off.  Kept by the out-row table's trigger
// (TR_AOUTMEMO_PROFITSUM) as rows of differences, merged as aInMonthSum.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aProfitMonthSum{
    .name = "aProfitMonthSum",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("Sum_Month").notNull(),            // year * 100 + month of PerOut_Date
        SmallInt("Audited").notNull(),         // 1: Audit_State 'V'
        Text("Material_ID", 15).notNull(),     // '': the rows with a stock-in price
        Money("Profit").notNull(),             // PerOut_Num * (Out_UnitPrice - Unit_Price) - fees
        Int("Profit_Rows").notNull(),
        Money("Sale_Less_Fees").notNull(),     // PerOut_Num * Out_UnitPrice - fees, rows without a stock-in price
        Quantity("Cost_Num").notNull(),        // their PerOut_Num
        Int("Cost_Rows").notNull(),
    },
    // The whole key: a merge deletes each key's rows of differences apart, and a day's sales
    // give a month a key for every goods item sold without a stock-in price.
    .indexes = {Index("IDX_APROFITMONTHSUM_MONTH", {"ComUnit_ID", "Sum_Month", "Audited", "Material_ID"})},
    .derived = true,
};
const RegisterTable registered(aProfitMonthSum);
}  // namespace
