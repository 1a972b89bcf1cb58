// The stock-in taken from a purchase order or a supplier receipt: picking the paper, filling the
// grid with what is still to come, the link in the header, and the link found again on reopening.
#include "purchase/stock_in_window.h"
#include "purchase/purchase_roles.h"

#include "common/button_edit.h"
#include "common/document_reopeners.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "purchase/order_query.h"
#include "purchase/receipt_query.h"
#include "shell/shell_services.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The two papers as the stock-in names and reads them.
struct PaperSource {
    // Shown in the header and also used as the key: sourceOf finds the paper again by comparing
    // this text.
    const char* label;
    // Supplies the full rows when the grid is filled; matching on reopening reads the table
    // instead.
    const char* view;
    const char* table;
    // Must exist under this name in both the view and the table, since both queries filter on it.
    const char* column;
    // The right checked before the picker for this paper opens.
    const char* right;
    const char* hint;
    // Command name under which BrowsePaper opens the paper.
    const char* reopener;
};
const PaperSource kOrder{"采购订单", "V_aInDent", "aIndent", "InDent_No", "CM", "点击浏览采购订单详情", "ReopenInDent"};
const PaperSource kReceipt{"供应商回执单", "V_aReceipt", "aReceipt", "Receipt_No", "VM", "点击浏览供应商回执单详情", "ReopenReceipt"};
// Any label other than the receipt's, an empty one included, gives the order.
const PaperSource& sourceOf(const QString& label) { return label == QString::fromUtf8(kReceipt.label) ? kReceipt : kOrder; }
}  // namespace

void TInMemo_F::TakeInOrder() { takeIn(false); }
void TInMemo_F::TakeInReceipt() { takeIn(true); }

// Picks a paper and fills the grid from its rows. A missing right, a cancelled choice or a paper
// without rows ends it early.
void TInMemo_F::takeIn(bool receipt) {
    const PaperSource& p = receipt ? kReceipt : kOrder;
    if (!DBVarObj->CheckPower(QLatin1String(p.right))) return;
    const QString no = receipt ? PickReceipt() : PickInDent(false);
    SetFunctionCaption(windowTitle());
    if (no.isEmpty()) return;
    // A paper is taken into a new bill. Switching after the choice means that a cancelled picker
    // leaves the bill on screen alone.
    if (ActionCode != 'A') btnAddClick();
    const QSqlRecord first = FillPaperRows(
        QStringLiteral("select * from ") + QLatin1String(p.view) + QStringLiteral(" where ComUnit_ID=? and ") +
            QLatin1String(p.column) + QStringLiteral("=? order by List_No"),
        {DBVarObj->CurComUnitID, no}, [this](int r, const QSqlRecord& rec) {
            // A row received in full keeps an empty quantity.
            const double open = rec.value(QStringLiteral("In_Num")).toDouble() - rec.value(QStringLiteral("InI_Num")).toDouble();
            // An order of 10 with 4 received proposes 6; 10 of 10 leaves the cell blank.
            setCell(iNum, r, open > 0 ? FormatQty(open) : QString());
            setCell(iFirst_Price, r, FormatAmt(rec.value(QStringLiteral("First_Price"))));
            // Ties the grid row to its paper row, so that the save can raise the received quantity
            // on exactly that row.
            setCell(iPaper_List, r, rec.value(QStringLiteral("List_No")).toString().trimmed());
            FillPresetPrices(r);
        });
    if (first.isEmpty()) return;
    // The header comes from the paper's first row.
    eSupplier_Com->setText(first.value(QStringLiteral("SupplierCom_ID")).toString().trimmed());
    if (Concise()) mSupplier_Com->setText(first.value(QStringLiteral("SupplierCom_Name")).toString().trimmed());
    eStorePos_ID->setText(first.value(QStringLiteral("StorePos_ID")).toString().trimmed());
    showPaper(QString::fromUtf8(p.label), no);
    CalcTotals();
    btnOK->setEnabled(true);
}

// An empty label keeps the caption shown before, and an empty number hides the whole link.
void TInMemo_F::showPaper(const QString& label, const QString& no) {
    if (!label.isEmpty()) lPaper_No->setText(label);
    ePaper_No->setText(no);
    ePaper_No->setToolTip(no.isEmpty() ? QString() : QString::fromUtf8(sourceOf(label).hint));
    pPaper->setVisible(!no.isEmpty());
}

void TInMemo_F::BrowsePaper() {
    const QString no = ePaper_No->text().trimmed();
    if (no.isEmpty() || !DBVarObj->CheckPower(QStringLiteral("BR"))) return;
    const PaperSource& p = sourceOf(lPaper_No->text());
    ReopenDocument(QLatin1String(p.reopener), '0', no,
                   &p == &kOrder ? QStringLiteral("浏览订单") : QStringLiteral("浏览回执单"));
    SetFunctionCaption(windowTitle());
}

// Finds each bill row's paper row again by goods and warehouse, since reopening supplies the
// paper's number but not these row links.
void TInMemo_F::matchPaperRows(const QString& label, const QString& no) {
    showPaper(label, no);
    if (no.isEmpty()) return;
    const PaperSource& p = sourceOf(label);
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select List_No, Material_ID, StorePos_ID from ") + QLatin1String(p.table) +
                              QStringLiteral(" where ComUnit_ID=? and ") + QLatin1String(p.column) + QStringLiteral("=? order by List_No"),
                          {DBVarObj->CurComUnitID, no});
    QList<QStringList> rows;
    while (q.next()) rows << QStringList{q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()};
    for (int r = 1; r <= LastDataRow(); ++r)
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i][1] == cell(iID, r).trimmed() && rows[i][2] == cell(iStorePos_ID, r).trimmed()) {
                // A matched paper row is taken out of the list. If paper rows 1 and 2 hold the
                // same goods and warehouse, the first bill row gets 1 and the second gets 2. The
                // break is needed because the removal shifts the indexes.
                setCell(iPaper_List, r, rows.takeAt(i)[0]);
                break;
            }
}
