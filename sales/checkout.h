#pragma once
#include "sales/typed_keys.h"

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// The checkout dialog of a new sale: payment mode, total, cash received and change in large
// type.  Accepted (DBVarObj->DataChanged true) the save goes on with the mode and amounts.
class TPopCharge_F : public QDialog {
    Q_OBJECT
public:
    explicit TPopCharge_F(QWidget* owner = nullptr);

    QLabel* lHint;
    QComboBox* eAmtMode_Name;
    QComboBox* eAmtMode_ID;   // hidden, parallel to the names
    QLineEdit* eAmtSum;
    QLineEdit* eAmt;
    QLineEdit* eChange;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void LoadAmtModes();            // from cAmtMode, ordered by ID
    void SelectAmtMode(const QString& id);   // the second entry when the ID is not listed
    void eAmtChange();
    void btnOKClick();
    void btnCancelClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void selectByID(const QString& id);
};

// The borderless result window after an accepted checkout; any key or click closes it.
// Cashiers scan the next goods with it still up: what is typed from the moment it shows until
// the window behind is ready for the next sale (at it, at the window behind or at the checkout
// just closed, wherever the window system sends the keys meanwhile) is held in order, then
// passed on to where the next sale's cursor stands, so a scan arrives whole.  The key that
// closes it goes on only when it types a character: Esc or Enter only close it.
class TPopChargeRlt_F : public QDialog {
    Q_OBJECT
public:
    explicit TPopChargeRlt_F(QWidget* owner = nullptr);
    ~TPopChargeRlt_F() override;
    QFrame* pBack;
    QLabel* lAmtMode_Name;
    QLabel* lAmtSum;
    QLabel* lAmt;
    QLabel* lChange;

    // Until the keys are passed on or dropped, what is typed at these windows is this one's.
    void HoldWindows(const QList<QWidget*>& windows);
    // A key typed while it is up or since: the first closes it.
    void TakeKey(const QKeyEvent& key);
    // The held keys go to `to`'s cursor now, and later ones as they come.
    void PassOnKeys(QWidget* to);
    // The sale did not go on: what was typed at the window goes nowhere.
    void DropKeys();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TypedKeys keys_{this};
    std::unique_ptr<WindowsHeld> held_;
};

// What the sales window hands to the checkout and gets back.
struct ChargeFields {
    QString amtMode;       // payment-mode code
    QString amtModeName;
    QString total;         // 应收 (the total to collect)
    QString cash;          // 收现
    QString change;        // 找零
    QString realAmt;       // 实收
};

// Runs the checkout for a new document: false when it was cancelled (nothing is saved); on
// accept the fields take the mode, cash and change, and the result window follows when
// showResult.
bool ShowChargeDialog(QWidget* owner, ChargeFields& fields, bool showResult);
// The result window with the checkout's mode, total, cash and change (spoken when set).  With
// an owner the window stays (hidden) after it closes, holding what is typed at it and at the
// owner (and at `alsoHeld`) until PassOnTypedKeys.
void ShowPaymentResult(QWidget* owner, const ChargeFields& fields, QWidget* alsoHeld = nullptr);
// After the save the result window held keys for: saved, the owner is ready for the next sale
// and gets them at its cursor; not saved, they are dropped.
void PassOnTypedKeys(QWidget* owner, bool saleGoesOn);
