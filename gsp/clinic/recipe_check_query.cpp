// 验方查询: the prescription check registrations of the unit with the lines of their sales.
#include "gsp/clinic/recipe_check_query.h"

#include "common/button_edit.h"
#include "common/excel_export.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "config/config_services.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "goods/goods_services.h"
#include "platform/dialog_host.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>

namespace {
// Lists the current unit's prescription registrations in an upper grid and the goods lines of the
// focused one's sale in a lower grid. RunQuery opens the upper grid from the base query, with date
// and name filters in mode 'C'. A row change goes through LoadDetail to openDetail, which ends in
// UpdateActions, so buttons and menu items follow the row counts. shownNo_ holds the registration
// whose lines are shown; code that needs a fresh read clears it first. Editing calls the dialog by
// command name, deleting is done here, and both reopen the upper grid with its current SQL.
QString unit() { return DBVarObj->CurComUnitID; }

// The names have to be columns of V_gRecipe, which the window's base query selects from.
// ComUnit_ID is appended apart from the table, with an empty caption.
QList<QueryField> registrationFields() {
    const std::pair<const char*, const char*> fields[] = {
        {"List_No", "序号"},         {"OutBase_No", "销售单号"},  {"PerOut_Date", "销售日期"}, {"Recipe_No", "处方单号"},
        {"Recipe_Date", "开方日期"}, {"Recipe_Sour", "处方来源"}, {"Fee_Type", "费别"},        {"Sick_Name", "病人姓名"},
        {"Sick_Sex", "病人性别"},    {"Sick_Age", "病人年龄"},    {"Sick_Addr", "病人住址"},   {"Sick_Tel", "病人电话"},
        {"Ill_Content", "病情主述"}, {"Diag_Rlt", "诊断结果"},    {"Sensi_His", "过敏史"},     {"Dr_Man", "医生姓名"},
        {"Audit_Man", "审方人"},     {"Audit_Rlt", "审方结果"},   {"Create_Man", "调剂员"},    {"Check_Man", "复核人"},
        {"Send_Man", "发药员"},      {"Recipe_Content", "处方内容"}, {"Remark", "说明"}};
    QList<QueryField> out;
    for (const auto& [field, label] : fields) out.append({QLatin1String(field), QString::fromUtf8(label)});
    out.append({QStringLiteral("ComUnit_ID"), QString(), QueryFieldKind::Text, false});
    return out;
}

// The sale's lines: the columns the detail shows, with their captions ("%g": the goods word).
const std::pair<const char*, const char*> kLineColumns[] = {
    {"RowNo", "行号"},           {"StorePos_Name", "仓库"},     {"Material_ID", "%g编号"},     {"Material_Name", "%g名称"},
    {"In_Date", "入库日期"},     {"MaterialUnit_Name", "单位"}, {"PerOut_Num", "出库数量"},    {"Retail_Price", "零售单价"},
    {"Sell_Amt", "零售金额"},    {"Out_Agio", "折扣"},          {"Out_UnitPrice", "出库单价"}, {"FitPrice", "优惠额"},
    {"In_Amt", "成本额"},        {"CurOut_Amt", "销售金额"},    {"Out_Tax", "税率%"},          {"Batch_No", "批号"},
    {"Create_Date", "生产日期"}, {"Valid_Date", "有效期至"},    {"Material_Pattern", "规格型号"}, {"Create_Addr", "产地"},
    {"IsAgentSale", "是否代销"}, {"MaterialBigType_Name", "大类"}, {"MidType_Name", "中类"},   {"MaterialTinyType_Name", "小类"},
    {"ReagentType_Name", "剂型"}, {"Color_Name", "颜色"},       {"OBat_No", "出库批号"},       {"Row_Remark", "备注"},
    {"Protect_Month", "保质期(月)"}, {"Order_ID", "序号"}};

// Takes the select list from kLineColumns, the same table the constructor takes the captions from,
// so a column is added to both in one place. The closing "where 1=1" lets a caller append
// conditions that start with "and".
QString lineSelect() {
    QStringList fields;
    for (const auto& [field, caption] : kLineColumns) fields << QLatin1String(field);
    return QStringLiteral("select ") + fields.join(',') + QStringLiteral(" from V_aOutMemo where 1=1 ");
}
}  // namespace

TRecipeQry_F::TRecipeQry_F(QWidget* parent)
    : TQueryWindow({.designSql = QStringLiteral("select * from V_gRecipe where 1=1 "),
                    .fields = registrationFields(),
                    .keyField = QStringLiteral("List_No"),
                    .countField = QStringLiteral("OutBase_No"),
                    .dateField = QStringLiteral("Recipe_Date"),
                    .unitCondition = true,
                    .detailGrid = true},
                   parent) {
    setObjectName(QStringLiteral("RecipeQry_F"));
    setWindowTitle(QStringLiteral("验方查询"));

    // The fixed filters on the condition panel's two rows: the names where the condition line
    // stood, below them the prescription dates (always applied), the buttons and 返回.
    for (QWidget* w : std::initializer_list<QWidget*>{lField, eField, lTypeHInt, lCondition, eCondition, lValue, eString->parentWidget(),
                                                      lRelation, eRelation, bAppend, bBack, eSql})
        w->hide();
    // Relies on the base window laying out Panel1 as a grid with an item at row 1, column 0. The
    // name filters take row 0 across its full width, and the date label goes in front of what row
    // 1 already holds.
    auto* line = static_cast<QGridLayout*>(Panel1->layout());
    auto* names = new QHBoxLayout;
    line->addLayout(names, 0, 0, 1, line->columnCount());
    cbDate->hide();
    if (auto* dates = qobject_cast<QBoxLayout*>(line->itemAtPosition(1, 0)->layout()))
        dates->insertWidget(0, new QLabel(QStringLiteral("处方日期"), Panel1));
    // Starts the range on the first of the log date's month: on day 17, 1 - 17 moves it back 16
    // days.
    eBeginDate->setDate(MVars->LogDate.addDays(1 - MVars->LogDate.day()));
    eEndDate->setDate(MVars->LogDate);
    lEndDate->setText(QStringLiteral("至"));
    const struct {
        // Points to the window's member, so the loop can create the four edits and still leave
        // each in the member that buildFilter reads.
        TComboSMEdit** edit;
        const char* name;
        const char* caption;
        NamePicker pick;
    } boxes[] = {{&eDr_Man, "eDr_Man", "医生姓名", PickDoctor},
                 {&eSick_Name, "eSick_Name", "病人姓名", PickSickName},
                 {&eAudit_Man, "eAudit_Man", "审方人", PickRecipeAuditMan},
                 {&eSend_Man, "eSend_Man", "发药员", PickRecipeSendMan}};
    for (const auto& n : boxes) {
        auto* e = new TComboSMEdit(Panel1);
        e->setObjectName(QLatin1String(n.name));
        e->setMaxLength(20);
        e->setMinimumWidth(90);
        *n.edit = e;
        names->addWidget(new QLabel(QString::fromUtf8(n.caption), Panel1));
        names->addWidget(e);
        // Copied because n refers to the constructor's local array, while the click handler runs
        // long after the constructor has ended.
        const NamePicker pick = n.pick;
        connect(e, &TComboSMEdit::ButtonClick, this, [e, pick] { pickName(e, pick); });
    }
    names->addWidget(new QLabel(QStringLiteral("注：在销售出库的下拉框中可登记新处方"), Panel1));
    names->addStretch();
    btnOK = AddActionButton("btnOK", QStringLiteral("查询&Q"), true);
    btnOK->setAutoDefault(true);   // Enter on the focused button runs the query
    btnTotalRecipe = AddActionButton("btnTotalRecipe", QStringLiteral("全部验方&T"), true);
    btnViewAllMemo = AddActionButton("btnViewAllMemo", QStringLiteral("显示所有验方明细&M"), true);
    btnSave = AddActionButton("btnSave", QStringLiteral("存成EXCEL &A"), true);
    btnExit->setText(QStringLiteral("返回&X"));

    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单 双击可修改选中的记录"));
    for (QAction* a : {dxDBGrid1->NHideAnRec, dxDBGrid1->NViewAllRec}) a->setVisible(false);
    NModiRecipe = AddMenuItem("NModiRecipe", QStringLiteral("修改处方"));
    NDelRecipe = AddMenuItem("NDelRecipe", QStringLiteral("删除处方"));
    AddMenuSeparator();
    // The grid's own export and btnSave both go to exportMaster, so the file gets the same title
    // and date line from either.
    dxDBGrid1->SetExcelSaver([this] { exportMaster(); });

    QStringList fields, captions;
    for (const auto& [field, caption] : kLineColumns) {
        fields << QLatin1String(field);
        // Puts the configured goods word into the captions: with "药品" as the word, "%g编号" reads
        // "药品编号".
        captions << QString::fromUtf8(caption).replace(QStringLiteral("%g"), SysPara.GoodsTitle);
    }
    dxDBGrid2->SetCaptions(fields, captions);
    dxDBGrid2->SetCountColumn(QStringLiteral("Material_ID"));
    dxDBGrid2->SetSumColumns({QStringLiteral("PerOut_Num"), QStringLiteral("Sell_Amt"), QStringLiteral("FitPrice"), QStringLiteral("In_Amt"),
                              QStringLiteral("CurOut_Amt")});
    dxDBGrid2->ReportTitle = windowTitle() + QStringLiteral("(明细)");
    dxDBGrid2->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    // Has to come before openDetail, which calls UpdateActions, and that uses the menu items
    // created here. The buttons and the two items of the upper grid are created earlier for the
    // same reason.
    addDetailMenu();
    // A condition that no row meets opens the lower grid with its columns and no lines.
    openDetail(QStringLiteral(" and 1=0 "), {});

    connect(btnOK, &QPushButton::clicked, this, [this] { RunQuery('C'); });
    connect(btnTotalRecipe, &QPushButton::clicked, this, [this] { RunQuery('A'); });
    connect(btnViewAllMemo, &QPushButton::clicked, this, &TRecipeQry_F::btnViewAllMemoClick);
    connect(btnSave, &QPushButton::clicked, this, &TRecipeQry_F::exportMaster);
    connect(NModiRecipe, &QAction::triggered, this, &TRecipeQry_F::NModiRecipeClick);
    connect(NDelRecipe, &QAction::triggered, this, &TRecipeQry_F::NDelRecipeClick);
    dxDBGrid1->SetRowOpener([this] { NModiRecipeClick(); });
    // Moving to another row loads its lines. LoadDetail compares the number itself, so a signal
    // for the registration already shown costs no query.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LoadDetail(); });
    UpdateActions();
}

// Adds each condition together with its value, so the placeholders and the list stay in step. "王"
// as the doctor adds " and Dr_Man like ? " with the value %王%, which finds the name part anywhere.
// Both end dates are included, and a blank name adds nothing, so there are two to six values.
SqlPart TRecipeQry_F::buildFilter() const {
    // Whole days: the registrations carry their date without a time.
    SqlPart f{QStringLiteral(" and Recipe_Date between ? and ? "), {eBeginDate->date(), eEndDate->date()}};
    for (const auto& [edit, column] : {std::pair{eDr_Man, "Dr_Man"}, {eSick_Name, "Sick_Name"}, {eAudit_Man, "Audit_Man"}, {eSend_Man, "Send_Man"}}) {
        const QString t = edit->text().trimmed();
        if (t.isEmpty()) continue;
        f.sql += QStringLiteral(" and ") + QLatin1String(column) + QStringLiteral(" like ? ");
        f.values << QLatin1Char('%') + t + QLatin1Char('%');
    }
    return f;
}

void TRecipeQry_F::RunQuery(char mode) {
    // The button's state doubles as a busy mark: both query buttons come through here, and a call
    // during a running query returns at once.
    if (!btnOK->isEnabled()) return;
    // Checked before the button is disabled, so this early return leaves the window ready for
    // another try. Equal dates pass and give a single day.
    if (DateToYMD(eBeginDate->date()) > DateToYMD(eEndDate->date())) {
        eEndDate->setFocus();
        ShowInfo(QStringLiteral("起始日期不能大于截至日期！"));
        return;
    }
    btnOK->setEnabled(false);
    UserPrompts().StepProgress(10);
    // 全部验方 drops the filters, never the unit: another unit's registrations are its
    // patients', their lines would show empty here, and 修改/删除 could not reach them.
    const SqlPart base = BaseQuery();
    const SqlPart filter = mode == 'C' ? buildFilter() : SqlPart{};
    UserPrompts().StepProgress(20);
    // Forgets the shown registration, so its lines are read again even if the new result starts on
    // the same row.
    shownNo_.clear();
    // The grid gets the query without filters as its base and opens the filtered one. In the
    // opened query the base values come before the filter values, in the order of their
    // placeholders.
    dxDBGrid1->SetBaseSql(base.sql + QStringLiteral(" order by List_No"), base.values);
    dxDBGrid1->Open(base.sql + filter.sql + QStringLiteral(" order by List_No"), base.values + filter.values);
    // Called here as well because LoadDetail may return early: if opening the grid has already
    // moved the row, the lines are loaded and the numbers match.
    UpdateActions();
    LoadDetail();
    UserPrompts().HideProgress();
    btnOK->setEnabled(true);
}

void TRecipeQry_F::openDetail(const QString& condition, const QVariantList& values) {
    // The unit's placeholder stands last, so its value goes after those of the condition. A single
    // sale thus binds two values, the sale number and then the unit.
    dxDBGrid2->Open(lineSelect() + condition + QStringLiteral(" and ComUnit_ID=? order by Material_Name"), values + QVariantList{unit()});
    UpdateActions();
}

void TRecipeQry_F::LoadDetail() {
    // Covers a row change that arrives before the lower grid exists.
    if (!dxDBGrid2) return;
    const bool rows = dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0;
    const QString no = rows ? FocusedText(QStringLiteral("List_No")) : QString();
    // An empty number does not count as already shown, so an empty upper grid always goes on to
    // clear the lower one.
    if (!no.isEmpty() && no == shownNo_) return;
    shownNo_ = no;
    if (rows) openDetail(QStringLiteral(" and OutBase_No=? "), {FocusedText(QStringLiteral("OutBase_No"))});
    else openDetail(QStringLiteral(" and 1=0 "), {});
}

void TRecipeQry_F::btnViewAllMemoClick() {
    shownNo_.clear();   // the next row change shows that registration's lines again
    // Takes the sales of all the unit's registrations from gRecipe, not just those that the
    // filters left in the upper grid. The unit is bound twice, once in the inner select and once
    // by openDetail.
    openDetail(QStringLiteral(" and OutBase_No in (select OutBase_No from gRecipe where ComUnit_ID=?) "), {unit()});
}

// Reads both grids' row counts and touches the items of each, so it may run only after the
// constructor has created them. openDetail calls it after opening, which covers each change of the
// lines.
void TRecipeQry_F::UpdateActions() {
    const bool rows = dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0;
    for (QAction* a : {NModiRecipe, NDelRecipe, dxDBGrid1->N_EXCEL, dxDBGrid1->NPrint}) a->setEnabled(rows);
    btnSave->setEnabled(rows);
    const bool lines = dxDBGrid2->IsOpen() && dxDBGrid2->RecordCount() > 0;
    for (QAction* a : {NRemainNum, NGoodsInfo, NInOutHis, NInHis, NOutHis, dxDBGrid2->N_EXCEL}) a->setEnabled(lines);
}

void TRecipeQry_F::NModiRecipeClick() {
    if (dxDBGrid1->RecordCount() == 0 || !DBVarObj->CheckPower(QStringLiteral("X1"))) return;
    // Kept before the grid is reopened, because reopening loses the focused row and LocateRow
    // needs the number to return to it.
    const QString listNo = FocusedText(QStringLiteral("List_No"));
    QVariantMap entry;
    const auto show = FindCommand<bool(char, const QString&, const QDate&, int, const QStringList&, QVariantMap&)>(QStringLiteral("ShowRecipe"));
    // Any mode other than 'A' makes the dialog load and save the registration itself. Only the
    // first ten characters of the sale date are parsed, so a time after the yyyy-MM-dd part does
    // no harm. If the command is not registered, saved is false and nothing follows.
    const bool saved = show && show('E', FocusedText(QStringLiteral("OutBase_No")),
                                     QDate::fromString(FocusedText(QStringLiteral("PerOut_Date")).left(10), QStringLiteral("yyyy-MM-dd")),
                                     listNo.toInt(), {}, entry);
    // The dialog empties the function caption when it closes, so this window sets its own again,
    // after a cancel too.
    UserPrompts().SetFunctionCaption(windowTitle());
    if (!saved) return;
    // The number is unchanged by the edit, so without this LoadDetail would take the lines as
    // already shown.
    shownNo_.clear();
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    dxDBGrid1->LocateRow(QStringLiteral("List_No"), listNo);
    LoadDetail();
}

void TRecipeQry_F::NDelRecipeClick() {
    if (dxDBGrid1->RecordCount() == 0 || !DBVarObj->CheckPower(QStringLiteral("X2"))) return;
    if (AskYesNo(QStringLiteral("确实要删除当前处方吗？")) == IDNO) return;
    const QString listNo = FocusedText(QStringLiteral("List_No"));
    // Asked for while the row is still in the grid; after the delete there would be no position
    // left to find a neighbour from.
    const QString next = NextKey();
    try {
        // Removes the registration alone; the sale and its lines stay. The unit in the condition
        // keeps a number of another unit out of reach.
        RunSave([&](SqlTransaction& tx) { tx.Exec(QStringLiteral("delete from gRecipe where List_No=? and ComUnit_ID=?"), {listNo.toInt(), unit()}); });
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, e.message);
        // Leaves the grid and its focus as they were, since the failed delete has changed nothing
        // to reload.
        return;
    }
    shownNo_.clear();
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    dxDBGrid1->LocateRow(QStringLiteral("List_No"), next);
    UpdateActions();
    LoadDetail();
}

void TRecipeQry_F::exportMaster() {
    // Without rows there is no file question, and an empty file name from the question ends the
    // export without writing.
    if (dxDBGrid1->RecordCount() == 0) return;
    const QString title = windowTitle();
    const QString file = AskExportFile(this, title + MVars->LogDateText, false);
    if (file.isEmpty()) return;
    ExportGridToExcel(dxDBGrid1, file, title,
                      QStringLiteral("处方日期：") + DateToYMD(eBeginDate->date()) + QStringLiteral(" 至 ") + DateToYMD(eEndDate->date()),
                      QString(), QStringLiteral("    表格结束"));
}

QString TRecipeQry_F::detailText(const char* field) const { return dxDBGrid2->FocusedText(QLatin1String(field)); }

void TRecipeQry_F::addDetailMenu() {
    QMenu* menu = dxDBGrid2->Menu();
    // The line's goods before the grid's own column and export items; the rest of them are not offered here.
    for (QAction* a : menu->actions())
        if (a != dxDBGrid2->NViewAllField && a != dxDBGrid2->N_EXCEL) a->setVisible(false);
    // Taken before anything is added, so the new items go in front of the grid's own. A hidden
    // action still serves as the anchor, and in an empty menu the null makes Qt append instead.
    QAction* first = menu->actions().value(0);
    // Counted when an item is triggered, not when the menu is built, since the lines change with
    // each registration. The handlers take a copy, as this local ends with the method.
    const auto lines = [this] { return dxDBGrid2->IsOpen() && dxDBGrid2->RecordCount() > 0; };
    NRemainNum = AddKeyedMenuItem(dxDBGrid2, menu, first, QStringLiteral("库存数量"));
    NGoodsInfo = AddKeyedMenuItem(dxDBGrid2, menu, first, QStringLiteral("商品信息"));
    auto* history = new QMenu(QStringLiteral("历史"), menu);
    menu->insertMenu(first, history);
    NInOutHis = history->addAction(QStringLiteral("出/入库历史"));
    NInHis = history->addAction(QStringLiteral("入库历史"));
    NOutHis = history->addAction(QStringLiteral("出库历史"));
    menu->insertSeparator(first);
    connect(NRemainNum, &QAction::triggered, this, [this, lines] {
        if (lines()) ShowRemainNum(detailText("Material_ID"), detailText("Material_Name") + detailText("Material_Pattern"));
    });
    connect(NGoodsInfo, &QAction::triggered, this, [this, lines] {
        // The code's first letters choose the mode: FW001 opens with 'F', 100234 with 'M'. A line
        // without a code opens nothing.
        const QString code = detailText("Material_ID");
        if (lines() && !code.isEmpty())
            EditMaterial('E', QStringLiteral(" and Material_ID=") + QuotedStr(code) + ' ', code.startsWith(QStringLiteral("FW")) ? 'F' : 'M');
    });
    connect(NInOutHis, &QAction::triggered, this, [this, lines] {
        if (lines()) ShowInOutHistory(detailText("Material_ID"), detailText("Material_Name"), QString());
    });
    connect(NInHis, &QAction::triggered, this, [this, lines] {
        if (lines()) ShowInHistory(detailText("Material_ID"), detailText("Material_Name"), QString());
    });
    connect(NOutHis, &QAction::triggered, this, [this, lines] {
        if (lines()) ShowOutHistory(detailText("Material_ID"), detailText("Material_Name"), QString());
    });
}

void TRecipeQry_F::pickName(TComboSMEdit* edit, NamePicker pick) {
    // The names this unit's registrations use, as typed: the query keeps to the unit, so
    // another unit's name would find nothing, and it is another unit's patient.
    pick(QString(), QStringLiteral(" and ComUnit_ID=") + QuotedStr(unit()) + ' ');
    // The picker leaves its choice in the shared CodeResult, so it is read directly after the
    // call. An empty code keeps the name already in the field.
    if (!CodeResult.Code().isEmpty()) edit->setText(CodeResult.Code());
}

namespace {
const bool registered = [] {
    // Registers a factory under the class name when the program starts, so the window is created
    // only when asked for by that name.
    RegisterWindow(QStringLiteral("TRecipeQry_F"), [](const WindowRole&) -> QWidget* { return new TRecipeQry_F; });
    return true;
}();
}  // namespace
