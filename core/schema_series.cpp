/*
 * Sorts schema objects by product series. Routine names are looked up in two fixed lists and
 * tables in their definitions; GroupApplies then tests the resulting group against the
 * executable's name, and the upgrade creates an object only if that passes.
 */
#include "core/schema_series.h"

#include "core/table_def.h"

#include <QStringList>

namespace {
// Case is ignored, so P_GRECIPE finds P_gRecipe.
bool listed(const QStringList& list, const QString& name) { return list.contains(name, Qt::CaseInsensitive); }

const QStringList kClinicRoutines = {
    "V_gReciCn", "V_gReciWest", "V_gReciFee", "V_gRecHis", "V_gRecipe", "V_gStoreRec", "V_gNotQuaMedi",
    "V_gEquipment", "V_gTrainRec", "V_gMediCare", "P_gRecHis", "P_gReciFee", "P_gReciCn", "P_gReciWest",
    "P_gRecModal", "P_gRecipe", "P_GETMAXNO_MEDICARE", "P_GMEDICARE"};
const QStringList kRepairRoutines = {
    "V_bCarFix", "V_bCarSubFix", "V_bSettle", "V_bSettleMemo", "V_bCarPre", "P_GETMAXNO_YEARFIX",
    "P_GETMAXNO_FIX", "P_BCARFIX", "P_BCARPRE", "P_BCARSUBFIX", "P_bSettle", "P_bSettle_D"};
}  // namespace

bool IsMedicalSeries(const QString& exe) {
    return listed({"orvomedi", "orvobiz", "quindle"}, exe.toLower());
}
bool IsRepairSeries(const QString& exe) { return exe.toLower() == QLatin1String("orvofix"); }
bool IsCarSalesSeries(const QString& exe) { return exe.toLower() == QLatin1String("orvocar"); }

// A name on neither list falls to Every, so a new clinic or repair routine must be listed above or
// no series is refused it.
SchemaGroup RoutineGroup(const QString& name) {
    if (listed(kClinicRoutines, name)) return SchemaGroup::Clinic;
    if (listed(kRepairRoutines, name)) return SchemaGroup::Repair;
    return SchemaGroup::Every;
}

SchemaGroup TableGroup(const QString& name) {
    const TableDef* t = FindTable(name);
    return t ? t->group : SchemaGroup::Every;
}

bool MedicalSeedsOnly(const QString& table) {
    const TableDef* t = FindTable(table);
    return t && t->medicalSeedsOnly;
}

// P_bSettle is in Repair, for example: orvofix passes, orvomedi does not.
bool GroupApplies(SchemaGroup group, const QString& exe) {
    switch (group) {
    case SchemaGroup::Clinic: return IsMedicalSeries(exe);
    case SchemaGroup::Repair: return IsRepairSeries(exe);
    case SchemaGroup::Every: break;
    }
    return true;
}

// The Firebird steps name these same five objects in their own drop lists; change both together.
bool DroppedForCarSales(const QString& name) {
    return listed({"V_bCarSubFix", "V_bSettle", "V_bSettleMemo", "P_bSettle", "P_BCARPRE"}, name);
}
