#pragma once
#include "common/result_grid.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QSpinBox;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TComboSMEdit;

// How a value of a field is entered and compared.
enum class QueryFieldKind { Text = 0, Code = 1, Date = 2, Number = 3, Real = 4 };

// A field of the window's query as the condition line offers it.
struct QueryField {
    QString field;
    QString label;
    QueryFieldKind kind = QueryFieldKind::Text;
    bool visible = true;
};

// What a condition-builder query window is made of; everything else is the same in every copy.
struct QueryWindowSpec {
    QString designSql{};          // the base of every query, ending in a where clause ("... where 1=1 ")
    // Labels and kinds, in the order the grid shows the columns and 我想查询 offers the fields
    // (those left out after them); a field left out keeps its name, kind by its type.
    QList<QueryField> fields{};
    // The grid's columns in their order where it is not the fields' (the others after them).
    QStringList columns{};
    // 我想查询 offers the listed fields alone and the grid shows no other
    // column of the query (a view read with "select *" carries columns of its own).
    bool listedFieldsOnly = false;
    QString keyField{};           // the grid is sorted ascending on it
    QString countField{};         // the footer counts the rows under this column
    QString dateField{};          // the column of the date range; empty: no range
    QString dateCaption{};        // caption of the range's check box ("操作日期 从")
    bool endDayWhole = true;      // the end date's whole day is in the range (compared with the next day)
    bool unitCondition = false;   // only the current company unit's rows
    QString ownEntriesField{};    // restriction VT: only rows entered by the operator (Input_Man)
    QString ownSalesField{};      // restriction XF: only the operator's own sales (the seller column)
    bool detailGrid = false;      // a second grid under the first (LoadDetail fills it)
    bool lastFocused = false;     // after a query the cursor stands on the last line (the newest document)
    // Long lists: the first rows show at once and the rest as the list scrolls, ordered by the
    // key in the statement and counted over the whole query (0: every row read at once).
    int pageRows = 0;
    // Of a paged list whose key several rows share (a document number): the rows of one key in
    // the order of this column.
    QString pageTieField{};
};

// " select " and the listed fields in their order, then the rest of the statement (" from ... where 1=1 ").
QString ListedFieldsSql(const QList<QueryField>& fields, const QString& rest);

// One condition in SQL: its text and the values it binds, in order.
struct SqlPart {
    QString sql;
    QVariantList values;
};

// The condition-builder query window: a result grid over one query, a line where the operator
// picks a field, a condition, a value and a relation, the list of gathered conditions, an
// optional date range and the grid's menu.  A query window is a spec plus its hooks.
class TQueryWindow : public QWidget {
    Q_OBJECT
public:
    TQueryWindow(const QueryWindowSpec& spec, QWidget* parent = nullptr);

    // --- The condition line, on the condition panel above the grid
    QWidget* Panel1;
    QLabel* lField;
    QComboBox* eField;
    QLabel* lTypeHInt;
    QLabel* lCondition;
    QComboBox* eCondition;
    QLabel* lValue;
    TComboSMEdit* eCode;
    QLabel* pCode_Name;
    QDateEdit* eDate;
    QLineEdit* eInt;
    QLineEdit* eFloat;
    QLineEdit* eString;
    QLabel* lRelation;
    QComboBox* eRelation;
    QCheckBox* cbDate;
    QDateEdit* eBeginDate;
    QLabel* lEndDate;
    QDateEdit* eEndDate;
    QPushButton* bAppend;
    QPushButton* bBack;
    QListWidget* eSql;
    QAction* NDOne;
    QAction* NCAll;
    QWidget* pButtons;            // the copy's own action buttons go here
    TResultGrid* dxDBGrid1;
    TResultGrid* dxDBGrid2 = nullptr;
    QPushButton* btnExit;

    // The base of every query; linked views append their fixed condition (with its values).
    QString DesignSql;
    QVariantList DesignValues;
    QList<SqlPart> SqlParts;      // one per line of eSql, in the same order
    QStringList FieldLabels;      // labels of every field of the query, in field order
    QString QueryField;           // the field chosen in eField

    const QueryWindowSpec& Spec() const { return spec_; }
    // The grid the conditions and the query work on: the first, unless a copy shows several.
    virtual TResultGrid* ActiveGrid() const { return dxDBGrid1; }
    // The field list again from the active grid's query (a copy that changes its grid).
    void FillFieldList();
    QueryFieldKind KindOf(const QString& field) const;

    // The two halves of 查询: the condition line gathered, then what the window does with it.
    void AddCondition();
    bool RunQuery();
    // The query without the gathered conditions: design text, unit and own-data restrictions.
    SqlPart BaseQuery() const;

    void eFieldClick();
    void bBackClick();
    void DeleteSelectedCondition();
    void ClearConditions();
    void PickCode();
    void CloseWindow();

    // --- What the record lists (suppliers, clients) share (common/query_window_actions.cpp)
    // An action button of the copy on pButtons and an item of the grid's menu before its
    // standard items; both start disabled or enabled as the copy says.
    QPushButton* AddActionButton(const char* name, const QString& caption, bool enabled = false);
    QAction* AddMenuItem(const char* name, const QString& caption);
    void AddMenuSeparator();   // between the copy's items and the standard ones
    // An item of `menu` before `before` whose key works in `owner` without the menu open.
    static QAction* AddKeyedMenuItem(QWidget* owner, QMenu* menu, QAction* before, const QString& caption,
                                     const QKeySequence& key = {});
    // The focused row's text of a field; the first row's when none is focused.
    QString FocusedText(const QString& field) const;
    // The key of the row after the focused one; the focused one's when it is the last.
    QString NextKey() const;
    // The query again with the cursor on the row whose key field holds `key`.
    void ReopenAt(const QString& key);
    // 设置使用状态 of the focused row of the unit's `table` (keyed by the key field, named by
    // the count field): asked, switched between 使用 and 暂停 in the unit only, listed again.
    void ToggleCodeStatus(const QString& table);
    // 更新简码 of the unit's rows of `table` after `question`: in one transaction, each row whose
    // abbreviation is not that of its name gets it; "更新完毕！".
    static void UpdateAbbreviations(const QString& question, const QString& table, const QString& keyColumn,
                                    const QString& nameColumn, const QString& abbrColumn);
    // The warning panel in place of the condition panel: 提前 … 天提醒, 查询 and 返回; the copy
    // connects 查询 and may add its own widgets to the row before 返回.
    QHBoxLayout* BuildWarnPanel(int days);
    QWidget* pWarn = nullptr;
    QSpinBox* eMaxDays = nullptr;
    QPushButton* btnWarnOK = nullptr;

    // A grid of the focused row's lines (the design's dxDBGrid2, or a copy's own): when the lines
    // of another row cannot be read, the cursor goes back to the row whose lines it shows.
    void WatchDetailGrid(TResultGrid* grid);

    // Hooks of the copies.
    virtual void UpdateActions() {}
    virtual void LoadDetail() {}
    // Shows or hides columns by the parameters and the product series.
    virtual void ApplyColumnOptions() {}
    // Clauses of the copy after the gathered and own-data conditions; begin with " and ".
    virtual SqlPart FormConditions() const { return {}; }
    // What 查询 does once the condition line is gathered: the query, unless the copy sums,
    // refills a work table or adds conditions of its own first.
    virtual bool RunGatheredQuery() { return RunQuery(); }
    // What follows each new reading of the grid's rows: sorted by the key field, unless the
    // list is read in pages (sorting would read every row first).
    virtual void SortReopenedRows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    SqlPart unitPart() const;
    QString keyOrder() const;
    SqlPart ownDataPart() const;
    void addPart(const QString& sql, const QVariantList& values, const QString& line);
    void setBackEnabled();
    void backToDetailRow();
    QWidget* visibleValueEditor() const;
    QString label(const QString& field) const;

    QueryWindowSpec spec_;
    QAction* firstStandardItem_ = nullptr;
    int detailRow_ = -1;   // the row of dxDBGrid1 whose lines the watched grids show
};
