// Family structures of client records.
#include "core/table_def.h"

using namespace schema;

namespace {
// The table name must stay spelt exactly as in SeriesFiles, which lists it by this text for export
// and import.
const TableDef cFamilyStructrue{
    .name = "cFamilyStructrue",
    .columns = {
        Text("FamilyStructrue_ID", 5).notNull(),
        Text("FamilyStructrue_Name", 60),
    },
    .key = {"PK_cFamilyStructrue_1", {"FamilyStructrue_ID"}},
};
const RegisterTable registered(cFamilyStructrue);
}  // namespace
