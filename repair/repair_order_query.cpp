// The repair order query in its uses and the repair order line query: condition-builder
// windows over the repair views, limited to the current unit.
#include "repair/repair_order_query.h"

#include "common/document_reopeners.h"
#include "common/excel_export.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "platform/dialog_host.h"
#include "printing/print_services.h"
#include "repair/repair_orders.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

namespace {
using K = QueryFieldKind;

// Serves both as the role name the constructor compares with and as the object name of the warning
// window, so the two cannot drift apart.
const QString kWarnName = QStringLiteral("CarFixQryWarn_F");

// The order's header fields, as both queries offer them after their own.
QList<QueryField> headerFields(bool warning = false) {
    // The flag at the end of an entry says whether the column is offered and shown. Fix_ID is
    // switched off but must stay in the list's data, because LoadDetail reads it to fetch the
    // service rows. Car_Color takes its flag from the caller: true for the care warning, false for
    // the two ordinary queries.
    return {{"Recept_Man", "接待员"},   {"Check_Man", "检验员"},     {"Send_Man", "车间派工"},     {"Client_IDF", "客户编号"},
            {"SendCar_Man", "客户名称"}, {"CarCom_Name", "所在单位"}, {"CarCom_Abbr", "简码"},       {"Car_Type", "车型"},
            {"Car_No", "车牌号"},        {"Car_KM", "行驶里程", K::Number}, {"Tel", "联系电话"},    {"Mobile", "手机"},
            {"GetCar_Man", "联系人"},    {"GetCar_Date", "取车日期", K::Date}, {"GoCar_Date", "进厂日期"}, {"Return_Date", "回厂日期"},
            {"IsCareWarn", "保养预警"},  {"Input_Date", "录入时间", K::Date}, {"Input_Man", "录入人"},    {"Post_Addr", "通讯地址"},
            {"Engine_No", "发动机号"},   {"VIN_No", "VIN号"},         {"Live_Oil", "存油"},         {"InnerFace", "内外观"},
            {"Fix_ID", "编号", K::Number, false}, {"Car_Color", "车颜色", K::Text, warning}};
}

// Columns the grid carries for the windows that reopen and print, neither offered nor shown.
QList<QueryField> hidden(std::initializer_list<const char*> names) {
    // The column name doubles as its caption, since a caption nobody sees needs no wording.
    QList<QueryField> out;
    for (const char* n : names) out << QueryField{QLatin1String(n), QLatin1String(n), K::Text, false};
    return out;
}

// The car-care warning shows the car's colour, which the order query keeps hidden.
QueryWindowSpec orderSpec(bool warning) {
    QList<QueryField> fields{{"CurState", "当前状态"},      {"Fix_No", "报修单号"},          {"FixYear_No", "年累计号"},
                             {"UpCar_Date", "报修日期", K::Date}, {"ClientType_Name", "客户类别"}, {"Work_Man", "施工人员"},
                             {"FixMode_Name", "维修方式", K::Code}, {"Remark", "说明"}};
    fields += headerFields(warning);
    fields += hidden({"ComUnit_Name", "Fix_Item", "IsAdded", "FollowSlave", "ClientType_ID", "FixMode_ID"});
    // The SQL ends in "where 1=1" so that conditions can simply be appended as " and …", the form
    // in which WarnQuery writes its own. A column added to the field lists also has to be named in
    // this select, which does not use an asterisk.
    return QueryWindowSpec{
        .designSql = QStringLiteral(
            " select distinct ComUnit_Name,Fix_ID,Fix_No,FixYear_No,Car_Type, Client_IDF,SendCar_Man,CarCom_Name,CarCom_Abbr,"
            "GetCar_Man,ClientType_Name, Car_No,Tel,Mobile,Post_Addr,Car_Color,Fix_Item,FixMode_Name, GetCar_Date,Recept_Man,"
            "Check_Man,Car_KM,Send_Man,Work_Man,IsAdded, Engine_No,VIN_No,Live_Oil,InnerFace,FollowSlave, UpCar_Date ,Input_Date ,"
            "GoCar_Date ,Return_Date ,IsCareWarn, CurState,Input_Man,Remark,ClientType_ID,FixMode_ID from V_bCarFix where 1=1 "),
        .fields = fields,
        .keyField = QStringLiteral("Fix_No"),
        .countField = QStringLiteral("SendCar_Man"),
        .dateField = QStringLiteral("UpCar_Date"),
        .dateCaption = QStringLiteral("报修日期 从"),
        .endDayWhole = false,
        .unitCondition = true,
        .detailGrid = true,
    };
}

// One row here is a service line, so an order with three services appears three times under the
// same Fix_No. That is why the window groups on Fix_No and sums Work_Fee, and why it asks for no
// detail grid.
QueryWindowSpec lineSpec() {
    QList<QueryField> fields{{"CurState", "当前状态"},          {"Fix_No", "报修单号"},         {"UpCar_Date", "报修日期", K::Date},
                             {"FixYear_No", "年累计号"},         {"ClientType_Name", "客户类别"}, {"FixMode_Name", "维修方式"},
                             {"RowNo", "行号", K::Number},       {"Material_ID", "项目编号"},    {"Material_Name", "维修项目"},
                             {"Work_Item", "施工内容"},          {"Work_Man", "施工人员"},       {"Fix_Man", "维修人"},
                             {"Work_Fee", "维修费/工时费", K::Number}, {"KeepFix_Period", "保修期"}, {"Remark", "备注"},
                             {"IsConSign", "是否委托施工"}};
    fields += headerFields();
    fields += hidden({"ComUnit_ID", "FollowSlave", "ClientType_ID", "FixMode_ID"});
    return QueryWindowSpec{
        .designSql = QStringLiteral(" select * from V_bCarSubFix where 1=1 "),
        .fields = fields,
        .keyField = QStringLiteral("Fix_No"),
        .countField = QStringLiteral("Fix_No"),
        .dateField = QStringLiteral("UpCar_Date"),
        .dateCaption = QStringLiteral("报修日期 从"),
        .endDayWhole = false,
        .unitCondition = true,
    };
}

// Sets the visibility of each column the model has at the moment of the call, so it belongs after
// the query that fills the model. Names are compared without regard to case. The order of the
// columns is not touched.
void showOnly(TResultGrid* grid, const QStringList& fields) {
    const TResultModel* m = grid->Model();
    for (int c = 0; c < m->columnCount(); ++c) grid->SetColVisible(m->FieldName(c), fields.contains(m->FieldName(c), Qt::CaseInsensitive));
}

// What both queries do with the focused row's order.
struct OrderCommands {
    // The only state is the window pointer, and the focused row is read anew at each command. A
    // copy of this struct can therefore be captured in a signal handler and still act on the row
    // focused at the click.
    TQueryWindow* w;
    QString fixNo() const { return w->FocusedText(QStringLiteral("Fix_No")); }
    bool rows() const { return w->dxDBGrid1->RecordCount() > 0; }

    // Mode 'E' opens the order for changes and '0' for viewing. The number and the title are taken
    // before the call: the number is needed to return to the same row, and the title puts the
    // function caption back afterwards. The list is queried again only when the document reports a
    // change.
    void reopen(char mode) const {
        if (!rows()) return;
        const QString no = fixNo();
        const QString caption = w->windowTitle();
        const bool changed = ReopenDocument(QStringLiteral("ReopenCarFix"), mode, no, QStringLiteral("报修单"));
        SetFunctionCaption(caption);
        if (changed) w->ReopenAt(no);
    }
    // The checks run from cheap to final: a row, the right BX, a business reason against deletion,
    // then the user's consent. A refusal text that is not empty ends the command before the
    // question is asked.
    void remove() const {
        if (!rows() || !DBVarObj->CheckPower(QStringLiteral("BX"))) return;
        const QString no = fixNo();
        if (const QString refusal = RepairOrderDeleteRefusal(no); !refusal.isEmpty()) return ShowWarning(refusal);
        if (AskYesNo(QStringLiteral("确实要删除当前单据吗？")) != IDYES) return;
        try {
            // The grid knows the order by its number while the deletion takes the internal id, so
            // the order is loaded to translate one into the other.
            DeleteRepairOrder(LoadRepairOrder(no).fixID);
        } catch (const SqlError& e) {
            return ReportSqlError(e.sql, e.message);
        }
        // Reached only after a successful deletion, since the error branch returns. The rows shown
        // before an SQL error therefore stay as they were.
        w->RunQuery();
    }
    void add() const {
        const QString caption = w->windowTitle();
        RunCommand<void()>(QStringLiteral("NewCarFix"));
        SetFunctionCaption(caption);
        w->RunQuery();
    }
    // Both linked views start from the requisition that belongs to the order. An order without one
    // gives an empty number, and the command then ends without a message. The flag picks the
    // settlement view, otherwise the material issue view opens.
    void linked(bool settle) const {
        const QString out = RequisitionOfOrder(fixNo());
        if (out.isEmpty()) return;
        const QString caption = w->windowTitle();
        if (settle) OpenLinkedQrybSettle(out);
        else OpenLinkedQryOutMemoWhere(QStringLiteral(" ") + fixNo(), QStringLiteral(" and OutBase_No=") + QuotedStr(out) + ' ');
        SetFunctionCaption(caption);
    }
    void print() const {
        if (!rows()) return;
        PrintBill(QStringLiteral("报修单"), QStringLiteral(" select * from V_bCarFix where 1=1 "), fixNo(), QString(), 'V');
    }
    // The row commands by the state of the focused order.
    void byState(QPushButton* del, QAction* outInfo, QAction* settle) const {
        // The state text decides: 报修 allows deletion only, 已领料 allows the material view, and 已结算
        // allows both the material and the settlement view. With an empty list the state is empty
        // and all three are switched off by the row test.
        const QString state = rows() ? w->FocusedText(QStringLiteral("CurState")) : QString();
        del->setEnabled(rows() && state == QStringLiteral("报修"));
        outInfo->setEnabled(rows() && state != QStringLiteral("报修"));
        settle->setEnabled(rows() && state == QStringLiteral("已结算"));
    }
};

// The buttons and the 关联 items every copy has.
struct OrderButtons {
    QPushButton *print, *del, *update, *add;
    QAction *outInfo, *settle, *view;
};
// Builds the commands for either query window and returns the pointers, which the constructors
// copy into their public members. The window is the context object of the connections, so they end
// with it.
OrderButtons addOrderButtons(TQueryWindow* w, QMenu* menu) {
    OrderButtons b;
    b.print = w->AddActionButton("btnPrintFix", QStringLiteral("打印报修单&P"));
    b.del = w->AddActionButton("btnDel", QStringLiteral("删除&D"));
    b.update = w->AddActionButton("btnUpdate", QStringLiteral("修改&E"));
    b.add = w->AddActionButton("btnAdd", QStringLiteral("新建&A"), true);
    b.view = w->AddMenuItem("NViewFix", QStringLiteral("浏览保修单"));
    auto* link = new QMenu(QStringLiteral("关联"), w);
    link->setObjectName(QStringLiteral("NLink"));
    b.outInfo = link->addAction(QStringLiteral("领料信息"));
    b.outInfo->setObjectName(QStringLiteral("NOutInfor"));
    b.settle = link->addAction(QStringLiteral("结算信息"));
    b.settle->setObjectName(QStringLiteral("NSettle"));
    // insertMenu places the submenu in front of the given entry, so the view entry must already
    // exist at this point.
    menu->insertMenu(b.view, link);
    w->AddMenuSeparator();
    // New orders come from the repair order window itself while it is open.
    b.add->setVisible(!MVars->OpenForms.contains(QStringLiteral("CarFix_F")));
    // Captured by value in the handlers below, because this local is gone once the function
    // returns.
    const OrderCommands c{w};
    QObject::connect(b.print, &QPushButton::clicked, w, [c] { c.print(); });
    QObject::connect(b.del, &QPushButton::clicked, w, [c] { c.remove(); });
    QObject::connect(b.update, &QPushButton::clicked, w, [c] { c.reopen('E'); });
    QObject::connect(b.view, &QAction::triggered, w, [c] { c.reopen('0'); });
    QObject::connect(b.add, &QPushButton::clicked, w, [c] { c.add(); });
    QObject::connect(b.outInfo, &QAction::triggered, w, [c] { c.linked(false); });
    QObject::connect(b.settle, &QAction::triggered, w, [c] { c.linked(true); });
    // A double click acts as the edit button and obeys its state: where the button is hidden or
    // disabled, nothing happens.
    QObject::connect(w->dxDBGrid1, &QAbstractItemView::doubleClicked, w, [b] {
        if (b.update->isVisible() && b.update->isEnabled()) b.update->click();
    });
    return b;
}
}  // namespace

// ---------------------------------------------------------------- 报修单查询

TCarFixQry_F::TCarFixQry_F(const WindowRole& role, QWidget* parent) : TQueryWindow(orderSpec(role.regName == kWarnName), parent) {
    // The initializer above compares the role itself instead of using this member, because members
    // are not yet set while the base class is being constructed.
    Warning = role.regName == kWarnName;
    setObjectName(Warning ? kWarnName : QStringLiteral("CarFixQry_F"));
    setWindowTitle(Warning ? QStringLiteral("汽车保养预警") : QStringLiteral("报修单查询"));
    btnGetCarInfor = AddActionButton("btnGetCarInfor", QStringLiteral("带回报修信息&G"));
    // Hidden by default, since only a picker has a caller to hand an order to. PickRepairOrder
    // shows it again.
    btnGetCarInfor->hide();
    const OrderButtons b = addOrderButtons(this, dxDBGrid1->Menu());
    btnPrintFix = b.print, btnDel = b.del, btnUpdate = b.update, btnAdd = b.add;
    NOutInfor = b.outInfo, NSettle = b.settle, NViewFix = b.view;
    connect(btnGetCarInfor, &QPushButton::clicked, this, &TCarFixQry_F::btnGetCarInforClick);
    dxDBGrid1->SetGroupSummary(QStringLiteral("SendCar_Man"), QStringLiteral("记录数 0"));
    // Moving to another row reloads the service rows and, through LoadDetail, the button states as
    // well.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LoadDetail(); });
    if (role.title.contains(QStringLiteral("关联"))) {
        // One order's linked view: read only.
        for (QWidget* hidden : QList<QWidget*>{btnGetCarInfor, btnAdd, btnDel}) hidden->hide();
        for (QAction* a : {NOutInfor, NSettle}) a->setVisible(false);
    }
    if (Warning) {
        // A day count of zero or more from the role wins, so 0 is a real value meaning due today.
        // A negative one means that none was given and the stored setting is used.
        const int days = role.warnDays >= 0 ? role.warnDays : SysPara.CarCareDays.toInt(15);
        QHBoxLayout* row = BuildWarnPanel(days);
        btnSave = new QPushButton(QStringLiteral("存成EXCEL &A"), pWarn);
        btnSave->setObjectName(QStringLiteral("btnSave"));
        row->insertWidget(row->indexOf(btnWarnOK) + 1, btnSave);
        connect(btnWarnOK, &QPushButton::clicked, this, &TCarFixQry_F::WarnQuery);
        connect(btnSave, &QPushButton::clicked, this, [this] {
            const QString file = AskExportFile(this, windowTitle() + MVars->LogDateText, false);
            if (!file.isEmpty()) ExportGridToExcel(dxDBGrid1, file, windowTitle(), QString(), QString(), QStringLiteral("    表格结束"));
        });
        // Hidden before the first query on purpose: LoadDetail leaves early for a hidden detail
        // grid, so the warning spends no query on service rows.
        dxDBGrid2->hide();
        // Runs the query at once so that the window opens with the due orders. The call has to
        // precede showOnly, which works on the columns the model then has.
        WarnQuery();
        static const QStringList shown{"Fix_No", "FixYear_No", "ClientType_Name", "Client_IDF", "Car_Type", "Car_No", "Car_Color",
                                       "Car_KM", "Tel", "Mobile", "Return_Date", "IsCareWarn", "Remark"};
        showOnly(dxDBGrid1, shown);
    }
    UpdateActions();
}

QString TCarFixQry_F::focused(const char* field) const { return FocusedText(QLatin1String(field)); }

// Hands the base query the extra condition. It stays empty in the ordinary query and is filled by
// WarnQuery.
SqlPart TCarFixQry_F::FormConditions() const { return due_; }

// The day count is kept both in memory and in the stored settings before the query runs, so the
// next opening starts with it.
void TCarFixQry_F::WarnQuery() {
    const int days = eMaxDays->value();
    SysPara.CarCareDays = QString::number(days);
    DBVarObj->WriteAPara(QStringLiteral("LocalPara"), QStringLiteral("CarCareDays"), QString::number(days));
    const QDate from = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    // BETWEEN includes both ends: with 15 days and a business date on the 1st, orders due from the
    // 1st through the 16th are listed. The condition must be set before RunQuery, which picks it
    // up through FormConditions.
    due_ = {QStringLiteral(" and Return_Date between ? and ? and IsCareWarn='Y' "), {from, from.addDays(days)}};
    RunQuery();
    if (btnSave) btnSave->setEnabled(dxDBGrid1->RecordCount() > 0);
}

void TCarFixQry_F::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    for (QPushButton* b : {btnPrintFix, btnUpdate, btnGetCarInfor}) b->setEnabled(rows);
    NViewFix->setEnabled(rows);
    OrderCommands{this}.byState(btnDel, NOutInfor, NSettle);
    const QString state = rows ? focused("CurState") : QString();
    // Replaces the value set in the loop above with a narrower rule. An order in state 报修 can be
    // brought back by any picker, one in 已领料 only for a settlement, because PickMode 'S' follows
    // the issue of material.
    btnGetCarInfor->setEnabled(rows && (state == QStringLiteral("报修") || (PickMode == 'S' && state == QStringLiteral("已领料"))));
}

void TCarFixQry_F::LoadDetail() {
    UpdateActions();
    // isHidden reports an explicit hide, unlike isVisible, which is also false while the window
    // has not been shown yet. Rows can thus load before the first display.
    if (!dxDBGrid2 || dxDBGrid2->isHidden()) return;
    if (dxDBGrid1->RecordCount() == 0) {
        // Empties the lower grid so that the services of an order no longer listed do not remain
        // on screen.
        dxDBGrid2->Model()->Clear();
        return;
    }
    // The unit is part of the condition besides the order id, which keeps the detail within the
    // same unit as the list above.
    dxDBGrid2->Open(QStringLiteral("select * from V_bCarSubFix where Fix_ID=? and ComUnit_ID=? order by Work_Item"),
                    {focused("Fix_ID"), DBVarObj->CurComUnitID});
    const QStringList fields{"RowNo", "Material_ID", "Material_Name", "Work_Item", "Fix_Man", "Work_Fee", "KeepFix_Period", "Remark", "IsConSign"};
    const QStringList captions{"行号", "项目编号", "维修项目", "施工内容", "维修人", "维修费/工时费", "保修期", "备注", "是否委托施工"};
    dxDBGrid2->SetCaptions(fields, captions);
    showOnly(dxDBGrid2, fields);
}

// The disabled button is the first barrier, and the state is tested again here before the
// question. The order number is emitted before close(), while the focused row can still be read.
void TCarFixQry_F::btnGetCarInforClick() {
    if (dxDBGrid1->RecordCount() == 0 || !btnGetCarInfor->isEnabled()) return;
    if (focused("CurState") == QStringLiteral("已结算")) return ShowWarning(QStringLiteral("此报修单已结算，不能回带！"));
    if (AskYesNo(QStringLiteral("确实要将 ") + focused("Car_No") + QStringLiteral(" 的信息带回出库界面吗？")) == IDNO) return;
    emit BroughtBack(focused("Fix_No"));
    close();
}

// ---------------------------------------------------------------- 报修单明细查询

TCarMemoQry_F::TCarMemoQry_F(QWidget* parent) : TQueryWindow(lineSpec(), parent) {
    setObjectName(QStringLiteral("CarMemoQry_F"));
    setWindowTitle(QStringLiteral("报修单明细查询"));
    const OrderButtons b = addOrderButtons(this, dxDBGrid1->Menu());
    btnPrintFix = b.print, btnDel = b.del, btnUpdate = b.update, btnAdd = b.add;
    NOutInfor = b.outInfo, NSettle = b.settle, NViewFix = b.view;
    dxDBGrid1->SetGroupSummary(QStringLiteral("Fix_No"), QStringLiteral("记录数 0"), {QStringLiteral("Work_Fee")});
    dxDBGrid1->SetSumColumns({QStringLiteral("Work_Fee")});
    // No detail grid hangs on this list, so a row change only refreshes the button states.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { UpdateActions(); });
    UpdateActions();
}

void TCarMemoQry_F::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    for (QPushButton* b : {btnPrintFix, btnUpdate}) b->setEnabled(rows);
    NViewFix->setEnabled(rows);
    OrderCommands{this}.byState(btnDel, NOutInfor, NSettle);
}

namespace {
// Initialising this constant performs the registrations, so other modules reach the windows by
// name without including this header.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TCarFixQry_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TCarFixQry_F(role);
        // Replaces the title chosen by the constructor only when the role brings one, so a plain
        // opening keeps the default.
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    RegisterWindow(QStringLiteral("TCarMemoQry_F"), [](const WindowRole&) -> QWidget* { return new TCarMemoQry_F; });
    // The pickers of a repair order for a requisition ('O') or a settlement ('S'): the number
    // brought back, "" when none was.
    RegisterCommand<QString(char)>(QStringLiteral("PickRepairOrder"), [](char mode) -> QString {
        // Without the right CX the picker does not open, and the caller gets the same empty answer
        // as after a cancelled choice.
        if (!DBVarObj->CheckPower(QStringLiteral("CX"))) return QString();
        QString chosen;
        auto* w = new TCarFixQry_F;
        // The handler writes into a local by reference. That works because the modal call below
        // returns before this function does; a window shown without waiting would need another way
        // to deliver the number.
        QObject::connect(w, &TCarFixQry_F::BroughtBack, [&chosen](const QString& no) { chosen = no; });
        w->setWindowTitle(QStringLiteral("报修单查询"));
        // Set after construction, so the constructor's UpdateActions still saw 0. It must be in
        // place before the user moves through the rows, or a settlement could not take an order in
        // state 已领料.
        w->PickMode = mode;
        w->btnGetCarInfor->show();
        PrepareForm(w);
        ShowModalWindow(w);
        return chosen;
    });
    return true;
}();
}  // namespace
