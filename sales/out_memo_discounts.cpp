// Discount and tax for all rows of the sales window: the two 设置 buttons of the footer, the
// window's own 自动算折扣 and the amount due the save writes.
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "config/config_services.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QString agioWord() { return SysPara.AgioTitle.isEmpty() ? QStringLiteral("折扣") : SysPara.AgioTitle; }

// False after the warning, the field active again.
bool numberTyped(QLineEdit* field) {
    try {
        CheckNumLimit(field->text().trimmed());
        return true;
    } catch (const InputError&) {
        ShowWarning(QStringLiteral("数字格式输入错误！"));
        ActivateEdit(field, true, true);
        return false;
    }
}
}  // namespace

void TOutMemo_F::btnAgioClick() {
    if (CurOperator.WO) {
        ShowInfo(QStringLiteral("权限不够，禁止修改销售单价和打折，请与超级管理员联系"));
        return;
    }
    SetAllDiscounts();
}

void TOutMemo_F::SetAllDiscounts() {
    const QString text = eTotalOut_Agio->text().trimmed();
    if (text.isEmpty() || !numberTyped(eTotalOut_Agio)) return;
    if (StrToFloatSafe(text) <= 0) {
        ShowWarning(agioWord() + QStringLiteral("值必须>0！示例：0.88表示打八八折。"));
        ActivateEdit(eTotalOut_Agio, true, true);
        return;
    }
    if (AskWarning(QStringLiteral("当前单据的所有") + agioWord() + QStringLiteral("都将被设置为") + eTotalOut_Agio->text() +
                   QStringLiteral("，继续吗？")) != IDYES)
        return;
    setEveryGoodsRow(iAgio, eTotalOut_Agio->text());
}

void TOutMemo_F::SetAllTaxRates() {
    if (eOut_Tax->text().trimmed().isEmpty()) eOut_Tax->setText(QStringLiteral("0"));
    if (!numberTyped(eOut_Tax)) return;
    if (AskWarning(QStringLiteral("当前单据的所有税率都将被设置为") + eOut_Tax->text() + QStringLiteral("，继续吗？")) != IDYES) return;
    setEveryGoodsRow(iTax_Rate, eOut_Tax->text());
}

void TOutMemo_F::setEveryGoodsRow(GridRole role, const QString& text) {
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iName, r).trimmed().isEmpty()) setCell(role, r, text);
    // A row's points follow its discount.
    if (role == iAgio) CalcAllRowPoints();
    CalcTotals(true);
}

void TOutMemo_F::ShowTotalDiscount() {
    const bool visible = !CacuAgio && !SysPara.HideTotalOutAgio.on();
    for (QWidget* w : QList<QWidget*>{lTotalOut_Agio, eTotalOut_Agio, btnAgio}) w->setVisible(visible);
}

void TOutMemo_F::cbCacuAgioClick() {
    CacuAgio = cbCacuAgio->isChecked();
    ShowTotalDiscount();
}

void TOutMemo_F::SaveCacuAgio() {
    // A browsed document changes nothing: its closed box is not the shop's choice.
    if (!shown(cbCacuAgio) || !cbCacuAgio->isEnabled()) return;
    // The next window opens with the choice this one closed with.
    SysPara.CacuAgio = CacuAgio ? QStringLiteral("Y") : QStringLiteral("N");
    ParaSave(QStringLiteral("CacuAgio"), SysPara.CacuAgio.text);
}

void TOutMemo_F::RecalcReceivable() {
    double sum = 0;
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iName, r).trimmed().isEmpty()) sum += cellNum(iNum, r) * cellNum(iOutPrice, r);
    eOShould_Amt->setText(FormatAmt(sum));
}
