#pragma once
#include "core/sys_para.h"

#include <QDialog>
#include <QHash>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SqlTransaction;

// The system parameters, the one sPara row and the workstation options on eleven pages.
// Dependencies between options hold while the user edits; OK checks, then writes every key,
// the audit marks and the sPara row in one transaction, and only then takes the values into
// SysPara and the workstation files.
class TsPara_F : public QDialog {
    Q_OBJECT
public:
    explicit TsPara_F(QWidget* parent = nullptr);

    // The POS screen's variant: only the device page.
    void ShowDevicePageOnly();

    QTabWidget *PageControl1, *PageControlPOS;
    QPushButton *btnOK, *btnCancel, *btnOpenCashBox, *BitBtn1;
    QRadioButton *rbBatchOut, *rbFirstOut, *rbStadard, *rbMini, *rbMutiSubUnit, *rbRemoteStore;
    QRadioButton *rbEverySRate, *rbUniteSRate, *cbViewInAgio, *cbPerRetailPrice, *cbDirePrice, *cbInIsJobAgio;
    QRadioButton *cbLowestPriceSale, *cbRetailPriceSale, *cbJobPriceSale;
    QRadioButton *cbIndentPrnNo1, *cbIndentPrnNo2, *cbIndentPrnNo3;
    QComboBox *eGoodsTitle, *eSellerTitle;
    QLineEdit *eUSER_DIR, *eAutoBakPath, *eAutoBakFile, *eAppTitle, *cPosB_DWP;
    QGroupBox *gbHold, *gbScoreRate, *gbArith, *gbSysModel;
    QPlainTextEdit* MemoPosStyle;

    // The check box of a key ("PermitOut", "HideClient", "WarnUnSale"); the edit, combo or
    // spin box of a valued key ("ScoreRate").
    QCheckBox* Box(const QString& key) const;
    QWidget* Field(const QString& key) const;

    void ApplyOutArith();
    void ApplySelfDef();
    bool Save();   // false: refused or failed, the dialog stays open

public slots:
    void reject() override;

private:
    void build();
    void load();
    void applySeries();
    void runRules(QAbstractButton* source);
    bool validate();
    bool confirmNoNegativeStock();
    void MarkAuditedOnSwitch(SqlTransaction& tx) const;
    TSysPara collect() const;
    void saveLocal(const TSysPara& p) const;
    void tickSilently(QCheckBox* box, bool on);
    bool titlesFilled();

    QHash<QString, QCheckBox*> boxes_;
    QHash<QString, QWidget*> fields_;
    bool fourDirLoaded_ = false;
    QHash<QString, QString> shownAtLoad_;   // what each valued field showed once loaded
    bool negativeStockAgreed_ = false;   // asked once while the box stays ticked
    bool loading_ = false;
};

// The folder picker of the work and backup folders: mode 'U' stores the chosen folder into
// the work folder, 'B' into the backup folder; both open at the work folder.
class TSelectPath_F : public QDialog {
    Q_OBJECT
public:
    explicit TSelectPath_F(char mode, QWidget* parent = nullptr);
    QLabel* lCurDirectory;
    QPushButton *btnOK, *btnCancel;
    void SetCurrentDirectory(const QString& path);
    QString CurrentDirectory() const;

private:
    char mode_;
    class QFileSystemModel* model_;
    class QTreeView* DirectoryListBox1;
    QComboBox* DriveComboBox1;
};
