// The main window: tool bar, unit selector, progress and status bars, background picture,
// the single-instance opening of functions and the exit path with its backup question.
#include "shell/main_window.h"

#include "core/connection.h"
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "shell/help_viewer.h"

#include "common/button_edit.h"
#include "common/button_mnemonics.h"
#include "common/form_preparation.h"
#include "common/function_frame.h"
#include "common/message_boxes.h"
#include "common/result_grid.h"
#include "core/code_result.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "platform/desktop_shell.h"
#include "platform/dialog_host.h"
#include "platform/machine.h"
#include "core/prn_infor.h"
#include "shell/login.h"
#include "shell/main_menu.h"
#include "shell/operation_log_query.h"
#include "core/operator.h"
#include "shell/set_password.h"
#include "core/command_registry.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Turns menu and tool-bar actions into windows in the MDI area and runs the steps of login
// changes, backups and closing. An opening handler passes a FunctionEntry to OpenFunction or
// OpenQueryFunction, which check rights and the current unit, look the window up by its
// registration name, and create and register it if it is not open. MVars->OpenForms holds the
// registered names; OtherChildrenOpen and FindOpenForm rely on it. The current unit lives both in
// DBVarObj and in the selector, kept in step by the selector's textChanged signal. The free
// functions at the end reach the window through Main_F, null before construction and after
// destruction, so they test it first.
TMain_F* Main_F = nullptr;

namespace {
// The letters S, J and G leave status panel 3 blank instead of naming a server, and make
// CheckComUnit ask for a unit to be created rather than chosen. Networked 'Y' is tested before
// this, so such a series still shows as a client when it is networked.
bool isStandAloneLetter() {
    const QString& l = AppSetup.SeriesLetter;
    return l == QLatin1String("S") || l == QLatin1String("J") || l == QLatin1String("G");
}

// A picture button of the tool bar; its caption is the hint.
QToolButton* toolButton(QWidget* parent, const QString& hint, QStyle::StandardPixmap icon, QAction* action = nullptr) {
    auto* b = new QToolButton(parent);
    b->setText(hint);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (action) QObject::connect(b, &QToolButton::clicked, action, &QAction::trigger);
    return b;
}

// A status bar panel of its designed width, wider when its text needs it, that gives way
// on a narrow screen.
class DesignedPanel : public QLabel {
public:
    DesignedPanel(int width, QWidget* parent) : QLabel(parent), width_(width) {
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        // The minimum never exceeds the designed width: a 252 pixel panel may shrink to 78, while
        // the 50 pixel one stays at 50.
        setMinimumWidth(qMin(width, 78));
    }
    // The designed width acts as a floor for the preferred size: a 68 pixel panel whose text needs
    // 90 asks for 90, and with short text still asks for 68.
    QSize sizeHint() const override {
        const QSize text = QLabel::sizeHint();
        return QSize(qMax(width_, text.width()), text.height());
    }

private:
    int width_;
};

}  // namespace

TMain_F::TMain_F(QWidget* parent) : QMainWindow(parent) {
    // Set before anything else is built, because helpers called during construction, such as
    // ShowSysModelPanel from FormCreate, reach the window through this pointer and do nothing
    // while it is null.
    Main_F = this;
    resize(1024, 720);

    // The menu comes first: the tool-bar buttons run its items.
    BuildMainMenu(this);
    // The names must match those in the menu table. These lookups need the menu built above, and
    // the tool buttons below need the members filled here.
    NSystem = Item(QStringLiteral("NSys"))->menu();
    NC = Item(QStringLiteral("NC"))->menu();
    NHelp = Item(QStringLiteral("NH"))->menu();
    // Each pair gives the member to fill and the item name to look up. They are not always alike:
    // NTileH is filled from the item \"NHori\".
    for (auto [member, name] : std::initializer_list<std::pair<QAction**, const char*>>{
             {&NVQ, "NVQ"}, {&NAA, "NAA"}, {&NAA0, "NAA0"}, {&NEE, "NEE"}, {&NCK, "NCK"}, {&NCE, "NCE"},
             {&NAC, "NAC"}, {&NReLog, "NReLog"}, {&NLockScreen, "NLockScreen"}, {&NBak, "NBak"},
             {&NExit, "NExit"}, {&NCascade, "NCascade"}, {&NTileH, "NHori"}, {&NCancelBack, "NCancelBack"},
             {&NBD, "NBD"}, {&NCB, "NCB"}, {&NVW, "NVW"}, {&NCA, "NCA"}, {&NCacu, "NCacu"},
             {&NChangeCasher, "NChangeCasher"}})
        *member = Item(QLatin1String(name));

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    pButtons = new QWidget(central);
    pButtons->setObjectName(QStringLiteral("pButtons"));
    auto* bar = new QHBoxLayout(pButtons);
    bar->setContentsMargins(4, 2, 4, 2);
    Panel2 = new QWidget(pButtons);
    auto* left = new QHBoxLayout(Panel2);
    left->setContentsMargins(0, 0, 0, 0);
    btnOut = toolButton(Panel2, QStringLiteral("出库"), QStyle::SP_ArrowRight, NBD);
    btnBillOut = toolButton(Panel2, QStringLiteral("销货明细查询"), QStyle::SP_FileDialogDetailedView, NCB);
    btnExit = toolButton(Panel2, QStringLiteral("关闭系统"), QStyle::SP_DialogCloseButton, NExit);
    btnCode = toolButton(Panel2, QStringLiteral("代码维护"), QStyle::SP_FileDialogListView, NAC);
    btnLeadQry = toolButton(Panel2, QStringLiteral("领导查询"), QStyle::SP_FileDialogInfoView, NVW);
    btnBillIn = toolButton(Panel2, QStringLiteral("进货明细查询"), QStyle::SP_FileDialogContentsView, NCA);
    for (QToolButton* b : {btnOut, btnBillOut, btnExit, btnCode, btnLeadQry, btnBillIn}) left->addWidget(b);
    bar->addWidget(Panel2);
    pFunction = new QLabel(pButtons);
    pFunction->setAlignment(Qt::AlignCenter);
    QFont ff = pFunction->font();
    ff.setPointSize(ff.pointSize() + 4);
    ff.setBold(true);
    pFunction->setFont(ff);
    // A long caption ("库存调整单(盘点时执行"找平库存"生成)查询") is cut, never widens the window.
    pFunction->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(pFunction, 1);
    pComUnit = new QWidget(pButtons);
    auto* unit = new QHBoxLayout(pComUnit);
    unit->setContentsMargins(0, 0, 0, 0);
    lCurComUnit_ID = new QLabel(QStringLiteral("当前单位"), pComUnit);
    eCurComUnit_ID = new TComboSMEdit(pComUnit);
    eCurComUnit_ID->setObjectName(QStringLiteral("eCurComUnit_ID"));
    // The operator cannot type a unit: the text changes through the picker button or through code.
    // That is why the connection below uses textChanged, which also fires for setText.
    eCurComUnit_ID->setReadOnly(true);
    eCurComUnit_ID->setMaxLength(15);
    eCurComUnit_ID->setFixedWidth(70);
    eCurComUnit_Name = new QLineEdit(pComUnit);
    eCurComUnit_Name->setReadOnly(true);
    eCurComUnit_Name->setFixedWidth(150);
    unit->addWidget(lCurComUnit_ID);
    unit->addWidget(eCurComUnit_ID);
    unit->addWidget(eCurComUnit_Name);
    bar->addWidget(pComUnit);
    Panel3 = new QWidget(pButtons);
    auto* right = new QHBoxLayout(Panel3);
    right->setContentsMargins(0, 0, 0, 0);
    btnReLog = toolButton(Panel3, QStringLiteral("重新登录"), QStyle::SP_BrowserReload, NReLog);
    sbBak = toolButton(Panel3, QStringLiteral("数据库备份"), QStyle::SP_DialogSaveButton, NBak);
    btnCacu = toolButton(Panel3, QStringLiteral("计算器"), QStyle::SP_ComputerIcon, NCacu);
    btnCascade = toolButton(Panel3, QStringLiteral("层叠窗口"), QStyle::SP_TitleBarNormalButton, NCascade);
    btnLockScreen = toolButton(Panel3, QStringLiteral("锁定屏幕 F4"), QStyle::SP_MessageBoxWarning, NLockScreen);
    btnChangeCasher = toolButton(Panel3, QStringLiteral("收银员交班"), QStyle::SP_DialogApplyButton, NChangeCasher);
    for (QToolButton* b : {btnReLog, sbBak, btnCacu, btnCascade, btnLockScreen, btnChangeCasher}) right->addWidget(b);
    bar->addWidget(Panel3);
    column->addWidget(pButtons);

    auto* progress = new QWidget(central);
    auto* progressRow = new QHBoxLayout(progress);
    progressRow->setContentsMargins(4, 0, 4, 0);
    SMProgressBar1 = new QProgressBar(progress);
    SMProgressBar1->setRange(0, 100);
    SMProgressBar1->setTextVisible(false);
    SMProgressBar1->setMaximumHeight(12);
    lPercent = new QLabel(progress);
    progressRow->addWidget(SMProgressBar1, 1);
    progressRow->addWidget(lPercent);
    // The bar and its percentage stay hidden until SetProgress shows them; HideProgress hides them
    // again and returns the bar to 0.
    SMProgressBar1->hide();
    lPercent->hide();
    column->addWidget(progress);

    MdiArea = new QMdiArea(central);
    // A window closed gives the front to the one that had it before (the login's first warning
    // under its second), not to the first window opened (the navigator).
    MdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    connect(MdiArea, &QMdiArea::subWindowActivated, this, &TMain_F::showActiveCaption);
    // Each window keeps the state it was opened in: the navigator never takes over the work
    // area because a maximised window before it closed.
    MdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // A window wider or taller than the work area (a small screen) scrolls instead of being cut off.
    MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The stretch factor gives the work area the height that the button and progress rows leave
    // over.
    column->addWidget(MdiArea, 1);
    setCentralWidget(central);
    // The window being worked in keeps its Alt+letter buttons before the menu bar's.
    qApp->installEventFilter(new TButtonMnemonics(this, [](QObject* owner) -> QWidget* {
        QMdiSubWindow* sub = static_cast<TMain_F*>(owner)->MdiArea->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }));

    StatusBar1 = statusBar();
    // The position in this list is the index used by SetStatusPanel: 2 holds the operator, 3 the
    // client or server role, 5 the system model and 6 the server and database.
    const int widths[7] = {78, 252, 200, 68, 168, 50, 150};
    for (int i = 0; i < 7; ++i) {
        StatusPanels[i] = new DesignedPanel(widths[i], StatusBar1);
        StatusBar1->addWidget(StatusPanels[i]);
    }
    StatusBar1->installEventFilter(this);
    // The labels cover much of the bar, so each gets the filter too; eventFilter then sees a
    // double-click wherever on the bar it lands.
    for (QLabel* p : StatusPanels) p->installEventFilter(this);

    connect(eCurComUnit_ID, &QLineEdit::textChanged, this, &TMain_F::eCurComUnit_IDChange);
    // The navigator shows the unit's name whatever changed it: the selector, the unit form's
    // save, a restore.
    connect(eCurComUnit_Name, &QLineEdit::textChanged, this, [] { ShowNaviComUnit(); });
    connect(eCurComUnit_ID, &TComboSMEdit::ButtonClick, this, &TMain_F::eCurComUnit_IDBtnClick);
    // Comes last because it writes to the status panels, the unit selector and the work area made
    // above, and relies on the selector's signals being connected.
    FormCreate();
}

TMain_F::~TMain_F() {
    // Cleared only if it still points here, so destroying one window cannot disconnect another
    // that has since taken the pointer.
    if (Main_F == this) Main_F = nullptr;
}

// Fills the finished window from the settings loaded so far. What depends on the operator, such as
// the operator panel and the choice between the two unit items, is left to later calls.
void TMain_F::FormCreate() {
    setWindowTitle(AppSetup.MainCaption.isEmpty() ? ApplicationTitle() : AppSetup.MainCaption);
    SetStatusPanel(0, AppSetup.IsFirebird() ? QStringLiteral("澜舟软件") : QStringLiteral("朗泽林软件"));
    ShowSysModelPanel();
    if (AppSetup.Networked == 'Y') SetStatusPanel(3, QStringLiteral("客户端"));
    else if (!isStandAloneLetter()) SetStatusPanel(3, QStringLiteral("服务器"));
    // SetupMainMenu shows one of the two unit items at login.
    NAA->setVisible(false);
    NAA0->setVisible(false);
    // With a unit already set, this fires eCurComUnit_IDChange, which loads the number formats and
    // fills in the name. An empty ID equals the box's present text, so no signal comes and the
    // name stays blank.
    eCurComUnit_ID->setText(DBVarObj->CurComUnitID);
    applyBackPicture();
}

void TMain_F::SetStatusPanel(int index, const QString& text) { StatusPanels[index]->setText(text); }
QString TMain_F::StatusPanel(int index) const { return StatusPanels[index]->text(); }

// An existing background picture takes precedence: the colour is used only when no picture is set
// or its file is gone.
void TMain_F::SetClientColor(const QColor& color) {
    if (!AppSetup.BackPicture.isEmpty() && QFile::exists(AppSetup.BackPicture)) return;
    MdiArea->setBackground(color);
}

// Without a usable picture file the work area gets the palette's dark brush. Otherwise the picture
// is stretched to the whole screen, not to the window, so that one copy still covers the area when
// the window grows: on a 1920 by 1080 screen an 800 by 600 picture becomes 1920 by 1080, its
// proportions not kept.
void TMain_F::applyBackPicture() {
    if (AppSetup.BackPicture.isEmpty() || !QFile::exists(AppSetup.BackPicture)) {
        MdiArea->setBackground(palette().dark());
        return;
    }
    const QSize size = screen() ? screen()->size() : QSize(1024, 768);
    MdiArea->setBackground(QPixmap(AppSetup.BackPicture).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// --- Current company unit

void TMain_F::eCurComUnit_IDChange() {
    DBVarObj->CurComUnitID = eCurComUnit_ID->text();
    DBVarObj->LoadNumberFormats();
    eCurComUnit_Name->setText(DBVarObj->CurComUnitName);
    // Called directly as well as through the name box's signal, because setText emits nothing when
    // the new unit has the same name as the old one.
    ShowNaviComUnit();
}

// The unit can change only while no other registered window is open, since open windows may show
// the old unit's data; OtherChildrenOpen gives the message itself.
void TMain_F::eCurComUnit_IDBtnClick() {
    if (OtherChildrenOpen()) return;
    // Emptied first so that a unit left from an earlier pick is not taken for this one. If nothing
    // is picked the field reads empty and the current unit stays. A picked ID goes through
    // setText, so eCurComUnit_IDChange does the actual switch.
    CodeResult.ClearRow();
    PickComUnit(eCurComUnit_ID->text(), QString());
    if (const QString unit = CodeResult.Field(QStringLiteral("ComUnit_ID")); !unit.isEmpty()) eCurComUnit_ID->setText(unit);
}

void TMain_F::StatusBar1DblClick() {
    ShowServerPanel();
    Item(QStringLiteral("NQryAnalyZer"))->setVisible(true);
}

namespace {
// The navigator is the work area's home panel, not a function window: arranging the windows
// leaves it its own size.
bool isNavigator(const QMdiSubWindow* sub) { return sub && sub->objectName() == QLatin1String("Navi_F"); }
}  // namespace

// Runs on each activation change. A function window puts its title on the panel and in
// MVars->FuncCaption; the navigator blanks the panel. A null sub blanks it only if no visible
// function window remains. Blanking leaves MVars->FuncCaption as it was.
void TMain_F::showActiveCaption(QMdiSubWindow* sub) {
    if (sub && !isNavigator(sub)) {
        // The function in front is the current one: its caption titles exports and names layouts.
        if (sub->widget()) SetFunctionCaption(sub->widget()->windowTitle());
        return;
    }
    // Nothing active while a function window is open: a message has the keyboard for now.
    if (!sub)
        for (QMdiSubWindow* other : MdiArea->subWindowList())
            if (!isNavigator(other) && other->isVisible()) return;
    pFunction->clear();
}

// Qt::Horizontal stacks the windows as full-width rows, Qt::Vertical sets them side by side as
// full-height columns. Minimised and hidden windows and the navigator are left out. Multiplying
// before dividing keeps rounding from adding up: three windows in a height of 700 start at 0, 233
// and 466, each 233 high, leaving one spare pixel at the bottom.
void TMain_F::TileSubWindows(Qt::Orientation direction) {
    QList<QMdiSubWindow*> open;
    for (QMdiSubWindow* sub : MdiArea->subWindowList())
        if (sub->isVisible() && !sub->isMinimized() && !isNavigator(sub)) open << sub;
    if (open.isEmpty()) return;
    const QRect area = MdiArea->viewport()->rect();
    const int n = int(open.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = open[i];
        // Restored first, so that the geometry set below applies to a normal window and not to one
        // still in the maximised state.
        if (sub->isMaximized()) sub->showNormal();
        if (direction == Qt::Horizontal)
            sub->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
        else
            sub->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
    }
}

// Lines the minimised windows up from left to right along the bottom edge, each starting where the
// previous one ends; x moves on only for windows that are minimised.
void TMain_F::ArrangeIcons() {
    int x = 0;
    const int bottom = MdiArea->viewport()->height();
    for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
        if (!sub->isMinimized()) continue;
        sub->move(x, bottom - sub->height());
        x += sub->width();
    }
}

bool TMain_F::eventFilter(QObject* watched, QEvent* event) {
    // There is no test of the watched object, so installing this filter on another widget would
    // make a double-click there act like one on the status bar. The event is not swallowed; the
    // base class decides whether it goes on.
    if (event->type() == QEvent::MouseButtonDblClick) StatusBar1DblClick();
    return QMainWindow::eventFilter(watched, event);
}

// --- The function-opening protocol

bool TMain_F::CheckComUnit(QAction* item) {
    const bool unitMenu = item && item->objectName() == QLatin1String("NAA0");
    if (!DBVarObj->CurComUnitID.isEmpty() || unitMenu) {
        MVars->FormCaption = item ? FunctionTitle(item) : QString();
        return true;
    }
    if (!isStandAloneLetter()) {
        ShowInfo(QStringLiteral("请先选择单位信息！"));
        eCurComUnit_ID->setFocus();
    } else {
        ShowInfo(QStringLiteral("请先新建单位信息！"));
    }
    return false;
}

// The registered names are checked first, then the subwindow is matched by objectName, which
// addChild sets to the same string. A window that was never registered, like the navigator, is
// therefore not found here even if it is open.
QMdiSubWindow* TMain_F::FindOpenForm(const QString& regName) const {
    if (!MVars->OpenForms.contains(regName)) return nullptr;
    for (QMdiSubWindow* sub : MdiArea->subWindowList())
        if (sub->objectName() == regName) return sub;
    return nullptr;
}

// Takes a new form into the work area and registers it, which is what makes the single-instance
// lookup work. The form must not be null. Every subwindow opened as a function should come through
// here: without the object name FindOpenForm would miss it, and without the OpenForms entry
// OtherChildrenOpen would not count it.
QMdiSubWindow* TMain_F::addChild(QWidget* form, const QString& regName) {
    if (form->windowTitle().isEmpty()) form->setWindowTitle(MVars->FormCaption);
    QMdiSubWindow* sub = MdiArea->addSubWindow(form, Qt::SubWindow | Qt::WindowSystemMenuHint |
                                                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    sub->setObjectName(regName);
    // Closing destroys the window instead of hiding it. The destroyed handler below depends on
    // this: a merely hidden window would keep its name registered.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    FollowWindowClose(sub);
    MVars->OpenForms.append(regName);
    // The name stays registered exactly as long as the window exists.
    connect(sub, &QObject::destroyed, [regName] {
        if (MVars) MVars->RemoveOpenForm(regName);
    });
    return sub;
}

namespace {
// Drawing resumes however the opener ends.
struct UpdateLock {
    UpdateLock() { LockMainWindowUpdate(); }
    ~UpdateLock() { UnlockWindowUpdate(); }
};

// Runs an opener with drawing locked and turns an exception into a message and a null result. The
// lock lives inside the try block, so unwinding releases it before the handler runs and the error
// box appears over a window that draws again.
QWidget* openGuarded(const std::function<QWidget*()>& open) {
    try {
        UpdateLock lock;
        return open();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return nullptr;
    }
}
}  // namespace

// Raises and activates the window, then picks the widget for the keyboard: the one that last had
// the focus in this form if it is still visible, else the first enabled, visible descendant that
// accepts Tab, else the form itself.
void TMain_F::BringToFront(QMdiSubWindow* sub) {
    sub->raise();
    MdiArea->setActiveSubWindow(sub);
    // The keyboard goes with it.  Left in the navigator (after a message box, while the main
    // window is not yet active again), it would hand the front back to the navigator.
    QWidget* form = sub->widget();
    if (!form) return;
    QWidget* target = form->focusWidget();
    if (!target || !form->isAncestorOf(target) || !target->isVisibleTo(form)) {
        target = nullptr;
        // The focus chain is a ring that also runs through widgets outside the form. Coming back
        // to form ends the search, and isAncestorOf skips the outsiders.
        for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
            if (form->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(form) && (w->focusPolicy() & Qt::TabFocus)) {
                target = w;
                break;
            }
    }
    (target ? target : form)->setFocus(Qt::ActiveWindowFocusReason);
}

void TMain_F::PlaceQueryWindow(QMdiSubWindow* sub) { PlaceQueryWindow(sub, screen() ? screen()->size() : size()); }

// Places a new query window by kind. A dialog keeps its preferred size, cut to the work area; on a
// screen 800 wide the window is maximised; otherwise it fills the height and takes the smaller of
// the screen width less 2 and the area's width. With a 1366 screen and an area 1360 wide that is
// min(1364, 1360) = 1360.
void TMain_F::PlaceQueryWindow(QMdiSubWindow* sub, const QSize& screenSize) {
    const QSize area = MdiArea->viewport()->size();
    if (qobject_cast<QDialog*>(sub->widget())) {
        sub->resize(sub->sizeHint().boundedTo(area));
        sub->move(0, 0);
        sub->show();
    } else if (screenSize.width() == 800) {
        sub->showMaximized();
    } else {
        sub->setGeometry(0, 0, qMin(screenSize.width() - 2, area.width()), area.height());
        sub->show();
    }
}

// Opens an entry function, or brings its open window forward, and returns its form; null means it
// was refused or failed. The right is tested first, then the precondition, then the unit, so
// FormCaption changes only once the others have passed. An empty code needs no right.
QWidget* TMain_F::OpenFunction(const FunctionEntry& f) {
    if (!f.code.isEmpty() && !DBVarObj->CheckPower(f.code)) return nullptr;
    if (f.precondition && !f.precondition()) return nullptr;
    if (!CheckComUnit(f.item)) return nullptr;
    return openGuarded([&]() -> QWidget* {
        QMdiSubWindow* sub = FindOpenForm(f.regName);
        // create runs only when no window is registered under the name, so a reopened form keeps
        // its contents. It must return a form here; OpenQueryFunction is the one that accepts
        // null.
        if (!sub) sub = addChild(f.create(this), f.regName);
        sub->showMaximized();
        BringToFront(sub);
        return sub->widget();
    });
}

// Like OpenFunction, but for queries: the unit is required only for maximised ones, and create may
// return null to give up. Returns the form, or null when refused, given up or failed.
QWidget* TMain_F::OpenQueryFunction(const FunctionEntry& f, const QString& title) {
    if (!f.code.isEmpty() && !DBVarObj->CheckPower(f.code)) return nullptr;
    if (f.maximised && !CheckComUnit(f.item)) return nullptr;
    // Set only when this call creates a TQueryWindow. Bringing an open query forward leaves it
    // null, so the rows on screen are not read again.
    TQueryWindow* fresh = nullptr;
    QWidget* opened = openGuarded([&]() -> QWidget* {
        QMdiSubWindow* sub = FindOpenForm(f.regName);
        if (!sub) {
            // Set after CheckComUnit, which has just put the menu item's title there, so the given
            // title wins for a form that brings none of its own.
            MVars->FormCaption = title;
            QWidget* form = f.create(this);
            if (!form) return nullptr;   // it could not be read, and said why
            // The grids get their saved layouts before PrepareForm and ApplyColumnOptions work on
            // the form, and all this happens before the window is shown, while drawing is locked.
            for (TResultGrid* grid : form->findChildren<TResultGrid*>()) grid->LoadGridLayout();
            PrepareForm(form);
            fresh = qobject_cast<TQueryWindow*>(form);
            if (fresh) fresh->ApplyColumnOptions();
            sub = addChild(form, f.regName);
            // Only a new window is placed; one already open keeps the position and size the
            // operator gave it. Maximised queries are maximised again each time.
            if (!f.maximised) PlaceQueryWindow(sub);
        }
        if (f.maximised) sub->showMaximized();
        BringToFront(sub);
        return sub->widget();
    });
    // Drawn first, then queried: the window is there while its rows are read.
    if (fresh && f.firstQuery) fresh->RunQuery();
    return opened;
}

// --- Menu and tool-bar handlers

namespace {
// Each level of units is its own function window.
QString ComUnitFormName(const QString& level) {
    if (level == QLatin1String("02")) return QStringLiteral("cComUnitInX_F");
    if (level == QLatin1String("04")) return QStringLiteral("cComUnitInP_F");
    return QStringLiteral("cComUnitInB_F");
}
}  // namespace

// The title follows the same three-way choice as ComUnitFormName, so the two must be changed
// together. The lambda may capture level and caption by reference because OpenFunction calls it
// before returning.
QWidget* TMain_F::OpenComUnit(QAction* item, const QString& level) {
    const QString caption = level == QLatin1String("02")   ? QStringLiteral("下属单位")
                            : level == QLatin1String("04") ? QStringLiteral("上级/平级单位")
                                                           : QStringLiteral("单位信息");
    return OpenFunction({QStringLiteral("AA"), ComUnitFormName(level), item, [&](QWidget*) -> QWidget* {
                             // Runs only when the window is created. For one already open,
                             // showActiveCaption sets FuncCaption from the window's title when it
                             // comes to the front.
                             MVars->FuncCaption = caption;
                             return RunCommand<QWidget*(const QString&, const QString&)>(
                                 QStringLiteral("NewComUnitWindow"), level, caption);
                         },
                         {}});
}

QWidget* TMain_F::NEEClick() {
    return OpenFunction({QStringLiteral("EE"), QStringLiteral("Stuff_F"), NEE, [](QWidget*) -> QWidget* {
                             return RunCommand<QWidget*()>(QStringLiteral("NewStaffWindow"));
                         },
                         {}});
}

QWidget* TMain_F::NACClick() {
    return OpenFunction({QStringLiteral("AC"), QStringLiteral("CodeParent_F"), NAC,
                         [](QWidget*) -> QWidget* { return RunCommand<QWidget*()>(QStringLiteral("NewCodeTreeWindow")); }, {}});
}

QWidget* TMain_F::NVQClick() {
    return OpenQueryFunction({QStringLiteral("VQ"), QStringLiteral("sLogQry_F"), NVQ,
                              [](QWidget*) -> QWidget* { return new TsLogQry_F; }, {}},
                             QStringLiteral("日志查询"));
}

// Needs the function windows closed first; locking the screen, by contrast, leaves them open. The
// dialog is modal, so this returns only when the login is over.
void TMain_F::NReLogClick() {
    if (OtherChildrenOpen()) return;
    Tlog_F login(this);
    login.SetupRelogin();
    login.exec();
}

void TMain_F::NLockScreenClick() {
    Tlog_F lock(this);
    lock.SetupLockScreen();
    lock.exec();
    // exec returns once the lock dialog has closed; its timer is stopped here before the dialog is
    // destroyed.
    lock.Timer1->stop();
}

void TMain_F::NSetPasswordClick() {
    TSetPassword_F dialog(this);
    dialog.exec();
}

QString TMain_F::BackupFileName(const QDate& date) const {
    return RunCommand<QString(const QDate&)>(QStringLiteral("BackupFileName"), date);
}

QString TMain_F::ChooseBackupFile(const QString& proposedName) {
    return RunCommand<QString(const QString&)>(QStringLiteral("ChooseBackupFile"), proposedName);
}

void TMain_F::NBakClick() {
    if (!IsLocalServer()) {
        ShowWarning(QStringLiteral("对不起，客户端不能执行此操作，请在服务器上进行备份！"));
        return;
    }
    if (DBVarObj->CheckPower(QStringLiteral("XU"))) {
        ShowInfo(QStringLiteral("没有备份权限，请与超级管理员联系！"));
        return;
    }
    // The dialog proposes a name made from today's date. An empty result means no file was chosen,
    // and nothing is backed up.
    const QString file = ChooseBackupFile(BackupFileName(QDate::currentDate()));
    if (!file.isEmpty()) RunCommand<bool(const QString&, bool)>(QStringLiteral("BackupDatabase"), file, true);
}

// Restores a backup over the current database, on the server machine only. Each step can end it
// without touching the data: ConfirmOthersClosed, the warning, which needs an explicit yes, and
// the file dialog.
void TMain_F::NRestoreClick() {
    if (!IsLocalServer()) {
        ShowWarning(QStringLiteral("对不起，客户端不能执行此操作，请在服务器上进行恢复！"));
        return;
    }
    if (!RunCommand<bool()>(QStringLiteral("ConfirmOthersClosed"))) return;
    if (AskWarning(QStringLiteral("警告！此操作将会替换当前数据库中的数据，当前数据库中的数据将丢失！继续吗？")) != IDYES)
        return;
    // The filter is built from the configured extension: with \"bak\" it reads \"bak文件(*.bak)\".
    const QString ext = PrnInfor.BakFileExt;
    const QString file = DialogHost::current().chooseFile(
        {.folder = AppSetup.WorkPath, .filter = ext + QStringLiteral("文件(*.") + ext + QStringLiteral(")")});
    if (file.isEmpty()) return;
    // Only a successful restore reloads the unit, the system model and the menu; after a failure
    // the window keeps showing what it had.
    if (RunCommand<bool(const QString&, bool)>(QStringLiteral("RestoreDatabase"), file, true))
        ReloadAfterDatabaseChange();
}

void TMain_F::NSelectBackClick() {
    const QString file = QFileDialog::getOpenFileName(this, QString(), AppSetup.AppPath,
                                                      QStringLiteral("图片文件(*.jpg);;(*.bmp)"));
    // An empty name means the dialog was cancelled, and the present background stays.
    if (file.isEmpty()) return;
    AppSetup.BackPicture = file;
    applyBackPicture();
}

void TMain_F::NCancelBackClick() {
    // An empty path makes applyBackPicture fall back to the dark brush, and lets SetClientColor
    // take effect again.
    AppSetup.BackPicture.clear();
    applyBackPicture();
}

void TMain_F::NHotKeyHelpClick() {
    DialogHost::current().messageBox({QStringLiteral("快捷键帮助"), QStringLiteral("F5 　＝　保存\r\nF2 　＝　弹出代码选择框\r\nEsc　＝　取消\r\n"),
                                      MsgIcon::None, {IDOK}, IDOK});
}

void TMain_F::NUserHelpClick() {
    // The parts are joined without a separator, so AppPath must end with one. An ExeName of
    // \"Abc\" gives AbcHelp.htm in the program folder.
    const QString file = AppSetup.AppPath + AppSetup.ExeName + QStringLiteral("Help.htm");
    if (!QFile::exists(file)) {
        ShowInfo(file + QStringLiteral("文件不存在，请从安装盘中复制此文件到可执行程序的目录下！"));
        return;
    }
    const QString regName = QStringLiteral("UserHelp_F");
    QMdiSubWindow* sub = FindOpenForm(regName);
    if (!sub) {
        auto* viewer = new TUserHelp_F(file);
        // Help opens without CheckComUnit, so FormCaption may still hold another function's title.
        // The viewer is given its own title, which addChild then leaves alone.
        viewer->setWindowTitle(ApplicationTitle() + Item(QStringLiteral("NHelp"))->text());
        sub = addChild(viewer, regName);
        sub->show();
    }
    BringToFront(sub);
}

void TMain_F::NOpenWorkPathClick() {
    // The folder may not exist yet, and a file manager could not open it; mkpath also succeeds
    // when it is already there.
    QDir().mkpath(AppSetup.WorkPath);
    if (!DesktopOpen(AppSetup.WorkPath))
        ShowWarning(QStringLiteral("找不到可以打开文件夹的程序（文件管理器），无法打开用户目录。\r\n用户目录是：") +
                    QDir::toNativeSeparators(AppSetup.WorkPath));
}

void TMain_F::NPrinterSetupClick() {
    if (!PrintersInstalled()) {
        ShowInfo(QStringLiteral("请先安装好打印机的驱动程序"));
        return;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.exec();
}

// --- Exit path

void TMain_F::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) event->accept();
    else event->ignore();
}

// Runs the closing steps in order and returns whether the window may close. Only the answer to the
// last question can stop it, and by then the automatic backup, the log shrinking and the audit
// refresh have been done; a cancelled exit goes through them again next time.
bool TMain_F::FormCloseQuery() {
    if (SysPara.AutoBakDB.on()) AutoBackup();
    if (!AppSetup.IsFirebird()) RunCommand<void()>(QStringLiteral("ShrinkLogFile"));
    if (SysPara.SupplierMustAudit.on() || SysPara.ClientMustAudit.on()) {
        if (AskYesNo(QStringLiteral("刷新供应商及客户的审核状态吗？\r\n注：供应商及客户设置为需审核时，需时常刷新其有效状态，"
                                           "证照过期的自动为未审核！")) == IDYES)
            RunCommand<void(int)>(QStringLiteral("RefreshCertAudit"), 0);
    }
    if (SysPara.NotHintBakDB.on()) return true;
    return AskBackupOnExit();
}

// Returns false only for Cancel, which keeps the program open. A client leaves without being
// asked, and No leaves at once. Yes leads to the file dialog, and the program closes even if no
// file is chosen there.
bool TMain_F::AskBackupOnExit() {
    if (!IsLocalServer()) return true;
    QString text = QStringLiteral("备份数据库吗？") + QStringLiteral("\r\n上次手工备份时间：") +
                   ReadLineFile(QStringLiteral("LastBakDate.emd")) + QStringLiteral("\r\n") +
                   QStringLiteral("上次手工备份路径：") + ReadLineFile(QStringLiteral("LastBakPath.emd"));
    // The automatic backup has run earlier in FormCloseQuery, so these lines already show its new
    // time and path if it succeeded.
    if (SysPara.AutoBakDB.on())
        text += QStringLiteral("\r\n") + QStringLiteral("上次自动备份时间：") +
                ReadLineFile(QStringLiteral("LastAutoBakDate.emd")) + QStringLiteral("\r\n") +
                QStringLiteral("上次自动备份路径：") + ReadLineFile(QStringLiteral("LastAutoBakPath.emd"));
    text += QStringLiteral("\r\n") + QStringLiteral("提示：备份数据库可防止数据丢失，如重装系统，可用备份的文件恢复数据。");
    const int answer = AskYesNoCancel(text);
    if (answer == IDCANCEL) return false;
    if (answer == IDNO) return true;
    if (DBVarObj->CheckPower(QStringLiteral("XU"))) {
        ShowInfo(QStringLiteral("没有备份权限，请与超级管理员联系！"));
        return true;
    }
    // The same name as a backup from the menu: one rule, one set of files.
    const QString file = ChooseBackupFile(BackupFileName(QDate::currentDate()));
    if (!file.isEmpty()) RunCommand<bool(const QString&, bool)>(QStringLiteral("BackupDatabase"), file, true);
    return true;
}

// Makes the unattended copy at exit, on the server machine and only with a target folder set. It
// returns nothing, so a failed copy does not hold up the exit.
void TMain_F::AutoBackup() {
    if (AppSetup.AutoBakPath.isEmpty() || !IsLocalServer()) return;
    // Nothing sold yet, nothing worth a copy; an unanswered count skips it too.
    if (SqlValue(QStringLiteral("select count(*) from aOutMemo")).toInt() == 0) return;
    QString file = AppSetup.AutoBakPath + QStringLiteral("/自动备份") + AppSetup.DBName + '.' + PrnInfor.BakFileExt;
    // Removes the doubled slash that appears when the folder already ends in one: \"D:/bak/\" with
    // database \"shop\" and extension \"bak\" gives \"D:/bak/自动备份shop.bak\". The name carries no
    // date, so each run uses the same file.
    file.replace(QStringLiteral("//"), QStringLiteral("/"));
    QDir().mkpath(AppSetup.AutoBakPath);   // the work folder is made when first written to
    // The notes below are written only after a successful copy, so the exit question goes on
    // showing the last one that worked. The third argument is false here and true for backups the
    // operator asks for.
    if (!RunCommand<bool(const QString&, bool)>(QStringLiteral("BackupDatabase"), file, false)) return;
    try {
        WriteLineFile(QStringLiteral("LastAutoBakDate.emd"),
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        WriteLineFile(QStringLiteral("LastAutoBakPath.emd"), file);
    } catch (const std::exception&) {
        // The backup is made; only the note of when and where is missing.
    }
}

// --- Window operations of the database-and-function object

void LockMainWindowUpdate() {
    if (!Main_F) return;
    Main_F->setUpdatesEnabled(false);
    // A flag rather than a count: one UnlockWindowUpdate resumes drawing however many locks came
    // before it.
    Main_F->UpdateLocks = 1;
}

void UnlockWindowUpdate() {
    if (!Main_F) return;
    Main_F->UpdateLocks = 0;
    Main_F->setUpdatesEnabled(true);
}

// Despite its plain yes or no it also shows the message, so callers just return on true. The
// settings window SysIni_F does not count, nor does the navigator, which is not registered.
bool OtherChildrenOpen() {
    for (const QString& name : MVars->OpenForms) {
        if (name == QLatin1String("SysIni_F")) continue;
        ShowInfo(QStringLiteral("请先关闭其它所有子窗体，然后再执行此功能！"));
        return true;
    }
    return false;
}

void ShowFunctionCaption(const QString& title) {
    if (!Main_F) return;
    QString shown = title;
    // Spaces are dropped for display only; SetFunctionCaption keeps the title in
    // MVars->FuncCaption unchanged. Code comparing with the panel must drop them too, as
    // ClearFunctionCaptionOf does.
    shown.remove(' ');
    Main_F->pFunction->setText(shown);
}

void SetFunctionCaption(const QString& title) {
    ShowFunctionCaption(title);
    MVars->FuncCaption = title;
}

void ClearFunctionCaption() {
    if (Main_F) Main_F->pFunction->clear();
    HideProgress();
}

// Clears the panel only if it still shows this title, so that a function that ends late does not
// wipe the caption of the one now in front. The progress display is hidden in either case.
void ClearFunctionCaptionOf(const QString& title) {
    if (!Main_F) return;
    QString shown = title;
    shown.remove(' ');
    if (Main_F->pFunction->text() == shown) Main_F->pFunction->clear();
    HideProgress();
}

void ShowBusyCaption(const QString& text) {
    // With no function window open (the navigator is not registered) the caption of the last
    // one closed must not come back: the panel goes blank.
    if (MVars->OpenForms.isEmpty()) {
        ShowFunctionCaption(QString());
        MVars->FormCaption.clear();
        return;
    }
    ShowFunctionCaption(text);
}

// Shows the bar at a position held within 0 to 100, so 120 becomes 100, and the label repeats the
// value the bar took.
void SetProgress(int position) {
    if (!Main_F) return;
    // The wait cursor is pushed only when no override is active, so repeated calls do not pile up
    // cursors.
    if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
    Main_F->SMProgressBar1->show();
    Main_F->lPercent->show();
    Main_F->SMProgressBar1->setValue(qBound(0, position, 100));
    Main_F->lPercent->setText(QString::number(Main_F->SMProgressBar1->value()) + '%');
    // Paints at once: during a long operation control does not return to the event loop, and an
    // ordinary update would wait until the end.
    Main_F->repaint();
}

void StepProgress(int step) {
    if (!Main_F) return;
    const int position = Main_F->SMProgressBar1->value();
    // For work of unknown length the bar starts over instead of stopping at the end. With a step
    // of 3 it goes from 96 to 99 and then to 2; from 98 it reaches 101, held at 100, and then 2.
    SetProgress(position > 98 ? 2 : position + step);
}

// Ends any progress display and is harmless when none is shown. The loop removes every override
// cursor, including those set by other code, and does so even without a main window.
void HideProgress() {
    if (Main_F) {
        Main_F->SMProgressBar1->hide();
        Main_F->lPercent->hide();
        Main_F->SMProgressBar1->setValue(0);
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void ShowServerPanel() {
    if (Main_F) Main_F->SetStatusPanel(6, AppSetup.ServerName + '-' + AppSetup.DBName);
}

void ShowSysModelPanel() {
    if (Main_F) Main_F->SetStatusPanel(5, SysPara.SysModel == 1 ? QStringLiteral("简明型") : QStringLiteral("标准型"));
}

void ShowOperatorPanel() {
    if (!Main_F) return;
    QString text = QStringLiteral("操作员：") + CurOperator.OperatorID + ' ' + CurOperator.OperatorName;
    if (!CurOperator.GroupName.isEmpty()) text += '[' + CurOperator.GroupName + ']';
    Main_F->SetStatusPanel(2, text);
}

// Copies the unit from DBVarObj to the selector, the reverse of eCurComUnit_IDChange. The blocker
// keeps that handler from writing the unit back and loading the formats again. The name box is not
// blocked, so a changed name still reaches the navigator.
void ShowCurComUnit() {
    if (!Main_F) return;
    const QSignalBlocker quiet(Main_F->eCurComUnit_ID);
    Main_F->eCurComUnit_ID->setText(DBVarObj->CurComUnitID);
    Main_F->eCurComUnit_Name->setText(DBVarObj->CurComUnitName);
}

// Brings the window in line with a database that was just replaced. The blanked name is what lets
// LoadDefaultComUnit go on, and the blanked ID makes its setText count as a change even when the
// new database gives the same unit ID. The blocker keeps the empty ID from being taken as the
// current unit.
void ReloadAfterDatabaseChange() {
    if (!Main_F) return;
    {
        const QSignalBlocker quiet(Main_F->eCurComUnit_ID);
        Main_F->eCurComUnit_ID->clear();
        Main_F->eCurComUnit_Name->clear();
    }
    LoadDefaultComUnit();
    ShowSysModelPanel();
    SetupMainMenu();
}

// Selects a first unit when none is shown; a name already on screen ends it at once. If the table
// has no rows or the query fails, it returns silently and no unit is chosen.
void LoadDefaultComUnit() {
    if (!Main_F || !Main_F->eCurComUnit_Name->text().trimmed().isEmpty()) return;
    try {
        // TopWord must bring its own spaces: \" top \" gives \"select top 1 ComUnit_ID, ...\".
        // There is no order by, so which unit comes first is up to the database.
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select") + SQLLang.TopWord +
                                                  QStringLiteral("1 ComUnit_ID, ComUnit_Name from cComUnit"));
        if (!q.next()) return;
        DBVarObj->CurComUnitID = q.value(0).toString().trimmed();
        DBVarObj->CurComUnitName = q.value(1).toString().trimmed();
    } catch (const SqlError&) {
        return;
    }
    // Changing the ID fires eCurComUnit_IDChange, which loads the number formats for this unit;
    // the name is then written from DBVarObj as that handler left it.
    Main_F->eCurComUnit_ID->setText(DBVarObj->CurComUnitID);
    Main_F->eCurComUnit_Name->setText(DBVarObj->CurComUnitName);
}
