/*
 * Builds the widgets and text that several windows have in common, keeping no state of its own.
 * Widgets are parented to the panel or window passed in, so Qt deletes them with it. The string
 * from ColumnTotalsText suits the one-line edit that MakeTotalsPanel returns.
 */
#include "common/dialog_parts.h"

#include "common/value_format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

QLineEdit* MakeTotalsPanel(QWidget* panel) {
    auto* e = new QLineEdit(panel);
    e->setObjectName(QStringLiteral("eSum"));
    e->setReadOnly(true);
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(e);
    // Hiding the panel hides the edit with it, so the panel is what a caller has to show.
    panel->hide();
    return e;
}

QStatusBar* MakeStatusBar(QWidget* parent, QLabel** panel0) {
    auto* bar = new QStatusBar(parent);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    *panel0 = new QLabel(bar);
    (*panel0)->setMinimumWidth(100);
    (*panel0)->setAlignment(Qt::AlignCenter);
    bar->addWidget(*panel0);
    return bar;
}

QString ColumnTotalsText(const QStringList& captions, const std::function<double(int)>& sum) {
    QString text;
    for (int i = 0; i < captions.size(); ++i) {
        const QString caption = RemoveSpaces(captions[i]);
        // Tested before sum(i), which therefore runs only for matching columns; i counts the
        // skipped captions too.
        if (!caption.contains(QStringLiteral("数量")) && !caption.contains(QStringLiteral("金额")) &&
            !caption.contains(QStringLiteral("包装数")))
            continue;
        text += caption + QStringLiteral("总计：") + FormatQty(sum(i)) + QStringLiteral("  ");
    }
    return text;
}

bool IsListMoveKey(int key) {
    return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_End || key == Qt::Key_Home ||
           key == Qt::Key_Up || key == Qt::Key_Down;
}
