// The lookups of people, partners, records and code tables: one row each, one runner.
#include "common/lookup_table.h"

#include "common/code_picker.h"
#include "core/product_series.h"
#include "core/code_result.h"
#include "common/list_dialogs.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/sql_lang.h"
#include "core/operator.h"
#include "common/picker_services.h"
#include "common/record_pickers.h"

#include <QApplication>
#include <QDateEdit>
#include <QPointer>

namespace {

using P = TSysPara;
// This condition names neither a parameter nor a restriction, so LookupConditions adds it wherever
// a row lists it. The client and supplier rows share it, which keeps records with another
// Code_Status out of the editors' lists as well as the ordinary ones.
const LookupCondition kInUse{" and Code_Status='使用' "};

// CarFix and CarFixByCar share this query and differ in sort order and search column. It ends in
// an open where clause so that the caller's filter and the unit condition can follow as further
// "and" pieces.
const char* const kCarFixHead =
    " select CurState,ClientType_Name,Fix_No,Car_No,Client_IDF,SendCar_Man,CarCom_Name,Tel,UpCar_Date,Work_Man,Car_Type,"
    "Car_Color from V_bCarFix where 1=1 ";
// The order matters as well as the names. The search column counts from 1, so 3 in the CarFix row
// means Fix_No and 4 in the CarFixByCar row means Car_No; a column put in front of these would
// need both numbers moved.
std::vector<LookupColumn> carFixColumns() {
    return {{"CurState", "状 态"},    {"ClientType_Name", "客户类别"}, {"Fix_No", "报修单号"},  {"Car_No", "车牌号"},
            {"Client_IDF", "客户编号"}, {"SendCar_Man", "客  户"},      {"CarCom_Name", "所在单位"}, {"Tel", "联系电话"},
            {"UpCar_Date", "报修日期"}, {"Work_Man", "施工人员"},       {"Car_Type", "车型"},       {"Car_Color", "车颜色"}};
}

// Rows are found by their first string, so renaming one means changing the Pick function that asks
// for it. RunLookup joins head, caller's filter, conditions and tail into one statement. For that
// reason each head already contains a where clause, and extra tests may start with "and", even in
// the tail before "order by". The number after the columns is the search column, counted from 1: 4
// in the Client row is C_Abbr. Reordering a column list therefore means checking that number too.
// The string near the end of a row becomes CodeResult.crSource, unless it is empty.
const Lookup kLookups[] = {
    // ---- people, partners and records
    {"Client",
     " select Client_ID, Client_Name,Leaguer_Card,C_Abbr,ClientType_Name,ClientType_ID,C_Seller,Tel,Post_Addr,Mobile "
     "from V_aClient where 1=1 ",
     " order by Client_ID",
     {{"Client_ID", "客户编号"}, {"Client_Name", "     客 户     "}, {"Leaguer_Card", "会员卡号"}, {"C_Abbr", "简码"},
      {"ClientType_Name", "客户类别"}, {"ClientType_ID", "类别编号"}, {"C_Seller", "@S"}, {"Tel", "  电话  "},
      {"Post_Addr", "   地 址   "}, {"Mobile", "  手机  "}},
     4, true, "aClient", false,
     {kInUse, {" and Input_Man1=%op ", nullptr, "XC"}, {" and C_Seller=%op ", nullptr, "XE"},
      {" and Audit_CState='通过' ", &P::ClientMustAudit}}},
    {"ClientRepair",
     " select Client_ID, Client_Name,Leaguer_Card,C_Abbr,ClientType_Name,ClientType_ID,C_Seller,Car_No,Car_Type,Tel,"
     "Post_Addr,Mobile from V_aClient where 1=1 ",
     " order by Client_ID",
     {{"Client_ID", "客户编号"}, {"Client_Name", "     客 户     "}, {"Leaguer_Card", "会员卡号"}, {"C_Abbr", "简码"},
      {"ClientType_Name", "客户类别"}, {"ClientType_ID", "类别编号"}, {"C_Seller", "@S"}, {"Car_No", "车牌号"},
      {"Car_Type", "车型"}, {"Tel", "  电话  "}, {"Post_Addr", "   地 址   "}, {"Mobile", "  手机  "}},
     4, true, "aClient", false,
     {kInUse, {" and Input_Man1=%op ", nullptr, "XC"}, {" and C_Seller=%op ", nullptr, "XE"},
      {" and Audit_CState='通过' ", &P::ClientMustAudit}}},
    {"Supplier",
     " select SupplierCom_ID,SupplierCom_Name,csPay_EndDays,S_Abbr,ClientType_Name,Supplier_Level from V_cSupplierCom "
     "where 1=1 ",
     " order by SupplierCom_ID",
     {{"SupplierCom_ID", "编号"}, {"SupplierCom_Name", "供应商"}, {"csPay_EndDays", "付款期限(天)"}, {"S_Abbr", "简码"},
      {"ClientType_Name", "供应商级别"}, {"Supplier_Level", "类别编号"}},
     4, true, "cSupplierCom", false,
     {kInUse, {" and Audit_SState='通过' ", &P::SupplierMustAudit}}},
    {"SupplierByType",
     " select SupplierCom_ID,SupplierCom_Name,csPay_EndDays,S_Abbr,SupplyType_Name,Province_Name,SupplySelf_ID,"
     "ClientType_Name,Supplier_Level from V_cSupplierCom where 1=1 ",
     " order by SupplierCom_ID",
     {{"SupplierCom_ID", "序号"}, {"SupplierCom_Name", "供应商"}, {"csPay_EndDays", "付款期限(天)"}, {"S_Abbr", "简码"},
      {"SupplyType_Name", "供应商类别"}, {"Province_Name", "省份"}, {"SupplySelf_ID", "供应商编号"}},
     4, true, "cSupplierCom", false,
     {kInUse, {" and Audit_SState='通过' ", &P::SupplierMustAudit}}},
    // The client editor's and the supplier editor's own lists: the record to modify or delete.
    {"ClientForEdit", " select Client_ID, Client_Name,Leaguer_Card,C_Abbr,ClientType_Name,ClientType_ID,C_Seller from V_aClient where 1=1 ",
     "  order by Client_ID",
     {{"Client_ID", "客户编号"}, {"Client_Name", "     客 户     "}, {"Leaguer_Card", "会员卡号"}, {"C_Abbr", "简码"},
      {"ClientType_Name", "客户类别"}, {"ClientType_ID", "类别编号"}, {"C_Seller", "@S"}},
     4, false, "", false,
     {kInUse, {" and Input_Man1=%op ", nullptr, "XB"}, {" and C_Seller=%op ", nullptr, "XD"},
      {" and Audit_CState='通过' ", &P::ClientMustAudit}}},
    {"SupplierForEdit",
     " select SupplierCom_ID,SupplierCom_Name,csPay_EndDays,S_Abbr,ClientType_Name,Supplier_Level from V_cSupplierCom "
     "where 1=1 ",
     " order by SupplierCom_ID",
     {{"SupplierCom_ID", "编号"}, {"SupplierCom_Name", "供应商"}, {"csPay_EndDays", "付款期限(天)"}, {"S_Abbr", "简码"},
      {"ClientType_Name", "供应商级别"}, {"Supplier_Level", "类别编号"}},
     4, false, "", false, {kInUse, {" and Audit_SState='通过' ", &P::SupplierMustAudit}}},
    {"SupplierForEditByType",
     " select SupplierCom_ID,SupplierCom_Name,csPay_EndDays,S_Abbr,SupplyType_Name,Province_Name,SupplySelf_ID,"
     "ClientType_Name,Supplier_Level from V_cSupplierCom where 1=1 ",
     " order by SupplierCom_ID",
     {{"SupplierCom_ID", "序号"}, {"SupplierCom_Name", "供应商"}, {"csPay_EndDays", "付款期限(天)"}, {"S_Abbr", "简码"},
      {"SupplyType_Name", "供应商类别"}, {"Province_Name", "省份"}, {"SupplySelf_ID", "供应商编号"}},
     4, false, "", false, {kInUse, {" and Audit_SState='通过' ", &P::SupplierMustAudit}}},
    // The clinic's patient taken from a client with the personal columns.
    {"ClientDetail",
     " select Client_ID, Client_Name,Leaguer_Card,C_Abbr,ClientType_Name,ClientType_ID,C_Seller,Tel,Post_Addr,PostNo,Mobile,Sex,"
     "CertifiType_ID,IDcard,Client_Com,Metier_ID,EduDegree_ID from V_aClient where 1=1 ",
     " order by Client_ID",
     {{"Client_ID", "客户编号"}, {"Client_Name", "     客 户     "}, {"Leaguer_Card", "会员卡号"}, {"C_Abbr", "简码"},
      {"ClientType_Name", "客户类别"}, {"ClientType_ID", "类别编号"}, {"C_Seller", "@S"}, {"Tel", "  电话  "},
      {"Post_Addr", "   地 址   "}, {"PostNo", "邮编"}, {"Mobile", "  手机  "}, {"Sex", "性别"}, {"CertifiType_ID", "证件类别"},
      {"IDcard", "证件号码"}, {"Client_Com", "工作单位"}, {"Metier_ID", "职业"}, {"EduDegree_ID", "学历"}},
     4, true, "aClient", false,
     {kInUse, {" and Input_Man1=%op ", nullptr, "XC"}, {" and C_Seller=%op ", nullptr, "XE"},
      {" and Audit_CState='通过' ", &P::ClientMustAudit}}},
    {"Staff", " select Stuff_ID,Stuff_Name,Stuff_Abbr,Stuff_No,Duty from aStuff where 1=1 ", " order by Stuff_ID",
     {{"Stuff_ID", "序号"}, {"Stuff_Name", "员工姓名"}, {"Stuff_Abbr", "简码"}, {"Stuff_No", "员工工号"}, {"Duty", "职务"}},
     4, true, "aStuff"},
    // The operator lists name their columns: the password column never leaves the database.
    {"Operator", " select Operator_ID,Operator_Name from sOperator where 1=1 ", "  order by Operator_ID",
     {{"Operator_ID", "操作员编号"}, {"Operator_Name", "操作员"}}, 1, false, "", true},
    {"OperatorWithGroup", " select Operator_ID,Operator_Name,Group_Name from V_sOperator where 1=1 ", " order by Operator_ID",
     {{"Operator_ID", "操作员编号"}, {"Operator_Name", "操作员"}, {"Group_Name", "操作员组"}}, 1, false, "", true},
    {"Group", " select Group_ID,Group_Name from sGroup  where 1=1 ", " order by Group_ID",
     {{"Group_ID", "操作员组编号"}, {"Group_Name", "操作员组"}}, 1, false, "", true},
    // The unit's clinic records, newest first, for the sale that takes a record's prescriptions.
    {"RecHis",
     " select RecMedi_No,Recipe_No,wRecipe_No,IsFirst,Client_Name,Client_Abbr,Sex,Age,Post_Addr,Doctor_Name,See_Date "
     "from V_gRecHis where 1=1 ",
     " order by RecMedi_No DESC ",
     {{"RecMedi_No", " 病历号 "}, {"Recipe_No", "中医处方号"}, {"wRecipe_No", "西医处方号"}, {"IsFirst", "初/复诊"},
      {"Client_Name", " 姓名 "}, {"Client_Abbr", "简码"}, {"Sex", "性别"}, {"Age", "年龄"}, {"Post_Addr", " 住址 "},
      {"Doctor_Name", " 医师 "}, {"See_Date", "就诊日期"}},
     6, false, "", true, {{" and ComUnit_ID=%unit "}}},
    // The unit's repair orders, by order number or (CarFixByCar) by car number.
    {"CarFix", kCarFixHead, " order by Fix_No ", carFixColumns(), 3, false, "", true, {{" and ComUnit_ID=%unit "}}},
    {"CarFixByCar", kCarFixHead, " order by Car_No ", carFixColumns(), 4, false, "", true, {{" and ComUnit_ID=%unit "}}},
    // The GSP registers' records, to modify or delete one.
    {"TrainRec", " select ListNo,Begin_Time,End_Time,Teach_Man,Join_Man,Train_Content from gTrainRec where 1=1 ", " order by ListNo",
     {{"ListNo", "序号"}, {"Begin_Time", "开始时间"}, {"End_Time", "结束时间"}, {"Teach_Man", "授课人"}, {"Join_Man", "参加人员"},
      {"Train_Content", "培训内容"}},
     2},
    {"NotQuaMedi", " select ListNo,Material_ID,Material_Name,Chk_Date,Chk_Man,Material_Num from V_gNotQuaMedi where 1=1 ",
     " order by ListNo",
     {{"ListNo", "序号"}, {"Material_ID", "药品编号"}, {"Material_Name", "药品名称"}, {"Chk_Date", "检验时间"}, {"Chk_Man", "检验人"},
      {"Material_Num", "不合格数量"}},
     2},
    {"StoreRec", " select ListNo,Mark_Date,StorePos_Name,M_Temprt,M_Humid from V_gStoreRec where 1=1 ", " order by ListNo",
     {{"ListNo", "序号"}, {"Mark_Date", "登记日期"}, {"StorePos_Name", "仓  库"}, {"M_Temprt", "上午温度"}, {"M_Humid", "上午相对湿度"}},
     2},
    {"Equipment", " select ListNo,Equipment_Name,Pattern,Factory_Name,Duty_Man from gEquipment where 1=1 ", " order by ListNo",
     {{"ListNo", "序号"}, {"Equipment_Name", "设备名称"}, {"Pattern", "规格型号"}, {"Factory_Name", "生产厂家"}, {"Duty_Man", "责任人"}},
     2},
    // ---- distinct values typed earlier
    {"CoSeller", " select distinct Co_Seller from aOutMemo where 1=1 ", " and Co_Seller<>'' order by Co_Seller",
     {{"Co_Seller", "@S"}}},
    {"ClientSeller", " select distinct C_Seller from aClient where 1=1 ", " and C_Seller<>'' order by C_Seller",
     {{"C_Seller", "@S"}}, 1, false, "", true},
    {"ClientProperty", " select distinct Client_Property from aClient where 1=1 ",
     " and Client_Property<>'' order by Client_Property", {{"Client_Property", "客户属性"}}, 1, false, "", true},
    {"MaterialPattern", " select distinct Material_Pattern from aMaterial where 1=1 ", " order by Material_Pattern",
     {{"Material_Pattern", "规格型号"}}, 1, false, "", true},
    {"CreateAddr", " select distinct Create_Addr from aMaterial where Create_Addr<>'' ", " order by Create_Addr",
     {{"Create_Addr", "@A"}}},
    // The people named on the clinic's prescription registrations.
    {"Doctor", " select distinct Dr_Man from gRecipe where 1=1 ", " and Dr_Man<>'' order by Dr_Man", {{"Dr_Man", "医生姓名"}}},
    {"SickName", " select distinct Sick_Name from gRecipe where 1=1 ", " and Sick_Name<>'' order by Sick_Name",
     {{"Sick_Name", "病人姓名"}}},
    // Named apart from the stock-in auditor, whose column the picker shows only when stock-in is audited.
    {"RecipeAuditMan", " select distinct Audit_Man as Recipe_Auditor from gRecipe where 1=1 ", " and Audit_Man<>'' order by 1",
     {{"Recipe_Auditor", "审方人"}}},
    {"RecipeSendMan", " select distinct Send_Man from gRecipe where 1=1 ", " and Send_Man<>'' order by Send_Man",
     {{"Send_Man", "发药员"}}},
    // ---- code tables
    {"AmtMode", " select * from cAmtMode where 1=1 ", " order by AmtMode_ID",
     {{"AmtMode_ID", "编号"}, {"AmtMode_Name", "付款方式"}}, 1, true, "cAmtMode"},
    {"BizType", " select * from coBizType where 1=1 ", " order by oBizType_ID",
     {{"oBizType_ID", "编号"}, {"oBizType_Name", "业务类型"}}, 1, true, "coBizType"},
    {"OutBillType", " select * from coBillType where 1=1 ", " order by oBillType_ID",
     {{"oBillType_ID", "编号"}, {"oBillType_Name", "单据种类"}}},
    {"InBillType", " select * from ciBillType where 1=1 ", " order by iBillType_ID",
     {{"iBillType_ID", "编号"}, {"iBillType_Name", "单据种类"}}},
    {"TrafficMode", " select * from cTrafficMode where 1=1 ", " order by TrafficMode_ID",
     {{"TrafficMode_ID", "编号"}, {"TrafficMode_Name", "运输方式"}}, 1, true, "cTrafficMode"},
    {"CardType", " select * from cCardType where 1=1 ", " order by CardType_ID",
     {{"CardType_ID", "编号"}, {"CardType_Name", "卡 别"}}, 1, true, "cCardType", true},
    {"BalanceMode", " select * from cBalanceMode where 1=1 ", " order by BalanceMode_ID",
     {{"BalanceMode_ID", "编号"}, {"BalanceMode_Name", "结算方式"}}, 1, true, "cBalanceMode"},
    {"ReagentType", " select * from cReagentType where 1=1 ", " order by ReagentType_ID",
     {{"ReagentType_ID", "编号"}, {"ReagentType_Name", "剂 型"}}, 1, true, "cReagentType"},
    {"StorePos", " select * from V_aStorePos  where 1=1 ", " order by StorePos_ID",
     {{"StorePos_ID", "仓库编号"}, {"StorePos_Name", "仓 库"}, {"StorePos_Abbr", "简码"}}, 3, true, "aStorePos", false,
     {{" and StorePos_ID<>'-1' ", &P::HideFWItem}}},
    {"Color", " select * from cColor where 1=1 ", " order by Color_ID", {{"Color_ID", "编号"}, {"Color_Name", "颜 色"}}, 1,
     true, "cColor", true},
    {"ComUnit", " select * from cComUnit where 1=1 ", " order by ComUnit_ID",
     {{"ComUnit_ID", "单位编号"}, {"ComUnit_Name", "单位名称"}, {"Com_Abbr", "简码"}}, 3},
    {"BigType", " select MaterialBigType_ID,MaterialBigType_Name from cMaterialBigType where 1=1 ",
     " order by MaterialBigType_ID ", {{"MaterialBigType_ID", "大类编号"}, {"MaterialBigType_Name", "大类"}}, 1, false, "",
     true},
    {"MidType", " select * from V_cMidType where 1=1 ", " order by MidType_ID ",
     {{"MidType_ID", "中类编号"}, {"MidType_Name", "中　类"}, {"MaterialBigType_ID", "大类编号"},
      {"MaterialBigType_Name", "大　类"}},
     2, false, "", true},
    {"TinyType", " select * from V_cMaterialTinyType where 1=1 ", " order by MaterialBigType_ID,MaterialTinyType_ID ",
     {{"MaterialTinyType_ID", "小类编号"}, {"MaterialTinyType_Name", "小类"}, {"MaterialBigType_ID", "大类编号"},
      {"MaterialBigType_Name", "大类"}},
     1, false, "", true},
    {"TinyTypeFourDir", " select * from V_cMaterialTinyType where 1=1 ",
     " order by MaterialBigType_ID,MidType_ID,MaterialTinyType_ID ",
     {{"MaterialTinyType_ID", "小类编号"}, {"MaterialTinyType_Name", "小 类"}, {"MaterialBigType_ID", "大类编号"},
      {"MaterialBigType_Name", "大 类"}, {"MidType_ID", "中类编号"}, {"MidType_Name", "中 类"}},
     1, false, "", true},
    {"MateKind", " select * from cMateKind where 1=1 ", " order by MateKind_ID ",
     {{"MateKind_ID", "编号"}, {"MateKind_Name", "商品分类"}}, 1, true, "cMateKind", true},
    {"SelfDefKind", " select * from cSelfDefKind where 1=1 ", " order by SelfDefKind_ID ",
     {{"SelfDefKind_ID", "编号"}, {"SelfDefKind_Name", "自设分类"}}, 1, true, "cSelfDefKind", true},
    {"MediKind", " select * from cMediKind where 1=1 ", " order by MediKind_ID ",
     {{"MediKind_ID", "编号"}, {"MediKind_Name", "药品分类"}}, 1, true, "cMediKind", true},
    {"ClientType", " select ClientType_ID,ClientType_Name from cClientType where 1=1 ", " order by ClientType_ID",
     {{"ClientType_ID", "客户类别编号"}, {"ClientType_Name", "客户类别"}}, 1, true, "cClientType", true},
    {"CertifiType", " select CertifiType_ID,CertifiType_Name from cCertifiType where 1=1 ", " order by CertifiType_ID",
     {{"CertifiType_ID", "编号"}, {"CertifiType_Name", "证件类型"}}, 1, false, "", true},
    {"SupplyType", " select * from cSupplyType where 1=1 ", " order by SupplyType_ID",
     {{"SupplyType_ID", "供应商类别编号"}, {"SupplyType_Name", "供应商类别"}}, 1, true, "cSupplyType", true},
    {"MaterialUnit", " select * from cMaterialUnit where 1=1 ", " order by MaterialUnit_ID",
     {{"MaterialUnit_ID", "编号"}, {"MaterialUnit_Name", "单位"}}, 1, true, "cMaterialUnit", true},
    {"PayType", " select * from cPayType where 1=1 ", " order by PayType_ID ",
     {{"PayType_ID", "支出类型编号"}, {"PayType_Name", "支出类型"}}, 1, true, "cPayType", true},
    {"EarnType", " select * from cEarnType where 1=1 ", "order by EarnType_ID ",
     {{"EarnType_ID", "收入类型编号"}, {"EarnType_Name", "收入类型"}}, 1, true, "cEarnType", true},
    {"City", " select * from V_cCity where 1=1 ", " order by City_ID ",
     {{"City_ID", "城市编号"}, {"City_Name", "城 市"}, {"Province_ID", "省份编号"}, {"Province_Name", "省 份"},
      {"City_Abbr", "城市简码"}},
     5, false, "", true},
    {"Province", " select Province_ID,Province_Abbr,Province_Name from cProvince  where 1=1 ", " order by Province_ID",
     {{"Province_ID", "省份编号"}, {"Province_Name", "省份名称"}, {"Province_Abbr", "简码"}}, 3, false, "", true},
    {"ProductType", " select * from cProductType  where 1=1 ", " order by ProductType_ID ",
     {{"ProductType_ID", "产品型号"}, {"ProductType_Name", "产品型号"}}, 1, false, "", true},
    {"Enrollment", " select * from cEnrollment  where 1=1 ", " order by Enrollment_ID",
     {{"Enrollment_ID", "入会情况编号"}, {"Enrollment_Name", "入会情况"}}, 1, false, "", true},
    {"EduDegree", " select * from cEduDegree  where 1=1 ", " order by EduDegree_ID",
     {{"EduDegree_ID", "教育程度编号"}, {"EduDegree_Name", "教育程度"}}, 1, false, "", true},
    {"Metier", " select * from cMetier  where 1=1 ", " order by Metier_ID",
     {{"Metier_ID", "职业编号"}, {"Metier_Name", "职业名称"}}, 1, false, "", true},
    {"FamilyStructrue", " select * from cFamilyStructrue  where 1=1 ", " order by FamilyStructrue_ID",
     {{"FamilyStructrue_ID", "家庭结构编号"}, {"FamilyStructrue_Name", "家庭结构"}}, 1, false, "", true},
    {"FamilyMInclude", " select * from cFamilyMInclude  where 1=1 ", " order by FamilyMInclude_ID",
     {{"FamilyMInclude_ID", "家庭月收入编号"}, {"FamilyMInclude_Name", "家庭月收入"}}, 1, false, "", true},
    // ---- small goods, batch and bill lookups
    {"WareNo", " select distinct Ware_No from aMaterial where 1=1 and Ware_No<>''  ", " order by Ware_No ",
     {{"Ware_No", "柜组/货位"}}, 1, true, "", true},
    {"InWareBill",
     " select distinct iBillType_Name,In_Date,InWare_No,Invoice_No,SupplierCom_Name,In_Name,Chk_Man,Keep_Man,Acc_Man,Audit_Man,"
     "S_Seller,StorePos_Name,AmtMode_Name,InRemark from V_aAuditor where 1=1 ",
     " order by InWare_No DESC ",
     {{"iBillType_Name", "单据种类"}, {"In_Date", "入库日期"}, {"InWare_No", "入库单号"}, {"Invoice_No", "票据号"},
      {"SupplierCom_Name", "   供应商   "}, {"In_Name", "经手人"}, {"Chk_Man", "质检员"}, {"Keep_Man", "保管员"}, {"Acc_Man", " 会计 "},
      {"Audit_Man", "审核人"}, {"S_Seller", "采购员"}, {"StorePos_Name", "仓库"}, {"AmtMode_Name", "付款方式"}, {"InRemark", " 备注 "}},
     3, false, "", false, {{" and Audit_State='通过' ", &TSysPara::Need_InAudit}}},
    // A medicine's batches with stock left, for the clinic's price of a batch.
    {"StockBatch", " select Material_ID,Material_Name,Batch_No,Pre_RetailPrice from V_aAuditor where 1=1 ", " order by Batch_No",
     {{"Material_ID", "编号"}, {"Material_Name", "名称"}, {"Batch_No", "批号"}, {"Pre_RetailPrice", "预定零售价"}}, 3, false, "", true,
     {{" and In_Num>Out_Num and ComUnit_ID=%unit "}}},
    // A counterparty's sales bills that still owe money, for the receipt that pays them.
    {"DebtOutBill",
     " select OutBase_No,PerOut_Date,OShould_Amt,OReal_Amt,OShould_Amt-OReal_Amt as Own_Amt,Out_Name from aOutMemo where 1=1  and RowNo=1 ",
     " order by OutBase_No",
     {{"OutBase_No", "业务单号"}, {"PerOut_Date", "业务日期"}, {"OShould_Amt", "应收金额"}, {"OReal_Amt", "实收金额"}, {"Own_Amt", "欠 款"},
      {"Out_Name", "经手人"}},
     1, false, "OutBaseNo", true, {{" and OShould_Amt<>OReal_Amt and OShould_Amt<>0 "}}},
    // The unit's expense rows, to modify or delete one.
    {"SupplierPay",
     " select ListNo,SupplierCom_Name,sPay_Date,InListNo,pReal_Amt,CheQue_No,PayType_Name,HandleMan from V_aSupplierPay "
     "where ComUnit_ID=%unit ",
     " order by ListNo",
     {{"ListNo", "序号"}, {"SupplierCom_Name", "往来单位"}, {"sPay_Date", "付款日期"}, {"InListNo", "业务单号"}, {"pReal_Amt", "实收金额"},
      {"CheQue_No", "支票号"}, {"PayType_Name", "支出类型"}, {"HandleMan", "经手人"}},
     2, false, "", true},
    {"MateGroup", " select distinct MateGroup_Name from aMateGroup where 1=1 ", "", {{"MateGroup_Name", " 组名称 "}}, 1,
     true, "aMateGroup", true, {{" and ComUnit_ID=%unit "}}},
};

// Asked of the current series at each call and not stored, so a caption built after the series
// changes gets the new word. The same holds for the abbreviation word below.
QString genNameWord() { return QString::fromUtf8(CurrentSeries().genNameWord); }
QString genAbbrWord() { return QString::fromUtf8(CurrentSeries().genAbbrWord); }
}  // namespace

// Scans the table from the top with an exact, case-sensitive match, so with two rows of the same
// kind the first would win. The pointer leads into the static table: the caller must not delete
// it, and must be ready for null when the kind is unknown.
const Lookup* FindLookup(const QString& kind) {
    for (const Lookup& l : kLookups)
        if (kind == QLatin1String(l.kind)) return &l;
    return nullptr;
}

// Turns the @ marks of a column heading into the titles configured for this installation. The
// heading "@S", for example, comes out as whatever SysPara.SellerTitle holds at that moment, so
// the table needs no row per wording. Headings without a mark are returned as they are.
QString LookupCaption(const char* caption) {
    QString c = QString::fromUtf8(caption);
    if (!c.contains('@')) return c;
    // The replacements run one after another on the same string, so a configured title that itself
    // contained a later mark, such as @S inside GoodsTitle, would be expanded as well.
    c.replace(QStringLiteral("@G"), SysPara.GoodsTitle);
    c.replace(QStringLiteral("@S"), SysPara.SellerTitle);
    c.replace(QStringLiteral("@A"), SysPara.CreateAddrTitle);
    c.replace(QStringLiteral("@D"), SysPara.AgioTitle);
    c.replace(QStringLiteral("@N"), genNameWord());
    c.replace(QStringLiteral("@B"), genAbbrWord());
    return c;
}

// Fills in the operator and unit placeholders of the table's SQL. QuotedStr supplies the quotes,
// so a template must write Input_Man1=%op and not put quotes around the mark itself.
QString FillLookupWords(const QString& text) {
    QString t = text;
    if (t.contains(QLatin1String("%op"))) t.replace(QStringLiteral("%op"), QuotedStr(CurOperator.OperatorName));
    // DBVarObj is read only when the mark is present, so text without %unit does not depend on a
    // current unit.
    if (t.contains(QLatin1String("%unit"))) t.replace(QStringLiteral("%unit"), QuotedStr(DBVarObj->CurComUnitID));
    return t;
}

// Builds the part of the where clause that depends on settings and on the operator's powers. The
// pieces are joined in table order, each bringing its own leading "and" and its own spaces, and
// the result is empty when none applies.
QString LookupConditions(const std::vector<LookupCondition>& conditions) {
    QString out;
    for (const LookupCondition& c : conditions) {
        if (!c.text) continue;
        // param is a pointer to a member of SysPara, so the setting is looked up at each run. A
        // switch changed while the program is running takes effect at the next lookup. With
        // ClientMustAudit off, for example, the Audit_CState test is simply left out.
        if (c.param && !(SysPara.*(c.param)).on()) continue;
        // Holding the power narrows the list here; it does not widen it. An operator with XC sees
        // just the clients whose Input_Man1 is his own name, and one with both XC and XE needs a
        // client to match on Input_Man1 and C_Seller together.
        if (c.restriction && !DBVarObj->CheckPower(QString::fromLatin1(c.restriction))) continue;
        out += QString::fromUtf8(c.text);
    }
    // The marks are filled once, after joining, so the table can use %op or %unit in whichever
    // condition it likes.
    return FillLookupWords(out);
}

// The one place where a row becomes a window. It splits the columns into two parallel lists,
// assembles the SQL, records the source and hands everything to a picker dialog. The function
// returns nothing; pickCoded below shows how a choice is read back through CodeResult.
void RunLookup(const Lookup& l, const QString& text, const QString& filter) {
    QStringList fields, captions;
    for (const LookupColumn& c : l.columns) {
        fields << QString::fromLatin1(c.field);
        captions << LookupCaption(c.caption);
    }
    // The order is fixed by SQL: the filter and the conditions must stand before the tail, which
    // holds "order by". The pieces are joined without separators, so a filter has to begin with "
    // and " and should end in a space. For City with province 12 the result reads "... where 1=1
    // and Province_ID = '12'  order by City_ID ". The filter does not go through FillLookupWords,
    // so callers must put in real values, not %op or %unit.
    const QString sql = FillLookupWords(QString::fromUtf8(l.head)) + filter + LookupConditions(l.conditions) +
                        FillLookupWords(QString::fromUtf8(l.tail));
    // Set before the dialog opens. A row with an empty source, such as City, leaves the value of
    // an earlier lookup standing, so crSource does not always name the table just shown.
    if (*l.source) CodeResult.crSource = QString::fromLatin1(l.source);
    // A row that does not use the text opens without a starting search, whatever the caller
    // passed.
    const QString start = l.textUsed ? text : QString();
    // Both dialogs get the same arguments; the row's maintenance flag alone decides which one
    // opens.
    if (l.maintenance) PopCodeEdit(sql, fields, captions, int(fields.size()), l.searchCol, start);
    else PopCode(sql, fields, captions, int(fields.size()), l.searchCol, start);
}

void RunLookup(const QString& kind, const QString& text, const QString& filter) {
    // An unknown kind opens nothing and reports nothing, and CodeResult keeps its earlier content.
    // A mistyped name in a Pick function would show up just as a window that does not appear.
    if (const Lookup* l = FindLookup(kind)) RunLookup(*l, text, filter);
}

// ---------------------------------------------------------------- the named lookups

void PickClient(const QString& t, const QString& f) {
    // The repair series gets the same list with Car_No and Car_Type added before Tel. The
    // conditions of the two rows are alike, so a change to one belongs in the other too.
    RunLookup(CurrentSeries().repair ? QStringLiteral("ClientRepair") : QStringLiteral("Client"), t, f);
}
void PickSupplier(const QString& t, const QString& f) {
    // With UseSupplyType on, the list shows supply type, province and SupplySelf_ID in place of
    // the supplier level. ClientType_Name and Supplier_Level are still selected in that row but
    // have no column.
    RunLookup(SysPara.UseSupplyType.on() ? QStringLiteral("SupplierByType") : QStringLiteral("Supplier"), t, f);
}
// This row tests the powers XB and XD where the ordinary client lists test XC and XE, so an
// operator can be limited differently when editing a client than when choosing one for a document.
void PickClientForEdit(const QString& t, const QString& f) { RunLookup(QStringLiteral("ClientForEdit"), t, f); }
void PickSupplierForEdit(const QString& t, const QString& f) {
    // Follows the same switch as PickSupplier, so both windows show the same columns. The edit
    // rows have an empty source and leave crSource alone.
    RunLookup(SysPara.UseSupplyType.on() ? QStringLiteral("SupplierForEditByType") : QStringLiteral("SupplierForEdit"), t, f);
}
// Has the same conditions as PickClient but 17 columns. CertifiType_ID, Metier_ID and EduDegree_ID
// are the stored codes, not their names, so a form that shows names must translate them.
void PickClientDetail(const QString& t, const QString& f) { RunLookup(QStringLiteral("ClientDetail"), t, f); }
void PickOperatorWithGroup(const QString& t, const QString& f) { RunLookup(QStringLiteral("OperatorWithGroup"), t, f); }
// The four register rows from here to PickEquipment carry no conditions of their own. A limit, for
// example to one unit, has to come in through f.
void PickTrainRec(const QString& t, const QString& f) { RunLookup(QStringLiteral("TrainRec"), t, f); }
void PickNotQuaMedi(const QString& t, const QString& f) { RunLookup(QStringLiteral("NotQuaMedi"), t, f); }
void PickStoreRec(const QString& t, const QString& f) { RunLookup(QStringLiteral("StoreRec"), t, f); }
void PickEquipment(const QString& t, const QString& f) { RunLookup(QStringLiteral("Equipment"), t, f); }
// The row itself demands In_Num>Out_Num and the current unit: a batch with 10 in and 10 out is
// gone, one with 10 in and 9 out is listed. The row does not limit the medicine, so the caller
// names it in f.
void PickStockBatch(const QString& t, const QString& f) { RunLookup(QStringLiteral("StockBatch"), t, f); }
// The row knows no counterparty, so f must name it. The debt is OShould_Amt-OReal_Amt: 100 due and
// 60 received gives 40. The test is "not equal", not "greater", so a negative bill of -50 with
// nothing received is listed with -50, and an overpaid one also appears. crSource becomes
// "OutBaseNo" here, which is not a table name.
void PickDebtOutBill(const QString& t, const QString& f) { RunLookup(QStringLiteral("DebtOutBill"), t, f); }
// Takes no filter. The current unit is already part of the row's head, where FillLookupWords puts
// it in.
void PickSupplierPay(const QString& t) { RunLookup(QStringLiteral("SupplierPay"), t, QString()); }
void PickStaff(const QString& t, const QString& f) { RunLookup(QStringLiteral("Staff"), t, f); }
// Lists operators of every unit, since the row has no unit condition and the function accepts no
// filter.
void PickOperator(const QString& t) { RunLookup(QStringLiteral("Operator"), t, QString()); }
void PickGroup(const QString& t) { RunLookup(QStringLiteral("Group"), t, QString()); }
// This and the other "select distinct" lookups offer values already stored in records, not a
// separate code table. A name becomes available once some record holds it, and two spellings of
// one name appear as two lines.
void PickCoSeller(const QString& t, const QString& f) { RunLookup(QStringLiteral("CoSeller"), t, f); }
// Reads the sellers stored with clients in aClient, whereas PickCoSeller reads those stored in
// aOutMemo, so the two lists can differ.
void PickClientSeller(const QString& t, const QString& f) { RunLookup(QStringLiteral("ClientSeller"), t, f); }
void PickClientProperty(const QString& t, const QString& f) { RunLookup(QStringLiteral("ClientProperty"), t, f); }
void PickMaterialPattern(const QString& t, const QString& f) { RunLookup(QStringLiteral("MaterialPattern"), t, f); }
void PickCreateAddr(const QString& t, const QString& f) { RunLookup(QStringLiteral("CreateAddr"), t, f); }
void PickDoctor(const QString& t, const QString& f) { RunLookup(QStringLiteral("Doctor"), t, f); }
void PickSickName(const QString& t, const QString& f) { RunLookup(QStringLiteral("SickName"), t, f); }
// The chosen value comes back under the field name Recipe_Auditor, not Audit_Man. "order by 1"
// sorts by the first selected column.
void PickRecipeAuditMan(const QString& t, const QString& f) { RunLookup(QStringLiteral("RecipeAuditMan"), t, f); }
void PickRecipeSendMan(const QString& t, const QString& f) { RunLookup(QStringLiteral("RecipeSendMan"), t, f); }
// Like many of the code-table rows, this one selects * but names its fields, so a column added to
// the table does not appear in the window by itself.
void PickAmtMode(const QString& t, const QString& f) { RunLookup(QStringLiteral("AmtMode"), t, f); }
void PickBizType(const QString& t, const QString& f) { RunLookup(QStringLiteral("BizType"), t, f); }
void PickOutBillType(const QString& t, const QString& f) { RunLookup(QStringLiteral("OutBillType"), t, f); }
void PickInBillType(const QString& t, const QString& f) { RunLookup(QStringLiteral("InBillType"), t, f); }
void PickTrafficMode(const QString& t, const QString& f) { RunLookup(QStringLiteral("TrafficMode"), t, f); }
void PickCardType(const QString& t, const QString& f) { RunLookup(QStringLiteral("CardType"), t, f); }
void PickBalanceMode(const QString& t, const QString& f) { RunLookup(QStringLiteral("BalanceMode"), t, f); }
void PickReagentType(const QString& t, const QString& f) { RunLookup(QStringLiteral("ReagentType"), t, f); }
// With HideFWItem on, the store position with the ID '-1' is left out. The row does not limit the
// unit; PickByTable passes that as the filter.
void PickStorePos(const QString& t, const QString& f) { RunLookup(QStringLiteral("StorePos"), t, f); }
void PickColor(const QString& t) { RunLookup(QStringLiteral("Color"), t, QString()); }
// Searches by Com_Abbr, its third column, and lists units other than the current one too.
void PickComUnit(const QString& t, const QString& f) { RunLookup(QStringLiteral("ComUnit"), t, f); }
void PickBigType(const QString& t, const QString& f) { RunLookup(QStringLiteral("BigType"), t, f); }
void PickMidType(const QString& t, const QString& f) { RunLookup(QStringLiteral("MidType"), t, f); }
void PickTinyType(const QString& t, const QString& f) {
    // The FourDir row adds the middle type's two columns and sorts by it between big and tiny
    // type. The other columns and the search column are the same in both rows.
    RunLookup(SysPara.FourDir.on() ? QStringLiteral("TinyTypeFourDir") : QStringLiteral("TinyType"), t, f);
}
void PickMateKind(const QString& t, const QString& f) { RunLookup(QStringLiteral("MateKind"), t, f); }
void PickSelfDefKind(const QString& t, const QString& f) { RunLookup(QStringLiteral("SelfDefKind"), t, f); }
void PickMediKind(const QString& t, const QString& f) { RunLookup(QStringLiteral("MediKind"), t, f); }
void PickClientType(const QString& t, const QString& f) { RunLookup(QStringLiteral("ClientType"), t, f); }
void PickCertifiType(const QString& t, const QString& f) { RunLookup(QStringLiteral("CertifiType"), t, f); }
void PickSupplyType(const QString& t, const QString& f) { RunLookup(QStringLiteral("SupplyType"), t, f); }
void PickMaterialUnit(const QString& t, const QString& f) { RunLookup(QStringLiteral("MaterialUnit"), t, f); }
void PickPayType(const QString& t, const QString& f) { RunLookup(QStringLiteral("PayType"), t, f); }
void PickEarnType(const QString& t) { RunLookup(QStringLiteral("EarnType"), t, QString()); }
void PickCity(const QString& provinceID, const QString& t) {
    // A blank province means cities of all provinces. Trimming serves the test alone; the ID goes
    // into the filter exactly as passed. Note the argument order: the province comes first and the
    // search text second, unlike the other pickers.
    RunLookup(QStringLiteral("City"), t,
              provinceID.trimmed().isEmpty() ? QString() : QStringLiteral(" and Province_ID = ") + QuotedStr(provinceID) + ' ');
}
void PickWareNo(const QString& t, const QString& f) { RunLookup(QStringLiteral("WareNo"), t, f); }
// The group names are limited to the current unit by the row, so f need not repeat that.
void PickMateGroup(const QString& t, const QString& f) { RunLookup(QStringLiteral("MateGroup"), t, f); }
// With Need_InAudit on, bills that have not passed the audit are hidden. "distinct" covers all 14
// selected columns, so the lines of one bill merge into one entry as long as they agree in each of
// them; a bill whose lines differ in StorePos_Name appears once per store.
void PickInWareBill(const QString& t, const QString& f) { RunLookup(QStringLiteral("InWareBill"), t, f); }
// Searches by Client_Abbr, the sixth column, although the list is sorted by RecMedi_No.
void PickRecHis(const QString& t, const QString& f) { RunLookup(QStringLiteral("RecHis"), t, f); }
void PickRepairOrderBy(const QString& t, const QString& f, int searchCol) {
    // Only 4 selects the list by car number; any other value gives the one searched by Fix_No. The
    // number chooses a row and is not passed on as a search column.
    RunLookup(searchCol == 4 ? QStringLiteral("CarFixByCar") : QStringLiteral("CarFix"), t, f);
}

// ---------------------------------------------------------------- generic pickers

void PickByTable(const QString& text, const QString& table) {
    // Passed on for suppliers, clients and store positions. The code tables further down are
    // listed without a unit limit.
    const QString unit = QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ';
    // Table names are compared exactly, including case. The supplier list opens without the
    // caller's text, while the other branches pass the text on and leave it to the row whether it
    // is used.
    if (table == QLatin1String("cSupplierCom")) PickSupplier(QString(), unit);
    else if (table == QLatin1String("aClient")) PickClient(text, unit);
    else if (table == QLatin1String("V_aStorePos") || table == QLatin1String("aStorePos")) PickStorePos(text, unit);
    else if (table == QLatin1String("cComUnit")) PickComUnit(text, QString());
    else if (table == QLatin1String("cMaterialTinyType")) PickTinyType(text, QString());
    else if (table == QLatin1String("cMaterialUnit")) PickMaterialUnit(text, QString());
    else if (table == QLatin1String("cClientType")) PickClientType(text, QString());
    else if (table == QLatin1String("cCertifiType")) PickCertifiType(text, QString());
    else if (table == QLatin1String("cCity")) PickCity(QString(), text);
    else {
        // A name belongs here only if dropping its first letter gives a kind in kLookups:
        // "cMetier" becomes "Metier". A table that is neither here nor in the branches above opens
        // nothing, without a message.
        static const char* const kPlain[] = {"cProvince", "cProductType", "cEnrollment", "cEduDegree",
                                             "cMetier",   "cFamilyStructrue", "cFamilyMInclude"};
        for (const char* t : kPlain)
            if (table == QLatin1String(t)) RunLookup(table.mid(1), text, QString());
    }
}

// ---------------------------------------------------------------- the grid-field picker

namespace {
// A fixed list whose chosen word stands for a code: the code first, the word second.
void pickCoded(const QString& caption, const QStringList& words, const QStringList& codes) {
    // PickFromList works through the shared CodeResult, so the chosen word has to be read from
    // there before the row is replaced below.
    PickFromList(caption, words);
    const QString chosen = CodeResult.Code();
    // Without a choice there is no Code/Name row; callers have to allow for that.
    if (chosen.isEmpty()) return;
    // Words and codes are paired by position, so both lists must keep the same order. Choosing 不通过
    // in the audit list finds index 1 and gives Code U with Name 不通过. value() yields an empty
    // code, not a crash, when the word is not found or the code list is shorter.
    CodeResult.SetRow({QStringLiteral("Code"), QStringLiteral("Name")}, {codes.value(int(words.indexOf(chosen))), chosen});
}

// Field name -> lookup; `withText` passes the caller's text on.
struct FieldLookup {
    // Compared without regard to case, so two entries must not differ in case alone: the first
    // would hide the second.
    const char* field;
    // A plain function pointer, so the lambdas in the table cannot capture anything. What they
    // need must come from the argument or from globals such as SysPara and MVars, which are then
    // read at the moment of the pick.
    void (*pick)(const QString& text);
};

// Each lambda decides whether the cell's text reaches the lookup: those with an unnamed parameter
// open the list without a starting search. C_Seller, Co_Seller and Cs_Seller share one list, so
// their suggestions come from aOutMemo. A new grid field needs one row here and nothing in
// PickByFieldName.
const FieldLookup kFieldLookups[] = {
    {"CardType_Name", [](const QString&) { PickCardType({}, {}); }},
    {"CertifiType_Name", [](const QString&) { PickByTable({}, QStringLiteral("cCertifiType")); }},
    {"Client_Property", [](const QString&) { PickClientProperty({}, {}); }},
    {"C_Seller", [](const QString&) { PickCoSeller({}, {}); }},
    {"Co_Seller", [](const QString&) { PickCoSeller({}, {}); }},
    {"Cs_Seller", [](const QString&) { PickCoSeller({}, {}); }},
    {"Operator_Name", [](const QString&) { PickOperator({}); }},
    {"Input_Man", [](const QString&) { PickOperator({}); }},
    {"SupplyType_Name", [](const QString&) { PickSupplyType({}, {}); }},
    {"Audit_State", [](const QString&) { PickAuditState(); }},
    {"MidType_Name", [](const QString&) { PickMidType({}, {}); }},
    {"oBizType_Name", [](const QString&) { PickBizType({}, {}); }},
    {"oBillType_Name", [](const QString&) { PickOutBillType({}, {}); }},
    {"iBillType_Name", [](const QString&) { PickInBillType({}, {}); }},
    {"TrafficMode_Name", [](const QString&) { PickTrafficMode({}, {}); }},
    {"Material_Name", [](const QString&) { PickMaterial({}, {}, 'M'); }},
    {"ProductType_Name", [](const QString& t) { PickByTable(t, QStringLiteral("cProductType")); }},
    {"MaterialBigType_Name", [](const QString& t) { PickBigType(t, {}); }},
    {"MaterialTinyType_Name", [](const QString& t) { PickByTable(t, QStringLiteral("cMaterialTinyType")); }},
    {"EarnType_Name", [](const QString& t) { PickEarnType(t); }},
    {"PayType_Name", [](const QString& t) { PickPayType(t, {}); }},
    {"MaterialUnit_Name", [](const QString& t) { PickByTable(t, QStringLiteral("cMaterialUnit")); }},
    {"ComUnit_Name", [](const QString& t) { PickByTable(t, QStringLiteral("cComUnit")); }},
    {"SupplierCom_Name", [](const QString& t) { PickByTable(t, QStringLiteral("cSupplierCom")); }},
    {"StorePos_Name", [](const QString& t) { PickByTable(t, QStringLiteral("aStorePos")); }},
    {"Client_Name", [](const QString& t) { PickByTable(t, QStringLiteral("aClient")); }},
    {"Enrollment_Name", [](const QString& t) { PickByTable(t, QStringLiteral("cEnrollment")); }},
    {"EduDegree_Name", [](const QString& t) { PickByTable(t, QStringLiteral("cEduDegree")); }},
    {"Metier_Name", [](const QString& t) { PickByTable(t, QStringLiteral("cMetier")); }},
    {"FamilyStructrue_Name", [](const QString& t) { PickByTable(t, QStringLiteral("cFamilyStructrue")); }},
    {"FamilyMInclude_Name", [](const QString& t) { PickByTable(t, QStringLiteral("cFamilyMInclude")); }},
    {"Province_Name", [](const QString& t) { PickByTable(t, QStringLiteral("cProvince")); }},
    {"City_Name", [](const QString& t) { PickByTable(t, QStringLiteral("cCity")); }},
    {"ClientType_Name", [](const QString& t) { PickByTable(t, QStringLiteral("cClientType")); }},
    {"Color_Name", [](const QString& t) { PickColor(t); }},
    {"AmtMode_Name", [](const QString&) { PickAmtMode({}, {}); }},
    {"ReagentType_Name", [](const QString&) { PickReagentType({}, {}); }},
    {"SelfDefKind_Name", [](const QString&) { PickSelfDefKind({}, {}); }},
    {"MateKind_Name", [](const QString&) { PickMateKind({}, {}); }},
    {"MediKind_Name", [](const QString&) { PickMediKind({}, {}); }},
    {"Use_Flag",
     [](const QString&) {
         // MVars->StateList must hold its words in the order of the codes Y, S, N. The two yes/no
         // entries below depend on YesNoList in the same way, with yes first.
         pickCoded(SysPara.GoodsTitle + QStringLiteral("号状态"), MVars->StateList, {"Y", "S", "N"});
     }},
    {"IsODC", [](const QString&) { pickCoded(QStringLiteral("是 or 否"), MVars->YesNoList, {"Y", "N"}); }},
    {"Is_ReVisit", [](const QString&) { pickCoded(QStringLiteral("是 or 否"), MVars->YesNoList, {"Y", "N"}); }},
};

// Points at the list box while one is open. The box lives on the stack of PickFromList, and
// QPointer turns null by itself when it is destroyed, so no code has to clear it.
QPointer<TcListBox_F> gListBox;
}  // namespace

void PickByFieldName(const QString& fieldName, const QString& text) {
    // Stops at the first match. The lookup has run by the time this function returns, and the
    // result is then in CodeResult.
    for (const FieldLookup& l : kFieldLookups)
        // The engine may give the field's name in upper case (Firebird does).
        if (fieldName.compare(QLatin1String(l.field), Qt::CaseInsensitive) == 0) return l.pick(text);
    // Reached when no entry fits, so the user gets a message instead of a key press that seems to
    // do nothing.
    ShowNotProvided(QStringLiteral("此栏目的选择窗口"));
}

void PickFromList(const QString& caption, const QStringList& items) {
    if (gListBox) return;   // one chooser at a time
    // The shared row is emptied before the box opens. Otherwise the result of an earlier lookup
    // could be taken for a choice made here, and pickCoded would try to translate it into a code.
    CodeResult.SetRow({QStringLiteral("Line")}, {});
    TcListBox_F box(caption, items, QApplication::activeWindow());
    // Must be set before exec(), because exec() runs its own event loop and another request for a
    // list can arrive while it does.
    gListBox = &box;
    box.exec();
}

void PickAuditState() {
    pickCoded(QStringLiteral("请选择"), {QStringLiteral("通过"), QStringLiteral("不通过"), QStringLiteral("未审核")},
              {"V", "U", "I"});
}

void PickDate(const QString& dateText, QString& result) {
    // The whole text must fit the pattern. "2024-03-05" is accepted, while "2024-03-05 10:00" and
    // "2024-02-30" give an invalid date.
    QDate start = QDate::fromString(dateText.trimmed(), QStringLiteral("yyyy-MM-dd"));
    // Empty or unreadable text is no error: the calendar then starts at the log date.
    if (!start.isValid()) start = MVars->LogDate;
    TPopDate_F form(QStringLiteral("选择日期"), QApplication::activeWindow());
    form.eSelect_Date->setDate(start);
    form.exec();
    // result is overwritten in both cases. If the form is not confirmed it becomes a null string,
    // so a caller that wants to keep its old date must test for empty before storing. A confirmed
    // date has leading zeros, as in 2024-03-05, and can be passed in again as dateText.
    result = form.Result() ? form.eSelect_Date->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}
