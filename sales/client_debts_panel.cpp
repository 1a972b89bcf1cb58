// The client-debts panel of the sales window.
#include "sales/client_debts_panel.h"

#include "common/document_reopeners.h"
#include "common/result_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sys_para.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

TClientDebtsPanel::TClientDebtsPanel(QWidget* parent) : QGroupBox(QStringLiteral("客 户 欠 款"), parent) {
    setObjectName(QStringLiteral("pClientOwe"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 2, 4, 2);
    DBGridClientOwe = new TResultGrid;
    DBGridClientOwe->setObjectName(QStringLiteral("DBGridClientOwe"));
    DBGridClientOwe->SetFooterVisible(false);
    DBGridClientOwe->setMaximumHeight(120);
    DBGridClientOwe->ReportTitle = QStringLiteral("客户欠款列表");
    v->addWidget(DBGridClientOwe);
    auto* line = new QHBoxLayout;
    lOweCount = new QLabel;
    eClientOweSum = new QLineEdit;
    eClientOweSum->setReadOnly(true);
    eClientOweSum->setAlignment(Qt::AlignRight);
    eClientOweSum->setMaximumWidth(110);
    auto* hint = new QLabel(QStringLiteral("提示：欠款额为负数时，表示预付款"));
    hint->setStyleSheet(QStringLiteral("color: blue"));
    line->addWidget(new QLabel(QStringLiteral("欠款总额：")));
    line->addWidget(eClientOweSum);
    line->addWidget(lOweCount);
    line->addStretch(1);
    line->addWidget(hint);
    v->addLayout(line);

    PopupMenuOwe = new QMenu(this);
    NXls = PopupMenuOwe->addAction(QStringLiteral("导出客户欠款"), this, &TClientDebtsPanel::NXlSClick);
    NCollect = PopupMenuOwe->addAction(QStringLiteral("收欠款（修改出库单实收金额）"), this, [this] { reopenFocused('Q'); });
    NBrowse = PopupMenuOwe->addAction(QStringLiteral("浏览出库单"), this, [this] { reopenFocused('0'); });
    DBGridClientOwe->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridClientOwe, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenuOwe->popup(DBGridClientOwe->viewport()->mapToGlobal(p)); });
    hide();
}

void TClientDebtsPanel::ShowClientDebts(const QString& clientID) {
    const bool opened = DBGridClientOwe->Open(
        QStringLiteral("select ClientType_Name,Client_ID2,Client_Name,Client_Property,oBillType_Name,PerOut_Date,OutBase_No,"
                       "Owe_Amt,Co_Seller,Out_Name from V_aOutMemo where Client_ID2=? and RowNo=1 and Owe_Amt<>0 and "
                       "ComUnit_ID=? order by Owe_Amt,PerOut_Date "),
        {clientID.trimmed(), DBVarObj->CurComUnitID});
    if (opened) {
        DBGridClientOwe->Model()->FetchAll();
        DBGridClientOwe->SetCaptions(
            {QStringLiteral("ClientType_Name"), QStringLiteral("Client_ID2"), QStringLiteral("Client_Name"),
             QStringLiteral("Client_Property"), QStringLiteral("oBillType_Name"), QStringLiteral("PerOut_Date"),
             QStringLiteral("OutBase_No"), QStringLiteral("Owe_Amt"), QStringLiteral("Co_Seller"), QStringLiteral("Out_Name")},
            {QStringLiteral("客户类别"), QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("客户属性"),
             QStringLiteral("单据类型"), QStringLiteral("出库日期"), QStringLiteral("出库单号"), QStringLiteral("欠款金额"),
             SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle, QStringLiteral("经手人")});
    }
    const int rows = opened ? DBGridClientOwe->RecordCount() : 0;
    TResultModel* m = DBGridClientOwe->Model();
    eClientOweSum->setText(MVars->FormatAmt(rows ? m->Sum(m->FieldIndex(QStringLiteral("Owe_Amt"))) : 0.0));
    lOweCount->setText(QStringLiteral("共 ") + QString::number(rows) + QStringLiteral(" 次"));
    setVisible(rows > 0);
    NCollect->setEnabled(rows > 0);
    NBrowse->setEnabled(rows > 0);
    DBGridClientOwe->setToolTip(rows > 0 ? QStringLiteral("点击右键可弹出菜单") : QString());
}

void TClientDebtsPanel::NXlSClick() {
    MVars->ExportDBGridToExcel(DBGridClientOwe, QStringLiteral("客户欠款列表"), QString(), QString(),
                               QStringLiteral("总欠款：") + eClientOweSum->text());
}

void TClientDebtsPanel::reopenFocused(char mode) {
    const QString no = DBGridClientOwe->FocusedText(QStringLiteral("OutBase_No"));
    if (no.isEmpty()) return;
    if (ReopenDocument(QStringLiteral("ReopenOutMemo"), mode, no, QStringLiteral("出库单"))) emit DocumentChanged();
}
