// Certificate types of client records.
#include "core/table_def.h"

using namespace schema;

namespace {
// Both columns are notNull, so a type cannot be stored without a name. The three seeds take codes
// 1 to 3, which leaves 4 as the next one.
const TableDef cCertifiType{
    .name = "cCertifiType",
    .columns = {
        Int("CertifiType_ID").notNull(),
        Text("CertifiType_Name", 20).notNull(),
    },
    .key = {"PK_cCertifiType_1", {"CertifiType_ID"}},
    .rows = {
        SeedRows({"CertifiType_ID", "CertifiType_Name"}, {
            {1, "护照"},
            {2, "军官证"},
            {3, "身份证"},
        }),
    },
};
const RegisterTable registered(cCertifiType);
}  // namespace
