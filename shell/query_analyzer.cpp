// The query analyzer of the administrator.
#include "shell/query_analyzer.h"

#include "common/message_boxes.h"
#include "shell/admin_only.h"
#include "common/excel_export.h"
#include "common/result_grid.h"
#include "core/app_setup.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "platform/dialog_host.h"
#include "platform/whole_file.h"
#include "shell/set_password.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Runs SQL typed by a logged-in administrator and shows the outcome on two pages, a grid and a
// text page with a message pane. OpenQueryAnalyzer checks the login and the password before the
// window exists; sbOpenClick then sends the text either to a transaction or to the grid. The text
// page, the TXT file and the HTML file are built from shownTable, which reads the grid's visible
// columns, so columns must be hidden before those texts are made. Errors of a run meet in fail,
// and file writes of SQL and exports meet in saveTextFile.
const QString kSqlFilter = QStringLiteral("Sql脚本文件(*.sql);;文本文件(*.Txt);;所有文件(*.*)");

// Matches a part of the name in either case, so Pwd, UserPassword and old_pwd all count;
// sbOpenClick hides the columns found this way.
bool isSecretColumn(const QString& name) {
    return name.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("pwd"), Qt::CaseInsensitive);
}

// A text file the administrator saves, whole or not at all; false after saying why.
bool saveTextFile(const QString& file, const QString& text) {
    // UTF-8 is what the open button decodes and what the page from GridHtml declares in its head,
    // so the three must change together.
    const FileWriteResult written = WriteWholeFile(file, text.toUtf8());
    if (!written.ok) ShowError(file + QStringLiteral(" 无法保存：") + FileWriteWords(written));
    return written.ok;
}
}  // namespace

// Builds the whole window in code. Pages, buttons and editors end up owned by the dialog through
// parents and layouts, so nothing here is deleted by hand.
TSqlFix_F::TSqlFix_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SqlFix_F"));
    setWindowTitle(QStringLiteral("分析器 V1.01"));
    auto* bar = new QHBoxLayout;
    // Fills the member pointer through the reference and appends to the bar, so the order of the
    // calls is the order on screen. The captions arrive as UTF-8 bytes, hence fromUtf8.
    auto tool = [&](QToolButton*& b, const char* name, const char* text, const char* hint) {
        b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        bar->addWidget(b);
    };
    tool(sbExit, "sbExit", "返回", "返回主界面");
    tool(sbOpen, "sbOpen", "执行", "执行Sql语句 F4");
    tool(sbOpenFile, "sbOpenFile", "打开", "打开Sql文件");
    tool(sbSaveFile, "sbSaveFile", "保存", "保存Sql文件");
    tool(sbClearAll, "sbClearAll", "清除", "清除所有内容");
    tool(sbPaste, "sbPaste", "粘贴", "粘贴");
    tool(sbSelectAll, "sbSelectAll", "全选", "全选");
    tool(sbUndo, "sbUndo", "撤消", "撤消");
    pRecordCount = new QLabel(this);
    pRecordCount->setObjectName(QStringLiteral("pRecordCount"));
    pRecordCount->setMinimumWidth(140);
    bar->addStretch();
    bar->addWidget(pRecordCount);

    mSql = new QPlainTextEdit(this);
    mSql->setObjectName(QStringLiteral("mSql"));
    PageControl1 = new QTabWidget(this);
    // Made without a parent, like tsText; addTab below hands both pages to PageControl1.
    tsGrid = new QWidget;
    dxDBGrid1 = new TResultGrid(tsGrid);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dxDBGrid1->SetFooterVisible(false);
    auto* gridLayout = new QVBoxLayout(tsGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(dxDBGrid1);
    tsText = new QWidget;
    mResultText = new QPlainTextEdit(tsText);
    mResultText->setObjectName(QStringLiteral("mResultText"));
    eSqlHint = new QPlainTextEdit(tsText);
    eSqlHint->setObjectName(QStringLiteral("eSqlHint"));
    for (QPlainTextEdit* e : {mResultText, eSqlHint}) {
        e->setReadOnly(true);
        // Without wrapping, a wide record stays on one line and its tab-separated cells remain
        // readable.
        e->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    auto* textSplit = new QSplitter(Qt::Vertical, tsText);
    textSplit->addWidget(mResultText);
    textSplit->addWidget(eSqlHint);
    // Only the result text has a stretch factor, so extra height goes to it and not to the message
    // pane.
    textSplit->setStretchFactor(0, 3);
    auto* textLayout = new QVBoxLayout(tsText);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->addWidget(textSplit);
    PageControl1->addTab(tsGrid, QStringLiteral(" 单元格 "));
    PageControl1->addTab(tsText, QStringLiteral(" 文本 "));
    // Connected after both addTab calls, so building the pages does not trigger it. Entering the
    // text page rebuilds the text from the grid as it stands then, which picks up columns hidden
    // since the run.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == tsText && dxDBGrid1->IsOpen())
            mResultText->setPlainText(GridText() + QStringLiteral("\n\n") + pRecordCount->text());
    });

    // The grid menu: the list saved as a workbook, as text or as a web page, found by a cell,
    // or printed.
    N_TXT = new QAction(QStringLiteral("存成 TXT 文件"), dxDBGrid1->Menu());
    N_TXT->setObjectName(QStringLiteral("N_TXT"));
    N_HTML = new QAction(QStringLiteral("存成 HTML 文件"), dxDBGrid1->Menu());
    N_HTML->setObjectName(QStringLiteral("N_HTML"));
    QMenu* menu = dxDBGrid1->Menu();
    // All entries the grid brought along are hidden first, then the chosen ones are placed before
    // NPrint and shown again. An entry added to the grid's menu elsewhere stays invisible here
    // until it joins the list below.
    for (QAction* a : menu->actions()) a->setVisible(false);
    menu->insertActions(dxDBGrid1->NPrint, {dxDBGrid1->N_EXCEL, N_TXT, N_HTML, dxDBGrid1->NSearchBySelected});
    for (QAction* a : {dxDBGrid1->N_EXCEL, N_TXT, N_HTML, dxDBGrid1->NSearchBySelected, dxDBGrid1->NPrint}) a->setVisible(true);
    // The workbook and the print close with the record count.
    dxDBGrid1->SetExcelSaver([this] { SaveGridAsExcel(dxDBGrid1, pRecordCount->text() + QStringLiteral("   表格结束")); });
    dxDBGrid1->SetPrinter(
        [this] { PrintGridReport(dxDBGrid1, MVars->FuncCaption, pRecordCount->text() + QStringLiteral("   表格结束")); });
    // GridText ends without a line break, so one is added to close the last line of the file.
    connect(N_TXT, &QAction::triggered, this,
            [this] { saveGridAs(QStringLiteral("文本文件(*.Txt)"), QStringLiteral("Txt"), GridText() + '\n'); });
    connect(N_HTML, &QAction::triggered, this, [this] {
        saveGridAs(QStringLiteral("HTML文件(*.Html);;(*.Htm)"), QStringLiteral("Html"), GridHtml());
    });

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(mSql);
    split->addWidget(PageControl1);
    split->setChildrenCollapsible(false);
    mSql->setMinimumHeight(50);
    PageControl1->setMinimumHeight(50);
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(split, 1);

    // The editor starts empty and textChanged has not fired yet, so the button is disabled by
    // hand. Text of blanks alone keeps it disabled, and keyPressEvent relies on this same state.
    sbOpen->setEnabled(false);
    connect(mSql, &QPlainTextEdit::textChanged, this, [this] { sbOpen->setEnabled(!mSql->toPlainText().trimmed().isEmpty()); });
    connect(sbOpen, &QToolButton::clicked, this, &TSqlFix_F::sbOpenClick);
    connect(sbExit, &QToolButton::clicked, this, &QDialog::reject);
    connect(sbClearAll, &QToolButton::clicked, mSql, &QPlainTextEdit::clear);
    connect(sbPaste, &QToolButton::clicked, mSql, &QPlainTextEdit::paste);
    connect(sbSelectAll, &QToolButton::clicked, mSql, &QPlainTextEdit::selectAll);
    connect(sbUndo, &QToolButton::clicked, mSql, &QPlainTextEdit::undo);
    connect(sbOpenFile, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("打开Sql文件"), AppSetup.WorkPath, kSqlFilter);
        if (file.isEmpty()) return;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            ShowError(file + QStringLiteral(" 无法打开：") + f.errorString());
            return;
        }
        // Replaces the whole editor text and, as setPlainText does, resets the undo history, so
        // sbUndo cannot bring back what stood there before.
        mSql->setPlainText(QString::fromUtf8(f.readAll()));
    });
    connect(sbSaveFile, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("保存Sql文件"), AppSetup.WorkPath, kSqlFilter);
        if (file.isEmpty()) return;
        saveTextFile(file, mSql->toPlainText());
    });
    resize(900, 640);
}

// The message is added and its page brought forward before the box opens, so the details can
// already be seen behind the general warning.
void TSqlFix_F::fail(const QString& message) {
    eSqlHint->appendPlainText(message);
    PageControl1->setCurrentWidget(tsText);
    ShowWarning(QStringLiteral("Sql出错！"));
}

void TSqlFix_F::sbOpenClick() {
    // The window exists for the administrator; a direct call is refused as the menu refuses.
    if (!IsAdminLoggedIn()) {
        ShowInfo(QString::fromUtf8(AdminOnly().what()));
        return;
    }
    const QString sql = mSql->toPlainText().trimmed();
    if (sql.isEmpty()) return;
    pRecordCount->clear();
    // Messages are only ever appended, here and in fail, so without this clear they would pile up
    // from run to run.
    eSqlHint->clear();
    mResultText->clear();
    const QString lower = sql.toLower();
    // The choice is made by words found anywhere in the text. "update t set a=1" has no select and
    // goes to the transaction; "create table x as select * from t" has one, but create sends it
    // there too; "select * from t" goes on to the grid.
    if (!lower.contains(QLatin1String("select")) || lower.contains(QLatin1String("create"))) {
        try {
            SqlTransaction tx;
            // The count is read before the commit. Qt gives -1 when it cannot tell the number of
            // rows, and qMax turns that into 0 for the message.
            const int rows = tx.Exec(sql).numRowsAffected();
            tx.Commit();
            eSqlHint->appendPlainText(QStringLiteral("影响行数：") + QString::number(qMax(rows, 0)));
            PageControl1->setCurrentWidget(tsText);
        } catch (const SqlError& e) {
            // A SqlError from Exec or Commit lands here, past the success message, with the
            // database's own text.
            fail(e.message);
        }
        return;
    }
    {
        // Prepared once only to obtain the database's error text, since Open reports no more than
        // true or false. The block ends this query before the grid opens its own.
        QSqlQuery check(MainDatabase());
        if (!check.prepare(sql)) {
            fail(check.lastError().text());
            return;
        }
    }
    if (!dxDBGrid1->Open(sql)) {
        fail(QStringLiteral("Sql出错"));
        return;
    }
    TResultModel* m = dxDBGrid1->Model();
    // Must run before GridText below, because shownTable leaves out just those columns that are
    // hidden at that moment.
    for (int c = 0; c < m->columnCount(); ++c)
        if (isSecretColumn(m->FieldName(c))) dxDBGrid1->SetColVisible(m->FieldName(c), false);
    pRecordCount->setText(QStringLiteral(" 记录数：") + QString::number(dxDBGrid1->RecordCount()));
    eSqlHint->appendPlainText(QStringLiteral("影响行数：") + QString::number(dxDBGrid1->RecordCount()));
    // After the first successful select the editor is capped at 200 pixels, leaving the rest of
    // the splitter to the results.
    mSql->setMaximumHeight(200);
    // Needs the record count set above, which forms the last line of the text.
    mResultText->setPlainText(GridText() + QStringLiteral("\n\n") + pRecordCount->text());
    PageControl1->setCurrentWidget(tsGrid);
    ShowInfo(QStringLiteral("命令成功！"));
}

// Collects the visible columns once and uses that list for captions and rows alike, so each line
// has the same number of cells. With three columns, one hidden, and two rows, it returns three
// lines of two cells.
QList<QStringList> TSqlFix_F::shownTable() const {
    const TResultModel* m = dxDBGrid1->Model();
    QList<int> columns;
    for (int c = 0; c < m->columnCount(); ++c)
        if (!dxDBGrid1->isColumnHidden(c)) columns << c;
    // Starts with one empty line, which first() fills with the captions; an empty list would make
    // first() invalid.
    QList<QStringList> table{{}};
    for (int c : columns) table.first() << m->Caption(c);
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList& line = table.emplace_back();
        for (int c : columns) line << m->Text(r, c);
    }
    return table;
}

QString TSqlFix_F::GridText() const {
    QStringList lines;
    for (const QStringList& line : shownTable()) lines << line.join(QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n'));
}

QString TSqlFix_F::GridHtml() const {
    const QList<QStringList> table = shownTable();
    QString html = QStringLiteral("<html>\n<head><meta charset=\"utf-8\"><title>") + MVars->FuncCaption.toHtmlEscaped() +
                   QStringLiteral("</title></head>\n<body>\n<table border=\"1\" cellspacing=\"0\">\n");
    for (qsizetype r = 0; r < table.size(); ++r) {
        const QString cell = r == 0 ? QStringLiteral("th") : QStringLiteral("td");
        html += QStringLiteral("<tr>");
        for (const QString& text : table[r]) html += '<' + cell + '>' + text.toHtmlEscaped() + QStringLiteral("</") + cell + '>';
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n</body>\n</html>\n");
}

void TSqlFix_F::saveGridAs(const QString& filter, const QString& extension, const QString& content) {
    QString file = DialogHost::current().chooseFile(
        {.save = true, .caption = QStringLiteral("另存为"), .folder = AppSetup.WorkPath, .filter = filter,
         .proposed = MVars->FuncCaption});
    if (file.isEmpty()) return;
    // The suffix is what follows the last dot: "list" with extension Txt becomes "list.Txt", while
    // "list.csv" is kept as typed.
    if (QFileInfo(file).suffix().isEmpty()) file += '.' + extension;
    // A failed write has already been reported by saveTextFile, so only success is announced here.
    if (saveTextFile(file, content)) ShowInfo(QStringLiteral("文件保存完毕！"));
}

void TSqlFix_F::keyPressEvent(QKeyEvent* event) {
    // F4 counts with any modifier, but E only with Ctrl alone. Both are consumed even while the
    // button is disabled; other keys go to QDialog, where Escape closes the window.
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_E && event->modifiers() == Qt::ControlModifier)) {
        if (sbOpen->isEnabled()) sbOpenClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSqlFix_F::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    mSql->setFocus();
}

void OpenQueryAnalyzer() {
    // The login is checked before the prompt, so other operators are not asked for a password at
    // all.
    if (!IsAdminLoggedIn()) {
        ShowInfo(QString::fromUtf8(AdminOnly().what()));
        return;
    }
    TOnlyInputPWD_F prompt;
    // Set before exec, which blocks until the prompt closes; Passed is read only afterwards.
    prompt.Mode = 1;
    prompt.exec();
    if (!prompt.Passed) return;
    TSqlFix_F analyzer;
    // Set before the window is shown, since Qt applies a changed modality only on showing.
    analyzer.setWindowModality(Qt::ApplicationModal);
    analyzer.showMaximized();
    analyzer.exec();
}
