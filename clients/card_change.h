#pragma once
#include "clients/card_dialog.h"

class QLineEdit;
class SqlTransaction;

// Rewrites a member's card number from `oldCard` to `newCard` in the unit's client row, top-ups
// and sales rows (and repair settlements in the repair series), in the caller's transaction.
void ChangeCardNumber(SqlTransaction& tx, const QString& unit, const QString& oldCard, const QString& newCard);

// 换卡: a new number for the member's card; its top-ups and sales go with it.
class TCardChange_F : public TCardDialog {
    Q_OBJECT
public:
    explicit TCardChange_F(QWidget* parent = nullptr);

    QLineEdit *eLeaguer_Card, *eClient_Name, *eLeaguerCardNew;

    void btnOKClick() override;
};
