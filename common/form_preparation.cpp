// What every window does the same way: preparation at creation, Enter moving on, focusing,
// and switching the controls of one Tag on, off or empty together.
#include "common/form_preparation.h"

#include "common/button_edit.h"
#include "core/operator.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

namespace {
// Both marks are dynamic Qt properties, so a control of any class can carry them; one that was
// never marked reads back as 0 or as an empty string.
const char* const kTag = "Tag";
const char* const kImeName = "ImeName";

// Selects the whole text of an edit box whenever it takes the focus.
class SelectOnEntry : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The selection is queued so that it runs after the edit has dealt with the focus event;
        // selected at once, the edit's own handling could still change it.
        if (event->type() == QEvent::FocusIn)
            if (auto* e = qobject_cast<QLineEdit*>(watched))
                QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
};

// One filter serves the edits of all windows: it keeps no state and belongs to no form, so a
// closing window does not take it away from the others.
SelectOnEntry* selectOnEntry() {
    static SelectOnEntry filter;
    return &filter;
}

// The line edit inside a spin box, date picker or combo box belongs to that control.
bool isInnerEdit(const QWidget* w) {
    // Only the direct parent is looked at, which is where Qt puts the edit of these controls.
    const QWidget* p = w->parentWidget();
    return qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p);
}

bool isTextBox(const QWidget* w) { return qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w); }

// Only the mark "0" is replaced, by the operator's input method; a control with another name, or
// with none, keeps what it has.
void askOperatorIme(QWidget* w) {
    if (ImeNameOf(w) == QLatin1String("0")) SetImeName(w, CurOperator.ImeName);
}

void clearText(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    else if (auto* t = qobject_cast<QTextEdit*>(w)) t->clear();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->clear();
}

void uncheck(QAbstractButton* b) {
    // A radio button of an exclusive group cannot be unchecked while it is exclusive.
    const bool exclusive = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(exclusive);
}

// Enables or disables every control of the Tag, by kind.
void switchByTag(QWidget* owner, bool enable, bool clear, int tag) {
    if (!owner) return;
    for (QWidget* w : owner->findChildren<QWidget*>()) {
        // An unmarked control counts as Tag 0, so a call with tag 0 reaches every control that was
        // never given a number.
        if (TagOf(w) != tag) continue;
        // The edit inside a spin box or combo box fits no branch here; it is switched through the
        // control that owns it.
        if ((qobject_cast<QLineEdit*>(w) && !isInnerEdit(w)) || isTextBox(w)) {
            w->setEnabled(enable);
            if (clear) clearText(w);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setEnabled(enable);
            if (clear) {
                // Index -1 drops the chosen entry; the text typed into an editable box is separate
                // and has to be emptied as well.
                c->setCurrentIndex(-1);
                c->clearEditText();
            }
        } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
            b->setEnabled(enable);
            // Switching off removes the tick even without `clear`, while switching on leaves the
            // box as it stands, whatever `clear` says.
            if (!enable) uncheck(b);
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            r->setEnabled(enable);
            if (!enable) uncheck(r);
        } else if ((qobject_cast<QToolButton*>(w) && !qobject_cast<TComboSMEdit*>(w->parentWidget())) ||
                   qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTableWidget*>(w)) {
            // A picker's own button follows its edit: switched apart, enabling the edit would not bring it back.
            w->setEnabled(enable);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!enable && clear) l->clear();   // a caption panel
        }
    }
}

template <class F>
void eachCheckBox(QWidget* form, F f) {
    if (!form)
        return;
    for (QCheckBox* b : form->findChildren<QCheckBox*>()) f(b);
}
}  // namespace

void SetTag(QWidget* control, int tag) { control->setProperty(kTag, tag); }
int TagOf(const QObject* control) { return control->property(kTag).toInt(); }
void SetImeName(QWidget* control, const QString& name) { control->setProperty(kImeName, name); }
QString ImeNameOf(const QObject* control) { return control->property(kImeName).toString(); }

void PrepareForm(QWidget* form) {
    if (!form) return;
    // Only controls that exist now are reached, so PrepareForm has to run after the window is
    // built and after "0" marks are set.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !isInnerEdit(w)) {
            e->installEventFilter(selectOnEntry());
            askOperatorIme(w);
            if (auto* b = qobject_cast<TComboSMEdit*>(w)) {
                QFont f = b->Button->font();
                f.setPointSize(5);
                b->Button->setFont(f);
                b->Button->setText(QStringLiteral("▼"));
            }
        } else if (isTextBox(w)) {
            askOperatorIme(w);
        } else if (qobject_cast<QDateTimeEdit*>(w) || qobject_cast<QAbstractItemView*>(w)) {
            // No input method opens in date pickers and grids.
            SetImeName(w, QString());
            w->setAttribute(Qt::WA_InputMethodEnabled, false);
        }
    }
}

QWidget* TopParent(QWidget* control) {
    // The climb goes past dialogs and frames to the outermost widget, where QWidget::window()
    // would stop at the first window. A control without a parent is its own top; null gives null.
    QWidget* top = control;
    while (top && top->parentWidget()) top = top->parentWidget();
    return top;
}

void NextControl(QWidget* sender) {
    if (!sender) return;
    const QWidget* top = TopParent(sender);
    // The focus chain is a ring, so the walk ends back at the sender; when nothing fits, the focus
    // stays where it is.
    for (QWidget* w = sender->nextInFocusChain(); w && w != sender; w = w->nextInFocusChain()) {
        // A control with a focus proxy only hands the focus on, so it is passed over.
        if (TopParent(w) != top || w->focusProxy()) continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void FocusTo(QWidget* control, bool selectAll) {
    if (!control || !control->isVisible()) return;
    // A disabled btnAdd stays disabled and gets no focus; any other control is enabled below,
    // since a disabled one cannot take the focus.
    if (!control->isEnabled() && control->objectName() == QLatin1String("btnAdd")) return;
    control->setEnabled(true);
    control->setFocus();
    if (!selectAll) return;
    if (auto* e = qobject_cast<QLineEdit*>(control)) e->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(control); c && c->lineEdit()) c->lineEdit()->selectAll();
}

void ActivateEdit(QWidget* edit, bool focus, bool selectAll) {
    if (!edit) return;
    // Unlike FocusTo, which ignores a hidden control, this one shows it first. The text is
    // selected even when `focus` is false.
    edit->setVisible(true);
    edit->setEnabled(true);
    if (focus && edit->focusPolicy() != Qt::NoFocus) edit->setFocus();
    if (!selectAll) return;
    if (auto* e = qobject_cast<QLineEdit*>(edit)) e->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(edit)) t->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(edit)) p->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(edit)) s->selectAll();
}

void DisableEdit(QWidget* edit, bool clear) {
    if (!edit) return;
    edit->setEnabled(false);
    // `clear` empties only a line edit with an input mask; the text of any other edit stays
    // readable while disabled.
    if (auto* e = qobject_cast<QLineEdit*>(edit); clear && e && !e->inputMask().isEmpty()) e->clear();
}

void DisableByTag(QWidget* form, bool clear, int tag) { switchByTag(form, false, clear, tag); }
void EnableByTag(QWidget* owner, bool clear, int tag) { switchByTag(owner, true, clear, tag); }

void SetCheckBoxes(QWidget* form, bool enabled, bool checked) {
    eachCheckBox(form, [&](QCheckBox* b) {
        b->setEnabled(enabled);
        b->setChecked(checked);
    });
}

void ShowExportChecks(QWidget* form, bool visible) {
    eachCheckBox(form, [&](QCheckBox* b) {
        // The tick goes in both directions, so a box being hidden cannot stay checked unseen and a
        // box being shown starts empty.
        b->setChecked(false);
        b->setVisible(visible);
    });
}

bool IsTagChecked(QWidget* form, int tag) {
    bool found = false;
    // One checked box of the Tag is enough; the walk still visits the rest, and `found` keeps the
    // first hit.
    eachCheckBox(form, [&](QCheckBox* b) { found = found || (b->isChecked() && TagOf(b) == tag); });
    return found;
}

void ExpandTopNodes(QTreeView* tree) {
    if (!tree || !tree->model()) return;
    // Only the root rows are opened; their children keep their own state.
    for (int r = 0; r < tree->model()->rowCount(); ++r) tree->expand(tree->model()->index(r, 0));
}
