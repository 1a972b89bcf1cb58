#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "tests/goods/stock_fixture.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

using namespace stock_fixture;

namespace {
// Three batches with 3, 5 and 4 available, oldest first.
struct ThreeBatches {
    Batch a, b, c;
    ThreeBatches() {
        EnsureNumbering(MainDatabase());
        AddGoods("01010001", "阿莫西林胶囊", "0.25g*24");
        a = AddBatch("01010001", 3, "2024-01-01");
        b = AddBatch("01010001", 5, "2024-01-02");
        c = AddBatch("01010001", 4, "2024-01-03");
    }
    QList<double> outs() const { return {OutNum(a), OutNum(b), OutNum(c)}; }
};

QList<double> quantities(const QList<OutRow>& rows) {
    QList<double> q;
    for (const OutRow& r : rows) q << r.num;
    return q;
}
QStringList batchesOf(const QList<OutRow>& rows) {
    QStringList b;
    for (const OutRow& r : rows) b << r.inWare;
    return b;
}
}  // namespace

TEST(StockOut, FirstInFirstOutOverThreeBatches) {
    const struct {
        double qty;
        const char* permit;
        QList<double> rows;
        QList<double> outs;
        bool refused;
    } cases[] = {
        {7, "N", {3, 4}, {3, 4, 0}, false},
        {12, "N", {3, 5, 4}, {3, 5, 4}, false},
        {15, "Y", {3, 5, 7}, {3, 5, 7}, false},
        {15, "N", {}, {0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        TestDatabase t;
        ThreeBatches s;
        SetPara("PermitOut", c.permit);
        try {
            SaveDocument({Line("01010001", c.qty)});
            EXPECT_FALSE(c.refused) << c.qty;
        } catch (const SqlError& e) {
            EXPECT_TRUE(c.refused) << e.message.toStdString();
            EXPECT_EQ(StockOutRefusal(e), "阿莫西林胶囊 0.25g*24 库存不足，不能出库！");
        }
        EXPECT_EQ(quantities(OutRows("OUT001")), c.rows) << c.qty;
        EXPECT_EQ(s.outs(), c.outs) << c.qty;
        ExpectBatchesMatchOutRows();
    }
}

// The walk's order is the stock-in moment (a batch without one first), then the row key; only
// the goods' own batches of the line's warehouse count, not those of a goods code that
// starts with the same characters.
TEST(StockOut, OldestMomentFirstThenRowKeyInTheLinesWarehouseOnly) {
    TestDatabase t;
    EnsureNumbering(t.db());
    AddGoods("01010001", "阿莫西林胶囊");
    AddGoods("010100011", "阿莫西林颗粒");
    const auto dated = [](const Batch& b, const QVariant& moment) {
        SqlExec(MainDatabase(), "update aAuditor set In_Date=? where ComUnit_ID=? and List_No=?", {moment, kUnit, b.list});
        return b;
    };
    const Batch noon = dated(AddBatch("01010001", 2, "2024-01-01"), "2024-01-01 12:00:00");
    const Batch morning = AddBatch("01010001", 2, "2024-01-01");
    const Batch sameMorning = AddBatch("01010001", 2, "2024-01-01");
    const Batch undated = dated(AddBatch("01010001", 2, "2024-05-01"), QVariant(QMetaType::fromType<QString>()));
    const Batch otherStore = AddBatch("01010001", 9, "2023-01-01", 2);
    const Batch longerCode = AddBatch("010100011", 9, "2023-01-01");

    SaveDocument({Line("01010001", 7)}, 'F', "OUT001");
    EXPECT_EQ(batchesOf(OutRows("OUT001")), (QStringList{undated.inWare, morning.inWare, sameMorning.inWare, noon.inWare}));
    EXPECT_EQ(quantities(OutRows("OUT001")), (QList<double>{2, 2, 2, 1}));
    // A return goes to the oldest batch that still holds stock, by the same order.
    SaveDocument({Line("01010001", -1)}, 'F', "OUT002");
    EXPECT_EQ(batchesOf(OutRows("OUT002")), QStringList{noon.inWare});
    EXPECT_EQ(OutNum(otherStore), 0);
    EXPECT_EQ(OutNum(longerCode), 0);
    ExpectBatchesMatchOutRows();
}

TEST(StockOut, NoAvailableBatchTakesTheNewestOrAZeroBatch) {
    TestDatabase t;
    EnsureNumbering(t.db());
    SetPara("PermitOut", "Y");
    AddGoods("01010002", "板蓝根");
    const Batch old = AddBatch("01010002", 2, "2024-01-01");
    const Batch newest = AddBatch("01010002", 1, "2024-02-01");
    SaveDocument({Line("01010002", 3)}, 'F', "OUT001");   // empties both
    SaveDocument({Line("01010002", 2)}, 'F', "OUT002");
    EXPECT_EQ(OutNum(old), 2);
    EXPECT_EQ(OutNum(newest), 1 + 2);
    EXPECT_EQ(batchesOf(OutRows("OUT002")), QStringList{newest.inWare});

    // Never taken in to warehouse 2: a zero batch is made there, inside the document.
    SaveDocument({Line("01010002", 4, 2)}, 'F', "OUT003");
    EXPECT_EQ(SqlValue("select count(*) from aAuditor where StorePos_ID=2 and iBillType_ID=7 and "
                              "In_Num=0 and Audit_State='V' and aOrder_ID=1 and Out_Num=4"),
              "1");
    ExpectBatchesMatchOutRows();
}

TEST(StockOut, RefusedDocumentLeavesNothingBehind) {
    TestDatabase t;
    EnsureNumbering(t.db());
    SetPara("PermitOut", "N");
    AddGoods("01010003", "维C银翘片");
    AddGoods("01010004", "感冒灵");
    const Batch b = AddBatch("01010003", 10, "2024-01-01");
    // The second line is short, and its warehouse has never held the goods: the first line's
    // rows, its stock and any zero batch all roll back with it.
    EXPECT_THROW(SaveDocument({Line("01010003", 4), Line("01010004", 1, 3)}), SqlError);
    EXPECT_EQ(OutNum(b), 0);
    EXPECT_TRUE(OutRows("OUT001").isEmpty());
    EXPECT_EQ(BatchCount("01010004"), 0);
    // Service items hold no stock and are never refused.
    EXPECT_NO_THROW(SaveDocument({Line("FW000000", 1, -1)}, 'F', "OUT002"));
}

TEST(StockOut, ReturnGoesBackToTheOldestBatchWithStock) {
    TestDatabase t;
    ThreeBatches s;
    SaveDocument({Line("01010001", 3)}, 'F', "OUT001");   // batch a empty
    SaveDocument({Line("01010001", -2)}, 'F', "OUT002");
    EXPECT_EQ(batchesOf(OutRows("OUT002")), QStringList{s.b.inWare});
    EXPECT_EQ(quantities(OutRows("OUT002")), QList<double>{-2});
    EXPECT_EQ(s.outs(), (QList<double>{3, -2, 0}));
}

TEST(StockOut, UnderAuditRowsAreWrittenWithoutTakingStock) {
    const struct {
        const char* rowAudit;   // the letter the document gives its rows
        QList<double> outs;
    } cases[] = {
        {"", {0, 0, 0}},
        {"I", {0, 0, 0}},
        {"V", {3, 4, 0}},   // a document saved as passed takes the stock of its new lines
    };
    for (const auto& c : cases) {
        TestDatabase t;
        ThreeBatches s;
        SetPara("NeedAudit", "Y");
        TStockOutLine l = Line("01010001", 7);
        l.RowAuditState = c.rowAudit;
        SaveDocument({l});
        EXPECT_EQ(quantities(OutRows("OUT001")), (QList<double>{3, 4})) << c.rowAudit;
        EXPECT_EQ(s.outs(), c.outs) << c.rowAudit;
    }
}

TEST(StockOut, LinesOfOneDocumentDrawOneAfterAnother) {
    const struct {
        double first, second;
        QList<double> rows;
        QStringList batches;
    } cases[] = {
        {5, 6, {3, 2, 3, 3}, {"a", "b", "b", "c"}},
        // The shortage of the second line lands on the newest batch, on its own row there.
        {5, 9, {3, 2, 3, 6}, {"a", "b", "b", "c"}},
        {12, 2, {3, 5, 4, 2}, {"a", "b", "c", "c"}},
    };
    for (const auto& c : cases) {
        TestDatabase t;
        ThreeBatches s;
        SetPara("PermitOut", "Y");
        SaveDocument({Line("01010001", c.first), Line("01010001", c.second)});
        const QList<OutRow> rows = OutRows("OUT001");
        EXPECT_EQ(quantities(rows), c.rows) << c.first << "+" << c.second;
        QStringList named;
        for (const OutRow& r : rows)
            named << (r.inWare == s.a.inWare ? "a" : r.inWare == s.b.inWare ? "b" : "c");
        EXPECT_EQ(named, c.batches);
        QList<int> rowNos;
        for (const OutRow& r : rows) rowNos << r.rowNo;
        EXPECT_EQ(rowNos, (QList<int>{1, 2, 3, 4}));
        ExpectBatchesMatchOutRows();
    }
}

TEST(StockOut, ByBatchNumberDrawsOnlyThatBatchNumber) {
    TestDatabase t;
    EnsureNumbering(t.db());
    AddGoods("01010005", "布洛芬");
    const Batch other = AddBatch("01010005", 9, "2024-01-01", 1, "B1");
    const Batch unaudited = AddBatch("01010005", 9, "2024-01-02", 1, "B2", "I");
    const Batch mine = AddBatch("01010005", 4, "2024-01-03", 1, "B2");
    SetPara("Need_InAudit", "Y");
    TStockOutLine l = Line("01010005", 3);
    l.BatchNo = "B2";
    SaveDocument({l}, 'B');
    EXPECT_EQ(OutNum(other), 0);
    EXPECT_EQ(OutNum(unaudited), 0);
    EXPECT_EQ(OutNum(mine), 3);
    EXPECT_EQ(SqlValue("select Batch_No from aOutMemo where OutBase_No='OUT001'"), "B2");
    // By batch number negative stock is never allowed, whatever PermitOut says.
    SetPara("PermitOut", "Y");
    l.Quantity = 2;
    try {
        SaveDocument({l}, 'B', "OUT002");
        ADD_FAILURE() << "short batch accepted";
    } catch (const SqlError& e) {
        EXPECT_EQ(StockOutRefusal(e), "批号为：B2的布洛芬  库存不足，不能出库！");
    }
    // A batch stored without a number (NULL) is the one a line without a number draws on,
    // when it is written and when it grows.
    const Batch none = AddBatch("01010005", 5, "2024-01-04");
    ASSERT_EQ(SqlValue("select count(*) from aAuditor where List_No=? and Batch_No is null", {none.list}), "1");
    l.BatchNo = QStringLiteral("");
    SaveDocument({l}, 'B', "OUT003");
    EXPECT_EQ(OutNum(none), 2);
    EXPECT_EQ(BatchCount("01010005"), 4) << "no zero batch beside it";
    {
        const OutRow row = OutRows("OUT003").first();
        SqlTransaction tx;
        l.Quantity = 1;
        StockOutEditLineFb(tx, 'B', kUnit, row.list, row.inWare, row.order, 'I', "OUT003", l);
        tx.Commit();
    }
    EXPECT_EQ(OutNum(none), 3);
    EXPECT_EQ(OutRows("OUT003").size(), 1);
    ExpectBatchesMatchOutRows();
}

TEST(StockOut, EmptyNumberDrawsOneAndAMissingNumberFailsTheDocument) {
    TestDatabase t;
    ThreeBatches s;
    const QString no = SaveDocument({Line("01010001", 1), Line("01010001", 1)}, 'F', QString());
    EXPECT_FALSE(no.isEmpty());
    EXPECT_EQ(OutRows(no).size(), 2);
    SqlExec(t.db(), "ALTER PROCEDURE P_GETMAXNO_OUT (COMUNIT_ID VARCHAR(15), PEROUT_DATE VARCHAR(10)) "
                    "RETURNS (NEWNO VARCHAR(15)) AS BEGIN NEWNO = NULL; SUSPEND; END");
    EXPECT_THROW(SaveDocument({Line("01010001", 1)}, 'F', QString()), SqlError);
    EXPECT_EQ(s.outs(), (QList<double>{2, 0, 0}));
}

TEST(PurchaseReturn, BooksOldestFirstAndTakesBackNewestFirst) {
    TestDatabase t;
    EnsureNumbering(t.db());
    AddGoods("01010006", "藿香正气水");
    const Batch older = AddBatch("01010006", 3, "2024-01-01");
    const Batch newer = AddBatch("01010006", 4, "2024-01-02");
    auto book = [](double qty) {
        SqlTransaction tx;
        tx.Exec("EXECUTE PROCEDURE P_Back_Num_U('1','01010006',1,'',?)", {qty});
        tx.Commit();
    };
    book(5);
    EXPECT_EQ(BackNum(older), 3);
    EXPECT_EQ(BackNum(newer), 2);
    book(-2);
    EXPECT_EQ(BackNum(newer), 0);
    book(-3);
    EXPECT_EQ(BackNum(older), 0);
    // More than the batches hold is reported, and nothing is booked.
    SetPara("PermitOut", "N");
    try {
        book(9);
        ADD_FAILURE() << "over-return accepted";
    } catch (const SqlError& e) {
        EXPECT_EQ(StockOutRefusal(e), "藿香正气水  可退库存不足，还有 2 未能退货！");
    }
    EXPECT_EQ(BackNum(older) + BackNum(newer), 0);
}
