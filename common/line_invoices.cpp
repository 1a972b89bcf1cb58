/*
 * Passes the focused document line's material, key, document number and price to the sale or buy
 * invoice command, and reloads the grid when that command reports a change.
 */
#include "common/line_invoices.h"

#include "common/result_grid.h"
#include "core/command_registry.h"
#include "core/dbvar.h"

void InvoiceFocusedLine(TResultGrid* grid, bool sales, const QString& caption) {
    if (grid->RecordCount() == 0) return;
    const QString key = sales ? QStringLiteral("Order_ID") : QStringLiteral("List_No");
    const auto at = [grid](const QString& field) { return grid->FocusedText(field).trimmed(); };
    const QString line = at(key);
    // The flag is shared, so it is cleared first; a value left from earlier work would otherwise
    // cause a reload here.
    DBVarObj->DataChanged = false;
    RunCommand<ShowLineInvoices>(sales ? QStringLiteral("ShowSaleInvoice") : QStringLiteral("ShowBuyInvoice"), caption,
                                 at(QStringLiteral("Material_ID")), line, at(sales ? QStringLiteral("OutBase_No") : QStringLiteral("InWare_No")),
                                 at(sales ? QStringLiteral("Out_UnitPrice") : QStringLiteral("Unit_Price")), true);
    if (!DBVarObj->DataChanged) return;
    grid->Open(grid->CurrentSql(), grid->CurrentValues());
    grid->LocateRow(key, line);
}
