// The clinic's prescription histories of a goods item, on the code picker.
#include "gsp/clinic/clinic_histories.h"

#include "common/code_picker.h"
#include "common/message_boxes.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"

#include <QStringList>

namespace {
// One history: its view, the caption's suffix, and its columns ("%g": the goods word, "%a": the
// origin's caption).
struct RecipeHistory {
    // Goes into the select unquoted, so it has to be a plain view name. Besides the listed columns
    // the view must offer ComUnit_ID and Material_ID, which show filters on.
    const char* view;
    const char* suffix;
    // Pairs of field and caption, in the order in which the picker receives them. With a goods
    // title of 药品, "%g编号" is shown as 药品编号.
    std::vector<std::pair<const char*, const char*>> columns;
};

const RecipeHistory kCn{"V_gReciCn",
                        " 中医处方历史",
                        {{"Recipe_No", "  处方号 "},
                         {"Material_ID", "%g编号"},
                         {"Material_Name", "%g名称"},
                         {"MaterialUnit_Name", "单位"},
                         {"Material_Pattern", " 规格 "},
                         {"Create_Addr", "%a"},
                         {"Do_Num", " 剂量 "},
                         {"Usage", " 用法/用量 "},
                         {"Remark", " 备注 "},
                         {"See_Date", "就诊日期"},
                         {"Client_Name", " 姓名 "},
                         {"DocSaid", "中医医嘱"},
                         {"Doctor_Name", " 医师 "}}};
// The Western view has its own names for the number and the advice, wRecipe_No and wDocSaid, and
// this list adds the total dose and the unit price.
const RecipeHistory kWest{"V_gReciWest",
                          " 西医处方历史",
                          {{"wRecipe_No", " 处方号  "},
                           {"Material_ID", "%g编号"},
                           {"Material_Name", "%g名称"},
                           {"MaterialUnit_Name", "单位"},
                           {"Material_Pattern", "规格"},
                           {"Create_Addr", "%a"},
                           {"Do_Num", "剂量"},
                           {"Sum_Num", "总剂量"},
                           {"Usage", "服法(用法)"},
                           {"Unit_Price", "单价 "},
                           {"Remark", "备注"},
                           {"See_Date", "就诊日期"},
                           {"Client_Name", "姓名 "},
                           {"wDocSaid", "西医医嘱"},
                           {"Doctor_Name", "医师"}}};
// Fees are listed without unit, pattern and origin, so "%a" finds nothing to replace here.
const RecipeHistory kFee{"V_gReciFee",
                         " 处方费用历史",
                         {{"Fee_No", "  费用单号 "},
                          {"Material_ID", "%g编号"},
                          {"Material_Name", "%g名称"},
                          {"Fee_Amt", " 金额 "},
                          {"Remark", " 备注 "},
                          {"See_Date", "就诊日期"},
                          {"Client_Name", " 姓名 "},
                          {"Doctor_Name", " 医师 "}}};

// Field names and captions are built in one loop, so the two lists handed to PopCode keep the same
// length and the same index for a column.
void show(const RecipeHistory& h, const QString& id, const QString& name) {
    if (id.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择") + SysPara.GoodsTitle + QStringLiteral("已存在的行！"));
        return;
    }
    QStringList fields, captions;
    for (const auto& [field, caption] : h.columns) {
        fields << QLatin1String(field);
        // Captions hold Chinese text and are read as UTF-8, while the field names are plain ASCII,
        // for which Latin-1 is enough.
        captions << QString::fromUtf8(caption).replace(QStringLiteral("%g"), SysPara.GoodsTitle).replace(QStringLiteral("%a"), SysPara.CreateAddrTitle);
    }
    // The suffix begins with its own space, so 1001 and 甘草 give "1001 甘草 中医处方历史".
    CodeResult.AskHistory(id + ' ' + name + QString::fromUtf8(h.suffix), false);
    // PopCode takes finished SQL text without bound values, so the unit and the goods number go in
    // through QuotedStr. The unit condition keeps other units' prescriptions out of the list.
    PopCode(QStringLiteral(" select ") + fields.join(',') + QStringLiteral(" from ") + QLatin1String(h.view) + QStringLiteral(" where ComUnit_ID=") +
                QuotedStr(DBVarObj->CurComUnitID) + QStringLiteral(" and Material_ID=") + QuotedStr(id) + ' ',
            fields, captions, int(fields.size()), 1, QString());
}
}  // namespace

void ShowCnRecipeHistory(const QString& id, const QString& name) { show(kCn, id, name); }
void ShowWestRecipeHistory(const QString& id, const QString& name) { show(kWest, id, name); }
void ShowRecipeFeeHistory(const QString& id, const QString& name) { show(kFee, id, name); }
