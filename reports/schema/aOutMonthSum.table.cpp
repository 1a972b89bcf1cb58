// The sales rows' sums by unit, month of sale, audit and goods kind, for the analysis charts.
// Kept by the out-row table's trigger (TR_AOUTMEMO_MONTHSUM) as rows of differences, in the
// transaction that writes the row; an analysis merges a key's rows into one before it reads
// them.  Each sum has its count of rows with a value, as aInMonthSum.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aOutMonthSum{
    .name = "aOutMonthSum",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("Sum_Month").notNull(),            // year * 100 + month of PerOut_Date
        SmallInt("Audited").notNull(),         // 1: Audit_State 'V'
        SmallInt("Is_Service").notNull(),         // 0: a goods code not beginning FW
        Quantity("Out_Num").notNull(),         // PerOut_Num
        Int("Out_Num_Rows").notNull(),
        Money("Sale_Amt").notNull(),           // PerOut_Num * Out_UnitPrice
        Int("Sale_Amt_Rows").notNull(),
    },
    .indexes = {Index("IDX_AOUTMONTHSUM_MONTH", {"ComUnit_ID", "Sum_Month"})},
    .derived = true,
};
const RegisterTable registered(aOutMonthSum);
}  // namespace
