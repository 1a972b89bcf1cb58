#pragma once
#include <QString>
#include <QKeySequence>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QObject;
class QWidget;
class TResultGrid;

// What the outgoing-document queries share (the bill query and the row query): the kind
// filter, reopening the focused document, and the deletes of a document or a row.

// The bill-type condition of a window kind: 'N' sales out, 'K' transfer, 'B' loss report,
// 'Y' sales return, 'D' distribution; empty for 'A' and any other kind.
QString OutKindFilter(char kind);

// Reopens the focused row's document in the mode; when it saved or deleted something the grid
// reads its query again and goes back to the row holding `keyField`'s value.  The window's own
// caption comes back to the function panel either way.  True after a change.
bool ReopenFocusedOut(QWidget* window, TResultGrid* grid, char mode, const char* keyField);

// Deleting a whole document ('A') or one row ('L', by its Order_ID) of the current unit: the
// refusals in their order, the question, then one transaction that gives the stock back
// through P_aOutMemo_D, moves the document's version on and logs the delete.  False when
// refused, answered No or failed (each said to the operator).
bool DeleteOutDocument(const QString& outBaseNo);
bool DeleteOutRow(const QString& outBaseNo, const QString& orderID);

// The price columns 隐含价格 hides or shows again (never a column the options hid).
extern const QStringList kOutPriceColumns;
void ShowOutPrices(TResultGrid* grid, const QStringList& columns, bool shown);

// The goods actions of a grid of out rows, each on its focused row: 库存数量 (F3), 预留数量 (shown
// with reservations), the goods card, 入库信息 (Ctrl+F2: the batch the row drew on), 销售开票
// (Ctrl+F12, shown with sales invoicing) and the out, in and in-and-out histories of the row's
// store.  Inserted before `before` in the grid's menu.
struct OutGoodsActions {
    QAction *remain, *hold, *material, *linkIn, *invoice, *outHis, *inHis, *inOutHis;
    QMenu* link;   // 关联
};
OutGoodsActions AddOutGoodsActions(QWidget* owner, TResultGrid* grid, QMenu* menu, QAction* before);

// 修改出货明细 (F2), 浏览出货明细 (F5), 审核 (F10, shown under audit) and 修改特殊项: each reopens
// the focused document in its mode.
struct OutReopenActions {
    QAction *modify, *view, *audit, *special;
};
OutReopenActions AddOutReopenActions(QWidget* owner, QMenu* menu, QAction* before, const std::function<void(char mode)>& reopen);

// The repair series' items of the outbound queries (none elsewhere), each on the focused
// document of `grid`: 关联 › 报修信息 (its repair order) and 结算信息 (its settlement), with
// stateItem 修改报修单状态 › 领料状态 for ADMIN (the repair order and its requisitions back to
// 领料), and 打印结算单&B unless repairs are settled at the store (the caller places the button).
struct OutRepairActions {
    QAction *carFix = nullptr, *settle = nullptr, *stateToL = nullptr;
    QPushButton* printSettle = nullptr;
};
OutRepairActions AddOutRepairActions(QWidget* owner, TResultGrid* grid, QMenu* menu, QMenu* link, QAction* before, bool stateItem);
// 报修信息 and 领料状态 need a repair order, 结算信息 a settled document.
void UpdateOutRepairActions(const OutRepairActions& actions, TResultGrid* grid);
// The print dialog of 结算单 for a sales-out document.
void PrintSettlement(const QString& outBaseNo);

// The print dialog of 出库单 for a document number (or a list of quoted numbers, "'A','B',",
// which the print takes as an invoice list).
void PrintOutBill(const QString& numbers);
