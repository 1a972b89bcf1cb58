// The last counter handed out per company unit, number kind and number head (prefix, date
// part and separator).  Saves take their numbers through it in short autonomous
// transactions, so two stations never get the same number, even while the first one's
// document is not committed yet.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef sNoCounter{
    .name = "sNoCounter",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Text("Kind", 20).notNull(),
        Text("Head", 40).notNull(),
        BigInt("Last_Counter").notNull(),
    },
    .key = {"PK_sNoCounter", {"ComUnit_ID", "Kind", "Head"}},
    .exceptions = {{"E_NUMBER_FULL", "单据号已用完"}, {"E_NUMBER_BAD", "单据号的序号不是数字"}},
};
const RegisterTable registered(sNoCounter);
}  // namespace
