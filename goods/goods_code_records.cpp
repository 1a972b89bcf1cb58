// Goods code records typed on the fly (colours, goods units), found by name or created, and
// the fixed records the goods rely on: the main store and the goods classes.
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/record_builder.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/command_registry.h"
#include "goods/goods_services.h"

namespace {
// A code table whose rows are found by name: colours and goods units.  The Firebird
// procedure finds the row of the name or inserts it; the SQL Server batch numbers and inserts.
struct CodeTable {
    // The id and name columns are spelled out here because an SQL identifier cannot be bound as a
    // parameter. They go into the statement text, while the typed name goes in as a value.
    QString what, procedure, table, caption;
    const char* idColumn;
    const char* nameColumn;
};

// FindOrCreate receives the lookup, the Firebird procedure call and the SQL Server batch as
// separate steps. The id column takes @MateID, which is why idSql stands in front of the row's own
// text in the batch.
bool findOrAddCode(const CodeTable& c, const QString& name, const QString& idSql, QString& id) {
    NewRow row(c.table);
    row.addNumber(c.idColumn, QString(), {}, QStringLiteral("@MateID"));
    row.addTyped(c.nameColumn, name, c.caption);
    return FindOrCreate({c.what,
                         [&](SqlTransaction& tx) {
                             if (AppSetup.IsFirebird()) return QString();   // the procedure looks the name up itself
                             // For a colour this reads "select Color_ID from cColor where
                             // Color_Name=?".
                             return LookupText(tx, QStringLiteral("select %1 from %2 where %3=?")
                                                   .arg(QLatin1String(c.idColumn), c.table, QLatin1String(c.nameColumn)),
                                           {name});
                         },
                         [&](SqlTransaction& tx) {
                             const QString found = LookupText(tx, QStringLiteral("select RltNo from ") + c.procedure + QStringLiteral("(?)"), {name});
                             // An empty number counts as a failure: thrown here, it cannot be
                             // passed on as the id of a colour or unit.
                             if (found.isEmpty()) throw SqlError(c.procedure, QStringLiteral("没有取得编号"));
                             return found;
                         },
                         [&] { return idSql + row.text(); }, &TCodeResult::crNewMateID},
                        row, id);
}

}  // namespace

// A goods row without a colour carries "0", so the id starts there. A blank name, or colours
// switched off, succeeds with "0" and creates nothing, even if a name was typed in the second
// case.
bool FindOrAddColor(const QString& colorName, QString& colorID) {
    colorID = QStringLiteral("0");
    const QString name = colorName.trimmed();
    if (name.isEmpty() || SysPara.IsHideColor.on()) return true;
    const bool ok = findOrAddCode({QStringLiteral("新建颜色"), QStringLiteral("P_NEWCOLOR"), QStringLiteral("cColor"), QStringLiteral("颜色"), "Color_ID",
                                   "Color_Name"},
                                  name, DBVarObj->NewColorIDSql(), colorID);
    // The search may leave the id empty, so "0" is put back and the caller has a usable value
    // whatever the result.
    if (colorID.isEmpty()) colorID = QStringLiteral("0");
    return ok;
}

// Unlike a colour, a missing unit has an empty id, and a blank name still returns true. Callers
// who need a unit must test the id as well as the result.
bool FindOrAddMaterialUnit(const QString& unitName, QString& unitID) {
    unitID.clear();
    const QString name = unitName.trimmed();
    if (name.isEmpty()) return true;
    return findOrAddCode({QStringLiteral("新建计量单位"), QStringLiteral("P_NewMaterialUnit"), QStringLiteral("cMaterialUnit"),
                          QStringLiteral("单位"), "MaterialUnit_ID", "MaterialUnit_Name"},
                         name, DBVarObj->NewMaterialUnitIDSql(), unitID);
}

// Runs in a transaction of its own. A caller already inside a save uses the overload that takes
// the transaction, so that the store is kept or dropped with the rest of that save.
bool EnsureMainStore(const QString& unit) {
    return RunEnsure(QStringLiteral("新建主仓库"), [&](SqlTransaction& tx) { EnsureMainStore(tx, unit); });
}

void EnsureMainStore(SqlTransaction& tx, const QString& unit) {
    // The count takes in every store of the unit, not just number 1, so a unit that has some other
    // store counts as supplied.
    EnsureRow(tx, QStringLiteral("select count(*) from aStorePos where ComUnit_ID=?"), {unit},
              QStringLiteral("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name,StorePos_Abbr) values(?,1,'主仓库','ZCK')"),
              {unit});
}

// Two pairs of classes are known: "50" gives the simple pair, and whatever else is passed gives
// the service pair. A call with "01" therefore looks after class FW, not 01.
bool EnsureMaterialClass(const QString& bigTypeID) {
    const bool simple = bigTypeID == QLatin1String("50");
    const QString id = simple ? QStringLiteral("50") : QStringLiteral("FW");
    const QString bigName = simple ? QStringLiteral("简明大类") : QStringLiteral("服务");
    const QString tinyName = simple ? QStringLiteral("简明小类") : QStringLiteral("专业服务");
    return RunEnsure(QStringLiteral("新建商品类别"), [&](SqlTransaction& tx) {
        EnsureRow(tx, QStringLiteral("select count(*) from cMaterialBigType where MaterialBigType_ID=?"), {id},
                  QStringLiteral("insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values(?,?)"), {id, bigName});
        // The small class hangs under middle class '-', which stands for no middle class. The
        // count does not ask for the middle class, so an '01' under another one is enough.
        EnsureRow(tx, QStringLiteral("select count(*) from cMaterialTinyType where MaterialBigType_ID=? and MaterialTinyType_ID='01'"), {id},
                  QStringLiteral("insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) "
                                 "values(?,'-','01',?)"),
                  {id, tinyName});
    });
}

namespace {
// The unit window and the imports make the main store by name.
const bool registered = [] {
    RegisterCommand<bool(const QString&)>(QStringLiteral("EnsureMainStore"), [](const QString& unit) { return EnsureMainStore(unit); });
    // A second name is needed because this form has another signature: it works inside the
    // caller's transaction and returns nothing.
    RegisterCommand<void(SqlTransaction&, const QString&)>(QStringLiteral("EnsureMainStoreInSave"),
                                                     [](SqlTransaction& tx, const QString& unit) { EnsureMainStore(tx, unit); });
    return true;
}();
}  // namespace
