#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QEvent;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TEntryGrid;
class TStringGrid;

// How the operator fills a column of a goods sheet.
enum class SheetEntry { Locked, Text, Number, Digits, Picker, Computed };

// One column of a goods sheet: its grid index, its title ("{goods}" and "{addr}" stand for the
// goods word and the origin's title), its goods column, how it is filled, whether the settings
// show it, and for texts the longest in GBK bytes with the warning when it is longer.
struct SheetColumn {
    int col;
    const char* title;
    const char* field;
    SheetEntry entry;
    bool shown;
    int longest = 0;
    const char* tooLong = "";
};

// A number cell that must read as a number before totals or a save, with its warning.
struct NumberCheck {
    int col;
    QString warning;
};

// Where the price cells of a sheet stand: the derived values and the bulk buttons use them.
struct SheetRoles {
    int code, name, pattern, first, cost, retail, job, lowest, agio, workPrice, perRetail;
};

// The editable goods grid that bulk prices and batch creation share: many goods in one
// string grid, typed cell by cell (number cells take number keys only), the discounted
// purchase price and retail percentage worked out on every key, the bulk discount and
// percentage buttons, and the checks before a save with their three-button questions.
class TGoodsSheet : public QDialog {
    Q_OBJECT
public:
    TGoodsSheet(const SheetRoles& roles, QWidget* parent = nullptr);

    char ItemKind = 'M';
    TStringGrid* StringGrid1;
    QLabel *lHint, *lRowCount;
    QPushButton *btnOK, *btnExit, *btnCacu, *btnHelp;
    QWidget* pSet;
    QLineEdit *eTotal_Agio, *ePerRetail;
    QPushButton *btnAgio, *btnPerRetail, *btnAutoCostPrice;

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    bool Shown(int col) const;

    // Rows of data run from 1 to LastDataRow().
    int LastDataRow() const;
    void focusCell(int col, int row);
    virtual bool CanSelectCell(int col, int row) const;

    // The derived cells of every named row again; false when a row's numbers do not read.
    virtual bool CalcTotals();
    bool CheckRowNumbers(int row);
    void btnAgioClick();
    void btnPerRetailClick();
    void btnAutoCostPriceClick();
    void ShowHelp(const QString& lead);

    // Closing would lose input: 保存 is on and the grid holds something.
    bool HoldsUnsavedInput() const;

    // Set by an import, cleared by the next save, which then asks whether titles and data agree.
    bool Imported = false;

protected:
    // Builds the grid of the columns; the hint and the bulk groups follow the parameters.
    void InitGrid(const QList<SheetColumn>& columns, int colCount);
    // The row takes part in totals and checks.
    virtual bool RowNamed(int row) const;
    virtual QList<NumberCheck> NumberChecks() const = 0;
    // Enter in the grid; F2 or a double click on a cell.
    virtual void gridEnter() = 0;
    virtual void PickCodeCell() {}
    // A key of the window's own before the grid's typing rules; true when taken.
    virtual bool gridShortcut(QKeyEvent*) { return false; }
    virtual void gridEntered();
    virtual void btnOKClick() = 0;
    // Moves to the next shown, selectable column right of the cursor, else the next row.
    void GotoNextColumn();
    virtual void GotoNextRow() = 0;

    // The checks of one row before a save, in the order both sheets share; false stops the
    // save with the cell in question selected.  The length checks run over `lengthOrder`.
    void BeginValidation();
    bool ValidateRow(int row, const QList<int>& numberCols, const QList<int>& lengthOrder, bool specInPriceQuestions);

    const SheetColumn* Column(int col) const;
    // Empties the grid and fills its shown columns, in order, from the rows of a sheet (row 0
    // the titles), each cell through `text`; stops after `maxRows` rows or where `ends`
    // (a sheet row) says the data ends, leaving one empty numbered row.  `afterRow` follows
    // each row taken.  The rows taken.
    // The workbook chosen with `ask`, confirmed by `question` followed by the titles of the
    // shown columns, and its first sheet read; false when a step stops the import.
    bool ChooseImportSheet(QString (*ask)(QWidget*), const QString& question, int maxRows, QList<QStringList>& sheet);
    // After an import: the rows counted in lRowCount and the save's last question armed.
    void ImportDone(int count);
    // Before a batch save: 保存 off, the checks (`invalid` stops), the save question and, after an
    // import, whether titles and data agree.  False stops the save; 保存 comes back except after
    // the last question.
    bool AskBatchSave(const std::function<bool()>& invalid, const QString& question);
    int FillFromSheet(const QList<QStringList>& sheet, int maxRows, const std::function<bool(int sheetRow)>& ends,
                      const std::function<QString(const QString&)>& text, const std::function<void(int row)>& afterRow);
    QHBoxLayout* TopRow;       // the window's own buttons go here
    QHBoxLayout* SetRow;       // the bulk setting groups
    QVBoxLayout* Root;
    SheetRoles roles_;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing with unsaved input asks whether to save it.
    void closeEvent(QCloseEvent* event) override;
    // Esc leaves the window the way 返回 does, asking first.
    void reject() override;

private:
    void gridKeyPress(QKeyEvent* e);
    // The three-button question of a doubtful value; true when the row may be saved.
    bool askDoubt(int which, const QString& text, int col, int row);
    void bulkSet(QLineEdit* edit, int col, const QString& what, bool refuseNegative);

    QList<SheetColumn> columns_;
    bool allAccepted_[3] = {false, false, false};

protected:
    TEntryGrid* Entry;   // the cells, cursor, keys and row operations of StringGrid1
};

// A tool-bar button of a sheet window, never the default button.
QPushButton* SheetButton(QWidget* parent, const char* name, const QString& caption);
// The discounted-price and percentage hint above both sheets.
QString SheetHintText();

// A workbook's data ends at a row whose first five cells are empty.
bool FirstFiveCellsEmpty(const QStringList& row);
// Rows 1… of an entry grid's shown columns from a workbook's rows (row 0 its titles), the grid
// emptied first, each row numbered, texts as typed unless `text` is given, until a row `ends`
// or the limit; the rows taken.
int FillEntryGridFromSheet(TEntryGrid* entry, const QList<QStringList>& sheet, int maxRows,
                           const std::function<bool(int sheetRow)>& ends,
                           const std::function<QString(const QString&)>& text = {},
                           const std::function<void(int row)>& afterRow = {});
// The columns both sheets hold in one order: the prices, stock limits, packing, validity,
// default quantity and discount from `first` (首批进价 … 零售百分比), and the commission and
// point columns from `commission` (提成% … 提成底价).
QList<SheetColumn> SheetPriceColumns(int first);
QList<SheetColumn> SheetCommissionColumns(int commission);
// Their number checks in the order the sheets test them; the packing warnings end in `packWord`
// ("中包装数" + packWord + "录入错误！").
QList<NumberCheck> SheetNumberChecks(int first, int commission, const QString& packWord);
