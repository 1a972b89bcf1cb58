#pragma once
#include "common/query_window.h"

class QAction;
class QPushButton;

// 进货明细查询 and its kinds: the unit's stock-in rows, one line per batch, reopened in the
// stock-in window in each mode, deleted row by row, with the goods' stock, histories and the
// out rows drawn from a batch.
class TQryAuditor_F : public TQueryWindow {
    Q_OBJECT
public:
    // kind: as the stock-in bill query's; a caption holding "关联" never filters by kind.
    explicit TQryAuditor_F(char kind = 'A', QWidget* parent = nullptr);

    QPushButton *btnLinkOut, *BtnInmemo, *btnRemainNum, *btnPrintIn, *btnAudit;
    QAction *NInvoiceNum, *NAudit, *NinView, *NInModify, *NModiAmtMode, *NAllPaper, *NIsPrice, *NFW, *NLinkOut;
    QAction *NPrnPriceLabels, *NDelRow;

    void UpdateActions() override;
    void ApplyColumnOptions() override;
    SqlPart FormConditions() const override;
    void Reopen(char mode);
    void DeleteRow();

private:
    void buildMenu();
    void showKindCaptions();
    QString focused(const char* field) const;
    bool serviceItem() const;

    char kind_;
};
