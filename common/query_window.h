#pragma once
#include "common/result_grid.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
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
    QList<QueryField> fields{};   // labels and kinds; a field left out keeps its name, kind by its type
    QString keyField{};           // the grid is sorted ascending on it
    QString countField{};         // the footer counts the rows under this column
    QString dateField{};          // the column of the date range; empty: no range
    QString dateCaption{};        // caption of the range's check box ("操作日期 从")
    bool endDayWhole = true;      // the end date's whole day is in the range (compared with the next day)
    bool unitCondition = false;   // only the current company unit's rows
    QString ownEntriesField{};    // restriction VT: only rows entered by the operator (Input_Man)
    QString ownSalesField{};      // restriction XF: only the operator's own sales (the seller column)
    bool detailGrid = false;      // a second grid under the first (LoadDetail fills it)
};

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

    // The two halves of 查询.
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

    // Hooks of the copies.
    virtual void UpdateActions() {}
    virtual void LoadDetail() {}
    // Shows or hides columns by the parameters and the product series.
    virtual void ApplyColumnOptions() {}
    // Clauses of the copy after the gathered and own-data conditions; begin with " and ".
    virtual SqlPart FormConditions() const { return {}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    SqlPart unitPart() const;
    SqlPart ownDataPart() const;
    void addPart(const QString& sql, const QVariantList& values, const QString& line);
    void setBackEnabled();
    QWidget* visibleValueEditor() const;
    QString label(const QString& field) const;

    QueryWindowSpec spec_;
};
