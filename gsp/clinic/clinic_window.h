#pragma once
#include "common/grid_document_window.h"
#include "gsp/clinic/clinic_records.h"

#include <QStringList>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QCheckBox;
class QSqlRecord;
class QToolButton;
class QTreeWidget;
class TComboSMEdit;
class THistoryMemos;
class TClinicSideGrid;

// The clinic record window: one patient visit on four tabs, the record (patient, history
// texts, visit date, doctor, with the department templates beside it), the Chinese
// prescription, the Western prescription and the fee list.  The grid document window
// configured: its grid is the Chinese prescription, the Western and fee grids stand on their
// own tabs beside it, and a save writes the record with its three lists in one transaction.
// Opened by the menu on a new record, or by the record query to modify ('E') or browse one.
class TRecRecipe_F : public TGridDocWindow {
    Q_OBJECT
public:
    // The grids' columns, counted as on screen (0 holds the row numbers).
    enum CnCol { cnList = 1, cnBar, cnID, cnName, cnUnitNum, cnDoNum, cnUsage, cnPrice, cnAmt, cnRemark, cnPattern, cnUnit };
    enum WestCol { wList = 1, wBar, wID, wName, wSumNum, wDoNum, wDoNumUnit, wUsage, wPrice, wAmt, wRemark, wPattern, wUnit };
    enum FeeCol { fList = 1, fBar, fID, fName, fAmt, fRemark };

    explicit TRecRecipe_F(QWidget* parent = nullptr);

    // The record tab.
    QTabWidget* PageControl1;
    TComboSMEdit *eClient_Name, *ePost_Addr, *eCertifiType_ID, *eMetier_ID, *eEduDegree_ID, *eDoctor_Name;
    QPushButton* btnFromClient;
    QComboBox *eIsFirst, *eSex, *eFolk_Name, *eWed_State;
    QLineEdit *eAge, *eWork_Unit, *eTel, *ePostNo, *eIDcard, *eRecMedi_No, *eLeaguer_Card, *eClient_Abbr;
    QLabel *eCertifiType_Name, *eMetier_Name, *eEduDegree_Name;
    QCheckBox* cbTelCnIme;
    THistoryMemos* Memos;
    QDateEdit* eSee_Date;
    QTreeWidget* TreeView1;
    QPushButton *btnSaveRec, *btnRecModal;
    // The prescription and fee tabs.
    QLineEdit *eRecipe_No, *eJi_Num, *eSumDo_Num1, *eSumDo_Amt1, *eInit_Diag;
    QLineEdit *ewRecipe_No, *eSum_Num2, *eSumDo_Amt2, *ewInit_Diag;
    QLineEdit *eFee_No, *eSumFee_Amt3;
    QPlainTextEdit *eDocSaid, *ewDocSaid;
    QToolButton *btnUsage1, *btnDocSaid, *btnUsage2, *btnwDocSaid;
    TClinicSideGrid *West, *Fee;
    TStringGrid *StringGrid2, *StringGrid3;
    // Tool bar beyond the design's.
    QPushButton *btnQuickPrint, *btnDireOut;

    QString LastSavedNo;   // the record saved last in new mode here

    static const QStringList kFolks;

    // Modes.
    void NewDocument() override;
    void btnAddClick() override;
    void btnCancelClick() override;
    void SetOprHint(const QString& action) override;
    // A saved record of the unit into the window: 'E' to modify it, anything else to browse it.
    // False when the unit has no such record.
    bool OpenRecord(const QString& recMediNo, char mode);

    // The record tab.
    void LoadPriorRecord();
    void KeepPatientDefaults();
    void LoadTemplateTree();
    void TreeView1Click();
    void btnSaveRecClick();
    void btnFromClientClick();
    void eLeaguer_CardExit();
    // 姓名's button in new mode: an earlier record of the patient brought back, with its
    // prescriptions and fees as new rows when the picker says so.
    void eClient_NameBtnClick();
    void LoadHistoryRecord(const QString& recMediNo, bool withRows);

    // The grids.
    void InitGrid() override;
    void CalcCnTotals();
    void CalcWestTotals();
    void CalcFeeTotals();
    void FillFixedFeeRows();
    void CalcTotals() override { CalcCnTotals(); }
    bool CanSelectCell(int col, int row) const override;
    void ChooseMaterial() override;
    void FindMaterialByCode() override;
    void GotoNextRow() override;
    void DeleteCurrentRow() override;
    void InsertRowBefore() override;
    void InsertRowAfter() override;
    void ChooseServiceItem();
    void SelectByTypeOnTab();
    // The dose unit a Western medicine's pattern names: "mg", "g" or "ml", or "".
    static QString DoseUnitFromPattern(const QString& pattern);

    // Save and hand-over.
    bool Validate() override;
    void btnOKClick() override;
    void btnDireOutClick();
    void PrintDocument(char mode) override;

protected:
    bool SaveNewDocument(QString& savedNo) override;
    bool SaveModifiedDocument() override;
    bool DeleteSavedRow(int row) override;
    void RememberEntries() override;
    void SaveInputHistories() override;
    void ClearEntries() override;
    void gridKeyPress(QKeyEvent* e) override;
    void gridEnter() override;
    void gridKeyUp(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildRecordTab(QWidget* page);
    QWidget* buildCnTab();
    QWidget* buildWestTab();
    QWidget* buildFeeTab();
    void buildTabs();
    void buildGridMenus();
    // The usage list over a grid's usage cell: a choice goes into the cell (`shortForm`: the part
    // before its first blank), Enter goes on to `nextCol`.
    void attachUsageLists();
    void attachUsageList(TStringGrid* grid, int usageCol, int nextCol, const QStringList& items, bool shortForm);
    void wireRecordTab();
    bool browsing() const;
    // Whether the cursor may rest on a cell of grid 1 (Chinese), 2 (Western) or 3 (fees).
    bool canSelectIn(int grid, int col, int row) const;
    int tab() const;   // 0 record, 1 Chinese, 2 Western, 3 fees
    // The grid of the active prescription or fee tab, with its entry.
    TStringGrid* activeGrid() const;
    ClinicRecord recordFromWindow() const;
    ClinicLines linesFromWindow();
    bool saveRecord(QString& no);
    void showSaved(const ClinicRecord& r);
    void showRows(const QList<QSqlRecord>& cn, const QList<QSqlRecord>& west, const QList<QSqlRecord>& fees, bool keys);
    void fillPatient(const QSqlRecord& r);
    void setCodeField(TComboSMEdit* edit, const QString& code);
    void pickCode(TComboSMEdit* edit, const QString& table);
    void appendAdvice(QPlainTextEdit* memo, const QString& text);
    QMenu* adviceMenu(const QStringList& items, const std::function<void(const QString&)>& take);
    // The goods of a prescription row picked (Chinese and Western): code, name, unit, pattern and price.
    void fillCnRow(int row, const QVariantMap& goods);
    void pickBatchPrice(TStringGrid* grid, int priceCol, int remarkCol);
    void deleteSideRow(TClinicSideGrid* grid);
    void cnEnter();
    // The picker's condition for the goods of the big classes named from `prefix` ("西", "中");
    // none, after saying what to set up, while the shop has no such class.
    QString classFilter(const QString& prefix);
    QStringList classHintsShown_;

    QVariantMap kept_;     // KeepPatientDefaults
    QStringList keptTexts_;
    bool opened_ = false;   // filled by OpenRecord
};
