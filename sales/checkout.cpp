// The checkout of a new sale and its result window.
#include "sales/checkout.h"

#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace {
// The size is in pixels, like the fixed 433 by 380 of both windows, so the text keeps its
// proportion to them.
QFont bigFont() {
    QFont f;
    f.setPixelSize(29);
    return f;
}
QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(bigFont());
    return l;
}
// A read-only edit still takes the focus and its keys, which is why eventFilter also handles Enter
// at the total and the change.
QLineEdit* amountEdit(QWidget* parent, const QString& colour, bool readOnly) {
    auto* e = new QLineEdit(parent);
    e->setFont(bigFont());
    e->setReadOnly(readOnly);
    e->setStyleSheet(QStringLiteral("color:") + colour);
    return e;
}
// Thousands commas go first, so "1,234.50" is read as 1234.5. The text is copied because remove()
// changes the string it works on.
double amount(const QString& text) { return StrToFloatSafe(QString(text).remove(',')); }
// An amount as it is spoken: "61.5", "100".
QString spoken(const QString& text) { return FormatFloatPicture(amount(text), QStringLiteral("0.##")); }

// The whole digits an amount may have: the places before the point of the amount format
// ("######0.00" holds 7).  A barcode scanned into 收现 has more and is no cash.
int amountWholeDigits() {
    // Both '#' and '0' count as a place: "######0.00" is cut to "######0", six and one, so 7. A
    // format without a point is counted whole, and the result is at least 1.
    const QString format = MVars->AmtFormat;
    const int point = format.indexOf('.');
    const QString whole = point < 0 ? format : format.left(point);
    return qMax<int>(1, whole.count('#') + whole.count('0'));
}
// With 7 places the limit is 10000000: 9999999.99 passes, a 13-digit scan such as 6901234567890
// does not. The absolute value holds negative cash to the same limit.
bool beyondAmounts(const QString& cash) { return std::abs(amount(cash)) >= std::pow(10.0, amountWholeDigits()); }
}  // namespace

TPopCharge_F::TPopCharge_F(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("收款"));
    setFixedSize(433, 380);
    auto* grid = new QGridLayout(this);
    lHint = new QLabel(this);
    lHint->setStyleSheet(QStringLiteral("color:red"));
    grid->addWidget(lHint, 0, 0, 1, 2);
    eAmtMode_Name = new QComboBox(this);
    eAmtMode_Name->setFont(bigFont());
    eAmtMode_ID = new QComboBox(this);
    eAmtMode_ID->hide();
    eAmtSum = amountEdit(this, QStringLiteral("blue"), true);
    eAmt = amountEdit(this, QStringLiteral("red"), false);
    eChange = amountEdit(this, QStringLiteral("green"), true);
    grid->addWidget(caption(QStringLiteral("付款方式"), this), 1, 0);
    grid->addWidget(eAmtMode_Name, 1, 1);
    grid->addWidget(caption(QStringLiteral("合计"), this), 2, 0);
    grid->addWidget(eAmtSum, 2, 1);
    grid->addWidget(caption(QStringLiteral("收现"), this), 3, 0);
    grid->addWidget(eAmt, 3, 1);
    grid->addWidget(caption(QStringLiteral("找零"), this), 4, 0);
    grid->addWidget(eChange, 4, 1);
    btnOK = new QPushButton(QStringLiteral("确定&S"), this);
    btnCancel = new QPushButton(QStringLiteral("取消&C"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 5, 0, 1, 2);
    lHint->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (QWidget* w : std::initializer_list<QWidget*>{eAmtMode_Name, eAmtSum, eAmt, eChange}) w->setMinimumHeight(56);
    for (QPushButton* b : {btnOK, btnCancel}) {
        QFont f = b->font();
        f.setPixelSize(18);
        b->setFont(f);
        b->setMinimumHeight(40);
    }
    // Enter at the total and at the change moves along this chain through focusNextChild, so its
    // order decides where those keys lead.
    setTabOrder(eAmtMode_Name, eAmtSum);
    setTabOrder(eAmtSum, eAmt);
    setTabOrder(eAmt, eChange);
    setTabOrder(eChange, btnOK);
    setTabOrder(btnOK, btnCancel);
    // QDialog presses an auto-default button on Enter. With both off, Enter in the fields does
    // only what eventFilter gives it.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // textChanged fires for text set by code as well as for typing, so each setText on the cash
    // that alters it also rewrites the change.
    connect(eAmt, &QLineEdit::textChanged, this, [this] { eAmtChange(); });
    // Keeps the hidden code on the row of the name the cashier picks. It works one way only: code
    // that moves the ID list must move the names too.
    connect(eAmtMode_Name, &QComboBox::currentIndexChanged, this, [this](int i) { eAmtMode_ID->setCurrentIndex(i); });
    // The filter sees a key before the field does, so F5, F1 and Enter work from each of these
    // four fields.
    for (QWidget* w : {static_cast<QWidget*>(eAmtMode_Name), static_cast<QWidget*>(eAmtSum), static_cast<QWidget*>(eAmt),
                       static_cast<QWidget*>(eChange)})
        w->installEventFilter(this);
}

// Both lists are filled from the same row in step, so one index means the same mode in each. The
// ID is added first: the first name added makes index 0 current, and the handler then finds an ID
// there.
void TPopCharge_F::LoadAmtModes() {
    eAmtMode_Name->clear();
    eAmtMode_ID->clear();
    QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select AmtMode_ID,AmtMode_Name from cAmtMode where 1=1 order by AmtMode_ID"));
    while (q.next()) {
        eAmtMode_ID->addItem(q.value(0).toString().trimmed());
        eAmtMode_Name->addItem(q.value(1).toString().trimmed());
    }
    // The drop-down shows every mode without scrolling.
    eAmtMode_Name->setMaxVisibleItems(qMax(1, eAmtMode_Name->count()));
}

// Used for the modes btnOKClick sets itself. There is no fallback as in SelectAmtMode: a code that
// is not listed gives -1, which leaves both lists with nothing chosen.
void TPopCharge_F::selectByID(const QString& id) {
    const int i = eAmtMode_ID->findText(id);
    eAmtMode_ID->setCurrentIndex(i);
    eAmtMode_Name->setCurrentIndex(i);
}

void TPopCharge_F::SelectAmtMode(const QString& id) {
    const int i = eAmtMode_ID->findText(id.trimmed());
    // Index 1 is the second mode by ID. With one mode or none listed there is no second, and -1
    // leaves the choice empty.
    const int chosen = i >= 0 ? i : (eAmtMode_ID->count() > 1 ? 1 : -1);
    eAmtMode_ID->setCurrentIndex(chosen);
    eAmtMode_Name->setCurrentIndex(chosen);
}

// The change is cash less total: 100 against 61.5 gives 38.5, and 50 gives -11.5, the minus sign
// by which btnOKClick knows that too little was taken. Without cash there is no change to show.
void TPopCharge_F::eAmtChange() {
    if (eAmt->text().trimmed().isEmpty()) {
        eChange->clear();
        return;
    }
    eChange->setText(FormatAmt(amount(eAmt->text()) - amount(eAmtSum->text())));
}

// The range is checked first, so a scanned barcode is never taken as cash. Then zero cash and
// short cash each ask before the mode is changed. A refusal returns with the dialog still open and
// nothing altered.
void TPopCharge_F::btnOKClick() {
    if (beyondAmounts(eAmt->text())) {
        ShowWarning(QStringLiteral("收现金额") + eAmt->text().trimmed() + QStringLiteral("超出范围，金额最多") +
                    QString::number(amountWholeDigits()) + QStringLiteral("位整数，请重新输入！"));
        eAmt->setFocus();
        eAmt->selectAll();
        return;
    }
    if (amount(eAmt->text()) == 0) {
        if (AskWarning(QStringLiteral("收现0，付款方式将改为 [未付款]，保存吗？")) != IDYES) {
            eAmt->setFocus();
            return;
        }
        selectByID(QStringLiteral("5"));
        // Where the text was something else, this runs eAmtChange, and the change becomes minus
        // the total.
        eAmt->setText(QStringLiteral("0"));
    } else if (amount(eChange->text()) < 0) {
        // Cash 50 on a total of 61.5 comes here with -11.5. A total of -20 paid with -20 leaves 0
        // and is accepted without a question.
        if (AskWarning(QStringLiteral("少收了钱，付款方式将改为 [欠款]，保存吗？")) != IDYES) {
            eAmt->setFocus();
            return;
        }
        selectByID(QStringLiteral("0"));
    }
    // ShowChargeDialog decides by this flag, not by the dialog's result code, once its loop has
    // ended.
    DBVarObj->DataChanged = true;
    accept();
}

void TPopCharge_F::btnCancelClick() {
    DBVarObj->DataChanged = false;
    reject();
}

// Esc takes the way of the cancel button, so the flag is reset together with the reject.
void TPopCharge_F::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        btnCancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Returning true swallows the key before the field gets it; whatever is not handled here goes on
// to the field as usual.
bool TPopCharge_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (key->key() == Qt::Key_F5) {
        btnOKClick();
        return true;
    }
    if (key->key() == Qt::Key_F1) {
        eAmt->setFocus();
        // Without a selection the next figure is added to the cash. Enter at the payment mode
        // selects all instead, so there the next figure replaces it.
        eAmt->deselect();
        return true;
    }
    if (watched == eAmtMode_Name && enter) {
        eAmt->setFocus();
        eAmt->selectAll();
        return true;
    }
    if (watched == eAmt) {
        if (enter) {
            btnOK->click();
            return true;
        }
        const QString text = key->text();
        // Only a single printable character is checked. Backspace, arrows and the like carry no
        // such text and go on to the edit.
        if (text.size() == 1 && text[0].isPrint()) {
            // A total with a minus sign, such as "-20.00", has the typed keys checked by
            // RejectSignedKey in place of RejectNumKey.
            const bool signedTotal = eAmtSum->text().contains('-');
            const bool rejected = signedTotal ? RejectSignedKey(text[0], eAmt->text()) : RejectNumKey(text[0], eAmt->text());
            if (rejected) return true;
        }
    }
    if ((watched == eAmtSum || watched == eChange) && enter) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

TPopChargeRlt_F::TPopChargeRlt_F(QWidget* owner) : QDialog(owner) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(433, 380);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pBack = new QFrame(this);
    pBack->setFrameShape(QFrame::Box);
    pBack->setStyleSheet(QStringLiteral("QFrame{border:1px solid silver;}"));
    outer->addWidget(pBack);
    auto* grid = new QGridLayout(pBack);
    auto* prompt = new QLabel(QStringLiteral("按任意键或单击鼠标继续"), pBack);
    prompt->setStyleSheet(QStringLiteral("color:green;border:none"));
    grid->addWidget(prompt, 0, 0, 1, 2, Qt::AlignHCenter);
    // The three arrays run in step: entry i is the member to fill, its caption and its first text,
    // placed in row i + 1 below the prompt. The change starts empty and stays so when there is
    // none.
    QLabel** values[] = {&lAmtMode_Name, &lAmtSum, &lAmt, &lChange};
    const char* captions[] = {"付款方式：", "合计：", "收现：", "找零："};
    const char* initial[] = {"现金", "0", "0", ""};
    for (int i = 0; i < 4; ++i) {
        auto* c = caption(QString::fromUtf8(captions[i]), pBack);
        // QLabel is a QFrame, so the silver border set on pBack would also be drawn around each
        // label without border:none.
        c->setStyleSheet(QStringLiteral("color:black;border:none"));
        *values[i] = caption(QString::fromUtf8(initial[i]), pBack);
        (*values[i])->setStyleSheet(QStringLiteral("color:red;border:none"));
        grid->addWidget(c, i + 1, 0, Qt::AlignRight);
        grid->addWidget(*values[i], i + 1, 1);
    }
}

TPopChargeRlt_F::~TPopChargeRlt_F() = default;

// Keys are taken here, ahead of QDialog's own handling, so Esc and Tab reach TakeKey like the
// rest. Releases go there too.
bool TPopChargeRlt_F::event(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return QDialog::event(event);
    TakeKey(*static_cast<QKeyEvent*>(event));
    return true;
}

void TPopChargeRlt_F::TakeKey(const QKeyEvent& key) {
    // Only a press while the window is up closes it. Once it is hidden, keys that still arrive are
    // just kept.
    const bool closing = key.type() == QEvent::KeyPress && isVisible();
    if (closing) accept();   // any key closes the window
    // A scan's first figure is the next sale's; a key that types nothing (Esc, Enter) only closed it.
    const QString text = key.text();
    // A "6" closes the window and is kept as the start of a scan; a space closes it and is dropped
    // like Enter.
    if (closing && (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace())) return;
    keys_.Take(key);
}

void TPopChargeRlt_F::mousePressEvent(QMouseEvent*) { accept(); }

// The callback uses this window. held_ is declared after keys_ and so destroyed before it, which
// ends the hold while keys_ still exists; keep that order.
void TPopChargeRlt_F::HoldWindows(const QList<QWidget*>& windows) {
    held_ = std::make_unique<WindowsHeld>(windows, [this](const QKeyEvent& key) { TakeKey(key); });
}

void TPopChargeRlt_F::PassOnKeys(QWidget* to) {
    held_.reset();   // the windows held take their own keys again
    keys_.PassOn(to);
}

void TPopChargeRlt_F::DropKeys() {
    held_.reset();
    keys_.Drop();
}

namespace {
// Shown over the window behind until accepted or cancelled, like a modal dialog but without
// dropping what is typed at the windows it holds (WindowsHeld).
void runOver(QDialog& dialog) {
    // The caller waits in a loop of its own while events are still handled. finished comes from
    // accept and reject alike, so either one ends the wait.
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
}
}  // namespace

bool ShowChargeDialog(QWidget* owner, ChargeFields& f, bool showResult) {
    TPopCharge_F dialog(owner);
    dialog.LoadAmtModes();
    dialog.SelectAmtMode(f.amtMode);
    // The order matters: setting the cash runs eAmtChange, which reads the total and overwrites
    // the change. So the total goes first and the caller's change last.
    dialog.eAmtSum->setText(f.total);
    dialog.eAmt->setText(f.cash);
    dialog.eChange->setText(f.change);
    // The cash is what the cashier types next: the first keys after the payment key go there.
    dialog.eAmt->setFocus();
    // The offered cash is selected, so the first figure typed replaces it.
    dialog.eAmt->selectAll();
    // Closing the window by its frame does not pass through btnCancelClick. Cleared beforehand,
    // the flag makes that count as cancelled.
    DBVarObj->DataChanged = false;
    if (SysPara.PopSoundAmt.on())
        dialog.lHint->setText(PlayVoice(QStringLiteral("总计 ") + spoken(f.total))
                                  ? QStringLiteral("语音库已载入")
                                  : QStringLiteral("语音库不存在，新的安装包中包含语音库"));
    {
        // The cashier types the cash at once after the payment key: what the window behind
        // still gets goes to the cash.
        TypedKeys keys(owner ? owner->window() : nullptr);
        keys.PassOn(&dialog);
        // Declared after keys, so the hold ends before the object it feeds is gone. The block also
        // ends this hold before the result window starts its own on the same owner.
        const WindowsHeld behind({owner}, [&keys](const QKeyEvent& key) { keys.Take(key); });
        runOver(dialog);
    }
    if (!DBVarObj->DataChanged) return false;
    // The fields are written only after an accept; a cancel leaves the caller's values as they
    // were.
    f.amtMode = dialog.eAmtMode_ID->currentText();
    f.amtModeName = dialog.eAmtMode_Name->currentText();
    f.cash = dialog.eAmt->text();
    f.change = dialog.eChange->text();
    // Without change due, all the cash stays: 50 on 61.5 makes realAmt 50, and empty cash makes it
    // "0". With change due, as for 100 on 61.5, realAmt keeps what the caller put in.
    if (amount(f.change) <= 0) f.realAmt = f.cash.trimmed().isEmpty() ? QStringLiteral("0") : f.cash;
    if (showResult) ShowPaymentResult(owner, f, &dialog);   // keys may still come to the checkout
    StepProgress(20);
    return true;
}

namespace {
QList<TPopChargeRlt_F*> resultWindowsOf(QWidget* owner) {
    return owner ? owner->findChildren<TPopChargeRlt_F*>(Qt::FindDirectChildrenOnly) : QList<TPopChargeRlt_F*>();
}
}  // namespace

void ShowPaymentResult(QWidget* owner, const ChargeFields& f, QWidget* alsoHeld) {
    // Deleting them first keeps one result window per owner, so PassOnTypedKeys finds only the
    // latest sale's.
    qDeleteAll(resultWindowsOf(owner));   // the last sale's window has passed on all it got
    auto* window = new TPopChargeRlt_F(owner);
    window->lAmtMode_Name->setText(f.amtModeName);
    window->lAmtSum->setText(f.total);
    window->lAmt->setText(f.cash);
    QString voice;
    // Cash "100.00" and change "38.50" are spoken as 收款 100 找零 38.5. Zero or negative change is
    // neither spoken nor shown.
    if (amount(f.cash) > 0) voice = QStringLiteral(" 收款 ") + spoken(f.cash);
    if (amount(f.change) > 0) {
        window->lChange->setText(f.change);
        voice += QStringLiteral(" 找零 ") + spoken(f.change);
    }
    // This comes before runOver, which returns only when the window is closed.
    if (SysPara.PopSoundAmt.on() && !voice.isEmpty()) PlayVoice(voice);
    // Without an owner PassOnTypedKeys could not find the window again, so nothing is held and it
    // is deleted below.
    if (owner) window->HoldWindows({owner, alsoHeld});
    runOver(*window);
    // Keys typed at it while the sale is written are still on their way to it: it stays.
    if (!owner) delete window;
}

void PassOnTypedKeys(QWidget* owner, bool saleGoesOn) {
    // The windows are not deleted here: keys that come late can still be passed on, until the next
    // sale's ShowPaymentResult removes them.
    for (TPopChargeRlt_F* window : resultWindowsOf(owner)) {
        if (saleGoesOn) window->PassOnKeys(owner);
        else window->DropKeys();
    }
}
