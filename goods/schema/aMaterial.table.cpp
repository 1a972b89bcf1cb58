// Goods and service items ("FW…"): one row per goods code.  The code is the key, so two
// workstations creating goods at once can never both get the same code.
#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aMaterial{
    .name = "aMaterial",
    .columns = {
        Text("Material_ID", 15).notNull(),
        Text("Material_Name", 120),
        Text("Material_BigType", 4),
        Text("Material_TinyType", 4),
        Text("Material_Unit", 3),
        Text("Material_Pattern", 60),
        Char("Use_Flag", 1),
        Text("mRemark", 100),
        Money("Cost_Price"),
        Money("Retail_Price"),
        Money("Job_Price"),
        Money("Lowest_Amt"),
        Text("M_Abbr", 30),
        Quantity("Lowest_Num"),
        Quantity("Top_Num"),
        Int("Color_ID"),
        Text("Bar_No", 30),
        Text("Create_Addr", 60),
        Text("Ware_No", 20),
        Text("Gen_Name", 60),
        Text("Authorize_No", 300),
        Int("ReagentType_ID"),
        Double("M_Weight"),
        Text("MidType_ID", 4),
        Quantity("Def_Num"),
        Char("IsAgentSale", 2),
        Double("Valid_Year"),
        Text("Reg_Mark", 50),
        Quantity("Pack_Num"),
        Quantity("MidPack_Num"),
        Money("First_Price"),
        Text("SelfDef_No", 15),
        Text("Gen_Abbr", 10),
        Double("In_Agio"),
        Money("Work_Price"),
        Money("RetailPrice_Per"),
        Char("IsODC", 1),
        Double("mFix_Per"),
        Text("Mid_Unit", 6),
        Text("Tiny_Unit", 6),
        Text("MateKind_Name", 20),
        Text("SelfDefKind_Name", 20),
        Text("MediKind_Name", 20),
        Date("mtInput_Date"),
        Text("Factory_Code", 50),
        Text("MediInsure_No", 40),
        Text("CertValidDate", 10),
        Char("SelfPay_Type", 6),
        Real("SelfPay_Rate"),
        Real("Mid_RetailPrice"),
        Real("Tiny_RetailPrice"),
        Real("Mate_ScoreRate"),
        Text("Pattern_Same", 200),
        Real("Mate_ScoreFix"),
        Real("Mate_PrizeFix"),
        Real("SellerLow_Price"),
        Quantity("mRemain_Num"),
    },
    .key = {"PK_AMATERIAL", {"Material_ID"}},
    .indexes = {
        Index("IDX_AMATERIAL1", {"M_Abbr"}),
        Index("IDX_AMATERIAL_CLASS", {"Material_BigType", "Material_TinyType"}),
        // A unit of measure or colour is asked whether any goods still use it before it goes.
        Index("IDX_AMATERIAL_UNIT", {"Material_Unit"}),
        Index("IDX_AMATERIAL_COLOR", {"Color_ID"}),
        // The card refuses a barcode or own number another goods holds, and the sales windows
        // find goods by them at every scan.
        Index("IDX_AMATERIAL_BAR", {"Bar_No"}),
        Index("IDX_AMATERIAL_SELFDEF", {"SelfDef_No"}),
    },
    // No rows: the clinic's fixed service items come with its own series' upgrade.
};
const RegisterTable registered(aMaterial);
}  // namespace
