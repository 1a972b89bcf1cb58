// Membership states of client records.
#include "core/table_def.h"

using namespace schema;

namespace {
// Enrollment_ID is a text code of width 5; only the code is required, and no states are seeded.
const TableDef cEnrollment{
    .name = "cEnrollment",
    .columns = {
        Text("Enrollment_ID", 5).notNull(),
        Text("Enrollment_Name", 60),
    },
    .key = {"PK_cEnrollment_1", {"Enrollment_ID"}},
};
const RegisterTable registered(cEnrollment);
}  // namespace
