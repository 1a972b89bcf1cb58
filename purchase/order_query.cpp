// The purchase order query and its picker.
#include "purchase/order_query.h"

#include "common/document_reopeners.h"
#include "common/message_boxes.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "platform/dialog_host.h"
#include "purchase/purchase_order_window.h"
#include "purchase/purchase_orders.h"
#include "purchase/purchase_services.h"

#include <QLayout>
#include <QPushButton>

namespace {
// The values that turn the general paper query into the order query. orderLabel stays empty
// because the paper's own number is already InDent_No; a label would make the master select name
// that column twice. Both rights are codes handed to CheckPower, editRight for changing and
// deleting, newRight for creating.
PaperQueryKind orderKind() {
    return PaperQueryKind{.view = QStringLiteral("V_aInDent"),
                          .numberField = QStringLiteral("InDent_No"),
                          .stateField = QStringLiteral("Indent_State"),
                          .numberLabel = QStringLiteral("订单号"),
                          .stateLabel = QStringLiteral("订单状态"),
                          .numLabel = QStringLiteral("采购数量"),
                          .dateField = QStringLiteral("InDent_Date"),
                          .orderLabel = QString(),
                          .editRight = QStringLiteral("BR"),
                          .newRight = QStringLiteral("BT"),
                          .bringBackCaption = QStringLiteral("到回执单&R"),
                          .regName = QStringLiteral("InDentQry_F")};
}
}  // namespace

// While the base constructor runs, its call of UpdateActions reaches the base version and not the
// override below, so btnPrint can be created afterwards.
TInDentQry_F::TInDentQry_F(QWidget* parent) : TPaperQry(orderKind(), parent) {
    btnPrint = new QPushButton(QStringLiteral("打印订单&P"), pButtons);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    pButtons->layout()->addWidget(btnPrint);
    btnPrint->setEnabled(false);
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        // The number is empty when the list has no rows, and then nothing is printed.
        if (!FocusedNumber().isEmpty()) PrintOrder(QStringLiteral(" select * from V_aInDent where 1=1 "), FocusedNumber());
    });
}

void TInDentQry_F::UpdateActions() {
    TPaperQry::UpdateActions();
    // Once there was something to print it stays offered.
    if (dxDBGrid1->RecordCount() > 0) btnPrint->setEnabled(true);
}

// 未入库 permits all four actions. 部分入库 permits modifying and further stocking in, but no deletion or
// bring-back. 全部入库 and 超额入库 permit modifying alone, 已回执 nothing. A state not named here permits
// everything except bringing back.
TPaperQry::Allowed TInDentQry_F::AllowedByState(const QString& state) const {
    const bool taken = state == QStringLiteral("全部入库") || state == QStringLiteral("超额入库") ||
                       state == QStringLiteral("部分入库") || state == QStringLiteral("已回执");
    return Allowed{.modify = state != QStringLiteral("已回执"),
                   .remove = !taken,
                   .bringBack = state == QStringLiteral("未入库"),
                   .stockIn = !taken || state == QStringLiteral("部分入库")};
}

void TInDentQry_F::Reopen(char mode, const QString& number) {
    // Mode '1' comes from StockIn and goes to a command of its own. The other modes share one
    // reopener, and just the caption tells 'E' from browsing.
    if (mode == '1') ReopenDocument(QStringLiteral("ReopenInDentToStockIn"), mode, number, QStringLiteral("订单直接入库"));
    else ReopenDocument(QStringLiteral("ReopenInDent"), mode, number, mode == 'E' ? QStringLiteral("修改订单") : QStringLiteral("浏览订单"));
}

// Returns true after a completed deletion alone; on false DeletePaper leaves the list as it is.
// Use by a stock-in is tested before the question, so the operator is not asked about an order
// that cannot go.
bool TInDentQry_F::DeleteNumber(const QString& number) {
    const QString unit = DBVarObj->CurComUnitID;
    if (OrderUsedByStockIn(MainDatabase(), unit, number)) {
        ShowWarning(kOrderUsedMessage);
        return false;
    }
    if (AskYesNo(QStringLiteral("确实要删除这条记录吗？")) != IDYES) return false;
    try {
        DeleteOrder(MainDatabase(), unit, number);
    } catch (const OrderRefused& e) {
        // A refusal brings its own message for the operator, while a database error is reported
        // under a heading; both count as not deleted.
        ShowWarning(e.message);
        return false;
    } catch (const SqlError& e) {
        ReportSaveError(e, QStringLiteral("删除采购订单失败："));
        return false;
    }
    return true;
}

// Never empty, so for orders BringBack goes on to ask; an empty text would end it silently.
QString TInDentQry_F::BringBackQuestion(const QString& number) {
    return number + QStringLiteral(" 将被回带到回执单中，继续吗？");
}

// The bill and query buttons are hidden before ShowNewPaperWindow presses the add button and shows
// the window.
void TInDentQry_F::NewPaper() {
    auto* w = new TInDent_F(this);
    w->btnBill->hide();
    w->btnQry->hide();
    ShowNewPaperWindow(w, QStringLiteral("新建订货单"));
}

QString PickInDent(bool hideStockIn) {
    auto* q = new TInDentQry_F;
    // Hiding the button also shuts off the action behind it, because StockIn refuses to run while
    // its button is not visible.
    q->btnStockIn->setVisible(!hideStockIn);
    return RunPaperPicker(q, QStringLiteral("订货单查询"));
}

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TInDentQry_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TInDentQry_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
