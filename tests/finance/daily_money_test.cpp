/*
 * Checks the daily money window and its day report against a small set of receipts and payments.
 * SetUp writes the rows and has RefillDailyMoney sum them by day; a TQryMoneyDay_F opened
 * afterwards lists those sums, and its report button sends the focused day to the PreviewReport
 * command. CaughtPreview takes the place of that command, so a test can run the report and read
 * the texts on its pages. What a window lists follows the last refill, so a test that wants
 * another period refills before it opens one.
 */
#include "common/result_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "finance/daily_money.h"
#include "finance/finance_services.h"
#include "layouts/engine/report.h"
#include "tests/core/business_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using PreviewSignature = void(TReport&, const QString&, std::shared_ptr<void>);

// Catches the reports sent to the preview while it lives, then gives the preview back.
struct CaughtPreview {
    // The initialiser of saved runs before this body, so the former handler is already kept when
    // the new one replaces it. The pointer built in the handler shares ownership with owner but
    // points at report, so what owner holds stays alive after the click has returned.
    CaughtPreview() {
        RegisterCommand<PreviewSignature>("PreviewReport", [this](TReport& report, const QString&, std::shared_ptr<void> owner) {
            shown = std::shared_ptr<TReport>(owner, &report);
        });
    }
    // The handler registered above captures this, so it has to leave the registry before the
    // object is gone.
    ~CaughtPreview() { RegisterCommand<PreviewSignature>("PreviewReport", saved); }
    std::function<PreviewSignature> saved = FindCommand<PreviewSignature>("PreviewReport");
    std::shared_ptr<TReport> shown;
};

// Unit 1 on Mar 5: a cash sale, a card top-up written before rows had an offset mark, a
// customer receipt, a receipt set against a prepayment and a receivable row of nothing; on
// Mar 6 only a payment; on Mar 7 only an offset; a receipt in April and one of unit 2.
class DailyMoneyTest : public ::testing::Test {
protected:
    TestDatabase t;

    void SetUp() override {
        UnitWithCardPrefix();
        CurOperator.OperatorID = kAdminID;
        CurOperator.OperatorName = "王五";
        MVars->LogDate = QDate(2024, 3, 31);
        MVars->LogDateText = "2024-03-31";
        InsertRow(t.db(), "aClient", {{"ComUnit_ID", "1"}, {"Client_ID", "K1"}, {"Client_Name", "仁和诊所"}});
        InsertRow(t.db(), "cSupplierCom", {{"ComUnit_ID", "1"}, {"SupplierCom_ID", "S1"}, {"SupplierCom_Name", "华东医药"}});
        // Unit 2 reuses key 1, so a sum that forgot the unit would take in its 70 as well. The
        // empty QVariant leaves RidMark without a value, which is not the same as "N".
        const struct { const char* unit; int key; const char* day; double amount; int type; QVariant mark; } receipts[] = {
            {"1", 1, "2024-03-05", 120, 1, "N"},      {"1", 2, "2024-03-05", 200, 3, QVariant()}, {"1", 3, "2024-03-05", 80, 1, "N"},
            {"1", 4, "2024-03-05", 50, 1, "Y"},       {"1", 5, "2024-03-05", 0, 1, "N"},          {"1", 6, "2024-03-07", 40, 1, "Y"},
            {"1", 7, "2024-04-01", 60, 1, "N"},       {"2", 1, "2024-03-05", 70, 1, "N"},
        };
        for (const auto& r : receipts)
            InsertRow(t.db(), "aShouldGet", {{"ComUnit_ID", r.unit}, {"GetOrder_ID", r.key}, {"Get_ComName", "K1"}, {"sGet_Date", r.day},
                                             {"sReal_Amt", r.amount}, {"EarnType_ID", r.type}, {"RidMark", r.mark}, {"HandleMan", "张三"},
                                             {"OutListNo", "-1"}});
        InsertRow(t.db(), "aSupplierPay", {{"ComUnit_ID", "1"}, {"ListNo", 1}, {"Supplier_Com", "S1"}, {"sPay_Date", "2024-03-06"},
                                           {"pReal_Amt", 300}, {"PayType_ID", 1}, {"HandleMan", "李四"}, {"InListNo", "-1"}});
        // Has to follow the inserts, since it sums what the tables hold at this moment. The unit
        // and the two dates are what keep the April receipt and the one of unit 2 out.
        RunSave(t.db(), [](SqlTransaction& tx) { RefillDailyMoney(tx, "1", QDate(2024, 3, 1), QDate(2024, 3, 31)); });
    }
    // "day income expense net count" of each row the window lists.
    static QStringList days(const TQryMoneyDay_F& w) {
        // Columns are found by field name, so moving them in the grid does not change the result.
        const TResultModel* m = w.dxDBGrid1->Model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells{m->Text(r, m->FieldIndex("MoneyDay"))};
            for (const char* f : {"Get_Amt", "Pay_Amt", "Remain_Amt"}) cells << FormatAmt(m->Value(r, m->FieldIndex(f)));
            cells << m->Text(r, m->FieldIndex("BussCount"));
            out << cells.join(' ');
        }
        return out;
    }
    // The report is made for the current row, so a test picks the day here before it presses the
    // button. A day that is not listed leaves the current row as it was, and no failure is told.
    static void focusDay(TQryMoneyDay_F& w, const QString& day) {
        const TResultModel* m = w.dxDBGrid1->Model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->Text(r, m->FieldIndex("MoneyDay")) == day) w.dxDBGrid1->setCurrentIndex(m->index(r, 0));
    }
};
}  // namespace

// March 5 gives 120 + 200 + 80 = 400.00 from 3 rows: the offset of 50 adds neither money nor
// count, and the row of 0 is not counted either.
TEST_F(DailyMoneyTest, EachDayOfThePeriodSumsWhatCameInAndWentOut) {
    TQryMoneyDay_F w;
    w.setWindowTitle("现金收支日报");
    w.show();
    EXPECT_FALSE(w.eField->isVisible());
    EXPECT_TRUE(w.btnRptDay->isVisible());
    // Offsets of prepayments count as nothing; a row without a mark counts; the day of an offset
    // alone is listed with nothing.
    EXPECT_EQ(days(w), QStringList({"2024-03-05 400.00 0.00 400.00 3", "2024-03-06 0.00 300.00 -300.00 1", "2024-03-07 0.00 0.00 0.00 0"}));
}

TEST_F(DailyMoneyTest, TheDayReportListsTheDaysReceiptsAndPaymentsWithTheirTotals) {
    CaughtPreview preview;
    // A reference, because the handler fills preview.shown at each click; a copy taken here would
    // stay null.
    std::shared_ptr<TReport>& shown = preview.shown;
    MVars->RptMaker = "赵会计";
    MVars->RptDate = "2024-04-01";
    TQryMoneyDay_F w;
    w.setWindowTitle("现金收支日报");
    w.show();
    focusDay(w, "2024-03-05");
    QTest::mouseClick(w.btnRptDay, Qt::LeftButton);
    ASSERT_TRUE(shown);
    const TPageStore pages = shown->run();
    ASSERT_EQ(pages.pageCount(), 1);
    const QStringList texts = pages.pageTexts(0);
    // The texts are joined and searched for parts, so a label inside a longer text is found too.
    for (const char* text : {"现金收支日报", "单位名称：" , "2024-03-05", "经营收入", "收回欠款", "仁和诊所", "120.00", "200.00", "80.00",
                             "合      计", "400.00", "收支净额： 400.00", "制表人：赵会计", "制表日期：2024-04-01", " / 共 1 页"})
        EXPECT_TRUE(texts.join('|').contains(QString::fromUtf8(text))) << text;
    // Here the list itself is asked, which compares whole texts: only a cell that is exactly
    // "50.00" would fail.
    EXPECT_FALSE(texts.contains("50.00")) << "an offset is no money of the day";
    // Four pixels to the millimetre, the same 4 that drawPage gets below; a page 210 mm wide would
    // be 840 pixels. Change both together, or the drawing no longer fits the image.
    QImage page(int(pages.page(0)->sizeMm.width() * 4), int(pages.page(0)->sizeMm.height() * 4), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    pages.drawPage(painter, 0, 4);
    // The painter has to let go of the image before anything else uses it.
    painter.end();
    FailureShot(page, QStringLiteral("orvo-day-report"));

    // A day of payments only lists them; a day with nothing that moved says so.
    shown.reset();
    // The reset just above makes the next assertion prove a new report; otherwise the one of March
    // 5 would satisfy it.
    focusDay(w, "2024-03-06");
    QTest::mouseClick(w.btnRptDay, Qt::LeftButton);
    ASSERT_TRUE(shown);
    const QString payments = shown->run().pageTexts(0).join('|');
    EXPECT_TRUE(payments.contains("华东医药"));
    EXPECT_TRUE(payments.contains(QString::fromUtf8("收支净额： -300.00"))) << payments.toStdString();
    shown.reset();
    focusDay(w, "2024-03-07");
    QTest::mouseClick(w.btnRptDay, Qt::LeftButton);
    EXPECT_FALSE(shown);
    // Comparing the whole list also shows that the two earlier reports raised no message.
    EXPECT_EQ(t.dialogs.texts(), QStringList({"没有满足条件的记录！"}));
}

TEST_F(DailyMoneyTest, EachOpeningIsANewWindowRegisteredByName) {
    ASSERT_TRUE(HasWindow("TQryMoneyDay_F"));
    // Both windows live at the same time, so different addresses do mean two objects and not one
    // address used twice.
    std::unique_ptr<QWidget> first(MakeWindow("TQryMoneyDay_F", {})), second(MakeWindow("TQryMoneyDay_F", {}));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    // An empty period shows an empty grid, and its report says there is nothing.
    RunSave(t.db(), [](SqlTransaction& tx) { RefillDailyMoney(tx, "1", QDate(2023, 1, 1), QDate(2023, 1, 31)); });
    TQryMoneyDay_F w;
    w.show();
    EXPECT_EQ(w.dxDBGrid1->RecordCount(), 0);
    CaughtPreview preview;
    // Called directly instead of clicked, so that its result can be checked beside the missing
    // preview and the message.
    EXPECT_FALSE(w.btnRptDayClick());
    EXPECT_FALSE(preview.shown);
    EXPECT_EQ(t.dialogs.texts(), QStringList({"没有满足条件的记录！"}));
}
