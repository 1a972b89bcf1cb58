#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The current operator changes the password; forced after a login with an empty one.
class TSetPassword_F : public QDialog {
    Q_OBJECT
public:
    explicit TSetPassword_F(QWidget* parent = nullptr);

    QLineEdit* ePassword_Old;
    QLineEdit* ePassword_New;
    QLineEdit* ePassword_Confirm;
    QLabel* lNote;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    qint16 WrongCount = 0;
    bool Forced = false;   // may not be closed until a new password is saved

    bool CheckOldPassword();
    void ePassword_OldReturn();
    void btnOKClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};

// The small password prompt: mode 1 asks the super administrator's password, mode 2 the
// access code of the query analyzer (a setting, "wuq" unless changed).
class TOnlyInputPWD_F : public QDialog {
    Q_OBJECT
public:
    explicit TOnlyInputPWD_F(QWidget* parent = nullptr);

    QLabel* lHint;
    QLineEdit* ePassword;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    int Mode = 1;
    bool Passed = false;

    void btnOKClick();
    static QString AccessCode();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
