// The quotation window: the pre-sales document window over aOutPrice, and its reopeners.
#include "presales/quotation_window.h"

#include "common/window_registry.h"

#include <QPushButton>

GridDocSpec QuotationDocSpec() {
    using namespace grid_column;
    return GridDocSpec{
        .iniSection = QStringLiteral("OutPrice"),
        .numberCaption = QStringLiteral("报价单号"),
        .printCaption = QStringLiteral("打印价目表&B"),
        .columns = {
            {iBar_No, "iBar_No", "条码号", CellEntry::Typed, kL, kBlue, "6901234567890"},
            {iID, "iID", "{goods}编号", CellEntry::Goods, kL, kBlack, "0101000001"},
            {iName, "iName", "   {goods}名称   ", CellEntry::Concise, kL, kNavy},
            {iPattern, "iPattern", "规格型号", CellEntry::Concise, kL, kNavy},
            {iUnit, "iUnit", "单位", CellEntry::Concise, kC, kNavy},
            {iColor, "iColor", "颜色", CellEntry::Concise, kC, kNavy},
            {iRemain_Num, "iSaveNum", "总库存数", CellEntry::Computed, kR, kRed},
            {iNum, "iNum", "数量", CellEntry::Number, kR, kBlack},
            {iRetail_Price, "iRetail_Price", "零售单价", CellEntry::Number, kR, kBlack},
            {iOut_Agio, "iOut_Agio", "折扣", CellEntry::Number, kR, kBlack},
            {iUnitPrice, "iUnitPrice", "单价", CellEntry::Number, kR, kNavy},
            {iAmt, "iAmt", "金额", CellEntry::Computed, kR, kNavy},
            {iFitPrice, "iFitPrice", "优惠额", CellEntry::Computed, kR, kNavy},
            {iCreate_Addr, "iCreate_Addr", " {addr} ", CellEntry::Concise, kL, kNavy},
            {iRow_Remark, "iRow_Remark", "备　注", CellEntry::Typed, kL, kBlack},
            {iList_No, "", "序号", CellEntry::Computed, kL, kBlack},
        },
        .printWhat = QStringLiteral("打印价目表"),
        .printRight = QStringLiteral("BU"),
        .calculator = true,
        .locateFilter = QString(),
        .pickAllGoods = true,
        .newRowRepeatsAbove = false,
    };
}

PresaleWindowKind QuotationKind() {
    return PresaleWindowKind{
        .kind = PresaleKind::Price,
        .word = QStringLiteral("报价单"),
        .dateCaption = QStringLiteral("报价日期"),
        .dutyField = QStringLiteral("ePrice_Name"),
        .modifyTitle = QStringLiteral("修改报价单"),
        .browseTitle = QStringLiteral("浏览报价单"),
        .view = QStringLiteral("V_aOutPrice"),
        .queryOpener = QStringLiteral("OpenOutPriceQry"),
    };
}

TOutPrice_F::TOutPrice_F(QWidget* parent) : TPresaleDocWindow(QuotationDocSpec(), QuotationKind(), parent) {}

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TOutPrice_F"), [](const WindowRole& role) {
        auto* w = new TOutPrice_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    RegisterPresaleReopener(QStringLiteral("ReopenOutPrice"), PresaleKind::Price, [] { return new TOutPrice_F; });
    return true;
}();
}  // namespace
