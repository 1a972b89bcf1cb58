// Suppliers typed on the fly in the concise model, found by name or created with their
// generated ID, and the fixed supplier of the opening stock.
#include "common/pinyin.h"
#include "core/dbvar.h"
#include "core/record_builder.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "purchase/typed_records.h"
#include "core/command_registry.h"
#include "purchase/purchase_services.h"

// A supplier typed by name: an ordinary supplier in use, numbered in the unit.
NewRow TypedSupplierRow(const QString& unit, const QString& name) {
    // Only builds the row; nothing reaches the database until write is called. Both
    // FindOrAddSupplier and SupplierByName use it, so a changed default affects both ways of
    // creating a supplier.
    NewRow row(QStringLiteral("cSupplierCom"));
    row.add("ComUnit_ID", unit);
    row.addNumber("SupplierCom_ID", QStringLiteral("P_GetMaxNo_Supply"), {DBVarObj->CurComUnitID}, QStringLiteral("@NewNo"));
    // The supplier query leaves out levels 00, 02 and 04, so a supplier of level 03 appears there.
    row.add("Supplier_Level", QStringLiteral("03"));
    row.addTyped("SupplierCom_Name", name, QStringLiteral("供应商名称"));
    row.add({{"S_Abbr", GetAbbr(name)},
             {"Input_Man", CurOperatorName()}, {"Input_Date", EntryDateText()}, {"SupplySelf_ID", QStringLiteral("0101001")},
             {"Code_Status", QStringLiteral("使用")}});
    return row;
}

bool FindOrAddSupplier(const QString& unit, const QString& supplierName, QString& supplierID) {
    // Cleared first, because outside SysModel 1 and for a blank name the function returns true
    // without any supplier. Callers must therefore look at supplierID as well as at the result.
    supplierID.clear();
    if (SysPara.SysModel != 1) return true;
    const QString name = supplierName.trimmed();
    if (name.isEmpty()) return true;
    const NewRow row = TypedSupplierRow(unit, name);
    // The lambdas hold name and row by reference, so they may only be used while this call lasts.
    return FindOrCreate({QStringLiteral("新建供应商"),
                         [&](SqlTransaction& tx) {
                             return LookupText(tx, QStringLiteral("select SupplierCom_ID from cSupplierCom where SupplierCom_Name=? and ComUnit_ID=?"),
                                           {name, DBVarObj->CurComUnitID});
                         },
                         [&row](SqlTransaction& tx) { return row.write(tx); },
                         [&] { return DBVarObj->NewSupplierIDSql(true) + row.text(); }, &TCodeResult::crNewNo},
                        row, supplierID);
}

bool EnsureOpeningSupplier(const QString& unit) {
    // The fixed code qch001 is counted within the unit before the insert, so each unit gets its
    // own opening supplier and repeated calls add no second one. Level 00 keeps it out of the
    // supplier query.
    return RunEnsure(QStringLiteral("新建期初库存供应商"), [&](SqlTransaction& tx) {
        EnsureRow(tx, QStringLiteral("select count(*) from cSupplierCom where SupplierCom_ID='qch001' and ComUnit_ID=?"), {unit},
                  QStringLiteral("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,S_Abbr,SupplySelf_ID,"
                                 "Code_Status) values(?,'qch001','期初库存','00','QCKC','0101001','使用')"),
                  {unit});
    });
}

namespace {
// The imports make the opening supplier by name.
const bool registered = [] {
    RegisterCommand<bool(const QString&)>(QStringLiteral("EnsureOpeningSupplier"), [](const QString& unit) { return EnsureOpeningSupplier(unit); });
    return true;
}();
}  // namespace
