// The medicine care window: fill actions ask the store first and start a document under a
// preview number; the lines are typed in their check columns only; the save writes the whole
// document in one transaction.
#include "gsp/medicine_care.h"

#include "common/button_edit.h"
#include "common/entry_grid.h"
#include "common/lookup_table.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/unsaved_close.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/goods_services.h"
#include "platform/dialog_host.h"
#include "printing/print_services.h"
#include "shell/shell_services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Preset for the three quality columns (appearance, other problems, result) of a line chosen in
// ChooseMaterial, so the operator types there only when something is not in order.
const QString kPassed = QStringLiteral("合格");

// Header text of a grid column. The constructor writes it into row 0, and Validate reads it back
// from there to name the column that is too long, taking out the wide space that pads the remark
// caption. Two captions come from SysPara, so they follow the installation's own wording.
QString caption(int col) {
    switch (col) {
    case TMediCare_F::cBar: return QStringLiteral("条码号");
    case TMediCare_F::cID: return SysPara.GoodsTitle + QStringLiteral("编号");
    case TMediCare_F::cGen: return QStringLiteral("通用名称");
    case TMediCare_F::cName: return QStringLiteral("商品名称");
    case TMediCare_F::cPattern: return QStringLiteral("规格型号");
    case TMediCare_F::cUnit: return QStringLiteral("单位");
    case TMediCare_F::cAddr: return SysPara.CreateAddrTitle;
    case TMediCare_F::cBatch: return QStringLiteral("批号");
    case TMediCare_F::cValid: return QStringLiteral("有效期至");
    case TMediCare_F::cStock: return QStringLiteral("本期库存数");
    case TMediCare_F::cFace: return QStringLiteral("外观质量");
    case TMediCare_F::cOther: return QStringLiteral("其他质量问题");
    case TMediCare_F::cResult: return QStringLiteral("处理结果");
    case TMediCare_F::cCareMan: return QStringLiteral("养护员");
    case TMediCare_F::cCheckMan: return QStringLiteral("检查人");
    case TMediCare_F::cRemark: return QStringLiteral("备　注");
    case TMediCare_F::cListNo: return QStringLiteral("序号");
    }
    // Column 0, which holds the line numbers, has no case above and ends here with an empty
    // caption.
    return QString();
}

// The typed check columns and their byte limits, with the refusal's wording in characters.
struct CheckLimit {
    int col;
    int bytes;
};
// Limits count GBK bytes, and a Chinese character takes two of them: 20 bytes hold 10 characters,
// 40 hold 20 and 100 hold 50. Validate halves the figure for its message. A further typed column
// needs an entry here, or its length goes unchecked before the save.
const CheckLimit kLimits[] = {{TMediCare_F::cFace, 20},    {TMediCare_F::cOther, 40},    {TMediCare_F::cResult, 20},
                              {TMediCare_F::cCareMan, 20}, {TMediCare_F::cCheckMan, 20}, {TMediCare_F::cRemark, 100}};

// A function and not a constant like kNoService, because the current unit has to be read at the
// time of the call and not at program start. The blanks at both ends let the condition be joined
// to other conditions of a where clause.
QString unitFilter() { return QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' '; }
const QString kNoService = QStringLiteral(" and Material_ID not like 'FW%' ");

// The unit's stock-in bills a care may start from: no purchase returns, generated batches or
// stock-check levelling bills.
const Lookup kStockInBills("MediCareInBill",
                           " select InWare_No,min(In_Date) as In_Date,min(StorePos_ID) as StorePos_ID from aAuditor where "
                           "iBillType_ID<>2 and iBillType_ID<>7 and iBillType_ID<>8 ",
                           " group by InWare_No order by InWare_No desc ",
                           {{"InWare_No", "入库单号"}, {"In_Date", "入库日期"}, {"StorePos_ID", "仓库"}}, 1, false, "aAuditor");
}  // namespace

// Builds the widgets, the entry grid with its rules and the signal connections, and ends in the
// idle state. The order matters: the entry grid wraps StringGrid1, and buildPopupMenu and toIdle
// use widgets that must exist by then.
TMediCare_F::TMediCare_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MediCare_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("药品养护") : MVars->FormCaption);
    eCare_Date = new QDateEdit(MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate(), this);
    eCare_Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    eCare_Date->setCalendarPopup(true);
    // The check date starts locked at the business date, or at today when there is none. Escape in
    // the grid unlocks it, see eventFilter.
    eCare_Date->setEnabled(false);
    eCare_No = new QLineEdit(this);
    eCare_No->setReadOnly(true);
    eCare_No->setMaxLength(15);
    eStorePos_ID = new TComboSMEdit(this);
    eStorePos_ID->setObjectName(QStringLiteral("eStorePos_ID"));
    eStorePos_Name = new QLineEdit(this);
    eStorePos_Name->setReadOnly(true);
    cbOprToCareMan = new QCheckBox(QStringLiteral("养护员默认为登录人"), this);
    // The tick is remembered in the LocalPara section: closeEvent writes it back under the same
    // key as Y or N, and a missing entry counts as N.
    cbOprToCareMan->setChecked(DBVarObj->ReadAPara(QStringLiteral("LocalPara"), QStringLiteral("OprToCareMan"), QStringLiteral("N")) ==
                               QLatin1String("Y"));
    eRemark = new QLineEdit(this);
    eRemark->setMaxLength(200);
    eSumCare_Num = new QLineEdit(this);
    eSumCare_Num->setReadOnly(true);
    lSelID = new QLabel(this);
    lBigType = new QLabel(this);
    pOprHint = new QLabel(this);
    pOprHint->setFrameShape(QFrame::Panel);
    pOprHint->setFrameShadow(QFrame::Sunken);
    pOprHint->setMinimumWidth(100);
    const auto button = [this](const char* text) { return new QPushButton(QString::fromUtf8(text), this); };
    btnAdd = button("单个养护(&A)");
    btnAddBat = button("整库选择(&B)");
    btnAddBig = button("大类选择(&D)");
    btnLoadFromIn = button("从入库单导入(&1)");
    btnOK = button("保存(&S)");
    btnCancel = button("取消(&C)");
    btnExit = button("返回(&X)");
    btnPrintChk = button("打印清单");
    btnLoc = button("定位行(&G)");
    btnQry = button("查询/修改(&Q)");
    btnInsert = button("插入一行(&I)");
    btnDelete = button("删除一行(&R)");
    eSelKind = new QComboBox(this);
    eSelKind->addItems({QStringLiteral("按分类选择..."), QStringLiteral("药品分类"), QStringLiteral("是否OTC"),
                        QStringLiteral("商品分类"), QStringLiteral("自设分类")});

    // Sixteen rows are the header and 15 lines. toIdle returns to the same size, while showLines
    // fits the grid to its lines.
    StringGrid1 = new TStringGrid(kCols, 16, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    for (int c = 1; c < kCols; ++c) StringGrid1->SetCells(c, 0, caption(c));
    // Cell test handed to the entry grid. It refuses everything while browsing, the header row,
    // column 0 and the goods details from cGen to cStock, which come from the stock and not from
    // the keyboard. The columns up to the goods code are refused as well when the document was
    // filled by a batch action (FillKind 'Y') or when the line of an opened document is already
    // saved, which shows in its non-empty cListNo.
    entry_ = new TEntryGrid(StringGrid1, [this](int col, int row) {
        if (browsing() || row < 1 || (col >= cGen && col <= cStock)) return false;
        if (col <= cID && (FillKind == 'Y' || (ActionCode == 'E' && !StringGrid1->Cells(cListNo, row).trimmed().isEmpty())))
            return false;
        return col > 0;
    });
    FitGridColumnsTo(StringGrid1, 1400);
    // Hidden columns still carry data: lineAt reads both for the save, and a filled cListNo is
    // what marks a line as already saved in ChooseMaterial, DeleteRow and the cell test above.
    for (int c : {int(cBar), int(cListNo)}) entry_->hideColumn(c);
    if (!SysPara.ViewCreate_Addr.on()) entry_->hideColumn(cAddr);
    SetColumnLooks(StringGrid1, [](int col) -> std::optional<ColumnLook> {
        if (col == cBar || col == cBatch) return ColumnLook{Qt::AlignLeft | Qt::AlignVCenter, Qt::blue};
        if (col >= cID && col <= cAddr)
            return ColumnLook{col == cUnit ? Qt::Alignment(Qt::AlignCenter) : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter),
                              Qt::darkGreen};
        if (col == cStock) return ColumnLook{Qt::AlignRight | Qt::AlignVCenter, Qt::red};
        return std::nullopt;
    });
    // Picking a cell opens the goods picker only in the code column; ChooseMaterial itself decides
    // whether the line may still change.
    entry_->onCellPicked([this](int col, int row) {
        if (col == cID) ChooseMaterial(row);
    });
    // Both widgets send their keys through eventFilter, which is how F5 saves from the grid as
    // well as from the remark.
    StringGrid1->installEventFilter(this);
    eRemark->installEventFilter(this);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("检查日期"), this), 0, 0);
    head->addWidget(eCare_Date, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("养护单号"), this), 0, 2);
    head->addWidget(eCare_No, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("仓 库"), this), 0, 4);
    head->addWidget(eStorePos_ID, 0, 5);
    head->addWidget(eStorePos_Name, 0, 6);
    head->addWidget(cbOprToCareMan, 0, 7);
    auto* actions = new QHBoxLayout;
    actions->addWidget(pOprHint);
    for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnAddBat, btnAddBig, eSelKind, btnLoadFromIn, btnOK, btnCancel,
                                                      btnPrintChk, btnQry, btnExit})
        actions->addWidget(w);
    actions->addStretch();
    auto* rows = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnLoc, btnInsert, btnDelete, lBigType}) rows->addWidget(w);
    rows->addStretch();
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("说明"), this));
    foot->addWidget(eRemark, 3);
    foot->addWidget(new QLabel(QStringLiteral("库存数合计"), this));
    foot->addWidget(eSumCare_Num, 1);
    foot->addWidget(lSelID, 2);
    auto* main = new QVBoxLayout(this);
    main->addLayout(actions);
    main->addLayout(head);
    main->addLayout(rows);
    main->addWidget(StringGrid1, 1);
    main->addLayout(foot);
    resize(1000, 640);

    connect(btnAdd, &QPushButton::clicked, this, &TMediCare_F::btnAddClick);
    connect(btnAddBat, &QPushButton::clicked, this, &TMediCare_F::btnAddBatClick);
    connect(btnAddBig, &QPushButton::clicked, this, &TMediCare_F::btnAddBigClick);
    connect(eSelKind, &QComboBox::activated, this, &TMediCare_F::eSelKindClick);
    connect(btnLoadFromIn, &QPushButton::clicked, this, &TMediCare_F::btnLoadFromInClick);
    connect(btnOK, &QPushButton::clicked, this, &TMediCare_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TMediCare_F::btnCancelClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(btnPrintChk, &QPushButton::clicked, this, &TMediCare_F::btnPrintChkClick);
    connect(btnLoc, &QPushButton::clicked, this, &TMediCare_F::btnLocClick);
    connect(btnQry, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenMediCareQry"), this); });
    connect(btnDelete, &QPushButton::clicked, this, &TMediCare_F::DeleteRow);
    btnInsert->setMenu(entry_->insertMenu(this, [this] { return btnInsert->isVisible() && btnInsert->isEnabled(); }));
    // Every change of the store code looks its name up within the current unit. Text that is not a
    // number becomes 0 through toInt. An unknown code leaves the name empty, and Validate relies
    // on that to refuse the store.
    connect(eStorePos_ID, &QLineEdit::textChanged, this, [this](const QString& code) {
        eStorePos_Name->setText(code.trimmed().isEmpty()
                                    ? QString()
                                    : SqlValue(QStringLiteral("select StorePos_Name from aStorePos where StorePos_ID=? and "
                                                                     "ComUnit_ID=?"),
                                                      {code.trimmed().toInt(), DBVarObj->CurComUnitID})
                                          .trimmed());
    });
    // An empty answer means that no store was chosen, and the code already in the edit then stays.
    connect(eStorePos_ID, &TComboSMEdit::ButtonClick, this, [this] {
        const QString store = askStore();
        if (!store.isEmpty()) eStorePos_ID->setText(store);
    });
    // Only a new document takes a fresh preview number when its date changes. An opened document
    // has ActionCode 'E' or '0' and keeps the number it was saved under.
    connect(eCare_Date, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (ActionCode == 'A') eCare_No->setText(PreviewCareNo(d));
    });
    btnPrintChk->setEnabled(false);
    buildPopupMenu();
    toIdle();
}

// Builds the context menu of the grid. Its goods commands work on the grid's current row, not on
// the cell under the mouse pointer.
void TMediCare_F::buildPopupMenu() {
    // These helpers read the cells when a command is triggered, not when the menu is built. The
    // actions capture them by copy, because the helpers themselves end with this function.
    const auto goods = [this] { return StringGrid1->Cells(cID, StringGrid1->Row()).trimmed(); };
    const auto name = [this] { return StringGrid1->Cells(cName, StringGrid1->Row()).trimmed(); };
    const auto store = [this] { return eStorePos_ID->text().trimmed(); };
    PopupMenu1 = new QMenu(this);
    NRemainNum = PopupMenu1->addAction(QStringLiteral("库存数量"), this, [=, this] {
        ShowRemainNum(goods(), name() + StringGrid1->Cells(cPattern, StringGrid1->Row()).trimmed());
    });
    NRemainNum->setShortcut(QKeySequence(Qt::Key_F3));
    // Adding the action to the window as well makes F3 work without the menu being open.
    addAction(NRemainNum);
    QMenu* his = PopupMenu1->addMenu(QStringLiteral("历史"));
    NInOutHis = his->addAction(QStringLiteral("出/入库历史"), this, [=] { ShowInOutHistory(goods(), name(), QString()); });
    NInHis = his->addAction(QStringLiteral("入库历史"), this, [=] { ShowInHistory(goods(), name(), store()); });
    NOutHis = his->addAction(QStringLiteral("出库历史"), this, [=] { ShowOutHistory(goods(), name(), store()); });
    NChkHis = his->addAction(QStringLiteral("盘点历史"), this, [=] { ShowChkHistory(goods(), name()); });
    NLoc = PopupMenu1->addAction(QStringLiteral("定位行&G"), this, &TMediCare_F::btnLocClick);
    QMenu* insert = PopupMenu1->addMenu(QStringLiteral("插入一行&I"));
    NInsert = insert->menuAction();
    insert->addAction(QStringLiteral("前插一行"), this, [this] { entry_->insertBefore(); });
    insert->addAction(QStringLiteral("后插一行"), this, [this] { entry_->insertAfter(); });
    NDelete = PopupMenu1->addAction(QStringLiteral("删除一行&R"), this, &TMediCare_F::DeleteRow);
    // The line commands follow their buttons as the menu opens.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        const std::pair<QAction*, QPushButton*> follows[] = {{NLoc, btnLoc}, {NInsert, btnInsert}, {NDelete, btnDelete}};
        for (const auto& [item, button] : follows) {
            item->setVisible(button->isVisible());
            item->setEnabled(button->isEnabled());
        }
    });
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(StringGrid1->mapToGlobal(at)); });
}

// ---------------------------------------------------------------- states

void TMediCare_F::setEditState(bool idle) {
    // The ways to start a document and the commands that work on one exclude each other: while a
    // document is in hand the fill actions are off, so a second fill cannot replace its lines.
    for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnAddBat, btnAddBig, eSelKind, btnLoadFromIn}) w->setEnabled(idle);
    lSelID->setVisible(true);
    if (idle) {
        lSelID->clear();
        for (QPushButton* b : {btnOK, btnInsert, btnDelete}) b->setEnabled(false);
    } else {
        for (QPushButton* b : {btnOK, btnInsert, btnDelete}) b->setEnabled(true);
    }
    // Row location follows the save button and is therefore available only while a document is in
    // hand.
    btnLoc->setEnabled(btnOK->isEnabled());
}

// Drops the document in hand and returns to the state in which a fill action can be chosen. It
// leaves btnPrintChk and SavedNo alone: after a save the finished document must remain printable,
// so the callers set the print button themselves.
void TMediCare_F::toIdle() {
    StringGrid1->SetRowCount(2);
    StringGrid1->SetRowCount(16);
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        for (int c = 0; c < kCols; ++c) StringGrid1->SetCells(c, r, QString());
    // Clearing the store code also clears the store name, through the textChanged handler.
    for (QLineEdit* e : {static_cast<QLineEdit*>(eStorePos_ID), eCare_No, eRemark, eSumCare_Num}) e->clear();
    eStorePos_ID->setEnabled(true);
    StringGrid1->setEnabled(false);
    eRemark->setEnabled(false);
    ActionCode = '0';
    FillKind = 0;
    pOprHint->clear();
    lBigType->hide();
    setEditState(true);
}

// Lets the user choose a store of the current unit and returns its code, or an empty string when
// none was chosen. The shared CodeResult is cleared first, since a value left by an earlier picker
// could otherwise be taken for the answer.
QString TMediCare_F::askStore() {
    CodeResult.ClearRow();
    PickStorePos(QString(), unitFilter());
    return CodeResult.Code().trimmed();
}

// Common start of the fill actions. The kind 'N' means lines chosen one by one, which lets the
// grid grow; 'Y' means lines filled from stock or a bill, where the goods are fixed. The result is
// true in every case.
bool TMediCare_F::startDocument(const QString& store, const QString& hint, char kind) {
    // Setting the code runs the name lookup at once, so callers can use eStorePos_Name as soon as
    // this method returns.
    eStorePos_ID->setText(store);
    ActionCode = 'A';
    pOprHint->setText(hint);
    eRemark->setEnabled(true);
    StringGrid1->setEnabled(true);
    // This number is for display only. save() passes an empty number for a new document and takes
    // the final one from SaveCareDocument.
    eCare_No->setText(PreviewCareNo(eCare_Date->date()));
    FillKind = kind;
    setEditState(false);
    // The store is locked from here on because the stock quantities of the lines belong to it.
    eStorePos_ID->setEnabled(false);
    return true;
}

// ---------------------------------------------------------------- fill actions

void TMediCare_F::btnAddClick() {
    const QString store = askStore();
    if (store.isEmpty()) return;
    startDocument(store, QStringLiteral("单个养护"), 'N');
    entry_->focusCell(cID, 1);
}

// Whole-store fill: an empty filter makes loadBatches take the stock batches of the chosen store
// without a further condition.
void TMediCare_F::btnAddBatClick() {
    const QString store = askStore();
    if (store.isEmpty()) return;
    startDocument(store, QStringLiteral("整库检查"), 'Y');
    loadBatches({}, eStorePos_Name->text());
}

// Fill by goods class. The store and the class are both asked before startDocument, so giving up
// at either question leaves the window idle, although a store already chosen stays in its edit.
void TMediCare_F::btnAddBigClick() {
    const QString store = askStore();
    if (store.isEmpty()) return;
    eStorePos_ID->setText(store);
    // CodeResult still holds the store just picked. Without this call its code could be read as
    // the class when the second picker is left without a choice.
    CodeResult.ClearRow();
    PickBigType(QString(), QStringLiteral(" and MaterialBigType_ID<>'FW' "));
    const QString big = CodeResult.Code().trimmed(), bigName = CodeResult.Name().trimmed();
    if (big.isEmpty()) return;
    startDocument(store, QStringLiteral("按大类检查"), 'Y');
    lBigType->setText(QStringLiteral("大类名称：") + bigName);
    lBigType->show();
    // The condition carries a placeholder and the class code travels beside it as a bound value,
    // so the code needs no quoting.
    loadBatches({QStringLiteral(" and b.Material_BigType=? "), {big}}, bigName);
}

// Fill by one of the categories in the combo box. The chosen picker yields a filter first, then
// the store is asked, and only with both answers does a document start.
void TMediCare_F::eSelKindClick(int index) {
    const QString item = eSelKind->itemText(index);
    // The box returns to its prompt so that the same category can be chosen again. Qt emits
    // activated only for user actions, so this call does not run the handler a second time; the
    // item's text was read before it for use as the hint.
    eSelKind->setCurrentIndex(0);
    if (index <= 0) return;
    CodeResult.ClearRow();
    CareBatchFilter filter;
    // Shared by the three name categories: runs the picker and compares the given column with the
    // chosen name. Without a choice the filter stays empty, which ends the action below. The
    // column names are literals from the switch, and only the name is bound.
    const auto named = [&](void (*pick)(const QString&, const QString&), const char* column) {
        pick(QString(), QString());
        const QString name = CodeResult.Name().trimmed();
        if (!name.isEmpty()) filter = {QStringLiteral(" and b.") + QLatin1String(column) + QStringLiteral("=? "), {name}};
    };
    switch (index) {
    case 1: named(PickMediKind, "MediKind_Name"); break;
    case 2: {
        PickFromList(QStringLiteral("是 or 否"), {QStringLiteral("是"), QStringLiteral("否")});
        const QString yes = CodeResult.Code().trimmed();
        if (yes == QStringLiteral("是")) filter.sql = QStringLiteral(" and b.IsODC='Y' ");
        else if (yes == QStringLiteral("否")) filter.sql = QStringLiteral(" and ((b.IsODC<>'Y') or (b.IsODC is null)) ");
        break;
    }
    case 3: named(PickMateKind, "MateKind_Name"); break;
    default: named(PickSelfDefKind, "SelfDefKind_Name"); break;
    }
    if (filter.sql.isEmpty()) return;
    // askStore clears CodeResult, which does no harm at this point because the filter already
    // holds its own copy of the chosen name.
    const QString store = askStore();
    if (store.isEmpty()) return;
    startDocument(store, item, 'Y');
    loadBatches(filter, eStorePos_Name->text());
}

// Starts a document from the lines of a stock-in bill. A store typed beforehand in the idle window
// narrows the list of bills to that store; with an empty edit the bills of the whole unit are
// offered.
void TMediCare_F::btnLoadFromInClick() {
    CodeResult.ClearRow();
    QString filter = unitFilter();
    if (!eStorePos_ID->text().trimmed().isEmpty())
        filter += QStringLiteral(" and StorePos_ID=") + QString::number(eStorePos_ID->text().trimmed().toInt()) + ' ';
    RunLookup(kStockInBills, QString(), filter);
    const QString bill = CodeResult.Code().trimmed();
    if (bill.isEmpty()) return;
    if (AskYesNo(QStringLiteral("确实要将入库单 ") + bill + QStringLiteral(" 的数据直接导入吗？")) != IDYES) return;
    int store = eStorePos_ID->text().trimmed().toInt();
    QList<CareLine> lines;
    try {
        int first = 0;
        lines = LinesOfStockIn(bill, first);
        // With no store typed, the one reported by LinesOfStockIn is used. A typed store 3 stays
        // 3; an empty edit gives 0 and is replaced by first. The lines are read before
        // startDocument, so an SQL error leaves the window idle.
        if (store == 0) store = first;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    startDocument(QString::number(store), QStringLiteral("从入库单导入"), 'Y');
    // An empty checker becomes the logged-in operator here. The care person is left to showLines,
    // which fills it only when the check box is ticked.
    for (CareLine& l : lines)
        if (l.checkMan.isEmpty()) l.checkMan = CurOperator.OperatorName;
    showLines(lines);
    entry_->focusCell(cFace, 1);
}

// Reads the stock batches of the store in the edit and shows them. The callers have already
// started the document, so an SQL error or an empty result must go back through toIdle; otherwise
// an empty document would stay open with the fill actions off.
void TMediCare_F::loadBatches(const CareBatchFilter& filter, const QString& label) {
    QList<CareLine> lines;
    try {
        lines = StockBatchesOfStore(eStorePos_ID->text().trimmed().toInt(), filter);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        toIdle();
        return;
    }
    if (lines.isEmpty()) {
        toIdle();
        ShowInfo(QStringLiteral("没有库存！"));
        return;
    }
    showLines(lines);
    // This has to follow showLines, whose CalcTotals writes its own row count into the same label
    // and would replace the text with the store or category name.
    lSelID->setText(label + QStringLiteral("  共计：") + QString::number(lines.size()) + QStringLiteral(" 行"));
    entry_->focusCell(cFace, 1);
}

// Replaces the whole content of the grid. The row count is the lines plus the header and at least
// 2, so 25 lines give 26 rows and no lines leave one empty row for entry.
void TMediCare_F::showLines(const QList<CareLine>& lines) {
    StringGrid1->SetRowCount(std::max(2, int(lines.size()) + 1));
    // Resizing alone is not relied on to empty the rows that remain, so cells of the previous
    // content are blanked before the new lines go in.
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        for (int c = 0; c < kCols; ++c) StringGrid1->SetCells(c, r, QString());
    for (int i = 0; i < lines.size(); ++i) {
        // Works on a copy, so filling in the operator does not alter the caller's list. A care
        // person that came with the line is kept.
        CareLine l = lines[i];
        if (cbOprToCareMan->isChecked() && l.careMan.isEmpty()) l.careMan = CurOperator.OperatorName;
        putLine(i + 1, l);
    }
    CalcTotals();
}

// Writes a line into a row, with the row number in column 0. The values are listed by position, so
// their order must match the column constants; a column added or moved there has to be added or
// moved here and in lineAt.
void TMediCare_F::putLine(int row, const CareLine& l) {
    const QString cells[kCols] = {QString::number(row), l.barCode, l.goods, l.genName, l.name, l.pattern, l.unitName, l.createAddr,
                                  l.batch, l.validDate, FormatQty(l.stock), l.face, l.other, l.result, l.careMan,
                                  l.checkMan, l.rowRemark, l.listNo > 0 ? QString::number(l.listNo) : QString()};
    for (int c = 0; c < kCols; ++c) StringGrid1->SetCells(c, row, cells[c]);
}

// Reads a row back into a line, the reverse of putLine. Goods details are trimmed, while the typed
// check columns keep their blanks as entered. An empty cListNo turns into 0 and so again stands
// for a new line.
CareLine TMediCare_F::lineAt(int row) const {
    const auto cell = [&](int c) { return StringGrid1->Cells(c, row).trimmed(); };
    CareLine l;
    l.barCode = cell(cBar);
    l.goods = cell(cID);
    l.genName = cell(cGen);
    l.name = cell(cName);
    l.pattern = cell(cPattern);
    l.unitName = cell(cUnit);
    l.createAddr = cell(cAddr);
    l.batch = cell(cBatch);
    l.validDate = cell(cValid);
    l.stock = StrToFloatSafe(cell(cStock));
    l.face = StringGrid1->Cells(cFace, row);
    l.other = StringGrid1->Cells(cOther, row);
    l.result = StringGrid1->Cells(cResult, row);
    l.careMan = StringGrid1->Cells(cCareMan, row);
    l.checkMan = StringGrid1->Cells(cCheckMan, row);
    l.rowRemark = StringGrid1->Cells(cRemark, row);
    l.listNo = cell(cListNo).toInt();
    return l;
}

// A row belongs to the document only with both a goods code and a name. A code that was typed but
// not confirmed through the picker has no name, so save() leaves that row out.
bool TMediCare_F::counted(int row) const {
    return !StringGrid1->Cells(cID, row).trimmed().isEmpty() && !StringGrid1->Cells(cName, row).trimmed().isEmpty();
}

// Recomputes the stock total and the row count from the cells. It runs after each fill, pick,
// deletion and accepted key, and it overwrites lSelID, so a caller with its own text for that
// label sets it afterwards.
void TMediCare_F::CalcTotals() {
    double sum = 0;
    int named = 0;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (counted(r)) sum += StrToFloatSafe(StringGrid1->Cells(cStock, r));
        if (!StringGrid1->Cells(cName, r).trimmed().isEmpty()) ++named;
    }
    eSumCare_Num->setText(FormatQty(sum));
    lSelID->setText(QStringLiteral("共计：") + QString::number(named) + QStringLiteral(" 行"));
    lSelID->setVisible(true);
}

// ---------------------------------------------------------------- single entry and keys

void TMediCare_F::ChooseMaterial(int row) {
    // Goods can be chosen only in lines entered one by one. Filled documents and lines already
    // saved keep their goods, the same rule as in the cell test of the constructor.
    if (FillKind == 'Y' || browsing()) return;
    if (ActionCode == 'E' && !StringGrid1->Cells(cListNo, row).trimmed().isEmpty()) return;
    CodeResult.ClearRow();
    // A code typed into the cell is handed over as the search text, and service items and the
    // stock of other units are kept out by the filter.
    PickMaterialBatch(StringGrid1->Cells(cID, row).trimmed(), kNoService + unitFilter());
    const QString code = CodeResult.Field(QStringLiteral("Material_ID")).trimmed();
    if (code.isEmpty()) return;
    CareLine l;
    l.goods = code;
    l.barCode = CodeResult.Field(QStringLiteral("Bar_No"));
    l.name = CodeResult.Field(QStringLiteral("Material_Name"));
    l.genName = CodeResult.Field(QStringLiteral("Gen_Name"));
    l.unitName = CodeResult.Field(QStringLiteral("MaterialUnit_Name"));
    l.pattern = CodeResult.Field(QStringLiteral("Material_Pattern"));
    l.createAddr = CodeResult.Field(QStringLiteral("Create_Addr"));
    l.batch = CodeResult.Field(QStringLiteral("Batch_No")).trimmed();
    l.validDate = CodeResult.Field(QStringLiteral("Valid_Date")).trimmed();
    l.face = l.other = l.result = kPassed;
    // The stock of this window's store, wherever the picked batch lies.
    QString qty;
    GetBatchRemainNum(code, eStorePos_ID->text().trimmed(), l.batch, qty);
    l.stock = StrToFloatSafe(qty);
    // People and remark already in the row are carried over, since putLine rewrites every cell.
    // Choosing other goods in a line therefore resets the three quality columns but not these.
    l.careMan = StringGrid1->Cells(cCareMan, row);
    l.checkMan = StringGrid1->Cells(cCheckMan, row);
    l.rowRemark = StringGrid1->Cells(cRemark, row);
    putLine(row, l);
    entry_->focusCell(cFace, row);
    CalcTotals();
}

void TMediCare_F::peopleDefaults(int row) {
    if (row < 1 || row >= StringGrid1->RowCount()) return;
    for (int c : {int(cCareMan), int(cCheckMan)}) {
        if (!StringGrid1->Cells(c, row).trimmed().isEmpty()) continue;
        QString value;
        if (row == 1) value = c == cCheckMan || cbOprToCareMan->isChecked() ? CurOperator.OperatorName : QString();
        else value = StringGrid1->Cells(c, row - 1).trimmed();
        if (!value.isEmpty()) StringGrid1->SetCells(c, row, value);
    }
}

// Moves to the next line, adding one at the end unless the document was filled. With 6 rows and
// row 5 current, the grid grows to 7 and row 6 gets the focus; in a filled document it stays at 6
// rows and the focus remains in row 5.
void TMediCare_F::gotoNextRow(int row) {
    if (FillKind != 'Y' && row + 1 >= StringGrid1->RowCount()) StringGrid1->SetRowCount(row + 2);
    const int next = std::min(row + 1, StringGrid1->RowCount() - 1);
    // Renumbers the whole column, which gives an added row its number and closes gaps left by
    // inserted or deleted rows.
    for (int r = 1; r < StringGrid1->RowCount(); ++r) StringGrid1->SetCells(0, r, QString::number(r));
    // Filled lines already have their goods, so entry continues at the appearance check; otherwise
    // the next line begins with its goods code.
    entry_->focusCell(FillKind == 'Y' ? cFace : cID, next);
}

// Enter walks through the line: an unfilled goods code opens the picker, the checker and the
// remark end the line, and other columns step right until no further cell is left.
void TMediCare_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    TEntryGrid::runEnter(
        [&] {
            if (c == cID && StringGrid1->Cells(cName, r).trimmed().isEmpty()) ChooseMaterial(r);
            else if (c == cCheckMan || c == cRemark) gotoNextRow(r);
            else if (!entry_->stepRight()) gotoNextRow(r);
        },
        [&] { gotoNextRow(r); });
    // The current row is read again because the step may have moved to another line, and it is the
    // line arrived at that needs its people filled in.
    peopleDefaults(StringGrid1->Row());
}

// Reached from the button, the menu and the grid's keys, so the state of the button is tested here
// for all three. Lines already saved in an opened document are refused; lines added to it since
// can still go.
void TMediCare_F::DeleteRow() {
    if (!btnDelete->isVisible() || !btnDelete->isEnabled()) return;
    const int r = StringGrid1->Row();
    if (ActionCode == 'E' && !StringGrid1->Cells(cListNo, r).trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("已保存过，不能删除！"));
        return;
    }
    entry_->askDeleteRow();
    CalcTotals();
}

// Handles the keys of the grid and the remark. Returning true ends the key here, and false lets
// the widget treat it as usual.
bool TMediCare_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    // F5 saves under the same condition as the button. It is consumed even when saving is not
    // possible, so the widget does not see it.
    if (e->key() == Qt::Key_F5) {
        if (btnOK->isEnabled() && btnOK->isVisible()) btnOKClick();
        return true;
    }
    if (watched == eRemark) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        btnOK->setFocus();
        return true;
    }
    // While browsing, the grid keeps its normal keys for moving about, and none of the entry keys
    // below apply.
    if (watched != StringGrid1 || browsing()) return QDialog::eventFilter(watched, event);
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    // Row commands come first, so that their keys are not taken for typing. Deletion goes through
    // DeleteRow and with it through the check for saved lines.
    if (entry_->rowKey(e, btnInsert->isVisible() && btnInsert->isEnabled(), [this] { DeleteRow(); })) return true;
    if (e->key() == Qt::Key_Escape) {
        eCare_Date->setEnabled(true);
        eCare_Date->setFocus();
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        gridEnter();
        return true;
    }
    // The goods code is chosen, not typed over, once the line has a goods item.
    const bool taken = entry_->typeKey(e, true, [&](const QString&) {
        // Lists the cells closed to typing: the line number, hidden columns, the goods details and
        // a goods code whose line already has a name. What remains is the code of a line without
        // goods and the check columns from cFace on.
        return c == 0 || !entry_->Shown(c) || (c == cID && !StringGrid1->Cells(cName, r).trimmed().isEmpty()) ||
               (c < cFace && c != cID);
    });
    if (taken) CalcTotals();
    return taken;
}

// ---------------------------------------------------------------- save

bool TMediCare_F::Validate() {
    // The result is true when something is wrong, which makes btnOKClick stop. Each refusal shows
    // its message, and most also move the focus to the field concerned.
    if (eStorePos_ID->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("仓库不能为空！"));
        eStorePos_ID->setFocus();
        return true;
    }
    if (eCare_No->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("养护单号不能为空！"));
        return true;
    }
    if (StringGrid1->Cells(cID, 1).trimmed().isEmpty()) {
        entry_->focusCell(cID, 1);
        ShowWarning(QStringLiteral("请双击光标所在处选择") + SysPara.GoodsTitle + QStringLiteral("！"));
        return true;
    }
    // A filled code with an empty name means that the lookup found no such store in the current
    // unit.
    if (eStorePos_Name->text().trimmed().isEmpty()) {
        ShowError(QStringLiteral("仓库输入错误！"));
        eStorePos_ID->setFocus();
        return true;
    }
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (StringGrid1->Cells(cName, r).trimmed().isEmpty()) continue;
        for (const CheckLimit& limit : kLimits) {
            // Hidden columns are passed over, since the user could not correct them. Eleven
            // Chinese characters are 22 bytes and exceed a limit of 20, so they are refused with a
            // maximum of 10; ten characters fit exactly.
            if (!entry_->Shown(limit.col) || GbkLength(StringGrid1->Cells(limit.col, r)) <= limit.bytes) continue;
            entry_->focusCell(limit.col, r);
            ShowWarning(StringGrid1->Cells(limit.col, 0).remove(QChar(0x3000)).trimmed() + QStringLiteral("超长，最长") +
                        QString::number(limit.bytes / 2) + QStringLiteral("个汉字！"));
            return true;
        }
    }
    return false;
}

// Collects the document from the edits and the grid and hands it to SaveCareDocument. An SQL error
// is reported and gives false, with the lines still in the grid.
bool TMediCare_F::save() {
    CareDocument head;
    head.careDate = eCare_Date->date();
    head.store = eStorePos_ID->text().trimmed().toInt();
    head.remark = eRemark->text();
    // An empty number asks for a new document; an opened one passes its own number so that the
    // same document is written again.
    head.careNo = ActionCode == 'E' ? eCare_No->text().trimmed() : QString();
    QList<CareLine> lines;
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        if (counted(r)) lines << lineAt(r);
    try {
        const QString no = SaveCareDocument(head, lines, MVars->LogDateText.isEmpty() ? QDate::currentDate().toString(Qt::ISODate)
                                                                                      : MVars->LogDateText);
        // Kept because toIdle clears the number edit after the save, and printing needs it
        // afterwards.
        if (ActionCode == 'A') SavedNo = no;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    return true;
}

// Checks, saves and then either closes the window (an opened document) or returns it to idle for
// the next one.
void TMediCare_F::btnOKClick() {
    if (!btnOK->isEnabled()) return;
    // Switched off before the messages and the save, so a second click or F5 in the meantime does
    // not start another save: both paths test whether the button is enabled.
    btnOK->setEnabled(false);
    if (Validate()) {
        btnOK->setEnabled(true);
        return;
    }
    const char action = ActionCode;
    if (!save()) return;   // enabled again once the grid is entered
    // An opened document ends the dialog with accept, and DataChanged records that its data was
    // altered. With the save button off, closeEvent sees nothing unsaved.
    if (action == 'E') {
        DataChanged = true;
        btnOK->setEnabled(false);
        accept();
        return;
    }
    toIdle();
    // Comes after toIdle, which leaves the print button as it was. From here the document just
    // saved can be printed through SavedNo.
    btnPrintChk->setEnabled(!SavedNo.isEmpty());
    btnAddBat->setFocus();
}

// Asks only while a document is in hand, and a true answer from KeepChanges leaves everything as
// it is. Otherwise the entries are dropped and printing is switched off.
void TMediCare_F::btnCancelClick() {
    if (btnOK->isEnabled() && KeepChanges(ActionCode)) return;
    toIdle();
    DataChanged = false;
    btnPrintChk->setEnabled(false);
}

void TMediCare_F::btnPrintChkClick() {
    // After a save the number edit is empty and SavedNo supplies the number. In a window opened on
    // a saved document SavedNo is empty until then, and the number shown is used.
    const QString no = SavedNo.isEmpty() ? eCare_No->text().trimmed() : SavedNo;
    if (no.isEmpty()) return;
    PrintBill(QStringLiteral("养护单"), QStringLiteral(" select * from V_gMediCare where 1=1 "), no, QString(), 'V');
}

// Moves to the first row with the chosen goods. When the same goods stand in several rows with
// different batches, the later ones are not reached, and without a match the focus does not move.
void TMediCare_F::btnLocClick() {
    CodeResult.ClearRow();
    PickMaterial(QString(), kNoService, 'M');
    const QString code = CodeResult.Field(QStringLiteral("Material_ID")).trimmed();
    if (code.isEmpty()) return;
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        if (StringGrid1->Cells(cID, r).trimmed() == code) return entry_->focusCell(cFace, r);
}

// ---------------------------------------------------------------- a saved document

bool TMediCare_F::OpenDocument(const QString& careNo, char mode) {
    CareDocument head;
    QList<CareLine> lines;
    try {
        // Loading comes before any change to the window, so an error or an unknown number returns
        // false with the window untouched.
        lines = LoadCareDocument(careNo, head);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    if (lines.isEmpty()) return false;
    // The different object name tells closeEvent that this is not the entry window, so closing it
    // neither stores the check box nor resets the function caption.
    setObjectName(QStringLiteral("MediCare_F_1"));
    // A saved document cannot be filled anew, so the fill actions disappear. Insert and delete are
    // hidden here too and shown again further down for editing.
    for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, eSelKind, btnInsert, btnAddBat, btnDelete, btnAddBig, btnLoadFromIn, btnQry})
        w->hide();
    pOprHint->hide();
    btnPrintChk->setEnabled(true);
    // Set before the date below, whose change handler would request a preview number if the code
    // were 'A'.
    ActionCode = mode == 'E' ? 'E' : '0';
    browse_ = mode != 'E';
    setWindowTitle(browse_ ? QStringLiteral("浏览养护记录") : QStringLiteral("修改养护记录"));
    eCare_Date->setDate(head.careDate);
    eStorePos_ID->setText(ZeroToBlank(QString::number(head.store)));
    eStorePos_ID->setEnabled(false);
    eCare_No->setText(head.careNo);
    eRemark->setText(head.remark);
    StringGrid1->setEnabled(true);
    showLines(lines);
    if (browse_) {
        // A hidden save button also turns off F5 and the question in closeEvent, since both test
        // its visibility.
        for (QPushButton* b : {btnCancel, btnOK, btnLoc}) b->hide();
    } else {
        // FillKind is still 0 from the constructor's toIdle, so lines can be added to the document
        // as in single entry, while the saved ones stay protected by their cListNo.
        eRemark->setEnabled(true);
        for (QPushButton* b : {btnOK, btnLoc, btnDelete}) b->setEnabled(true);
        btnDelete->show();
        btnInsert->show();
        btnInsert->setEnabled(true);
    }
    return true;
}

// A visible and enabled save button stands for a document in hand. Only then is the user asked,
// and a refusal to close ignores the event and keeps the window open.
void TMediCare_F::closeEvent(QCloseEvent* event) {
    if (btnOK->isEnabled() && btnOK->isVisible()) {
        if (!ClosesWithoutSaving([this] { btnOKClick(); })) return event->ignore();
        DataChanged = false;
    }
    // Only the entry window stores the check box setting; a window opened on a saved document has
    // another object name and skips this.
    if (objectName() == QLatin1String("MediCare_F")) {
        DBVarObj->WriteAPara(QStringLiteral("LocalPara"), QStringLiteral("OprToCareMan"),
                             cbOprToCareMan->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
        SetFunctionCaption(QString());
    }
    QDialog::closeEvent(event);
}

namespace {
// The initialiser runs at program start and enters the window under its class name, so it can be
// created by name without the caller knowing the class.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TMediCare_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TMediCare_F;
        // A title given by the role replaces the caption set in the constructor; an empty one
        // leaves that caption in place.
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
