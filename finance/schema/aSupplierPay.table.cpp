#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aSupplierPay{
    .name = "aSupplierPay",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Int("ListNo").notNull(),
        Text("Supplier_Com", 12),
        Text("CheQue_No", 15),
        Date("sPay_Date"),
        Money("sPay_Amt"),
        Text("SupRemark", 200),
        Int("PayType_ID"),
        Text("HandleMan", 20),
        Money("pReal_Amt"),
        Text("Input_Man", 20),
        Date("Input_Date"),
        Text("InListNo", 15),
        Money("Rid_Amt2"),
        Char("RidMark2", 1),
        Int("GoNo"),
    },
    .key = {"PK_aSupplierPay_1", {"ComUnit_ID", "ListNo"}},
    .indexes = {
        // A payment finds the payables row of each document it pays by the document's number.
        Index("IDX_ASUPPLIERPAY_IN", {"ComUnit_ID", "InListNo"}),
        // ListNo is the unit's row key, taken above the first row of this index: without it
        // every payment row sorted all the unit's payables to find its own.
        Index("IDX_ASUPPLIERPAY_LIST", {"ComUnit_ID", "ListNo"}).descending(),
    },
};
const RegisterTable registered(aSupplierPay);
}  // namespace
