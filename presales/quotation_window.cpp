// The quotation window: the pre-sales document window over aOutPrice, and its reopeners.
#include "presales/quotation_window.h"

#include "common/window_registry.h"
#include "printing/print_services.h"

#include <QPushButton>

GridDocSpec QuotationDocSpec() {
    // The print caption uses the key B, where the query's button for the same list uses P.
    return PresaleDocSpec(QStringLiteral("OutPrice"), QStringLiteral("报价单号"), QStringLiteral("打印价目表&B"));
}

PresaleWindowKind QuotationKind() {
    // The print function passes PrintPriceList the same select as the query does, so a change to
    // one belongs in both.
    return PresaleWindowKind{
        .kind = PresaleKind::Price,
        .word = QStringLiteral("报价单"),
        .dateCaption = QStringLiteral("报价日期"),
        .dutyField = QStringLiteral("ePrice_Name"),
        .modifyTitle = QStringLiteral("修改报价单"),
        .browseTitle = QStringLiteral("浏览报价单"),
        .view = QStringLiteral("V_aOutPrice"),
        .queryOpener = QStringLiteral("OpenOutPriceQry"),
        .print = [](const QString& number) { PrintPriceList(QStringLiteral(" select * from V_aOutPrice where 1=1 "), number); },
    };
}

// Both descriptions come from free functions because the base needs them before this object's own
// part exists.
TOutPrice_F::TOutPrice_F(QWidget* parent) : TPresaleDocWindow(QuotationDocSpec(), QuotationKind(), parent) {}

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TOutPrice_F"), [](const WindowRole& role) {
        auto* w = new TOutPrice_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    // PresaleQueryKind::reopenName of the quotation query holds this same text, so the two must be
    // renamed together.
    RegisterPresaleReopener(QStringLiteral("ReopenOutPrice"), PresaleKind::Price, [] { return new TOutPrice_F; });
    return true;
}();
}  // namespace
