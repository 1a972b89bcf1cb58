#include "finance/finance_windows.h"

#include <QLabel>
#include <QPushButton>

void FitToolBar(QWidget* bar, QLabel* hint) {
    hint->setMinimumWidth(96);
    for (QPushButton* b : bar->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text().remove('&')) + 20);
    for (QPushButton* b : bar->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) b->setMaximumWidth(b->minimumWidth());
}

void SetColumnLookList(TStringGrid* grid, const QList<ColumnLook>& looks) {
    SetColumnLooks(grid, [looks](int col) -> std::optional<ColumnLook> {
        if (col < 1 || col > looks.size()) return std::nullopt;
        return looks[col - 1];
    });
}
