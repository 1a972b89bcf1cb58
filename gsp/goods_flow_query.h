#pragma once
#include "common/query_window.h"

// The goods flow query: the unit's flow rows, each month reopened in the goods flow window to be
// browsed or modified, and a whole month deleted.  A saved month reopens through the reopening
// protocol as "ReopenMateFlow" with the month as "YYYY-M".
class TMateFlowQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TMateFlowQry_F(QWidget* parent = nullptr);

    QPushButton* BtnInmemo;
    QAction *NBrowse, *NModify, *NDelete, *NRemainNum, *NGoodsInfo, *NChkHistory;

    // Reopens the focused row's month; after a saved change the rows are read again and the
    // cursor stands on that month.
    void Reopen(char mode);
    // 删除流向单: every row of the focused row's month of the unit, after the right and the question.
    void DeleteMonth();
    void UpdateActions() override;

private:
    QString focusedMonth() const;
};
