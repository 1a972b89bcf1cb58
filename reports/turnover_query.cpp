/*
 * Shows the sales documents entered within a span of time in an upper grid, and goods rows in a
 * lower one. RunQuery checks the span, reads the documents and has LoadDetail fetch the rows of
 * the focused one; ShowAllDetails instead fetches the rows of all documents that meet the
 * conditions. Both selects read the view V_aOutMemo, so the conditions of buildWhere fit either.
 * Whatever opens the lower grid calls updateDetailMenu afterwards, since the actions on a goods
 * row need one to work on.
 */
#include "reports/turnover_query.h"

#include "common/button_edit.h"
#include "common/excel_export.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "config/config_services.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "finance/finance_windows.h"
#include "goods/goods_services.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// The view has a line for each goods row and repeats the document's figures on it; keeping row 1
// alone gives one line a document, so the totals count each document once. The text ends inside
// its where clause, ready for conditions that begin with " and ".
const char kDocumentSql[] =
    "select distinct PerOut_Date,Input_Datetime,OutBase_No,Client_Name,Leaguer_Card,\n"
    "OShould_Amt,OReal_Amt,Owe_Amt,\n"
    "AmtMode_Name,oBillType_Name,Input_Man,Co_Seller,OutRemark\n"
    " from V_aOutMemo where RowNo=1";
// The 1=1 serves only to let the callers append conditions that begin with " and ". No column
// carries an alias, so the conditions must name the view's columns plainly.
const char kRowSql[] =
    " select Order_ID,RowNo,Material_ID,Material_Name,MaterialUnit_Name,In_Date,PerOut_Num,Out_UnitPrice,Retail_Price,\n"
    "In_Amt,CurOut_Amt,Profit_Amt,Out_Agio,StorePos_Name\n"
    ",Sell_Amt,Batch_No,Valid_Date,Create_Date\n"
    ",Material_Pattern,Color_Name,Create_Addr,OBat_No,Row_Remark,Bar_No,Out_Tax,\n"
    "MaterialBigType_Name,MaterialTinyType_Name,FitPrice,MidType_Name\n"
    ",ReagentType_Name,IsAgentSale,outList_No,Protect_Month\n"
    " from V_aOutMemo where 1=1 ";

TComboSMEdit* pickerEdit(QWidget* parent, const char* name) {
    auto* e = new TComboSMEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setFixedWidth(110);
    return e;
}
QTimeEdit* timeEdit(QWidget* parent, const QTime& t) {
    auto* e = new QTimeEdit(t, parent);
    e->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return e;
}
// PickCoSeller takes its filter as text without bound values, so the unit code has to be quoted
// here.
QString unitFilter() { return QStringLiteral("  and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' '; }
}  // namespace

// The order of the steps matters: the grids are opened empty to get their columns, then captions
// and sums are set, then the operator's saved layout is loaded, and last the columns that options
// or rights withhold are hidden.
TBizAmtQry_F::TBizAmtQry_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BizAmtQry_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("营业额查询") : MVars->FormCaption);
    // Without a valid login date the window falls back to the computer's date.
    const QDate logDate = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    const QString seller = SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle;

    eOperator_Name = pickerEdit(this, "eOperator_Name");
    eCo_Seller = pickerEdit(this, "eCo_Seller");
    eAmtMode_ID = pickerEdit(this, "eAmtMode_ID");
    eAmtMode_Name = new QLabel(this);
    eAmtMode_Name->setFrameShape(QFrame::Panel);
    eAmtMode_Name->setFrameShadow(QFrame::Sunken);
    eAmtMode_Name->setMinimumWidth(100);
    // The span starts as the month so far: with a login date of 15 March it runs from 1 March
    // 00:00:00 to 15 March 23:59:59.
    eStartDate = DayEdit(this, QDate(logDate.year(), logDate.month(), 1));
    eStartTime = timeEdit(this, QTime(0, 0, 0));
    eEndDate = DayEdit(this, logDate);
    eEndTime = timeEdit(this, QTime(23, 59, 59));
    btnOK = new QPushButton(QStringLiteral("查询&Q"), this);
    btnSave = new QPushButton(QStringLiteral("存成EXCEL &A"), this);
    // Stays off until RunQuery has found documents, as do the grid's own export and print actions
    // further down.
    btnSave->setEnabled(false);
    btnAll = new QPushButton(QStringLiteral("显示所有销售明细&M"), this);
    btnExit = new QPushButton(QStringLiteral("返回&X"), this);
    auto* first = new QHBoxLayout;
    first->addWidget(new QLabel(QStringLiteral("操作员"), this));
    first->addWidget(eOperator_Name);
    first->addWidget(new QLabel(seller, this));
    first->addWidget(eCo_Seller);
    first->addWidget(new QLabel(QStringLiteral("付款方式"), this));
    first->addWidget(eAmtMode_ID);
    first->addWidget(eAmtMode_Name);
    first->addStretch();
    auto* second = new QHBoxLayout;
    second->addWidget(new QLabel(QStringLiteral("时间从"), this));
    second->addWidget(eStartDate);
    second->addWidget(eStartTime);
    second->addWidget(new QLabel(QStringLiteral("至"), this));
    second->addWidget(eEndDate);
    second->addWidget(eEndTime);
    second->addStretch();
    for (QPushButton* b : {btnOK, btnSave, btnAll, btnExit}) second->addWidget(b);

    auto* split = new QSplitter(Qt::Vertical, this);
    dxDBGrid1 = new TResultGrid(split);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid2 = new TResultGrid(split);
    dxDBGrid2->setObjectName(QStringLiteral("dxDBGrid2"));
    auto* column = new QVBoxLayout(this);
    column->addLayout(first);
    column->addLayout(second);
    column->addWidget(split, 1);

    // A condition that is never true returns no rows but still gives the grid its columns, which
    // the captions, sums and layout below refer to.
    dxDBGrid1->Open(QString::fromLatin1(kDocumentSql) + QStringLiteral(" and 1=0 "));
    // Fields and captions pair up by position, so a field added to one list needs its caption at
    // the same place in the other.
    dxDBGrid1->SetCaptions({"OutBase_No", "Input_Datetime", "Client_Name", "Leaguer_Card", "OShould_Amt", "OReal_Amt", "Owe_Amt",
                            "AmtMode_Name", "oBillType_Name", "Input_Man", "Co_Seller", "PerOut_Date", "OutRemark"},
                           {"销售单号", "录入时间", "客户名称", "会员卡号", "应收金额", "实收金额", "欠款", "付款方式", "单据种类", "操作员",
                            seller, "销售日期", "说明"});
    dxDBGrid1->SetSumColumns({"OShould_Amt", "OReal_Amt", "Owe_Amt"});
    dxDBGrid1->SetCountColumn(QStringLiteral("OutBase_No"));
    dxDBGrid1->SetGroupPanelVisible(true);
    const QString word = SysPara.GoodsTitle;
    dxDBGrid2->Open(QString::fromLatin1(kRowSql) + QStringLiteral(" and 1=0 "));
    // The goods columns are named with the configured word for goods, and the two lists again pair
    // up by position.
    dxDBGrid2->SetCaptions({"RowNo", "StorePos_Name", "Material_ID", "Material_Name", "In_Date", "Material_Pattern", "MaterialUnit_Name",
                            "PerOut_Num", "Retail_Price", "Sell_Amt", "Out_UnitPrice", "Out_Agio", "FitPrice", "In_Amt", "CurOut_Amt",
                            "Out_Tax", "Batch_No", "Create_Date", "Valid_Date", "Create_Addr", "IsAgentSale", "OBat_No", "Row_Remark",
                            "Protect_Month", "MaterialBigType_Name", "MidType_Name", "MaterialTinyType_Name", "ReagentType_Name",
                            "Color_Name", "Order_ID"},
                           {"行号", "仓库", word + "编号", word + "名称", "入库日期", "规格型号", "单位", "出库数量", "零售单价", "零售金额",
                            "出库单价", "折扣", "优惠额", "成本额", "销售金额", "税率%", "批号", "生产日期", "有效期至", "产地", "是否代销",
                            "出库批号", "备注", "保质期(月)", "大类", "中类", "小类", "剂型", "颜色", "序号"});
    dxDBGrid2->SetSumColumns({"PerOut_Num", "Sell_Amt", "FitPrice", "In_Amt", "CurOut_Amt"});
    dxDBGrid2->SetCountColumn(QStringLiteral("Material_ID"));
    for (const char* hidden : {"Order_ID", "Profit_Amt", "Bar_No", "outList_No"}) dxDBGrid2->SetColVisible(QLatin1String(hidden), false);
    dxDBGrid1->LoadGridLayout();
    dxDBGrid2->LoadGridLayout();
    // Has to come after the saved layouts are loaded, or a layout could show a column again that
    // the options or this operator's rights withhold.
    ApplyColumnOptions();
    for (QAction* a : {dxDBGrid1->N_EXCEL, dxDBGrid1->NPrint}) a->setEnabled(false);

    // The rows' menu: stock, the goods card and its histories, every column, the rows to Excel.
    QMenu* menu = new QMenu(dxDBGrid2);
    NRemainNum = menu->addAction(QStringLiteral("库存数量"));
    NRemainNum->setShortcut(Qt::Key_F3);
    NMaterial = menu->addAction(QStringLiteral("商品信息"));
    NHistory = menu->addMenu(QStringLiteral("历史"));
    NInOutHis = NHistory->addAction(QStringLiteral("出/入库历史"));
    NInHis = NHistory->addAction(QStringLiteral("入库历史"));
    NOutHis = NHistory->addAction(QStringLiteral("出库历史"));
    menu->addSeparator();
    QAction* allColumns = menu->addAction(QStringLiteral("显示所有列"));
    NDetailExcel = menu->addAction(QStringLiteral("存成 EXCEL 文件"));
    // The grid's own menu is switched off and the custom policy makes the grid emit a signal
    // instead, on which the menu built above pops up. The position arrives in the coordinates of
    // the viewport and is mapped from there.
    dxDBGrid2->SetMenuEnabled(false);
    dxDBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    // Adding the action to the grid as well lets F3 work without the menu being open.
    dxDBGrid2->addAction(NRemainNum);
    connect(dxDBGrid2, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& at) { menu->popup(dxDBGrid2->viewport()->mapToGlobal(at)); });
    updateDetailMenu();

    connect(NRemainNum, &QAction::triggered, this, [this] {
        if (dxDBGrid2->RecordCount() > 0) ShowRemainNum(focusedRow("Material_ID"), focusedRow("Material_Name") + focusedRow("Material_Pattern"));
    });
    connect(NMaterial, &QAction::triggered, this, [this] {
        if (dxDBGrid2->RecordCount() == 0) return;
        const QString code = focusedRow("Material_ID");
        // Codes that begin with FW are service items and open the card in mode 'F', other goods in
        // mode 'M'. The code goes into a text filter, so it is quoted.
        EditMaterial('E', QStringLiteral(" and Material_ID=") + QuotedStr(code) + ' ', code.startsWith(QLatin1String("FW")) ? 'F' : 'M');
    });
    connect(NInOutHis, &QAction::triggered, this, [this] {
        if (dxDBGrid2->RecordCount() > 0) ShowInOutHistory(focusedRow("Material_ID"), focusedRow("Material_Name"), QString());
    });
    connect(NInHis, &QAction::triggered, this, [this] {
        if (dxDBGrid2->RecordCount() > 0) ShowInHistory(focusedRow("Material_ID"), focusedRow("Material_Name"), QString());
    });
    connect(NOutHis, &QAction::triggered, this, [this] {
        if (dxDBGrid2->RecordCount() > 0) ShowOutHistory(focusedRow("Material_ID"), focusedRow("Material_Name"), QString());
    });
    connect(allColumns, &QAction::triggered, dxDBGrid2, [this] { dxDBGrid2->ShowAllColumns(); });
    connect(NDetailExcel, &QAction::triggered, this, [this] {
        const QString title = MVars->FuncCaption + QStringLiteral("(明细)");
        // An empty file name means that none was chosen, and nothing is exported.
        const QString file = AskExportFile(this, title, false);
        if (!file.isEmpty()) ExportGridToExcel(dxDBGrid2, file, title, QString(), QString(), QStringLiteral("    表格结束"));
    });

    connect(eOperator_Name, &TComboSMEdit::ButtonClick, this, [this] {
        PickOperator(eOperator_Name->text().trimmed());
        // The picker leaves its choice in the shared CodeResult; when that is empty the field
        // keeps what it held.
        if (!CodeResult.Name().isEmpty()) eOperator_Name->setText(CodeResult.Name());
    });
    connect(eCo_Seller, &TComboSMEdit::ButtonClick, this, [this] {
        // Depending on the option the seller comes from the staff or from the co-sellers, and the
        // field takes the name in the first case and the code in the second. buildWhere compares
        // this very text with Co_Seller, so the two choices must stay in step with what the
        // documents store.
        if (SysPara.SellerFromStuff.on()) PickStaff(eCo_Seller->text().trimmed(), QString());
        else PickCoSeller(eCo_Seller->text().trimmed(), unitFilter());
        const QString chosen = SysPara.SellerFromStuff.on() ? CodeResult.Name() : CodeResult.Code();
        if (!chosen.isEmpty()) eCo_Seller->setText(chosen);
        SetFunctionCaption(windowTitle());
    });
    connect(eAmtMode_ID, &TComboSMEdit::ButtonClick, this, [this] {
        PickAmtMode(eAmtMode_ID->text().trimmed(), QString());
        if (!CodeResult.Code().isEmpty()) eAmtMode_ID->setText(CodeResult.Code());
    });
    // textChanged fires for typing and for setText alike, so the name beside the code also follows
    // a choice from the picker. A blank code clears the name without asking the database.
    connect(eAmtMode_ID, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString code = text.trimmed();
        eAmtMode_Name->setText(code.isEmpty() ? QString()
                                              : SqlValue(QStringLiteral("select AmtMode_Name from cAmtMode where AmtMode_ID=?"), {code}));
    });
    connect(btnOK, &QPushButton::clicked, this, &TBizAmtQry_F::RunQuery);
    connect(btnSave, &QPushButton::clicked, this, [this] {
        const QString file = AskExportFile(this, MVars->FuncCaption + MVars->LogDateText, false);
        if (file.isEmpty()) return;
        // The period goes into the sheet as the text of the two date fields; the times are not
        // part of it.
        ExportGridToExcel(dxDBGrid1, file, MVars->FuncCaption,
                          QStringLiteral("统计日期：") + eStartDate->text() + QStringLiteral(" 至 ") + eEndDate->text(), QString(),
                          QStringLiteral("    表格结束"));
    });
    connect(btnAll, &QPushButton::clicked, this, &TBizAmtQry_F::ShowAllDetails);
    connect(btnExit, &QPushButton::clicked, this, [this] { CloseFunctionWindow(this); });
    // Moving through the documents by keys or the mouse shows each one's rows.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LoadDetail(); });
    connect(dxDBGrid1, &TResultGrid::Reopened, this, [this] {
        connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LoadDetail(); }, Qt::UniqueConnection);
    });
}

void TBizAmtQry_F::ApplyColumnOptions() {
    const QString series = SysPara.SeriesNo;
    // Pairs each optional column with the condition under which it may show. The cost amount needs
    // P1 and the sales prices and amounts need P2; the discount needs P5 besides P2, and the tax
    // column stays when either of its two options is on.
    const struct { const char* field; bool shown; } columns[] = {
        {"OBat_No", SysPara.OBatchNo.on()},
        {"Protect_Month", SysPara.OutProtectMonth.on()},
        {"IsAgentSale", SysPara.AgentSale.on()},
        {"MidType_Name", SysPara.FourDir.on()},
        {"Batch_No", SysPara.ViewBatch_No.on()},
        {"Valid_Date", SysPara.ViewValid_Date.on()},
        {"Create_Date", SysPara.ViewCreate_Date.on()},
        {"ReagentType_Name", series == QLatin1String("1") || series == QLatin1String("3") || series == QLatin1String("5")},
        {"Color_Name", !SysPara.IsHideColor.on()},
        {"Row_Remark", SysPara.ViewRow_Remark.on()},
        {"StorePos_Name", SysPara.MutiStoreOut.on()},
        {"FitPrice", SysPara.CacuFitPrice.on()},
        {"In_Amt", CurOperator.P1},
        {"Retail_Price", CurOperator.P2},
        {"CurOut_Amt", CurOperator.P2},
        {"Out_UnitPrice", CurOperator.P2},
        {"Sell_Amt", CurOperator.P2},
        {"Out_Agio", CurOperator.P2 && CurOperator.P5},
        {"Out_Tax", SysPara.ViewOutTax.on() || SysPara.OutMemoTax.on()},
    };
    // Only ever hides: a column the operator showed stays as the layout has it.
    for (const auto& c : columns)
        if (!c.shown) dxDBGrid2->SetColVisible(QLatin1String(c.field), false);
}

// The times count only when both dates are equal: 1 March 18:00 to 2 March 08:00 passes, while
// 18:00 to 08:00 on one day is refused. Equal times pass. On refusal the focus goes to the end
// field, where the entry can be corrected.
bool TBizAmtQry_F::CheckWindow() {
    if (eStartDate->date() > eEndDate->date()) {
        eEndDate->setFocus();
        ShowInfo(QStringLiteral("起始日期不能大于截至日期！"));
        return false;
    }
    if (eStartDate->date() == eEndDate->date() && eStartTime->time() > eEndTime->time()) {
        eEndTime->setFocus();
        ShowInfo(QStringLiteral("起始时间不能大于截至时间！"));
        return false;
    }
    return true;
}

// The window is on the documents' entry time, not their sales date.
TBizAmtQry_F::Where TBizAmtQry_F::buildWhere() const {
    // The text and the values grow together, because the placeholders are filled by position; a
    // condition added to one without its value in the other would shift all that follow. Both ends
    // of the span are included.
    Where w{QStringLiteral(" and ComUnit_ID=? and Input_Datetime>=? and Input_Datetime<=? "),
            {DBVarObj->CurComUnitID, QDateTime(eStartDate->date(), eStartTime->time()), QDateTime(eEndDate->date(), eEndTime->time())}};
    // A blank field adds no condition. The column names are literals from this table and go into
    // the text, while what the operator typed is only ever bound as a value; it must match the
    // whole column.
    const struct { const char* column; QString value; } filters[] = {
        {"Input_Man", eOperator_Name->text().trimmed()}, {"Co_Seller", eCo_Seller->text().trimmed()}, {"AmtMode_ID", eAmtMode_ID->text().trimmed()}};
    for (const auto& f : filters)
        if (!f.value.isEmpty()) {
            w.sql += QStringLiteral(" and %1=? ").arg(QLatin1String(f.column));
            w.values << f.value;
        }
    return w;
}

bool TBizAmtQry_F::RunQuery() {
    // The button doubles as the sign that a query is running, so a second call made before the
    // first has finished returns false at once.
    if (!btnOK->isEnabled()) return false;
    btnOK->setEnabled(false);
    bool ok = false;
    if (CheckWindow()) {
        UserPrompts().StepProgress(10);
        const Where w = buildWhere();
        UserPrompts().StepProgress(20);
        ok = dxDBGrid1->Open(QString::fromLatin1(kDocumentSql) + w.sql, w.values);
        // A failed open counts as no rows, so the exports go off after an error as well as after
        // an empty result.
        const bool rows = ok && dxDBGrid1->RecordCount() > 0;
        btnSave->setEnabled(rows);
        for (QAction* a : {dxDBGrid1->N_EXCEL, dxDBGrid1->NPrint}) a->setEnabled(rows);
        // Called directly, so the lower grid follows the new result even when it is empty and no
        // current row is there; the rows of the earlier query would otherwise stay.
        if (ok) LoadDetail();
    }
    // Reached when the span was refused too, so the button comes back on that path as well. The
    // result is true for a query that ran but found nothing.
    UserPrompts().HideProgress();
    btnOK->setEnabled(true);
    return ok;
}

// Reads the lower grid only. Trimming lets a code padded with blanks still match in the filters
// and the FW test.
QString TBizAmtQry_F::focusedRow(const char* field) const { return dxDBGrid2->FocusedText(QLatin1String(field)).trimmed(); }

void TBizAmtQry_F::LoadDetail() {
    // With no document to show, the lower grid is opened on a select without rows, which clears
    // the old ones but keeps the columns.
    if (!dxDBGrid1->IsOpen() || dxDBGrid1->RecordCount() == 0) {
        dxDBGrid2->Open(QString::fromLatin1(kRowSql) + QStringLiteral(" and 1=0 "));
        updateDetailMenu();
        return;
    }
    // The unit is part of the condition, so a document number that also occurs in another unit
    // does not bring in that unit's rows.
    dxDBGrid2->Open(QString::fromLatin1(kRowSql) + QStringLiteral(" and OutBase_No=? and ComUnit_ID=? "),
                    {dxDBGrid1->FocusedText(QStringLiteral("OutBase_No")).trimmed(), DBVarObj->CurComUnitID});
    updateDetailMenu();
}

// Takes the conditions from the fields as they now stand, not from the last query, and leaves the
// upper grid alone. The next LoadDetail replaces these rows with those of one document.
void TBizAmtQry_F::ShowAllDetails() {
    const Where w = buildWhere();
    dxDBGrid2->Open(QString::fromLatin1(kRowSql) + w.sql, w.values);
    updateDetailMenu();
}

void TBizAmtQry_F::updateDetailMenu() {
    // IsOpen comes first, so a lower grid that failed to open counts as empty and its row count is
    // not asked for. The action that shows all columns is left out of the list, since it needs no
    // row.
    const bool rows = dxDBGrid2->IsOpen() && dxDBGrid2->RecordCount() > 0;
    for (QAction* a : {NRemainNum, NMaterial, NInOutHis, NInHis, NOutHis, NDetailExcel}) a->setEnabled(rows);
}

// The layouts stored here are the ones the constructor loads when the window is next made, so
// changes to the columns last beyond this window.
void TBizAmtQry_F::closeEvent(QCloseEvent* event) {
    dxDBGrid1->SaveGridLayout();
    dxDBGrid2->SaveGridLayout();
    ClearFunctionCaption();
    QWidget::closeEvent(event);
}

namespace {
// Registers the window under its class name while the program's static objects are set up; the
// constant itself is not read. The widget is made without a parent, so whoever asks for it has to
// take charge of it.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TBizAmtQry_F"), [](const WindowRole&) -> QWidget* { return new TBizAmtQry_F; });
    return true;
}();
}  // namespace
