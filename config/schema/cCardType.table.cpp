// Member-card types; codes are typed by hand, at most two characters.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef cCardType{
    .name = "cCardType",
    .columns = {
        Int("CardType_ID").notNull(),
        Text("CardType_Name", 20).notNull(),
    },
    .key = {"PK_cCardType_1", {"CardType_ID"}},
};
const RegisterTable registered(cCardType);
}  // namespace
