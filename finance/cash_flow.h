#pragma once
#include <QDateTime>
#include <QString>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SqlTransaction;
class TComboSMEdit;
class TResultGrid;

// One movement of the unit's till: its number is the unit's next and its balance that of every
// movement before it plus its own, both taken in the caller's transaction, so that two stations
// booking at once get the next numbers and the balances in order.  Returns the number.
int AppendCashFlow(SqlTransaction& tx, const QString& unit, const QString& bizType, const QDateTime& time, double add, double rid,
                   const QString& inputMan, const QString& remark);

// 现金流水查询: the till's movements of a period and the adjustment by hand.
class TCashFlow_F : public QWidget {
    Q_OBJECT
public:
    explicit TCashFlow_F(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    TComboSMEdit* eOperator_Name;
    QDateEdit *eStartDate, *eEndDate;
    QPushButton *btnOK, *btnSave, *btnExit;
    TResultGrid* dxDBGrid1;
    QLineEdit* eChange_Amt;
    QRadioButton *rbRidAmt, *rbAddAmt;
    QComboBox* eRemark;
    QLabel* lOperator;
    QPushButton* BitBtn1;

    // 查询: false when the dates were refused or the query failed.
    bool btnOKClick();
    // 确认调整: true when the movement was written.
    bool BitBtn1Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showRows(bool rows);
};
