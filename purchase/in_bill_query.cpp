// 进货单据查询 (and its kinds) over the stock-in documents.
#include "purchase/in_bill_query.h"

#include "common/document_reopeners.h"
#include "common/line_invoices.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "config/config_services.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "purchase/in_queries.h"
#include "purchase/paper_query.h"
#include "purchase/stock_in_deletes.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {
using K = QueryFieldKind;
// The document list's fields in the order 我想查询 offers them; a field the settings hide is
// neither shown nor offered.
QList<QueryField> billFields(bool returns) {
    // Offers the values that belong to a document as a whole, leaving goods, batch and quantity to
    // the lower grid. Supplier_Com is switched off here yet still selected through kBillColumns,
    // because the supplier entry and the kind filter both use it.
    return {{"Audit_State", "审核状态", K::Code, SysPara.Need_InAudit.on()},
            {"iBillType_Name", "单据种类", K::Code},
            {"In_Date", returns ? "退货日期" : "入库日期", K::Date},
            {"InWare_No", returns ? "退货单号" : "入库单号"},
            {"SupplierCom_Name", "供应商", K::Code},
            {"StorePos_Name", "仓库", K::Code},
            {"Invoice_No", "票据号"},
            {"Should_Amt", "应付金额", K::Number},
            {"Real_Amt", "实付金额", K::Number},
            {"Owe_Amt", "欠款", K::Number},
            {"In_Name", "经手人"},
            {"Buy_Man", "采购员", K::Text, SysPara.ViewBuyMan.on()},
            {"Chk_Man", "质检员", K::Text, SysPara.ViewChkMan.on()},
            {"Keep_Man", "保管员", K::Text, SysPara.ViewKeepMan.on()},
            {"Acc_Man", "会计", K::Text, SysPara.ViewAccMan.on()},
            {"sPay_EndDays", "付款期限(天)", K::Number},
            {"ShouldPay_Date", "应付款日期", K::Date},
            {"AmtMode_Name", "付款方式", K::Code, !SysPara.HideAmtMode.on()},
            {"Audit_Man", "审核人", K::Text, SysPara.Need_InAudit.on()},
            {"Audit_Date", "审核日期", K::Date, SysPara.Need_InAudit.on()},
            {"Input_Man", "录入人"},
            {"InDent_No", "采购订单号"},
            {"Receipt_No", "采购回执单号", K::Text, SysPara.ViewReceipt.on()},
            {"InRemark", "说明"},
            {"Supplier_Com", "供应商编号", K::Text, false},
            {"Input_Date", "录入日期", K::Date},
            {"Input_Time", "时间"},
            {"HeadOutBase_No", "供应商出库单号"},
            {"Head_No", "来源单号"}};
}

// The document grid's columns, in the order it shows them (not that of 我想查询: the number
// before the date, the entry date and time before the order number, the remark near the end).
const char* const kBillColumns =
    "Audit_State,iBillType_Name,InWare_No,In_Date,SupplierCom_Name,StorePos_Name,Invoice_No,Should_Amt,Real_Amt,Owe_Amt,In_Name,"
    "Buy_Man,Chk_Man,Keep_Man,Acc_Man,sPay_EndDays,ShouldPay_Date,AmtMode_Name,Audit_Man,Audit_Date,Input_Man,Input_Date,Input_Time,"
    "InDent_No,Receipt_No,HeadOutBase_No,Head_No,InRemark,Supplier_Com";

// Restricting to aOrder_ID=1 reduces the view's batch rows to one line per document: a document
// with rows 1, 2 and 3 appears once. Documents with an empty Supplier_Com are left out. The text
// ends inside the where clause, so conditions can follow.
QString billSql() {
    return QStringLiteral("select distinct ") + QLatin1String(kBillColumns) +
           QStringLiteral(" from V_aAuditor where aOrder_ID=1 and Supplier_Com<>'' ");
}

// The rows of the focused document, their captions from the parameters.
struct RowColumn {
    // Points at a string literal, so it stays valid for the life of the program and needs no
    // owner.
    const char* field;
    // Held as a string because some captions are put together at run time from the settings.
    QString caption;
};
// One list serves both the captions set in the constructor and the select in LoadDetail(), which
// keeps the two in step. It is not filtered by the settings; ApplyColumnOptions() hides columns
// afterwards. List_No, InWare_No and Material_ID must stay in it, since the row menu reads them
// from the focused row.
QList<RowColumn> rowColumns() {
    const QString g = SysPara.GoodsTitle.isEmpty() ? QStringLiteral("商品") : SysPara.GoodsTitle;
    return {{"aOrder_ID", "行号"},
            {"StorePos_Name", "仓库"},
            {"Material_ID", g + "号"},
            {"Material_Name", g + "名称"},
            {"Material_Pattern", "规格型号"},
            {"MaterialUnit_Name", "单位"},
            {"In_Num", "入库数量"},
            {"Unit_Price", "单价"},
            {"In_Amt", "入库金额"},
            {"Batch_No", "批号"},
            {"Create_Date", "生产日期"},
            {"Valid_Date", "有效期至"},
            {"Remain_Num", "库存数量"},
            {"Remain_Amt", "库存金额"},
            {"Out_Num", "累计出库数量"},
            {"Out_Date", "最新出库日期"},
            {"Tax_Rate", "税率"},
            {"UnitPrice_Tax", "含税单价"},
            {"InTax_Amt", "含税入库金额"},
            {"MaterialBigType_Name", "大类"},
            {"MidType_Name", "中类"},
            {"MaterialTinyType_Name", "小类"},
            {"Color_Name", "颜色"},
            {"Create_Addr", OriginWord()},
            {"Retail_Price", "零售价"},
            {"ReagentType_Name", "剂型"},
            {"Gen_Name", SysPara.SeriesNo.startsWith('5') ? QStringLiteral("商品名") : QStringLiteral("通用名称")},
            {"Pre_RetailPrice", "预定零售价"},
            {"Pre_JobPrice", "预定批发价"},
            {"Authorize_No", "批准文号"},
            {"Reg_Mark", "注册商标"},
            {"Face_Quali", "外观质量"},
            {"Chk_Conclu", "验收结论"},
            {"IsAgentSale", "是否代销"},
            {"Row_Remark", "备注"},
            {"Bar_No", "条码号"},
            {"List_No", "序号"},
            {"InWare_No", "入库单号"},
            {"StorePos_ID", "仓库编号"}};
}

// Hidden in the lower grid by 隐含价格, while kDocumentAmounts is its counterpart for the upper grid.
const QStringList kRowPrices{"In_Amt", "InTax_Amt", "Remain_Amt", "Unit_Price", "UnitPrice_Tax"};
// These columns serve twice: they are summed under the upper grid, and they are what 隐含价格 hides
// there.
const QStringList kDocumentAmounts{"Should_Amt", "Real_Amt", "Owe_Amt"};
}  // namespace

// The upper grid holds documents and the lower one, requested with detailGrid, the rows of the
// focused document. The columns come from kBillColumns, as their order differs from that of the
// offered fields. Kind 'Y' changes captions here; the filtering is left to FormConditions().
TQryBillIn_F::TQryBillIn_F(char kind, QWidget* parent)
    : TQueryWindow(QueryWindowSpec{.designSql = billSql(),
                                   .fields = billFields(kind == 'Y'),
                                   .columns = QString::fromLatin1(kBillColumns).split(','),
                                   .listedFieldsOnly = true,
                                   .keyField = QStringLiteral("InWare_No"),
                                   .countField = QStringLiteral("Invoice_No"),
                                   .dateField = QStringLiteral("In_Date"),
                                   .dateCaption = kind == 'Y' ? QStringLiteral("退货日期 从") : QStringLiteral("入库日期 从"),
                                   .endDayWhole = false,
                                   .unitCondition = true,
                                   .ownEntriesField = QStringLiteral("Input_Man"),
                                   .detailGrid = true,
                                   .lastFocused = true},
                   parent),
      kind_(kind) {
    setObjectName(QStringLiteral("QryBillIn_F"));
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单 双击可修改选中的记录"));
    dxDBGrid2->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    eSql->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    dxDBGrid1->SetSumColumns(kDocumentAmounts);
    // Two parallel lists: the caption at a given position belongs to the field at the same
    // position, so both must be filled in the same pass.
    QStringList fields, captions;
    for (const RowColumn& c : rowColumns()) {
        fields << QLatin1String(c.field);
        captions << c.caption;
    }
    dxDBGrid2->SetCaptions(fields, captions);
    dxDBGrid2->SetCountColumn(QStringLiteral("Material_Name"));

    // The panel owns the button through its parent, and the layout is asked for its type first
    // because just a box layout has the addWidget() call used here.
    const auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, pButtons);
        b->setObjectName(QLatin1String(name));
        if (auto* box = qobject_cast<QBoxLayout*>(pButtons->layout())) box->addWidget(b);
        return b;
    };
    BtnInmemo = button(QStringLiteral("修改&E"), "BtnInmemo");
    btnAudit = button(QStringLiteral("审核&U"), "btnAudit");
    btnPrintIn = button(QStringLiteral("打印入库单&P"), "btnPrintIn");
    btnPopMenu = button(QStringLiteral(" 功能&L →"), "btnPopMenu");
    btnAudit->setVisible(SysPara.Need_InAudit.on());
    PopupMenu_Act = new QMenu(this);
    NChangeInPrice = PopupMenu_Act->addAction(QStringLiteral("调价..."));
    // The menu opens at the lower left corner of the button, where the screen has room. For a
    // button 30 pixels high whose top left corner is at (200, 500) on the screen, the point is
    // (200, 530).
    connect(btnPopMenu, &QPushButton::clicked, this,
            [this] { PopupMenu_Act->popup(btnPopMenu->mapToGlobal(QPoint(0, btnPopMenu->height()))); });
    // Price changing goes through the same Reopen() as the other modes, so the lists are refreshed
    // in the same way after it.
    connect(NChangeInPrice, &QAction::triggered, this, [this] { Reopen('C'); });
    // Both menus have to be built before UpdateActions() and LoadDetail() run below, as these two
    // enable and disable the menu entries.
    buildDocumentMenu();
    buildRowMenu();
    connect(BtnInmemo, &QPushButton::clicked, this, [this] { Reopen('E'); });
    connect(btnAudit, &QPushButton::clicked, this, [this] { Reopen('V'); });
    connect(btnPrintIn, &QPushButton::clicked, this, [this] {
        if (dxDBGrid1->RecordCount() > 0) PrintInBill(QStringLiteral("入库单"), QStringLiteral(" select * from V_aAuditor where 1=1 "), focused("InWare_No"));
    });
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { Reopen('E'); });
    // Moving to another document runs the detail query again, so the lower grid and the modify and
    // audit states follow the focused line.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LoadDetail(); });
    // A refill of the grid is handled as well as a move within it, since the rows shown below may
    // then belong to a document that is no longer focused.
    connect(dxDBGrid1, &TResultGrid::Reopened, this, [this] { LoadDetail(); });
    // Rows saved with an empty stock-in date take their entry date.
    ExecSql(QStringLiteral("update aAuditor set In_Date=Input_Date where In_Date='1900-01-01' "));
    // UpdateActions() comes first and enables by the presence of rows alone; LoadDetail() then
    // narrows this by document kind and audit state. In the opposite order the narrowing would be
    // overwritten.
    UpdateActions();
    LoadDetail();
}

void TQryBillIn_F::buildDocumentMenu() {
    QMenu* menu = dxDBGrid1->Menu();
    // The existing first entry is the anchor, so the entries made here stand above the grid's own
    // ones in the order of these statements.
    QAction* first = menu->actions().value(0);
    const auto add = [&](const QString& caption, const QKeySequence& key = {}) { return TQueryWindow::AddKeyedMenuItem(this, menu, first, caption, key); };
    NAudit = add(QStringLiteral("审核"), Qt::Key_F10);
    NAudit->setVisible(SysPara.Need_InAudit.on());
    NinView = add(QStringLiteral("浏览入库单"), Qt::Key_F5);
    NInModify = add(QStringLiteral("修改入库单"), Qt::Key_F2);
    NModiAmtMode = add(QStringLiteral("修改特殊项"));
    auto* link = new QMenu(QStringLiteral("关联"), menu);
    menu->insertMenu(first, link);
    NSupplierInfo = link->addAction(QStringLiteral("供应商详情..."));
    NSupplierInfo->setShortcut(Qt::Key_F3);
    NAllPaper = add(QStringLiteral("显示所有单据"));
    NAllPaper->setCheckable(true);
    // Kind 'A' has no use for the entry, as nothing is filtered there. FormConditions() relies on
    // this visibility to recognise that case, so showing the entry for 'A' would also bring the
    // kind filter into play.
    NAllPaper->setVisible(kind_ != 'A');
    NPrnPriceLabel = add(QStringLiteral("打印价签"));
    NIsPrice = add(QStringLiteral("隐含价格"), QKeySequence(Qt::CTRL | Qt::Key_D));
    NIsPrice->setCheckable(true);
    NDel = add(QStringLiteral("删除当前单据"));
    menu->insertSeparator(first);
    // Pairs each action with its mode letter, so that one loop can connect them all to Reopen().
    const std::pair<QAction*, char> modes[] = {{NAudit, 'V'}, {NinView, '0'}, {NInModify, 'E'}, {NModiAmtMode, 'F'}};
    for (auto [action, mode] : modes) connect(action, &QAction::triggered, this, [this, m = mode] { Reopen(m); });
    connect(NSupplierInfo, &QAction::triggered, this, [this] {
        // The empty grid is tested first, so the right is not asked for when there is no supplier
        // to show.
        if (dxDBGrid1->RecordCount() == 0 || !DBVarObj->CheckPower(QStringLiteral("BB"))) return;
        // The supplier is looked up by its number together with the current unit, both quoted into
        // the condition text.
        EditSupplier('E',
                     QStringLiteral(" and SupplierCom_ID=") + QuotedStr(focused("Supplier_Com")) + QStringLiteral(" and ComUnit_ID=") +
                         QuotedStr(DBVarObj->CurComUnitID) + ' ',
                     QStringLiteral("03"));
    });
    // The tick changes what FormConditions() returns, which is why the conditions are gathered
    // anew before the query runs.
    connect(NAllPaper, &QAction::triggered, this, [this] {
        showKindCaptions();
        AddCondition();
        RunQuery();
    });
    connect(NPrnPriceLabel, &QAction::triggered, this, [this] {
        if (dxDBGrid1->RecordCount() == 0) return;
        // Labels are printed for the goods on all rows of the document, sorted by goods number;
        // the entry in the lower grid's menu prints for the focused goods alone.
        PrintInBill(QStringLiteral("价签"),
                  QStringLiteral("select * from V_aAuditor where InWare_No=") + QuotedStr(focused("InWare_No")) +
                      QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + QStringLiteral(" order by Material_ID "),
                  QString());
    });
    // Prices stand in both grids, so one tick has to reach both: document amounts above, row
    // prices below.
    connect(NIsPrice, &QAction::triggered, this, [this](bool hide) {
        for (const QString& c : kDocumentAmounts) dxDBGrid1->SetColVisible(c, !hide);
        for (const QString& c : kRowPrices) dxDBGrid2->SetColVisible(c, !hide);
        ApplyColumnOptions();   // what the rights and settings hide stays hidden
    });
    connect(NDel, &QAction::triggered, this, &TQryBillIn_F::DeleteDocument);
}

// The same anchoring as in the document menu, applied to the lower grid. The entries here read
// their values through focusedRow(), not focused().
void TQryBillIn_F::buildRowMenu() {
    QMenu* menu = dxDBGrid2->Menu();
    QAction* first = menu->actions().value(0);
    NInvoiceNum = TQueryWindow::AddKeyedMenuItem(this, menu, first, QStringLiteral("按行采购开票"), QKeySequence(Qt::CTRL | Qt::Key_F12));
    NInvoiceNum->setVisible(SysPara.SaleInvoiceNum.on());
    auto* link = new QMenu(QStringLiteral("关联"), menu);
    menu->insertMenu(first, link);
    NOut = link->addAction(QStringLiteral("出库信息"));
    NOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
    // The builder gets a reader instead of fixed values, so the goods are looked up when an entry
    // is used. An empty lower grid answers with an empty string. The buffer behind qPrintable()
    // lives until the end of the full expression, which is long enough for focusedRow().
    const GoodsRowMenu goods =
        AddGoodsRowMenu(this, menu, first, [this](const QString& f) { return dxDBGrid2->RecordCount() ? focusedRow(qPrintable(f)) : QString(); },
                        false);
    goods.NInDentHis->setVisible(false);   // the stock-in rows' histories are of stock
    NPrnPriceLabels = TQueryWindow::AddKeyedMenuItem(this, menu, first, QStringLiteral("打印单个价签"));
    NViewAllField2 = TQueryWindow::AddKeyedMenuItem(this, menu, first, QStringLiteral("显示所有列"));
    NDelRow = TQueryWindow::AddKeyedMenuItem(this, menu, first, QStringLiteral("删除当前行"));
    menu->insertSeparator(first);
    connect(NInvoiceNum, &QAction::triggered, this, [this] {
        InvoiceFocusedLine(dxDBGrid2, false, QStringLiteral("按行采购开票"));
    });
    connect(NOut, &QAction::triggered, this, [this] {
        if (dxDBGrid2->RecordCount() > 0) OpenLinkedQryOutMemo(focusedRow("Material_Name"), focusedRow("List_No"), focusedRow("InWare_No"));
    });
    connect(NPrnPriceLabels, &QAction::triggered, this, [this] {
        if (dxDBGrid2->RecordCount() > 0)
            PrintInBill(QStringLiteral("价签"),
                      QStringLiteral("select * from V_aMaterial where Material_ID=") + QuotedStr(focusedRow("Material_ID")) + ' ',
                      QString());
    });
    // Connected straight to the grid, so the setting is not remembered here: the next LoadDetail()
    // applies the column options again.
    connect(NViewAllField2, &QAction::triggered, dxDBGrid2, &TResultGrid::ShowAllColumns);
    connect(NDelRow, &QAction::triggered, this, &TQryBillIn_F::DeleteRow);
}

// The returns wording holds for kind 'Y' while its filter is active. Ticking 显示所有单据 lets other
// kinds in, and the captions turn general.
void TQryBillIn_F::showKindCaptions() { ShowInKindCaptions(cbDate, dxDBGrid1, kind_ == 'Y' && !NAllPaper->isChecked()); }

// Kind 'A', whose entry is hidden, and a ticked 显示所有单据 both give an empty condition. An unticked
// window of kind 'Y' gets the filter for 'Y', keyed on Supplier_Com rather than on the document
// number as in the row query.
SqlPart TQryBillIn_F::FormConditions() const {
    if (NAllPaper->isChecked() || !NAllPaper->isVisible()) return {};
    return {InKindFilter(kind_, QStringLiteral("Supplier_Com")), {}};
}

// Reads the document line above; focusedRow() reads the goods line below. Mixing them up would ask
// a grid for the wrong record.
QString TQryBillIn_F::focused(const char* field) const { return dxDBGrid1->FocusedText(QLatin1String(field)); }
QString TQryBillIn_F::focusedRow(const char* field) const { return dxDBGrid2->FocusedText(QLatin1String(field)); }

// This looks at nothing but whether there are documents. The finer rules need the focused document
// and sit in LoadDetail(), which callers here run straight afterwards.
void TQryBillIn_F::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    for (QPushButton* b : {BtnInmemo, btnPrintIn, btnAudit}) b->setEnabled(rows);
    for (QAction* a : {NinView, NAudit, NInModify, NModiAmtMode, NPrnPriceLabel}) a->setEnabled(rows);
}

// Fills the lower grid and settles what may be done with the focused document. With no document it
// empties the grid and leaves early, so the states UpdateActions() has just switched off stay off.
void TQryBillIn_F::LoadDetail() {
    if (dxDBGrid1->RecordCount() == 0) {
        dxDBGrid2->Model()->Clear();
        NDelRow->setEnabled(false);
        return;
    }
    const QString kind = focused("iBillType_Name");
    // Without auditing, this result stands and is copied further down: for a 调拨入库单 the button,
    // NInModify and the audit entries are all disabled, and Reopen() then turns down a double
    // click too.
    BtnInmemo->setEnabled(kind != QStringLiteral("调拨入库单") && kind != QStringLiteral("配货入库单"));
    QStringList columns;
    for (const RowColumn& c : rowColumns()) columns << QLatin1String(c.field);
    // The select names the columns in the order of rowColumns(), matching the captions. Document
    // number and unit are bound as values, in the order of the two question marks, and the rows
    // come back by line number.
    dxDBGrid2->Open(QStringLiteral("select ") + columns.join(',') +
                        QStringLiteral(" from V_aAuditor where 1=1 and InWare_No=? and ComUnit_ID=? order by aOrder_ID"),
                    {focused("InWare_No"), DBVarObj->CurComUnitID});
    // Applied after each load, so a tick on 隐含价格 also holds for the rows of the next document.
    ApplyColumnOptions();
    const bool rows = dxDBGrid2->RecordCount() > 0;
    // Decided by the detail rows and not by the document, because these entries act on the focused
    // goods line.
    for (QAction* a : {NOut, NPrnPriceLabels, NInvoiceNum, NDelRow}) a->setEnabled(rows);
    // Under audit a passed document is changed no more.
    if (btnAudit->isVisible()) BtnInmemo->setEnabled(focused("Audit_State") != QStringLiteral("通过"));
    // BtnInmemo holds the decision and the other three copy it, so a new rule for modifying has to
    // be put in before this point.
    NInModify->setEnabled(BtnInmemo->isEnabled());
    btnAudit->setEnabled(BtnInmemo->isEnabled());
    NAudit->setEnabled(BtnInmemo->isEnabled());
}

void TQryBillIn_F::ApplyColumnOptions() {
    const bool hidden = NIsPrice && NIsPrice->isChecked();
    ApplyInHeadOptions(dxDBGrid1);
    // Comes after the shared head options and so has the last word on the amounts. Both conditions
    // must hold: with P1 set and 隐含价格 ticked the result is false, and without P1 unticking does
    // not bring the amounts back.
    for (const QString& c : kDocumentAmounts) dxDBGrid1->SetColVisible(c, CurOperator.P1 && !hidden);
    ApplyInRowOptions(dxDBGrid2, hidden ? kRowPrices : QStringList());
    // The warehouse of a single row is shown when MutiStoreIn is on; the document line above has a
    // warehouse column of its own.
    dxDBGrid2->SetColVisible(QStringLiteral("StorePos_Name"), SysPara.MutiStoreIn.on());
}

// The states set by LoadDetail() are tested again because a double click does not pass through a
// button. Modes '0' and 'C' have no test here and go on to ReopenFocusedIn().
void TQryBillIn_F::Reopen(char mode) {
    // The hub's guards; the reopener checks the right and the document's own refusals.
    if ((mode == 'E' && (!NInModify->isVisible() || !NInModify->isEnabled())) ||
        (mode == 'V' && (!btnAudit->isVisible() || !btnAudit->isEnabled())) || (mode == 'F' && !NModiAmtMode->isEnabled()))
        return;
    // A false result ends the matter without reloading. Otherwise both grids' states are renewed,
    // general rule first and focused document second.
    if (!ReopenFocusedIn(this, dxDBGrid1, mode, QStringLiteral("InWare_No"))) return;
    UpdateActions();
    LoadDetail();
}

// Runs the present statement again with its values, so the user's conditions survive a deletion.
// The detail is reloaded too, since another document may now have the focus.
void TQryBillIn_F::requery() {
    StepProgress(20);
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    UpdateActions();
    LoadDetail();
    HideProgress();
}

void TQryBillIn_F::DeleteDocument() {
    // The deletion function is reached with a document in focus, and false from it leaves both
    // grids as they are.
    if (dxDBGrid1->RecordCount() == 0 || !DeleteStockInDocument(focused("InWare_No"))) return;
    requery();
}

void TQryBillIn_F::DeleteRow() {
    // Both grids must have a row, because the document number comes from the upper one and List_No
    // from the lower one.
    if (dxDBGrid1->RecordCount() == 0 || dxDBGrid2->RecordCount() == 0) return;
    if (!DeleteStockInRow(focused("InWare_No"), focusedRow("List_No"))) return;
    // Reloading the detail shows what is left. From a document of two rows, the first deletion
    // leaves one and the upper grid keeps its place; the second leaves none, and the document list
    // is queried again.
    LoadDetail();
    // The document's last row went: the document went with it.
    if (dxDBGrid2->RecordCount() == 0) requery();
}

namespace {
// The lambda runs when the constant is initialised at program start and enters the window under
// the name by which it is opened.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQryBillIn_F"), [](const WindowRole& role) -> QWidget* {
        // A kind of 0 in the role means none was given, and the window opens as 'A', unfiltered
        // and without 显示所有单据.
        auto* w = new TQryBillIn_F(role.kind ? role.kind : 'A');
        // An empty title in the role leaves the window's own title in place.
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
