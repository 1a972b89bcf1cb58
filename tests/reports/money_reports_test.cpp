// The money reports of the launcher: receipts and payments per month with the year's and the
// running totals, and the cash day report's days for the daily money window.
#include "core/sql_exec.h"
#include "tests/reports/launcher_fixture.h"

#include "common/window_registry.h"
#include "core/sql_transaction.h"
#include "reports/report_dispatch.h"

#include <QSpinBox>

namespace {
// Receipts (aShouldGet) and payments (aSupplierPay) of unit 01, and one of unit 02.
class MoneyReports : public ReportLauncher {
protected:
    void SetUp() override {
        ReportLauncher::SetUp();
        const struct { const char* unit; const char* day; double amount; const char* rid; } receipts[] = {
            {"01", "2023-12-01", 20, "N"}, {"01", "2024-03-05", 100, "N"}, {"01", "2024-03-20", 50, "Y"},
            {"01", "2024-05-01", 200, "N"}, {"02", "2024-03-05", 999, "N"},
        };
        int key = 0;
        for (const auto& r : receipts)
            InsertRow(MainDatabase(), "aShouldGet", {{"ComUnit_ID", r.unit}, {"GetOrder_ID", ++key}, {"sGet_Date", r.day},
                                                     {"sReal_Amt", r.amount}, {"RidMark", r.rid}});
        const struct { const char* day; double amount; } payments[] = {{"2023-11-01", 10}, {"2024-03-10", 30.5}};
        for (const auto& p : payments)
            InsertRow(MainDatabase(), "aSupplierPay", {{"ComUnit_ID", "01"}, {"ListNo", ++key}, {"sPay_Date", p.day}, {"pReal_Amt", p.amount}});
    }
};
}  // namespace

TEST_F(MoneyReports, MonthlySummaryPrintsEachMonthTheYearAndTheRunningTotals) {
    TBeginRpt_F* f = open();
    ASSERT_NE(f, nullptr);
    click(f, u("月份收支汇总表"));
    ASSERT_TRUE(f->eYear->isVisibleTo(f));
    f->eYear->setValue(2024);
    run(f);
    const QStringList texts = previewed("money_month");
    for (const char* t : {"月份收支汇总表", "2024 年", "2024-03", "100.00", "30.50", "69.50", "2024-05", "200.00", "本年合计", "300.00",
                          "269.50", "累  计", "320.00", "40.50", "279.50"})
        EXPECT_TRUE(texts.contains(u(t))) << t;
    EXPECT_FALSE(texts.contains("999.00")) << "another unit";
    EXPECT_FALSE(texts.contains("150.00")) << "a written-off receipt";

    // A year with nothing of its own before any money: nothing to show.
    f->eYear->setValue(2020);
    run(f);
    EXPECT_EQ(Messages(), QStringList{u("没有满足条件的记录！")});
}

TEST_F(MoneyReports, CashDayReportShowsTheDaysAsFinanceCountsThemOrSaysItsWindowIsMissing) {
    // A receipt from before the offset mark existed counts as money.
    InsertRow(MainDatabase(), "aShouldGet", {{"ComUnit_ID", "01"}, {"GetOrder_ID", 90}, {"sGet_Date", "2024-03-20"}, {"sReal_Amt", 7}});
    TBeginRpt_F* f = open();
    ASSERT_NE(f, nullptr);
    click(f, u("现金收支日报"));
    f->eStartDate->setDate(QDate(2024, 3, 1));
    f->eEndDate->setDate(QDate(2024, 3, 31));
    run(f);
    QMdiSubWindow* sub = Main_F->MdiArea->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->widget()->windowTitle(), u("现金收支日报"));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    // Every day with a receipt or a payment; a written-off receipt counts nothing on its day.
    const struct { const char* day; const char* column; const char* value; } days[] = {
        {"2024-03-05", "sShouldGet_Amt", "100"}, {"2024-03-05", "sSurplusGet_Amt", "1"}, {"2024-03-10", "sGet_Amt", "30.5"},
        {"2024-03-20", "sShouldGet_Amt", "7"},
    };
    EXPECT_EQ(SqlValue("select count(*) from r_ShouldGet"), "3");
    for (const auto& d : days)
        EXPECT_EQ(SqlValue(QStringLiteral("select %1 from r_ShouldGet where Get_ComName starting with '%2'").arg(d.column, d.day)),
                  d.value)
            << d.day << ' ' << d.column;
    sub->close();

    const auto saved = RegisteredWindows();
    RegisterWindow("TQryMoneyDay_F", {});
    click(f, u("现金收支日报"));
    run(f);
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().value(0).contains(u("尚未提供"))) << Messages().join('|').toStdString();
    EXPECT_TRUE(f->btnOK->isEnabled());
    RestoreWindows(saved);
}
