// One row a save writes with its change when its window may offer it again: the token of that
// run.  When the answer to the commit is lost with the link to the server, the row tells, once
// the database can be asked again, whether the change was saved.  The window's next save removes
// it in its own transaction; a login removes those that windows closed since left behind.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef sSaveMark{
    .name = "sSaveMark",
    .columns = {
        Text("Token", 40).notNull(),
        Date("Mark_Time"),
    },
    .key = {"PK_sSaveMark", {"Token"}},
};
const RegisterTable registered(sSaveMark);
}  // namespace
