#pragma once
class QString;
class TResultGrid;

// The invoice registers of document lines belong to finance: the document queries reach them by
// name, "ShowSaleInvoice" and "ShowBuyInvoice", with this signature.
using ShowLineInvoices = void(const QString& caption, const QString& material, const QString& line, const QString& document,
                              const QString& unitPrice, bool editable);

// The focused line of a sales-out (`sales`) or stock-in query invoiced in its register, which
// may change it; when the register saved, the query runs again with the cursor on that line.
void InvoiceFocusedLine(TResultGrid* grid, bool sales, const QString& caption);
