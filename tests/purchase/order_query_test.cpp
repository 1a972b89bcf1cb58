// The purchase order query and its detail query on a fresh embedded database: the unit's
// orders by date with their state words, the actions each state allows, the delete refused
// for an order a stock-in names, and the rows that reopen their order.
#include "common/button_edit.h"
#include "platform/dialog_host.h"
#include "purchase/order_detail_query.h"
#include "purchase/order_query.h"
#include "purchase/purchase_order_window.h"
#include "purchase/purchase_orders.h"
#include "shell/function_openers.h"
#include "tests/common/modal_driver.h"
#include "tests/purchase/purchase_shop.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Orders are added by date and state.
class OrderQueryTest : public PurchaseShopTest {
protected:
    // An order of two lines in two warehouses, in the given unit and state.
    QString addOrder(const QDate& date, char state = 'N', const QString& unit = kUnit) {
        TOrderHead h;
        h.unit = unit;
        h.supplier = QStringLiteral("0300001");
        h.inputMan = CurOperator.OperatorName;
        h.entryDate = QStringLiteral("2025-06-01");
        h.deliverDate = h.indentDate = date;
        // The amount is the sum of the two lines below: 4 x 2.5 plus 8 x 1.25 is 10 + 10 = 20.
        h.amount = 20;
        TOrderLine a, b;
        a.rowNo = 1, a.goods = "01010001", a.num = 4, a.price = 2.5, a.storeID = "1";
        b.rowNo = 2, b.goods = "01010002", b.num = 8, b.price = 1.25, b.storeID = "2";
        const QString no = SaveNewOrder(MainDatabase(), h, {a, b});
        // The state is written straight to the table after the save, so an order can stand in a
        // given state without any stock-in or receipt behind it. The condition names number and
        // unit, and so sets both rows of this one order.
        Exec("update aIndent set Indent_State=? where InDent_No=? and ComUnit_ID=?", {QString(QChar(state)), no, unit});
        return no;
    }
    TInDentQry_F* openQuery() { return OpenQuery<TInDentQry_F>("OpenInDentQry", "InDentQry_F"); }
    // Reads one field from the grid's model, row by row in the model's order, so a comparison
    // checks the sorting as well as the content. Trimming keeps the padding of fixed-width fields
    // out of the comparison.
    static QStringList column(const TResultGrid* grid, const char* field) {
        const TResultModel* m = grid->Model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->Text(r, m->FieldIndex(QLatin1String(field))).trimmed();
        return out;
    }
    static void focus(TInDentQry_F* q, const QString& no) { Focus(q, "InDent_No", no); }
    // In this window bAppend is the button that runs the query; the grids stay empty until it is
    // clicked.
    static void query(TInDentQry_F* q) { QTest::mouseClick(q->bAppend, Qt::LeftButton); }
};
}  // namespace

TEST_F(OrderQueryTest, TheDateRangeListsTheUnitsOrdersWithTheirStateWordsAndTheFocusedOrdersRows) {
    const QString early = addOrder(QDate(2025, 5, 30));
    const QString n = addOrder(QDate(2025, 6, 10), 'N');
    const QString g = addOrder(QDate(2025, 6, 11), 'G');
    const QString r = addOrder(QDate(2025, 6, 12), 'R');
    // This order shares its date with r and lies inside the range, so only the unit filter can
    // keep it out of the list.
    addOrder(QDate(2025, 6, 12), 'N', QStringLiteral("02"));
    TInDentQry_F* q = openQuery();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->dxDBGrid1->RecordCount(), 0) << "empty until 查询";
    EXPECT_FALSE(q->btnNew->isVisible()) << "新建 is hidden when opened from the menu";
    // The range starts two days after the early order of 30 May. The test does not touch the check
    // box itself: setting the dates has to tick it, or the range would not count.
    q->eBeginDate->setDate(QDate(2025, 6, 1));
    q->eEndDate->setDate(QDate(2025, 6, 30));
    EXPECT_TRUE(q->cbDate->isChecked()) << "changing a date ticks the range";
    query(q);
    // The numbers come in date order, 10, 11 and 12 June. The early order's number is printed on a
    // failure, so that it can be recognised if it slipped into the list.
    EXPECT_EQ(column(q->dxDBGrid1, "InDent_No"), (QStringList{n, g, r})) << early.toStdString();
    EXPECT_EQ(column(q->dxDBGrid1, "Indent_State"), (QStringList{"未入库", "部分入库", "已回执"}));
    // Moving the focus in the upper grid has to refill the lower one with that order's two lines,
    // with the warehouses shown by name instead of by the stored 1 and 2.
    focus(q, g);
    EXPECT_EQ(column(q->dxDBGrid2, "Material_ID"), (QStringList{"01010001", "01010002"}));
    EXPECT_EQ(column(q->dxDBGrid2, "StorePos_Name"), (QStringList{"一号库", "二号库"}));
    Screenshot(q, "order_query");

    // 显示所有记录 drops the range but keeps the unit.
    q->dxDBGrid1->ShowAllRecords();
    // The four are early, n, g and r; a fifth would be the order of unit 02.
    EXPECT_EQ(column(q->dxDBGrid1, "InDent_No").size(), 4);
}

TEST_F(OrderQueryTest, EachStateOffersItsOwnActions) {
    // One row per state with the buttons it should leave enabled. Only N can be deleted or brought
    // back, N and G can still be taken into stock, and R allows none of the four actions.
    struct Case {
        char state;
        bool modify, remove, bringBack, stockIn;
    } cases[] = {{'N', true, true, true, true},
                 {'G', true, false, false, true},
                 {'E', true, false, false, false},
                 {'L', true, false, false, false},
                 {'R', false, false, false, false}};
    // The orders are looked up by state later, so the numbers are kept under the state letter.
    // Each order gets its own day, from 1 to 5 June.
    QHash<char, QString> numbers;
    int day = 1;
    for (const Case& c : cases) numbers[c.state] = addOrder(QDate(2025, 6, day++), c.state);
    TInDentQry_F* q = openQuery();
    ASSERT_NE(q, nullptr);
    // No date is set before this query, so the result does not hang on a range and the June 2025
    // orders are listed on whatever day the test runs.
    query(q);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.state));
        focus(q, numbers[c.state]);
        EXPECT_EQ(q->BtnInmemo->isEnabled(), c.modify);
        EXPECT_EQ(q->NInModify->isEnabled(), c.modify);
        EXPECT_EQ(q->btnDel->isEnabled(), c.remove);
        EXPECT_EQ(q->btnBringBack->isEnabled(), c.bringBack);
        EXPECT_EQ(q->btnStockIn->isEnabled(), c.stockIn);
    }
}

TEST_F(OrderQueryTest, AnOrderThatAStockInNamesIsNotDeletedAndAnUnusedOneIsAfterTheQuestion) {
    const QString used = addOrder(QDate(2025, 6, 2));
    const QString unused = addOrder(QDate(2025, 6, 3));
    // The stock-in row is tied to the order only by unit and order number. The order itself keeps
    // state N, so the refusal below has to come from a look into aAuditor when the button is
    // clicked.
    Exec("insert into aAuditor(ComUnit_ID,List_No,InWare_No,aOrder_ID,Material_ID,In_Num,Indent_No,Out_Num) "
         "values(?,1,'RK1',1,'01010001',1,?,0)",
         {kUnit, used});
    TInDentQry_F* q = openQuery();
    ASSERT_NE(q, nullptr);
    query(q);
    focus(q, used);
    ASSERT_TRUE(q->btnDel->isEnabled()) << "the state alone does not tell";
    QTest::mouseClick(q->btnDel, Qt::LeftButton);
    EXPECT_EQ(Messages().value(0), QStringLiteral("此采购订单已被入库表使用，不能删除！"));
    // An order has one row per line in aIndent, so 2 means that both lines are still there.
    EXPECT_EQ(QueryRows("select count(*) from aIndent where InDent_No=?", {used}), QStringList{"2"});

    focus(q, unused);
    // The question is asked and answered inside the click, so the answer has to be queued before
    // it.
    t.dialogs.answers << IDNO;
    QTest::mouseClick(q->btnDel, Qt::LeftButton);
    EXPECT_EQ(Messages().last(), QStringLiteral("确实要删除这条记录吗？"));
    EXPECT_EQ(QueryRows("select count(*) from aIndent where InDent_No=?", {unused}), QStringList{"2"});
    t.dialogs.answers << IDYES;
    QTest::mouseClick(q->btnDel, Qt::LeftButton);
    // Deleting works on the whole order: both of its lines go, from 2 rows to 0.
    EXPECT_EQ(QueryRows("select count(*) from aIndent where InDent_No=?", {unused}), QStringList{"0"});
    // The list drops the deleted order without the query being run again.
    EXPECT_EQ(column(q->dxDBGrid1, "InDent_No"), QStringList{used});
}

TEST_F(OrderQueryTest, ThePickerBringsBackAnUnreceiptedOrderAfterTheQuestion) {
    const QString no = addOrder(QDate(2025, 6, 2));
    // PickInDent does not return until the picker closes, so everything done in the picker has to
    // be registered before it is called. The click on btnBringBack ends the picker and makes the
    // focused number the result.
    OnNextModal([&](QWidget* w) {
        auto* q = qobject_cast<TInDentQry_F*>(w);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->windowTitle(), QStringLiteral("订货单查询"));
        EXPECT_TRUE(q->btnBringBack->isVisible());
        EXPECT_FALSE(q->btnStockIn->isVisible());
        query(q);
        focus(q, no);
        t.dialogs.answers << IDYES;
        QTest::mouseClick(q->btnBringBack, Qt::LeftButton);
    });
    EXPECT_EQ(PickInDent(true), no);
    EXPECT_EQ(Messages().last(), no + QStringLiteral(" 将被回带到回执单中，继续吗？"));
}

TEST_F(OrderQueryTest, TheDetailQueryListsOrderRowsAndReopensTheirOrderUnlessReceipted) {
    const QString n = addOrder(QDate(2025, 6, 2));
    const QString r = addOrder(QDate(2025, 6, 3), 'R');
    // The order window a row reopens shows modally; its number is noted and it is closed.
    QStringList reopened;
    // Each call waits for one window only, so it is called again for each row that opens one.
    // Closing the window is necessary, because the click that opened it does not return before
    // that.
    const auto noteReopened = [&reopened] {
        OnNextModal([&reopened](QWidget* shown) {
            auto* w = qobject_cast<TInDent_F*>(shown);
            if (!w) return;
            reopened << w->windowTitle() + ' ' + w->eInDent_No->text();
            w->close();
        });
    };
    OpenFunctionWindow(QStringLiteral("OpenInDentMemoQry"), Main_F);
    auto* q = qobject_cast<TInDentMemoQry_F*>(Main_F->FindOpenForm(QStringLiteral("InDentMemoQry_F"))->widget());
    ASSERT_NE(q, nullptr);
    QTest::mouseClick(q->bAppend, Qt::LeftButton);
    const TResultModel* m = q->dxDBGrid1->Model();
    // Two orders of two lines each give four rows, since this query lists order lines, not orders.
    ASSERT_EQ(m->rowCount(), 4);
    Screenshot(q, "order_detail_query");
    for (int row = 0; row < m->rowCount(); ++row) {
        const QString no = m->Text(row, m->FieldIndex("InDent_No")).trimmed();
        // Changing the current row is what makes the window decide again whether BtnInmemo is
        // enabled; the column does not matter here.
        q->dxDBGrid1->setCurrentIndex(m->index(row, 3));
        EXPECT_EQ(q->BtnInmemo->isEnabled(), no == n) << no.toStdString();
        // The handler is armed only where a window will open, so none is left waiting. The click
        // below is sent for the receipted rows too: a disabled button ignores it, and nothing is
        // added to the list.
        if (q->BtnInmemo->isEnabled()) noteReopened();
        QTest::mouseClick(q->BtnInmemo, Qt::LeftButton);
    }
    // Order n appears twice because each of its two lines reopened it; r appears only in the text
    // printed on a failure.
    EXPECT_EQ(reopened, (QStringList{"修改订单 " + n, "修改订单 " + n})) << r.toStdString();
}

// The origin column of the detail query is titled by the shop's origin word, or "产地" without one.
TEST_F(OrderQueryTest, TheDetailQueryTitlesTheOriginColumnEvenWithoutAnOriginWord) {
    addOrder(QDate(2025, 6, 2));
    for (auto [word, caption] : {std::pair{"", "产地"}, {"厂家", "厂家"}}) {
        // The word is set before the window is built, and each pass builds a new window, so the
        // title cannot be left over from the pass before.
        SysPara.CreateAddrTitle = QString::fromUtf8(word);
        TInDentMemoQry_F q;
        q.resize(1200, 500);
        q.show();
        QTest::mouseClick(q.bAppend, Qt::LeftButton);
        const TResultModel* m = q.dxDBGrid1->Model();
        ASSERT_EQ(m->rowCount(), 2);
        EXPECT_EQ(m->Caption(m->FieldIndex("Create_Addr")), QString::fromUtf8(caption)) << word;
        if (!*word) {
            // The grid is scrolled to its right end so that the picture shows its last columns.
            q.dxDBGrid1->horizontalScrollBar()->setValue(q.dxDBGrid1->horizontalScrollBar()->maximum());
            Screenshot(&q, "order_detail_origin");
        }
    }
}
