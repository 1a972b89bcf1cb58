#pragma once
#include "common/entry_values.h"
#include "common/grid_columns.h"

#include <QColor>
#include <QMap>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QCheckBox;
class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QKeyEvent;
class TComboSMEdit;
class TEntryGrid;
class TStringGrid;

// What a document window tells the design: its captions, its columns and numbers; its
// statements come through the virtual saves.
// What a grid's columns take beyond `spread` pixels (column 0 included) comes back from the
// columns wider than they `need` (column → width), in proportion to their room.
void GiveBackWidth(TStringGrid* grid, const QMap<int, int>& need, int spread);
// Every shown column as wide as its title and rows 1 to `lastRow` need to be read whole; then
// the rest back down to `spread` as far as the columns' room allows.
void FitColumnsToText(TStringGrid* grid, int lastRow, int spread);

struct GridDocSpec {
    QString iniSection;            // section of ACol.ini
    QString numberCaption;         // "订单号"
    QString printCaption;          // "打印订单&P"
    QList<GridColumn> columns;     // in grid order after the row-number column
    QString printWhat = QStringLiteral("打印订单");   // the print button's function, named while it is not built
    QString printRight = QStringLiteral("BS");        // the right to print the kind
    bool calculator = true;                           // 计算器 stands in the tool bar
    QString locateFilter = QStringLiteral(" and Material_ID not like 'FW%' ");   // the goods 定位行 offers
    // The goods picker lists every goods in use, whatever PopIndentRemain says.
    bool pickAllGoods = false;
    // A new row takes the goods and price of the row above while the unit has several stores.
    bool newRowRepeatsAbove = true;
    // The grid menu only copies cells out: 复制到剪贴板 without a shortcut, and no 粘贴.
    bool copiesCellsOutOnly = false;
};

// The grid document window: a tool bar, a header slot, a string grid of goods lines and a
// footer slot, with one path through the steps of a document.  A document window is this
// design configured: its columns and captions in a GridDocSpec, its header and footer in the
// slots, and its steps (new, fill, check, save, print) in the hooks below.
class TGridDocWindow : public QWidget {
    Q_OBJECT
public:
    TGridDocWindow(const GridDocSpec& spec, QWidget* parent = nullptr);
    ~TGridDocWindow() override;

    // The tool bar: a document adds its own buttons to it.
    QWidget* Panel1;
    QLabel* pOprHint;
    QPushButton *btnAdd, *btnOK, *btnCancel, *btnExit, *btnBill, *btnQry, *btnCacu, *btnPrint;
    // The slots of the document's own header and footer (SetHead, SetFoot).
    QWidget *pHead, *pFoot;
    // The fields every document has, placed by the document in its header or footer: its
    // number, the person who handles it, its remark and its quantity total.
    QLineEdit* eInDent_No;
    TComboSMEdit* eHandle_Man;
    QPlainTextEdit* eRemark;
    QLineEdit* eNumSum;
    // The grid's tools and the grid.
    QLabel* lSelID;
    QPushButton *btnInsert, *btnDelete, *btnHelp, *btnLoc;
    TStringGrid* StringGrid1;
    QMenu* PopupMenu1;
    QAction *NSelByType, *NLoc, *NInsert, *NDelete, *NCopyToBoard, *NPaste;
    // What 插入一行 drops below itself.
    QMenu* SMPopupMenuBtn;
    QAction *NInsertBefore, *NInsertAfter;

    char ActionCode = '0';
    bool NoAutoNew = false;
    int StoreCount = 0;
    QString SavedNo, LoadedNo;

    int col(GridRole role) const;
    bool Visible(GridRole role) const;

    virtual void SetOprHint(const QString& action);
    virtual void SetEditState(bool idle);
    // Step "new": a fresh document's fields.
    virtual void NewDocument();
    virtual void InitGrid();
    void LoadColWidths();
    bool SaveColWidths();   // 设置列宽, after the question; false when the widths were not kept
    virtual void FocusFirstCell();
    virtual void GotoNextRow();
    virtual void ChooseMaterial();
    void FillPickedRow(int nextCol);
    // The goods of the barcode (or own number) cell, and of the name typed in the concise mode.
    virtual void FindMaterialByCode();
    void FindMaterialByName();
    // 按类别选择: many goods at once from the category picker.
    void SelectByType();
    // Step "fill": a row's goods from a picked record.
    virtual void FillSelectedRow(int row, const QVariantMap& goods);
    // Step "after the category picker": added rows from firstRow on (none when it was
    // cancelled); by default the last one's quantity, row numbers, totals and 保存.
    virtual void TypePickerClosed(int firstRow, int added);
    void DefaultStorePos();
    virtual void PickStoreCell();
    // A double click on a date cell: the document's date picker.
    virtual void PickDateCell() {}
    virtual void CalcTotals() {}
    // Step "check": true stops the save.
    virtual bool Validate() { return false; }
    virtual void DeleteCurrentRow();
    // 前插一行 and 后插一行 of the grid's menus.
    // 定位: the goods located last found again further down, and a row taken by its number.
    QString LocateCode;
    void LocateNextRow();
    void GoToRowNumber();
    virtual void InsertRowBefore();
    virtual void InsertRowAfter();
    virtual bool CanSelectCell(int col, int row) const { return col > 0 && row > 0; }
    bool Concise() const;
    // The row count with goods; the first grid row of the document is 1.
    int LastDataRow() const;
    // True when a row holds goods: a code typed that found none leaves a row without a name,
    // which the save skips, so a document of such rows only would save nothing.
    bool HasGoodsRow() const;
    // False for a new document without goods, and for a reopened one still as loading left it
    // (KeepAsLoaded): closing either loses nothing.
    bool HoldsEntries() const;
    // Notes a reopened document as loaded (done at its first show): closing it asks only once
    // something shown differs.
    void KeepAsLoaded();
    // Whether a reopened document differs from what loading left; a window that knows its
    // document better than by what it shows compares that instead.
    virtual bool ChangedSinceLoaded() const;

    virtual void btnAddClick();
    virtual void btnOKClick();
    virtual void btnCancelClick();
    void btnPrintClick() { PrintDocument('V'); }
    // Step "print": 预览打印 ('V') and 直接打印 ('P') of the document the window shows or saved last.
    virtual void PrintDocument(char mode);

protected:
    // Put the document's header and footer in their slots, and a second tool row under the first.
    void SetHead(QWidget* head);
    void SetFoot(QWidget* foot);
    void AddToolRow(QWidget* row);
    // The fields of the slots take their screen places in the tab order (after the tool bar,
    // the header's before the grid's tools, the footer's after the grid), and the focus its
    // place among them.
    void KeepScreenTabOrder();
    // A tool of the grid: enabled when the operator enters the grid of an open document; placed
    // in the grid's tool row before `before` when given.
    void AddGridTool(QWidget* tool, QWidget* before = nullptr);
    // The window previews the keys of a field and its parts: F5 saves from anywhere.
    void PreviewKeysOf(QWidget* part);
    // 直接打印&K beside the print button: shown and enabled with it, printing at once.
    QPushButton* AddQuickPrintButton();
    // Step "save": the document's own statements.  Each returns false after showing why it
    // failed; the window then keeps what the operator typed.
    virtual bool SaveNewDocument(QString& savedNo) = 0;
    virtual bool SaveModifiedDocument() = 0;
    virtual bool DeleteSavedRow(int row) = 0;
    // After a new document's save: what the next new document starts from.
    virtual void RememberEntries() {}
    // The typed fields whose input history a save or 取消 keeps.
    virtual void SaveInputHistories();
    // Empties the document's fields (the design's own are emptied first).
    virtual void ClearEntries() {}
    // The text of 帮助.
    virtual QString HelpText() const;
    // Esc in the grid: where the cursor goes.
    virtual void LeaveGrid() {}
    // The document's own columns: hidden by InitGrid before the columns are fitted to the grid,
    // and sized after.
    virtual void HideDocumentColumns() {}
    virtual void SizeDocumentColumns() {}
    // A row's goods have just been filled: the document's own cells of the row.
    virtual void GoodsFilled(int /*row*/) {}
    // Why a saved row may not be deleted ("" when it may).
    virtual QString SavedRowRefusal(int /*row*/) const { return QString(); }
    // True when a row's store may no longer change.
    virtual bool StoreKept(int /*row*/) const { return false; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The grid's keys: typed keys (after Alt, F2, Esc and arrows), Enter, and the key release.
    virtual void gridKeyPress(QKeyEvent* e);
    virtual void gridEnter();
    virtual void gridKeyUp(QKeyEvent* e);
    // Typed keys add to this: nothing on the first key after the cursor arrived in the cell,
    // so typing over a filled cell replaces it, as a cashier expects.
    QString typedBase() const;
    void typeIntoCell(const QString& text);
    // One column right to the next cell that can be chosen, else the next row.
    void stepRight();
    // The row's quantity within the limit; otherwise says so and gives false.
    bool quantityValid(int row);
    QVBoxLayout* rootLayout() const;

    void focusCell(int col, int row);
    void hideRole(GridRole role);
    double cellNum(GridRole role, int row) const;
    QString cell(GridRole role, int row) const;
    void setCell(GridRole role, int row, const QString& text);
    // Fills a row's goods cells from one goods entry path; the price only when given.
    void fillGoods(int row, const QStringList& barIdNameUnitPatternColourOrigin, const QString& price);
    // Sets a row's code, name, unit, pattern, colour and origin cells from a goods record's
    // fields, as the reader gives them by their names.
    void setGoodsCells(int row, const std::function<QString(const char* field)>& value);
    void clearEntries();
    void enableEntries(bool enabled);

    GridDocSpec spec_;
    // The document controls (Tag 0): enabled together by 新建, disabled by a save or 取消.
    QList<QWidget*> entries_;
    // The cells, cursor, keys and row operations of StringGrid1.
    TEntryGrid* Entry;

private:
    void build();
    // How the operator fills the column at this index.
    CellEntry entryAt(int col) const;
    void widenToText();
    void gridEntered();
    void showPopup(const QPoint& pos);
    void afterNewSave();
    static void putInSlot(QWidget* slot, QWidget* part);

    TShownEntries asLoaded_;   // a reopened document as loaded
    QList<QWidget*> gridTools_;
    QPushButton* quickPrint_ = nullptr;
    // The keys pressed in the grid and not yet released: the release of a key pressed
    // elsewhere (the Enter that closed a dialog over the grid) is not the grid's.
    QSet<int> gridKeysDown_;
};
