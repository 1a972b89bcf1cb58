// The stock-on-hand query over four views of the unit's stock batches, and its repair tools.
#include "goods/stock_on_hand.h"

#include "common/message_boxes.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/view_text.h"
#include "goods/stock_colors.h"
#include "platform/dialog_host.h"
#include "core/command_registry.h"
#include "goods/goods_services.h"
#include "config/config_services.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {


// The list is built anew on every call from the system parameters and the operator's rights, so
// captions and visibility follow their values at that moment. One list serves all four pages: the
// constructor takes the grid captions from it, and ApplyColumnOptions hides a column whose fourth
// value came out false. Such a column is still in the page's query, which is how the menu tools
// can read StorePos_ID although no page shows it.
QList<QueryField> fields() {
    using K = QueryFieldKind;
    // The title of the origin column can be set in the parameters; an empty setting falls back to
    // 产地, so the header is not left blank.
    const QString createAddr = SysPara.CreateAddrTitle.isEmpty() ? QStringLiteral("产地") : SysPara.CreateAddrTitle;
    return {
        {"StorePos_Name", "仓库", K::Code},
        {"SupplierCom_Name", "供应商", K::Code},
        {"Material_ID", GoodsWord() + "号", K::Text},
        {"Material_Name", GoodsWord() + "名称", K::Code},
        {"Batch_No", "批号", K::Text, SysPara.ViewBatch_No.on()},
        {"Valid_Date", "有效期", K::Text, SysPara.ViewValid_Date.on()},
        {"List_No", "入库序号", K::Text},
        {"iBillType_Name", "单据种类", K::Text},
        {"InWare_No", "入库单号", K::Text},
        {"In_Date", "入库日期", K::Date},
        {"Create_Date", "生产日期", K::Date, SysPara.ViewCreate_Date.on()},
        {"Unit_Price", "入库单价", K::Text},
        {"Material_Pattern", "规格型号", K::Text},
        {"SelfDef_No", "自设编号", K::Text, SysPara.SelfDef.on()},
        {"In_Num", "入库数量", K::Real},
        {"Remain_Num", "库存数量", K::Real},
        {"Out_Num", "累计出库数量", K::Real},
        {"Remain_Amt", "库存金额", K::Text, CurOperator.P1},
        {"In_Amt", "入库金额", K::Real, CurOperator.P1},
        {"InTax_Amt", "含税入库金额", K::Text, !SysPara.HideInTax.on() && CurOperator.P1},
        {"Retail_Price", "默认零售价", K::Text, CurOperator.P2},
        {"PreSell_Amt", "默认预售金额", K::Text, CurOperator.P2},
        {"PreProfit_Amt", "默认预售利润", K::Text, CurOperator.P6},
        {"Job_Price", "默认批发价", K::Text, CurOperator.P3},
        {"PreJob_Amt", "默认预批发金额", K::Text, CurOperator.P3},
        {"JobProfit_Amt", "默认预批发利润", K::Text, CurOperator.P6},
        {"Pre_RetailPrice", "预定零售价", K::Text, SysPara.ViewPreRetailPrice.on() && CurOperator.P2},
        {"InPreSell_Amt", "预零售金额", K::Text, SysPara.ViewPreRetailPrice.on() && CurOperator.P2},
        {"InPreProfit_Amt", "预零售利润", K::Text, SysPara.ViewPreRetailPrice.on() && CurOperator.P2},
        {"Pre_JobPrice", "预定批发价", K::Text, SysPara.ViewPreJobPrice.on() && CurOperator.P3},
        {"InPreJob_Amt", "预批发金额", K::Text, SysPara.ViewPreJobPrice.on() && CurOperator.P3},
        {"InJobProfit_Amt", "预批发利润", K::Text, SysPara.ViewPreJobPrice.on() && CurOperator.P3},
        {"Back_Num", "退货抵消数量", K::Text},
        {"Ware_No", "货位", K::Text},
        {"MaterialBigType_Name", "大类", K::Code},
        {"MidType_Name", "中类", K::Code, SysPara.FourDir.on()},
        {"MaterialTinyType_Name", "小类", K::Code},
        {"MaterialUnit_Name", "单位", K::Code},
        {"Create_Addr", createAddr, K::Text},
        {"Use_Flag", "商品状态", K::Text},
        {"Color_Name", "颜色", K::Code, !SysPara.IsHideColor.on()},
        {"IsAgentSale", "是否代销", K::Text, SysPara.AgentSale.on()},
        {"StorePos_ID", "仓库编号", K::Text, false},
        {"ComUnit_ID", "单位编号", K::Text, false},
        {"Audit_State", "审核状态", K::Text, false},
    };
}

// The footer sums quantities and amounts; a sum of unit prices means nothing.
const QStringList& summedColumns() {
    static const QStringList columns{"In_Num",          "Remain_Num",    "Out_Num",       "Back_Num",
                                     "Remain_Amt",      "In_Amt",        "InTax_Amt",     "PreSell_Amt",
                                     "PreProfit_Amt",   "PreJob_Amt",    "JobProfit_Amt", "InPreSell_Amt",
                                     "InPreProfit_Amt", "InPreJob_Amt",  "InJobProfit_Amt"};
    return columns;
}

// A stock page's statement.  While stock-ins need no audit, the audit state splits no goods
// item's stock: a stock check's adjustment (passed) and the stock-ins (not audited) make one row.
QString stockPageSql(const char* view) {
    // The statement ends in "where 1=1" so that every later condition can simply be appended as "
    // and ...". With the stock-in audit switched off, V_HaveNum becomes V_HaveNum plus the suffix,
    // a view that FormConditions then leaves without an audit condition.
    QString name = QLatin1String(view);
    if (!SysPara.Need_InAudit.on()) name += QLatin1String(kWholeStockSuffix);
    return QStringLiteral("select * from ") + name + QStringLiteral(" where 1=1");
}

// This runs as an argument of the base constructor, before the window's own members exist, so it
// may use globals and the helpers above but no member. Its statement is the summary page's; the
// constructor copies it to SumSql before the other pages' statements are set.
QueryWindowSpec spec() {
    QueryWindowSpec s;
    s.designSql = stockPageSql("V_HaveNum");
    s.fields = fields();
    s.countField = QStringLiteral("Material_ID");
    s.unitCondition = true;
    return s;
}

// Words of a condition that are not field names.
bool isSqlWord(const QString& w) {
    // PageChanged takes any word of a condition that is missing here for a field name. In
    // "trim(Batch_No) like ?" the words trim and like are passed over and Batch_No is looked up
    // among the page's columns. A condition that uses another SQL word needs that word added, or
    // it is dropped at the next page change.
    static const QStringList words{"and", "or", "like", "escape", "is", "not", "null", "trim", "ltrim", "rtrim",
                                   "cast", "as", "varchar", "char", "between", "in"};
    return words.contains(w, Qt::CaseInsensitive);
}
}  // namespace

TQryHaveNum_F::TQryHaveNum_F(QWidget* parent) : TQueryWindow(spec(), parent) {
    setObjectName(QStringLiteral("QryHaveNum_F"));
    // DesignSql changes with the page shown, so the summary's text is kept here for the way back
    // to the first tab.
    SumSql = DesignSql;
    MemoSql = stockPageSql("V_HaveNumMemo");
    InRecSql = QStringLiteral("select * from V_HaveNumInRec where 1=1");
    HaveSupplySql = stockPageSql("V_HaveSupply");

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tab control takes the grid's place in the layout first; addTab below then reparents the
    // grid as the first page. The other three grids are created as children of the tab control.
    layout()->replaceWidget(dxDBGrid1, PageControl1);
    dxDBGrid2 = new TResultGrid(PageControl1);
    dxDBGrid2->setObjectName(QStringLiteral("dxDBGrid2"));
    dxDBGrid3 = new TResultGrid(PageControl1);
    dxDBGrid3->setObjectName(QStringLiteral("dxDBGrid3"));
    dxDBGrid4 = new TResultGrid(PageControl1);
    dxDBGrid4->setObjectName(QStringLiteral("dxDBGrid4"));
    // The tab order is a contract with PageChanged, which picks the statement by tab index: 0
    // summary, 1 batches, 2 stock-in rows, 3 suppliers. A page added or moved here must be moved
    // in that array too.
    PageControl1->addTab(dxDBGrid1, QStringLiteral(" 按汇总显示 "));
    PageControl1->addTab(dxDBGrid2, QStringLiteral(" 按明细显示 "));
    PageControl1->addTab(dxDBGrid3, QStringLiteral(" 按入库记录显示 "));
    PageControl1->addTab(dxDBGrid4, QStringLiteral(" 按供应商汇总显示 "));
    QStringList names, captions;
    for (const ::QueryField& f : fields()) {
        names << f.field;
        captions << f.label;
    }
    const QString sqls[] = {MemoSql, InRecSql, HaveSupplySql};
    TResultGrid* grids[] = {dxDBGrid2, dxDBGrid3, dxDBGrid4};
    for (int i = 0; i < 3; ++i) {
        grids[i]->SetCaptions(names, captions);
        grids[i]->SetCountColumn(QStringLiteral("Material_ID"));
        // The condition 1=0 opens the grid without rows but with its columns, so field lookups,
        // column hiding and layouts work before the first real query. It can be appended directly
        // because each statement already has its "where 1=1".
        grids[i]->Open(sqls[i] + QStringLiteral(" and 1=0 "));
    }
    // Each page exports and prints under its own title.
    const std::pair<TResultGrid*, const char*> titles[] = {
        {dxDBGrid1, "库存汇总表"}, {dxDBGrid2, "库存明细表"}, {dxDBGrid3, "库存表(按入库记录显示)"}, {dxDBGrid4, "库存汇总表(按供应商)"}};
    for (const auto& [grid, title] : titles) grid->ReportTitle = QString::fromUtf8(title);
    // The goods state is stored as a code; the grids show its word.
    QHash<QString, QString> states;
    const char* const stateCodes[] = {"Y", "S", "N"};
    // Codes and words are paired by position: the first word of StateList belongs to Y, the second
    // to S, the third to N. A shorter list ends the loop early and leaves the remaining codes out
    // of the map.
    for (int i = 0; i < 3 && i < MVars->StateList.size(); ++i) states.insert(QLatin1String(stateCodes[i]), MVars->StateList[i]);
    for (TResultGrid* g : {dxDBGrid1, dxDBGrid2, dxDBGrid3, dxDBGrid4}) {
        g->Model()->SetCodeTexts(QStringLiteral("Use_Flag"), states);
        // A unit's stock runs to hundreds of thousands of rows: the first show at once, the
        // footer totals them all just after.
        g->SetFetchBatch(500);
        g->SetWholeTotals(true);
        g->SetSumColumns(summedColumns());
        g->setToolTip(QStringLiteral("点击右键可弹出菜单"));
        const TResultModel* m = g->Model();
        // The callback captures the model it is set on, one per grid, so it reads the cells of its
        // own page whichever page is active.
        g->Model()->SetForeground([m](int row, int column) { return StockInCellColor(m, row, column); });
    }

    cbMateState = new QCheckBox(QStringLiteral("已禁用的") + GoodsWord() + QStringLiteral("不显示"), pButtons);
    cbMateState->setObjectName(QStringLiteral("cbMateState"));
    pButtons->layout()->addWidget(cbMateState);

    btnPrintNum = new QPushButton(QStringLiteral("库存数量表(&L)"), pButtons);
    btnPrintNum->setObjectName(QStringLiteral("btnPrintNum"));
    btnHelp = new QPushButton(QStringLiteral("帮助(&H)"), pButtons);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    pButtons->layout()->addWidget(btnPrintNum);
    pButtons->layout()->addWidget(btnHelp);
    connect(btnPrintNum, &QPushButton::clicked, this, [] {
        // The printed table does not follow the conditions gathered in the window: it gets the
        // current unit and a having clause. A group with 10 in and 10 out is left out, while one
        // with 10 in and 12 out stays, because its sum is -2 and not zero.
        RunCommand<void(const QString&, const QString&, const QString&, const QString&, const QString&, char, bool)>(QStringLiteral("PrintStockNumTable"), QString(), QString(), MVars->LogDateText,
                                     QStringLiteral(" and a.ComUnit_ID = ") + QuotedStr(DBVarObj->CurComUnitID) + ' ',
                                     QStringLiteral(" having sum(a.In_Num-a.Out_Num)<>0 "), 'Y', false);
    });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelp(HelpText()); });

    // The goods items and the repair tools on every page's menu.
    auto item = [this](const QString& caption, const char* name, const QKeySequence& key = {}) {
        // The action belongs to the window and not to a menu, because the same object is put into
        // the menus of all four grids. Its enabled, visible and checked state is therefore common
        // to them.
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        if (!key.isEmpty()) {
            // The keys work wherever the focus is in the window, not only while the menu is open.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        return a;
    };
    NInOutHis = item(QStringLiteral("出/入库历史"), "NInOutHis");
    NInHis = item(QStringLiteral("入库历史"), "NInHis");
    NOutHis = item(QStringLiteral("出库历史"), "NOutHis");
    NRemainNum = item(QStringLiteral("库存数量"), "NRemainNum", QKeySequence(Qt::Key_F3));
    NHoldNum = item(QStringLiteral("预留数量"), "NHoldNum");
    NHoldNum->setVisible(SysPara.ViewHold.on());
    NMaterial = item(GoodsWord() + QStringLiteral("字典"), "NMaterial");
    NPatternNum = item(QStringLiteral("同型号有库存的..."), "NPatternNum");
    NHidePrice = item(QStringLiteral("隐含价格"), "NHidePrice", QKeySequence(Qt::CTRL | Qt::Key_D));
    NHidePrice->setCheckable(true);
    NLinkOut = item(QStringLiteral("出库信息"), "NLinkOut", QKeySequence(Qt::CTRL | Qt::Key_F2));
    NAutoCheck = item(QStringLiteral("自动校验库存"), "NAutoCheck");
    NAdjustOutNum = item(QStringLiteral("调整累计出库数量"), "NAdjustOutNum");
    NUpdateValid = item(QStringLiteral("更新有效期"), "NUpdateValid");
    NUpdateSupply = item(QStringLiteral("更新供应商"), "NUpdateSupply");
    NLink = new QMenu(QStringLiteral("关联"), this);
    NLink->setObjectName(QStringLiteral("NLink"));
    NLink->addAction(NLinkOut);
    auto* update = new QMenu(QStringLiteral("更新..."), this);
    update->addActions({NUpdateValid, NUpdateSupply});
    for (TResultGrid* g : {dxDBGrid1, dxDBGrid2, dxDBGrid3, dxDBGrid4}) {
        QMenu* menu = g->Menu();
        // The first entry of the grid's own menu, or null when the menu is empty, in which case Qt
        // appends. Everything inserted before this same entry keeps the order of the calls, so the
        // goods items come first, then the link menu, then a separator.
        QAction* before = menu->actions().value(0);
        menu->insertActions(before, {NInOutHis, NInHis, NOutHis, NRemainNum, NHoldNum, NMaterial, NPatternNum});
        menu->insertMenu(before, NLink);
        menu->insertSeparator(before);
        menu->addSeparator();
        menu->addAction(NHidePrice);
        menu->addSeparator();
        menu->addActions({NAdjustOutNum, NAutoCheck});
        menu->addMenu(update);
        // Rows may have come or gone since the last update, so the enabled states are worked out
        // again just before the menu opens.
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
    }
    connect(NInOutHis, &QAction::triggered, this, [this] {
        ShowInOutHistory(focused("Material_ID"), focused("Material_Name"), focused("StorePos_ID"));
    });
    connect(NInHis, &QAction::triggered, this, [this] {
        ShowInHistory(focused("Material_ID"), focused("Material_Name"), focused("StorePos_ID"));
    });
    connect(NOutHis, &QAction::triggered, this, [this] {
        ShowOutHistory(focused("Material_ID"), focused("Material_Name"), focused("StorePos_ID"));
    });
    connect(NRemainNum, &QAction::triggered, this, [this] {
        // F3 can arrive without the menu having been opened, so the enabled state may be out of
        // date and the row count is checked here again.
        if (ActiveGrid()->RecordCount() > 0)
            ShowRemainNum(focused("Material_ID"), focused("Material_Name") + focused("Material_Pattern"));
    });
    connect(NHoldNum, &QAction::triggered, this, [this] {
        ShowHoldNum(focused("Material_ID"), focused("Material_Name") + focused("Material_Pattern"));
    });
    connect(NMaterial, &QAction::triggered, this, [this] {
        const QString goods = focused("Material_ID");
        // The last argument follows the goods number: FW001 is opened as kind F, A001 as kind M.
        // The prefix is the one FormConditions uses to keep service items out of the query.
        EditMaterial('E', QStringLiteral(" and Material_ID=") + QuotedStr(goods) + ' ',
                               goods.startsWith(QLatin1String("FW")) ? 'F' : 'M');
    });
    connect(NPatternNum, &QAction::triggered, this, [this] {
        if (ActiveGrid()->RecordCount() == 0) return;
        PickMaterial(QString(),
                               QStringLiteral(" and Material_Pattern = ") + QuotedStr(focused("Material_Pattern")) +
                                   QStringLiteral(" and Material_ID<>") + QuotedStr(focused("Material_ID")) + ' ',
                               'K');
    });
    connect(NHidePrice, &QAction::toggled, this, [this] { ApplyPriceHiding(); });
    connect(NLinkOut, &QAction::triggered, this, [this] {
        // Ctrl+F2 works in the whole window, even on pages where the link menu is hidden, so the
        // page is checked here. The pair List_No and InWare_No names one stock-in row, which is
        // what the third page lists.
        if (ActiveGrid() != dxDBGrid3 || dxDBGrid3->RecordCount() == 0) return;
        OpenLinkedQryOutMemo(focused("Material_Name"), focused("List_No"), focused("InWare_No"));
        SetFunctionCaption(windowTitle());
    });
    connect(NAutoCheck, &QAction::triggered, this, [this] {
        // The four repair tools test the XH power before anything is asked or written. The repair
        // methods themselves do not test it, so another caller has to do so first.
        if (!DBVarObj->CheckPower(QStringLiteral("XH"))) return;
        if (AskYesNo(QStringLiteral("确实要自动校验库存吗？\r\n注：此操作将使 入库表的累计出库总数＝出库表的实际出库总数")) != IDYES)
            return;
        if (AutoCheckStock()) ShowInfo(QStringLiteral("校验成功！请重新查看库存数量是否正确？"));
        else ShowWarning(QStringLiteral("校验失败，请重试！"));
    });
    connect(NAdjustOutNum, &QAction::triggered, this, [this] {
        if (!DBVarObj->CheckPower(QStringLiteral("XH"))) return;
        // The box starts with the quantity the row has now. AdjustOutNum reads the keys from the
        // focused row itself, parses the text and reports its own failures, so its result needs no
        // message here.
        QString value = focused("Out_Num");
        if (InputBox(QStringLiteral("累计出库数量"), value, 'F', 15) != IDOK) return;
        AdjustOutNum(value);
    });
    connect(NUpdateValid, &QAction::triggered, this, [this] {
        if (DBVarObj->CheckPower(QStringLiteral("XH")) && UpdateValidDates()) ShowInfo(QStringLiteral("更新完毕"));
    });
    connect(NUpdateSupply, &QAction::triggered, this, [this] {
        if (DBVarObj->CheckPower(QStringLiteral("XH")) && UpdateSuppliers()) ShowInfo(QStringLiteral("更新完毕"));
    });
    // Connected after the tabs, actions and menus exist: adding the first tab already changes the
    // current index, and PageChanged would then use actions not yet created. Since it has not run
    // for the first page, the three lines below set that page's state by hand.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
    NAdjustOutNum->setVisible(false);
    NLink->menuAction()->setVisible(false);
    UpdateActions();
}

// Until a result grid is the current page, the summary grid stands in, so callers get a grid and
// not null.
TResultGrid* TQryHaveNum_F::ActiveGrid() const {
    auto* g = PageControl1 ? qobject_cast<TResultGrid*>(PageControl1->currentWidget()) : nullptr;
    return g ? g : dxDBGrid1;
}

QString TQryHaveNum_F::focused(const char* field) const {
    TResultGrid* g = ActiveGrid();
    const TResultModel* m = g->Model();
    // Without a current cell the first row counts as focused. In an empty grid row 0 is not below
    // the row count 0, so the next line gives an empty string, which callers must be ready for.
    // The text comes back trimmed, and AdjustOutNum compares row keys in that form.
    const int row = g->currentIndex().isValid() ? g->currentIndex().row() : 0;
    if (row >= m->rowCount()) return QString();
    return m->RawText(row, m->FieldIndex(QLatin1String(field))).trimmed();
}

QStringList TQryHaveNum_F::pageFields() const {
    QStringList names;
    const TResultModel* m = ActiveGrid()->Model();
    // Upper case on both sides: PageChanged raises the words of a condition the same way, so
    // Batch_No and BATCH_NO count as one field.
    for (int c = 0; c < m->columnCount(); ++c) names << m->FieldName(c).toUpper();
    return names;
}

// The page's statement has to be in DesignSql before the rest runs, because UpdateActions composes
// the base query from it. Conditions are pruned before the back button is set, and the price
// hiding is applied last but one because it works on the columns of the newly active grid.
void TQryHaveNum_F::PageChanged() {
    const QString sqls[] = {SumSql, MemoSql, InRecSql, HaveSupplySql};
    // A tab control without a current page gives -1, which is raised to 0 and so means the
    // summary.
    DesignSql = sqls[std::max(0, PageControl1->currentIndex())];
    FillFieldList();
    // A condition stays when every field it names is a column of this page (whole names).
    const QStringList have = pageFields();
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    // SqlParts and the list eSql run in parallel, entry i of one being entry i of the other, so
    // both lose the same index together. Going backwards keeps the indexes still to be visited
    // valid after a removal.
    for (int i = SqlParts.size() - 1; i >= 0; --i) {
        bool keep = true;
        auto it = word.globalMatch(SqlParts[i].sql);
        while (it.hasNext()) {
            // On a page without a List_No column, a condition "List_No like ?" goes: like is an
            // SQL word, but List_No is not among the columns. One unknown field is enough to drop
            // the whole condition, also when its other fields exist here.
            const QString w = it.next().captured();
            if (!isSqlWord(w) && !have.contains(w.toUpper())) keep = false;
        }
        if (keep) continue;
        SqlParts.removeAt(i);
        // takeItem removes the entry from the list and hands its ownership over, so it has to be
        // deleted here.
        delete eSql->takeItem(i);
    }
    bBack->setEnabled(eSql->count() > 0);
    NAdjustOutNum->setVisible(ActiveGrid() == dxDBGrid3);
    NLink->menuAction()->setVisible(ActiveGrid() == dxDBGrid3);
    ApplyPriceHiding();
    UpdateActions();
}

SqlPart TQryHaveNum_F::FormConditions() const {
    SqlPart p;
    if (cbMateState->isChecked()) p.sql += QStringLiteral(" and Use_Flag='Y' ");
    // The views give the audit state as a word, whereas the aAuditor table stores a letter. The
    // condition depends on the same setting as the choice of view in stockPageSql; the two must
    // change together.
    if (SysPara.Need_InAudit.on()) p.sql += QStringLiteral(" and Audit_State='通过' ");
    // Service items hold no stock.
    QString substr;
    // Firebird and SQL Server write the arguments of substring differently, so the argument text
    // is obtained from the database object and put between the parentheses below.
    DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), substr);
    p.sql += QStringLiteral(" and substring(") + substr + QStringLiteral(")<>'FW' ");
    return p;
}

void TQryHaveNum_F::UpdateActions() {
    // "显示所有记录" keeps the unit, the audit and the service restrictions.
    TResultGrid* g = ActiveGrid();
    SqlPart base = BaseQuery();
    base.sql.replace(0, DesignSql.size(), DesignSql);
    const SqlPart own = FormConditions();
    // The values are bound by position, so those of the base query come first, in the same order
    // as the two pieces of SQL.
    g->SetBaseSql(base.sql + own.sql, base.values + own.values);
    const bool rows = g->RecordCount() > 0;
    for (QAction* a : {NInOutHis, NInHis, NOutHis, NRemainNum, NHoldNum, NMaterial, NPatternNum, NLinkOut, NAdjustOutNum})
        a->setEnabled(rows);
}

void TQryHaveNum_F::ApplyPriceHiding() {
    TResultGrid* g = ActiveGrid();
    const TResultModel* m = g->Model();
    // The tick is one for the window but hiding is done per grid, which is why PageChanged calls
    // this again after a switch. A page whose view lacks one of the fields gets a negative index
    // and skips it.
    for (const char* field : {"In_Amt", "InTax_Amt", "Remain_Amt"}) {
        const int c = m->FieldIndex(QLatin1String(field));
        // Unticking brings back only what neither the rights nor the operator hid.
        if (c < 0 || g->IsProgramHidden(c) || g->ColumnTag(c) == TResultGrid::kTagHidden) continue;
        g->setColumnHidden(c, NHidePrice->isChecked());
    }
}

QString TQryHaveNum_F::HelpText() const {
    const QString g = GoodsWord();
    // Worked through: with a retail price of 12, a stock-in price of 8 and 5 pieces in stock, the
    // presale amount is 12×5 = 60 and the presale profit (12-8)×5 = 20. The wholesale lines follow
    // the same pattern.
    QStringList lines{QStringLiteral("默认零售价：") + g + QStringLiteral("字典中的零售价"), QStringLiteral("默认预售金额 ＝ 默认零售价×库存数量"),
                      QStringLiteral("默认预售利润：指按默认零售价销售能挣多少钱？"), QStringLiteral("默认预售利润 ＝ （默认零售价-入库单价）×库存数量"),
                      QStringLiteral("默认批发价：") + g + QStringLiteral("字典中的批发价"), QStringLiteral("默认预批发金额 ＝ 默认批发价×库存数量"),
                      QStringLiteral("默认预批发利润：指按默认批发价销售能挣多少钱？"),
                      QStringLiteral("默认预批发利润 ＝ （默认批发价-入库单价）×库存数量")};
    if (ActiveGrid() == dxDBGrid3 && SysPara.ViewPreRetailPrice.on())
        lines << QStringLiteral("预定零售价：入库时录入的预定零售价") << QStringLiteral("预售金额 ＝ 预定零售价×库存数量")
              << QStringLiteral("预售利润：指按预定零售价销售能挣多少钱？") << QStringLiteral("预售利润 ＝ （预定零售价-入库单价）×库存数量");
    if (ActiveGrid() == dxDBGrid3 && SysPara.ViewPreJobPrice.on())
        lines << QStringLiteral("预定批发价：入库时录入的预定批发价") << QStringLiteral("预批发金额 ＝ 预定批发价×库存数量")
              << QStringLiteral("预批发利润：指按预定批发价销售能挣多少钱？") << QStringLiteral("预批发利润 ＝ （预定批发价-入库单价）×库存数量");
    return lines.join('\n');
}

void TQryHaveNum_F::ApplyColumnOptions() {
    // This hides columns and does not show any, so running it again does no harm, and a column the
    // rights exclude stays hidden whatever was set before.
    for (TResultGrid* g : {dxDBGrid1, dxDBGrid2, dxDBGrid3, dxDBGrid4})
        for (const ::QueryField& f : fields())
            if (!f.visible) g->SetColVisible(f.field, false);
}

namespace {
// One repair in one transaction; false after the error was reported.
bool repair(const std::function<void(SqlTransaction&)>& work) {
    try {
        RunSave(work);
        return true;
    } catch (const SqlError& e) {
        // SqlError alone becomes a false result, after the user has been told; any other exception
        // passes on to the caller.
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
}
}  // namespace

bool TQryHaveNum_F::AutoCheckStock() {
    // Takes each batch's out quantity from the out rows. A batch with Out_Num 7 whose out rows
    // hold 3 and 2 is set to 5; one with NULL and no out rows counts as equal to 0 and is not
    // written. Both updates share a transaction, so a failure in the second also restores what the
    // first set to zero.
    const QString unit = DBVarObj->CurComUnitID;
    // The out rows a batch gave: only the passed ones while out documents need audit.
    const QString outSum = QStringLiteral("(select coalesce(sum(a.PerOut_Num),0) from aOutMemo a where a.ComUnit_ID=aAuditor.ComUnit_ID "
                                          "and a.OutList_No=aAuditor.List_No and a.OutInWare_No=aAuditor.InWare_No") +
                           (SysPara.NeedAudit.on() ? QStringLiteral(" and a.Audit_State='V'") : QString()) + ')';
    return repair([&](SqlTransaction& tx) {
        tx.Exec(QStringLiteral("update aAuditor set Out_Num=0 where ComUnit_ID=? and iBillType_ID=8"), {unit});
        // The sum is a correlated subselect placed in the text twice, once as the new value and
        // once as the test. It contains no placeholder, so the unit is the single bound value.
        tx.Exec(QStringLiteral("update aAuditor set Out_Num=") + outSum + QStringLiteral(" where ComUnit_ID=? and coalesce(Out_Num,0)<>") +
                    outSum,
                {unit});
    });
}

bool TQryHaveNum_F::AdjustOutNum(const QString& value) {
    bool number = false;
    // QString parses with the C locale: 12.5 is accepted, while 12,5, an empty text or letters are
    // refused before the database is touched.
    const double num = value.trimmed().toDouble(&number);
    if (!number) {
        ShowWarning(QStringLiteral("请输入正确的数字"));
        return false;
    }
    // Read before the update, because reopening the grid below loses the current row; the same two
    // keys then find the row again.
    const QString list = focused("List_No"), inWare = focused("InWare_No");
    if (!repair([&](SqlTransaction& tx) {
            tx.Exec(QStringLiteral("update aAuditor set Out_Num=? where ComUnit_ID=? and List_No=? and InWare_No=?"),
                    {num, DBVarObj->CurComUnitID, list, inWare});
        }))
        return false;
    TResultGrid* g = ActiveGrid();
    g->Open(g->CurrentSql(), g->CurrentValues());
    TResultModel* m = g->Model();
    // The grid loads rows in batches of 500, so the adjusted row may lie beyond the first batch.
    // All rows are loaded before the search.
    m->FetchAll();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->RawText(r, m->FieldIndex(QStringLiteral("List_No"))).trimmed() == list &&
            m->RawText(r, m->FieldIndex(QStringLiteral("InWare_No"))).trimmed() == inWare)
            g->setCurrentIndex(m->index(r, 0));
    return true;
}

namespace {
// Rows without a value take it from another row of the same goods, batch number and unit.
QString fillFromSibling(const QString& column) {
    // The column name is spliced into the text at every %1, so callers must pass a fixed name and
    // not input. If one row of a batch has a value and another is empty, the empty one receives
    // it; with several candidates, which one is taken is not fixed. When no such row exists the
    // subselect gives NULL, so an empty text becomes NULL.
    return QStringLiteral("update aAuditor set %1=(select first 1 a.%1 from aAuditor a where a.Material_ID=aAuditor.Material_ID "
                          "and a.Batch_No=aAuditor.Batch_No and a.ComUnit_ID=aAuditor.ComUnit_ID and a.%1<>'') "
                          "where ComUnit_ID=? and (%1='' or %1 is null)")
        .arg(column);
}
}  // namespace

// True means that the statement ran and was committed, also when no row lacked a value.
bool TQryHaveNum_F::UpdateValidDates() {
    return repair([&](SqlTransaction& tx) { tx.Exec(fillFromSibling(QStringLiteral("Valid_Date")), {DBVarObj->CurComUnitID}); });
}

bool TQryHaveNum_F::UpdateSuppliers() {
    return repair([&](SqlTransaction& tx) { tx.Exec(fillFromSibling(QStringLiteral("Supplier_Com")), {DBVarObj->CurComUnitID}); });
}

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQryHaveNum_F"), [](const WindowRole&) -> QWidget* {
        auto* form = new TQryHaveNum_F;
        // Saved layouts are loaded first and the column options applied after them, so a layout
        // cannot bring back a column that the parameters or rights hide.
        for (TResultGrid* g : {form->dxDBGrid1, form->dxDBGrid2, form->dxDBGrid3, form->dxDBGrid4}) g->LoadGridLayout();
        form->ApplyColumnOptions();
        return form;
    });
    return true;
}();
}  // namespace
