// The main menu as the operator meets it: every item of the table answers, the rules of the
// parameters, the series and the operator decide what shows, and the administrator's items
// refuse anyone else in their handlers.
#include "tests/shell/shell_fixture.h"

#include "common/window_registry.h"
#include "core/sys_para.h"
#include "shell/function_openers.h"
#include "shell/main_menu.h"
#include "shell/shell_services.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolButton>

namespace {
const QString kNotProvided = QStringLiteral("功能尚未提供，未作任何修改！");
const QString kAdminOnly = QStringLiteral("对不起，只有以超级管理员登录才能使用此功能！");

// A stand-in for a window of a subsystem: it remembers the role it was made for and closes
// at once when shown modally.
struct StandIn : QWidget {
    explicit StandIn(const WindowRole& r) : role(r) {}
    WindowRole role;
};
// exec notes the role and returns at once, so a walk over the menu does not stop at a modal
// window.
struct StandInDialog : QDialog {
    explicit StandInDialog(const WindowRole& r) : role(r) {}
    int exec() override {
        opened << role.regName;
        return QDialog::Rejected;
    }
    WindowRole role;
    // Static because the tests never get hold of the dialog itself. It is shared by all of them,
    // so it has to be cleared before each command whose windows are to be read.
    static inline QStringList opened;
};

// An entry without a caption, or one that leads to a submenu, has nothing to run.
bool isCommand(const MenuItemDef& d) { return d.caption && !d.submenu; }

}  // namespace

class MainMenu : public ShellTest {
protected:
    // Series, goods word and operator are set before SetupMainMenu, which derives captions and
    // visibility from them. A test that changes one of them later has to call it again.
    void SetUp() override {
        SysPara.SeriesNo = "1";
        SysPara.GoodsTitle = "药品";
        DBVarObj->LoadOperator("ADMIN");
        DBVarObj->CurComUnitID = "01";
        AddUnit("01", "总店");
        new TMain_F;
        Main_F->resize(1200, 800);
        Main_F->show();
        SetupMainMenu();
    }
    void TearDown() override {
        for (const QString& c : standIns_) RegisterWindow(c, nullptr);
    }
    // Stand-ins for every window the menu names that its subsystem has not registered yet;
    // the modal ones as dialogs.
    void RegisterStandIns() {
        for (const MenuItemDef& d : MainMenuItems()) {
            // A modal window stands in even when built: the walk checks the menu, not the window.
            if (!d.window || (HasWindow(d.window) && d.opens != Opens::Modal) || standIns_.contains(d.window)) continue;
            // The list serves TearDown, and it also keeps a window named by several items from
            // being registered twice.
            standIns_ << d.window;
            if (d.opens == Opens::Modal)
                RegisterWindow(d.window, [](const WindowRole& r) -> QWidget* { return new StandInDialog(r); });
            else
                RegisterWindow(d.window, [](const WindowRole& r) -> QWidget* { return new StandIn(r); });
        }
    }
    // Asks the flag of the action, so the answer holds while the menu itself is closed.
    bool Shows(const char* name) const { return Main_F->Item(name)->isVisible(); }
    int Children() const { return Main_F->MdiArea->subWindowList().size(); }
    void CloseChildren() {
        // Deletes the windows outright, without a close event that one of them could refuse. The
        // item walk expects OpenForms to hold just the next window's name, so deleting must take
        // the old name out as well.
        qDeleteAll(Main_F->MdiArea->subWindowList());
        QApplication::processEvents();
    }
    QStringList standIns_;
    // The messages one command showed.
    QStringList Run(QAction* item) {
        // Emptied first, so that the result belongs to this command alone.
        t.dialogs.shown.clear();
        item->trigger();
        QApplication::processEvents();
        return Messages();
    }
};

TEST_F(MainMenu, EveryItemHasAFunctionAndOneWithoutItsWindowSaysSoAndOpensNothing) {
    for (const MenuItemDef& d : MainMenuItems()) {
        if (!isCommand(d)) continue;
        SCOPED_TRACE(d.name);
        EXPECT_TRUE(d.run || d.opener || d.window) << "nothing to run";
        if (!d.window && !d.opener) continue;   // own handlers are tried by their windows' tests
        // Items the parameters, the series or the operator hide are passed over, as an operator
        // could not choose them.
        if (!Shows(d.name)) continue;
        if (d.window && HasWindow(d.window)) continue;
        // An opener does not name its window in the table, so OpenerWindow is asked which one it
        // leads to.
        if (d.opener && HasWindow(OpenerWindow(d.opener))) continue;
        const QStringList messages = Run(Main_F->Item(d.name));
        ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
        // The message has a beginning that varies with the item, so only its ending is compared.
        EXPECT_TRUE(messages[0].endsWith(kNotProvided)) << messages[0].toStdString();
        EXPECT_EQ(Children(), 0);
    }
}

TEST_F(MainMenu, EachWindowItemOpensItsWindowInItsRoleOnceAndTheToolBarRunsTheItems) {
    RegisterStandIns();
    SysPara.PermitOut = "Y";   // sales out without stock
    for (const MenuItemDef& d : MainMenuItems()) {
        // The administrator's items are left to the next test, which checks that they refuse other
        // operators.
        if (!isCommand(d) || !d.window || d.admin) continue;
        SCOPED_TRACE(d.name);
        StandInDialog::opened.clear();
        Run(Main_F->Item(d.name));
        // A modal item must reach exec exactly once, in the role of its table row, and leave
        // nothing in the MDI area.
        if (d.opens == Opens::Modal) {
            EXPECT_EQ(StandInDialog::opened, QStringList{d.regName});
            EXPECT_EQ(Children(), 0);
            continue;
        }
        ASSERT_EQ(Children(), 1) << Messages().join('|').toStdString();
        QWidget* opened = Main_F->MdiArea->subWindowList().first()->widget();
        // The menu's ellipsis stays in the menu: the window and the main title go without it.
        for (const QString& title : {opened->windowTitle(), Main_F->windowTitle()})
            EXPECT_FALSE(title.contains("...") || title.contains("…")) << title.toStdString();
        if (auto* w = dynamic_cast<StandIn*>(opened)) {   // a subsystem's own window has its own title
            EXPECT_EQ(w->role.regName, d.regName);
            // An item whose caption ends in three dots must give a window titled with the same
            // words without them.
            EXPECT_EQ(w->windowTitle(), MenuCaption(d).remove("..."));
        }
        EXPECT_EQ(MVars->OpenForms, QStringList{d.regName});
        // The kind is set by the item for its window to read. Rows that carry no kind are not
        // checked, since the value may come from an item before.
        if (d.inKind) {
            EXPECT_EQ(DBVarObj->InBillKind, d.inKind);
        }
        if (d.outKind) {
            EXPECT_EQ(DBVarObj->OutBillKind, d.outKind);
        }
        Run(Main_F->Item(d.name));
        EXPECT_EQ(Children(), 1) << "a second choice raises the open window";
        // Without this the next item would find two windows, and the check for one child would
        // fail.
        CloseChildren();
    }

    // The tool-bar buttons run their items: the same window, the same answer.
    RegisterWindow("TQryOutMemo_F", [](const WindowRole& r) -> QWidget* { return new StandIn(r); });
    const struct {
        QToolButton* button;
        const char* item;
    } buttons[] = {{Main_F->btnOut, "NBD"},        {Main_F->btnBillOut, "NCB"}, {Main_F->btnCode, "NAC"},
                   {Main_F->btnLeadQry, "NVW"},    {Main_F->btnBillIn, "NCA"},  {Main_F->btnCacu, "NCacu"},
                   {Main_F->btnChangeCasher, "NChangeCasher"}};
    // Each button is clicked first and its messages, dialogs and window titles are noted; then the
    // menu item is run from the same empty state and has to give the same three lists.
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.item);
        StandInDialog::opened.clear();
        // The click does not go through Run, so the earlier messages have to be cleared here.
        t.dialogs.shown.clear();
        b.button->click();
        QApplication::processEvents();
        const QStringList byButton = Messages();
        const QStringList windows = StandInDialog::opened;
        QStringList titles;
        for (QMdiSubWindow* s : Main_F->MdiArea->subWindowList()) titles << s->widget()->windowTitle();
        // The window must go before the item is run, which would otherwise only raise it and prove
        // nothing.
        CloseChildren();
        StandInDialog::opened.clear();
        EXPECT_EQ(Run(Main_F->Item(b.item)), byButton);
        EXPECT_EQ(StandInDialog::opened, windows);
        QStringList again;
        for (QMdiSubWindow* s : Main_F->MdiArea->subWindowList()) again << s->widget()->windowTitle();
        EXPECT_EQ(again, titles);
        // Two empty results would also be equal, so at least one of the three lists must have
        // something in it.
        EXPECT_TRUE(!byButton.isEmpty() || !windows.isEmpty() || !titles.isEmpty()) << "the button did nothing";
        CloseChildren();
    }
}

TEST_F(MainMenu, TheAdministratorsItemsRefuseAnyoneElseAndStayHiddenFromThem) {
    RegisterStandIns();
    const char* const adminItems[] = {"NOperator", "NGroup", "NClearDB", "NRestore",
                                      "NDBStruct", "NOutSYS", "NInSys",   "NInFromOther"};
    for (const char* name : adminItems) EXPECT_TRUE(Shows(name)) << name;

    // The group has some rights, so the operator is an ordinary one who may work, just not the
    // administrator.
    AddGroup("G1", {"EB", "AA", "BD"});
    AddOperator("U", "营业员", "G1", "");
    DBVarObj->LoadOperator("U");
    SetupMainMenu();
    for (const char* name : adminItems) {
        SCOPED_TRACE(name);
        // This item is exempt from the check for hiding, yet its handler has to refuse like the
        // others.
        if (QLatin1String(name) != QLatin1String("NInFromOther")) {
            EXPECT_FALSE(Shows(name));
        }
        StandInDialog::opened.clear();
        // trigger reaches the handler even though the item is hidden, so the refusal has to be the
        // handler's own.
        EXPECT_EQ(Run(Main_F->Item(name)), QStringList{kAdminOnly});
        EXPECT_EQ(Children(), 0);
        EXPECT_TRUE(StandInDialog::opened.isEmpty());
    }
    EXPECT_FALSE(Shows("NPower"));

    // A relogin as ADMIN brings them back.
    DBVarObj->LoadOperator("ADMIN");
    // Running the setup again has to show items as well as hide them, or a relogin would leave the
    // menu of the operator before.
    SetupMainMenu();
    for (const char* name : adminItems) EXPECT_TRUE(Shows(name)) << name;
}

TEST_F(MainMenu, ParametersAndTheSeriesDecideWhatShows) {
    // goods word in the captions
    EXPECT_EQ(Main_F->Item("NCF")->text(), "药品查询");
    EXPECT_EQ(Main_F->Item("NMateBad")->text(), "药品报损");
    EXPECT_EQ(Main_F->Item("NUnSalableWarn")->text(), "滞销药品预警");

    // Each row sets one parameter and lists what must then be hidden and shown. With HideCharge at
    // Y, for example, NPosOut and NChangeCasher go while NBD stays; the next row sets N and
    // expects both back.
    const struct {
        TSettingField para;
        const char* value;
        QStringList hidden;
        QStringList shown;
    } cases[] = {
        {&TSysPara::HideCharge, "Y", {"NPosOut", "NChangeCasher"}, {"NBD"}},
        {&TSysPara::HideCharge, "N", {}, {"NPosOut", "NChangeCasher"}},
        {&TSysPara::HideScore, "Y", {"NWarnClientEnd", "NClientScoreQry"}, {"NWarnClientBirth"}},
        {&TSysPara::ViewSeller, "N", {"NVP", "N25"}, {}},
        {&TSysPara::ViewReceipt, "Y", {}, {"NVL", "NVM"}},
        {&TSysPara::HideStuff, "Y", {"NEE", "N6", "NCK"}, {"NCE"}},
        {&TSysPara::ComDivMode, "K", {"NAA0"}, {"NAA"}},
        {&TSysPara::ComDivMode, "", {"NAA"}, {"NAA0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        c.para.text(SysPara) = c.value;
        SetupMainMenu();
        for (const QString& name : c.hidden) EXPECT_FALSE(Shows(name.toLatin1())) << name.toStdString();
        for (const QString& name : c.shown) EXPECT_TRUE(Shows(name.toLatin1())) << name.toStdString();
        // Emptied after each row, so that a row shows the effect of its own parameter alone.
        c.para.text(SysPara) = QString();
    }
    // The tool-bar button has to follow the same parameter as its menu item NChangeCasher.
    SysPara.HideCharge = "Y";
    SetupMainMenu();
    EXPECT_FALSE(Main_F->btnChangeCasher->isVisible());
    SysPara.HideCharge.text.clear();

    const struct {
        const char* series;
        QStringList shown;
        QStringList hidden;
    } series[] = {
        {"1", {"NGSP", "NDoorRec", "NPreBook", "NRecRecipe", "NSGspWarn", "NCGspWarn"}, {"NFix", "NCarCareWarn", "NVY"}},
        {"3", {"NGSP", "NDoorRec", "NPreBook", "NSGspWarn"}, {"NRecRecipe", "N45", "NRecModal", "NRecipe"}},
        {"2", {}, {"NGSP", "NDoorRec", "NSGspWarn", "NCGspWarn", "NFix"}},
        {"4", {"NFix", "NCarCareWarn", "NVY", "NVU"}, {"NGSP", "NSGspWarn", "NCGspWarn", "NV0"}},
    };
    // The passes run on one window, so each setup must undo the one before: NFix is hidden for
    // series 1 and 2 and has to show again for 4, while NGSP goes the other way.
    for (const auto& s : series) {
        SCOPED_TRACE(s.series);
        SysPara.SeriesNo = s.series;
        SetupMainMenu();
        for (const QString& name : s.shown) EXPECT_TRUE(Shows(name.toLatin1())) << name.toStdString();
        for (const QString& name : s.hidden) EXPECT_FALSE(Shows(name.toLatin1())) << name.toStdString();
    }
}

TEST_F(MainMenu, SalesOutWithoutStockIsRefusedBeforeItsWindow) {
    RegisterStandIns();
    SysPara.PermitOut = "N";
    SysPara.OutArith = "A";
    EXPECT_EQ(Run(Main_F->Item("NBD")),
              QStringList{"对不起，没有库存，不能出库！\r\n建议：先设置期初库存或者先入库或者在参数设置里将\"允许负库存\"设为√状态"});
    EXPECT_EQ(Children(), 0);
}

TEST_F(MainMenu, TheQueryAnalyzerShowsAfterTheStatusBarIsDoubleClicked) {
    EXPECT_FALSE(Shows("NQryAnalyZer"));
    Main_F->StatusBar1DblClick();
    EXPECT_TRUE(Shows("NQryAnalyZer"));
    // A later setup, as after a relogin, must not hide the item again.
    SetupMainMenu();
    EXPECT_TRUE(Shows("NQryAnalyZer"));
}

// A shop's screen may be 1024x768: every menu shows its items whole, without scrolling.
TEST_F(MainMenu, EveryMenuShowsItsItemsWithinA768HighScreen) {
    for (QAction* top : Main_F->menuBar()->actions()) {
        QMenu* menu = top->menu();
        // Entries without a menu and menus hidden by the rules have no height to check.
        if (!menu || !top->isVisible()) continue;
        int shown = 0;
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator()) {
                ++shown;
                EXPECT_FALSE(a->text().trimmed().isEmpty()) << qPrintable(top->text());
            }
        // A menu whose items are all hidden should itself be hidden, so a visible one must have at
        // least one item.
        EXPECT_GT(shown, 0) << qPrintable(top->text());
        // popup returns at once, unlike exec, and lays the menu out, which gives the height
        // measured below.
        menu->popup(Main_F->mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        EXPECT_LE(menu->height(), 768) << qPrintable(top->text());
        Screenshot(menu, "menu_" + top->objectName());
        menu->hide();
    }
}

TEST_F(MainMenu, ReceivingStockInWithoutTheUnitsOwnNumberPrefixOnlyAsksForIt) {
    RegisterStandIns();
    // Answers the question about the prefix with Yes. The unit made in SetUp was given no prefix,
    // so the question does come.
    t.dialogs.answers = {IDYES};
    EXPECT_EQ(Run(Main_F->Item("NEG")),
              QStringList{"为了避免与总部的入库单号重复，请您先设置入库单号前缀\r\n提示：在单位信息中设置，不能与总部的入库单号前缀重复，"
                          "设置吗？"});
    // Yes leads to the unit's form, where the prefix is set.
    EXPECT_EQ(MVars->OpenForms, QStringList{"cComUnitInB_F"});
}

// Alt+letter presses the working window's button before the menu with the same letter opens
// (保存&S against 系统(&S)); a letter no enabled button of the window has opens the menu.
TEST_F(MainMenu, AltLetterPressesTheWindowsButtonBeforeTheMenuWithTheSameLetter) {
    Main_F->activateWindow();
    // Keys and focus go to the active window, so the test stops here if the main window does not
    // become it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main_F));
    int saves = 0;
    QPushButton* save = nullptr;
    QLineEdit* edit = nullptr;
    // save and edit are filled when OpenFunction calls this maker, so they are used only after
    // form has been found not null.
    QWidget* form = Main_F->OpenFunction({"", "AltKeys_F", nullptr, [&](QWidget*) -> QWidget* {
                                              auto* w = new QWidget;
                                              save = new QPushButton(QStringLiteral("保存&S"), w);
                                              edit = new QLineEdit(w);
                                              edit->move(0, 40);
                                              QObject::connect(save, &QPushButton::clicked, [&] { ++saves; });
                                              return w;
                                          },
                                          {}});
    ASSERT_NE(form, nullptr);
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);

    QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
    // The press may arrive through the event loop, so the count is polled for up to two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(saves, 1, 2000);
    EXPECT_TRUE(edit->text().isEmpty()) << "the letter is not typed";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    save->setEnabled(false);
    // The focus is set again, since pressing and disabling the button may have moved it.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
    // That nothing happens cannot be polled for, so the test waits a fixed time before it counts.
    QTest::qWait(300);
    EXPECT_EQ(saves, 1) << "a disabled button leaves the letter to the menu bar";
    // An open menu would take the keys sent next, so it is closed first.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();

    // A letter that no button or menu takes is not typed either: in the window's field, nor in
    // a field of a dialog over the main window (a report's goods code).
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_K, Qt::AltModifier);
    EXPECT_TRUE(edit->text().isEmpty()) << "the window's field";
    QDialog report(Main_F);
    auto* goods = new QLineEdit(&report);
    report.show();
    report.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&report));
    goods->setFocus();
    QTest::keyClick(goods, Qt::Key_P, Qt::AltModifier);
    // A plain digit follows the Alt letter. The text must be exactly 1, which shows both that P
    // was swallowed and that the field does accept typing.
    QTest::keyClick(goods, Qt::Key_1);
    EXPECT_EQ(goods->text(), QStringLiteral("1")) << "the dialog's field";
}
