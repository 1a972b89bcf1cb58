#pragma once
#include <QDialog>

class QFormLayout;
class QLineEdit;
class QPushButton;

// The small dialogs of a member card (top-up, card change): labelled fields one under the
// other, 确定 and 取消 below them; Enter moves from field to field and, in the last, presses 确定.
class TCardDialog : public QDialog {
    Q_OBJECT
public:
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;
    bool RefreshAsked = false;   // the operator asked for the member list again

    virtual void btnOKClick() = 0;

protected:
    TCardDialog(const char* name, const QString& caption, QWidget* parent);
    QLineEdit* AddField(const char* name, const QString& label, int maxLength, bool readOnly = false, bool number = false);
    // The buttons under the fields; the last field added presses 确定 on Enter.
    void AddButtons();
    void keyPressEvent(QKeyEvent* event) override;
    // After a booking: asks `question` whether to list the members again, and closes.
    void Done(const QString& question);

private:
    QFormLayout* form_;
    QLineEdit* last_ = nullptr;
};
