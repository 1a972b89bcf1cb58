#pragma once
#include "common/button_edit.h"
#include "gsp/gsp_record_print.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The GSP record launcher: the fourteen sheets as a tree under "1.采购" and "2.销售", the
// filters the chosen sheet reads, and "预览/打印" that builds it.
class TGspRecordLauncher_F : public QWidget {
    Q_OBJECT
public:
    explicit TGspRecordLauncher_F(QWidget* parent = nullptr);

    QTreeWidget* tvRpt;
    QComboBox* cbRptName;
    QDateEdit *eStartDate, *eEndDate, *eRptDate;
    QLineEdit *eInWare_No, *eRptTitle, *eFitCert;
    TComboSMEdit *eRptMan, *eAcceptMan;   // with their input histories
    QLabel* lAmtPower;
    TComboSMEdit *eMaterial_BigType, *eMidType_ID, *eMaterial_TinyType;
    QLabel *eMaterialBigType_Name, *eMidType_Name, *eMaterialTinyType_Name;
    QComboBox* ePaperSize;
    QPushButton *btnOK, *btnExit;

    void FillReportTree();
    // Shows the filters of the chosen sheet.
    void ShowReportOptions();
    void btnOKClick();
    // What the controls say, as the builder reads it.
    TGspRecordRequest Request() const;
    // False, after saying so, when the start date lies after the end date.
    bool CheckDateRange();
    // The maker and the acceptance man, kept for the next opening.
    void SaveInputs() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QList<QWidget*> numberRow_, paperRow_, titleRow_, midRow_;
    void pickCategory(int level);
};
