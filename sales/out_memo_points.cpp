// The sale's points group 会员积分: the shopping points the rows add up to, four manual
// points, the points spent, this document's balance and the member's running balance, with
// the member's points query and the clearing of the member's points.
#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/value_format.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "sales/out_memo_window.h"
#include "shell/shell_services.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Enter in a points field goes on to `next`, or to the next field when there is none.
class PointsEnter : public QObject {
public:
    // The target is only pointed to, not owned, and must outlive the filter; the filter itself
    // belongs to its parent.
    PointsEnter(QObject* parent, QLineEdit* next) : QObject(parent), next_(next) {}
    // Both the main Enter and the keypad one count. Returning true swallows the key, so the edit
    // itself never sees it; every other event passes through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        if (next_) ActivateEdit(next_, true, false);
        else NextControl(static_cast<QWidget*>(watched));
        return true;
    }

private:
    QLineEdit* next_;
};
}  // namespace

// The box is returned without a parent, so the caller has to place it in a layout or widget that
// takes it over. The client fields must already exist, as they are connected here.
QWidget* TOutMemo_F::buildScoreGroup() {
    auto* box = new QGroupBox(QStringLiteral("会员积分"));
    auto* g = new QGridLayout(box);
    g->setContentsMargins(4, 0, 4, 2);
    g->setVerticalSpacing(2);
    // Typed numbers only; Enter moves on (the points spent and the balances to 实收金额).
    auto* toNext = new PointsEnter(this, nullptr);
    // The pointer is copied at this moment, so eOReal_Amt must be created before this group is
    // built.
    auto* toReceived = new PointsEnter(this, eOReal_Amt);
    auto* numbers = new TNumKeyFilter(this);
    // Each caption and edit take two neighbouring grid columns: col 3 lands in columns 6 and 7.
    // One filter object serves many fields, since it learns the field from the watched object.
    const auto field = [&](const char* caption, int row, int col, QObject* enter, QLabel** label = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(caption));
        auto* e = new QLineEdit;
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(72);
        e->installEventFilter(numbers);
        // Qt runs the filter installed last first, so Enter is handled here before the number
        // filter gets to see it.
        e->installEventFilter(enter);
        g->addWidget(l, row, 2 * col);
        g->addWidget(e, row, 2 * col + 1);
        if (label) *label = l;
        entries_ << e;
        return e;
    };
    eIndividual_Integral = field("购物积分", 0, 0, toNext);
    eProduct_AddCent = field("特别加分", 0, 1, toNext);
    eEnlist_AddCent = field("积极参与分", 0, 2, toNext);
    eHalve_Enjoyment = field("分享快乐分", 0, 3, toNext);
    eOther_AddCent = field("其 它", 0, 4, toNext);
    eIntegral_Consume = field("当次积分消费", 1, 0, toReceived);
    eBalance_Integral = field("本次结余分", 1, 1, toReceived);
    eBeginBalance = field("上期结余", 1, 2, toNext, &lBeginBalance);
    eEndBalance = field("累计结余分", 1, 3, toReceived, &lEndBalance);
    btnScoreQry = new QPushButton(QStringLiteral("积分查询"));
    btnScoreClear = new QPushButton(QStringLiteral("积分清零"));
    btnScoreClear->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnScoreQry);
    buttons->addWidget(btnScoreClear);
    // Columns 8 and 9 of the second row, under the fifth pair, which has no field there.
    g->addLayout(buttons, 1, 8, 1, 2);
    g->setColumnStretch(10, 1);   // the fields keep to the left
    // Only the six inputs trigger the sum. The two results are written by it and stay unconnected,
    // and eBeginBalance is too, so code that sets it has to call CalcScoreBalance itself.
    for (QLineEdit* e : {eIndividual_Integral, eProduct_AddCent, eEnlist_AddCent, eHalve_Enjoyment, eOther_AddCent, eIntegral_Consume})
        connect(e, &QLineEdit::textChanged, this, &TOutMemo_F::CalcScoreBalance);
    connect(btnScoreQry, &QPushButton::clicked, this, &TOutMemo_F::btnScoreQryClick);
    connect(btnScoreClear, &QPushButton::clicked, this, &TOutMemo_F::btnScoreClearClick);
    connect(eClient_ID2, &QLineEdit::textChanged, this, &TOutMemo_F::UpdateScoreClear);
    connect(mClient_Name, &QLineEdit::textChanged, this, &TOutMemo_F::UpdateScoreClear);
    return box;
}

// The order is a contract with LoadSavedPoints: the first seven match the columns of its select
// one for one, and the two running balances must stay last.
QList<QLineEdit*> TOutMemo_F::ScoreFields() const {
    return {eIndividual_Integral, eProduct_AddCent, eEnlist_AddCent, eHalve_Enjoyment, eOther_AddCent, eIntegral_Consume, eBalance_Integral,
            eBeginBalance, eEndBalance};
}

// Earned points 120, 10, 5, 5 and 0 with 40 spent give a balance of 100; on a beginning balance of
// 250 the running one becomes 350.
void TOutMemo_F::CalcScoreBalance() {
    const auto num = [](const QLineEdit* e) { return StrToFloatSafe(e->text()); };
    const double balance = num(eIndividual_Integral) + num(eProduct_AddCent) + num(eEnlist_AddCent) + num(eHalve_Enjoyment) +
                           num(eOther_AddCent) - num(eIntegral_Consume);
    eBalance_Integral->setText(FormatAmt(balance));
    eEndBalance->setText(FormatAmt(balance + num(eBeginBalance)));
}

void TOutMemo_F::RefreshBeginBalance() {
    // The points are read from a document's row 1 alone, so a sale of several lines enters the sum
    // once.
    eBeginBalance->setText(FormatAmt(
        SqlValue(QStringLiteral("select sum(Balance_Integral) from aOutMemo where Client_ID2=? and ComUnit_ID=? and RowNo=1"),
                        {eClient_ID2->text().trimmed(), DBVarObj->CurComUnitID})));
    CalcScoreBalance();
}

void TOutMemo_F::btnScoreQryClick() {
    ShowQryScore(eClient_ID2->text().trimmed());
    RefreshBeginBalance();
}

void TOutMemo_F::btnScoreClearClick() {
    // When the command reports false, the balances shown are left untouched.
    if (!RunCommand<bool(const QString&)>(QStringLiteral("ClearClientScore"), eClient_ID2->text().trimmed())) return;
    RefreshBeginBalance();
}

// A browsed document changes nothing, its client's points neither.
void TOutMemo_F::UpdateScoreClear() {
    // The title is read only when this runs, and a change of title does not trigger it; the two
    // client fields do.
    btnScoreClear->setEnabled(!eClient_ID2->text().trimmed().isEmpty() && !windowTitle().contains(QStringLiteral("浏览")));
}

void TOutMemo_F::LoadSavedPoints(const QString& no) {
    // isHidden is true only for a group hidden explicitly, whereas a visibility test would also
    // fail while the window is not yet on screen.
    if (SysPara.HideScore.on() || gbScoreChild->isHidden()) return;
    for (QWidget* w : QList<QWidget*>{lBeginBalance, eBeginBalance, lEndBalance, eEndBalance}) w->hide();
    // If no row matches, value(0) is an empty list and saved.value(i) below gives an invalid
    // variant, so the loop needs no size check.
    const QVariantList saved =
        SqlRows(MainDatabase(),
                QStringLiteral("select Individual_Integral,Product_AddCent,Enlist_AddCent,Halve_Enjoyment,Other_AddCent,Integral_Consume,"
                               "Balance_Integral from aOutMemo where OutBase_No=? and ComUnit_ID=? and RowNo=1"),
                {no, DBVarObj->CurComUnitID}, 1)
            .value(0);
    const QList<QLineEdit*> fields = ScoreFields();
    // Each of the first six setText calls that changes a text fires CalcScoreBalance, which
    // overwrites the balance. The stored balance is index 6 and set last, so it is the one that
    // remains.
    for (int i = 0; i < 7; ++i) fields[i]->setText(FormatAmt(saved.value(i)));
}
