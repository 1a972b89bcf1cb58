// The state of a contract and of a reservation from what was delivered, by the state
// procedures on a fresh embedded database and by the SQL Server statements as text.
#include "core/dbvar.h"
#include "core/mvars.h"
#include "presales/presale_papers.h"
#include "tests/purchase/query_rows.h"
#include "tests/support/global_state.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

namespace {
// One table entry is played against both document kinds; the expected letter must end up on every
// row of the document.
struct StateCase {
    const char* name;
    QList<std::pair<double, double>> rows;   // quantity, delivered
    bool sold;                               // a sales-out row names the document
    const char* state;
};
}  // namespace

TEST(PresaleState, DeliveriesDecideTheStateOfContractsAndReservations) {
    TestDatabase t;
    // Each set of rows isolates one step of the rule. In "short beats over" the first row has 7 of
    // 5 and the second 1 of 3, so the shortage decides and gives G. A row of 0 with 0 delivered is
    // neither short nor over, so the exact row beside it leaves E.
    const QList<StateCase> cases{
        {"nothing sold", {{5, 0}, {3, 0}}, false, "N"},
        {"sold but nothing delivered", {{5, 0}, {3, 0}}, true, "N"},
        {"one row short", {{5, 5}, {3, 1}}, true, "G"},
        {"short beats over", {{5, 7}, {3, 1}}, true, "G"},
        {"every row exact", {{5, 5}, {3, 3}}, true, "E"},
        {"one row over, the others exact", {{5, 6}, {3, 3}}, true, "L"},
        {"a row of 0 with nothing delivered", {{5, 5}, {0, 0}}, true, "E"},
    };
    // Counts on across both kinds, S1 to S7 and then S8 to S14, because the sales rows of both
    // share aOutMemo and take this number as Order_ID.
    int doc = 0;
    for (PresaleKind kind : {PresaleKind::Pact, PresaleKind::Hold}) {
        const PresaleTable& p = TableOf(kind);
        for (const StateCase& c : cases) {
            SCOPED_TRACE(c.name);
            const QString no = QStringLiteral("S%1").arg(++doc);
            int row = 0;
            for (const auto& [qty, delivered] : c.rows) {
                ++row;
                // With at most two rows per document, doc * 10 + row keeps List_No unique:
                // document 3 gets 31 and 32.
                exec("insert into " + p.table + "(ComUnit_ID,List_No," + p.number + ",RowNo,Material_ID," + p.quantity + "," +
                         p.delivered + ",Sum_Amt," + p.state + ") values('1',?,?,?,'G1',?,?,0,'N')",
                     {doc * 10 + row, no, row, qty, delivered});
            }
            if (c.sold)
                exec("insert into aOutMemo(ComUnit_ID,Order_ID,OutBase_No,RowNo,Material_ID," + p.number + ") values('1',?,?,1,'G1',?)",
                     {doc, "X" + no, no});
            // Dropping the leading letter of the table name gives the procedure's name, so aPact
            // leads to P_APact_STATE.
            exec("execute procedure P_A" + p.table.mid(1) + "_STATE('E','1',?,88.5)", {no});
            // The distinct query returns a single value only when all rows agree, so a row left in
            // another state fails here.
            EXPECT_EQ(QueryRows("select distinct " + p.state + " from " + p.table + " where " + p.number + "=?", {no}),
                      QStringList{c.state});
            // Both rows were inserted with Sum_Amt 0, so the 88.5 on row 1 comes from the
            // procedure.
            EXPECT_EQ(QueryRows("select RowNo,Sum_Amt from " + p.table + " where " + p.number + "=? order by RowNo", {no}),
                      QStringList({"1|88.5", "2|0"}));
        }
    }
}

TEST(PresaleState, SqlServerStatementsFollowTheSameRule) {
    TestDatabase t;
    SqlServerMode sqlServer;
    const QString pact = PresaleStateMsText(PresaleKind::Pact, "1", "HT01");
    const QString c = " and ComUnit_ID='1' and Pact_No='HT01' ";
    // The closing "if" stands outside the else chain and must run last. With 0 of 5 and 0 of 3
    // delivered on a sold contract, the chain sets G and the zero sum then turns it back to N.
    EXPECT_EQ(pact, " if not exists (select * from aOutMemo where 1=1 " + c + ")  update aPact set Pact_State='N' where 1=1" + c +
                        " else if exists (select * from aPact where Deliver_Num<Pact_Num" + c + ")  update aPact set Pact_State='G' where 1=1" +
                        c + " else if exists (select * from aPact where Deliver_Num>Pact_Num" + c +
                        ")  update aPact set Pact_State='L' where 1=1" + c + " else  update aPact set Pact_State='E' where 1=1" + c +
                        " if (select sum(Deliver_Num) from aPact where 1=1 " + c + ")=0  update aPact set Pact_State='N' where 1=1" + c);
    EXPECT_TRUE(PresaleStateMsText(PresaleKind::Hold, "1", "YL01").contains("update aHold set Hold_State='G' where 1=1 and ComUnit_ID='1' and Hold_No='YL01'  "));
}
