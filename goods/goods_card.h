#pragma once
#include "common/record_window.h"

#include <QStringList>

class QCheckBox;
class QComboBox;

// The goods card: one row of aMaterial, added one after another ("连续新建"), modified or
// browsed.  The same card holds a service item (big class "FW") in a reduced layout.
class TWareHouseIn_F : public TRecordWindow {
    Q_OBJECT
public:
    explicit TWareHouseIn_F(QWidget* parent = nullptr);

    char EditMode = 'A';
    QComboBox *eIsAgentSale, *eSelfPay_Type;
    QCheckBox *cbIsODC, *cbPriorNameOnNew;
    QLabel* lHint;
    // New classes, goods of the same or the alternative models with stock, the 拆零 help.
    QPushButton *btnAddBig, *btnMidType, *btnAddSmall, *btnLikePattern, *btnPatternSameHave, *btnHelp;

    // Proposes the next code of the class on the card and opens every field for entry.
    void NewRecord();
    // Reads the goods of eMaterial_ID; mode 'E' opens it for modification, any other browses.
    void LoadMaterial(char mode);
    // The reduced layout of a service item; nothing when the big class is not "FW".
    void ApplyServiceLayout();
    bool Validate() override;
    void LoadRecord(const QSqlRecord& row) override;
    QString NameOfCode(const QString& name, const QString& code) const override;
    void btnExitClick() override;

    QString GoodsWord() const;

protected:
    bool SaveRecord(SqlTransaction& tx, char action) override;
    void AfterSave(char action) override;
    void ToIdle() override;
    void EnterIn(QLineEdit* edit) override;
    QLineEdit* FirstEdit() const override;
    bool CanClose() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void applyFieldOptions();
    void buildClassButtons();
    bool classChosen();
    // The class pickers and the new-class buttons: hidden while the opener fixes the class.
    void showClassButtons(bool shown);
    void relayout();
    void pick(const QString& edit);
    bool refuse(const QString& edit, const QString& message, bool error = false);
    bool doubtful(const QString& edit, const QString& question);
    void prepareNextNew();
    QList<QVariant> values() const;
    QStringList remembered_;     // the fields carried to the next new goods
    bool continueNew_ = false;   // an add-mode save keeps the card open
};

// The goods card of one goods code, ready to show: 'E' modify, 'J' modify with the retail
// price first, anything else browse with nothing editable; nullptr
// (after saying so) when the code has no goods.
TWareHouseIn_F* MakeGoodsCard(const QString& code, char mode);
