#include "reports/sale_prize_query.h"

#include "common/result_grid.h"
#include "core/sys_para.h"
#include "tests/config/record_window_fixture.h"
#include "tests/core/business_rows.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <algorithm>

namespace {
// Commissions of unit 1 around the business date 2024-05-20: paid in May, paid in April, not
// paid (the empty date and no date), and one of unit 2.
class SalePrizeQuery : public RecordWindowTest {
protected:
    SalePrizeQuery() {
        MVars->LogDate = QDate(2024, 5, 20);
        const struct { int no; const char* unit; const char* given; } rows[] = {
            {1, "1", "2024-05-20"}, {2, "1", "2024-04-03"}, {3, "1", "1900-01-01"}, {4, "1", nullptr}, {5, "2", "2024-05-10"}};
        for (const auto& r : rows) {
            QVariantMap values{{"ComUnit_ID", r.unit}, {"ListNo", r.no}, {"C_Seller", "S"}, {"Material_ID", "G1"},
                               {"PerOut_Num", 2}, {"Out_UnitPrice", 5}, {"Real_Amt", 10 * r.no}};
            if (r.given) values.insert("Give_Date", r.given);
            InsertRow(t.db(), "rSalePrize", values);
        }
    }
    ~SalePrizeQuery() override { MVars->LogDate = QDate(); }
    static QString listed(TSalePrizeQry_F& w) {
        TResultModel* m = w.dxDBGrid1->Model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->RawText(r, m->FieldIndex("ListNo")).trimmed();
        std::sort(out.begin(), out.end());
        return out.join(' ');
    }
};
}  // namespace

// Only the unit's paid commissions are listed, with or without the range of payment dates;
// showing every record drops the conditions and the paid test but never the unit.
TEST_F(SalePrizeQuery, ListsThePaidCommissionsOfTheUnit) {
    TSalePrizeQry_F w;
    EXPECT_FALSE(w.NMaterial->isEnabled());
    const struct { bool ranged; const char* listed; } cases[] = {{true, "1"}, {false, "1 2"}};
    for (const auto& c : cases) {
        w.cbDate->setChecked(c.ranged);
        w.eBeginDate->setDate(QDate(2024, 5, 1));
        w.eEndDate->setDate(QDate(2024, 5, 20));
        w.ClearConditions();
        QTest::mouseClick(w.bAppend, Qt::LeftButton);
        EXPECT_EQ(listed(w), QString::fromLatin1(c.listed)) << c.ranged;
    }
    EXPECT_TRUE(w.NMaterial->isEnabled());
    EXPECT_EQ(w.dxDBGrid1->Model()->Sum(w.dxDBGrid1->Model()->FieldIndex("Real_Amt")), 30);
    w.resize(1000, 360);
    Shot(&w, QStringLiteral("sale_prize_query"));
    w.dxDBGrid1->NViewAllRec->trigger();
    EXPECT_EQ(listed(w), QStringLiteral("1 2 3 4"));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}
