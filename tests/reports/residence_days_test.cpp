/*
 * Checks the window that lists stock-in rows with the stock left and the days since stock-in, both
 * as of a chosen end date. The fixture sets the business date and adds four goods; each test then
 * stocks batches in, sells from some, drives the window's controls and reads the grid back through
 * listed(). The first test covers the end date and a condition typed in directly, the second a
 * condition gathered in the list beforehand.
 */
#include "reports/residence_days.h"

#include "common/result_grid.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "tests/config/record_window_fixture.h"
#include "tests/goods/stock_fixture.h"
#include "tests/reports/sales_on.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

using namespace stock_fixture;

namespace {
class ResidenceDays : public RecordWindowTest {
protected:
    ResidenceDays() {
        MVars->LogDate = QDate(2024, 5, 20);
        EnsureNumbering(MainDatabase());
        for (const char* g : {"G1", "G2", "G3", "G4"}) AddGoods(g, QStringLiteral("品") + g);
    }
    ~ResidenceDays() override { MVars->LogDate = QDate(); }
    // The listed stock-in rows as "goods=stock/days", sorted.
    static QStringList listed(TQryResortDays_F& w) {
        TResultModel* m = w.dxDBGrid1->Model();
        const int goods = m->FieldIndex(QStringLiteral("Material_ID")), stock = m->FieldIndex(QStringLiteral("Remain_Num")),
                  days = m->FieldIndex(QStringLiteral("Resort_Days"));
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->RawText(r, goods).trimmed() + '=' + QString::number(m->RawText(r, stock).toDouble()) + '/' +
                       m->RawText(r, days).trimmed();
        std::sort(out.begin(), out.end());
        return out;
    }
};
}  // namespace

TEST_F(ResidenceDays, EachStockInRowWithItsStockAndDaysAtTheEndDate) {
    // At 2024-03-31 G1 has 10 - 4 = 6 left after 30 days, its April sale not yet counting; G2 came
    // in that day, so 0 days; G3 is not in yet and G4 is sold out.
    AddBatch("G1", 10, "2024-03-01");
    AddBatch("G2", 5, "2024-03-31");
    AddBatch("G3", 7, "2024-04-02");
    AddBatch("G4", 5, "2024-02-01");
    SellOn("G1", 4, "2024-03-10", "OUT001");
    SellOn("G1", 6, "2024-04-10", "OUT002");   // sold out in April
    SellOn("G4", 5, "2024-03-15", "OUT003");   // sold out before the end date
    // The last case ends on the real current date, so its days are worked out at run time; fixed
    // numbers would be wrong a day later.
    const QDate today = QDate::currentDate();
    const auto daysTo = [&](const char* d) { return QString::number(QDate::fromString(d, "yyyy-MM-dd").daysTo(today)); };
    const struct { QDate end; QStringList rows; } cases[] = {
        {QDate(2024, 3, 31), {"G1=6/30", "G2=5/0"}},
        {QDate(2024, 3, 30), {"G1=6/29"}},
        {today, {"G2=5/" + daysTo("2024-03-31"), "G3=7/" + daysTo("2024-04-02")}},
    };
    TQryResortDays_F w;
    EXPECT_EQ(w.eEndDate2->date(), QDate(2024, 5, 20));
    for (const auto& c : cases) {
        // One window serves all cases, so each click must replace the rows of the previous end
        // date.
        w.eEndDate2->setDate(c.end);
        QTest::mouseClick(w.bAppend, Qt::LeftButton);
        EXPECT_EQ(listed(w), c.rows) << c.end.toString().toStdString() << ' ' << listed(w).join(' ').toStdString();
    }
    EXPECT_TRUE(w.bAppend->isEnabled());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    w.eEndDate2->setDate(QDate(2024, 3, 31));
    QTest::mouseClick(w.bAppend, Qt::LeftButton);
    Shot(&w, QStringLiteral("residence_days"));

    // A condition on a name of the goods narrows the refill itself.
    w.eField->setCurrentIndex(w.eField->findText(QStringLiteral("商品名称")));
    w.eFieldClick();
    // The text needs its leading space: findText matches exactly and returns -1 otherwise, which
    // would leave no condition chosen.
    w.eCondition->setCurrentIndex(w.eCondition->findText(QStringLiteral(" =")));
    w.eString->setText(QStringLiteral("品G2"));
    QTest::mouseClick(w.bAppend, Qt::LeftButton);
    EXPECT_EQ(listed(w), QStringList{"G2=5/0"});
    // The table itself holds one row, not the two of the unfiltered run, so G2 is not merely
    // filtered in the grid.
    EXPECT_EQ(value("select count(*) from rResortDays"), "1");
}

TEST_F(ResidenceDays, AddingAConditionGathersItWithoutRunningUntilStatistics) {
    AddBatch("G1", 10, "2024-03-01");
    AddBatch("G2", 5, "2024-03-31");
    TQryResortDays_F w;
    w.show();
    w.eEndDate2->setDate(QDate(2024, 3, 31));
    w.eField->setCurrentIndex(w.eField->findText(QStringLiteral("商品名称")));
    w.eFieldClick();
    w.eCondition->setCurrentIndex(w.eCondition->findText(QStringLiteral(" =")));
    w.eString->setText(QStringLiteral("品G2"));
    QTest::mouseClick(w.btnAddCondi, Qt::LeftButton);
    EXPECT_EQ(w.eSql->count(), 1);
    EXPECT_EQ(value("select count(*) from rResortDays"), "0");   // nothing run yet
    EXPECT_EQ(w.dxDBGrid1->RecordCount(), 0);
    QTest::mouseClick(w.btnAddCondi, Qt::LeftButton);             // the same line once only
    EXPECT_EQ(w.eSql->count(), 1);
    Shot(&w, QStringLiteral("residence_days_condition"));

    // 统计 with no field chosen runs the gathered condition.
    w.eField->setCurrentIndex(-1);
    // With the field cleared, only the gathered line can narrow the result; without it G1=10/30
    // would be listed too.
    QTest::mouseClick(w.bAppend, Qt::LeftButton);
    EXPECT_EQ(listed(w), QStringList{"G2=5/0"});
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}
