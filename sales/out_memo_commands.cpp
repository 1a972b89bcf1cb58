// The sales window's function menu (功能 →) and its hot keys: 隐含库存 (Ctrl+F), 客户历史
// (Ctrl+F1) and 登记验方 (Alt+R).
#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/not_provided.h"
#include "core/sys_para.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "platform/dialog_host.h"
#include "common/picker_services.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QBoxLayout>
#include <QDateEdit>
#include <QLineEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {
// Builds the sales window's function menu and runs its actions from the keyboard as well. hotKeyOf
// turns a key event into a HotKey, and both IsHotKey, which only asks, and RunHotKey, which acts,
// go through it, so the two agree on what counts as a hot key. RegisterPrescription leads on into
// the sale's save: it leaves its entry in PendingRecipeCheck and then calls btnOKClick.
enum class HotKey { None, HideRemain, BuyHistory, Prescription, LocateNext };

// The mask drops modifiers such as the keypad flag, and the rest must match exactly: Ctrl+F is a
// hot key, Ctrl+Shift+F is not.
HotKey hotKeyOf(const QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (m == Qt::ControlModifier && e->key() == Qt::Key_F) return HotKey::HideRemain;
    if (m == Qt::ControlModifier && e->key() == Qt::Key_F1) return HotKey::BuyHistory;
    if (m == Qt::AltModifier && e->key() == Qt::Key_R) return HotKey::Prescription;
    if (m == Qt::ControlModifier && e->key() == Qt::Key_D) return HotKey::LocateNext;
    return HotKey::None;
}
}  // namespace

void TOutMemo_F::buildFunctionMenu() {
    btnPopMenu = new QPushButton(QStringLiteral(" 功能&L →"));
    PopupMenu_Act = new QMenu(this);
    NBuyHis = PopupMenu_Act->addAction(QStringLiteral("客户历史\tCtrl+F1"), this, &TOutMemo_F::NBuyHisClick);
    NBuyHis->setVisible(false);   // until there is a client
    NHideRemainNum = PopupMenu_Act->addAction(QStringLiteral("隐含库存\tCtrl+F"), this, &TOutMemo_F::NHideRemainNumClick);
    NHideRemainNum->setCheckable(true);
    NInforRecipe = PopupMenu_Act->addAction(QStringLiteral("登记验方\tAlt+R"), this, [this] {
        RegisterPrescription();
        SetFunctionCaption(windowTitle());   // the check window took the caption
    });
    buildPaperMenu(NInforRecipe);
    // The button is created without a parent; adding it to the layout gives it one. The cast
    // relies on Panel1 having a box layout.
    static_cast<QBoxLayout*>(Panel1->layout())->addWidget(btnPopMenu);
    connect(btnPopMenu, &QPushButton::clicked, this,
            [this] { PopupMenu_Act->popup(btnPopMenu->mapToGlobal(QPoint(btnPopMenu->width(), btnPopMenu->height()))); });
    connect(eClient_ID2, &QLineEdit::textChanged, this, [this](const QString& t) { NBuyHis->setVisible(PosMode != 'Y' && !t.trimmed().isEmpty()); });
}

void TOutMemo_F::NHideRemainNumClick() {
    // A checkable action changes its state before it reports the click, so isChecked already holds
    // the new choice here.
    StringGrid1->SetColWidths(col(iRemain_Num), NHideRemainNum->isChecked() ? -1 : 62);
}

void TOutMemo_F::NBuyHisClick() { ShowClientBuyHistory(eClient_ID2->text().trimmed(), eClient_Name->text()); }

// Leaving at any step before the end keeps PendingRecipeCheck as it was and saves nothing.
void TOutMemo_F::RegisterPrescription() {
    if (!DBVarObj->CheckPower(QStringLiteral("X0"))) return;
    if (!btnOK->isEnabled()) {
        ShowWarning(QStringLiteral("请先录入") + GoodsWord() + QStringLiteral("，然后登记验方"));
        return;
    }
    if (AskYesNo(QStringLiteral("处方登记后，当前销售单就不能再加入药品，确实要登记吗？")) != IDYES) return;
    // One content line a goods row: name/pattern/origin/[batch/]quantity unit,
    QStringList lines;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iID, r).trimmed().isEmpty() || cell(iName, r).trimmed().isEmpty()) continue;
        // With the batch column shown a line reads like name/pattern/origin/batch/2box, and
        // without it the batch and its slash are left out.
        QString line = cell(iName, r) + '/' + cell(iPattern, r) + '/' + cell(iCreate_Addr, r) + '/';
        if (Visible(iBatch_No)) line += cell(iBatch_No, r) + '/';
        lines << line + cell(iNum, r) + cell(iUnit, r) + ',';
    }
    QVariantMap entry;
    if (!RunCommand<bool(char, const QString&, const QDate&, int, const QStringList&, QVariantMap&)>(
            QStringLiteral("ShowRecipe"), 'A', eOutBase_No->text().trimmed(), ePerOut_Date->date(), 0, lines, entry))
        return;
    // The registration is written by the sale's save, under the number the sale takes.
    PendingRecipeCheck = entry;
    // The entry must be in PendingRecipeCheck before this call, because the save is what writes
    // it.
    btnOKClick();
}

bool TOutMemo_F::IsHotKey(const QKeyEvent* e) const { return hotKeyOf(e) != HotKey::None; }

bool TOutMemo_F::RunHotKey(const QKeyEvent* e) {
    switch (hotKeyOf(e)) {
    case HotKey::HideRemain:
        // trigger flips the check mark as a click would; calling the handler directly would leave
        // the mark and the column width unchanged.
        NHideRemainNum->trigger();
        return true;
    case HotKey::BuyHistory:
        if (NBuyHis->isVisible()) NBuyHis->trigger();   // a hidden item does nothing
        return true;
    case HotKey::Prescription:
        RegisterPrescription();
        return true;
    case HotKey::LocateNext:
        NPosNextClick();
        return true;
    case HotKey::None:
        break;
    }
    return false;
}
