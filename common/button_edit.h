#pragma once
#include <QLineEdit>
#include <QToolButton>

// An edit box with a drop-down button at its right end that opens a picker.  A layout short
// of room never makes it narrower than what it holds: a code always shows whole.
class TComboSMEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TComboSMEdit(QWidget* parent = nullptr);
    QToolButton* Button;

    QSize minimumSizeHint() const override;

signals:
    void ButtonClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int buttonWidth(int height) const;
};
