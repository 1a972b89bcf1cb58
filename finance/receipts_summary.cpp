// 客户收款汇总表: per client the money received over a period, and the rows behind a sum.
#include "finance/receipts_summary.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "finance/finance_windows.h"
#include "finance/money_row_queries.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shows the money received per client and salesperson over a range of days, with the filters read
// from the window's edits. Those edits go through filter() into ReceiptsWhere, whose text
// summarySql places inside the grouping select that the grid opens. The link to the single
// receipts builds its condition from the same two functions and adds the focused client. The
// pickers hand their choice back through the shared CodeResult, so each handler reads it directly
// after its picker returns. showRows switches export, print and link by whether the grid has rows.
QString ymd(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
// In the order of summarySql's select list. The constructor splits this text, adds sReal_Amt and
// pairs the names with the captions by position, so a column added or moved here needs its caption
// moved too.
const char* const kGrouped = "ClientType_Name,Get_ComName,Client_Name,Cs_Seller,Client_Property";
// The receivable rows are summed per client and salesperson first and the client's names and
// type joined to the sums: they follow the client, and grouping a year's rows by them as well
// took twice as long.
QString summarySql(const QString& where) {
    // `where` is glued on behind "1=1", so it must be empty or begin with "and", and it filters
    // aShouldGet before the sums are made. The left joins keep the sum of a client code that has
    // no client record; only its name, type and property stay blank.
    return QStringLiteral(" select t.ClientType_Name,s.Get_ComName,c.Client_Name,s.Cs_Seller,c.Client_Property,s.sReal_Amt from ("
                          "select ComUnit_ID,Get_ComName,Cs_Seller,sum(sReal_Amt) as sReal_Amt from aShouldGet where 1=1 ") +
           where +
           QStringLiteral(" group by ComUnit_ID,Get_ComName,Cs_Seller) s left join aClient c on c.ComUnit_ID=s.ComUnit_ID and "
                          "c.Client_ID=s.Get_ComName left join cClientType t on t.ClientType_ID=c.ClientType_ID ");
}
}  // namespace

// Builds one text of conditions joined by "and". From 2024-01-01 to 2024-01-31 gives
// sGet_Date>='2024-01-01' and sGet_Date<'2024-02-01', so a row of the 31st at 15:00 is still in.
QString ReceiptsWhere(const ReceiptsFilter& f) {
    // The whole end day counts, whether the rows hold dates or times.
    QString w = QStringLiteral(" and ComUnit_ID=") + QuotedStr(f.unit) + QStringLiteral(" and sGet_Date>=") + QuotedStr(ymd(f.from)) +
                QStringLiteral(" and sGet_Date<") + QuotedStr(ymd(f.to.addDays(1))) + ' ';
    if (CurOperator.VT) w += QStringLiteral(" and Input_Man=") + QuotedStr(CurOperator.OperatorName) + ' ';
    if (CurOperator.XF) w += QStringLiteral(" and Cs_Seller=") + QuotedStr(CurOperator.OperatorName) + ' ';
    // Comes on top of the operator's own conditions and does not replace them, so a name typed in
    // the window can narrow the rows but not widen them.
    if (!f.seller.isEmpty()) w += QStringLiteral(" and Cs_Seller=") + QuotedStr(f.seller) + ' ';
    // The client's property and type (by its code: two types may share a name) through his
    // record, so that the rows are filtered before they are summed.
    const auto byClient = [&](const char* column, const QString& value) {
        // The column name goes in as plain text and must stay a literal of this code; the value is
        // quoted. arg() works on the short literal alone, before the value is joined on, so a
        // percent sign in a value is left as it is.
        if (!value.isEmpty())
            w += QStringLiteral(" and Get_ComName in (select Client_ID from aClient where ComUnit_ID=") + QuotedStr(f.unit) +
                 QStringLiteral(" and %1=").arg(QLatin1String(column)) + QuotedStr(value) + QStringLiteral(") ");
    };
    byClient("Client_Property", f.property);
    byClient("ClientType_ID", f.clientType);
    // Get_ComName holds the client's code, not a name, so the code is what is compared here.
    if (!f.client.isEmpty()) w += QStringLiteral(" and Get_ComName=") + QuotedStr(f.client) + ' ';
    return w;
}

namespace {
TComboSMEdit* pickerEdit(QWidget* parent, const char* name, int width) {
    auto* e = new TComboSMEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setFixedWidth(width);
    return e;
}
QLabel* namePanel(QWidget* parent, int width) {
    auto* l = new QLabel(parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(width);
    return l;
}
// Starts with "and" because it is a condition to append; the unit is read when a picker opens, not
// when the window is built.
QString unitFilter() { return QStringLiteral("  and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' '; }
}  // namespace

TQryComeSum_F::TQryComeSum_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QryComeSum_F"));
    setWindowTitle(QStringLiteral("客户收款汇总表"));
    const QDate logDate = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    // Thirty days back and then to the first of that month: a log date of 2024-03-15 gives
    // 2024-02-14 and so a start of 2024-02-01, while 2024-03-31 gives 2024-03-01.
    const QDate monthAgo = logDate.addDays(-30);
    auto* column = new QVBoxLayout(this);
    auto* first = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    column->addLayout(first);
    column->addLayout(second);
    first->addWidget(new QLabel(QStringLiteral("客户"), this));
    eClient_ID = pickerEdit(this, "eClient_ID", 110);
    first->addWidget(eClient_ID);
    eClient_Name = namePanel(this, 160);
    first->addWidget(eClient_Name);
    first->addWidget(new QLabel(QStringLiteral("客户类别"), this));
    eClientType_ID = pickerEdit(this, "eClientType_ID", 60);
    // Not for typing: the code comes from the picker, whose handler sets the type's name beside it
    // in the same step.
    eClientType_ID->setReadOnly(true);
    eClientType_ID->setMaxLength(2);
    first->addWidget(eClientType_ID);
    eClientType_Name = namePanel(this, 100);
    first->addWidget(eClientType_Name);
    first->addWidget(new QLabel(QStringLiteral("统计日期"), this));
    eStartDate = DayEdit(this, QDate(monthAgo.year(), monthAgo.month(), 1));
    eEndDate = DayEdit(this, logDate);
    first->addWidget(eStartDate);
    first->addWidget(new QLabel(QStringLiteral("至"), this));
    first->addWidget(eEndDate);
    first->addStretch();
    second->addWidget(new QLabel(SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle, this));
    eCo_Seller = pickerEdit(this, "eCo_Seller", 110);
    second->addWidget(eCo_Seller);
    second->addWidget(new QLabel(QStringLiteral("客户属性"), this));
    eClient_Property = pickerEdit(this, "eClient_Property", 140);
    second->addWidget(eClient_Property);
    second->addStretch();
    btnOK = new QPushButton(QStringLiteral("统计&Q"), this);
    btnSave = new QPushButton(QStringLiteral("存成EXCEL &A"), this);
    btnLink = new QPushButton(QStringLiteral("关联业务明细&P"), this);
    btnExit = new QPushButton(QStringLiteral("返回&X"), this);
    for (QPushButton* b : {btnOK, btnSave, btnLink, btnExit}) second->addWidget(b);

    dxDBGrid1 = new TResultGrid(this);
    column->addWidget(dxDBGrid1, 1);
    dxDBGrid1->SetCaptions(QString::fromLatin1(kGrouped).split(',') << QStringLiteral("sReal_Amt"),
                           {"客户类别", "客户编号", "客户", SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle, "客户属性",
                            "实收金额"});
    dxDBGrid1->SetSumColumns({"sReal_Amt"});
    dxDBGrid1->SetCountColumn(QStringLiteral("ClientType_Name"));
    ShowGroups(*dxDBGrid1, "Get_ComName", "记录数0", {"sReal_Amt"});
    for (QAction* a : {dxDBGrid1->NHideAnRec, dxDBGrid1->NViewAllRec}) a->setVisible(false);
    QMenu* menu = dxDBGrid1->Menu();
    NLink = new QAction(QStringLiteral("关联收款明细"), this);
    // value(0) is null for an empty menu, and the action is then simply appended. Otherwise the
    // link goes to the top and the separator before what is now the second entry, the former first
    // one.
    menu->insertAction(menu->actions().value(0), NLink);
    menu->insertSeparator(menu->actions().value(1));
    // The condition 1=0 brings the columns without any rows, so the grid has its columns before
    // the saved layout is loaded.
    dxDBGrid1->Open(summarySql(QStringLiteral(" and 1=0 ")));
    dxDBGrid1->LoadGridLayout();
    // Called from the constructor, this runs the version of this class even when a derived window
    // overrides showRows; such a window must set its own starting state.
    showRows(false);
    ApplyColumnOptions();

    connect(eClient_ID, &TComboSMEdit::ButtonClick, this, [this] {
        QString filter = unitFilter();
        if (!eClientType_ID->text().trimmed().isEmpty()) filter += QStringLiteral(" and ClientType_ID=") + QuotedStr(eClientType_ID->text().trimmed());
        PickClient(eClient_Name->text(), filter);
        if (CodeResult.Code().isEmpty()) return;
        // Setting the code fires textChanged, whose handler looks the name up at once; the picked
        // name is written after it and so stands last.
        eClient_ID->setText(CodeResult.Code());
        eClient_Name->setText(CodeResult.Name());
    });
    // Runs for typed and for picked codes alike. The name panel is more than display: filter()
    // takes an empty panel as the sign that the code belongs to no client.
    connect(eClient_ID, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString code = text.trimmed();
        eClient_Name->setText(code.isEmpty() ? QString()
                                             : SqlValue(QStringLiteral("select Client_Name from aClient where Client_ID=? and ComUnit_ID=?"),
                                                               {code, DBVarObj->CurComUnitID}));
    });
    connect(eCo_Seller, &TComboSMEdit::ButtonClick, this, [this] {
        PickCoSeller(eCo_Seller->text().trimmed(), unitFilter());
        if (!CodeResult.Code().isEmpty()) eCo_Seller->setText(CodeResult.Code());
    });
    connect(eClient_Property, &TComboSMEdit::ButtonClick, this, [this] {
        PickClientProperty(eClient_Property->text().trimmed(), unitFilter());
        if (!CodeResult.Code().isEmpty()) eClient_Property->setText(CodeResult.Code());
    });
    connect(eClientType_ID, &TComboSMEdit::ButtonClick, this, [this] {
        // The types of the unit's own levels are no clients' types.
        PickClientType(eClientType_ID->text().trimmed(),
                       QStringLiteral(" and ClientType_ID<>'00' and ClientType_ID<>'02' and ClientType_ID<>'04' "));
        if (CodeResult.Code().isEmpty()) return;
        eClientType_ID->setText(CodeResult.Code());
        eClientType_Name->setText(CodeResult.Name());
    });
    // Another type empties the client code, and through the handler above the client's name as
    // well, so a client picked under the former type does not stay in the filter.
    connect(eClientType_ID, &QLineEdit::textChanged, eClient_ID, &QLineEdit::clear);
    connect(btnOK, &QPushButton::clicked, this, &TQryComeSum_F::RunStatistics);
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveToExcel(); });
    connect(btnLink, &QPushButton::clicked, this, &TQryComeSum_F::OpenReceipts);
    connect(NLink, &QAction::triggered, this, &TQryComeSum_F::OpenReceipts);
    connect(btnExit, &QPushButton::clicked, this, [this] { CloseFunctionWindow(this); });
}

void TQryComeSum_F::ApplyColumnOptions() { dxDBGrid1->SetColVisible(QStringLiteral("Cs_Seller"), SysPara.ViewSeller.on()); }

// The values are matched to ReceiptsFilter by position. The last four are all strings, so swapping
// two of them would still compile and filter the wrong column.
ReceiptsFilter TQryComeSum_F::filter() const {
    // A typed code without a client of that code filters nothing.
    return {DBVarObj->CurComUnitID,
            eStartDate->date(),
            eEndDate->date(),
            eCo_Seller->text().trimmed(),
            eClient_Property->text().trimmed(),
            eClientType_ID->text().trimmed(),
            eClient_Name->text().isEmpty() ? QString() : eClient_ID->text().trimmed()};
}

bool TQryComeSum_F::RunStatistics() {
    // The button's enabled state doubles as the guard against a second run while one is under way,
    // so each way out after this must enable it again.
    if (!btnOK->isEnabled()) return false;
    btnOK->setEnabled(false);
    // Equal dates pass and count that one day.
    if (eStartDate->date() > eEndDate->date()) {
        eEndDate->setFocus();
        ShowInfo(QStringLiteral("起始日期不能大于截至日期！"));
        btnOK->setEnabled(true);
        return false;
    }
    UserPrompts().StepProgress(10);
    const QString sql = StatisticsSql();
    UserPrompts().StepProgress(20);
    const bool ok = dxDBGrid1->Open(sql);
    // The base statement changes only after a successful open; a failed one leaves the former
    // statement in place.
    if (ok) dxDBGrid1->SetBaseSql(sql);
    // A failed query counts as no rows, so export, print and link are switched off with it.
    showRows(ok && dxDBGrid1->RecordCount() > 0);
    UserPrompts().HideProgress();
    btnOK->setEnabled(true);
    return ok;
}

void TQryComeSum_F::OpenReceipts() {
    // Guards direct calls too, not just the button and the menu; without a row there is no focused
    // client to ask for.
    if (!NLink->isEnabled() || dxDBGrid1->RecordCount() == 0) return;
    // The filter is read from the edits again at this moment, and the operator's restrictions come
    // along with it through ReceiptsWhere.
    OpenRoleQuery(QStringLiteral("OpenQrySupplierGetLink"),
                  ReceiptsWhere(filter()) + QStringLiteral(" and Get_ComName=") + QuotedStr(dxDBGrid1->FocusedText(QStringLiteral("Get_ComName"))),
                  this);
}

void TQryComeSum_F::SaveToExcel() { dxDBGrid1->N_EXCEL->trigger(); }

// RunStatistics opens whatever this returns, so an override must supply the columns the grid was
// set up with, sReal_Amt among them for the sum.
QString TQryComeSum_F::StatisticsSql() const { return summarySql(ReceiptsWhere(filter())); }

void TQryComeSum_F::showRows(bool rows) {
    for (QAction* a : {dxDBGrid1->N_EXCEL, dxDBGrid1->NPrint, NLink}) a->setEnabled(rows);
    btnSave->setEnabled(rows);
    btnLink->setEnabled(rows);
}

void TQryComeSum_F::closeEvent(QCloseEvent* e) {
    // Saved while the grid still exists, as the counterpart of the LoadGridLayout in the
    // constructor.
    dxDBGrid1->SaveGridLayout();
    UserPrompts().ClearFunctionCaption();
    QWidget::closeEvent(e);
}

namespace {
// The variable exists only to make the registration run with the static initialisation. The
// factory ignores the role and returns a window without a parent, so whoever asks for it has to
// take it over.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQryComeSum_F"), [](const WindowRole&) -> QWidget* { return new TQryComeSum_F; });
    return true;
}();
}  // namespace
