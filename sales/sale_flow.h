#pragma once
class SaveInFlight;
#include "sales/sale_checks.h"

class QWidget;

// 保存 (F5) of the sales window: the checks, the checkout of a new document, the save in one
// transaction and, after the commit only, the drawer cash file, APara.ini [Prn], the receipt
// and the customer display.  posPanel: the window shows the POS front desk.  False when
// anything stopped it (shown to the operator; focus says where a check stopped); the
// document then keeps what was typed, unless focus.closeWindow says the window closes.  A saved
// document under audit is read for its stored state first; modifying one already audited and
// passing the audit now are confirmed by the operator.
// Given the window's SaveInFlight, a save whose commit lost its answer with the link to the
// server is looked for in the database before it is saved again.
bool SaveSaleDocument(QWidget* owner, TSaleDoc& doc, bool posPanel, SaleCheckFocus& focus, QString& savedNo,
                      SaveInFlight* inFlight = nullptr);

// What the receipt of a saved sale shows besides its rows.
struct TSaleReceipt {
    QString amtModeName, totalQty, realAmt, cash, change, fitAmt;
};
TSaleReceipt SaleReceiptOf(const TSaleDoc& doc);

// The receipt of a saved document to the receipt port (or, printed through the desktop,
// mytinypage.txt in the work folder); false after showing why it could not be written.
bool PrintSaleReceipt(const QString& billNo, const TSaleReceipt& receipt);
// The receipt to a port or a file; false after showing why it could not be written.
bool WriteSaleReceipt(const QString& target, const QString& billNo, const TSaleReceipt& receipt);
// A file of the work folder (the home folder when none is set).
QString WorkFile(const QString& name);
