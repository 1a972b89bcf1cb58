#pragma once
#include <QDateTime>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class SqlTransaction;

// One shift handed over: the amount handed over books as retail takings in the till cash
// journal, with the remainder named in its remark.
struct TShiftHandover {
    QString unit;
    double handled = 0;      // 处理金额
    QString remainder;       // 余额 as shown ("450.00")
    QString inputMan;
    QDateTime when;
};

// The journal row of a handover under the unit's next List_No, its HoldAmt the running
// balance over the unit's earlier rows, both taken in this transaction.  Returns the List_No.
qint64 BookShiftHandover(SqlTransaction& tx, const TShiftHandover& handover);

// 收银员交班: the drawer cash as the POS sales left it, the amount handed over and what stays.
// 交班 books the amount and, once that is committed, sets the drawer cash to the remainder;
// 调整金额 (right WH) corrects the drawer cash at the start of a shift.  ResultFlag: a
// handover was completed (the main window then asks the next cashier to log in).
class TChangeCasher_F : public QDialog {
    Q_OBJECT
public:
    explicit TChangeCasher_F(QWidget* parent = nullptr);

    QLineEdit *eNowAmt, *eRidAmt, *eRemainAmt, *eChangedAmt;
    QWidget* pChangeAmt;
    QPushButton *btnOK, *btnPrnBar, *btnOpenCashBox, *btnGoChange, *btnChangeAmt, *btnCancel;
    QStatusBar* StatusBar1;
    QLabel* StatusPanels[2];
    QTimer* Timer1;
    bool ResultFlag = false;

    void ShowRemainder();
    void btnOKClick();
    void btnPrnBarClick();
    void btnOpenCashBoxClick();
    void btnGoChangeClick();
    void btnChangeAmtClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double amountOf(const QLineEdit* e) const;
};
