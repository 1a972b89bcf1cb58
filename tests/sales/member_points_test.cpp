// A member's sale that first in, first out splits over two batches, on a fresh embedded
// database: the points the window shows are what the saved rows hold together, in the sales
// window and at the front desk, in the row query's footer, and through a reopening saved as it
// was or with a quantity typed again; a reopened member sale asks about saving only once
// something in it changed.
#include "common/button_edit.h"
#include "common/document_reopeners.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "sales/out_memo_query.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "tests/sales/sale_fixture.h"
#include "tests/shell/shell_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <memory>

namespace member_points_test {
using namespace sale_fixture;

namespace {
const char* const kVBar = "6923456789029";

// 王芳 (card Cm001) buys 维生素C片 at 9.00, a point a yuan; it is held as batches of 20 and 50.
class MemberPointsTest : public ShellTest {
protected:
    void SetUp() override {
        shop_ = OpenSalesUnit(QDate(2024, 5, 20));
        SysPara.ScanBar = QStringLiteral("Y");
        SysPara.ScoreRate = QStringLiteral("1");
        ExecBound("update aMaterial set Retail_Price=9, Bar_No=?, M_Abbr='X' where Material_ID=?", {kVBar, kV});
        stock_fixture::AddBatch(kV, 50, "2024-02-01");
    }

    // The sale of 30 to the member in the sales window, saved and the window closed: its number.
    QString savedSaleOfThirty() {
        std::unique_ptr<TOutMemo_F> w(OpenOutMemo('N'));
        w->resize(1024, 720);
        w->show();
        return sellThirty(w.get());
    }
    // The sale of 30 to the member in the window, saved: its number.
    QString sellThirty(TOutMemo_F* w) {
        w->eLeaguer_Card->setFocus();
        QTest::keyClicks(w->eLeaguer_Card, "Cm001");
        EXPECT_EQ(w->eClient_ID2->text(), "m001");
        w->StringGrid1->setFocus();
        QTest::keyClicks(w->StringGrid1, kVBar);
        QTest::keyClick(w->StringGrid1, Qt::Key_Return);
        setQty(w, 1, "30");
        EXPECT_EQ(shownPoints(w, 1), "270.00");
        EXPECT_EQ(w->eIndividual_Integral->text().toStdString(), "270.00");
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
        return w->SavedNo;
    }
    static void setQty(TOutMemo_F* w, int row, const char* quantity) {
        const QModelIndex i = w->StringGrid1->model()->index(row - 1, w->col(iNum) - 1);
        QTest::mouseClick(w->StringGrid1->viewport(), Qt::LeftButton, {}, w->StringGrid1->visualRect(i).center());
        while (!w->StringGrid1->Cells(w->col(iNum), row).isEmpty()) QTest::keyClick(w->StringGrid1, Qt::Key_Backspace);
        QTest::keyClicks(w->StringGrid1, quantity);
        QTest::keyClick(w->StringGrid1, Qt::Key_Return);
    }
    static std::string shownPoints(TOutMemo_F* w, int rows) {
        QStringList points;
        for (int r = 1; r <= rows; ++r) points << w->StringGrid1->Cells(w->col(iScore), r);
        return points.join(' ').toStdString();
    }
    // The saved rows' points in row order.
    static std::string rowPoints(const QString& no) {
        QStringList out;
        QSqlQuery q = SqlExec(MainDatabase(), "select Score_Amt from aOutMemo where OutBase_No=? order by RowNo", {no});
        while (q.next()) out << FormatAmt(q.value(0));
        return out.join(' ').toStdString();
    }
    // The document's shopping points and balance, and the member's balance over her sales.
    static std::string headerPoints(const QString& no) {
        return (FormatAmt(Value("select Individual_Integral from aOutMemo where OutBase_No=? and RowNo=1", {no})) + '/' +
               FormatAmt(Value("select Balance_Integral from aOutMemo where OutBase_No=? and RowNo=1", {no})) + '/' +
               FormatAmt(Value("select sum(Balance_Integral) from aOutMemo where Client_ID2='m001' and RowNo=1")))
            .toStdString();
    }

    // Reopens the sale in `mode` and acts on the window while it shows; a window still open
    // afterwards is closed without saving.  Whether it was still open.
    bool reopen(char mode, const QString& no, const std::function<void(TOutMemo_F*)>& act) {
        bool leftOpen = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TOutMemo_F*>(QApplication::activeModalWidget());
            EXPECT_NE(w, nullptr);
            if (!w) return;
            w->resize(1024, 700);
            act(w);
            leftOpen = w->isVisible();
            if (!leftOpen) return;
            t.dialogs.answers << IDNO;
            w->close();
        });
        ReopenDocument(QStringLiteral("ReopenOutMemo"), mode, no, QStringLiteral("浏览出库单"));
        return leftOpen;
    }

    std::unique_ptr<Shop> shop_;
};
}  // namespace

// Shown 270.00, stored 180 and 90 on the two batches' rows: the row query's footer, the reopened
// rows and a save of them as they were all count 270 once; a quantity typed again counts its
// own row anew and leaves the other's share.
TEST_F(MemberPointsTest, ASaleOverTwoBatchesCountsItsPointsOnce) {
    const QString no = savedSaleOfThirty();
    ASSERT_FALSE(no.isEmpty());
    EXPECT_EQ(rowPoints(no), "180.00 90.00");
    EXPECT_EQ(headerPoints(no), "270.00/270.00/270.00");

    TQryOutMemo_F query('N');
    ASSERT_TRUE(query.RunQuery());
    query.dxDBGrid1->ReadTotals();
    EXPECT_EQ(StrToFloatSafe(query.dxDBGrid1->FooterText(query.dxDBGrid1->Model()->FieldIndex("Score_Amt"))), 270);

    reopen('E', no, [&](TOutMemo_F* w) {
        EXPECT_EQ(shownPoints(w, 2), "180.00 90.00");
        EXPECT_EQ(w->eIndividual_Integral->text().toStdString(), "270.00");
        Screenshot(w, "member_points_reopened");
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    });
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_EQ(rowPoints(no), "180.00 90.00") << "saved as it was";
    EXPECT_EQ(headerPoints(no), "270.00/270.00/270.00");

    reopen('E', no, [&](TOutMemo_F* w) {
        setQty(w, 2, "10");
        EXPECT_EQ(w->eIndividual_Integral->text().toStdString(), "270.00") << "the same quantity typed again";
        setQty(w, 2, "15");
        EXPECT_EQ(shownPoints(w, 2), "180.00 135.00");
        EXPECT_EQ(w->eIndividual_Integral->text().toStdString(), "315.00");
        t.dialogs.answers << IDYES;   // 应收金额与实收金额不相等，确实要保存吗？
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    });
    EXPECT_EQ(Messages(), QStringList{"应收金额与实收金额不相等，确实要保存吗？"});
    EXPECT_EQ(rowPoints(no), "180.00 135.00");
    EXPECT_EQ(headerPoints(no), "315.00/315.00/315.00");
}

// The front desk stores the member's points of a row over two batches once as well.
TEST_F(MemberPointsTest, TheFrontDeskStoresARowsPointsOnce) {
    WindowRole role;
    role.regName = QStringLiteral("PosOut_F");
    role.title = QStringLiteral("Pos前台销售");
    role.kind = 'N';
    std::unique_ptr<TOutMemo_F> w(static_cast<TOutMemo_F*>(MakeWindow(QStringLiteral("TOutMemo_F"), role)));
    w->btnAdd->click();   // as the menu's opener does
    w->resize(1024, 700);
    w->show();
    const QString no = sellThirty(w.get());
    ASSERT_FALSE(no.isEmpty());
    EXPECT_EQ(rowPoints(no), "180.00 90.00");
    EXPECT_EQ(headerPoints(no), "270.00/270.00/270.00");
}

// 返回 closes a member sale reopened to modify or to browse at once when nothing in it changed,
// and 取消 gives up an untouched one without asking; after a quantity typed anew 返回 asks, and
// No leaves the saved sale as it was.
TEST_F(MemberPointsTest, AReopenedSaleAsksAboutItsChangesOnlyAfterAChange) {
    const QString no = savedSaleOfThirty();
    ASSERT_FALSE(no.isEmpty());
    const struct {
        char mode;
        const char* typed;   // the second row's quantity typed first, if any
        bool cancel;         // 取消 instead of 返回
        const char* asked;
    } cases[] = {
        {'E', nullptr, false, ""},
        {'0', nullptr, false, ""},
        {'E', nullptr, true, ""},
        {'E', "12", false, "数据尚未保存，要保存吗？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.mode) + (c.typed ? c.typed : "") + (c.cancel ? " 取消" : " 返回"));
        t.dialogs.answers << IDNO;   // 数据尚未保存，要保存吗？ when asked
        const bool leftOpen = reopen(c.mode, no, [&](TOutMemo_F* w) {
            if (c.typed) setQty(w, 2, c.typed);
            QTest::mouseClick(c.cancel ? w->btnCancel : w->btnExit, Qt::LeftButton);
        });
        EXPECT_FALSE(leftOpen) << "the window closes";
        EXPECT_EQ(Messages().join('|').toStdString(), c.asked);
        EXPECT_EQ(rowPoints(no), "180.00 90.00");
        t.dialogs.answers.clear();
        t.dialogs.shown.clear();
    }
}

}  // namespace member_points_test
