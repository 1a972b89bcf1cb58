#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The adding machine: each Enter applies an operator and an operand to the running value and
// writes a line to the tape.  The expression page (SQL Server mode only) is evaluated here.
class TCaculator_F : public QDialog {
    Q_OBJECT
public:
    explicit TCaculator_F(QWidget* parent = nullptr);

    QLineEdit* eResult;
    QLabel* StatusBar1;
    QPushButton *btnSubject, *btnWinCal, *btnExit;
    QTabWidget* PageControl1;
    QWidget *tsNormal, *tsFigure;
    QPlainTextEdit* eExpression;
    QLineEdit* eInput;
    QLineEdit* eFigure;
    QPushButton* Button1;

    void eInputReturn();
    void eFigureReturn();
    void btnWinCalClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetInput();
};

// The value of an arithmetic expression of numbers, + - * / % and brackets; false when it
// is not one or divides by zero.
bool EvaluateExpression(const QString& text, double& value);
