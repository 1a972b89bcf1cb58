// What each stored number format says, per document kind and stored text (the cComUnit
// value): the prefix, the date part, the separator and the counter's digits.  The program
// reads a format once and registers its parts here whenever formats are saved and at login;
// the numbering procedures of both dialects only read them.
#include "core/numbering.h"
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef sNoFormat{
    .name = "sNoFormat",
    .columns = {
        Text("Kind", 20).notNull(),
        Text("Fmt_Text", 15).notNull(),
        Text("No_Prefix", 15).notNull(),
        SmallInt("By_Day").notNull(),
        Text("No_Sep", 1).notNull(),
        Int("No_Width").notNull(),
    },
    .key = {"PK_sNoFormat", {"Kind", "Fmt_Text"}},
    .rows = {FixedRows({"Kind", "Fmt_Text", "No_Prefix", "By_Day", "No_Sep", "No_Width"}, {"Kind", "Fmt_Text"},
                       DefaultNumberFormatRows())},
    .exceptions = {{"E_NUMBER_FORMAT", "单号格式尚未登记"}},
};
const RegisterTable registered(sNoFormat);
}  // namespace
