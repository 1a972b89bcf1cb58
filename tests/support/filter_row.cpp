/*
 * Looks for layout faults in a window's filter row by measuring its live widgets. One pass over
 * the child widgets drops those inside grids and other boxes, checks each remaining one alone, and
 * gathers labels and boxes; a second pass compares these two lists for overlaps. The faults come
 * back as text, and an empty list means none was found.
 */
#include "tests/support/filter_row.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QWidget>

namespace filter_row {
// Shown, and not part of a grid, a list or another box.
bool ownRowWidget(const QWidget* w, const QWidget* window) {
    // Visibility is asked relative to the window, so a window not yet on screen can be measured
    // too.
    if (!w->isVisibleTo(window) || w->size().isEmpty()) return false;
    // The line edit inside an editable combo box or a date box is left out here, as its outer box
    // already stands for it.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QLineEdit*>(p))
            return false;
    return true;
}

QRect globalRect(const QWidget* w) { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }

bool isBox(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}
}  // namespace filter_row

bool ButtonTextCut(const QPushButton* b) {
    // The margin is 20 pixels with a menu and 6 without: a caption 60 wide needs a button of 80 or
    // 66.
    return b->width() < b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() + (b->menu() ? 20 : 6);
}

QStringList FilterRowFaults(const QWidget* window, const QRect& visible) {
    using namespace filter_row;
    QList<const QWidget*> boxes, labels;
    QStringList faults;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!ownRowWidget(w, window)) continue;
        // Global coordinates let widgets with different parents be compared with each other and
        // with the visible area.
        const QRect r = globalRect(w);
        if (r.right() > visible.right()) faults << QStringLiteral("超出右边：") + w->objectName() + ' ' + w->metaObject()->className();
        if (isBox(w)) boxes << w;
        if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty() && l->pixmap().isNull()) {
            labels << w;
            // Rich text is not measured, since its markup would count as width; a wrapping label
            // may be narrower than its text.
            const bool plain = l->textFormat() == Qt::PlainText || (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(l->text()));
            if (plain && !l->wordWrap() && l->width() < l->fontMetrics().size(Qt::TextShowMnemonic, l->text()).width())
                faults << QStringLiteral("标签文字被截断：") + l->text();
        }
        if (auto* b = qobject_cast<const QPushButton*>(w); b && ButtonTextCut(b)) faults << QStringLiteral("按钮文字被截断：") + b->text();
        if (auto* d = qobject_cast<const QDateEdit*>(w); d && d->width() < d->minimumSizeHint().width())
            faults << QStringLiteral("日期显示不全：") + d->text();
    }
    for (const QWidget* l : labels)
        for (const QWidget* b : boxes)
            if (globalRect(l).intersects(globalRect(b)))
                faults << QStringLiteral("标签压住输入框：") + static_cast<const QLabel*>(l)->text() + QStringLiteral(" 于 ") + b->objectName();
    return faults;
}
