// 客户积分查询 on a fresh embedded database: opened for a client it lists that client's
// documents that earned points and 查询 then lists the unit's; 积分清零 works on the focused
// client; the plate number filters in the repair series; hidden points keep the rows listed.
#include "clients/score_query.h"

#include "common/value_format.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"
#include "common/result_grid.h"
#include "core/mvars.h"
#include "tests/clients/list_rows.h"
#include "tests/core/business_rows.h"
#include "tests/purchase/query_rows.h"
#include "tests/shell/shell_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
// Provides four documents in two units: P1 and P2 of client C1 and P3 of C2 in unit 01, and P4 of
// C1 in unit 02. The tests read them back by document number.
class ScoreQueryTest : public ShellTest {
protected:
    void SetUp() override {
        DBVarObj->LoadOperator("ADMIN");
        CurOperator.OperatorName = "LI";
        DBVarObj->CurComUnitID = "01";
        MVars->LogDateText = "2024-12-25";
        // The first row of each document carries its points; later rows are no documents.
        const struct {
            const char* unit;
            const char* no;
            int order;
            int row;
            const char* client;
            // Stored as Individual_Integral. The 0 of P2 keeps that document out of the list
            // opened for its client.
            double earned;
            // Stored as Balance_Integral, the value the reset works on. The 99 in the second row
            // of P1 would distort the sum if later rows were counted.
            double balance;
            const char* plate;
        } rows[] = {
            {"01", "P1", 1, 1, "C1", 10, 10, "浙A123"}, {"01", "P1", 2, 2, "C1", 99, 99, ""},
            {"01", "P2", 3, 1, "C1", 0, 5, "浙B777"},   {"01", "P3", 4, 1, "C2", 7, 7, ""},
            {"02", "P4", 5, 1, "C1", 9, 9, ""},
        };
        for (const auto& r : rows)
            InsertRow(MainDatabase(), "aOutMemo",
                      {{"ComUnit_ID", r.unit}, {"OutBase_No", r.no}, {"Order_ID", r.order}, {"RowNo", r.row},
                       {"Client_ID2", r.client}, {"Client_Name", QString(r.client) + "客户"}, {"oBillType_ID", 1},
                       {"PerOut_Date", "2024-12-01"}, {"Individual_Integral", r.earned}, {"Balance_Integral", r.balance},
                       {"Car_No", r.plate}});
    }
    // The listed document numbers from top to bottom, one per row, so a document listed twice
    // would show twice.
    static QStringList listed(TQryScore_F* w) { return ListedColumn(w, "OutBase_No"); }
};
}  // namespace

TEST_F(ScoreQueryTest, OpenedForAClientThenQueriedAndReset) {
    QStringList first, queried, afterReset;
    OnNextModal([&](QWidget* w) {
        auto* q = qobject_cast<TQryScore_F*>(w);
        ASSERT_NE(q, nullptr);
        first = listed(q);
        q->bAppend->click();
        queried = listed(q);
        // Points are shown as amounts, all of them alike.
        const TResultModel* m = q->dxDBGrid1->Model();
        // The shown text must equal the raw value put through FormatAmt, for both point columns.
        for (const char* f : {"Balance_Integral", "Individual_Integral"})
            EXPECT_EQ(m->Text(0, m->FieldIndex(f)), FormatAmt(m->Value(0, m->FieldIndex(f)))) << f;
        EXPECT_EQ(m->Text(0, m->FieldIndex("Balance_Integral")), "10.00");
        Screenshot(q, "score_query");
        // P2 belongs to C1, so the reset concerns C1, the client named in the final message. The
        // answer is queued before the question comes up.
        FocusRow(q, "OutBase_No", "P2");
        t.dialogs.answers = {IDYES};
        q->N1->trigger();
        q->bAppend->click();
        afterReset = listed(q);
        q->close();
    });
    ShowQryScore("C1");
    EXPECT_EQ(first, QStringList{"P1"}) << "only the client's documents that earned points";
    EXPECT_EQ(queried, (QStringList{"P1", "P2", "P3"})) << "the unit's documents";
    // The reset alters balances, not the set of documents, so the same three stay listed.
    EXPECT_EQ(afterReset, queried);
    EXPECT_EQ(Messages().last(), " 客户编号为C1的积分清零成功！");
    // C1 has 10 + 5 = 15 points in unit 01. Its newest document there, P2, goes from 5 to 5 - 15 =
    // -10, so the balances of P1 and P2 now add up to 0 while P1 itself stays as it was.
    EXPECT_EQ(QueryRows("select OutBase_No || ':' || cast(Balance_Integral as integer) from aOutMemo where RowNo=1 order by Order_ID"),
              (QStringList{"P1:10", "P2:-10", "P3:7", "P4:9"}))
        << "the newest document absorbs the sum; other clients and units keep theirs";
}

TEST_F(ScoreQueryTest, ThePlateNumberFiltersOnceInTheRepairSeries) {
    {
        // A form of its own block, gone before the series changes. isHidden tells the field's own
        // state, so the form need not be shown for it.
        TQryScore_F q;
        EXPECT_TRUE(q.eCar_No->isHidden());
    }
    SysPara.SeriesNo = "4";
    TQryScore_F q;
    q.show();
    EXPECT_FALSE(q.eCar_No->isHidden());
    q.eCar_No->setFocus();
    // Typed in small letters and turned into capitals by the field; B7 is then found inside the
    // plate of P2, while P1 has another plate and P3 none.
    QTest::keyClicks(q.eCar_No, "b7");
    EXPECT_EQ(q.eCar_No->text(), "B7");
    q.bAppend->click();
    q.bAppend->click();
    EXPECT_EQ(q.eSql->count(), 1) << "a line already listed is not added again";
    EXPECT_EQ(q.eSql->item(0)->text(), " 并且 (车牌号 包含 B7)");
    EXPECT_EQ(listed(&q), QStringList{"P2"});
}

TEST_F(ScoreQueryTest, HiddenPointsAreNeitherShownNorOfferedButTheRowsAreListed) {
    // Set before the form is created. Hiding takes away the three columns and their entries in the
    // field list, for which findText then gives -1, but must not filter the documents.
    SysPara.HideScore = "Y";
    TQryScore_F q;
    q.bAppend->click();
    EXPECT_EQ(listed(&q), (QStringList{"P1", "P2", "P3"}));
    const TResultModel* m = q.dxDBGrid1->Model();
    for (const char* f : {"Leaguer_Card", "Individual_Integral", "Balance_Integral"}) {
        EXPECT_TRUE(q.dxDBGrid1->IsProgramHidden(m->FieldIndex(f))) << f;
        EXPECT_EQ(q.eField->findText(f == QLatin1String("Leaguer_Card") ? "会员卡号" : "购物积分"), -1) << f;
    }
}
