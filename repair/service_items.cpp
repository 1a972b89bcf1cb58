// Service items typed on the fly, found by name or created as goods of the "FW" class, and
// that class itself.
#include "common/pinyin.h"
#include "core/dbvar.h"
#include "core/record_builder.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/command_registry.h"
#include "repair/repair_services.h"
#include "goods/goods_services.h"

bool FindOrAddServiceItem(const QString& itemName, QString& goodsID) {
    const QString name = itemName.trimmed();
    if (name.isEmpty()) return true;
    if (!EnsureServiceClass()) {
        goodsID.clear();
        return false;
    }
    const QString abbr = GetAbbr(name);
    NewRow row(QStringLiteral("aMaterial"));
    row.addNumber("Material_ID", QString(), {}, QStringLiteral("@MateID"));
    row.addTyped("Material_Name", name, SysPara.GoodsTitle + QStringLiteral("名称"));
    row.add({{"Material_BigType", QStringLiteral("FW")}, {"MidType_ID", QStringLiteral("-")},
             {"Material_TinyType", QStringLiteral("01")}, {"Use_Flag", QStringLiteral("Y")}, {"M_Abbr", abbr}});
    return FindOrCreate({QStringLiteral("新建服务项目"),
                         [&](SqlTransaction& tx) {
                             return LookupText(tx, QStringLiteral("select Material_ID from aMaterial where Material_Name=? and Material_ID like 'FW%'"),
                                           {name});
                         },
                         // The procedure writes the goods record with the next "FW" code.
                         [&](SqlTransaction& tx) {
                             return DBVarObj->TakeNumber(tx, QStringLiteral("P_NewMaterial_Mini"),
                                               {QStringLiteral(""), name, QStringLiteral("FW"), QStringLiteral("-"), QStringLiteral("01"),
                                                QStringLiteral(""), 0, QStringLiteral(""), QStringLiteral("Y"), QStringLiteral(""), 0, abbr,
                                                0, 0, QStringLiteral(""), QStringLiteral("")});
                         },
                         [&] { return DBVarObj->NewMaterialIDSql(QStringLiteral("FW")) + row.text(); }, &TCodeResult::crNewMateID},
                        row, goodsID);
}

bool EnsureServiceClass() { return EnsureMaterialClass(QStringLiteral("FW")); }

namespace {
// The goods card and the service-item opener make the service class by name.
const bool registered = [] {
    RegisterCommand<bool()>(QStringLiteral("EnsureServiceClass"), [] { return EnsureServiceClass(); });
    // The sales window keeps its freight and rebate rows on service items of these names.
    RegisterCommand<bool(const QString&, QString&)>(QStringLiteral("FindOrAddServiceItem"),
                                                    [](const QString& name, QString& id) { return FindOrAddServiceItem(name, id); });
    return true;
}();
}  // namespace
