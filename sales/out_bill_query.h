#pragma once
#include "common/query_window.h"
#include "sales/out_queries.h"

class QAction;
class QMenu;
class QPushButton;

// 销货单据查询 and its kinds: the unit's outgoing documents, one line per document (its first
// row, which holds the totals), the rows of the focused one below; reopened in the sales window
// in each mode, printed, deleted whole or row by row.  With a day count it is the collection
// warning 收款预警: the documents owed and due within those days.
class TQryBillOut_F : public TQueryWindow {
    Q_OBJECT
public:
    // kind: the window kind of the opener ('A' every kind); warnDays >= 0: the collection warning.
    explicit TQryBillOut_F(char kind, int warnDays = -1, QWidget* parent = nullptr);

    QPushButton *BtnOutmemo, *btnAudit, *btnPrintOut, *btnPopMenu;
    QMenu* PopupMenu_Act;
    QAction *NMutiInvoiceList;
    QAction *NLink, *NClientInfo, *NHead_No, *NDel, *NAllPaper, *NIsPrice;
    OutReopenActions Reopening;
    OutRepairActions Repair;
    QAction *NDelRow, *NRemainNum, *NHoldNum, *NMaterial, *NLinkIn, *NInvoiceNum, *NOutHis, *NInHis, *NInOutHis;
    // The collection warning's panel (pWarn): 提前 [days] 天提醒, 查询&Q, 存成EXCEL &A, 返回&X.
    QPushButton* btnWarnExcel = nullptr;

    void UpdateActions() override;
    void LoadDetail() override;
    void ApplyColumnOptions() override;
    SqlPart FormConditions() const override;
    void Reopen(char mode);
    void OpenSourceDocument();
    void DeleteDocument();
    void DeleteRow();
    void PrintInvoiceList();
    // Opened by the repair settlement: 带回报修信息 takes the focused requisition's repair order
    // back (into CodeResult's Fix_No) and closes; the settlement's own items are not offered.
    QPushButton* btnGetCarInfor;
    void UseForRepairBringBack();
    void btnGetCarInforClick();
    // 查询&Q of the collection warning: the day count kept, then the documents due.
    void RunWarning();
    bool IsWarning() const { return pWarn != nullptr; }

private:
    void buildDocumentMenu();
    void buildRowMenu();
    void buildWarning(int days);
    QString focused(const char* field) const;
    QString focusedRow(const char* field) const;
    void enableBringBack();

    char kind_;
    QString collection_;   // the collection warning's condition; empty otherwise
};

// The front desk's document query: the sales documents shown modally, empty until asked.
void OpenPosBillQry();
