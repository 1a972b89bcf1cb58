/*
 * Runs the invoice statistics and invoice queries, for sales and for purchases, over a small set
 * of lines whose totals can be worked out by hand. The statistics first refill rInvoiceNum for a
 * unit and a date range and then show it, so some tests click through the window and others call
 * RefillInvoiceStatistics and read the table. The queries list stored invoice rows and open the
 * invoice register on the focused line. Windows read settings such as SysPara.ViewSeller when they
 * are built, so a test sets those first.
 */
#include "common/entry_grid.h"
#include "common/string_grid.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "finance/invoice_form.h"
#include "finance/invoice_queries.h"
#include "platform/db_connection.h"
#include "purchase/auditor_query.h"
#include "purchase/in_bill_query.h"
#include "sales/out_bill_query.h"
#include "sales/out_memo_query.h"
#include "tests/core/business_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Unit 1, salesperson 李四, client K1.  G1: a sale of 10 on Jan 5 invoiced 10 on Jan 10 and a
// return of -2 refunded -2 on Jan 11.  G2: two sales of 5 on Jan 6, one invoiced 5 on Feb 20.
// G3: sold on Jan 7 and never invoiced.  Unit 2 has an invoiced sale of its own to K1.
// Stock-ins of unit 1 from supplier S1: 8 of G1 on Jan 3, invoiced 6 on Jan 12.
class InvoiceQueriesTest : public ::testing::Test {
protected:
    TestDatabase t;
    // Numbers the sales of one test. Both the document number and Order_ID come from it, so the
    // order of the sale calls in SetUp matters: tests name O1 and order 3 directly.
    int order = 0;

    void SetUp() override {
        UnitWithCardPrefix();
        CurOperator.OperatorID = kAdminID;
        SysPara.GoodsTitle = "商品";
        SysPara.ViewSeller = "Y";
        // Both units know the client and the supplier under the same codes, so nothing but
        // ComUnit_ID keeps their figures apart.
        for (const char* unit : {"1", "2"}) {
            InsertRow(t.db(), "aClient", {{"ComUnit_ID", unit}, {"Client_ID", "K1"}, {"Client_Name", "仁和诊所"}});
            InsertRow(t.db(), "cSupplierCom", {{"ComUnit_ID", unit}, {"SupplierCom_ID", "S1"}, {"SupplierCom_Name", "华东医药"}});
        }
        for (const char* goods : {"G1", "G2", "G3"})
            InsertRow(t.db(), "aMaterial", {{"Material_ID", goods}, {"Material_Name", QString("药品") + goods}});
        sale("1", "G1", 10, "2024-01-05", {{"2024-01-10", 10}});
        sale("1", "G1", -2, "2024-01-05", {{"2024-01-11", -2}}, 4);
        sale("1", "G2", 5, "2024-01-06", {{"2024-02-20", 5}});
        sale("1", "G2", 5, "2024-01-06", {});
        sale("1", "G3", 3, "2024-01-07", {});
        sale("2", "G1", 7, "2024-01-05", {{"2024-01-10", 7}});
        InsertRow(t.db(), "aAuditor", {{"ComUnit_ID", "1"}, {"List_No", 1}, {"InWare_No", "I1"}, {"aOrder_ID", 1}, {"Material_ID", "G1"},
                                       {"Supplier_Com", "S1"}, {"In_Num", 8}, {"Unit_Price", 2}, {"In_Date", "2024-01-03"}});
        InsertRow(t.db(), "aBuyInvoice", {{"ComUnit_ID", "1"}, {"List_No", 1}, {"RowNo", 1}, {"InWare_No", "I1"}, {"Material_ID", "G1"},
                                          {"InVoice_Date", "2024-01-12"}, {"InVoice_Num", 6}, {"Sale_InVoiceNo", "P1"}});
    }
    // Writes one sales line and its invoices, numbered from 1 within the line. InvoiceState is
    // left unset here, as it is on the stock-in line, because the rows bypass the register that
    // would set it.
    void sale(const char* unit, const char* goods, double qty, const char* date, QList<std::pair<const char*, double>> invoices, int type = 1) {
        const QString no = QString("O%1").arg(++order);
        InsertRow(t.db(), "aOutMemo", {{"ComUnit_ID", unit}, {"OutBase_No", no}, {"Order_ID", order}, {"RowNo", 1}, {"Material_ID", goods},
                                       {"Client_ID2", "K1"}, {"Client_Name", "仁和诊所"}, {"Co_Seller", "李四"}, {"oBillType_ID", type}, {"PerOut_Num", qty},
                                       {"Out_UnitPrice", 3}, {"PerOut_Date", date}});
        int row = 0;
        for (const auto& [day, num] : invoices)
            InsertRow(t.db(), "aSaleInvoice", {{"ComUnit_ID", unit}, {"Order_ID", order}, {"RowNo", ++row}, {"OutBase_No", no},
                                               {"Material_ID", goods}, {"InVoice_Date", day}, {"InVoice_Num", num},
                                               {"InVoice_Man", "张会计"}});
    }
    // The result rows as "goods sold invoiced to-invoice refunded".
    static QStringList rows(const TResultGrid* g) {
        const TResultModel* m = g->Model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells{m->Text(r, m->FieldIndex("Material_ID"))};
            for (const char* f : {"PerOut_Num", "InVoice_Num", "InVoice_UnNum", "InVoice_BackNum"})
                cells << FormatQty(m->Value(r, m->FieldIndex(f)));
            out << cells.join(' ');
        }
        out.sort();
        return out;
    }
};

// Changing a pair of dates also selects the range they belong to: the statistics test sets the
// lines' dates and then finds rbDate checked without clicking it.
void setRange(QDateEdit* from, QDateEdit* to, const QDate& a, const QDate& b) {
    from->setDate(a);
    to->setDate(b);
}
}  // namespace

TEST_F(InvoiceQueriesTest, SalesStatisticsCountByInvoiceOrByLineDate) {
    TInvoiceStat_F w(kSaleInvoiceStat);
    w.show();
    EXPECT_EQ(w.dxDBGrid1->RecordCount(), 0) << "nothing is counted before the first run";
    EXPECT_TRUE(w.rbInvoiceDate->isChecked());
    setRange(w.eInvoiceDate1, w.eInvoiceDate2, QDate(2024, 1, 1), QDate(2024, 1, 31));
    // To-invoice is sold less invoiced plus refunded: for G1, 10 - 10 + 2 = 2. The refund is
    // stored as -2 and shown as 2.
    w.bAppend->click();
    // G1: the return line is no sale, its refund is to invoice again; G2's invoice is outside
    // the range; G3 was never invoiced; unit 2's sale is not this unit's.
    EXPECT_EQ(rows(w.dxDBGrid1), QStringList({"G1 10 10 2 2"}));
    EXPECT_EQ(w.dxDBGrid1->FooterText(w.dxDBGrid1->Model()->FieldIndex("InVoice_Num")), "10");

    // By the lines' dates the invoices count by their line's date, whenever they were written.
    setRange(w.eBeginDate, w.eEndDate, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(w.rbDate->isChecked());
    // Now G2 appears with 5 + 5 = 10 sold and 5 invoiced, although that invoice dates from
    // February. G3 was sold in the range too but has no invoice, so it stays out.
    w.bAppend->click();
    EXPECT_EQ(rows(w.dxDBGrid1), QStringList({"G1 10 10 2 2", "G2 10 5 5 0"}));
    w.resize(1000, 500);
    FailureShot(&w, QStringLiteral("finance_sale_invoice_stat"));

    // A condition on the goods name narrows the refill and the display alike.
    w.eField->setCurrentIndex(w.eField->findText("商品名称"));
    // Setting the index from code does not send QComboBox's activated signal, so the handler is
    // called directly.
    w.eFieldClick();
    // findText matches the whole text by default, so the leading blank is needed to find the
    // operator.
    w.eCondition->setCurrentIndex(w.eCondition->findText(" ="));
    w.pCode_Name->setText("药品G2");
    w.bAppend->click();
    // The run itself takes the condition being edited into the list; no separate step adds it.
    ASSERT_EQ(w.eSql->count(), 1);
    EXPECT_EQ(rows(w.dxDBGrid1), QStringList({"G2 10 5 5 0"}));
    // Counting the table shows that the refill was narrowed: had the condition reached just the
    // display, G1 would still be stored here.
    EXPECT_EQ(SqlValue("select count(*) from rInvoiceNum").toInt(), 1);
    EXPECT_EQ(t.dialogs.texts(), QStringList());
}

TEST_F(InvoiceQueriesTest, TwoStationsEachSeeTheirOwnStatistics) {
    TConnection other(QStringLiteral("second_statistics_station"));
    QString error;
    ASSERT_TRUE(other.OpenFirebird(QString(), t.home() + "Data/orvomedi.fdb", QString(), QString(), &error)) << error.toStdString();
    const QDate from(2024, 1, 1), to(2024, 1, 31);
    // The other station refills first for unit 2, then this one for unit 1. If they shared rows,
    // the later refill would disturb what the first one reads; instead they find 7 and 10.
    RunSave(other.Database(), [&](SqlTransaction& tx) { RefillInvoiceStatistics(tx, kSaleInvoiceStat, "2", {}, false, from, to); });
    RunSave([&](SqlTransaction& tx) { RefillInvoiceStatistics(tx, kSaleInvoiceStat, "1", {}, false, from, to); });
    const auto sold = [](QSqlDatabase db) {
        return SqlRows(db, "select Material_ID,PerOut_Num from rInvoiceNum where PerOut_Num>0 order by Material_ID", {});
    };
    ASSERT_EQ(sold(other.Database()).size(), 1);
    EXPECT_EQ(sold(other.Database())[0][1].toDouble(), 7);
    ASSERT_EQ(sold(MainDatabase()).size(), 1);
    EXPECT_EQ(sold(MainDatabase())[0][1].toDouble(), 10);
}

TEST_F(InvoiceQueriesTest, PurchaseStatisticsAndQueryWorkOnTheUnitsStockIns) {
    TInvoiceStat_F stat(kBuyInvoiceStat);
    setRange(stat.eInvoiceDate1, stat.eInvoiceDate2, QDate(2024, 1, 1), QDate(2024, 1, 31));
    stat.bAppend->click();
    // 8 taken in, 6 invoiced, 2 left and nothing refunded. The stock-in and its invoice both fall
    // in January, so either range gives the same row.
    EXPECT_EQ(rows(stat.dxDBGrid1), QStringList({"G1 8 6 2 0"}));
    EXPECT_EQ(stat.dxDBGrid1->FocusedText("SupplierCom_Name"), "华东医药");
    setRange(stat.eBeginDate, stat.eEndDate, QDate(2024, 1, 1), QDate(2024, 1, 31));
    stat.bAppend->click();
    EXPECT_EQ(rows(stat.dxDBGrid1), QStringList({"G1 8 6 2 0"})) << "by the stock-ins' dates";

    TInvoiceQry_F q(kBuyInvoiceQuery);
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 0);
    EXPECT_FALSE(q.NInvoiceNum->isEnabled());
    // With the date box off the range does not apply, so the January 2024 rows are found on
    // whatever day the test runs.
    q.cbDate->setChecked(false);
    q.bAppend->click();
    ASSERT_EQ(q.dxDBGrid1->RecordCount(), 1);
    EXPECT_TRUE(q.NInvoiceNum->isEnabled());
    // The state shown is the one stored on the line, not one worked out from the invoices: 6 of 8
    // are invoiced here, yet the unset state reads 未开票.
    EXPECT_EQ(q.dxDBGrid1->FocusedText("InvoiceState"), "未开票");
    // 6 invoiced × 2 = 12.
    EXPECT_EQ(q.dxDBGrid1->FocusedText("Back_Amt").toDouble(), 12);
    q.resize(1000, 500);
    FailureShot(&q, QStringLiteral("finance_buy_invoice_query"));

    // Another unit's invoice rows never show.
    DBVarObj->CurComUnitID = "2";
    q.bAppend->click();
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 0);
    EXPECT_EQ(t.dialogs.texts(), QStringList());
}

// The condition is a piece of SQL that continues an existing where clause, hence the leading "and"
// and the blanks around it.
WindowRole linkedRole() {
    WindowRole role;
    role.condition = QStringLiteral(" and OutBase_No='O1' ");
    return role;
}

// The sales query lists the unit's invoice rows; a line changed in its register comes back with
// the cursor on it.  Opened for one document the statistics are not offered.
TEST_F(InvoiceQueriesTest, SalesQueryChangesALineInItsRegister) {
    // This must precede the window, which leaves the salesperson out of its conditions and hides
    // the column as it is built.
    SysPara.ViewSeller = "N";
    TInvoiceQry_F q(kSaleInvoiceQuery);
    EXPECT_EQ(q.eField->findText("业务员"), -1) << "the salesperson is no condition where salespeople are hidden";
    EXPECT_TRUE(q.dxDBGrid1->isColumnHidden(q.dxDBGrid1->Model()->FieldIndex("Co_Seller")));
    EXPECT_FALSE(q.NInvoiceNum->isEnabled());
    q.cbDate->setChecked(false);
    q.bAppend->click();
    ASSERT_EQ(q.dxDBGrid1->RecordCount(), 3) << "unit 2's invoice is not this unit's";
    // Order 3 is the third sale of SetUp, 5 of G2 at 3, fully invoiced: both amounts are 15.
    q.dxDBGrid1->LocateRow("Order_ID", "3");
    EXPECT_EQ(q.dxDBGrid1->FocusedText("CurOut_Amt").toDouble(), 15);
    EXPECT_EQ(q.dxDBGrid1->FocusedText("Back_Amt").toDouble(), 15);
    q.resize(1000, 500);
    FailureShot(&q, QStringLiteral("finance_sale_invoice_query"));

    QString caption;
    // The register is modal, so trigger() does not return until it closes. The timer is therefore
    // set beforehand and fires inside the register's own event loop; if no register opened, the
    // caption stays empty and the test fails without hanging.
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<TInvoiceForm*>(QApplication::activeModalWidget());
        if (!f) return;
        caption = f->windowTitle();
        f->Entry->focusCell(TInvoiceForm::cNum, 1);
        // The backspaces empty the cell of its old 5 before 3 is typed.
        for (int i = 0; i < 6; ++i) QTest::keyClick(f->StringGrid1, Qt::Key_Backspace);
        QTest::keyClicks(f->StringGrid1, "3");
        QTest::keyClick(f->StringGrid1, Qt::Key_Return);
        f->btnOK->click();
        // A refused save would leave the register open and trigger() waiting, so it is closed here
        // by force.
        if (f->isVisible()) f->reject();
    });
    q.NInvoiceNum->trigger();
    EXPECT_EQ(caption, "修改销售开票信息");
    // The query has run again by now. It shows 3 of 5 invoiced, and the cursor is back on the
    // changed line.
    EXPECT_EQ(q.dxDBGrid1->FocusedText("Order_ID"), "3");
    EXPECT_EQ(q.dxDBGrid1->FocusedText("InVoice_Num").toDouble(), 3);
    EXPECT_EQ(q.dxDBGrid1->FocusedText("InvoiceState"), "部分开票");
    EXPECT_EQ(t.dialogs.texts(), QStringList());

    std::unique_ptr<QWidget> linked(MakeWindow("TSaleInvoiceQry_F", linkedRole()));
    EXPECT_FALSE(static_cast<TInvoiceQry_F*>(linked.get())->btnStat->isVisibleTo(linked.get()));
}

// The document queries' invoicing items open the line's register by name, editable.
TEST_F(InvoiceQueriesTest, DocumentQueriesInvoiceTheirFocusedLine) {
    SysPara.SaleInvoiceNum = "Y";
    // Triggers an item, notes the title of the register it opens and whether OK is offered, and
    // leaves without saving. An empty result means that no register came up.
    const auto opened = [this](QAction* item) {
        QString caption;
        bool editable = false;
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<TInvoiceForm*>(QApplication::activeModalWidget());
            if (!f) return;
            caption = f->windowTitle();
            editable = f->btnOK->isVisible();
            f->reject();
        });
        item->trigger();
        return caption + (editable ? " editable" : "");
    };
    TQryAuditor_F stockIns('A');
    stockIns.cbDate->setChecked(false);
    stockIns.bAppend->click();
    ASSERT_EQ(stockIns.dxDBGrid1->RecordCount(), 1);
    EXPECT_EQ(opened(stockIns.NInvoiceNum), "采购开票 editable");

    TQryOutMemo_F sales('A');
    sales.cbDate->setChecked(false);
    sales.bAppend->click();
    ASSERT_GT(sales.dxDBGrid1->RecordCount(), 0);
    EXPECT_EQ(opened(sales.Goods.invoice), "销售开票 editable");
    EXPECT_EQ(t.dialogs.texts(), QStringList());

    // The document queries' row lists: a row's line with the number of the document above it,
    // which the rows themselves do not select.
    TQryBillOut_F saleBills('A');
    TQryBillIn_F stockInBills('A');
    const struct {
        // Base class pointers let one loop run both document queries.
        TQueryWindow* query;
        QAction* item;
        const char* opens;
    } rowLists[] = {{&saleBills, saleBills.NInvoiceNum, "销售开票 editable"}, {&stockInBills, stockInBills.NInvoiceNum, "按行采购开票 editable"}};
    for (const auto& c : rowLists) {
        c.query->cbDate->setChecked(false);
        c.query->RunQuery();
        // The item works on the focused row of this second grid, so an empty grid would make the
        // check below meaningless.
        ASSERT_GT(c.query->dxDBGrid2->RecordCount(), 0) << c.opens;
        EXPECT_EQ(opened(c.item), c.opens);
        EXPECT_EQ(t.dialogs.texts(), QStringList()) << c.opens;
    }
}

// A client renamed between two sales of one goods item: the salesperson, client and goods stay
// one row, counted once, by either range (the invoice of the renamed sale makes G3 listed).
TEST_F(InvoiceQueriesTest, ARenamedClientStaysOneRowCountedOnce) {
    // Order 9 keeps clear of the six numbers SetUp has used. Client code, salesperson and goods
    // match the earlier G3 sale; the client's name does not.
    InsertRow(t.db(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "O9"}, {"Order_ID", 9}, {"RowNo", 1}, {"Material_ID", "G3"},
                                   {"Client_ID2", "K1"}, {"Client_Name", "仁和诊所(新)"}, {"Co_Seller", "李四"}, {"oBillType_ID", 1},
                                   {"PerOut_Num", 4}, {"Out_UnitPrice", 3}, {"PerOut_Date", "2024-01-08"}});
    InsertRow(t.db(), "aSaleInvoice", {{"ComUnit_ID", "1"}, {"Order_ID", 9}, {"RowNo", 1}, {"OutBase_No", "O9"}, {"Material_ID", "G3"},
                                       {"InVoice_Date", "2024-01-15"}, {"InVoice_Num", 4}});
    // By invoice date G3 counts just the renamed sale, 4 sold and 4 invoiced, because the older
    // sale of 3 has no invoice in the range. By line date both count: 3 + 4 = 7 sold, 4 invoiced,
    // 3 left.
    const struct {
        bool byLineDate;
        QStringList rows;   // goods sold invoiced to-invoice refunded
    } cases[] = {
        {false, {"G1 10 10 2 2", "G3 4 4 0 0"}},
        {true, {"G1 10 10 2 2", "G2 10 5 5 0", "G3 7 4 3 0"}},
    };
    for (const auto& c : cases) {
        // Both refills use the same connection, so the second also shows that earlier rows are
        // replaced: G1 stays at 10 and does not become 20.
        RunSave([&](SqlTransaction& tx) {
            RefillInvoiceStatistics(tx, kSaleInvoiceStat, "1", {}, c.byLineDate, QDate(2024, 1, 1), QDate(2024, 1, 31));
        });
        QStringList rows;
        for (const QVariantList& r : SqlRows(MainDatabase(), "select Material_ID,PerOut_Num,InVoice_Num,InVoice_UnNum,InVoice_BackNum "
                                                             "from rInvoiceNum where PerOut_Num>0 order by Material_ID", {})) {
            QStringList cells{r[0].toString().trimmed()};
            for (int i = 1; i < 5; ++i) cells << FormatQty(r[i]);
            rows << cells.join(' ');
        }
        EXPECT_EQ(rows, c.rows) << (c.byLineDate ? "by the lines' dates" : "by the invoices' dates");
    }
}
