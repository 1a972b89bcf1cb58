// The sales window as the POS front desk: its reduced layout, the screen settings of this
// machine, where the cursor starts, the receipt and the 预览小票/开钱箱/参数设置/帮助 combo.
#include "core/local_files.h"
#include "sales/out_memo_window.h"
#include "sales/out_memo_roles.h"
#include "sales/pos_face_set.h"
#include "sales/sale_flow.h"
#include "sales/pos_devices.h"

#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "config/parameter_editor.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sys_para.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
constexpr int kPosRows = 56;   // 55 data rows: a long sale never waits for rows

const QString kReceiptHelp = QStringLiteral(
    "小票打印的设置方法：\r\n\r\n1、连接好小票机，安装好驱动，打印测试页正常。\r\n"
    "2、进入windows下的记事本，选择文件菜单下的页面设置，大小选择小票打印纸的大小，方向选择纵向，清空页眉、页脚，然后点击确定。\r\n"
    "3、选择记事本文件菜单下的打印，如果打印正常，就可以在软件里直接打印小票了！\r\n");

enum PosParaItem { kChoose, kPreview, kDrawer, kDevices, kHelp };

void setShown(std::initializer_list<QWidget*> ws, bool visible) {
    for (QWidget* w : ws) w->setVisible(visible);
}
}  // namespace

void TOutMemo_F::buildPosParts() {
    lPosTitle = new QLabel(QStringLiteral("Pos前台销售"));
    QFont big = lPosTitle->font();
    big.setPixelSize(22);
    big.setBold(true);
    lPosTitle->setFont(big);
    lPosTitle->setStyleSheet(QStringLiteral("color: navy"));
    lPosTitle->hide();
    static_cast<QBoxLayout*>(Panel1->layout())->insertWidget(0, lPosTitle);

    ePosPara = new QComboBox;
    ePosPara->setObjectName(QStringLiteral("ePosPara"));
    ePosPara->addItems({QStringLiteral("请选择..."), QStringLiteral("预览小票"), QStringLiteral("开钱箱 F7"), QStringLiteral("参数设置"),
                        QStringLiteral("帮助")});
    ePosPara->hide();
    static_cast<QBoxLayout*>(pCharge->layout())->insertWidget(pCharge->layout()->indexOf(btnPrintPos) + 1, ePosPara);
    connect(ePosPara, &QComboBox::activated, this, &TOutMemo_F::ePosParaClick);

    NPosFaceSet = PopupMenu_Act->addAction(QStringLiteral("Pos界面参数设置"), this, &TOutMemo_F::NPosFaceSetClick);
    NPosFaceSet->setVisible(false);
}

void TOutMemo_F::ApplyPosLayout() {
    setShown({btnCancel, btnAdd, btnQry, btnHisPrice, btnAgio, gbScoreChild, cbCacuAgio, cbTraffic_ToAmt, cbIS_Invoice, pPactAudit, lClientType_ID,
              eClientType_ID, eClientType_Name, lOutBase_No, eOutBase_No, lInvoice_No, eInvoice_No, lTrafficMode, eTrafficMode_ID,
              eTrafficMode_Name, lTraffic_Fee, eTraffic_Fee, lBizType, eoBizType_ID, eoBizType_Name, lTotalOut_Agio, eTotalOut_Agio,
              lMediFlow_Code, eMediFlow_Code, lReceive_Man, eReceive_Man, pOprHint, lReturnHint, btnLoadRecHis},
             false);
    // The footer's lower rows (tax, profit, the handlers, the remark) are the office's, not the till's.
    setShown({lOut_Tax, eOut_Tax, btnSetTax, lFitPrice, eFitPrice, lSaleProfit, eSaleProfit, lClient_Prize, eClient_Prize,
              lOPreShould_Amt, eOPreShould_Amt, lInVoice_Type, eInVoice_Type, lChk_Man, eChk_Man, lKeep_Man, eKeep_Man, lAcc_Man,
              eAcc_Man, lCheck_Man2, eCheck_Man2, lRemark, eRemark},
             false);
    for (QAction* a : {NSaleMemo, NBuyHis, NLoadFromIn, NQryToStore}) a->setVisible(false);
    setShown({pCharge, lPosTitle, ePosPara}, true);
    NPosFaceSet->setVisible(true);
    // The charge panel across the whole footer at twice its height: the cashier reads the
    // amounts across the counter.
    auto* footer = qobject_cast<QGridLayout*>(pCharge->parentWidget()->layout());
    for (QLabel* l : pCharge->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // The keys' line goes under the amounts, in the handlers' place.
        if (l->text().startsWith(QLatin1String("F1="))) {
            if (footer) footer->addWidget(l, 3, 0, 1, footer->columnCount());
            continue;
        }
        QFont f = l->font();
        f.setPixelSize(20);
        f.setBold(true);
        l->setFont(f);
    }
    if (footer) {
        footer->removeWidget(pCharge);
        footer->addWidget(pCharge, 2, 0, 1, footer->columnCount());
    }
    for (QLineEdit* e : {eAmt, eChange, eAmtSum}) {
        QFont f = e->font();
        f.setPixelSize(20);
        f.setBold(true);
        e->setFont(f);
        e->setMinimumWidth(110);
        e->setMaximumWidth(150);
        e->setMinimumHeight(e->sizeHint().height() * 2);
    }
    for (QWidget* w : QList<QWidget*>{btnPrintPos, ePosPara}) w->setMinimumHeight(eAmt->minimumHeight());
}

void TOutMemo_F::ApplyPosFaceSet() {
    setShown({lAmtMode, eAmtMode_ID, eAmtMode_Name}, !SysPara.HidePosAmtMode.on());
    setShown({lClient_ID2, eClient_ID2, eClient_Name, lLeaguer_Card, eLeaguer_Card}, !SysPara.HidePosClient.on());
    setShown({lSeller, eCo_Seller}, !SysPara.HidePosSeller.on());
    // Laid out again under the cashier's hands, the cursor goes straight where it belongs, never
    // through the grid on its way, and the captions follow the header as it stands.
    if (isVisible()) LayOutGrid();
    else InitGrid();
    eoBizType_IDChange();
    TitleStockColumn();
    ApplyPosCursor();
}

void TOutMemo_F::ApplyPosCursor() {
    ApplyPosDefaults();
    StringGrid1->SetRowCount(qMax(kPosRows, StringGrid1->RowCount()));
    NumberRows(StringGrid1);
    lReturnHint->clear();
    if (isVisible()) focusPosStart();
}

void TOutMemo_F::focusPosStart() {
    const QString at = SysPara.PosCursorIndex.text.trimmed();
    // The row after the last goods: a sale laid out again goes on where it stood.
    int row = 1;
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iName, r).trimmed().isEmpty()) row = qMin(r + 1, LastDataRow());
    if (at == QLatin1String("1") && shown(eClient_ID2)) return eClient_ID2->setFocus();
    if (at == QLatin1String("2") && Visible(iBar_No)) return focusCell(col(iBar_No), row);
    const bool card = at != QLatin1String("1") && at != QLatin1String("2") && at != QLatin1String("3");
    if (card && shown(eLeaguer_Card)) return eLeaguer_Card->setFocus();
    // The field chosen is hidden by another setting: the goods code takes its place.
    if (Visible(iID)) return focusCell(col(iID), row);
    FocusFirstCell();
}

void TOutMemo_F::PrintReceipt(const QString& target) {
    if (!shown(pCharge) || !shown(btnPrintPos)) return;
    QString no = SavedNo;
    TSaleReceipt receipt = LastReceipt;
    if (ActionCode != 'A') {
        no = eOutBase_No->text().trimmed();
        receipt = {eAmtMode_Name->text(), eNumSum->text(), eOReal_Amt->text(), eAmt->text(), eChange->text(), eFitPrice->text()};
    }
    const bool toFile = target.contains(QLatin1String(".txt"));
    if (no.trimmed().isEmpty() && !toFile) return;
    const bool enabled = btnPrintPos->isEnabled();
    btnPrintPos->setEnabled(false);
    SetProgress(10);
    if (target.isEmpty()) PrintSaleReceipt(no, receipt);
    else WriteSaleReceipt(target, no, receipt);
    btnPrintPos->setEnabled(enabled);
    HideProgress();
}

void TOutMemo_F::btnPrintPosClick() {
    if (btnPrintPos->isEnabled()) PrintReceipt(QString());
}

void TOutMemo_F::ePosParaClick(int index) {
    switch (index) {
    case kPreview: {
        const QString file = WorkFile(QStringLiteral("小票.txt"));
        QFile::remove(file);   // what opens is this receipt, never an older one
        PrintReceipt(file);
        if (QFile::exists(file)) ShellOpen(file);
        break;
    }
    case kDrawer:
        if (!DBVarObj->CheckPower(QStringLiteral("Y1"))) return;
        try {
            OpenCashBox();
        } catch (const std::exception& e) {
            ShowError(QString::fromStdString(e.what()));
        }
        break;
    case kDevices: {
        TsPara_F devices(this);
        devices.ShowDevicePageOnly();
        devices.exec();
        break;
    }
    case kHelp: ShowHelp(kReceiptHelp); break;
    default: break;
    }
    ePosPara->setCurrentIndex(kChoose);
}

void TOutMemo_F::NPosFaceSetClick() {
    TPosFaceSet_F settings(this);
    settings.exec();
    if (settings.Accepted) ApplyPosFaceSet();
}
