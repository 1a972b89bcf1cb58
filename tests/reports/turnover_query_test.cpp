#include "reports/turnover_query.h"

#include "common/result_grid.h"
#include "core/operator.h"
#include "tests/reports/launcher_fixture.h"
#include "tests/support/failure_shots.h"

#include <QTimeEdit>

namespace {
// Documents of unit 01 entered on 2024-05-20 at 09:30 (two rows), 11:00 and 15:00, one of unit
// 02 at 10:00.
class TurnoverQuery : public ReportLauncher {
public:
    void SetUp() override {
        ReportLauncher::SetUp();
        const struct { const char* unit; const char* no; int row; const char* goods; const char* at; } rows[] = {
            {"01", "S1", 1, "G1", "2024-05-20 09:30:00"}, {"01", "S1", 2, "G2", "2024-05-20 09:30:00"},
            {"01", "S2", 1, "G2", "2024-05-20 11:00:00"}, {"01", "S3", 1, "G1", "2024-05-20 15:00:00"},
            {"02", "S4", 1, "G1", "2024-05-20 10:00:00"}};
        for (const auto& r : rows)
            sale(r.unit, r.goods, 1, 8, "2024-05-20 00:00:00", "ADMIN", 1, "C1",
                 {{"OutBase_No", r.no}, {"RowNo", r.row}, {"Input_DateTime", r.at}, {"OShould_Amt", 16}, {"OReal_Amt", 10},
                  {"Retail_Price", 9}});
    }
    static QStringList column(TResultGrid* g, const char* field) {
        QStringList out;
        for (int r = 0; r < g->Model()->rowCount(); ++r) out << g->Model()->Text(r, g->Model()->FieldIndex(field));
        return out;
    }
    static void window(TBizAmtQry_F& w, const QTime& from, const QTime& to) {
        w.eStartDate->setDate(QDate(2024, 5, 20));
        w.eEndDate->setDate(QDate(2024, 5, 20));
        w.eStartTime->setTime(from);
        w.eEndTime->setTime(to);
    }
};
}  // namespace

// The documents entered in the window of times, one row each; moving through them by key
// shows each one's rows; all rows show the rows of every listed document.
TEST_F(TurnoverQuery, DocumentsOfTheTimeWindowAndTheirRows) {
    TBizAmtQry_F w;
    w.resize(1100, 600);
    w.show();
    window(w, QTime(9, 0), QTime(12, 0));
    QTest::mouseClick(w.btnOK, Qt::LeftButton);
    EXPECT_EQ(column(w.dxDBGrid1, "OutBase_No"), (QStringList{"S1", "S2"}));
    EXPECT_EQ(w.dxDBGrid1->FooterText(w.dxDBGrid1->Model()->FieldIndex("OShould_Amt")), QStringLiteral("32.00"));
    EXPECT_EQ(column(w.dxDBGrid2, "Material_ID"), (QStringList{"G1", "G2"}));
    EXPECT_TRUE(w.NRemainNum->isEnabled());
    QTest::mouseClick(w.dxDBGrid1->viewport(), Qt::LeftButton, {}, w.dxDBGrid1->visualRect(w.dxDBGrid1->Model()->index(0, 2)).center());
    QTest::keyClick(w.dxDBGrid1, Qt::Key_Down);
    EXPECT_EQ(column(w.dxDBGrid2, "Material_ID"), QStringList{"G2"});
    FailureShot(&w, QStringLiteral("units_turnover_query"));
    QTest::mouseClick(w.btnAll, Qt::LeftButton);
    EXPECT_EQ(column(w.dxDBGrid2, "Material_ID").size(), 3);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// The same day with the start after the end is refused and nothing is queried; an operator
// without the sales-price right sees no prices in the rows, the documents' amounts stay.
TEST_F(TurnoverQuery, RefusesAWindowTheWrongWayRoundAndHidesPrices) {
    CurOperator.P2 = false;
    TBizAmtQry_F w;
    window(w, QTime(12, 0), QTime(9, 0));
    QTest::mouseClick(w.btnOK, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{u("起始时间不能大于截至时间！")});
    EXPECT_EQ(w.dxDBGrid1->RecordCount(), 0);
    EXPECT_TRUE(w.btnOK->isEnabled());
    for (const char* field : {"Out_UnitPrice", "Retail_Price", "Sell_Amt", "CurOut_Amt", "Out_Agio"})
        EXPECT_TRUE(w.dxDBGrid2->isColumnHidden(w.dxDBGrid2->Model()->FieldIndex(field))) << field;
    EXPECT_FALSE(w.dxDBGrid1->isColumnHidden(w.dxDBGrid1->Model()->FieldIndex("OShould_Amt")));
}
