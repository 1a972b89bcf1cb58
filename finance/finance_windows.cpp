#include "finance/finance_windows.h"

#include <QLabel>
#include <QPushButton>

void FitToolBar(QWidget* bar, QLabel* hint) {
    hint->setMinimumWidth(96);
    for (QPushButton* b : bar->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text().remove('&')) + 20);
    for (QPushButton* b : bar->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) b->setMaximumWidth(b->minimumWidth());
}
