#pragma once
#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

// Pos界面参数设置: this machine's settings of the front desk (APara.ini [Pos]): whether saving
// pops up the checkout and its result window, which header fields are hidden and where the
// cursor starts.  Saved at once to memory and APara.ini; Accepted tells the caller to lay the
// front desk out again.
class TPosFaceSet_F : public QDialog {
    Q_OBJECT
public:
    explicit TPosFaceSet_F(QWidget* parent = nullptr);

    QCheckBox *cbPopCashPos, *cbPopAmtPos, *cbHidePosSeller, *cbHidePosClient, *cbHidePosAmtMode, *cbHidePosBarNo;
    QRadioButton *rbClient, *rbBarNo, *rbMateNo, *rbCardNo;
    QPushButton *btnOK, *btnCancel;
    bool Accepted = false;

    void btnOKClick();

private:
    // A start field a setting hides is never the chosen one: the goods code takes its place.
    void followHiddenFields();
};
