#pragma once
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QAction;
class QMenu;
class QWidget;
class TResultGrid;

// What the stock-in queries share (the bill query and the detail query): the kind filter,
// the column options, printing, reopening the focused document and their menu items.

// The bill-type condition of a window kind ('N' stock-ins, 'I' opening stock, 'Y' purchase
// returns, 'T' levelling, '3' transfer-ins) followed by the exclusion of the system's zero
// batches; empty for 'A' and any other letter.  `numbered` is the column that must not be
// empty ("Supplier_Com" for documents, "InWare_No" for rows).
QString InKindFilter(char kind, const QString& numbered);

// The columns of stock-in rows as the settings and the operator's price rights show them, less
// the price columns 隐含价格 hides (empty when it is off).  Hidden through TResultGrid::SetColVisible,
// so 显示所有列 keeps them hidden.
void ApplyInRowOptions(TResultGrid* grid, const QStringList& hiddenPrices);
// The header columns of stock-in documents the settings show (audit, staff, receipt, payment mode).
void ApplyInHeadOptions(TResultGrid* grid);

// The date range and the date and number columns named for returns ("退货日期 从", "退货日期",
// "退货单号") or for stock-ins.
class QCheckBox;
void ShowInKindCaptions(QCheckBox* dateRange, TResultGrid* grid, bool returns);

// The print dialog of a stock-in print kind ("入库单", "价签").
void PrintInBill(const QString& kind, const QString& sql, const QString& number, char mode = 'V', const QVariantList& values = {});
// The rows of a query's plain select text (no GROUP BY) with every column of its source and
// without its ORDER BY: " select * from … where … " ready for a print's conditions; the values
// bound in it stay as they were.
QString EveryColumnOf(const QString& sql);
// The stock-in bill of `number` printed over the rows of the grid's query (its conditions and
// their values kept, its columns and order the print's own).
void PrintInBillOfQuery(const TResultGrid* grid, const QString& number);

// Reopens the document of the grid's focused row ("ReopenInMemo") in the mode; when the window
// saved something the grid reads its query again and goes back to the row holding `keyField`'s
// value.  The window's caption comes back to the function panel either way.  True after a change.
bool ReopenFocusedIn(QWidget* window, TResultGrid* grid, char mode, const QString& keyField);

