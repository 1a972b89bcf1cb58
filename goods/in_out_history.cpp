// The two-grid stock-in and stock-out history of a goods item.
#include "goods/in_out_history.h"

#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/result_grid.h"
#include "goods/stock_colors.h"
#include "core/sys_para.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/operator.h"
#include "core/command_registry.h"
#include "goods/goods_services.h"
#include "config/config_services.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Hands the label and the grid back through the reference parameters, so the constructor fills its
// members in the same call that builds the half window. The grid has stretch 1 and takes all spare
// height, while the label keeps its own.
QWidget* titled(QWidget* parent, const QString& title, QLabel*& label, TResultGrid*& grid, const char* name) {
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(title, w);
    label->setAlignment(Qt::AlignCenter);
    grid = new TResultGrid(w);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    l->addWidget(label);
    l->addWidget(grid, 1);
    return w;
}
}  // namespace

namespace {
// The columns of both lists in the order they show, each with its title; the codes the
// menu reads follow, hidden.
const QStringList kInFields = QStringList{"In_Date", "In_Num", "Remain_Num", "Out_Num", "Out_Date", "Unit_Price", "In_Amt", "Remain_Amt", "Material_Pattern",
         "Batch_No", "Create_Date", "Valid_Date", "Create_Addr", "MaterialUnit_Name", "List_No", "InWare_No",
         "iBillType_Name", "StorePos_Name", "SupplierCom_Name", "AmtMode_Name", "In_Name", "Input_Man", "Input_Date",
         "Input_Time", "Row_Remark"};
// Titles match kInFields by position: the tenth field, Batch_No, gets the tenth title, 批号. A
// column added, removed or moved in one list needs the same change in the other, or the titles
// after it shift.
const QStringList kInTitles = QStringList{"入库日期", "入库数量", "库存数量", "累计出库数量", "最新出库日期", "单价", "入库金额", "库存金额", "规格型号", "批号",
         "生产日期", "有效期至", "产地", "单位", "序号", "入库单号", "单据种类", "仓库", "供应商", "付款方式", "经手人", "录入人",
         "录入日期", "时间", "备注"};
const QStringList kOutFields = QStringList{"PerOut_Date", "PerOut_Num", "Out_UnitPrice", "CurOut_Amt", "Retail_Price", "Sell_Amt", "Out_Agio",
         "ClientType_Name", "Client_ID2", "Client_Name", "Leaguer_Card", "Client_Property", "OutBase_No", "oBillType_Name",
         "StorePos_Name", "Material_Pattern", "Create_Addr", "MaterialUnit_Name", "Batch_No", "Create_Date", "Valid_Date",
         "SupplierCom_Name", "Co_Seller", "AmtMode_Name", "Out_Name", "Row_Remark", "Input_Man", "Input_Date",
         "Input_Time", "outList_No", "OutInWare_No"};
// A function rather than a constant, so SysPara.SellerTitle is read when the lists open. A
// constant here would take it during static initialization, before main and in no fixed order
// against other source files. Position counts here too: the seller title is the 23rd entry, as
// Co_Seller is in kOutFields.
QStringList outTitles() {
    return QStringList{"出库日期", "出库数量", "出库单价", "销售金额", "零售单价", "零售金额", "折扣", "客户类别", "客户编号", "客户", "会员卡号",
         "客户属性", "出库单号", "单据种类", "仓库", "规格型号", "产地", "单位", "批号", "生产日期", "有效期至", "供应商",
         SysPara.SellerTitle, "付款方式", "经手人", "备注", "录入人", "录入日期", "时间", "入库序号", "入库单号"};
}
// The trailing "where 1=1" lets the caller append conditions that all begin with " and ", whether
// there are none or several.
QString selectOf(const QStringList& fields, const QStringList& hidden, const char* view) {
    return QStringLiteral("select ") + (fields + hidden).join(',') + QStringLiteral(" from ") + QLatin1String(view) +
           QStringLiteral(" where 1=1 ");
}
}  // namespace

TPopInOutHis_F::TPopInOutHis_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PopInOutHis_F"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(titled(split, QStringLiteral("入库历史"), pIn, dxDBGrid1, "dxDBGrid1"));
    split->addWidget(titled(split, QStringLiteral("出库历史"), pOut, dxDBGrid2, "dxDBGrid2"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(split);
    const QScreen* s = QGuiApplication::primaryScreen();
    const int w = s ? s->availableGeometry().width() : 1024;
    // The out list gets 60 pixels more than the in list: a screen 1024 wide gives 482 and 542. The
    // same 1024 stands in when there is no primary screen.
    split->setSizes({w / 2 - 30, w / 2 + 30});
    // A goods item sold for years has tens of thousands of out rows: the lists show their first
    // rows at once and read on as they scroll, and carry no footer that would total them all.
    for (TResultGrid* g : {dxDBGrid1, dxDBGrid2}) {
        g->SetFetchBatch(200);
        g->SetFooterVisible(false);
    }
    const TResultModel* in = dxDBGrid1->Model();
    dxDBGrid1->Model()->SetForeground([in](int row, int column) { return StockInCellColor(in, row, column); });
    addItems(dxDBGrid1);
    addItems(dxDBGrid2);
}

// Puts the two items and a separator ahead of the grid's own menu entries. value(0) yields null
// for an empty menu, and Qt then appends the actions instead. Both grids get their own pair of
// actions, each bound to its grid by the captured pointer.
void TPopInOutHis_F::addItems(TResultGrid* grid) {
    QMenu* menu = grid->Menu();
    QAction* before = menu->actions().value(0);
    auto* remain = new QAction(QStringLiteral("库存数量"), menu);
    remain->setObjectName(QStringLiteral("NRemainNum"));
    remain->setShortcut(Qt::Key_F3);
    remain->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* goods = new QAction(QStringLiteral("商品信息"), menu);
    goods->setObjectName(QStringLiteral("NMaterial"));
    menu->insertActions(before, {remain, goods});
    menu->insertSeparator(before);
    // A shortcut with this context works only through a widget that holds the action, so the grid
    // needs it as well as the menu. Because each grid has its own F3, the key acts on the list
    // with the focus and the two do not clash.
    grid->addAction(remain);
    connect(remain, &QAction::triggered, this, [this, grid] { ShowRemainNum(grid); });
    connect(goods, &QAction::triggered, this, [this, grid] { EditGoods(grid); });
    connect(menu, &QMenu::aboutToShow, this, [grid, remain] { remain->setEnabled(grid->RecordCount() > 0); });
    // The history offers its columns and the export; records stay as they were asked for.
    for (QAction* a : {grid->NFixAnCol, grid->NViewFixCol, grid->NSearchBySelected, grid->NHideAnRec, grid->NViewAllRec,
                       grid->NNotSelSearch, grid->NPrint})
        if (a) a->setVisible(false);
}

namespace {
// Without a current cell the first row counts as focused. An empty list gives an empty string,
// which the callers take as nothing to act on.
QString focusedValue(TResultGrid* grid, const char* field) {
    const QModelIndex at = grid->currentIndex();
    const TResultModel* m = grid->Model();
    const int row = at.isValid() ? at.row() : 0;
    if (row >= m->rowCount()) return QString();
    return m->RawText(row, m->FieldIndex(QLatin1String(field))).trimmed();
}
}  // namespace

void TPopInOutHis_F::ShowRemainNum(TResultGrid* grid) {
    // F3 comes here without the menu being opened, so the row count is tested again. The call
    // below needs its leading "::", since the member of the same name hides the free function.
    if (grid->RecordCount() == 0) return;
    ::ShowRemainNum(focusedValue(grid, "Material_ID"),
                            focusedValue(grid, "Material_Name") + focusedValue(grid, "Material_Pattern"));
}

// A code starting with "FW" is edited as kind 'F', any other as 'M'. The code is put into the
// condition as text, hence QuotedStr.
void TPopInOutHis_F::EditGoods(TResultGrid* grid) {
    const QString goods = focusedValue(grid, "Material_ID");
    if (goods.isEmpty()) return;
    // The flag is shared through DBVarObj. Cleared first, it can be true after the call only
    // because of this edit, and the lists are read again just in that case.
    DBVarObj->DataChanged = false;
    EditMaterial('E', QStringLiteral(" and Material_ID=") + QuotedStr(goods) + ' ',
                           goods.startsWith(QLatin1String("FW")) ? 'F' : 'M');
    if (DBVarObj->DataChanged) Reopen();
}

// Accepting, rejecting and closing a visible dialog all pass through done, so the layouts are
// saved however the window is left, while both grids still exist.
void TPopInOutHis_F::done(int result) {
    dxDBGrid1->SaveGridLayout();
    dxDBGrid2->SaveGridLayout();
    QDialog::done(result);
}

void TPopInOutHis_F::Reopen() {
    for (TResultGrid* g : {dxDBGrid1, dxDBGrid2}) g->Open(g->CurrentSql(), g->CurrentValues());
}

bool TPopInOutHis_F::Open(const QString& inSql, const QVariantList& inValues, const QString& outSql,
                          const QVariantList& outValues) {
    dxDBGrid1->SetCaptions(kInFields, kInTitles);
    dxDBGrid2->SetCaptions(kOutFields, outTitles());
    // The out list is not queried once the in list has failed; the caller then leaves without
    // showing the window.
    return dxDBGrid1->Open(inSql, inValues) && dxDBGrid2->Open(outSql, outValues);
}

// Only hides, never shows: a column whose rule is true stays as the saved layout left it. It
// therefore has to run after LoadGridLayout, or a stored layout could bring back a column the
// operator may not see.
void TPopInOutHis_F::ApplyColumnOptions() {
    const struct {
        TResultGrid* grid;
        const char* field;
        bool shown;
    } rules[] = {
        {dxDBGrid1, "AmtMode_Name", !SysPara.HideAmtMode.on()},
        {dxDBGrid1, "Batch_No", SysPara.ViewBatch_No.on()},
        {dxDBGrid1, "Valid_Date", SysPara.ViewValid_Date.on()},
        {dxDBGrid1, "Row_Remark", SysPara.ViewRow_Remark.on()},
        {dxDBGrid1, "Unit_Price", CurOperator.P1},
        {dxDBGrid1, "In_Amt", CurOperator.P1},
        {dxDBGrid1, "Remain_Amt", CurOperator.P1},
        {dxDBGrid1, "Material_ID", false},
        {dxDBGrid1, "Material_Name", false},
        {dxDBGrid2, "Out_Name", !SysPara.HideHandleMan.on()},
        {dxDBGrid2, "AmtMode_Name", !SysPara.HideAmtMode.on()},
        {dxDBGrid2, "Leaguer_Card", !SysPara.HideScore.on()},
        {dxDBGrid2, "Co_Seller", SysPara.ViewSeller.on()},
        {dxDBGrid2, "Batch_No", SysPara.ViewBatch_No.on()},
        {dxDBGrid2, "Valid_Date", SysPara.ViewValid_Date.on()},
        {dxDBGrid2, "Create_Date", SysPara.ViewCreate_Date.on()},
        {dxDBGrid2, "Out_Agio", CurOperator.P5},
        {dxDBGrid2, "Retail_Price", CurOperator.P2},
        {dxDBGrid2, "CurOut_Amt", CurOperator.P2},
        {dxDBGrid2, "Out_UnitPrice", CurOperator.P2},
        {dxDBGrid2, "Sell_Amt", CurOperator.P2},
        {dxDBGrid2, "Order_ID", false},
        {dxDBGrid2, "Material_ID", false},
        {dxDBGrid2, "Material_Name", false},
    };
    for (const auto& r : rules)
        if (!r.shown) r.grid->SetColVisible(QString::fromLatin1(r.field), false);
}

// Checks the rights, builds one condition text with its bound values for each list, opens both and
// runs the window modally. Without either of the rights CI and CJ it returns silently.
void ShowInOutHistory(const QString& id, const QString& name, const QString& store) {
    if (!DBVarObj->CheckPower(QStringLiteral("CI")) || !DBVarObj->CheckPower(QStringLiteral("CJ"))) return;
    if (id.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择") + SysPara.GoodsTitle + QStringLiteral("已存在的行！"));
        return;
    }
    // Its destructor hides the progress on every way out from here, including the early return
    // when a list does not open.
    struct ProgressEnd {
        ~ProgressEnd() { HideProgress(); }
    } progressEnd;
    StepProgress(10);
    // Values bound: a goods code or name with a quote reaches the lists as typed.
    QString in = QStringLiteral(" and Material_ID=? ");
    // The values are bound by position, so each "?" added to a text needs its value appended at
    // the same step.
    QVariantList inValues{id};
    if (CurOperator.VT) {
        in += QStringLiteral(" and Input_Man=? ");
        inValues << CurOperator.OperatorName;
    }
    // The out text is copied here, after the conditions both lists share and before those of the
    // in list alone. With VT set and a store given, the in list binds goods, operator and store
    // for Material_ID, Input_Man and StorePos_ID; the out list binds the same three, with
    // OStorePos_ID last.
    QString out = in + QStringLiteral(" and PerOut_Num<>0 ");
    QVariantList outValues = inValues;
    in += QStringLiteral(" and In_Num<>0 ");
    // An empty store leaves the condition out, so the rows of all stores are listed.
    if (!store.isEmpty()) {
        in += QStringLiteral(" and StorePos_ID=? ");
        inValues << store;
        out += QStringLiteral(" and OStorePos_ID=? ");
        outValues << store;
    }
    // The audit conditions carry their value as a literal and so leave the order of the bound
    // values untouched.
    if (SysPara.Need_InAudit.on()) in += QStringLiteral(" and Audit_State='通过' ");
    if (SysPara.NeedAudit.on()) out += QStringLiteral(" and Audit_State='通过' ");
    if (CurOperator.XF) {
        out += QStringLiteral(" and Co_Seller=? ");
        outValues << CurOperator.OperatorName;
    }
    StepProgress(10);
    TPopInOutHis_F form(QApplication::activeWindow());
    // For an "FW" code the in list gets a condition no row meets, so it opens empty but with its
    // columns. Its values are cleared as well, because no "?" is left to take them.
    const bool service = id.startsWith(QLatin1String("FW"));
    if (service) {
        in = QStringLiteral(" and 1=0 ");
        inValues.clear();
    }
    form.setWindowTitle(id + ' ' + name + (service ? QStringLiteral(" 服务历史") : QStringLiteral(" 出/入库历史")));
    MVars->FuncCaption = id + ' ' + name;
    StepProgress(10);
    // These columns are selected for the menu items, which read the goods code and name from the
    // focused row; ApplyColumnOptions hides them.
    const QStringList goodsColumns{QStringLiteral("Material_ID"), QStringLiteral("Material_Name")};
    if (!form.Open(selectOf(kInFields, goodsColumns, "V_aAuditor") + in, inValues,
                   selectOf(kOutFields, goodsColumns + QStringList{QStringLiteral("Order_ID")}, "V_aOutMemo") + out, outValues))
        return;
    StepProgress(10);
    const QScreen* s = QGuiApplication::primaryScreen();
    form.setGeometry(0, 88, (s ? s->availableGeometry().width() : 1024) - 1, form.height());
    // The steps build on each other: the columns exist once the lists are open, the saved layout
    // is laid over them, and the options come last so that they win.
    form.dxDBGrid1->LoadGridLayout();
    form.dxDBGrid2->LoadGridLayout();
    PrepareForm(&form);
    form.ApplyColumnOptions();
    form.exec();
}

namespace {
// The document windows show a goods row's history by name.
const bool registered = [] {
    // The initializer runs during static initialization, which makes the command available by name
    // before any window opens. A caller has to use this same signature.
    RegisterCommand<void(const QString&, const QString&, const QString&)>(QStringLiteral("ShowInOutHistory"), [](const QString& id, const QString& name, const QString& store) {
        ShowInOutHistory(id, name, store);
    });
    return true;
}();
}  // namespace
