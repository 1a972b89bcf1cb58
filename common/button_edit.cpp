#include "common/button_edit.h"

#include <QKeyEvent>
#include <QStyle>

namespace {
// F2 opens the picker, as the button does.
class PickerKey : public QObject {
public:
    explicit PickerKey(TComboSMEdit* edit) : QObject(edit), edit_(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != edit_ || event->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() != Qt::Key_F2 || k->modifiers() != Qt::NoModifier || !edit_->Button->isVisibleTo(edit_) || !edit_->Button->isEnabled())
            return false;
        emit edit_->ButtonClick();
        return true;
    }

private:
    TComboSMEdit* edit_;
};
}  // namespace

TComboSMEdit::TComboSMEdit(QWidget* parent) : QLineEdit(parent) {
    Button = new QToolButton(this);
    Button->setText(QStringLiteral("▼"));
    Button->setCursor(Qt::ArrowCursor);
    Button->setFocusPolicy(Qt::NoFocus);
    Button->setAutoRaise(true);
    connect(Button, &QToolButton::clicked, this, &TComboSMEdit::ButtonClick);
    connect(this, &QLineEdit::textChanged, this, [this] { updateGeometry(); });
    new PickerKey(this);
}

// The button is square, as high as the box inside its frame, with a gap before the text.
int TComboSMEdit::buttonWidth(int height) const { return Button->isVisibleTo(this) ? height - 4 + 2 : 0; }

QSize TComboSMEdit::minimumSizeHint() const {
    QSize hint = QLineEdit::minimumSizeHint();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // The text, the line edit's own margins (2 on each side) and the cursor, the frame and the button.
    const int whole = fontMetrics().horizontalAdvance(text()) + 4 + 2 + 2 * frame + buttonWidth(sizeHint().height());
    hint.setWidth(qMax(hint.width(), whole));
    return hint;
}

void TComboSMEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const int h = height() - 4;
    Button->setGeometry(width() - h - 2, 2, h, h);
    setTextMargins(0, 0, buttonWidth(height()), 0);
}
