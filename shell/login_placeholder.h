#pragma once
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <memory>

// Stands in for the login form until operators exist: it names the database it opened and
// enters a plain main window.
class Tlog_F : public QDialog {
    Q_OBJECT
public:
    explicit Tlog_F(QWidget* parent = nullptr);
    bool LoggedIn() const { return loggedIn_; }
    QLabel* lInfo;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    bool loggedIn_ = false;
};
