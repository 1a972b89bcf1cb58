// The last day money came back for each sales document: the latest date among the document's
// receivable rows (its own row of the sale day and every payback booked against it).  The
// commission ledger lists a period's documents by this day through its index instead of grouping
// every receivable row of the unit.  Kept by the receivable table's trigger (TR_ASHOULDGET_BACK)
// in the transaction that writes the rows; nothing else writes it.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aOutBackDate{
    .name = "aOutBackDate",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Text("OutListNo", 15).notNull(),
        Date("Back_Date").notNull(),
    },
    .key = {"PK_AOUTBACKDATE", {"ComUnit_ID", "OutListNo"}},
    .indexes = {Index("IDX_AOUTBACKDATE_DATE", {"ComUnit_ID", "Back_Date"})},
    .derived = true,
};
const RegisterTable registered(aOutBackDate);
}  // namespace
