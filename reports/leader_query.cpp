// The manager's quick questions: the tree, the dates each question uses, and what each does.
#include "reports/leader_query.h"

#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/query_window.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/operator.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "goods/stock_on_hand.h"
#include "goods/stock_warnings.h"
#include "shell/shell_services.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

// What a question does: embed a query window, open a function window, or run the shortage report.
struct LeaderQuestion {
    // Embed places the window named by target inside pContent, Open hands target to
    // OpenFunctionWindow, and Shortage calls StockWarning and uses no target.
    enum Action { Embed, Open, Shortage };
    const char* test;         // a part of the question; with `whole`, the whole question ("{goods}" the goods word)
    bool whole;
    Action action;
    const char* target;       // the window class to embed, or the opener
    const char* caption;      // the function, for the notice while its window is not built
    char mode;                // the window's mode letter (its own condition goes with it)
    const char* dateColumn;   // empty: no date condition
    const char* extra;        // appended after the date condition
    bool hideDetail;          // only the upper grid of a window with a detail grid
    bool summaryOnly;         // the stock query shows its summary page alone
};

namespace {
using Q = LeaderQuestion;

// The first matching row wins.
const LeaderQuestion kQuestions[] = {
    {"进了哪些", false, Q::Embed, "TQryAuditor_F", "入库明细查询", 0, "In_Date", "", false, false},
    {"销售了哪些", false, Q::Embed, "TQryOutMemo_F", "销售明细查询", 0, "PerOut_Date", "", false, false},
    {"销售利润表", false, Q::Open, "OpenQryProfit", "销售利润表", 0, "", "", false, false},
    {"营业额查询", false, Q::Open, "OpenBizAmtQry", "营业额查询", 0, "", "", false, false},
    {"现金流水查询", false, Q::Open, "OpenCashFlow", "现金流水查询", 0, "", "", false, false},
    // Mode A: money received (EarnType_ID 1, a real amount).
    {"实际收了多少钱", false, Q::Embed, "TQrySupplierGet_F", "收入查询", 'A', "sGet_Date", "", false, false},
    {"应收多少钱", false, Q::Embed, "TQryShouldGet_F", "应收款查询", 0, "PerOut_Date", "", true, false},
    // Mode A: money paid (PayType_ID 1, a real amount).
    {"支出多少钱", false, Q::Embed, "TQrySupplierPay_F", "支出查询", 'A', "sPay_Date", "", false, false},
    {"哪些{goods}要没货了？", true, Q::Shortage, "", "库存预警", 0, "", "", false, false},
    {"仓库里还有哪些{goods}？", true, Q::Embed, "TQryHaveNum_F", "库存查询", 0, "", " and Remain_Num >0 ", false, true},
    {"哪些客户近期过生日？", true, Q::Open, "OpenQryClientBirth", "客户生日提醒", 0, "", "", false, false},
    {"哪些会员将要到期？", true, Q::Open, "OpenQryClientEnd", "会员到期提醒", 0, "", "", false, false},
    {"结算了多少辆车", false, Q::Embed, "TQrybSettle_F", "维修结算查询", 0, "PerOut_Date", "", true, false},
    {"多少辆车未结算", false, Q::Embed, "TCarFixQry_F", "维修单查询", 0, "UpCar_Date", " and CurState<>'已结算' ", true, false},
};

// Separators are ordinary tree nodes and can be clicked. They match no question, so RunQuestion
// then clears the previous answer and shows nothing.
const QString kSeparator = QStringLiteral("------------------");
// The values from 0 up index the pixmap array in AddTreeNode, so the two must be changed together.
enum Image { GroupImage = 0, QuestionImage = 1, SelectedImage = 2, NoImage = -1 };

// Looks the question up by its displayed text. With 商品 as the goods word, "今天进了哪些商品？" contains
// "进了哪些" and takes the first row, whereas a row marked whole needs the complete text with the word
// filled in. The result points into the static table, or is null when no row matches.
const LeaderQuestion* findQuestion(const QString& text) {
    for (const LeaderQuestion& q : kQuestions) {
        const QString test = QString::fromUtf8(q.test).replace(QStringLiteral("{goods}"), SysPara.GoodsTitle);
        if (q.whole ? text == test : text.contains(test)) return &q;
    }
    return nullptr;
}

// A null item gives false, so callers have to test for null themselves.
bool isGroup(const QTreeWidgetItem* item) { return item && !item->parent(); }

// The hourglass while a question runs, whatever way it ends.
struct BusyCursor {
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. The
    // destructor also covers the early returns of RunQuestion.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

// Lays out the tree on the left, and the date bar, title and answer area on the right. The tree is
// still empty afterwards: the creator calls FillQuestionTree and then UpdateDateControls.
TLeaderQry_F::TLeaderQry_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LeaderQry_F"));
    setWindowTitle(MVars->FormCaption);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    TreeView1 = new QTreeWidget(splitter);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setMouseTracking(true);   // hot tracking
    TreeView1->setIconSize(QSize(20, 20));
    TreeView1->setMinimumWidth(241);
    // Lets F2 run the question while the tree has the focus, before the tree handles the key
    // itself.
    TreeView1->installEventFilter(this);

    Panel1 = new QWidget(splitter);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    lLeadStartDate = new QLabel(QStringLiteral("查询日期"), Panel2);
    eLeadStartDate = new QDateEdit(Panel2);
    lLeadEndDate = new QLabel(QStringLiteral("至"), Panel2);
    eLeadEndDate = new QDateEdit(Panel2);
    for (QDateEdit* d : {eLeadStartDate, eLeadEndDate}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    eLeadStartDate->setObjectName(QStringLiteral("eLeadStartDate"));
    eLeadEndDate->setObjectName(QStringLiteral("eLeadEndDate"));
    btnStat = new QPushButton(QStringLiteral("查询 F2"), Panel2);
    btnStat->setObjectName(QStringLiteral("btnStat"));
    btnExit = new QPushButton(QStringLiteral("返回&X"), Panel2);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    auto* bar = new QHBoxLayout(Panel2);
    // The end picker takes the start picker's place when a question has one date only.
    bar->addWidget(lLeadStartDate);
    bar->addWidget(eLeadStartDate);
    bar->addWidget(lLeadEndDate);
    bar->addWidget(eLeadEndDate);
    bar->addWidget(btnStat);
    bar->addWidget(btnExit);
    bar->addStretch();

    pTitle = new QLabel(Panel1);
    pTitle->setObjectName(QStringLiteral("pTitle"));
    QFont big = pTitle->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    pTitle->setFont(big);
    pTitle->setAlignment(Qt::AlignCenter);
    pTitle->hide();
    pContent = new QWidget(Panel1);
    pContent->setObjectName(QStringLiteral("pContent"));
    pContent->hide();   // empty until a question shows its answer
    // embed() adds the answer window to this layout, so pContent must have one before the first
    // question runs.
    auto* content = new QVBoxLayout(pContent);
    content->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout(Panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Panel2);
    column->addWidget(pTitle);
    column->addWidget(pContent, 1);
    auto* whole = new QHBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(splitter);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({241, 800});

    // The business date, not the computer's.
    eLeadEndDate->setDate(MVars->LogDate);
    // The period starts as the first of the business month up to the business date.
    eLeadStartDate->setDate(QDate(MVars->LogDate.year(), MVars->LogDate.month(), 1));

    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreeView1Click(item); });
    connect(btnStat, &QPushButton::clicked, this, &TLeaderQry_F::RunQuestion);
    connect(btnExit, &QPushButton::clicked, this, [this] {
        // Inside an MDI area the surrounding subwindow is closed, since closing just the form
        // would leave its frame behind.
        if (QWidget* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow")) sub->close();
        else close();
    });
}

// A null parent makes a top-level group. The image must be NoImage or an index of the pixmap
// array; a selected image is added as the icon's picture for the selected state.
QTreeWidgetItem* TLeaderQry_F::AddTreeNode(QTreeWidgetItem* parent, const QString& text, int image, int selectedImage) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
    node->setText(0, text);
    if (image != NoImage) {
        const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_DirIcon, QStyle::SP_FileDialogContentsView, QStyle::SP_FileDialogDetailedView};
        QIcon icon = style()->standardIcon(pixmaps[image]);
        if (selectedImage != NoImage) icon.addPixmap(style()->standardIcon(pixmaps[selectedImage]).pixmap(20, 20), QIcon::Selected);
        node->setIcon(0, icon);
    }
    return node;
}

// The texts are more than labels. findQuestion matches them against kQuestions, and 今天 or 本月 in
// them decides which dates apply, so a text changed here may need its row in the table changed
// too. The goods word comes from the same parameter in both places.
void TLeaderQry_F::FillQuestionTree() {
    TreeView1->clear();
    const QString g = SysPara.GoodsTitle;
    auto questions = [this](QTreeWidgetItem* group, const QStringList& texts) {
        for (const QString& t : texts)
            if (t == kSeparator) AddTreeNode(group, t, NoImage, NoImage);
            else AddTreeNode(group, t, QuestionImage, SelectedImage);
    };
    QStringList business{QStringLiteral("今天进了哪些") + g + QStringLiteral("？"), QStringLiteral("本月总共进了哪些") + g + QStringLiteral("？"),
                         kSeparator,
                         QStringLiteral("今天销售了哪些") + g + QStringLiteral("？"), QStringLiteral("本月总共销售了哪些") + g + QStringLiteral("？"),
                         kSeparator, QStringLiteral("销售利润表"), QStringLiteral("营业额查询")};
    if (!SysPara.HideCharge.on()) business << QStringLiteral("现金流水查询");
    // The vehicle questions are added for this series alone; their rows stay in kQuestions in any
    // case and are simply not reached.
    if (SysPara.SeriesNo == QLatin1String("4"))
        business << kSeparator << QStringLiteral("今天还有多少辆车未结算？") << QStringLiteral("本月总共还有多少辆车未结算？") << kSeparator
                 << QStringLiteral("今天结算了多少辆车？") << QStringLiteral("本月总共结算了多少辆车？");
    questions(AddTreeNode(nullptr, QStringLiteral("1.业务"), GroupImage, GroupImage), business);
    questions(AddTreeNode(nullptr, QStringLiteral("2.财务"), GroupImage, GroupImage),
              {QStringLiteral("今天应收多少钱？"), QStringLiteral("本月总共应收多少钱？"), kSeparator, QStringLiteral("今天实际收了多少钱？"),
               QStringLiteral("本月总共实际收了多少钱？"), kSeparator, QStringLiteral("今天支出多少钱？"), QStringLiteral("本月总共支出多少钱？")});
    QStringList other{QStringLiteral("哪些") + g + QStringLiteral("要没货了？"), QStringLiteral("仓库里还有哪些") + g + QStringLiteral("？"), kSeparator};
    if (!SysPara.HideClient.on()) {
        other << QStringLiteral("哪些客户近期过生日？");
        if (!SysPara.HideScore.on()) other << QStringLiteral("哪些会员将要到期？");
    }
    questions(AddTreeNode(nullptr, QStringLiteral("3.其它"), GroupImage, GroupImage), other);
    TreeView1->expandAll();
    // The first group is never empty, so this node exists. Making it current does not emit
    // itemClicked, so no query runs when the window opens.
    TreeView1->setCurrentItem(TreeView1->topLevelItem(0)->child(0));
}

// A question with 今天 shows the end picker alone, one with 本月 shows both, and any other hides them
// all.
void TLeaderQry_F::UpdateDateControls() {
    const QTreeWidgetItem* node = TreeView1->currentItem();
    const QString text = node ? node->text(0) : QString();
    const bool today = text.contains(QStringLiteral("今天")), month = text.contains(QStringLiteral("本月"));
    lLeadStartDate->setVisible(today || month);
    eLeadEndDate->setVisible(today || month);
    eLeadStartDate->setVisible(month);
    lLeadEndDate->setVisible(month);
    if (!today && !month) return;
    const QDate end = eLeadEndDate->date();
    // Keeps the period in order: with a start of the 1st of June and an end of the 20th of May,
    // the start moves to the 1st of May. This also happens for a 今天 question, whose start picker
    // is hidden, so the next 本月 question begins with a valid pair.
    if (end < eLeadStartDate->date()) eLeadStartDate->setDate(QDate(end.year(), end.month(), 1));
}

// For a 今天 question both bounds come from the end picker: the 5th gives "from the 5th, before the
// 6th". Otherwise the start picker gives the lower bound. The column name goes into the text
// unquoted, so it has to come from the question table.
QString TLeaderQry_F::DateCondition(const QString& column) const {
    const QTreeWidgetItem* node = TreeView1->currentItem();
    const bool today = node && node->text(0).contains(QStringLiteral("今天"));
    const QDate from = today ? eLeadEndDate->date() : eLeadStartDate->date();
    // Whole days: the date columns may hold times.
    const QString day = QStringLiteral("yyyy-MM-dd");
    return QStringLiteral(" and ") + column + QStringLiteral(">=") + QuotedStr(from.toString(day)) + QStringLiteral(" and ") + column +
           QStringLiteral("<") + QuotedStr(eLeadEndDate->date().addDays(1).toString(day)) + ' ';
}

// The dates are adjusted before the question runs, because DateCondition reads the pickers. Groups
// do nothing.
void TLeaderQry_F::TreeView1Click(QTreeWidgetItem* item) {
    if (!item || isGroup(item)) return;
    UpdateDateControls();
    RunQuestion();
}

// Runs the current question for a click in the tree, the 查询 button or F2. The previous answer is
// removed first, then the table row decides between a separate window, the shortage report and an
// embedded window.
void TLeaderQry_F::RunQuestion() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || isGroup(node)) return;
    BusyCursor busy;
    const QString text = node->text(0);
    pContent->hide();
    pTitle->setText(text);
    // Set before any window is made, because windows read these captions while being built or
    // used; this form takes its own title from FormCaption.
    MVars->FormCaption = text;
    MVars->FuncCaption = text;
    // One answer exists at a time. Deleting the widget also takes it out of pContent and its
    // layout.
    if (Embedded) delete Embedded.data();
    try {
        const LeaderQuestion* q = findQuestion(text);
        // The answer appears in a window of its own, so the title over the empty answer area is
        // hidden.
        if (q && q->action == LeaderQuestion::Open) {
            pTitle->hide();
            OpenFunctionWindow(QString::fromLatin1(q->target), this);
            return;
        }
        if (q && q->action == LeaderQuestion::Shortage) {
            pTitle->hide();
            // Called with a condition that limits the report to the current unit.
            StockWarning(QString(), CurOperator.OperatorName, MVars->LogDateText,
                                   QStringLiteral(" and a.ComUnit_ID = ") + QuotedStr(DBVarObj->CurComUnitID) + ' ', 'Y');
            return;
        }
        // A separator has no row and falls through to the end, where the title is hidden again.
        if (q) embed(*q, text);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    // embed() shows pContent as its last step, so the title stays just when an answer was
    // completed. isHidden() reads the widget's own state and does not depend on the form being on
    // screen already.
    pTitle->setVisible(!pContent->isHidden());
}

// Builds the answer window inside pContent. Conditions must be appended before the query runs, and
// pContent is shown last, so an exception on the way leaves the answer area hidden.
void TLeaderQry_F::embed(const LeaderQuestion& q, const QString& question) {
    const QString window = QString::fromLatin1(q.target);
    // A window class that is not registered gives a notice naming the function, not an error.
    if (!HasWindow(window)) {
        ShowNotProvided(QString::fromUtf8(q.caption) + QStringLiteral("功能"));
        return;
    }
    WindowRole role;
    role.title = question;
    role.kind = q.mode;
    QWidget* w = MakeWindow(window, role);
    // Caught in RunQuestion, which shows the text to the user.
    if (!w) throw std::runtime_error((question + QStringLiteral("：窗口无法建立")).toStdString());
    // Qt::Widget makes the window an ordinary child instead of a window of its own. Reparenting
    // hides a widget, hence the show() near the end.
    w->setParent(pContent, Qt::Widget);
    pContent->layout()->addWidget(w);
    // Remembered at once, so that if a later step throws, the next question still deletes this
    // window.
    Embedded = w;
    // Null for a window that is not a TQueryWindow; it is then shown without date condition, extra
    // condition or query run.
    auto* query = qobject_cast<TQueryWindow*>(w);
    if (query) {
        query->Panel1->hide();
        // Both additions begin with " and ", so DesignSql must still end inside its where clause
        // here. The star tests for an empty column name, which means the question has no dates.
        if (*q.dateColumn) query->DesignSql += DateCondition(QString::fromLatin1(q.dateColumn));
        query->DesignSql += QString::fromUtf8(q.extra);
        // Not every query window has a second grid, so the pointer is tested as well.
        if (q.hideDetail && query->dxDBGrid2) query->dxDBGrid2->hide();
    }
    if (q.summaryOnly) {
        if (auto* pages = w->findChild<QTabWidget*>(QStringLiteral("PageControl1"))) {
            // The summary page is made current before the others are hidden, so the visible page
            // is not one of those being removed.
            pages->setCurrentIndex(0);
            for (int i = 1; i < pages->count(); ++i) pages->setTabVisible(i, false);
        }
        // The summary page's own query keeps the stock condition.
        if (auto* stock = qobject_cast<TQryHaveNum_F*>(w)) stock->SumSql = stock->DesignSql;
    }
    // Runs after every change to DesignSql; a condition appended later would miss this query.
    if (query) query->RunQuery();
    PrepareForm(w);
    if (query) query->ApplyColumnOptions();
    w->show();
    pContent->show();
}

// Puts this window's title back as the function caption when its window becomes active again,
// since another window may have set its own. The event still goes on to the base class.
bool TLeaderQry_F::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) ShowFunctionCaption(windowTitle());
    return QWidget::event(e);
}

// Returning true keeps F2 from the tree and from keyPressEvent, so the question runs once. Other
// keys pass on as usual.
bool TLeaderQry_F::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        RunQuestion();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// Serves F2 when the form has the focus or when a child leaves the key unhandled and Qt passes it
// up.
void TLeaderQry_F::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2) {
        RunQuestion();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Takes back the caption that event() shows while the window is active.
void TLeaderQry_F::closeEvent(QCloseEvent* e) {
    ClearFunctionCaption();
    QWidget::closeEvent(e);
}

namespace {
// Filling comes before UpdateDateControls, which reads the current node that FillQuestionTree
// selects.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TLeaderQry_F"), [](const WindowRole&) -> QWidget* {
        auto* form = new TLeaderQry_F;
        form->FillQuestionTree();
        form->UpdateDateControls();
        return form;
    });
    return true;
}();
}  // namespace
