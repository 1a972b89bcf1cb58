#pragma once
#include "reports/report_fragments.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TComboSMEdit;

// The statistics launcher: the report tree, the filter controls the chosen report uses, and
// the run that previews the report, fills its grid window or calls the routine that shows it.
class TBeginRpt_F : public QWidget {
    Q_OBJECT
public:
    explicit TBeginRpt_F(QWidget* parent = nullptr);

    QTreeWidget* TreeView1;
    QWidget* pStat;
    QComboBox* cbRptName;
    QPushButton *btnOK, *btnExit, *btnClear;
    QLabel* lAmtPower;
    QGroupBox* GroupBox2;
    QDateEdit* eRptDate;
    TComboSMEdit *eRptMan, *eAcceptMan;
    QLabel* lAcceptMan;
    QStackedWidget* PageControl1;
    QWidget *tsStat, *tsArrange;
    QLabel* lStatHInt;
    QLabel *lMaterial_BigType, *lMidType_ID, *lMaterial_TinyType, *lMaterial_ID;
    TComboSMEdit *eMaterial_BigType, *eMidType_ID, *eMaterial_TinyType, *eMaterial_ID;
    QLabel *eMaterialBigType_Name, *eMidType_Name, *eMaterialTinyType_Name, *eMaterial_Name;
    QLabel *lDate, *Label6;
    QDateEdit *eStartDate, *eEndDate;
    QLabel* lClient;
    TComboSMEdit* eClient_ID;
    QLabel* eClient_Name;
    QLabel* lStorePos_ID;
    TComboSMEdit* eStorePos_ID;
    QLabel* eStorePos_Name;
    QLabel* lC_Seller;
    TComboSMEdit* eCo_Seller;
    QCheckBox* cbWorkTime;
    QSpinBox *eBeginHour, *eEndHour;
    QLabel *lBeginHour, *lEndHour;
    QCheckBox *cbAgentSale, *cbPrintZero, *cbNotPrnLessZero, *cbNotFW, *cbKuNone, *cbCostPriceFrom, *cbViewCurKC, *cbSelfDefNo;
    QGroupBox* GroupBox1;
    QRadioButton *RadioButtonNum, *RadioButtonAmt;
    QGroupBox* gbSortDate;
    QRadioButton *rbSortDate, *rbSortPaperNo;
    QLabel* lValidWarnMonths;
    QDateEdit* eValidWarnMonths;
    QLabel *lInDateWarnMonth, *lInDateWarnMonth2;
    QSpinBox* eInDateWarnMonth;
    QLabel *lBeginDay, *lMonthNum, *lMonthNum2;
    QSpinBox *eBeginDay, *eMonthNum;
    QLabel* lYear;
    QSpinBox* eYear;
    QCheckBox *cbNotFW2, *cbKuNone2;

    char RptKind = 'A';
    bool Closing = false;

    void FillReportTree();
    QTreeWidgetItem* AddTreeNode(QTreeWidgetItem* parent, const QString& text, int selectedImage, int image);
    // Shows the controls of the report named in cbRptName.
    void ShowReportOptions();
    void ShowGoodsFilters(const TReportOptions& options);
    // The big class a report preset to a class starts with.
    static QString StartingBigClass();
    void TreeView1Click(QTreeWidgetItem* item);
    void btnClearClick();
    void cbWorkTimeClick();
    // True (and warned) when the start date lies after the end date.
    bool CheckDateRange();
    void SaveInputs();
    void btnOKClick();
    // What the controls hold for a run of the chosen report.
    TReportInputs Inputs() const;
    QString ReportName() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectPickers();
    void readInputs();
    void focusControl(const QString& name);
    TReportOptions shown_;
};
