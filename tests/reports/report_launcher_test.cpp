// The statistics launcher from the main menu: its tree, the controls each report shows, the
// refusals before a run, and the sales summary run to its preview.
#include "core/sql_exec.h"
#include "tests/reports/launcher_fixture.h"
#include "tests/support/failure_shots.h"

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>


TEST_F(ReportLauncher, TheTreeHasTheGroupsTheParametersOffer) {
    const struct {
        const char *hideClient, *viewSeller, *agentSale;
        QStringList groups;
        std::vector<const char*> shown, hidden;
    } cases[] = {
        {"N", "N", "N",
         {u("1.采购报表"), u("2.库存报表"), u("3.销售报表"), u("4.财务报表"), u("5.客户报表"), u("6.人员报表"), u("7.仓库报表")},
         {"滞销药品预警", "药品销售排行榜", "客户购物明细表"},
         {"业务员销售排行榜", "代销药品销售汇总表", "采购销售一览表"}},
        {"Y", "Y", "Y",
         {u("1.采购报表"), u("2.库存报表"), u("3.销售报表"), u("4.财务报表"), u("5.人员报表"), u("6.仓库报表")},
         {"业务员销售排行榜", "业务员销售明细表", "代销药品销售汇总表", "代销药品销售明细表"},
         {"客户购物明细表"}},
    };
    for (const auto& c : cases) {
        SysPara.HideClient = c.hideClient, SysPara.ViewSeller = c.viewSeller, SysPara.AgentSale = c.agentSale;
        TBeginRpt_F f;
        f.FillReportTree();
        EXPECT_EQ(groups(&f), c.groups);
        for (const char* r : c.shown) EXPECT_FALSE(f.TreeView1->findItems(u(r), Qt::MatchExactly | Qt::MatchRecursive).isEmpty()) << r;
        for (const char* r : c.hidden) EXPECT_TRUE(f.TreeView1->findItems(u(r), Qt::MatchExactly | Qt::MatchRecursive).isEmpty()) << r;
    }
}

// The menu opens the launcher on 入库明细表; a click on a report shows exactly its controls,
// and the long reports preset their class or goods.
TEST_F(ReportLauncher, ChoosingAReportShowsItsControls) {
    TBeginRpt_F* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ReportName(), u("入库明细表"));
    EXPECT_EQ(f->TreeView1->currentItem()->text(0), u("1.采购报表"));
    EXPECT_TRUE(f->cbWorkTime->isVisibleTo(f));
    EXPECT_FALSE(f->lAmtPower->isVisibleTo(f)) << "ADMIN sees every amount";

    click(f, u("销售明细表"));
    EXPECT_EQ(f->ReportName(), u("销售明细表"));
    for (QWidget* w : std::initializer_list<QWidget*>{f->eStartDate, f->eMaterial_BigType, f->eStorePos_ID, f->eClient_ID, f->cbPrintZero,
                                                      f->cbNotFW, f->cbKuNone, f->cbWorkTime})
        EXPECT_TRUE(w->isVisibleTo(f)) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{f->eMaterial_ID, f->eMidType_ID, f->GroupBox1, f->gbSortDate, f->eCo_Seller,
                                                      f->cbCostPriceFrom, f->eYear})
        EXPECT_FALSE(w->isVisibleTo(f)) << w->objectName().toStdString();
    Screenshot(f, "report_launcher_sales_detail");

    f->eMaterial_BigType->setText("02");
    click(f, u("库存历史表"));
    EXPECT_EQ(f->eMaterial_BigType->text(), "01");
    EXPECT_TRUE(f->eMaterial_ID->isVisibleTo(f));
    EXPECT_FALSE(f->eClient_ID->isVisibleTo(f));
    click(f, u("库存余额明细表"));
    EXPECT_EQ(f->eMaterial_ID->text(), SqlValue("select first 1 Material_ID from aMaterial").trimmed()) << "the first goods record";
    EXPECT_FALSE(f->eMaterial_Name->text().isEmpty());

    click(f, u("销售情况月份汇总表"));
    EXPECT_TRUE(f->eYear->isVisibleTo(f));
    EXPECT_EQ(f->eYear->value(), 2024);
    EXPECT_FALSE(f->eStartDate->isVisibleTo(f));

    // A second menu call brings the same launcher back.
    EXPECT_EQ(open(), f);
}

// A group opened or closed by its arrow, a double click or the arrow keys: that gesture chooses
// no report, and the very next click on a report chooses it.
TEST_F(ReportLauncher, TheClickAfterAGroupOpensOrClosesChoosesTheReport) {
    TBeginRpt_F* f = open();
    ASSERT_NE(f, nullptr);
    QTreeWidget* tree = f->TreeView1;
    QTreeWidgetItem* group = tree->topLevelItem(0);
    const auto arrow = [&] {
        const QRect r = tree->visualItemRect(group);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(r.left() - tree->indentation() / 2, r.center().y()));
    };
    // What the window system delivers for a double click: press, release, press, double click, release.
    const auto doubleClick = [&] {
        const QPoint at = tree->visualItemRect(group).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &twice);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    };
    const auto keys = [&] {
        tree->setFocus();
        tree->setCurrentItem(group);
        QTest::keyClick(tree, group->isExpanded() ? Qt::Key_Left : Qt::Key_Right);
    };
    const struct {
        const char* gesture;
        std::function<void()> toggle;
    } cases[] = {{"arrow", arrow}, {"double click", doubleClick}, {"keys", keys}};
    for (const auto& c : cases) {
        for (const char* report : {"销售情况汇总表", "库存历史表"}) {
            const QString before = f->ReportName();
            const bool expanded = group->isExpanded();
            c.toggle();
            EXPECT_NE(group->isExpanded(), expanded) << c.gesture;
            EXPECT_EQ(f->ReportName(), before) << c.gesture;
            click(f, u(report));
            EXPECT_EQ(f->ReportName(), u(report)) << c.gesture << " then a click on " << report;
        }
    }
}

// What stops a run before it starts, each with its message; the button is enabled again.
TEST_F(ReportLauncher, RefusalsBeforeARun) {
    TBeginRpt_F* f = open();
    ASSERT_NE(f, nullptr);
    click(f, u("销售明细表"));
    f->eStartDate->setDate(QDate(2024, 6, 2));
    f->eEndDate->setDate(QDate(2024, 6, 1));
    run(f);
    EXPECT_EQ(Messages(), QStringList{u("起始日期不能大于截至日期！")});

    t.dialogs.shown.clear();
    f->eStartDate->setDate(QDate(2024, 5, 1));
    click(f, u("客户购物明细表"));
    run(f);
    EXPECT_EQ(Messages(), QStringList{u("请选择客户！")});
    EXPECT_TRUE(f->btnOK->isEnabled());

    t.dialogs.shown.clear();
    QTest::mouseClick(f->eMidType_ID->Button, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{u("请先选择大类")});

    t.dialogs.shown.clear();
    click(f, u("销售情况汇总表"));
    run(f);
    EXPECT_EQ(Messages(), QStringList{u("没有满足条件的记录！")});
    EXPECT_TRUE(previews().isEmpty());
    EXPECT_TRUE(f->btnOK->isEnabled());
}

// 销售情况汇总表 of May: one row per goods and price, the unit's sales only, transfers left out
// when asked, the same figures as grouped sums over the sales rows, the page footer with the
// page count, and "*" for an operator who may not see sale amounts.
TEST_F(ReportLauncher, SalesSummaryOfAMonthPreviewsItsRowsAndTotals) {
    sale("01", "G1", 2, 10, "2024-05-03", "张三");
    sale("01", "G1", 3, 10, "2024-05-10", "李四");
    sale("01", "G2", 4, 5.5, "2024-05-10", "张三");
    sale("01", "G1", 1, 12, "2024-05-20", "李四");
    sale("01", "G2", 9, 5.5, "2024-05-20", "李四", 2);   // a transfer
    sale("01", "G1", 7, 10, "2024-04-30", "张三");       // April
    sale("02", "G1", 8, 10, "2024-05-10", "张三");       // another unit
    TBeginRpt_F* f = open();
    ASSERT_NE(f, nullptr);
    click(f, u("销售情况汇总表"));
    f->eStartDate->setDate(QDate(2024, 5, 1));
    f->eEndDate->setDate(QDate(2024, 5, 31));
    f->eRptMan->setText(u("王会计"));
    f->cbKuNone->setChecked(true);
    run(f);
    ASSERT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    QList<TPreview_F*> shown = previews();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->windowTitle(), u("销售情况汇总表"));
    QStringList texts = shown[0]->pages.pageTexts(0);
    FailureShot(shown[0], QStringLiteral("units_sales_summary_preview"));
    for (const char* t : {"销售情况汇总表", "单位名称：本店", "统计日期：2024-05-01 至 2024-05-31", "所有仓库", "制表人：王会计",
                          "制表日期：2024-05-31", "药品号", "药品名称", "零售价", "阿莫西林", "板蓝根", "50.00", "12.00", "22.00",
                          "合      计", "10", "84.00", "第 1 页", " / 共 1 页"})
        EXPECT_TRUE(texts.contains(u(t))) << t;
    // The rows in goods order: G1 at its two prices, then G2.
    EXPECT_EQ(texts.count(u("阿莫西林")), 2);
    EXPECT_LT(texts.lastIndexOf(u("阿莫西林")), texts.indexOf(u("板蓝根")));
    // The same figures as the sales rows summed by goods and price.
    EXPECT_EQ(SqlValue("select sum(PerOut_Num*Out_UnitPrice) from aOutMemo where ComUnit_ID='01' and oBillType_ID<>2 "
                              "and PerOut_Date>='2024-05-01' and PerOut_Date<'2024-06-01'"),
              "84");
    EXPECT_TRUE(f->btnOK->isEnabled());
    closePreviews();

    // With transfers, and for an operator without the sale-price right.
    LogInAs("CLERK", "G1", {"DB", "D8"});
    CurOperator.P2 = false;
    f->cbKuNone->setChecked(false);
    run(f);
    shown = previews();
    ASSERT_EQ(shown.size(), 1);
    texts = shown[0]->pages.pageTexts(0);
    EXPECT_TRUE(texts.contains("19")) << "the transfer's 9 counts";
    EXPECT_TRUE(texts.contains("*"));
    EXPECT_FALSE(texts.contains("84.00"));
    EXPECT_FALSE(texts.contains("133.50"));
    closePreviews();

    // Without the report's right: the check's refusal and the button back.
    LogInAs("CLERK", "G1", {"DB"});
    t.dialogs.shown.clear();
    run(f);
    EXPECT_EQ(Messages(), QStringList{u("权限不够，请与超级管理员联系！")});
    EXPECT_TRUE(previews().isEmpty());
    EXPECT_TRUE(f->btnOK->isEnabled());
}

// Enough rows for several pages: every page says which it is of how many.
TEST_F(ReportLauncher, EveryPageOfALongReportCountsThePages) {
    for (int k = 0; k < 90; ++k) {
        const QString id = QStringLiteral("H%1").arg(k, 3, 10, QChar('0'));
        InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", id}, {"Material_Name", id}, {"Use_Flag", "Y"}, {"Material_BigType", "01"},
                                                {"MidType_ID", "-"}, {"Material_TinyType", "01"}});
        sale("01", id.toLatin1().constData(), 1, 1, "2024-05-15", "张三");
    }
    TBeginRpt_F* f = open();
    ASSERT_NE(f, nullptr);
    click(f, u("销售明细表"));
    f->eStartDate->setDate(QDate(2024, 5, 1));
    run(f);
    const QList<TPreview_F*> shown = previews();
    ASSERT_EQ(shown.size(), 1);
    const int pages = shown[0]->pages.pageCount();
    ASSERT_GE(pages, 2);
    const QString count = QStringLiteral(" / 共 %1 页").arg(pages);
    for (int p = 0; p < pages; ++p) {
        const QStringList texts = shown[0]->pages.pageTexts(p);
        EXPECT_TRUE(texts.contains(QStringLiteral("第 %1 页").arg(p + 1))) << p;
        EXPECT_TRUE(texts.contains(count)) << p;
    }
    EXPECT_TRUE(shown[0]->pages.pageTexts(pages - 1).contains("90")) << "the total on the last page";
    closePreviews();
}
