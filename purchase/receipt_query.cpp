// The supplier receipt query and its picker.
#include "purchase/receipt_query.h"

#include "common/document_reopeners.h"
#include "common/message_boxes.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "platform/dialog_host.h"
#include "purchase/receipt_window.h"
#include "purchase/receipts.h"

#include <QPushButton>

namespace {
// These names and captions are what sets the receipt query apart from other uses of TPaperQry. The
// designated initialisers have to keep the declaration order of PaperQueryKind.
PaperQueryKind receiptKind() {
    return PaperQueryKind{.view = QStringLiteral("V_aReceipt"),
                          .numberField = QStringLiteral("Receipt_No"),
                          .stateField = QStringLiteral("Receipt_State"),
                          .numberLabel = QStringLiteral("回执单号"),
                          .stateLabel = QStringLiteral("回执单状态"),
                          .numLabel = QStringLiteral("供货数量"),
                          .dateField = QStringLiteral("Receipt_Date"),
                          .orderLabel = QStringLiteral("采购订单号"),
                          .editRight = QStringLiteral("VM"),
                          .newRight = QStringLiteral("VL"),
                          .bringBackCaption = QStringLiteral("信息回带&G"),
                          .regName = QStringLiteral("ReceiptQry_F")};
}
}  // namespace

TReceiptQry_F::TReceiptQry_F(QWidget* parent) : TPaperQry(receiptKind(), parent) {}

TPaperQry::Allowed TReceiptQry_F::AllowedByState(const QString& state) const {
    // The words are compared exactly as the view gives them. A partly stocked receipt can still be
    // taken in or brought back but not deleted; a fully or over-stocked one allows neither. Any
    // other word, an empty one included, counts as nothing taken yet. Modifying is allowed in each
    // state.
    const bool partly = state == QStringLiteral("部分入库");
    const bool taken = partly || state == QStringLiteral("全部入库") || state == QStringLiteral("超额入库");
    return Allowed{.modify = true, .remove = !taken, .bringBack = !taken || partly, .stockIn = !taken || partly};
}

// Mode '1' has its own reopener; the others share one. Both names must match those registered
// beside the receipt window.
void TReceiptQry_F::Reopen(char mode, const QString& number) {
    if (mode == '1') ReopenDocument(QStringLiteral("ReopenReceiptToStockIn"), mode, number, QStringLiteral("回执单直接入库"));
    else ReopenDocument(QStringLiteral("ReopenReceipt"), mode, number,
                        mode == 'E' ? QStringLiteral("修改回执单") : QStringLiteral("浏览回执单"));
}

bool TReceiptQry_F::DeleteNumber(const QString& number) {
    const QString unit = DBVarObj->CurComUnitID;
    // Asking first spares the operator a pointless question. The delete checks again in its own
    // transaction or batch, because a stock-in may be saved while the question is open.
    if (ReceiptUsedByStockIn(MainDatabase(), unit, number)) {
        ShowWarning(kReceiptUsedMessage);
        return false;
    }
    if (AskYesNo(QStringLiteral("确实要删除这条记录吗？")) != IDYES) return false;
    if (!AppSetup.IsFirebird()) return ExecSql(DeleteReceiptMsText(unit, number));
    try {
        DeleteReceipt(MainDatabase(), unit, number);
    } catch (const OrderRefused& e) {
        // OrderRefused derives from SqlError, so its handler has to come first; otherwise a plain
        // refusal would be reported as a failed delete.
        ShowWarning(e.message);
        return false;
    } catch (const SqlError& e) {
        ReportSaveError(e, QStringLiteral("删除回执单失败："));
        return false;
    }
    return true;
}

QString TReceiptQry_F::BringBackQuestion(const QString& number) {
    // An empty answer means the operator has already been told why not. Lines for stores 1, 1 and
    // 2 count as two stores and are refused; one store passes.
    if (ReceiptStoreCount(MainDatabase(), DBVarObj->CurComUnitID, number) > 1) {
        ShowInfo(QStringLiteral("此供应商回执单包含多个仓库的信息，不能回带！\r\n提示：可使用直接入库功能"));
        return QString();
    }
    return QStringLiteral("确实要将 ") + number + QStringLiteral(" 回带吗？");
}

void TReceiptQry_F::NewPaper() {
    auto* w = new TReceipt_F(this);
    // The casts give the list a single element type, as the buttons are of different classes.
    for (QWidget* b : {static_cast<QWidget*>(w->btnBill), static_cast<QWidget*>(w->btnAdd), static_cast<QWidget*>(w->btnGetInDent)})
        b->hide();
    ShowNewPaperWindow(w, QStringLiteral("新建回执单"));
}

QString PickReceipt() { return RunPaperPicker(new TReceiptQry_F, QStringLiteral("供应商回执单查询")); }

namespace {
// Registration happens while this constant is initialised, before the window is first asked for by
// name. An empty role title leaves the caption set by the constructor.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TReceiptQry_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TReceiptQry_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
