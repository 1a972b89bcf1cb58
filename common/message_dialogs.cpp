// The three-button question and the one-line input dialog of the message boxes.
#include "common/message_dialogs.h"

#include "common/message_boxes.h"
#include "common/value_format.h"

#include <QApplication>

// All three buttons accept the dialog, so the code of exec() does not tell them apart; result_
// does. It starts as 3, so closing the window counts as the third button.
TmyMsgBox_F::TmyMsgBox_F(const QString& caption, const QString& text, const QString& button1,
                         const QString& button2, const QString& button3, QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow()) {
    setWindowTitle(caption);
    eTitle = new QPlainTextEdit(text, this);
    eTitle->setReadOnly(true);
    eTitle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    eTitle->setGeometry(10, 10, 380, 70);
    Button1 = new QPushButton(button1, this);
    Button2 = new QPushButton(button2, this);
    Button3 = new QPushButton(button3, this);
    int left = 70;
    for (QPushButton* b : {Button1, Button2, Button3}) {
        b->setGeometry(left, 90, 80, 28);
        left += 95;
    }
    // A long text makes room for itself: 20 pixels a line beyond three.
    const int lines = int(text.split('\n').size());
    // Only line breaks in the text are counted, not lines wrapped by the edit. Three lines add
    // nothing, four add 20 pixels, five add 40; the edit, the buttons and the window must all take
    // the same amount.
    const int grow = lines >= 4 ? lines * 20 - 60 : 0;
    eTitle->resize(eTitle->width(), eTitle->height() + grow);
    for (QPushButton* b : {Button1, Button2, Button3}) b->move(b->x(), b->y() + grow);
    setFixedSize(400, kDesignedHeight + grow);
    connect(Button1, &QPushButton::clicked, this, [this] { result_ = 1; accept(); });
    connect(Button2, &QPushButton::clicked, this, [this] { result_ = 2; accept(); });
    connect(Button3, &QPushButton::clicked, this, [this] { result_ = 3; accept(); });
}

TmyInputQuery_F::TmyInputQuery_F(const QString& prompt, const QString& text, char mode, int maxLen, QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow()), mode_(mode) {
    setWindowTitle(QStringLiteral("数据输入框"));
    setFixedSize(320, 120);
    pCaption = new QLabel(QStringLiteral(" ") + prompt, this);
    pCaption->setGeometry(10, 10, 300, 24);
    pCaption->setFrameShape(QFrame::Panel);
    pCaption->setFrameShadow(QFrame::Sunken);
    eInput = new QLineEdit(this);
    eInput->setGeometry(10, 44, 300, 26);
    // Set before the text, so an initial text that is too long is cut as well. With 0 or less the
    // edit keeps its own limit.
    if (maxLen > 0) eInput->setMaxLength(maxLen);
    eInput->setText(text);
    eInput->setCursorPosition(int(eInput->text().size()));
    // The filter only watches the input; whether the whole text is a number is decided in ok().
    if (mode == 'D') eInput->installEventFilter(new TNumKeyFilter(eInput));
    btnOK = new QPushButton(QStringLiteral("确定&Y"), this);
    btnOK->setGeometry(140, 82, 80, 28);
    btnCancel = new QPushButton(QStringLiteral("取消&N"), this);
    btnCancel->setGeometry(230, 82, 80, 28);
    // Enter in the edit is OK, never the dialog's default button.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    connect(eInput, &QLineEdit::returnPressed, this, &TmyInputQuery_F::ok);
    connect(btnOK, &QPushButton::clicked, this, &TmyInputQuery_F::ok);
    // Only this button sets 2. Escape or closing the window leaves result_ at 0.
    connect(btnCancel, &QPushButton::clicked, this, [this] { result_ = 2; reject(); });
}

// Enter and the OK button both end here. A refused input returns with result_ still 0, the dialog
// open and the focus back in the edit; only a text that passes both checks sets 1.
void TmyInputQuery_F::ok() {
    const QString t = eInput->text().trimmed();
    if (t.isEmpty() && mode_ != 'A') {
        ShowInfo(QStringLiteral("不能为空"));
        eInput->setFocus();
        return;
    }
    // Only the success flag matters, the value is dropped. An empty text in mode 'D' never gets
    // this far.
    bool number = false;
    t.toDouble(&number);
    if (mode_ == 'D' && !number) {
        ShowWarning(QStringLiteral("数字格式不正确！"));
        eInput->setFocus();
        return;
    }
    result_ = 1;
    accept();
}
