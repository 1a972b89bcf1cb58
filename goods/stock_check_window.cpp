// The stock-check entry window: the grid document window configured for aCheck, its five
// starts, book stock, totals and checks, the levelling carried into the save, and its reopener.
#include "goods/stock_check_window.h"
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "goods/stock_check_roles.h"

#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/message_boxes.h"
#include "common/screen_fit.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/operator.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "goods/stock_check_lists.h"
#include "platform/dialog_host.h"
#include "goods/goods_services.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
using namespace grid_column;

// Describes the grid by column role, so the rest of the window addresses cells through col(role)
// and not by fixed positions. The last two columns have an empty key and are hidden by InitGrid.
// They still carry data: iList_No holds a saved row's key, and iLevel_Num the amount 找平当前行库存
// marked for booking. locateFilter leaves out goods of big type 'FW', as the pickers below do.
GridDocSpec chkSpec() {
    return GridDocSpec{
        .iniSection = QStringLiteral("Chk"),
        .numberCaption = QStringLiteral("盘点单号"),
        .printCaption = QStringLiteral("打印清单"),
        .columns = {
            {iBar_No, "iBar_No", "条码号", CellEntry::Typed, kL, kBlue},
            {iID, "iID", "{goods}编号", CellEntry::Goods, kL, kBlack},
            {iName, "iName", "{goods}名称", CellEntry::Computed, kL, kGreen, "阿莫西林胶囊"},
            {iPattern, "iPattern", "规格型号", CellEntry::Computed, kL, kGreen},
            {iUnit, "iUnit", "单位", CellEntry::Computed, kC, kGreen},
            {iColor, "iColor", "颜色", CellEntry::Computed, kC, kGreen},
            {iBatch_No, "iBatch_No", "*批号*", CellEntry::Computed, kL, kGreen},
            {iValid_Date, "iValid_Date", "有效期至", CellEntry::Computed, kL, kRed},
            {iRemain_Num, "iRemain_Num", "本期库存数", CellEntry::Computed, kR, kBlack},
            // Typed by its own rule: a sign is allowed unless batches are shown.
            {iChk_Num, "iChk_Num", "盘点数量", CellEntry::Typed, kR, kGreen},
            {iOdd_Num, "iOdd_Num", "盈亏数量", CellEntry::Computed, kR, kGreen},
            {iCreate_Addr, "iCreate_Addr", "{addr}", CellEntry::Computed, kL, kGreen},
            {iCost_Price, "iCost_Price", "成本价", CellEntry::Computed, kR, kBlue},
            {iRetail_Price, "iRetail_Price", "零售价", CellEntry::Computed, kR, kBlue},
            {iRemain_Amt, "iRemain_Amt", "库存金额", CellEntry::Computed, kR, kRed},
            {iOdd_Amt, "iOdd_Amt", "盈亏金额", CellEntry::Computed, kR, kBlack},
            {iRow_Remark, "iRow_Remark", "备　注", CellEntry::Typed, kL, kBlack},
            {iList_No, "", "序号", CellEntry::Computed, kL, kBlack},
            {iLevel_Num, "", "找平数", CellEntry::Computed, kL, kBlack},
        },
        .locateFilter = QStringLiteral(" and Material_BigType<>'FW' "),
    };
}

// Made without a parent; the caller has to put it in a layout that ends up in the window.
// Read-only because CalcTotals fills these fields.
QLineEdit* totalEdit(const char* name) {
    auto* e = new QLineEdit;
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setObjectName(QLatin1String(name));
    return e;
}

QString levelSuffix(double level) { return QStringLiteral("找平数") + QString::number(level, 'g', 15) + ';'; }
}  // namespace

// buildCheck has to run before SetEditState(true): without btnAddBat that method returns early and
// would skip the reset of the check's own controls.
TChkIn_F::TChkIn_F(QWidget* parent) : TGridDocWindow(chkSpec(), parent) {
    setObjectName(QStringLiteral("ChkIn_F"));
    setWindowTitle(QStringLiteral("库存盘点"));
    NoAutoNew = true;
    buildCheck();
    InitGrid();
    SetEditState(true);
    SetOprHint(QString());
}

// Builds the check's button row, header, footer and grid menu around widgets the base window
// already owns, then wires the handlers. The new widgets get their parent when their box is handed
// over through AddToolRow, SetHead or SetFoot.
void TChkIn_F::buildCheck() {
    const QString goods = GoodsWord();
    btnAdd->setText(QStringLiteral("单个盘点&A"));
    btnAddBat = new QPushButton(QStringLiteral("单个库&B"));
    btnAddBig = new QPushButton(QStringLiteral("按类别&D"));
    btnAgentSale = new QPushButton(QStringLiteral("代销盘点&G"));
    btnAddWarePos = new QPushButton(QStringLiteral("按柜组&W"));
    btnAutoEqua = new QPushButton(QStringLiteral("找平库存"));
    btnAutoInChkNum = new QPushButton(QStringLiteral("√自动填写盘点数"));
    btnMateBad = new QPushButton(goods + QStringLiteral("报损&E"));
    btnAutoEquaQry = new QPushButton(QStringLiteral("库存调整单查询"));
    btnAddBat->setObjectName(QStringLiteral("btnAddBat"));
    btnAutoEqua->setObjectName(QStringLiteral("btnAutoEqua"));
    // The check's own buttons stand in a second row: in one row with the document's, 返回 would
    // leave a 1024-wide screen.
    auto* checkBar = new QWidget;
    checkBar->setObjectName(QStringLiteral("pCheckButtons"));
    auto* bar = new QHBoxLayout(checkBar);
    // Takes the margins of the document's own button row so that the two rows line up.
    bar->setContentsMargins(Panel1->layout()->contentsMargins());
    for (QPushButton* b : {btnAddBat, btnAddBig, btnAgentSale, btnAddWarePos, btnAutoEqua, btnAutoInChkNum, btnMateBad, btnAutoEquaQry})
        bar->addWidget(b);
    bar->addStretch();
    AddToolRow(checkBar);
    btnAgentSale->setVisible(SysPara.AgentSale.on());
    btnPrint->setEnabled(false);

    // The check's own header and footer, with the design's number, handling person and remark.
    auto* headBox = new QWidget;
    auto* head = new QGridLayout(headBox);
    head->setContentsMargins(0, 0, 0, 0);
    // Starts at the log-on date when there is one, and at the computer's date otherwise. The same
    // fallback decides what counts as today wherever book stock is read.
    eChk_Date = new QDateEdit(MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate());
    eChk_Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    eChk_Date->setCalendarPopup(true);
    eChk_Date->setObjectName(QStringLiteral("eChk_Date"));
    // A second name for the base window's number field, not a new widget: text set through eChk_No
    // is what base code sees in eInDent_No. eChk_Man and eHandle_Man are paired in the same way
    // below.
    eChk_No = eInDent_No;
    eChk_No->setObjectName(QStringLiteral("eChk_No"));
    eStorePos_ID = new TComboSMEdit;
    eStorePos_ID->setMaxLength(8);
    eStorePos_ID->setObjectName(QStringLiteral("eStorePos_ID"));
    eStorePos_Name = new QLabel;
    eStorePos_Name->setMinimumWidth(120);
    eChk_Man = eHandle_Man;
    eChk_Man->setObjectName(QStringLiteral("eChk_Man"));
    eRemark->setMaximumHeight(26);
    lHisKC = new QLabel(QStringLiteral("如按历史库存进行盘点，可先选择盘点日期"));
    lHisKC->setStyleSheet(QStringLiteral("color: blue"));
    lBigType = new QLabel;
    lBigType->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lBigType->hide();
    head->addWidget(new QLabel(QStringLiteral("盘点日期")), 0, 0);
    head->addWidget(eChk_Date, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("盘点编号")), 0, 2);
    head->addWidget(eChk_No, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("仓 库")), 0, 4);
    head->addWidget(eStorePos_ID, 0, 5);
    head->addWidget(eStorePos_Name, 0, 6);
    head->addWidget(new QLabel(QStringLiteral("经手人")), 0, 7);
    head->addWidget(eChk_Man, 0, 8);
    head->addWidget(new QLabel(QStringLiteral("说    明")), 1, 0);
    head->addWidget(eRemark, 1, 1, 1, 6);
    head->addWidget(lHisKC, 1, 7, 1, 2);
    head->addWidget(lBigType, 2, 0, 1, 9);
    SetHead(headBox);

    auto* footBox = new QWidget;
    auto* foot = new QHBoxLayout(footBox);
    foot->setContentsMargins(0, 0, 0, 0);
    eSRemain_Num = totalEdit("eSRemain_Num");
    eSChk_Num = totalEdit("eSChk_Num");
    eSOdd_Num = totalEdit("eSOdd_Num");
    eSRemain_Amt = totalEdit("eSRemain_Amt");
    eSOdd_Amt = totalEdit("eSOdd_Amt");
    eCostAmt = totalEdit("eCostAmt");
    lSRemain_Amt = new QLabel(QStringLiteral("库存金额"));
    // lSRemain_Amt is the one label kept in a member, because it has to be hidden together with
    // its field when ChkHoldAmt is off.
    const QList<std::pair<QLabel*, QLineEdit*>> totals{
        {new QLabel(QStringLiteral("库存总数")), eSRemain_Num}, {new QLabel(QStringLiteral("盘点总数")), eSChk_Num},
        {new QLabel(QStringLiteral("盈亏总数")), eSOdd_Num},    {lSRemain_Amt, eSRemain_Amt},
        {new QLabel(QStringLiteral("盈亏金额")), eSOdd_Amt},    {new QLabel(QStringLiteral("成本金额")), eCostAmt}};
    for (const auto& [label, edit] : totals) {
        foot->addWidget(label);
        foot->addWidget(edit);
    }
    lSRemain_Amt->setVisible(SysPara.ChkHoldAmt.on());
    eSRemain_Amt->setVisible(SysPara.ChkHoldAmt.on());
    SetFoot(footBox);

    // The grid's menu: the check's levelling and history in place of the order's by-category pick.
    NSelByType->setVisible(false);
    // Hiding alone is not relied on: the entry is disabled too, and it is hidden again each time
    // the menu opens.
    NSelByType->setEnabled(false);
    NChkHis = PopupMenu1->addAction(QStringLiteral("盘点历史"), this, [this] {
        ShowChkHistory(cell(iID, StringGrid1->Row()), cell(iName, StringGrid1->Row()));
    });
    NAutoEqual = PopupMenu1->addAction(QStringLiteral("找平当前行库存"), this, &TChkIn_F::NAutoEqualClick);
    NCopyToBoard->setText(QStringLiteral("复制到剪贴板"));
    // The menu's state is worked out when it opens, from the current row and from btnAutoEqua.
    // Enabling or hiding that button is therefore enough to steer the menu entry as well.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        NSelByType->setVisible(false);
        NPaste->setVisible(false);   // a check copies cells out, it takes none in
        const int r = StringGrid1->Row();
        NAutoEqual->setVisible(btnAutoEqua->isVisible());
        // Compares the cells' text, not their numbers. A count equal in value but written
        // differently leaves the entry enabled; NAutoEqualClick then stops at its test for a zero
        // difference.
        NAutoEqual->setEnabled(btnAutoEqua->isEnabled() && cell(iRemain_Num, r) != cell(iChk_Num, r));
    });

    // The inputs that finishStart and LoadCheck switch as a group. It includes the warehouse
    // field, so both of them disable eStorePos_ID again afterwards.
    entries_ = {eChk_No, eStorePos_ID, eRemark, eChk_Man, StringGrid1};
    connect(btnAddBat, &QPushButton::clicked, this, &TChkIn_F::btnAddBatClick);
    connect(btnAddBig, &QPushButton::clicked, this, &TChkIn_F::btnAddBigClick);
    connect(btnAgentSale, &QPushButton::clicked, this, &TChkIn_F::btnAgentSaleClick);
    connect(btnAddWarePos, &QPushButton::clicked, this, &TChkIn_F::btnAddWarePosClick);
    connect(btnAutoEqua, &QPushButton::clicked, this, &TChkIn_F::btnAutoEquaClick);
    connect(btnAutoInChkNum, &QPushButton::clicked, this, &TChkIn_F::btnAutoInChkNumClick);
    connect(btnMateBad, &QPushButton::clicked, this, &TChkIn_F::btnMateBadClick);
    connect(btnAutoEquaQry, &QPushButton::clicked, this, [this] {
        // The bill kind travels through the shared DBVarObj and not as an argument, so it is set
        // before the query window is opened.
        DBVarObj->InBillKind = 'T';
        OpenQryBillIn(this);
    });
    connect(btnQry, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenChkQry"), this); });
    connect(btnBill, &QPushButton::clicked, this,
            [this] { OpenFunctionWindow(QStringLiteral("OpenChkBillQry"), this); });
    connect(eChk_Man, &TComboSMEdit::ButtonClick, this, [this] {
        SaveInputHistory(eChk_Man);
        PickInputHistory(eChk_Man);
    });
    // Runs on every change of the code, also when startCheck or LoadCheck sets it. The name is
    // more than display: Validate takes an empty name as the sign that the code matches no
    // warehouse of this unit. A blank code clears the name without a query.
    connect(eStorePos_ID, &QLineEdit::textChanged, this, [this](const QString& code) {
        eStorePos_Name->setText(code.trimmed().isEmpty()
                                    ? QString()
                                    : SqlValue(QStringLiteral("select StorePos_Name from aStorePos where StorePos_ID=? "
                                                                     "and ComUnit_ID=?"),
                                                      {StrToIntSafe(code), DBVarObj->CurComUnitID}));
    });
    // findChildren sees only widgets already in the window's tree, so this stays at the end; a
    // widget added later would not pass its events through the filter.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Prefers the number the last successful new save returned over the one in the header, since the
// number is taken during the save and the header may show another. With neither present nothing is
// printed.
void TChkIn_F::PrintDocument(char) {
    const QString no = SavedChkNo.isEmpty() ? eChk_No->text().trimmed() : SavedChkNo;
    if (!no.isEmpty()) RunCommand<void(const QString&)>(QStringLiteral("PrintChkList"), no);
}

QString TChkIn_F::HelpText() const {
    // The lines about inserting and deleting rows appear only while btnInsert is visible;
    // LoadCheck hides that button for a check opened for browsing.
    QString text = QStringLiteral("F2：              弹出代码选择框\r\n");
    if (btnInsert->isVisible()) text += QStringLiteral("Alt + Insert：插入一行\r\nAlt + Delete：删除一行\r\n");
    return text + QStringLiteral("正数为盘盈(盘点数大于本期库存数)，负数为盘亏(盘点数小于本期库存数)\r\n"
                                 "盈亏金额＝盈亏数量×字典中的进货价\r\n成本金额＝库存数量×字典中的进货价\r\n"
                                 "库存金额＝库存数量×实际的入库单价，与字典中的进货价可能不相等");
}

// --- Starting a check

bool TChkIn_F::startCheck() {
    // First step of the five starts. The picker leaves its choice in the shared CodeResult, and an
    // empty StorePos_ID means nothing was chosen: the method returns false and the caller must
    // stop before changing anything else. The picker is limited to the current unit's warehouses.
    PickStorePos(eStorePos_ID->text(), QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID));
    SetFunctionCaption(windowTitle());
    const QString store = CodeResult.Field(QStringLiteral("StorePos_ID")).trimmed();
    if (store.isEmpty()) return false;
    eStorePos_ID->setText(store);
    return true;
}

// Common second step of the starts: turns the window into a new check (ActionCode 'A') with an
// empty grid. Callers must set ListLoaded before calling, because InitGrid reads it to decide
// whether the bar code column is shown. Rows are loaded or typed only after this, since InitGrid
// sets the grid up afresh.
void TChkIn_F::finishStart(const QString& way) {
    ActionCode = 'A';
    pOprHint->setText(way);
    for (QWidget* w : entries_) w->setEnabled(true);
    QString no;
    // Only a preview for the header. SaveNewCheck takes the real number inside its transaction, so
    // another station saving first can make the saved number differ from this one.
    GetSqlValue(DBVarObj->NewChkNoSql(eChk_Date->date()), no);
    eChk_No->setText(no.trimmed());
    eChk_Man->setText(ReadLineFile(QStringLiteral("Chk_Man.emd")));
    // Warehouse and date are locked from here on, because the book stock read into the rows
    // belongs to exactly this pair. Changing either later would leave rows with stock from another
    // place or day. The loop above has just enabled the warehouse field, so this has to follow it.
    eStorePos_ID->setEnabled(false);
    eChk_Date->setEnabled(false);
    for (QPushButton* b : {btnAdd, btnAddBat, btnAddBig, btnAgentSale, btnAddWarePos}) b->setEnabled(false);
    btnOK->setEnabled(false);
    InitGrid();
}

// Starts a check whose rows the user picks one at a time. ListLoaded 'N' lets the bar code column
// appear and makes Enter in the count column add rows.
void TChkIn_F::btnAddClick() {
    if (!startCheck()) return;
    ListLoaded = 'N';
    finishStart(QStringLiteral("单个盘点"));
    lSelID->setText(QStringLiteral("双击光标所在行选择") + GoodsWord());
    // Enabled here because this start does not go through LoadStoreGoods, which does it for the
    // loaded lists.
    btnAutoEqua->setEnabled(true);
    StringGrid1->setFocus();
    FocusFirstCell();
}

// Lists the warehouse's goods with no further filter. ListLoaded 'Y' marks the rows as a given
// list: no scanning, and Enter in the count column moves down without adding rows.
void TChkIn_F::btnAddBatClick() {
    if (!startCheck()) return;
    ListLoaded = 'Y';
    finishStart(QStringLiteral("单个库"));
    LoadStoreGoods(QString(), {});
}

// Narrows the list by big type, then optionally by middle and small type. Each step adds one "?"
// to the filter and one entry to the values, in the same order, because the placeholders are
// matched by position. With big and middle chosen the filter holds two placeholders and the list
// two values.
void TChkIn_F::btnAddBigClick() {
    if (!startCheck()) return;
    PickBigType(QString(), QStringLiteral(" and MaterialBigType_ID<>'FW' "));
    const QString big = CodeResult.Field(QStringLiteral("MaterialBigType_ID")).trimmed();
    if (big.isEmpty()) return;
    // The name has to be read now: the next picker overwrites the shared CodeResult.
    QString path = CodeResult.Field(QStringLiteral("MaterialBigType_Name")).trimmed();
    QString filter = QStringLiteral(" and b.Material_BigType=? ");
    QVariantList values{big};
    QString mid;
    const bool fourDir = SysPara.FourDir.on();
    if (fourDir && AskYesNo(QStringLiteral("选择 中类 吗？")) == IDYES) {
        // The pickers take their filter as plain text, so the code is quoted into it, while the
        // goods list's own filter binds its values.
        PickMidType(QString(), QStringLiteral(" and MaterialBigType_ID=") + QuotedStr(big));
        mid = CodeResult.Field(QStringLiteral("MidType_ID")).trimmed();
        if (!mid.isEmpty()) {
            filter += QStringLiteral(" and b.MidType_ID=? ");
            values << mid;
            path += QStringLiteral("->") + CodeResult.Field(QStringLiteral("MidType_Name")).trimmed();
        }
    }
    // The small type is offered when a middle type was chosen or when middle types are not in use.
    // With FourDir on and no middle type picked the question is skipped, as the small types are
    // looked up beneath a middle type.
    if ((!mid.isEmpty() || !fourDir) && AskYesNo(QStringLiteral("选择 小类 吗？")) == IDYES) {
        QString tinyFilter = QStringLiteral(" and MaterialBigType_ID=") + QuotedStr(big);
        if (fourDir) tinyFilter += QStringLiteral(" and MidType_ID=") + QuotedStr(mid);
        PickTinyType(QString(), tinyFilter);
        if (const QString tiny = CodeResult.Field(QStringLiteral("MaterialTinyType_ID")).trimmed(); !tiny.isEmpty()) {
            filter += QStringLiteral(" and b.Material_TinyType=? ");
            values << tiny;
            path += QStringLiteral("->") + CodeResult.Field(QStringLiteral("MaterialTinyType_Name")).trimmed();
        }
    }
    // Shows the chosen path in red, for example the big type's name followed by "->" and the small
    // type's name. SetEditState hides it when the window goes back to idle.
    lBigType->setText(path);
    lBigType->show();
    ListLoaded = 'Y';
    finishStart(QStringLiteral("按类别"));
    LoadStoreGoods(filter, values);
}

// Lists goods sold on agency, either all of them or those of one origin. Answering yes to the
// question and then picking no origin ends the start; it does not fall back to the full list.
void TChkIn_F::btnAgentSaleClick() {
    if (!startCheck()) return;
    QString filter = QStringLiteral(" and b.IsAgentSale='是' ");
    QVariantList values;
    if (AskYesNo(QStringLiteral("按") + SysPara.CreateAddrTitle + QStringLiteral("分别盘点吗？")) == IDYES) {
        PickCreateAddr(QString(), QString());
        const QString origin = CodeResult.Field(QStringLiteral("Create_Addr")).trimmed();
        if (origin.isEmpty()) return;
        filter += QStringLiteral(" and b.Create_Addr=? ");
        values << origin;
    }
    ListLoaded = 'Y';
    // The word 代理 in this hint is also read by ChooseMaterial, which then restricts its picker to
    // agency goods. Changing the text here without the test there would lift that restriction.
    finishStart(QStringLiteral("代理") + GoodsWord());
    LoadStoreGoods(filter, values);
}

// Lists the goods of one Ware_No. Without a choice the method returns before finishStart, so no
// check is begun.
void TChkIn_F::btnAddWarePosClick() {
    if (!startCheck()) return;
    PickWareNo(QString(), QString());
    const QString group = CodeResult.Field(QStringLiteral("Ware_No")).trimmed();
    if (group.isEmpty()) return;
    lBigType->setText(group);
    lBigType->show();
    ListLoaded = 'Y';
    finishStart(QStringLiteral("按柜组"));
    LoadStoreGoods(QStringLiteral(" and b.Ware_No=? "), {group});
}

// Fills the grid for the starts that work from a list. `filter` uses alias b and its placeholders
// must match `values` in number and order. Warehouse and date come from the header, so finishStart
// has to run first. When the query fails, the error is reported and the grid stays as InitGrid
// left it. The count column is not filled here; the user types it or uses btnAutoInChkNum.
void TChkIn_F::LoadStoreGoods(const QString& filter, const QVariantList& values) {
    TCheckListQuery q;
    q.unit = DBVarObj->CurComUnitID;
    q.storeID = eStorePos_ID->text().trimmed();
    q.filter = filter;
    q.filterValues = values;
    q.date = eChk_Date->date();
    // Passed beside the check date so that the query can tell a check on past stock from one on
    // current stock; the message at the end makes the same comparison.
    q.today = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    q.byBatch = SysPara.ListByBatNo.on();
    q.withValid = SysPara.ChkValidDate.on();
    q.needInAudit = SysPara.Need_InAudit.on();
    q.needOutAudit = SysPara.NeedAudit.on();
    QList<TCheckListRow> rows;
    SetProgress(10);
    try {
        rows = StoreGoodsList(q);
    } catch (const SqlError& e) {
        HideProgress();
        ReportSqlError(e.sql, e.message);
        return;
    }
    ClearGrid(StringGrid1);
    // Row 0 is the title row, so n goods need n + 1 rows. An empty result still keeps one blank
    // row: 0 goods give 2 rows, 300 goods give 301.
    StringGrid1->SetRowCount(qMax(int(rows.size()) + 1, 2));
    const bool amount = Visible(iRemain_Amt);
    for (int i = 0; i < rows.size(); ++i) {
        const TCheckListRow& g = rows[i];
        const int r = i + 1;
        setCell(iID, r, g.goods);
        setCell(iName, r, g.name);
        setCell(iUnit, r, g.unitName);
        setCell(iPattern, r, g.pattern);
        setCell(iColor, r, g.colour);
        setCell(iBatch_No, r, g.batchNo);
        setCell(iValid_Date, r, g.validDate);
        setCell(iCreate_Addr, r, g.origin);
        setCell(iCost_Price, r, FormatAmt(g.costPrice));
        setCell(iRetail_Price, r, FormatAmt(g.retailPrice));
        setCell(iRemain_Num, r, FormatQty(g.remain));
        if (amount) setCell(iRemain_Amt, r, FormatQty(g.remainAmt));
        // The query counts as the first 10 percent and the rows as the other 90, reported once per
        // 200 rows. With 1000 rows, row 200 gives 10 + 200 * 90 / 1000 = 28 and row 1000 gives
        // 100.
        if (r % 200 == 0) SetProgress(10 + r * 90 / int(rows.size()));
    }
    NumberRows(StringGrid1);
    // Both actions work on listed rows, so they stay off when the list came back empty.
    btnAutoInChkNum->setEnabled(!rows.isEmpty());
    btnAutoEqua->setEnabled(!rows.isEmpty());
    CalcTotals();
    HideProgress();
    // Tells the user that the figures are those at the end of a past date, which need not equal
    // today's stock.
    if (q.date < q.today)
        ShowInfo(QStringLiteral("提示：按盘点日期统计库存，本期库存数的截至日期为") + q.date.toString(QStringLiteral("yyyy-MM-dd")));
    focusCell(col(iChk_Num), 1);
}

// --- Grid

void TChkIn_F::SetEditState(bool idle) {
    // `idle` is true when no document is being entered. The base handles the shared controls
    // first; the rest here sets the check's own buttons, and on the way back to idle also clears
    // the header and the totals.
    TGridDocWindow::SetEditState(idle);
    lSelID->clear();
    if (!btnAddBat) return;   // the design calls it before the check's controls exist
    for (QPushButton* b : {btnAddBat, btnAddBig, btnAgentSale, btnAddWarePos}) b->setEnabled(idle);
    // Off in both states; LoadStoreGoods turns it on once there are rows to fill.
    btnAutoInChkNum->setEnabled(false);
    if (!idle) return;
    btnAutoEqua->setEnabled(false);
    eChk_Date->setEnabled(true);
    // Not typed in when idle either: the warehouse is chosen in the picker that each start opens.
    eStorePos_ID->setEnabled(false);
    eStorePos_ID->clear();
    lBigType->hide();
    for (QLineEdit* e : {eSRemain_Num, eSChk_Num, eSOdd_Num, eSRemain_Amt, eSOdd_Amt, eCostAmt}) e->clear();
    // The constructor comes through here before the window is shown, when moving the focus would
    // be pointless.
    if (isVisible()) btnAdd->setFocus();
}

void TChkIn_F::HideDocumentColumns() {
    hideRole(iBatch_No);
    hideRole(iValid_Date);
}

// Decides from the settings which columns appear and shares out the width. It runs for every start
// and on reopening, and reads ListLoaded, so that must already be right.
void TChkIn_F::InitGrid() {
    TGridDocWindow::InitGrid();
    // 64 is just a starting width for a shown column; -1 hides it. Later code takes a width above
    // 0 to mean shown.
    const auto show = [this](GridRole role, bool shown) { StringGrid1->SetColWidths(col(role), shown ? 64 : -1); };
    // Scanning makes sense only where the user builds the rows. It is off when stock is listed by
    // batch, because the lookup by code finds goods and not a batch.
    const bool bar = SysPara.ScanBar.on() && ListLoaded != 'Y' && !SysPara.ListByBatNo.on();
    show(iBar_No, bar);
    show(iID, true);
    show(iColor, !SysPara.IsHideColor.on());
    show(iBatch_No, SysPara.ListByBatNo.on());
    show(iValid_Date, SysPara.ChkValidDate.on());
    show(iCreate_Addr, SysPara.ViewCreate_Addr.on());
    show(iCost_Price, SysPara.ChkCostPrice.on());
    show(iRetail_Price, SysPara.ChkRetailPrice.on());
    show(iRemain_Amt, SysPara.ChkHoldAmt.on());
    show(iRow_Remark, true);
    // Hidden but in use: lines() reads the row key and the marked level from these two columns.
    show(iList_No, false);
    show(iLevel_Num, false);
    FitGridColumns(StringGrid1);
    // Set after the fitting so that the fit cannot change it. The width is 8 pixels per GBK byte
    // of the title, so a title of three Chinese characters (6 bytes) gets 48 pixels.
    if (bar) StringGrid1->SetColWidths(col(iBar_No), 8 * GbkLength(StringGrid1->Cells(col(iBar_No), 0)));
    if (StringGrid1->ColWidths(col(iName)) < 160) StringGrid1->SetColWidths(col(iName), 160);
    // The wider name comes out of the other columns' spread, as far as their titles allow: the
    // grid does not scroll sideways.
    const QFontMetrics title(StringGrid1->horizontalHeader()->font());
    // The least width each shown column must keep: its title plus 8 pixels. The name column keeps
    // its 160 and the bar code column its present width; hidden columns have no entry.
    QMap<int, int> need;
    for (int c = 1; c < StringGrid1->ColCount(); ++c)
        if (StringGrid1->ColWidths(c) > 0) need[c] = title.horizontalAdvance(StringGrid1->Cells(c, 0).trimmed()) + 8;
    need[col(iName)] = 160;
    if (bar) need[col(iBar_No)] = StringGrid1->ColWidths(col(iBar_No));
    GiveBackWidth(StringGrid1, need, ScreenArea().width() - 70);
    // Comes after the computed widths, so any width it loads takes their place.
    LoadColWidths();
    FocusFirstCell();
}

void TChkIn_F::FocusFirstCell() { focusCell(Visible(iBar_No) ? col(iBar_No) : col(iID), 1); }

// From the last row it first adds one. LastDataRow is asked again after that, so the second test
// sees the longer grid and can step onto the new row.
void TChkIn_F::GotoNextRow() {
    int r = StringGrid1->Row();
    if (r == LastDataRow()) StringGrid1->SetRowCount(StringGrid1->RowCount() + 1);
    if (r < LastDataRow()) ++r;
    NumberRows(StringGrid1);
    focusCell(Visible(iBar_No) ? col(iBar_No) : col(iID), r);
}

// Says which cells can be entered. The window title acts as state here: a title containing 浏览 or
// 审核 makes the whole grid read-only, so LoadCheck's titles must keep these words. Otherwise only
// the bar code, goods, count and remark columns are open.
bool TChkIn_F::CanSelectCell(int c, int r) const {
    if (windowTitle().contains(QStringLiteral("浏览")) || windowTitle().contains(QStringLiteral("审核"))) return false;
    if (c != col(iBar_No) && c != col(iID) && c != col(iChk_Num) && c != col(iRow_Remark)) return false;
    // When modifying, a row that already has a saved key keeps its goods; only its count and
    // remark can change. A row inserted during the edit has no key yet and may still choose its
    // goods.
    if (ActionCode == 'E' && !StringGrid1->Cells(col(iList_No), r).trimmed().isEmpty() && (c == col(iID) || c == col(iBar_No)))
        return false;
    return true;
}

// Finds a row's book stock from one of three sources: stock at the check date when that lies in
// the past, current stock of the row's batch when listing by batch, or current stock of the goods
// with its amount. The batch case yields no amount, so `amount` then comes back empty and callers
// must allow for that.
QString TChkIn_F::bookStockText(int r, QString* amount) const {
    const QString goods = cell(iID, r).trimmed(), store = eStorePos_ID->text().trimmed();
    const QDate today = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    QString qty, amt;
    if (eChk_Date->date() < today) {
        GetRemainNumAtDate(true, qty, amt, eChk_Date->date().toString(QStringLiteral("yyyy-MM-dd")), goods, store,
                                     QString(), QString(), cell(iBatch_No, r).trimmed());
    } else if (SysPara.ListByBatNo.on()) {
        currentStock(r, qty);
    } else {
        GetRemainNumAmt(goods, store, qty, amt);
    }
    if (amount) *amount = amt;
    return qty;
}

// Reads the stock as it is now, whatever the check date, which is what CheckLatestStock needs. By
// batch, the condition is requested with its number quoted inline (nullptr), since the query
// helper takes plain condition text. A row without a batch number stands for the goods' unnumbered
// batches.
bool TChkIn_F::currentStock(int r, QString& qty) const {
    const QString goods = cell(iID, r).trimmed(), store = eStorePos_ID->text().trimmed();
    if (!SysPara.ListByBatNo.on()) return GetRemainNum(goods, store, qty);
    return GetRemainNumWhere(goods, store, QString(), CheckBatchCondition(QStringLiteral("Batch_No"), cell(iBatch_No, r), nullptr),
                             qty);
}

// Refreshes the stock cells of one row. The amount cell keeps its old text when the column is
// hidden or the source gave no amount.
void TChkIn_F::readBookStock(int r) {
    QString amt;
    const QString qty = bookStockText(r, &amt);
    setCell(iRemain_Num, r, qty);
    if (Visible(iRemain_Amt) && !amt.isEmpty()) setCell(iRemain_Amt, r, FormatAmt(StrToFloatSafe(amt)));
}

// Lets the user pick the goods for the current row from any of its descriptive cells. The test on
// the goods column keeps saved rows from being changed to other goods, even when the cursor is in
// another of these cells.
void TChkIn_F::ChooseMaterial() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c != col(iID) && c != col(iName) && c != col(iPattern) && c != col(iUnit) && c != col(iColor)) return;
    if (!CanSelectCell(col(iID), r)) return;
    QString filter = QStringLiteral(" and Material_BigType<>'FW' ");
    if (pOprHint->text().contains(QStringLiteral("代理"))) filter.prepend(QStringLiteral(" and IsAgentSale='是' "));
    // Both helpers read CodeResult at the moment they are called, so they deliver the picker's
    // result although they are defined before it opens.
    const auto num = [](const char* field) { return StrToFloatSafe(CodeResult.Field(QLatin1String(field))); };
    const auto field = [](const char* name) { return CodeResult.Field(QLatin1String(name)).trimmed(); };
    if (!SysPara.ListByBatNo.on()) {
        PickMaterial(cell(iID, r), filter, 'M');
        SetFunctionCaption(windowTitle());
        // No goods code means nothing was picked; the row stays untouched.
        if (CodeResult.Field(QStringLiteral("Material_ID")).isEmpty()) return;
        setGoodsCells(r, field);
        setCell(iBar_No, r, field("Bar_No"));
        setCell(iCost_Price, r, FormatAmt(num("Cost_Price")));
        setCell(iRetail_Price, r, FormatAmt(num("Retail_Price")));
        readBookStock(r);
    } else {
        // The batch picker is limited to the check's warehouse and returns one batch with its own
        // stock and price.
        PickMaterialBatch(cell(iID, r), filter + QStringLiteral(" and StorePos_ID=") +
                                                      QuotedStr(eStorePos_ID->text().trimmed()));
        SetFunctionCaption(windowTitle());
        if (CodeResult.Field(QStringLiteral("Material_ID")).isEmpty()) return;
        setGoodsCells(r, field);
        for (const auto& [role, name] : {std::pair{iBar_No, "Bar_No"}, {iBatch_No, "Batch_No"}, {iValid_Date, "Valid_Date"}})
            setCell(role, r, field(name));
        setCell(iCost_Price, r, FormatAmt(num("Cost_Price")));
        setCell(iRetail_Price, r, FormatAmt(num("Retail_Price")));
        setCell(iRemain_Num, r, FormatQty(num("Remain_Num")));
        // Valued at the batch's own unit price and not the dictionary's cost price: 10 pieces at
        // 2.5 give 25.
        if (Visible(iRemain_Amt)) setCell(iRemain_Amt, r, FormatAmt(num("Remain_Num") * num("Unit_Price")));
        const QDate today = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
        // The picker reports present stock, so for a past check date the figure just written is
        // replaced by the stock at that date.
        if (eChk_Date->date() < today) readBookStock(r);
    }
    // Starts the count at the book stock, so a newly picked row shows no difference until the user
    // types the real count.
    setCell(iChk_Num, r, cell(iRemain_Num, r));
    CalcTotals();
    focusCell(col(iChk_Num), r);
}

// Fills the current row from a typed or scanned code. It does nothing for a loaded list, a hidden
// bar code column or a blank cell, and an unknown code leaves the row as it was.
void TChkIn_F::FindMaterialByCode() {
    const int r = StringGrid1->Row();
    const QString code = cell(iBar_No, r).trimmed();
    if (ListLoaded == 'Y' || !Visible(iBar_No) || code.isEmpty()) return;
    // The column name is one of two fixed words, so it can be joined into the statement; the code
    // itself is bound.
    const QString column = SysPara.SelfNoOnScan.on() ? QStringLiteral("SelfDef_No") : QStringLiteral("Bar_No");
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Color_Name,"
                                         "Create_Addr,Cost_Price,Retail_Price from V_aMaterial where ") +
                              column + QStringLiteral("=?"),
                          {code});
    if (!q.next() || q.value(0).toString().trimmed().isEmpty()) return;
    int i = 0;
    // The roles must stay in the order of the select's first six columns, because the values are
    // taken by position. Cost and retail price follow at 6 and 7.
    for (GridRole role : {iID, iName, iUnit, iPattern, iColor, iCreate_Addr}) setCell(role, r, q.value(i++).toString().trimmed());
    setCell(iCost_Price, r, FormatAmt(q.value(6)));
    setCell(iRetail_Price, r, FormatAmt(q.value(7)));
    readBookStock(r);
    focusCell(col(iChk_Num), r);
}

// Count minus book stock, passed through the quantity format and back, so that the result is the
// number the grid shows and carries no binary remainder. In doubles 0.3 - 0.1 is slightly below
// 0.2, for instance. The commas are thousands separators and must go before parsing.
double TChkIn_F::difference(int r) const {
    return StrToFloatSafe(FormatQty(cellNum(iChk_Num, r) - cellNum(iRemain_Num, r)).remove(','));
}

// Recomputes each goods row's difference and its amount, then the footer. Book stock 10, count 8
// and cost price 3 give a difference of -2, a difference amount of -6 and a cost amount of 30.
// Rows lacking a goods code or name are passed over and not counted.
void TChkIn_F::CalcTotals() {
    double remain = 0, counted = 0, odd = 0, stockAmt = 0, oddAmt = 0, cost = 0;
    int rows = 0;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iID, r).trimmed().isEmpty() || cell(iName, r).trimmed().isEmpty()) continue;
        try {
            CheckNumLimit(cell(iChk_Num, r));
        } catch (const InputError&) {
            ShowWarning(QStringLiteral("数量录入错误！"));
            // Leaves the footer at its earlier figures; rows above the bad one have already been
            // recomputed.
            return;
        }
        setCell(iOdd_Num, r, FormatQty(cellNum(iChk_Num, r) - cellNum(iRemain_Num, r)));
        // Reads the difference back from its cell, so the amount matches the quantity on screen.
        const double amt = cellNum(iCost_Price, r) * cellNum(iOdd_Num, r);
        setCell(iOdd_Amt, r, FormatAmt(amt));
        remain += cellNum(iRemain_Num, r);
        counted += cellNum(iChk_Num, r);
        odd += cellNum(iOdd_Num, r);
        oddAmt += amt;
        stockAmt += cellNum(iRemain_Amt, r);
        cost += cellNum(iCost_Price, r) * cellNum(iRemain_Num, r);
        ++rows;
    }
    eSRemain_Num->setText(FormatQty(remain));
    eSChk_Num->setText(FormatQty(counted));
    eSOdd_Num->setText(FormatQty(odd));
    // A comparison of text: '-' sorts before '0', so "-2" turns red and "3" green.
    eSOdd_Num->setStyleSheet(eSOdd_Num->text().trimmed() < QStringLiteral("0") ? QStringLiteral("color: red")
                                                                                 : QStringLiteral("color: green"));
    eSRemain_Amt->setText(FormatAmt(stockAmt));
    eSOdd_Amt->setText(FormatAmt(oddAmt));
    eCostAmt->setText(FormatAmt(cost));
    lSelID->setText(QStringLiteral("共计：") + QString::number(rows) + QStringLiteral(" 行"));
    lSelID->show();
}

// Count cells get their own typing rule here; other keys go on to the base window.
void TChkIn_F::gridKeyPress(QKeyEvent* e) {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (e->key() == Qt::Key_Escape) {
        eChk_Date->setFocus();
        return;
    }
    if (e->key() == Qt::Key_F2) {
        if (c == col(iID)) ChooseMaterial();
        return;
    }
    const QString text = e->text();
    // Alt and Ctrl combinations are left to the base window so that shortcuts still work. Nothing
    // can be typed while no check is open (ActionCode '0').
    if (c == col(iChk_Num) && ActionCode != '0' && !text.isEmpty() && text.at(0).isPrint() &&
        !(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        const bool rejected = SysPara.ViewBatch_No.on() ? RejectNumKey(text.at(0), typedBase())
                                                       : RejectSignedKey(text.at(0), typedBase());
        // The key ends here whether it was typed or refused; passing it on would let the base
        // window enter a rejected character.
        if (!rejected && CanSelectCell(c, r)) typeIntoCell(text);
        return;
    }
    TGridDocWindow::gridKeyPress(e);
}

// Enter moves along the way a check is entered: from the goods to the count, then to the next row.
// A goods cell without a name opens the picker first.
void TChkIn_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c == col(iBar_No)) {
        if (!SysPara.SelfNoOnScan.on()) FindMaterialByCode();
    } else if (c == col(iID)) {
        if (cell(iName, r).trimmed().isEmpty()) ChooseMaterial();
        else focusCell(col(iChk_Num), r);
    } else if (c == col(iChk_Num)) {
        // A loaded list has a fixed set of rows, so Enter stops at the last one. In a check typed
        // row by row it adds a new one.
        if (ListLoaded == 'Y') {
            if (r < LastDataRow()) focusCell(c, r + 1);
        } else {
            GotoNextRow();
        }
    } else if (c == col(iRow_Remark) || c == col(iCreate_Addr) || c == col(iCost_Price) || c == col(iRetail_Price) ||
               c == col(iRemain_Amt)) {
        GotoNextRow();
    } else {
        stepRight();
    }
}

// --- Checks and save

bool TChkIn_F::Validate() {
    // Returns true when the save must not go on: a check failed or the user declined a question. A
    // false result means the document may be saved. The date is compared as text, which works
    // because year, month and day stand in that order with fixed width.
    const QString dateText = eChk_Date->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (!MVars->LogDateText.isEmpty() && dateText > MVars->LogDateText &&
        AskWarning(QStringLiteral("盘点日期 大于 系统日期") + MVars->LogDateText + QStringLiteral("，保存吗？")) != IDYES)
        return true;
    if (eStorePos_ID->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("仓库不能为空！"));
        eStorePos_ID->setFocus();
        return true;
    }
    if (eChk_No->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("盘点单号不能为空！"));
        eChk_No->setFocus();
        return true;
    }
    if (cell(iID, 1).trimmed().isEmpty() || !HasGoodsRow()) {
        focusCell(col(iID), 1);
        ShowWarning(QStringLiteral("请双击光标所在处选择") + GoodsWord() + QStringLiteral("！"));
        return true;
    }
    // The name is filled by the lookup behind the code field, so a code with no name beside it
    // belongs to no warehouse of the unit.
    if (eStorePos_Name->text().trimmed().isEmpty()) {
        ShowError(QStringLiteral("仓库输入错误！"));
        eStorePos_ID->setFocus();
        return true;
    }
    // Measured in GBK bytes, where a Chinese character takes two: the limit of 200 is 100 Chinese
    // characters. The row remark's limit of 100 is 50.
    if (GbkLength(eRemark->toPlainText()) > 200) {
        ShowWarning(QStringLiteral("说明超长，最长200位！"));
        eRemark->setFocus();
        return true;
    }
    // Levelling brings the totals level itself.
    if (!levelling_ && std::fabs(StrToFloatSafe(eSOdd_Num->text().remove(','))) > 0.000001 &&
        AskWarning(QStringLiteral("盈亏总数不为0（本期库存数与盘点数量不平），确实要保存吗？")) != IDYES) {
        focusCell(col(iChk_Num), 1);
        return true;
    }
    // Filled before head() reads the field, so the operator stands in for a missing name.
    if (eChk_Man->text().trimmed().isEmpty()) eChk_Man->setText(CurOperator.OperatorName);
    const bool batches = Visible(iBatch_No);
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        // A blank count passes this test; only typed text is held to the number limits.
        if (!cell(iChk_Num, r).trimmed().isEmpty()) {
            try {
                CheckNumLimit(cell(iChk_Num, r));
            } catch (const InputError&) {
                focusCell(col(iChk_Num), r);
                ShowWarning(QStringLiteral("数量录入错误！"));
                return true;
            }
        }
        // The cells are rewritten with the checked text, because lines() later reads its numbers
        // from the grid.
        for (GridRole role : {iChk_Num, iRemain_Num, iRemain_Amt, iOdd_Num, iOdd_Amt, iCost_Price, iRetail_Price})
            setCell(role, r, CheckNumText(cell(role, r)));
        if (GbkLength(cell(iRow_Remark, r)) > 100) {
            focusCell(col(iRow_Remark), r);
            ShowWarning(QStringLiteral("备注超长，最长100位！"));
            return true;
        }
        // Compares each row with those below it, so each pair is seen once. The same goods twice
        // is refused; with the batch column shown, the same goods may repeat under different batch
        // numbers.
        for (int later = r + 1; later <= LastDataRow(); ++later) {
            if (cell(iID, later).trimmed() != cell(iID, r).trimmed()) continue;
            if (batches && cell(iBatch_No, later).trimmed() != cell(iBatch_No, r).trimmed()) continue;
            // In a new check the cursor goes to the later of the two rows, in a modified one to
            // the earlier.
            focusCell(SysPara.SysModel == 1 ? col(iName) : col(iID), ActionCode == 'A' ? later : r);
            const QString what = cell(iName, r).trimmed() + cell(iPattern, r).trimmed();
            ShowInfo(QStringLiteral("第") + QString::number(r) + QStringLiteral("行和") + QString::number(later) +
                     QStringLiteral("行的") + GoodsWord() +
                     (batches ? QStringLiteral("批号重复，\r\n均为") + what + QStringLiteral(" 批号：") +
                                           cell(iBatch_No, r).trimmed()
                                     : QStringLiteral("重复，\r\n均为") + what) +
                     QStringLiteral("，请手工合并为一行"));
            return true;
        }
    }
    return false;
}

// Copies the header and the stock rules once per save, so every row of that save, and any rerun of
// its transaction, works with the same values. `date` is the day being counted, while bizDate is
// the day the adjustments are booked on: a check for the 1st levelled on the 3rd books on the 3rd.
TCheckHead TChkIn_F::head() const {
    TCheckHead h;
    h.unit = DBVarObj->CurComUnitID;
    h.no = eChk_No->text().trimmed();
    h.date = eChk_Date->date();
    h.storeID = eStorePos_ID->text().trimmed();
    h.chkMan = eChk_Man->text().trimmed();
    h.remark = eRemark->toPlainText();
    h.inputMan = CurOperator.OperatorName;
    h.entryDate = MVars->InputDateText;
    h.bizDate = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    h.hour = StrToIntSafe(HourText());
    h.byBatch = SysPara.ListByBatNo.on();
    h.needInAudit = SysPara.Need_InAudit.on();
    h.permitOut = SysPara.PermitOut.on();
    return h;
}

// Turns the grid into the rows to save, skipping rows without goods code or name. rowNo is the
// grid row, so it can have gaps; the levelling results are matched by it.
QList<TCheckLine> TChkIn_F::lines() const {
    QList<TCheckLine> out;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iID, r).trimmed().isEmpty() || cell(iName, r).trimmed().isEmpty()) continue;
        TCheckLine l;
        l.rowNo = r;
        l.listNo = cell(iList_No, r).trimmed();
        l.goods = cell(iID, r).trimmed();
        l.name = cell(iName, r).trimmed() + cell(iPattern, r).trimmed();
        l.chk = cellNum(iChk_Num, r);
        l.remain = cellNum(iRemain_Num, r);
        l.rowRemark = cell(iRow_Remark, r);
        l.batchNo = cell(iBatch_No, r);
        l.validDate = cell(iValid_Date, r);
        // A row marked by 找平当前行库存 shows what it will reach; the save levels it from
        // where it stood.
        l.level = StrToFloatSafe(cell(iLevel_Num, r));
        if (l.level != 0) {
            // Undoes what markLevel showed. Book stock 10 with count 8 was marked as -2 and
            // displays 8; here 8 - (-2) gives back 10, and the save then books the -2. The suffix
            // is cut because the save appends it again; it is found only if the remark still ends
            // with it.
            l.remain -= l.level;
            if (l.rowRemark.endsWith(levelSuffix(l.level))) l.rowRemark.chop(levelSuffix(l.level).size());
        }
        // Levelling the whole check computes a level for every row, replacing any single mark. A
        // marked row is not booked twice, since its stock was set back to the start value just
        // above.
        if (levelling_) l.level = StrToFloatSafe(FormatQty(l.chk - l.remain).remove(','));
        out << l;
    }
    return out;
}

// Runs either save and reports failure as false. `savedNo` is set only for a new check.
bool TChkIn_F::saveCheck(bool isNew, QString& savedNo) {
    SetProgress(10);
    const TCheckHead h = head();
    try {
        const CheckProgress progress = [](int percent) { SetProgress(percent); };
        if (isNew) savedNo = SaveNewCheck(MainDatabase(), h, lines(), &Levelled, progress);
        else SaveModifiedCheck(MainDatabase(), h, lines(), &Levelled, progress);
    } catch (const SqlError& e) {
        // The transaction was rolled back, so results gathered before the failure describe
        // bookings that do not exist.
        Levelled.clear();
        HideProgress();
        ReportSaveError(e, QStringLiteral("保存盘点单失败："));
        return false;
    }
    HideProgress();
    return true;
}

// Keeps the number the save really used, for printing afterwards.
bool TChkIn_F::SaveNewDocument(QString& savedNo) {
    if (!saveCheck(true, savedNo)) return false;
    SavedChkNo = savedNo;
    return true;
}

bool TChkIn_F::SaveModifiedDocument() {
    QString unused;
    return saveCheck(false, unused);
}

// Cleared before the base handler runs, so that when the save stops in validation no results from
// an earlier save are left to be read.
void TChkIn_F::btnOKClick() {
    Levelled.clear();
    TGridDocWindow::btnOKClick();
}

// ActionCode is '0' only when the base really gave up the document; until then the rows are still
// a loaded list and ListLoaded must stay.
void TChkIn_F::btnCancelClick() {
    TGridDocWindow::btnCancelClick();
    if (ActionCode == '0') ListLoaded = 'N';
}

// The caption belongs to the open window, so it is cleared only when the close was accepted.
void TChkIn_F::closeEvent(QCloseEvent* event) {
    TGridDocWindow::closeEvent(event);
    if (event->isAccepted()) ClearFunctionCaption();
}

// --- Levelling

bool TChkIn_F::CheckLatestStock(int r, bool warn) {
    // Returns true when a row's book stock is out of date, after writing the current stock into
    // it; levelling must then wait for the user to look again. A row saved with 10 whose stock is
    // now 7 shows 7 and a ● beside its row number. This applies only to a reopened check; for a
    // new one it returns false.
    if (ActionCode != 'E') return false;
    QString now;
    currentStock(r, now);
    const QString booked = FormatQty(cellNum(iRemain_Num, r));
    // remove() changes `now` itself, so the message and the cell below also get the figure without
    // separators. Both sides are formatted before comparing, so differences too small to show do
    // not count.
    if (FormatQty(StrToFloatSafe(now.remove(','))) == booked) return false;
    if (warn)
        ShowWarning(cell(iID, r).trimmed() + ' ' + cell(iName, r).trimmed() + QStringLiteral(" 最新库存为") + now +
                    QStringLiteral("，请审核无误后再重新找平"));
    setCell(iRemain_Num, r, now);
    StringGrid1->SetCells(0, r, StringGrid1->Cells(0, r) + QStringLiteral("●"));
    focusCell(col(iChk_Num), r);
    return true;
}

// Only notes the levelling in the grid; the booking happens when the check is saved. Book stock 10
// with count 8 gives level -2, the remark suffix "找平数-2;" and a displayed stock of 8. lines()
// reverses all of this, so the two must change together.
void TChkIn_F::markLevel(int r, double level) {
    setCell(iLevel_Num, r, QString::number(level, 'g', 15));
    setCell(iRow_Remark, r, cell(iRow_Remark, r) + levelSuffix(level));
    setCell(iRemain_Num, r, FormatQty(cellNum(iRemain_Num, r) + level));
}

void TChkIn_F::NAutoEqualClick() {
    if (!btnAutoEqua->isVisible() || !btnAutoEqua->isEnabled()) return;
    if (DBVarObj->CheckPower(QStringLiteral("WK"))) {
        ShowWarning(QStringLiteral("权限不够，请与超级管理员联系！"));
        return;
    }
    const int r = StringGrid1->Row();
    if (cell(iID, r).trimmed().isEmpty() || cell(iName, r).trimmed().isEmpty()) return;
    // A row can carry one mark only. A second would overwrite the level cell while stock and
    // remark kept both changes, and lines() could not restore the start value.
    if (!cell(iLevel_Num, r).trimmed().isEmpty() || cell(iRemain_Num, r) == cell(iChk_Num, r)) return;
    if (CheckLatestStock(r, true)) return;
    if (AskWarning(QStringLiteral("严重警告！！！当前行的库存将被找平，强烈建议检查当前行的盘点数量输入是否准确？\r\n"
                                         "如果盘点数量没有输入或输入不准确，将会使本期库存数产生难以修复的错误，\r\n"
                                         "提示：找平就是使软件里的最新库存数＝您录入的盘点数量，盘点数量就是") +
                   GoodsWord() + QStringLiteral("的实盘数量，\r\n继续吗？")) != IDYES)
        return;
    const double d = difference(r);
    if (d == 0) return;
    // The sign decides the booking: a count below the book stock becomes a purchase return, one
    // above it a receipt.
    const QString question = d < 0 ? QStringLiteral("当前行的本期库存数大于盘点数量，要自动生成 [采购退货单] 找平库存吗？")
                                   : QStringLiteral("当前行的本期库存数小于盘点数量，要自动生成 [入库单] 找平库存吗？");
    if (AskYesNo(question) != IDYES) return;
    markLevel(r, d);
    CalcTotals();
    // The mark takes effect only through a save, so saving is made possible even if nothing else
    // was changed.
    btnOK->setEnabled(true);
    ShowInfo(QStringLiteral("当前行将在保存盘点单时找平！"));
}

void TChkIn_F::btnAutoEquaClick() {
    if (!btnAutoEqua->isVisible() || !btnAutoEqua->isEnabled()) return;
    if (DBVarObj->CheckPower(QStringLiteral("WK"))) {
        ShowWarning(QStringLiteral("权限不够，请与超级管理员联系！"));
        return;
    }
    // Brings the footer up to date first, because the test for a count total of zero reads it from
    // there.
    CalcTotals();
    const bool zero = std::fabs(StrToFloatSafe(eSChk_Num->text().remove(','))) <= 0.000001;
    const QString goods = GoodsWord();
    if (AskWarning(QStringLiteral("严重警告！！！所有行的库存都将被找平，强烈建议逐行检查盘点数量输入是否准确？\r\n"
                                         "如果盘点数量没有输入或输入不准确，将会使本期库存数产生难以修复的错误，\r\n"
                                         "找平时请选择最新的盘点单进行找平，用旧的盘点单进行找平会使本期库存数产生严重错误，\r\n"
                                         "提示：找平就是使软件里的最新库存数＝您录入的盘点数量，盘点数量就是") +
                   goods + QStringLiteral("的实盘数量，\r\n继续吗？")) != IDYES)
        return;
    // A count total of zero would empty the stock of the listed rows, so it needs two more
    // confirmations than an ordinary levelling.
    if (zero && AskWarning(QStringLiteral("盘点总数为0，确实将当前所有行的库存都清0吗？")) != IDYES) return;
    if (AskWarning(QStringLiteral("您确定每一行的盘点数量都准确无误吗？\r\n本期库存数小于盘点数量时自动生成 [入库单]\r\n"
                                         "本期库存数大于盘点数量时自动生成 [采购退货单]")) != IDYES)
        return;
    if (zero && AskWarning(QStringLiteral("严重警告！！！盘点总数为0(可能是您忘了录入盘点数量)\r\n"
                                                 "所有行的本期库存数都将被置为0，请仔细核对，继续吗？")) != IDYES)
        return;
    // Out-of-date book stock is found over all rows before anything is written.
    int stale = 0;
    // Visits every row, so all outdated stock is refreshed in one pass. Going upwards leaves
    // `stale` at the topmost such row: with rows 3 and 7 outdated it ends as 3.
    for (int r = LastDataRow(); r >= 1; --r)
        if (!cell(iID, r).trimmed().isEmpty() && !cell(iName, r).trimmed().isEmpty() && CheckLatestStock(r, false)) stale = r;
    if (stale > 0) {
        CalcTotals();
        focusCell(col(iChk_Num), stale);
        ShowWarning(cell(iID, stale).trimmed() + ' ' + cell(iName, stale).trimmed() + QStringLiteral(" 最新库存为") +
                    cell(iRemain_Num, stale) + QStringLiteral("，请审核无误后再重新找平"));
        return;
    }
    // Added before the save so that it is stored with the check; it is taken out again below if
    // the save does not go through.
    eRemark->setPlainText(eRemark->toPlainText() + MVars->LogDateText + QStringLiteral("整个盘点单找平 "));
    // Must be read now, since a successful save of a new check sets ActionCode back to '0'.
    const bool isNew = ActionCode == 'A';
    QList<TCheckLine> asked;
    // While this is set, lines() gives each row a level and Validate does not ask about unequal
    // totals. It is reset straight after the save so that an ordinary save books nothing extra.
    levelling_ = true;
    // Kept from before the save, because the grid may be empty or the window closed once it is
    // done.
    asked = lines();
    btnOKClick();
    levelling_ = false;
    // btnOKClick returns no result, so success is read from its effects: a new check is back at
    // '0', and a modified one has closed its window or set DataChanged.
    const bool saved = isNew ? ActionCode == '0' : !isVisible() || DBVarObj->DataChanged;
    if (!saved) {
        eRemark->setPlainText(eRemark->toPlainText().remove(MVars->LogDateText + QStringLiteral("整个盘点单找平 ")));
        return;
    }
    // Level means the book stock each levelled row reached is its count, whatever was booked.
    bool all = true;
    for (const TCheckLine& l : asked) {
        if (std::fabs(l.level) <= 0.000001) continue;
        // Matches the request with the save's result by grid row. A row asked for -2 from 10 has
        // to reach its count of 8; reaching 9, or having no result at all, counts as not level.
        const auto done = std::find_if(Levelled.begin(), Levelled.end(), [&](const TLevelled& x) { return x.rowNo == l.rowNo; });
        if (done == Levelled.end() || std::fabs(done->remain - l.chk) > 0.000001) all = false;
        if (done != Levelled.end() && done->nothingToReturn && !SysPara.PermitOut.on())
            ShowError(l.name + l.goods + QStringLiteral("无货可退，否则产生负库存，找平失败！"));
    }
    if (all) ShowInfo(QStringLiteral("找平成功！"));
    else ShowWarning(QStringLiteral("有些") + goods + QStringLiteral("未找平,库存不够不能退货，否则会有负库存！"));
}

void TChkIn_F::btnAutoInChkNumClick() {
    // Overwrites counts already typed as well, which is why it asks first. Afterwards count and
    // book stock agree in each row that has goods.
    if (AskYesNo(QStringLiteral("确实要自动填写所有行的盘点数吗？")) != IDYES) return;
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iName, r).trimmed().isEmpty()) setCell(iChk_Num, r, cell(iRemain_Num, r));
    CalcTotals();
    btnOK->setEnabled(true);
}

void TChkIn_F::btnMateBadClick() {
    if (!DBVarObj->CheckPower(QStringLiteral("X9"))) return;
    DBVarObj->DataChanged = false;
    QWidget* w = RunCommand<QWidget*(char)>(QStringLiteral("OpenOutMemo"), 'B');   // the sales window's loss report
    if (!w) return;
    w->setWindowTitle(GoodsWord() + QStringLiteral("报损"));
    // Reset once more after the window was opened, so that the flag afterwards reflects only what
    // happened while it was shown.
    DBVarObj->DataChanged = false;
    ShowModalWindow(w);
    SetFunctionCaption(windowTitle());
    if (!DBVarObj->DataChanged || !StringGrid1->isEnabled()) return;
    // A saved loss report changes the stock, so each row's quantity is read again by the same rule
    // as at first. The counts stay as typed, and CalcTotals then renews the differences.
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iID, r).trimmed().isEmpty() && !cell(iName, r).trimmed().isEmpty())
            setCell(iRemain_Num, r, bookStockText(r, nullptr));
    CalcTotals();
}

// --- Reopening

bool TChkIn_F::LoadCheck(char mode, const QString& chkNo) {
    // Mode 'E' opens the check for modifying, another mode for browsing. The rows are read
    // completely before the window is touched, so an unknown number returns false with the window
    // unchanged. The columns are used by position below.
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select Chk_Date, StorePos_ID, Chk_No, Chk_Man, Remark, Row_No, Material_ID, Material_Name,"
                                         "MaterialUnit_Name, Material_Pattern, Color_Name, Create_Addr, Batch_No, Valid_Date,"
                                         "Chk_Num, Remain_Num, Cost_Price, Retail_Price, Cost_Amt, Row_Remark, List_No "
                                         "from V_aCheck where ComUnit_ID=? and Chk_No=? order by Row_No, List_No"),
                          {DBVarObj->CurComUnitID, chkNo});
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList v;
        // 21 is the number of columns in the select: 0 to 4 are header values repeated in each
        // row, 6 to 13 describe the goods, 14 to 18 are the figures, and 19 and 20 are remark and
        // key. A column added to the select must be followed up here and in the indexes below.
        for (int i = 0; i < 21; ++i) v << q.value(i);
        rows << v;
    }
    if (rows.isEmpty()) return false;
    ActionCode = mode;
    const bool modify = mode == 'E';
    // CanSelectCell looks for 浏览 in this title to lock the grid.
    setWindowTitle(modify ? QStringLiteral("修改盘点数据") : QStringLiteral("浏览盘点数据"));
    for (QPushButton* b : {btnAdd, btnInsert, btnAddBat, btnDelete, btnQry, btnAddBig, btnAgentSale, btnAutoEquaQry,
                           btnAutoInChkNum, btnBill})
        b->hide();
    btnPrint->setEnabled(true);
    pOprHint->hide();
    lHisKC->hide();
    const QVariantList& first = rows.first();
    eChk_Date->setDate(first[0].toDate());
    eStorePos_ID->setText(first[1].toString().trimmed());
    eChk_No->setText(first[2].toString().trimmed());
    LoadedNo = eChk_No->text();
    eChk_Man->setText(first[3].toString().trimmed());
    eRemark->setPlainText(first[4].toString().trimmed());
    InitGrid();
    // Keeps at least 16 rows including the title row: 3 saved rows give 16, 40 give 41.
    StringGrid1->SetRowCount(qMax(int(rows.size()) + 1, 16));
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantList& v = rows[i];
        const int r = i + 1;
        int at = 6;
        for (GridRole role : {iID, iName, iUnit, iPattern, iColor, iCreate_Addr, iBatch_No, iValid_Date})
            setCell(role, r, v[at++].toString().trimmed());
        setCell(iChk_Num, r, FormatQty(v[14]));
        setCell(iRemain_Num, r, FormatQty(v[15]));
        setCell(iCost_Price, r, FormatAmt(v[16]));
        setCell(iRetail_Price, r, FormatAmt(v[17]));
        setCell(iRemain_Amt, r, FormatAmt(v[18]));
        setCell(iRow_Remark, r, v[19].toString().trimmed());
        // The key marks the row as saved. It locks the row's goods when modifying and is handed to
        // the save as listNo.
        setCell(iList_No, r, v[20].toString().trimmed());
    }
    NumberRows(StringGrid1);
    CalcTotals();
    for (QWidget* w : entries_) w->setEnabled(modify);
    // Follows the loop above, which enabled the warehouse with the other inputs. The warehouse of
    // a saved check stays fixed, while its date may change when modifying.
    eStorePos_ID->setEnabled(false);
    eChk_Date->setEnabled(modify);
    for (QPushButton* b : {btnAdd, btnAddBat, btnAddBig, btnAgentSale, btnAddWarePos}) b->setEnabled(false);
    if (modify) {
        btnOK->setEnabled(true);
        btnAutoEqua->setEnabled(true);
        btnLoc->setEnabled(true);
        // Shown again for modifying, since both were hidden above together with the buttons that
        // start a check.
        btnInsert->show();
        btnDelete->show();
        btnInsert->setEnabled(true);
        btnDelete->setEnabled(true);
        // Treats the saved rows as a given list, so scanning is off and Enter in the count column
        // moves down without adding rows.
        ListLoaded = 'Y';
    } else {
        for (QPushButton* b : {btnCancel, btnOK, btnLoc, btnHelp, btnAutoEqua}) b->hide();
    }
    return true;
}

// Opens a saved check and returns whether something was changed, so the caller knows to refresh.
// It returns false for a blank or unknown number. DataChanged is cleared right before the window
// is shown, so an earlier window's change is not reported as this one's.
bool ReopenChkIn(char mode, const QString& chkNo) {
    if (chkNo.trimmed().isEmpty()) return false;
    auto* w = new TChkIn_F;
    if (!w->LoadCheck(mode, chkNo.trimmed())) {
        delete w;
        ShowInfo(QStringLiteral("此盘点单不存在！"));
        return false;
    }
    FitReopenedWindow(w, ReopenedFit::WidthOnly);
    DBVarObj->DataChanged = false;
    ShowModalWindow(w);
    return DBVarObj->DataChanged;
}

namespace {
// Runs during static initialisation and registers a factory under the window's name, so it can be
// opened by name. A role title replaces the default one; if it contains 浏览 or 审核, CanSelectCell
// makes the grid read-only.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TChkIn_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TChkIn_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
