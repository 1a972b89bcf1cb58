// Further payment modes of a sale: the tick 其它 shows a small grid under the header in which
// the parts of the amount paid in other modes are listed (mode picked, amount, remark).  The
// save stores the filled rows under their grid row numbers; a reopened sale shows them again.
#include "sales/out_memo_window.h"

#include "common/entry_grid.h"
#include "common/entry_grid_rows.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/sql_transaction.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>

namespace {
// The grid's columns as Cells counts them; the mode code is kept, not shown.
enum AmtModeCol { cName = 1, cCode = 2, cAmount = 3, cRemark = 4, kAmtModeCols = 5 };
constexpr int kAmtModeRows = 3;   // the title row and two rows to fill

// The grid's own keys, before the window's: the window keeps F5 and its hot keys.
class AmtModeKeys : public QObject {
public:
    // The window is the parent, so Qt deletes this filter together with it and w_ stays valid for
    // as long as the filter lives.
    explicit AmtModeKeys(TOutMemo_F* window) : QObject(window), w_(window) {}
    // A true result from the key press handler ends the event here, before the grid acts on it. A
    // key release is only observed and still goes on to the grid.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) return w_->StringGridAmtModeKeyPress(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::KeyRelease) w_->StringGridAmtModeKeyUp();
        return false;
    }

private:
    TOutMemo_F* w_;
};

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }
}  // namespace

// Creates both the tick and the grid but returns only the grid. The tick is left in cbOtherAmtMode
// without a layout, so it has to be placed separately.
QWidget* TOutMemo_F::buildAmtModeGrid() {
    cbOtherAmtMode = new QCheckBox(QStringLiteral("其它"));
    cbOtherAmtMode->setObjectName(QStringLiteral("cbOtherAmtMode"));
    cbOtherAmtMode->setToolTip(QStringLiteral("其它付款方式"));
    StringGridAmtMode = new TStringGrid(kAmtModeCols, kAmtModeRows);
    StringGridAmtMode->setObjectName(QStringLiteral("StringGridAmtMode"));
    StringGridAmtMode->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QStringList titles{QStringLiteral("   付款方式   "), QStringLiteral("付款方式编号"), QStringLiteral("    实收金额    "),
                             QStringLiteral("       备注       ")};
    int width = StringGridAmtMode->verticalHeader()->sizeHint().width() + 4;
    for (int c = cName; c < kAmtModeCols; ++c) {
        StringGridAmtMode->SetCells(c, 0, titles[c - 1]);
        // The code column gets -1 instead of a width, and qMax below keeps that -1 out of the sum,
        // so the maximum width covers just the shown columns. Titles are indexed by c - 1 because
        // column 0 holds the row numbers and has no title here.
        const int w = c == cCode ? -1 : GbkLength(titles[c - 1]) * 8;
        StringGridAmtMode->SetColWidths(c, w);
        width += qMax(0, w);
    }
    NumberRows(StringGridAmtMode);
    StringGridAmtMode->setMaximumWidth(width + 20);
    // The height is fixed at the header plus four rows, whatever the row count, so a longer list
    // scrolls instead of pushing the window's other fields down.
    StringGridAmtMode->setFixedHeight(StringGridAmtMode->horizontalHeader()->sizeHint().height() +
                                      4 * StringGridAmtMode->verticalHeader()->defaultSectionSize() + 4);
    const QColor navy(0, 0, 128), black(Qt::black);
    // The colours are captured by value because the grid uses this function after buildAmtModeGrid
    // has returned and its locals are gone.
    SetColumnLooks(StringGridAmtMode, [=](int c) -> std::optional<ColumnLook> {
        if (c == cAmount) return ColumnLook{Qt::AlignRight | Qt::AlignVCenter, black};
        return ColumnLook{Qt::AlignLeft | Qt::AlignVCenter, c == cName ? navy : black};
    });
    StringGridAmtMode->hide();

    // Tells the entry helper which cells take input: not the title row, not the number column, not
    // the hidden code. The lambda reads AmtModeEntry through this when it is called, so it may run
    // only after the assignment is complete.
    AmtModeEntry = new TEntryGrid(StringGridAmtMode, [this](int c, int r) { return r >= 1 && c >= 1 && AmtModeEntry->Shown(c); });
    AmtModeEntry->onCellPicked([this](int, int) { PickOtherAmtMode(); });
    AmtModeEntry->allowRowDrag([] { return true; });
    auto* menu = new QMenu(StringGridAmtMode);
    QMenu* insert = AmtModeEntry->insertMenu(menu, {});
    insert->setTitle(QStringLiteral("插入一行"));
    menu->addMenu(insert);
    NDel2 = menu->addAction(QStringLiteral("删除一行"), this, &TOutMemo_F::NDel2Click);
    StringGridAmtMode->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGridAmtMode, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(StringGridAmtMode->viewport()->mapToGlobal(at)); });
    // The signal is clicked, which setChecked does not emit. LoadOtherAmtModes and
    // ClearOtherAmtModes therefore show or hide the grid themselves, and reopening a sale does not
    // pull the focus into it.
    connect(cbOtherAmtMode, &QCheckBox::clicked, this, &TOutMemo_F::cbOtherAmtModeClick);
    entries_ << cbOtherAmtMode << StringGridAmtMode;
    return StringGridAmtMode;
}

// Installed after the window's own filter, so the grid sees its keys first.
void TOutMemo_F::watchAmtModeKeys() { StringGridAmtMode->installEventFilter(new AmtModeKeys(this)); }

// Unticking only hides the grid. Its rows are kept and appear again at the next tick;
// ClearOtherAmtModes is what empties them.
void TOutMemo_F::cbOtherAmtModeClick() {
    StringGridAmtMode->setVisible(cbOtherAmtMode->isChecked());
    if (cbOtherAmtMode->isChecked() && StringGridAmtMode->isEnabled()) AmtModeEntry->focusCell(cName, 1);
}

// Reached by picking a cell, by F2 and by Enter; outside the name column it does nothing. Code and
// name are written together so that the hidden code matches the name on show.
void TOutMemo_F::PickOtherAmtMode() {
    if (StringGridAmtMode->Col() != cName) return;
    // Emptied first, so that a picker closed without a choice gives a blank code and leaves the
    // row alone, rather than handing back the result of an earlier pick.
    CodeResult.ClearRow();
    PickAmtMode(QString(), QStringLiteral(" and AmtMode_ID <>0 and AmtMode_ID <>5 "));
    const QString code = CodeResult.Field(QStringLiteral("AmtMode_ID")).trimmed();
    if (code.isEmpty()) return;
    const int r = StringGridAmtMode->Row();
    StringGridAmtMode->SetCells(cCode, r, code);
    StringGridAmtMode->SetCells(cName, r, CodeResult.Field(QStringLiteral("AmtMode_Name")).trimmed());
    AmtModeEntry->focusCell(cAmount, r);
}

void TOutMemo_F::NDel2Click() { AmtModeEntry->askDeleteRow(); }

void TOutMemo_F::amtModeNextRow() {
    TStringGrid* g = StringGridAmtMode;
    const int r = g->Row();
    // On the last filled row or below it the grid grows first, so row r + 1 exists when it gets
    // the focus. With LastDataRow 1 and the cursor on row 1, three rows become four and the focus
    // goes to row 2.
    if (r >= AmtModeEntry->LastDataRow()) g->SetRowCount(g->RowCount() + 1);
    NumberRows(g);
    AmtModeEntry->focusCell(cName, r + 1);
}

// Returns true when the key is used up and false when the grid or the window may still have it.
// The order of the tests matters: F5 must be let through before the later branches, which would
// swallow it in a column without input.
bool TOutMemo_F::StringGridAmtModeKeyPress(QKeyEvent* e) {
    TStringGrid* g = StringGridAmtMode;
    const int c = g->Col();
    if (e->key() == Qt::Key_Escape) {
        ePerOut_Date->setFocus();
        return true;
    }
    if (e->key() == Qt::Key_F5) return false;   // the window's save
    if (AmtModeEntry->rowKey(e, true, [this] { NDel2Click(); })) return true;
    if (e->key() == Qt::Key_F2) {
        PickOtherAmtMode();
        return true;
    }
    // In the number column or the hidden one, whatever key has come this far is swallowed, so
    // nothing can be typed there.
    if (c < 1 || !AmtModeEntry->Shown(c)) return true;
    if (isEnter(e)) {
        TEntryGrid::runEnter(
            [&] {
                // Enter on the name opens the picker, on the amount it steps right to the remark,
                // and on the remark it goes to the name of the next row. The next row is also
                // taken when there is no column left to step to.
                if (c == cName) PickOtherAmtMode();
                else if (c == cRemark || !AmtModeEntry->stepRight()) amtModeNextRow();
            },
            [this] { amtModeNextRow(); });
        return true;
    }
    // The mode is only picked; the amount takes a signed number; the remark any text.
    return AmtModeEntry->typeKey(e, false, [&](const QString& typed) {
        // In this callback true refuses the text. For the amount a single character is checked
        // against what the cell already holds, and longer text is refused as a whole.
        if (c == cName) return true;
        if (c != cAmount || typed.isEmpty()) return false;
        return typed.size() != 1 || RejectSignedKey(typed.at(0), AmtModeEntry->typedBase());
    });
}

// Runs on release because by then the key press has already changed the cell, so the check sees
// the new text.
void TOutMemo_F::StringGridAmtModeKeyUp() {
    // A row whose mode name is gone is emptied.
    if (StringGridAmtMode->Col() == cName) CheckRowKey(StringGridAmtMode, cName, 'A');
}

// Blank rows between filled ones are included, so entry k of the list is grid row k + 1 and the
// row numbers can be derived from the positions. Amounts are passed on as the text in the cell.
QList<TOtherAmtLine> TOutMemo_F::OtherAmtLines() const {
    QList<TOtherAmtLine> lines;
    for (int r = 1; r <= AmtModeEntry->LastDataRow(); ++r)
        lines << TOtherAmtLine{StringGridAmtMode->Cells(cCode, r), StringGridAmtMode->Cells(cName, r),
                               StringGridAmtMode->Cells(cAmount, r), StringGridAmtMode->Cells(cRemark, r)};
    return lines;
}

void TOutMemo_F::LoadOtherAmtModes(const QString& no) {
    ClearOtherAmtModes();
    const QList<QVariantList> rows =
        SqlRows(MainDatabase(),
                QStringLiteral("select AmtMode_ID,AmtMode_Name,Real_Amt,Remark from V_aOtherAmtMode where OutBase_No=? and ComUnit_ID=? "
                               "order by RowNo"),
                {no, DBVarObj->CurComUnitID});
    if (rows.isEmpty()) return;
    // One row more than the data for the title, and at least the starting size: one stored line
    // gives three rows, four give five. Lines are placed without gaps in RowNo order, so stored
    // numbers 1 and 3 land on rows 1 and 2.
    StringGridAmtMode->SetRowCount(qMax(kAmtModeRows, int(rows.size()) + 1));
    for (int r = 1; r <= rows.size(); ++r) {
        const QVariantList& v = rows[r - 1];
        StringGridAmtMode->SetCells(cCode, r, v[0].toString().trimmed());
        StringGridAmtMode->SetCells(cName, r, v[1].toString().trimmed());
        StringGridAmtMode->SetCells(cAmount, r, FormatAmt(v[2]));
        StringGridAmtMode->SetCells(cRemark, r, v[3].toString());
    }
    NumberRows(StringGridAmtMode);
    cbOtherAmtMode->setChecked(true);
    StringGridAmtMode->show();
}

// Also drops the rows added while typing, back to the starting size. LoadOtherAmtModes begins with
// it, so a sale without further modes shows none left from the sale before.
void TOutMemo_F::ClearOtherAmtModes() {
    cbOtherAmtMode->setChecked(false);
    StringGridAmtMode->hide();
    ResetGrid(StringGridAmtMode, kAmtModeRows);
    NumberRows(StringGridAmtMode);
}
