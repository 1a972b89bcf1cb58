#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QDialog>
#include <QSet>
#include <QHash>
#include <QPoint>
#include <QMenu>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTableView>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The rows of one query result, held in memory: sorting, totals and export work on them
// without going back to the database.
class TResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Kind { TextField, IntegerField, FloatField, DateField, DateTimeField, OtherField };
    explicit TResultModel(QObject* parent = nullptr);

    // Reads every row of an executed query (replaces what the model held).
    void Load(QSqlQuery& query);
    // Reads the first `batch` rows and keeps the query open: the view fetches the rest as it
    // scrolls, and whatever needs every row (sorting, totals, export) reads them first.
    void LoadFirst(std::unique_ptr<QSqlQuery> query, int batch);
    // The same, for a result read as pages: once a page's query is read to its end, the next
    // page's query is asked for; none (null) ends the result.  The first batch reads the first
    // page only, so a short first page stands at once.  The finished query is handed back, so
    // that a next page of the same text runs again on it without being prepared anew.
    using NextPage = std::function<std::unique_ptr<QSqlQuery>(std::unique_ptr<QSqlQuery> finished)>;
    void LoadFirst(std::unique_ptr<QSqlQuery> query, int batch, NextPage nextPage);
    // Whether a result of these columns can replace the rows alone (same fields and kinds, no
    // groups), and the same as LoadFirst() doing so: the rows go and come without a reset, so
    // the views keep their titles as they are laid out (a view's current row goes with them).
    bool KeepsColumnsOf(const QSqlRecord& record) const;
    void ReplaceRows(std::unique_ptr<QSqlQuery> query, int batch, NextPage nextPage);
    // No rows, the columns kept (the rows not read yet let go).
    void ClearRows();
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;
    void FetchAll();
    bool AllFetched() const { return !pending_; }
    // Lets go of the rows not read yet (their statement and its transaction).
    void StopReading() {
        pending_.reset();
        nextPage_ = nullptr;
    }
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QString FieldName(int column) const { return fields_.value(column); }
    int FieldIndex(const QString& name) const;   // case-insensitive; -1 when absent
    Kind FieldKind(int column) const { return (column >= 0 && column < int(kinds_.size()) ? kinds_[column] : OtherField); }
    QString Caption(int column) const;
    void SetCaption(const QString& field, const QString& caption);
    void SetColumnColor(int column, const QColor& color);
    QColor ColumnColor(int column) const { return colors_.value(column); }

    QVariant Value(int row, int column) const;     // the raw value
    QString Text(int row, int column) const;       // the text the grid shows (trimmed)
    double Sum(int column) const;
    bool IsMoneyColumn(int column) const;
    // Amount columns whose captions carry no money word (a period's 销售, the points): the
    // amount format like every other amount.
    void SetMoneyFields(const QStringList& fields) {
        for (const QString& f : fields) moneyFields_.insert(f.toUpper());
    }
    QString RawText(int row, int column) const;    // the field's own text (dates as YYYY-MM-DD)
    // A window's colouring of single cells (the text colour), on top of the column colours.
    void SetForeground(std::function<QVariant(int row, int column)> fn) { foreground_ = std::move(fn); }
    // A column of stored codes shows each code's word ("Y" as "使用"); filters keep the code.
    void SetCodeTexts(const QString& field, const QHash<QString, QString>& texts) { codeTexts_[field.toUpper()] = texts; }
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }

    // --- Groups: rows of one value of the group column stand together, in the column's
    // ascending order, the sort's order inside each group.  Grouping reads every row first.
    void GroupBy(int column);   // -1 ungroups
    int GroupColumn() const { return groupColumn_; }
    bool IsGroupFirst(int row) const;
    bool IsGroupLast(int row) const;
    int GroupRowCount(int row) const;            // rows of the row's group
    double GroupSum(int row, int column) const;  // of the row's group

private:
    void start(const QSqlQuery& query);
    void orderBy(int column, Qt::SortOrder order);
    void regroup();
    std::pair<int, int> groupRange(int row) const;   // first and one past the last row
    int readRows(QSqlQuery& query, int max, std::vector<QVariant>& cells) const;
    int readPending(int max, std::vector<QVariant>& cells);

    QStringList fields_;
    std::vector<Kind> kinds_;
    std::unique_ptr<QSqlQuery> pending_;   // the rest of a result read in batches
    NextPage nextPage_;                    // the pages after the pending query's
    int batch_ = 0;
    QHash<QString, QString> captions_;   // by upper-case field name
    QHash<int, QColor> colors_;
    std::vector<QVariant> cells_;        // row-major, fields_.size() per row
    std::vector<int> order_;             // shown row -> stored row
    std::function<QVariant(int, int)> foreground_;
    QHash<QString, QHash<QString, QString>> codeTexts_;   // by upper-case field name
    QSet<QString> moneyFields_;                           // upper-case field names
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QString groupField_;                 // kept by name: a query of other columns ungroups
    int groupColumn_ = -1;
    std::vector<int> groupStarts_;       // first shown row of each group, ascending
    mutable QHash<qint64, double> groupSums_;   // by group start and column
};

class TGridFooter;
class TGroupPanel;

// The result grid of every query and list window: a table over one query with sortable
// columns, footer totals, the operator's column layout (kept in a .Fld file per window and
// grid) and the right-click menu of column and record commands.
class TResultGrid : public QTableView {
    Q_OBJECT
public:
    // Column markers set by the menu.
    static constexpr int kTagFixed = 6;
    static constexpr int kTagUnfixed = 7;
    static constexpr int kTagHidden = 8;

    explicit TResultGrid(QWidget* parent = nullptr);
    ~TResultGrid() override;

    TResultModel* Model() const { return model_; }

    // --- The query
    // The window's own text: "显示所有记录" goes back to it.
    void SetBaseSql(const QString& sql, const QVariantList& values = {});
    QString BaseSql() const { return baseSql_; }
    QString CurrentSql() const { return whole().sql; }
    QVariantList CurrentValues() const { return whole().values; }
    // Runs the text with bound values and shows its rows; false (reported) on an error.
    bool Open(const QString& sql, const QVariantList& values = {});
    bool OpenBase() { return Open(baseSql_, baseValues_); }
    // A result read as pages: `sql` is the first page's statement, `nextPage` gives each next
    // one (none at the end) as the rows are scrolled to, and `whole` the statement of the
    // whole result, asked for only when something needs it (the count, a filter by the
    // selected value).  With whole totals the whole result is opened at once instead.  Pages of
    // one text (a list padded to one length) share one prepared statement.
    struct Statement {
        QString sql;
        QVariantList values;
    };
    bool OpenPages(const QString& sql, const QVariantList& values, std::function<std::optional<Statement>()> nextPage,
                   std::function<Statement()> whole);
    // A result known to hold no rows, shown without a statement under the columns shown (the
    // whole result's statement, as for pages, asked for only when something needs it).
    bool ShowNoRows(std::function<Statement()> whole);
    // Long lists: the first rows show at once, the rest as the list scrolls (0: all at once).
    void SetFetchBatch(int rows) { fetchBatch_ = rows; }
    // The grid's statements run through those the connection keeps prepared until it closes:
    // a list opened again at every keystroke is not prepared anew each time, and a result of
    // the same columns replaces its rows under the titles as they stand.
    void SetKeptStatements(bool on) { keptStatements_ = on; }
    bool IsOpen() const { return open_; }
    int RecordCount() const { return model_->rowCount(); }
    // A statement over the whole of the grid's query (its order left out) selecting `columns`.
    QString WholeResultSql(const QString& columns) const;
    // The stored text of `field` on the focused row (the first when none), empty on no row.  A
    // field the rows do not select is read from the document they belong to (SetDocumentGrid).
    QString FocusedText(const QString& field) const;
    // A row list under a document list: its rows are the focused document's, so every action
    // on a row finds the document's fields (its number, its client) whatever the rows select.
    void SetDocumentGrid(const TResultGrid* documents) { documents_ = documents; }
    // Focuses the first row whose `field` holds `value` (after the query ran again), reading a
    // paged list on until it comes.
    void LocateRow(const QString& field, const QString& value);
    // A grid that asks for it totals its footer over the whole query while rows are still
    // unread: one statement on a connection of its own, run beside the query from its start,
    // whose figures show as soon as they are in (others total the rows read).
    void SetWholeTotals(bool on) { wholeTotals_ = on; }
    // Those figures read from `source` instead of `view` when the query reads the view and its
    // conditions and summed columns are among `columns`: the same columns without the view's
    // name look-ups, which the totals never show.
    void SetTotalsSource(const QString& view, const QString& source, const QStringList& columns);
    // True until those figures are shown.
    bool TotalsPending() const { return totalsPending_; }
    // Shows them now, waiting while the statement still runs.
    void ReadTotals();

    // --- Columns
    void SetCaptions(const QStringList& fields, const QStringList& captions);
    // The listed fields first, in this order; the others after them as they stand.  The grid
    // keeps the list: a result of other columns is laid out by it again (a saved layout after).
    void ArrangeColumns(const QStringList& fields);
    void SetSumColumns(const QStringList& fields);   // default: every floating column
    // The footer of this column counts the rows ("记录数：N") instead of summing.
    void SetCountColumn(const QString& field) { countField_ = field; }
    // The footer of this column shows the average of its values instead ("均值： 0.00": the
    // 0.00 stands for the number), a group's footer that of the group (`groupFormat`).
    void SetAverageColumn(const QString& field, const QString& format, const QString& groupFormat);
    // The average of the column's values over rows first … last (empty values left out; 0 without any).
    double Average(int column, int first, int last) const;
    int FocusedColumn() const;                       // model column, -1 when none
    int VisibleColumnCount() const;
    QList<int> VisibleColumnsInOrder() const;        // model columns as shown, left to right
    QList<int> ColumnsInOrder() const;               // every model column, left to right
    bool IsProgramHidden(int column) const { return programHidden_.contains(column); }
    int ColumnTag(int column) const { return tags_.value(column); }

    // Operations of the grid menu.
    void ShowColumnSetup();   // of the grid at the focus, else of this one
    void HideColumn();
    void FixColumn();
    void UnfixColumn();
    void ShowAllColumns();
    void ShowFixedColumns();
    void SetColVisible(const QString& field, bool visible);   // visible=false: hidden by the program
    bool FilterBySelected(char op);   // '=' equal, anything else not equal
    bool HideRecord();
    bool ShowAllRecords() { return OpenBase(); }
    void SetSummaryFormats();   // the footer formats follow AmtFormat / QtyFormat
    QString FooterText(int column) const;

    // --- Layout file
    // Named from the series, the caption of the grid's function window (else the current
    // function's) and the grid; the name a load used is the one the save writes.
    QString LayoutFileName() const;
    void LoadGridLayout();
    void SaveGridLayout() const;

    // --- Menu
    QMenu* Menu() const { return pmdxGrid; }
    QMenu* pmdxGrid = nullptr;
    QAction *NColunnSet = nullptr, *NHideAnField = nullptr, *NViewAllField = nullptr,
            *NFixAnCol = nullptr, *NUnfixCol = nullptr, *NViewFixCol = nullptr,
            *NSearchBySelected = nullptr, *NHideAnRec = nullptr, *NViewAllRec = nullptr,
            *NNotSelSearch = nullptr, *N_EXCEL = nullptr, *NPrint = nullptr;
    void SetMenuEnabled(bool enabled) { menuEnabled_ = enabled; }
    // What 存成 EXCEL 文件 and 打印 do: a window that exports or prints in its own way sets its
    // own; unset, the grid's rows under its report title, closed by "表格结束".
    void SetExcelSaver(std::function<void()> save) { excelSaver_ = std::move(save); }
    void SetPrinter(std::function<void()> print) { printer_ = std::move(print); }
    void SaveAsExcel();
    void PrintRows();
    // What a double click on a row does; unset, nothing.
    void SetRowOpener(std::function<void()> open) { rowOpener_ = std::move(open); }
    // The title of this grid's export and print; empty: the function's caption.
    QString ReportTitle;
    QString ReportTitleText() const;
    void SetFooterVisible(bool visible);
    // Header clicks sort the rows in memory; a window may take them over.
    void SetHeaderSorting(bool enabled);

    // --- Groups (common/result_grid_groups.cpp)
    // The group panel above the titles: a column title dragged onto it groups the rows by that
    // column; the panel's button of the grouped column ungroups.
    void SetGroupPanelVisible(bool visible);
    bool GroupPanelVisible() const;
    // What each group's footer shows: its row count under `countField` in `countFormat`
    // ("记录数 0": the 0 stands for the number) and its sums of `sumFields` (none named: the
    // footer's sums).  Unset, the footer's own count and sums.
    void SetGroupSummary(const QString& countField, const QString& countFormat, const QStringList& sumFields = {});
    void GroupByField(const QString& field);   // empty ungroups
    QString GroupField() const;
    QString GroupHeaderText(int row) const;             // the title of the row's group
    QString GroupFooterText(int row, int column) const;  // the footer of the row's group
    int GroupBandHeight() const;

signals:
    void Reopened();
    void OpenFailed();   // the statement failed (told already); the rows shown stay

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildGroups();
    void applyGroupRowHeights();
    void paintGroupBands(QPainter& p) const;
    bool dropTitleOnGroupPanel(QEvent* e);
    TGroupPanel* groupPanel_ = nullptr;
    int pressedSection_ = -1;               // the title a drag started on
    QPoint pressedAt_;
    bool groupSummaryConfigured_ = false;
    QString groupCountField_, groupCountFormat_;
    QStringList groupSumFields_;

    void buildMenu();
    void menuAboutToShow();
    void applyColors();
    void refreshFooter();
    bool reopenWith(const QString& condition, const QVariantList& values);
    bool open(const QString& sql, const QVariantList& values, TResultModel::NextPage nextPage);
    // The grid shows the result of `sql` just read (or none): titles kept, totals and signal.
    void shown(const QString& sql, const QVariantList& values);
    // Runs a select for the rows; null with the engine's words in `error` when it fails.
    std::unique_ptr<QSqlQuery> run(const QString& sql, const QVariantList& values, QString* error) const;
    const Statement& whole() const;
    QString formName() const;
    QString functionCaption() const;
    QString layoutFile_;

    TResultModel* model_;
    TGridFooter* footer_;
    QString baseSql_;
    QVariantList baseValues_;
    mutable Statement current_;                  // the whole result's statement once known
    mutable std::function<Statement()> whole_;   // gives it when it is not known yet
    bool open_ = false;
    int fetchBatch_ = 0;
    bool keptStatements_ = false;
    bool menuEnabled_ = true;
    std::function<void()> excelSaver_, printer_, rowOpener_;
    bool footerVisible_ = true;
    bool sumsConfigured_ = false;
    QStringList sumFields_;
    QString countField_;
    const TResultGrid* documents_ = nullptr;
    QHash<QString, std::pair<QString, QString>> averages_;   // upper-case field → footer and group formats
    QString averageText(int column, int first, int last, bool group) const;
    QHash<int, int> tags_;
    QSet<int> programHidden_;
    QStringList arranged_;                  // ArrangeColumns
    QHash<QString, bool> pendingVisible_;   // SetColVisible before the query opened
    bool footerSummed(int column) const;
    QString formatSum(int column, double sum) const;
    int groupPanelHeight() const;
    void placeGroupPanel(int top, int height);
    bool bandsShown_ = false;               // some rows are taller by their group's bands
    QHash<int, double> totals_;             // by column, while rows are unread; count under -1
    bool wholeTotals_ = false;
    bool totalsPending_ = false;
    int totalsTicket_ = 0;
    QString totalsView_, totalsSource_;     // SetTotalsSource
    QSet<QString> totalsColumns_;           // upper case
    struct TotalsRun;                       // the whole-totals statement of one query
    std::unique_ptr<TotalsRun> totalsRun_;
    QStringList totalsFields() const;
    void startTotals(const QString& sql, const QVariantList& values);
    void retireTotals();
    friend class TGridFooter;
    friend class TGroupPanel;
};

// The grid that has the focus, when it is a result grid (the column chooser works on it).
TResultGrid* FocusedResultGrid();

// Column chooser "栏目设置".
class QTreeWidget;
class QPushButton;
class TSetColumn_F : public QDialog {
    Q_OBJECT
public:
    explicit TSetColumn_F(TResultGrid* grid, QWidget* parent = nullptr);
    QTreeWidget* TLCustomize;
    QPushButton *btnUp, *btnDown, *btnAll, *btnNone, *btnDefault, *btnOK, *btnCancel;
    void Fill(int checkMode);   // -1 as the grid shows, 0 none, 1 all
    void btnOKClick();

private:
    void move(int delta);
    void updateButtons();
    TResultGrid* grid_;
};
