// List choosers, the generic pick list and the date popup.
#include "common/list_dialogs.h"

#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "common/dialog_parts.h"
#include "common/excel_export.h"
#include "common/sql_conditions.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/operator.h"
#include "platform/whole_file.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Qt makes push buttons in a dialog auto-default, so Enter would press one of them. With that
    // off, Enter acts only where a dialog connects it or sets a default button itself.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* w : widgets) row->addWidget(w);
    return row;
}

void styleLine(QListWidgetItem* item, const QColor& color) {
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
    item->setForeground(color);
}

// In a Qt list the current row need not be selected. Both are required here, so a row that merely
// has the keyboard focus counts as no choice and gives an empty string.
QString selectedLine(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}
}  // namespace

// ---------------------------------------------------------------- plain list

TcListBox_F::TcListBox_F(const QString& caption, const QStringList& items, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("cListBox_F"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("请选择...") : caption);
    QFont f = font();
    f.setPointSize(9);
    setFont(f);
    ListBox1 = new QListWidget(this);
    for (const QString& line : items) {
        auto* item = new QListWidgetItem(line, ListBox1);
        // The first match decides the colour: a line holding both words turns blue, not green.
        if (line.contains(QStringLiteral("名称"))) styleLine(item, Qt::blue);
        else if (line.contains(QStringLiteral("日期"))) styleLine(item, Qt::darkGreen);
    }
    btnOK = makeButton(this, "btnOK", "确定&O");
    btnCancel = makeButton(this, "btnCancel", "取消&C");
    auto* l = new QVBoxLayout(this);
    l->addWidget(ListBox1, 1);
    l->addLayout(buttonRow({btnOK, btnCancel}));
    // Preselecting the first row means OK without any movement returns the first line; an empty
    // list has no row to select and returns an empty one.
    if (ListBox1->count()) ListBox1->setCurrentRow(0);
    connect(btnOK, &QPushButton::clicked, this, &TcListBox_F::btnOKClick);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TcListBox_F::btnOKClick);
    // Activation brings Enter on a row to the same handler, since no button takes that key.
    connect(ListBox1, &QListWidget::itemActivated, this, &TcListBox_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TcListBox_F::btnCancelClick);
    resize(260, 320);
}

void TcListBox_F::btnOKClick() {
    CodeResult.SetRow({QStringLiteral("Line")}, {selectedLine(ListBox1)});
    accept();
}

void TcListBox_F::btnCancelClick() {
    // Overwrites the row in CodeResult, so the caller finds an empty Line and not the value of an
    // earlier choice.
    CodeResult.SetRow({QStringLiteral("Line")}, {});
    reject();
}

// ---------------------------------------------------------------- list with search

TcListEdit_F::TcListEdit_F(const QString& caption, const QStringList& items, const QString& currentText,
                           const QString& listFile, QWidget* parent)
    : QDialog(parent), listFile_(listFile) {
    setObjectName(QStringLiteral("cListEdit_F"));
    setWindowTitle(caption);
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    ListBox1 = new QListWidget(this);
    eSearch = new QLineEdit(this);
    eSearch->setObjectName(QStringLiteral("eSearch"));
    btnOK = makeButton(this, "btnOK", "确定&O");
    btnCancel = makeButton(this, "btnCancel", "取消 ESC");
    btnEdit = makeButton(this, "btnEdit", "编辑&E");
    pHint = new QLabel(QStringLiteral("第一次需要录入，以后自动记忆就可选择"), this);
    auto* l = new QVBoxLayout(this);
    l->addWidget(eSearch);
    l->addWidget(ListBox1, 1);
    l->addWidget(pHint);
    l->addLayout(buttonRow({btnEdit, btnOK, btnCancel}));
    setItems(items);
    connect(btnOK, &QPushButton::clicked, this, &TcListEdit_F::btnOKClick);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TcListEdit_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TcListEdit_F::btnCancelClick);
    connect(btnEdit, &QPushButton::clicked, this, &TcListEdit_F::btnEditClick);
    connect(eSearch, &QLineEdit::textChanged, this, &TcListEdit_F::eSearchChange);
    // Enter in the search box accepts the row that the search has selected, not the typed text
    // itself.
    connect(eSearch, &QLineEdit::returnPressed, this, &TcListEdit_F::btnOKClick);
    eSearch->installEventFilter(this);
    ListBox1->installEventFilter(this);
    // Must follow setItems and the textChanged connection: setting the text then runs
    // eSearchChange, which selects the row matching the field's present content. An empty text
    // changes nothing, so no search runs.
    eSearch->setText(currentText);
    resize(300, 380);
}

// Replaces the whole list, both at construction and after the list file was edited. The selection
// goes with the old rows, and the search is not repeated here.
void TcListEdit_F::setItems(const QStringList& items) {
    ListBox1->clear();
    static const QStringList red = {QStringLiteral("房屋用途"), QStringLiteral("产别")};
    for (const QString& line : items) {
        auto* item = new QListWidgetItem(line, ListBox1);
        // The tests run red, blue, green and the first hit wins. Some words match anywhere in the
        // line, others only as the whole line: 地址 alone turns blue, while 通讯地址 keeps the normal
        // colour.
        if (line.contains(QStringLiteral("音码")) || red.contains(line)) styleLine(item, Qt::red);
        else if (line.contains(QStringLiteral("门牌")) || line.contains(QStringLiteral("胡同")) || line == QStringLiteral("地址"))
            styleLine(item, Qt::blue);
        else if (line.contains(QStringLiteral("日期")) || line.contains(QStringLiteral("地区")) ||
                 line.contains(QStringLiteral("结构形式")) || line == QStringLiteral("租别"))
            styleLine(item, Qt::darkGreen);
    }
}

void TcListEdit_F::eSearchChange() {
    const QString t = eSearch->text();
    // Emptying the box leaves the last selected row as it is.
    if (t.isEmpty()) return;
    // The old hit is dropped before searching, so a text that matches nothing leaves no row
    // selected and OK then reports an empty Line.
    ListBox1->clearSelection();
    ListBox1->setCurrentItem(nullptr);
    QListWidgetItem* hit = nullptr;
    // Two passes, each stopping at its first hit: a whole-line match ignoring case beats a partial
    // match, which is case-sensitive. With the rows Nutmeg and nut, typing Nut selects nut,
    // although Nutmeg stands first and contains the text.
    for (int i = 0; i < ListBox1->count() && !hit; ++i)
        if (ListBox1->item(i)->text().compare(t, Qt::CaseInsensitive) == 0) hit = ListBox1->item(i);
    for (int i = 0; i < ListBox1->count() && !hit; ++i)
        if (ListBox1->item(i)->text().contains(t)) hit = ListBox1->item(i);
    if (hit) {
        ListBox1->setCurrentItem(hit);
        hit->setSelected(true);
    }
}

// Lets the search box and the list work as one control: movement keys pressed in the box drive the
// list, and characters typed on the list go to the box. Returning true consumes the key; returning
// false lets the watched widget handle it.
bool TcListEdit_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched == eSearch) {
        if (!IsListMoveKey(k->key())) return false;
        // The forwarded event passes through this filter again, now with the list as the watched
        // widget. Cursor keys carry no text, so they miss the branch below and reach the list's
        // own handling.
        if (ListBox1->count()) QApplication::sendEvent(ListBox1, event);
        return true;
    }
    // Enter and Esc are not printable and therefore pass on; a space is printable and goes to the
    // search box.
    if (watched == ListBox1 && !k->text().isEmpty() && k->text()[0].isPrint()) {
        eSearch->setFocus();
        // Inserting fires textChanged, so the search runs at once with the new character.
        eSearch->insert(k->text());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TcListEdit_F::btnOKClick() {
    CodeResult.SetRow({QStringLiteral("Line")}, {selectedLine(ListBox1)});
    accept();
}

void TcListEdit_F::btnCancelClick() {
    CodeResult.SetRow({QStringLiteral("Line")}, {});
    reject();
}

void TcListEdit_F::btnEditClick() {
    TMemoEdit_F memo(listFile_, this);
    memo.exec();
    // Without a successful save the rows on screen stay untouched. After one, the list is rebuilt
    // from the file with each line trimmed and blank lines dropped; if the file cannot be opened,
    // the old rows remain.
    if (!memo.Saved()) return;
    QFile f(listFile_);
    if (f.open(QIODevice::ReadOnly)) {
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        for (QString& l : lines) l = l.trimmed();
        lines.removeAll(QString());
        setItems(lines);
    }
}

TMemoEdit_F::TMemoEdit_F(const QString& fileName, QWidget* parent) : QDialog(parent), fileName_(fileName) {
    setObjectName(QStringLiteral("MemoEdit_F"));
    setWindowTitle(QStringLiteral("编辑..."));
    Memo1 = new QPlainTextEdit(this);
    btnOK = makeButton(this, "btnOK", "保存&O");
    btnCancel = makeButton(this, "btnCancel", "取消&X");
    auto* l = new QVBoxLayout(this);
    l->addWidget(Memo1, 1);
    l->addLayout(buttonRow({btnOK, btnCancel}));
    QFile f(fileName);
    // A file that cannot be opened leaves the editor empty, so the first choices can be typed in
    // here.
    if (f.open(QIODevice::ReadOnly)) Memo1->setPlainText(QString::fromUtf8(f.readAll()));
    connect(btnOK, &QPushButton::clicked, this, &TMemoEdit_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(320, 380);
}

void TMemoEdit_F::btnOKClick() {
    const FileWriteResult written = WriteWholeFile(fileName_, Memo1->toPlainText().toUtf8());
    // The dialog closes only after a successful write. On failure it stays open with the text
    // intact, so the operator can try again, and Saved() remains false if they cancel instead.
    saved_ = written.ok;
    if (!saved_) ShowError(QStringLiteral("文件保存失败：") + fileName_ + QStringLiteral("：") + FileWriteWords(written));
    else accept();
}

// ---------------------------------------------------------------- generic pick list

TPopGrid_F::TPopGrid_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PopGrid_F"));
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    lViewSum = new QLabel(QStringLiteral("点击右键可统计总计数"), this);
    btnOK = makeButton(this, "btnOK", "确定&O");
    btnCancel = makeButton(this, "btnCancel", "取消&C");
    StatusBar1 = MakeStatusBar(this, &StatusPanel0);
    pSum = new QWidget(this);
    eSum = MakeTotalsPanel(pSum);
    auto* top = new QHBoxLayout;
    top->addWidget(lViewSum);
    top->addStretch();
    top->addWidget(btnOK);
    top->addWidget(btnCancel);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(top);
    l->addWidget(StringGrid1, 1);
    l->addWidget(pSum);
    l->addWidget(StatusBar1);
    PopupMenu1 = new QMenu(this);
    NViewSum = PopupMenu1->addAction(QStringLiteral("显示总计数"));
    NViewSum->setObjectName(QStringLiteral("NViewSum"));
    Excel1 = PopupMenu1->addAction(QStringLiteral("导出为Excel文件"));
    Excel1->setObjectName(QStringLiteral("Excel1"));
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(p)); });
    connect(NViewSum, &QAction::triggered, this, &TPopGrid_F::NViewSumClick);
    connect(Excel1, &QAction::triggered, this, &TPopGrid_F::Excel1Click);
    connect(btnOK, &QPushButton::clicked, this, &TPopGrid_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds the whole window content from the query. False means the query did not open, and
// ShowPopGrid then never shows the dialog.
bool TPopGrid_F::Fill(const QString& sql, const QStringList& fieldNames, const QStringList& captions, int fieldCount) {
    lViewSum->hide();
    NViewSum->setVisible(false);
    // History mode is for looking only: with OK hidden, btnOKClick cannot be reached from it and
    // Result() stays false. The mode and its title must be read before ClearHistory below.
    if (CodeResult.crHistory) {
        btnOK->hide();
        btnCancel->setText(QStringLiteral("返回&C"));
        setWindowTitle(CodeResult.crHistoryTitle);
        NViewSum->setVisible(true);
        lViewSum->show();
    }
    // The smallest of the three counts bounds every index into the name and caption lists: a
    // fieldCount of 5 with 6 names and 4 captions shows 4 columns.
    const int n = std::min<int>({fieldCount, int(fieldNames.size()), int(captions.size())});
    CodeResult.SetRow(fieldNames.mid(0, n), {});
    CodeResult.ClearHistory();
    QSqlQuery q(MainDatabase());
    // Has to be set before the query runs. Forward-only reading is enough because the rows are
    // copied once, in order, into a list.
    q.setForwardOnly(true);
    if (!OpenSql(q, WithWhere(sql))) return false;

    // Column 0 holds the row number, so field i sits in column i + 1 throughout this class.
    StringGrid1->setColumnCount(n + 1);
    StringGrid1->setHorizontalHeaderLabels(QStringList{QString()} + captions.mid(0, n));
    StringGrid1->setColumnWidth(0, 40);
    int total = 40;
    QList<int> fieldIndex;
    for (int i = 0; i < n; ++i) {
        const QString& c = captions[i];
        const int l = GbkLength(c);
        int w;
        // The order of the tests matters, as the goods title and name captions get their extra
        // room whatever the number of columns. For other captions with l = 8, the width is 128
        // with 5 columns, 96 with 7 and 88 with 9.
        if (c == SysPara.GoodsTitle && !c.isEmpty()) w = l * 12 + 100;
        else if (c.contains(QStringLiteral("名称"))) w = l * 12 + 40;
        else if (fieldNames[i] == QLatin1String("MaterialUnit_Name")) w = 30;
        else if (n >= 9) w = l * 10 + 8;
        else if (n >= 7) w = l * 11 + 8;
        else w = l * 11 + 40;
        const QString f = fieldNames[i];
        // Settings or the current operator's flags decide whether these columns show. They are
        // hidden rather than left out, so the i + 1 numbering still holds, and their width is not
        // added to the total.
        const bool hidden = (f == QLatin1String("Color_Name") && SysPara.IsHideColor.on()) ||
                            (f == QLatin1String("Bar_No") && !SysPara.ScanBar.on()) ||
                            (f == QLatin1String("Cost_Price") && !CurOperator.P1) ||
                            (f == QLatin1String("Retail_Price") && !CurOperator.P2) ||
                            (f == QLatin1String("Job_Price") && !CurOperator.P3);
        StringGrid1->setColumnWidth(i + 1, w);
        StringGrid1->setColumnHidden(i + 1, hidden);
        if (!hidden) total += w;
        // A field that the select does not return gets index -1, and its cells are filled as
        // blanks below.
        fieldIndex << q.record().indexOf(f);
    }
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < n; ++i) {
            const QVariant v = fieldIndex[i] >= 0 ? q.value(fieldIndex[i]) : QVariant();
            const int t = v.metaType().id();
            // Only double and float values get number formatting, as an amount or a quantity
            // according to the caption; integers and text are shown as they come, trimmed.
            if (t == QMetaType::Double || t == QMetaType::Float)
                row << (IsMoneyCaption(captions[i]) ? FormatAmt(v) : FormatQty(v));
            else if (t == QMetaType::QDate)
                row << v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            else
                row << v.toString().trimmed();
        }
        rows << row;
    }
    // The rows were collected first because the table needs its row count before the cells are
    // set, and a forward-only query need not know it in advance.
    records_ = int(rows.size());
    StringGrid1->setRowCount(records_);
    for (int r = 0; r < records_; ++r) {
        auto* number = new QTableWidgetItem(QString::number(r + 1));
        number->setTextAlignment(Qt::AlignCenter);
        StringGrid1->setItem(r, 0, number);
        for (int i = 0; i < n; ++i) {
            auto* item = new QTableWidgetItem(rows[r][i]);
            const QString& c = captions[i];
            const bool right = c.contains(QStringLiteral("数量")) || c.contains(QStringLiteral("额")) || c.contains(QStringLiteral("款"));
            item->setTextAlignment(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
            // These are table column numbers: the fourth field (i = 3) is blue and the sixth (i =
            // 5) dark green, whatever they contain.
            if (i + 1 == 4) item->setForeground(Qt::blue);
            if (i + 1 == 6) item->setForeground(Qt::darkGreen);
            StringGrid1->setItem(r, i + 1, item);
        }
    }
    StatusPanel0->setText(QStringLiteral("记录数：") + QString::number(records_));
    // This is a literal match on the SQL text, so other spacing or letter case in a caller's
    // select turns the automatic totals off. It must come after the cells are filled, because
    // NViewSumClick adds up the cells.
    if (sql.contains(QLatin1String("sum(Remain_Num) as Remain_Num")) || sql.contains(QLatin1String("sum(Hold_Num-OutH_Num)"))) {
        NViewSumClick();
        lViewSum->hide();
    }
    const int screenW = screen() ? screen()->availableGeometry().width() : 1920;
    // Never narrower than 480, and kept within the screen: on a width of 1920, a total of 300
    // gives 480, 700 gives 750 and 2000 gives 1910.
    resize(std::max(480, total + 50 > screenW ? screenW - 10 : total + 50), 360);
    return true;
}

void TPopGrid_F::btnOKClick() {
    // OK does nothing on an empty list and the dialog stays open, so a true result implies at
    // least one row.
    if (records_ < 1) return;
    result_ = true;
    accept();
}

void TPopGrid_F::NViewSumClick() {
    QStringList captions;
    for (int c = 1; c < StringGrid1->columnCount(); ++c) captions << StringGrid1->horizontalHeaderItem(c)->text();
    // ColumnTotalsText asks by caption index, which starts after the row number, hence item(r, i +
    // 1). The sum is taken from the displayed cell text, so it follows the formatted values and
    // not the raw query results.
    const QString text = ColumnTotalsText(captions, [this](int i) {
        double sum = 0;
        for (int r = 0; r < StringGrid1->rowCount(); ++r)
            if (const QTableWidgetItem* item = StringGrid1->item(r, i + 1)) sum += StrToFloatSafe(item->text());
        return sum;
    });
    eSum->setText(' ' + text);
    pSum->show();
}

void TPopGrid_F::Excel1Click() {
    const QString caption = windowTitle();
    // The footer joins the record count with the totals line, so totals appear in the export once
    // they have been worked out in eSum.
    ExportStringGridReport(StringGrid1,
                           caption + QStringLiteral("列表") + '(' + MVars->LogDateText + ')',
                           caption + QStringLiteral("列表"), QString(), QString(),
                           StatusPanel0->text() + ' ' + eSum->text());
}

bool ShowPopGrid(const QString& sql, const QStringList& fieldNames, const QStringList& captions, int fieldCount,
                 int, const QString&) {
    if (fieldCount > TCodeResult::kFieldCount)
        ShowInfo(QStringLiteral("PopCode字段个数超过了crFields的上界，请修改crFields上界值！"));
    TPopGrid_F form(QApplication::activeWindow());
    bool result = false;
    // The result is copied while the form still exists, and crSource is cleared on both paths, so
    // it does not carry over to the next list.
    if (form.Fill(sql, fieldNames, captions, fieldCount)) {
        form.exec();
        result = form.Result();
    }
    CodeResult.crSource.clear();
    return result;
}

// ---------------------------------------------------------------- date

TPopDate_F::TPopDate_F(const QString& caption, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PopDate_F"));
    setWindowTitle(caption);
    eSelect_Date = new QDateEdit(QDate::currentDate(), this);
    eSelect_Date->setObjectName(QStringLiteral("eSelect_Date"));
    eSelect_Date->setCalendarPopup(true);
    eSelect_Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    btnOK = makeButton(this, "btnOK", "确定&O");
    btnCancel = makeButton(this, "btnCancel", "取消&C");
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("请选择日期..."), this));
    l->addWidget(eSelect_Date);
    l->addLayout(buttonRow({btnOK, btnCancel}));
    auto ok = [this] {
        result_ = true;
        accept();
    };
    connect(btnOK, &QPushButton::clicked, this, ok);
    // Esc and the window frame do not come through here, but the flag starts as false, so they
    // count as a cancel too.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        result_ = false;
        reject();
    });
    // makeButton switched auto-default off, so this is what lets Enter confirm the date.
    btnOK->setDefault(true);
}
