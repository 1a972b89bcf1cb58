#pragma once
#include "common/query_window.h"

// The medicine care query: the unit's care lines over a check-date range, each document
// reopened in the care window to be browsed or modified, and the care record printed.
class TMediCareQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TMediCareQry_F(QWidget* parent = nullptr);

    QPushButton *BtnInmemo, *btnPrint;
    QAction *NBrowse, *NModify, *NRemainNum, *NGoodsInfo;

    // Reopens the focused line's document; after a saved change the lines are read again and
    // the cursor stands on that document.
    void Reopen(char mode);
    void btnPrintClick();
    void UpdateActions() override;
};

// A saved care document reopens through the reopening protocol as "ReopenMediCare" in a care
// window of its own, modally: 'E' to modify it, anything else to browse it.
