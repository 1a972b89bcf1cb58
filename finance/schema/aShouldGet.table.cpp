#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aShouldGet{
    .name = "aShouldGet",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("GetOrder_ID").notNull(),
        Text("Get_ComName", 80),
        Text("GetCheQue_No", 15),
        Date("sGet_Date"),
        Money("sGet_Amt"),
        Text("GetRemark", 200),
        Int("EarnType_ID"),
        Money("sReal_Amt"),
        Text("HandleMan", 20),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Text("OutListNo", 15),
        Money("Rid_Amt"),
        Char("RidMark", 1),
        Int("ComeNo"),
        Text("Cs_Seller", 10),
    },
    .key = {"PK_aShouldGet_1", {"ComUnit_ID", "GetOrder_ID"}},
    .indexes = {
        // The receivable of a document is found by its number at every save of the document.
        Index("IDX_ASHOULDGET_OUT", {"ComUnit_ID", "OutListNo"}),
        // GetOrder_ID is the unit's row key, taken above the first row of this index: without
        // it every sale sorted all the unit's receivables to book its own.
        Index("IDX_ASHOULDGET_ORDER", {"ComUnit_ID", "GetOrder_ID"}).descending(),
    },
};
const RegisterTable registered(aShouldGet);
}  // namespace
