#pragma once
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

class TComboSMEdit;

// One form for the first login at start-up, the relogin of another operator and the screen
// lock that only the current operator's password opens.
class Tlog_F : public QDialog {
    Q_OBJECT
public:
    explicit Tlog_F(QWidget* parent = nullptr);
    ~Tlog_F() override;

    QLabel* Image1;
    QLabel* lHint;
    QLabel* lOperator_ID;
    QLabel* lPassWord;
    QLabel* lLogDate;
    QLabel* lDBErr;
    TComboSMEdit* eOperator_ID;
    QLabel* eOperator_Name;
    QLineEdit* ePassWord;
    QDateEdit* eLogDate;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnSetServer;
    QPushButton* btnReSetup;
    QPushButton* btnTool;
    QProgressBar* SMProgressBar1;
    QLabel* pHint;
    QTimer* Timer1;

    bool ReLogin = false;     // false: the first login of the session
    qint16 WrongCount = 0;    // wrong passwords of the first login

    bool CheckOperator();
    bool CheckPassword();
    bool CheckLogin();

    void FormCreate();
    void btnOKClick();
    void btnCancelClick();
    void eOperator_IDEnter();
    void eOperator_IDChange();
    void eOperator_IDBtnClick();
    void ePassWordReturn();
    void btnReSetupClick();
    void lPassWordDblClick();
    void Timer1Timer();

    void SetupRelogin();
    void SetupLockScreen();
    bool Locked() const { return locked_; }

    // Heights: the designed form, and the form showing the progress bar and the hint panel.
    static constexpr int kWidth = 380;
    static constexpr int kDesignHeight = 272;
    static constexpr int kProgressHeight = 251;
    static constexpr int kShortHeight = 230;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void reportDatabaseFault(const QString& sql, const QString& engineText);
    bool locked_ = false;
};

// The login form on screen, if any (the login progress draws on it).
extern Tlog_F* log_F;

// The logo when the home folder has no VtxLogo.bmp.
QPixmap DefaultLogo();

// Status panel 1 of the main window: weekday, business date and lunar day.
QString BusinessDayCaption(const QDate& date);
