#pragma once
#include "common/partner_card.h"

class QCheckBox;
class QComboBox;

// The client card: one client of the current unit in header fields and the personal and
// company pages, entered new (the next one starts by itself after each save), or modified and
// audited for the client query and the documents.
class TClientIn_F : public TPartnerCard {
    Q_OBJECT
public:
    explicit TClientIn_F(QWidget* parent = nullptr);

    QComboBox *eTick_Level, *eAgio_Rate, *eAudit_CState, *eSex, *eBirth_Cal;
    QCheckBox* cbUn_Invoice;
    QString LastClientTypeID, LastCardTypeID;

    // 'E' modify or 'V' audit of the client the filter (" and Client_ID='…' and …") finds;
    // false when there is none.
    bool LoadForModify(char mode, const QString& filter) override;
    // A new client of the type, the type locked (the editor of the documents).
    void StartWithType(const QString& clientTypeID);
    void StartForOpener(const QString& clientTypeID) override { StartWithType(clientTypeID); }
    void btnAddClick() override;
    void btnQryClick() override;
    void btnBatAddClick();
    bool Validate() override;
    void LoadRecord(const QSqlRecord& row) override;
    // The card number of a new client: prefix and six-digit suffix as the unit's card counter
    // would give them now, or a free card edit when card numbers are typed.
    void FillCardNo();
    // The page and the defaults that go with the type's name.
    void ApplyClientKind();
    bool CardShown() const;
    QString CardNumber() const;   // prefix and suffix as they will be saved

protected:
    bool SaveRecord(SqlTransaction& tx, char action) override;
    void AfterSave(char action) override;
    void ToIdle() override;
    QString TextColumn(const QString& edit) const override;
    QStringList KeptForNext() const override;
    void StartNext() override;

private:
    void typeChanged();
    void freeCardEdit(int length);
    void addPropertyPicker();
    bool refusedValues(SqlTransaction& tx, const QString& exceptID);
    QVariantMap savedValues() const;
    void rewriteCopies(SqlTransaction& tx);
    QString previewCard_;   // the card number the counter offered when the client was started
    bool typeLocked_ = false;
};
