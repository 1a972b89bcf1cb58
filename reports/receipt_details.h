#pragma once
#include "common/query_window.h"

class QAction;
class QMenu;
class QPushButton;

// 回执单明细查询: the goods lines of supplier receipts with what has come in and what is still
// owed; the chosen receipt opens in its form to browse or modify.
class TReceiptMemoQry_F : public TQueryWindow {
public:
    explicit TReceiptMemoQry_F(QWidget* parent = nullptr);

    QPushButton* BtnInmemo;
    QAction* NBrowse;
    QAction* NModify;
    QAction* NRemainNum;
    QAction* NMaterial;
    QMenu* NHistory;
    QAction* NInDentHis;
    QAction* NInOutHis;
    QAction* NInHis;
    QAction* NOutHis;

    void UpdateActions() override;
    void ApplyColumnOptions() override;
    SqlPart FormConditions() const override;
    void CheckRowState();
    void ModifyReceipt();
    void BrowseReceipt();

private:
    QString focused(const QString& field) const;
    void reopenReceipt(char mode);
    bool hasRows() const;
};
