#pragma once
#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class TComboSMEdit;

// Rewrites a goods code in one transaction: every table that holds goods codes first, the
// goods row itself last (its classes, then its code).  Throws SqlError after rolling back.
void ChangeGoodsCode(QSqlDatabase db, const QString& oldCode, const QString& newCode, const QString& big, const QString& mid,
                     const QString& tiny);
// The tables besides the goods that hold goods codes, in the order they are rewritten; the
// tables the goods' trigger keeps follow the goods row by themselves.
QStringList GoodsCodeTables(bool firebird);

// The code change form: new classes and a four-digit order number give the new code.
class TModiMateID_F : public QDialog {
    Q_OBJECT
public:
    explicit TModiMateID_F(QWidget* parent = nullptr);

    QLineEdit *eMaterial_ID, *eMaterial_Name, *eOrderID_N, *eMaterial_ID_N;
    TComboSMEdit *eMaterial_BigType, *eMidType_ID, *eMaterial_TinyType;
    QLabel *lName, *eMaterialBigType_Name, *eMidType_Name, *eMaterialTinyType_Name;
    QPushButton *btnOK, *btnCancel;
    bool Changed = false;

    void ProposeOrderNo();
    void btnOKClick();
    void PickBigType();
    void PickMidType();
    void PickTinyType();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fourDir() const;
    void updateNewCode();
    void refuse(const QString& message, QWidget* focus);
};
