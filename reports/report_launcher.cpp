// The statistics launcher: the report tree, the option panel the rule table shapes, the
// pickers and name lookups, the remembered inputs and the run.
#include "reports/report_launcher.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "reports/report_dispatch.h"
#include "shell/shell_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
using O = TReportOption;

// Hands back the same pointer with its own type, so a widget can be made, named and stored in one
// expression. The names matter at run time: focusControl finds a control by its object name.
template <class T>
T* named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// The logged business date wins over the computer's clock, which serves only when no valid date is
// set. The report date, the end date, the year and the validity limit start from it.
QDate businessDate() { return MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate(); }

QDateEdit* dateEdit(QWidget* parent, const char* name, const QDate& date) {
    auto* e = named(new QDateEdit(date, parent), name);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    return e;
}

// The range has to be set before the value: a new spin box runs from 0 to 99 and clamps, so a year
// such as 2024 set first would end up as 99.
QSpinBox* spin(QWidget* parent, const char* name, int low, int high, int value) {
    auto* s = named(new QSpinBox(parent), name);
    s->setRange(low, high);
    s->setValue(value);
    return s;
}

QCheckBox* check(QWidget* parent, const char* name, const char* text, bool on) {
    auto* c = named(new QCheckBox(QString::fromUtf8(text), parent), name);
    c->setChecked(on);
    return c;
}

// A maxLength of 0 keeps the edit's own limit.
TComboSMEdit* codeEdit(QWidget* parent, const char* name, int maxLength = 0) {
    auto* e = named(new TComboSMEdit(parent), name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

// A "排序" group of radio buttons side by side, the first checked.
struct SortChoice {
    // The address of the window's member pointer. sortGroup makes the button and stores it there,
    // so the member is ready once the group is built.
    QRadioButton** button;
    const char* name;
    const char* text;
};
// The buttons share the box as their parent, which makes them exclude one another but not those of
// a second group. The list must hold at least one choice, since the first is checked without a
// test.
QGroupBox* sortGroup(QWidget* parent, const char* name, std::initializer_list<SortChoice> choices) {
    auto* box = named(new QGroupBox(QStringLiteral("排序"), parent), name);
    auto* row = new QHBoxLayout(box);
    for (const SortChoice& c : choices) {
        *c.button = named(new QRadioButton(QString::fromUtf8(c.text), box), c.name);
        row->addWidget(*c.button);
    }
    (*choices.begin()->button)->setChecked(true);
    return box;
}

QLabel* namePanel(QWidget* parent, const char* name) {
    auto* l = named(new QLabel(parent), name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(160);
    return l;
}

// Text that isn't a whole number, an empty line included, gives `empty`. A stored 0 counts as a
// number and is returned; a spin box that starts at 1 then raises it to 1.
int rememberedNumber(const QString& file, int empty) {
    bool ok = false;
    const int v = ReadLineFile(file).trimmed().toInt(&ok);
    return ok ? v : empty;
}

// The tree of mode A: groups in order, each report with the parameter that offers it.
struct TreeReport {
    const char* text;   // "{g}" the goods word, "{s}" the salesperson word
    // A function and not a bool, because the table is built once while the settings are read each
    // time the tree is filled.
    bool (*offered)();
};
struct TreeGroup {
    const char* caption;   // "{n}" the group's number
    std::vector<TreeReport> reports;
    bool (*offered)();
};

// Stands in for "no condition". The tree calls `offered` without a null test, so an entry has to
// name some function.
bool always() { return true; }
bool receipts() { return SysPara.ViewReceipt.on(); }
bool validDates() { return SysPara.ViewValid_Date.on(); }
bool agentSales() { return SysPara.AgentSale.on(); }
// The one inverted test: this setting hides the group when it is on.
bool clients() { return !SysPara.HideClient.on(); }
bool sellers() { return SysPara.ViewSeller.on(); }
bool holds() { return SysPara.ViewHold.on(); }

// Built on the first call and kept. The texts are keys as well as labels: a click compares them
// with kTreeWindows and kDayReport, and otherwise uses them as the report name that picks options
// and entry. A text changed here alone would lose its route.
const std::vector<TreeGroup>& treeGroups() {
    static const std::vector<TreeGroup> groups{
        {"{n}.采购报表", {{"入库明细表", always}, {"采购退货清单", always}, {"采购销售一览表", receipts}}, always},
        {"{n}.库存报表",
         {{"库存预警", always}, {"有效期预警", validDates}, {"入库日期预警", always}, {"库存滞留周期表", always},
          {"滞销{g}预警", always}, {"库存一览表", always}, {"库存数量表", always}, {"库存成本一览表", always},
          {"进销存一览表", always}, {"库存历史表", always}, {"月份库存表", always}, {"库存余额明细表", always},
          {"进销存明细台帐", always}, {"库存预售表", always}},
         always},
        {"{n}.销售报表",
         {{"{g}销售排行榜", always}, {"销售业绩表", always}, {"销售明细表", always}, {"销售情况汇总表", always},
          {"销售情况月份汇总表", always}, {"销售退货清单", always}, {"代销{g}销售汇总表", agentSales},
          {"代销{g}销售明细表", agentSales}, {"销售利润表", always}},
         always},
        {"{n}.财务报表",
         {{"现金收支日报", always}, {"月份收支汇总表", always}, {"客户欠款表", always}, {"客户收款汇总表", always},
          {"收款提示表", always}, {"付款提示表", always}},
         always},
        {"{n}.客户报表",
         {{"客户购物排行榜", always}, {"客户购物汇总表", always}, {"客户购物明细表", always}, {"客户购物数量表", always},
          {"客户销售汇总表", always}, {"客户消费明细表", always}},
         clients},
        {"{n}.人员报表",
         {{"登录人员销售日报", always}, {"登录人员销售统计表", always}, {"{s}销售排行榜", sellers}, {"{s}销售明细表", sellers}},
         always},
        {"{n}.仓库报表",
         {{"仓库采购订单数量表", always}, {"仓库供应商回执数量表", receipts}, {"仓库入库数量表", always},
          {"仓库库存数量表", always}, {"仓库预留数量表", holds}, {"仓库出库数量表", always}},
         always},
    };
    return groups;
}

// The tree items that open a window of another subsystem at once: item, opener, and whether
// the opener takes the item's text as its caption.
struct TreeWindow {
    const char* text;
    const char* opener;
    bool captioned;
};
// Searched before the option page is touched, so a tree item listed here opens its window and
// doesn't become the launcher's chosen report. The texts keep their "{g}" marks and are compared
// after words() has filled them in.
const TreeWindow kTreeWindows[] = {
    {"客户欠款表", "OpenSupplyStat", false},
    {"客户收款汇总表", "OpenQryComeSum", false},
    {"客户销售汇总表", "OpenQryClientSale", false},
    {"客户消费明细表", "OpenQryClientCardMemo", false},
    {"销售利润表", "OpenQryProfit", false},
    {"滞销{g}预警", "OpenQryUnSalable", false},
    {"库存滞留周期表", "OpenQryResortDays", false},
    {"收款提示表", "OpenSupplierGetRpt", true},
    {"付款提示表", "OpenSupplierRpt", true},
};

// Both the tree's labels and the texts they are compared with pass through here, so a shop's own
// word for goods or salesperson gives the same string on both sides.
QString words(const char* text) {
    return QString::fromUtf8(text).replace(QStringLiteral("{g}"), SysPara.GoodsTitle).replace(QStringLiteral("{s}"), SysPara.SellerTitle);
}

// GroupImage alone decides the icon, folder or file. The selected numbers are stored with the item
// as data.
enum Image { GroupImage = 0, GroupSelected = 1, ReportImage = 2, ReportSelected = 3 };

const QString kDayReport = QStringLiteral("登录人员销售日报");
}  // namespace

// Makes the controls first, places them in the grids afterwards, then loads the remembered inputs
// and connects the signals. The tree stays empty and the panel unshaped until FillReportTree and
// ShowReportOptions are called, which the registered factory does.
TBeginRpt_F::TBeginRpt_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BeginRptA_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("统计报表") : MVars->FormCaption);
    auto* splitter = named(new QSplitter(Qt::Horizontal, this), "SplitterVertical");
    TreeView1 = named(new QTreeWidget(splitter), "TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setMouseTracking(true);
    TreeView1->setIndentation(23);
    TreeView1->setStyleSheet(QStringLiteral("QTreeWidget { background: #EDD1FE; }"));
    const QScreen* screen = QApplication::primaryScreen();
    // On a screen narrower than 1024 the minimum here and the maximum below are both 188, which
    // fixes the tree's width. On a wider one, or with no screen known, it starts from 230 and can
    // be dragged wider.
    TreeView1->setMinimumWidth(screen && screen->size().width() < 1024 ? 188 : 230);
    if (screen && screen->size().width() < 1024) TreeView1->setMaximumWidth(188);

    pStat = named(new QWidget(splitter), "pStat");
    // Index 1 is the right pane: it takes the extra width when the window grows, and the tree
    // keeps its own.
    splitter->setStretchFactor(1, 1);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(splitter);

    // The head: the chosen report and the two buttons.
    cbRptName = named(new QComboBox(pStat), "cbRptName");
    // Editable although disabled: setEditText works on an editable box only, and the report's name
    // is put in as text without being an item of the list. The user can't type in it.
    cbRptName->setEditable(true);
    cbRptName->setEnabled(false);
    cbRptName->setEditText(QStringLiteral("入库明细表"));
    cbRptName->setStyleSheet(QStringLiteral("QComboBox { color: navy; font: 16px \"黑体\"; }"));
    cbRptName->setMinimumWidth(260);
    btnOK = named(new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("预览/打印(&P)"), pStat), "btnOK");
    btnExit = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("返回(&X)"), pStat), "btnExit");
    lAmtPower = named(new QLabel(QStringLiteral("注：报表中金额列如显示为*号，则表示当前操作员无权查看金额信息。"), pStat), "lAmtPower");
    lAmtPower->setStyleSheet(QStringLiteral("color: red;"));
    // Everyone but the administrator sees the note that amounts may print as asterisks.
    lAmtPower->setVisible(CurOperator.OperatorID != kAdminID);

    // The report's head: date and maker.
    GroupBox2 = named(new QGroupBox(QStringLiteral("报表信息"), pStat), "GroupBox2");
    eRptDate = dateEdit(GroupBox2, "eRptDate", businessDate());
    eRptMan = codeEdit(GroupBox2, "eRptMan");
    lAcceptMan = named(new QLabel(QStringLiteral("验收员"), GroupBox2), "lAcceptMan");
    eAcceptMan = codeEdit(GroupBox2, "eAcceptMan");
    lAcceptMan->hide();
    eAcceptMan->hide();
    auto* info = new QHBoxLayout(GroupBox2);
    info->addWidget(new QLabel(QStringLiteral("制表日期"), GroupBox2));
    info->addWidget(eRptDate);
    info->addSpacing(20);
    info->addWidget(new QLabel(QStringLiteral("制表人"), GroupBox2));
    info->addWidget(eRptMan);
    info->addWidget(lAcceptMan);
    info->addWidget(eAcceptMan);
    info->addStretch();

    // The filter page.
    PageControl1 = named(new QStackedWidget(pStat), "PageControl1");
    tsStat = named(new QWidget(PageControl1), "tsStat");
    tsArrange = named(new QWidget(PageControl1), "tsArrange");
    // The two pages have no tabs. ShowReportOptions brings up the one the chosen report needs.
    PageControl1->addWidget(tsStat);
    PageControl1->addWidget(tsArrange);
    QWidget* p = tsStat;
    lStatHInt = named(new QLabel(QStringLiteral("注：输入条件为空时表示相应项的统计条件为所有，如：所有大类、所有仓库等"), p), "lStatHInt");
    lStatHInt->setStyleSheet(QStringLiteral("color: red;"));
    lMaterial_BigType = named(new QLabel(QStringLiteral("大类"), p), "lMaterial_BigType");
    eMaterial_BigType = codeEdit(p, "eMaterial_BigType", 3);
    eMaterialBigType_Name = namePanel(p, "eMaterialBigType_Name");
    lMidType_ID = named(new QLabel(QStringLiteral("中类"), p), "lMidType_ID");
    eMidType_ID = codeEdit(p, "eMidType_ID", 2);
    eMidType_Name = namePanel(p, "eMidType_Name");
    lMaterial_TinyType = named(new QLabel(QStringLiteral("小类"), p), "lMaterial_TinyType");
    eMaterial_TinyType = codeEdit(p, "eMaterial_TinyType", 2);
    eMaterialTinyType_Name = namePanel(p, "eMaterialTinyType_Name");
    lMaterial_ID = named(new QLabel(SysPara.GoodsTitle, p), "lMaterial_ID");
    eMaterial_ID = codeEdit(p, "eMaterial_ID");
    eMaterial_Name = namePanel(p, "eMaterial_Name");
    lDate = named(new QLabel(QStringLiteral("统计日期"), p), "lDate");
    eStartDate = dateEdit(p, "eStartDate", QDate(2011, 6, 1));
    Label6 = named(new QLabel(QStringLiteral("至"), p), "Label6");
    eEndDate = dateEdit(p, "eEndDate", businessDate());
    lClient = named(new QLabel(QStringLiteral("客户"), p), "lClient");
    eClient_ID = codeEdit(p, "eClient_ID");
    eClient_Name = namePanel(p, "eClient_Name");
    lStorePos_ID = named(new QLabel(QStringLiteral("仓库"), p), "lStorePos_ID");
    eStorePos_ID = codeEdit(p, "eStorePos_ID", 20);
    eStorePos_Name = namePanel(p, "eStorePos_Name");
    lC_Seller = named(new QLabel(SysPara.SellerTitle, p), "lC_Seller");
    eCo_Seller = codeEdit(p, "eCo_Seller");
    cbWorkTime = check(p, "cbWorkTime", "班次", false);
    eBeginHour = spin(p, "eBeginHour", 1, 24, 1);
    lBeginHour = named(new QLabel(QStringLiteral("时 至"), p), "lBeginHour");
    eEndHour = spin(p, "eEndHour", 1, 24, 24);
    lEndHour = named(new QLabel(QStringLiteral("时"), p), "lEndHour");
    cbAgentSale = check(p, "cbAgentSale", "", false);
    // Set apart from the call above because the caption holds the shop's goods word, known only at
    // run time, while check() takes a fixed text.
    cbAgentSale->setText(QStringLiteral("只统计代销") + SysPara.GoodsTitle);
    cbPrintZero = check(p, "cbPrintZero", "数量=0的不打印", true);
    cbNotPrnLessZero = check(p, "cbNotPrnLessZero", "数量<0的不打印", true);
    cbNotFW = check(p, "cbNotFW", "不包含服务项目", true);
    cbKuNone = check(p, "cbKuNone", "不包含库间调拨", false);
    cbCostPriceFrom = check(p, "cbCostPriceFrom", "", false);
    cbCostPriceFrom->setText(QStringLiteral("进货价来自") + SysPara.GoodsTitle + QStringLiteral("字典"));
    cbViewCurKC = check(p, "cbViewCurKC", "显示最新库存", false);
    cbSelfDefNo = check(p, "cbSelfDefNo", "显示自设编号", false);
    GroupBox1 = sortGroup(p, "GroupBox1", {{&RadioButtonNum, "RadioButtonNum", "按数量"}, {&RadioButtonAmt, "RadioButtonAmt", "按金额"}});
    gbSortDate = sortGroup(p, "gbSortDate", {{&rbSortDate, "rbSortDate", "按日期"}, {&rbSortPaperNo, "rbSortPaperNo", "按票据号"}});
    lValidWarnMonths = named(new QLabel(QStringLiteral("有效期<="), p), "lValidWarnMonths");
    // With 6 in the setting the limit starts six months after the business date. Where the target
    // month is shorter, addMonths gives its last day.
    eValidWarnMonths = dateEdit(p, "eValidWarnMonths", businessDate().addMonths(StrToIntSafe(SysPara.InWarnMonth.text)));
    lInDateWarnMonth = named(new QLabel(QStringLiteral("入库日期在"), p), "lInDateWarnMonth");
    eInDateWarnMonth = spin(p, "eInDateWarnMonth", -1000, 1000, 24);
    lInDateWarnMonth2 = named(new QLabel(QStringLiteral("个月前"), p), "lInDateWarnMonth2");
    lBeginDay = named(new QLabel(QStringLiteral("开始于"), p), "lBeginDay");
    eBeginDay = spin(p, "eBeginDay", 1, 31, 26);
    lMonthNum = named(new QLabel(QStringLiteral("日,显示"), p), "lMonthNum");
    eMonthNum = spin(p, "eMonthNum", 1, 12, 2);
    lMonthNum2 = named(new QLabel(QStringLiteral("个月"), p), "lMonthNum2");
    btnClear = named(new QPushButton(QStringLiteral("清空"), p), "btnClear");

    auto* grid = new QGridLayout(p);
    grid->addWidget(lStatHInt, 0, 0, 1, 6);
    int row = 1;
    // Holds `row` by reference and moves it on, so the calls below must stand in the order the
    // rows appear. A null name panel leaves columns 2 to 4 of the row empty.
    auto codeRow = [&](QLabel* label, QWidget* edit, QWidget* name) {
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        if (name) grid->addWidget(name, row, 2, 1, 3);
        ++row;
    };
    codeRow(lMaterial_BigType, eMaterial_BigType, eMaterialBigType_Name);
    codeRow(lMidType_ID, eMidType_ID, eMidType_Name);
    codeRow(lMaterial_TinyType, eMaterial_TinyType, eMaterialTinyType_Name);
    codeRow(lMaterial_ID, eMaterial_ID, eMaterial_Name);
    grid->addWidget(lDate, row, 0);
    grid->addWidget(eStartDate, row, 1);
    grid->addWidget(Label6, row, 2);
    grid->addWidget(eEndDate, row, 3);
    ++row;
    codeRow(lClient, eClient_ID, eClient_Name);
    codeRow(lStorePos_ID, eStorePos_ID, eStorePos_Name);
    codeRow(lC_Seller, eCo_Seller, nullptr);
    grid->addWidget(cbWorkTime, row, 0);
    grid->addWidget(eBeginHour, row, 1);
    grid->addWidget(lBeginHour, row, 2);
    grid->addWidget(eEndHour, row, 3);
    grid->addWidget(lEndHour, row, 4);
    ++row;
    grid->addWidget(lValidWarnMonths, row, 0);
    grid->addWidget(eValidWarnMonths, row, 1);
    ++row;
    grid->addWidget(lInDateWarnMonth, row, 0);
    grid->addWidget(eInDateWarnMonth, row, 1);
    grid->addWidget(lInDateWarnMonth2, row, 2);
    ++row;
    grid->addWidget(lBeginDay, row, 0);
    grid->addWidget(eBeginDay, row, 1);
    grid->addWidget(lMonthNum, row, 2);
    grid->addWidget(eMonthNum, row, 3);
    grid->addWidget(lMonthNum2, row, 4);
    ++row;
    int column = 0;
    for (QCheckBox* c : {cbAgentSale, cbPrintZero, cbNotPrnLessZero, cbNotFW, cbKuNone, cbCostPriceFrom, cbViewCurKC, cbSelfDefNo}) {
        // Three boxes to a row, each two columns wide. The sixth box (column 5) lands one row down
        // at grid column 4, the eighth (column 7) two rows down at grid column 2.
        grid->addWidget(c, row + column / 3, column % 3 * 2, 1, 2);
        ++column;
    }
    // Eight boxes take three rows, and a ninth would still fit. A tenth would need a fourth row,
    // or it would share its cell with the sort group.
    row += 3;
    grid->addWidget(GroupBox1, row, 0, 1, 2);
    grid->addWidget(gbSortDate, row, 2, 1, 2);
    grid->addWidget(btnClear, row, 4);
    // The empty row below takes the spare height, so the controls stay together at the top.
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(5, 1);

    // The year page.
    lYear = named(new QLabel(QStringLiteral("年度"), tsArrange), "lYear");
    eYear = spin(tsArrange, "eYear", 1950, 2200, businessDate().year());
    // The year page has boxes of its own, with their own inputs (notFW2, kuNone2). BuildFragments
    // reads them under the YearBoxes option, so a tick on the filter page doesn't carry over.
    cbNotFW2 = check(tsArrange, "cbNotFW2", "不包含服务项目", true);
    cbKuNone2 = check(tsArrange, "cbKuNone2", "不包含库间调拨", true);
    auto* year = new QGridLayout(tsArrange);
    year->addWidget(lYear, 0, 0);
    year->addWidget(eYear, 0, 1);
    year->addWidget(cbNotFW2, 1, 0, 1, 2);
    year->addWidget(cbKuNone2, 2, 0, 1, 2);
    year->setRowStretch(3, 1);
    year->setColumnStretch(2, 1);

    auto* head = new QHBoxLayout;
    head->addWidget(cbRptName);
    head->addStretch();
    head->addWidget(btnOK);
    head->addWidget(btnExit);
    auto* right = new QVBoxLayout(pStat);
    right->addLayout(head);
    right->addWidget(lAmtPower);
    right->addWidget(GroupBox2);
    right->addWidget(PageControl1, 1);

    readInputs();
    // Connected before ShowReportOptions first runs, so a starting class or goods record set there
    // also gets its name looked up.
    connectPickers();
    // The tree reports a click only when the press and release fell on one item's text: a press
    // on a group's arrow, or the second press of a double click that opens or closes a group,
    // never gives one, so every click it reports is a choice.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreeView1Click(item); });
    connect(btnOK, &QPushButton::clicked, this, &TBeginRpt_F::btnOKClick);
    connect(btnClear, &QPushButton::clicked, this, &TBeginRpt_F::btnClearClick);
    // `clicked` and not `toggled`: ShowReportOptions clears this box from code, and that must not
    // move the start date.
    connect(cbWorkTime, &QCheckBox::clicked, this, &TBeginRpt_F::cbWorkTimeClick);
    connect(btnExit, &QPushButton::clicked, this, [this] {
        // Inside the main window's area the parent is the frame, and closing the frame closes this
        // widget with it. Standing alone, the launcher closes itself.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        else close();
    });
}

// Where a file holds no number the fallbacks here win over the starting values of the constructor:
// the day, months and warning months then show 1, 3 and 3, not 26, 2 and 24.
void TBeginRpt_F::readInputs() {
    eRptMan->setText(ReadLineFile(QStringLiteral("RptMan.emd")).trimmed());
    eAcceptMan->setText(ReadLineFile(QStringLiteral("RptAcceptMan.emd")).trimmed());
    eBeginDay->setValue(rememberedNumber(QStringLiteral("BeginDay.emd"), 1));
    eMonthNum->setValue(rememberedNumber(QStringLiteral("MonthNum.emd"), 3));
    eInDateWarnMonth->setValue(rememberedNumber(QStringLiteral("InDateWarnMonth.emd"), 3));
    cbViewCurKC->setChecked(ReadLineFile(QStringLiteral("ViewCurKC.emd")).trimmed() == QLatin1String("Y"));
    // Comes after the remembered maker is loaded, so the operator's name replaces it and the field
    // is locked. SaveInputs later writes that name to the maker's file as well.
    if (SysPara.RptManIsOpr.on()) {
        eRptMan->setText(CurOperator.OperatorName);
        eRptMan->setEnabled(false);
    }
}

// Runs before a report and again on closing. The first write that fails ends the list: the error
// is shown, the files after it keep their old content, and the run or the closing goes on.
void TBeginRpt_F::SaveInputs() {
    try {
        WriteLineFile(QStringLiteral("RptMan.emd"), eRptMan->text());
        WriteLineFile(QStringLiteral("RptAcceptMan.emd"), eAcceptMan->text());
        // The spin boxes have no prefix or suffix, so their text is the bare number that
        // rememberedNumber can read back.
        WriteLineFile(QStringLiteral("BeginDay.emd"), eBeginDay->text());
        WriteLineFile(QStringLiteral("MonthNum.emd"), eMonthNum->text());
        WriteLineFile(QStringLiteral("InDateWarnMonth.emd"), eInDateWarnMonth->text());
        WriteLineFile(QStringLiteral("ViewCurKC.emd"), cbViewCurKC->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
        // This box is loaded from its file only when a report shows it. Written while hidden, a
        // box not yet loaded would replace a remembered "Y" with "N".
        if (shown_.has(O::CostPriceFrom))
            WriteLineFile(QStringLiteral("CostPriceFrom.emd"), cbCostPriceFrom->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    } catch (const std::runtime_error& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

// A null parent makes a group at the top level, any other parent a report below it. The tree owns
// the item through its constructor, so the caller doesn't delete it.
QTreeWidgetItem* TBeginRpt_F::AddTreeNode(QTreeWidgetItem* parent, const QString& text, int selectedImage, int image) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
    item->setText(0, text);
    item->setIcon(0, style()->standardIcon(image == GroupImage ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
    item->setData(0, Qt::UserRole, selectedImage);
    return item;
}

// Empties the tree first, so it can be called again to apply changed settings.
void TBeginRpt_F::FillReportTree() {
    TreeView1->clear();
    int number = 0;
    for (const TreeGroup& g : treeGroups()) {
        // A group left out takes no number. With the client group hidden, the staff group is 5 and
        // not 6, and the warehouse group 6 and not 7.
        if (!g.offered()) continue;
        QTreeWidgetItem* group = AddTreeNode(nullptr, QString::fromUtf8(g.caption).replace(QStringLiteral("{n}"), QString::number(++number)),
                                             GroupSelected, GroupImage);
        for (const TreeReport& r : g.reports)
            if (r.offered()) AddTreeNode(group, words(r.text), ReportSelected, ReportImage);
    }
    TreeView1->expandAll();
    // Selecting from code gives no itemClicked, so nothing is opened by this.
    if (TreeView1->topLevelItemCount() > 0) TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
}

// The box's text is the one record of the chosen report. The constructor sets the first name and
// TreeView1Click the later ones; options, inputs and the run read it from here.
QString TBeginRpt_F::ReportName() const { return cbRptName->currentText(); }

// A report's click goes one of three ways: a window of its own, the day report's dialog, or the
// option page for a later run. The first two return before cbRptName is set, so the launcher keeps
// the report chosen before.
void TBeginRpt_F::TreeView1Click(QTreeWidgetItem* item) {
    if (!item) return;
    pStat->show();
    // A group is no report: its click shows the right pane and changes nothing else.
    if (!item->parent()) return;
    btnOK->setEnabled(true);
    const QString text = item->text(0);
    for (const TreeWindow& w : kTreeWindows)
        if (words(w.text) == text) {
            OpenFunctionWindow(QString::fromLatin1(w.opener), this, w.captioned ? text : QString());
            return;
        }
    if (text == kDayReport) {
        // Maker and date travel through MVars, because the role passed on carries just the title
        // and the kind. They have to be set before the window is made.
        MVars->RptMaker = eRptMan->text();
        MVars->RptDate = eRptDate->date().toString(QStringLiteral("yyyy-MM-dd"));
        WindowRole role;
        role.title = text;
        // The box must be both shown and ticked. Ticked but hidden counts as 'N'.
        role.kind = shown_.has(O::PrintZero) && cbPrintZero->isChecked() ? 'Y' : 'N';
        if (!HasWindow(QStringLiteral("TBeginDayRpt_F"))) return ShowNotProvided(text);
        if (QWidget* w = MakeWindow(QStringLiteral("TBeginDayRpt_F"), role)) ShowModalWindow(w);
        return;
    }
    // The name goes in first, since ShowReportOptions reads it back through ReportName.
    cbRptName->setEditText(text);
    ShowReportOptions();
}

// Shapes the panel from the report's options. Controls are hidden, not reset, so they may still
// hold values of an earlier report; that is why the options travel with the inputs and a filter
// has to be tested as shown before its value counts.
void TBeginRpt_F::ShowReportOptions() {
    const QString name = ReportName();
    const TReportOptions o = ReportOptions(name);
    const auto show = [](std::initializer_list<QWidget*> ws, bool on) {
        for (QWidget* w : ws) w->setVisible(on);
    };
    PageControl1->setCurrentWidget(o.has(O::YearPage) ? tsArrange : tsStat);
    show({lDate, eStartDate, Label6, eEndDate}, o.has(O::DateRange));
    show({lMaterial_BigType, eMaterial_BigType, eMaterialBigType_Name, lMaterial_TinyType, eMaterial_TinyType, eMaterialTinyType_Name},
         o.has(O::Classes));
    // Apart from the other classes, because a report can show big and small classes without the
    // middle one.
    show({lMidType_ID, eMidType_ID, eMidType_Name}, o.has(O::MidClass));
    show({lStorePos_ID, eStorePos_ID, eStorePos_Name}, o.has(O::Store));
    show({lClient, eClient_ID, eClient_Name}, o.has(O::Client));
    show({lC_Seller, eCo_Seller}, o.has(O::Seller));
    show({cbPrintZero}, o.has(O::PrintZero));
    show({cbNotPrnLessZero}, o.has(O::NotPrnLessZero));
    show({cbNotFW}, o.has(O::NotFW));
    show({cbKuNone}, o.has(O::KuNone));
    show({cbAgentSale}, o.has(O::AgentSale));
    show({GroupBox1}, o.has(O::SortOrder));
    show({gbSortDate}, o.has(O::SortDate));
    show({cbViewCurKC}, o.has(O::ViewCurKC));
    show({cbSelfDefNo}, o.has(O::SelfDefNo));
    show({lValidWarnMonths, eValidWarnMonths}, o.has(O::ValidWarn));
    show({lInDateWarnMonth, eInDateWarnMonth, lInDateWarnMonth2}, o.has(O::InDateWarn));
    show({lBeginDay, eBeginDay, lMonthNum, eMonthNum, lMonthNum2}, o.has(O::MonthlyCut));
    show({lStatHInt, btnClear}, o.has(O::Hint));
    show({cbNotFW2, cbKuNone2}, o.has(O::YearBoxes));
    show({cbWorkTime, eBeginHour, lBeginHour, eEndHour, lEndHour}, o.has(O::WorkTime));
    if (o.has(O::WorkTime)) {
        // A shift report starts on the whole day, 1 to 24, so hours left from an earlier report
        // don't narrow it unnoticed.
        cbWorkTime->setChecked(false);
        eBeginHour->setValue(1);
        eEndHour->setValue(24);
    }
    show({cbCostPriceFrom}, o.has(O::CostPriceFrom));
    if (o.has(O::CostPriceFrom))
        cbCostPriceFrom->setChecked(ReadLineFile(QStringLiteral("CostPriceFrom.emd")).trimmed() == QLatin1String("Y"));
    // CheckDateRange, SaveInputs and Inputs go by this copy, so it has to match what the panel
    // shows.
    shown_ = o;
    ShowGoodsFilters(o);
}

void TBeginRpt_F::ShowGoodsFilters(const TReportOptions& o) {
    for (QWidget* w : std::initializer_list<QWidget*>{lMaterial_ID, eMaterial_ID, eMaterial_Name}) w->setVisible(o.has(O::Goods));
    // The long reports start on one class or one goods record, not on every goods record.
    if (o.has(O::BigClass01)) eMaterial_BigType->setText(StartingBigClass());
    // Comes after the class: a changed class text clears the goods code through its signal, so a
    // record put in earlier would be lost. A goods code that is still there is kept.
    if (o.has(O::FirstGoods) && eMaterial_ID->text().isEmpty()) {
        QString first;
        // There is no "order by", so which record comes first is left to the database. The word
        // before the 1 comes from the dialect in use.
        GetSqlValue(QStringLiteral("select ") + SQLLang.TopWord + QStringLiteral(" 1 Material_ID from aMaterial "), first);
        eMaterial_ID->setText(first.trimmed());
    }
}

// Class 01 where the shop has it; else the first class holding goods (service items aside), so
// that the first run shows the shop's figures; else none.
QString TBeginRpt_F::StartingBigClass() {
    // Asks only whether the row exists; the returned code isn't used further.
    if (!SqlValue(QStringLiteral("select MaterialBigType_ID from cMaterialBigType where MaterialBigType_ID='01'")).isEmpty())
        return QStringLiteral("01");
    // The codes are text, so min takes the lowest in text order: '02' comes before '10'.
    return SqlValue(QStringLiteral("select min(b.MaterialBigType_ID) from cMaterialBigType b where b.MaterialBigType_ID<>'FW' "
                                          "and exists (select 1 from aMaterial m where m.Material_BigType=b.MaterialBigType_ID)"))
        .trimmed();
}

// Clearing the big class empties the codes below it through its signal, but only if its text
// changes. With the big class already empty, a goods code picked alone would stay, so the lower
// edits are cleared here too. Dates, boxes, salesperson and maker keep their values.
void TBeginRpt_F::btnClearClick() {
    for (TComboSMEdit* e : {eMaterial_BigType, eMidType_ID, eMaterial_TinyType, eStorePos_ID, eClient_ID, eMaterial_ID}) e->clear();
}

// Runs on ticking and on unticking alike, and in both cases sets the start to the day before the
// business date. The end date stays as it is.
void TBeginRpt_F::cbWorkTimeClick() { eStartDate->setDate(businessDate().addDays(-1)); }

// True means the run must stop, the reverse of what the name suggests. The same day at both ends
// passes, and so does a report that shows no dates, whatever the hidden edits hold.
bool TBeginRpt_F::CheckDateRange() {
    if (!shown_.has(O::DateRange) || eStartDate->date() <= eEndDate->date()) return false;
    eEndDate->setFocus();
    ShowInfo(QStringLiteral("起始日期不能大于截至日期！"));
    return true;
}

// Takes plain copies, so a run works on the values of the moment it was started, even if the
// controls change while it is going on. Hidden controls are copied too; `options` tells the reader
// which ones count.
TReportInputs TBeginRpt_F::Inputs() const {
    TReportInputs in;
    in.name = ReportName();
    in.options = shown_;
    in.start = eStartDate->date();
    in.end = eEndDate->date();
    in.reportDate = eRptDate->date();
    in.maker = eRptMan->text();
    in.bigType = eMaterial_BigType->text();
    in.midType = eMidType_ID->text();
    in.tinyType = eMaterial_TinyType->text();
    in.goods = eMaterial_ID->text();
    in.client = eClient_ID->text();
    in.clientName = eClient_Name->text();
    in.store = eStorePos_ID->text();
    // BuildFragments puts this name into the report's head without asking whether the warehouse is
    // shown. Left empty here, it keeps a leftover warehouse from heading a report that isn't
    // filtered by it.
    in.storeName = shown_.has(O::Store) ? eStorePos_Name->text() : QString();
    in.seller = eCo_Seller->text();
    in.agentSale = cbAgentSale->isChecked();
    in.printZero = cbPrintZero->isChecked();
    in.notPrnLessZero = cbNotPrnLessZero->isChecked();
    in.notFW = cbNotFW->isChecked();
    in.kuNone = cbKuNone->isChecked();
    in.notFW2 = cbNotFW2->isChecked();
    in.kuNone2 = cbKuNone2->isChecked();
    in.workTime = cbWorkTime->isChecked();
    in.fromHour = eBeginHour->value();
    in.toHour = eEndHour->value();
    in.sortByAmount = RadioButtonAmt->isChecked();
    in.sortByPaperNo = rbSortPaperNo->isChecked();
    in.costPriceFrom = cbCostPriceFrom->isChecked();
    in.viewCurKC = cbViewCurKC->isChecked();
    in.selfDefNo = cbSelfDefNo->isChecked();
    in.validLimit = eValidWarnMonths->date();
    in.inDateMonths = eInDateWarnMonth->value();
    in.beginDay = eBeginDay->value();
    in.monthNum = eMonthNum->value();
    in.year = eYear->value();
    return in;
}

// Searches the inner panels as well. A name that matches no control is ignored, so a report may
// name one this window lacks.
void TBeginRpt_F::focusControl(const QString& name) {
    if (QWidget* w = findChild<QWidget*>(name)) w->setFocus();
}

// Checks the dates, remembers the inputs, freezes them into a TReportRun, runs it and then
// restores the button. The window can be closed during the run, so the code after RunReport can't
// take `this` for granted.
void TBeginRpt_F::btnOKClick() {
    if (CheckDateRange()) return;
    // Service items are in the chosen class itself: leaving them out would leave nothing.
    if (eMaterial_BigType->text().trimmed() == QLatin1String("FW")) cbNotFW->setChecked(false);
    // Turns null by itself when the window is destroyed. The callbacks below hold this pointer and
    // not `this`, so they can still be called afterwards.
    QPointer<TBeginRpt_F> self(this);
    // Disabled before the first step of the run, so a second click can't start another run inside
    // this one.
    btnOK->setEnabled(false);
    SaveInputs();
    StepProgress(10);
    TReportRun run;
    run.in = Inputs();
    // Built from the copy and not from the controls, so the conditions and the inputs of one run
    // agree.
    run.f = BuildFragments(run.in);
    run.focus = [self](const QString& control) {
        if (self) self->focusControl(control);
    };
    // Covers both stages: closed but still in memory, where Closing is set, and already destroyed,
    // where the pointer is null.
    run.stopped = [self] { return !self || self->Closing; };
    StepProgress(10);
    try {
        // An exception ends here as a message, so after a failed report the button and the
        // progress display are still restored below.
        RunReport(run);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    // The launcher may have been closed meanwhile: then nothing of it is touched.
    if (self && !self->Closing) {
        self->btnOK->setEnabled(true);
        HideProgress();
    }
}

// The edits work on two signals. The button opens a picker, which writes a code; the text change,
// typed or picked, looks up the name and clears the codes that depend on it. Picking therefore
// needs no clearing of its own. The pickers take their filter as text, hence the quoting, while
// the lookups bind their values.
void TBeginRpt_F::connectPickers() {
    // A function, so the unit is read when a picker opens and not when the window was built.
    const auto unit = [] { return QStringLiteral("  and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' '; };
    const auto lookup = [](const QString& sql, const QVariantList& values) { return SqlValue(sql, values).trimmed(); };
    // A picker's row: the code into the edit, and for some the name into the panel.
    const auto picked = [](TComboSMEdit* edit, QLabel* name) {
        // An empty code means no row was chosen, and the edit keeps its text. This works only
        // because each button clears CodeResult before it opens the picker.
        if (CodeResult.Code().isEmpty()) return;
        edit->setText(CodeResult.Code());
        if (name) name->setText(CodeResult.Name());
    };
    connect(eMaterial_BigType, &TComboSMEdit::ButtonClick, this, [=, this] {
        // Without this the row of an earlier picker would still be there after a cancel, and would
        // be taken for the choice made here.
        CodeResult.ClearRow();
        PickBigType(eMaterial_BigType->text(), QString());
        picked(eMaterial_BigType, eMaterialBigType_Name);
    });
    connect(eMaterial_BigType, &QLineEdit::textChanged, this, [=, this](const QString& code) {
        eMaterialBigType_Name->setText(code.trimmed().isEmpty() ? QString()
                                                                 : lookup(QStringLiteral("select MaterialBigType_Name from cMaterialBigType "
                                                                                         "where MaterialBigType_ID=?"),
                                                                          {code.trimmed()}));
        // The lower codes belong to the old class. Clearing one of them fires its own handler,
        // which clears those below it; an edit already empty sends no signal, so the chain comes
        // to an end.
        for (TComboSMEdit* e : {eMidType_ID, eMaterial_TinyType, eMaterial_ID}) e->clear();
    });
    // Gives the answer and the reaction in one: on false the warning has been shown and the focus
    // moved, and the caller just returns.
    const auto needBig = [this] {
        if (!eMaterial_BigType->text().trimmed().isEmpty()) return true;
        ShowWarning(QStringLiteral("请先选择大类"));
        eMaterial_BigType->setFocus();
        return false;
    };
    connect(eMidType_ID, &TComboSMEdit::ButtonClick, this, [=, this] {
        if (!needBig()) return;
        CodeResult.ClearRow();
        PickMidType(eMidType_ID->text(), QStringLiteral(" and MaterialBigType_ID=") + QuotedStr(eMaterial_BigType->text().trimmed()) + ' ');
        // No panel is passed, because the text change set off by the new code fills in the name.
        picked(eMidType_ID, nullptr);
    });
    connect(eMidType_ID, &QLineEdit::textChanged, this, [=, this](const QString& code) {
        // The lookup needs both codes: a middle class is identified within its big class, so the
        // same code can have different names.
        eMidType_Name->setText(lookup(QStringLiteral("select MidType_Name from cMidType where MaterialBigType_ID=? and MidType_ID=?"),
                                      {eMaterial_BigType->text().trimmed(), code.trimmed()}));
        for (TComboSMEdit* e : {eMaterial_TinyType, eMaterial_ID}) e->clear();
    });
    connect(eMaterial_TinyType, &TComboSMEdit::ButtonClick, this, [=, this] {
        if (!needBig()) return;
        const QString big = eMaterial_BigType->text().trimmed();
        QString filter = QStringLiteral(" and MaterialBigType_ID = ") + QuotedStr(big) + QStringLiteral("  ");
        // With this setting on, a small class is identified by big and middle class together, so
        // the middle one has to be chosen first. The name lookup below makes the same distinction,
        // and the two must stay in step.
        if (SysPara.FourDir.on()) {
            if (eMidType_ID->text().trimmed().isEmpty()) {
                ShowWarning(QStringLiteral("请先选择中类"));
                eMidType_ID->setFocus();
                return;
            }
            filter += QStringLiteral(" and MidType_ID = ") + QuotedStr(eMidType_ID->text().trimmed()) + ' ';
        }
        CodeResult.ClearRow();
        PickTinyType(eMaterial_TinyType->text(), filter);
        picked(eMaterial_TinyType, nullptr);
    });
    connect(eMaterial_TinyType, &QLineEdit::textChanged, this, [=, this](const QString& code) {
        const QString big = eMaterial_BigType->text().trimmed();
        eMaterialTinyType_Name->setText(
            SysPara.FourDir.on()
                ? lookup(QStringLiteral("select MaterialTinyType_Name from cMaterialTinyType where MaterialBigType_ID=? and MidType_ID=? "
                                        "and MaterialTinyType_ID=?"),
                         {big, eMidType_ID->text().trimmed(), code.trimmed()})
                : lookup(QStringLiteral("select MaterialTinyType_Name from cMaterialTinyType where MaterialBigType_ID=? "
                                        "and MaterialTinyType_ID=?"),
                         {big, code.trimmed()}));
        eMaterial_ID->clear();
    });
    connect(eMaterial_ID, &TComboSMEdit::ButtonClick, this, [=, this] {
        const QString big = eMaterial_BigType->text().trimmed();
        // Narrowed by whichever classes are filled in. Unlike the class pickers this one doesn't
        // insist on a big class, so with all three empty the filter is empty too.
        QString filter;
        if (!big.isEmpty()) filter += QStringLiteral(" and Material_BigType=") + QuotedStr(big) + ' ';
        if (!eMidType_ID->text().trimmed().isEmpty()) filter += QStringLiteral(" and MidType_ID=") + QuotedStr(eMidType_ID->text().trimmed()) + ' ';
        if (!eMaterial_TinyType->text().trimmed().isEmpty())
            filter += QStringLiteral(" and Material_TinyType=") + QuotedStr(eMaterial_TinyType->text().trimmed()) + ' ';
        CodeResult.ClearRow();
        // The service class opens the picker with 'F', any other class or none with 'M'.
        PickMaterial(QString(), filter, big == QLatin1String("FW") ? 'F' : 'M');
        if (!CodeResult.Code().isEmpty()) eMaterial_ID->setText(CodeResult.Code());
    });
    // Goods are the last link of the chain, so a change here clears nothing further.
    connect(eMaterial_ID, &QLineEdit::textChanged, this, [=, this](const QString& code) {
        eMaterial_Name->setText(lookup(QStringLiteral("select Material_Name from aMaterial where Material_ID=?"), {code.trimmed()}));
    });
    connect(eClient_ID, &TComboSMEdit::ButtonClick, this, [=, this] {
        CodeResult.ClearRow();
        // Searches by the name shown in the panel, where the class and warehouse pickers start
        // from the code.
        PickClient(eClient_Name->text(), unit());
        picked(eClient_ID, eClient_Name);
        SetFunctionCaption(windowTitle());
    });
    connect(eClient_ID, &QLineEdit::textChanged, this, [=, this](const QString& code) {
        // Client codes are looked up within the current unit: a code known only to another unit
        // leaves the name empty.
        eClient_Name->setText(lookup(QStringLiteral("select Client_Name from aClient where Client_ID=? and ComUnit_ID=?"),
                                     {code.trimmed(), DBVarObj->CurComUnitID}));
    });
    connect(eStorePos_ID, &TComboSMEdit::ButtonClick, this, [=, this] {
        CodeResult.ClearRow();
        PickStorePos(eStorePos_ID->text(), unit());
        picked(eStorePos_ID, eStorePos_Name);
    });
    connect(eStorePos_ID, &QLineEdit::textChanged, this, [=, this](const QString& code) {
        eStorePos_Name->setText(code.trimmed().isEmpty()
                                    ? QString()
                                    : lookup(QStringLiteral("select StorePos_Name from aStorePos where StorePos_ID=? and ComUnit_ID=?"),
                                             {code.trimmed(), DBVarObj->CurComUnitID}));
    });
    connect(eCo_Seller, &TComboSMEdit::ButtonClick, this, [=, this] {
        CodeResult.ClearRow();
        PickCoSeller(eCo_Seller->text(), unit());
        if (!CodeResult.Code().isEmpty()) eCo_Seller->setText(CodeResult.Code());
    });
    // Each connection captures its own `e` by value, so a button works on the edit it belongs to.
    // The current text is saved to the history before the list opens.
    for (TComboSMEdit* e : {eRptMan, eAcceptMan})
        connect(e, &TComboSMEdit::ButtonClick, this, [e] {
            SaveInputHistory(e);
            PickInputHistory(e);
        });
}

// Runs at each showing, not just the first, and puts back the caption that closing clears.
void TBeginRpt_F::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    SetFunctionCaption(windowTitle());
    btnOK->setEnabled(true);
}

void TBeginRpt_F::closeEvent(QCloseEvent* event) {
    // Set before anything else: a report still running asks for it through `stopped`, and
    // btnOKClick then leaves the button and the progress display alone.
    Closing = true;
    SaveInputHistory(eRptMan);
    SaveInputs();
    ClearFunctionCaption();
    QWidget::closeEvent(event);
}

namespace {
// The constant exists for its initializer, which registers the window when the program loads. The
// inner function runs later, each time a launcher is asked for: a title from the role replaces the
// constructor's, the tree is filled, and the panel is shaped for the report named at the start.
// The widget has no parent, so the caller has to place it.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TBeginRpt_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TBeginRpt_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        w->FillReportTree();
        w->ShowReportOptions();
        return w;
    });
    return true;
}();
}  // namespace
