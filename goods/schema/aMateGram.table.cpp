// The pieces of every goods name and short code, each with its goods: two characters where a
// Chinese character begins them or follows the first (two Chinese characters, a letter and a
// Chinese character), three letters or digits otherwise, and the shorter pieces at the end of
// the text.  A contains-search looks up the rarest piece of the typed text by its key and
// checks only the goods that hold it, instead of every goods row.  Kept by the goods table's
// trigger (TR_AMATERIAL_GRAM); nothing else writes it.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aMateGram{
    .name = "aMateGram",
    .columns = {
        Text("Gram", 3).notNull(),
        Text("Material_ID", 15).notNull(),
    },
    .key = {"PK_AMATEGRAM", {"Gram", "Material_ID"}},
    .indexes = {Index("IDX_AMATEGRAM_GOODS", {"Material_ID"})},
    .derived = true,
};
const RegisterTable registered(aMateGram);
}  // namespace
