#pragma once
#include <QLineEdit>
#include <QToolButton>

// An edit box with a drop-down button at its right end that opens a picker.
class TComboSMEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TComboSMEdit(QWidget* parent = nullptr);
    QToolButton* Button;

signals:
    void ButtonClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
