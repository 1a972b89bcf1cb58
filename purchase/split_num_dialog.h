#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// 拆零: a quantity converted between a package unit and the unit the goods' stock is counted in,
// by the goods' conversion factor.  In-mode ('I') multiplies, any other direction divides.  The
// caller sets the caption, direction, unit captions, factor and hint lines, shows it modally
// and, when Confirmed, takes eNum2's text as its row's quantity.  It reads and writes no table.
class TSplitNum_F : public QDialog {
    Q_OBJECT
public:
    explicit TSplitNum_F(QWidget* parent = nullptr);

    QLineEdit *eNum1, *ePack_Num, *eNum2;
    QLabel *lUnit1, *lUnit2;
    QPushButton *btnOK, *btnCancel;
    QPlainTextEdit* eMemoHint;
    char Direction = 'I';
    bool Confirmed = false;

    // Recomputes eNum2 from the quantity and the factor; a zero factor leaves it as it is.
    void Convert();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
