// Every menu item, tool-bar button and picker button either does its work or says that its
// function is not provided yet; none does nothing.
#include "config/config_services.h"
#include "core/local_files.h"
#include "tests/shell/shell_fixture.h"

#include "shell/navigator.h"
#include "common/window_registry.h"
#include "common/button_edit.h"
#include "core/app_setup.h"
#include "core/sys_para.h"
#include "core/sql_transaction.h"
#include "goods/goods_dictionary.h"
#include "goods/stock_warnings.h"
#include "shell/login.h"
#include "printing/preview.h"
#include "tests/common/desktop_recorder.h"
#include "tests/core/business_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/watched_dialogs.h"
#include "shell/shell_services.h"

#include <QDialog>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
const QString kNotProvided = QStringLiteral("尚未提供，未作任何修改！");

// What one command did that the operator can see.
struct Outcome {
    QStringList messages;
    QStringList modals;        // class names of the modal windows it opened
    int fileDialogs = 0;       // file dialogs it asked for
    int newChildren = 0;       // child windows added to the main window
    QStringList desktop;       // files handed to the desktop
    bool closedMainWindow = false;
    bool visible() const {
        return !messages.isEmpty() || !modals.isEmpty() || fileDialogs > 0 || newChildren > 0 || !desktop.isEmpty() ||
               closedMainWindow;
    }
    std::string describe() const {
        return ("messages: " + messages.join('|') + " modals: " + modals.join('|') + " children: " +
                QString::number(newChildren))
            .toStdString();
    }
};

// Every command of a window as the operator reaches it: menu-bar items, tool buttons and
// the picker buttons of its visible fields that can be clicked, each with the caption the operator sees.
QList<QPair<QString, std::function<void()>>> commandsOf(QWidget* window) {
    QList<QPair<QString, std::function<void()>>> commands;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;   // what the operator cannot reach
            if (a->menu()) walk(a->menu());
            else commands.append({a->text(), [a] { a->trigger(); }});
        }
    };
    if (auto* main = qobject_cast<QMainWindow*>(window))
        for (QAction* top : main->menuBar()->actions())
            if (top->menu()) walk(top->menu());
    if (auto* toolBar = window->findChild<QWidget*>(QStringLiteral("pButtons")))
        for (QToolButton* b : toolBar->findChildren<QToolButton*>())
            if (!qobject_cast<TComboSMEdit*>(b->parentWidget())) commands.append({b->toolTip(), [b] { b->click(); }});
    for (TComboSMEdit* field : window->findChildren<TComboSMEdit*>())
        if (field->isVisible() && field->Button->isEnabled()) commands.append({field->objectName() + QStringLiteral("的选择按钮"), [field] { field->Button->click(); }});
    return commands;
}

// Window arrangement and the background act on the main window itself.
bool actsInPlace(const QString& caption) {
    static const QStringList inPlace = {QStringLiteral("层叠"), QStringLiteral("层叠窗口"), QStringLiteral("平铺"), QStringLiteral("垂直排列"),
                                        QStringLiteral("排列图标"), QStringLiteral("取消背景"),
                                        // the style already on: nothing to do (the help menu's test drives it)
                                        QStringLiteral("XP风格")};
    return inPlace.contains(caption);
}
}  // namespace

class Commands : public ShellTest {
protected:
    void SetUp() override {
        DBVarObj->LoadOperator("ADMIN");
        DBVarObj->CurComUnitID = "01";
        AppSetup.ServerName = "127.0.0.1";
        new TMain_F;
        Main_F->show();
        SetupMainMenu();   // as at login
    }

    // Runs a command, closing each modal window it opens, and tells what it did.
    Outcome Run(const std::function<void()>& command) {
        Outcome o;
        DesktopRecorder desktop;
        t.dialogs.shown.clear();
        t.dialogs.fileRequests.clear();
        const int children = Main_F->MdiArea->subWindowList().size();
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&o] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            o.modals << QString::fromLatin1(modal->metaObject()->className());
            // A dialog is rejected (also the locked screen, which refuses Esc); a modal query
            // window closes.
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->QDialog::done(QDialog::Rejected);
            else modal->close();
        });
        closer.start(10);
        command();
        closer.stop();
        QApplication::processEvents();
        o.messages = Messages();
        o.fileDialogs = int(t.dialogs.fileRequests.size());
        o.newChildren = Main_F->MdiArea->subWindowList().size() - children;
        o.desktop = desktop.opened;
        o.closedMainWindow = !Main_F->isVisible();
        return o;
    }
    // The next command starts from the bare main window.
    void CloseChildren() {
        qDeleteAll(Main_F->MdiArea->subWindowList());
        Main_F->show();
    }
    // Runs every command of the window, and every picker button of the windows they open.
    void ExpectEveryCommandShowsItsEffect(QWidget* window) {
        for (const auto& [caption, command] : commandsOf(window)) {
            if (actsInPlace(caption)) continue;
            expectVisible(caption, Run(command));
            for (QMdiSubWindow* child : Main_F->MdiArea->subWindowList())
                for (const auto& [picker, click] : commandsOf(child->widget()))
                    expectVisible(caption + " / " + picker, Run(click));
            CloseChildren();
        }
    }

private:
    static void expectVisible(const QString& caption, const Outcome& o) {
        EXPECT_TRUE(o.visible()) << caption.toStdString() << " did nothing";
        for (const QString& m : o.messages) {
            if (m.contains(QStringLiteral("尚未提供"))) {
                EXPECT_TRUE(m.endsWith(kNotProvided)) << m.toStdString();
            }
        }
    }
};

TEST_F(Commands, EveryMenuItemToolButtonAndPickerButtonShowsItsEffect) {
    ASSERT_GT(commandsOf(Main_F).size(), 20);
    ExpectEveryCommandShowsItsEffect(Main_F);
    Tlog_F login;
    login.show();
    ExpectEveryCommandShowsItsEffect(&login);
}

TEST_F(Commands, ToolButtonsOfFunctionsNotBuiltSaySoAndChangeNothing) {
    RegisterWindow("TChangeCasher_F", {});   // taken back: a window nobody registered
    const struct { QToolButton* button; const char* message; } cases[] = {
        {Main_F->btnChangeCasher, "收银员交班功能尚未提供，未作任何修改！"},
    };
    for (const auto& c : cases) {
        const Outcome o = Run([&] { QTest::mouseClick(c.button, Qt::LeftButton); });
        EXPECT_EQ(o.messages, QStringList{QString::fromUtf8(c.message)}) << o.describe();
        EXPECT_TRUE(o.modals.isEmpty() && o.newChildren == 0) << c.message;
    }
    EXPECT_TRUE(MVars->OpenForms.isEmpty());
}

TEST_F(Commands, TheLeaderQueryButtonOpensOneQuickQueryWindow) {
    for (int click = 0; click < 2; ++click) {
        const Outcome o = Run([&] { QTest::mouseClick(Main_F->btnLeadQry, Qt::LeftButton); });
        EXPECT_TRUE(o.messages.isEmpty()) << o.describe();
        EXPECT_EQ(o.newChildren, click == 0 ? 1 : 0) << o.describe();
    }
    EXPECT_EQ(MVars->OpenForms, QStringList{"LeaderQry_F"});
}

TEST_F(Commands, TheCalculatorButtonOpensOneCalculator) {
    for (int click = 0; click < 2; ++click) {
        const Outcome o = Run([&] { QTest::mouseClick(Main_F->btnCacu, Qt::LeftButton); });
        EXPECT_TRUE(o.messages.isEmpty()) << o.describe();
        EXPECT_EQ(o.newChildren, click == 0 ? 1 : 0) << o.describe();
    }
    EXPECT_EQ(MVars->OpenForms, QStringList{"Caculator_F"});
}

TEST_F(Commands, WindowCommandsArrangeTheOpenChildrenAndDropTheBackground) {
    Main_F->resize(1000, 700);
    for (const char* name : {"A_F", "B_F"})
        Main_F->OpenQueryFunction({"", name, nullptr, [](QWidget*) { return new QWidget; }, {}}, name);
    const auto geometries = [] {
        QList<QRect> g;
        for (QMdiSubWindow* s : Main_F->MdiArea->subWindowList()) g << s->geometry();
        return g;
    };
    for (QAction* arrange : {Main_F->NCascade, Main_F->NTileH}) {
        const QList<QRect> before = geometries();
        arrange->trigger();
        EXPECT_NE(geometries(), before) << arrange->text().toStdString();
    }

    const QString picture = t.home() + "back.jpg";
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    AppSetup.BackPicture = picture;
    Main_F->NCancelBack->trigger();
    EXPECT_TRUE(AppSetup.BackPicture.isEmpty());
}

TEST_F(Commands, BackupAfterChoosingAFileWritesItAndNotesWhere) {
    const QString file = t.home() + "总店备份.fbk";
    t.dialogs.files = {file};
    Main_F->NBak->trigger();
    EXPECT_EQ(Messages(), QStringList{"备份成功！"});
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(ReadLineFile("LastBakPath.emd"), file);
}

TEST_F(Commands, WarningsAtLoginRunOnlyWhenTheirParameterAsks) {
    // Nothing to warn about: at login no word, asked for from the menu the empty answer.
    const struct { const char* autoWarn; const char* validWarn; char mode; QStringList shown; } cases[] = {
        {"N", "N", 'N', {}},
        {"Y", "Y", 'N', {}},
        {"N", "N", 'Y', {"当前没有库存预警信息！", "当前没有有效期预警信息！"}},
    };
    for (const auto& c : cases) {
        SysPara.AutoWarn = c.autoWarn;
        SysPara.AutoValidDateWarn = c.validWarn;
        t.dialogs.shown.clear();
        if (c.mode == 'N') LoginWarnings({}, {}, {}, "2024-05-20");
        else {
            StockWarning({}, {}, {}, {}, c.mode);
            ValidDateWarning({}, {}, {}, {}, {}, "2024-05-20", c.mode);
        }
        EXPECT_EQ(Messages(), c.shown) << c.autoWarn << c.validWarn << c.mode;
    }
}

// The login opens its two warnings over the navigator: closing the second brings back the
// first, not the navigator, which would hide it.
TEST_F(Commands, ClosingTheLoginsSecondWarningBringsBackTheFirst) {
    CreateNavigator();
    InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", "G1"}, {"Material_Name", "一"}, {"Use_Flag", "Y"}, {"Lowest_Num", 10}});
    InsertRow(MainDatabase(), "aAuditor", {{"ComUnit_ID", "01"}, {"List_No", 1}, {"aOrder_ID", 1}, {"InWare_No", "I1"},
                                           {"Material_ID", "G1"}, {"StorePos_ID", 1}, {"Batch_No", "B1"}, {"Valid_Date", "20240601"},
                                           {"In_Num", 4}, {"Out_Num", 0}, {"Audit_State", "V"}, {"In_Date", "2024-01-05 09:00:00"}});
    SysPara.AutoWarn = SysPara.AutoValidDateWarn = "Y";
    LoginWarnings("管理员", "2024-05-20", " and a.ComUnit_ID = '01' ", "2024-08-20");
    auto front = [] {
        QMdiSubWindow* sub = Main_F->MdiArea->activeSubWindow();
        return sub ? sub->widget()->windowTitle() : QString();
    };
    ASSERT_EQ(front(), "有效期预警表");
    qobject_cast<TPreview_F*>(Main_F->MdiArea->activeSubWindow()->widget())->ButtonExit->click();
    QApplication::processEvents();
    EXPECT_EQ(front(), "库存预警表");
}

TEST_F(Commands, MainMenuFollowsTheUnitModeAndTheCashierParameter) {
    const struct { const char* divMode; const char* hideCharge; bool selector; bool cashier; } cases[] = {
        {"M", "N", true, true},
        {"K", "Y", false, false},
    };
    for (const auto& c : cases) {
        SysPara.ComDivMode = c.divMode;
        SysPara.HideCharge = c.hideCharge;
        SetupMainMenu();
        EXPECT_EQ(Main_F->eCurComUnit_ID->isVisible(), c.selector) << c.divMode;
        EXPECT_EQ(Main_F->NAA0->isVisible(), c.selector) << c.divMode;
        EXPECT_EQ(Main_F->NAA->isVisible(), !c.selector) << c.divMode;
        EXPECT_EQ(Main_F->btnChangeCasher->isVisible(), c.cashier) << c.hideCharge;
    }
}

TEST_F(Commands, OpeningTheUserFolderWithoutAFileManagerSaysSoAndNamesTheFolder) {
    AppSetup.WorkPath = t.home() + "Work/";
    {
        // No desktop program can be found on an empty search path.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", "");
        Main_F->Item("N21")->trigger();
        qputenv("PATH", path);
    }
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("找不到可以打开文件夹的程序（文件管理器），无法打开用户目录。"));
    EXPECT_TRUE(Messages()[0].endsWith(AppSetup.WorkPath)) << Messages()[0].toStdString();

    t.dialogs.shown.clear();
    DesktopRecorder desktop;
    Main_F->Item("N21")->trigger();
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(desktop.opened, QStringList{AppSetup.WorkPath});
}

// The function caption names the work in hand only while it lasts: the dictionary names itself, its card over it names the card; saving the card gives the
// dictionary its caption back, closing the dictionary the one before it.
TEST_F(Commands, TheDictionaryAndItsCardAreNamedOnlyWhileTheyStand) {
    SysPara.GoodsTitle = "药品";
    SysPara.FourDir = "N";
    for (const char* sql : {
             "insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('01','西药')",
             "insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) "
             "values('01','-','02','感冒药')",
             "insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name) values('1','支')",
             "insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,Material_TinyType,"
             "Material_Unit,Lowest_Num,Top_Num,Material_Pattern,Create_Addr,Use_Flag) "
             "values('01020001','板蓝根颗粒','BLGKL','01','-','02','1',3,30,'10g','广州','Y')",
         })
        ASSERT_TRUE(ExecBound(QString::fromUtf8(sql)));
    QStringList seen;
    OnNextModal([&](QWidget* w) {
        auto* dictionary = qobject_cast<TWareIni_F*>(w);
        ASSERT_NE(dictionary, nullptr);
        seen << Main_F->pFunction->text();
        ASSERT_TRUE(dictionary->Locate("01020001"));
        OnNextModal([&](QWidget* card) {
            ASSERT_NE(card, nullptr);
            seen << Main_F->pFunction->text();
            FailureShot(card, QStringLiteral("windows-goods-card"));
            QTest::keyClick(card, Qt::Key_F5);   // saved: the card closes itself
            if (card->isVisible()) card->close();
        });
        dictionary->btnModify->click();
        seen << Main_F->pFunction->text();
        dictionary->close();
    });
    OpenWareIni('M');
    seen << Main_F->pFunction->text();
    EXPECT_EQ(seen, QStringList({"药品字典", "药品字典－修改", "药品字典", ""})) << Messages().join('|').toStdString();
    FailureShot(Main_F, QStringLiteral("windows-main-after-dictionary"));
}

// The busy text of a warning stands while its rows are made, not behind its answer.
TEST_F(Commands, TheWarningsBusyTextIsGoneWhenItsAnswerShows) {
    QStringList behind;
    const WatchedDialogs watched(t.dialogs, [&](const MessageRequest&) { behind << Main_F->pFunction->text(); });
    Main_F->Item("NWarn")->trigger();
    EXPECT_EQ(Messages(), QStringList{"当前没有库存预警信息！"});
    ASSERT_EQ(behind.size(), 1);
    EXPECT_FALSE(behind[0].contains("正在计算")) << behind[0].toStdString();
    EXPECT_FALSE(Main_F->SMProgressBar1->isVisible());
}
