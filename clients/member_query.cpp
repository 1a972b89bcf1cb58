// 会员管理: the condition-builder window over the unit's clients and their member cards.
#include "clients/member_query.h"

#include "clients/card_change.h"
#include "clients/card_top_up.h"
#include "clients/client_query.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/window_registry.h"
#include "config/config_services.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The grid's columns in their order, with the labels and kinds the field list offers.
QList<QueryField> memberFields() {
    // These two settings decide only whether columns are shown, through the last value of a field.
    // A hidden field is still selected.
    const bool card = !SysPara.HideScore.on();
    const bool traffic = SysPara.ViewTraffic.on();
    using K = QueryFieldKind;
    // Each entry holds column, label, kind and visibility, the last two optional. Leaguer_Card
    // must stay in the list even when hidden, since the card dialogs and the status change read it
    // from the focused row. Cn_Birth is never shown.
    return {{"Client_ID", "客户编号"},
            {"Client_Name", "客户", K::Code},
            {"Leaguer_Card", "会员卡号", K::Text, card},
            {"Card_Status", "状态"},
            {"CardAdd_Amt", "充值总额", K::Number},
            {"CardRemain_Amt", "卡内余额", K::Number},
            {"EnrollmentBeg_Date", "入/续会起始日期", K::Date, card},
            {"EnrollmentEnd_Date", "入/续会终止日期", K::Date, card},
            {"CardType_Name", "卡别", K::Code, card},
            {"Enrollment_Name", "入会情况", K::Code, card},
            {"Client_Kind", "客户种类"},
            {"Sex", "性别"},
            {"Mobile", "手机"},
            {"Tel", "联系电话"},
            {"Fax", "传真"},
            {"C_Abbr", "客户简码"},
            {"BirthDay", "生日", K::Date},
            {"Birth_Cal", "生日历法"},
            {"Cn_Birth", "对应阳历", K::Date, false},
            {"ClientType_Name", "客户类别", K::Code},
            {"Client_Property", "客户属性"},
            {"E_Mail", "E_Mail"},
            {"IDcard", "证件号码"},
            {"Post_Addr", "通讯地址"},
            {"PostNo", "邮编"},
            {"Client_Com", "所在单位"},
            {"Client_Duty", "职位"},
            {"CertifiType_Name", "证件类型", K::Code},
            {"City_Name", "城市", K::Code},
            {"Province_Name", "省份", K::Code},
            {"Car_No", "车牌号"},
            {"Metier_Name", "职业", K::Code},
            {"EduDegree_Name", "教育程度", K::Code},
            {"FamilyMInclude_Name", "家庭月收入", K::Code},
            {"FamilyStructrue_Name", "家庭结构", K::Code},
            {"Web_Addr", "网址"},
            {"Client_Bank", "开户行"},
            {"Bank_AccNo", "银行帐号"},
            {"Tick_Level", "信用等级"},
            {"Agio_Rate", "默认折扣率", K::Number},
            {"C_Seller", "默认业务员"},
            {"Receive_Man", "收货人", K::Text, traffic},
            {"Aim_Addr", "收货目的地", K::Text, traffic},
            {"Input_Date", "录入日期", K::Date},
            {"Input_Man1", "录入人"},
            {"Remark", "备注"}};
}
// Takes the select list from memberFields, so the columns fetched and the fields offered cannot
// drift apart. Hidden fields are included.
QString memberColumns() {
    QStringList names;
    for (const ::QueryField& f : memberFields()) names << f.field;
    return names.join(',');
}
// These captions also carry state: btnStopClick compares the button's text with kDisable to decide
// what to do. Set the button's text only from these two constants.
const QString kDisable = QStringLiteral("禁用&S"), kEnable = QStringLiteral("启用&Y");
}  // namespace

// Builds the select from the field list, adds the client restrictions, then creates the buttons
// and menu items and connects them.
TInsiderQry_F::TInsiderQry_F(QWidget* parent)
    : TQueryWindow(
          QueryWindowSpec{
              .designSql = QStringLiteral(" select ") + memberColumns() + QStringLiteral(" from V_aClient where 1=1 "),
              .fields = memberFields(),
              .keyField = QStringLiteral("Client_ID"),
              .countField = QStringLiteral("Client_Name"),
              .unitCondition = true,
              .pageRows = 500,
          },
          parent) {
    setObjectName(QStringLiteral("InsiderQry_F"));
    setWindowTitle(QStringLiteral("会员管理"));
    MarkNamePickedFields(eField);
    const SqlPart restrictions = ClientRestrictions();
    // The SQL and its values are set as a pair, since the restriction's placeholders are filled
    // from restrictions.values. Changing one without the other would put the binding out of step.
    DesignSql = Spec().designSql + restrictions.sql;
    DesignValues = restrictions.values;

    btnAdd = AddActionButton("btnAdd", QStringLiteral("建卡&A"), true);
    btnEdit = AddActionButton("btnEdit", QStringLiteral("修改&E"));
    btnDel = AddActionButton("btnDel", QStringLiteral("删除&D"));
    btnInCash = AddActionButton("btnInCash", QStringLiteral("充值&I"));
    btnChange = AddActionButton("btnChange", QStringLiteral("换卡&C"));
    btnStop = AddActionButton("btnStop", kDisable);
    btnCardInAmtQry = AddActionButton("btnCardInAmtQry", QStringLiteral("充值查询&Q"), true);
    btnScoreQry = AddActionButton("btnScoreQry", QStringLiteral("积分查询&R"));
    btnBuyHis = AddActionButton("btnBuyHis", QStringLiteral("客户历史&H"));
    btnScoreQry->setVisible(!SysPara.HideScore.on());
    connect(btnAdd, &QPushButton::clicked, this, &TInsiderQry_F::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, [this] { ModifyFocusedClient(this, 'E'); });
    connect(btnDel, &QPushButton::clicked, this, [this] { DeleteFocusedClient(this); });
    connect(btnInCash, &QPushButton::clicked, this, &TInsiderQry_F::btnInCashClick);
    connect(btnChange, &QPushButton::clicked, this, &TInsiderQry_F::btnChangeClick);
    connect(btnStop, &QPushButton::clicked, this, &TInsiderQry_F::btnStopClick);
    connect(btnCardInAmtQry, &QPushButton::clicked, this, &TInsiderQry_F::btnCardInAmtQryClick);
    connect(btnScoreQry, &QPushButton::clicked, this, &TInsiderQry_F::NScoreQryClick);
    connect(btnBuyHis, &QPushButton::clicked, this, &TInsiderQry_F::NBuyHisClick);

    NScoreQry = AddMenuItem("NScoreQry", QStringLiteral("会员积分查询"));
    // This visibility is more than looks: NScoreQryClick tests it to refuse a double click when
    // scores are hidden.
    NScoreQry->setVisible(!SysPara.HideScore.on());
    NBuyHis = AddMenuItem("NBuyHis", QStringLiteral("客户历史"));
    AddMenuSeparator();
    connect(NScoreQry, &QAction::triggered, this, &TInsiderQry_F::NScoreQryClick);
    connect(NBuyHis, &QAction::triggered, this, &TInsiderQry_F::NBuyHisClick);
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, &TInsiderQry_F::NScoreQryClick);
    // The button says what it does to the focused card, whichever way the row was reached.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, &TInsiderQry_F::CheckRowState);
    // Has to follow the creation of all buttons and both menu items, because it goes through their
    // pointers.
    UpdateActions();
    ApplyColumnOptions();
}

// Worked out at each call, unlike the restrictions from ClientRestrictions, which the constructor
// fixes in DesignSql.
SqlPart TInsiderQry_F::FormConditions() const { return ExceptCompanyUnitClients(); }

// Switches everything that needs a focused row. btnAdd and btnCardInAmtQry are left out because
// they work on an empty list: adding passes no client number, and the top-up query then opens with
// an empty card number.
void TInsiderQry_F::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    for (QPushButton* b : {btnScoreQry, btnBuyHis, btnDel, btnEdit, btnInCash, btnChange, btnStop}) b->setEnabled(rows);
    for (QAction* a : {NScoreQry, NBuyHis}) a->setEnabled(rows);
    CheckRowState();
}

// Applies the flags that memberFields worked out from the system settings when the spec was built.
void TInsiderQry_F::ApplyColumnOptions() {
    for (const ::QueryField& f : Spec().fields) dxDBGrid1->SetColVisible(f.field, f.visible);
}

// Sets the caption to the action open to the focused card: status "Y" gives 禁用, while "N", an
// empty status or any other value gives 启用. With no rows the last caption stays.
void TInsiderQry_F::CheckRowState() {
    if (dxDBGrid1->RecordCount() == 0) return;
    btnStop->setText(FocusedText(QStringLiteral("Card_Status")) == QLatin1String("Y") ? kDisable : kEnable);
}

void TInsiderQry_F::btnAddClick() {
    // Cleared before the client window opens, so that a true left by an earlier card dialog does
    // not carry over into this one.
    DBVarObj->DataChanged = false;
    EditClient('A', QString(), DBVarObj->CurClientTypeID);
    SetFunctionCaption(windowTitle());
}

// Switches the focused client's card between enabled and disabled after a question, then reopens
// the list at the same client.
void TInsiderQry_F::btnStopClick() {
    if (dxDBGrid1->RecordCount() == 0) return;
    // The action is taken from the caption, so the user gets what the button said. With 禁用
    // showing, the update writes "N", and the caption turns to 启用 once the row is read again.
    const bool disable = btnStop->text() == kDisable;
    // Read before the question and the save, so the question, the update and the reopening all
    // refer to the same client.
    const QString id = FocusedText(QStringLiteral("Client_ID")), card = FocusedText(QStringLiteral("Leaguer_Card"));
    const QString word = disable ? QStringLiteral("禁用") : QStringLiteral("启用");
    if (AskWarning(QStringLiteral("确实要 [") + word + QStringLiteral("] 当前的会员卡吗？") + card + ' ' +
                   FocusedText(QStringLiteral("Client_Name"))) != IDYES)
        return;
    try {
        // By the client: a card number may be empty, and an empty one names no single card.
        RunSave([&](SqlTransaction& tx) {
            // The unit is part of the condition, so the same client number in another unit is left
            // alone.
            tx.Exec(QStringLiteral("update aClient set Card_Status=? where Client_ID=? and ComUnit_ID=?"),
                    {disable ? QStringLiteral("N") : QStringLiteral("Y"), id, DBVarObj->CurComUnitID});
        });
    } catch (const SqlError& e) {
        // After a failed save the list is not reopened and no success message appears; the caption
        // stays as it was.
        ReportSaveError(e);
        return;
    }
    ShowInfo(QStringLiteral("设置成功！"));
    ReopenAt(id);
    // Sets the caption from the new status, even if reopening at the same row raises no change of
    // the current row.
    CheckRowState();
}

void TInsiderQry_F::btnInCashClick() {
    // The dialog lives on the stack and is gone when this method returns, so runCardDialog must
    // not keep a reference to it.
    TCardInAmt_F dialog(this);
    runCardDialog(dialog);
}

void TInsiderQry_F::btnChangeClick() {
    TCardChange_F dialog(this);
    runCardDialog(dialog);
}

// Shared path of top-up and card change: it refuses an empty list or a card whose status is not
// "Y", fills in the card and client name, runs the dialog and refreshes if asked.
void TInsiderQry_F::runCardDialog(TCardDialog& dialog) {
    if (dxDBGrid1->RecordCount() == 0) return;
    if (FocusedText(QStringLiteral("Card_Status")) != QLatin1String("Y")) {
        ShowWarning(QStringLiteral("此卡已禁用！"));
        return;
    }
    const QString id = FocusedText(QStringLiteral("Client_ID"));
    // The edits are found by object name, so every dialog passed in must have line edits with
    // these two names. findChild gives null for a missing one, and the result is used without a
    // test.
    dialog.findChild<QLineEdit*>(QStringLiteral("eLeaguer_Card"))->setText(FocusedText(QStringLiteral("Leaguer_Card")));
    dialog.findChild<QLineEdit*>(QStringLiteral("eClient_Name"))->setText(FocusedText(QStringLiteral("Client_Name")));
    dialog.exec();
    // RefreshAsked decides whether anything is reloaded; the result of exec() is not used.
    if (!dialog.RefreshAsked) return;
    // By the client: a card change leaves its old number nowhere.
    ReopenAt(id);
    // Reached only when the dialog asked for a refresh, so a cancelled dialog leaves the shared
    // flag as it was.
    DBVarObj->DataChanged = true;
}

void TInsiderQry_F::btnCardInAmtQryClick() {
    // With a row focused the query starts from that card's number; with no rows it gets an empty
    // one and still opens.
    const QString card = dxDBGrid1->RecordCount() > 0 ? FocusedText(QStringLiteral("Leaguer_Card")) : QString();
    ShowModalWindow(new TCardInAmtQry_F(card));
}

// Serves the button, the menu item and a double click on the grid. The double click stays
// connected even when scores are hidden, hence the test on the menu item.
void TInsiderQry_F::NScoreQryClick() {
    if (dxDBGrid1->RecordCount() == 0 || !NScoreQry->isVisible()) return;
    ShowQryScore(FocusedText(QStringLiteral("Client_ID")));
}

void TInsiderQry_F::NBuyHisClick() {
    if (dxDBGrid1->RecordCount() == 0) return;
    ShowClientBuyHistory(FocusedText(QStringLiteral("Client_ID")), FocusedText(QStringLiteral("Client_Name")));
}

namespace {
// Registers the window during static initialisation. A title in the role replaces 会员管理; an empty
// one leaves the constructor's title, which btnAddClick later passes on as the function caption.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TInsiderQry_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TInsiderQry_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
