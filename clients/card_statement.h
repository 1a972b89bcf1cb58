#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TComboSMEdit;
class TStringGrid;

// One line of a client's consumption statement: a day's sales of one goods by one salesperson
// with one remark, and whether the card paid them.
struct CardStatementLine {
    QDate date;
    QString seller, goodsID, goodsName, remark;
    double amount = 0;
    bool cardPaid = false;
    double balance = 0;   // on the card after the line
};

// The balances after each line, worked backwards from the card's balance now: a later sale
// paid by card gave back its amount, a later top-up took its own.  Top-ups of a day come
// before that day's sales.  `topUps` holds (date, amount) of every top-up after the first
// line's day; `laterCardPaid` and the top-ups after the last line's day count before it.
void WorkOutCardBalances(QList<CardStatementLine>& lines, double balanceNow, double laterCardPaid,
                         const QList<QPair<QDate, double>>& topUps);

// 客户消费明细表: one client's sales over a date range grouped by day, salesperson, goods and
// remark, with the card's balance after each line.
class TQryClientCardMemo_F : public QWidget {
    Q_OBJECT
public:
    explicit TQryClientCardMemo_F(QWidget* parent = nullptr);

    TComboSMEdit* eClient_ID;
    QLineEdit *eClient_Name, *eLeaguer_Card;
    QDateEdit *eStartDate, *eEndDate;
    QPushButton *btnOK, *btnSave, *btnExit;
    QLabel *pSubTitle, *pFooter, *lSelID;
    TStringGrid* StringGrid1;

    void InitGrid();
    void BuildStatement();
    void eClient_IDBtnClick();
    void eLeaguer_CardChange();
    void eClient_IDChange();
    void btnSaveClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool validate();
    QList<CardStatementLine> readLines(bool& ok) const;
    void showLines(const QList<CardStatementLine>& lines, bool balances);
};
