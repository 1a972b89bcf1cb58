// The stock-check queries: the rows of the checks, and the checks with their sums and rows;
// both reopen a check in its entry window, print it, and delete it whole or row by row.
#include "goods/stock_check_queries.h"

#include "common/message_boxes.h"
#include "common/window_registry.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/stock_check_save.h"
#include "platform/dialog_host.h"
#include "goods/goods_services.h"
#include "config/config_services.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {

// Built anew for each window, because the captions and the visible flags are read from the system
// parameters at that moment. StorePos_ID is hidden but has to stay listed: the history commands
// read the focused row's warehouse from it.
QList<QueryField> rowFields() {
    using K = QueryFieldKind;
    const QString g = GoodsWord();
    return {{"List_No", "索引号", K::Number},
            {"Chk_No", "盘点编号"},
            {"Chk_Date", "盘点日期", K::Date},
            {"StorePos_Name", "仓库", K::Code},
            {"Row_No", "行号", K::Number},
            {"Material_ID", g + "号"},
            {"Material_Name", g + "名称", K::Code},
            {"Batch_No", "批号"},
            {"Valid_Date", "有效期至"},
            {"M_Abbr", "简码"},
            {"IsAgentSale", "是否代销", K::Text, SysPara.AgentSale.on()},
            {"Remain_Num", "库存数量", K::Number},
            {"Chk_Num", "盘点数量", K::Number},
            {"Odd_Num", "盈亏数量", K::Number},
            {"Odd_Amt", "盈亏金额", K::Number},
            {"Cost_Amt", "成本金额", K::Number, SysPara.ChkCostPrice.on()},
            {"Cost_Price", "进货价", K::Number, SysPara.ChkCostPrice.on()},
            {"Retail_Price", "零售价", K::Number, SysPara.ChkRetailPrice.on()},
            {"Row_Remark", "备注"},
            {"Lowest_Num", "库存下限", K::Number},
            {"MaterialBigType_Name", "大类", K::Code},
            {"MidType_Name", "中类", K::Code, SysPara.FourDir.on()},
            {"MaterialTinyType_Name", "小类", K::Code},
            {"MaterialUnit_Name", "单位", K::Code},
            {"Material_Pattern", "规格型号"},
            {"Create_Addr", SysPara.CreateAddrTitle},
            {"Color_Name", "颜色", K::Text, !SysPara.IsHideColor.on()},
            {"Chk_Man", "经手人"},
            {"Input_Man", "录入人"},
            {"Input_Date", "录入日期", K::Date},
            {"Remark", "说明"},
            {"StorePos_ID", "仓库编号", K::Text, false}};
}

// The plain columns of the window's design statement. kListSums yields the same names in the same
// order, so the captions and fields fit both; a column added to one belongs in the other.
const QString kListColumns = QStringLiteral("Chk_No,Chk_Date,StorePos_ID,StorePos_Name,Chk_Man,Remark,Remain_Num,Chk_Num,"
                                            "Odd_Num,Odd_Amt,Cost_Amt");
const QString kListSums = QStringLiteral("Chk_No,Chk_Date,StorePos_ID,StorePos_Name,Chk_Man,Remark,"
                                         "sum(Remain_Num) as Remain_Num,sum(Chk_Num) as Chk_Num,sum(Odd_Num) as Odd_Num,"
                                         "sum(Odd_Amt) as Odd_Amt,sum(Cost_Amt) as Cost_Amt");
// Every column that kListSums does not sum must stand here, or the database refuses the statement.
// Rows of one check that differ in any of these columns, such as Remark, come out as separate
// lines.
const QString kGroup = QStringLiteral(" group by Chk_No,Chk_Date,StorePos_ID,StorePos_Name,Chk_Man,Remark");

// The fields of the upper grid, one line per check; the number fields are the sums that kListSums
// names. StorePos_ID is again carried without being shown.
QList<QueryField> listFields() {
    using K = QueryFieldKind;
    return {{"Chk_No", "盘点单号"},          {"Chk_Date", "盘点日期"},          {"StorePos_Name", "仓库"},
            {"Remain_Num", "库存数量", K::Number}, {"Chk_Num", "盘点数量", K::Number}, {"Odd_Num", "盈亏数量", K::Number},
            {"Odd_Amt", "盈亏金额", K::Number},  {"Cost_Amt", "成本金额", K::Number}, {"Chk_Man", "经手人"},
            {"Remark", "说明"},                 {"StorePos_ID", "仓库编号", K::Text, false}};
}

// Ends in "where 1=1" so that LoadDetail can append each condition with a leading "and". List_No
// is selected although the grid hides it, because deleting a row needs it.
const QString kDetailSql = QStringLiteral(
    "select Row_No,Material_ID,Material_Name,M_Abbr,Remain_Num,Chk_Num,Odd_Num,Cost_Price,Retail_Price,Cost_Amt,Odd_Amt,"
    "Lowest_Num,Create_Addr,Material_Pattern,MaterialUnit_Name,MaterialBigType_Name,MidType_Name,MaterialTinyType_Name,"
    "Color_Name,IsAgentSale,Row_Remark,Batch_No,Valid_Date,Input_Date,Input_Man,List_No from V_aCheck where 1=1");

// A panel whose layout is missing or is no box layout leaves the button a child of the panel but
// unplaced; nothing reports it.
void addButton(QWidget* panel, QPushButton* b) {
    if (auto* box = qobject_cast<QBoxLayout*>(panel->layout())) box->addWidget(b);
}

// The deletes of both windows: the right, the question, then one transaction.
bool deleteWholeCheck(const QString& chkNo) {
    // The order matters: an empty number ends here before the right is asked, and without the
    // right the question is never shown.
    if (chkNo.isEmpty() || !DBVarObj->CheckPower(QStringLiteral("XA"))) return false;
    if (AskYesNo(QStringLiteral("确实要删除盘点单") + chkNo + QStringLiteral("吗？\r\n盘点单号为") + chkNo +
                 QStringLiteral("的记录都将被删除")) != IDYES)
        return false;
    try {
        DeleteCheck(MainDatabase(), DBVarObj->CurComUnitID, chkNo);
    } catch (const SqlError& e) {
        // The error is reported here and turned into false, so the callers leave their list as it
        // is and need no handler of their own.
        ReportSaveError(e, QStringLiteral("删除盘点单失败："));
        return false;
    }
    return true;
}

// Takes the row's List_No, not its Row_No: List_No together with the unit is the key of aCheck, so
// exactly one row is meant. True only after the delete went through; a refusal, a "no" and a
// reported error all give false.
bool deleteOneRow(const QString& listNo) {
    if (listNo.isEmpty() || !DBVarObj->CheckPower(QStringLiteral("XA"))) return false;
    if (AskYesNo(QStringLiteral("确实要删除当前行吗？")) != IDYES) return false;
    try {
        DeleteCheckRow(MainDatabase(), DBVarObj->CurComUnitID, listNo);
    } catch (const SqlError& e) {
        ReportSaveError(e, QStringLiteral("删除当前行失败："));
        return false;
    }
    return true;
}

// Reopens the focused check in its entry window; true when it was saved there, the list then
// read again and back on that check.
bool reopenFocused(QWidget* window, TResultGrid* grid, char mode) {
    if (grid->RecordCount() == 0) return false;
    // Only editing asks for this right; mode 'B' goes on without it.
    if (mode == 'E' && !DBVarObj->CheckPower(QStringLiteral("BK"))) return false;
    // Kept in a variable because the list is read again below, and the row to return to is then
    // found by this number.
    const QString no = grid->FocusedText(QStringLiteral("Chk_No"));
    const bool saved = ReopenChkIn(mode, no);
    // Stands before the test of the result, so this window's title is put back whether or not the
    // check was saved.
    SetFunctionCaption(window->windowTitle());
    if (!saved) return false;
    // The grid's own statement and values are run again, so the conditions of the last query stay
    // in force. The edited check is sought by number, as its position may have changed.
    grid->Open(grid->CurrentSql(), grid->CurrentValues());
    grid->LocateRow(QStringLiteral("Chk_No"), no);
    return true;
}

// Deletes the focused check, and reads the list again.
bool deleteFocusedCheck(TResultGrid* grid) {
    // The count is tested first, so an empty list asks nothing. After a refused or failed delete
    // the list is not read again and the caller gets false.
    if (grid->RecordCount() == 0 || !deleteWholeCheck(grid->FocusedText(QStringLiteral("Chk_No")))) return false;
    grid->Open(grid->CurrentSql(), grid->CurrentValues());
    return true;
}

// The code's prefix chooses the card: FW0012 opens as a service item with 'F', any other code as
// goods with 'M'. The condition starts with "and" because it is a fragment, and the code is quoted
// since it becomes part of the SQL text.
void editGoods(const QString& code) {
    if (code.isEmpty()) return;
    EditMaterial('E', QStringLiteral(" and Material_ID=") + QuotedStr(code), code.startsWith(QStringLiteral("FW")) ? 'F' : 'M');
}
}  // namespace

// --- 库存盘点明细查询

TChkQry_F::TChkQry_F(QWidget* parent)
    : TQueryWindow(QueryWindowSpec{.designSql = QStringLiteral("select * from V_aCheck where 1=1"),
                                   .fields = rowFields(),
                                   // The view's unit columns stay out of sight.
                                   .listedFieldsOnly = true,
                                   .dateField = QStringLiteral("Chk_Date"),
                                   .dateCaption = QStringLiteral("盘点日期 从"),
                                   .endDayWhole = false,
                                   .unitCondition = true},
                   parent) {
    setObjectName(QStringLiteral("ChkQry_F"));
    setWindowTitle(QStringLiteral("库存盘点明细查询"));
    BtnInmemo = new QPushButton(QStringLiteral("修改&E"), pButtons);
    btnPrintChk = new QPushButton(QStringLiteral("打印盘点单"), pButtons);
    addButton(pButtons, BtnInmemo);
    addButton(pButtons, btnPrintChk);
    QMenu* menu = dxDBGrid1->Menu();
    // The new entries go in front of the entry that was first, in the order of the calls below, so
    // they stand above the grid's own. In an empty menu this is null, and Qt then appends them.
    QAction* first = menu->actions().value(0);
    const auto add = [&](const QString& caption) {
        // The window is the parent of the action, so the action lives as long as the window whose
        // handlers it calls.
        auto* a = new QAction(caption, this);
        menu->insertAction(first, a);
        return a;
    };
    NInModify = add(QStringLiteral("修改盘点单"));
    NinView = add(QStringLiteral("浏览盘点单"));
    NDel = add(QStringLiteral("删除盘点单"));
    NDelRow = add(QStringLiteral("删除当前行"));
    NRemainNum = add(QStringLiteral("库存数量"));
    NMaterial = add(GoodsWord() + QStringLiteral("字典"));
    auto* his = new QMenu(QStringLiteral("历史"), menu);
    menu->insertMenu(first, his);
    menu->insertSeparator(first);
    NChkHis = his->addAction(QStringLiteral("盘点历史"));
    NInOutHis = his->addAction(QStringLiteral("出/入库历史"));
    NOutHis = his->addAction(QStringLiteral("出库历史"));
    NInHis = his->addAction(QStringLiteral("入库历史"));
    // The button, the menu entry and a double click all lead to Reopen with 'E'; only the browse
    // entry passes 'B'. The right to edit is tested further down, in reopenFocused, so it holds
    // for each of these ways in.
    connect(BtnInmemo, &QPushButton::clicked, this, [this] { Reopen('E'); });
    connect(NInModify, &QAction::triggered, this, [this] { Reopen('E'); });
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { Reopen('E'); });
    connect(NinView, &QAction::triggered, this, [this] { Reopen('B'); });
    connect(btnPrintChk, &QPushButton::clicked, this, [this] {
        if (dxDBGrid1->RecordCount() > 0) RunCommand<void(const QString&)>(QStringLiteral("PrintChkList"), focused("Chk_No"));
    });
    connect(NDel, &QAction::triggered, this, &TChkQry_F::DeleteCheck);
    connect(NDelRow, &QAction::triggered, this, &TChkQry_F::DeleteRow);
    connect(NRemainNum, &QAction::triggered, this, [this] {
        ShowRemainNum(focused("Material_ID"), focused("Material_Name") + focused("Material_Pattern"));
    });
    connect(NMaterial, &QAction::triggered, this, [this] { editGoods(focused("Material_ID")); });
    connect(NChkHis, &QAction::triggered, this,
            [this] { ShowChkHistory(focused("Material_ID"), focused("Material_Name")); });
    // The stock movement histories are asked for the warehouse of the focused row as well, read
    // from the hidden StorePos_ID column; the check history above goes by goods alone.
    connect(NInOutHis, &QAction::triggered, this, [this] {
        ShowInOutHistory(focused("Material_ID"), focused("Material_Name"), focused("StorePos_ID"));
    });
    connect(NOutHis, &QAction::triggered, this, [this] {
        ShowOutHistory(focused("Material_ID"), focused("Material_Name"), focused("StorePos_ID"));
    });
    connect(NInHis, &QAction::triggered, this, [this] {
        ShowInHistory(focused("Material_ID"), focused("Material_Name"), focused("StorePos_ID"));
    });
    // Brings the buttons and menu entries in line with the list as it stands before the first
    // query.
    UpdateActions();
}

QString TChkQry_F::focused(const char* field) const { return dxDBGrid1->FocusedText(QLatin1String(field)); }

// Everything switched here works on the focused row, so it is enabled only while the list has
// rows. Nothing calls this by itself when the count changes: code that deletes rows or reopens the
// list has to do so afterwards.
void TChkQry_F::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    BtnInmemo->setEnabled(rows);
    btnPrintChk->setEnabled(rows);
    for (QAction* a : {NInModify, NinView, NDel, NDelRow, NRemainNum, NMaterial, NChkHis, NInOutHis, NOutHis, NInHis})
        a->setEnabled(rows);
}

// The visible flags were fixed when the window was built. The batch column comes after the loop
// because its field entry carries no condition; set earlier, the loop would overwrite the
// parameter's choice.
void TChkQry_F::ApplyColumnOptions() {
    for (const ::QueryField& f : Spec().fields) dxDBGrid1->SetColVisible(f.field, f.visible);
    dxDBGrid1->SetColVisible(QStringLiteral("Batch_No"), SysPara.ViewBatch_No.on());
}

void TChkQry_F::Reopen(char mode) { reopenFocused(this, dxDBGrid1, mode); }

// Inside the class this name hides the free DeleteCheck that works on the database; the helper
// called here reaches that one, after the right and the question. The actions are renewed because
// the last check may have gone.
void TChkQry_F::DeleteCheck() {
    if (deleteFocusedCheck(dxDBGrid1)) UpdateActions();
}

// Deletes by the focused row's List_No and runs the same statement again, so the query's
// conditions stay. The rest of the check remains; the actions are renewed in case this was the
// last row listed.
void TChkQry_F::DeleteRow() {
    if (dxDBGrid1->RecordCount() == 0 || !deleteOneRow(focused("List_No"))) return;
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    UpdateActions();
}

// --- 库存盘点查询

TChkBillQry_F::TChkBillQry_F(QWidget* parent)
    : TQueryWindow(QueryWindowSpec{.designSql = QStringLiteral("select ") + kListColumns +
                                                QStringLiteral(" from V_aCheck where 1=1"),
                                   .fields = listFields(),
                                   .dateField = QStringLiteral("Chk_Date"),
                                   .dateCaption = QStringLiteral("盘点日期 从"),
                                   .endDayWhole = false,
                                   .unitCondition = true,
                                   .detailGrid = true},
                   parent) {
    setObjectName(QStringLiteral("ChkBillQry_F"));
    setWindowTitle(QStringLiteral("库存盘点查询"));
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单 双击可修改选中的记录"));
    dxDBGrid2->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    QStringList detailFields, detailLabels;
    const QString g = GoodsWord();
    // Labels and field names are two parallel lists of 26 entries, paired by position: the tenth
    // label names Cost_Amt, the tenth field. A column added to kDetailSql needs an entry at the
    // same place in both, or the captions after it shift.
    const QStringList labels{"行号", g + "号", g + "名称", "简码", "库存数量", "盘点数量", "盈亏数量", "进货价", "零售价",
                             "成本金额", "盈亏金额", "库存下限", SysPara.CreateAddrTitle, "规格型号", "单位", "大类", "中类",
                             "小类", "颜色", "是否代销", "备注", "批号", "有效期至", "录入日期", "录入人", "索引号"};
    for (const QString& f : QStringList{"Row_No", "Material_ID", "Material_Name", "M_Abbr", "Remain_Num", "Chk_Num", "Odd_Num",
                                        "Cost_Price", "Retail_Price", "Cost_Amt", "Odd_Amt", "Lowest_Num", "Create_Addr",
                                        "Material_Pattern", "MaterialUnit_Name", "MaterialBigType_Name", "MidType_Name",
                                        "MaterialTinyType_Name", "Color_Name", "IsAgentSale", "Row_Remark", "Batch_No",
                                        "Valid_Date", "Input_Date", "Input_Man", "List_No"})
        detailFields << f;
    detailLabels = labels;
    dxDBGrid2->SetCaptions(detailFields, detailLabels);

    btnUpdate = new QPushButton(QStringLiteral("修改&E"), pButtons);
    btnPrintChk = new QPushButton(QStringLiteral("打印盘点单"), pButtons);
    addButton(pButtons, btnUpdate);
    addButton(pButtons, btnPrintChk);
    QMenu* menu = dxDBGrid1->Menu();
    QAction* first = menu->actions().value(0);
    // Takes the menu and the entry to insert before, since this window fills two menus: the upper
    // one acts on the whole check, the lower one on a single goods row of it.
    const auto add = [this](QMenu* m, QAction* before, const QString& caption) {
        auto* a = new QAction(caption, this);
        m->insertAction(before, a);
        return a;
    };
    NInModify = add(menu, first, QStringLiteral("修改盘点单"));
    NinView = add(menu, first, QStringLiteral("浏览盘点单"));
    NDel = add(menu, first, QStringLiteral("删除盘点单"));
    menu->insertSeparator(first);
    QMenu* lower = dxDBGrid2->Menu();
    QAction* lowerFirst = lower->actions().value(0);
    NDelRow = add(lower, lowerFirst, QStringLiteral("删除当前行"));
    NRemainNum = add(lower, lowerFirst, QStringLiteral("库存数量"));
    NHoldNum = add(lower, lowerFirst, QStringLiteral("预留数量"));
    NMaterial = add(lower, lowerFirst, g + QStringLiteral("字典"));
    auto* his = new QMenu(QStringLiteral("历史"), lower);
    lower->insertMenu(lowerFirst, his);
    lower->insertSeparator(lowerFirst);
    // The lower grid's statement does not select StorePos_ID, so the histories opened from it are
    // passed an empty warehouse, unlike those of the row query window.
    connect(his->addAction(QStringLiteral("出/入库历史")), &QAction::triggered, this, [this] {
        ShowInOutHistory(focusedDetail("Material_ID"), focusedDetail("Material_Name"), QString());
    });
    connect(his->addAction(QStringLiteral("入库历史")), &QAction::triggered, this, [this] {
        ShowInHistory(focusedDetail("Material_ID"), focusedDetail("Material_Name"), QString());
    });
    connect(his->addAction(QStringLiteral("出库历史")), &QAction::triggered, this, [this] {
        ShowOutHistory(focusedDetail("Material_ID"), focusedDetail("Material_Name"), QString());
    });
    connect(his->addAction(QStringLiteral("报价历史")), &QAction::triggered, this,
            [this] { ShowOutPriceHistory(focusedDetail("Material_ID"), focusedDetail("Material_Name")); });

    connect(btnUpdate, &QPushButton::clicked, this, [this] { Reopen('E'); });
    connect(NInModify, &QAction::triggered, this, [this] { Reopen('E'); });
    connect(NinView, &QAction::triggered, this, [this] { Reopen('B'); });
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { Reopen('B'); });
    connect(btnPrintChk, &QPushButton::clicked, this, [this] {
        if (dxDBGrid1->RecordCount() > 0) RunCommand<void(const QString&)>(QStringLiteral("PrintChkList"), focused("Chk_No"));
    });
    connect(NDel, &QAction::triggered, this, &TChkBillQry_F::DeleteCheck);
    connect(NDelRow, &QAction::triggered, this, &TChkBillQry_F::DeleteRow);
    connect(NRemainNum, &QAction::triggered, this, [this] {
        ShowRemainNum(focusedDetail("Material_ID"), focusedDetail("Material_Name") + focusedDetail("Material_Pattern"));
    });
    connect(NHoldNum, &QAction::triggered, this, [this] {
        ShowHoldNum(focusedDetail("Material_ID"), focusedDetail("Material_Name") + focusedDetail("Material_Pattern"));
    });
    connect(NMaterial, &QAction::triggered, this, [this] { editGoods(focusedDetail("Material_ID")); });
    // The rows follow the focused check, also after the grid menu reopened the list.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LoadDetail(); });
    connect(dxDBGrid1, &TResultGrid::Reopened, this, [this] { LoadDetail(); });
    // The base statement lists the current unit's checks without the conditions the user has
    // entered. It groups by Input_Date and Input_Man on top of kGroup, which RunListQuery does
    // not.
    SqlPart all{QStringLiteral("select ") + kListSums + QStringLiteral(" from V_aCheck where 1=1 and ComUnit_ID=? ") + kGroup +
                    QStringLiteral(",Input_Date,Input_Man"),
                {DBVarObj->CurComUnitID}};
    dxDBGrid1->SetBaseSql(all.sql, all.values);
    UpdateActions();
    // Run once by hand, as no row change has happened yet: it opens the lower grid, sets its
    // columns and switches its menu entries.
    LoadDetail();
}

QString TChkBillQry_F::focused(const char* field) const { return dxDBGrid1->FocusedText(QLatin1String(field)); }
QString TChkBillQry_F::focusedDetail(const char* field) const { return dxDBGrid2->FocusedText(QLatin1String(field)); }

// Runs its own grouped statement in place of the design statement. The conditions go between
// "where" and "group by", so they test single rows, not sums: with Remain_Num>10 a check with rows
// of 6 and 8 is not listed, though its sum is 14.
bool TChkBillQry_F::RunListQuery() {
    SqlPart q{QStringLiteral("select ") + kListSums + QStringLiteral(" from V_aCheck where 1=1 and ComUnit_ID=? "),
              {DBVarObj->CurComUnitID}};
    // Each part brings its text and its values together, and both are appended in the same step;
    // the question marks thus stay in line with the values, the unit's coming first.
    for (const SqlPart& p : SqlParts) {
        q.sql += p.sql;
        q.values += p.values;
    }
    q.sql += kGroup;
    StepProgress(30);
    const bool ok = dxDBGrid1->Open(q.sql, q.values);
    HideProgress();
    UpdateActions();
    if (dxDBGrid1->RecordCount() > 0) {
        const TResultModel* m = dxDBGrid1->Model();
        // Moves to the last line of the result, in the first visible column, because a hidden one
        // is no place for the cursor. With no column visible it falls back to column 0.
        dxDBGrid1->setCurrentIndex(m->index(m->rowCount() - 1, dxDBGrid1->VisibleColumnsInOrder().value(0, 0)));
    }
    // Called even though the move above can load the rows through currentRowChanged: that signal
    // stays out when the row does not change or the list is empty, and the lower grid would keep
    // the rows of an earlier check.
    LoadDetail();
    return ok;
}

// Covers only what acts on a whole check. The entries of the lower menu depend on the rows of the
// lower grid and are switched in LoadDetail.
void TChkBillQry_F::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    for (QPushButton* b : {btnUpdate, btnPrintChk}) b->setEnabled(rows);
    for (QAction* a : {NInModify, NinView, NDel}) a->setEnabled(rows);
}

// Fills the lower grid with the rows of the focused check. It runs on each row change and after
// each reopening, so it must cope with an empty list: the statement then runs with an empty
// number, which clears the rows of the check shown before.
void TChkBillQry_F::LoadDetail() {
    if (!dxDBGrid2) return;
    const QString no = dxDBGrid1->RecordCount() > 0 ? focused("Chk_No") : QString();
    QString sql = kDetailSql;
    QVariantList values;
    // The condition and its value are added as a pair ahead of the check number and the unit, so
    // the values keep the order of the question marks.
    if (CurOperator.VT) {
        sql += QStringLiteral(" and Input_Man=? ");
        values << CurOperator.OperatorName;
    }
    // List_No settles the order of rows that share a Row_No, so they do not change places from one
    // load to the next.
    sql += QStringLiteral(" and Chk_No=? and ComUnit_ID=? order by Row_No, List_No");
    values << no << DBVarObj->CurComUnitID;
    dxDBGrid2->Open(sql, values);
    dxDBGrid2->SetColVisible(QStringLiteral("List_No"), false);
    // The column choices are applied again after every opening of the lower grid, so a changed
    // parameter shows with the next check that is focused.
    ApplyColumnOptions();
    const bool rows = dxDBGrid2->RecordCount() > 0;
    for (QAction* a : {NDelRow, NRemainNum, NHoldNum, NMaterial}) a->setEnabled(rows);
}

// Sets the upper grid first and leaves if there is no lower one, so it can be called before that
// grid exists. Cost price and cost amount hang on the same parameter and appear or vanish
// together.
void TChkBillQry_F::ApplyColumnOptions() {
    dxDBGrid1->SetColVisible(QStringLiteral("StorePos_ID"), false);
    if (!dxDBGrid2) return;
    const struct {
        const char* field;
        bool shown;
    } columns[] = {{"MidType_Name", SysPara.FourDir.on()},       {"IsAgentSale", SysPara.AgentSale.on()},
                   {"Color_Name", !SysPara.IsHideColor.on()},    {"Cost_Price", SysPara.ChkCostPrice.on()},
                   {"Cost_Amt", SysPara.ChkCostPrice.on()},      {"Retail_Price", SysPara.ChkRetailPrice.on()},
                   {"Batch_No", SysPara.ViewBatch_No.on()},      {"List_No", false}};
    for (const auto& c : columns) dxDBGrid2->SetColVisible(QLatin1String(c.field), c.shown);
}

// An edit may have changed the rows as well as the sums, so after a save the lower grid is loaded
// again; after a cancel both grids stay as they are.
void TChkBillQry_F::Reopen(char mode) {
    if (reopenFocused(this, dxDBGrid1, mode)) LoadDetail();
}

// After the delete another check, or none, is focused: the upper actions are renewed first, then
// the lower grid is loaded for it.
void TChkBillQry_F::DeleteCheck() {
    if (!deleteFocusedCheck(dxDBGrid1)) return;
    UpdateActions();
    LoadDetail();
}

void TChkBillQry_F::DeleteRow() {
    if (dxDBGrid2->RecordCount() == 0 || !deleteOneRow(focusedDetail("List_No"))) return;
    LoadDetail();   // the sums above stay as they were until the next query
}

namespace {
// The lambda is called at once while the program's static objects are set up; the bool exists only
// to make that happen. Each window is registered under its class name with a factory that ignores
// the role and makes a new window without a parent on every call.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TChkQry_F"), [](const WindowRole&) -> QWidget* { return new TChkQry_F; });
    RegisterWindow(QStringLiteral("TChkBillQry_F"), [](const WindowRole&) -> QWidget* { return new TChkBillQry_F; });
    return true;
}();
}  // namespace
