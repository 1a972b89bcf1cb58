// The stock ledger and the stock history reports: each run refills its work table and shows it
// in its grid window; the balances equal the batches and sales summed up to each day.
#include "core/sql_exec.h"
#include "tests/reports/launcher_fixture.h"

#include "common/result_grid.h"
#include "common/window_registry.h"
#include "reports/stock_history.h"
#include "reports/work_table_grid.h"
#include "tests/support/failure_shots.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QTimer>

namespace {
// G1: 20 in on 05-01 and 5 sold on 05-02 leave 15 before 05-10; on 05-10 8 come in and 5 are
// sold (the sale late in the day); 3 more sold on 05-12. G2: 7 in on 04-01. Unit 02 sells G1
// too. Costs 2 a unit, sales at 3.
class StockHistory : public ReportLauncher {
protected:
    void SetUp() override {
        ReportLauncher::SetUp();
        batch("G1", 20, 13, 2, "2024-05-01");
        batch("G1", 8, 0, 2, "2024-05-10");
        batch("G2", 7, 0, 2, "2024-04-01");
        sale("01", "G1", 5, 3, "2024-05-02", "张三", 1, "C1", {{"Unit_Price", 2}});
        sale("01", "G1", 5, 3, "2024-05-10 18:30:00", "张三", 1, "C1", {{"Unit_Price", 2}});
        sale("01", "G1", 3, 3, "2024-05-12", "张三", 1, "C1", {{"Unit_Price", 2}});
        sale("02", "G1", 50, 3, "2024-05-10", "李四", 1, "C1", {{"Unit_Price", 2}});
    }
    static TWorkTableGrid_F* grid(const char* key) {
        QMdiSubWindow* sub = Main_F->FindOpenForm(QLatin1String(key));
        return sub ? qobject_cast<TWorkTableGrid_F*>(sub->widget()) : nullptr;
    }
    // The texts of the columns of every row: "a b c|d e f".
    static QString rowsOf(TWorkTableGrid_F* w, const QStringList& fields) {
        const TResultModel* m = w->dxDBGrid1->Model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (const QString& f : fields) cells << m->Text(r, m->FieldIndex(f));
            out << cells.join(' ');
        }
        return out.join('|');
    }
};
}  // namespace

// Stock-ins count before the day's sales; the balance is valued at cost; another unit's sales
// and a sale late in the day count as they should; the jump opens each row's documents.
TEST_F(StockHistory, LedgerRunsTheBalanceThroughEachDaysMovements) {
    TBeginRpt_F* f = openAt("进销存明细台帐", QDate(2024, 5, 10), QDate(2024, 5, 31));
    ASSERT_NE(f, nullptr);
    f->eMaterial_ID->setText("G1");
    run(f);
    TWorkTableGrid_F* w = grid("JXCMemo_F");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(rowsOf(w, {"Biz_Date", "BillType_Name", "Biz_Num", "Biz_Amt", "Ku_Num", "Ku_Amt"}),
              u("2024-05-10 入库 8 16.00 23 46.00|2024-05-10 出库 5 15.00 18 36.00|2024-05-12 出库 3 9.00 15 30.00"));
    EXPECT_TRUE(w->btnLink->isEnabled());
    EXPECT_TRUE(w->btnSave->isEnabled());
    EXPECT_TRUE(f->btnOK->isEnabled());
    FailureShot(w, QStringLiteral("units_ledger"));

    // Each row opens the stock-in or sales rows of its goods and day: the rows its condition
    // selects are that day's, of this unit.
    const auto saved = RegisteredWindows();
    QString condition;
    for (const char* window : {"TQryAuditor_F", "TQryOutMemo_F"})
        RegisterWindow(window, [&condition](const WindowRole& role) {
            condition = role.condition;
            auto* shown = new QWidget;
            QTimer::singleShot(0, shown, &QWidget::close);
            return shown;
        });
    const struct { int row; const char* table; const char* count; } jumps[] = {{0, "aAuditor", "1"}, {1, "aOutMemo", "1"}, {2, "aOutMemo", "1"}};
    for (const auto& j : jumps) {
        condition.clear();
        w->dxDBGrid1->setCurrentIndex(w->dxDBGrid1->Model()->index(j.row, 1));
        w->btnLinkClick();
        ASSERT_FALSE(condition.isEmpty()) << j.row;
        EXPECT_EQ(SqlValue(QStringLiteral("select count(*) from %1 where 1=1 %2").arg(QLatin1String(j.table), condition)), j.count)
            << condition.toStdString();
    }
    RestoreWindows(saved);
}

// The daily balances, the period's opening and closing stock, and the month-end stock, each
// against the movements summed up to its day.
TEST_F(StockHistory, BalancesAtEachDayPeriodAndMonthEnd) {
    TBeginRpt_F* f = openAt("库存余额明细表", QDate(2024, 5, 9), QDate(2024, 5, 12));
    ASSERT_NE(f, nullptr);
    f->eMaterial_ID->setText("G1");
    run(f);
    TWorkTableGrid_F* daily = grid("KCMemo_F");
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(rowsOf(daily, {"Biz_Date", "Ku_Num", "Ku_Amt"}),
              "2024-05-09 15 30.00|2024-05-10 18 36.00|2024-05-11 18 36.00|2024-05-12 15 30.00");

    // A movement on the start day is the period's; the present stock only when asked for.
    f = openAt("库存历史表", QDate(2024, 5, 10), QDate(2024, 5, 11));
    EXPECT_EQ(f->eMaterial_BigType->text(), "01");
    f->cbViewCurKC->setChecked(true);
    run(f);
    TWorkTableGrid_F* history = grid("KCHis_F");
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(rowsOf(history, {"Material_ID", "Ku_Num1", "Ku_Num2", "Ku_Num3"}), "G1 15 18 15|G2 7 7 7");
    EXPECT_EQ(history->pHInt->text(), u("期初库存：截至于2024-05-10前一天的库存    本期库存：截至于2024-05-11的库存"));
    FailureShot(history, QStringLiteral("units_stock_history"));

    // Cut-off day 11 of the business month (2024-05-31) for three months: 05-10, 04-10, 03-10.
    f = openAt("月份库存表", QDate(2024, 5, 1), QDate(2024, 5, 31));
    f->eBeginDay->setValue(11);
    f->eMonthNum->setValue(3);
    run(f);
    TWorkTableGrid_F* months = grid("KCMonth_F");
    ASSERT_NE(months, nullptr);
    EXPECT_EQ(rowsOf(months, {"Material_ID", "Ku_Num3", "Ku_Num2", "Ku_Num1"}), "G1 0 0 18|G2 0 7 7");
    const TResultModel* m = months->dxDBGrid1->Model();
    EXPECT_EQ(m->Caption(m->FieldIndex("Ku_Num1")), u("2024-05月"));
    EXPECT_EQ(m->Caption(m->FieldIndex("Ku_Num3")), u("2024-03月"));
    EXPECT_TRUE(months->dxDBGrid1->isColumnHidden(m->FieldIndex("Ku_Num4")));
    EXPECT_FALSE(months->dxDBGrid1->isColumnHidden(m->FieldIndex("Ku_Num3")));
    FailureShot(months, QStringLiteral("units_month_stock"));
}

TEST(MonthCutOffs, TheDayBeforeTheCutOffDayOfEachMonth) {
    const struct { QDate business; int day, months; QList<QDate> cuts; } cases[] = {
        {{2024, 5, 20}, 26, 3, {{2024, 5, 25}, {2024, 4, 25}, {2024, 3, 25}}},
        {{2025, 9, 10}, 25, 3, {{2025, 9, 24}, {2025, 8, 24}, {2025, 7, 24}}},
        // A day past the month's end is its last day.
        {{2025, 3, 5}, 31, 2, {{2025, 3, 30}, {2025, 2, 27}}},
        {{2024, 1, 15}, 1, 2, {{2023, 12, 31}, {2023, 11, 30}}},
    };
    for (const auto& c : cases) EXPECT_EQ(MonthCutOffs(c.business, c.day, c.months), c.cuts) << c.business.toString().toStdString();
}

// The stock-in age warning lists the batches older than the limit that hold stock; the
// receipt, sales and stock overview gives each goods' receipts and sales of the period and its
// stock now, and hides purchase figures from an operator without the purchase-price right.
TEST_F(StockHistory, AgeWarningAndReceiptOverviewListTheirGoods) {
    batch("G2", 4, 4, 2, "2024-03-01", {{"Create_Date", "1900-01-01"}});
    TBeginRpt_F* f = open();
    ASSERT_NE(f, nullptr);
    click(f, u("入库日期预警"));
    f->eInDateWarnMonth->setValue(1);
    run(f);
    TWorkTableGrid_F* age = grid("InDateWarn_F");
    ASSERT_NE(age, nullptr);
    EXPECT_EQ(rowsOf(age, {"Material_ID", "In_Date", "Create_Date", "Owe_Num", "iwIn_Amt"}), "G2 2024-04-01  7 14.00");
    EXPECT_EQ(age->pHInt->text(), u("入库日期在2024-04-30之前"));
    EXPECT_EQ(age->lHint->text(), u("入库日期在1月前且有库存的列出"));

    InsertRow(MainDatabase(), "aReceipt", {{"ComUnit_ID", "01"}, {"List_No", 1}, {"Receipt_No", "R1"}, {"Material_ID", "G1"}, {"In_Num", 10},
                                           {"Unit_Price", 2}, {"Deliver_Date", "2024-05-05"}, {"StorePos_ID", 1}});
    SysPara.ViewReceipt = "Y";
    const auto closeLauncher = [&f] {
        f->parentWidget()->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    closeLauncher();
    for (const bool p1 : {true, false}) {
        CurOperator.P1 = p1;
        f = open();
        ASSERT_NE(f, nullptr);
        click(f, u("采购销售一览表"));
        f->eStartDate->setDate(QDate(2024, 5, 1));
        f->eEndDate->setDate(QDate(2024, 5, 31));
        run(f);
        TWorkTableGrid_F* w = grid("ReceiptStat_F");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(rowsOf(w, {"Material_ID", "In_Num", "In_Amt", "PerOut_Num", "CurOut_Amt", "Remain_Num", "Remain_Amt"}),
                  "G1 10 20.00 13 39.00 15 30.00|G2 0 0.00 0 0.00 7 14.00");
        const int amount = w->dxDBGrid1->Model()->FieldIndex("In_Amt");
        w->dxDBGrid1->ShowAllColumns();
        EXPECT_EQ(w->dxDBGrid1->isColumnHidden(amount), !p1);
        if (p1) FailureShot(w, QStringLiteral("units_receipt_overview"));
        w->parentWidget()->close();
        closeLauncher();
    }
}
