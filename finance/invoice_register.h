#pragma once
#include <QString>

struct InvoiceSide;
class TInvoiceForm;

// The invoice register of one saved line, ready to show; nullptr after the refusal was shown
// (no right, no goods, an unsaved line, no document number).  A client barred from invoices
// gets it read-only.
TInvoiceForm* OpenLineInvoices(const InvoiceSide& side, const QString& caption, const QString& material, const QString& lineKey,
                               const QString& document, const QString& unitPrice, bool editable);
// The registers shown modally; DataChanged is set when they saved.  Later folders reach them
// as the commands "ShowSaleInvoice" and "ShowBuyInvoice".
void ShowSaleInvoice(const QString& caption, const QString& material, const QString& orderID, const QString& outBaseNo,
                     const QString& unitPrice, bool editable);
void ShowBuyInvoice(const QString& caption, const QString& material, const QString& listNo, const QString& inWareNo,
                    const QString& unitPrice, bool editable);
// The document's invoice number and those of its lines' invoices, each once, joined by ";"
// (the command "GetInvoiceNos").
QString GetInvoiceNos(const QString& outBaseNo);
