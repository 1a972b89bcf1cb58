#pragma once
#include "common/entry_values.h"
#include "gsp/clinic/clinic_records.h"

#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QAction;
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
class QKeyEvent;
class TStringGrid;
class TComboSMEdit;
class THistoryMemos;
class TClinicEntryGrid;

// The clinic record window: one patient visit on four tabs, the record (patient, history
// texts, visit date, doctor, with the department templates beside it), the Chinese
// prescription, the Western prescription and the fee list, under a tool bar of new, save,
// cancel, query, print and direct stock-out.  A save writes the record with its three lists in
// one transaction.  Opened by the menu on a new record, or by the record query to modify ('E')
// or browse one.
class TRecRecipe_F : public QWidget {
    Q_OBJECT
public:
    // The grids' columns, counted as on screen (0 holds the row numbers).
    enum CnCol { cnList = 1, cnBar, cnID, cnName, cnUnitNum, cnDoNum, cnUsage, cnPrice, cnAmt, cnRemark, cnPattern, cnUnit };
    enum WestCol { wList = 1, wBar, wID, wName, wSumNum, wDoNum, wDoNumUnit, wUsage, wPrice, wAmt, wRemark, wPattern, wUnit };
    enum FeeCol { fList = 1, fBar, fID, fName, fAmt, fRemark };

    explicit TRecRecipe_F(QWidget* parent = nullptr);

    // The tool bar.
    QLabel* pOprHint;
    QPushButton *btnAdd, *btnOK, *btnCancel, *btnExit, *btnBill, *btnPrint, *btnQuickPrint, *btnDireOut;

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
    TClinicEntryGrid *Cn, *West, *Fee;
    TStringGrid *StringGrid1, *StringGrid2, *StringGrid3;
    QLabel* lSelID;   // the Chinese grid's hint
    QPushButton *btnLoc, *btnInsert, *btnDelete;   // the Chinese grid's tools
    QMenu* PopupMenu1;   // the Chinese grid's menu
    QAction* NSelByType;

    char ActionCode = '0';
    bool NoAutoNew = false;
    QString SavedNo;       // the record the last save in new mode wrote
    QString LastSavedNo;   // the record saved last in new mode here

    static const QStringList kFolks;

    // Modes: idle ('0'), a new record ('A') or a saved one modified ('E').
    void SetOprHint(const QString& action);   // empty: idle
    void SetEditState(bool idle);
    void NewDocument();
    void btnAddClick();
    void btnCancelClick();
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
    void InitGrid();
    void CalcCnTotals();
    void CalcWestTotals();
    void CalcFeeTotals();
    void FillFixedFeeRows();
    // Whether the cursor may rest on a cell of the Chinese prescription.
    bool CanSelectCell(int col, int row) const;
    void ChooseMaterial();
    void FindMaterialByCode();
    void GotoNextRow();   // in the Chinese prescription
    void DeleteCurrentRow();
    void ChooseServiceItem();
    // 按类别选择: many goods at once, into the Chinese prescription (SelectByType) or into the
    // grid of the tab shown.
    void SelectByType();
    void SelectByTypeOnTab();
    // The dose unit a Western medicine's pattern names: "mg", "g" or "ml", or "".
    static QString DoseUnitFromPattern(const QString& pattern);

    // Save and hand-over.
    bool Validate();   // true stops the save
    void btnOKClick();
    void btnDireOutClick();
    // 预览打印 ('V') and 直接打印 ('P') of the record the window shows or saved last.
    void PrintDocument(char mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildToolBar();
    // After a new record's save: what the next one starts from, and the next one when the
    // window goes on to it.
    void RememberEntries();
    void afterNewSave();
    void SaveInputHistories();
    void ClearEntries();
    // Empties the record and closes its fields.
    void closeRecord();
    void enableEntries(bool enabled);
    // False for a new record without Chinese prescription rows, and for a record opened to be
    // modified while it stands as loaded: closing either loses nothing.
    bool HoldsEntries() const;
    TShownEntries asLoaded_;
    void setPrintable(bool printable);
    // The window previews the keys of a field and its parts: F5 saves from anywhere.
    void PreviewKeysOf(QWidget* part);
    void buildCnMenu();
    // The Chinese prescription's keys: all of them, the cell's typing included.
    bool cnKeyPress(QKeyEvent* e);
    bool cnKeyUp(QKeyEvent* e);
    void cnEntered();
    void saveColWidths();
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
    void deleteSideRow(TClinicEntryGrid* grid);
    void cnEnter();
    // 按类别选择's goods (none when it is cancelled), and where they go in a grid.
    QList<QVariantMap> pickByType(const QString& bigTypeFilter);
    int placeByType(TStringGrid* g, int idCol, int nameCol, const QList<QVariantMap>& goods,
                    const std::function<void(int row, const QVariantMap& goods)>& fill);
    // The picker's condition for the goods of the big classes named from `prefix` ("西", "中");
    // none, after saying what to set up, while the shop has no such class.
    QString classFilter(const QString& prefix);
    QStringList classHintsShown_;

    // The document controls: enabled together by 新建, disabled by a save or 取消.
    QList<QWidget*> entries_;
    QVariantMap kept_;     // KeepPatientDefaults
    QStringList keptTexts_;
    bool opened_ = false;   // filled by OpenRecord
};
