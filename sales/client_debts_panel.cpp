// The client-debts panel of the sales window.
#include "sales/client_debts_panel.h"

#include "common/document_reopeners.h"
#include "common/excel_export.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/sys_para.h"

#include <QAction>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

// Builds the grid, the total line and the popup menu, and leaves the panel hidden until
// ShowClientDebts finds documents to list.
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
    // The two entries after this one differ only in the mode letter that reopenFocused hands to
    // the reopener.
    NXls = PopupMenuOwe->addAction(QStringLiteral("导出客户欠款"), this, &TClientDebtsPanel::NXlSClick);
    NCollect = PopupMenuOwe->addAction(QStringLiteral("收欠款（修改出库单实收金额）"), this, [this] { reopenFocused('Q'); });
    NBrowse = PopupMenuOwe->addAction(QStringLiteral("浏览出库单"), this, [this] { reopenFocused('0'); });
    // With this policy the grid only signals the request. The point is in the viewport's
    // coordinates, so it is mapped from there and not from the grid.
    DBGridClientOwe->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridClientOwe, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenuOwe->popup(DBGridClientOwe->viewport()->mapToGlobal(p)); });
    hide();
}

namespace {
// What each listed field reads from the document's first sales row `a`, as V_aOutMemo gives it.
const QHash<QString, QString>& debtExpressions() {
    // The key is the column name the grid will know; the value is SQL over the aliases a, t and b,
    // which must match the joins in ShowClientDebts. Null amounts count as 0: 100 due with nothing
    // received owes 100, and 100 due with 120 received owes -20.
    static const QHash<QString, QString> e{
        {QStringLiteral("ClientType_Name"), QStringLiteral("t.ClientType_Name")},
        {QStringLiteral("Client_ID2"), QStringLiteral("a.Client_ID2")},
        {QStringLiteral("Client_Name"), QStringLiteral("a.Client_Name")},
        {QStringLiteral("Client_Property"), QStringLiteral("a.Client_Property")},
        {QStringLiteral("oBillType_Name"), QStringLiteral("b.oBillType_Name")},
        {QStringLiteral("PerOut_Date"), QStringLiteral("a.PerOut_Date")},
        {QStringLiteral("Settle_Date"), QStringLiteral("case when a.Settle_Date <= '1900-01-01' then null else a.Settle_Date end")},
        {QStringLiteral("OutBase_No"), QStringLiteral("a.OutBase_No")},
        {QStringLiteral("Owe_Amt"), QStringLiteral("coalesce(a.OShould_Amt, 0) - coalesce(a.OReal_Amt, 0)")},
        {QStringLiteral("Co_Seller"), QStringLiteral("a.Co_Seller")},
        {QStringLiteral("Out_Name"), QStringLiteral("a.Out_Name")},
        {QStringLiteral("Work_Man"), QStringLiteral("a.Work_Man")}};
    return e;
}

// Built anew at each call, so a changed SellerTitle shows at the next listing.
QList<TDebtColumn> salesColumns() {
    return {{QStringLiteral("ClientType_Name"), QStringLiteral("客户类别")},
            {QStringLiteral("Client_ID2"), QStringLiteral("客户编号")},
            {QStringLiteral("Client_Name"), QStringLiteral("客户名称")},
            {QStringLiteral("Client_Property"), QStringLiteral("客户属性")},
            {QStringLiteral("oBillType_Name"), QStringLiteral("单据类型")},
            {QStringLiteral("PerOut_Date"), QStringLiteral("出库日期")},
            {QStringLiteral("OutBase_No"), QStringLiteral("出库单号")},
            {QStringLiteral("Owe_Amt"), QStringLiteral("欠款金额")},
            {QStringLiteral("Co_Seller"), SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle},
            {QStringLiteral("Out_Name"), QStringLiteral("经手人")}};
}
}  // namespace

// The names end up in SQL text, so each must be a key of debtExpressions; Q_ASSERT checks this in
// debug builds only. Nothing is listed again here: the new columns show at the next
// ShowClientDebts.
void TClientDebtsPanel::SetColumns(const QList<TDebtColumn>& columns, const QString& dateField) {
    for (const TDebtColumn& c : columns) Q_ASSERT(debtExpressions().contains(c.field));
    Q_ASSERT(debtExpressions().contains(dateField));
    columns_ = columns;
    dateField_ = dateField;
}

// Builds the select from the chosen columns, opens it in the grid, and derives total, count,
// visibility and menu state from the rows that came.
void TClientDebtsPanel::ShowClientDebts(const QString& clientID) {
    const QList<TDebtColumn> columns = columns_.isEmpty() ? salesColumns() : columns_;
    QStringList select, fields, captions;
    for (const TDebtColumn& c : columns) {
        // The alias gives each expression its plain field name back, which the captions, the total
        // and reopenFocused look up. A column set therefore needs OutBase_No for reopening and
        // Owe_Amt for the total.
        select << debtExpressions().value(c.field) + QStringLiteral(" as ") + c.field;
        fields << c.field;
        captions << c.caption;
    }
    // The sales rows themselves (the view would join every goods name to each of them).
    const QString owed = debtExpressions().value(QStringLiteral("Owe_Amt"));
    // RowNo = 1 takes one row per document, and the left joins keep documents whose client or bill
    // type is not found. The smallest debt comes first, so -20 paid in advance stands above 100
    // owed; equal debts follow the date field. The unit and the client are bound as values, while
    // the expressions come from the fixed table above.
    const bool opened = DBGridClientOwe->Open(
        QStringLiteral("select ") + select.join(QStringLiteral(", ")) +
            QStringLiteral(" from aOutMemo a left join cClientType t on t.ClientType_ID = a.ClientType_ID "
                           "left join coBillType b on b.oBillType_ID = a.oBillType_ID "
                           "where a.ComUnit_ID = ? and a.Client_ID2 = ? and a.RowNo = 1 and ") +
            owed + QStringLiteral(" <> 0 order by ") + owed + QStringLiteral(", ") + debtExpressions().value(dateField_),
        {DBVarObj->CurComUnitID, clientID.trimmed()});
    if (opened) {
        // The whole list is fetched before it is counted and summed below.
        DBGridClientOwe->Model()->FetchAll();
        DBGridClientOwe->SetCaptions(fields, captions);
    }
    // A query that failed counts as no rows, so the panel hides as it does for a client who owes
    // nothing.
    const int rows = opened ? DBGridClientOwe->RecordCount() : 0;
    TResultModel* m = DBGridClientOwe->Model();
    // Without rows, or without an Owe_Amt column in the chosen set, the total is shown as zero.
    eClientOweSum->setText(FormatAmt(rows && m->FieldIndex(QStringLiteral("Owe_Amt")) >= 0
                                                ? m->Sum(m->FieldIndex(QStringLiteral("Owe_Amt")))
                                                : 0.0));
    lOweCount->setText(QStringLiteral("共 ") + QString::number(rows) + QStringLiteral(" 次"));
    setVisible(rows > 0);
    NCollect->setEnabled(rows > 0);
    NBrowse->setEnabled(rows > 0);
    DBGridClientOwe->setToolTip(rows > 0 ? QStringLiteral("点击右键可弹出菜单") : QString());
}

// The total goes along as the text now on display; it is not summed again for the export.
void TClientDebtsPanel::NXlSClick() {
    ExportDBGridToExcel(DBGridClientOwe, QStringLiteral("客户欠款列表"), QString(), QString(),
                        QStringLiteral("总欠款：") + eClientOweSum->text());
}

// Does nothing without a document number in focus. A reopener that was set takes the place of the
// ReopenOutMemo command. The panel does not refresh itself after a saved change: that is left to
// whoever receives DocumentChanged.
void TClientDebtsPanel::reopenFocused(char mode) {
    const QString no = DBGridClientOwe->FocusedText(QStringLiteral("OutBase_No"));
    if (no.isEmpty()) return;
    const bool changed = reopener_ ? reopener_(mode, no) : ReopenDocument(QStringLiteral("ReopenOutMemo"), mode, no, QStringLiteral("出库单"));
    if (changed) emit DocumentChanged();
}
