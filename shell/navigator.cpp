// The navigator and the set-up wizard: labels that run the main menu's items.
#include "shell/navigator.h"

#include "common/message_boxes.h"
#include "shell/admin_only.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "platform/desktop_shell.h"
#include "shell/main_window.h"
#include "core/command_registry.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A QPointer turns null by itself when the widget is destroyed, so Navigator() can't hand out a
// dangling pointer and CreateNavigator() may then build a new one.
QPointer<TNavi_F> navigator;

// Triggers the menu's own action, so a label runs the same handler as the menu item. Without a
// main window, or with a name the menu lacks, the click does nothing.
void runItem(const char* item) {
    if (!Main_F) return;
    if (QAction* a = Main_F->Item(QLatin1String(item))) a->trigger();
}
QString goods() { return SysPara.GoodsTitle; }

// The labels of the business flow: name, caption, grid cell, and the item it runs.
struct NaviLink {
    const char* name;
    const char* caption;
    int row, column;
    const char* item;   // nullptr: handled in code
};
// The names become object names for Link(). The two rows without an item, lMateInfor and lSysIni,
// are connected by hand in the constructor; a new nullptr row needs the same, or its label does
// nothing.
const NaviLink kLinks[] = {
    {"lComInfor", "单位信息", 0, 0, "NAA"},      {"lMateInfor", "字典", 1, 0, nullptr},
    {"lSupplier", "供 应 商", 2, 0, "NBB"},      {"lIn", "入    库", 0, 1, "NBC"},
    {"lStockQry", "库存查询", 1, 1, "NEC"},      {"Label6", "库存盘点", 2, 1, "NBK"},
    {"lOut", "销售出库", 0, 2, "NBD"},           {"lPosOut", "前台收银", 1, 2, "NPosOut"},
    {"Label5", "收    入", 2, 2, "NBF"},         {"lWarn", "支    出", 3, 2, "NBE"},
    {"lClient", "客    户", 0, 3, "NBA"},        {"lStat", "统计报表", 1, 3, "NDB"},
    {"lChart", "分析图表", 2, 3, "NDA"},         {"lLeaderQry", "领导查询", 3, 3, "NVW"},
    {"lSysPara", "参数设置", 4, 0, "NAB"},       {"lSysIni", "系统初始化－>", 4, 3, nullptr},
};
// Rows are counted in the side panel's own grid. The names must differ from those in kLinks,
// because Link() searches both panels.
const NaviLink kFixLinks[] = {
    {"Label3", "报 修 单", 0, 0, nullptr}, {"Label4", "结 算 单", 1, 0, "NV0"}, {"Label7", "领料出库", 2, 0, "NBD"},
    {"lFW", "服务项目", 3, 0, nullptr},    {"Label11", "客户查询", 4, 0, "NCC"},
};
}  // namespace

// The colour is kept because hovering replaces the whole style sheet and leaveEvent has to rebuild
// it.
TLinkLabel::TLinkLabel(const QString& text, QWidget* parent, const QColor& color) : QLabel(text, parent), color_(color) {
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("color: %1").arg(color_.name()));
}
void TLinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
}
void TLinkLabel::enterEvent(QEnterEvent*) { setStyleSheet(QStringLiteral("color: red")); }
void TLinkLabel::leaveEvent(QEvent*) { setStyleSheet(QStringLiteral("color: %1").arg(color_.name())); }

// The order matters: labels first, then the handlers found through Link(), and last the two Apply
// methods, which look labels up by name and use them unchecked. Called earlier, they would meet
// null pointers.
TNavi_F::TNavi_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Navi_F"));
    setWindowTitle(QStringLiteral("业务导航"));
    pComName = new QFrame(this);
    pComName->setObjectName(QStringLiteral("pComName"));
    lComName = new QLabel(pComName);
    lComName->setObjectName(QStringLiteral("lComName"));
    QFont big = lComName->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lComName->setFont(big);
    (new QHBoxLayout(pComName))->addWidget(lComName, 0, Qt::AlignCenter);

    pNavi = new QFrame(this);
    pNavi->setObjectName(QStringLiteral("pNavi"));
    grid_ = new QGridLayout(pNavi);
    grid_->setHorizontalSpacing(40);
    grid_->setVerticalSpacing(18);
    for (const NaviLink& l : kLinks) {
        auto* label = new TLinkLabel(QString::fromUtf8(l.caption), pNavi);
        label->setObjectName(QLatin1String(l.name));
        grid_->addWidget(label, l.row, l.column);
        // The lambda copies the pointer, not the row; it points to a string literal, which lives
        // as long as the program.
        if (l.item) connect(label, &TLinkLabel::clicked, this, [item = l.item] { runItem(item); });
    }
    Link(QStringLiteral("lSysPara"))->setToolTip(QStringLiteral("设置您所需要的功能模块和显示格式！"));
    connect(Link(QStringLiteral("lMateInfor")), &TLinkLabel::clicked, this, [] { RunCommand<void(char)>(QStringLiteral("OpenWareIni"), 'M'); });
    connect(Link(QStringLiteral("lSysIni")), &TLinkLabel::clicked, this, &TNavi_F::OpenSysIni);
    auto* tech = new TLinkLabel(QStringLiteral("技术支持"), pNavi, Qt::darkGreen);
    tech->setObjectName(QStringLiteral("lTech"));
    tech->setToolTip(QStringLiteral("欢迎您和我们联系！"));
    connect(tech, &TLinkLabel::clicked, this, [] { runItem("NAbout"); });
    grid_->addWidget(tech, 5, 0);
    auto* patch = new TLinkLabel(QStringLiteral("下载升级补丁"), pNavi, Qt::darkGreen);
    patch->setObjectName(QStringLiteral("Label8"));
    connect(patch, &TLinkLabel::clicked, this, &TNavi_F::OpenPatchPage);
    grid_->addWidget(patch, 5, 1);
    auto* ime = new QLabel(QStringLiteral("汉字输入法"), pNavi);
    eImeName = new QComboBox(pNavi);
    eImeName->setObjectName(QStringLiteral("eImeName"));
    eImeName->setToolTip(QStringLiteral("请选择最常用的汉字输入法"));
    // The input method is the desktop's business here: the list keeps the stored name.
    eImeName->addItem(CurOperator.ImeName.isEmpty() ? QStringLiteral("系统默认") : CurOperator.ImeName);
    // Adding the first entry selects it before the signal below is connected, so the name is
    // written back by hand. An empty stored name thus becomes 系统默认.
    CurOperator.ImeName = eImeName->currentText();
    connect(eImeName, &QComboBox::currentTextChanged, this, [](const QString& t) { CurOperator.ImeName = t; });
    grid_->addWidget(ime, 5, 2);
    grid_->addWidget(eImeName, 5, 3);

    pFix = new QFrame(this);
    pFix->setObjectName(QStringLiteral("pFix"));
    pFix->setFrameShape(QFrame::StyledPanel);
    auto* fix = new QGridLayout(pFix);
    for (const NaviLink& l : kFixLinks) {
        auto* label = new TLinkLabel(QString::fromUtf8(l.caption), pFix);
        label->setObjectName(QLatin1String(l.name));
        fix->addWidget(label, l.row, l.column);
        if (l.item) connect(label, &TLinkLabel::clicked, this, [item = l.item] { runItem(item); });
    }
    // The caption on show at the click decides: 报 修 单 runs NBX, another text NRecRecipe. The
    // string must match the one in ApplySeriesLayout, spaces included.
    connect(Link(QStringLiteral("Label3")), &TLinkLabel::clicked, this, [this] {
        runItem(Link(QStringLiteral("Label3"))->text() == QStringLiteral("报 修 单") ? "NBX" : "NRecRecipe");
    });
    connect(Link(QStringLiteral("lFW")), &TLinkLabel::clicked, this, [] { RunCommand<void(char)>(QStringLiteral("OpenWareIni"), 'F'); });

    auto* body = new QHBoxLayout;
    body->addWidget(pNavi, 1);
    body->addWidget(pFix);
    auto* column = new QVBoxLayout(this);
    column->addWidget(pComName);
    column->addLayout(body, 1);
    // For this series the label and the menu item it runs are renamed together, so that both read
    // alike.
    if (SysPara.SeriesNo == QLatin1String("8")) {
        Link(QStringLiteral("lOut"))->setText(QStringLiteral("出    库"));
        if (Main_F)
            if (QAction* a = Main_F->Item(QStringLiteral("NBD"))) a->setText(QStringLiteral("出    库"));
    }
    lComName->setText(DBVarObj->CurComUnitName);
    ApplyParaLabels();
    ApplySeriesLayout();
}

// Finds a label by object name at any depth under this widget, or returns null. Callers here don't
// check the result, so renaming a table row means changing its callers too.
TLinkLabel* TNavi_F::Link(const QString& name) const { return findChild<TLinkLabel*>(name); }

// x is the column and y the row: lStat gives (3, 1), or (3, 0) without clients. A label outside
// grid_, such as one in pFix, gives (-1, -1).
QPoint TNavi_F::CellOf(const QString& name) const {
    int row = -1, column = -1, rs = 0, cs = 0;
    if (const int i = grid_->indexOf(Link(name)); i >= 0) grid_->getItemPosition(i, &row, &column, &rs, &cs);
    return {column, row};
}

void TNavi_F::ApplyParaLabels() {
    Link(QStringLiteral("lMateInfor"))->setText(goods() + QStringLiteral("字典"));
    const bool client = !SysPara.HideClient.on();
    Link(QStringLiteral("lClient"))->setVisible(client);
    Link(QStringLiteral("lPosOut"))->setVisible(!SysPara.HideCharge.on());
    // Without clients the statistics take the clients' place.
    TLinkLabel* stat = Link(QStringLiteral("lStat"));
    // Taken out before it is added again, so the grid holds it once however often this runs. The
    // hidden lClient keeps its item in row 0, column 3, the cell lStat then shares.
    grid_->removeWidget(stat);
    grid_->addWidget(stat, client ? 1 : 0, 3);
    if (Main_F)
        if (QAction* distribution = Main_F->Item(QStringLiteral("NBJ")); distribution && distribution->isVisible())
            distribution->setVisible(client);
    Link(QStringLiteral("lSysIni"))->setVisible(IsAdminLoggedIn());
}

// Derives the side panel from the menu: an item counts only if it exists and is visible, so the
// result is final only once the menu is set up for the series. Without Main_F both tests fail and
// pFix is hidden.
void TNavi_F::ApplySeriesLayout() {
    auto visible = [](const char* item) {
        QAction* a = Main_F ? Main_F->Item(QLatin1String(item)) : nullptr;
        return a && a->isVisible();
    };
    const bool clinic = visible("NRecRecipe");
    pFix->setVisible(visible("NV0") || clinic);
    // Both ways: the navigator is laid out once before the menu knows the series.
    Link(QStringLiteral("Label3"))->setText(clinic ? QStringLiteral("病历处方") : QStringLiteral("报 修 单"));
    Link(QStringLiteral("Label7"))->setText(clinic ? QStringLiteral("药品销售") : QStringLiteral("领料出库"));
    Link(QStringLiteral("Label4"))->setVisible(!clinic);
}

// Checks the login again at the click, although ApplyParaLabels hides the label from other
// operators. The exception's text is only shown here, not thrown.
void TNavi_F::OpenSysIni() {
    if (!IsAdminLoggedIn()) {
        ShowInfo(QString::fromUtf8(AdminOnly().what()));
        return;
    }
    if (OtherChildrenOpen() || !Main_F) return;
    // The empty code asks for no permission, as the login was checked above, and the empty last
    // member sets no precondition.
    Main_F->OpenFunction({QString(), QStringLiteral("SysIni_F"), nullptr, [](QWidget*) -> QWidget* { return new TSysIni_F; }, {}});
}

void TNavi_F::OpenPatchPage() {
    const QString page = QString::fromLatin1(kUpdatePage);
    if (!DesktopOpen(page)) ShowInfo(QStringLiteral("未能打开浏览器，请在浏览器中访问：") + page);
}

TNavi_F* Navigator() { return navigator; }

void CreateNavigator() {
    if (navigator || !Main_F) return;
    navigator = new TNavi_F;
    // With this parameter on, the navigator is still created, as a hidden window owned by Main_F,
    // so Navigator() isn't null and its labels can be updated.
    if (SysPara.HideNavi.on()) {
        navigator->setParent(Main_F, Qt::Window);
        navigator->hide();
        return;
    }
    // A child of the work area that is not one of the function windows.
    QMdiSubWindow* sub = Main_F->MdiArea->addSubWindow(navigator, Qt::SubWindow | Qt::FramelessWindowHint);
    sub->setObjectName(QStringLiteral("Navi_F"));
    sub->show();
}

// A name of up to 30 characters shows whole; one of 31 shows as its first 30 and three dots.
// Before the navigator exists the call has no effect.
void ShowNaviComUnit() {
    if (!navigator) return;
    const QString name = DBVarObj->CurComUnitName;
    navigator->lComName->setText(name.size() > 30 ? name.left(30) + QStringLiteral("...") : name);
}

// --- The set-up wizard

namespace {
struct WizardStep {
    const char* name;
    const char* caption;   // "{goods}" stands for the goods word
};
// The order here is the order on screen. The step numbers are part of the captions, and the notes
// in the constructor repeat the total and the optional numbers, so adding or moving a step means
// changing those texts too.
const WizardStep kSteps[] = {
    {"lClearDB", "①.清库(可选：一般用于初次使用时清除示例数据)"},
    {"lComInfor", "②.登记单位信息"},
    {"lPara", "③.设置系统参数（可选）"},
    {"lPower", "④.设置操作员权限（可选）"},
    {"lMateInfor", "⑤.初始化{goods}字典（可选）"},
    {"lQiChu", "⑥.设置期初库存（可选：设置现有{goods}的原始库存）"},
    {"lBakDB", "⑦.备份数据库（必选：备份初始化好的数据）"},
};
}  // namespace

TSysIni_F::TSysIni_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SysIni_F"));
    setWindowTitle(QStringLiteral("系统初始化"));
    auto* column = new QVBoxLayout(this);
    for (const char* note : {"进行系统初始化共有以下 7 步，可按顺序进行设置，", "其中：①③④⑤⑥步是可选步骤，视实际情况可以跳过。"})
        column->addWidget(new QLabel(QString::fromUtf8(note), this));
    for (const WizardStep& s : kSteps) {
        auto* step = new TLinkLabel(QString(), this);
        step->setObjectName(QLatin1String(s.name));
        column->addWidget(step);
    }
    for (const char* note : {"注：系统初始化只是在系统正式使用之初进行设置，", "一旦设置好后，就无需再进行初始化设置，",
                             "否则会清除数据库中有用的数据。"})
        column->addWidget(new QLabel(QString::fromUtf8(note), this));
    auto* exit = new QPushButton(QStringLiteral("返回&X"), this);
    exit->setObjectName(QStringLiteral("btnExit"));
    column->addWidget(exit, 0, Qt::AlignRight);
    column->addStretch();
    // Inside the work area the form is the content of a QMdiSubWindow, and closing that takes the
    // frame along; a form on its own closes itself.
    connect(exit, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        else close();
    });
    connect(Step(QStringLiteral("lClearDB")), &TLinkLabel::clicked, this, [] {
        QAction* item = Main_F ? Main_F->Item(QStringLiteral("NClearDB")) : nullptr;
        OpenClearDB(item ? item->text() : QStringLiteral("数据清理(清库)"), 'I');
    });
    connect(Step(QStringLiteral("lComInfor")), &TLinkLabel::clicked, this, [] { runItem("NAA"); });
    // The goods word may have changed by the time runItem returns from the parameter item, so the
    // captions are set again.
    connect(Step(QStringLiteral("lPara")), &TLinkLabel::clicked, this, [this] {
        if (OtherChildrenOpen()) return;
        runItem("NAB");
        ApplyGoodsWord();
    });
    connect(Step(QStringLiteral("lPower")), &TLinkLabel::clicked, this, [] { runItem("NOperator"); });
    connect(Step(QStringLiteral("lMateInfor")), &TLinkLabel::clicked, this, [] { runItem("NAC"); });
    connect(Step(QStringLiteral("lQiChu")), &TLinkLabel::clicked, this, [] { runItem("NED"); });
    connect(Step(QStringLiteral("lBakDB")), &TLinkLabel::clicked, this, [] { runItem("NBak"); });
    ApplyGoodsWord();
}

TLinkLabel* TSysIni_F::Step(const QString& name) const { return findChild<TLinkLabel*>(name); }

// Starts from the templates in kSteps, not from the text on show, because {goods} is gone from a
// label after the first replacement.
void TSysIni_F::ApplyGoodsWord() {
    for (const WizardStep& s : kSteps)
        Step(QLatin1String(s.name))->setText(QString::fromUtf8(s.caption).replace(QStringLiteral("{goods}"), goods()));
}
