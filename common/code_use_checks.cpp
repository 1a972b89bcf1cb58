// Checks asked before a code or master record is changed or deleted: each counts the rows
// that refer to it and, when it refuses, shows the reason itself.
#include "common/message_boxes.h"
#include "core/app_setup.h"
#include "core/sys_para.h"
#include "core/code_vocabulary.h"
#include "core/product_series.h"
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "core/operator.h"
#include "common/picker_services.h"

namespace {
struct Reference {
    const char* table;
    const char* column;
    const char* message;
    const char* extra = "";   // a fixed condition of the count
    // Firebird: the index on (ComUnit_ID, column) that answers a probe limited to one unit.
    // Named, because the optimizer otherwise takes the key's ComUnit_ID prefix (its statistics
    // date from the empty table, or misjudge a descending index) and walks every row of the unit.
    const char* unitIndex = nullptr;
};

// True when a row refers to the code.  The probe stops at the first such row instead of
// counting them all.  A probe that cannot run counts as in use: a delete must never go ahead
// on an unanswered question.  A lost link to the server throws instead, for the action to end
// and be told as such.
bool referenced(const Reference& r, const QString& code, const QString& comUnitID) {
    QString sql = QStringLiteral("select 1 from ") + QLatin1String(r.table) + QStringLiteral(" where ") +
                  QLatin1String(r.column) + QStringLiteral(" = ? ") + QLatin1String(r.extra);
    QVariantList values{code};
    if (!comUnitID.isEmpty()) {
        sql += QStringLiteral(" and ComUnit_ID = ? ");
        values << comUnitID;
        if (r.unitIndex && AppSetup.IsFirebird())
            sql += QStringLiteral("PLAN (") + QLatin1String(r.table) + QStringLiteral(" INDEX (") +
                   QLatin1String(r.unitIndex) + QStringLiteral("))");
    }
    sql = (AppSetup.IsFirebird() ? QStringLiteral("select count(*) from rdb$database where exists (")
                                 : QStringLiteral("select count(*) where exists (")) +
          sql + ')';
    try {
        SqlTransaction tx;
        return tx.Value(sql, values).toString() != QLatin1String("0");
    } catch (const SqlError& e) {
        // A lost link is told as such, not as a code in use.
        if (IsConnectionLost(e)) throw;
        return true;
    }
}

bool firstInUse(std::initializer_list<Reference> refs, const QString& code, const QString& comUnitID) {
    for (const Reference& r : refs) {
        if (referenced(r, code, comUnitID)) {
            ShowWarning(QString::fromUtf8(r.message));
            return true;
        }
    }
    return false;
}
const char* kCodeUsed = "此代码已被使用，不能删除！";
}  // namespace

bool CanEditCode(const QString& table, const QString& code) {
    const CodeTable* t = FindCodeTable(table);
    if (!t || !t->isSystemCode(code)) return true;
    ShowWarning(QStringLiteral("此代码已被系统使用，不能编辑！"));
    return false;
}

bool CodeInUse(const QString& table, const QString& code) {
    const CodeTable* t = FindCodeTable(table);
    if (!t) return false;
    for (const CodeUse& use : t->uses) {
        if (!use.table || (use.repairOnly && !CurrentSeries().repair)) continue;
        if (firstInUse({{use.table, use.column, use.message ? use.message : kCodeUsed}}, code, {})) return true;
    }
    return false;
}

bool StorePosInUse(const QString& id, const QString& comUnitID) {
    return firstInUse({{"aAuditor", "StorePos_ID", "此仓库已被入库表使用，不能删除！", "", "IDX_AAUDITOR_STORE"},
                       {"aOutMemo", "OStorePos_ID", "此仓库已被出库表使用，不能删除！", "", "IDX_AOUTMEMO_STORE"}},
                      id, comUnitID);
}

bool SupplierInUse(const QString& id, const QString& comUnitID) {
    return firstInUse({{"aAuditor", "Supplier_Com", "此供应商已被入库表使用，不能删除！"},
                       {"aIndent", "SupplierCom_ID", "此供应商已被采购表使用，不能删除！"}},
                      id, comUnitID);
}

bool ClientInUse(const QString& id, const QString& comUnitID) {
    if (firstInUse({{"aOutMemo", "Client_ID2", "此客户已被出库表使用，不能删除！"},
                    {"aPact", "Client_ID2", "此客户已被合同表使用，不能删除！"},
                    {"aHold", "Client_ID2", "此客户已被预留表使用，不能删除！"},
                    {"aOutPrice", "Client_ID2", "此客户已被报价表使用，不能删除！"}},
                   id, comUnitID))
        return true;
    // A client that stands for a company unit has stock of its own.
    return firstInUse({{"aAuditor", "ComUnit_ID", "此客户已被入库表使用，不能删除！"}}, id, {});
}

bool ComUnitInUse(const QString& id) {
    return firstInUse({{"aAuditor", "ComUnit_ID", "此单位已被入库表使用，不能删除！"},
                       {"aOutMemo", "ComUnit_ID", "此单位已被出库表使用，不能删除！"},
                       {"aIndent", "ComUnit_ID", "此单位已被采购表使用，不能删除！"},
                       {"aOutPrice", "ComUnit_ID", "此单位已被报价表使用，不能删除！"},
                       {"aPact", "ComUnit_ID", "此单位已被合同表使用，不能删除！"}},
                      id, {});
}

bool MaterialInUse(const QString& id) {
    if (SysPara.SeriesNo == QLatin1String("1") && id.startsWith(QLatin1String("FW00"))) {
        ShowWarning(QStringLiteral("此代码已被系统使用，不能删除！"));
        return true;
    }
    if (firstInUse({{"aAuditor", "Material_ID", "此代码已被入库表使用，不能删除！", " and Material_ID not like 'FW%' "},
                    {"aOutMemo", "Material_ID", "此代码已被出库表使用，不能删除！"},
                    {"aIndent", "Material_ID", "此代码已被采购表使用，不能删除！"},
                    {"aOutPrice", "Material_ID", "此代码已被报价表使用，不能删除！"}},
                   id, {}))
        return true;
    return CurrentSeries().repair &&
           firstInUse({{"bCarSubFix", "Material_ID", "此代码已被报修表使用，不能删除！", " and Material_ID like 'FW%' "}}, id, {});
}

bool CanEditClient(const QString& id) {
    const QString name = CurOperator.OperatorName.left(10);
    auto own = [&](const char* column) {
        try {
            SqlTransaction tx;
            return tx.Value(QStringLiteral("select count(*) from aClient where ") + QLatin1String(column) +
                                QStringLiteral(" = ? and Client_ID = ? and ComUnit_ID = ?"),
                            {name, id, DBVarObj->CurComUnitID})
                       .toString() != QLatin1String("0");
        } catch (const SqlError& e) {
            if (IsConnectionLost(e)) throw;
            return true;
        }
    };
    if (DBVarObj->CheckPower(QStringLiteral("XB")) && !own("Input_Man1")) {
        ShowWarning(QStringLiteral("您无权编辑其他人录入的客户"));
        return false;
    }
    if (DBVarObj->CheckPower(QStringLiteral("XD")) && !own("C_Seller")) {
        ShowWarning(QStringLiteral("您无权编辑其他") + SysPara.SellerTitle + QStringLiteral("的客户"));
        return false;
    }
    return true;
}
