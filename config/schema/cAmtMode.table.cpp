// Payment modes. -1 is the stored-value card and 0 owing; -1, 0, 1, 2 and 5 are system codes.
#include "core/table_def.h"

using namespace schema;

namespace {
// Codes 1 to 9 come as seed rows, 0 and -1 as system rows, whose second list names AmtMode_ID as
// the column that identifies a row. The code has to stay a signed Int because of the -1.
const TableDef cAmtMode{
    .name = "cAmtMode",
    .columns = {
        Int("AmtMode_ID").notNull(),
        Text("AmtMode_Name", 20),
    },
    .key = {"PK_cAmtMode_1", {"AmtMode_ID"}},
    .rows = {
        SeedRows({"AmtMode_ID", "AmtMode_Name"}, {
            {1, "现金"},
            {2, "信用卡付"},
            {3, "内部委托"},
            {4, "支票"},
            {5, "未付款"},
            {6, "汇票"},
            {7, "电汇"},
            {8, "委托收款"},
            {9, "异地托收承付"},
        }),
        SystemRows({"AmtMode_ID", "AmtMode_Name"}, {"AmtMode_ID"}, {
            {0, "欠款"},
            {-1, "储值卡刷卡"},
        }),
    },
};
const RegisterTable registered(cAmtMode);
}  // namespace
