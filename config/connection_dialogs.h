#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

// The password dialog: the SQL Server "sa" password (mode 'S') or the cash drawer's
// password (mode 'C').
class TInputPwd_F : public QDialog {
    Q_OBJECT
public:
    explicit TInputPwd_F(QWidget* parent = nullptr);
    void SetCashBoxMode();   // caption, prompt and result preset as the POS asks

    QLabel* lPrompt;
    QLineEdit* EInPwd;
    QPushButton* BtnInstall;
    QPushButton* btn_Exit;
    QLabel* lPwd;
    char Mode = 'S';
    bool ResultFlag = false;

    void btnInstallClick();
    void lPwdClick();

    // Tries an "sa" password on the configured server; no SQL Server runs here, so tests
    // may answer it.
    static std::function<bool(const QString& password)> SaPasswordCheck;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    bool accepted_ = false;
};

// The "sa" password dialog; true when the operator gave a password the server took, now in
// AppSetup.DBPassword.
bool AskSaPassword();

// The server dialog of a client workstation: the address of the database server.
class TServerLink_F : public QDialog {
    Q_OBJECT
public:
    explicit TServerLink_F(QWidget* parent = nullptr);

    QLineEdit* eDBServerName;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnTool;
    QPushButton* btnHelp;

    void btnOKClick();
    void btnHelpClick();
    static void RunClientConfig();
};
