// The batches' sums by unit, month of stock-in, audit and goods kind, for the analysis charts:
// a year of them is a few dozen rows where the batches are a million.  Kept by the batch
// table's trigger (TR_AAUDITOR_MONTHSUM) as rows of differences, in the transaction that writes
// the batch; an analysis merges a key's rows into one before it reads them (reports/analyses_month_sums).
// Each sum has its count of rows with a value: a month none of whose rows has one shows no value.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aInMonthSum{
    .name = "aInMonthSum",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("Sum_Month").notNull(),            // year * 100 + month of In_Date
        SmallInt("Audited").notNull(),         // 1: Audit_State 'V'
        SmallInt("Is_Service").notNull(),         // 0: a goods code not beginning FW
        Quantity("In_Num").notNull(),
        Int("In_Num_Rows").notNull(),
        Money("In_Amt").notNull(),             // In_Num * Unit_Price
        Int("In_Amt_Rows").notNull(),
        Quantity("Stock_Num").notNull(),       // In_Num - Out_Num
        Int("Stock_Num_Rows").notNull(),
        Money("Stock_Amt").notNull(),          // Unit_Price * (In_Num - Out_Num)
        Int("Stock_Amt_Rows").notNull(),
    },
    .indexes = {Index("IDX_AINMONTHSUM_MONTH", {"ComUnit_ID", "Sum_Month"})},
    .derived = true,
};
const RegisterTable registered(aInMonthSum);
}  // namespace
