#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// The three-button question: the caller names the buttons; the result is 1, 2 or 3 by the
// button pressed, 3 when closed any other way.
class TmyMsgBox_F : public QDialog {
    Q_OBJECT
public:
    TmyMsgBox_F(const QString& caption, const QString& text, const QString& button1, const QString& button2,
                const QString& button3, QWidget* parent = nullptr);
    int Result() const { return result_; }

    QPlainTextEdit* eTitle;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

    static constexpr int kDesignedHeight = 130;

private:
    int result_ = 3;
};

// The one-line input dialog; mode 'D' takes a number only, 'A' any text (an empty one too, which
// the caller answers itself), any other letter a text that is not empty.
class TmyInputQuery_F : public QDialog {
    Q_OBJECT
public:
    TmyInputQuery_F(const QString& prompt, const QString& text, char mode, int maxLen, QWidget* parent = nullptr);
    int Result() const { return result_; }

    QLabel* pCaption;
    QLineEdit* eInput;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void ok();
    char mode_;
    int result_ = 0;
};
