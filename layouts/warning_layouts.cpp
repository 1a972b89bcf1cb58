// The two warning reports as bill layouts: their columns, head and footer texts, and totals.
#include "layouts/warning_layouts.h"

#include "common/value_format.h"
#include "core/operator.h"
#include "layouts/stat_report_shape.h"

namespace {
using F = TCellFormat;
using stat_report::RowNumber;
using stat_report::ZeroBlank;

// The option is looked up each time the cell asks for its text, because the spec holding this
// function is built once and shared: with JobPrice set the cell reads Job_Price, without it
// Retail_Price. Guarded returns a cell function, called at once on the same layout.
QString salePrice(TBillLayout& l) {
    return stat_report::Guarded(l.option(TRptStat_F::JobPrice) ? "Job_Price" : "Retail_Price", &TsOperator::P2)(l);
}
// The static specs copy these rules when first asked for, so a first call from another file's
// static initialiser could come before the vectors are built.
const std::vector<TFontRule> kName = stat_report::Shrink(45, 39, 33);
const std::vector<TFontRule> kShort = stat_report::Shrink(15, 13);

// Both warnings are designed A4 across.
TBillLayoutSpec statReport(const char* report, const char* title, const char* titleName, std::vector<TLayoutText> head,
                           std::vector<TLayoutColumn> columns, std::vector<TSumColumn> sums, stat_report::FootNames foot) {
    return stat_report::Spec("TRptStat_F", report, title, titleName, false, std::move(head), std::move(columns), std::move(sums), foot);
}

// The totals come with the rows (a sum over the whole query, on every row or read beside them):
// no row is read for them, and they are taken when the summary prints, after the last row.
void total(TBillLayout& l, const char* field, const char* label) {
    // The handler runs after this function has returned. It keeps a reference to the layout and
    // the bare field pointer, so the layout must stay alive until it has printed, and field must
    // be a literal or another lasting string.
    l.at(QLatin1String(label)).onPrint = [&l, field](QString& text) {
        // Row 0 is enough, as the sum is the same on every row. An invalid value prints as the
        // quantity 0; a null that carries a type still counts as valid and goes to FormatQty
        // unchanged.
        const QVariant sum = l.rows.value(0, QLatin1String(field));
        text = FormatQty(sum.isValid() ? sum : QVariant(0));
    };
}
}  // namespace

// Built on the first call and shared afterwards, so whatever differs between print runs belongs on
// the TBillLayout. Columns with an empty field name take their text from the function at their
// end. Each sum pairs a column with a label, and SumOwe finds the same labels by name.
const TBillLayoutSpec& TRptStat_F::QuickRepOwe() {
    static const TBillLayoutSpec spec = statReport(
        "QuickRepOwe", "库存预警表", "lTitle", {{"lComName", "单位名称：", 0, 0, 140}, {"lStorePos_Name", "仓库：", 0, 150}},
        {
            {"lNo", "序号", "", 5, F::Text, false, 1, {}, false, false, RowNumber},
            {"QRDBText1", "%g号", "Material_ID", 12, F::Text, false, 0, {{12, 9}}, true},
            {"QRDBText2", "%g名称", "Material_Name", 28, F::Text, false, 0, kName},
            {"QRDBText3", "大类", "MaterialBigType_Name", 12, F::Text, false, 0, kShort},
            {"QRDBText4", "规格", "", 12, F::Text, false, 0, kShort, false, false, ZeroBlank("Material_Pattern")},
            {"QRDBText5", "单位", "MaterialUnit_Name", 6, F::Text, false, 1},
            {"QRDBText6", "产地", "", 14, F::Text, false, 0, kShort, false, false, ZeroBlank("Create_Addr")},
            {"QRDBText7", "库存", "Remain_Num", 9, F::Qty},
            {"QRDBText8", "下限", "Lowest_Num", 9, F::Qty},
            {"QRDBText9", "缺货数", "Owe_Num", 9, F::Qty},
            {"QRDBText10", "进货价", "", 10, F::Text, false, 2, {}, false, false, stat_report::Guarded("Cost_Price", &TsOperator::P1)},
            {"QRDBText13", "零售价", "", 10, F::Text, false, 2, {}, false, false, salePrice},
        },
        {{"QRDBText7", nullptr, "lSumRemain"}, {"QRDBText9", nullptr, "lSumOwe"}}, {"lRptMan", "lRptDate", "QRExprPage", "lTolPage"});
    return spec;
}

// The name QRDBText31 must stay equal to CreateDateColumn. The quantity column reads Owe_Num,
// which is why its total comes from Sum_Owe.
const TBillLayoutSpec& TRptStat_F::QuickRepPeriodWarn() {
    static const TBillLayoutSpec spec = statReport(
        "QuickRepPeriodWarn", "有效期预警表", "lTitle3",
        {{"lComName3", "单位名称：", 0, 0, 110}, {"lStorePos_Name4", "仓库：", 0, 115, 70}, {"lValid_Date", "", 0, 190}},
        {
            {"lNo3", "序号", "", 5, F::Text, false, 1, {}, false, false, RowNumber},
            {"QRDBText21", "%g号", "Material_ID", 12},
            {"QRDBText22", "%g名称", "Material_Name", 28, F::Text, false, 0, kName},
            {"QRDBText23", "大类", "MaterialBigType_Name", 12, F::Text, false, 0, kShort},
            {"QRDBText24", "规格", "", 12, F::Text, false, 0, kShort, false, false, ZeroBlank("Material_Pattern")},
            {"QRDBText25", "单位", "MaterialUnit_Name", 6, F::Text, false, 1},
            {"QRDBText26", "批号", "Batch_No", 12},
            {"QRDBText31", "生产日期", "Create_Date", 11, F::Text, false, 1},
            {"QRDBText33", "有效期至", "Valid_Date", 11, F::Text, false, 1},
            {"QRDBText34", "数量", "Owe_Num", 9, F::Qty},
            {"QRDBText35", "产地", "Create_Addr", 14},
        },
        {{"QRDBText34", nullptr, "lSumOwe3"}}, {"lRptMan3", "lRptDate3", "QRExprPage3", "lTolPage3"});
    return spec;
}

// This only sets print handlers, so it has to run before the summary prints, on a layout that has
// both labels.
void TRptStat_F::SumOwe(TBillLayout& layout) {
    total(layout, "Sum_Remain", "lSumRemain");
    total(layout, "Sum_Owe", "lSumOwe");
}

void TRptStat_F::SumPeriodWarn(TBillLayout& layout) { total(layout, "Sum_Owe", "lSumOwe3"); }
