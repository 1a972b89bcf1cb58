// The short code of every goods row, and nothing else: the dictionary's contains-search on the
// code scans these narrow rows in a fraction of the time the whole goods rows take.  Kept by
// the goods table's trigger (TR_AMATERIAL_SEEK); nothing else writes it.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aMateAbbr{
    .name = "aMateAbbr",
    .columns = {
        Text("Material_ID", 15).notNull(),
        Text("M_Abbr", 30),
    },
    .key = {"PK_AMATEABBR", {"Material_ID"}},
    .derived = true,
};
const RegisterTable registered(aMateAbbr);
}  // namespace
