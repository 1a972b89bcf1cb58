// The goods catalogue query over V_aMaterial, for goods or for service items.
#include "goods/goods_query.h"

#include "common/message_boxes.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/product_series.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/goods_commands.h"
#include "platform/dialog_host.h"
#include "goods/goods_services.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

namespace {
// Builds and runs the catalogue query window for goods or, with kind 'F', for service items.
// fields() decides the columns from the settings, spec() turns them into the window's SQL, and the
// constructor adds the stock, history and state commands to the grid's menu. UpdateActions enables
// the commands by whether rows are listed and hides the stock column again, while
// ApplyColumnOptions hides what settings and operator rights exclude. The stock column appears
// only after btnViewRemainClick has written fresh figures; stockShown_ remembers that.
QString kindFilter(char kind) {
    return kind == 'F' ? QStringLiteral(" and Material_BigType='FW' ") : QStringLiteral(" and Material_BigType<>'FW' ");
}

// The fields of the query with their titles, kinds and whether the settings offer them; the
// service kind offers only its own few.
QList<QueryField> fields(char kind) {
    using K = QueryFieldKind;
    const bool drugs = CurrentSeries().drugs;
    const bool series5 = SysPara.SeriesNo == QLatin1String("5");
    const bool agio = SysPara.ViewInAgio.on() || SysPara.InIsJobAgio.on();
    const bool tiny = SysPara.BreakToTiny.on();
    // The last value of an entry tells whether the column is offered. An entry marked false is
    // still in the list that the SQL is built from, so its value can be read from a row:
    // Material_BigType is needed this way by menuShown.
    QList<QueryField> f = {
        {"Use_Flag", "状态", K::Code},
        {"Material_ID", GoodsWord() + "号", K::Text},
        {"SelfDef_No", "自设编号", K::Text, SysPara.SelfDef.on()},
        {"Material_Name", GoodsWord() + "名称", K::Text},
        {"mRemain_Num", "库存数量", K::Number, false},
        {"mtInput_Date", "录入日期", K::Date},
        {"IsODC", "是否OTC", K::Code, drugs},
        {"M_Abbr", "简码", K::Text},
        {"mFix_Per", "提成%", K::Number, !SysPara.HideSellorRate.on()},
        {"Mate_PrizeFix", "固定提成(元)", K::Number, !SysPara.HideSellorFix.on()},
        {"Mate_ScoreRate", "积分比率", K::Number, SysPara.EverySRate.on()},
        {"Mate_ScoreFix", "固定积分", K::Number, SysPara.EverySRate.on()},
        {"MaterialBigType_Name", "大类", K::Code},
        {"MidType_Name", "中类", K::Code, SysPara.FourDir.on()},
        {"MaterialTinyType_Name", "小类", K::Code},
        {"Material_Pattern", "规格型号", K::Text},
        {"Pattern_Same", "可替代型号", K::Text, SysPara.ViewPatternSame.on()},
        {"MaterialUnit_Name", "单位", K::Code},
        {"Create_Addr", SysPara.CreateAddrTitle.isEmpty() ? QStringLiteral("产地") : SysPara.CreateAddrTitle, K::Text},
        {"MateKind_Name", "商品分类", K::Code},
        {"SelfDefKind_Name", "自设分类", K::Code},
        {"MediKind_Name", "药品分类", K::Code, drugs},
        {"IsAgentSale", "是否代销", K::Text, SysPara.AgentSale.on()},
        {"Color_Name", "颜色", K::Code, !SysPara.IsHideColor.on()},
        {"First_Price", "首批进价", K::Number, SysPara.ViewFirstPrice.on()},
        {"Cost_Price", "进货价", K::Number},
        {"In_Agio", "进货折扣", K::Number, agio},
        {"Work_Price", "折后进货价", K::Number, agio},
        {"Retail_Price", "零售价", K::Number},
        {"RetailPrice_Per", "零售百分比", K::Number, SysPara.PerRetailPrice.on()},
        {"Job_Price", "批发价", K::Number},
        {"Lowest_Amt", "最低售价", K::Number, SysPara.ViewLowestPrice.on()},
        {"Lowest_Num", "库存报警下限", K::Number},
        {"SellerLow_Price", "提成底价", K::Number, SysPara.SellerLowPrice.on()},
        {"Top_Num", "库存报警上限", K::Number},
        {"M_Weight", "重量", K::Number, !SysPara.HideWeight.on()},
        {"ReagentType_Name", "剂型", K::Code, SysPara.SeriesNo == QLatin1String("1") || SysPara.SeriesNo == QLatin1String("3")},
        {"Ware_No", "柜组/货位", K::Text},
        {"Gen_Name", series5 ? "商品名" : "通用名称", K::Text, drugs},
        {"Gen_Abbr", series5 ? "商品简码" : "通用名简码", K::Text, drugs},
        {"Authorize_No", "批准文号", K::Text, drugs || SysPara.ViewAuthorNo.on()},
        {"Reg_Mark", "注册商标", K::Text},
        {"Bar_No", "条码号", K::Text, SysPara.ScanBar.on()},
        {"Mid_Unit", "中单位", K::Text, tiny},
        {"Mid_RetailPrice", "中单位售价", K::Number, tiny},
        {"Tiny_Unit", "小单位", K::Text, tiny},
        {"Tiny_RetailPrice", "小单位售价", K::Number, tiny},
        {"Pack_Num", "小包装数量", K::Number, tiny},
        {"MidPack_Num", "中包装数量", K::Number, SysPara.ViewPack.on()},
        {"Valid_Year", "有效期(月)", K::Number, SysPara.ViewValid_Date.on()},
        {"Factory_Code", "原厂编号", K::Text, SysPara.ViewFactory_Code.on()},
        {"MediInsure_No", "医保药品编号", K::Text, drugs},
        {"CertValidDate", "注册证效期", K::Text},
        {"SelfPay_Type", "医保自付类别", K::Text, drugs},
        {"SelfPay_Rate", "自付百分比", K::Number, drugs},
        {"mRemark", "备注", K::Text},
        {"MidType_ID", "中类编号", K::Text, false},
        {"Material_Unit", "计量单位编号", K::Text, false},
        {"Material_BigType", "大类编号", K::Text, false},
        {"Material_TinyType", "小类编号", K::Text, false},
    };
    // The service kind starts from the same list and hides the rest rather than removing it, so
    // both kinds build their SQL from the same fields.
    if (kind != 'F') return f;
    static const QStringList service{"Use_Flag", "Material_ID", "SelfDef_No", "Material_Name", "M_Abbr", "Retail_Price", "mRemark"};
    for (QueryField& q : f) {
        // The service list can only narrow: SelfDef_No, for example, still needs its own setting
        // to be on.
        q.visible = q.visible && service.contains(q.field);
        if (q.field == QLatin1String("Material_Name")) q.label = QStringLiteral(" 名称 ");
        if (q.field == QLatin1String("Retail_Price")) q.label = QStringLiteral("服务费");
    }
    return f;
}

QueryWindowSpec spec(char kind) {
    QueryWindowSpec s;
    // The kind is part of the design: "显示所有记录" keeps it.
    s.fields = fields(kind);
    // "where 1=1" lets the kind's filter, and conditions added after it, begin with " and".
    s.designSql = ListedFieldsSql(s.fields, QStringLiteral(" from V_aMaterial where 1=1 ") + kindFilter(kind));
    s.countField = QStringLiteral("Material_Name");
    return s;
}

QAction* menuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}
}  // namespace

// The base class is built first, so spec() must take the itemKind parameter; the member ItemKind
// has no value yet at that point.
TMaterialQuery_F::TMaterialQuery_F(char itemKind, QWidget* parent) : TQueryWindow(spec(itemKind), parent), ItemKind(itemKind) {
    setObjectName(QStringLiteral("MaterialQuery_F"));
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    // Rows are loaded in batches of 500, so code that searches the whole result has to call
    // FetchAll first.
    dxDBGrid1->SetFetchBatch(500);
    dxDBGrid1->SetSumColumns({QStringLiteral("M_Weight"), QStringLiteral("Pack_Num"), QStringLiteral("MidPack_Num")});
    btnStatus = new QPushButton(QStringLiteral("设置状态(&F)"), pButtons);
    btnStatus->setObjectName(QStringLiteral("btnStatus"));
    btnViewRemain = new QPushButton(QStringLiteral("显示库存(&R)"), pButtons);
    btnViewRemain->setObjectName(QStringLiteral("btnViewRemain"));
    pButtons->layout()->addWidget(btnStatus);
    pButtons->layout()->addWidget(btnViewRemain);
    btnStatus->setEnabled(false);
    btnViewRemain->setEnabled(false);
    btnViewRemain->setVisible(ItemKind != 'F');

    QMenu* menu = dxDBGrid1->pmdxGrid;
    QAction* first = menu->actions().value(0);
    QMenu own;
    NRemain_Num = menuItem(&own, "NRemain_Num", QStringLiteral("库存数量"));
    NPatternNum = menuItem(&own, "NPatternNum", QStringLiteral("同型号有库存的..."));
    NInOutHis = menuItem(&own, "NInOutHis", QStringLiteral("出/入库历史"));
    NInHis = menuItem(&own, "NInHis", QStringLiteral("入库历史"));
    NOutHis = menuItem(&own, "NOutHis", QStringLiteral("出库历史"));
    NChkHis = menuItem(&own, "NChkHis", QStringLiteral("盘点历史"));
    NHoldNum = menuItem(&own, "NHoldNum", QStringLiteral("预留数量"));
    NModiMateID = menuItem(&own, "NModiMateID", QStringLiteral("修改编号"));
    NUseFlag_N = menuItem(&own, "NUseFlag_N", QStringLiteral("设置状态"));
    // own is a local menu that would delete its actions at the end of the constructor. The new
    // parent keeps them, and with them the member pointers, alive as long as the grid's menu.
    for (QAction* a : own.actions()) {
        a->setParent(menu);
        menu->insertAction(first, a);
    }
    menu->insertSeparator(first);
    NHoldNum->setVisible(SysPara.ViewHold.on());
    // Services have no stock to show, and their column layout is fixed, so the stock, history and
    // column entries go. This must follow the ViewHold line above, which could otherwise make
    // NHoldNum visible again.
    if (ItemKind == 'F') {
        for (QAction* a : {NRemain_Num, NInOutHis, NInHis, NOutHis, NChkHis, NHoldNum, NPatternNum, dxDBGrid1->NColunnSet,
                           dxDBGrid1->NHideAnField, dxDBGrid1->NViewAllField, dxDBGrid1->NFixAnCol, dxDBGrid1->NViewFixCol})
            a->setVisible(false);
    }
    connect(menu, &QMenu::aboutToShow, this, &TMaterialQuery_F::menuShown);

    // Reads code and name of the current row at each call, so the handlers work on the row focused
    // at the click and not on the one focused when they were connected.
    const auto idName = [this] { return std::pair(focused("Material_ID"), focused("Material_Name")); };
    // Shared by the menu item and the grid's double click, and through the latter by F3. Without a
    // current row the code is empty and nothing opens.
    const auto remain = [this, idName] {
        const auto [id, name] = idName();
        if (!id.isEmpty()) ShowRemainNum(id, name + focused("Material_Pattern"));
    };
    connect(NRemain_Num, &QAction::triggered, this, remain);
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, remain);
    connect(NPatternNum, &QAction::triggered, this, [this] {
        const QString id = focused("Material_ID");
        if (id.isEmpty()) return;
        // Lists other goods of the same pattern, without the focused one. Both values become part
        // of the SQL text and are therefore quoted.
        PickMaterial(QString(),
                               QStringLiteral(" and Material_Pattern = ") + QuotedStr(focused("Material_Pattern")) +
                                   QStringLiteral(" and Material_ID<>") + QuotedStr(id) + ' ',
                               'K');
    });
    connect(NInOutHis, &QAction::triggered, this, [idName] { const auto [id, name] = idName(); ShowInOutHistory(id, name, QString()); });
    connect(NInHis, &QAction::triggered, this, [idName] { const auto [id, name] = idName(); ShowInHistory(id, name, QString()); });
    connect(NOutHis, &QAction::triggered, this, [idName] { const auto [id, name] = idName(); ShowOutHistory(id, name, QString()); });
    connect(NChkHis, &QAction::triggered, this, [idName] { const auto [id, name] = idName(); ShowChkHistory(id, name); });
    connect(NHoldNum, &QAction::triggered, this, [this, idName] {
        const auto [id, name] = idName();
        ShowHoldNum(id, name + focused("Material_Pattern"));
    });
    connect(NModiMateID, &QAction::triggered, this, [this] { ChangeMaterialID(dxDBGrid1); });
    connect(NUseFlag_N, &QAction::triggered, this, &TMaterialQuery_F::NUseFlag_NClick);
    connect(btnStatus, &QPushButton::clicked, this, &TMaterialQuery_F::NUseFlag_NClick);
    connect(btnViewRemain, &QPushButton::clicked, this, &TMaterialQuery_F::btnViewRemainClick);
    // Needed for F3: the key press goes to the grid, and this window sees it only as the grid's
    // event filter.
    dxDBGrid1->installEventFilter(this);
    // Sets the starting state once the actions and buttons it touches exist.
    UpdateActions();
}

// Returns the trimmed raw text of a field in the current row, or an empty string when there is no
// current row. Callers use the empty code as their sign to stop.
QString TMaterialQuery_F::focused(const char* field) const {
    const QModelIndex at = dxDBGrid1->currentIndex();
    if (!at.isValid()) return QString();
    const TResultModel* m = dxDBGrid1->Model();
    return m->RawText(at.row(), m->FieldIndex(QLatin1String(field))).trimmed();
}

// Only hides columns and never shows one, so a column that the saved layout hides stays hidden.
// Showing a column again has to be done directly on the grid.
void TMaterialQuery_F::ApplyColumnOptions() {
    const TResultModel* m = dxDBGrid1->Model();
    for (const ::QueryField& f : fields(ItemKind)) {
        // A result may lack some of the listed fields; those are skipped.
        if (m->FieldIndex(f.field) < 0) continue;
        bool shown = f.visible;
        // Prices follow the operator's price rights as well.
        if (f.field == QLatin1String("First_Price") || f.field == QLatin1String("Cost_Price")) shown = shown && CurOperator.P1;
        // For services this column is the service fee, and it is shown without asking for the
        // retail price right.
        if (f.field == QLatin1String("Retail_Price")) shown = shown && (CurOperator.P2 || ItemKind == 'F');
        if (f.field == QLatin1String("Job_Price")) shown = shown && CurOperator.P3;
        if (f.field == QLatin1String("Lowest_Amt")) shown = shown && CurOperator.P4;
        // Replaces the list's fixed false: the stock column follows stockShown_ alone.
        if (f.field == QLatin1String("mRemain_Num")) shown = stockShown_;
        if (!shown) dxDBGrid1->SetColVisible(f.field, false);
    }
}

// Adjusts commands and columns to the present result. The history and code change items rely on
// being disabled here when nothing is listed, as their handlers do not test for an empty code.
void TMaterialQuery_F::UpdateActions() {
    const bool rows = dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0;
    for (QAction* a : {NRemain_Num, NInHis, NOutHis, NChkHis, NModiMateID, NInOutHis}) a->setEnabled(rows);
    btnViewRemain->setEnabled(rows);
    btnStatus->setEnabled(rows);
    // Stock figures belong to the moment they were asked for, so the column is hidden again. The
    // reset must come before ApplyColumnOptions, which reads it.
    stockShown_ = false;
    ApplyColumnOptions();
}

// Refines the menu for the focused row just before it opens. With no rows it returns at once and
// leaves the items as UpdateActions set them.
void TMaterialQuery_F::menuShown() {
    const bool rows = dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0;
    if (!rows) return;
    // A row of big type FW is a service and has no stock; the receipt history, the reserved
    // quantity and the combined history take over this answer, so this line must run before them.
    NRemain_Num->setEnabled(focused("Material_BigType").toUpper() != QLatin1String("FW"));
    NInHis->setEnabled(NRemain_Num->isEnabled());
    NHoldNum->setEnabled(NRemain_Num->isEnabled());
    NInOutHis->setEnabled(NInHis->isEnabled());
    NUseFlag_N->setEnabled(dxDBGrid1->NSearchBySelected->isEnabled());
    // The caption announces what the click will do, the opposite of the row's present state: a row
    // in 使用 offers 禁用. A row with neither text keeps the caption set before.
    if (ItemKind == 'F') NUseFlag_N->setText(QStringLiteral("设置服务状态"));
    else if (focused("Use_Flag") == QStringLiteral("使用")) NUseFlag_N->setText(QStringLiteral("设置") + GoodsWord() + QStringLiteral("状态为禁用"));
    else if (focused("Use_Flag") == QStringLiteral("禁用")) NUseFlag_N->setText(QStringLiteral("设置") + GoodsWord() + QStringLiteral("状态为使用"));
}

void TMaterialQuery_F::NUseFlag_NClick() {
    if (!dxDBGrid1->IsOpen() || dxDBGrid1->RecordCount() == 0) return;
    if (!DBVarObj->CheckPower(QStringLiteral("AD"))) return;
    // Code and state are read before the question and the query, because RunQuery reloads the grid
    // and the focused row may then be another one.
    const QString id = focused("Material_ID");
    if (id.isEmpty()) return;
    const bool inUse = focused("Use_Flag") == QStringLiteral("使用");
    if (AskYesNo(QStringLiteral("确实要将") + GoodsWord() + QStringLiteral("号") + id + QStringLiteral("( ") + focused("Material_Name") +
                 (inUse ? QStringLiteral(" )设置为禁用状态吗？") : QStringLiteral(" )设置为使用状态吗？"))) != IDYES)
        return;
    try {
        // A row shown as 使用 is written as "S", any other as "Y", matching the wording of the
        // question above.
        SetGoodsUseFlags(MainDatabase(), {id}, inUse ? QStringLiteral("S") : QStringLiteral("Y"));
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    RunQuery();
    TResultModel* m = dxDBGrid1->Model();
    // The changed row may lie beyond the first batch: as row 1200 it would not be found among the
    // 500 rows loaded at first.
    m->FetchAll();
    const int column = m->FieldIndex(QStringLiteral("Material_ID"));
    // Puts the focus back on the changed goods. If they no longer meet the query's conditions, no
    // row matches and the focus stays where the query left it.
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->RawText(r, column).trimmed() == id) {
            // Without a current cell the column is -1, so it is raised to 0 to give a valid index.
            dxDBGrid1->setCurrentIndex(m->index(r, std::max(0, dxDBGrid1->currentIndex().column())));
            break;
        }
    // Tells code that checks this shared flag after the window was used that goods data has
    // changed.
    DBVarObj->DataChanged = true;
}

// Writes the current unit's stock for the listed goods into the database and then shows the stock
// column. On an error the old listing stays and the column remains as it was.
void TMaterialQuery_F::btnViewRemainClick() {
    if (!dxDBGrid1->IsOpen() || dxDBGrid1->RecordCount() == 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        WriteGoodsStockColumn(MainDatabase(), ListedGoodsCodes(dxDBGrid1), DBVarObj->CurComUnitID);
    } catch (const SqlError& e) {
        // The wait cursor is taken off before the message, so that the user meets a normal pointer
        // in the error box.
        QApplication::restoreOverrideCursor();
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    QApplication::restoreOverrideCursor();
    // Runs the same SQL with the same bound values again, because the rows already loaded still
    // hold the stock from before the write.
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    // From now on ApplyColumnOptions leaves the column alone, until UpdateActions clears the flag.
    // As that method never shows a column, the next line has to do it.
    stockShown_ = true;
    dxDBGrid1->setColumnHidden(dxDBGrid1->Model()->FieldIndex(QStringLiteral("mRemain_Num")), false);
}

bool TMaterialQuery_F::eventFilter(QObject* watched, QEvent* event) {
    // F3 on the grid: the stock of the row, as a double click.
    if (watched == dxDBGrid1 && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        emit dxDBGrid1->doubleClicked(dxDBGrid1->currentIndex());
        // The key counts as handled, so the grid does not process F3 as well.
        return true;
    }
    return TQueryWindow::eventFilter(watched, event);
}

void TMaterialQuery_F::closeEvent(QCloseEvent* event) {
    // The service layout is fixed: its columns are not kept.
    if (ItemKind == 'F') {
        // The base class's close handler is bypassed for services, so the caption has to be
        // cleared here.
        ClearFunctionCaption();
        QWidget::closeEvent(event);
        return;
    }
    TQueryWindow::closeEvent(event);
}

namespace {
// Initialising this constant registers the window at program start, before anything can ask for it
// by name.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TMaterialQuery_F"), [](const WindowRole& role) -> QWidget* {
        // Any role kind other than 'F' opens the goods form.
        auto* form = new TMaterialQuery_F(role.kind == 'F' ? 'F' : 'M');
        form->setWindowTitle(role.title);
        // The saved layout is loaded before the column options are applied. In the other order it
        // could bring back columns, such as prices, that the settings or the operator's rights
        // hide.
        if (role.kind != 'F') form->dxDBGrid1->LoadGridLayout();
        form->ApplyColumnOptions();
        return form;
    });
    return true;
}();
}  // namespace
