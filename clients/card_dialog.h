#pragma once
#include <QDialog>

#include <functional>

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

// Counts the unit's clients of a card number (unit, number), to which a caller adds a condition.
inline const QString kCountCardSql = QStringLiteral("select count(*) from aClient where ComUnit_ID=? and Leaguer_Card=?");
// Why a card may not take a top-up or a change, empty when it may: `unknown` when no client of
// the unit holds it, `disabled` when none holds it enabled.  `count` runs kCountCardSql with
// the extra condition it is given.
QString CardRefusal(const std::function<int(const QString& extra)>& count, const QString& unknown, const QString& disabled);
