/*
 * Checks what the navigator shows for a given unit name, parameter set, series and operator, and
 * then the wizard it opens. The fixture logs in ADMIN, builds the main window and then its menu,
 * whose actions the wizard's steps trigger. The navigator does not watch the parameters: a test
 * changes SysPara or the operator first and then calls ShowNaviComUnit, ApplyParaLabels or
 * SetupMainMenu to have them applied.
 */
#include "shell/navigator.h"

#include "core/sys_para.h"
#include "tests/shell/shell_fixture.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {
class NavigatorTest : public ShellTest {
protected:
    NavigatorTest() {
        SysPara.GoodsTitle = "药品";
        CurOperator.OperatorID = "ADMIN";
        new TMain_F;
        SetupMainMenu();
    }
    // Runs before the base class is torn down, so the shared navigator goes while the fixture
    // still stands.
    ~NavigatorTest() override { delete Navigator(); }
};
}  // namespace

TEST_F(NavigatorTest, TheUnitNameIsCutAtThirtyCharacters) {
    CreateNavigator();
    ASSERT_NE(Navigator(), nullptr);
    const struct {
        QString name;
        QString shown;
    } cases[] = {
        {QString(30, QChar(0x836F)), QString(30, QChar(0x836F))},
        {QString(31, QChar(0x836F)), QString(30, QChar(0x836F)) + "..."},
        {"城东药店", "城东药店"},
    };
    // Exactly 30 characters stay whole; 31 become the first 30 and three dots.
    for (const auto& c : cases) {
        DBVarObj->CurComUnitName = c.name;
        ShowNaviComUnit();
        EXPECT_EQ(Navigator()->lComName->text(), c.shown) << c.name.size();
    }
    EXPECT_EQ(Navigator()->Link("lMateInfor")->text(), "药品字典");
    Screenshot(Navigator(), "navigator");
}

TEST_F(NavigatorTest, WithoutClientsTheStatisticsMoveUpAndOnlyTheAdministratorSeesTheWizard) {
    TNavi_F shown;
    EXPECT_TRUE(shown.Link("lClient")->isVisibleTo(&shown));
    EXPECT_TRUE(shown.Link("lSysIni")->isVisibleTo(&shown));
    // The row is noted while the clients are still shown, as only the move upwards is checked, not
    // a fixed cell.
    const int before = shown.CellOf("lStat").y();
    SysPara.HideClient = "Y";
    CurOperator.OperatorID = "U1";
    shown.ApplyParaLabels();
    EXPECT_FALSE(shown.Link("lClient")->isVisibleTo(&shown));
    EXPECT_LT(shown.CellOf("lStat").y(), before);
    EXPECT_FALSE(shown.Link("lSysIni")->isVisibleTo(&shown));
    // Hiding the link is not the only guard: called directly, OpenSysIni checks the operator
    // itself.
    shown.OpenSysIni();
    EXPECT_EQ(Messages(), QStringList{"对不起，只有以超级管理员登录才能使用此功能！"});
}

TEST_F(NavigatorTest, TheSidePanelFollowsTheSeriesOfTheLastLogin) {
    CreateNavigator();
    TNavi_F* navi = Navigator();
    const struct {
        const char* series;
        const char* storeFix;
        bool panel;
        const char* label3;
        const char* label7;
        bool settlement;
    } cases[] = {
        {"1", "N", true, "病历处方", "药品销售", false},
        {"4", "Y", true, "报 修 单", "领料出库", true},   // after a clinic login: the repair captions come back
        {"4", "N", false, "报 修 单", "领料出库", true},
        {"1", "Y", true, "病历处方", "药品销售", false},
    };
    // One navigator goes through all the cases, so each must undo the captions of the one before.
    // Series 1 shows the panel whatever Store_Fix says, series 4 only with Y.
    for (const auto& c : cases) {
        SysPara.SeriesNo = c.series;
        SysPara.Store_Fix = c.storeFix;
        SetupMainMenu();
        EXPECT_EQ(navi->pFix->isVisibleTo(navi), c.panel) << c.series << c.storeFix;
        EXPECT_EQ(navi->Link("Label3")->text(), c.label3) << c.series;
        EXPECT_EQ(navi->Link("Label7")->text(), c.label7) << c.series;
        // Asked relative to pFix, so the answer does not depend on the panel: in the third case
        // the panel is hidden and Label4 still counts as visible.
        EXPECT_EQ(navi->Link("Label4")->isVisibleTo(navi->pFix), c.settlement) << c.series;
    }
}

TEST_F(NavigatorTest, TheWizardWaitsForOtherWindowsAndItsStepsRunTheMenu) {
    TNavi_F navi;
    // The name alone is enough to block the wizard; no real window is needed.
    MVars->OpenForms.append("OutMemo_F");
    navi.OpenSysIni();
    EXPECT_EQ(Messages(), QStringList{"请先关闭其它所有子窗体，然后再执行此功能！"});
    MVars->RemoveOpenForm("OutMemo_F");

    navi.OpenSysIni();
    QMdiSubWindow* sub = Main_F->FindOpenForm("SysIni_F");
    ASSERT_NE(sub, nullptr);
    auto* wizard = qobject_cast<TSysIni_F*>(sub->widget());
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->Step("lMateInfor")->text(), "⑤.初始化药品字典（可选）");
    Screenshot(wizard, "wizard");
    // The wizard's own window does not keep the other steps from running.
    EXPECT_FALSE(OtherChildrenOpen());
    int ran = 0;
    // Counts triggers of the menu action itself, which shows that the step runs the menu item.
    QObject::connect(Main_F->Item("NAA"), &QAction::triggered, [&ran] { ++ran; });
    QTest::mouseClick(wizard->Step("lComInfor"), Qt::LeftButton);
    EXPECT_EQ(ran, 1);
}
