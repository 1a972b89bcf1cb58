#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class TResultGrid;
class TWorkTableGrid_F;

// A column of a work-table grid: its field, caption and whether the footers sum it.
struct TWorkGridColumn {
    const char* field;
    const char* caption;
    bool sum = false;
};

// What one grid window over a report work table is made of; everything else is the same in
// every copy.
struct TWorkTableGridSpec {
    const char* key;                      // the window's name among the open windows
    const char* description;              // the label beside 正在统计 ("每一天的业务流水帐")
    QString designSql;                    // the query the window opens
    std::vector<TWorkGridColumn> columns;
    const char* countField;               // the footer counts the rows under it
    const char* nameField;                // each group's footer counts its rows under it
    const char* groupCount = "记录数0";   // the group footers' count format
    bool hintLine = false;                // a third line of texts under the head (pHInt)
    bool savedLayout = true;              // the operator's column layout is kept
    bool headerSorting = true;
    bool linkButton = false;              // 关联业务信息 (the ledger)
    bool columnSetup = true;              // 设置栏目布局 in the menu
    // Hides the columns the operator may not see, so that 显示所有列 leaves them hidden.
    std::function<void(TWorkTableGrid_F&)> columnOptions{};
};

// A grid window over a report work table: the launcher refills the table and opens the
// window's query; the operator sorts, groups, hides and fixes columns, saves the grid as a
// workbook or prints it, and from the ledger opens the documents behind a row.
class TWorkTableGrid_F : public QWidget {
    Q_OBJECT
public:
    TWorkTableGrid_F(const TWorkTableGridSpec& spec, QWidget* parent = nullptr);

    QWidget* Panel1;
    QPushButton *btnSave, *btnExit, *btnLink = nullptr;
    QLabel *lStating, *lHint;
    QLabel *pSubTitle, *pHInt, *pFooter;
    TResultGrid* dxDBGrid1;

    const TWorkTableGridSpec& Spec() const { return spec_; }
    // Hides a column the operator may not see, so that 显示所有列 leaves it hidden.
    void HideUnless(const char* field, bool visible);
    // Shows "正在统计…" text while the launcher fills the table.
    void SetStating(const QString& text);
    // Opens the window's query (its design text unless another is given); the export and the
    // jump follow whether rows came. False (reported) on an error.
    bool OpenRows(const QString& sql = {}, const QVariantList& values = {});
    void btnSaveClick();
    void NPrintClick();
    // The ledger's jump: the stock-in or sales rows of the focused row's goods and day.
    void btnLinkClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TWorkTableGridSpec spec_;
};

// The head texts the launcher writes on a grid window.
struct TWorkGridTexts {
    QString title;      // the report's name
    QString subTitle;   // unit, period, warehouse
    QString hint;       // the third line, where the window has one
    QString footer;     // maker and date
};

// Opens the window of `spec` (a new one, or the open one restored to its normal size) under
// the right `code`, writes its texts and shows it; nullptr when refused or not possible.
TWorkTableGrid_F* OpenWorkTableGrid(const TWorkTableGridSpec& spec, const QString& code, const TWorkGridTexts& texts);
