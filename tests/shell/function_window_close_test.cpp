#include "tests/shell/shell_fixture.h"

#include "core/sys_para.h"

#include <QMdiSubWindow>
#include <QPushButton>

// 返回 of each window design closes its frame in the main window: nothing hidden stays
// registered, and the menu opens the window again on show.
TEST_F(ShellTest, ReturnClosesTheFrameAndTheMenuOpensTheWindowAgain) {
    new TMain_F;
    Main_F->resize(1200, 800);
    Main_F->show();
    AddUnit("1", "总店");
    DBVarObj->CurComUnitID = "1";
    SysPara.GoodsTitle = "药品";
    DBVarObj->LoadOperator("ADMIN");
    const struct {
        const char* item;
        const char* regName;
        bool asks;   // a new document asks before it is dropped
    } designs[] = {{"NBC", "InMemoNew_F", true},      {"NBB", "SupplierComIn_F", false}, {"NEC", "QryHaveNum_F", false},
                   {"NPreBook", "PreBook_F", false}, {"NMediCare", "MediCare_F", false}, {"NVU", "FixPrize_F", false}};
    for (const auto& d : designs) {
        for (int round = 0; round < 2; ++round) {
            Main_F->Item(d.item)->trigger();
            ASSERT_EQ(Main_F->MdiArea->subWindowList().size(), 1) << d.item;
            QWidget* w = Main_F->MdiArea->subWindowList().first()->widget();
            EXPECT_TRUE(w->isVisible()) << d.item << " round " << round;
            EXPECT_TRUE(MVars->OpenForms.contains(d.regName)) << d.item;
            if (d.asks) t.dialogs.answers = {IDNO};
            QPushButton* exit = nullptr;
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text().startsWith(QStringLiteral("返回")) && b->isVisible()) exit = b;
            ASSERT_NE(exit, nullptr) << d.item;
            exit->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(Main_F->MdiArea->subWindowList().isEmpty()) << d.item;
            EXPECT_FALSE(MVars->OpenForms.contains(d.regName)) << d.item;
        }
    }
}

// The menu's stock check query lists the check rows; the checks with their sums open from
// the entry window.
TEST_F(ShellTest, TheMenuStockCheckQueryListsTheCheckRows) {
    new TMain_F;
    Main_F->show();
    AddUnit("1", "总店");
    DBVarObj->CurComUnitID = "1";
    DBVarObj->LoadOperator("ADMIN");
    Main_F->Item("NCL")->trigger();
    ASSERT_EQ(Main_F->MdiArea->subWindowList().size(), 1);
    EXPECT_EQ(Main_F->MdiArea->subWindowList().first()->widget()->windowTitle(), "库存盘点明细查询");
}

// A warning that finds nothing gives the function caption back to the window still open, and
// blank once none is: never the caption of a window closed before.
TEST_F(ShellTest, AWarningGivesTheCaptionBackToTheOpenWindowOrLeavesItBlank) {
    new TMain_F;
    Main_F->show();
    AddUnit("1", "总店");
    DBVarObj->CurComUnitID = "1";
    DBVarObj->LoadOperator("ADMIN");
    for (const bool closed : {false, true}) {
        Main_F->Item("NEC")->trigger();
        ASSERT_EQ(Main_F->MdiArea->subWindowList().size(), 1);
        EXPECT_EQ(Main_F->pFunction->text(), "库存查询");
        if (closed) {
            Main_F->MdiArea->subWindowList().first()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(Main_F->MdiArea->subWindowList().isEmpty());
        }
        t.dialogs.shown.clear();
        Main_F->Item("NWarn")->trigger();
        EXPECT_EQ(Messages(), QStringList{"当前没有库存预警信息！"});
        EXPECT_EQ(Main_F->pFunction->text(), closed ? "" : "库存查询");
    }
}
