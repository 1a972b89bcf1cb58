#pragma once
#include <QDialog>
#include <QHash>
#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class TComboSMEdit;

// The lines a page the dialog offers.
inline constexpr int kDialogRowCounts[] = {2, 3, 4, 5, 6, 7, 8, 10, 14, 15, 16, 17};

// The print dialog "报表信息": the styles of one document kind, the title and the options the
// operator last chose, and the two print buttons. The style routines read its controls while
// they run (through BeginPrint_F).
class TBeginPrint_F : public QDialog {
    Q_OBJECT
public:
    explicit TBeginPrint_F(QWidget* parent = nullptr);
    ~TBeginPrint_F() override;

    QString BillSql;
    QVariantList BillValues;   // the values bound in BillSql, in order
    QString BillNo;
    QString ClientTypeName;

    QLabel* Label2;
    QLabel* eBillType_Name;
    QLabel* eType;
    QLabel* lTitlePrint;
    QComboBox *eStyleOut, *eStyleIn, *eStyleCarFix, *eStyleSettle, *eStylePrice, *eStyleRecipe, *eStyleMediCare;
    TComboSMEdit *eTitleOut, *eTitleIn, *eTitleCarFix, *eTitleSettle, *eTitlePrice, *eTitleRecipe, *eTitleMediCare;
    QPushButton *btnOK, *btnPrint, *btnExit, *btnPopMenu;
    QMenu* PopupMenu_Act;
    QAction *NIntelligentRpt, *NEditTitle, *NCtrPanel, *NSelfRpt;

    QTabWidget* PageControl1;
    QWidget *tsPara, *tsTail, *tsPageMargin, *tsOther_AccNo, *tsPrice, *tsHigh, *tsInHigh, *tsSign;
    QLineEdit *eReport_Head, *eService_Tel;
    TComboSMEdit *eRptMan, *eSubTitle, *eDiagnosis, *eMediMan, *eMatePriceMan, *eRptLogoPath;
    QLabel *lSubTitle, *lDiagnosis, *lMediMan;
    QGroupBox* gbLogo;
    QGroupBox* gbDoorMedi;   // 门诊收据: the fee receipt's number and paper position
    QLineEdit* eMediBarNo;
    QRadioButton *rbDoorFeePrnPos1, *rbDoorFeePrnPos2;
    QRadioButton *rbPageHead, *rbPageFoot;
    QLineEdit *eImgLeftMargin, *eImgTopMargin;
    QGroupBox* GroupBoxPrintMode;
    QRadioButton *cbMaxPrnRow, *cbLinkPage, *cbLessPaper;
    QComboBox* eRowCount_Max;
    QCheckBox* cbIsPaperLink;
    QCheckBox *cbNonePrice, *cbNoneClientTel, *cbPrnWorkFee, *cbNoneRealAmt, *cbPrn_AgioPrice, *cbNotPrnClientPrice,
        *cbNotPrnTrafficFee, *cbPrnFW, *cbNoneFlowCode;
    QTextEdit* eTail;
    QCheckBox* cbSelfPageMargin;
    QLineEdit *eTopMargin, *eBottomMargin, *eLeftMargin, *eRightMargin;
    QTextEdit* eOther_AccNo;
    QGroupBox* gbPriceSize;
    QRadioButton *rbPrice_Two, *rbPrice_Three;
    QCheckBox* cbNoneJobPrice;
    QCheckBox* cbIsOutSignMan;
    QLineEdit* eOutSignMan;
    QComboBox* eFaceQuality;
    QLineEdit* eRptSaleTaxRate;
    QLabel* lRptSaleTaxRate;

    // The options of the " 高级 " and "入库单高级" tabs, by component name (cbPrn279, …).
    QCheckBox* cb(const QString& name) const;
    bool ticked(const QString& name) const;

    // The kind in eType, its style combo and its title edit.
    QString Kind() const;
    QComboBox* StyleCombo() const;
    TComboSMEdit* TitleEdit() const;

    void LoadSettings();
    void SaveSettings();
    void LoadPageMargin();
    void SavePageMargin();
    void LoadLogoSettings();
    void SaveLogoSettings();
    void LoadPrintMode();
    bool CheckInput();   // true when the input is refused (the message shown)

    void btnOKClick();
    void btnPrintClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    int kindIndex() const;
    void makeView();
    void showOutStyleOptions();
    void showInStyleOptions();
    void showFeeReceiptOptions();
    void loadTail();
    void saveTail();
    void setTabShown(QWidget* tab, bool shown);
    QString tailKey() const;
    QHash<QString, QCheckBox*> options_;
    bool loaded_ = false;
    bool saved_ = false;
    int logoStyle_ = -1;
};

// The dialog while the print entry runs; nullptr otherwise.
extern TBeginPrint_F* BeginPrint_F;
