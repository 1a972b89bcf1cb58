// The settlement window: the grid document window configured with the repair order's header,
// its service items in the design's grid, the parts in a second grid and the settlement's
// amounts, saved through the settlement service.
#include "repair/settlement_window.h"

#include "common/button_edit.h"
#include "common/document_reopeners.h"
#include "common/entry_grid.h"
#include "common/entry_grid_rows.h"
#include "common/grid_col_widths.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "common/screen_fit.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "platform/ini_file.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "platform/dialog_host.h"
#include "printing/print_services.h"
#include "repair/repair_fields.h"
#include "repair/repair_orders.h"
#include "repair/repair_pickers.h"
#include "repair/repair_services.h"
#include "sales/client_debts_panel.h"
#include "shell/shell_services.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {
using namespace grid_column;
using C = TCarSettle_F;
// Stands in the order and plate fields while a new settlement waits for its order. Code that reads
// these fields must treat this text as empty, as PickFixOrder, FixActionChosen, eventFilter and
// Validate do.
const QString kChoose = QStringLiteral("请选择...");

// Describes the service grid to the base window. The columns are tied to roles, and the code finds
// them through col(role), so a column may be moved here without touching the calculations. The
// short keys name the columns in ACol.ini; the parts grid keeps its widths under a section of its
// own.
GridDocSpec settleSpec() {
    GridDocSpec s;
    s.iniSection = QStringLiteral("CarSettle0");
    s.numberCaption = QStringLiteral("结算单号");
    s.printCaption = QStringLiteral("打印结算单&B");
    s.printWhat = QStringLiteral("打印结算单");
    s.printRight = QStringLiteral("B5");
    s.calculator = false;
    s.newRowRepeatsAbove = false;
    s.columns = {
        {C::kOrder, "", "序号", CellEntry::Computed, kL, kBlack},
        {iID, "iID", "项目编号", CellEntry::Goods, kL, kGreen},
        {iName, "iName", "维修项目名称", CellEntry::Typed, kL, kBlack, "更换机油机滤"},
        {C::kWorkTime, "iWork_Time", "工 时", CellEntry::Number, kR, kBlack},
        {C::kRetail, "iRetail_Price", "工时费(优惠前)", CellEntry::Number, kR, kNavy},
        {C::kAgio, "iOut_Agio", "折扣", CellEntry::Number, kC, kBlack},
        {C::kFee, "iWork_Fee", "工时费", CellEntry::Number, kR, kBlack},
        {C::kFixMan, "iFix_Man", "维修人", CellEntry::Typed, kL, kBlack},
        {C::kFixPer, "iFix_Per", "提 成%", CellEntry::Number, kC, kBlack},
        {C::kRemark, "iRemark", "备　注", CellEntry::Typed, kL, kBlack},
    };
    return s;
}

// The parts grid: title, ACol.ini key of section CarSettle1.
const struct {
    // Entry i belongs to grid column i + 1, which is why the code below reads kPartColumns[c - 1].
    // The order must therefore follow the column numbers pOrder onwards. The first entry has no
    // key, and the loops that load and save widths begin at pID.
    const char* title;
    const char* key;
} kPartColumns[] = {{"序号", ""},       {"配件编号", "iID2"}, {"配件名称", "iName2"},   {"数量", "iNum"},
                    {"税前单价", "iRetail_Price2"}, {"单价", "iUnit_Price"}, {"金额", "iAmt"}, {"维修人", "iFix_ManP"},
                    {"提成%", "iFix_PerP"},  {"备　注", "iRemark2"}};

// Read afresh at each use, so the queries follow the unit that is current at that moment.
QString unit() { return DBVarObj->CurComUnitID; }
using repair_fields::ButtonEdit;
using repair_fields::Edit;
QDate businessDate() { return repair_fields::BusinessDate(); }
// Read-only unless told otherwise, since most of these fields show results of CalcTotals. Those
// the user may fill in are the hour price, the rebate and, while AccDefAmt is off, the received
// amount.
QLineEdit* amountEdit(const char* name, bool readOnly = true) {
    QLineEdit* e = Edit(name, 20, readOnly);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(110);
    return e;
}
// Qt reports the main Enter key and the one on the number pad as two different keys.
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }
// A NULL field reads as an empty string, and surrounding blanks, such as the padding of
// fixed-length columns, are cut off.
QString t(const QSqlQuery& q, const char* field) { return q.value(QLatin1String(field)).toString().trimmed(); }
double d(const QSqlQuery& q, const char* field) { return q.value(QLatin1String(field)).toDouble(); }
}  // namespace

// Builds the window on the base document window, taking over its buttons and its grid. Head and
// foot must both exist before a client type is set, because ClientTypeChanged, connected in
// buildHead, works on the hour fields that buildFoot creates.
TCarSettle_F::TCarSettle_F(QWidget* parent) : TGridDocWindow(settleSpec(), parent) {
    setObjectName(QStringLiteral("CarSettle_F"));
    setWindowTitle(MVars->FuncCaption.isEmpty() ? QStringLiteral("结算单") : MVars->FuncCaption);
    btnPrint->setObjectName(QStringLiteral("btnPrintBan"));
    btnQuickPrint = AddQuickPrintButton();
    btnQuickPrint->setObjectName(QStringLiteral("btnQuickPrint"));
    btnBill->setText(QStringLiteral("查询/修改&F"));
    btnQry->setText(QStringLiteral("明细查询&Q"));
    btnLoc->hide();
    btnHelp->hide();
    // The service grid holds service items: no goods categories, stock or histories.
    const auto serviceMenu = [this] {
        // Hides the menu entries apart from insert, delete and those whose text mentions the
        // column width.
        for (QAction* a : PopupMenu1->actions())
            if (a != NInsert && a != NDelete && !a->text().contains(QStringLiteral("列宽"))) a->setVisible(false);
    };
    serviceMenu();
    // Done again each time the menu opens, so entries made visible in the meantime are hidden
    // before the user sees them.
    connect(PopupMenu1, &QMenu::aboutToShow, this, serviceMenu);
    NSelByType->setShortcut({});
    SetHead(buildHead());
    SetFoot(buildFoot());
    // Reopened on a wide screen the window is 490 high: each grid keeps a few rows in sight and
    // takes what room the height leaves.
    StringGrid1->setMinimumHeight(StringGrid1->horizontalHeader()->sizeHint().height() + 3 * StringGrid1->verticalHeader()->defaultSectionSize() + 4);
    // The foot holds the parts grid beside its totals: it takes twice the service grid's share.
    rootLayout()->setStretchFactor(pFoot, 2);
    HideDocumentColumns();
    connect(btnBill, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenQrybSettle"), this); });
    connect(btnQry, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenQrybSettleMemo"), this); });
    // Installed on every child of head and foot, because eventFilter catches Enter in single
    // fields. Installing the filter a second time, as happens for the parts grid, does not double
    // it: Qt drops the earlier entry and moves the filter to the front.
    for (QWidget* w : pHead->findChildren<QWidget*>()) w->installEventFilter(this);
    for (QWidget* w : pFoot->findChildren<QWidget*>()) w->installEventFilter(this);
    KeepScreenTabOrder();
    // Clears the fields after all of them exist; the order and plate fields stay disabled until a
    // new settlement is started.
    clearEntries();
    setHeaderEditable(false);
}

// Builds the header. Most of it is read-only, being filled from the repair order by LoadFixOrder;
// the user chooses the order and then fills in the people and the date.
QWidget* TCarSettle_F::buildHead() {
    auto* head = new QWidget;
    auto* g = new QGridLayout(head);
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(3);
    eFix_No = ButtonEdit("eFix_No", 15);
    eCar_No = ButtonEdit("eCar_No", 15);
    eCar_No->setReadOnly(true);
    eClientType_ID = Edit("eClientType_ID", 2, true);
    eClientType_ID->setMaximumWidth(40);
    eClientType_Name = new QLabel;
    eClient_ID = Edit("eClient_ID", 12, true);
    eClient_ID->setMaximumWidth(90);
    eSendCar_Man = Edit("eSendCar_Man", 30, true);
    eCar_Type = Edit("eCar_Type", 30, true);
    eCar_Color = Edit("eCar_Color", 30, true);
    eTel = Edit("eTel", 60, true);
    lCurState = new QLabel;
    lCurState->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // Not new fields: the base window's number and handler fields are used under the names this
    // window gives them, so both pointers of a pair lead to the same widget.
    eOutBase_No = eInDent_No;
    eOutBase_No->setObjectName(QStringLiteral("eOutBase_No"));
    eOutBase_No->setReadOnly(true);
    eWork_Man = eHandle_Man;
    eWork_Man->setObjectName(QStringLiteral("eWork_Man"));
    eWork_Man->setMaxLength(20);
    eSettle_Date = new QDateEdit(businessDate());
    eSettle_Date->setObjectName(QStringLiteral("eSettle_Date"));
    eSettle_Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    eSettle_Date->setCalendarPopup(true);
    eSettle_SignMan = ButtonEdit("eSettle_SignMan", 20);
    eOutFac_ChkMan = ButtonEdit("eOutFac_ChkMan", 20);
    btnCarFixQry = new QPushButton(QStringLiteral("报修单查询&D"));
    btnCarFixQry->setObjectName(QStringLiteral("btnCarFixQry"));
    btnOut = new QPushButton(QStringLiteral("出库单查询&K"));
    btnOut->setObjectName(QStringLiteral("btnOut"));
    cbFix = new QComboBox;
    cbFix->setObjectName(QStringLiteral("cbFix"));
    // FixActionChosen depends on this order: 0 and 3 do nothing, 1 and 2 concern the repair order,
    // 4 and 5 the requisition. It also tells modify from browse by the words the entry begins
    // with.
    cbFix->addItems({QStringLiteral("操作..."), QStringLiteral("浏览报修单"), QStringLiteral("修改报修单"), QStringLiteral("--------"),
                     QStringLiteral("浏览出库单"), QStringLiteral("修改出库单")});
    const auto pair = [](QWidget* a, QWidget* b) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(a);
        row->addWidget(b, 1);
        return box;
    };
    // Each place takes two grid columns, the caption at col * 2 and the field right after it. The
    // client at col 3 lands in columns 6 and 7, which is why the tool row below spans 8.
    const struct {
        int row, col;
        const char* caption;
        QWidget* field;
    } places[] = {
        {0, 0, "报修单号", eFix_No},          {0, 1, "车牌号", eCar_No},
        {0, 2, "客户类别", pair(eClientType_ID, eClientType_Name)},
        {0, 3, "客户", pair(eClient_ID, eSendCar_Man)},
        {1, 0, "车型", eCar_Type},            {1, 1, "车颜色", eCar_Color},
        {1, 2, "联系电话", eTel},             {1, 3, "结算单号", eOutBase_No},
        {2, 0, "主修工", eWork_Man},          {2, 1, "结算日期", eSettle_Date},
        {2, 2, "制单人", eSettle_SignMan},    {2, 3, "出厂检验员", eOutFac_ChkMan},
    };
    for (const auto& p : places) {
        g->addWidget(new QLabel(QString::fromUtf8(p.caption)), p.row, p.col * 2, Qt::AlignRight);
        g->addWidget(p.field, p.row, p.col * 2 + 1);
    }
    auto* tools = new QHBoxLayout;
    tools->addWidget(lCurState);
    tools->addWidget(btnCarFixQry);
    tools->addWidget(btnOut);
    tools->addWidget(cbFix);
    tools->addStretch(1);
    g->addLayout(tools, 3, 0, 1, 8);

    // Collects the header fields the user may change, so they can be switched on and off together.
    // The fields filled from the order are left out.
    entries_ << eWork_Man << eSettle_Date << eSettle_SignMan << eOutFac_ChkMan;
    connect(eFix_No, &TComboSMEdit::ButtonClick, this, [this] { PickFixOrder(false); });
    connect(eCar_No, &TComboSMEdit::ButtonClick, this, [this] { PickFixOrder(true); });
    connect(eClientType_ID, &QLineEdit::textChanged, this, &TCarSettle_F::ClientTypeChanged);
    connect(btnCarFixQry, &QPushButton::clicked, this, [this] { BringBackOrder(false); });
    connect(btnOut, &QPushButton::clicked, this, [this] { BringBackOrder(true); });
    // `activated` comes from the user's choice alone, so FixActionChosen can set the box back to
    // its first entry without being called again.
    connect(cbFix, &QComboBox::activated, this, &TCarSettle_F::FixActionChosen);
    for (TComboSMEdit* h : {eWork_Man, eSettle_SignMan, eOutFac_ChkMan})
        connect(h, &TComboSMEdit::ButtonClick, this, [h] {
            // What stands in the field is saved first, so it is already part of the history the
            // picker then offers.
            SaveInputHistory(h);
            PickInputHistory(h);
        });
    return head;
}

// Builds the fee totals, the parts grid with the debts panel, and the amounts. The connections at
// the end keep the amounts in step: tax, hour price and rebate lead to CalcTotals, and a change of
// the due or the received amount gives the owed one.
QWidget* TCarSettle_F::buildFoot() {
    auto* foot = new QWidget;
    auto* v = new QVBoxLayout(foot);
    v->setContentsMargins(0, 0, 0, 0);
    // The service grid's totals.
    auto* fees = new QHBoxLayout;
    eSumFee = amountEdit("eSumFee");
    eSumWorkTime = amountEdit("eSumWorkTime");
    eSumRetail_Price = amountEdit("eSumRetail_Price");
    eWork_Price = amountEdit("eWork_Price", false);
    // The hour totals sit in one widget so that ClientTypeChanged can show or hide them in one go.
    // Validate looks at this widget's visibility to decide whether the hour price is required.
    pWorkHours = new QWidget;
    auto* hours = new QHBoxLayout(pWorkHours);
    hours->setContentsMargins(0, 0, 0, 0);
    hours->addWidget(new QLabel(QStringLiteral("总工时")));
    hours->addWidget(eSumWorkTime);
    hours->addWidget(new QLabel(QStringLiteral("总工时费(优惠前)")));
    hours->addWidget(eSumRetail_Price);
    hours->addWidget(new QLabel(QStringLiteral("工时定额")));
    hours->addWidget(eWork_Price);
    fees->addStretch(1);
    fees->addWidget(pWorkHours);
    fees->addWidget(new QLabel(QStringLiteral("工时费")));
    fees->addWidget(eSumFee);
    v->addLayout(fees);

    // The parts grid, with the client's debts beside it.
    auto* middle = new QHBoxLayout;
    auto* partsBox = new QVBoxLayout;
    partsBox->addWidget(new QLabel(QStringLiteral("配件")));
    StringGrid2 = new TStringGrid(kPartCols, 5);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->verticalHeader()->setDefaultSectionSize(22);
    StringGrid2->setMinimumHeight(StringGrid2->horizontalHeader()->sizeHint().height() + 2 * 22 + 6);
    partsBox->addWidget(StringGrid2);
    middle->addLayout(partsBox, 3);
    pClientOwe = new TClientDebtsPanel;
    // The client's bills as a repair shop reads them: when each was settled and by whom.
    pClientOwe->SetColumns({{QStringLiteral("ClientType_Name"), QStringLiteral("客户类别")},
                            {QStringLiteral("Client_ID2"), QStringLiteral("客户编号")},
                            {QStringLiteral("Client_Name"), QStringLiteral("客户名称")},
                            {QStringLiteral("Client_Property"), QStringLiteral("客户属性")},
                            {QStringLiteral("Settle_Date"), QStringLiteral("结算日期")},
                            {QStringLiteral("Work_Man"), QStringLiteral("主修工")},
                            {QStringLiteral("OutBase_No"), QStringLiteral("单据号")},
                            {QStringLiteral("Owe_Amt"), QStringLiteral("欠款金额")}},
                           QStringLiteral("Settle_Date"));
    pClientOwe->NCollect->setText(QStringLiteral("收欠款（修改结算单实收金额）"));
    pClientOwe->NBrowse->setText(QStringLiteral("浏览结算单"));
    // The debts reopen in a second settlement window rather than the sales window.
    pClientOwe->SetDocumentReopener([this](char mode, const QString& no) {
        // A window already opened to collect a debt does not open another one of its kind from its
        // own panel.
        if (mode == 'Q' && windowTitle().contains(QStringLiteral("收欠款"))) return false;
        // The flag is shared by the whole program. It is cleared first so that a change made
        // earlier is not taken for one made in the reopened window.
        DBVarObj->DataChanged = false;
        return ReopenDocument(QStringLiteral("ReopenCarSettle"), mode, no, QStringLiteral("结算单"));
    });
    // After a debt has been changed in the other window the panel is filled again with the
    // client's current debts.
    connect(pClientOwe, &TClientDebtsPanel::DocumentChanged, this, &TCarSettle_F::ShowClientDebts);
    middle->addWidget(pClientOwe, 2);
    v->addLayout(middle, 1);
    initPartGrid();

    // The settlement's amounts and payment.
    auto* g = new QGridLayout;
    eAmt = amountEdit("eAmt");
    eNumSum->setObjectName(QStringLiteral("eNumSum"));
    eNumSum->setReadOnly(true);
    eNumSum->setAlignment(Qt::AlignRight);
    eNumSum->setMaximumWidth(110);
    eOPreShould_Amt = amountEdit("eOPreShould_Amt");
    eClient_Prize = amountEdit("eClient_Prize", false);
    eOShould_Amt = amountEdit("eOShould_Amt");
    // With AccDefAmt on the received amount cannot be typed here; the field is locked and, just
    // below, greyed to show it.
    eOReal_Amt = amountEdit("eOReal_Amt", SysPara.AccDefAmt.on());
    if (SysPara.AccDefAmt.on()) eOReal_Amt->setStyleSheet(QStringLiteral("background: #d4d0c8"));
    eOwe_Amt = amountEdit("eOwe_Amt");
    eOut_Tax = new QComboBox;
    eOut_Tax->setObjectName(QStringLiteral("eOut_Tax"));
    eOut_Tax->setEditable(true);
    // The rates offered, with blank for no tax. The box is editable, so another rate can be typed.
    eOut_Tax->addItems({QString(), QStringLiteral("4"), QStringLiteral("5.5"), QStringLiteral("17")});
    eAmtMode_ID = ButtonEdit("eAmtMode_ID", 5);
    eAmtMode_ID->setReadOnly(true);
    eAmtMode_ID->setMaximumWidth(60);
    eAmtMode_Name = new QLabel;
    eSettle_CashMan = ButtonEdit("eSettle_CashMan", 20);
    eRemark->setObjectName(QStringLiteral("eSettle_Remark"));
    eRemark->setMaximumHeight(44);
    lShould = new QLabel(QStringLiteral("应收合计"));
    lPreShould = new QLabel(QStringLiteral("返利前应收"));
    auto* mode = new QWidget;
    auto* modeRow = new QHBoxLayout(mode);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->addWidget(eAmtMode_ID);
    modeRow->addWidget(eAmtMode_Name, 1);
    const auto put = [&](int row, int col, QWidget* label, QWidget* field) {
        g->addWidget(label, row, col * 2, Qt::AlignRight);
        g->addWidget(field, row, col * 2 + 1);
    };
    const auto caption = [](const char* text) { return new QLabel(QString::fromUtf8(text)); };
    put(0, 0, caption("配件总数"), eNumSum);
    put(0, 1, caption("配件总金额"), eAmt);
    put(0, 2, lPreShould, eOPreShould_Amt);
    put(0, 3, caption("客户返利"), eClient_Prize);
    put(1, 0, lShould, eOShould_Amt);
    put(1, 1, caption("实收合计"), eOReal_Amt);
    put(1, 2, caption("欠款"), eOwe_Amt);
    put(1, 3, caption("税率(%)"), eOut_Tax);
    put(2, 0, caption("付款方式"), mode);
    put(2, 1, caption("收款人"), eSettle_CashMan);
    g->addWidget(caption("说明"), 2, 4, Qt::AlignRight);
    g->addWidget(eRemark, 2, 5, 1, 3);
    v->addLayout(g);

    entries_ << eWork_Price << eClient_Prize << eOReal_Amt << eOut_Tax << eAmtMode_ID << eSettle_CashMan << eRemark << StringGrid2;
    connect(eOut_Tax, &QComboBox::currentTextChanged, this, [this](const QString& rate) {
        // LoadFixOrder and ClearEntries set the rate themselves under this flag. Without it a
        // stored bill would be recalculated in the middle of loading.
        if (LoadingTax) return;
        // A cleared rate puts the fees before tax back.
        if (rate.trimmed().isEmpty() && cellNum(kFee, 1) > cellNum(kRetail, 1) && cellNum(kRetail, 1) > 0)
            for (int r = 1; r <= LastDataRow(); ++r)
                if (!cell(iID, r).trimmed().isEmpty() && !cell(iName, r).trimmed().isEmpty()) setCell(kFee, r, cell(kRetail, r));
        // Runs at each change of the text, so typing 17 passes through 1. That does no harm
        // because the taxed fee is worked out from the price before tax: 100 gives 101 and then
        // 117, not 117% of 101.
        CalcTotals(true);
    });
    // Waits until the field is left or Enter is pressed, since applying the rebate writes a row
    // into the service grid and should not happen at each digit.
    connect(eClient_Prize, &QLineEdit::editingFinished, this, &TCarSettle_F::ApplyClientRebate);
    connect(eWork_Price, &QLineEdit::textEdited, this, [this] { CalcTotals(true); });
    // Owed is due less received: 500 due and 300 received leave 200. Both texts pass through num
    // first, as they may hold thousands separators.
    connect(eOReal_Amt, &QLineEdit::textChanged, this, [this] {
        eOwe_Amt->setText(FormatAmt(StrToFloatSafe(num(eOShould_Amt->text())) - StrToFloatSafe(num(eOReal_Amt->text()))));
    });
    // When the due amount changes while the received one stays, the handler above would not run by
    // itself, so the received field's signal is sent by hand to refresh the owed amount.
    connect(eOShould_Amt, &QLineEdit::textChanged, eOReal_Amt, [this] { emit eOReal_Amt->textChanged(eOReal_Amt->text()); });
    connect(eAmtMode_ID, &QLineEdit::textChanged, this, [this](const QString& code) {
        // The name is looked up whenever the code changes, whoever changes it, so setting the code
        // is enough for LoadFixOrder and Validate. A blank code clears the name without a query.
        eAmtMode_Name->setText(code.trimmed().isEmpty()
                                   ? QString()
                                   : SqlValue(QStringLiteral("select AmtMode_Name from cAmtMode where AmtMode_ID=?"),
                                                     {StrToIntSafe(code)}).trimmed());
    });
    connect(eAmtMode_ID, &TComboSMEdit::ButtonClick, this, [this] {
        PickAmtMode(eAmtMode_ID->text(), QString());
        const QString id = CodeResult.Field(QStringLiteral("AmtMode_ID"));
        // Leaving the picker without a choice keeps the present code. The field is read-only, so a
        // new code comes from the picker or from the program.
        if (!id.isEmpty()) eAmtMode_ID->setText(id);
    });
    connect(eSettle_CashMan, &TComboSMEdit::ButtonClick, this, [this] {
        SaveInputHistory(eSettle_CashMan);
        PickInputHistory(eSettle_CashMan);
    });
    return foot;
}

// Sets up the parts grid: titles, widths, looks, editing rules and the menu. The base window looks
// after the service grid only, so this grid gets its own TEntryGrid and its keys pass through
// partKey.
void TCarSettle_F::initPartGrid() {
    TStringGrid* g = StringGrid2;
    g->SetColCount(kPartCols);
    g->SetRowCount(5);
    for (int c = pOrder; c < kPartCols; ++c) g->SetCells(c, 0, QString::fromUtf8(kPartColumns[c - 1].title));
    NumberRows(g);
    FitGridColumns(g);
    // A width of -1 hides a column while its cells stay readable. The order number is needed for
    // saving and for locking rows, the code identifies the goods, and CalcTotals shows the price
    // before tax when there is a rate.
    for (int c : {int(pOrder), int(pID), int(pRetail)}) g->SetColWidths(c, -1);
    TIniFile ini(AppSetup.AppPath + QStringLiteral("ACol.ini"));
    if (ini.exists())
        for (int c = pID; c < kPartCols; ++c) {
            const int w = StrToIntSafe(ini.ReadString(QStringLiteral("CarSettle1"), QLatin1String(kPartColumns[c - 1].key), QStringLiteral("0")));
            // A saved width is used when it is above zero and the column is in sight, so an entry
            // in the file cannot bring a hidden column back.
            if (w > 0 && g->ColWidths(c) > 0) g->SetColWidths(c, w);
        }
    const QColor navy(0, 0, 128), green(0, 128, 0);
    SetColumnLooks(g, [=](int c) -> std::optional<ColumnLook> {
        // Quantity, the prices and the amount are right-aligned, as is the percentage. This relies
        // on the column numbers from pNum to pAmt being consecutive.
        const Qt::Alignment align = (c >= pNum && c <= pAmt) || c == pFixPer ? kR : kL;
        return ColumnLook{align, c == pRetail ? green : (c <= pNum || c == pAmt ? navy : kBlack)};
    });
    // The editing rules are asked for at each cell through CanSelectPart, so they follow the tax
    // rate and the mode as these change.
    PartEntry = new TEntryGrid(g, [this](int c, int r) { return CanSelectPart(c, r); });
    PartEntry->onCellPicked([this](int, int) {
        ChoosePart();
        // A picked part may have been given the quantity 1, which changes the totals.
        CalcTotals(true);
    });
    // A part is dragged by its number to another place, as the service items are.
    PartEntry->allowRowDrag([this] { return !Browsing && (ActionCode == 'A' || ActionCode == 'E'); });
    auto* menu = new QMenu(g);
    QMenu* insert = PartEntry->insertMenu(menu, [] { return SysPara.Settle_Vis.on(); });
    insert->setTitle(QStringLiteral("插入一行&I"));
    insert->menuAction()->setVisible(SysPara.Settle_Vis.on());
    menu->addMenu(insert);
    QAction* del = menu->addAction(QStringLiteral("删除一行&R"), this, [this] {
        if (!SysPara.Settle_Vis.on()) return;
        // A row with an order number comes from goods already drawn from the store, and taking it
        // off the settlement here would leave that requisition without it. Rows added by hand have
        // no number and can be deleted.
        if (!StringGrid2->Cells(pOrder, StringGrid2->Row()).trimmed().isEmpty())
            return ShowWarning(QStringLiteral("当前行已出过库，不能删除！"));
        PartEntry->askDeleteRow();
        CalcTotals(true);
    });
    del->setVisible(SysPara.Settle_Vis.on());
    QAction* widths = menu->addAction(QStringLiteral("设置列宽"), this, [g] {
        AskSaveColWidths([g] {
            TIniFile ini(AppSetup.AppPath + QStringLiteral("ACol.ini"));
            bool saved = true;
            for (int c = pID; c < kPartCols; ++c)
                if (g->ColWidths(c) > 0)
                    saved = ini.WriteString(QStringLiteral("CarSettle1"), QLatin1String(kPartColumns[c - 1].key),
                                            QString::number(g->ColWidths(c))) && saved;
            return saved;
        });
    });
    widths->setObjectName(QStringLiteral("NPartColWidths"));
    menu->setObjectName(QStringLiteral("pmParts"));
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this, [g, menu](const QPoint& at) { menu->popup(g->viewport()->mapToGlobal(at)); });
    g->installEventFilter(this);
}

// ---------------------------------------------------------------- modes

void TCarSettle_F::setHeaderEditable(bool on) {
    // Also replaces the text: the placeholder when switched on, nothing when switched off. A
    // caller that wants a number in the field must set it after this call, as BringBackOrder does,
    // and Reopen disables eFix_No directly for the same reason.
    for (QLineEdit* e : {static_cast<QLineEdit*>(eFix_No), static_cast<QLineEdit*>(eCar_No)}) {
        e->setEnabled(on);
        e->setText(on ? kChoose : QString());
    }
}

// Starts a new settlement but leaves the grid and entries locked: without a repair order there is
// nothing to settle. LoadFixOrder('A') opens them once an order is found.
void TCarSettle_F::btnAddClick() {
    TGridDocWindow::btnAddClick();
    SetOprHint(QStringLiteral("新建记录"));
    clearGrids();
    enableEntries(false);
    StringGrid1->setEnabled(false);
    setHeaderEditable(true);
    pClientOwe->hide();
    cbFix->hide();
    lCurState->clear();
    btnOK->setEnabled(true);
    eFix_No->setFocus();
    // The placeholder is selected, so the first key typed replaces it.
    eFix_No->selectAll();
}

void TCarSettle_F::btnCancelClick() {
    TGridDocWindow::btnCancelClick();
    // The base window may keep the document open, and the action code is then not back at '0'. The
    // order and grids have to stay as they are in that case.
    if (ActionCode != '0') return;   // kept
    setHeaderEditable(false);
    clearGrids();
    lCurState->clear();
    pClientOwe->hide();
    cbFix->hide();
}

void TCarSettle_F::clearGrids() {
    ClearGrid(StringGrid1);
    ClearGrid(StringGrid2);
    NumberRows(StringGrid2);
}

// Clearing the client type also runs ClientTypeChanged, which returns the window to fees without
// hours. No hour price is filled in on the way, since that needs a type.
void TCarSettle_F::ClearEntries() {
    for (QLineEdit* e : {eClientType_ID, eClient_ID, eSendCar_Man, eCar_Type, eCar_Color, eTel, eSumFee, eSumWorkTime,
                         eSumRetail_Price, eWork_Price, eAmt, eOPreShould_Amt, eClient_Prize, eOShould_Amt, eOReal_Amt, eOwe_Amt,
                         static_cast<QLineEdit*>(eSettle_SignMan), static_cast<QLineEdit*>(eOutFac_ChkMan),
                         static_cast<QLineEdit*>(eSettle_CashMan), static_cast<QLineEdit*>(eAmtMode_ID)})
        e->clear();
    // Emptying the rate would otherwise start the recalculation for a cleared rate in the middle
    // of clearing the fields.
    LoadingTax = true;
    eOut_Tax->setCurrentText(QString());
    LoadingTax = false;
    showRebateLabels();   // no rebate, nothing due before one
}

void TCarSettle_F::SaveInputHistories() {
    for (QLineEdit* e : {static_cast<QLineEdit*>(eWork_Man), static_cast<QLineEdit*>(eSettle_SignMan),
                         static_cast<QLineEdit*>(eOutFac_ChkMan), static_cast<QLineEdit*>(eSettle_CashMan)})
        SaveInputHistory(e);
}

void TCarSettle_F::LeaveGrid() { eWork_Man->setFocus(); }

// The order number and item code stay out of sight but are still read: the first locks saved rows
// and goes back with the line, the second identifies the item when saving.
void TCarSettle_F::HideDocumentColumns() {
    hideRole(kOrder);
    hideRole(iID);
}

// There is no separate flag: the hours column being visible is the mode. ClientTypeChanged sets
// it, and CalcTotals, Validate and the way Enter moves depend on it, so do not hide that column
// for looks alone.
bool TCarSettle_F::WorkHourMode() const { return Visible(kWorkTime); }
// The rate in percent, so 5.5 stands for 5.5% and is multiplied by 0.01 where it is used. A blank
// box means no tax.
double TCarSettle_F::Tax() const { return StrToFloatSafe(eOut_Tax->currentText().trimmed()); }
// Takes out the thousands separators that FormatAmtSep puts in, so that "1,234.50" can be read as
// the number 1234.50.
QString TCarSettle_F::num(const QString& text) const { return QString(text).remove(',').trimmed(); }

// Switches between plain fees and fees by hours. Hours apply when the setting Work_Price is on, a
// client type is set and that type has ClientType_IsDE = 'Y'. Since this sets WorkHourMode,
// LoadFixOrder fills in the type before it loads the service rows.
void TCarSettle_F::ClientTypeChanged() {
    const QString id = eClientType_ID->text().trimmed();
    eClientType_Name->setText(id.isEmpty() ? QString()
                                           : SqlValue(QStringLiteral("select ClientType_Name from cClientType where ClientType_ID=?"), {id}).trimmed());
    const bool byHours = SysPara.Work_Price.on() && !id.isEmpty() &&
                         SqlValue(QStringLiteral("select ClientType_IsDE from cClientType where ClientType_ID=?"), {id}).trimmed() ==
                             QLatin1String("Y");
    const struct {
        GridRole role;
        int width;
    } hourColumns[] = {{kWorkTime, 60}, {kRetail, 100}, {kAgio, 50}};
    for (const auto& c : hourColumns) {
        if (byHours) StringGrid1->SetColWidths(col(c.role), c.width);
        else hideRole(c.role);
    }
    pWorkHours->setVisible(byHours);
    // A blank hour price alone is filled in, from SettleWorkPrice or with 7 if that is empty. A
    // price already typed stays when the client type changes.
    if (byHours && eWork_Price->text().trimmed().isEmpty())
        eWork_Price->setText(SysPara.SettleWorkPrice.text.trimmed().isEmpty() ? QStringLiteral("7") : SysPara.SettleWorkPrice.text.trimmed());
}

// ---------------------------------------------------------------- loading an order

void TCarSettle_F::PickFixOrder(bool byCar) {
    // The order can be chosen for a new settlement only; an existing one stays with its order.
    if (ActionCode != 'A') return;
    QLineEdit* field = byCar ? static_cast<QLineEdit*>(eCar_No) : static_cast<QLineEdit*>(eFix_No);
    const QString text = field->text() == kChoose ? QString() : field->text().trimmed();
    // Orders already settled are left out. The test for NULL is needed because in SQL NULL <>
    // '已结算' is not true, and orders without a state would drop out too.
    PickRepairOrderBy(text, QStringLiteral(" and (CurState<>'已结算' or (CurState is NULL)) "), byCar ? 4 : 3);
    const QString no = CodeResult.Field(QStringLiteral("Fix_No"));
    if (no.isEmpty()) return;
    pClientOwe->hide();
    // The number goes into the field first, since LoadFixOrder takes it from there.
    eFix_No->setText(no);
    LoadFixOrder('A');
}

// Lets the user pick an order in a query window, either of requisitions or of repair orders, and
// loads it. The previous pick is cleared first so that nothing of it lingers.
void TCarSettle_F::BringBackOrder(bool fromRequisitions) {
    CodeResult.ClearRow();
    const QString no = fromRequisitions ? RunCommand<QString()>(QStringLiteral("BringBackRepairOrder"))
                                        : RunCommand<QString(char)>(QStringLiteral("PickRepairOrder"), 'S');
    UserPrompts().SetFunctionCaption(windowTitle());
    if (no.isEmpty()) return;
    // Starts a new settlement if none is under way. This has to come before the number is set,
    // because btnAddClick puts the placeholder into the field.
    if (btnAdd->isEnabled() && btnAdd->isVisible()) btnAddClick();
    eFix_No->setText(no);
    LoadFixOrder('A');
}

// Shows the number a new bill would get for the settlement date. It is a preview: a direct
// settlement is passed on without a number, and SaveSettlement returns the one it was saved under.
void TCarSettle_F::refreshNumberPreview() {
    QString no;
    GetSqlValue(DBVarObj->NewOutBaseNoSql(eSettle_Date->date()), no);
    eOutBase_No->setText(no.trimmed());
}

// Fills the window from the repair order named in eFix_No. Mode 'A' prepares a new settlement from
// the order's items; 'E' loads a stored one and is used for browsing as well. The steps build on
// each other: header, client type, bill number, parts, then services, with the totals last.
void TCarSettle_F::LoadFixOrder(char mode) {
    const QString fixNo = eFix_No->text().trimmed();
    // Emptied before the order is looked up, so an unknown number leaves empty grids and not those
    // of the order before it.
    clearGrids();
    QSqlQuery o = SqlExec(MainDatabase(),
                          QStringLiteral("select Fix_ID,Car_No,SendCar_Man,Work_Man,Car_Type,Car_Color,ClientType_ID,Tel,Car_KM,Client_IDF,"
                                         "CurState from bCarFix where ComUnit_ID=? and Fix_No=?"),
                          {unit(), fixNo});
    if (!o.next()) return;
    const int fixID = o.value(0).toInt();
    eCar_No->setText(t(o, "Car_No"));
    eClient_ID->setText(t(o, "Client_IDF"));
    eSendCar_Man->setText(t(o, "SendCar_Man"));
    eWork_Man->setText(t(o, "Work_Man"));
    eCar_Type->setText(t(o, "Car_Type"));
    eCar_Color->setText(t(o, "Car_Color"));
    eTel->setText(t(o, "Tel"));
    const QString type = t(o, "ClientType_ID");
    // Type 0 counts as not set. Setting this field also runs ClientTypeChanged, which decides on
    // the hours mode before a service row is written.
    eClientType_ID->setText(type == QLatin1String("0") ? QString() : type);
    CarKM = t(o, "Car_KM").isEmpty() ? QStringLiteral("0") : t(o, "Car_KM");
    if (mode == 'A') {
        // Whether the order had materials drawn decides the document the settlement joins, on
        // every road that loads an order.
        DirectSettle = t(o, "CurState") != QLatin1String("O");
        lCurState->setText(DirectSettle ? QStringLiteral("直接结算") : QStringLiteral("已领料"));
        // A direct settlement takes the unit's lowest store number; one with goods drawn takes the
        // store of its requisition. If neither query finds a store, 1 is used.
        const QString store = DirectSettle
                                  ? SqlValue(QStringLiteral("select first 1 StorePos_ID from aStorePos where ComUnit_ID=? order by StorePos_ID"), {unit()})
                                  : SqlValue(QStringLiteral("select first 1 OStorePos_ID from aOutMemo where Fix_No=? and ComUnit_ID=?"), {fixNo, unit()});
        StorePosID = store.trimmed().isEmpty() ? 1 : StrToIntSafe(store);
    }
    ShowClientDebts();

    int r = 0;
    if (mode == 'A') {
        QSqlQuery s = SqlExec(MainDatabase(),
                              QStringLiteral("select s.Material_ID,s.Material_Name,s.Remark,s.Fix_Man,s.Work_Fee,m.mFix_Per from V_bCarSubFix s "
                                             "left join aMaterial m on m.Material_ID=s.Material_ID where s.ComUnit_ID=? and s.Fix_ID=? order by s.RowNo"),
                              {unit(), fixID});
        while (s.next()) {
            ++r;
            // Row 0 holds the titles, so data row r needs r + 1 rows in the grid.
            if (r >= StringGrid1->RowCount()) StringGrid1->SetRowCount(r + 1);
            setCell(iID, r, t(s, "Material_ID"));
            setCell(iName, r, t(s, "Material_Name"));
            setCell(kRemark, r, t(s, "Remark"));
            setCell(kFixMan, r, t(s, "Fix_Man"));
            // In the hours mode the order's fee is not taken over, because there the fee comes
            // from hours, hour price and discount.
            if (!WorkHourMode()) setCell(kFee, r, FormatAmt(d(s, "Work_Fee")));
            if (Visible(kAgio)) setCell(kAgio, r, FormatFraction(SysPara.SettleAgio.toDouble(1)));
            // An item without a percentage of its own, NULL or 0, gets 2.
            setCell(kFixPer, r, d(s, "mFix_Per") == 0 ? QStringLiteral("2") : FormatFraction(d(s, "mFix_Per")));
        }
    }
    // The requisition and the settlement share a document in aOutMemo. If the order has one, its
    // number and payment are used; if not, a number is previewed.
    QSqlQuery h = SqlExec(MainDatabase(), QStringLiteral("select first 1 OutBase_No,AmtMode_ID from aOutMemo where ComUnit_ID=? and Fix_No=?"),
                          {unit(), fixNo});
    QString no;
    if (h.next()) {
        no = t(h, "OutBase_No");
        eAmtMode_ID->setText(t(h, "AmtMode_ID"));
    }
    if (no.isEmpty()) refreshNumberPreview();
    else eOutBase_No->setText(no);

    // Parts: those the settlement kept, else those drawn.
    const bool settled = !no.isEmpty() &&
                         SqlValue(QStringLiteral("select count(*) from bSettle where Settle_No=? and ComUnit_ID=? and Material_ID not like 'FW%'"),
                                         {no, unit()}) != QLatin1String("0");
    // The two queries give their columns the same names Num, Price and Remark, so one loop can
    // read either. Repairman and percentage exist just for parts the settlement kept, hence the
    // test of `settled` in the loop. Codes beginning with FW are services and belong in the other
    // grid.
    QSqlQuery p = settled ? SqlExec(MainDatabase(),
                                    QStringLiteral("select Order_ID,Material_ID,Material_Name,Settle_Num as Num,UnitPrice as Price,Retail_Price,"
                                                   "Row_Remark as Remark,Fix_Man,Fix_Per from V_bSettle where Settle_No=? and ComUnit_ID=? and "
                                                   "Material_ID not like 'FW%' order by RowNo"),
                                    {no, unit()})
                          : SqlExec(MainDatabase(),
                                    QStringLiteral("select Order_ID,Material_ID,Material_Name,PerOut_Num as Num,Out_UnitPrice as Price,"
                                                   "Retail_Price,Row_Remark as Remark,ClientType_ID from V_aOutMemo where Fix_No=? and ComUnit_ID=? "
                                                   "and Material_ID not like 'FW%' order by RowNo"),
                                    {fixNo, unit()});
    int pr = 0;
    while (p.next()) {
        ++pr;
        if (pr >= StringGrid2->RowCount()) StringGrid2->SetRowCount(pr + 1);
        StringGrid2->SetCells(pOrder, pr, t(p, "Order_ID"));
        StringGrid2->SetCells(pID, pr, t(p, "Material_ID"));
        StringGrid2->SetCells(pName, pr, t(p, "Material_Name"));
        StringGrid2->SetCells(pNum, pr, FormatQty(d(p, "Num")));
        StringGrid2->SetCells(pPrice, pr, FormatAmt(d(p, "Price")));
        // For a new settlement the price drawn becomes the price before tax, from which CalcTotals
        // works if a rate is entered; a stored one brings its own. So 50 stays 50 here and turns
        // into 58.5 as the unit price at 17%.
        StringGrid2->SetCells(pRetail, pr, FormatAmt(mode == 'A' ? d(p, "Price") : d(p, "Retail_Price")));
        StringGrid2->SetCells(pRemark, pr, t(p, "Remark"));
        if (settled) {
            StringGrid2->SetCells(pFixMan, pr, t(p, "Fix_Man"));
            StringGrid2->SetCells(pFixPer, pr, FormatFraction(d(p, "Fix_Per")));
        } else if (eClientType_ID->text().trimmed().isEmpty()) {
            // The order had no client type, so the requisition's is taken. As the field is then
            // filled, later rows do not change it.
            eClientType_ID->setText(t(p, "ClientType_ID"));
        }
    }
    NumberRows(StringGrid2);

    if (mode == 'E') {
        // The rate is set without recalculating: the service rows are not loaded yet, and the
        // stored prices already contain the tax.
        LoadingTax = true;
        eOut_Tax->setCurrentText(SqlValue(QStringLiteral("select first 1 Out_Tax from aOutMemo where OutBase_No=? and ComUnit_ID=?"), {no, unit()}));
        LoadingTax = false;
        // A stored rate of 0 is shown as blank, the way the box shows no tax.
        if (eOut_Tax->currentText().trimmed() == QLatin1String("0")) eOut_Tax->setCurrentText(QString());
        // Service lines come from the settlement's own rows if it has any, else from the document
        // in aOutMemo. The second query supplies 0 and '' for what that view does not give, so one
        // loop reads both. The first fetches Order_ID by item code, which needs an item to occur
        // once in a bill; Validate refuses repeated names.
        const bool kept = SqlValue(QStringLiteral("select count(*) from bSettle where Settle_No=? and ComUnit_ID=? and Material_ID like 'FW%'"),
                                          {no, unit()}) != QLatin1String("0");
        QSqlQuery s = kept ? SqlExec(MainDatabase(),
                                     QStringLiteral("select b.Material_ID,b.Material_Name,b.Work_Time,b.Retail_Price,b.Out_Agio,b.UnitPrice as Fee,"
                                                    "b.Fix_Per,b.Fix_Man,b.Row_Remark as Remark,b.Work_Price,(select max(o.Order_ID) from aOutMemo o "
                                                    "where o.OutBase_No=b.Settle_No and o.ComUnit_ID=b.ComUnit_ID and o.Material_ID=b.Material_ID) "
                                                    "as Order_ID from V_bSettle b where b.Settle_No=? and b.ComUnit_ID=? and b.Material_ID like 'FW%' "
                                                    "order by b.RowNo"),
                                     {no, unit()})
                           : SqlExec(MainDatabase(),
                                     QStringLiteral("select Order_ID,Material_ID,Material_Name,0 as Work_Time,Retail_Price,Out_Agio,Out_UnitPrice as Fee,"
                                                    "0 as Fix_Per,'' as Fix_Man,Row_Remark as Remark,0 as Work_Price from V_aOutMemo where "
                                                    "OutBase_No=? and ComUnit_ID=? and Material_ID like 'FW%' and PerOut_Num<>0 order by RowNo"),
                                     {no, unit()});
        while (s.next()) {
            ++r;
            if (r >= StringGrid1->RowCount()) StringGrid1->SetRowCount(r + 1);
            // The hour price belongs to the bill as a whole but is stored with its lines, so the
            // first line's value is enough.
            if (r == 1 && kept) eWork_Price->setText(FormatAmt(d(s, "Work_Price")));
            setCell(kOrder, r, t(s, "Order_ID"));
            setCell(iID, r, t(s, "Material_ID"));
            setCell(iName, r, t(s, "Material_Name"));
            setCell(kWorkTime, r, FormatQty(d(s, "Work_Time")));
            setCell(kRetail, r, FormatAmt(d(s, "Retail_Price")));
            setCell(kAgio, r, FormatFraction(d(s, "Out_Agio")));
            setCell(kFee, r, FormatAmt(d(s, "Fee")));
            setCell(kFixPer, r, FormatFraction(d(s, "Fix_Per")));
            setCell(kFixMan, r, t(s, "Fix_Man"));
            setCell(kRemark, r, t(s, "Remark"));
            // The rebate is stored as a service line with a negative fee. A fee of -50 shows as a
            // rebate of 50 in its field.
            if (t(s, "Material_Name") == kRebateItem && d(s, "Fee") != 0) eClient_Prize->setText(FormatAmt(-d(s, "Fee")));
        }
    }
    NumberRows(StringGrid1);
    // Passed false so that stored fees by hours survive: 2 hours at 7 with discount 0.85 come to
    // 11.9, but if 12 was agreed and saved, 12 stays.
    CalcTotals(false);
    if (mode == 'E') {
        // The received amount is kept in row 1 of the document.
        eOReal_Amt->setText(FormatAmt(
            SqlValue(QStringLiteral("select first 1 OReal_Amt from aOutMemo where OutBase_No=? and ComUnit_ID=? and RowNo=1"), {no, unit()})));
        QSqlQuery hd = SqlExec(MainDatabase(),
                               QStringLiteral("select first 1 Settle_Date,Work_Man,AmtMode_ID from aOutMemo where Fix_No=? and ComUnit_ID=?"),
                               {fixNo, unit()});
        if (hd.next()) {
            // A missing date or one no later than the year 1900 does not count as a settlement
            // date, and the date already in the field stays.
            if (hd.value(0).toDate().year() > 1900) eSettle_Date->setDate(hd.value(0).toDate());
            eWork_Man->setText(t(hd, "Work_Man"));
            eAmtMode_ID->setText(t(hd, "AmtMode_ID"));
        }
        QSqlQuery b = SqlExec(MainDatabase(),
                              QStringLiteral("select Settle_SignMan,Settle_Remark,OutFac_ChkMan,Settle_CashMan from bSettle where Settle_No=? and "
                                             "ComUnit_ID=? and RowNo=1"),
                              {no, unit()});
        if (b.next()) {
            eSettle_SignMan->setText(t(b, "Settle_SignMan"));
            eRemark->setPlainText(b.value(1).toString().trimmed());
            eOutFac_ChkMan->setText(t(b, "OutFac_ChkMan"));
            eSettle_CashMan->setText(t(b, "Settle_CashMan"));
        }
        CalcTotals(false);
        return;
    }
    // A new settlement: the order's items ready to be priced.
    if (eAmtMode_ID->text().trimmed().isEmpty()) eAmtMode_ID->setText(QStringLiteral("1"));
    cbFix->show();
    cbFix->setEnabled(true);
    // From here on the user can work: btnAddClick had locked the entries and the grid until an
    // order was loaded.
    enableEntries(true);
    StringGrid1->setEnabled(true);
    // Offers the maker remembered in a local file on this computer.
    eSettle_SignMan->setText(ReadLineFile(QStringLiteral("Settle_SignMan.emd")).trimmed());
    // The first item gets the focus if the window is already on screen and the order names who
    // brought the car.
    if (!eSendCar_Man->text().isEmpty() && isVisible()) focusCell(col(iName), 1);
}

// Opens a stored settlement in a window of its own. 'E' modifies, 'Q' collects a debt and is also
// a modification, and another mode browses. The buttons for starting or finding documents are
// hidden, since the window stays with this one bill.
bool TCarSettle_F::Reopen(const QString& settleNo, char mode) {
    const QString fixNo =
        SqlValue(QStringLiteral("select first 1 Fix_No from aOutMemo where OutBase_No=? and ComUnit_ID=?"), {settleNo, unit()}).trimmed();
    Reopened = true;
    NoAutoNew = true;
    for (QWidget* w : {static_cast<QWidget*>(btnAdd), static_cast<QWidget*>(lCurState), static_cast<QWidget*>(btnBill),
                       static_cast<QWidget*>(btnQry), static_cast<QWidget*>(btnCarFixQry), static_cast<QWidget*>(btnOut), static_cast<QWidget*>(cbFix)})
        w->hide();
    // Rows can be added and removed in a stored settlement when Settle_Vis is on.
    btnInsert->setVisible(SysPara.Settle_Vis.on());
    btnDelete->setVisible(SysPara.Settle_Vis.on());
    SetOprHint(QStringLiteral("修改"));
    if (mode == 'E' || mode == 'Q') {
        // The action code and the title are set before LoadFixOrder runs, because ShowClientDebts
        // looks at the title and CalcTotals at the code while the bill loads.
        ActionCode = 'E';
        setWindowTitle(mode == 'Q' ? QStringLiteral("收欠款...") : QStringLiteral("修改结算单"));
        enableEntries(true);
        btnOK->setEnabled(true);
    } else {
        Browsing = true;
        ActionCode = 'B';
        setWindowTitle(QStringLiteral("浏览结算单"));
        btnCancel->hide();
        btnOK->hide();
        StringGrid1->setEnabled(true);
        // Both grids stay enabled for scrolling and looking; CanSelectCell and CanSelectPart
        // refuse the cells while browsing.
        StringGrid2->setEnabled(true);
    }
    pOprHint->hide();
    eFix_No->setEnabled(false);
    eFix_No->setText(fixNo);
    eOutBase_No->setText(settleNo);
    btnPrint->setEnabled(true);
    btnQuickPrint->setEnabled(true);
    // Needs the order number set just above. Browsing passes 'E' as well: the letter says where
    // the data come from, not what may be changed.
    LoadFixOrder('E');
    if (eOutBase_No->text().trimmed().isEmpty()) eOutBase_No->setText(settleNo);
    // Once the accounts handle payments the settlement date is fixed for everyone but the ADMIN
    // operator.
    if (SysPara.AccDefAmt.on() && CurOperator.OperatorID.toUpper() != QLatin1String("ADMIN")) eSettle_Date->setEnabled(false);
    return true;
}

void TCarSettle_F::ShowClientDebts() {
    // The panel is left out while browsing, in a window opened to collect a debt, and when the
    // order has no client number to search by.
    if (Browsing || windowTitle().contains(QStringLiteral("收欠款")) || eClient_ID->text().trimmed().isEmpty()) return pClientOwe->hide();
    pClientOwe->ShowClientDebts(eClient_ID->text());
}

// ---------------------------------------------------------------- totals

double TCarSettle_F::cellNumber(int c, int r, bool parts) const {
    // Reads a cell of either grid as a number, with separators removed; `parts` chooses the parts
    // grid.
    return StrToFloatSafe(num(parts ? StringGrid2->Cells(c, r) : StringGrid1->Cells(c, r)));
}

// Recomputes both grids and the amounts. `recalc` matters in one case, hours without tax: true
// works the fee out anew, false keeps the one in the cell. It runs after nearly every entry, so it
// must give the same result when repeated, which is why tax is reckoned from the price before tax.
void TCarSettle_F::CalcTotals(bool recalc) {
    const double rate = Tax();
    const double workPrice = StrToFloatSafe(num(eWork_Price->text()));
    double feeSum = 0, hourSum = 0, beforeSum = 0;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        try {
            // A number that cannot be used ends the calculation with a warning. The totals below
            // are not reached and keep their former values.
            CheckNumLimit(num(cell(kFee, r)));
        } catch (const InputError&) {
            return ShowWarning(QStringLiteral("工时费录入错误！"));
        }
        double fee = cellNumber(col(kFee), r, false);
        // The rebate is an amount of its own: no hours, discount or tax change it.
        if (cell(iName, r).trimmed() != kRebateItem) {
            if (WorkHourMode()) {
                const double hours = cellNumber(col(kWorkTime), r, false);
                // With tax, 2 hours at 100, discount 0.9 and a rate of 10 give 200 before and 200
                // * 0.9 * 1.1 = 198 as the fee. Without tax the factor 1.1 falls away and the fee
                // is 180.
                const double before = hours * workPrice;
                // A blank discount means none and counts as 1.
                const double agio = cell(kAgio, r).trimmed().isEmpty() ? 1 : cellNumber(col(kAgio), r, false);
                setCell(kRetail, r, FormatAmt(before));
                if (rate > 0) fee = before * agio * (1 + rate * 0.01);
                else if (recalc) fee = before * agio;
                hourSum += hours;
                beforeSum += before;
            } else if (rate > 0) {
                // The first time a rate is entered the present fee is kept as the price before
                // tax. Later runs find it there and start from it, so the tax is not added twice.
                if (cell(kRetail, r).trimmed().isEmpty()) setCell(kRetail, r, cell(kFee, r));
                fee = cellNumber(col(kRetail), r, false) * (1 + rate * 0.01);
            }
            setCell(kFee, r, FormatAmt(fee));
        }
        // Adds the fee as the cell now shows it, already rounded by FormatAmt, so the total agrees
        // with what the user can add up from the rows.
        feeSum += StrToFloatSafe(num(cell(kFee, r)));
    }
    if (!WorkHourMode()) {
        // Without hours this column serves for the price before tax and is shown just while there
        // is a rate. With hours its width was set by ClientTypeChanged and is left alone.
        StringGrid1->SetCells(col(kRetail), 0, rate > 0 ? QStringLiteral("工时费(税前)") : QStringLiteral("工时费(优惠前)"));
        if (rate > 0) StringGrid1->SetColWidths(col(kRetail), 90);
        else hideRole(kRetail);
    }
    eSumFee->setText(FormatAmtSep(feeSum));
    eSumWorkTime->setText(FormatQty(hourSum));
    eSumRetail_Price->setText(FormatAmtSep(beforeSum));

    double qtySum = 0, amtSum = 0;
    // The parts grid follows the same pattern: a column for the price before tax appears with a
    // rate and is hidden without one.
    StringGrid2->SetColWidths(pRetail, rate > 0 ? 70 : -1);
    for (int r = 1; r < StringGrid2->RowCount(); ++r) {
        if (StringGrid2->Cells(pName, r).trimmed().isEmpty()) continue;
        try {
            CheckNumLimit(num(StringGrid2->Cells(pPrice, r)));
        } catch (const InputError&) {
            return ShowWarning(QStringLiteral("单价录入错误！"));
        }
        double price = cellNumber(pPrice, r, true);
        if (rate > 0) {
            // Keeps the untaxed price before the unit price is overwritten. A part of 50 at 17%
            // has 58.5 as its unit price, and two of them come to 117.
            if (StringGrid2->Cells(pRetail, r).trimmed().isEmpty()) StringGrid2->SetCells(pRetail, r, StringGrid2->Cells(pPrice, r));
            price = cellNumber(pRetail, r, true) * (1 + rate * 0.01);
            StringGrid2->SetCells(pPrice, r, FormatAmt(price));
        }
        const double qty = cellNumber(pNum, r, true);
        StringGrid2->SetCells(pAmt, r, FormatAmtSep(qty * price));
        qtySum += qty;
        // The amount is rounded before it is added, so the sum matches the amounts shown in the
        // rows.
        amtSum += StrToFloatSafe(FormatAmt(qty * price));
    }
    eNumSum->setText(FormatQty(qtySum));
    eAmt->setText(FormatAmtSep(amtSum));
    // The rebate is already inside the fee sum as a negative row, so it is added back for the
    // amount before rebate. Fees of 300, a rebate of 50 and parts of 200 give 450 due and 500
    // before the rebate.
    const double due = StrToFloatSafe(FormatAmt(feeSum)) + amtSum;
    eOShould_Amt->setText(FormatAmt(due));
    const double rebate = StrToFloatSafe(num(eClient_Prize->text()));
    eOPreShould_Amt->setText(FormatAmt(due + rebate));
    showRebateLabels();
    // In a new settlement the received amount follows the due one, on the assumption of full
    // payment. Not while saving, or the recalculation in Validate would overwrite what the user
    // typed; not when modifying, where the stored amount stands; and not when the accounts keep
    // it.
    if (!Saving && !SysPara.AccDefAmt.on() && ActionCode != 'E') eOReal_Amt->setText(eOShould_Amt->text());
}

void TCarSettle_F::showRebateLabels() {
    // The amount before rebate is shown only when there is a rebate, and the caption of the due
    // amount then says that it is the one after it.
    const bool rebate = StrToFloatSafe(num(eClient_Prize->text())) != 0;
    lPreShould->setVisible(rebate);
    eOPreShould_Amt->setVisible(rebate);
    lShould->setText(rebate ? QStringLiteral("返利后应收") : QStringLiteral("应收合计"));
}

// Turns the rebate field into a service row with a negative fee. It runs when the field is left
// and again in Validate, so it looks for an existing rebate row first and changes that one instead
// of adding another.
void TCarSettle_F::ApplyClientRebate() {
    if (ActionCode != 'A' && ActionCode != 'E') return;
    const double rebate = StrToFloatSafe(num(eClient_Prize->text()));
    QString code;
    // Fetches the code of the rebate item, creating the item if needed; without a code the grid is
    // left untouched.
    if (!FindOrAddServiceItem(kRebateItem, code)) return;
    int r = 0;
    for (int i = 1; i < StringGrid1->RowCount() && !r; ++i)
        if (cell(iName, i).trimmed() == kRebateItem) r = i;
    if (r) {
        // Without a rebate a new settlement blanks the row's name, and nameless rows are passed
        // over in the totals. When modifying, the name stays and the fee alone is emptied, since
        // the row may already be stored.
        if (ActionCode == 'A' && rebate == 0) {
            setCell(iID, r, QString());
            setCell(iName, r, QString());
        }
        setCell(kFee, r, rebate == 0 ? QString() : FormatAmt(-rebate));
    } else if (rebate != 0) {
        // The rebate goes below the last filled row, and the grid grows by a row if that place
        // does not exist yet.
        r = LastDataRow() + 1;
        if (r >= StringGrid1->RowCount()) StringGrid1->SetRowCount(r + 1);
        setCell(iID, r, code);
        setCell(iName, r, kRebateItem);
        setCell(kFee, r, FormatAmt(-rebate));
        NumberRows(StringGrid1);
    }
    CalcTotals(true);
}

// ---------------------------------------------------------------- the grids

bool TCarSettle_F::CanSelectCell(int c, int r) const {
    // Says which service cells can be edited. Row 0, the number column, the order number and the
    // item code are out of bounds, and so is the whole grid while browsing.
    if (Browsing || r < 1 || c < 1 || c == col(kOrder) || c == col(iID)) return false;
    // The rebate row is written by ApplyClientRebate from its own field; an edit here would be
    // overwritten.
    if (cell(iName, r).trimmed() == kRebateItem) return false;
    // Of the price before tax and the fee one is typed and the other computed: with a rate the fee
    // is the result and is locked, without one the price before tax is.
    if (c == col(kRetail) && Tax() == 0) return false;
    if (c == col(kFee) && Tax() > 0) return false;
    // In a stored settlement the item of a row with an order number cannot be exchanged, and
    // without Settle_Vis no item can.
    if (ActionCode == 'E' && c == col(iName) && (!cell(kOrder, r).trimmed().isEmpty() || !SysPara.Settle_Vis.on())) return false;
    return true;
}

bool TCarSettle_F::CanSelectPart(int c, int r) const {
    // The parts grid's counterpart of CanSelectCell. Numbers and codes up to pID and the computed
    // amount are not edited.
    if (Browsing || r < 1 || c <= pID || c == pAmt) return false;
    // The goods of a drawn row are fixed by the requisition; its price, repairman and remark can
    // still be changed.
    if (c == pName && !StringGrid2->Cells(pOrder, r).trimmed().isEmpty()) return false;
    if (c == pPrice && Tax() > 0) return false;
    if ((c == pName || c == pNum) && !SysPara.Settle_Vis.on()) return false;
    return true;
}

QString TCarSettle_F::SavedRowRefusal(int r) const {
    // The base window's question whether a row may be deleted: an empty string allows it, another
    // text refuses it and is the reason.
    return cell(kOrder, r).trimmed().isEmpty() ? QString() : QStringLiteral("当前行已结算过，不能删除！");
}

void TCarSettle_F::serviceDefaults(int r) {
    // Fills blank cells alone, so it can be called repeatedly as the user moves through a row. The
    // discount comes from SettleAgio; a value that is missing or as good as zero gives 0.85. The
    // percentage starts at 2.
    if (Visible(kAgio) && cell(kAgio, r).trimmed().isEmpty())
        setCell(kAgio, r, SysPara.SettleAgio.toDouble(0) <= 0.0000001 ? QStringLiteral("0.85") : FormatFraction(SysPara.SettleAgio.toDouble(0)));
    if (Visible(kFixPer) && cell(kFixPer, r).trimmed().isEmpty()) setCell(kFixPer, r, QStringLiteral("2"));
}

// Completes a typed name with the first service item that contains it, taking over code, name and
// percentage. If nothing is found the typed name stays, and Validate makes an item of it when the
// bill is saved.
void TCarSettle_F::lookUpService(int r) {
    const QString typed = cell(iName, r).trimmed();
    const QList<QVariantList> found = SqlRows(MainDatabase(),
                                              QStringLiteral("select Material_ID,Material_Name,mFix_Per from aMaterial where Material_Name like ? "
                                                             "and Material_ID like 'FW%'"),
                                              {QLatin1Char('%') + typed + QLatin1Char('%')}, 1);
    if (!found.isEmpty()) {
        setCell(iID, r, found[0].value(0).toString().trimmed());
        setCell(iName, r, found[0].value(1).toString().trimmed());
        // A NULL percentage is not written, so the default of serviceDefaults can take its place.
        if (!found[0].value(2).isNull()) setCell(kFixPer, r, FormatFraction(found[0].value(2)));
    }
    serviceDefaults(r);
    focusCell(col(WorkHourMode() ? kWorkTime : kFee), r);
}

void TCarSettle_F::nextServiceRow(int r) {
    serviceDefaults(r);
    if (ActionCode == 'A' || SysPara.Settle_Vis.on()) {
        // On the last filled row the grid is extended to r + 2 rows, the titles and rows 1 to r
        // plus an empty one. From row 4 of a 5-row grid that makes 6 rows with the focus on row 5.
        // qMax keeps a longer grid as it is.
        if (r >= LastDataRow()) StringGrid1->SetRowCount(qMax(StringGrid1->RowCount(), r + 2));
        NumberRows(StringGrid1);
        return focusCell(col(iName), r + 1);
    }
    // Rows cannot be added here, so Enter goes down the same column and stops at the last row.
    if (r + 1 < StringGrid1->RowCount()) focusCell(StringGrid1->Col(), r + 1);
}

void TCarSettle_F::ChooseMaterial() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (ActionCode != 'A' && ActionCode != 'E') return;
    if (c == col(iName) || c == col(iID)) {
        // Asked about the name column even when the cursor is on the code, since picking an item
        // changes both and a locked row must keep them.
        if (!CanSelectCell(col(iName), r)) return;
        QString id, name;
        if (!PickServiceItem(cell(iName, r), id, name)) return;
        setCell(iID, r, id);
        setCell(iName, r, name);
        // The chosen item's own percentage replaces the one in the row; if it has none,
        // serviceDefaults fills a blank cell.
        if (const QString per = CodeResult.Field(QStringLiteral("mFix_Per")); !per.isEmpty()) setCell(kFixPer, r, per);
        serviceDefaults(r);
        focusCell(col(WorkHourMode() ? kWorkTime : kFee), r);
        btnOK->setEnabled(true);
    } else if (c == col(kFixMan)) {
        // Picks the repairman and moves on to the percentage; leaving the picker without a choice
        // changes nothing.
        PickFixMan(cell(kFixMan, r));
        const QString man = CodeResult.Field(QStringLiteral("Fix_Man"));
        if (man.isEmpty()) return;
        setCell(kFixMan, r, man);
        focusCell(col(kFixPer), r);
    }
}

// Decides where Enter leads from each column. An empty name or repairman opens the picker, a
// filled name is looked up, and the hours lead to the discount. Fee, percentage and remark end the
// row.
void TCarSettle_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c == col(iName)) {
        if (cell(iName, r).trimmed().isEmpty()) return ChooseMaterial();
        return lookUpService(r);
    }
    if (c == col(kFee) || c == col(kFixPer) || c == col(kRemark)) {
        // The totals are brought up to date before the focus leaves the row.
        CalcTotals(true);
        return nextServiceRow(r);
    }
    if (c == col(kWorkTime)) {
        serviceDefaults(r);
        CalcTotals(true);
        return focusCell(col(kAgio), r);
    }
    if (c == col(kFixMan)) {
        if (cell(kFixMan, r).trimmed().isEmpty()) return ChooseMaterial();
        return focusCell(col(kFixPer), r);
    }
    serviceDefaults(r);
    CalcTotals(true);
    stepRight();
}

void TCarSettle_F::ChoosePart() {
    const int c = StringGrid2->Col(), r = StringGrid2->Row();
    if (Browsing || (ActionCode != 'A' && ActionCode != 'E')) return;
    if (c == pName && CanSelectPart(pName, r)) {
        // Service items are kept out of the parts grid by the FW condition, since loading
        // separates the two grids by the same prefix.
        PickMaterial(StringGrid2->Cells(pName, r), QStringLiteral(" and Material_ID not like 'FW%' "), 'M');
        const QString id = CodeResult.Field(QStringLiteral("Material_ID"));
        if (id.isEmpty()) return;
        StringGrid2->SetCells(pID, r, id);
        StringGrid2->SetCells(pName, r, CodeResult.Field(QStringLiteral("Material_Name")));
        if (const QString per = CodeResult.Field(QStringLiteral("mFix_Per")); !per.isEmpty()) StringGrid2->SetCells(pFixPer, r, per);
        // A part without a quantity starts with 1. The price is left for the user to enter.
        if (StringGrid2->Cells(pNum, r).trimmed().isEmpty()) StringGrid2->SetCells(pNum, r, QStringLiteral("1"));
        PartEntry->focusCell(pNum, r);
        btnOK->setEnabled(true);
    } else if (c == pFixMan) {
        PickFixMan(StringGrid2->Cells(pFixMan, r));
        const QString man = CodeResult.Field(QStringLiteral("Fix_Man"));
        if (man.isEmpty()) return;
        StringGrid2->SetCells(pFixMan, r, man);
        // A repairman's share on parts starts at 0.5 percent, against 2 for service items; a value
        // already there is kept.
        if (StringGrid2->Cells(pFixPer, r).trimmed().isEmpty()) StringGrid2->SetCells(pFixPer, r, QStringLiteral("0.5"));
        nextPartRow();
    }
}

// Works like nextServiceRow for the parts: with Settle_Vis a new row is opened below the last one,
// without it Enter moves within the rows there are.
void TCarSettle_F::nextPartRow() {
    const int r = StringGrid2->Row();
    if (SysPara.Settle_Vis.on()) {
        if (r >= PartEntry->LastDataRow()) StringGrid2->SetRowCount(qMax(StringGrid2->RowCount(), r + 2));
        NumberRows(StringGrid2);
        return PartEntry->focusCell(pName, r + 1);
    }
    if (r + 1 < StringGrid2->RowCount()) PartEntry->focusCell(StringGrid2->Col(), r + 1);
}

void TCarSettle_F::partEnter() {
    const int c = StringGrid2->Col(), r = StringGrid2->Row();
    // Done first, so the value just typed counts before the focus moves on.
    CalcTotals(true);
    if (c == pName) {
        if (StringGrid2->Cells(pName, r).trimmed().isEmpty()) return ChoosePart();
        if (StringGrid2->Cells(pNum, r).trimmed().isEmpty()) StringGrid2->SetCells(pNum, r, QStringLiteral("1"));
        return PartEntry->focusCell(pNum, r);
    }
    // With a rate the unit price is computed and locked, so Enter goes to the price before tax
    // instead.
    if (c == pNum) return PartEntry->focusCell(Tax() > 0 ? int(pRetail) : int(pPrice), r);
    if (c == pFixMan) {
        if (StringGrid2->Cells(pFixMan, r).trimmed().isEmpty()) return ChoosePart();
        return nextPartRow();
    }
    if (c == pPrice || c == pFixPer || c == pRemark) return nextPartRow();
    if (!PartEntry->stepRight()) nextPartRow();
}

// Handles the keys of the parts grid; true means the key is used up, false passes it on. The order
// matters: the special keys and Enter are tried before the rest goes to typeKey as input.
bool TCarSettle_F::partKey(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        eWork_Man->setFocus();
        return true;
    }
    if (e->key() == Qt::Key_F5) return false;
    if (e->key() == Qt::Key_F2) {
        ChoosePart();
        return true;
    }
    if (PartEntry->rowKey(e, SysPara.Settle_Vis.on(), [this] {
            if (!SysPara.Settle_Vis.on()) return;
            // The same refusal as in the menu, because the delete key comes this way without
            // passing the menu entry.
            if (!StringGrid2->Cells(pOrder, StringGrid2->Row()).trimmed().isEmpty())
                return ShowWarning(QStringLiteral("当前行已出过库，不能删除！"));
            PartEntry->askDeleteRow();
            CalcTotals(true);
        }))
        return true;
    if (isEnter(e)) {
        TEntryGrid::runEnter([this] { partEnter(); }, [this] { nextPartRow(); });
        return true;
    }
    const int c = StringGrid2->Col();
    const bool number = c == pNum || c == pPrice || c == pFixPer || c == pRetail;
    return PartEntry->typeKey(e, false, [&](const QString& typed) {
        if (!number || typed.isEmpty()) return false;
        // True refuses the character. Number columns take digits and one decimal point: in a cell
        // reading 1.5 a second point is refused, and so is a minus sign.
        return !(typed.at(0).isDigit() || (typed == QLatin1String(".") && !StringGrid2->Cells(c, StringGrid2->Row()).contains('.')));
    });
}

bool TCarSettle_F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid2 && event->type() == QEvent::KeyPress) return partKey(static_cast<QKeyEvent*>(event));
    if (watched == StringGrid2 && event->type() == QEvent::KeyRelease) {
        // By the release the typed character is in the cell, which it is not yet at the press, so
        // the totals follow the typing. The event is passed on.
        CalcTotals(true);
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Enter loads an order typed by hand, when a new settlement is under way and the field
        // holds more than the placeholder.
        if (isEnter(k) && watched == eFix_No && !eFix_No->text().trimmed().isEmpty() && eFix_No->text() != kChoose && ActionCode == 'A') {
            LoadFixOrder('A');
            return true;
        }
        // The plate field cannot be typed into, so Enter opens the picker as its button does.
        if (isEnter(k) && watched == eCar_No && ActionCode == 'A') {
            PickFixOrder(true);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched == eFix_No && eFix_No->text() == kChoose) eFix_No->clear();
    return TGridDocWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- 操作...

void TCarSettle_F::FixActionChosen(int index) {
    const QString fixNo = eFix_No->text().trimmed();
    const QString item = cbFix->itemText(index);
    // The box returns to its heading at once, since it is used as a menu and not as a setting. The
    // entry's text has been read by index already.
    cbFix->setCurrentIndex(0);
    if (index == 0 || index == 3 || fixNo.isEmpty() || fixNo == kChoose) return;
    const bool modify = item.startsWith(QStringLiteral("修改"));
    bool changed = false;
    if (index <= 2) {
        changed = ReopenDocument(QStringLiteral("ReopenCarFix"), modify ? 'E' : '0', fixNo, QStringLiteral("报修单"));
    } else {
        const QString outNo = RequisitionOfOrder(fixNo);
        // Without goods drawn there is no requisition to open, and the user is told so.
        if (outNo.isEmpty()) return ShowInfo(QStringLiteral("该报修单尚未领料！"));
        changed = ReopenDocument(QStringLiteral("ReopenOutMemo"), modify ? 'E' : '0', outNo, QStringLiteral("出库单"));
    }
    UserPrompts().SetFunctionCaption(windowTitle());
    // After a modification the order is read again, because its items, the drawn parts or the
    // state that decides DirectSettle may have changed. The grids are rebuilt by this.
    if (changed && modify && ActionCode == 'A') LoadFixOrder('A');
}

// ---------------------------------------------------------------- check and save

bool TCarSettle_F::Validate() {
    // Stays set when the check passes, until SaveNewDocument or SaveModifiedDocument has finished;
    // `stop` clears it on a refusal. While it is set CalcTotals leaves the received amount alone.
    // Mind the result: true means refused, false means the document can be saved.
    Saving = true;
    ApplyClientRebate();
    const auto stop = [this](QWidget* focus) {
        if (focus) focus->setFocus();
        Saving = false;
        return true;
    };
    // The placeholder must not be taken for a number in the checks that follow.
    if (eFix_No->text() == kChoose) eFix_No->clear();
    if (eCar_No->text() == kChoose) eCar_No->clear();
    const QString fixNo = eFix_No->text().trimmed();
    if (eSettle_Date->date() > businessDate() &&
        AskWarning(QStringLiteral("结算日期 大于 系统日期") + MVars->LogDateText + QStringLiteral("，保存吗？")) != IDYES)
        return stop(eSettle_Date);
    // Order numbers are longer than 8 characters, so an empty or cut-off entry is refused before
    // the database is asked.
    if (fixNo.size() <= 8) {
        ShowWarning(QStringLiteral("请选择要结算的报修单！"));
        return stop(eFix_No);
    }
    if (SqlValue(QStringLiteral("select count(*) from bCarFix where ComUnit_ID=? and Fix_No=?"), {unit(), fixNo}) == QLatin1String("0")) {
        ShowWarning(QStringLiteral("报修单号输入错误！"));
        return stop(eFix_No);
    }
    // The order may have been settled elsewhere since it was loaded, so its state is read again. A
    // modification skips this, as its order is normally settled already.
    if (ActionCode == 'A' &&
        SqlValue(QStringLiteral("select count(*) from bCarFix where ComUnit_ID=? and Fix_No=? and CurState='S'"), {unit(), fixNo}) !=
            QLatin1String("0")) {
        ShowWarning(QStringLiteral("报修单") + fixNo + QStringLiteral("已被结算，不能重复结算！"));
        return stop(eFix_No);
    }
    if (pWorkHours->isVisible() && eWork_Price->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("工时定额") + QStringLiteral("不能为空！"));
        return stop(eWork_Price);
    }
    // Counts line breaks, not wrapped lines: text with three breaks makes 4 lines and passes, a
    // fourth break is refused.
    if (eRemark->toPlainText().split('\n').size() > 4) {
        ShowWarning(QStringLiteral("说明最多只能输入4行！"));
        return stop(eRemark);
    }
    // Payment: something owed is on credit; nothing received is 未付款.
    if (StrToFloatSafe(num(eOwe_Amt->text())) != 0) eAmtMode_ID->setText(QStringLiteral("0"));
    // Comes second on purpose: with 500 due and 200 received the code becomes 0, but with nothing
    // received the code for 未付款 replaces it. That code is 5 if the table names it so, otherwise
    // the one found under this name, and 1 if there is none.
    if (StrToFloatSafe(num(eOReal_Amt->text())) == 0) {
        QString unpaid = QStringLiteral("5");
        if (SqlValue(QStringLiteral("select AmtMode_Name from cAmtMode where AmtMode_ID=5")).trimmed() != QStringLiteral("未付款")) {
            unpaid = SqlValue(QStringLiteral("select first 1 AmtMode_ID from cAmtMode where AmtMode_Name=?"), {QStringLiteral("未付款")}).trimmed();
            if (unpaid.isEmpty()) unpaid = QStringLiteral("1");
        }
        eAmtMode_ID->setText(unpaid);
    }
    // The hour price has no meaning without hours and is not saved with such a bill.
    if (!pWorkHours->isVisible()) eWork_Price->clear();
    if (!EnsureServiceClass()) return stop(nullptr);
    // Gives each named row the code that belongs to its name, also where the name was typed over
    // after an item was picked. A name not yet known is added as an item, so the lines can be
    // saved with a code.
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        QString code;
        if (!FindOrAddServiceItem(cell(iName, r), code)) return stop(nullptr);
        setCell(iID, r, code);
    }
    // Comes after the loop above, which fills in the codes this test asks for. A bill for drawn
    // goods may do without a first service item, a direct one may not.
    if (DirectSettle && ActionCode == 'A' && (cell(iID, 1).trimmed().isEmpty() || cell(iName, 1).trimmed().isEmpty())) {
        ShowWarning(QStringLiteral("维修项目第一行必须录入！"));
        focusCell(col(iName), 1);
        return stop(nullptr);
    }
    // Brings the amounts into plain number form. The comparison of received and due further down
    // relies on it and reads the fields without removing separators.
    for (QLineEdit* e : {eWork_Price, eClient_Prize, eOShould_Amt, eOReal_Amt}) e->setText(CheckNumText(num(e->text())));
    if (StrToFloatSafe(num(eSumFee->text())) == 0 &&
        AskYesNo(QStringLiteral("工时费为零，确实要保存吗？")) != IDYES) {
        focusCell(col(kFee), 1);
        return stop(nullptr);
    }
    // A difference between due and received is allowed but has to be confirmed. With AccDefAmt on
    // the received amount is not entered here, so nothing is asked.
    if (!SysPara.AccDefAmt.on() && StrToFloatSafe(eOReal_Amt->text()) != StrToFloatSafe(eOShould_Amt->text()) &&
        AskYesNo(lShould->text() + QStringLiteral("与实收合计不相等，确实要保存吗？")) != IDYES)
        return stop(eOReal_Amt);
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        const QString name = cell(iName, r).trimmed();
        if (name.isEmpty()) continue;
        // Without tax and hours the price before tax equals the fee and is filled in for saving,
        // though its column is hidden.
        if (Tax() == 0 && !WorkHourMode()) setCell(kRetail, r, cell(kFee, r));
        const struct {
            GridRole role;
            const char* message;
        } numbers[] = {{kFee, "工时费录入错误！"}, {kWorkTime, "工时录入错误！"}, {kRetail, "工时费录入错误！"}};
        for (const auto& n : numbers) {
            // Hidden columns are not checked, since the user could not find the cell; the fee is
            // checked in either case.
            if (!Visible(n.role) && n.role != kFee) continue;
            try {
                CheckNumLimit(num(cell(n.role, r)));
            } catch (const InputError&) {
                ShowWarning(QString::fromUtf8(n.message));
                focusCell(col(n.role), r);
                return stop(nullptr);
            }
        }
        // A blank discount passes and counts as 1, but 0 would make the fee nothing and is
        // refused.
        if (Visible(kAgio) && !cell(kAgio, r).trimmed().isEmpty() && cellNumber(col(kAgio), r, false) <= 0) {
            ShowWarning((SysPara.AgioTitle.isEmpty() ? QStringLiteral("折扣") : SysPara.AgioTitle) +
                        QStringLiteral("值必须>0！示例：0.88表示打八八折。"));
            focusCell(col(kAgio), r);
            return stop(nullptr);
        }
        // 100 percent is still accepted; anything above is not.
        if (!cell(kFixPer, r).trimmed().isEmpty() && cellNumber(col(kFixPer), r, false) > 100) {
            ShowWarning(QStringLiteral("提成比例不能大于100％！"));
            focusCell(col(kFixPer), r);
            return stop(nullptr);
        }
        // An item may stand in a bill once. LoadFixOrder finds a stored line's order number by its
        // item code, and two lines with the same item would get the same number. The focus goes to
        // the later row in a new bill and to the earlier one when modifying.
        for (int j = r + 1; j < StringGrid1->RowCount(); ++j)
            if (cell(iName, j).trimmed() == name) {
                ShowInfo(QStringLiteral("第") + QString::number(r) + QStringLiteral("行和") + QString::number(j) + QStringLiteral("行的") +
                         StringGrid1->Cells(col(iName), 0).trimmed() + QStringLiteral("重复，\n均为") + name);
                focusCell(col(iName), ActionCode == 'A' ? j : r);
                return stop(nullptr);
            }
    }
    for (int r = 1; r < StringGrid2->RowCount(); ++r) {
        if (StringGrid2->Cells(pName, r).trimmed().isEmpty()) continue;
        // Parts are checked for quantity and unit price; the same part may stand in several rows.
        for (const auto& [c, message] : {std::pair{int(pNum), "数量录入错误！"}, {int(pPrice), "单价录入错误！"}}) {
            try {
                CheckNumLimit(num(StringGrid2->Cells(c, r)));
            } catch (const InputError&) {
                ShowWarning(QString::fromUtf8(message));
                PartEntry->focusCell(c, r);
                return stop(nullptr);
            }
        }
    }
    return false;
}

// Collects the window's content for SaveSettlement. It may put a question to the user at its end,
// so it should be called once for each save and not for a mere look at the data.
TSettlement TCarSettle_F::settlement() const {
    TSettlement s;
    // A direct settlement has no document yet and is passed without a number; the one in the field
    // is a preview. With goods drawn the settlement joins the requisition's document under its
    // number.
    s.no = DirectSettle && ActionCode == 'A' ? QString() : eOutBase_No->text().trimmed();
    s.modify = ActionCode != 'A';
    s.fixNo = eFix_No->text().trimmed();
    s.clientID = eClient_ID->text().trimmed();
    s.clientName = eSendCar_Man->text().trimmed();
    s.clientTypeID = eClientType_ID->text().trimmed();
    s.clientTypeName = eClientType_Name->text().trimmed();
    s.carType = eCar_Type->text().trimmed();
    s.carNo = eCar_No->text().trimmed();
    s.carKM = StrToFloatSafe(CarKM);
    s.workMan = eWork_Man->text().trimmed();
    s.signMan = eSettle_SignMan->text().trimmed();
    s.remark = eRemark->toPlainText();
    s.chkMan = eOutFac_ChkMan->text().trimmed();
    s.cashMan = eSettle_CashMan->text().trimmed();
    s.settleDate = eSettle_Date->date();
    s.amtMode = StrToIntSafe(eAmtMode_ID->text());
    s.storePosID = StorePosID;
    // StorePosID is set when a new settlement loads its order, so a stored bill reads the store
    // from its own document.
    if (ActionCode != 'A') {
        const QString store = SqlValue(QStringLiteral("select first 1 OStorePos_ID from aOutMemo where ComUnit_ID=? and OutBase_No=?"),
                                              {unit(), s.no});
        s.storePosID = store.trimmed().isEmpty() ? 1 : StrToIntSafe(store);
    }
    s.tax = Tax();
    s.workPrice = StrToFloatSafe(num(eWork_Price->text()));
    s.rebate = StrToFloatSafe(num(eClient_Prize->text()));
    s.due = StrToFloatSafe(num(eOShould_Amt->text()));
    s.received = StrToFloatSafe(num(eOReal_Amt->text()));
    // Every row of the grid is passed on, including empty ones with a blank name.
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        TSettleLine l;
        l.orderID = StrToIntSafe(cell(kOrder, r));
        l.materialID = cell(iID, r).trimmed();
        l.name = cell(iName, r).trimmed();
        l.remark = cell(kRemark, r);
        l.fixMan = cell(kFixMan, r).trimmed();
        l.unitPrice = cellNumber(col(kFee), r, false);
        // With tax but no column for the price before tax the fee itself is used, so a price is
        // recorded in either case.
        l.retailPrice = Visible(kRetail) || Tax() == 0 ? cellNumber(col(kRetail), r, false) : l.unitPrice;
        // A hidden or blank discount is saved as 1, the same reading CalcTotals uses.
        l.agio = Visible(kAgio) && !cell(kAgio, r).trimmed().isEmpty() ? cellNumber(col(kAgio), r, false) : 1;
        l.workTime = Visible(kWorkTime) ? cellNumber(col(kWorkTime), r, false) : 0;
        l.fixPer = cellNumber(col(kFixPer), r, false);
        s.services << l;
    }
    for (int r = 1; r < StringGrid2->RowCount(); ++r) {
        TSettleLine l;
        l.orderID = StrToIntSafe(StringGrid2->Cells(pOrder, r));
        l.materialID = StringGrid2->Cells(pID, r).trimmed();
        l.name = StringGrid2->Cells(pName, r).trimmed();
        l.qty = cellNumber(pNum, r, true);
        l.unitPrice = cellNumber(pPrice, r, true);
        l.retailPrice = cellNumber(pRetail, r, true);
        // A part without a price before tax gets its unit price there, as the two are equal
        // without tax.
        if (l.retailPrice == 0) l.retailPrice = l.unitPrice;
        l.fixMan = StringGrid2->Cells(pFixMan, r).trimmed();
        l.fixPer = cellNumber(pFixPer, r, true);
        l.remark = StringGrid2->Cells(pRemark, r);
        s.parts << l;
    }
    const QString state =
        SqlValue(QStringLiteral("select CurState from bCarFix where ComUnit_ID=? and Fix_No=?"), {unit(), s.fixNo}).trimmed();
    // The question is asked when the order is not yet settled and RealSettle is on. With
    // RealSettle off the order is marked at once; with a no the bill is saved and the order stays
    // open.
    s.markSettled = state != QLatin1String("S") &&
                    (!SysPara.RealSettle.on() ||
                     AskYesNo(QStringLiteral("是否真的结算？\r\n注：选择否时，还可通过相关的报修单号来修改该结算单")) == IDYES);
    return s;
}

// Saves a new settlement and hands its number back. On a database error the message is shown and
// the window keeps its content for another try. Saving is cleared on both ways out, or the
// received amount would no longer follow the due one.
bool TCarSettle_F::SaveNewDocument(QString& savedNo) {
    try {
        savedNo = SaveSettlement(settlement());
    } catch (const SqlError& e) {
        Saving = false;
        ShowError(e.message);
        return false;
    }
    Saving = false;
    LastSettleNo = savedNo;
    // The number is stored beside LastSettleNo, so that printing the last bill also works after
    // the program has been restarted.
    DBVarObj->WriteAPara(QStringLiteral("Prn"), QStringLiteral("LastSettle_No"), savedNo);
    btnQuickPrint->setEnabled(true);
    // Locks and empties the order and plate fields until the next new settlement.
    setHeaderEditable(false);
    cbFix->hide();
    lCurState->clear();
    return true;
}

// Stores the changes under the bill's own number. The parts grid is cleared after success only, so
// a failed save loses nothing that was entered.
bool TCarSettle_F::SaveModifiedDocument() {
    try {
        SaveSettlement(settlement());
    } catch (const SqlError& e) {
        Saving = false;
        ShowError(e.message);
        return false;
    }
    Saving = false;
    ClearGrid(StringGrid2);
    return true;
}

void TCarSettle_F::PrintDocument(char mode) {
    QString no = eOutBase_No->text().trimmed();
    // In these two states the number field may be blank or hold a preview, so the last saved bill
    // is printed: the one from this window or, before a first save, the one remembered in the
    // parameters.
    if (ActionCode == 'A' || ActionCode == '0') {
        no = LastSettleNo.isEmpty() ? DBVarObj->ReadAPara(QStringLiteral("Prn"), QStringLiteral("LastSettle_No"), QString()) : LastSettleNo;
        // A reopened window stays with its bill, and the number in the field is the right one.
        if (Reopened) no = eOutBase_No->text().trimmed();
    }
    if (no.isEmpty()) return;
    PrintBill(QStringLiteral("结算单"), QStringLiteral(" select * from V_aOutMemo where 1=1 "), no, eClientType_Name->text(), mode);
}

namespace {
// Runs while the program loads and enters the window under its name, together with the reopener
// that the query windows and the debts panel call.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TCarSettle_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TCarSettle_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    RegisterReopener(QStringLiteral("ReopenCarSettle"), [](const ReopenRequest& r) {
        // A settlement with receipts booked against it belongs to the accounts now.
        if (r.mode == 'E' && SysPara.AccDefAmt.on() && SettlementReceipts(r.documentNo) != 0) {
            ShowWarning(QStringLiteral("此单据已被财务结算，不能修改！"));
            return false;
        }
        auto* w = new TCarSettle_F;
        // The bill is loaded before the window is fitted and shown, so the user does not see it
        // empty.
        w->Reopen(r.documentNo, r.mode);
        FitReopenedWindow(w, ReopenedFit::WidthLessOne);
        // Cleared after loading and just before the window runs, so that the value returned speaks
        // of changes made in this window. Callers refresh their lists by it.
        DBVarObj->DataChanged = false;
        ShowModalWindow(w);
        return DBVarObj->DataChanged;
    });
    return true;
}();
}  // namespace
