/*
 * Checks that result grid rows can be grouped by a column, by dragging its title onto the panel or
 * by a call, and that row order, footers and row heights follow. The fixture fills a 31-row table,
 * and each test builds a GroupedWindow, whose constructor opens the base query and sorts it by
 * Line_ID descending. The expected row numbers rest on that data and that sort, so changing either
 * shifts them.
 */
#include "common/result_grid.h"

#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/sql_transaction.h"
#include "tests/common/picker_tables.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Sales lines of four clients, one of them on a single line.
void makeLines() {
    EnsureTable(QStringLiteral("tGroupLines"),
                QStringLiteral("create table tGroupLines (Line_ID integer, Client_Name varchar(20), Out_Amt numeric(18,2), "
                               "Out_Num numeric(18,4))"));
    QSqlQuery q(MainDatabase());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "execute block as declare i integer = 0; begin "
        "while (i < 30) do begin "
        "insert into tGroupLines values (:i, 'C' || mod(:i, 3), :i * 1.5, mod(:i, 4)); i = i + 1; end "
        "insert into tGroupLines values (99, 'A', 7, 1); end"))) << q.lastError().text().toStdString();
}

struct GroupedWindow {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    TResultGrid* grid;
    GroupedWindow() {
        form->setObjectName(QStringLiteral("QryGroupTest_F"));
        grid = new TResultGrid(form.get());
        form->resize(800, 600);
        grid->resize(800, 600);
        grid->SetCaptions({"Line_ID", "Client_Name", "Out_Amt", "Out_Num"}, {"序号", "客户", "金额", "数量"});
        grid->SetCountColumn(QStringLiteral("Line_ID"));
        grid->SetGroupPanelVisible(true);
        grid->SetBaseSql(QStringLiteral("select * from tGroupLines where 1=1"));
        EXPECT_TRUE(grid->OpenBase());
        grid->sortByColumn(col("Line_ID"), Qt::DescendingOrder);
        // The drag and the row heights read real geometry, so the form is shown and its pending
        // events are handled before a test measures anything.
        form->show();
        QApplication::processEvents();
    }
    int col(const char* field) const { return grid->Model()->FieldIndex(QString::fromLatin1(field)); }
    // Found by object name. dragTitleToPanel uses the result unchecked, so the child must exist
    // even while the panel is switched off.
    QWidget* panel() const { return grid->findChild<QWidget*>(QStringLiteral("GroupPanel")); }

    // The operator drags a column title down onto the group panel and lets go there.
    void dragTitleToPanel(const char* field) {
        QHeaderView* h = grid->horizontalHeader();
        QWidget* titles = h->viewport();
        const QPoint from(h->sectionViewportPosition(col(field)) + h->sectionSize(col(field)) / 2, h->height() / 2);
        // The events all go to the titles' viewport, so the panel point is turned into its
        // coordinates, where it may lie outside the viewport.
        const QPoint over = titles->mapFromGlobal(panel()->mapToGlobal(QPoint(300, panel()->height() / 2)));
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent e(type, QPointF(at), QPointF(titles->mapToGlobal(at)), button, held, Qt::NoModifier);
            QApplication::sendEvent(titles, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A first move of 40 pixels, past Qt's usual drag distance, turns the press into a drag.
        // Moves name no button of their own, only the held one; the release reports none held.
        send(QEvent::MouseMove, from + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, over, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, over, Qt::LeftButton, Qt::NoButton);
    }
};

class ResultGridGroupsTest : public ::testing::Test {
protected:
    // A failed ASSERT in makeLines leaves only that helper, but GoogleTest skips the test body
    // after a fatal failure during SetUp.
    void SetUp() override { makeLines(); }
    TestDatabase t;
};
}  // namespace

TEST_F(ResultGridGroupsTest, TitleDroppedOnThePanelGroupsRowsWithTheirFooters) {
    GroupedWindow w;
    QHeaderView* h = w.grid->horizontalHeader();
    const int clientAt = h->visualIndex(w.col("Client_Name"));
    w.dragTitleToPanel("Client_Name");
    ASSERT_EQ(w.grid->GroupField(), QStringLiteral("CLIENT_NAME"));
    EXPECT_EQ(h->visualIndex(w.col("Client_Name")), clientAt) << "the title stays where it stood";
    EXPECT_EQ(w.grid->Model()->SortColumn(), w.col("Line_ID")) << "letting go is no title click";

    // Groups in the client's order, the sort's order inside each: A, then C0 with 27, 24, ...
    TResultModel* m = w.grid->Model();
    ASSERT_EQ(m->rowCount(), 31);
    EXPECT_EQ(m->Text(0, w.col("Client_Name")), QStringLiteral("A"));
    EXPECT_TRUE(m->IsGroupFirst(0) && m->IsGroupLast(0));
    EXPECT_EQ(m->Value(1, w.col("Line_ID")).toInt(), 27);
    EXPECT_EQ(m->Value(10, w.col("Line_ID")).toInt(), 0);
    EXPECT_TRUE(m->IsGroupLast(10));
    EXPECT_TRUE(m->IsGroupFirst(11));
    EXPECT_FALSE(m->IsGroupFirst(12) || m->IsGroupLast(12));

    // Each footer matches the database's own sums of its client; the grid footer stays whole.
    for (const char* client : {"A", "C0", "C1", "C2"}) {
        // Footers are asked for by row, so the client's last row is looked up: 0 for A, 10 for C0,
        // 20 for C1, 30 for C2.
        int last = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->Text(r, w.col("Client_Name")) == QLatin1String(client)) last = r;
        ASSERT_TRUE(m->IsGroupLast(last)) << client;
        QSqlQuery q(MainDatabase());
        ASSERT_TRUE(q.exec(QStringLiteral("select count(*), sum(Out_Amt), sum(Out_Num) from tGroupLines where Client_Name='") +
                           QLatin1String(client) + '\''));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(w.grid->GroupFooterText(last, w.col("Line_ID")), QStringLiteral("记录数：") + q.value(0).toString()) << client;
        EXPECT_EQ(w.grid->GroupFooterText(last, w.col("Out_Amt")), FormatAmt(q.value(1))) << client;
        EXPECT_EQ(w.grid->GroupFooterText(last, w.col("Out_Num")), FormatQty(q.value(2))) << client;
        EXPECT_EQ(w.grid->GroupHeaderText(last), QStringLiteral("客户：") + QLatin1String(client));
    }
    EXPECT_EQ(w.grid->FooterText(w.col("Line_ID")), QStringLiteral("记录数：31"));

    // The group's first and last rows carry its bands; the rows between keep their height.
    const int plain = w.grid->verticalHeader()->defaultSectionSize();
    // Row 0 is client A's only row, both first and last, and gets two bands. Row 1 opens C0 and
    // gets one; row 2 lies inside C0.
    EXPECT_EQ(w.grid->rowHeight(0), plain + 2 * w.grid->GroupBandHeight());
    EXPECT_EQ(w.grid->rowHeight(1), plain + w.grid->GroupBandHeight());
    EXPECT_EQ(w.grid->rowHeight(2), plain);

    // The panel's button ungroups: the sort's order alone again, every row plain.
    w.panel()->findChild<QToolButton*>(QStringLiteral("btnUngroup"))->click();
    EXPECT_EQ(w.grid->GroupField(), QString());
    EXPECT_EQ(m->Value(0, w.col("Line_ID")).toInt(), 99);
    EXPECT_EQ(m->Value(1, w.col("Line_ID")).toInt(), 29);
    EXPECT_EQ(w.grid->rowHeight(0), plain);
}

TEST_F(ResultGridGroupsTest, ConfiguredSummaryAndGroupsKeptOverAnotherQuery) {
    GroupedWindow w;
    // The first field shows the count text, whose 0 gives way to the group's row count; the list
    // names the fields that are summed.
    w.grid->SetGroupSummary(QStringLiteral("Client_Name"), QStringLiteral("(记录数=0)"), {QStringLiteral("Out_Num")});
    w.grid->GroupByField(QStringLiteral("Client_Name"));
    TResultModel* m = w.grid->Model();
    EXPECT_EQ(w.grid->GroupFooterText(0, w.col("Client_Name")), QStringLiteral("(记录数=1)"));
    EXPECT_EQ(w.grid->GroupFooterText(0, w.col("Out_Amt")), QString()) << "only the configured sums";
    EXPECT_EQ(w.grid->GroupFooterText(0, w.col("Out_Num")), FormatQty(1));

    // A narrower query of the same columns, read in batches, stays grouped over all its rows.
    w.grid->SetFetchBatch(2);
    ASSERT_TRUE(w.grid->Open(QStringLiteral("select * from tGroupLines where Line_ID < 12")));
    ASSERT_EQ(m->rowCount(), 12);
    EXPECT_EQ(w.grid->GroupField(), QStringLiteral("CLIENT_NAME"));
    // Ids 0 to 11 leave C0 with 0, 3, 6 and 9 in rows 0 to 3, and C1 starts at row 4. A first
    // batch of two rows could not give that count.
    EXPECT_EQ(w.grid->GroupFooterText(3, w.col("Client_Name")), QStringLiteral("(记录数=4)"));
    EXPECT_TRUE(m->IsGroupLast(3) && m->IsGroupFirst(4));

    // A query without the column ungroups.
    ASSERT_TRUE(w.grid->Open(QStringLiteral("select Line_ID, Out_Amt from tGroupLines")));
    EXPECT_EQ(m->GroupColumn(), -1);
    EXPECT_FALSE(m->IsGroupFirst(0));
    EXPECT_EQ(w.grid->rowHeight(0), w.grid->verticalHeader()->defaultSectionSize());

    // Without the panel a title let go above the titles is only a move.
    w.grid->SetGroupPanelVisible(false);
    // The base query brings Client_Name back, so the empty GroupField at the end also shows that
    // the dropped grouping does not return by itself.
    ASSERT_TRUE(w.grid->OpenBase());
    w.dragTitleToPanel("Client_Name");
    EXPECT_EQ(w.grid->GroupField(), QString());
}
