// A grid of the clinic window.
#include "gsp/clinic/clinic_entry_grid.h"

#include "common/entry_grid.h"
#include "common/entry_grid_rows.h"
#include "common/grid_col_widths.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/gbk_text.h"
#include "core/sys_para.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

namespace {
// Builds a grid with its row tools and turns keys, focus and clicks into the calls a window passes
// in as hooks. The event filter receives the grid's events first, reports that the grid was
// entered and hands key presses to keyPress, which uses the window's own key handler if there is
// one. Typed text passes through TypeKey, where the column's entry kind decides whether the cell
// takes it. The hooks other than keys are called without a test, so the owner has to supply them.
constexpr int kRows = 16;
}  // namespace

TClinicEntryGrid::TClinicEntryGrid(const QList<GridColumn>& columns, Hooks hooks, QWidget* parent)
    : QObject(parent), columns_(columns), hooks_(std::move(hooks)) {
    Grid = new TStringGrid(int(columns.size()) + 1, kRows, parent);
    Grid->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    Grid->verticalHeader()->setDefaultSectionSize(22);
    // The list is captured by value, because the look-up is still used after the constructor's
    // argument is gone.
    SetColumnLooks(Grid, [columns](int col) -> std::optional<ColumnLook> {
        for (const GridColumn& c : columns)
            if (c.role == col) return ColumnLook{c.align, c.colour};
        return std::nullopt;
    });
    // Taken from hooks_, since the hooks argument was already moved from in the initialiser list.
    Entry = new TEntryGrid(Grid, hooks_.canSelect);
    Entry->onCellPicked([this](int c, int r) {
        if (hooks_.open()) hooks_.picked(c, r);
    });
    btnLoc = new QPushButton(QStringLiteral("定位行&G"), parent);
    btnLoc->setToolTip(QStringLiteral("通过输入简码，可快速定位到某一明细行"));
    btnInsert = new QPushButton(QStringLiteral("插入一行&I"), parent);
    btnDelete = new QPushButton(QStringLiteral("删除一行&R"), parent);
    InsertMenu = new QMenu(parent);
    for (bool before : {true, false})
        InsertMenu->addAction(before ? QStringLiteral("前插一行") : QStringLiteral("后插一行"), this, [this, before] {
            // Tested when the entry is chosen, because the menu opens from the button and from
            // Ctrl+Insert alike. insertAllowed comes last, as it may show a warning.
            if (!btnInsert->isVisible() || !btnInsert->isEnabled() || !hooks_.insertAllowed(before)) return;
            if (before) Entry->insertBefore();
            else Entry->insertAfter();
        });
    connect(btnInsert, &QPushButton::clicked, this, [this] { InsertMenu->popup(btnInsert->mapToGlobal(QPoint(0, btnInsert->height()))); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { hooks_.deleteRow(); });
    connect(btnLoc, &QPushButton::clicked, this, [this] { hooks_.locate(); });
    // The tools start disabled; the owner's entered hook turns them on.
    EnableTools(false);
    Grid->installEventFilter(this);
}

QString TClinicEntryGrid::cell(int col, int row) const { return Grid->Cells(col, row); }
void TClinicEntryGrid::setCell(int col, int row, const QString& text) { Grid->SetCells(col, row, text); }
int TClinicEntryGrid::LastDataRow() const { return Entry->LastDataRow(); }

// Puts the column and row counts back as well, since rows are added during entry. The {goods} mark
// in a title is replaced here, so the titles follow the current GoodsWord().
void TClinicEntryGrid::Reset() {
    ClearGrid(Grid);
    Grid->SetColCount(int(columns_.size()) + 1);
    Grid->SetRowCount(kRows);
    const QString goods = GoodsWord();
    for (const GridColumn& c : columns_) {
        QString title = QString::fromUtf8(c.title);
        title.replace(QStringLiteral("{goods}"), goods);
        Grid->SetCells(c.role, 0, title);
        Grid->SetColWidths(c.role, 64);
    }
    NumberRows(Grid);
}

// The widths are shared out first and the special columns set afterwards, so the fitting cannot
// undo them.
void TClinicEntryGrid::Init(int width) {
    Reset();
    FitGridColumnsTo(Grid, width);
    Grid->SetColWidths(1, -1);   // the saved row's key
    if (!SysPara.ScanBar.on()) Grid->SetColWidths(2, -1);
    else Grid->SetColWidths(2, 8 * GbkLength(Grid->Cells(2, 0)));
    ShowWholeCodes(Grid, 3);   // the goods code
    Grid->SetRow(1);
    Grid->SetCol(SysPara.ScanBar.on() ? 2 : 3);
}

void TClinicEntryGrid::ShowWholeCodes(TStringGrid* grid, int column) {
    // A width of -1 means hidden, and widening such a column would bring it back.
    if (grid->ColWidths(column) == -1) return;
    const int code = grid->fontMetrics().horizontalAdvance(QString(SysPara.FourDir.on() ? 10 : 8, QLatin1Char('0'))) + 12;
    if (grid->ColWidths(column) < code) grid->SetColWidths(column, code);
}

void TClinicEntryGrid::EnableTools(bool enabled) {
    for (QPushButton* b : {btnLoc, btnInsert, btnDelete}) b->setEnabled(enabled);
}

// A column's role is its place on screen.
void TClinicEntryGrid::LoadColWidths(const QString& section) { ::LoadColWidths(Grid, section, columns_, [](GridRole r) { return r; }); }
bool TClinicEntryGrid::SaveColWidths(const QString& section) { return ::SaveColWidths(Grid, section, columns_, [](GridRole r) { return r; }); }

// LastDataRow() is asked again after a row is added, and the cursor moves down only if the current
// row is then above it.
void TClinicEntryGrid::GotoNextRow() {
    int r = Grid->Row();
    if (r == LastDataRow()) Grid->SetRowCount(Grid->RowCount() + 1);
    if (r < LastDataRow()) ++r;
    NumberRows(Grid);
    Entry->focusCell(SysPara.ScanBar.on() ? 2 : 3, r);
}

bool TClinicEntryGrid::keyPress(QKeyEvent* e) {
    if (hooks_.keys) return hooks_.keys(e);
    const int c = Grid->Col(), r = Grid->Row();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && e->key() == Qt::Key_Delete) {
        hooks_.deleteRow();
        return true;
    }
    if (ctrl && e->key() == Qt::Key_Insert) {
        if (btnInsert->isEnabled()) InsertMenu->popup(Grid->viewport()->mapToGlobal(Grid->visualRect(Grid->currentIndex()).bottomLeft()));
        return true;
    }
    if (e->key() == Qt::Key_F2) {
        // F2 opens the picker only on the code column, but is taken on the others too.
        if (hooks_.open() && c == 3) hooks_.picked(c, r);
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (hooks_.open()) TEntryGrid::runEnter(hooks_.enter, [this] { GotoNextRow(); });
        return true;
    }
    // With no record open the grid can be walked through but not typed in.
    if (!hooks_.open()) return Entry->arrowMove(e->key(), false);
    return TypeKey(e);
}

bool TClinicEntryGrid::TypeKey(QKeyEvent* e) {
    const int c = Grid->Col(), r = Grid->Row();
    // The callback answers true to refuse the text. A record must be open and the cell selectable
    // and shown before the column's entry kind is looked at.
    return Entry->typeKey(e, false, [&](const QString& typed) {
        if (!hooks_.open() || !hooks_.canSelect(c, r) || !Entry->Shown(c)) return true;
        for (const GridColumn& g : columns_) {
            if (g.role != c) continue;
            if (g.entry == CellEntry::Computed) return true;
            // Once column 4, the name, is filled, the code can no longer be typed over, which
            // keeps code and name together.
            if (g.entry == CellEntry::Goods && !cell(4, r).trimmed().isEmpty()) return true;
            // Only the first character is judged, against the text the cell is being built from;
            // an empty string passes.
            if (g.entry == CellEntry::Number && !typed.isEmpty() && RejectNumKey(typed.at(0), Entry->typedBase())) return true;
        }
        return false;
    });
}

bool TClinicEntryGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid) {
        if (event->type() == QEvent::FocusIn && hooks_.open()) hooks_.entered();
        if (event->type() == QEvent::KeyPress) {
            auto* e = static_cast<QKeyEvent*>(event);
            if (e->key() == Qt::Key_F5) return false;   // the window saves
            // Called for each key and not only on focus, so the owner hears of a change even when
            // the focus never left the grid.
            if (hooks_.open()) hooks_.entered();
            return keyPress(e);
        }
        if (event->type() == QEvent::KeyRelease) return hooks_.keyUp(static_cast<QKeyEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
}
