#include "tests/shell/shell_fixture.h"

#include "common/window_registry.h"
#include "core/sys_para.h"
#include "shell/function_openers.h"

#include <QMdiSubWindow>

namespace {
// A stand-in for a window of another subsystem: it remembers the role it was asked for.
struct StandIn : QWidget {
    explicit StandIn(const WindowRole& r) : role(r) {}
    WindowRole role;
};

const char* const kStandIns[] = {"TQryClient_F", "TQryBillIn_F", "TQryBillOut_F", "TCarFixQry_F", "TQryOutMemo_F"};

QStringList Titles() {
    QStringList t;
    for (QMdiSubWindow* s : Main_F->MdiArea->subWindowList()) t << s->widget()->windowTitle();
    return t;
}
}  // namespace

class FunctionOpeners : public ShellTest {
protected:
    void SetUp() override {
        for (const char* w : kStandIns) RegisterWindow(w, [](const WindowRole& r) { return new StandIn(r); });
        new TMain_F;
        Main_F->resize(1200, 800);
        Main_F->show();
        DBVarObj->CurComUnitID = "01";
        SysPara.GoodsTitle = "药品";
        DBVarObj->LoadOperator("ADMIN");
    }
    void TearDown() override {
        for (const char* w : kStandIns) RegisterWindow(w, nullptr);
    }
    QWidget* Caller() {
        return Main_F->OpenFunction({"", "Caller_F", nullptr, [](QWidget*) { return new QWidget; }, {}});
    }
};

TEST_F(FunctionOpeners, ASingleInstanceWindowIsRestoredAndRaisedAndTheCallerMakesRoom) {
    QWidget* caller = Caller();
    QWidget* callerFrame = caller->parentWidget();
    callerFrame->showNormal();
    callerFrame->move(40, 30);
    QWidget* q = DBVarObj->OpenQryClient(caller);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(), "客户查询");
    EXPECT_EQ(static_cast<StandIn*>(q)->role.regName, "QryClientQry_F");
    EXPECT_EQ(callerFrame->pos(), QPoint(0, 0));

    q->parentWidget()->showMinimized();
    EXPECT_EQ(DBVarObj->OpenQryClient(Main_F), q);
    EXPECT_FALSE(q->parentWidget()->isMinimized());
    EXPECT_EQ(Main_F->MdiArea->activeSubWindow()->widget(), q);
    EXPECT_EQ(MVars->OpenForms.count("QryClientQry_F"), 1);

    // A maximised caller stays; without the right nothing opens and the caller stays put.
    q->parentWidget()->close();
    callerFrame->move(40, 30);
    callerFrame->showMaximized();
    ASSERT_NE(DBVarObj->OpenQryClient(caller), nullptr);
    callerFrame->showNormal();
    EXPECT_EQ(callerFrame->pos(), QPoint(40, 30));

    AddGroup("G1", {"AB"});
    AddOperator("U1", "营业员", "G1", "");
    DBVarObj->LoadOperator("U1");
    callerFrame->showNormal();
    callerFrame->move(40, 30);
    const int before = Main_F->MdiArea->subWindowList().size();
    EXPECT_EQ(DBVarObj->OpenFunctionWindow("OpenQrycSupplierCom", caller), nullptr);
    EXPECT_EQ(Messages().last(), "权限不够，请与超级管理员联系！");
    EXPECT_EQ(Main_F->MdiArea->subWindowList().size(), before);
    EXPECT_EQ(callerFrame->pos(), QPoint(40, 30));
}

TEST_F(FunctionOpeners, PerKindQueriesOpenANewWindowTitledByTheKind) {
    DBVarObj->InBillKind = 'A';
    DBVarObj->OpenQryBillIn(Main_F);
    DBVarObj->InBillKind = 'I';
    DBVarObj->OpenQryBillIn(Main_F);
    DBVarObj->InBillKind = 'A';
    DBVarObj->OpenQryBillIn(Main_F);
    DBVarObj->OutBillKind = 'B';
    QWidget* loss = DBVarObj->OpenQryBillOut(Main_F);
    EXPECT_EQ(Titles(), (QStringList{"进货单据查询", "期初库存查询", "进货单据查询", "药品报损单查询"}));
    EXPECT_EQ(static_cast<StandIn*>(loss)->role.kind, 'B');
    EXPECT_TRUE(MVars->OpenForms.isEmpty());
}

TEST_F(FunctionOpeners, WarningsTakeTheirDaysAndSeries) {
    SysPara.ClientBirthDays.clear();
    DBVarObj->LoadSysParams();   // the workstation's APara.ini has no ClientBirthDays
    auto* birth = static_cast<StandIn*>(DBVarObj->OpenQryClientBirth(Main_F));
    ASSERT_NE(birth, nullptr);
    EXPECT_EQ(birth->role.warnDays, 15);
    EXPECT_EQ(birth->windowTitle(), "客户生日提醒");

    SysPara.SeriesNo = "1";
    EXPECT_EQ(DBVarObj->OpenCarFixQryWarn(Main_F), nullptr);
    EXPECT_EQ(Titles(), QStringList{"客户生日提醒"});
    SysPara.SeriesNo = "4";
    SysPara.CarCareDays = "30";
    auto* care = static_cast<StandIn*>(DBVarObj->OpenCarFixQryWarn(Main_F));
    ASSERT_NE(care, nullptr);
    EXPECT_EQ(care->role.warnDays, 30);
}

TEST_F(FunctionOpeners, UnregisteredWindowsAndBlankLinksOpenNothing) {
    const int before = Main_F->MdiArea->subWindowList().size();
    DBVarObj->OpenLinkedQryOutMemo("阿莫西林", "  ", "R001");
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(DBVarObj->OpenFunctionWindow("OpenQryShouldGet", Main_F), nullptr);
    EXPECT_EQ(DBVarObj->OpenCaculator(), nullptr);
    EXPECT_EQ(Messages(), (QStringList{"应收款查询功能尚未提供，未作任何修改！", "计算器功能尚未提供，未作任何修改！"}));
    EXPECT_EQ(Main_F->MdiArea->subWindowList().size(), before);
    // Every opener of the tables answers: a window or a message, never silence.
    for (const QString& opener : OpenerNames()) {
        t.dialogs.shown.clear();
        const int windows = Main_F->MdiArea->subWindowList().size();
        QWidget* w = DBVarObj->OpenFunctionWindow(opener, Main_F, "报表");
        EXPECT_TRUE(w || !Messages().isEmpty() || opener == "OpenCarFixQryWarn") << opener.toStdString();
        if (!w) {
            EXPECT_EQ(Main_F->MdiArea->subWindowList().size(), windows) << opener.toStdString();
        }
    }
}
