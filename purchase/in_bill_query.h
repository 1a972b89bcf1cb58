#pragma once
#include "common/query_window.h"

class QAction;
class QMenu;
class QPushButton;

// 进货单据查询 and its kinds: the unit's stock-in documents, one line per document (its first
// row, which holds the header and the totals), the rows of the focused one below; reopened in
// the stock-in window in each mode, printed, deleted whole or row by row.
class TQryBillIn_F : public TQueryWindow {
    Q_OBJECT
public:
    // kind: the opener's window kind ('A' every kind, 'N' stock-ins, 'I' opening stock, 'Y'
    // purchase returns, 'T' levelling, '3' transfer-ins).
    explicit TQryBillIn_F(char kind = 'A', QWidget* parent = nullptr);

    QPushButton *BtnInmemo, *btnAudit, *btnPrintIn, *btnPopMenu;
    QMenu* PopupMenu_Act;
    QAction *NChangeInPrice;
    QAction *NInModify, *NinView, *NAudit, *NModiAmtMode, *NSupplierInfo, *NDel, *NAllPaper, *NIsPrice, *NPrnPriceLabel;
    QAction *NDelRow, *NOut, *NInvoiceNum, *NPrnPriceLabels, *NViewAllField2;

    void UpdateActions() override;
    void LoadDetail() override;
    void ApplyColumnOptions() override;
    SqlPart FormConditions() const override;
    void Reopen(char mode);
    void DeleteDocument();
    void DeleteRow();

private:
    void buildDocumentMenu();
    void buildRowMenu();
    void showKindCaptions();
    QString focused(const char* field) const;
    QString focusedRow(const char* field) const;
    void requery();

    char kind_;
};
