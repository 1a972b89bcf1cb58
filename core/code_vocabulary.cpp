/*
 * Holds the fixed table of code vocabularies and answers questions about it. Callers walk all
 * entries through CodeTables or get one from FindCodeTable, then ask the entry for its column
 * names and system codes. Nothing is read from the database, and entries live as long as the
 * program, so pointers to them stay valid.
 */
#include "core/code_vocabulary.h"

namespace {
// Shown in place of the general message when a row of aShouldGet still uses the code.
const char* kInIncome = "此收入类型已被收入表使用，不能删除！";
const char* kInPayments = "此支出类型已被支出表使用，不能删除！";

// The warehouses are checked per company unit (StorePosInUse), not through uses.
const CodeTable kCodeTables[] = {
    // table, caption, read only, system codes, system rows editable,
    // picker right, editor right, code and name widths, used by name, the columns that use a code
    {"cAmtMode", "付款方式", false, "-1,0,1,2,5", false, "AP", "AP", 5, 20, false,
     {{{"aAuditor", "AmtMode_ID"}, {"aOutMemo", "AmtMode_ID"}}}},
    {"cBalanceMode", "结算方式", false, "", false, "W4", "V4", 5, 20, false, {{{"aClient", "BalanceMode_ID"}}}},
    {"cCardType", "卡别", false, "", false, "V1", "V1", 5, 20, false, {{{"aClient", "CardType_ID"}}}},
    {"cCertifiType", "证件类型", false, "", false, "", "", 0, 0, false, {}},
    {"cProvince", "省份", false, "", false, "", "", 0, 0, false, {}},
    {"cCity", "城市", false, "", false, "", "", 0, 0, false, {}},
    {"cClientType", "客户类别", false, "00,01,02,03,04", true, "A6", "A6", 5, 20, false,
     {{{"aClient", "ClientType_ID"}, {"aOutMemo", "ClientType_ID"}}}},
    {"cColor", "颜色", false, "", false, "AU", "AU", 5, 10, false, {{{"aMaterial", "Color_ID"}}}},
    {"cEarnType", "收入类别", false, "0,1,2,3,4,5", false, "AV", "AV", 5, 20, false,
     {{{"aShouldGet", "EarnType_ID", kInIncome}}}},
    {"cEduDegree", "教育程度", false, "", false, "", "", 0, 0, false, {}},
    {"cEnrollment", "入会情况", false, "", false, "", "", 0, 0, false, {}},
    {"cFamilyMInclude", "家庭月收入", true, "", false, "", "", 0, 0, false, {}},
    {"cFamilyStructrue", "家庭结构", false, "", false, "", "", 0, 0, false, {}},
    {"cFixMode", "维修方式", false, "", false, "VA", "V4", 5, 20, false, {{{"bCarFix", "FixMode_ID", nullptr, true}}}},
    {"ciBillType", "入库单据种类", true, "1,2,3,4,5,6,7,8", false, "", "", 0, 0, false, {}},
    {"ciBizType", "采购业务类型", true, "1,2,3", false, "", "", 0, 0, false, {}},
    {"cMateKind", "商品分类", false, "", false, "WX", "WX", 5, 20, true, {{{"aMaterial", "MateKind_Name"}}}},
    {"cMaterialBigType", "大类", false, "FW,50", false, "", "", 0, 0, false, {}},
    {"cMidType", "中类", false, "", false, "", "", 0, 0, false, {}},
    {"cMaterialTinyType", "小类", false, "", false, "", "", 0, 0, false, {}},
    {"cMaterialUnit", "计量单位", false, "", false, "A3", "A3", 3, 12, false, {{{"aMaterial", "Material_Unit"}}}},
    {"cMediKind", "药品分类", false, "", false, "WZ", "WZ", 5, 20, true, {{{"aMaterial", "MediKind_Name"}}}},
    {"cMetier", "职业", false, "", false, "", "", 0, 0, false, {}},
    {"coBillType", "出库单据种类", true, "1,2,3,4,5,6", false, "", "", 0, 0, false, {}},
    {"coBizType", "业务类型", false, "1,2", false, "V6", "V6", 5, 20, false, {{{"aOutMemo", "oBizType_ID"}}}},
    {"cPayType", "支出类别", false, "0,1,2,3,4,5", false, "AW", "AW", 5, 20, false,
     {{{"aSupplierPay", "PayType_ID", kInPayments}}}},
    {"cProductType", "产品型号", true, "", false, "", "", 0, 0, false, {}},
    {"cReagentType", "剂型", false, "", false, "V5", "V5", 5, 20, false, {{{"aMaterial", "ReagentType_ID"}}}},
    {"cSelfDefKind", "自设分类", false, "", false, "WY", "WY", 5, 20, true, {{{"aMaterial", "SelfDefKind_Name"}}}},
    {"cSupplyType", "供应商类别", false, "", false, "VA", "VA", 5, 20, false, {{{"cSupplierCom", "SupplyType_ID"}}}},
    {"cTrafficMode", "运输方式", false, "", false, "V3", "V4", 5, 20, false, {{{"aOutMemo", "TrafficMode_ID"}}}},
    {"aStorePos", "仓库", false, "-1", false, "A5", "A5", 5, 20, false, {}},
};
}  // namespace

// The first letter of the table name is dropped, not a fixed prefix: ciBizType gives iBizType_ID,
// aStorePos gives StorePos_ID. A table added to the list must name its key and name columns this
// way.
QString CodeTable::keyColumn() const { return QString::fromLatin1(table).mid(1) + QStringLiteral("_ID"); }
QString CodeTable::nameColumn() const { return QString::fromLatin1(table).mid(1) + QStringLiteral("_Name"); }
QStringList CodeTable::systemCodeList() const {
    // Skipping empty parts makes "" an empty list; otherwise it would hold one empty code, and an
    // empty code would pass as a system code. The parts are not trimmed, so the lists must be
    // written without blanks.
    return QString::fromLatin1(systemCodes).split(',', Qt::SkipEmptyParts);
}
// Compares whole codes with regard to case: "0" is not "00", and "fw" is not "FW". Only the asked
// code is trimmed.
bool CodeTable::isSystemCode(const QString& code) const { return systemCodeList().contains(code.trimmed()); }

std::span<const CodeTable> CodeTables() { return kCodeTables; }

const CodeTable* FindCodeTable(const QString& table) {
    // "v_astorepos" loses its first two characters and then matches aStorePos.
    const QString name = table.startsWith(QLatin1String("V_"), Qt::CaseInsensitive) ? table.mid(2) : table;
    for (const CodeTable& t : kCodeTables)
        if (name.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0) return &t;
    // An unknown table is a normal answer, which callers must test for as CodeName does.
    return nullptr;
}
