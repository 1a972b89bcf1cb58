// The goods flow window: a month's lines from a goods group, typed in their flow columns only,
// saved over the unit's month in one transaction.
#include "gsp/goods_flow.h"

#include "common/entry_grid.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/unsaved_close.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "gsp/goods_flow_rows.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Holds one month of goods lines in a grid whose row 0 has the titles and row r the line r - 1.
// btnAddClick fills it from a goods group, OpenMonth from a saved month; btnOKClick collects the
// counted rows and gives them to SaveFlowMonth. ActionCode is 'A' for a new month, 'E' for a
// reopened one being modified and '0' when idle or browsing. Keys reach the grid through
// eventFilter and entry_, and CalcTotals follows each key taken there. toIdle blanks the window
// and must have ActionCode's last use behind it.
bool series5() { return SysPara.SeriesNo == QLatin1String("5"); }

QString caption(int col) {
    const QString g = SysPara.GoodsTitle;
    switch (col) {
    case TMateFlow_F::cClientID: return QStringLiteral("客户编号");
    case TMateFlow_F::cClientName: return QStringLiteral("客户名称");
    case TMateFlow_F::cID: return g + QStringLiteral("编号");
    case TMateFlow_F::cName: return QStringLiteral("  ") + g + QStringLiteral("名称  ");
    case TMateFlow_F::cUnit: return QStringLiteral("单位");
    case TMateFlow_F::cPattern: return QStringLiteral("  规格  ");
    case TMateFlow_F::cDest: return series5() ? QStringLiteral("  医 院  ") : QStringLiteral("  目的地  ");
    case TMateFlow_F::cDays: return QStringLiteral("         日期(数量)         ");
    case TMateFlow_F::cNum: return QStringLiteral("   数量   ");
    case TMateFlow_F::cFee: return series5() ? QStringLiteral(" 临床费 ") : QStringLiteral("  费用  ");
    case TMateFlow_F::cAmt: return QStringLiteral("  金额  ");
    case TMateFlow_F::cDuty: return QStringLiteral("负责人");
    case TMateFlow_F::cStatus: return QStringLiteral("状态");
    case TMateFlow_F::cRemark: return QStringLiteral("备注");
    }
    return QString();
}

// The columns the operator types in.
bool typedColumn(int col) {
    // The fee comes with the line, the amount is computed by CalcTotals and the status is read
    // from saved rows, so none of them is typed. Both the cell test given to entry_ and the key
    // check in eventFilter rely on this list.
    return col == TMateFlow_F::cDest || col == TMateFlow_F::cDays || col == TMateFlow_F::cNum || col == TMateFlow_F::cDuty ||
           col == TMateFlow_F::cRemark;
}

// The month shown with two digits ("03"), as the business date names it.
class MonthSpin : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Only the display is padded: for "03" value() is still 3, which is what Month() uses.
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

// A quantity as typed: a number within the limit, or empty.
bool quantityFits(const QString& text) {
    // Turns the exception into an answer, so that CalcTotals can stop silently while Validate
    // shows a message of its own.
    try {
        CheckNumLimit(text);
        return true;
    } catch (const InputError&) {
        return false;
    }
}
}  // namespace

TMateFlow_F::TMateFlow_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MateFlow_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("商品流向") : MVars->FormCaption);
    const QDate today = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    eYear = new QSpinBox(this);
    eYear->setRange(1990, 2200);
    eYear->setValue(today.year());
    eMonth = new MonthSpin(this);
    eMonth->setRange(1, 12);
    eMonth->setValue(today.month());
    eNumSum = new QLineEdit(this);
    eSum_Amt = new QLineEdit(this);
    for (QLineEdit* e : {eNumSum, eSum_Amt}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    lSelID = new QLabel(this);
    pOprHint = new QLabel(this);
    pOprHint->setFrameShape(QFrame::Panel);
    pOprHint->setFrameShadow(QFrame::Sunken);
    pOprHint->setMinimumWidth(100);
    const auto button = [this](const char* text) { return new QPushButton(QString::fromUtf8(text), this); };
    btnAdd = button("新建(&A)");
    btnCancel = button("取消(&C)");
    btnExit = button("返回(&X)");
    btnOK = button("保存(&S)");
    btnQry = button("查询/修改(&F)");
    btnStatus = button("更新状态(&U)");
    btnLoc = button("定位行(&G)");
    btnHelp = button("帮助(&H)");

    // kCols is 15: column 0 for the line number and columns 1 to 14 for the data. The 16 rows are
    // the titles and 15 lines.
    StringGrid1 = new TStringGrid(kCols, 16, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    for (int c = 1; c < kCols; ++c) StringGrid1->SetCells(c, 0, caption(c));
    for (int r = 1; r < StringGrid1->RowCount(); ++r) StringGrid1->SetCells(0, r, QString::number(r));
    entry_ = new TEntryGrid(StringGrid1, [this](int col, int row) { return !browsing() && row >= 1 && typedColumn(col); });
    FitGridColumnsTo(StringGrid1, 1000);
    // Hidden but still filled: counted, btnOKClick and btnLocClick read the client and goods codes
    // from these cells.
    for (int c : {int(cClientID), int(cID)}) entry_->hideColumn(c);
    SetColumnLooks(StringGrid1, [](int col) -> std::optional<ColumnLook> {
        // Relies on the order of Col: quantity, fee and amount are neighbours (9 to 11) and are
        // aligned right. A column inserted between them would be aligned right too.
        const Qt::Alignment align = col >= cNum && col <= cAmt ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        if (col == cDays || col == cNum || col == cRemark) return ColumnLook{align, Qt::black};
        return ColumnLook{align, col == cStatus ? QColor(Qt::red) : QColor(0, 0, 128)};
    });
    // The filter sees keys before these widgets do, which lets Enter walk from year to month to
    // grid and F5 save from any of the three.
    StringGrid1->installEventFilter(this);
    eYear->installEventFilter(this);
    eMonth->installEventFilter(this);

    auto* actions = new QHBoxLayout;
    actions->addWidget(pOprHint);
    for (QPushButton* b : {btnAdd, btnOK, btnCancel, btnQry, btnStatus, btnLoc, btnHelp, btnExit}) actions->addWidget(b);
    actions->addStretch();
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("年度"), this));
    head->addWidget(eYear);
    head->addWidget(new QLabel(QStringLiteral("月份"), this));
    head->addWidget(eMonth);
    head->addStretch();
    auto* foot = new QHBoxLayout;
    foot->addWidget(lSelID, 2);
    foot->addWidget(new QLabel(QStringLiteral("总数量"), this));
    foot->addWidget(eNumSum, 1);
    foot->addWidget(new QLabel(QStringLiteral("金额合计"), this));
    foot->addWidget(eSum_Amt, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(actions);
    main->addLayout(head);
    main->addWidget(StringGrid1, 1);
    main->addLayout(foot);
    resize(1000, 640);

    connect(btnAdd, &QPushButton::clicked, this, &TMateFlow_F::btnAddClick);
    connect(btnOK, &QPushButton::clicked, this, &TMateFlow_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TMateFlow_F::btnCancelClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(btnStatus, &QPushButton::clicked, this, &TMateFlow_F::btnStatusClick);
    connect(btnLoc, &QPushButton::clicked, this, &TMateFlow_F::btnLocClick);
    connect(btnQry, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenMateFlowQry"), this); });
    connect(btnHelp, &QPushButton::clicked, this, [] {
        ShowHelp(QStringLiteral("录入新数据时，请先点击 新建 按钮！\r\nF5：              保存\r\n\r\n"));
    });
    toIdle();
}

// A month is passed around as its first day: year 2024 and month 3 give 2024-03-01.
QDate TMateFlow_F::Month() const { return QDate(eYear->value(), eMonth->value(), 1); }

// ---------------------------------------------------------------- states

void TMateFlow_F::setEditState(bool idle) {
    btnAdd->setEnabled(idle);
    btnOK->setEnabled(!idle);
    btnLoc->setEnabled(!idle);
    if (idle) lSelID->clear();
    else lSelID->setText(QStringLiteral("双击光标所在行选择") + SysPara.GoodsTitle);
}

void TMateFlow_F::toIdle() {
    // Back to a title row and 15 blank lines, however many lines the last month had.
    StringGrid1->SetRowCount(2);
    StringGrid1->SetRowCount(16);
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        for (int c = 1; c < kCols; ++c) StringGrid1->SetCells(c, r, QString());
        StringGrid1->SetCells(0, r, QString::number(r));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{eYear, eMonth, StringGrid1}) w->setEnabled(false);
    eNumSum->clear();
    eSum_Amt->clear();
    ActionCode = '0';
    pOprHint->clear();
    setEditState(true);
}

// ---------------------------------------------------------------- lines

void TMateFlow_F::showLines(const QList<FlowLine>& lines, bool saved) {
    // Row 0 holds the titles and at least one line row is kept: no lines give 2 rows, 5 lines give
    // 6.
    StringGrid1->SetRowCount(std::max(2, int(lines.size()) + 1));
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        // Needed for an empty list, where row 1 exists but no line below overwrites it.
        for (int c = 1; c < kCols; ++c) StringGrid1->SetCells(c, r, QString());
        StringGrid1->SetCells(0, r, QString::number(r));
    }
    for (int i = 0; i < lines.size(); ++i) {
        const FlowLine& l = lines[i];
        // The position in this array is the column number, so its order must match Col and a new
        // column needs its entry here. A saved quantity of 10 at a fee of 2.5 shows the amount 25;
        // for group lines CalcTotals works the amount out later.
        const QString cells[kCols] = {QString::number(i + 1), l.client, l.clientName, l.goods, l.goodsName, l.unitName, l.pattern,
                                      l.dest, l.numOfDate, saved ? FormatQty(l.num) : QString(), FormatAmt(l.fee),
                                      saved ? FormatAmt(l.num * l.fee) : QString(), l.duty, l.status, l.remark};
        for (int c = 1; c < kCols; ++c) StringGrid1->SetCells(c, i + 1, cells[c]);
    }
}

// A row is a line only when it has both a goods code and a goods name. Validate and btnOKClick
// share this test, so the rows checked are exactly the rows saved.
bool TMateFlow_F::counted(int row) const {
    return !StringGrid1->Cells(cID, row).trimmed().isEmpty() && !StringGrid1->Cells(cName, row).trimmed().isEmpty();
}

bool TMateFlow_F::CalcTotals() {
    btnLoc->setEnabled(btnOK->isEnabled() || browsing());
    double num = 0, amount = 0;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (StringGrid1->Cells(cName, r).trimmed().isEmpty()) continue;
        const QString qty = StringGrid1->Cells(cNum, r);
        // Stops before the sums are written. Rows above have their new amounts by then, while both
        // totals keep their previous text.
        if (!quantityFits(qty)) return false;
        const double line = StrToFloatSafe(qty) * StrToFloatSafe(StringGrid1->Cells(cFee, r));
        StringGrid1->SetCells(cAmt, r, FormatAmt(line));
        num += StrToFloatSafe(qty);
        // Adds the computed value, not the formatted cell, so any rounding in FormatAmt stays out
        // of the sum. Quantities 12 and 4 at fees 1.5 and 2 give 18 + 8 = 26.
        amount += line;
    }
    eSum_Amt->setText(FormatAmtSep(amount));
    eNumSum->setText(FormatQty(num));
    return true;
}

// ---------------------------------------------------------------- actions

void TMateFlow_F::btnAddClick() {
    // The picker answers through the shared CodeResult. Clearing it first makes a pick without a
    // result read as empty instead of as an earlier choice.
    CodeResult.ClearRow();
    PickMateGroup(QString(), QString());
    const QString group = CodeResult.Field(QStringLiteral("MateGroup_Name")).trimmed();
    if (group.isEmpty()) return;
    QList<FlowLine> lines;
    try {
        // Read before any state changes, so a failed query leaves the window idle as it was.
        lines = FlowLinesOfGroup(group);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    pOprHint->setText(QStringLiteral("新建"));
    ActionCode = 'A';
    for (QWidget* w : std::initializer_list<QWidget*>{eYear, eMonth, StringGrid1}) w->setEnabled(true);
    // Comes before CalcTotals, which sets btnLoc from whether btnOK is enabled, and before the
    // line count below, because it writes its own text into lSelID.
    setEditState(false);
    showLines(lines, false);
    CalcTotals();
    lSelID->setText(QStringLiteral("共计：") + QString::number(lines.size()) + QStringLiteral(" 行"));
    entry_->focusCell(cDays, 1);
}

// Stops at the first bad cell, puts the cursor on it and says why, so the operator corrects one
// fault at a time. Rows that are not counted are skipped because they are not saved either.
bool TMateFlow_F::Validate() {
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (!counted(r)) continue;
        if (!quantityFits(StringGrid1->Cells(cNum, r))) {
            entry_->focusCell(cNum, r);
            ShowWarning(QStringLiteral("数量录入错误！"));
            return true;
        }
        // The limit is on the GBK length, not on the number of characters: a Chinese character
        // takes two bytes there, so 50 of them just fit and 51 are refused.
        if (GbkLength(StringGrid1->Cells(cDays, r)) > 100) {
            entry_->focusCell(cDays, r);
            // The title is padded with spaces in the grid; trimmed, the message reads
            // 日期(数量)超长，最长100位！
            ShowWarning(StringGrid1->Cells(cDays, 0).trimmed() + QStringLiteral("超长，最长100位！"));
            return true;
        }
        if (GbkLength(StringGrid1->Cells(cRemark, r)) > 200) {
            entry_->focusCell(cRemark, r);
            ShowWarning(QStringLiteral("备注超长，最长200位！"));
            return true;
        }
    }
    return false;
}

void TMateFlow_F::btnOKClick() {
    // F5 calls this directly, whatever the state. When idle the button is disabled and when
    // browsing it is hidden, so nothing is saved then.
    if (!btnOK->isEnabled() || !btnOK->isVisible()) return;
    // Disabled while the save and its messages run, so a second F5 or click cannot start another.
    // Each path that fails must enable it again; toIdle leaves it disabled after a new month is
    // saved.
    btnOK->setEnabled(false);
    if (Validate()) {
        btnOK->setEnabled(true);
        return;
    }
    QList<FlowLine> lines;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (!counted(r)) continue;
        const auto cell = [&](int c) { return StringGrid1->Cells(c, r).trimmed(); };
        // Names, unit and amount are not collected: the line is identified by its codes, and the
        // amount follows from quantity and fee. Codes, numbers and status are trimmed; the other
        // typed texts go as they stand.
        FlowLine l;
        l.client = cell(cClientID);
        l.goods = cell(cID);
        l.dest = StringGrid1->Cells(cDest, r);
        l.numOfDate = StringGrid1->Cells(cDays, r);
        l.num = StrToFloatSafe(cell(cNum));
        l.fee = StrToFloatSafe(cell(cFee));
        l.duty = StringGrid1->Cells(cDuty, r);
        l.status = cell(cStatus);
        l.remark = StringGrid1->Cells(cRemark, r);
        lines << l;
    }
    FlowSaveRefusal refusal = FlowSaveRefusal::None;
    try {
        // The second date is the month the lines came from: opened_ when modifying, a null date
        // for new lines. The two can differ, since year and month stay editable while modifying: a
        // month opened as March may be saved with April in the header.
        refusal = SaveFlowMonth(Month(), ActionCode == 'E' ? opened_ : QDate(), lines);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        btnOK->setEnabled(true);
        return;
    }
    if (refusal != FlowSaveRefusal::None) {
        ShowWarning(refusal == FlowSaveRefusal::MonthTaken ? QStringLiteral("此年月已存在！")
                                                                  : QStringLiteral("此年月已存在，不能覆盖此年月的数据！"));
        // The lines stay in the grid and the cursor goes to the month, so another one can be
        // chosen and saved without typing again.
        btnOK->setEnabled(true);
        eMonth->setFocus();
        return;
    }
    // A reopened window is finished once saved and reports the change through DataChanged. A
    // window for new entries goes back to idle, ready for the next month.
    if (ActionCode == 'E') {
        DataChanged = true;
        accept();
        return;
    }
    toIdle();
    btnAdd->setFocus();
}

void TMateFlow_F::btnCancelClick() {
    // KeepChanges needs the current ActionCode, so it is asked before toIdle resets it.
    if (btnOK->isEnabled() && KeepChanges(ActionCode)) return;
    toIdle();
    DataChanged = false;
}

void TMateFlow_F::btnStatusClick() {
    if (AskYesNo(QStringLiteral("确实要更新状态吗？\r\n注：该商品对应负责人下个月有业务的设置为Y ")) != IDYES) return;
    try {
        UpdateFlowStatus(Month());
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    // Rereads only the status column, so quantities and texts typed but not yet saved stay in the
    // grid.
    loadStatuses();
    DataChanged = true;
    // The new statuses are already in the database, so closing without saving the lines must still
    // report a change. closeEvent tests this flag before it clears DataChanged.
    statusUpdated_ = true;
}

// The status column again from the saved rows, line by line in their order.
void TMateFlow_F::loadStatuses() {
    QStringList statuses;
    try {
        statuses = FlowMonthStatuses(Month());
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    // Matched by position alone: the first status goes to row 1, the second to row 2. Statuses
    // beyond the last row are dropped, so a grid of 6 rows takes five.
    for (int i = 0; i < statuses.size() && i + 1 < StringGrid1->RowCount(); ++i) StringGrid1->SetCells(cStatus, i + 1, statuses[i]);
}

void TMateFlow_F::btnLocClick() {
    CodeResult.ClearRow();
    PickMaterial(QString(), QStringLiteral(" and Material_ID not like 'FW%' "), 'M');
    const QString code = CodeResult.Field(QStringLiteral("Material_ID")).trimmed();
    if (code.isEmpty()) return;
    // Goes to the first line with the chosen code and does nothing when none has it. Browsing
    // stops on the name, since the days cell is there to be typed in.
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        if (StringGrid1->Cells(cID, r).trimmed() == code) return entry_->focusCell(browsing() ? cName : cDays, r);
}

// ---------------------------------------------------------------- keys

void TMateFlow_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c == cDays) return entry_->focusCell(cNum, r);
    if (r + 1 < StringGrid1->RowCount()) entry_->focusCell(cDays, r + 1);
}

bool TMateFlow_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (e->key() == Qt::Key_F5) {
        btnOKClick();
        return true;
    }
    if (watched == eYear && enter) {
        eMonth->setFocus();
        return true;
    }
    if (watched == eMonth && enter) {
        StringGrid1->setFocus();
        entry_->focusCell(cDays, 1);
        return true;
    }
    // Browsing leaves the grid its own key handling; F5 and Enter in the header have been dealt
    // with above.
    if (watched != StringGrid1 || browsing()) return QDialog::eventFilter(watched, event);
    if (enter) {
        gridEnter();
        return true;
    }
    const int c = StringGrid1->Col();
    // The callback returns true to refuse the text. Columns that are not typed refuse everything;
    // in the quantity column the first typed character is checked against the text already there,
    // and an empty text passes.
    const bool taken = entry_->typeKey(e, true, [&](const QString& typed) {
        if (!typedColumn(c)) return true;
        return c == cNum && !typed.isEmpty() && RejectNumKey(typed.at(0), entry_->typedBase());
    });
    if (taken) CalcTotals();
    return taken;
}

// ---------------------------------------------------------------- a saved month

bool TMateFlow_F::OpenMonth(const QDate& month, char mode) {
    // Read first: on an error or an empty month the function returns false with the window
    // untouched.
    QList<FlowLine> lines;
    try {
        lines = FlowMonthLines(month);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    if (lines.isEmpty()) return false;
    // The changed name marks a reopened month; closeEvent uses it to leave the function caption
    // alone.
    setObjectName(QStringLiteral("MateFlow_F_1"));
    for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnQry, pOprHint}) w->hide();
    ActionCode = mode == 'E' ? 'E' : '0';
    browse_ = mode != 'E';
    opened_ = month;
    eYear->setValue(month.year());
    eMonth->setValue(month.month());
    // The constructor ended in toIdle, which disabled the grid. It is enabled for browsing too,
    // where entry_ refuses typing through browsing().
    StringGrid1->setEnabled(true);
    showLines(lines, true);
    if (browse_) {
        setWindowTitle(QStringLiteral("浏览流向单"));
        for (QPushButton* b : {btnCancel, btnOK, btnLoc, btnHelp}) b->hide();
    } else {
        setWindowTitle(QStringLiteral("修改流向单"));
        for (QWidget* w : std::initializer_list<QWidget*>{eYear, eMonth, btnOK, btnLoc}) w->setEnabled(true);
        lSelID->setText(QStringLiteral("双击光标所在行选择") + SysPara.GoodsTitle);
    }
    CalcTotals();
    DataChanged = false;
    return true;
}

void TMateFlow_F::closeEvent(QCloseEvent* event) {
    // Only an open, visible save is worth a question; a false answer keeps the window open.
    if (btnOK->isEnabled() && btnOK->isVisible()) {
        if (!ClosesWithoutSaving([this] { btnOKClick(); })) return event->ignore();
        if (!statusUpdated_) DataChanged = false;
    }
    if (objectName() == QLatin1String("MateFlow_F")) SetFunctionCaption(QString());
    QDialog::closeEvent(event);
}

namespace {
// Registers the factory during static initialisation. A title given by the role replaces the one
// the constructor chose.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TMateFlow_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TMateFlow_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
