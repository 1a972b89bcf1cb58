// Suppliers and goods typed by name in the concise mode, found or created inside the
// document's own save.
#include "purchase/typed_records.h"

#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/record_builder.h"
#include "core/sys_para.h"

namespace {
// The code of a colour or goods unit name, created by its procedure when new.
QString codeOfName(SqlTransaction& tx, const QString& procedure, const QString& name) {
    const QString id = LookupText(tx, QStringLiteral("select RltNo from ") + procedure + QStringLiteral("(?)"), {name});
    if (id.isEmpty()) throw SqlError(procedure, QStringLiteral("没有取得编号"));
    return id;
}
}  // namespace

QString GoodsOfTypedRow(SqlTransaction& tx, const TypedGoods& g) {
    const QString name = g.name.trimmed(), pattern = g.pattern.trimmed();
    // An empty origin is bound as an empty text, never as null, which would match nothing.
    const QString origin = g.origin.trimmed().isNull() ? QStringLiteral("") : g.origin.trimmed();
    if (!g.id.trimmed().isEmpty() &&
        LookupText(tx, QStringLiteral("select Material_Name from aMaterial where Material_ID=?"), {g.id.trimmed()}) == name)
        return g.id.trimmed();
    // Goods saved without an origin hold none at all: an empty typed origin names them too.
    const QString found =
        pattern.isEmpty()
            ? LookupText(tx, QStringLiteral("select first 1 Material_ID from aMaterial where Material_Name=? and coalesce(Create_Addr,'')=? and "
                                            "(Material_Pattern='' or Material_Pattern='0' or Material_Pattern is null)"),
                         {name, origin})
            : LookupText(tx, QStringLiteral("select first 1 Material_ID from aMaterial where Material_Name=? and Material_Pattern=? "
                                            "and coalesce(Create_Addr,'')=?"),
                         {name, pattern, origin});
    const bool colours = !g.colour.trimmed().isEmpty() && !SysPara.IsHideColor.on();
    const QString colour = colours ? codeOfName(tx, QStringLiteral("P_NEWCOLOR"), g.colour.trimmed()) : QStringLiteral("0");
    const QString unit = g.unit.trimmed().isEmpty() ? QString() : codeOfName(tx, QStringLiteral("P_NewMaterialUnit"), g.unit.trimmed());
    if (!found.isEmpty()) {
        tx.Exec(QStringLiteral("update aMaterial set Material_Unit=?,Material_Pattern=?,Create_Addr=?,Color_ID=?,") +
                    (g.salePrice ? QStringLiteral("Retail_Price") : QStringLiteral("Cost_Price")) + QStringLiteral("=? where Material_ID=?"),
                {unit, pattern, origin, colour.toInt(), g.price, found});
        return found;
    }
    return DBVarObj->TakeNumber(tx, QStringLiteral("P_NewMaterial_Mini"),
                                {QString(), name, QStringLiteral("50"), QStringLiteral("-"), QStringLiteral("01"), unit,
                                 colour.toInt(), pattern, QStringLiteral("Y"), QString(), g.salePrice ? 0.0 : g.price,
                                 MVars->GetAbbr(name), 0, 0,
                                 origin, QString()});
}

QString SupplierByName(SqlTransaction& tx, const QString& unit, const QString& name) {
    const NewRow row = TypedSupplierRow(unit, name.trimmed());
    row.CheckTypedTexts();
    const QString found = LookupText(
        tx, QStringLiteral("select SupplierCom_ID from cSupplierCom where SupplierCom_Name=? and ComUnit_ID=?"), {name.trimmed(), unit});
    return found.isEmpty() ? row.write(tx) : found;
}
