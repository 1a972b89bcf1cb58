// The grid document window: the design the document windows configure.
#include "common/grid_document_window.h"

#include "common/button_edit.h"
#include "common/category_picker.h"
#include "common/document_buttons.h"
#include "common/entry_grid.h"
#include "common/entry_grid_rows.h"
#include "common/grid_col_widths.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/sql_conditions.h"
#include "common/string_grid.h"
#include "common/unsaved_close.h"
#include "common/window_registry.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/operator.h"
#include "core/record_builder.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "core/command_registry.h"
#include "core/user_prompts.h"
#include "platform/dialog_host.h"
#include "platform/ini_file.h"
#include "common/picker_services.h"

#include <QMap>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QSet>
#include <QSqlQuery>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Row 0 holds the titles, so a count of 16 leaves rows 1 to 15 for entry. InitGrid returns the
// grid to this size; GotoNextRow and SelectByType add rows beyond it as needed.
constexpr int kRows = 16;
}  // namespace

// The order of the calls matters: build makes the widgets, gridTools_, entries_ and Entry that the
// calls after it use. The window ends up idle: entries closed, btnAdd open, and ActionCode '0' set
// by the empty hint. From there btnAddClick opens a new document, and btnOKClick or btnCancelClick
// ends it.
TGridDocWindow::TGridDocWindow(const GridDocSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    build();
    NoAutoNew = false;
    InitGrid();
    // Counted once, for the life of the window. Exactly one store place lets DefaultStorePos fill
    // it in by itself; more than one lets GotoNextRow repeat the goods of the row above.
    StoreCount = StrToIntSafe(
        SqlValue(QStringLiteral("select count(*) from aStorePos where ComUnit_ID=?"), {DBVarObj->CurComUnitID}));
    enableEntries(false);
    SetEditState(true);
    SetOprHint(QString());
}

// Qt deletes a widget through its parent, and build makes these five without one. Whatever was put
// in a layout has a parent and goes with the window; the rest would leak without this loop.
TGridDocWindow::~TGridDocWindow() {
    // The shared fields a document does not show belong to no layout.
    for (QWidget* part : QList<QWidget*>{eInDent_No, eHandle_Man, eRemark, eNumSum, btnCacu})
        if (!part->parent()) delete part;
}

// Makes the window from top to bottom: the button bar, the head slot, the row tools, the grid and
// the foot slot, then the menus and the connections. The event filters come last because
// findChildren finds only widgets that already hang below the window.
void TGridDocWindow::build() {
    auto* root = new QVBoxLayout(this);
    Panel1 = new QWidget;
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(0, 0, 0, 0);
    MakeDocumentButtons(pOprHint, btnAdd, btnOK, btnCancel, btnExit, btnBill);
    pOprHint->setText(QStringLiteral("录入请点击新建按钮"));
    btnQry = new QPushButton(QStringLiteral("明细查询&Q"));
    btnCacu = new QPushButton(QStringLiteral("计算器&V"));
    btnPrint = new QPushButton(spec_.printCaption);
    btnPrint->setEnabled(false);   // until a document is saved or loaded
    bar->addWidget(pOprHint);
    // Without spec_.calculator the calculator button stays out of the bar and so without a parent;
    // it still exists, so the connection below needs no test, and the destructor deletes it.
    for (QPushButton* b : QList<QPushButton*>{btnAdd, btnOK, btnCancel, btnExit, btnBill, btnQry, btnCacu, btnPrint})
        if (b != btnCacu || spec_.calculator) bar->addWidget(b);
    bar->addStretch();
    root->addWidget(Panel1);

    // An empty slot for SetHead. It gets its layout here because putInSlot adds to the slot's
    // layout without testing that there is one; pFoot is made in the same way.
    pHead = new QWidget;
    (new QVBoxLayout(pHead))->setContentsMargins(0, 0, 0, 0);
    root->addWidget(pHead);

    // The shared fields are made whether or not the document shows them, so clearEntries and
    // SaveInputHistories can use them without a test. They have no parent until a layout takes
    // them.
    eInDent_No = new QLineEdit;
    eInDent_No->setReadOnly(true);
    eInDent_No->setMaxLength(15);
    eHandle_Man = new TComboSMEdit;
    eHandle_Man->setMaxLength(20);
    eHandle_Man->setObjectName(QStringLiteral("eHandle_Man"));
    eRemark = new QPlainTextEdit;
    eRemark->setMaximumHeight(44);
    eNumSum = new QLineEdit;
    eNumSum->setReadOnly(true);

    auto* tools = new QHBoxLayout;
    lSelID = new QLabel;
    btnInsert = new QPushButton(QStringLiteral("插入一行&I"));
    btnDelete = new QPushButton(QStringLiteral("删除一行&R"));
    btnHelp = new QPushButton(QStringLiteral("帮助&H"));
    btnLoc = new QPushButton(QStringLiteral("定位行&G"));
    btnLoc->setToolTip(QStringLiteral("通过输入简码，可快速定位到某一明细行"));
    tools->addWidget(lSelID);
    tools->addStretch();
    for (QPushButton* b : QList<QPushButton*>{btnInsert, btnDelete, btnLoc, btnHelp}) tools->addWidget(b);
    root->addLayout(tools);
    // The tools that work on grid rows: SetEditState turns them off together and gridEntered turns
    // them on. btnHelp is left out, so help stays at hand while no document is open.
    gridTools_ = {btnInsert, btnDelete, btnLoc};

    // One column more than the document declares: column 0 belongs to no role, and the document's
    // columns start at 1. InitGrid gives the roles the same numbering.
    StringGrid1 = new TStringGrid(int(spec_.columns.size()) + 1, kRows);
    StringGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    // Qt's own cell editor stays shut. Typed characters go through gridKeyPress instead, which
    // applies the rule of the column's CellEntry before a cell changes.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGrid1->verticalHeader()->setDefaultSectionSize(22);
    // The grid's column c is the document's column c - 1 (the row numbers stand in the row headers).
    SetColumnLooks(StringGrid1, [columns = spec_.columns](int col) -> std::optional<ColumnLook> {
        // Column 0 and columns past the last declared one have no look of their own. Without the
        // test columns[col - 1] would be read at -1 for column 0.
        if (col < 1 || col > columns.size()) return std::nullopt;
        return ColumnLook{columns[col - 1].align, columns[col - 1].colour};
    });
    // CanSelectCell is handed on as the grid's one rule for reachable cells; pasting, Delete and
    // typing ask it too, so a change to it changes them all.
    Entry = new TEntryGrid(StringGrid1, [this](int c, int r) { return CanSelectCell(c, r); });
    root->addWidget(StringGrid1, 1);

    pFoot = new QWidget;
    (new QVBoxLayout(pFoot))->setContentsMargins(0, 0, 0, 0);
    root->addWidget(pFoot);
    PopupMenu1 = new QMenu(this);
    NSelByType = PopupMenu1->addAction(QStringLiteral("按类别选择"), this, &TGridDocWindow::SelectByType);
    NSelByType->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    PopupMenu1->addAction(QStringLiteral("库存数量"), this, [this] {
        const int r = StringGrid1->Row();
        ShowRemainNum(cell(iID, r), cell(iName, r) + cell(iPattern, r));
    })->setShortcut(QKeySequence(Qt::Key_F3));
    QMenu* his = PopupMenu1->addMenu(QStringLiteral("历史"));
    his->addAction(QStringLiteral("采购历史"), this, [this] {
        ShowInDentHistory(cell(iID, StringGrid1->Row()), cell(iName, StringGrid1->Row()));
    });
    his->addAction(QStringLiteral("出/入库历史"), this, [this] {
        const int r = StringGrid1->Row();
        RunCommand<void(const QString&, const QString&, const QString&)>(QStringLiteral("ShowInOutHistory"), cell(iID, r), cell(iName, r),
                                                                cell(iStorePos_ID, r));
    });
    his->addAction(QStringLiteral("入库历史"), this, [this] {
        const int r = StringGrid1->Row();
        ShowInHistory(cell(iID, r), cell(iName, r), cell(iStorePos_ID, r));
    });
    his->addAction(QStringLiteral("出库历史"), this, [this] {
        ShowOutHistory(cell(iID, StringGrid1->Row()), cell(iName, StringGrid1->Row()), QString());
    });
    // Goes through the button, not its handler, because click() does nothing on a disabled button:
    // the menu item cannot locate while the button may not.
    NLoc = PopupMenu1->addAction(QStringLiteral("定位行&G"), this, [this] { btnLoc->click(); });
    QMenu* insert = PopupMenu1->addMenu(QStringLiteral("插入一行&I"));
    NInsert = insert->menuAction();
    insert->addAction(QStringLiteral("前插一行"), this, &TGridDocWindow::InsertRowBefore);
    insert->addAction(QStringLiteral("后插一行"), this, &TGridDocWindow::InsertRowAfter);
    NDelete = PopupMenu1->addAction(QStringLiteral("删除一行&R"), this, &TGridDocWindow::DeleteCurrentRow);
    NCopyToBoard = PopupMenu1->addAction(QStringLiteral("复制"), this, [this] {
        CopyToClipboard(StringGrid1->Cells(StringGrid1->Col(), StringGrid1->Row()));
    });
    if (spec_.copiesCellsOutOnly) NCopyToBoard->setText(QStringLiteral("复制到剪贴板"));
    else NCopyToBoard->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    // Pasting replaces the cell's whole text and does not pass the key checks of gridKeyPress. The
    // menu offers it on the remark column alone, whose text is free.
    NPaste = PopupMenu1->addAction(QStringLiteral("粘贴"), this, [this] {
        if (CanSelectCell(StringGrid1->Col(), StringGrid1->Row()))
            StringGrid1->SetCells(StringGrid1->Col(), StringGrid1->Row(), PasteFromClipboard());
    });
    PopupMenu1->addAction(QStringLiteral("设置列宽"), this, [this] { AskSaveColWidths([this] { return SaveColWidths(); }); });
    // The items are set each time the menu opens, since the current cell and the state of the
    // buttons change in between. A tool button the document hides takes its menu item along. A
    // document without a remark column never shows the paste item, as no current column equals the
    // role's missing one.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        const int r = StringGrid1->Row();
        NPaste->setVisible(!spec_.copiesCellsOutOnly && StringGrid1->Col() == col(iRow_Remark));
        for (auto [item, button] : {std::pair{NLoc, btnLoc}, {NInsert, btnInsert}, {NDelete, btnDelete}}) {
            item->setVisible(button->isVisible());
            item->setEnabled(button->isEnabled());
        }
        NSelByType->setVisible(btnInsert->isVisible());
        // In an opened document ('E') goods can be chosen by type from an unsaved row only.
        // SelectByType tests the same again, because Ctrl+T reaches it without the menu.
        NSelByType->setEnabled(ActionCode != 'E' || cell(iList_No, r).trimmed().isEmpty());
    });

    // What enableEntries opens and closes as one. The grid is among them, so while no document is
    // open it can take neither the focus nor keys.
    entries_ = {eHandle_Man, eRemark, StringGrid1, eInDent_No};

    connect(btnAdd, &QPushButton::clicked, this, &TGridDocWindow::btnAddClick);
    connect(btnOK, &QPushButton::clicked, this, &TGridDocWindow::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TGridDocWindow::btnCancelClick);
    connect(btnExit, &QPushButton::clicked, this, [this] { CloseFunctionWindow(this); });
    connect(btnPrint, &QPushButton::clicked, this, &TGridDocWindow::btnPrintClick);
    connect(btnCacu, &QPushButton::clicked, this, [] { RunCommand<QWidget*()>(QStringLiteral("OpenCaculator")); });
    connect(btnDelete, &QPushButton::clicked, this, &TGridDocWindow::DeleteCurrentRow);
    SMPopupMenuBtn = new QMenu(this);
    NInsertBefore = SMPopupMenuBtn->addAction(QStringLiteral("前插一行"), this, &TGridDocWindow::InsertRowBefore);
    NInsertAfter = SMPopupMenuBtn->addAction(QStringLiteral("后插一行"), this, &TGridDocWindow::InsertRowAfter);
    connect(btnInsert, &QPushButton::clicked, this,
            [this] { SMPopupMenuBtn->popup(btnInsert->mapToGlobal(QPoint(0, btnInsert->height()))); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelp(HelpText()); });
    connect(btnLoc, &QPushButton::clicked, this, [this] {
        // The picker leaves its answer in CodeResult. An empty Material_ID means nothing was
        // picked, and the earlier LocateCode then stays for LocateNextRow.
        PickMaterial(QString(), spec_.locateFilter, 'M');
        if (const QString id = CodeResult.Field(QStringLiteral("Material_ID")); !id.isEmpty()) {
            LocateCode = id;
            LocateInGrid(id, StringGrid1, col(iID));
        }
    });
    connect(eHandle_Man, &TComboSMEdit::ButtonClick, this, [this] {
        SaveInputHistory(eHandle_Man);
        PickInputHistory(eHandle_Man);
    });
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, &TGridDocWindow::showPopup);
    // The column decides what a picked cell opens: the store place, a date, or the goods for
    // everything else. ChooseMaterial itself turns away columns that are not goods cells, so
    // picking a quantity opens nothing.
    Entry->onCellPicked([this](int c, int) {
        if (c == col(iStorePos_Name)) PickStoreCell();
        else if (entryAt(c) == CellEntry::Date) PickDateCell();
        else ChooseMaterial();
    });
    // A row is dragged by its number to another place; the numbers follow.
    Entry->allowRowDrag([this] { return ActionCode != '0' && !windowTitle().contains(QStringLiteral("浏览")); });
    // Mouse events of a scrolling view arrive at its viewport, not at the view. eventFilter
    // compares with these two viewports to catch the end of a column being dragged wider.
    StringGrid1->viewport()->installEventFilter(this);
    StringGrid1->horizontalHeader()->viewport()->installEventFilter(this);
    // The window previews the keys of its controls: F5 saves from anywhere.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    // These four have no parent yet, so the search through the window's children above has missed
    // them and the parts inside them.
    for (QWidget* part : QList<QWidget*>{eInDent_No, eHandle_Man, eRemark, eNumSum}) PreviewKeysOf(part);
}

// Covers the widget and the children it has at the time of the call; a child added later needs a
// call of its own. Calling it twice for one widget is no matter, since Qt keeps a single entry per
// filter object.
void TGridDocWindow::PreviewKeysOf(QWidget* part) {
    part->installEventFilter(this);
    for (QWidget* w : part->findChildren<QWidget*>()) w->installEventFilter(this);
}

// Setting the parent gives the part to the slot, which deletes it with the window. Parts put in
// one slot stand below each other in the order of the calls.
void TGridDocWindow::putInSlot(QWidget* slot, QWidget* part) {
    part->setParent(slot);
    slot->layout()->addWidget(part);
}

void TGridDocWindow::SetHead(QWidget* head) { putInSlot(pHead, head); }
void TGridDocWindow::SetFoot(QWidget* foot) { putInSlot(pFoot, foot); }
// Each row goes directly below the button bar, so a later row stands above an earlier one: adding
// A and then B gives the bar, B, A.
void TGridDocWindow::AddToolRow(QWidget* row) { rootLayout()->insertWidget(rootLayout()->indexOf(Panel1) + 1, row); }
// Chains the fields in the order seen on screen: bar, head, row tools, grid, foot. Call it after
// SetHead and SetFoot, because only what the sections hold at that moment gets into the chain.
void TGridDocWindow::KeepScreenTabOrder() {
    QList<QWidget*> order;
    // The fields themselves: the parts of a field (a combo's edit, a picker's button) go with it.
    const auto fieldsOf = [&](QWidget* section) {
        for (QWidget* w : section->findChildren<QWidget*>()) {
            bool part = false;
            // Climbs from the widget to the section; a parent on the way that takes the focus
            // makes the widget part of a field. The edit inside a combo box is left out for that
            // reason, while an edit inside a plain container, which takes no focus, stays in.
            for (QWidget* p = w->parentWidget(); p && p != section && !part; p = p->parentWidget()) part = p->focusPolicy() != Qt::NoFocus;
            if (!part && w->focusPolicy() != Qt::NoFocus) order << w;
        }
    };
    fieldsOf(Panel1);
    fieldsOf(pHead);
    order << btnInsert << btnDelete << btnLoc << btnHelp << StringGrid1;
    fieldsOf(pFoot);
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    // The focus rests where the design leaves it: on the first cell, or while the grid is
    // closed on the next field after it.
    const bool open = StringGrid1->isEnabled();
    // A disabled widget refuses the focus, so the grid is opened for the moment of focusing.
    // Closing it again lets Qt pass the focus along the chain, which therefore has to be set
    // before.
    StringGrid1->setEnabled(true);
    FocusFirstCell();
    StringGrid1->setEnabled(open);
}

// Puts the tool among gridTools_, so that it follows the grid like the built-in ones, and starts
// it disabled. Without a neighbour the caller places it. With one it is placed only if the
// neighbour stands in a row that is itself a layout of the window, such as the row of btnInsert;
// the button bar is a widget and is not searched.
void TGridDocWindow::AddGridTool(QWidget* tool, QWidget* before) {
    gridTools_ << tool;
    tool->setEnabled(false);
    if (!before) return;
    for (int i = 0; i < rootLayout()->count(); ++i)
        if (auto* row = qobject_cast<QBoxLayout*>(rootLayout()->itemAt(i)->layout()); row && row->indexOf(before) >= 0) {
            row->insertWidget(row->indexOf(before), tool);
            return;
        }
}

QString TGridDocWindow::HelpText() const {
    QString text = QStringLiteral("录入新数据时，请先点击 新建 按钮！\r\nF2：              弹出代码选择框\r\nF5：              保存\r\n");
    // The row keys are mentioned only where the document shows the insert button, so a call before
    // the window is shown leaves them out: isVisible is false until then.
    if (btnInsert->isVisible()) text += QStringLiteral("Alt + Insert：插入一行\r\nAlt + Delete：删除一行\r\n");
    return text + QStringLiteral("\r\n");
}

// The button's state is the permission for every menu that leads here: hidden by the document, or
// disabled until the grid is entered, it stops the insertion.
void TGridDocWindow::InsertRowBefore() {
    if (btnInsert->isVisible() && btnInsert->isEnabled()) Entry->insertBefore();
}

void TGridDocWindow::InsertRowAfter() {
    if (btnInsert->isVisible() && btnInsert->isEnabled()) Entry->insertAfter();
}

// The mode in which goods are entered by name: InitGrid hides the code column, the first cell is
// the name, and the pickers start from the name.
bool TGridDocWindow::Concise() const { return SysPara.SysModel == 1; }
// Gives a number below zero for a role the document has no column for. Code that uses the number
// itself, to set a width or to spare a query, tests for that first; cell and setCell need no test.
int TGridDocWindow::col(GridRole role) const { return Entry->col(role); }
bool TGridDocWindow::Visible(GridRole role) const { return Entry->Visible(role); }
QString TGridDocWindow::cell(GridRole role, int row) const { return Entry->cell(role, row); }
void TGridDocWindow::setCell(GridRole role, int row, const QString& text) { Entry->setCell(role, row, text); }
void TGridDocWindow::hideRole(GridRole role) { Entry->hideColumn(col(role)); }
double TGridDocWindow::cellNum(GridRole role, int row) const { return Entry->cellNum(role, row); }
int TGridDocWindow::LastDataRow() const { return Entry->LastDataRow(); }

// A row counts by its name alone, spaces aside. HoldsEntries is wider and also counts a row that
// has only a code.
bool TGridDocWindow::HasGoodsRow() const {
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iName, r).trimmed().isEmpty()) return true;
    return false;
}
void TGridDocWindow::focusCell(int c, int r) { Entry->focusCell(c, r); }

// An empty action does more than change the text: it sets ActionCode to '0', no document open. Any
// other action changes the text only, so the caller sets ActionCode itself, as btnAddClick does
// through NewDocument.
void TGridDocWindow::SetOprHint(const QString& action) {
    if (action.isEmpty()) {
        ActionCode = '0';
        pOprHint->setText(QStringLiteral("录入请点击新建"));
    } else {
        pOprHint->setText(action);
    }
}

// Saving and the row tools are off in both states; even for a new document they wait for
// gridEntered. The argument decides only btnAdd and the hint for picking.
void TGridDocWindow::SetEditState(bool idle) {
    btnAdd->setEnabled(idle);
    btnOK->setEnabled(false);
    for (QWidget* tool : gridTools_) tool->setEnabled(false);
    lSelID->setText(idle ? QString() : QStringLiteral("双击光标所在行选择") + GoodsWord());
}

void TGridDocWindow::enableEntries(bool enabled) {
    for (QWidget* w : entries_) w->setEnabled(enabled);
}

// Empties the shared fields, then calls ClearEntries, a different method told apart by its capital
// letter. The grid's rows are not touched: each caller here runs ClearGrid itself.
void TGridDocWindow::clearEntries() {
    for (QLineEdit* e : QList<QLineEdit*>{eInDent_No, eHandle_Man, eNumSum}) e->clear();
    eRemark->clear();
    ClearEntries();
    enableEntries(false);
}

// NewDocument comes before InitGrid because InitGrid ends by focusing the first cell: the grid
// must be enabled by then to take the focus, and ActionCode must have left '0' or gridEntered
// would do nothing.
void TGridDocWindow::btnAddClick() {
    SetOprHint(QStringLiteral("新建"));
    NewDocument();
    InitGrid();
}

void TGridDocWindow::NewDocument() {
    ActionCode = 'A';
    enableEntries(true);
    SetEditState(false);
}

// Runs when the window is made and again for each new document, so changed settings take effect
// then. Widths are set from weak to strong: the 64 default, the fit to the titles, the document's
// own sizes, the room for the text, and last the widths the operator saved.
void TGridDocWindow::InitGrid() {
    StringGrid1->SetColCount(int(spec_.columns.size()) + 1);
    StringGrid1->SetRowCount(kRows);
    const QString goods = GoodsWord();
    for (int i = 0; i < spec_.columns.size(); ++i) {
        const GridColumn& c = spec_.columns[i];
        // The role gets its column before anything is hidden or sized below, since hideRole and
        // col find a column through this assignment.
        Entry->setRoleColumn(c.role, i + 1);
        QString title = QString::fromUtf8(c.title);
        title.replace(QStringLiteral("{goods}"), goods).replace(QStringLiteral("{addr}"), SysPara.CreateAddrTitle);
        // With this setting the column holds the goods' own number instead of the bar code, and
        // FindMaterialByCode searches SelfDef_No to match.
        if (c.role == iBar_No && SysPara.SelfNoOnScan.on()) title = QStringLiteral("自设编号");
        StringGrid1->SetCells(i + 1, 0, title);
        StringGrid1->SetColWidths(i + 1, 64);
    }
    // The saved row's key and the store's code are kept in the grid itself, in columns out of
    // sight. cell and setCell still reach them, and deleting, locking and stock queries depend on
    // them.
    hideRole(iList_No);
    hideRole(iStorePos_ID);
    HideDocumentColumns();
    NumberRows(StringGrid1);
    if (SysPara.IsHideColor.on()) hideRole(iColor);
    if (!SysPara.ViewCreate_Addr.on()) hideRole(iCreate_Addr);
    if (!SysPara.ViewRow_Remark.on()) hideRole(iRow_Remark);
    const bool scan = SysPara.ScanBar.on();
    if (!scan) hideRole(iBar_No);
    if (Concise()) hideRole(iID);
    // Without this right price and amount are out of sight, but the cells remain in use: fillGoods
    // still writes the cost price to the row.
    if (!CurOperator.P1) {
        hideRole(iUnitPrice);
        hideRole(iAmt);
    }
    FitGridColumns(StringGrid1);
    // Eight pixels for each GBK byte of the title. A Chinese character takes two bytes, so the
    // four characters of the own-number title give 8 * 8 = 64.
    if (scan && col(iBar_No) >= 0) StringGrid1->SetColWidths(col(iBar_No), 8 * GbkLength(StringGrid1->Cells(col(iBar_No), 0)));
    if (SysPara.FourDir.on() && Visible(iID)) StringGrid1->SetColWidths(col(iID), 75);
    SizeDocumentColumns();
    widenToText();
    LoadColWidths();
    FocusFirstCell();
}

// The grid does not scroll sideways for a few pixels.
void GiveBackWidth(TStringGrid* grid, const QMap<int, int>& need, int spread) {
    // Narrows columns until the grid is back at the spread width, but no column below its need.
    // total is the present width with column 0; room is what the columns have beyond their needs.
    int total = grid->ColWidths(0), room = 0;
    for (auto it = need.begin(); it != need.end(); ++it) {
        total += grid->ColWidths(it.key());
        room += qMax(0, grid->ColWidths(it.key()) - it.value());
    }
    // Capped by room, so the needs win when both cannot be met. The return below also covers a
    // room of 0, which would otherwise divide by zero further down.
    const int excess = qMin(total - spread, room);
    if (excess <= 0) return;
    int taken = 0;
    for (auto it = need.begin(); it != need.end(); ++it) {
        const int spare = qMax(0, grid->ColWidths(it.key()) - it.value());
        // Each column gives in proportion to its spare width, rounded up so that the shares reach
        // the excess; take stops at what is left. With an excess of 10 and spares of 30, 20 and 10
        // the shares are 5, 4 and 2, and the columns give 5, 4 and 1.
        const int share = qMin(spare, (excess * spare + room - 1) / room);
        const int take = qMin(share, excess - taken);
        grid->SetColWidths(it.key(), grid->ColWidths(it.key()) - take);
        taken += take;
    }
}

// Widens each shown column to its title and the texts of rows 1 to lastRow, then takes the growth
// back from columns with room, down to spread. It measures the rows themselves, where widenToText
// goes by the declared samples.
void FitColumnsToText(TStringGrid* grid, int lastRow, int spread) {
    const QFontMetrics title(grid->horizontalHeader()->font()), text(grid->font());
    constexpr int kPadding = 8;   // the cell's margins and its grid line
    QMap<int, int> need;
    for (int c = 1; c < grid->ColCount(); ++c) {
        // A hidden column has no width. Leaving it out of need keeps it hidden, since neither the
        // widening nor GiveBackWidth then touches it.
        if (grid->ColWidths(c) <= 0) continue;
        int width = title.horizontalAdvance(grid->Cells(c, 0).trimmed());
        for (int r = 1; r <= lastRow; ++r) width = qMax(width, text.horizontalAdvance(grid->Cells(c, r).trimmed()));
        need[c] = width + kPadding;
        if (grid->ColWidths(c) < need[c]) grid->SetColWidths(c, need[c]);
    }
    GiveBackWidth(grid, need, spread);
}

void TGridDocWindow::widenToText() {
    // Widths counted per byte of the title fall short of the screen font's glyphs.
    const QFontMetrics title(StringGrid1->horizontalHeader()->font()), text(StringGrid1->font());
    constexpr int kPadding = 14;
    QMap<int, int> need;
    // spread adds up the widths before each is widened, so GiveBackWidth aims at the width the
    // design had. Leaving column 0 aside, widths of 64 and 64 with needs of 80 and 40 grow to 80
    // and 64; the 16 too many come off the second column, leaving 80 and 48.
    int spread = StringGrid1->ColWidths(0);
    for (const GridColumn& g : spec_.columns) {
        const int c = col(g.role);
        if (!Visible(g.role)) continue;
        spread += StringGrid1->ColWidths(c);
        // The sample is read as Latin-1 while titles are UTF-8, so a sample has to be plain
        // letters and digits; Chinese text in it would be measured as other characters.
        need[c] = qMax(title.horizontalAdvance(StringGrid1->Cells(c, 0).trimmed()),
                       text.horizontalAdvance(QString::fromLatin1(g.sample))) + kPadding;
        if (StringGrid1->ColWidths(c) < need[c]) StringGrid1->SetColWidths(c, need[c]);
    }
    GiveBackWidth(StringGrid1, need, spread);
}

// The leading :: reaches the free function; without it the member of the same name would hide it.
// The role callback leads each saved width to the role's present column.
void TGridDocWindow::LoadColWidths() { ::LoadColWidths(StringGrid1, spec_.iniSection, spec_.columns, [this](GridRole r) { return col(r); }); }

bool TGridDocWindow::SaveColWidths() { return ::SaveColWidths(StringGrid1, spec_.iniSection, spec_.columns, [this](GridRole r) { return col(r); }); }

void TGridDocWindow::FocusFirstCell() {
    const int c = SysPara.SysModel == 1 ? col(iName) : (SysPara.ScanBar.on() ? col(iBar_No) : col(iID));
    focusCell(c, 1);
}

// Steps to the row below and focuses its first entry cell. On the last row a row is added first,
// and LastDataRow is asked again afterwards, so the step works there too.
void TGridDocWindow::GotoNextRow() {
    int r = StringGrid1->Row();
    if (r == LastDataRow()) StringGrid1->SetRowCount(StringGrid1->RowCount() + 1);
    if (r < LastDataRow()) ++r;
    NumberRows(StringGrid1);
    // Repeats the goods of the row above, so that one item can be entered for several store
    // places; with a single store place nothing is repeated. Store, quantity and amount are left
    // for the operator. Row 1 is excluded because the row above it holds the titles, which would
    // be copied as goods.
    if (spec_.newRowRepeatsAbove && !SysPara.IndentNotReRow.on() && cell(iID, r).trimmed().isEmpty() && r != 1 &&
        StoreCount > 1) {
        for (GridRole role : {iBar_No, iID, iName, iUnit, iPattern, iColor, iCreate_Addr}) setCell(role, r, cell(role, r - 1));
        if (cell(iUnitPrice, r).trimmed().isEmpty()) setCell(iUnitPrice, r, cell(iUnitPrice, r - 1));
    }
    // The later tests win: with bar codes on the row starts at the bar code, in the concise mode
    // too.
    int c = col(iID);
    if (SysPara.SysModel == 1) c = col(iName);
    if (SysPara.ScanBar.on()) c = col(iBar_No);
    focusCell(c, r);
}

// Opens the goods picker for the current row, from its name in the concise mode and from its code
// otherwise. A role without a column matches no current column, so the test below needs no care
// for missing roles.
void TGridDocWindow::ChooseMaterial() {
    const int c = StringGrid1->Col();
    if (c != col(iID) && c != col(iName) && c != col(iUnit) && c != col(iPattern) && c != col(iColor) && c != col(iCreate_Addr))
        return;
    const int r = StringGrid1->Row();
    const QString text = SysPara.SysModel == 1 ? cell(iName, r) : cell(iID, r);
    PickMaterial(text, QStringLiteral(" and Material_ID not like 'FW%' "),
                 !spec_.pickAllGoods && SysPara.PopIndentRemain.on() ? 'I' : 'M');
    // The focus is to go on to the store cell, or with a single store place to the quantity. If
    // nothing was picked, FillPickedRow leaves the row as it was.
    FillPickedRow(col(iStorePos_Name));
    if (!cell(iID, r).trimmed().isEmpty()) CalcTotals();
}

namespace {
// The goods line's cells and the goods fields that fill them, the bar code first.
constexpr std::pair<GridRole, const char*> kGoodsCells[] = {
    {iBar_No, "Bar_No"},           {iID, "Material_ID"},    {iName, "Material_Name"},   {iUnit, "MaterialUnit_Name"},
    {iPattern, "Material_Pattern"}, {iColor, "Color_Name"}, {iCreate_Addr, "Create_Addr"},
};

// Built from kGoodsCells, so the values come back in the order in which fillGoods hands them out.
QStringList pickedGoodsFields() {
    QStringList fields;
    for (const auto& [role, field] : kGoodsCells) fields << QLatin1String(field);
    return fields;
}
}  // namespace

// Asks the caller for each value by field name, so the order plays no part here. The bar code cell
// is left as it stands.
void TGridDocWindow::setGoodsCells(int r, const std::function<QString(const char*)>& value) {
    for (const auto& [role, field] : kGoodsCells)
        if (role != iBar_No) setCell(role, r, value(field));
}

// The values go by position, in the order of kGoodsCells: bar code, code, name, unit, pattern,
// colour, origin. A list that is too short empties the remaining cells. GoodsFilled comes last and
// so finds the row complete.
void TGridDocWindow::fillGoods(int r, const QStringList& g, const QString& price) {
    int i = 0;
    for (const auto& cellOfGoods : kGoodsCells) setCell(cellOfGoods.first, r, g.value(i++).trimmed());
    // Null and empty differ here: a null price leaves the cell alone, as FillPickedRow wants for a
    // row that already has one, while an empty text would clear it.
    if (!price.isNull()) setCell(iUnitPrice, r, price);
    GoodsFilled(r);
}

// Takes the pick from CodeResult into the current row. The cost price is queried only for a row
// without a price, so a typed price survives a change of goods. DefaultStorePos follows the
// focusing because it may move the focus on to the quantity.
void TGridDocWindow::FillPickedRow(int nextCol) {
    const QString id = CodeResult.Field(QStringLiteral("Material_ID"));
    if (id.isEmpty()) return;
    const int r = StringGrid1->Row();
    QString price;
    if (cell(iUnitPrice, r).trimmed().isEmpty())
        price = FormatAmt(SqlValue(QStringLiteral("select Cost_Price from aMaterial where Material_ID=?"), {id}));
    fillGoods(r, CodeResult.Fields(pickedGoodsFields()), price);
    focusCell(nextCol, r);
    DefaultStorePos();
}

namespace {
// The first goods of a look-up by one of the goods entry paths.
QString goodsLookup() {
    // Ends in "where ", so the caller must add a condition. Callers read the fields by number, 0
    // for Bar_No up to 6 for Create_Addr and 7 for Cost_Price; a change of their order has to be
    // made there too. With no sort order, the database decides which of several matches comes
    // first.
    return QStringLiteral("select ") + SQLLang.TopWord +
           QStringLiteral(" 1 Bar_No,Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Color_Name,Create_Addr,"
                          "Cost_Price from V_aMaterial where ");
}
}  // namespace
void TGridDocWindow::FindMaterialByCode() {
    const int r = StringGrid1->Row();
    const QString code = cell(iBar_No, r).trimmed();
    if (!SysPara.ScanBar.on() || code.isEmpty()) return;
    const QString column = SysPara.SelfNoOnScan.on() ? QStringLiteral("SelfDef_No") : QStringLiteral("Bar_No");
    QSqlQuery q(MainDatabase());
    q.prepare(goodsLookup() + column + QStringLiteral("=?"));
    q.addBindValue(code);
    // A failed query, no match or a blank goods code leaves the row untouched. That is the usual
    // case while an own number is still being typed, as each key release searches again.
    if (!q.exec() || !q.next() || q.value(1).toString().trimmed().isEmpty()) return;
    // The cell keeps what was scanned or typed.
    fillGoods(r, {code, q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                  q.value(5).toString(), q.value(6).toString()},
              FormatAmt(q.value(7)));
    if (cell(iStorePos_Name, r).trimmed().isEmpty()) focusCell(col(iStorePos_Name), r);
    DefaultStorePos();
}

void TGridDocWindow::FindMaterialByName() {
    const int r = StringGrid1->Row();
    QVariantList values;
    QSqlQuery q(MainDatabase());
    // LikeCondition puts the condition's values into the list as it builds the text, so they can
    // be bound only after this line, in the list's order.
    q.prepare(goodsLookup() + LikeCondition(QStringLiteral("Material_Name"), cell(iName, r).trimmed(), values));
    for (const QVariant& v : values) q.addBindValue(v);
    // Without a match the typed name stays: the goods are created with the document.
    if (!q.exec() || !q.next() || q.value(2).toString().trimmed().isEmpty()) return;
    // The bar code comes from the database here, since a name was typed; FindMaterialByCode keeps
    // the typed one instead.
    fillGoods(r, {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                  q.value(4).toString(), q.value(5).toString(), q.value(6).toString()},
              FormatAmt(q.value(7)));
    focusCell(col(iStorePos_Name), r);
    DefaultStorePos();
}

void TGridDocWindow::SelectByType() {
    if (!btnInsert->isVisible() || ActionCode == '0') return;
    // In an opened document the goods may not start on a saved row; a row with a key stands for a
    // record in the database.
    if (ActionCode == 'E' && !cell(iList_No, StringGrid1->Row()).trimmed().isEmpty()) return;
    TSelByType_F picker(this);
    picker.BigTypeFilter = QStringLiteral(" and MaterialBigType_ID<>'FW' ");
    picker.setWindowTitle(NSelByType->text());
    picker.exec();
    const int mode = picker.ReturnMode();
    const int first = StringGrid1->Row();
    int added = 0;
    // The goods go in the picker's order from the current row on: an empty row takes one, a
    // filled row gets one inserted before it.
    if (mode == 0 || mode == 1 || mode == 3)
        for (const QVariantMap& goods : picker.ReturnedRecords()) {
            // Read anew each time, because focusCell moves on at the end of each round. Two goods
            // chosen on a filled row 3 go to rows 3 and 4, each inserted before the old row, which
            // ends up at 5.
            const int r = StringGrid1->Row();
            if (!cell(iID, r).trimmed().isEmpty() || !cell(iName, r).trimmed().isEmpty()) InsertRow(StringGrid1);
            FillSelectedRow(r, goods);
            ++added;
            // The next round needs a row below, so one is added when the last has been filled.
            if (r == LastDataRow()) StringGrid1->SetRowCount(StringGrid1->RowCount() + 1);
            focusCell(StringGrid1->Col(), r + 1);
        }
    TypePickerClosed(first, added);
}

// The last row filled is firstRow + added - 1: two goods from row 3 on end at row 4, whose
// quantity gets the focus. Saving is opened here by hand, since a focus that returns from a dialog
// does not count as entering the grid.
void TGridDocWindow::TypePickerClosed(int firstRow, int added) {
    if (added == 0) return;
    focusCell(col(iNum), firstRow + added - 1);
    NumberRows(StringGrid1);
    CalcTotals();
    btnOK->setEnabled(true);
}

void TGridDocWindow::FillSelectedRow(int r, const QVariantMap& g) {
    // The driver may give the field names in capitals.
    const auto value = [&](const char* field) {
        for (auto it = g.begin(); it != g.end(); ++it)
            if (it.key().compare(QLatin1String(field), Qt::CaseInsensitive) == 0) return it.value();
        return QVariant();
    };
    const auto f = [&](const char* field) { return value(field).toString(); };
    fillGoods(r,
              {f("Bar_No"), f("Material_ID"), f("Material_Name"), f("MaterialUnit_Name"), f("Material_Pattern"), f("Color_Name"),
               f("Create_Addr")},
              FormatAmt(value("Cost_Price")));
    if (col(iRemain_Num) < 0) return;   // a document without stock on hand asks for none
    QString qty;
    if (RunCommand<bool(const QString&, const QString&, QString&)>(QStringLiteral("GetRemainNum"), cell(iID, r), cell(iStorePos_ID, r), qty)) setCell(iRemain_Num, r, qty);
}

// Fills in the store place when there is exactly one and moves on to the quantity. The stock on
// hand is asked for after that, with the store just written; the cell changes only if the command
// returns true.
void TGridDocWindow::DefaultStorePos() {
    const int r = StringGrid1->Row();
    if (StoreCount == 1) {
        QSqlQuery q(MainDatabase());
        q.prepare(QStringLiteral("select StorePos_ID,StorePos_Name from aStorePos where ComUnit_ID=?"));
        q.addBindValue(DBVarObj->CurComUnitID);
        if (q.exec() && q.next()) {
            setCell(iStorePos_ID, r, q.value(0).toString().trimmed());
            setCell(iStorePos_Name, r, q.value(1).toString().trimmed());
            focusCell(col(iNum), r);
        }
    }
    if (col(iRemain_Num) < 0) return;   // a document without stock on hand asks for none
    QString qty;
    if (RunCommand<bool(const QString&, const QString&, QString&)>(QStringLiteral("GetRemainNum"), cell(iID, r), cell(iStorePos_ID, r), qty)) setCell(iRemain_Num, r, qty);
}

void TGridDocWindow::PickStoreCell() {
    const int r = StringGrid1->Row();
    // A row whose store the document holds fixed does not even open the picker.
    if (StoreKept(r)) return;
    PickStorePos(cell(iStorePos_ID, r), QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID));
    if (CodeResult.Field(QStringLiteral("StorePos_ID")).isEmpty()) return;
    setCell(iStorePos_ID, r, CodeResult.Field(QStringLiteral("StorePos_ID")));
    setCell(iStorePos_Name, r, CodeResult.Field(QStringLiteral("StorePos_Name")));
    QString qty;
    // Stock belongs to goods in a store, so a row without goods gets its store but asks for no
    // quantity.
    if (!cell(iID, r).trimmed().isEmpty() && RunCommand<bool(const QString&, const QString&, QString&)>(QStringLiteral("GetRemainNum"), cell(iID, r), cell(iStorePos_ID, r), qty))
        setCell(iRemain_Num, r, qty);
    focusCell(col(iNum), r);
}

void TGridDocWindow::showPopup(const QPoint& pos) { PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(pos)); }
// The counterpart of SetEditState: saving and row tools open once the operator is in the grid.
// Nothing opens while idle or in a window whose title says it is for browsing; a changed title
// therefore changes behaviour.
void TGridDocWindow::gridEntered() {
    if (ActionCode == '0' || windowTitle().contains(QStringLiteral("浏览"))) return;
    btnOK->setEnabled(true);
    for (QWidget* tool : gridTools_) tool->setEnabled(true);
}

// Sees the keys of the controls before they do; returning true keeps a key from its control. F5 is
// tested before the grid's own keys so that it saves from there too, and it is swallowed even when
// saving is closed.
bool TGridDocWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btnPrint && quickPrint_) {
        if (event->type() == QEvent::EnabledChange) quickPrint_->setEnabled(btnPrint->isEnabled());
        // These two events tell of the button's own showing and hiding, also while the window is
        // not yet on screen, so the quick print button follows from the start.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            quickPrint_->setVisible(event->type() == QEvent::ShowToParent);
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (watched == StringGrid1) {
            gridEntered();   // keys reach the grid only while it has the focus
            // Remembers which keys went down in the grid. A release whose press happened
            // elsewhere, such as the Enter that closed a dialog, is dropped below instead of
            // clearing rows or changing totals.
            gridKeysDown_.insert(e->key());
        }
        if (e->key() == Qt::Key_F5) {
            if (btnOK->isEnabled() && btnOK->isVisible()) btnOKClick();
            return true;
        }
        // Every key stops here, so the table view's own moves and searches do not run beside
        // gridKeyPress.
        if (watched == StringGrid1) {
            gridKeyPress(e);
            return true;
        }
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (watched == eHandle_Man && enter) {
            NextControl(static_cast<QWidget*>(watched));
            return true;
        }
        // The document number is digits only.
        if (watched == eInDent_No && !enter && e->key() != Qt::Key_Backspace && !e->text().isEmpty() &&
            !e->text().at(0).isDigit())
            return true;
    } else if (event->type() == QEvent::KeyRelease && watched == StringGrid1) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (gridKeysDown_.remove(e->key())) gridKeyUp(e);
        return true;
    } else if (event->type() == QEvent::FocusOut && watched == StringGrid1) {
        // A dialog opened by a key takes its release along.
        gridKeysDown_.clear();
    } else if (event->type() == QEvent::FocusIn && watched == StringGrid1) {
        // The window coming back to the front (after a dialog) is no entering of the grid.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) gridEntered();
    } else if (event->type() == QEvent::MouseButtonRelease &&
               (watched == StringGrid1->viewport() || watched == StringGrid1->horizontalHeader()->viewport())) {
        // A column widened by the mouse cannot bring the barcode back when barcodes are off.
        if (!SysPara.ScanBar.on() && col(iBar_No) >= 0) StringGrid1->SetColWidths(col(iBar_No), -1);
    }
    return QWidget::eventFilter(watched, event);
}

// Runs on release because the press has changed the cell by then. The column that decides whether
// the row still has goods is the name in the concise mode, the bar code when it is being erased,
// and otherwise the goods code.
void TGridDocWindow::gridKeyUp(QKeyEvent* e) {
    if (SysPara.SysModel == 1) CheckRowKey(StringGrid1, col(iName), 'A');
    else if (StringGrid1->Col() == col(iBar_No) && (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete))
        CheckRowKey(StringGrid1, col(iBar_No), 'A');
    else CheckRowKey(StringGrid1, col(iID), 'M');
    // An own number is looked up at every key: complete, it fills the row at once.
    if (StringGrid1->Col() == col(iBar_No) && SysPara.SelfNoOnScan.on()) FindMaterialByCode();
    CalcTotals();
}

QVBoxLayout* TGridDocWindow::rootLayout() const { return static_cast<QVBoxLayout*>(layout()); }
QString TGridDocWindow::typedBase() const { return Entry->typedBase(); }
void TGridDocWindow::typeIntoCell(const QString& text) { Entry->typeIntoCell(text); }
// The tests go from special to general: row keys, function and Ctrl keys, Escape, Enter, Delete,
// then moves, and last typed characters. Each group returns, so a key is handled once.
void TGridDocWindow::gridKeyPress(QKeyEvent* e) {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (Entry->rowKey(e, btnInsert->isEnabled(), [this] { DeleteCurrentRow(); })) return;
    if (e->key() == Qt::Key_F2) {
        if (c == col(iID) || c == col(iName)) ChooseMaterial();
        return;
    }
    // Any Ctrl combination ends here, so none of them gets into a cell as text.
    if (e->modifiers() & Qt::ControlModifier) {
        if (e->key() == Qt::Key_T) SelectByType();
        else if (e->key() == Qt::Key_C) NCopyToBoard->trigger();
        return;
    }
    if (e->key() == Qt::Key_F3) {
        ShowRemainNum(cell(iID, r), cell(iName, r) + cell(iPattern, r));
        return;
    }
    if (e->key() == Qt::Key_Escape) return LeaveGrid();
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return TEntryGrid::runEnter([this] { gridEnter(); }, [this] { GotoNextRow(); });
    if (e->key() == Qt::Key_Delete) {
        // Erasing a code is how a filled row is emptied; the key release then clears the row.
        if (ActionCode != '0' && CanSelectCell(c, r)) StringGrid1->SetCells(c, r, QString());
        return;
    }
    const QString text = e->text();
    // Backspace and Tab carry a text too, but not a printable one. Backspace is therefore tested
    // by its key, and Tab falls to the moves below.
    const bool typing = !text.isEmpty() && text.at(0).isPrint();
    const bool back = e->key() == Qt::Key_Backspace;
    if (!typing && !back) {
        // Moves by arrows and Tab follow the cell selection rules; hidden columns are stepped over.
        Entry->arrowMove(e->key(), false);
        return;
    }
    if (ActionCode == '0' || !CanSelectCell(c, r)) return;
    // Finds the column's declaration and turns away what its entry does not allow; a key that no
    // test stops goes into the cell after the loop.
    for (const GridColumn& g : spec_.columns) {
        if (col(g.role) != c) continue;
        if (!Visible(g.role) || g.entry == CellEntry::Computed || g.entry == CellEntry::Store) return;
        // Once the row has a goods name its code can be neither typed over nor shortened by
        // Backspace, or it would no longer match the name. Delete empties the cell first.
        if (g.entry == CellEntry::Goods && !cell(iName, r).trimmed().isEmpty()) return;
        if (g.entry == CellEntry::Number && !back && RejectNumKey(text.at(0), typedBase())) return;
        if (g.entry == CellEntry::Date && !back &&
            (!MVars->DateKeys.contains(text.at(0)) || typedBase().size() > 10))
            return;
    }
    if (back) Entry->eraseLastChar();
    else typeIntoCell(text);
}

// A column that no role has, such as column 0, counts as Computed, the entry that takes no typing.
CellEntry TGridDocWindow::entryAt(int c) const {
    for (const GridColumn& g : spec_.columns)
        if (col(g.role) == c) return g.entry;
    return CellEntry::Computed;
}

// When no further cell to the right takes the focus, the entry goes on in the next row.
void TGridDocWindow::stepRight() {
    if (!Entry->stepRight()) GotoNextRow();
}

// CheckNumLimit reports a bad quantity by throwing InputError, turned into a warning and false
// here. The operator has then been told, so the caller only has to stop.
bool TGridDocWindow::quantityValid(int r) {
    try {
        CheckNumLimit(cell(iNum, r));
        return true;
    } catch (const InputError&) {
        ShowWarning(QStringLiteral("数量录入错误！"));
        return false;
    }
}

void TGridDocWindow::gridEnter() { stepRight(); }

// A saved row of an opened document is deleted in the database at once, after the document's own
// refusal, the rule for the first row and a question. Any other row leaves only the grid.
void TGridDocWindow::DeleteCurrentRow() {
    if (!btnDelete->isVisible() || !btnDelete->isEnabled()) return;
    const int r = StringGrid1->Row();
    if (ActionCode == 'E' && !cell(iList_No, r).trimmed().isEmpty()) {
        if (const QString refusal = SavedRowRefusal(r); !refusal.isEmpty()) {
            ShowWarning(refusal);
            return;
        }
        if (r == 1) {
            ShowWarning(QStringLiteral("不能删除第一行！"));
            return;
        }
        if (AskWarning(QStringLiteral("警告！第") + QString::number(r) + QStringLiteral("行将被直接删除，继续吗？")) != IDYES) return;
        // The row leaves the grid only once the database has let it go.
        if (!DeleteSavedRow(r)) return;
        // Set although the document itself has not been saved: the database has already changed.
        DBVarObj->DataChanged = true;
        // The row below has moved up, so the same number is the next row; after the last row was
        // deleted qMin steps back to the new last one.
        focusCell(col(iRow_Remark) >= 0 && Visible(iRow_Remark) ? col(iRow_Remark) : col(iNum), qMin(r, LastDataRow()));
        return;
    }
    AskDeleteRow(StringGrid1);
    CalcTotals();
}

void TGridDocWindow::btnOKClick() {
    // Off before anything else, so that a second click or F5 during the save cannot start another.
    // Each way that leaves the document open turns it on again.
    btnOK->setEnabled(false);
    // Mind the sense: true means that something is wrong and the save stops.
    if (Validate()) {
        btnOK->setEnabled(true);
        return;
    }
    if (ActionCode == 'A') {
        QString no;
        if (!SaveNewDocument(no)) {
            btnOK->setEnabled(true);   // the document stays as typed
            UserPrompts().HideProgress();
            return;
        }
        // The number and the entries are kept before afterNewSave empties the fields.
        SavedNo = no;
        RememberEntries();
        afterNewSave();
        return;
    }
    if (!SaveModifiedDocument()) {
        btnOK->setEnabled(true);
        return;
    }
    DBVarObj->DataChanged = true;
    ClearGrid(StringGrid1);
    clearEntries();
    UserPrompts().HideProgress();
    // Has to be off before close(): closeEvent asks about unsaved changes while it is enabled.
    btnOK->setEnabled(false);
    close();
}

// The input history is saved before clearEntries empties the field it is taken from. Unless
// NoAutoNew is set the next document starts at once; btnPrint stays enabled meanwhile, as SavedNo
// still names the saved one.
void TGridDocWindow::afterNewSave() {
    btnPrint->setEnabled(!SavedNo.isEmpty());
    SaveInputHistories();
    clearEntries();
    ClearGrid(StringGrid1);
    SetEditState(true);
    SetOprHint(QString());
    if (!NoAutoNew) btnAddClick();
    UserPrompts().HideProgress();
}

void TGridDocWindow::btnCancelClick() {
    // True means that the operator wants to keep the changes, and the document stays open. With
    // saving closed nothing is asked.
    if (btnOK->isEnabled() && KeepChanges(ActionCode)) return;
    SaveInputHistories();
    clearEntries();
    SetEditState(true);
    SetOprHint(QString());
    ClearGrid(StringGrid1);
    DBVarObj->DataChanged = false;
    btnPrint->setEnabled(false);
}

void TGridDocWindow::SaveInputHistories() { SaveInputHistory(eHandle_Man); }

void TGridDocWindow::PrintDocument(char) {
    // Printing the kind is not built yet; its right is checked first as printing will.
    if (!DBVarObj->CheckPower(spec_.printRight)) return;
    ShowNotProvided(spec_.printWhat);
}

// The button takes over the state of btnPrint here, and eventFilter keeps the two alike
// afterwards. isHidden is asked instead of isVisible because every child counts as not visible
// until the window shows.
QPushButton* TGridDocWindow::AddQuickPrintButton() {
    auto* quick = new QPushButton(QStringLiteral("直接打印&K"));
    auto* bar = static_cast<QHBoxLayout*>(Panel1->layout());
    bar->insertWidget(bar->indexOf(btnPrint) + 1, quick);
    quick->setEnabled(btnPrint->isEnabled());
    quick->setVisible(!btnPrint->isHidden());
    // Made after build has set the filters, so it needs its own for F5 to work from it.
    quick->installEventFilter(this);
    quickPrint_ = quick;
    btnPrint->installEventFilter(this);
    connect(quick, &QPushButton::clicked, this, [this] { PrintDocument('P'); });
    return quick;
}

// Takes the picture for ChangedSinceLoaded once: a later showing must not replace it, or changes
// made in between would count as loaded. A new or idle window has nothing loaded to compare with.
void TGridDocWindow::showEvent(QShowEvent* event) {
    LetButtonsNarrow(Panel1);   // with the buttons the document added to it
    QWidget::showEvent(event);
    // A reopener loads the document before the window shows.
    if (!asLoaded_.Kept() && ActionCode != 'A' && ActionCode != '0') KeepAsLoaded();
    UserPrompts().SetFunctionCaption(windowTitle());
}

void TGridDocWindow::KeepAsLoaded() { asLoaded_.Keep(this, Panel1); }

bool TGridDocWindow::ChangedSinceLoaded() const { return asLoaded_.Differ(this, Panel1); }

// A new document counts as filled only by a row with a code or a name; a typed remark alone does
// not. Any other document is compared with how it was loaded.
bool TGridDocWindow::HoldsEntries() const {
    if (ActionCode != 'A') return ChangedSinceLoaded();
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iID, r).trimmed().isEmpty() || !cell(iName, r).trimmed().isEmpty()) return true;
    return false;
}

void TGridDocWindow::closeEvent(QCloseEvent* event) {
    // A new document without goods has nothing to save: it closes without the question.
    if (btnOK->isEnabled() && btnOK->isVisible() && HoldsEntries()) {
        // The question can run the save through btnOKClick. When it returns false the event is
        // ignored, and the window stays open with its entries.
        if (!ClosesWithoutSaving([this] { btnOKClick(); })) return event->ignore();
        DBVarObj->DataChanged = false;
    }
    event->accept();
}

// Goes on with the code last picked through btnLoc; until one has been picked nothing happens.
void TGridDocWindow::LocateNextRow() {
    if (!LocateCode.isEmpty()) LocateNextInGrid(LocateCode, StringGrid1, col(iID));
}

void TGridDocWindow::GoToRowNumber() {
    QString text;
    // Leaving the box or giving only spaces ends without a message.
    if (InputBox(QStringLiteral("请输入行号："), text, 'T', 10) != 1 || text.trimmed().isEmpty()) return;
    bool ok = false;
    const int row = text.trimmed().toInt(&ok);
    const int last = StringGrid1->RowCount() - 1;
    // A number past the end has its own message: with 16 grid rows 15 is accepted and 16 is not.
    // Zero, negative numbers, letters and numbers too long for an int get the general error below.
    if (ok && row > last) return ShowInfo(QStringLiteral("超过了最大行号") + QString::number(last));
    if (!ok || row < 1) return ShowError(QStringLiteral("行号输入错误，只能是数字"));
    focusCell(StringGrid1->Col(), row);
}
