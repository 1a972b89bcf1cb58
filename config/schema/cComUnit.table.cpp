// Company units: one row per shop, branch, warehouse or head office.  The eight *_Fmt
// columns hold "<prefix>;<format>" for the numbering of each document kind.
#include "core/table_def.h"

using namespace schema;

namespace {
// Only ComUnit_ID is required. Each *_Fmt column is 15 wide and must hold prefix, semicolon and
// format together, so a prefix of 3 leaves 11 for the format. The key is called PK_cComUnit,
// without the _1 that ends the other key names here. TQrycComUnit_F reads the view V_cComUnit
// instead of this table, so a renamed column must be followed up in the view and in that field
// list.
const TableDef cComUnit{
    .name = "cComUnit",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Text("ComUnit_Name", 80),
        Text("ComUnit_Level", 5),
        Text("Report_Head", 60),
        Text("Service_Tel", 60),
        Text("LeaguerCard_Pre", 20),
        Text("linkMan_Name", 30),
        Text("Tel", 60),
        Text("Mobile", 40),
        Text("Post_Addr", 100),
        Text("PostNo", 6),
        Text("E_Mail", 60),
        Text("Fax", 20),
        Text("Remark", 100),
        Day("Input_Date"),
        Text("Input_Man", 10),
        Text("Com_Abbr", 10),
        Text("Client_Bank", 40),
        Text("Bank_AccNo", 40),
        Text("License_No", 30),
        Text("Title_In", 60),
        Text("Title_Out", 60),
        Int("RowCount_In"),
        Int("RowCount_Out"),
        Text("Other_AccNo", 800),
        Text("Web_Addr", 40),
        Text("Fix_Fmt", 15),
        Text("InWare_Fmt", 15),
        Text("OutBase_Fmt", 15),
        Text("InDent_Fmt", 15),
        Text("Price_Fmt", 15),
        Text("Hold_Fmt", 15),
        Text("Pact_Fmt", 15),
        Text("Chk_Fmt", 15),
        Text("Com_Short", 20),
    },
    .key = {"PK_cComUnit", {"ComUnit_ID"}},
};
const RegisterTable registered(cComUnit);
}  // namespace
