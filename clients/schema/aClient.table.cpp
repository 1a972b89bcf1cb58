#include "core/table_def.h"

using namespace schema;

namespace {
const TableDef aClient{
    .name = "aClient",
    .columns = {
        Text("ComUnit_ID", 15).notNull(),
        Text("Client_ID", 12).notNull(),
        Text("ClientType_ID", 5),
        Text("Client_Name", 80),
        Text("C_Abbr", 10),
        Text("Tel", 60),
        Text("Mobile", 40),
        Text("Fax", 20),
        Text("E_Mail", 60),
        Text("Web_Addr", 40),
        Text("Post_Addr", 100),
        Text("PostNo", 6),
        Text("Province_ID", 5),
        Text("City_ID", 5),
        Text("Remark", 100),
        Char("Sex", 2),
        Date("BirthDay"),
        Char("Birth_Cal", 4),
        Date("Cn_Birth"),
        Int("CertifiType_ID"),
        Text("IDcard", 18),
        Text("Client_Com", 100),
        Text("Client_Duty", 40),
        Text("Ill_His", 500),
        Text("Enrollment_ID", 5),
        Date("EnrollmentBeg_Date"),
        Date("EnrollmentEnd_Date"),
        Text("EduDegree_ID", 5),
        Text("Metier_ID", 5),
        Text("FamilyStructrue_ID", 5),
        Text("FamilyMInclude_ID", 5),
        Text("Leaguer_Card", 20),
        Int("CardType_ID"),
        Char("Card_Status", 1),
        Money("CardAdd_Amt"),
        Money("CardRemain_Amt"),
        Text("Client_Property", 100),
        Text("Client_Kind", 20),
        Text("linkMan_Name", 30),
        Text("Law_Man", 80),
        Text("Biz_Range", 500),
        Text("Client_Bank", 40),
        Text("Bank_AccNo", 40),
        Text("License_No", 30),
        Date("LicenseEnd_Date"),
        Text("Permit_No", 30),
        Date("PermitEnd_Date"),
        Text("GSP_No", 20),
        Date("GSPEnd_Date"),
        Date("StartCo_Date"),
        Text("Tick_Level", 10),
        Double("Agio_Rate"),
        Text("C_Seller", 10),
        Int("BalanceMode_ID"),
        Char("Un_Invoice", 1),
        Text("Pact_Prefix", 5),
        Text("Receive_Man", 20),
        Text("Aim_Addr", 80),
        Text("Car_Type", 20),
        Text("Car_No", 15),
        Char("Code_Status", 4),
        Text("Audit_CState", 6),
        Text("Input_Man1", 20),
        Date("Input_Date"),
        Money("Tick_Amt"),
        Money("ShouldGet_Amt"),
        Double("Cheque_Odd"),
        Text("Permit_Date", 10),
        Text("Audit_TableNo", 30),
        // The birthday's month and day ("MM-DD"), kept by TR_ACLIENT_BIRTHMD; none for a date
        // never given.
        Char("Birth_MD", 5),
    },
    .key = {"PK_aClient_1", {"ComUnit_ID", "Client_ID"}},
    .indexes = {
        // The next client ID of a type follows the first row of this index, however many
        // clients the unit holds.
        Index("IDX_ACLIENT_ID", {"ComUnit_ID", "Client_ID"}).descending(),
        // A card typed at the till is found at once, and the next card number without a
        // prefix is the first row.
        Index("IDX_ACLIENT_CARD", {"ComUnit_ID", "Leaguer_Card"}).descending(),
        // Opening the client list gives rows written without a state or calendar theirs: the
        // rows still without are found without reading the others.
        Index("IDX_ACLIENT_CODESTATUS", {"Code_Status"}),
        Index("IDX_ACLIENT_BIRTHCAL", {"Birth_Cal"}),
        Index("IDX_ACLIENT_AUDITSTATE", {"Audit_CState"}),
        // The birthday reminder reads only the unit's clients born within its days.
        Index("IDX_ACLIENT_BIRTHMD", {"ComUnit_ID", "Birth_MD"}),
        // The membership-end reminder filters V_aClient's EnrollmentEnd_Date, which shows a date
        // never given as empty: this is that column's expression as the view renders it, so
        // the filter reads the index (it must stay the same text as the view's).
        ExpressionIndex("IDX_ACLIENT_ENROLLEND", {"EnrollmentEnd_Date"},
                        "case when cast(EnrollmentEnd_Date as date) = '1900-01-01' then null "
                        "else cast(EnrollmentEnd_Date as date) end"),
    },
};
const RegisterTable registered(aClient);
}  // namespace
