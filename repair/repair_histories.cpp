// The repair-order history of a service item: the order lines that name it, with their orders'
// car and client.
#include "repair/repair_histories.h"

#include "common/code_picker.h"
#include "common/message_boxes.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"

#include <QStringList>

void ListCarFixHistory(const QString&, const QString& filter) {
    const std::pair<const char*, const char*> columns[] = {
        {"Fix_ID", "编号"},        {"Fix_No", "报修单号"},    {"CarCom_Name", "所在单位"}, {"CarCom_Abbr", "简码"},
        {"Client_IDF", "客户编号"}, {"SendCar_Man", "客 户"},   {"UpCar_Date", "报修日期"},  {"Car_Type", "车型"},
        {"Car_No", "车牌号"},      {"Tel", "联系电话"}};
    QStringList fields, captions;
    for (const auto& [field, caption] : columns) {
        fields << QLatin1String(field);
        captions << QString::fromUtf8(caption);
    }
    // Only the unit's own orders: another unit's clients are not this one's to see.
    PopCode(QStringLiteral(" select ") + fields.join(',') + QStringLiteral(" from V_bCarSubFix where ComUnit_ID=") +
                QuotedStr(DBVarObj->CurComUnitID) + ' ' + filter + QStringLiteral(" order by Fix_ID "),
            fields, captions, int(fields.size()), 4, QString());
}

void ShowCarFixHistory(const QString& id, const QString& name) {
    if (!DBVarObj->CheckPower(QStringLiteral("CX"))) return;
    if (id.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择") + SysPara.GoodsTitle + QStringLiteral("已存在的行！"));
        return;
    }
    CodeResult.AskHistory(id + ' ' + name + QStringLiteral(" 报修历史"), false);
    ListCarFixHistory(QString(), QStringLiteral(" and Material_ID=") + QuotedStr(id) + ' ');
}

namespace {
// Earlier subsystems reach the history by name.
const bool registered = [] {
    RegisterCommand<void(const QString&, const QString&)>(QStringLiteral("ShowCarFixHistory"), ShowCarFixHistory);
    return true;
}();
}  // namespace
