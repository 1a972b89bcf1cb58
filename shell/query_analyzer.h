#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

class QAction;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TResultGrid;

// The query analyzer: runs what the administrator types against the program's database.
// A select shows its rows in the grid and as text (password columns hidden, also from
// exports); anything else runs as itself and reports the rows it touched.
class TSqlFix_F : public QDialog {
    Q_OBJECT
public:
    explicit TSqlFix_F(QWidget* parent = nullptr);

    QPlainTextEdit* mSql;
    QToolButton *sbExit, *sbOpen, *sbOpenFile, *sbSaveFile, *sbClearAll, *sbPaste, *sbSelectAll, *sbUndo;
    QLabel* pRecordCount;
    QTabWidget* PageControl1;
    QWidget *tsGrid, *tsText;
    TResultGrid* dxDBGrid1;
    QPlainTextEdit *mResultText, *eSqlHint;
    QAction *N_TXT, *N_HTML;   // 存成 TXT 文件, 存成 HTML 文件 of the grid menu

    void sbOpenClick();
    // The grid as text: a line of captions, then one line per row, tab-separated.
    QString GridText() const;
    // The same table as a web page (UTF-8).
    QString GridHtml() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fail(const QString& message);
    QList<QStringList> shownTable() const;   // captions, then the rows, of the shown columns
    // The save dialog of a kind; a name without extension takes `extension`.
    void saveGridAs(const QString& filter, const QString& extension, const QString& content);
};

// 查询分析器: ADMIN only, after the administrator's password is typed again.
void OpenQueryAnalyzer();
