// The income and expense queries over the receivables and payables tables.
#include "finance/money_row_queries.h"

#include "common/document_reopeners.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sys_para.h"
#include "shell/shell_services.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {
// The one list feeds both the select text and the window's fields, so a column added here reaches
// both. It is built in steps so that the optional fields land at their place in the order.
QueryWindowSpec incomeSpec(const QString& title) {
    // The seller and the prepayment balance are fields of the windows that show them only.
    QList<QueryField> fields{{"GetOrder_ID", "序号", QueryFieldKind::Number},
                             {"EarnType_Name", "收入类型", QueryFieldKind::Code},
                             {"OutListNo", "业务单号"},
                             {"ClientType_Name", "客户类别", QueryFieldKind::Code},
                             {"Client_Property", "客户属性"},
                             {"Get_ComName", "客户编号"},
                             {"Client_Name", "客户", QueryFieldKind::Code}};
    if (SysPara.ViewSeller.on()) fields.append(QueryField{"Cs_Seller", "业务员"});
    fields.append({{"sGet_Date", "收款日期", QueryFieldKind::Date},
                   {"GetCheQue_No", "发票号"},
                   {"sGet_Amt", "应收金额", QueryFieldKind::Real},
                   {"sReal_Amt", "实收金额", QueryFieldKind::Real},
                   {"Rid_Amt", "抵消预收金额", QueryFieldKind::Real}});
    // The match is on the exact window title: rewording that title where the window is opened
    // would drop this column.
    if (title == QStringLiteral("其它款项查询")) fields.append(QueryField{"Odd_Amt", "预收余额", QueryFieldKind::Real});
    fields.append({{"Remain_Amt", "欠款", QueryFieldKind::Real},
                   {"HandleMan", "经手人"},
                   {"Input_Man", "录入人"},
                   {"Input_Date", "录入日期", QueryFieldKind::Date},
                   {"GetRemark", "备注"}});
    // The `where 1=1` lets further conditions be appended as text beginning with " and ", which is
    // the form `FormConditions` returns.
    return {.designSql = ListedFieldsSql(fields, QStringLiteral(" from V_aShouldGet where 1=1 ")),
            .fields = fields,
            .listedFieldsOnly = true,
            .keyField = QStringLiteral("Get_ComName"),
            .countField = QStringLiteral("Client_Name"),
            .dateField = QStringLiteral("sGet_Date"),
            .dateCaption = QStringLiteral("收款日期 从"),
            .endDayWhole = false,
            .unitCondition = true,
            .ownEntriesField = QStringLiteral("Input_Man"),
            .ownSalesField = QStringLiteral("Cs_Seller")};
}

QueryWindowSpec expenseSpec(const QString& title) {
    // Unlike the income list, this one holds `Odd_Amt` under every title; only the last value of
    // its entry depends on the title.
    const QList<QueryField> fields{{"ListNo", "序号", QueryFieldKind::Number},
                       {"PayType_Name", "支出类型", QueryFieldKind::Code},
                       {"SupplierCom_Name", "往来单位", QueryFieldKind::Code},
                       {"InListNo", "业务单号"},
                       {"sPay_Date", "付款日期", QueryFieldKind::Date},
                       {"sPay_Amt", "应付金额", QueryFieldKind::Real},
                       {"pReal_Amt", "实付金额", QueryFieldKind::Real},
                       {"CheQue_No", "支票号"},
                       {"RidMark2", "是否抵消预付"},
                       {"Rid_Amt2", "抵消预付金额", QueryFieldKind::Real},
                       {"Odd_Amt", "预付余额", QueryFieldKind::Real, title == QStringLiteral("其它支出款项查询")},
                       {"Remain_Amt", "欠款", QueryFieldKind::Real},
                       {"GoNo", "付款编号", QueryFieldKind::Number},
                       {"HandleMan", "经手人"},
                       {"Input_Man", "录入人"},
                       {"Input_Date", "录入日期", QueryFieldKind::Date},
                       {"SupRemark", "备注"},
                       {"ComUnit_ID", "单位编号"},
                       {"ComUnit_Name", "单位名称", QueryFieldKind::Code, false},
                       {"Supplier_Com", "供应商编号"}};
    return {.designSql = ListedFieldsSql(fields, QStringLiteral(" from V_aSupplierPay where 1=1 ")),
            .fields = fields,
            .listedFieldsOnly = true,
            .keyField = QStringLiteral("ListNo"),
            .countField = QStringLiteral("SupplierCom_Name"),
            .dateField = QStringLiteral("sPay_Date"),
            .dateCaption = QStringLiteral("付款日期 从"),
            .endDayWhole = false,
            .unitCondition = true,
            .ownEntriesField = QStringLiteral("Input_Man")};
}

// The addresses of the two documents may be taken before their definitions below, because the
// header declares them extern. Each row is type field, real amount field, document number field,
// document kind.
const TMoneyRowsQry::Kind kIncome{"EarnType_ID", "sReal_Amt", "OutListNo", &kOutDocument};
const TMoneyRowsQry::Kind kExpense{"PayType_ID", "pReal_Amt", "InListNo", &kInDocument};
}  // namespace

// The values are positional: reopener, browse right, modify right, then the two menu texts in the
// same order. With the rights swapped, the wrong one would be checked for each mode.
const DocumentKind kOutDocument{"ReopenOutMemo", "CJ", "BY", "浏览出库单", "修改出库单"};
const DocumentKind kInDocument{"ReopenInMemo", "CI", "BZ", "浏览入库单", "修改入库单"};

// Field names are plain ASCII and go through QLatin1String, while the count format holds Chinese
// text and has to be decoded as UTF-8.
void ShowGroups(TResultGrid& grid, const char* countField, const char* countFormat, std::initializer_list<const char*> sums) {
    QStringList sumFields;
    for (const char* f : sums) sumFields << QLatin1String(f);
    grid.SetGroupPanelVisible(true);
    grid.SetGroupSummary(QLatin1String(countField), QString::fromUtf8(countFormat), sumFields);
}

QString DocumentKindText(const DocumentKind& kind, char mode) { return QString::fromUtf8(mode == 'E' ? kind.modifyText : kind.browseText); }

void ReopenFocusedDocument(TQueryWindow& w, const QString& field, const DocumentKind& kind, char mode) {
    TResultGrid* grid = w.dxDBGrid1;
    // The number is read before the document opens and kept, since it is needed again to find the
    // row after the reload.
    const QString no = grid->FocusedText(field);
    if (!grid->IsOpen() || grid->RecordCount() == 0 || no.isEmpty()) return;
    if (!DBVarObj->CheckPower(QLatin1String(mode == 'E' ? kind.modifyRight : kind.browseRight))) return;
    // The flag is shared through `DBVarObj`, so it is cleared first: a true left over from an
    // earlier change would otherwise cause a needless reload. It is read again once
    // `ReopenDocument` has returned.
    DBVarObj->DataChanged = false;
    ReopenDocument(QLatin1String(kind.reopener), mode, no, DocumentKindText(kind, mode));
    // Puts this window's own title back as the function caption after the document was shown.
    SetFunctionCaption(w.windowTitle());
    if (mode != 'E' || !DBVarObj->DataChanged) return;
    // The same SQL and bound values run again, so the user's conditions are kept. The actions are
    // refreshed because the changed document may have left the result without rows, and the row is
    // then sought by its number.
    grid->Open(grid->CurrentSql(), grid->CurrentValues());
    w.UpdateActions();
    grid->LocateRow(field, no);
}

// `Mode` still has its default here, as the derived constructors set it after this one returns.
// Code in this constructor must therefore not decide by it; the connected lambdas read it only
// when they are triggered.
TMoneyRowsQry::TMoneyRowsQry(const QueryWindowSpec& spec, const Kind& kind, QWidget* parent)
    : TQueryWindow(spec, parent), kind_(kind) {
    QMenu* menu = dxDBGrid1->Menu();
    // On an empty menu this is null, and `insertAction` then appends. Otherwise the order becomes
    // view, modify, separator, and the entries that were there before.
    QAction* first = menu->actions().value(0);
    NView = new QAction(DocumentKindText(*kind.document, '0'), this);
    NModify = new QAction(DocumentKindText(*kind.document, 'E'), this);
    menu->insertAction(first, NView);
    menu->insertAction(first, NModify);
    menu->insertSeparator(first);
    // Copied into the lambdas by value, since they run long after this local is gone.
    const QString field = QLatin1String(kind.documentField);
    connect(NView, &QAction::triggered, this, [this, field] { ReopenFocusedDocument(*this, field, *kind_.document, '0'); });
    connect(NModify, &QAction::triggered, this, [this, field] { ReopenFocusedDocument(*this, field, *kind_.document, 'E'); });
    // Showing every column keeps the prepayment balance to the other-types mode.
    connect(dxDBGrid1->NViewAllField, &QAction::triggered, this, [this] { ShowOddColumn(); });
    // Has to come after both actions are created, because it dereferences them. Called from a
    // constructor, it runs this class's version, not an override in a derived class.
    UpdateActions();
}

// For income, mode 'A' gives " and EarnType_ID=1 and sReal_Amt<>0 " and any other mode " and
// EarnType_ID<>1 ". A type 1 row with nothing received yet thus matches neither and can appear
// only in a linked window, which adds no condition here. The names come from the constants above,
// never from user input.
SqlPart TMoneyRowsQry::FormConditions() const {
    if (Linked) return {};
    const QString type = QLatin1String(kind_.typeField);
    if (Mode == 'A') return {QStringLiteral(" and ") + type + QStringLiteral("=1 and ") + QLatin1String(kind_.realField) + QStringLiteral("<>0 "), {}};
    return {QStringLiteral(" and ") + type + QStringLiteral("<>1 "), {}};
}

void TMoneyRowsQry::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    NView->setEnabled(rows);
    NModify->setEnabled(rows);
}

void TMoneyRowsQry::ShowOddColumn() { dxDBGrid1->SetColVisible(QStringLiteral("Odd_Amt"), Mode == 'B'); }

TQrySupplierGet_F::TQrySupplierGet_F(char mode, const QString& title, QWidget* parent)
    : TMoneyRowsQry(incomeSpec(title), kIncome, parent) {
    // Set after the base constructor and before the window is used, so the type filter and the
    // balance column follow the requested mode.
    Mode = mode;
    setObjectName(QStringLiteral("QrySupplierGet_F"));
    ShowGroups(*dxDBGrid1, "Client_Name", "记录数0");
    // A row that belongs to no document shows no number.
    dxDBGrid1->Model()->SetCodeTexts(QStringLiteral("OutListNo"), {{QStringLiteral("-1"), QString()}});
    btnSupplyStat = new QPushButton(QStringLiteral("客户欠款表&P"), pButtons);
    btnComSun = new QPushButton(QStringLiteral("客户收款汇总表&P"), pButtons);
    for (QPushButton* b : {btnSupplyStat, btnComSun})
        if (auto* box = qobject_cast<QBoxLayout*>(pButtons->layout())) box->addWidget(b);
    connect(btnSupplyStat, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenSupplyStat"), this); });
    connect(btnComSun, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenQryComeSum"), this); });
    // The two statement buttons are created under every title and only hidden for these two, so
    // both pointers stay valid.
    const bool statements = title != QStringLiteral("其它款项查询") && title != QStringLiteral("关联业务明细");
    btnSupplyStat->setVisible(statements);
    btnComSun->setVisible(statements);
}

// The seller column follows the system setting and the balance column follows `Mode`.
void TQrySupplierGet_F::ApplyColumnOptions() {
    dxDBGrid1->SetColVisible(QStringLiteral("Cs_Seller"), SysPara.ViewSeller.on());
    ShowOddColumn();
}

TQrySupplierPay_F::TQrySupplierPay_F(char mode, const QString& title, QWidget* parent)
    : TMoneyRowsQry(expenseSpec(title), kExpense, parent) {
    Mode = mode;
    setObjectName(QStringLiteral("QrySupplierPay_F"));
    ShowGroups(*dxDBGrid1, "SupplierCom_Name", "记录数 0");
    // The supplier's code is offered as a condition but shows as the name beside it.
    dxDBGrid1->SetColVisible(QStringLiteral("Supplier_Com"), false);
}

// The unit's name and code stay in the field list but are hidden whenever the column options are
// applied.
void TQrySupplierPay_F::ApplyColumnOptions() {
    ShowOddColumn();
    dxDBGrid1->SetColVisible(QStringLiteral("ComUnit_Name"), false);
    dxDBGrid1->SetColVisible(QStringLiteral("ComUnit_ID"), false);
}

namespace {
// The variable exists only so that its initializer runs at program start and enters both windows
// under their class names. Those strings are the lookup keys and must match what the openers ask
// for.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQrySupplierGet_F"), [](const WindowRole& role) -> QWidget* {
        // A role without a kind opens in mode 'A'. The window is created without a parent, so
        // whoever receives the pointer has to look after its lifetime.
        auto* w = new TQrySupplierGet_F(role.kind ? role.kind : 'A', role.title);
        // Set only after construction, so conditions must not be collected inside the constructor:
        // they would still include the type filter that a caller's condition is meant to replace.
        w->Linked = !role.condition.isEmpty();
        return w;
    });
    RegisterWindow(QStringLiteral("TQrySupplierPay_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TQrySupplierPay_F(role.kind ? role.kind : 'A', role.title);
        w->Linked = !role.condition.isEmpty();
        return w;
    });
    return true;
}();
}  // namespace
