/*
 * Sizes tool bars, makes day fields, styles grid columns and routes the keys of entry grids for
 * the finance windows, keeping no state beyond what it sets on the widgets passed in.
 */
#include "finance/finance_windows.h"

#include "common/entry_grid.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

void FitToolBar(QWidget* bar, QLabel* hint) {
    hint->setMinimumWidth(96);
    // The '&' is dropped before measuring because it only marks the shortcut letter and takes no
    // width of its own.
    for (QPushButton* b : bar->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text().remove('&')) + 20);
    for (QPushButton* b : bar->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) b->setMaximumWidth(b->minimumWidth());
}

QDateEdit* DayEdit(QWidget* parent, const QDate& date) {
    auto* e = new QDateEdit(date, parent);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    return e;
}

void SetColumnLookList(TStringGrid* grid, const QList<ColumnLook>& looks) {
    // The list is captured by value, so the function stays valid after the caller's list is gone.
    SetColumnLooks(grid, [looks](int col) -> std::optional<ColumnLook> {
        if (col < 1 || col > looks.size()) return std::nullopt;
        return looks[col - 1];
    });
}

void EditCellByKey(TEntryGrid* entry, const QKeyEvent* e, bool overRefused, const std::function<bool()>& accepted) {
    const QString typed = e->text();
    const bool typing = !typed.isEmpty() && typed.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool back = e->key() == Qt::Key_Backspace, del = e->key() == Qt::Key_Delete;
    if (!typing && !back && !del) {
        entry->arrowMove(e->key(), overRefused);
        return;
    }
    // Asked for editing keys only, so the cursor can still move where edits are refused.
    if (!accepted()) return;
    TStringGrid* grid = entry->grid();
    if (del) grid->SetCells(grid->Col(), grid->Row(), QString());
    else if (back) entry->eraseLastChar();
    else entry->typeIntoCell(typed);
}
