/*
 * Drives the main window through opening functions, closing, backup and progress display, and
 * checks the state it leaves behind. SetUp builds a new main window and one ordinary operator; a
 * test then logs an operator in where rights matter, calls Main_F and compares the messages, the
 * MDI sub-windows and MVars->OpenForms. No dialog waits for a user: replies are put in
 * t.dialogs.answers beforehand, and the questions are read back from t.dialogs.shown and
 * fileRequests. Much of the input is global (AppSetup, SysPara, PrnInfor, DBVarObj), so a test
 * must set the values it depends on before the call that reads them.
 */
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "tests/shell/shell_fixture.h"

#include "shell/calculator.h"
#include "shell/navigator.h"
#include "common/record_window.h"
#include "shell/app_icon.h"
#include "tests/common/desktop_recorder.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/prn_infor.h"
#include "shell/shell_services.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

namespace {
// A function window with a 新建 button that the opener presses.
struct TestForm : QWidget {
    explicit TestForm(QWidget* parent = nullptr) : QWidget(parent) {
        btnAdd = new QPushButton(QStringLiteral("新建(&A)"), this);
        btnAdd->setObjectName("btnAdd");
        // Connected inside the constructor, so a press that comes straight after construction is
        // already counted.
        connect(btnAdd, &QPushButton::clicked, this, [this] { ++newDocuments; });
    }
    QPushButton* btnAdd;
    int newDocuments = 0;
};

// Counts runs of the create callback. It outlives a single test, so SetUp sets it back to 0; still
// 1 after two opens means that the second open reused the window.
int created = 0;

// The entry asks for the right BD while SetUp's group holds only AB, so U1 is refused and ADMIN
// gets through. The name Test_F is the key under which the window appears in OpenForms and is
// found by FindOpenForm.
FunctionEntry testFunction(QAction* item = nullptr) {
    return {"BD", "Test_F", item, [](QWidget*) -> QWidget* {
                ++created;
                auto* f = new TestForm;
                // Pressed within the callback, so newDocuments is 1 when OpenFunction returns.
                // Reusing the window does not run the callback, and no second document is started.
                f->btnAdd->click();
                return f;
            },
            {}};
}
}  // namespace

class MainWindow : public ShellTest {
protected:
    void SetUp() override {
        created = 0;
        AddGroup("G1", {"AB"});
        AddOperator("U1", "营业员", "G1", "");
        // The pointer is not kept: the lines below reach the window through the global Main_F, so
        // it has to be constructed first.
        new TMain_F;
        Main_F->show();
        // Without a current unit OpenFunction refuses ordinary functions, so one is set for all
        // tests here; the test of that refusal clears it again.
        DBVarObj->CurComUnitID = "01";
    }
};

TEST_F(MainWindow, AFunctionOpensOnceBehindItsRight) {
    DBVarObj->LoadOperator("U1");
    EXPECT_EQ(Main_F->OpenFunction(testFunction()), nullptr);
    EXPECT_EQ(Messages(), QStringList{"权限不够，请与超级管理员联系！"});
    EXPECT_TRUE(Main_F->MdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(MVars->OpenForms.isEmpty());

    DBVarObj->LoadOperator("ADMIN");
    // The caption comes from the menu item: the single space at each end goes, the four spaces
    // between the characters stay.
    auto* item = Main_F->NSystem->addAction(QStringLiteral(" 出    库 "));
    QWidget* first = Main_F->OpenFunction(testFunction(item));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MVars->FormCaption, "出    库");
    EXPECT_EQ(first->windowTitle(), "出    库");
    EXPECT_EQ(static_cast<TestForm*>(first)->newDocuments, 1);
    // Taken out of the maximised state on purpose, so that isMaximized below proves that the
    // second open maximises the window again.
    Main_F->MdiArea->subWindowList().first()->showNormal();
    QWidget* second = Main_F->OpenFunction(testFunction(item));
    EXPECT_EQ(second, first);
    EXPECT_EQ(created, 1);
    ASSERT_EQ(Main_F->MdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(Main_F->MdiArea->subWindowList().first()->isMaximized());
    EXPECT_EQ(Main_F->MdiArea->activeSubWindow()->widget(), first);
    EXPECT_EQ(MVars->OpenForms, QStringList{"Test_F"});

    Main_F->MdiArea->subWindowList().first()->close();
    QApplication::processEvents();
    // With no event loop running, processEvents leaves deferred deletions waiting, so they are
    // delivered by hand before OpenForms is read.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(MVars->OpenForms.isEmpty());
}

TEST_F(MainWindow, WithoutACurrentUnitOnlyTheUnitMenuOpens) {
    DBVarObj->LoadOperator("ADMIN");
    DBVarObj->CurComUnitID.clear();
    // The same missing unit gives two different messages; the series letter alone decides which.
    const struct { const char* letter; const char* message; } cases[] = {
        {"S", "请先新建单位信息！"},
        {"N", "请先选择单位信息！"},
    };
    for (const auto& c : cases) {
        AppSetup.SeriesLetter = c.letter;
        // Messages add up, so without this the second round would compare two entries with a list
        // of one.
        t.dialogs.shown.clear();
        EXPECT_EQ(Main_F->OpenFunction(testFunction()), nullptr);
        EXPECT_EQ(Messages(), QStringList{c.message});
    }
    // The unit is still missing, yet the same function opens when its menu item is NAA0: the
    // exemption hangs on the action, not on the window's name.
    EXPECT_NE(Main_F->OpenFunction(testFunction(Main_F->NAA0)), nullptr);
}

TEST_F(MainWindow, AFailingFormStillReleasesTheWindowLock) {
    DBVarObj->LoadOperator("ADMIN");
    FunctionEntry broken = testFunction();
    // The exception must end inside OpenFunction: its text becomes the message, the result is
    // nullptr and no name stays registered.
    broken.create = [](QWidget*) -> QWidget* { throw std::runtime_error("表不存在"); };
    EXPECT_EQ(Main_F->OpenFunction(broken), nullptr);
    // Both the counter and the widget's own flag are checked, because a window whose updates stay
    // disabled no longer repaints.
    EXPECT_EQ(Main_F->UpdateLocks, 0);
    EXPECT_TRUE(Main_F->updatesEnabled());
    EXPECT_EQ(Messages(), QStringList{"表不存在"});
    EXPECT_TRUE(MVars->OpenForms.isEmpty());
}

TEST_F(MainWindow, QueryVariantRegistersOnceAndComesToTheFront) {
    DBVarObj->LoadOperator("ADMIN");
    // The entry has no menu item, so the title can only come from the second argument.
    QWidget* q = Main_F->OpenQueryFunction(testFunction(), "日志查询");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(), "日志查询");
    // Another window is put in front first; otherwise the query window would still be the active
    // one and the check below would prove nothing.
    Main_F->OpenFunction({"", "Other_F", nullptr, [](QWidget*) { return new QWidget; }, {}});
    EXPECT_EQ(Main_F->OpenQueryFunction(testFunction(), "日志查询"), q);
    EXPECT_EQ(Main_F->MdiArea->activeSubWindow()->widget(), q);
    EXPECT_EQ(created, 1);
}

TEST_F(MainWindow, ARecordWindowBackInFrontNamesItselfAgain) {
    // Two windows of the same local type, told apart only by their titles, so the label has to
    // take its text from the window that was activated.
    struct Entry : TRecordWindow {
        Entry() : TRecordWindow({.fields = {{"eStuff_Name", "姓名", 10}}, .keyField = "eStuff_Name"}) {}
        bool SaveRecord(SqlTransaction&, char) override { return true; }
    } card, unit;
    card.setWindowTitle("药品字典－新建");
    unit.setWindowTitle("计量单位维护");
    card.show();
    QApplication::setActiveWindow(&card);
    unit.show();
    QApplication::setActiveWindow(&unit);
    EXPECT_EQ(Main_F->pFunction->text(), "计量单位维护");
    unit.close();
    // The card is shown once but activated twice; the second activation has to write its title
    // back over the one left by the closed window.
    QApplication::setActiveWindow(&card);
    EXPECT_EQ(Main_F->pFunction->text(), "药品字典－新建");
}

TEST_F(MainWindow, ProgressAndFunctionCaption) {
    // The label drops the inner spaces, while MVars keeps the caption as given.
    SetFunctionCaption("出    库");
    EXPECT_EQ(Main_F->pFunction->text(), "出库");
    EXPECT_EQ(MVars->FuncCaption, "出    库");
    // Clearing works only for the caption now set, so a window that closes late cannot wipe
    // another's. The comparison uses the spaced form, as the successful call further down shows.
    ClearFunctionCaptionOf("入库");
    EXPECT_EQ(Main_F->pFunction->text(), "出库");
    SetProgress(99);
    // 99 and 5 would pass 100, so the bar starts again at 2, not at the remainder 4. The next step
    // adds normally: 2 + 5 = 7.
    StepProgress(5);
    EXPECT_EQ(Main_F->SMProgressBar1->value(), 2);
    EXPECT_EQ(Main_F->lPercent->text(), "2%");
    StepProgress(5);
    EXPECT_EQ(Main_F->SMProgressBar1->value(), 7);
    // Clearing the caption also ends the progress display: the bar is hidden and no override
    // cursor is left on the stack.
    ClearFunctionCaptionOf("出    库");
    EXPECT_EQ(Main_F->pFunction->text(), "");
    EXPECT_FALSE(Main_F->SMProgressBar1->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindow, ClosingAsksForABackupOnTheServerOnly) {
    DBVarObj->LoadOperator("ADMIN");
    // Cancel keeps the window open, No lets it close, and with another machine as the server there
    // is no question, so that case needs no answer.
    const struct { const char* server; QList<int> answers; bool closed; int questions; } cases[] = {
        {"127.0.0.1", {IDCANCEL}, false, 1},
        {"127.0.0.1", {IDNO}, true, 1},
        {"192.0.2.7", {}, true, 0},
    };
    for (const auto& c : cases) {
        AppSetup.ServerName = c.server;
        t.dialogs.shown.clear();
        t.dialogs.answers = c.answers;
        // The second case closes the window. If it were not shown again, the third would find it
        // hidden already and pass without testing the close.
        Main_F->show();
        Main_F->close();
        EXPECT_EQ(!Main_F->isVisible(), c.closed) << c.server;
        EXPECT_EQ(t.dialogs.shown.size(), c.questions) << c.server;
    }
}

TEST_F(MainWindow, TheBackupQuestionTellsTheLastBackupsAndHonoursXU) {
    AppSetup.ServerName = "127.0.0.1";
    // The two files hold the date and path of the last manual backup; the question quotes each on
    // a line of its own.
    WriteLineFile("LastBakDate.emd", "2024-05-01");
    WriteLineFile("LastBakPath.emd", "/backup/a.bak");
    SysPara.AutoBakDB = "N";
    DBVarObj->LoadOperator("ADMIN");
    t.dialogs.answers = {IDNO};
    EXPECT_TRUE(Main_F->AskBackupOnExit());
    EXPECT_EQ(Messages().first(),
              "备份数据库吗？\r\n上次手工备份时间：2024-05-01\r\n上次手工备份路径：/backup/a.bak\r\n"
              "提示：备份数据库可防止数据丢失，如重装系统，可用备份的文件恢复数据。");
    EXPECT_EQ(t.dialogs.shown.first().caption, "询问");

    // U2's group holds XU, and a Yes then ends in the refusal. The result is still true, as it is
    // after a No, so a refused backup does not keep the program open.
    AddGroup("G2", {"XU"});
    AddOperator("U2", "乙", "G2", "");
    DBVarObj->LoadOperator("U2");
    t.dialogs.shown.clear();
    t.dialogs.answers = {IDYES};
    EXPECT_TRUE(Main_F->AskBackupOnExit());
    EXPECT_EQ(Messages().last(), "没有备份权限，请与超级管理员联系！");
}

TEST_F(MainWindow, TheSaveDialogProposesTheUnitAndDate) {
    DBVarObj->CurComUnitName = "总店";
    PrnInfor.BakFileExt = "vbk";
    // N puts the full date in the name, 2024-03-05. Y leaves only the day, 05, so names repeat
    // every month and at most 31 files per unit name build up.
    SysPara.Bak31Day = "N";
    EXPECT_EQ(Main_F->BackupFileName(QDate(2024, 3, 5)), "总店2024-03-05备份.vbk");
    SysPara.Bak31Day = "Y";
    EXPECT_EQ(Main_F->BackupFileName(QDate(2024, 3, 5)), "总店05备份.vbk");
    SysPara.Bak31Day.text.clear();

    // No file is prepared as an answer, so the result is empty, but the request is still recorded.
    // The proposed name must arrive unchanged, brackets included.
    EXPECT_EQ(Main_F->ChooseBackupFile("总店(2024-03-05)备份.vbk"), "");
    ASSERT_EQ(t.dialogs.fileRequests.size(), 1);
    const FileRequest& asked = t.dialogs.fileRequests[0];
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.proposed, "总店(2024-03-05)备份.vbk");
    EXPECT_EQ(asked.filter, "vbk文件(*.vbk)");
    EXPECT_EQ(asked.folder, AppSetup.WorkPath);
}

TEST_F(MainWindow, AutomaticBackupCopiesTheDatabaseOnceSomethingWasSold) {
    AppSetup.ServerName = "127.0.0.1";
    AppSetup.AutoBakPath = t.home() + "auto/";
    QDir().mkpath(AppSetup.AutoBakPath);
    PrnInfor.BakFileExt = "vbk";
    // The name holds the database name but no date, so each automatic backup goes to the same
    // file.
    const QString file = AppSetup.AutoBakPath + "自动备份" + AppSetup.DBName + ".vbk";
    Main_F->AutoBackup();
    EXPECT_FALSE(QFile::exists(file));   // no sales yet
    ASSERT_TRUE(ExecSqlPlain("insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID) values ('01', 'X1', 1)"));
    // Same call, same settings: the one row added to aOutMemo is all that makes the difference.
    // The path written is also noted in LastAutoBakPath.emd.
    Main_F->AutoBackup();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(ReadLineFile("LastAutoBakPath.emd"), file);
}

TEST_F(MainWindow, AWindowOpenedAfterAMessageIsInFrontOfTheNavigatorAndHoldsTheKeyboard) {
    DBVarObj->LoadOperator("ADMIN");
    Main_F->resize(1024, 768);
    Main_F->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main_F));
    CreateNavigator();
    ASSERT_NE(Navigator(), nullptr);
    // Gives the navigator both the front place and the keyboard, so that the new window has to
    // take them away from it.
    Navigator()->eImeName->setFocus();
    ASSERT_EQ(Main_F->MdiArea->activeSubWindow()->objectName(), "Navi_F");
    // The first round opens a form whose button can take the keyboard, the second a bare QLineEdit
    // that takes it itself.
    for (int round = 0; round < 2; ++round) {
        // A message has the keyboard while the link's window opens; the main window is active
        // again only afterwards.
        QWidget message;
        message.show();
        message.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&message));
        QWidget* w = Main_F->OpenFunction(round == 0 ? testFunction()
                                                     : FunctionEntry{"", "Other_F", nullptr, [](QWidget*) { return new QLineEdit; }, {}});
        ASSERT_NE(w, nullptr);
        message.close();
        Main_F->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main_F));
        ASSERT_NE(Main_F->MdiArea->activeSubWindow(), nullptr);
        EXPECT_EQ(Main_F->MdiArea->activeSubWindow()->widget(), w) << round;
        QWidget* keys = QApplication::focusWidget();
        // isAncestorOf is false for the widget itself, so the line edit of the second round needs
        // the separate comparison.
        EXPECT_TRUE(w == keys || w->isAncestorOf(keys))
            << round << ' ' << (keys ? keys->metaObject()->className() : "none") << ' '
            << (keys ? keys->objectName().toStdString() : std::string());
    }
}

TEST_F(MainWindow, QueryWindowsFitTheWorkAreaAndTilingLeavesTheNavigatorWhole) {
    DBVarObj->LoadOperator("ADMIN");
    Main_F->resize(1024, 768);
    CreateNavigator();
    QMdiSubWindow* navigator = nullptr;
    for (QMdiSubWindow* sub : Main_F->MdiArea->subWindowList())
        if (sub->objectName() == "Navi_F") navigator = sub;
    ASSERT_NE(navigator, nullptr);
    const QSize naviSize = navigator->size();
    FunctionEntry tall = testFunction();
    tall.create = [](QWidget*) -> QWidget* {
        auto* f = new TestForm;
        f->resize(1200, 1400);   // designed larger than the screen
        return f;
    };
    QWidget* q = Main_F->OpenQueryFunction(tall, "日志查询");
    ASSERT_NE(q, nullptr);
    QMdiSubWindow* sub = Main_F->FindOpenForm("Test_F");
    // On a 1024 x 768 screen (the test screen is 800 wide, where query windows open maximised).
    sub->showNormal();
    // Made too large again, so that the fit checked below is the work of PlaceQueryWindow and not
    // left over from opening.
    sub->resize(1200, 1400);
    // The screen size is an argument, which lets the placing for a wide screen be tried on a
    // narrow one.
    Main_F->PlaceQueryWindow(sub, QSize(1024, 768));
    const QRect area = Main_F->MdiArea->viewport()->rect();
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_TRUE(area.contains(sub->geometry())) << sub->geometry().width() << 'x' << sub->geometry().height();
    EXPECT_EQ(sub->height(), area.height());

    Main_F->OpenFunction({"", "Other_F", nullptr, [](QWidget*) { return new QWidget; }, {}});
    Main_F->TileSubWindows(Qt::Vertical);
    EXPECT_EQ(navigator->size(), naviSize);
    // Only the query window and Other_F share the width, half each; a navigator counted in would
    // leave them a third.
    EXPECT_EQ(sub->width(), area.width() / 2);
}

TEST_F(MainWindow, TheToolBarNamesTheWindowInFrontAndNothingOnceItCloses) {
    DBVarObj->LoadOperator("ADMIN");
    CreateNavigator();
    // Neither entry has a menu item, so the label can only show the title set in the callback.
    QWidget* first = Main_F->OpenFunction({"", "First_F", nullptr, [](QWidget*) {
                                               auto* w = new QWidget;
                                               w->setWindowTitle("入库");
                                               return w;
                                           }, {}});
    QWidget* second = Main_F->OpenFunction({"", "Second_F", nullptr, [](QWidget*) {
                                                auto* w = new QWidget;
                                                w->setWindowTitle("库存盘点");
                                                return w;
                                            }, {}});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Main_F->pFunction->text(), "库存盘点");
    Main_F->FindOpenForm("Second_F")->close();
    QApplication::processEvents();
    EXPECT_EQ(Main_F->pFunction->text(), "入库");
    Main_F->FindOpenForm("First_F")->close();
    QApplication::processEvents();
    // The navigator is still open at this point, but it puts no name on the tool bar.
    EXPECT_EQ(Main_F->pFunction->text(), "");
}

TEST_F(MainWindow, TheExitBackupIsNamedAsTheMenuBackup) {
    AppSetup.ServerName = "127.0.0.1";
    DBVarObj->LoadOperator("ADMIN");
    DBVarObj->CurComUnitName = "总店";
    PrnInfor.BakFileExt = "vbk";
    t.dialogs.answers = {IDYES};
    EXPECT_TRUE(Main_F->AskBackupOnExit());
    ASSERT_EQ(t.dialogs.fileRequests.size(), 1);
    // Compared with BackupFileName itself, so the check holds whichever form Bak31Day selects. No
    // file was chosen, and AskBackupOnExit still returned true.
    EXPECT_EQ(t.dialogs.fileRequests[0].proposed, Main_F->BackupFileName(QDate::currentDate()));
}

TEST_F(MainWindow, EveryWindowCarriesTheProgramsOwnIcon) {
    InstallApplicationIcon();
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_GE(icon.availableSizes().size(), 4);
    // Drawn here: a blue square, not the toolkit's default.
    const QImage small = icon.pixmap(32, 32).toImage();
    EXPECT_EQ(small.pixelColor(16, 4).blue() > small.pixelColor(16, 4).red(), true);
    QWidget any;
    // Equal cache keys mean the same icon: a widget with none of its own falls back to the
    // application's.
    EXPECT_EQ(any.windowIcon().cacheKey(), icon.cacheKey());
    Screenshot(Main_F, "icon");
    FailureShot(icon.pixmap(64, 64).toImage(), QStringLiteral("app_icon"));
    // The icon belongs to the whole application, so it is taken away again.
    QApplication::setWindowIcon(QIcon());
}

TEST_F(MainWindow, TheNavigatorFollowsTheParametersAndTheUnitAfterARestoreOrASwitch) {
    DBVarObj->LoadOperator("ADMIN");
    AddUnit("01", "旧药店");
    DBVarObj->CurComUnitName = "旧药店";
    SysPara.GoodsTitle = "药品";
    SysPara.HideClient = "N";
    CreateNavigator();
    TNavi_F* navi = Navigator();
    ASSERT_NE(navi, nullptr);
    EXPECT_EQ(navi->Link("lMateInfor")->text(), "药品字典");
    EXPECT_FALSE(navi->Link("lClient")->isHidden());

    // The database now in place names its unit and goods otherwise and hides the clients.
    ASSERT_TRUE(ExecBound("update cComUnit set ComUnit_Name=? where ComUnit_ID='01'", {"新帐套药店"}));
    SysPara.GoodsTitle = "商品";
    SysPara.HideClient = "Y";
    // CurComUnitName still holds the old name and only the table has the new one, so the reload
    // must read the unit again. It updates the existing navigator, and navi stays valid.
    ReloadAfterDatabaseChange();
    EXPECT_EQ(navi->lComName->text(), "新帐套药店");
    EXPECT_EQ(navi->Link("lMateInfor")->text(), "商品字典");
    EXPECT_TRUE(navi->Link("lClient")->isHidden());
    EXPECT_EQ(navi->CellOf("lStat"), QPoint(3, 0));   // the statistics take the clients' place
    SysPara.GoodsTitle.clear();
    SysPara.HideClient.text.clear();
}

TEST_F(MainWindow, TheNavigatorOffersThePatchDownload) {
    CreateNavigator();
    TLinkLabel* patch = Navigator()->Link("Label8");
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->text(), "下载升级补丁");
    // Collects the https addresses that are opened, so it must exist before the click.
    DesktopRecorder browser(QStringLiteral("https"));
    QTest::mouseClick(patch, Qt::LeftButton);
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_TRUE(browser.opened[0].startsWith("https://")) << browser.opened[0].toStdString();
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(MainWindow, TheCalculatorOpensAtItsOwnSizeWithTheKeyboardInItsInput) {
    DBVarObj->LoadOperator("ADMIN");
    Main_F->resize(1024, 768);
    Main_F->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main_F));
    auto* calc = qobject_cast<TCaculator_F*>(OpenCaculator());
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), calc->eInput);
    // A maximised window would take up nearly the whole width of the 1024 wide main window.
    EXPECT_LT(calc->width(), 600);
    QTest::keyClicks(QApplication::focusWidget(), "12");
    EXPECT_EQ(calc->eInput->text().trimmed(), "12");
}
