#pragma once
#include "clients/card_dialog.h"
#include "common/query_window.h"

class QLineEdit;
class SqlTransaction;

// One top-up of a member card: its row of aCardInAmt and the card's total and balance raised,
// through P_aCardInAmt in the caller's transaction.
struct CardTopUp {
    QString unit{};
    QString card{};
    double amount = 0;
    double discount = 1;
    QString inputDate{};   // yyyy-MM-dd
    QString inputMan{};
    QString remark{};
};
// Books it (the SQL Server batch as text) and gives the row's ListNo.  Throws SqlError.
int BookCardTopUp(SqlTransaction& tx, const CardTopUp& topUp);
QString CardTopUpSqlServerText(const CardTopUp& topUp);

// 充值: the amount, the discount its card holder gets in sales from now on, and a remark,
// for the card and client its opener gives.
class TCardInAmt_F : public TCardDialog {
    Q_OBJECT
public:
    explicit TCardInAmt_F(QWidget* parent = nullptr);

    QLineEdit *eLeaguer_Card, *eClient_Name, *eThisAdd_Amt, *eCard_Agio, *eRemark;

    void btnOKClick() override;
};

// 充值历史查询: the unit's top-ups by any conditions; opened on one card's top-ups.
class TCardInAmtQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TCardInAmtQry_F(const QString& card, QWidget* parent = nullptr);
};
