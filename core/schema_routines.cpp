// The views and procedures the schema upgrade replaces, in the order it replaces them, and
// the parameter lists of the procedures the program calls.
#include "core/schema_upgrade.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace {
// The parameters of every procedure the upgrade knows, once for both dialects, in the order the
// callers pass them: "name type" each, the type one of
//   text(n)  varchar(n)            char(n)  char(n)
//   number   float / Double precision
//   int      int / Integer         tiny     tinyint / Integer
//   date     datetime / Timestamp
//   day      datetime / Char(10): a date that the Firebird procedure takes as 'YYYY-MM-DD'
// with " out" after the type for a SQL Server output parameter, and "SqlServerName|FirebirdName"
// where the two procedures name a parameter apart.
struct ProcedureParameters {
    // Looked up by withParameters without regard to case, so one row serves "P_aClient" in the SQL
    // Server list and "P_ACLIENT" in the Firebird list. The spelling handed out is the one in the
    // creation list, not this one.
    const char* name;
    // Taken apart by dialectParameters: a comma ends a parameter and a space ends a word, so
    // neither may stand inside a name or a type. A type with two sizes, such as "x(10,2)", would
    // be torn into two parameters.
    const char* parameters;
};
// The order of the rows is free, since they are found by name, but the order inside a row is the
// order of the call and must not change on its own. Every name in kSsProcs and kFbProcs needs a
// row here. The rows of P_GetMaxNo_In and P_GetMaxNo_Out serve SQL Server only: for Firebird those
// two names come from kFbShipped with a description instead of a typed list.
const ProcedureParameters kParameters[] = {
    {"P_UPDATEPAPERNOSTATE", "PAPER_TYPE int, FACTION char(1), COMUNIT_ID text(15), PAPER_NO text(15), RNUM int, STOREPOS_ID int, MATERIAL_ID text(15), MASTER_NO text(15)"},
    {"P_Back_Num_U", "ComUnit_ID text(15), Material_ID text(15), StorePos_ID int, Batch_No text(15), Rid_Num number"},
    {"P_aClient", "Action|ACTIONCMD char(1), ComUnit_ID text(15), ClientType_ID text(5), Client_ID text(12) out, Client_Name text(80), Tel text(60), linkMan_Name text(30), Post_Addr text(100), E_Mail text(60), Fax text(20), PostNo text(6), Remark text(100), Sex char(2), BirthDay date, IDcard text(18), Leaguer_Card text(20), Enrollment_ID text(5), EnrollmentBeg_Date date, EnrollmentEnd_Date date, EduDegree_ID text(5), Metier_ID text(5), FamilyStructrue_ID text(5), FamilyMInclude_ID text(5), Province_ID text(5), City_ID text(5), Input_Date date, Input_Man1 text(20), C_Abbr text(10), C_Seller text(10), Client_Bank text(40), Bank_AccNo text(40), Tick_Level text(10), Tick_Amt number, Permit_No text(30), License_No text(30), Permit_Date text(10), Audit_TableNo text(30), StartCo_Date date, Agio_Rate number, ShouldGet_Amt number, Cheque_Odd number, Web_Addr text(40), CardType_ID int, Car_Type text(20), Car_No text(15), Mobile text(40), BalanceMode_ID text(5), Receive_Man text(20), Aim_Addr text(80), Pact_Prefix text(5), Client_Property text(100), Un_Invoice char(1), CertifiType_ID int, GSPEnd_Date date, PermitEnd_Date date, GSP_No text(20), LicenseEnd_Date date, Birth_Cal char(4), Client_Kind text(20), Client_Com text(100), Client_Duty text(40), Ill_His text(500), Law_Man text(80), Biz_Range text(500)"},
    {"P_CSUPPLIERCOM", "FACTION char(1), COMUNIT_ID text(15), SUPPLIERCOM_ID text(12), SUPPLIERCOM_NAME text(60), CSPAY_ENDDAYS int, S_ABBR text(10), LINKMAN_NAME text(30), TEL text(40), MOBILE text(40), POST_ADDR text(100), POSTNO text(6), E_MAIL text(60), FAX text(20), CHAIR_MAN text(10), PROVIDER_BANK text(40), BANK_ACCNO text(40), FAX_NO text(30), WEBADDR text(40), REG_AMT number, LICENSE_NO text(30), DEAL_ITEM text(200), STARTCO_DATE date, S_SELLER text(10), INPUT_MAN text(10), INPUT_DATE date, REMARK text(100), SHOULDPAY_AMT number, SUPPLIER_LEVEL text(5), PERMIT_NO text(30), GSP_NO text(20), SUPPLYTYPE_ID text(5), PROVINCE_ID text(5), SUPPLYSELF_ID text(12), GSPEnd_Date date, PermitEnd_Date date, LicenseEnd_Date date, ImPower_Man text(60), ImPower_Date date"},
    {"P_ACHECK", "FACTION char(1), COMUNIT_ID text(15), LIST_NO int, CHK_NO text(15), CHK_DATE char(10), STOREPOS_ID int, CHK_MAN text(20), INPUT_MAN text(20), INPUT_DATE date, REMARK text(200), ROW_NO int, MATERIAL_ID text(15), REMAIN_NUM number, CHK_NUM number, ROW_REMARK text(100), Batch_No text(15), Valid_Date text(20)"},
    {"P_aMateFlow", "Action|ACTIONCMD char(1), ComUnit_ID text(15), List_No int, Flow_Date date, Client_ID text(12), Material_ID text(15), Flow_Dest text(70), NumOfDate text(100), Flow_Num number, Flow_Fee number, Duty_Man text(20), Flow_Status char(1), Input_Man text(20), Input_Date date, Remark text(200)"},
    {"P_AMATEGROUP", "MATEGROUP_NAME text(20), MATERIAL_ID text(15), ComUnit_ID text(15), Client_ID text(12), Flow_Dest text(70), Flow_Fee number, Duty_Man text(20), Mate_Num number"},
    {"P_GETMAXNO_CARD", "COMUNIT_ID text(15), CardType_ID text(3)"},
    {"P_aClientVisit", "Action|ACTIONCMD char(1), ComUnit_ID text(15), List_No int, Client_ID text(12), Visit_Mode text(20), DriveCard_Date date, YearChk_Date date, RoadFee_Date date, SecondFix_Date date, Insure_Date date, Maintain_Date date, Client_Satis text(30), Visit_Man text(20), Matter_Advice text(1000), ReVisit_Date date, Is_ReVisit char(2), Remark text(200), Visit_Date date, Input_Man text(20), Input_Date date"},
    {"P_aShouldGet", "Action|FACTION char(1), ComUnit_ID text(15), GetOrder_ID int, Get_ComName text(80), GetCheQue_No text(15), sGet_Date date, sGet_Amt number, GetRemark text(200), EarnType_ID int, sReal_Amt number, HandleMan text(20), Input_Man text(20), Input_Date date, OutListNo text(15), Rid_Amt number, RidMark char(1), ComeNo int, Cs_Seller text(10)"},
    {"P_gRecHis", "Action|FACTION char(1), ComUnit_ID text(15), RecMedi_No text(12), See_Date day, See_Time date, IsFirst char(4), Client_Name text(20), Client_Abbr text(20), Sex char(2), Age text(20), Folk_Name text(12), Wed_State char(4), Metier_ID text(5), EduDegree_ID text(5), Work_Unit text(60), Tel text(60), Post_Addr text(100), PostNo text(6), CertifiType_ID int, IDcard text(18), Main_Info text(200), Now_His text(200), Old_His text(200), Drug_His text(200), Person_His text(200), Wed_His text(200), Month_His text(200), Family_His text(200), Body_Chk text(200), Assis_Chk text(200), Cure_View text(200), Doctor_Name text(20), Input_Man text(20), Input_Date date, Leaguer_Card text(20), Init_Diag text(100), DocSaid text(100), wInit_Diag text(100), wDocSaid text(100), Fee_No text(20)"},
    {"P_gReciFee", "FAction char(1), ComUnit_ID text(15), List_No int, Fee_No text(20), RowNo int, Material_ID text(15), Fee_Amt number, Remark text(100)"},
    {"P_gReciCn", "FAction char(1), ComUnit_ID text(15), List_No int, Recipe_No text(20), RowNo int, Material_ID text(15), Do_Num number, Usage text(1000), Remark text(100), Unit_Price number, Ji_Num int, Unit_Num number"},
    {"P_gReciWest", "FAction char(1), ComUnit_ID text(15), List_No int, wRecipe_No text(20), RowNo int, Material_ID text(15), Do_Num text(15), Sum_Num number, Usage text(1000), Unit_Price number, Remark text(100), DoNum_Unit text(10)"},
    {"P_gRecModal", "Action|FACTION char(1), ComUnit_ID text(15), List_No int, Obj_Type text(20), Modal_Name text(30), Main_Info text(200), Now_His text(200), Old_His text(200), Drug_His text(200), Person_His text(200), Wed_His text(200), Month_His text(200), Family_His text(200), Body_Chk text(200), Assis_Chk text(200), Cure_View text(200)"},
    {"P_gRecipe", "Action|FACTION char(1), ComUnit_ID text(15), List_No int, Recipe_No text(15), Recipe_Date date, OutBase_No text(15), PerOut_Date date, Recipe_Sour text(100), Fee_Type text(20), Sick_Name text(20), Sick_Sex char(2), Sick_Age int, Sick_Addr text(100), Sick_Tel text(50), Ill_Content text(800), Diag_Rlt text(100), Sensi_His text(60), Dr_Man text(20), Audit_Man text(20), Audit_Rlt text(60), Create_Man text(20), Check_Man text(20), Send_Man text(20), Recipe_Content text(8000), Remark text(200)"},
    {"P_GETMAXNO_MEDICARE", "COMUNIT_ID text(15), DATESTR text(10)"},
    {"P_GMEDICARE", "FACTION char(1), COMUNIT_ID text(15), LISTNO int, CARE_NO text(15), CARE_DATE char(10), MATERIAL_ID text(15), STOREPOS_ID int, BATCH_NO text(15), VALID_DATE text(20), CARE_NUM number, FACE_QUALI text(20), OTHER_QUALI text(40), DO_DESC text(20), CARE_MAN text(20), CHECK_MAN text(20), INPUT_DATE date, ROW_REMARK text(100), REMARK text(200), ROWNO int"},
    {"P_GETMAXNO_YEARFIX", "COMUNIT_ID text(15), DATESTR text(10)"},
    {"P_GETMAXNO_FIX", "COMUNIT_ID text(15), DATESTR text(10), CLIENTTYPE_NAME text(20)"},
    {"P_BCARFIX", "FACTION char(1), COMUNIT_ID text(15), FIX_ID int, FIX_NO text(15), Client_IDF text(12), SENDCAR_MAN text(80), CARCOM_NAME text(80), CARCOM_ABBR text(10), GETCAR_MAN text(20), CAR_TYPE text(20), CAR_NO text(15), TEL text(60), MOBILE text(40), POST_ADDR text(100), CAR_COLOR text(10), GETCAR_DATE date, FIX_ITEM text(1600), RECEPT_MAN text(20), CHECK_MAN text(20), UPCAR_DATE date, INPUT_MAN text(20), INPUT_DATE date, REMARK text(100), CAR_KM number, SEND_MAN text(20), WORK_MAN text(20), CURSTATE char(1), FIXMODE_ID int, CLIENTTYPE_ID text(5), ENGINE_NO text(20), VIN_NO text(20), LIVE_OIL text(20), GOCAR_DATE char(10), RETURN_DATE date, FOLLOWSLAVE text(50), INNERFACE text(100), ISADDED char(1), FIXYEAR_NO text(15), IsCareWarn char(1)"},
    {"P_bCarPre", "Action|FACTION char(1), ComUnit_ID text(15), CarPre_No text(15), CarPre_Date day, Client_ID text(12), Buy_Name text(80), BuyName_Abbr text(10), PrePay_Amt number, Pre_Num number, UnitPrice number, Car_Type text(20), Car_Status text(10), Plate_Name text(20), Plate_Fee number, All_Amt number, Tel text(20), IDNo text(18), Pick_Date date, Addr text(100), Content text(100), Statement|ASTATEMENT text(200), BuySign_Name text(80), BuySign_Date date, Com_Name text(80), ComSign_Date date, Input_Man text(20), Input_Date date"},
    {"P_bCarSubFix", "ComUnit_ID text(15), Fix_No text(15), RowNo int, Material_ID text(15), Work_Item text(100), Fix_Man text(20), Remark text(100), IsConSign char(1), Work_Fee number, KeepFix_Period text(60)"},
    {"P_bSettle", "Action|FAction char(1), ComUnit_ID text(15), Settle_No text(15), RowNo int, Material_ID text(15), Settle_Num number, UnitPrice number, Row_Remark text(100), Input_Man text(20), Input_Date date, Work_Price number, Order_ID int, Retail_Price number, Out_Agio number, Work_Time number, Fix_Man text(20), Fix_Per number, Client_ID text(12), StorePos_ID int, Settle_SignMan text(20), Settle_Remark text(300), OutFac_ChkMan text(20), Settle_CashMan text(20), Fix_No text(15), Car_Type text(20), Car_No text(15), Car_KM number, Work_Man text(20), Settle_Date date, AmtMode_ID int, OShould_Amt number, OReal_Amt number"},
    {"P_bSettle_D", "FType char(1), ComUnit_ID text(15), RowNo int, OutBase_No text(15)"},
    {"P_aAuditor_D", "Type|FTYPE char(1), ComUnit_ID text(15), List_No int, InWare_No text(15)"},
    {"P_aAuditor_I", "ComUnit_ID text(15), In_Date day, InWare_No text(15), Material_ID text(15), Invoice_No text(10), In_Num number, Out_Num number, Unit_Price number, Tax_Rate number, UnitPrice_Tax number, sPay_EndDays int, ShouldPay_Date date, ChangePrice_No text(15), Supplier_Com text(12), InRemark text(200), In_Name text(20), StorePos_ID int, Batch_No text(15), Valid_Date text(20), Input_Man text(20), Input_Date date, Input_Time tiny, AmtMode_ID int, Create_Date date, Face_Quali text(20), Chk_Conclu text(20), HeadOutBase_No text(15), iBillType_ID int, iBizType_ID int, Row_Remark text(100), Chk_Man text(20), Keep_Man text(20), Acc_Man text(20), Buy_Man text(20), Audit_Man text(20), Audit_Date date, Audit_State char(1), InDent_No text(15), Pact_No text(15), Receipt_No text(15), Head_No text(15), Pre_RetailPrice number, Pre_JobPrice number, Back_Num number"},
    {"P_AAUDITOR_SUM", "COMUNIT_ID text(15), IN_DATE date, INWARE_NO text(15), SUPPLIER_COM text(12), IN_NAME text(20), SHOULD_AMT number, REAL_AMT number, INPUT_MAN text(20), INPUT_DATE date"},
    {"P_NEWMATERIAL_MINI", "MATERIAL_ID text(15), MATERIAL_NAME text(120), MATERIAL_BIGTYPE text(4), MIDTYPE_ID text(4), MATERIAL_TINYTYPE text(4), MATERIAL_UNIT text(3), COLOR_ID int, MATERIAL_PATTERN text(60), USE_FLAG char(1), MREMARK text(100), COST_PRICE number, M_ABBR text(30), LOWEST_NUM number, TOP_NUM number, CREATE_ADDR text(60), BAR_NO text(30)"},
    {"P_aOutMemo_D", "BusKind char(1), Type|FTYPE char(1), ComUnit_ID text(15), Order_ID int, OutBase_No text(15)"},
    {"P_AOUTMEMO_SUM", "COMUNIT_ID text(15), CLIENT_ID text(12), INDIVIDUAL_INTEGRAL number, PRODUCT_ADDCENT number, ENLIST_ADDCENT number, HALVE_ENJOYMENT number, OTHER_ADDCENT number, INTEGRAL_CONSUME number, BALANCE_INTEGRAL number, OUTBASE_NO text(15), CAR_TYPE text(20), CAR_NO text(15), CAR_KM number, AMTMODE_ID int, CO_SELLER text(10), CURSTATE char(1), FIX_NO text(15), WORK_MAN text(20), SETTLE_DATE date, CHK_MAN text(20), KEEP_MAN text(20), ACC_MAN text(20), Check_Man text(20), TRAFFICMODE_ID int, TRAFFIC_FEE number, OBILLTYPE_ID int, OBIZTYPE_ID int, PRICE_NO text(15), PACT_NO text(15), HOLD_NO text(15), AUTOAGIO_STATE char(1), AUDIT_MAN text(20), AUDIT_DATE date, AUDIT_STATE char(1), TRAFFIC_TOAMT char(1), IS_InVoice char(1), CLIENT_PRIZE number, HEAD_NO text(15), ISCASHPRIZE char(1), PEROUT_DATE date, OSHOULD_AMT number, OREAL_AMT number, OUT_NAME text(20), INPUT_MAN text(20), INPUT_DATE date, Input_Datetime date, DrawMate_Man text(20), MediFlow_Code text(40), Receive_Man text(20), Get_Days int"},
    {"P_RSALEPRIZE", "FACTION char(1), COMUNIT_ID text(15), LISTNO int, C_SELLER text(10), PEROUT_DATE date, SGET_DATE date, CLIENT_ID text(12), MATERIAL_ID text(15), PEROUT_NUM number, OUT_UNITPRICE number, TAX_AMT number, COST_AMT number, DEDUCT_AMT number, AWARD_AMT number, FORFEIT_AMT number, REAL_AMT number, BACK_AMT number, PAY_AMT number, SELLER_SIGN text(10), LEADER_SIGN text(20), GIVE_DATE date, DEPOSIT_AMT number, REMARK text(200), INPUT_MAN text(20), INPUT_DATE date, ISFIXAMT char(1), Mate_PrizePer number, Mate_PrizeFix number"},
    {"P_aCardInAmt", "ListNo int, ComUnit_ID text(15), Leaguer_Card text(20), ThisAdd_Amt number, Card_Agio number, Input_Date date, Input_Man text(20), Remark text(80)"},
    {"P_UPDATE_SUB_IN", "I int, COMUNIT_ID text(15), SUBCOMID text(15), INWARE_NO text(15), HEADOUTBASE_NO text(15), IN_DATE date, MATERIAL_ID text(15), UNIT_PRICE number, AMTMODE_ID int, SUPPLIER_COM text(12), SHOULD_AMT number, REAL_AMT number, Batch_No text(15), HANDLEMAN text(20)"},
    {"P_AOUTMEMO_I", "OUTARITH char(1), COMUNIT_ID text(15), MATERIAL_ID text(15), INVOICE_NO text(30), OUTBASE_NO text(15), SUMOUT_NUM number, PEROUT_DATE char(10), OUT_UNITPRICE number, CLIENTTYPE_ID char(5), OUTREMARK text(200), RETAIL_PRICE number, OUT_AGIO number, INPUT_MAN text(20), OUT_NAME text(20), CLIENT_ID2 text(12), OSTOREPOS_ID int, INPUT_DATE date, INPUT_TIME int, ROW_REMARK text(100), OBAT_NO text(15), OUT_TAX number, BATCH_NO text(15), CREATE_DATE date, Protect_Month number, Score_Amt number"},
    {"P_AOUTMEMO_E", "OUTARITH char(1), COMUNIT_ID text(15), FLIST_NO int, FInWare_No text(15), MYORDER_ID int, AUDIT_STATE char(1), MATERIAL_ID text(15), INVOICE_NO text(30), OUTBASE_NO text(15), SUMOUT_NUM number, PEROUT_DATE char(10), OUT_UNITPRICE number, CLIENTTYPE_ID char(5), OUTREMARK text(200), RETAIL_PRICE number, OUT_AGIO number, INPUT_MAN text(20), OUT_NAME text(20), CLIENT_ID2 text(12), OSTOREPOS_ID int, INPUT_DATE date, INPUT_TIME int, ROW_REMARK text(100), OBAT_NO text(15), OUT_TAX number, BATCH_NO text(15), CREATE_DATE date, Protect_Month number, Score_Amt number"},
    {"P_GetMaxNo_In", "ComUnit_ID text(15), In_Date date, NewNo text(15) out"},
    {"P_GetMaxNo_Out", "ComUnit_ID text(15), PerOut_Date date, NewNo text(15) out"},
};

// SQL Server procedures, in creation order.
const char* const kSsProcs[] = {
    "P_aCardInAmt", "P_Back_Num_U", "P_aMateFlow", "P_aClientVisit", "P_aClient", "P_aShouldGet",
    "P_aAuditor_I", "P_GetMaxNo_In", "P_GetMaxNo_Out", "P_aAuditor_D", "P_aOutMemo_D", "P_gReciFee",
    "P_gReciCn", "P_gReciWest", "P_gRecHis", "P_gRecModal", "P_gRecipe", "P_bCarSubFix",
    "P_bSettle", "P_bSettle_D", "P_bCarPre", "P_NEWMATERIAL_MINI",
};
// Firebird procedures, in creation order: the rows of the four procedure steps.
const char* const kFbProcs[] = {
    "P_UPDATEPAPERNOSTATE", "P_Back_Num_U", "P_ACLIENT", "P_CSUPPLIERCOM", "P_ACHECK", "P_aMateFlow",
    "P_AMATEGROUP", "P_GETMAXNO_CARD", "P_ACLIENTVISIT", "P_ASHOULDGET", "P_gRecHis", "P_gReciFee",
    "P_gReciCn", "P_gReciWest", "P_gRecModal", "P_gRecipe", "P_GETMAXNO_MEDICARE", "P_GMEDICARE",
    "P_GETMAXNO_YEARFIX", "P_GETMAXNO_FIX", "P_BCARFIX", "P_BCARPRE", "P_BCARSUBFIX", "P_bSettle",
    "P_bSettle_D", "P_AAUDITOR_D", "P_AAUDITOR_I", "P_AAUDITOR_SUM", "P_NEWMATERIAL_MINI", "P_AOUTMEMO_D",
    "P_AOUTMEMO_SUM", "P_RSALEPRIZE", "P_aCardInAmt", "P_UPDATE_SUB_IN", "P_AOUTMEMO_I", "P_AOUTMEMO_E",
};
// Called by the program, created by no step list of the upgrade: they come from the schema
// files of their owners.
const UpgradeProcedure kFbShipped[] = {
    {"P_GetMaxNo_In", "COMUNIT_ID, DATESTR 'YYYY-MM-DD'; first column: the next stock-in number"},
    {"P_GetMaxNo_Out", "COMUNIT_ID, DATESTR; first column: the next sales-out number"},
    {"P_GetMaxNo_Client", "COMUNIT_ID, CLIENTTYPE_ID; the next client ID"},
    {"P_GetMaxNo_Supply", "COMUNIT_ID; the next supplier ID"},
    {"P_GetMaxNo_SelfSupply", "COMUNIT_ID, SUPPLYTYPE_ID, PROVINCE_ID; the next supplier self number"},
    {"P_GetMaxNo_Chk", "COMUNIT_ID, DATESTR; the next stock-check number"},
    {"P_GetMaxNo_Hold", "COMUNIT_ID, DATESTR; the next reservation number"},
    {"P_GetMaxNo_Pact", "COMUNIT_ID, DATESTR; the next contract number"},
    {"P_GetMaxNo_Price", "COMUNIT_ID, DATESTR; the next quotation number"},
    {"P_GetMaxNo_Receipt", "COMUNIT_ID, DATESTR; the next receipt-slip number"},
    {"P_GETMAXNO_INDENT", "COMUNIT_ID, DATESTR; the next purchase-order number"},
    {"P_GetMaxNo_PactClient", "COMUNIT_ID, DATESTR, CLIENT_ID; the next contract number of the client's prefix"},
    {"P_GETMAXNO_Client_InvoiceNo", "three texts; the next invoice number of a client"},
    {"P_NEWCOLOR", "COLOR_NAME; returns the new Color_ID"},
    {"P_NewMaterialUnit", "MATERIALUNIT_NAME; returns the new MaterialUnit_ID"},
    {"P_SLOG", "OPR_DATE, OPERATOR_NAME, OPR_TEXT"},
    {"P_SPAEX", "PARA_ID, PARA_NAME"},
    {"P_ASTUFF", "seven texts: the staff record"},
    {"P_AINDENT", "'A', COMUNIT_ID, 0, then the row's values; RltNo"},
    {"P_aReceipt", "'A', COMUNIT_ID, 0, then the row's values; RltNo"},
    {"P_aOutPrice", "'A', COMUNIT_ID, 0, then the row's values; RltNo"},
    {"P_aPact", "'A', COMUNIT_ID, 0, then the row's values; RltNo"},
    {"P_aHold", "'A', COMUNIT_ID, 0, then the row's values; RltNo"},
    {"P_AINDENT_STATE", "'I' or 'E', COMUNIT_ID, paper number, a fourth value"},
    {"P_aReceipt_STATE", "'I' or 'E', COMUNIT_ID, paper number, a fourth value"},
    {"P_APact_STATE", "'I' or 'E', COMUNIT_ID, paper number, a fourth value"},
    {"P_AHold_STATE", "'I' or 'E', COMUNIT_ID, paper number, a fourth value"},
    {"P_ACOMEAMT", "'A', COMUNIT_ID, 0, then the row's values; the new row number"},
    {"P_aGoAmt", "'A', COMUNIT_ID, 0, then the row's values; the new row number"},
    {"P_aSupplierPay", "'A', COMUNIT_ID, 0, then the row's values"},
    {"U_REPLICATE", "fill character, value, width; the value padded in front"},
    {"U_CharIndex", "searched text, text; iRlt: 1-based position, 0 when absent"},
};

// Cuts one step's procedures out of kFbProcs by position, which keeps the creation order in a
// single place. The row numbers come from FbMainProcs, FbStockInProcs, FbScriptProcs and
// FbSaleOutProcs, so a row put in or taken out of kFbProcs shifts the bounds of the steps after
// it.
QStringList namesOf(int from, int to) {   // rows of the Firebird list, 1-based, inclusive
    QStringList out;
    // An inclusive 1-based end equals an exclusive 0-based one, so only `from` is lowered:
    // namesOf(27, 29) reads indexes 26, 27 and 28, that is P_AAUDITOR_I, P_AAUDITOR_SUM and
    // P_NEWMATERIAL_MINI. The second condition cuts a range that runs past the end of the array.
    // Nothing checks the lower end, so `from` must be at least 1; a `from` above `to` gives an
    // empty list.
    for (int i = from - 1; i < to && i < int(std::size(kFbProcs)); ++i) out << QString::fromLatin1(kFbProcs[i]);
    return out;
}

// Turns one type of the neutral notation into the dialect's spelling. Sized types are built from
// their parts and the plain words are looked up, so a new plain type needs an entry in the hash
// below, while a new length needs nothing.
QString dialectType(const QString& type, bool fb) {
    // Anchored at both ends, so only a complete "text(n)" or "char(n)" in lower case counts as
    // sized. Being static, the expression is built on the first call and reused for each later
    // parameter.
    static const QRegularExpression sized(QStringLiteral("^(text|char)\\((\\d+)\\)$"));
    // Captured part 1 chooses between fixed and varying length, part 2 carries the length over
    // unchanged. "text(15)" becomes "Varchar(15)" for Firebird and "varchar(15)" for SQL Server;
    // "char(10)" becomes "Char(10)" and "char(10)".
    if (const auto m = sized.match(type); m.hasMatch())
        return (m.captured(1) == QLatin1String("char") ? (fb ? "Char(" : "char(") : (fb ? "Varchar(" : "varchar(")) + m.captured(2) + ')';
    // Each pair holds the SQL Server type first and the Firebird type second; the return below
    // relies on that order. "number" needs two spellings because a plain float is double precision
    // in SQL Server but single precision in Firebird, where amounts would lose digits. "tiny"
    // falls back to Integer since Firebird has no one-byte integer, and "day" differs because the
    // Firebird procedure takes the date as text.
    static const QHash<QString, std::pair<const char*, const char*>> words{
        {"number", {"float", "Double precision"}}, {"int", {"int", "Integer"}}, {"tiny", {"tinyint", "Integer"}},
        {"date", {"datetime", "Timestamp"}},       {"day", {"datetime", "Char(10)"}}};
    // The lookup is exact and minds the case, so "Number" or a sized type with a space inside is
    // not found. The assertion that follows states the precondition: whatever is not sized must be
    // one of the five words. An empty type, which is what a parameter written without one yields,
    // breaks it as well.
    const auto it = words.constFind(type);
    Q_ASSERT(it != words.constEnd());
    // For "day" this gives "Char(10)" with fb set and "datetime" without it.
    return QString::fromLatin1(fb ? it->second : it->first);
}

// One procedure's list in the dialect: "ComUnit_ID varchar(15), Client_ID varchar(12) output, …".
QByteArray dialectParameters(const char* typed, bool fb) {
    // Collects the finished parameters in the order of the row; that order is kept to the end, as
    // the callers pass their values by position.
    QStringList out;
    // The rows separate parameters with a comma and a space, so every piece but the first starts
    // with a blank that is still to be removed. A comma at the very end of a row adds no empty
    // parameter.
    for (const QString& p : QString::fromLatin1(typed).split(',', Qt::SkipEmptyParts)) {
        // simplified() drops the blank left in front by the split and reduces runs of blanks to
        // one, so the first word is surely the name and the second the type, however the row is
        // spaced.
        QStringList words = p.simplified().split(' ');
        // The marker is recognised only as the last word, after the type: "Client_ID text(12) out"
        // gives three words, an ordinary parameter two. It is remembered here and taken off the
        // list, because its spelling depends on the dialect.
        const bool output = words.last() == QLatin1String("out");
        if (output) words.removeLast();
        // One name gives a list of one, a pair such as "Action|ACTIONCMD" a list of two, with the
        // SQL Server name in front.
        const QStringList names = words.first().split('|');
        // The last name is taken for Firebird and the first for SQL Server, so a parameter with a
        // single name uses index 0 in both cases. "Action|ACTIONCMD char(1)" becomes "ACTIONCMD
        // Char(1)" for Firebird and "Action char(1)" for SQL Server.
        QString param = names.value(fb ? names.size() - 1 : 0) + ' ' + dialectType(words.value(1), fb);
        // Only SQL Server marks an output parameter inside the list. Firebird has no such marker,
        // since its procedures return values through a separate clause, so there the parameter
        // stays in its place as an ordinary one: "Client_ID text(12) out" becomes "Client_ID
        // Varchar(12)" against "Client_ID varchar(12) output".
        if (output && !fb) param += QLatin1String(" output");
        out << param;
    }
    // The table holds plain ASCII, so the step to Latin-1 loses nothing; a name with characters
    // outside Latin-1 would not survive it. Traced for the first two parameters of P_gReciFee with
    // fb set: "FAction char(1), ComUnit_ID text(15)" becomes "FAction Char(1), ComUnit_ID
    // Varchar(15)".
    return out.join(QStringLiteral(", ")).toLatin1();
}

// The procedures of a creation order with their parameters in the dialect; kept for the
// program's run, as the list hands out its texts.
QList<UpgradeProcedure> withParameters(const char* const* names, size_t count, bool fb) {
    // The key is the name as the creation list spells it together with the dialect, so
    // P_aMateFlow, which stands in both lists, has one text for each. Byte arrays compare with
    // regard to case, so "P_aClient" and "P_ACLIENT" are separate entries as well.
    static std::map<std::pair<QByteArray, bool>, QByteArray> rendered;
    QList<UpgradeProcedure> out;
    // Goes by the creation list and not by kParameters, so the result has one entry for each name,
    // in the order the procedures are created.
    for (size_t i = 0; i < count; ++i) {
        // The comparison must ignore case because the lists spell some names differently from the
        // table: "P_BCARPRE" has to find the row "P_bCarPre". The first match wins, so a second
        // row for the same name would never be read.
        const auto typed = std::find_if(std::begin(kParameters), std::end(kParameters), [&](const ProcedureParameters& p) {
            return qstricmp(p.name, names[i]) == 0;
        });
        // Each name of a creation list must have its row in kParameters, for the next lines read
        // through the iterator. Add the row together with the name.
        Q_ASSERT(typed != std::end(kParameters));
        // The index operator creates an empty text the first time a name and dialect are asked
        // for. A std::map does not move its elements when others are added, so this reference and
        // the texts already handed out stay good while the loop goes on filling it.
        QByteArray& text = rendered[{QByteArray(names[i]), fb}];
        // Rendered once and then left alone. Writing a text again would release the characters
        // that lists returned earlier still point to.
        if (text.isEmpty()) text = dialectParameters(typed->parameters, fb);
        // Both parts are handed over as plain character pointers: the name points to a string
        // literal and the text into the static map, so both outlive the returned list.
        out << UpgradeProcedure{names[i], text.constData()};
    }
    return out;
}
}  // namespace

// The three view lists share no name, so a view is replaced with one group only. They are written
// out in full, unlike the procedure steps, so a view can be added without any row numbers to
// adjust; its place in the list is its place in the order.
QStringList FbStockViews() { return {"V_aMateClass", "V_aMateFlow", "V_HAVENUM", "V_HaveSupply", "V_HAVENUMMEMO", "V_HAVENUMINREC"}; }

// Kept apart from FbMainViews, whose names can look alike: V_aClientVisit is here while V_ACLIENT
// is there.
QStringList FbMoreViews() {
    return {"V_aOtherAmtMode", "V_aCardInAmt", "V_aClientVisit", "V_aMateSel", "V_aSaleInvoice",
            "V_aBuyInvoice",   "V_rResortDays", "V_cMaterialTinyType", "V_cMidType"};
}

// The longest of the three view lists. Spelling varies between capitals and mixed case, so compare
// these names without regard to case when checking whether a view is already listed.
QStringList FbMainViews() {
    return {"V_AMATERIAL", "V_AOUTMEMO",   "V_AAUDITOR",    "V_ASHOULDGET", "V_aMateRemain", "V_ACHECK",
            "V_ACLIENT",   "V_ACOMEAMT",   "V_AGOAMT",      "V_AHOLD",      "V_AINDENT",     "V_AINTEGRAL",
            "V_AMATEGROUP", "V_AOUTPRICE", "V_APACT",       "V_ARECEIPT",   "V_AREMAINNUM",  "V_ASUPPLIERPAY",
            "V_CCOMUNIT",  "V_CSUPPLIERCOM", "V_RJXCMEMO",  "V_RSALEPRIZE", "V_R_SHOULDGET", "V_gReciCn",
            "V_gReciWest", "V_gReciFee",   "V_gRecHis",     "V_gRecipe",    "V_GEQUIPMENT",  "V_GMEDICARE",
            "V_GNOTQUAMEDI", "V_GSTOREREC", "V_GTRAINREC",  "V_BCARFIX",    "V_BCARPRE",     "V_BCARSUBFIX",
            "V_BSETTLE",   "V_BSETTLEMEMO"};
}

// Runs from P_UPDATEPAPERNOSTATE to P_AAUDITOR_D. The four steps, 1 to 26, 27 to 29, 30 to 34 and
// 35 to 36, join without gap or overlap and cover the 36 rows of kFbProcs. A procedure inserted at
// row 10 would make this step end at 27 and raise both bounds of the three others by one.
QStringList FbMainProcs() { return namesOf(1, 26); }
// P_AAUDITOR_I, P_AAUDITOR_SUM and P_NEWMATERIAL_MINI. P_AAUDITOR_D is not among them: it is row
// 26 and closes the step before.
QStringList FbStockInProcs() { return namesOf(27, 29); }
// From P_AOUTMEMO_D to P_UPDATE_SUB_IN, five procedures.
QStringList FbScriptProcs() { return namesOf(30, 34); }
// P_AOUTMEMO_I and P_AOUTMEMO_E, the last two rows. The end is a fixed number, so a row appended
// as the 37th belongs to no step until a bound is raised, although KnownProcedures would list it
// at once.
QStringList FbSaleOutProcs() { return namesOf(35, 36); }

// Lists the procedures by dialect, built anew on each call around texts that are rendered only
// once.
QList<UpgradeProcedure> KnownProcedures(bool firebird) {
    // SQL Server gets its creation list alone; the two number procedures P_GetMaxNo_In and
    // P_GetMaxNo_Out are part of that list, with their output parameter.
    if (!firebird) return withParameters(kSsProcs, std::size(kSsProcs), false);
    // Takes the whole array by its size and not by the step bounds, so the created procedures come
    // first, in creation order.
    QList<UpgradeProcedure> out = withParameters(kFbProcs, std::size(kFbProcs), true);
    // These entries follow unchanged: their second text is a description for the reader, not a
    // typed list, so it must not be parsed like the rendered ones. None of their names occurs in
    // kFbProcs, which keeps each procedure in the result once; a procedure moved into the creation
    // list should leave kFbShipped.
    for (const auto& p : kFbShipped) out << p;
    return out;
}
