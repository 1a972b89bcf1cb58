/*
 * Defines the supplier table as data alone: its columns, a two-part key and two descending
 * indexes, passed to a RegisterTable object while the program's static objects are built. A
 * supplier is identified by unit and code together, so two units may use the same code and a
 * lookup needs both values.
 */
#include "core/table_def.h"

using namespace schema;

namespace {
// Only the two key columns refuse null, so readers must cope with null in the rest. The supplier
// code is 12 wide here and in aIndent and aReceipt; widen it in all three together.
const TableDef cSupplierCom{
    .name = "cSupplierCom",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Text("SupplierCom_ID", 12).notNull(),
        Text("SupplierCom_Name", 60),
        Int("csPay_EndDays"),
        Text("S_Abbr", 10),
        Text("linkMan_Name", 30),
        Text("Tel", 40),
        Text("Mobile", 40),
        Text("Post_Addr", 100),
        Text("PostNo", 6),
        Text("E_Mail", 60),
        Text("Fax", 20),
        Text("Chair_Man", 10),
        Text("Provider_Bank", 40),
        Text("Bank_AccNo", 40),
        Text("Fax_No", 30),
        Text("WebAddr", 40),
        Money("Reg_Amt"),
        Text("License_No", 30),
        Text("Deal_Item", 200),
        Date("StartCo_Date"),
        Text("S_Seller", 10),
        Text("Input_Man", 10),
        Date("Input_Date"),
        Text("Remark", 100),
        Money("ShouldPay_Amt"),
        Text("Supplier_Level", 5),
        Text("Permit_No", 30),
        Text("GSP_No", 20),
        Text("SupplyType_ID", 5),
        Text("Province_ID", 5),
        Text("SupplySelf_ID", 12),
        Date("GSPEnd_Date"),
        Date("PermitEnd_Date"),
        Date("LicenseEnd_Date"),
        Char("Code_Status", 4),
        Text("ImPower_Man", 60),
        Date("ImPower_Date"),
        Text("Audit_SState", 6),
    },
    .key = {"PK_cSupplierCom_1", {"ComUnit_ID", "SupplierCom_ID"}},
    .indexes = {
        // The next code and self number of a unit are the first rows of these, however many
        // suppliers it has.
        Index("IDX_CSUPPLIERCOM_ID", {"ComUnit_ID", "SupplierCom_ID"}).descending(),
        Index("IDX_CSUPPLIERCOM_SELF", {"ComUnit_ID", "SupplySelf_ID"}).descending(),
    },
};
// Stays below the definition because objects in one source file are built in the order written.
const RegisterTable registered(cSupplierCom);
}  // namespace
