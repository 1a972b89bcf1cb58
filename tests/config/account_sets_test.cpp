// Account sets driven by clicks: a new set saves the current data first and renames the unit;
// a switch saves the set being left and restores the chosen one.
#include "core/connection.h"
#include "core/sql_exec.h"
#include "tests/shell/shell_fixture.h"

#include "config/account_sets.h"
#include "core/app_setup.h"
#include "core/prn_infor.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "config/config_services.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

class AccountSets : public ShellTest {
protected:
    void SetUp() override {
        // This address counts as the server itself; any other name tried below, such as
        // "shop-server", makes the window refuse its work as a client.
        AppSetup.ServerName = "127.0.0.1";
        PrnInfor.ZtFileExt = "ztf";
        PrnInfor.BakFileExt = "datf";
        AppSetup.WorkPath = t.home();
        DBVarObj->LoadOperator("ADMIN");
        // The pointer is not kept, because the window is reached through Main_F afterwards.
        new TMain_F;
        Main_F->show();
        AddUnit("01", "总店");
        DBVarObj->CurComUnitID = "01";
        DBVarObj->CurComUnitName = "总店";
        form = std::make_unique<TZTao_F>();
        // Replaces the name question. The answer goes back through the reference, and false means
        // cancelled. Once the queued names run out it cancels, which also ends the repeated asking
        // after refused names.
        form->AskSetName = [this](QString& name) {
            asked << name;
            if (names.isEmpty()) return false;
            name = names.takeFirst();
            return true;
        };
        form->show();
    }
    // The handler set in the switching test refers to a local variable of that test, so it must
    // not stay installed once the test has ended.
    void TearDown() override { SetRestartHandler(nullptr); }
    QString unitName() { return SqlValue("select ComUnit_Name from cComUnit where ComUnit_ID='01'"); }

    std::unique_ptr<TZTao_F> form;
    QStringList names;   // the answers to the name question, in turn; then cancelled
    QStringList asked;   // what the question proposed each time
};

TEST_F(AccountSets, ANewSetSavesTheCurrentOneAndRefusesBadOrTakenNamesUntilOneFits) {
    EXPECT_EQ(form->lPath->text(), "帐套路径：" + AppSetup.AppPath + "ZT");
    Screenshot(form.get(), "account_sets");
    // An empty file is enough to make this set name count as taken.
    QFile taken(AccountSetFile("分店"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();

    // One click uses up all five answers: the first four are refused, each with its message, and
    // the fifth is accepted.
    names = {"帐套.2", "a/b", "tab\tname", "分店", "二号店"};
    t.dialogs.answers = {};
    QTest::mouseClick(form->btnNew, Qt::LeftButton);
    EXPECT_EQ(asked.first(), "总店") << "the unit name is proposed";
    EXPECT_EQ(Messages(), QStringList({"帐套名中不能包含小数点", "帐套名中不能包含“/”、“\\”或控制字符",
                                       "帐套名中不能包含“/”、“\\”或控制字符", "此帐套名已存在！请另起帐套名",
                                       "新建成功！为了区分各帐套，单位信息中的单位名已改为：二号店"}));
    EXPECT_EQ(unitName(), "二号店");
    EXPECT_EQ(DBVarObj->CurComUnitName, "二号店");
    EXPECT_EQ(Main_F->eCurComUnit_Name->text(), "二号店");
    EXPECT_TRUE(QFile::exists(AccountSetFile("总店"))) << "the set being left is saved";
    EXPECT_TRUE(QFile::exists(AccountSetFile("二号店")));

    // Cancelling the name question changes nothing more.
    t.dialogs.shown.clear();
    // No names are left, so this question is answered with cancel.
    QTest::mouseClick(form->btnNew, Qt::LeftButton);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(unitName(), "二号店");
}

TEST_F(AccountSets, SwitchingSavesTheSetBeingLeftAndRestartsOnTheChosenOne) {
    // The saved set holds the unit name 总店, while the live data is then renamed to 二号店. The unit
    // name therefore tells which of the two sets is in the database after the switch.
    ASSERT_TRUE(BackupDatabase(AccountSetFile("总店"), false));
    ASSERT_TRUE(ExecBound("update cComUnit set ComUnit_Name=? where ComUnit_ID='01'", {"二号店"}));
    // The name in memory has to follow the row, since the set being left is expected in the file
    // for 二号店.
    DBVarObj->CurComUnitName = "二号店";

    QString restartedIn;
    // Only notes the folder it is given, so the test can check where the program would start
    // again.
    SetRestartHandler([&](const QString& home) { restartedIn = home; });
    t.dialogs.files = {AccountSetFile("总店")};
    QTest::mouseClick(form->btnSwitch, Qt::LeftButton);
    ASSERT_EQ(t.dialogs.fileRequests.size(), 1);
    EXPECT_EQ(t.dialogs.fileRequests[0].folder, AccountSetFolder());
    EXPECT_EQ(t.dialogs.fileRequests[0].filter, "ztf文件(*.ztf)");
    EXPECT_EQ(Messages(), QStringList{"切换成功，需要重新登录，请点击确定"}) << Messages().join("|").toStdString();
    EXPECT_EQ(restartedIn, AppSetup.AppPath);
    EXPECT_TRUE(ApplicationTerminated());
    // The flag is shared by the whole process and would otherwise still be set for later tests.
    ResetApplicationTerminated();
    EXPECT_TRUE(QFile::exists(AccountSetFile("二号店"))) << "the set being left is saved first";

    // Connects again so that the query reads the restored data.
    ConnectDatabase(AppSetup.DBName);
    EXPECT_EQ(unitName(), "总店");
}

TEST_F(AccountSets, ClientComputersAndAFailedSaveOfTheCurrentSetStopEverything) {
    AppSetup.ServerName = "shop-server";
    for (QPushButton* b : {form->btnBackup, form->btnNew, form->btnSwitch}) QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList({"对不起，客户端不能执行此操作，请在服务器上进行备份！",
                                       "对不起，客户端不能执行此操作，请在服务器上进行新建！",
                                       "对不起，客户端不能执行此操作，请在服务器上进行切换！"}));
    EXPECT_TRUE(t.dialogs.fileRequests.isEmpty());

    // The set folder cannot be written: neither a new set nor a switch goes on.
    AppSetup.ServerName = "127.0.0.1";
    // A plain file now takes the folder's place, so no set can be written below it, whatever
    // rights the test runs with.
    ASSERT_TRUE(QDir(AccountSetFolder()).removeRecursively());
    QFile blocker(AppSetup.AppPath + "ZT");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This answer must stay unused: asked is still empty at the end, which shows that the save
    // comes before the name question.
    names = {"二号店"};
    for (QPushButton* b : {form->btnNew, form->btnSwitch}) {
        t.dialogs.shown.clear();
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(Messages().size(), 1);
        EXPECT_TRUE(Messages()[0].startsWith("保存当前帐套失败，操作已停止！")) << Messages()[0].toStdString();
    }
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(t.dialogs.fileRequests.isEmpty());
    EXPECT_EQ(unitName(), "总店");

    // Backing up the current set goes where the operator chooses.
    const QString file = t.home() + "总店.ztf";
    t.dialogs.shown.clear();
    // The chosen file lies outside the blocked folder, so this backup succeeds although the set
    // folder is still unusable.
    t.dialogs.files = {file};
    QTest::mouseClick(form->btnBackup, Qt::LeftButton);
    ASSERT_EQ(t.dialogs.fileRequests.size(), 1);
    EXPECT_EQ(t.dialogs.fileRequests[0].proposed, "总店.ztf");
    EXPECT_EQ(Messages(), QStringList{"备份成功！"});
    EXPECT_TRUE(QFile::exists(file));
}
