#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// Account sets: whole-database backups kept as ZT/<set name>.<ext> in the home folder, so that
// one installation keeps several independent books.  The set name is the unit's name.
QString AccountSetFolder();
QString AccountSetFile(const QString& name);
// Why a name cannot name a new set; empty when it can.
QString AccountSetNameRefusal(const QString& name);

class TZTao_F : public QDialog {
public:
    explicit TZTao_F(QWidget* parent = nullptr);

    void btnBackupClick();
    void btnNewClick();
    void btnSwitchClick();

    QLabel* lPath;
    QPushButton* btnBackup;
    QPushButton* btnNew;
    QPushButton* btnSwitch;
    QPushButton* btnClose;

    // Asks the new set's name (the one-line input box); false when cancelled.  Tests answer it.
    std::function<bool(QString& name)> AskSetName;

private:
    bool saveCurrentSet();
};
