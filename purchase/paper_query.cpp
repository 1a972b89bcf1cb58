// The purchase papers' master-detail query: the papers of the unit by their first row, the
// rows of the focused paper below, and what the paper's state allows.
#include "purchase/paper_query.h"

#include "common/form_preparation.h"
#include "common/grid_document_window.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "config/config_services.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "goods/goods_services.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {
// RowNo=1 picks the first row of a paper to stand for the whole, since the view has one line per
// goods row. It also supplies the WHERE that later " and " conditions are appended to. For orders
// the columns begin Indent_State, InDent_No, Self_No, InDent_Date.
QString masterSql(const PaperQueryKind& k) {
    // Papers that refer to an order get that order's number as an extra column; for orders
    // themselves it would repeat numberField.
    QString order = k.orderLabel.isEmpty() ? QString() : QStringLiteral("InDent_No,");
    return QStringLiteral(" select distinct ") + k.stateField + ',' + k.numberField + QStringLiteral(",Self_No,") + k.dateField +
           ',' + order +
           QStringLiteral("Deliver_Date,Deliver_Addr, SupplierCom_Name,Should_Amt,Tax_Rate,ShouldTax_Amt,Handle_Man"
                          " ,Input_Man,Input_Date,Remark,SupplierCom_ID from ") +
           k.view + QStringLiteral(" where RowNo=1");
}

// Must follow masterSql column by column, including the same orderLabel test; a column added to
// one has to be added to the other.
QList<QueryField> masterFields(const PaperQueryKind& k) {
    using K = QueryFieldKind;
    QList<QueryField> f{{k.stateField, k.stateLabel, K::Text},
                        {k.numberField, k.numberLabel, K::Text},
                        {QStringLiteral("Self_No"), QStringLiteral("自设单号"), K::Text},
                        {k.dateField, QStringLiteral("开单日期"), K::Date}};
    if (!k.orderLabel.isEmpty()) f.append({QStringLiteral("InDent_No"), k.orderLabel, K::Text});
    f += QList<QueryField>{{QStringLiteral("Deliver_Date"), QStringLiteral("交货日期"), K::Date},
                           {QStringLiteral("Deliver_Addr"), QStringLiteral("交货地点"), K::Text},
                           {QStringLiteral("SupplierCom_Name"), QStringLiteral("供应商"), K::Code},
                           {QStringLiteral("Should_Amt"), QStringLiteral("金额合计"), K::Number},
                           {QStringLiteral("Tax_Rate"), QStringLiteral("税率"), K::Number},
                           {QStringLiteral("ShouldTax_Amt"), QStringLiteral("含税金额合计"), K::Number},
                           {QStringLiteral("Handle_Man"), QStringLiteral("经手人"), K::Text},
                           {QStringLiteral("Input_Man"), QStringLiteral("录入人"), K::Text},
                           {QStringLiteral("Input_Date"), QStringLiteral("录入日期"), K::Date},
                           {QStringLiteral("Remark"), QStringLiteral("说明"), K::Text},
                           {QStringLiteral("SupplierCom_ID"), QStringLiteral("供应商编号"), K::Text, false}};
    return f;
}

// Stops after "from " so that LoadDetail can add the view and its condition. The caption list in
// the constructor names these same columns. StorePos_ID is not among them, so the goods menu of
// the lower grid works without a store.
const QString kDetailColumns = QStringLiteral(
    " select RowNo,Material_ID,Material_Name,MaterialUnit_Name,StorePos_Name,In_Num,InI_Num,Odd_Num,Unit_Price,In_Amt,"
    "Tax_Rate,UnitPrice_Tax,InTax_Amt,MaterialBigType_Name,MidType_Name,MaterialTinyType_Name,Material_Pattern,Color_Name,"
    "Create_Addr,IsAgentSale,Row_Remark,Bar_No from ");

void addButton(QWidget* panel, QPushButton* b) {
    // When the panel's layout is no box layout the button is still the panel's child, but nothing
    // places it.
    if (auto* box = qobject_cast<QBoxLayout*>(panel->layout())) box->addWidget(b);
}

// Takes the first row when none is current and gives an empty text when that row does not exist,
// so it can also be asked on an empty grid.
QString textAt(const TResultGrid* grid, const QString& field) {
    const TResultModel* m = grid->Model();
    const QModelIndex at = grid->currentIndex();
    const int row = at.isValid() ? at.row() : 0;
    if (row >= m->rowCount()) return QString();
    return m->RawText(row, m->FieldIndex(field)).trimmed();
}
}  // namespace

// Item and separator both go in front of the same action, which leaves the separator between them
// and the entries that follow.
QAction* AddShowAllColumns(QObject* owner, TResultGrid* grid, QAction* before) {
    auto* action = new QAction(QStringLiteral("显示所有列"), owner);
    grid->Menu()->insertAction(before, action);
    grid->Menu()->insertSeparator(before);
    QObject::connect(action, &QAction::triggered, grid, &TResultGrid::ShowAllColumns);
    return action;
}

// Nothing about a row is stored when the menu is built. Each action calls the field reader when it
// is triggered, so it works on the row focused at that moment, and the reader decides what counts
// as no row by answering with an empty text.
GoodsRowMenu AddGoodsRowMenu(QObject* owner, QMenu* menu, QAction* before, std::function<QString(const QString&)> field,
                             bool byStore, GoodsHistory orderHistory) {
    // Callers that give no history function of their own get the purchase order history.
    if (!orderHistory) orderHistory = ShowInDentHistory;
    GoodsRowMenu g;
    g.NRemainNum = new QAction(QStringLiteral("库存数量"), owner);
    g.NRemainNum->setShortcut(Qt::Key_F3);
    g.NMaterial = new QAction(SysPara.GoodsTitle + QStringLiteral("字典"), owner);
    menu->insertActions(before, {g.NRemainNum, g.NMaterial});
    auto* his = new QMenu(QStringLiteral("历史"), menu);
    menu->insertMenu(before, his);
    g.NInDentHis = his->addAction(QStringLiteral("采购历史"));
    g.NInOutHis = his->addAction(QStringLiteral("出/入库历史"));
    g.NInHis = his->addAction(QStringLiteral("入库历史"));
    g.NOutHis = his->addAction(QStringLiteral("出库历史"));
    // These small readers hold copies of what they need, because the menu actions call them long
    // after this function has returned.
    const auto code = [field] { return field(QStringLiteral("Material_ID")); };
    const auto name = [field] { return field(QStringLiteral("Material_Name")); };
    // An empty store is passed on when the caller does not want the histories tied to the row's
    // store.
    const auto store = [field, byStore] { return byStore ? field(QStringLiteral("StorePos_ID")) : QString(); };
    // Wraps each action in one common guard: with an empty goods code the act is skipped. The
    // action is also the connection's context, so the connection ends with it.
    const auto when = [code](QAction* a, std::function<void()> act) {
        QObject::connect(a, &QAction::triggered, a, [code, act] {
            if (!code().isEmpty()) act();
        });
    };
    // Name and pattern are joined without a space: name "A" and pattern "10mg" are passed as
    // "A10mg".
    when(g.NRemainNum, [=] { ShowRemainNum(code(), name() + field(QStringLiteral("Material_Pattern"))); });
    // The goods window receives its record as an SQL condition, so the code is quoted. A code
    // starting with FW opens with kind 'F', any other with 'M'.
    when(g.NMaterial, [=] {
        EditMaterial('E', QStringLiteral(" and Material_ID=") + QuotedStr(code()) + ' ',
                     code().startsWith(QLatin1String("FW")) ? 'F' : 'M');
    });
    when(g.NInDentHis, [=] { orderHistory(code(), name()); });
    when(g.NInOutHis, [=] { ShowInOutHistory(code(), name(), store()); });
    when(g.NInHis, [=] { ShowInHistory(code(), name(), store()); });
    when(g.NOutHis, [=] { ShowOutHistory(code(), name(), store()); });
    return g;
}

// The caller's function receives '0' for browsing and 'E' for editing. A double click sends 'E'
// whether or not the modify item is enabled, so that function must check for itself if editing is
// allowed.
PaperRowMenu AddPaperRowMenu(QObject* owner, TResultGrid* grid, std::function<void(char mode)> reopen) {
    QMenu* menu = grid->Menu();
    // Taken before anything is inserted, so the new items land on top. In an empty menu it is null
    // and Qt appends them.
    QAction* first = menu->actions().value(0);
    PaperRowMenu m{new QAction(QStringLiteral("浏览订单数据"), owner), new QAction(QStringLiteral("修改订单数据"), owner)};
    menu->insertActions(first, {m.NinView, m.NInModify});
    menu->insertSeparator(first);
    m.NinView->setShortcut(Qt::Key_F5);
    m.NInModify->setShortcut(Qt::Key_F2);
    for (QAction* a : {m.NinView, m.NInModify}) {
        // With this context the keys work while the grid itself has the focus, and for that the
        // action has to belong to the grid as well as to the menu. F2 and F5 stay free elsewhere
        // in the window.
        a->setShortcutContext(Qt::WidgetShortcut);
        grid->addAction(a);
    }
    QObject::connect(m.NinView, &QAction::triggered, owner, [reopen] { reopen('0'); });
    QObject::connect(m.NInModify, &QAction::triggered, owner, [reopen] { reopen('E'); });
    QObject::connect(grid, &QAbstractItemView::doubleClicked, owner, [reopen] { reopen('E'); });
    return m;
}

// Settings that paper queries share: rows limited to the unit, own entries judged by Input_Man,
// and a second grid for the rows of the focused paper.
QueryWindowSpec PaperQuerySpec(const QString& designSql, const QList<QueryField>& fields, const QString& keyField,
                               const QString& countField, const QString& dateField, const QString& dateCaption) {
    return QueryWindowSpec{.designSql = designSql,
                           .fields = fields,
                           .keyField = keyField,
                           .countField = countField,
                           .dateField = dateField,
                           .dateCaption = dateCaption,
                           .endDayWhole = false,
                           .unitCondition = true,
                           .ownEntriesField = QStringLiteral("Input_Man"),
                           .detailGrid = true};
}

void SetPaperQueryTips(TResultGrid* master, TResultGrid* detail) {
    master->setToolTip(QStringLiteral("点击右键可弹出菜单 双击可修改选中的记录"));
    detail->setToolTip(QStringLiteral("点击右键可弹出菜单"));
}

// The spec is built from the parameter and not from kind_, because the base class is initialised
// before the members. The window then runs on one loop: a focus change or a re-read of the upper
// grid calls LoadDetail, which fills the lower grid and sets the buttons by the paper's state.
TPaperQry::TPaperQry(const PaperQueryKind& kind, QWidget* parent)
    : TQueryWindow(PaperQuerySpec(masterSql(kind), masterFields(kind), kind.numberField, QStringLiteral("Deliver_Addr"), kind.dateField,
                                  QStringLiteral("开单日期 从")),
                   parent),
      kind_(kind) {
    setObjectName(kind.regName);
    SetPaperQueryTips(dxDBGrid1, dxDBGrid2);
    eSql->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    const QString g = SysPara.GoodsTitle;
    // Fields and captions are paired by position, so both lists must keep the same length and
    // order. The quantity caption comes from the kind.
    dxDBGrid2->SetCaptions(
        {"RowNo", "Material_ID", "Material_Name", "MaterialUnit_Name", "StorePos_Name", "In_Num", "InI_Num", "Odd_Num",
         "Unit_Price", "In_Amt", "Tax_Rate", "UnitPrice_Tax", "InTax_Amt", "MaterialBigType_Name", "MidType_Name",
         "MaterialTinyType_Name", "Material_Pattern", "Color_Name", "Create_Addr", "IsAgentSale", "Row_Remark", "Bar_No"},
        {"行号", g + "号", g + "名称", "单位", "仓库", kind.numLabel, "已入库数量", "剩余数量", "单价", "采购金额", "税率",
         "含税单价", "含税采购金额", "大类", "中类", "小类", "规格型号", "颜色", SysPara.CreateAddrTitle, "是否代销", "备注",
         "条码号"});
    dxDBGrid2->SetCountColumn(QStringLiteral("Material_Name"));
    dxDBGrid2->SetSumColumns({"In_Num", "InI_Num", "Odd_Num", "In_Amt", "InTax_Amt"});
    dxDBGrid1->SetSumColumns({"Should_Amt"});

    const auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, pButtons);
        b->setObjectName(QLatin1String(name));
        addButton(pButtons, b);
        return b;
    };
    BtnInmemo = button(QStringLiteral("修改&E"), "BtnInmemo");
    btnDel = button(QStringLiteral("删除&D"), "btnDel");
    btnNew = button(QStringLiteral("新建&A"), "btnNew");
    btnBringBack = button(kind.bringBackCaption, "btnBringBack");
    btnStockIn = button(QStringLiteral("直接入库&I"), "btnStockIn");
    // New and bring-back belong to the picker and stay hidden until UseAsPicker shows them.
    btnNew->hide();
    btnBringBack->hide();

    const PaperRowMenu rowMenu = AddPaperRowMenu(this, dxDBGrid1, [this](char mode) { Modify(mode); });
    NinView = rowMenu.NinView;
    NInModify = rowMenu.NInModify;
    QMenu* lower = dxDBGrid2->Menu();
    // Fetched before the goods items are added. As 显示所有列 later goes in front of this same action,
    // it ends up below the goods items and above the grid's own entries.
    QAction* lowerFirst = lower->actions().value(0);
    // Answers with an empty text while the lower grid has no rows, which keeps the goods actions
    // from acting.
    Goods = AddGoodsRowMenu(this, lower, lowerFirst, [this](const QString& f) { return dxDBGrid2->RecordCount() ? focusedDetail(f) : QString(); },
                            false);
    NShowAllCols = AddShowAllColumns(this, dxDBGrid2, lowerFirst);

    connect(BtnInmemo, &QPushButton::clicked, this, [this] { Modify('E'); });
    connect(btnDel, &QPushButton::clicked, this, &TPaperQry::DeletePaper);
    connect(btnStockIn, &QPushButton::clicked, this, &TPaperQry::StockIn);
    connect(btnBringBack, &QPushButton::clicked, this, &TPaperQry::BringBack);
    connect(btnNew, &QPushButton::clicked, this, [this] {
        if (!DBVarObj->CheckPower(kind_.newRight)) return;
        NewPaper();
        // Emitting the signal runs the handlers connected to the button, even if the button is
        // disabled at that moment.
        emit bAppend->clicked();
        SetFunctionCaption(windowTitle());
    });
    // A double click on a goods row leads to its purchase history, while one on the upper grid
    // edits the paper.
    connect(dxDBGrid2, &QAbstractItemView::doubleClicked, Goods.NInDentHis, &QAction::trigger);
    // The rows follow the focused paper, also after the grid menu reopened or filtered the list.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LoadDetail(); });
    connect(dxDBGrid1, &TResultGrid::Reopened, this, [this] { LoadDetail(); });
    // Narrows F3 from the whole window to the lower grid, whose rows it reads; the action is added
    // to that grid so the key is heard there.
    Goods.NRemainNum->setShortcutContext(Qt::WidgetShortcut);
    dxDBGrid2->addAction(Goods.NRemainNum);
    // This order counts: UpdateActions enables the buttons for any rows, and LoadDetail then takes
    // back what the focused paper's state forbids.
    UpdateActions();
    LoadDetail();
}

// Besides showing the buttons this makes bringing back possible at all, since BringBack returns at
// once while its button is not visible.
void TPaperQry::UseAsPicker(const QString& caption) {
    setWindowTitle(caption);
    btnNew->show();
    btnBringBack->show();
}

bool TPaperQry::hasRows() const { return dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0; }
QString TPaperQry::focused(const QString& field) const { return textAt(dxDBGrid1, field); }
QString TPaperQry::focusedDetail(const QString& field) const { return textAt(dxDBGrid2, field); }
QString TPaperQry::FocusedNumber() const { return hasRows() ? focused(kind_.numberField) : QString(); }

// Sets the coarse state, rows or no rows, and moves the focus to the last paper of the list. If
// that changes the current row, LoadDetail runs from here through the grid's signal.
void TPaperQry::UpdateActions() {
    const bool rows = hasRows();
    BtnInmemo->setEnabled(rows);
    for (QAction* a : {NInModify, NinView, Goods.NRemainNum, Goods.NMaterial, Goods.NOutHis}) a->setEnabled(rows);
    for (QPushButton* b : {btnBringBack, btnStockIn, btnDel}) b->setEnabled(rows);
    if (rows) {
        const TResultModel* m = dxDBGrid1->Model();
        // The index uses the first column that is visible, or column 0 when there is none.
        dxDBGrid1->setCurrentIndex(m->index(m->rowCount() - 1, dxDBGrid1->VisibleColumnsInOrder().value(0, 0)));
    }
}

void TPaperQry::LoadDetail() {
    // An empty upper grid still opens a lower query that finds nothing, so the rows of the
    // previous paper vanish while the columns remain. The paper buttons are left as UpdateActions
    // set them.
    if (!hasRows()) {
        dxDBGrid2->Open(kDetailColumns + kind_.view + QStringLiteral(" where 1=0"));
        ApplyColumnOptions();
        for (QAction* a : Goods.All()) a->setEnabled(false);
        return;
    }
    // The number is looked up within the current unit, so an equal number in another unit adds no
    // rows. Both values are bound, in the order of the two question marks.
    dxDBGrid2->Open(kDetailColumns + kind_.view + QStringLiteral(" where 1=1 and ") + kind_.numberField +
                        QStringLiteral("=? and ComUnit_ID=? order by RowNo"),
                    {focused(kind_.numberField), DBVarObj->CurComUnitID});
    ApplyColumnOptions();
    const bool rows = dxDBGrid2->RecordCount() > 0;
    for (QAction* a : Goods.All()) a->setEnabled(rows);
    // The state is read from the upper row and judged by the derived class. Modifying additionally
    // requires that the paper has rows; the other three follow the state alone.
    const Allowed allowed = AllowedByState(focused(kind_.stateField));
    BtnInmemo->setEnabled(rows && allowed.modify);
    NInModify->setEnabled(BtnInmemo->isEnabled());
    btnDel->setEnabled(allowed.remove);
    btnBringBack->setEnabled(allowed.bringBack);
    btnStockIn->setEnabled(allowed.stockIn);
}

// A price column needs the right P1, and a tax price needs the tax setting too. With P1 on and tax
// hidden, Should_Amt is shown but Tax_Rate and ShouldTax_Amt are not.
void TPaperQry::ApplyColumnOptions() {
    const bool inTax = !SysPara.HideInTax.on(), prices = CurOperator.P1;
    const struct {
        const char* field;
        bool shown;
    } columns[] = {{"Bar_No", SysPara.ScanBar.on()},
                   {"Tax_Rate", inTax},
                   {"IsAgentSale", SysPara.AgentSale.on()},
                   {"MidType_Name", SysPara.FourDir.on()},
                   {"Color_Name", !SysPara.IsHideColor.on()},
                   {"Row_Remark", SysPara.ViewRow_Remark.on()},
                   {"Create_Addr", SysPara.ViewCreate_Addr.on()},
                   {"Unit_Price", prices},
                   {"In_Amt", prices},
                   {"UnitPrice_Tax", inTax && prices},
                   {"InTax_Amt", inTax && prices}};
    for (const auto& c : columns) dxDBGrid2->SetColVisible(QLatin1String(c.field), c.shown);
    dxDBGrid1->SetColVisible(QStringLiteral("Should_Amt"), prices);
    dxDBGrid1->SetColVisible(QStringLiteral("ShouldTax_Amt"), prices && inTax);
    dxDBGrid1->SetColVisible(QStringLiteral("Tax_Rate"), inTax);
    dxDBGrid1->SetColVisible(QStringLiteral("SupplierCom_ID"), false);
}

// Reads the same query with the same values again, so the operator's filter survives, and returns
// to the paper by its number because its row may have moved. If it no longer meets the conditions,
// the focus stays where the re-read left it.
void TPaperQry::requeryAt(const QString& number) {
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    const TResultModel* m = dxDBGrid1->Model();
    const int col = m->FieldIndex(kind_.numberField);
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->RawText(r, col).trimmed() == number) {
            dxDBGrid1->setCurrentIndex(m->index(r, dxDBGrid1->VisibleColumnsInOrder().value(0, col)));
            break;
        }
    // Called explicitly because the paper may sit on the same row as before; then no row change is
    // signalled, yet its content and state may be new.
    LoadDetail();
}

// Serves the button, both menu items, the keys and the double click. Editing therefore tests the
// button, which carries the verdict of LoadDetail, before it asks for the right; browsing needs
// just a row.
void TPaperQry::Modify(char mode) {
    if (!hasRows()) return;
    if (mode == 'E' && (!BtnInmemo->isVisible() || !BtnInmemo->isEnabled() || !DBVarObj->CheckPower(kind_.editRight))) return;
    const QString number = focused(kind_.numberField);
    // Cleared before the paper opens so that the test below sees a change made in that window and
    // not an older one.
    DBVarObj->DataChanged = false;
    Reopen(mode, number);
    SetFunctionCaption(windowTitle());
    if (DBVarObj->DataChanged) requeryAt(number);
}

// Deletion asks for the same right as editing and for the operator's own data, and then leaves the
// question and the work to DeleteNumber.
void TPaperQry::DeletePaper() {
    if (!btnDel->isVisible() || !btnDel->isEnabled() || !hasRows()) return;
    if (!DBVarObj->CheckPower(kind_.editRight) || !DBVarObj->CheckOwnData(focused(QStringLiteral("Input_Man")))) return;
    if (!DeleteNumber(focused(kind_.numberField))) return;
    // The deleted number cannot be found again, so requeryAt is not used: the list is read anew,
    // UpdateActions moves to the last paper and LoadDetail sets the buttons by its state.
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    UpdateActions();
    LoadDetail();
}

void TPaperQry::StockIn() {
    // The reopener checks the right and the operator's own data on the paper itself.
    if (!btnStockIn->isVisible() || !btnStockIn->isEnabled() || !hasRows()) return;
    const QString number = focused(kind_.numberField);
    DBVarObj->DataChanged = false;
    // Mode '1' tells the derived class to take the paper into stock instead of opening it.
    Reopen('1', number);
    SetFunctionCaption(windowTitle());
    if (DBVarObj->DataChanged) requeryAt(number);
}

// Checks that the entry may be used by this operator but asks for no separate right. An empty
// question means that the derived class declines, and the window stays open.
void TPaperQry::BringBack() {
    if (!btnBringBack->isVisible() || !btnBringBack->isEnabled() || !hasRows()) return;
    if (!DBVarObj->CheckOwnData(focused(QStringLiteral("Input_Man")))) return;
    const QString number = focused(kind_.numberField);
    const QString question = BringBackQuestion(number);
    if (question.isEmpty() || AskYesNo(question) != IDYES) return;
    // Called before the window closes, so the receiver has the number when the modal call returns.
    // Without a receiver the window just closes.
    if (OnBringBack) OnBringBack(number);
    CloseWindow();
}

// Runs the query modally and returns the number taken. It starts empty and is filled by the
// callback alone, so closing the window any other way returns an empty text.
QString RunPaperPicker(TPaperQry* query, const QString& caption) {
    QString number;
    query->UseAsPicker(caption);
    // Captures the local variable by reference, which holds because the callback is meant to run
    // while ShowModalWindow has not yet returned.
    query->OnBringBack = [&number](const QString& no) { number = no; };
    query->dxDBGrid1->LoadGridLayout();
    query->dxDBGrid2->LoadGridLayout();
    PrepareForm(query);
    // Applied after the saved layouts are loaded, so that the operator's rights and the settings
    // decide last which columns appear.
    query->ApplyColumnOptions();
    ShowModalWindow(query);
    return number;
}

void ShowNewPaperWindow(TGridDocWindow* window, const QString& caption) {
    window->setWindowTitle(caption);
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    // The height depends on the screen's width: a desk 1024 wide gives 1014 by 604, one 1920 wide
    // gives 1910 by 490.
    window->resize(desk.width() - 10, desk.width() == 1024 ? 604 : 490);
    // Starts a new paper through the add button's own handlers before the window is shown, so it
    // opens ready for entry.
    emit window->btnAdd->clicked();
    ShowModalWindow(window);
}
