// The repair lookups as rows of the lookup table design.
#include "repair/repair_pickers.h"

#include "common/lookup_table.h"
#include "common/picker_services.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"

namespace {
QString unitFilter() { return QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + QLatin1Char(' '); }

const Lookup kFixMode{"FixMode", " select FixMode_ID,FixMode_Name from cFixMode where 1=1 ", " order by FixMode_ID",
                      {{"FixMode_ID", "编号"}, {"FixMode_Name", "维修方式"}}, 1, true, "cFixMode"};
// The repairmen: those named only on settlements, then those of the orders' lines, each of the
// unit.  A line without a repairman must not empty the first list (not in over a null is never true).
const Lookup kFixMan{"FixMan",
                     " select distinct Fix_Man from bSettle where 1=1 and Fix_Man<>'' and ComUnit_ID=%unit and Fix_Man not in "
                     "(select Fix_Man from bCarSubFix where Fix_Man is not null and ComUnit_ID=%unit) "
                     " union all select distinct Fix_Man from bCarSubFix where 1=1 and Fix_Man<>'' ",
                     "",
                     {{"Fix_Man", "维修人"}},
                     1,
                     false,
                     "",
                     true};
const Lookup kCarNo{"CarNo",
                    " select distinct Car_No,Car_Type,ClientType_Name,Client_IDF,SendCar_Man,CarCom_Name,ClientType_ID from V_bCarFix "
                    "where ComUnit_ID=%unit  and Car_No<>'' ",
                    " order by Car_No ",
                    {{"Car_No", "车牌号"}, {"Car_Type", "车 型"}, {"ClientType_Name", "客户类别"}, {"Client_IDF", "客户编号"},
                     {"SendCar_Man", "客  户"}, {"CarCom_Name", "所在单位"}, {"ClientType_ID", "类别编号"}},
                    1};
// The order's day is shown as a day.
const Lookup kCarPre{"CarPre",
                     " select CarPre_No,cast(CarPre_Date as date) as CarPre_Date,Buy_Name,Car_Status,Car_Type from bCarPre where 1=1 ",
                     " order by CarPre_No",
                     {{"CarPre_No", "订车单号"}, {"CarPre_Date", "订车日期"}, {"Buy_Name", "购车人"}, {"Car_Status", "颜色"}, {"Car_Type", "车型"}},
                     3};
}  // namespace

void PickFixMode(const QString& text) { RunLookup(kFixMode, text, QString()); }
void PickFixMan(const QString& text) { RunLookup(kFixMan, text, unitFilter()); }
void PickCarNo(const QString& text, const QString& filter) { RunLookup(kCarNo, text, filter); }
// Vehicle orders of the current unit only: an order of another unit is never loaded here.
void PickCarPre(const QString& text) { RunLookup(kCarPre, text, unitFilter()); }

bool PickServiceItem(const QString& text, QString& id, QString& name) {
    PickMaterial(text, QStringLiteral(" and Material_ID like 'FW%' "), 'F');
    id = CodeResult.Field(QStringLiteral("Material_ID"));
    name = CodeResult.Field(QStringLiteral("Material_Name"));
    return !id.isEmpty();
}
