// The manager's quick questions from the main menu: the tree by the parameters and the
// series, the dates of each question, and what each question runs.
#include "reports/leader_query.h"

#include "common/query_window.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/stock_on_hand.h"
#include "tests/core/business_rows.h"
#include "tests/shell/shell_fixture.h"
#include "shell/shell_services.h"
#include "tests/support/utf8_text.h"

#include <QDateEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {
// Flattens the tree to the texts of the second level, in tree order. Group titles are left out and
// a deeper level would not be seen, so the first entry is the first question of the first group
// that has one.
QStringList questions(const TLeaderQry_F& f) {
    QStringList out;
    for (int g = 0; g < f.TreeView1->topLevelItemCount(); ++g)
        for (int q = 0; q < f.TreeView1->topLevelItem(g)->childCount(); ++q) out << f.TreeView1->topLevelItem(g)->child(q)->text(0);
    return out;
}
}  // namespace

// Unit 01 总店, the administrator, goods word 药品, business date 2024-05-20.
class LeaderQuery : public ShellTest {
protected:
    // Parameters, operator, unit and business date all come before the main window and its menu
    // are built, so that nothing is set up from values an earlier test left behind.
    void SetUp() override {
        SysPara.SeriesNo = "1";
        SysPara.GoodsTitle = u("药品");
        DBVarObj->LoadOperator("ADMIN");
        DBVarObj->CurComUnitID = "01";
        MVars->LogDate = QDate(2024, 5, 20);
        MVars->LogDateText = u("2024-05-20");
        AddUnit("01", u("总店"));
        // The pointer is not kept: the lines below reach the window through Main_F, so the window
        // has to exist before them.
        new TMain_F;
        Main_F->resize(1200, 800);
        Main_F->show();
        SetupMainMenu();
    }
    // Goes the user's way, through the menu item, and takes whatever window is active afterwards.
    // The result is null when no window is active or when it is of another type, so callers assert
    // it before use.
    TLeaderQry_F* open() {
        Main_F->Item("NVW")->trigger();
        QMdiSubWindow* sub = Main_F->MdiArea->activeSubWindow();
        return sub ? qobject_cast<TLeaderQry_F*>(sub->widget()) : nullptr;
    }
    // Searches all levels for the exact text. With repeated texts, such as separators, the first
    // match counts; with no match, value(0) gives null instead of failing.
    QTreeWidgetItem* node(TLeaderQry_F* f, const QString& text) {
        const auto found = f->TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.value(0);
    }
    // Sends a real mouse click to the viewport, so the tree's own click handling runs. The ASSERT
    // leaves only this helper: after a missing question the calling test goes on.
    void click(TLeaderQry_F* f, const QString& text) {
        QTreeWidgetItem* item = node(f, text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        // An item outside the visible area has no point that can be clicked, so it is scrolled
        // into view before its rectangle is read.
        f->TreeView1->scrollToItem(item);
        QTest::mouseClick(f->TreeView1->viewport(), Qt::LeftButton, {}, f->TreeView1->visualItemRect(item).center());
    }
};

TEST_F(LeaderQuery, TheTreeFollowsTheParametersAndTheSeries) {
    // Each row changes the parameters and names questions that must appear or be absent. The third
    // row shows that hiding clients also removes the question on expiring members, although
    // HideScore is N; the second shows HideScore removing it while the birthday question stays.
    const struct {
        const char *charge, *client, *score, *series;
        std::vector<const char*> shown, hidden;
    } cases[] = {
        {"N", "N", "N", "1", {"现金流水查询", "哪些客户近期过生日？", "哪些会员将要到期？", "哪些药品要没货了？"}, {"今天结算了多少辆车？"}},
        {"Y", "N", "Y", "1", {"哪些客户近期过生日？"}, {"现金流水查询", "哪些会员将要到期？"}},
        {"N", "Y", "N", "1", {"现金流水查询"}, {"哪些客户近期过生日？", "哪些会员将要到期？"}},
        {"N", "N", "N", "4", {"今天还有多少辆车未结算？", "本月总共还有多少辆车未结算？", "今天结算了多少辆车？", "本月总共结算了多少辆车？"}, {}},
    };
    for (const auto& c : cases) {
        // The parameters must be in place before the form is built and filled. A new form for each
        // row keeps the questions of the row before out of the result.
        SysPara.HideCharge = c.charge, SysPara.HideClient = c.client, SysPara.HideScore = c.score, SysPara.SeriesNo = c.series;
        TLeaderQry_F f;
        f.FillQuestionTree();
        const QStringList q = questions(f);
        for (const char* t : c.shown) EXPECT_TRUE(q.contains(u(t))) << t << " series " << c.series;
        for (const char* t : c.hidden) EXPECT_FALSE(q.contains(u(t))) << t << " series " << c.series;
        // Whatever the parameters and the series, there are three groups and the same first
        // question, the one the window selects when it opens.
        EXPECT_EQ(f.TreeView1->topLevelItemCount(), 3);
        EXPECT_EQ(q.first(), u("今天进了哪些药品？"));
    }
}

TEST_F(LeaderQuery, OpeningSelectsTheFirstQuestionWithoutRunningItAndDatesFollowTheQuestion) {
    TLeaderQry_F* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Main_F->MdiArea->activeSubWindow()->objectName(), u("LeaderQry_F"));
    EXPECT_TRUE(Main_F->MdiArea->activeSubWindow()->isMaximized());
    EXPECT_EQ(f->TreeView1->currentItem()->text(0), u("今天进了哪些药品？"));
    // Hidden content and title, with no message, show that the selection alone ran nothing.
    // isHidden reads the widget's own flag, so a hidden parent could not make this pass.
    EXPECT_TRUE(f->pContent->isHidden());
    EXPECT_TRUE(f->pTitle->isHidden());
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(f->eLeadEndDate->date(), QDate(2024, 5, 20));
    // The start defaults to the first day of the business date's month, here May 1 for May 20.
    EXPECT_EQ(f->eLeadStartDate->date(), QDate(2024, 5, 1));
    // A "today" question has one date: the end picker under "查询日期".
    EXPECT_TRUE(f->eLeadEndDate->isVisibleTo(f));
    EXPECT_TRUE(f->lLeadStartDate->isVisibleTo(f));
    EXPECT_FALSE(f->eLeadStartDate->isVisibleTo(f));
    EXPECT_FALSE(f->lLeadEndDate->isVisibleTo(f));
    // The upper bound is the day after the end date and is excluded, so a record of May 20 at any
    // hour still counts.
    EXPECT_EQ(f->DateCondition("In_Date"), u(" and In_Date>='2024-05-20' and In_Date<'2024-05-21' "));

    // A month question with the end before the start: the click moves the start first.
    f->eLeadStartDate->setDate(QDate(2024, 5, 10));
    f->eLeadEndDate->setDate(QDate(2024, 4, 12));
    click(f, u("本月总共进了哪些药品？"));
    EXPECT_TRUE(f->eLeadStartDate->isVisibleTo(f));
    EXPECT_TRUE(f->lLeadEndDate->isVisibleTo(f));
    // The end stays as chosen and the start becomes the first day of its month: an end of April 12
    // gives April 1, and the condition stops before April 13.
    EXPECT_EQ(f->eLeadStartDate->date(), QDate(2024, 4, 1));
    EXPECT_EQ(f->DateCondition("In_Date"), u(" and In_Date>='2024-04-01' and In_Date<'2024-04-13' "));
    // Its window, the stock-in detail query, shows embedded and nothing is said.
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_FALSE(f->pContent->isHidden());

    // F2 runs the question with the dates as they stand.
    f->eLeadStartDate->setDate(QDate(2024, 5, 10));
    QTest::keyClick(f->TreeView1, Qt::Key_F2);
    EXPECT_EQ(f->eLeadStartDate->date(), QDate(2024, 5, 10));
    EXPECT_TRUE(Messages().isEmpty());

    // A question of its own window leaves the content empty; a separator only clears it.
    click(f, u("销售利润表"));
    bool profitOpened = false;
    // Looks through all the windows, not just the active one, because the question may leave
    // either in front; one match is enough.
    for (QMdiSubWindow* sub : Main_F->MdiArea->subWindowList()) profitOpened |= sub->widget()->objectName() == u("QryProfit_F");
    EXPECT_TRUE(profitOpened);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_FALSE(f->eLeadEndDate->isVisibleTo(f));
    EXPECT_TRUE(f->pContent->isHidden());
    // Counting the messages first ties the check below to the separator alone, even if an earlier
    // step had already shown one.
    const int shown = Messages().size();
    // The separator is made current in code, without a mouse click, so the button is what asks for
    // it to be run.
    f->TreeView1->setCurrentItem(node(f, u("------------------")));
    QTest::mouseClick(f->btnStat, Qt::LeftButton);
    EXPECT_EQ(Messages().size(), shown);
    EXPECT_TRUE(f->pContent->isHidden());
}

TEST_F(LeaderQuery, TheStockQuestionEmbedsTheSummaryOfGoodsInStockAndTheShortageQuestionItsReport) {
    QSqlDatabase db = MainDatabase();
    InsertRow(db, "aStorePos", {{"ComUnit_ID", "01"}, {"StorePos_ID", 1}, {"StorePos_Name", u("主仓库")}});
    for (const char* id : {"G1", "G2"})
        InsertRow(db, "aMaterial", {{"Material_ID", id}, {"Material_Name", u("药") + id}, {"Use_Flag", "Y"}, {"Material_BigType", "01"},
                                    {"MidType_ID", "-"}, {"Material_TinyType", "01"}});
    // G1 has 10 in and 4 out, so 6 remain; G2 has 3 in and 3 out, so nothing remains. Only G1 may
    // be listed, hence the single row expected below.
    const struct { int list; const char* goods; double in, out; } rows[] = {{1, "G1", 10, 4}, {2, "G2", 3, 3}};
    for (const auto& r : rows)
        InsertRow(db, "aAuditor", {{"ComUnit_ID", "01"}, {"List_No", r.list}, {"aOrder_ID", 1}, {"InWare_No", QStringLiteral("I%1").arg(r.list)},
                                   {"Material_ID", r.goods}, {"StorePos_ID", 1}, {"In_Num", r.in}, {"Out_Num", r.out}, {"Audit_State", "V"},
                                   {"iBillType_ID", 1}, {"In_Date", "2024-05-02 09:00:00"}});
    TLeaderQry_F* f = open();
    ASSERT_NE(f, nullptr);
    click(f, u("仓库里还有哪些药品？"));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    // The embedded window is found as a child of the content panel, at any depth, which also
    // proves that it was not opened as a window of its own.
    auto* stock = f->pContent->findChild<TQryHaveNum_F*>();
    ASSERT_NE(stock, nullptr);
    EXPECT_FALSE(f->pContent->isHidden());
    EXPECT_EQ(f->pTitle->text(), u("仓库里还有哪些药品？"));
    EXPECT_FALSE(f->pTitle->isHidden());
    // Embedded, the stock query loses its Panel1 and all its tabs but the summary. Hidden tabs
    // still count in count(), so the loop below has to ask for each tab's visibility.
    EXPECT_FALSE(stock->Panel1->isVisibleTo(stock));
    QStringList tabs;
    for (int i = 0; i < stock->PageControl1->count(); ++i)
        if (stock->PageControl1->isTabVisible(i)) tabs << stock->PageControl1->tabText(i);
    EXPECT_EQ(tabs, QStringList{u(" 按汇总显示 ")});
    TResultModel* m = stock->dxDBGrid1->Model();
    // All rows are fetched before counting, so that rowCount stands for the whole result and not
    // for a first portion.
    m->FetchAll();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->RawText(0, m->FieldIndex("Material_ID")).trimmed(), "G1");
    Screenshot(Main_F, "stockrep_leader_query");

    // A question asked again replaces the window it embedded.
    click(f, u("仓库里还有哪些药品？"));
    // Objects given to deleteLater go only when their DeferredDelete event is delivered.
    // Delivering it here keeps the replaced window from being counted as a second one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f->pContent->findChildren<TQryHaveNum_F*>().size(), 1);

    click(f, u("哪些药品要没货了？"));
    // Nothing is reported short, so the question answers with a message, and the content and title
    // of the stock question before it must go too.
    EXPECT_EQ(Messages().last(), u("当前没有库存预警信息！"));
    EXPECT_TRUE(f->pContent->isHidden());
    EXPECT_TRUE(f->pTitle->isHidden());
}

// A stock check's adjustment is passed while the stock-ins it levels were never audited: while
// stock-ins need no audit the two are one goods item's stock, in the question as in the stock
// query; where they need it, only the passed batches count.
TEST_F(LeaderQuery, TheStockQuestionCountsALevelledGoodsItemOnce) {
    QSqlDatabase db = MainDatabase();
    InsertRow(db, "aStorePos", {{"ComUnit_ID", "01"}, {"StorePos_ID", 1}, {"StorePos_Name", u("主仓库")}});
    InsertRow(db, "aMaterial", {{"Material_ID", "G1"}, {"Material_Name", u("药G1")}, {"Use_Flag", "Y"}, {"Material_BigType", "01"},
                                {"MidType_ID", "-"}, {"Material_TinyType", "01"}});
    // 100 were taken in and never audited, and an adjustment of -3 was passed. Counted together
    // they make 97; counting passed batches alone leaves -3.
    const struct { int list; double in; const char* audit; } rows[] = {{1, 100, "N"}, {2, -3, "V"}};
    for (const auto& r : rows)
        InsertRow(db, "aAuditor", {{"ComUnit_ID", "01"}, {"List_No", r.list}, {"aOrder_ID", 1}, {"InWare_No", QStringLiteral("I%1").arg(r.list)},
                                   {"Material_ID", "G1"}, {"StorePos_ID", 1}, {"In_Num", r.in}, {"Out_Num", 0}, {"Audit_State", r.audit},
                                   {"iBillType_ID", 1}, {"In_Date", "2024-05-02 09:00:00"}});
    // Turns the grid into texts such as "G1=97". Going through a double drops trailing zeros, so
    // the number of decimals in the column does not matter.
    const auto stockShown = [](TQryHaveNum_F* stock) {
        QStringList out;
        TResultModel* m = stock->dxDBGrid1->Model();
        m->FetchAll();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->RawText(r, m->FieldIndex("Material_ID")).trimmed() + '=' + QString::number(m->RawText(r, m->FieldIndex("Remain_Num")).toDouble());
        return out;
    };
    TLeaderQry_F* f = open();
    ASSERT_NE(f, nullptr);
    // With Need_InAudit N both windows show 97. With Y only the -3 is left: the stock query still
    // lists it, while the question lists nothing.
    const struct { const char* audit; QStringList question, stock; } cases[] = {
        {"N", {"G1=97"}, {"G1=97"}}, {"Y", {}, {"G1=-3"}}};
    for (const auto& c : cases) {
        // The parameter has to change before the click, since the click is what runs the question
        // again.
        SysPara.Need_InAudit = c.audit;
        click(f, u("仓库里还有哪些药品？"));
        // Removes the window of the previous pass, which findChild could otherwise return with its
        // old figures.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* question = f->pContent->findChild<TQryHaveNum_F*>();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(stockShown(question), c.question) << c.audit;

        // The stock query on its own, run under the same parameter, gives the figures to set
        // against the question's.
        TQryHaveNum_F stock;
        stock.RunQuery();
        EXPECT_EQ(stockShown(&stock), c.stock) << c.audit;
    }
}
