/*
 * Runs the stored procedures that edit a saved out line and delete a stock-in row, then compares
 * the batch counters with the out rows. Each case gets its own TestDatabase. The edit tests add a
 * batch, save a document on it and add any second batch after the save, so the saved row can point
 * only at the first. EditLine then commits the change and the checks read the tables again. The
 * last test calls the procedures directly and follows the amounts kept on the document's head row.
 */
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "tests/goods/stock_fixture.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

using namespace stock_fixture;

namespace {
const QString kGoods = QStringLiteral("01020001");

// A saved line takes qty more (or, in the audit pass, its whole qty) through P_AOUTMEMO_E.
void EditLine(const OutRow& row, double qty, QChar auditState = 'I', const QString& doc = "OUT001") {
    SqlTransaction tx;
    // The saved row is addressed by its batch and its order, so callers read it with OutRows just
    // before the edit. If the procedure throws, Commit is not reached, and the refusal test relies
    // on Out_Num then being unchanged.
    StockOutEditLineFb(tx, 'F', kUnit, row.list, row.inWare, row.order, auditState, doc, Line(kGoods, qty));
    tx.Commit();
}

// Keeps the Order_ID order of OutRows, so a split compares position by position: {10, 6} means the
// first row holds 10 and the second 6.
QList<double> quantities(const QString& doc) {
    QList<double> q;
    for (const OutRow& r : OutRows(doc)) q << r.num;
    return q;
}

// Declare it after the TestDatabase, because the constructor already writes to the main database.
struct Fixture {
    Fixture() {
        EnsureNumbering(MainDatabase());
        AddGoods(kGoods, "复方甘草片");
    }
};
}  // namespace

TEST(StockOutEdit, GrowingLineTakesItsOwnBatchFirst) {
    const struct {
        double grow;
        double otherIn;   // a newer batch, 0 for none
        QList<double> rows;
        double ownOut, otherOut;
    } cases[] = {
        {3, 0, {9}, 9, 0},
        {10, 20, {10, 6}, 10, 6},
    };
    // In the second case the row holds 6 of a batch of 10. Growing by 10 makes 16: the own batch
    // gives its last 4 and ends at 10, and the remaining 6 become a second row on the newer batch.
    for (const auto& c : cases) {
        TestDatabase t;
        Fixture f;
        const Batch own = AddBatch(kGoods, 10, "2024-01-01");
        SaveDocument({Line(kGoods, 6)});
        const Batch other = c.otherIn > 0 ? AddBatch(kGoods, c.otherIn, "2024-01-05") : Batch{};
        EditLine(OutRows("OUT001").first(), c.grow);
        EXPECT_EQ(quantities("OUT001"), c.rows) << c.grow;
        EXPECT_EQ(OutNum(own), c.ownOut);
        if (c.otherIn > 0) {
            EXPECT_EQ(OutNum(other), c.otherOut);
        }
        ExpectBatchesMatchOutRows();
    }
}

TEST(StockOutEdit, NothingLeftAnywhereGoesOnTheOwnBatchOrIsRefused) {
    TestDatabase t;
    Fixture f;
    const Batch own = AddBatch(kGoods, 5, "2024-01-01");
    SaveDocument({Line(kGoods, 5)});
    SetPara("PermitOut", "N");
    // With PermitOut at N a shortage is an error, and the failed edit must leave the batch at 5.
    EXPECT_THROW(EditLine(OutRows("OUT001").first(), 2), SqlError);
    EXPECT_EQ(OutNum(own), 5);
    SetPara("PermitOut", "Y");
    // With PermitOut at Y the same edit overdraws the row's own batch: 7 out of 5 received, still
    // in one row.
    EditLine(OutRows("OUT001").first(), 2);
    EXPECT_EQ(OutNum(own), 7);
    EXPECT_EQ(quantities("OUT001"), QList<double>{7});
}

TEST(StockOutEdit, AuditPassSplitsTheRowOverTheBatchesThatGive) {
    TestDatabase t;
    Fixture f;
    SetPara("PermitOut", "Y");
    SetPara("NeedAudit", "Y");
    const Batch own = AddBatch(kGoods, 6, "2024-01-02");
    SaveDocument({Line(kGoods, 10)});   // one row of 10 on the only batch, nothing taken yet
    ASSERT_EQ(quantities("OUT001"), QList<double>{10});
    EXPECT_EQ(OutNum(own), 0);
    // Dated before the row's own batch, so a plain oldest-first choice would empty this one first.
    // The results below show that the own batch still has precedence.
    const Batch older = AddBatch(kGoods, 8, "2023-12-01");

    // In the audit pass 10 is the whole quantity, not an increase. The own batch gives its 6 and
    // the older one the missing 4, so the single row becomes two.
    EditLine(OutRows("OUT001").first(), 10, 'V');
    EXPECT_EQ(OutNum(own), 6);
    EXPECT_EQ(OutNum(older), 4);
    const QList<OutRow> rows = OutRows("OUT001");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].inWare, own.inWare);
    EXPECT_EQ(rows[0].num, 6);
    EXPECT_EQ(rows[1].inWare, older.inWare);
    EXPECT_EQ(rows[1].num, 4);
    ExpectBatchesMatchOutRows();
}

TEST(StockOutEdit, AuditPassWhoseOwnBatchIsEmptyMovesTheRow) {
    TestDatabase t;
    Fixture f;
    SetPara("NeedAudit", "Y");
    const Batch own = AddBatch(kGoods, 4, "2024-01-02");
    SaveDocument({Line(kGoods, 4)}, 'F', "OUT001");
    SaveDocument({Line(kGoods, 4)}, 'F', "OUT002");   // both point at the same batch
    const Batch later = AddBatch(kGoods, 9, "2024-01-03");
    // Saving took nothing, so both documents could claim the same 4. The first pass empties the
    // batch; the second finds 0 there and its row moves to the later batch whole, without leaving
    // a row of 0 behind.
    EditLine(OutRows("OUT001").first(), 4, 'V', "OUT001");
    EditLine(OutRows("OUT002").first(), 4, 'V', "OUT002");
    EXPECT_EQ(OutNum(own), 4);
    EXPECT_EQ(OutNum(later), 4);
    const QList<OutRow> second = OutRows("OUT002");
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0].inWare, later.inWare);
    ExpectBatchesMatchOutRows();
}

TEST(StockOutEdit, OutsideAnAuditPassALineGrowsByTheIncrease) {
    const struct {
        const char* needAudit;
        const char* rowState;   // the saved row's audit letter
    } cases[] = {
        {"N", ""},    // without audit a 'V' is no pass
        {"Y", "V"},   // a passed document passes once: growing one of its lines takes the increase
    };
    for (const auto& c : cases) {
        TestDatabase t;
        Fixture f;
        SetPara("NeedAudit", c.needAudit);
        const Batch own = AddBatch(kGoods, 10, "2024-01-01");
        SaveDocument({Line(kGoods, 2)});
        // No document filter is needed, as the database holds just the one saved row.
        ASSERT_TRUE(ExecBound("update aOutMemo set Audit_State=?", {QString(c.rowState)}));
        // Under audit the save leaves Out_Num at 0, so the 2 taken by the earlier pass are set by
        // hand. Growing by 3 must then give 5 in both cases.
        if (QString(c.needAudit) == "Y") {
            ASSERT_TRUE(ExecBound("update aAuditor set Out_Num=2", {}));   // taken when it passed
        }
        EditLine(OutRows("OUT001").first(), 3, 'V');
        EXPECT_EQ(OutNum(own), 5) << c.needAudit;
        EXPECT_EQ(quantities("OUT001"), QList<double>{5}) << c.needAudit;
        ExpectBatchesMatchOutRows();
    }
}

TEST(StockInDelete, HeadRoleMovesAndPaidNeverGoesNegative) {
    const struct {
        const char* accDefAmt;
        double paid;
        double headReal, payReal;
    } cases[] = {
        {"N", 100, 70, 70},   // 100 paid less the deleted row's 30
        {"N", 10, 0, 0},      // never below zero
        {"Y", 100, 100, 100},
    };
    for (const auto& c : cases) {
        TestDatabase t;
        Fixture f;
        SetPara("AccDefAmt", c.accDefAmt);
        SqlTransaction tx;
        // Quantities 3, 4 and 5 at a price of 10 give rows of 30, 40 and 50, which is the total of
        // 120 handed to P_AAUDITOR_SUM.
        for (int i = 0; i < 3; ++i)
            tx.Value("select CUR_NO from P_AAUDITOR_I('1','2024-01-01','R001',?,'',?,0,10,0,10,0,'1900-01-01','',"
                    "'S1','','',1,'','','t',current_timestamp,9,1,'1900-01-01','','','',1,1,'','','','','','',"
                    "'1900-01-01','V','','','','',0,0,0)",
                    {kGoods, 3 + i});
        tx.Exec("EXECUTE PROCEDURE P_AAUDITOR_SUM('1','2024-01-01','R001','S1','h',120,?,'t',current_timestamp)",
                {c.paid});
        // The row with aOrder_ID 1 carries the document's amounts, so deleting it forces another
        // row to take over that role.
        const int headList = tx.Value("select List_No from aAuditor where InWare_No='R001' and aOrder_ID=1").toInt();
        tx.Exec("EXECUTE PROCEDURE P_AAUDITOR_D('L','1',?,'R001')", {headList});
        tx.Commit();
        EXPECT_EQ(SqlValue("select min(aOrder_ID) from aAuditor where InWare_No='R001'"), "1");
        // 120 less the deleted 30, read from the row that is now first.
        EXPECT_EQ(SqlValue("select Should_Amt from aAuditor where InWare_No='R001' and aOrder_ID=1").toDouble(), 90);
        // With AccDefAmt at Y the head row shows nothing paid and no supplier payment row exists.
        // With N both places must hold the same paid amount.
        EXPECT_EQ(SqlValue("select Real_Amt from aAuditor where InWare_No='R001' and aOrder_ID=1").toDouble(),
                  c.accDefAmt == QString("Y") ? 0 : c.headReal);
        if (c.accDefAmt == QString("N"))
            EXPECT_EQ(SqlValue("select pReal_Amt from aSupplierPay where InListNo='R001'").toDouble(), c.payReal);
        else
            EXPECT_EQ(SqlValue("select count(*) from aSupplierPay where InListNo='R001'"), "0");
    }
}
