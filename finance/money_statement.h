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
// The same for the receivables: per client his sales-out documents up to the day; with the
// other income every client of the unit with his receivable rows that belong to no document
// and the money lent to the supplier of his name besides.
void RefillReceivablesStatement(SqlTransaction& tx, const QString& unit, const QDate& upTo, const QString& client, bool otherIncome);

// What differs between the receivables and the payables statement.
struct StatementSide {
    const char* objectName;
    const char* title;
    const char* table;                 // this workstation's rows: r_ShouldGet / r_SupplierPay
    const char* id;                    // the party's code, name, due, paid and owing columns
    const char* name;
    const char* due;
    const char* paid;
    const char* owe;
    const char* party;                 // 客户 / 供应商
    const char* partyTable;            // aClient / cSupplierCom
    const char* partyKey;
    const char* partyName;
    const char* dateCaption;           // 收款日期<= / 付款日期<=
    int daysAhead;                     // the date proposed: the login date and so many days
    const char* dueCaption;            // 应收金额 / 应付金额
    const char* paidCaption;
    const char* oweCaption;
    const char* otherCaption;          // 包含其它收入 / 包含其它支出
    bool otherChecked;
    const char* nothingOwed;           // after the date: 没有需要收的款！ / 没有需要付款的供应商！
    const char* unknownParty;          // the refusal of a code not of the unit; nullptr: none
    void (*refill)(SqlTransaction&, const QString&, const QDate&, const QString&, bool);
    void (*history)(const QString&, const QString&);
};
extern const StatementSide kReceivablesStatement;
extern const StatementSide kPayablesStatement;

// 收款提示表 and 付款提示表: what each party owes or is owed up to a date.
class TMoneyStatement : public QWidget {
    Q_OBJECT
public:
    TMoneyStatement(const StatementSide& side, QWidget* parent = nullptr);

    TComboSMEdit* eParty;
    QLabel* ePartyName;
    QPushButton* btnHistory;
    QDateEdit* eUpTo;
    QCheckBox* cbUseIniAmt;
    QPushButton *btnOK, *btnSave, *btnExit;
    TResultGrid* dxDBGrid1;

    // 统计: the checks, the refill and the rows that still owe; false when nothing ran.
    bool RunStatement();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void pickParty();
    void partyChanged();
    void showRows(bool rows);
    QString selectSql(const QString& where) const;

    const StatementSide& side_;
};
