/*
 * Defines and registers a temporary table of amounts per supplier; without a key, only
 * Supplier_Com is required.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef r_SupplierPay{
    .name = "r_SupplierPay",
    .columns = {
        Text("Supplier_Com", 60).notNull(),
        Money("sShouldPay_Amt"),
        Money("sPay_Amt"),
        Money("sSurplus_Amt"),
        Text("SupplierCom_ID", 12),
    },
    .temporary = true,
};
const RegisterTable registered(r_SupplierPay);
}  // namespace
