/*
 * Reads what the entry widgets under a root hold into one flat list, so that two readings can be
 * compared for equality. EntryValues goes through all descendants, leaves out the excepted branch
 * and the inner parts of compound widgets, and picks a value by widget class; item views go on to
 * modelValues, which walks their model recursively. The list carries no labels, so a value is
 * known only by its position, and an added or removed row or widget also makes two readings
 * differ.
 */
#include "common/entry_values.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {
// Parts a combo box or a spin box is made of speak through their owner.
bool insideCompound(const QWidget* w, const QWidget* root) {
    // The walk starts at the parent, so a combo box itself is still read while its inner line edit
    // is not listed a second time.
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)) return true;
    return false;
}

bool under(const QWidget* w, const QWidget* ancestor) { return ancestor && (w == ancestor || ancestor->isAncestorOf(w)); }

// Every cell's text and tick, a tree's branches under their node.
void modelValues(const QAbstractItemModel* m, const QModelIndex& parent, QVariantList& values) {
    for (int r = 0; r < m->rowCount(parent); ++r)
        for (int c = 0; c < m->columnCount(parent); ++c) {
            const QModelIndex i = m->index(r, c, parent);
            // Each cell adds two values, the second an invalid variant where there is no tick, so
            // a changed tick shows even when the text is the same.
            values << i.data(Qt::DisplayRole) << i.data(Qt::CheckStateRole);
            if (c == 0 && m->hasChildren(i)) modelValues(m, i, values);
        }
}
}  // namespace

std::optional<QVariantList> EntryValues(const QWidget* root, const QWidget* except) {
    QVariantList values;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (under(w, except) || insideCompound(w, root)) continue;
        // The order of tests matters: a header view is itself an item view, so it has to be caught
        // before the item view branch.
        if (const auto* e = qobject_cast<const QLineEdit*>(w)) values << e->text();
        else if (const auto* c = qobject_cast<const QComboBox*>(w)) values << c->currentText();
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable()) values << b->isChecked();
        else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) values << s->text();
        else if (const auto* t = qobject_cast<const QTextEdit*>(w)) values << t->toPlainText();
        else if (const auto* p = qobject_cast<const QPlainTextEdit*>(w)) values << p->toPlainText();
        else if (qobject_cast<const QHeaderView*>(w)) continue;   // its view's titles
        else if (const auto* v = qobject_cast<const QAbstractItemView*>(w)) {
            // One view without a model voids the whole reading, including the values already
            // gathered.
            if (!v->model()) return std::nullopt;
            modelValues(v->model(), QModelIndex(), values);
        }
    }
    return values;
}
