// Client types; also the prefix of Client_ID. "00", "02" and "04" stand for the company units
// themselves (own, subordinate, superior or peer unit); "00" to "04" are system types.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef cClientType{
    .name = "cClientType",
    .columns = {
        Text("ClientType_ID", 5).notNull(),
        Text("ClientType_Name", 60),
        Text("ClientType_CAbbr", 4),
        Char("ClientType_IsDE", 1),
    },
    .key = {"PK_cClientType_1", {"ClientType_ID"}},
    .rows = {
        SystemRows({"ClientType_ID", "ClientType_Name"}, {"ClientType_ID"}, {
            {"00", "本单位"},
            {"01", "普通客户"},
            {"02", "下级单位"},
            {"03", "供应商"},
            {"04", "上级或平级单位"},
        }),
    },
};
const RegisterTable registered(cClientType);
}  // namespace
