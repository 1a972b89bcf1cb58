// The actions a window may take over from the result grid and the query design: each runs the
// design's own until the window sets its own, then the window's alone, once per action.
#include "common/query_window.h"
#include "common/result_grid.h"
#include "core/mvars.h"
#include "tests/common/desktop_recorder.h"
#include "tests/support/test_database.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace window_hooks_test {

// Rows that come out of their statement against the key order.
const char* const kDesignSql =
    "select * from (select 2 as Row_Key, 'B' as Row_Name from rdb$database union all "
    "select 3, 'C' from rdb$database union all select 1, 'A' from rdb$database) where 1=1 ";

// The design as a window uses it; its sorting hook is the window's own once `ownSort` is set.
class KeyedQuery : public TQueryWindow {
public:
    KeyedQuery() : TQueryWindow(QueryWindowSpec{.designSql = QString::fromLatin1(kDesignSql), .keyField = QStringLiteral("Row_Key")}) {}
    std::function<void()> ownSort;
    void SortReopenedRows() override {
        if (ownSort) ownSort();
        else TQueryWindow::SortReopenedRows();
    }
};

// What the design's own actions leave behind: the dialogs they open (closed at once), the
// files they hand to the desktop, the rows put in key order.
struct Effects {
    explicit Effects(KeyedQuery& q) : query(q) {}
    KeyedQuery& query;
    DesktopRecorder desktop;
    QStringList dialogs;
    void during(const std::function<void()>& act) {
        TResultModel* m = query.dxDBGrid1->Model();
        m->sort(m->FieldIndex(QStringLiteral("Row_Key")), Qt::DescendingOrder);
        QTimer::singleShot(0, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogs << d->objectName();
                d->reject();
            }
        });
        act();
        QCoreApplication::processEvents();   // the check above, when nothing was asked
    }
    QStringList seen() const {
        QStringList s = dialogs;
        for (const QString& f : desktop.opened) s << QFileInfo(f).suffix();
        const TResultModel* m = query.dxDBGrid1->Model();
        if (m->rowCount() && m->RawText(0, m->FieldIndex(QStringLiteral("Row_Key"))) == QLatin1String("1")) s << QStringLiteral("sorted");
        return s;
    }
};

void doubleClickFirstRow(TResultGrid* grid) {
    const QRect cell = grid->visualRect(grid->Model()->index(0, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

}  // namespace window_hooks_test

using namespace window_hooks_test;

TEST(WindowHooks, EachActionRunsTheDesignsOwnUntilTheWindowSetsItsOwnThenThatAloneOnce) {
    TestDatabase t;
    MVars->FuncCaption = QStringLiteral("测试查询");
    KeyedQuery q;
    q.resize(800, 400);
    q.show();
    TResultGrid* g = q.dxDBGrid1;
    const QString statementOrder = QString::fromLatin1(kDesignSql) + QStringLiteral(" and 1=1");
    ASSERT_TRUE(g->Open(statementOrder));
    const struct {
        const char* action;
        std::function<void(std::function<void()>)> setOwn;
        std::function<void()> act;
        QStringList designsOwn;   // what the design's action leaves
    } hooks[] = {
        {"存成 EXCEL 文件", [&](auto own) { g->SetExcelSaver(std::move(own)); }, [&] { g->N_EXCEL->trigger(); }, {"ExportFileDialog"}},
        {"打印", [&](auto own) { g->SetPrinter(std::move(own)); }, [&] { g->NPrint->trigger(); }, {"pdf"}},
        {"双击", [&](auto own) { g->SetRowOpener(std::move(own)); }, [&] { doubleClickFirstRow(g); }, {}},
        {"重读", [&](auto own) { q.ownSort = std::move(own); }, [&] { g->Open(statementOrder); }, {"sorted"}},
    };
    for (const auto& h : hooks) {
        SCOPED_TRACE(h.action);
        {
            Effects unset{q};
            unset.during(h.act);
            EXPECT_EQ(unset.seen(), h.designsOwn);
        }
        // A second setting replaces the first; the window's own runs once, the design's not.
        int first = 0, second = 0;
        h.setOwn([&first] { ++first; });
        h.setOwn([&second] { ++second; });
        Effects own{q};
        own.during(h.act);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 1);
        EXPECT_EQ(own.seen(), QStringList{});
        h.setOwn(nullptr);
    }
}
