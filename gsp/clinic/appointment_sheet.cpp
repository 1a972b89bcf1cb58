// The appointment sheet window: a doctor's ISO week of appointment lines.
#include "gsp/clinic/appointment_sheet.h"

#include "common/excel_export.h"
#include "common/message_boxes.h"
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "gsp/clinic/appointment_book.h"
#include "common/button_edit.h"
#include "common/entry_grid.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/unsaved_close.h"
#include "common/window_registry.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "platform/dialog_host.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
// Shows one doctor's week of appointments in a grid, lets the operator edit it and saves it whole.
// A change of year, week or doctor runs ShowWeek, which checks the week, deals with unsaved lines,
// and then has loadSheet fill the grid. An enabled btnOK is the mark of unsaved lines that
// ShowWeek, cancelling and closing go by; entering the grid sets it and a load or save clears it.
// shown_ holds the week and doctor the lines belong to, which can differ from the header fields
// while a change is being decided.
constexpr int kLines = 15;
// Counted in GBK, where a Chinese character takes two bytes, so 200 bytes are the 100 characters
// named in the warning of Validate.
constexpr int kCellBytes = 200;
const char* const kDays[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};

// The operator's grid colour (a BGR number) shaded by bands of five lines; Wednesday blue,
// Sunday green; a blank in a cell starts a new line.
class SheetCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class is not called, so the background, the selection and the text are all drawn
    // here.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int line = index.row() + 1, day = index.column() + 1;
        const int shade = line <= 5 ? -10 : line <= 10 ? 0 : 10;
        // The shade is added to the whole number and so lands in its lowest byte, the red one:
        // 0xC0C0C0 becomes 0xC0C0B6 in the first five lines.
        const unsigned bgr = unsigned(int(CurOperator.GridColor) + shade);
        painter->fillRect(option.rect, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
        if (option.state & QStyle::State_Selected) painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(day == 3 ? Qt::blue : day == 7 ? Qt::darkGreen : Qt::black);
        // The pieces start 2, 18 and 34 pixels below the cell's top, so three of them fit the 52
        // pixel rows set in the constructor.
        const QStringList pieces = index.data().toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 0; i < pieces.size(); ++i)
            painter->drawText(option.rect.adjusted(2, 2 + 16 * i, 0, 0), Qt::AlignLeft | Qt::AlignTop, pieces[i]);
    }
};
}  // namespace

TPreBook_F::TPreBook_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PreBook_F"));
    setWindowTitle(QStringLiteral("门诊预约单"));
    eYear = new QSpinBox(this);
    eYear->setRange(2000, 2200);
    eWeek = new QSpinBox(this);
    // The range is wider than a year has weeks; ShowWeek turns down a week the chosen year lacks,
    // such as 53 in 2025.
    eWeek->setRange(1, 55);
    eBegin_Date = new QDateEdit(this);
    eEnd_Date = new QDateEdit(this);
    for (QDateEdit* d : {eBegin_Date, eEnd_Date}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setEnabled(false);
    }
    ePre_Doctor = new TComboSMEdit(this);
    ePre_Doctor->setObjectName(QStringLiteral("ePre_Doctor"));
    ePre_Doctor->setMaxLength(20);
    ePre_Doctor->setMinimumWidth(120);
    btnInsert = new QPushButton(QStringLiteral("插入一行(&I)"), this);
    btnDelete = new QPushButton(QStringLiteral("删除一行(&R)"), this);
    btnOK = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnExit = new QPushButton(QStringLiteral("返回(&X)"), this);
    btnExcel = new QPushButton(QStringLiteral("存成Excel(&E)"), this);
    pOprHint = new QLabel(this);
    lSelID = new QLabel(QStringLiteral("提示：预约内容中输入空格可多行显示"), this);
    eRemark = new QPlainTextEdit(this);
    eRemark->setObjectName(QStringLiteral("eRemark"));
    eRemark->setFixedHeight(44);
    StringGrid1 = new TStringGrid(8, kLines + 1, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setToolTip(QStringLiteral("提示：输入空格可多行显示"));
    StringGrid1->setItemDelegate(new SheetCellDelegate(StringGrid1));
    StringGrid1->verticalHeader()->setDefaultSectionSize(52);
    // Row 0 holds the day titles and column 0 the line numbers, so neither can be entered.
    entry_ = new TEntryGrid(StringGrid1, [](int col, int row) { return col > 0 && row > 0; });
    StringGrid1->installEventFilter(this);

    auto* head = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{eYear, new QLabel(QStringLiteral("年 第"), this), eWeek,
                                                     new QLabel(QStringLiteral("周  日期 从"), this), eBegin_Date,
                                                     new QLabel(QStringLiteral("至"), this), eEnd_Date,
                                                     new QLabel(QStringLiteral("医生"), this), ePre_Doctor, btnInsert, btnDelete})
        head->addWidget(w);
    head->addStretch();
    auto* remark = new QHBoxLayout;
    remark->addWidget(new QLabel(QStringLiteral("备注"), this));
    remark->addWidget(eRemark, 1);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {btnOK, btnCancel, btnExit, btnExcel}) bar->addWidget(b);
    bar->addWidget(pOprHint);
    bar->addStretch();
    bar->addWidget(lSelID);
    auto* main = new QVBoxLayout(this);
    main->addLayout(bar);
    main->addLayout(head);
    main->addWidget(StringGrid1, 1);
    main->addLayout(remark);
    resize(1000, 700);

    // The week of the business day, the doctor last used.
    loading_ = true;
    const QDate today = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    int isoYear = 0;
    // The year must come from weekNumber too, because it can differ from the calendar year around
    // New Year: 1 January 2027 lies in week 53 of 2026.
    const int week = today.weekNumber(&isoYear);
    setHeader({isoYear, week, ReadLineFile(QStringLiteral("Pre_Doctor.emd")).trimmed()});
    loading_ = false;
    clearGrid(kLines + 1);
    // Qt creates buttons enabled, and an enabled btnOK would count as unsaved lines. loadSheet
    // does not reach its own reset when no doctor is remembered, so it is done here.
    setEditState(true);
    ShowWeek();

    // The signals are connected only after the header is filled and the first week shown, so
    // building the window does not load a sheet several times.
    connect(eYear, &QSpinBox::valueChanged, this, [this] { ShowWeek(); });
    connect(eWeek, &QSpinBox::valueChanged, this, [this] { ShowWeek(); });
    connect(ePre_Doctor, &QLineEdit::textChanged, this, [this] { ShowWeek(); });
    connect(ePre_Doctor, &TComboSMEdit::ButtonClick, this, [this] {
        SaveInputHistory(ePre_Doctor);
        PickInputHistory(ePre_Doctor);
    });
    btnInsert->setMenu(entry_->insertMenu(this, [this] { return btnInsert->isVisible() && btnInsert->isEnabled(); }));
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        if (btnDelete->isEnabled()) entry_->askDeleteRow();
    });
    connect(btnOK, &QPushButton::clicked, this, &TPreBook_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TPreBook_F::btnCancelClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(btnExcel, &QPushButton::clicked, this, &TPreBook_F::btnExcelClick);
}

// Raises loading_ so that the three setters do not each start ShowWeek with a half-changed header.
// The former value is put back rather than false, because the constructor calls this with the flag
// already up.
void TPreBook_F::setHeader(const Shown& s) {
    const bool wasLoading = loading_;
    loading_ = true;
    eYear->setValue(s.year);
    eWeek->setValue(s.week);
    ePre_Doctor->setText(s.doctor);
    loading_ = wasLoading;
}

TPreBook_F::Shown TPreBook_F::header() const { return {eYear->value(), eWeek->value(), ePre_Doctor->text().trimmed()}; }

void TPreBook_F::setDayTitles(const QDate& monday) {
    StringGrid1->SetCells(0, 0, QString());
    for (int d = 0; d < 7; ++d)
        StringGrid1->SetCells(d + 1, 0, QString::fromUtf8(kDays[d]) + QLatin1Char('(') + monday.addDays(d).toString(QStringLiteral("dd")) +
                                            QStringLiteral("号)"));
}

// The count includes the title row, so kLines + 1 gives 15 empty numbered lines. Row 0 is left
// alone.
void TPreBook_F::clearGrid(int rows) {
    StringGrid1->SetRowCount(rows);
    for (int r = 1; r < rows; ++r) {
        StringGrid1->SetCells(0, r, QString::number(r));
        for (int c = 1; c <= 7; ++c) StringGrid1->SetCells(c, r, QString());
    }
}

// Nothing on screen changes until the week is known to exist and unsaved lines are settled; a
// return before that leaves shown_, the dates and the lines matching each other.
void TPreBook_F::ShowWeek() {
    if (loading_) return;
    const Shown asked = header();
    const QDate monday = IsoWeekMonday(asked.year, asked.week);
    if (!monday.isValid()) {
        ShowWarning(QStringLiteral("年或周超出有效范围！"));
        // The year and week go back to the week the dates and the lines still show.
        if (shown_.year > 0) setHeader(shown_);
        return;
    }
    // Lines not saved are not dropped without a word: saved first, or kept by going back.
    if (btnOK->isEnabled() && shown_.year > 0) {
        // The wanted header is kept aside because the fields go back to the shown sheet while it
        // is being saved.
        const Shown wanted = asked;
        switch (AskYesNoCancel(QStringLiteral("数据尚未保存，要保存吗？"))) {
        case IDYES:
            // Validate reads the doctor from its field and save puts that field into the input
            // history, so both need the old doctor back first.
            setHeader(shown_);
            // Validate returns true for a problem. When it finds one, or the save fails, the old
            // sheet stays on screen with its header and its edits.
            if (Validate() || !save()) return;
            setHeader(wanted);
            break;
        case IDNO: break;
        default: setHeader(shown_); return;
        }
    }
    monday_ = monday;
    eBegin_Date->setDate(monday);
    eEnd_Date->setDate(monday.addDays(6));
    setDayTitles(monday);
    // Has to be set before loadSheet, which takes the year, week and doctor from it.
    shown_ = asked;
    loadSheet();
}

void TPreBook_F::loadSheet() {
    // Without a doctor there is no key to look up, and the lines on screen are left as they are.
    if (shown_.doctor.isEmpty()) return;
    AppointmentSheet s;
    try {
        s = LoadAppointmentSheet(shown_.year, shown_.week, shown_.doctor);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        // A failed read returns before clearGrid, so the lines on screen are not wiped.
        return;
    }
    // A stored sheet brings its own number of lines, so one of 20 lines gives 21 rows with the
    // titles; without a stored one, 15 empty lines are offered.
    clearGrid(s.lines.isEmpty() ? kLines + 1 : int(s.lines.size()) + 1);
    for (int r = 0; r < s.lines.size(); ++r)
        for (int d = 0; d < 7; ++d) StringGrid1->SetCells(d + 1, r + 1, s.lines[r][d]);
    eRemark->setPlainText(s.remark);
    setEditState(true);
}

// Idle means nothing to save. btnOK doubles as the mark of unsaved lines, so its state must follow
// the edits and not be changed for looks alone.
void TPreBook_F::setEditState(bool idle) {
    btnOK->setEnabled(!idle);
    btnInsert->setEnabled(!idle);
    btnDelete->setEnabled(!idle);
}

// Stops at the first problem and puts the cursor there, so the operator mends one thing at a time.
bool TPreBook_F::Validate() {
    if (ePre_Doctor->text().trimmed().isEmpty()) {
        ePre_Doctor->setFocus();
        ShowInfo(QStringLiteral("医生不能为空！"));
        return true;
    }
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        for (int c = 1; c <= 7; ++c)
            if (GbkLength(StringGrid1->Cells(c, r)) > kCellBytes) {
                entry_->focusCell(c, r);
                ShowWarning(QStringLiteral("超长，最长100个汉字！"));
                return true;
            }
    return false;
}

bool TPreBook_F::save() {
    // The key comes from shown_, not from the header fields, so the lines go back to the week and
    // doctor they were shown for. Blank rows are saved as well, which keeps the spacing of the
    // sheet.
    AppointmentSheet s{shown_.year, shown_.week, shown_.doctor, eRemark->toPlainText(), {}};
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        std::array<QString, 7> line;
        for (int d = 0; d < 7; ++d) line[d] = StringGrid1->Cells(d + 1, r);
        s.lines << line;
    }
    try {
        SaveAppointmentSheet(s);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        // btnOK stays enabled, so the lines still count as unsaved and the save can be tried
        // again.
        return false;
    }
    SaveInputHistory(ePre_Doctor);
    // Marks the lines as saved; the next key pressed in the grid turns it on again through
    // eventFilter.
    btnOK->setEnabled(false);
    return true;
}

void TPreBook_F::btnOKClick() {
    // F5 and closing come here too, so the button's state is tested and not just relied on to
    // block clicks.
    if (!btnOK->isEnabled() || Validate()) return;
    save();
}

void TPreBook_F::btnCancelClick() {
    if (btnOK->isEnabled() && KeepChanges(ActionCode)) return;
    // Only the screen is emptied; the stored sheet is untouched until a save.
    clearGrid(kLines + 1);
    setEditState(true);
    pOprHint->clear();
    ActionCode = '0';
}

// QDialog calls this on Escape. Overriding it keeps the window open, and closing goes through
// closeEvent instead.
void TPreBook_F::reject() { btnCancelClick(); }

void TPreBook_F::btnExcelClick() {
    // Title and dates come from shown_ and monday_, so they name the week the exported lines
    // belong to.
    const QString year = QString::number(shown_.year), week = QString::number(shown_.week);
    ExportStringGridReport(StringGrid1, QStringLiteral("预约单[") + shown_.doctor + year + QLatin1Char('-') + week + QLatin1Char(']'),
                           QStringLiteral("预约单"),
                           year + QStringLiteral("年 第 ") + week + QStringLiteral("周 日期 从") + monday_.toString(QStringLiteral("yyyy-MM-dd")) +
                                      QStringLiteral("至") + monday_.addDays(6).toString(QStringLiteral("yyyy-MM-dd")),
                           QStringLiteral("医生：") + shown_.doctor, QString());
}

void TPreBook_F::gotoNextRow() {
    const int r = StringGrid1->Row();
    // On the last line a new one is added: at row 15 of 16 the count becomes 17 and the cursor
    // goes to row 16.
    if (r + 1 >= StringGrid1->RowCount()) StringGrid1->SetRowCount(r + 2);
    for (int i = 1; i < StringGrid1->RowCount(); ++i) StringGrid1->SetCells(0, i, QString::number(i));
    entry_->focusCell(1, r + 1);
}

bool TPreBook_F::eventFilter(QObject* watched, QEvent* event) {
    if (watched != StringGrid1) return QDialog::eventFilter(watched, event);
    // Entering the grid, or typing in it, starts the editing.
    if (event->type() == QEvent::FocusIn || (event->type() == QEvent::KeyPress && !btnOK->isEnabled())) setEditState(false);
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    // F5 is tested ahead of the row and typing keys, so it saves from whichever cell is current.
    if (e->key() == Qt::Key_F5) {
        btnOKClick();
        return true;
    }
    if (entry_->rowKey(e, btnInsert->isEnabled(), [this] { btnDelete->click(); })) return true;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // After Sunday, or with no cell to step to, the cursor goes to Monday of the next line.
        if (StringGrid1->Col() == 7 || !entry_->stepRight()) gotoNextRow();
        return true;
    }
    // The callback refuses no text; a cell's length is checked only by Validate when saving.
    return entry_->typeKey(e, false, [](const QString&) { return false; });
}

void TPreBook_F::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open when the question about unsaved lines does not end
    // in closing.
    if (btnOK->isEnabled() && btnOK->isVisible() && !ClosesWithoutSaving([this] { btnOKClick(); })) return event->ignore();
    SaveInputHistory(ePre_Doctor);
    event->accept();
    // Closed, not cancelled: reject() is 取消 here.
    QDialog::done(QDialog::Rejected);
}

namespace {
// The initialiser runs the registration as the program starts, which lets the window be created by
// its name.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TPreBook_F"), [](const WindowRole&) -> QWidget* { return new TPreBook_F; });
    return true;
}();
}  // namespace
