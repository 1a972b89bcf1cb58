// Checks asked before a code or master record is changed or deleted: each counts the rows
// that refer to it and, when it refuses, shows the reason itself.
#include "core/sys_para.h"
#include "core/product_series.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/operator.h"

namespace {
// One place where a code may be used. Table, column and extra are put into the SQL text as they
// are, so they must be constants from this source and never typed input; the message is UTF-8 text
// for the user.
struct Reference {
    const char* table;
    const char* column;
    const char* message;
    // It is appended behind the first condition and so has to begin with " and ", as in " and
    // Material_ID not like 'FW%' ".
    const char* extra = "";   // a fixed condition of the count
};

// True when a row refers to the code.  A count that cannot run counts as in use: a delete
// must never go ahead on an unanswered question.
bool referenced(const Reference& r, const QString& code, const QString& comUnitID) {
    // For a warehouse of one unit this builds "select count(*) from aAuditor where StorePos_ID = ?
    // and ComUnit_ID = ?". The values are bound in the order of the question marks: code first,
    // then unit.
    QString sql = QStringLiteral("select count(*) from ") + QLatin1String(r.table) + QStringLiteral(" where ") +
                  QLatin1String(r.column) + QStringLiteral(" = ? ") + QLatin1String(r.extra);
    QVariantList values{code};
    // An empty unit leaves the condition out, and the rows of all units are counted.
    if (!comUnitID.isEmpty()) {
        sql += QStringLiteral(" and ComUnit_ID = ? ");
        values << comUnitID;
    }
    try {
        SqlTransaction tx;
        // The count is compared as text, so anything but "0" means in use, an empty result
        // included.
        return tx.Value(sql, values).toString() != QLatin1String("0");
    } catch (const SqlError&) {
        return true;
    }
}

// The references are asked in the order given and the first hit ends the search, so the user sees
// one message at most. The order therefore decides which reason is shown.
bool firstInUse(std::initializer_list<Reference> refs, const QString& code, const QString& comUnitID) {
    for (const Reference& r : refs) {
        if (referenced(r, code, comUnitID)) {
            MVars->ShowWarning(QString::fromUtf8(r.message));
            return true;
        }
    }
    return false;
}
const char* kCodeUsed = "此代码已被使用，不能删除！";
}  // namespace

// Refuses the codes that the program itself relies on. The table name may come in any case, but
// the code must match exactly: for cAmtMode "5" is refused while "3" and "05" pass. A table
// without an entry has an empty list and lets every code through. New keys must be written in
// lower case, as the lookup uses the lower-case name.
bool TDBVar::CanEditCode(const QString& table, const QString& code) {
    static const QHash<QString, QStringList> systemCodes = {
        {QStringLiteral("cclienttype"), {"00", "01", "02", "03", "04"}},
        {QStringLiteral("cearntype"), {"0", "1", "2", "3", "4", "5"}},
        {QStringLiteral("cpaytype"), {"0", "1", "2", "3", "4", "5"}},
        {QStringLiteral("camtmode"), {"-1", "0", "1", "2", "5"}},
        {QStringLiteral("cobiztype"), {"1", "2"}},
        {QStringLiteral("astorepos"), {"-1"}},
        {QStringLiteral("v_astorepos"), {"-1"}},
    };
    if (!systemCodes.value(table.toLower()).contains(code)) return true;
    MVars->ShowWarning(QStringLiteral("此代码已被系统使用，不能编辑！"));
    return false;
}

// Picks the tables to count by the lower-case name of the vocabulary. A table that is not listed
// gives false without a query, so a new vocabulary that other tables refer to needs a branch of
// its own. Apart from cFixMode, the answer does not depend on the product series.
bool TDBVar::CodeInUse(const QString& table, const QString& code) {
    const QString t = table.toLower();
    // The series is tested first, so without repair bCarFix is not read at all. This matters
    // because a count that fails would report the code as in use.
    if (t == QLatin1String("cfixmode"))
        return CurrentSeries().repair && firstInUse({{"bCarFix", "FixMode_ID", kCodeUsed}}, code, {});
    if (t == QLatin1String("csupplytype")) return firstInUse({{"cSupplierCom", "SupplyType_ID", kCodeUsed}}, code, {});
    if (t == QLatin1String("cmaterialunit")) return firstInUse({{"aMaterial", "Material_Unit", kCodeUsed}}, code, {});
    if (t == QLatin1String("ccolor")) return firstInUse({{"aMaterial", "Color_ID", kCodeUsed}}, code, {});
    if (t == QLatin1String("creagenttype")) return firstInUse({{"aMaterial", "ReagentType_ID", kCodeUsed}}, code, {});
    // This and the two other kinds below are compared with a name column of aMaterial, so the
    // caller has to pass the value that is stored there.
    if (t == QLatin1String("cmatekind")) return firstInUse({{"aMaterial", "MateKind_Name", kCodeUsed}}, code, {});
    if (t == QLatin1String("cselfdefkind")) return firstInUse({{"aMaterial", "SelfDefKind_Name", kCodeUsed}}, code, {});
    if (t == QLatin1String("cmedikind")) return firstInUse({{"aMaterial", "MediKind_Name", kCodeUsed}}, code, {});
    if (t == QLatin1String("camtmode"))
        return firstInUse({{"aAuditor", "AmtMode_ID", kCodeUsed}, {"aOutMemo", "AmtMode_ID", kCodeUsed}}, code, {});
    if (t == QLatin1String("ctrafficmode")) return firstInUse({{"aOutMemo", "TrafficMode_ID", kCodeUsed}}, code, {});
    if (t == QLatin1String("cobiztype")) return firstInUse({{"aOutMemo", "oBizType_ID", kCodeUsed}}, code, {});
    if (t == QLatin1String("ccardtype")) return firstInUse({{"aClient", "CardType_ID", kCodeUsed}}, code, {});
    if (t == QLatin1String("cbalancemode")) return firstInUse({{"aClient", "BalanceMode_ID", kCodeUsed}}, code, {});
    if (t == QLatin1String("cclienttype"))
        return firstInUse({{"aClient", "ClientType_ID", kCodeUsed}, {"aOutMemo", "ClientType_ID", kCodeUsed}}, code, {});
    return false;
}

// Both counts are limited to the given unit, so the same warehouse code in another unit does not
// block the delete.
bool TDBVar::StorePosInUse(const QString& id, const QString& comUnitID) {
    return firstInUse({{"aAuditor", "StorePos_ID", "此仓库已被入库表使用，不能删除！"},
                       {"aOutMemo", "OStorePos_ID", "此仓库已被出库表使用，不能删除！"}},
                      id, comUnitID);
}

bool TDBVar::SupplierInUse(const QString& id, const QString& comUnitID) {
    return firstInUse({{"aAuditor", "Supplier_Com", "此供应商已被入库表使用，不能删除！"},
                       {"aIndent", "SupplierCom_ID", "此供应商已被采购表使用，不能删除！"}},
                      id, comUnitID);
}

// The first four counts look for the client within the given unit. The last one takes the client's
// code as a unit code and passes no unit: with client "05" of unit "01", a second condition would
// ask for ComUnit_ID to be "05" and "01" at once and never find a row.
bool TDBVar::ClientInUse(const QString& id, const QString& comUnitID) {
    if (firstInUse({{"aOutMemo", "Client_ID2", "此客户已被出库表使用，不能删除！"},
                    {"aPact", "Client_ID2", "此客户已被合同表使用，不能删除！"},
                    {"aHold", "Client_ID2", "此客户已被预留表使用，不能删除！"},
                    {"aOutPrice", "Client_ID2", "此客户已被报价表使用，不能删除！"}},
                   id, comUnitID))
        return true;
    // A client that stands for a company unit has stock of its own.
    return firstInUse({{"aAuditor", "ComUnit_ID", "此客户已被入库表使用，不能删除！"}}, id, {});
}

// The unit is itself the code looked for, so no further unit condition is passed.
bool TDBVar::ComUnitInUse(const QString& id) {
    return firstInUse({{"aAuditor", "ComUnit_ID", "此单位已被入库表使用，不能删除！"},
                       {"aOutMemo", "ComUnit_ID", "此单位已被出库表使用，不能删除！"},
                       {"aIndent", "ComUnit_ID", "此单位已被采购表使用，不能删除！"},
                       {"aOutPrice", "ComUnit_ID", "此单位已被报价表使用，不能删除！"},
                       {"aPact", "ComUnit_ID", "此单位已被合同表使用，不能删除！"}},
                      id, {});
}

// In series 1 an item such as "FW0012" is refused at once, without a count. In the other series
// the same item goes through the counts like any other.
bool TDBVar::MaterialInUse(const QString& id) {
    if (SysPara.SeriesNo == QLatin1String("1") && id.startsWith(QLatin1String("FW00"))) {
        MVars->ShowWarning(QStringLiteral("此代码已被系统使用，不能删除！"));
        return true;
    }
    // The extra condition keeps items beginning with "FW" out of the aAuditor count: for "FW0101"
    // it yields 0 whatever rows exist, so only the other three tables can block it. For other
    // items it changes nothing.
    if (firstInUse({{"aAuditor", "Material_ID", "此代码已被入库表使用，不能删除！", " and Material_ID not like 'FW%' "},
                    {"aOutMemo", "Material_ID", "此代码已被出库表使用，不能删除！"},
                    {"aIndent", "Material_ID", "此代码已被采购表使用，不能删除！"},
                    {"aOutPrice", "Material_ID", "此代码已被报价表使用，不能删除！"}},
                   id, {}))
        return true;
    // The reverse condition: only items beginning with "FW" can be found in bCarSubFix, and the
    // table is read only in a series with repair.
    return CurrentSeries().repair &&
           firstInUse({{"bCarSubFix", "Material_ID", "此代码已被报修表使用，不能删除！", " and Material_ID like 'FW%' "}}, id, {});
}

bool TDBVar::EarnTypeInUse(const QString& id) {
    return firstInUse({{"aShouldGet", "EarnType_ID", "此收入类型已被收入表使用，不能删除！"}}, id, {});
}

bool TDBVar::PayTypeInUse(const QString& id) {
    return firstInUse({{"aSupplierPay", "PayType_ID", "此支出类型已被支出表使用，不能删除！"}}, id, {});
}

// The two rights used here restrict instead of permit. Whoever has "XB" may edit only clients
// whose Input_Man1 is their own name, and whoever has "XD" only those whose C_Seller is. With both
// rights both tests must pass; with neither, no count is made.
bool TDBVar::CanEditClient(const QString& id) {
    // Only the first ten characters are compared, so the columns must hold the name cut in the
    // same way: a name of twelve characters is looked for by its first ten.
    const QString name = CurOperator.OperatorName.left(10);
    // Counts the client in the current unit under the operator's name. The column name goes
    // straight into the SQL text, so only constants may be passed.
    auto own = [&](const char* column) {
        try {
            SqlTransaction tx;
            return tx.Value(QStringLiteral("select count(*) from aClient where ") + QLatin1String(column) +
                                QStringLiteral(" = ? and Client_ID = ? and ComUnit_ID = ?"),
                            {name, id, CurComUnitID})
                       .toString() != QLatin1String("0");
        } catch (const SqlError&) {
            // True means "own client" here and lets the edit go on, while true from referenced
            // stops a delete.
            return true;
        }
    };
    if (CheckPower(QStringLiteral("XB")) && !own("Input_Man1")) {
        MVars->ShowWarning(QStringLiteral("您无权编辑其他人录入的客户"));
        return false;
    }
    if (CheckPower(QStringLiteral("XD")) && !own("C_Seller")) {
        MVars->ShowWarning(QStringLiteral("您无权编辑其他") + SysPara.SellerTitle + QStringLiteral("的客户"));
        return false;
    }
    return true;
}
