// Suppliers and goods typed by name in the concise mode, found or created inside the
// document's own save.
#include "purchase/typed_records.h"

#include "common/pinyin.h"
#include "core/app_setup.h"
#include "core/record_builder.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"

namespace {
// The first value a code-giving procedure returns, in the dialect: Firebird selects from it,
// SQL Server executes it; both in the caller's transaction.
QString procedureValue(SqlTransaction& tx, const QString& procedure, const QVariantList& args) {
    const QString marks = QStringList(args.size(), QStringLiteral("?")).join(',');
    const QString sql = AppSetup.IsFirebird() ? QStringLiteral("select * from ") + procedure + '(' + marks + ')'
                                              : QStringLiteral("exec ") + procedure + ' ' + marks;
    const QString id = LookupText(tx, sql, args);
    if (id.isEmpty()) throw SqlError(sql, QStringLiteral("没有取得编号"));
    return id;
}
}  // namespace

QString NewTypedGoods(SqlTransaction& tx, const TypedGoods& g, const QString& unitID, int colourID) {
    const QString name = g.name.trimmed();
    return procedureValue(tx, QStringLiteral("P_NewMaterial_Mini"),
                          {QString(), name, QStringLiteral("50"), QStringLiteral("-"), QStringLiteral("01"), unitID, colourID,
                           g.pattern.trimmed(), QStringLiteral("Y"), QString(), g.salePrice ? 0.0 : g.price, GetAbbr(name), 0, 0,
                           g.origin.trimmed().isNull() ? QStringLiteral("") : g.origin.trimmed(), QString()});
}

QString GoodsOfTypedRow(SqlTransaction& tx, const TypedGoods& g) {
    const QString name = g.name.trimmed(), pattern = g.pattern.trimmed();
    // An empty origin is bound as an empty text, never as null, which would match nothing.
    const QString origin = g.origin.trimmed().isNull() ? QStringLiteral("") : g.origin.trimmed();
    if (!g.id.trimmed().isEmpty() &&
        LookupText(tx, QStringLiteral("select Material_Name from aMaterial where Material_ID=?"), {g.id.trimmed()}) == name)
        return g.id.trimmed();
    // Goods saved without an origin hold none at all: an empty typed origin names them too.
    const QString first = QStringLiteral("select") + SQLLang.TopWord + QStringLiteral("1 Material_ID from aMaterial where Material_Name=? and ");
    const QString found =
        pattern.isEmpty()
            ? LookupText(tx, first + QStringLiteral("coalesce(Create_Addr,'')=? and "
                                                    "(Material_Pattern='' or Material_Pattern='0' or Material_Pattern is null)"),
                         {name, origin})
            : LookupText(tx, first + QStringLiteral("Material_Pattern=? and coalesce(Create_Addr,'')=?"), {name, pattern, origin});
    const bool colours = !g.colour.trimmed().isEmpty() && !SysPara.IsHideColor.on();
    const QString colour = colours ? procedureValue(tx, QStringLiteral("P_NEWCOLOR"), {g.colour.trimmed()}) : QStringLiteral("0");
    const QString unit = g.unit.trimmed().isEmpty() ? QString() : procedureValue(tx, QStringLiteral("P_NewMaterialUnit"), {g.unit.trimmed()});
    if (!found.isEmpty()) {
        tx.Exec(QStringLiteral("update aMaterial set Material_Unit=?,Material_Pattern=?,Create_Addr=?,Color_ID=?,") +
                    (g.salePrice ? QStringLiteral("Retail_Price") : QStringLiteral("Cost_Price")) + QStringLiteral("=? where Material_ID=?"),
                {unit, pattern, origin, colour.toInt(), g.price, found});
        return found;
    }
    return NewTypedGoods(tx, g, unit, colour.toInt());
}

QString SupplierByName(SqlTransaction& tx, const QString& unit, const QString& name) {
    const NewRow row = TypedSupplierRow(unit, name.trimmed());
    row.CheckTypedTexts();
    const QString found = LookupText(
        tx, QStringLiteral("select SupplierCom_ID from cSupplierCom where SupplierCom_Name=? and ComUnit_ID=?"), {name.trimmed(), unit});
    return found.isEmpty() ? row.write(tx) : found;
}
