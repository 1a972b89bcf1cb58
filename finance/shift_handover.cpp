// The cashier's shift handover: the drawer's takings booked into the till cash journal.
#include "finance/shift_handover.h"

#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "finance/money_rows.h"
#include "platform/dialog_host.h"
#include "sales/drawer_cash.h"
#include "sales/pos_devices.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

// Adds one income row to the journal inside the caller's transaction, whose commit is left to the
// caller, and returns the row's key. HoldAmt becomes the unit's balance after the entry: with 1000
// from earlier rows and 300 handled, it is 1300. A unit with no rows starts from 0.
qint64 BookShiftHandover(SqlTransaction& tx, const TShiftHandover& h) {
    const qint64 list = NextRowKey(tx, h.unit, QStringLiteral("CashFlow"), QStringLiteral("aCashFlow"), QStringLiteral("List_No"));
    // The key is taken first: the balance then counts every row committed before this one.
    const double earlier =
        tx.Value(QStringLiteral("select coalesce(sum(Add_Amt-Rid_Amt),0) from aCashFlow where ComUnit_ID=?"), {h.unit}).toDouble();
    // Rid_Amt is written as 0, not left null: a null would make Add_Amt-Rid_Amt null, and later
    // balance sums would skip this row.
    tx.Exec(QStringLiteral("insert into aCashFlow(ComUnit_ID,List_No,Biz_Type,Biz_Time,Add_Amt,Rid_Amt,HoldAmt,Input_Man,Remark) "
                           "values(?,?,?,?,?,0,?,?,?)"),
            {h.unit, list, QStringLiteral("零售营业额"), h.when, h.handled, h.handled + earlier, h.inputMan,
             QStringLiteral("交班前钱箱金额") + h.remainder + QStringLiteral("元")});
    return list;
}

namespace {
// Money with its two decimals, as the till counts it; nothing where no amount was ever kept.
QString drawerShown(const QString& kept) {
    // Grouping commas are removed before formatting, so a kept "1,234.5" reaches FormatAmt as
    // "1234.5".
    const QString amount = QString(kept).remove(',').trimmed();
    return amount.isEmpty() ? QString() : FormatAmt(amount);
}

// The edit is created without a parent; the layout it is added to gives it one, which then owns
// it.
QLineEdit* amountEdit(bool readOnly) {
    auto* e = new QLineEdit;
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(readOnly);
    QFont f = e->font();
    f.setPixelSize(18);
    e->setFont(f);
    return e;
}
}  // namespace

TChangeCasher_F::TChangeCasher_F(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("收银员交班"));
    auto* v = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    eNowAmt = amountEdit(true);
    eRidAmt = amountEdit(false);
    eRemainAmt = amountEdit(true);
    const QList<std::pair<const char*, QLineEdit*>> rows{{"钱箱金额", eNowAmt}, {"处理金额", eRidAmt}, {"余额", eRemainAmt}};
    for (int i = 0; i < rows.size(); ++i) {
        fields->addWidget(new QLabel(QString::fromUtf8(rows[i].first)), i, 0);
        fields->addWidget(rows[i].second, i, 1);
    }
    v->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("交班"));
    btnPrnBar = new QPushButton(QStringLiteral("交班条"));
    btnOpenCashBox = new QPushButton(QStringLiteral("开钱箱 F7"));
    btnGoChange = new QPushButton(QStringLiteral("调整金额"));
    btnCancel = new QPushButton(QStringLiteral("取消"));
    for (QPushButton* b : {btnOK, btnPrnBar, btnOpenCashBox, btnGoChange, btnCancel}) {
        // Without this, Enter in the dialog could press one of these buttons; here Enter in an
        // amount field moves the focus on.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);

    pChangeAmt = new QWidget;
    auto* change = new QGridLayout(pChangeAmt);
    change->setContentsMargins(0, 0, 0, 0);
    auto* hint = new QLabel(QStringLiteral("收银员上班前请核对钱箱金额，如果不对请调整"));
    hint->setStyleSheet(QStringLiteral("color: red"));
    change->addWidget(hint, 0, 0, 1, 3);
    change->addWidget(new QLabel(QStringLiteral("钱箱金额调整为")), 1, 0);
    eChangedAmt = amountEdit(false);
    change->addWidget(eChangedAmt, 1, 1);
    btnChangeAmt = new QPushButton(QStringLiteral("确定调整"));
    btnChangeAmt->setAutoDefault(false);
    change->addWidget(btnChangeAmt, 1, 2);
    v->addWidget(pChangeAmt);
    // The adjustment panel stays hidden until btnGoChangeClick passes its permission check and
    // toggles it.
    pChangeAmt->hide();

    StatusBar1 = new QStatusBar;
    StatusBar1->setSizeGripEnabled(false);
    for (QLabel*& p : StatusPanels) {
        p = new QLabel;
        StatusBar1->addWidget(p, 1);
    }
    if (Main_F) StatusPanels[0]->setText(Main_F->StatusPanel(1));
    v->addWidget(StatusBar1);
    PrepareForm(this);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    const auto tick = [this] { StatusPanels[1]->setText(QStringLiteral("时间 ") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); };
    connect(Timer1, &QTimer::timeout, this, tick);
    // Called once by hand, as the timer's first timeout comes only after a second and the panel
    // would be blank until then.
    tick();
    Timer1->start();
    connect(this, &QDialog::finished, Timer1, &QTimer::stop);

    // Only the two source amounts recompute the remainder. eRemainAmt is the result, so its own
    // change must not trigger the calculation again.
    for (QLineEdit* e : {eNowAmt, eRidAmt}) connect(e, &QLineEdit::textChanged, this, &TChangeCasher_F::ShowRemainder);
    for (QLineEdit* e : {eNowAmt, eRidAmt, eRemainAmt, eChangedAmt}) e->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &TChangeCasher_F::btnOKClick);
    connect(btnPrnBar, &QPushButton::clicked, this, &TChangeCasher_F::btnPrnBarClick);
    connect(btnOpenCashBox, &QPushButton::clicked, this, &TChangeCasher_F::btnOpenCashBoxClick);
    connect(btnGoChange, &QPushButton::clicked, this, &TChangeCasher_F::btnGoChangeClick);
    connect(btnChangeAmt, &QPushButton::clicked, this, &TChangeCasher_F::btnChangeAmtClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        ResultFlag = false;
        reject();
    });
    eNowAmt->setText(drawerShown(DrawerCashText()));
    // Needed even though the signals are connected: setting an empty text on an empty field emits
    // no textChanged, and the remainder would stay blank.
    ShowRemainder();
    eRidAmt->setFocus();
}

// The remainder, the check for a negative one and the booked amount all read their fields through
// here, so they interpret a text alike.
double TChangeCasher_F::amountOf(const QLineEdit* e) const { return StrToFloatSafe(CheckNumText(e->text())); }

void TChangeCasher_F::ShowRemainder() { eRemainAmt->setText(FormatAmt(amountOf(eNowAmt) - amountOf(eRidAmt))); }

// Checks the remainder, offers the slip, books the journal row, then updates the drawer amount and
// closes. Cancelling the slip question or failing to book leaves the dialog open and the drawer
// amount as it was.
void TChangeCasher_F::btnOKClick() {
    // A remainder of exactly zero is allowed: 500 in the drawer with 500 handled passes, while 501
    // handled gives -1 and is refused.
    if (amountOf(eRemainAmt) < 0) {
        ShowWarning(QStringLiteral("余额不能为负数"));
        eRidAmt->setFocus();
        return;
    }
    for (QLineEdit* e : {eNowAmt, eRidAmt, eRemainAmt}) e->setText(CheckNumText(e->text()));
    // Recomputed from the cleaned amounts, because this one text goes to the slip, the journal
    // remark and the drawer.
    ShowRemainder();
    const int slip = AskYesNoCancel(QStringLiteral("显示交班条吗？"));
    if (slip == IDCANCEL) return;
    if (slip == IDYES) btnPrnBarClick();
    // The amounts and the time are fixed here, after the slip question and before the transaction
    // starts.
    const TShiftHandover h{DBVarObj->CurComUnitID, amountOf(eRidAmt), eRemainAmt->text(), CurOperator.OperatorName,
                           QDateTime::currentDateTime()};
    try {
        RunSave([&](SqlTransaction& tx) { BookShiftHandover(tx, h); });
    } catch (const SqlError& e) {
        ReportSaveError(e, QStringLiteral("交班失败："));
        return;
    }
    // Booked: only now does the drawer hold what stays in it.
    try {
        SetDrawerCash(eRemainAmt->text());
    } catch (const std::exception& e) {
        // There is no return here: the journal row is already booked, and leaving the dialog open
        // would invite booking the same takings twice.
        ShowError(QString::fromStdString(e.what()));
    }
    ShowInfo(QStringLiteral("处理金额已加到流水帐"));
    ResultFlag = true;
    accept();
    // The next cashier logs in once this dialog is gone.
    if (Main_F) QTimer::singleShot(0, Main_F, &TMain_F::NReLogClick);
}

void TChangeCasher_F::btnPrnBarClick() {
    // Disabled until ShowShiftSlip returns, so a second click cannot start another slip meanwhile.
    // btnOKClick also comes through here when the cashier answers yes.
    btnPrnBar->setEnabled(false);
    StepProgress(10);
    ShiftSlip slip;
    try {
        slip = WriteShiftSlip(eNowAmt->text(), eRidAmt->text(), eRemainAmt->text());
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
    }
    // The bar stands for the writing: it is gone before the slip shows.
    HideProgress();
    ShowShiftSlip(slip);
    btnPrnBar->setEnabled(true);
}

void TChangeCasher_F::btnOpenCashBoxClick() {
    // The permission is checked here and not on the button, because F7 reaches this method without
    // it.
    if (!DBVarObj->CheckPower(QStringLiteral("Y1"))) return;
    try {
        OpenCashBox();
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
    }
}

void TChangeCasher_F::btnGoChangeClick() {
    if (!DBVarObj->CheckPower(QStringLiteral("WH"))) return;
    eChangedAmt->setText(eNowAmt->text());
    // isHidden reads the panel's own hidden flag, so each call flips it; adjustSize then fits the
    // dialog to the new content.
    pChangeAmt->setVisible(pChangeAmt->isHidden());
    adjustSize();
    if (pChangeAmt->isVisible()) eChangedAmt->setFocus();
}

void TChangeCasher_F::btnChangeAmtClick() {
    // Only a blank entry is refused here; a typed 0 goes on to SetDrawerCash.
    if (eChangedAmt->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请输入调整金额"));
        eChangedAmt->setFocus();
        return;
    }
    try {
        SetDrawerCash(eChangedAmt->text().trimmed());
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
        return;
    }
    // Reached only once the new amount is stored, so the field does not show a figure that failed
    // to save. The change also updates the remainder through textChanged.
    eNowAmt->setText(drawerShown(eChangedAmt->text()));
    ShowInfo(QStringLiteral("调整成功"));
}

// Sees the key presses of the four amount fields before they do; returning true consumes the key.
bool TChangeCasher_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_F7) {
        btnOpenCashBoxClick();
        // Passed on instead, F7 would travel from the edit up to keyPressEvent and open the cash
        // box a second time.
        return true;
    }
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (!e) return QDialog::eventFilter(watched, event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    // Amounts only: digits and one point.
    const QString text = k->text();
    // Keys without a printable character, such as Backspace and the arrows, skip the check and
    // still edit the field. The current text is passed along so that a second point can be
    // refused.
    if (text.size() == 1 && text[0].isPrint() && RejectNumKey(text[0], e->text())) return true;
    return QDialog::eventFilter(watched, event);
}

void TChangeCasher_F::keyPressEvent(QKeyEvent* event) {
    // Serves F7 while the focus is outside the amount fields, for example on a button.
    if (event->key() == Qt::Key_F7) return btnOpenCashBoxClick();
    QDialog::keyPressEvent(event);
}

namespace {
// Initializing this constant runs the registration before the window is asked for by name. Each
// call of the factory creates a new dialog without a parent, so its lifetime is up to the caller.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TChangeCasher_F"), [](const WindowRole&) -> QWidget* { return new TChangeCasher_F; });
    return true;
}();
}  // namespace
