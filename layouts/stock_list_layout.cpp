// The stock quantity list as a bill layout: its columns, head and footer texts, and its sums.
#include "layouts/stock_list_layout.h"

#include "common/value_format.h"

namespace {
using F = TCellFormat;

QString rowNumber(TBillLayout& l) { return QString::number(l.rows.position() + 1); }
// The option is read for each cell, so the one shared spec serves both kinds of goods number.
QString goodsNumber(TBillLayout& l) {
    return l.rows.text(l.option(TRptStat5_F::ShowSelfNo) ? QStringLiteral("SelfDef_No") : QStringLiteral("Material_ID"));
}
}  // namespace

const TBillLayoutSpec& TRptStat5_F::QuickRepSaveMemoNum() {
    // The lambda runs once, at the first call, and later calls share the result. What differs
    // between two printings must therefore come through the layout's rows, options and texts, not
    // through this spec.
    static const TBillLayoutSpec spec = [] {
        TBillLayoutSpec s{
            "TRptStat5_F", "QuickRepSaveMemoNum", "库存数量表", 210, 297, 10, 10, 8, 8, "A4", 9, 12, "lTitle2",
            {{"lComName2", "单位名称：", 0, 0, 120}, {"lStorePos_Name", "仓库：", 0, 124}},
            {
                {"lNo", "序号", "", 6, F::Text, false, 1, {}, false, false, rowNumber},
                // Long texts print smaller: sizes by their GBK byte length.
                {"lStorePos_NameM", "仓库", "StorePos_Name", 12, F::Text, false, 0, {{9, 8}}, false, true},
                {"lMaterialBigType_Name", "大 类", "MaterialBigType_Name", 10, F::Text, false, 0, {}, false, true},
                {"lMaterial_IDM", "%g号", "", 13, F::Text, false, 0, {}, false, false, goodsNumber},
                {"lMaterial_NameM", "%g名称", "Material_Name", 24, F::Text, false, 0, {{21, 8}}, false, true},
                {"lMaterialUnit_Name", "单位", "MaterialUnit_Name", 7, F::Text, false, 1},
                // The pattern and the origin counted with their line break.
                {"lMaterial_Pattern", "规格", "Material_Pattern", 16, F::Text, false, 0, {{17, 7}}, false, true},
                {"lCreate_Addr", "产   地", "Create_Addr", 18, F::Text, false, 0, {{17, 7}}, false, true},
                {"lRemain_Num", "库存数量", "Remain_Num", 12, F::Qty},
            },
            nullptr,
            {{"lRemain_Num", nullptr, "lSumRemainNum"}},
            nullptr,
            {{"lRptMan2", "制表人：", 0, 0, 60}, {"lRptDate2", "制表日期：", 0, 64, 70}},
            nullptr, nullptr, "QRExprPage", "lTolPage1",
        };
        // Set by name after the positional list, which is why the spec is built in a lambda and
        // not by a plain initialiser.
        s.summaryCaption = "合      计";
        return s;
    }();
    return spec;
}

// Keeps the whole result of sumPages in the layout's qtySums and prints its grand total. The label
// is written once per call, so this has to run again when the rows change. The name lSumRemainNum
// must stay the same as in the sums of the spec, where it is tied to the column lRemain_Num.
void TRptStat5_F::SumSaveMemoNumPages(TBillLayout& layout) {
    layout.qtySums = layout.sumPages([](const TRowSet& r) { return r.number(QStringLiteral("Remain_Num")); });
    layout.setText(QStringLiteral("lSumRemainNum"), FormatQty(layout.qtySums.total));
}
