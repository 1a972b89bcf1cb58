/*
 * Describes the aCardInAmt table as a constant and registers it while the program starts.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
// ListNo alone is the key, so a number cannot recur in another unit.
const TableDef aCardInAmt{
    .name = "aCardInAmt",
    .columns = {
        Int("ListNo").notNull(),
        Text("ComUnit_ID", 15),
        Text("Leaguer_Card", 20),
        Real("ThisAdd_Amt"),
        Real("Card_Agio"),
        Date("Input_Date"),
        Text("Input_Man", 20),
        Text("Remark", 80),
    },
    .key = {"PK_aCardInAmt_1", {"ListNo"}},
    // A card's terms come from its own top-ups.
    .indexes = {Index("IDX_ACARDINAMT_CARD", {"ComUnit_ID", "Leaguer_Card"})},
};
const RegisterTable registered(aCardInAmt);
}  // namespace
