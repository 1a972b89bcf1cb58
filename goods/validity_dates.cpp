// The validity date of a batch from its production date and the goods' shelf life.
#include "core/dbvar.h"
#include "core/record_builder.h"
#include "core/sys_para.h"
#include "common/value_format.h"
#include "core/command_registry.h"
#include "goods/goods_services.h"

#include <QDate>
#include <cmath>

bool ValidDateOf(const QString& productionDate, const QString& goodsID, QString& validDate) {
    if (goodsID.isEmpty() || productionDate.trimmed().isEmpty()) return true;
    QVariant v;
    if (!ReadValueReported(QStringLiteral("select Valid_Year from aMaterial where Material_ID=?"), {goodsID}, v)) return false;
    // Valid_Year holds the shelf life in whole months.
    const double months = v.isNull() ? 0 : v.toDouble();
    if (!(months >= 1 && months < 12000 && months == std::floor(months))) return true;
    QDate made;
    try {
        made = TextToDate(productionDate);
    } catch (const InputError&) {
        return true;
    }
    const QDate last = made.addMonths(int(months)).addDays(-1);
    validDate = last.toString(SysPara.AutoValidToMonth.on() ? QStringLiteral("yyyyMM") : QStringLiteral("yyyyMMdd"));
    return true;
}

namespace {
// The document windows fill the valid-until date by name.
const bool registered = [] {
    RegisterCommand<bool(const QString&, const QString&, QString&)>(QStringLiteral("ValidDateOf"), [](const QString& made, const QString& goods, QString& valid) {
        return ValidDateOf(made, goods, valid);
    });
    return true;
}();
}  // namespace
