// The settlement queries: condition-builder windows over the settlement views of the current
// unit, with the settlement window reached through its reopener.
#include "repair/settlement_queries.h"

#include "common/document_reopeners.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/value_format.h"
#include "config/config_services.h"
#include "core/sql_exec.h"
#include "goods/goods_services.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "printing/print_services.h"
#include "repair/settlements.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {
using K = QueryFieldKind;

// Builds the spec of the bill list. V_bSettleMemo gives a row for each line of a bill, and RowNo=1
// keeps one of them, so a bill of five lines shows once. The select ends in a where clause because
// later conditions, such as carCondition's, begin with " and " and are appended to it. Whatever
// the window's actions read through FocusedText, such as Fix_No or OReal_Amt, has to be in this
// select.
QueryWindowSpec billSpec() {
    return QueryWindowSpec{
        .designSql = QStringLiteral(
            " select Settle_Date,OutBase_No,ClientType_Name,Client_Name,Fix_No,OShould_Amt,OReal_Amt,Owe_Amt,Input_Date,Work_Man,"
            "Settle_SignMan,Car_Type,Car_No,Car_KM,Input_Man,AmtMode_Name,Leaguer_Card,StorePos_Name,OutFac_ChkMan,Settle_CashMan "
            "from V_bSettleMemo where RowNo=1 "),
        .fields = {{"OutBase_No", "结算单号"},         {"Settle_Date", "结算日期", K::Date}, {"ClientType_Name", "客户类别", K::Code},
                   {"Client_Name", "客户", K::Code},     {"OShould_Amt", "应收金额", K::Number}, {"OReal_Amt", "实收金额", K::Number},
                   {"Owe_Amt", "未收款", K::Number},     {"Fix_No", "报修单号"},               {"Car_No", "车牌号"},
                   {"Car_Type", "车型"},                 {"Car_KM", "行驶里程(KM)", K::Number}, {"Work_Man", "主修工"},
                   {"Settle_SignMan", "制单人"},         {"Input_Date", "录入时间", K::Date},  {"Input_Man", "录入人"},
                   {"AmtMode_Name", "付款方式", K::Code}, {"Leaguer_Card", "会员卡号", K::Text, false},
                   {"StorePos_Name", "仓库", K::Code},   {"OutFac_ChkMan", "出厂检验员"},      {"Settle_CashMan", "收款人"}},
        .keyField = QStringLiteral("OutBase_No"),
        .countField = QStringLiteral("OutBase_No"),
        .dateField = QStringLiteral("Settle_Date"),
        .dateCaption = QStringLiteral("结算日期 从"),
        .endDayWhole = false,
        .unitCondition = true,
        .detailGrid = true,
    };
}

// Gives the condition fields of the two line queries. The commission list is short and matches the
// columns that query selects; the other covers the line together with its bill's header. The flags
// taken from FourDir, HideAmtMode and HideScore are the same switches ApplyColumnOptions applies
// to the grid, so change both places together.
QList<QueryField> lineFields(bool commission) {
    if (commission)
        return {{"OutBase_No", "结算单号"},        {"Settle_Date", "结算日期", K::Date}, {"Fix_No", "报修单号"},
                {"Material_ID", "服务/配件编号"},   {"Material_Name", "服务/配件名称", K::Code},
                {"Settle_Amt", "维修费/配件金额", K::Number}, {"Fix_Man", "维修人"}, {"Fix_Per", "提成%", K::Number},
                {"Fix_Prize", "提成金额", K::Number}, {"RowNo", "行号", K::Number, false}};
    // A field whose visibility hangs on a setting takes the setting's value when the spec is
    // built, that is, when the window is constructed.
    return {{"OutBase_No", "结算单号"},       {"Settle_Date", "结算日期", K::Date}, {"Settle_SignMan", "制单人"},
            {"ClientType_Name", "客户类别", K::Code}, {"Client_ID", "客户编号"},   {"Client_Name", "客户", K::Code},
            {"Car_No", "车牌号"},              {"RowNo", "行号", K::Number},       {"Material_ID", "配件编号"},
            {"Material_Name", "配件名称", K::Code}, {"MaterialUnit_Name", "单位", K::Code}, {"Material_Pattern", "规格型号"},
            {"Settle_Num", "数量", K::Number},  {"Work_Price", "工时定额", K::Number}, {"Work_Time", "工时", K::Number},
            {"Retail_Price", "工时费", K::Number}, {"Out_Agio", "折扣", K::Number},  {"Settle_Amt", "金额", K::Number},
            {"UnitPrice", "单价", K::Number},   {"Fix_Man", "维修人"},              {"Fix_Per", "维修提成%", K::Number},
            {"Fix_Prize", "维修提成金额", K::Number}, {"Row_Remark", "行备注"},     {"Input_Date", "录入时间", K::Date},
            {"Input_Man", "录入人"},            {"Settle_Remark", "说明"},          {"Create_Addr", "产地"},
            {"MaterialBigType_Name", "大类", K::Code}, {"MidType_Name", "中类", K::Code, SysPara.FourDir.on()},
            {"MaterialTinyType_Name", "小类", K::Code}, {"Fix_No", "报修单号"},       {"Car_Type", "车型"},
            {"Car_KM", "行驶里程", K::Number},  {"AmtMode_Name", "付款方式", K::Code, !SysPara.HideAmtMode.on()},
            {"OutFac_ChkMan", "出厂检验员"},    {"Settle_CashMan", "收款人"},       {"StorePos_Name", "仓库", K::Code},
            {"Work_Man", "主修工"},             {"PerOut_Date", "出库日期", K::Date},
            {"Leaguer_Card", "会员卡号", K::Text, !SysPara.HideScore.on()},
            // The view's keys and the bill's totals serve the window's actions, not the lines.
            {"ComUnit_ID", "单位", K::Text, false}, {"Order_ID", "出库顺序号", K::Number, false},
            {"OShould_Amt", "应收金额", K::Number, false}, {"OReal_Amt", "实收金额", K::Number, false},
            {"Owe_Amt", "未收款", K::Number, false}};
}

// The lines' columns as the grid shows them, whatever order the view gives them in.
const QStringList kLineColumns{
    "OutBase_No",   "Car_No",        "ClientType_Name",  "Settle_Date",          "Settle_SignMan", "Client_ID",       "Client_Name",
    "RowNo",        "Material_ID",   "Material_Name",    "MaterialUnit_Name",    "Material_Pattern", "Settle_Num",    "Work_Price",
    "Work_Time",    "Retail_Price",  "Out_Agio",         "UnitPrice",            "Settle_Amt",     "Fix_Man",         "Fix_Per",
    "Fix_Prize",    "Row_Remark",    "Work_Man",         "Input_Date",           "Input_Man",      "Settle_Remark",   "Create_Addr",
    "MaterialBigType_Name", "MidType_Name", "MaterialTinyType_Name", "Fix_No",   "Car_Type",       "Car_KM",          "AmtMode_Name",
    "OutFac_ChkMan", "Settle_CashMan", "StorePos_Name",  "PerOut_Date",          "Leaguer_Card"};

// The commission lines' columns as the grid shows them.
const QStringList kCommissionColumns{"OutBase_No", "Settle_Date", "Fix_No",  "Material_ID", "Material_Name",
                                     "Fix_Man",    "Settle_Amt",  "Fix_Per", "Fix_Prize",   "RowNo"};

// Makes one spec serve two windows. The commission query selects its ten columns by name and keeps
// lines with a non-zero Fix_Per and a Fix_Man: a line at 5% with no repairman is left out. The
// other query takes everything the view has, because DeleteRowClick reads OReal_Amt, which is not
// among kLineColumns.
QueryWindowSpec lineSpec(bool commission) {
    QueryWindowSpec s{
        .designSql = commission ? QStringLiteral(" select ") + kCommissionColumns.join(',') +
                                      QStringLiteral(" from V_bSettleMemo where Fix_Per<>0 and Fix_Man<>'' ")
                                : QStringLiteral(" select * from V_bSettleMemo where 1=1 "),
        .fields = lineFields(commission),
        .columns = commission ? kCommissionColumns : kLineColumns,
        .keyField = QStringLiteral("OutBase_No"),
        .countField = QStringLiteral("OutBase_No"),
        .unitCondition = true,
    };
    // The date range on Settle_Date is set for the settlement lines alone; the commission query
    // keeps the spec's own defaults for these members.
    if (!commission) {
        s.dateField = QStringLiteral("Settle_Date");
        s.dateCaption = QStringLiteral("结算日期 从");
        s.endDayWhole = false;
    }
    return s;
}

// What every settlement query does with the focused line's bill.
struct BillCommands {
    // Borrowed, not owned. The struct holds nothing but this pointer, so it is cheap to copy and
    // can be made on the spot wherever a command is needed.
    TQueryWindow* w;
    // Guards the commands below: without a line there is no bill number to work on.
    bool rows() const { return w->dxDBGrid1->RecordCount() > 0; }
    QString no() const { return w->FocusedText(QStringLiteral("OutBase_No")); }

    // Mode 'E' modifies and needs the right VJ, while '0' browses and asks for no right. The
    // reopener tells whether data changed, and only then is the list queried again, placed on the
    // same bill. A refusal inside the reopener, as for a bill with receipts booked, comes back as
    // false and leaves the list alone.
    void reopen(char mode) const {
        if (!rows()) return;
        if (mode == 'E' && !DBVarObj->CheckPower(QStringLiteral("VJ"))) return;
        // Both are read before the other window opens: the number is needed again for ReopenAt,
        // and the caption has to be put back once that window has closed.
        const QString bill = no(), caption = w->windowTitle();
        const bool changed = ReopenDocument(QStringLiteral("ReopenCarSettle"), mode, bill, QStringLiteral("结算单"));
        SetFunctionCaption(caption);
        if (changed) w->ReopenAt(bill);
    }
    // Prints from V_aOutMemo, not from the view this list is built on; the bill number picks the
    // document and the client type's name goes along with it. The settlement window prints through
    // the same view.
    void print() const {
        if (!rows()) return;
        PrintBill(QStringLiteral("结算单"), QStringLiteral(" select * from V_aOutMemo where 1=1 "), no(),
                  w->FocusedText(QStringLiteral("ClientType_Name")), 'V');
    }
    // Goes from the bill to its repair order. The menu entry is disabled when Fix_No is empty, and
    // the test here repeats that rule for a call that comes some other way.
    void carFix() const {
        const QString fixNo = w->FocusedText(QStringLiteral("Fix_No")), caption = w->windowTitle();
        if (!rows() || fixNo.isEmpty()) return;
        OpenLinkedCarFixQry(fixNo);
        SetFunctionCaption(caption);
    }
    // Opens the requisition query restricted to this bill's OutBase_No, which the settlement and
    // the requisition share. The condition starts with " and " because it is added to a where
    // clause, and QuotedStr quotes the number as an SQL literal.
    void requisition() const {
        if (!rows()) return;
        const QString caption = w->windowTitle();
        OpenLinkedQryOutMemoWhere(QStringLiteral(" ") + no(), QStringLiteral(" and OutBase_No=") + QuotedStr(no()) + ' ');
        SetFunctionCaption(caption);
    }
    // The paid-amount refusal, the question, then the delete with its log line.
    bool remove(const QString& bill, int rowNo, double received, const QString& question, const QString& logLine) const {
        // The steps run from the cheapest refusal to the final act: the right XP, the paid amount,
        // the question, the delete. True comes back only after the delete has gone through, and
        // the callers refresh their grids on that alone. With AccDefAmt on, a received amount of
        // 200 ends it here with a warning; with AccDefAmt off the same bill goes on to the
        // question.
        if (!DBVarObj->CheckPower(QStringLiteral("XP"))) return false;
        if (SysPara.AccDefAmt.on() && received != 0) {
            ShowWarning(QStringLiteral("此单据已被财务结算，不能删除"));
            return false;
        }
        if (AskYesNo(question) != IDYES) return false;
        try {
            // Row 0 is what the whole-bill command passes; the row commands pass the line's RowNo.
            DeleteSettlement(bill, rowNo, logLine);
        } catch (const SqlError& e) {
            // The database error ends here as a message with its statement, since an exception
            // must not travel out of a Qt slot into the event loop.
            ReportSqlError(e.sql, e.message);
            return false;
        }
        return true;
    }
    // Connects the commands shared by both query windows. The two buttons and the requisition
    // entry may be null, as they are in the commission query, and are then skipped; the other
    // three entries are required.
    void wire(QPushButton* edit, QPushButton* print, QAction* editItem, QAction* view, QAction* carFixItem, QAction* outItem) const {
        // The lambdas must hold a copy. The callers write BillCommands{this}.wire(...), so this
        // object is gone as soon as the statement ends, and a captured `this` would point to
        // nothing by the first click.
        const BillCommands c = *this;
        QObject::connect(editItem, &QAction::triggered, w, [c] { c.reopen('E'); });
        QObject::connect(view, &QAction::triggered, w, [c] { c.reopen('0'); });
        QObject::connect(carFixItem, &QAction::triggered, w, [c] { c.carFix(); });
        if (outItem) QObject::connect(outItem, &QAction::triggered, w, [c] { c.requisition(); });
        // The button triggers the menu entry instead of calling reopen itself, so button, menu and
        // double click share one path.
        if (edit) QObject::connect(edit, &QPushButton::clicked, editItem, &QAction::trigger);
        if (print) QObject::connect(print, &QPushButton::clicked, w, [c] { c.print(); });
        QObject::connect(w->dxDBGrid1, &QAbstractItemView::doubleClicked, editItem, [editItem, view, edit] {
            // The commission query browses on a double click; the others modify.
            (edit ? editItem : view)->trigger();
        });
    }
};

// The plate box beside the conditions: Enter queries; a part of a plate finds the bills whose
// plate holds it, with or without a field condition.
QLineEdit* addCarBox(TQueryWindow* w) {
    // Builds the box and hooks it to the query button. The text is not stored elsewhere:
    // FormConditions reads the box when the conditions are put together.
    auto* box = new QLineEdit;
    box->setObjectName(QStringLiteral("eCar_No"));
    box->setMaximumWidth(110);
    if (auto* row = qobject_cast<QBoxLayout*>(w->pButtons->layout())) {
        // Both inserts go to position 0, so the label, inserted second, ends up to the left of the
        // box.
        row->insertWidget(0, box);
        row->insertWidget(0, new QLabel(QStringLiteral("车牌号")));
    }
    // Turns typing into capitals in place. setText moves the cursor to the end, hence the saved
    // position: typing b after the A of "A12" gives "Ab12" with the cursor at 2, which becomes
    // "AB12" with the cursor still at 2. textEdited is not emitted by setText, so the handler does
    // not call itself.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        const int at = box->cursorPosition();
        box->setText(t.toUpper());
        box->setCursorPosition(at);
    });
    // An empty box does nothing on Enter, so a stray key press does not start a query without a
    // plate.
    QObject::connect(box, &QLineEdit::returnPressed, w, [w, box] {
        if (!box->text().trimmed().isEmpty()) w->bAppend->click();
    });
    return box;
}
// Gives an empty part for a blank box and for a null one, which is how the commission query,
// having no box, passes through. Otherwise the trimmed text is bound as a parameter between
// percent signs: "A12" becomes "%A12%" and matches a plate that holds A12 at either end or in the
// middle.
SqlPart carCondition(const QLineEdit* box) {
    if (!box || box->text().trimmed().isEmpty()) return {};
    return {QStringLiteral(" and (Car_No like ?)"), {QLatin1Char('%') + box->text().trimmed() + QLatin1Char('%')}};
}

// Returns the repair order entry and hands the requisition entry back through outItem. That
// reference is assigned in both cases, to null when withOut is false, so the caller's pointer has
// a defined value afterwards.
QAction* linkMenu(TQueryWindow* w, QAction*& outItem, bool withOut) {
    auto* link = new QMenu(QStringLiteral("关联"), w);
    QAction* carFix = link->addAction(QStringLiteral("报修信息"));
    carFix->setObjectName(QStringLiteral("NCarFix"));
    outItem = withOut ? link->addAction(QStringLiteral("领料信息")) : nullptr;
    if (outItem) outItem->setObjectName(QStringLiteral("NOutInfor"));
    // Goes in front of the present first entry, so entries added to the menu earlier move below
    // it. For an empty menu value(0) is null, and inserting before null appends.
    w->dxDBGrid1->Menu()->insertMenu(w->dxDBGrid1->Menu()->actions().value(0), link);
    return carFix;
}
// `a` runs on the focused line of `grid` (its goods code and name), when there is one.
template <typename Run>
QAction* onLine(QWidget* owner, TResultGrid* grid, QAction* a, Run run) {
    // The line is read when the action fires, not when it is connected, so one connection serves
    // whichever line has the focus. `run` gets the goods code first and the name second, and is
    // not called on an empty grid.
    QObject::connect(a, &QAction::triggered, owner, [grid, run] {
        if (grid->RecordCount() > 0) run(grid->FocusedText(QStringLiteral("Material_ID")), grid->FocusedText(QStringLiteral("Material_Name")));
    });
    return a;
}
// 配件信息: the goods card, a service item's as such.
QAction* goodsCard(QWidget* owner, TResultGrid* grid, QAction* a) {
    // The code's prefix decides the kind of card: a code beginning with FW is a service item and
    // opens as 'F', another code opens as 'M'.
    a->setObjectName(QStringLiteral("NMaterial"));
    return onLine(owner, grid, a, [](const QString& id, const QString&) {
        EditMaterial('E', QStringLiteral(" and Material_ID=") + QuotedStr(id) + QLatin1Char(' '), id.startsWith(QLatin1String("FW")) ? 'F' : 'M');
    });
}
}  // namespace

// ---------------------------------------------------------------- 结算单查询

TQrybSettle_F::TQrybSettle_F(QWidget* parent) : TQueryWindow(billSpec(), parent) {
    // The order of construction matters. The buttons and menu entries have to exist before wire
    // connects them and before UpdateActions, at the very end, enables them without testing for
    // null.
    setObjectName(QStringLiteral("QrybSettle_F"));
    setWindowTitle(QStringLiteral("结算单据查询"));
    btnPrintBan = AddActionButton("btnPrintBan", QStringLiteral("打印结算单&B"));
    btnEditSettle = AddActionButton("btnEditSettle", QStringLiteral("修改&M"));
    eCar_No = addCarBox(this);
    NEditSettle = AddMenuItem("NEditSettle", QStringLiteral("修改结算单"));
    NViewSettle = AddMenuItem("NViewSettle", QStringLiteral("浏览结算单"));
    NCarFix = linkMenu(this, NOutInfor, true);
    AddMenuSeparator();
    NDel = dxDBGrid1->Menu()->addAction(QStringLiteral("删除当前单据"), this, &TQrybSettle_F::DeleteSettlementClick);
    NDel->setObjectName(QStringLiteral("NDel"));
    // The goods of the focused line, above the grid's own items; a service item has no stock.
    QMenu* lower = dxDBGrid2->Menu();
    // Taken before anything is inserted. It marks the grid's own first entry, and the goods
    // entries below are put in front of it one after another, so they keep the order in which they
    // are written here.
    QAction* first = lower->actions().value(0);
    // Adds an entry to either menu: in the grid's menu it goes before `first`, while in the
    // history submenu null is passed as the place, since `first` does not belong to that menu.
    const auto item = [&](QMenu* menu, const char* caption, const QKeySequence& key = {}) {
        return TQueryWindow::AddKeyedMenuItem(this, menu, menu == lower ? first : nullptr, QString::fromUtf8(caption), key);
    };
    // The name handed on has the pattern appended, so goods that differ only in specification can
    // be told apart in the stock window.
    NRemainNum = onLine(this, dxDBGrid2, item(lower, "库存数量", QKeySequence(Qt::Key_F3)), [grid = dxDBGrid2](const QString& id, const QString& name) {
        ShowRemainNum(id, name + grid->FocusedText(QStringLiteral("Material_Pattern")));
    });
    NMaterial = goodsCard(this, dxDBGrid2, item(lower, "配件信息"));
    NHistory = new QMenu(QStringLiteral("历史"), lower);
    lower->insertMenu(first, NHistory);
    onLine(this, dxDBGrid2, item(NHistory, "出/入库历史"), [](const QString& id, const QString& name) { ShowInOutHistory(id, name, QString()); });
    onLine(this, dxDBGrid2, item(NHistory, "入库历史"), [](const QString& id, const QString& name) { ShowInHistory(id, name, QString()); });
    onLine(this, dxDBGrid2, item(NHistory, "出库历史"), [](const QString& id, const QString& name) { ShowOutHistory(id, name, QString()); });
    lower->insertSeparator(first);
    // The focused line of the lower grid can change without UpdateActions running, so the choice
    // is made again each time the menu opens. A line whose code begins with FW disables stock and
    // history; its goods card stays available.
    connect(lower, &QMenu::aboutToShow, this, [this] {
        const bool goods = dxDBGrid2->RecordCount() > 0 && !dxDBGrid2->FocusedText(QStringLiteral("Material_ID")).startsWith(QLatin1String("FW"));
        NRemainNum->setEnabled(goods);
        NHistory->setEnabled(goods);
    });
    NDelRow = lower->addAction(QStringLiteral("删除当前行"), this, &TQrybSettle_F::DeleteRowClick);
    NDelRow->setObjectName(QStringLiteral("NDelRow"));
    BillCommands{this}.wire(btnEditSettle, btnPrintBan, NEditSettle, NViewSettle, NCarFix, NOutInfor);
    dxDBGrid1->SetGroupSummary(QStringLiteral("OutBase_No"), QStringLiteral("记录数 0"),
                               {QStringLiteral("OShould_Amt"), QStringLiteral("OReal_Amt"), QStringLiteral("Owe_Amt")});
    dxDBGrid1->SetSumColumns({QStringLiteral("OShould_Amt"), QStringLiteral("OReal_Amt"), QStringLiteral("Owe_Amt")});
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单 双击可修改选中的记录"));
    // Moving to another bill loads its lines below. The connection is to the selection model the
    // grid has now; a view given another model gets a new selection model, and this connection
    // would not follow it.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LoadDetail(); });
    UpdateActions();
}

// Enables the commands according to whether the list has bills. The repair order entry also needs
// a Fix_No on the focused bill. NDelRow is not touched here: DeleteRowClick checks both grids
// itself.
void TQrybSettle_F::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    for (QPushButton* b : {btnEditSettle, btnPrintBan}) b->setEnabled(rows);
    for (QAction* a : {NEditSettle, NViewSettle, NDel, NOutInfor, NRemainNum, NMaterial}) a->setEnabled(rows);
    NHistory->setEnabled(rows);
    NCarFix->setEnabled(rows && !FocusedText(QStringLiteral("Fix_No")).isEmpty());
}

// Shows the focused bill's lines in the lower grid, or empties it when there is no bill. The lines
// are looked up by number and unit together.
void TQrybSettle_F::LoadDetail() {
    if (dxDBGrid1->RecordCount() == 0) return dxDBGrid2->Model()->Clear();
    dxDBGrid2->Open(QStringLiteral("select * from V_bSettle where Settle_No=? and ComUnit_ID=? order by RowNo"),
                    {FocusedText(QStringLiteral("OutBase_No")), DBVarObj->CurComUnitID});
    // The goods word in the captions can be set: with GoodsTitle empty the code and name columns
    // read 商品号 and 商品名称.
    const QString goods = SysPara.GoodsTitle.isEmpty() ? QStringLiteral("商品") : SysPara.GoodsTitle;
    // This list and the captions after it are matched by position, 22 entries each; add or remove
    // a column in both at the same place.
    const QStringList fields{"RowNo", "Material_ID", "Material_Name", "MaterialUnit_Name", "Material_Pattern", "Settle_Num",
                             "Work_Price", "Work_Time", "Retail_Price", "Out_Agio", "Settle_Amt", "UnitPrice", "Row_Remark",
                             "Fix_Man", "Fix_Per", "Fix_Prize", "Settle_Remark", "Create_Addr", "MaterialBigType_Name",
                             "MidType_Name", "MaterialTinyType_Name", "Order_ID"};
    const QStringList captions{"行号", goods + "号", goods + "名称", "单位", "规格型号", "数量", "工时定额", "工时", "工时费",
                               "折扣", "金额", "单价", "行备注", "维修人", "维修提成%", "维修提成金额", "说明",
                               SysPara.CreateAddrTitle, "大类", "中类", "小类", "出库顺序号"};
    dxDBGrid2->SetCaptions(fields, captions);
    const TResultModel* m = dxDBGrid2->Model();
    // The select brings every column of the view, so those not named above are hidden here. Names
    // are compared without regard to case, because the database may report them in capitals.
    for (int c = 0; c < m->columnCount(); ++c) dxDBGrid2->SetColVisible(m->FieldName(c), fields.contains(m->FieldName(c), Qt::CaseInsensitive));
    dxDBGrid2->SetSumColumns({QStringLiteral("Settle_Num"), QStringLiteral("Work_Time"), QStringLiteral("Settle_Amt"), QStringLiteral("Fix_Prize")});
    // Must follow the loop above. The loop makes the price columns visible again, and this call
    // hides them once more from an operator without the P2 right.
    ApplyColumnOptions();
    UpdateActions();
}

SqlPart TQrybSettle_F::FormConditions() const { return carCondition(eCar_No); }

// The operator's P2 flag shows or hides the money columns of both grids. It runs after each load
// of the lines as well, since opening the lower grid sets its columns anew.
void TQrybSettle_F::ApplyColumnOptions() {
    for (const char* f : {"OShould_Amt", "OReal_Amt", "Owe_Amt"}) dxDBGrid1->SetColVisible(QLatin1String(f), CurOperator.P2);
    dxDBGrid1->SetColVisible(QStringLiteral("Leaguer_Card"), false);
    // Until lines have been loaded the lower grid has no columns to set.
    if (!dxDBGrid2->Model()->columnCount()) return;
    for (const char* f : {"Work_Price", "Retail_Price", "Settle_Amt", "UnitPrice"}) dxDBGrid2->SetColVisible(QLatin1String(f), CurOperator.P2);
    dxDBGrid2->SetColVisible(QStringLiteral("MidType_Name"), SysPara.FourDir.on());
}

// Deletes the focused bill with all its lines. The amounts are read first, since they go into the
// log line and the received one also decides whether the delete is refused.
void TQrybSettle_F::DeleteSettlementClick() {
    if (dxDBGrid1->RecordCount() == 0) return;
    const QString bill = FocusedText(QStringLiteral("OutBase_No"));
    const double should = StrToFloatSafe(FocusedText(QStringLiteral("OShould_Amt")));
    const double real = StrToFloatSafe(FocusedText(QStringLiteral("OReal_Amt")));
    // The log keeps the amounts as their fields read: 11.9, not 11.90.
    const auto text = [](double v) { return QString::number(v, 'g', 15); };
    if (!BillCommands{this}.remove(bill, 0, real, QStringLiteral("确实要删除本单据吗？严重警告！删除的数据将永久丢失，不能恢复！"),
                                   QStringLiteral("应收金额") + text(should) + QStringLiteral(" 实收金额") + text(real)))
        return;
    // The bill is gone, so the whole query runs again; there is no bill left to return to.
    RunQuery();
}

// Deletes one line of the bill. It needs a focus in both grids: the received amount comes from the
// bill above, the row number, quantity and price from the line below.
void TQrybSettle_F::DeleteRowClick() {
    if (dxDBGrid1->RecordCount() == 0 || dxDBGrid2->RecordCount() == 0) return;
    const QString bill = FocusedText(QStringLiteral("OutBase_No"));
    const int row = dxDBGrid2->FocusedText(QStringLiteral("RowNo")).toInt();
    if (!BillCommands{this}.remove(bill, row, StrToFloatSafe(FocusedText(QStringLiteral("OReal_Amt"))),
                                   QStringLiteral("确实要删除当前行吗？警告！删除的数据将永久丢失！"),
                                   QStringLiteral("数量：") + dxDBGrid2->FocusedText(QStringLiteral("Settle_Num")) + QStringLiteral(" 单价：") +
                                       dxDBGrid2->FocusedText(QStringLiteral("UnitPrice"))))
        return;
    // The bill normally stays after losing a line, so the list is reloaded at its number and the
    // remaining lines show again.
    ReopenAt(bill);
}

// ---------------------------------------------------------------- 结算明细查询, 维修提成明细查询

TQrybSettleMemo_F::TQrybSettleMemo_F(bool commission, QWidget* parent) : TQueryWindow(lineSpec(commission), parent), commission_(commission) {
    setObjectName(commission ? QStringLiteral("QryFixPrize_F") : QStringLiteral("QrybSettleMemo_F"));
    setWindowTitle(commission ? QStringLiteral("提成明细查询") : QStringLiteral("结算明细查询"));
    if (!commission) {
        btnPrintBan = AddActionButton("btnPrintBan", QStringLiteral("打印结算单&B"));
        btnEditSettle = AddActionButton("btnEditSettle", QStringLiteral("修改&M"));
        eCar_No = addCarBox(this);
    }
    NEditSettle = AddMenuItem("NEditSettle", QStringLiteral("修改结算单"));
    NViewSettle = AddMenuItem("NViewSettle", QStringLiteral("浏览结算单"));
    NCarFix = linkMenu(this, NOutInfor, !commission);
    NMaterial = goodsCard(this, dxDBGrid1, AddMenuItem("NMaterial", QStringLiteral("配件信息")));
    AddMenuSeparator();
    if (!commission) {
        NDelRow = dxDBGrid1->Menu()->addAction(QStringLiteral("删除当前行"), this, &TQrybSettleMemo_F::DeleteRowClick);
        NDelRow->setObjectName(QStringLiteral("NDelRow"));
    }
    // Passes null for the parts the commission window lacks. The missing edit button is also what
    // makes a double click browse there instead of modify.
    BillCommands{this}.wire(btnEditSettle, btnPrintBan, NEditSettle, NViewSettle, NCarFix, NOutInfor);
    // The same columns serve as group sums and as grid totals. The commission query adds up what
    // the work cost and what the repairman earns.
    const QStringList sums = commission ? QStringList{QStringLiteral("Settle_Amt"), QStringLiteral("Fix_Prize")}
                                        : QStringList{QStringLiteral("Settle_Num"), QStringLiteral("Work_Time"), QStringLiteral("Retail_Price"),
                                                      QStringLiteral("Settle_Amt"), QStringLiteral("Fix_Prize")};
    dxDBGrid1->SetGroupSummary(QStringLiteral("OutBase_No"), QStringLiteral("记录数 0"), sums);
    dxDBGrid1->SetSumColumns(sums);
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单 双击可修改选中的记录"));
    // From line to line just the repair order entry can change, as it depends on the line's
    // Fix_No; the other commands depend only on there being rows, which UpdateActions handles.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        NCarFix->setEnabled(dxDBGrid1->RecordCount() > 0 && !FocusedText(QStringLiteral("Fix_No")).isEmpty());
    });
    UpdateActions();
}

// Unlike the bill query's version this one tests each pointer that may be null, because the
// commission window shares it.
void TQrybSettleMemo_F::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    for (QPushButton* b : {btnEditSettle, btnPrintBan})
        if (b) b->setEnabled(rows);
    for (QAction* a : {NEditSettle, NViewSettle, NOutInfor, NDelRow, NMaterial})
        if (a) a->setEnabled(rows);
    NCarFix->setEnabled(rows && !FocusedText(QStringLiteral("Fix_No")).isEmpty());
}

SqlPart TQrybSettleMemo_F::FormConditions() const { return carCondition(eCar_No); }

void TQrybSettleMemo_F::ApplyColumnOptions() {
    // The commission query has none of the three columns set below.
    if (commission_) return;
    dxDBGrid1->SetColVisible(QStringLiteral("MidType_Name"), SysPara.FourDir.on());
    dxDBGrid1->SetColVisible(QStringLiteral("AmtMode_Name"), !SysPara.HideAmtMode.on());
    dxDBGrid1->SetColVisible(QStringLiteral("Leaguer_Card"), !SysPara.HideScore.on());
}

// Deletes the focused line after the same checks as the bill query. The quantity and unit price in
// the log line are read before the delete, while the line is still there.
void TQrybSettleMemo_F::DeleteRowClick() {
    if (dxDBGrid1->RecordCount() == 0) return;
    const QString bill = FocusedText(QStringLiteral("OutBase_No"));
    // The paid amount as this line carries it: row 1 of a bill holds what was received.
    if (!BillCommands{this}.remove(bill, FocusedText(QStringLiteral("RowNo")).toInt(), StrToFloatSafe(FocusedText(QStringLiteral("OReal_Amt"))),
                                   QStringLiteral("确实要删除当前行吗？警告！删除的数据将永久丢失！"),
                                   QStringLiteral("数量：") + FocusedText(QStringLiteral("Settle_Num")) + QStringLiteral(" 单价：") +
                                       FocusedText(QStringLiteral("UnitPrice"))))
        return;
    // The focused line no longer exists, so the query is run again as a whole.
    RunQuery();
}

namespace {
// Runs while the program loads and enters the windows under the names by which they are opened.
// The windows themselves are made when asked for. The last two names lead to the same class and
// differ in the commission flag alone.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQrybSettle_F"), [](const WindowRole&) -> QWidget* { return new TQrybSettle_F; });
    RegisterWindow(QStringLiteral("TQrybSettleMemo_F"), [](const WindowRole&) -> QWidget* { return new TQrybSettleMemo_F(false); });
    RegisterWindow(QStringLiteral("TQryFixPrize_F"), [](const WindowRole&) -> QWidget* { return new TQrybSettleMemo_F(true); });
    return true;
}();
}  // namespace
