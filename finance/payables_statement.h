#pragma once
#include <QDate>
#include <QString>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class SqlTransaction;
class TComboSMEdit;
class TResultGrid;

// Refills this workstation's payables statement rows of a unit up to a day: per supplier the
// due, paid and owing amounts of his stock-in documents dated up to that day; with the other
// expenses, every supplier of the unit with his payables rows that belong to no document and
// the money borrowed under his name besides.  An empty `supplier` means every supplier.
void RefillPayablesStatement(SqlTransaction& tx, const QString& unit, const QDate& upTo, const QString& supplier, bool otherExpenses);

// 付款提示表: what each supplier is owed up to a date, the payments to make.
class TSupplierRpt_F : public QWidget {
    Q_OBJECT
public:
    explicit TSupplierRpt_F(QWidget* parent = nullptr);

    TComboSMEdit* eSupplier_Com;
    QLabel* eSupplierCom_Name;
    QPushButton* btnSupHis;
    QDateEdit* eShouldPay_Date;
    QCheckBox* cbUseIniAmt;
    QPushButton *btnOK, *btnSave, *btnExit;
    TResultGrid* dxDBGrid1;

    // 统计: the checks, the refill and the rows that still owe; false when nothing ran.
    bool RunStatement();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void pickSupplier();
    void supplierChanged();
    void showRows(bool rows);
};
