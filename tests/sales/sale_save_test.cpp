/*
 * Saves sales into a test database and reads the tables back to check out rows, batch stock,
 * receivables, card balances, linked papers, invoices and dictionary prices. Each test opens a
 * TestDatabase and then fills it with a Shop, in that order, because the rows and the helpers'
 * queries need the open database. Documents come from Sale and Line; a change goes through Reopen,
 * which returns the saved sale with one line for each out row, and a second SaveSale. The SQL
 * Server path is checked only as text, from SaleSaveMsText under SqlServerMode.
 */
#include "common/value_format.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "sales/sale_amounts.h"
#include "sales/sale_save.h"
#include "tests/sales/sale_fixture.h"
#include "tests/support/test_database.h"

#include <QMap>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <tuple>

// The tests of a folder compile together: Refusal here is this file's, not the receiving side's.
namespace sale_save_test {
using namespace sale_fixture;
using stock_fixture::ExpectBatchesMatchOutRows;
using stock_fixture::OutNum;

namespace {
// One saved out row. A sale line may become several of these, one for each batch it draws on, so
// tests compare num and inWare row by row.
struct OutRowValues {
    int rowNo;
    QString inWare;
    double num, should, real;
    int amtMode;
    QString audit, curState;
};

// Sorted by RowNo so that index 0 is the row carrying the document's amounts. Texts are trimmed so
// that blank padding in a column does not spoil a comparison with a plain literal.
QList<OutRowValues> Rows(const QString& no) {
    QList<OutRowValues> rows;
    QSqlQuery q = SqlExec(MainDatabase(),
                          "select RowNo,OutInWare_No,PerOut_Num,OShould_Amt,OReal_Amt,AmtMode_ID,Audit_State,CurState "
                          "from aOutMemo where ComUnit_ID='1' and OutBase_No=? order by RowNo",
                          {no});
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toDouble(), q.value(3).toDouble(),
                     q.value(4).toDouble(), q.value(5).toInt(), q.value(6).toString().trimmed(), q.value(7).toString().trimmed()});
    return rows;
}

// The count stands beside the sums because a receivable booked twice, or one split in two with the
// right total, would not both show in the amounts alone.
struct Receivable {
    int count = 0;
    double due = 0, real = 0;
};
Receivable ReceivableOf(const QString& no) {
    QSqlQuery q = SqlExec(MainDatabase(),
                          "select count(*),coalesce(sum(sGet_Amt),0),coalesce(sum(sReal_Amt),0) from aShouldGet "
                          "where ComUnit_ID='1' and OutListNo=? and EarnType_ID=1",
                          {no});
    // An aggregate without group by returns one row even when nothing matches, and coalesce turns
    // its null sums into 0, so a sale without a receivable gives 0, 0, 0.
    q.next();
    return {q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble()};
}

// Returns an empty string when the save went through. An engine error gets a prefix, so a test can
// tell it from a refusal raised by the sale's own rules; any other exception passes on to the test
// framework.
QString Refusal(const TSaleDoc& d) {
    try {
        SaveSale(MainDatabase(), d);
    } catch (const SaleRefused& e) {
        return e.message;
    } catch (const SqlError& e) {
        return QStringLiteral("SqlError: ") + e.message;
    }
    return QString();
}
}  // namespace

TEST(SaleSave, NewSaleTakesTheOlderBatchFirstAndBooksOneReceivable) {
    TestDatabase t;
    Shop s;
    // The older batch has 5 left, so 7 splits into 5 and 2.
    const QString no = SaveSale(t.db(), Sale({Line(kG, 7, 9.5)}));
    ASSERT_FALSE(no.isEmpty());
    const QList<OutRowValues> rows = Rows(no);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].rowNo, 1);
    EXPECT_EQ(rows[0].inWare, s.g1.inWare);
    EXPECT_EQ(rows[0].num, 5);
    EXPECT_EQ(rows[1].inWare, s.g2.inWare);
    EXPECT_EQ(rows[1].num, 2);
    // 7 * 9.5 = 66.5 stands whole on the first row and the split-off row holds 0. Summing the rows
    // of a document therefore gives its total once.
    EXPECT_DOUBLE_EQ(rows[0].should, 66.5);
    EXPECT_DOUBLE_EQ(rows[0].real, 66.5);
    EXPECT_EQ(rows[1].should, 0);
    EXPECT_EQ(rows[1].real, 0);
    for (const OutRowValues& r : rows) {
        EXPECT_EQ(r.amtMode, 1);
        EXPECT_EQ(r.audit, "D");
        EXPECT_EQ(r.curState, "L");
    }
    EXPECT_EQ(OutNum(s.g1), 5);
    EXPECT_EQ(OutNum(s.g2), 2);
    const Receivable r = ReceivableOf(no);
    EXPECT_EQ(r.count, 1);
    EXPECT_DOUBLE_EQ(r.due, 66.5);
    EXPECT_DOUBLE_EQ(r.real, 66.5);
    // The header and the client's snapshot stand on every row.
    EXPECT_EQ(Value("select count(*) from aOutMemo where OutBase_No=? and Client_Name='普通个人客户' and Tel='0571-1234'", {no}).toInt(), 2);
    ExpectBatchesMatchOutRows();

    // A client that cannot be found leaves the snapshot as it stands.
    TSaleDoc other = Reopen(no);
    other.client = "nobody";
    SaveSale(t.db(), other);
    EXPECT_EQ(Value("select count(*) from aOutMemo where OutBase_No=? and Client_ID2='nobody' and Client_Name='普通个人客户'", {no}).toInt(), 2);
}

TEST(SaleSave, RefusedSavesWriteNothing) {
    TestDatabase t;
    Shop s;
    SaveSale(t.db(), Sale({Line(kG, 9, 9.5)}));   // leaves 4 of G
    const int rowsBefore = Count("aOutMemo");
    // The first case fails on its second line, after a line that stock can cover: 4 of G are left
    // and 6 are asked. The second case has the stock but not the money, 10 * 25 = 250 against 200
    // on the card.
    const struct {
        TSaleDoc doc;
        const char* message;
    } cases[] = {
        {Sale({Line(kV, 2, 8.8), Line(kG, 6, 12.5)}), "第2行，板蓝根颗粒 10g*20袋 库存不足，不能出库！"},
        {[] {
             TSaleDoc d = Sale({Line(kV, 10, 25)}, "m001");   // 250 on a card holding 200
             d.amtMode = "-1";
             return d;
         }(),
         "卡内余额不足！还剩200.00元"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Refusal(c.doc), QString::fromUtf8(c.message));
        EXPECT_EQ(Count("aOutMemo"), rowsBefore);
        // The 1 is the receivable of the sale saved before the loop.
        EXPECT_EQ(Count("aShouldGet"), 1);
        // V is the line that could have been served in both cases, so 0 here shows that a refusal
        // leaves no part of the document behind.
        EXPECT_EQ(OutNum(s.v1), 0);
        EXPECT_EQ(CardRemain("m001"), 200);
    }
}

TEST(SaleSave, AFailureInTheMiddleOfALongDocumentChangesNothing) {
    TestDatabase t;
    Shop s;
    QList<TSaleLine> lines;
    for (int i = 1; i <= 120; ++i) lines << Line(i % 2 ? kG : kV, 0.1, 1);
    lines[59].rowRemark = QString(120, QChar('x'));   // longer than the column: the engine refuses line 60
    TSaleDoc d = Sale(lines, "m001");
    // Paying from the card and naming a salesperson give the save more tables to touch, so the
    // checks below cover the card and the client record as well as the sales rows and stock.
    d.amtMode = "-1";
    d.coSeller = "S01";
    EXPECT_TRUE(Refusal(d).startsWith("SqlError")) << Refusal(d).toStdString();
    EXPECT_EQ(Count("aOutMemo"), 0);
    EXPECT_EQ(Count("aShouldGet"), 0);
    EXPECT_EQ(OutNum(s.g1) + OutNum(s.g2) + OutNum(s.v1), 0);
    EXPECT_EQ(CardRemain("m001"), 200);
    EXPECT_EQ(Value("select C_Seller from aClient where Client_ID='m001'").toString().trimmed(), "");

    // The same document without the long remark must go through, which shows that the remark alone
    // caused the failure. Its 120 lines of 0.1 at price 1 make 12, so the card goes from 200 to
    // 188.
    lines[59].rowRemark.clear();
    d.lines = lines;
    const QString no = SaveSale(t.db(), d);
    EXPECT_EQ(Rows(no).size(), 121) << "the line that empties the older batch of G takes the rest from the newer";
    EXPECT_DOUBLE_EQ(CardRemain("m001"), 200 - 12);
    ExpectBatchesMatchOutRows();
}

TEST(SaleSave, ModifyGivesBackAndTakesOnlyTheDifference) {
    TestDatabase t;
    Shop s;
    const QString no = SaveSale(t.db(), Sale({Line(kG, 4, 10)}));
    // Total quantity wanted, then what each batch of G must have given. From 4 the sale drops to
    // 1, giving 3 back to the older batch; 6 takes that batch to its 5 and 1 from the newer; 6
    // again must move nothing.
    const struct {
        double qty, g1, g2;
    } steps[] = {{1, 1, 0}, {6, 5, 1}, {6, 5, 1}};
    for (const auto& step : steps) {
        TSaleDoc d = Reopen(no);
        // The first out row carries the change; a row split off onto another batch stays.
        const double others = d.lines.size() > 1 ? StrToFloatSafe(d.lines[1].qty) : 0;
        d.lines[0].qty = QString::number(step.qty - others);
        // The document carries its totals apart from its lines, so they have to be worked out
        // again after a quantity changes; the receivable checked below follows them.
        d.shouldAmt = d.realAmt = QString::number(SaleShouldAmt(d));
        SaveSale(t.db(), d);
        EXPECT_EQ(OutNum(s.g1), step.g1) << step.qty;
        EXPECT_EQ(OutNum(s.g2), step.g2) << step.qty;
        EXPECT_DOUBLE_EQ(ReceivableOf(no).due, step.qty * 10);
        EXPECT_EQ(ReceivableOf(no).count, 1);
        ExpectBatchesMatchOutRows();
    }
}

// A line's points stay the line's when first in, first out splits it over batches: its rows
// share them by quantity to the cent, the last taking the rest, however the rows were written;
// a reopened sale saved unchanged keeps every row's points.
TEST(SaleSave, ALinesPointsAreSharedByTheBatchRowsItBecame) {
    const auto withPoints = [](TSaleLine l, const char* points) {
        l.score = QString::fromLatin1(points);
        return l;
    };
    // Seven of G become rows of 5 and 2. 70.00 points split into 50.00 and 20.00; 10.00 gives 10 *
    // 5 / 7 = 7.14, and the last row takes 10.00 - 7.14 = 2.86, so that rounding never loses a
    // cent.
    const struct {
        const char* what;
        TSaleLine first;        // saved first
        TSaleLine raisedTo;     // then the reopened line becomes this, when it has goods
        const char* rows;
    } cases[] = {
        {"over two batches", withPoints(Line(kG, 7, 10), "70.00"), {}, "50.00 20.00"},
        {"the last row takes the rest", withPoints(Line(kG, 7, 10), "10.00"), {}, "7.14 2.86"},
        {"one batch holds all", withPoints(Line(kV, 3, 10), "30.00"), {}, "30.00"},
        {"a modify raises it over the next batch", withPoints(Line(kG, 3, 10), "30.00"), withPoints(Line(kG, 7, 10), "70.00"),
         "50.00 20.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh database for every case keeps the older batch at its full 5; stock used by an
        // earlier case would move the split and with it the expected points.
        TestDatabase t;
        Shop s;
        const auto points = [](const QString& no) {
            QStringList out;
            QSqlQuery q = SqlExec(MainDatabase(), "select Score_Amt from aOutMemo where OutBase_No=? order by RowNo", {no});
            while (q.next()) out << FormatAmt(q.value(0));
            return out.join(' ').toStdString();
        };
        const QString no = SaveSale(t.db(), Sale({c.first}));
        if (!c.raisedTo.goods.isEmpty()) {
            TSaleDoc m = Reopen(no);
            // Only quantity and points are copied over, so everything else the reopened line
            // carries, which ties it to its saved row, stays in place.
            m.lines[0].qty = c.raisedTo.qty;
            m.lines[0].score = c.raisedTo.score;
            m.shouldAmt = m.realAmt = QString::number(SaleShouldAmt(m));
            SaveSale(t.db(), m);
        }
        EXPECT_EQ(points(no), c.rows);
        // The reopened sale now has a line for each batch row, each with its own share, so this
        // save must not divide the points again.
        SaveSale(t.db(), Reopen(no));
        EXPECT_EQ(points(no), c.rows) << "saved again unchanged";
    }

    // The SQL Server batch shares them the same way when it runs, a saved line with its own row.
    TestDatabase t;
    Shop s;
    SqlServerMode ss;
    // The highest row number is noted before a line is written, 0 for an empty document, so that
    // the rows the line adds can be found afterwards as those above it.
    const QString text = SaleSaveMsText(Sale({withPoints(Line(kG, 7, 10), "70.00")}));
    EXPECT_TRUE(text.contains("select @LineFrom=isnull(max(RowNo),0) from aOutMemo where ComUnit_ID='1' and OutBase_No=@NewNo  "
                              "select @Relink=NULL"))
        << text.toStdString();
    // Sharing runs only when the line became more than one row, and the test for a quantity other
    // than 0 keeps the division valid. The update stops short of the last row, which is left to
    // take the remainder.
    EXPECT_TRUE(text.contains("select @LineRows=count(*),@LineQty=sum(PerOut_Num),@LineLast=max(RowNo) from aOutMemo where "
                              "ComUnit_ID='1' and OutBase_No=@NewNo and (RowNo>@LineFrom) if (@LineRows>1 and @LineQty<>0) begin "
                              "update aOutMemo set Score_Amt=round(cast('70' as double precision)*PerOut_Num/cast(@LineQty as double precision),2) "
                              "where ComUnit_ID='1' and "
                              "OutBase_No=@NewNo and (RowNo>@LineFrom) and RowNo<@LineLast "))
        << text.toStdString();
    TSaleDoc modify = Sale({withPoints(Line(kG, 7, 10), "70.00")});
    modify.action = 'E';
    modify.no = "X0001";
    // A line that is already saved keeps its old row number, which is not above the noted maximum.
    // With row 1 saved, the maximum is 1 and RowNo>1 would miss it, so the batch must also look
    // for the row by its Order_ID.
    modify.lines[0].orderID = "17";
    modify.lines[0].oldQty = "3";
    EXPECT_TRUE(SaleSaveMsText(modify).contains("where ComUnit_ID='1' and OutBase_No=@NewNo and (RowNo>@LineFrom or Order_ID='17')"));
    EXPECT_FALSE(SaleSaveMsText(Sale({Line(kG, 7, 10)})).contains("@LineRows=")) << "a line without points has nothing to share";
}

TEST(SaleSave, UnderAuditStockAndReceivableFollowThePassOnce) {
    TestDatabase t;
    Shop s;
    // With this parameter on, a new sale is stored as waiting, state I, and neither draws on a
    // batch nor books a receivable. Both happen at the save that sets the state to V.
    Para("NeedAudit", "Y");
    const QString no = SaveSale(t.db(), Sale({Line(kG, 3, 10)}));
    EXPECT_EQ(Rows(no)[0].audit, "I");
    EXPECT_EQ(OutNum(s.g1), 0);
    EXPECT_EQ(ReceivableOf(no).count, 0);

    TSaleDoc pass = Reopen(no);
    pass.auditShown = true;
    pass.auditChoice = "V";
    pass.auditMan = "审核员";
    SaveSale(t.db(), pass);
    EXPECT_EQ(Rows(no)[0].audit, "V");
    EXPECT_EQ(OutNum(s.g1), 3);
    EXPECT_EQ(ReceivableOf(no).count, 1);

    // Saved again after the pass: nothing is allocated a second time.
    SaveSale(t.db(), Reopen(no));
    EXPECT_EQ(OutNum(s.g1), 3);
    EXPECT_EQ(ReceivableOf(no).count, 1);
    ExpectBatchesMatchOutRows();
}

// The month sums kept beside the sales rows match the rows however the save writes and completes
// them: a new sale, one under audit, and its pass.
TEST(SaleSave, MonthSumsMatchTheRowsAfterEachSave) {
    // Joins the first four columns of each result row into one text, so a query passed in must
    // select at least four and fix its own order for the lists to be comparable.
    const auto sums = [](const char* sql) {
        QStringList out;
        QSqlQuery q = SqlExec(MainDatabase(), sql);
        while (q.next()) out << q.value(0).toString() + '/' + q.value(1).toString() + '/' + q.value(2).toString() + '/' +
                                    q.value(3).toString();
        return out;
    };
    const auto expectMatch = [&](const char* when) {
        // The kept table may hold several entries for one month and state, so they are added up
        // first. A group whose row counts cancel to 0 is dropped, because the sales rows have no
        // such group to compare with.
        const QStringList kept = sums("select Sum_Month, Audited, sum(Out_Num_Rows), sum(Sale_Amt) from aOutMonthSum "
                                      "group by 1, 2 having sum(Out_Num_Rows) <> 0 order by 1, 2");
        // Two empty lists would be equal, so this makes sure there is something to compare.
        EXPECT_FALSE(kept.isEmpty()) << when;
        EXPECT_EQ(kept,
                  sums("select extract(year from PerOut_Date) * 100 + extract(month from PerOut_Date), "
                       "iif(Audit_State = 'V', 1, 0), count(*), sum(PerOut_Num * Out_UnitPrice) from aOutMemo group by 1, 2 "
                       "order by 1, 2"))
            << when;
        // Profit is quantity times the margin less the two fees, a missing fee counting as 0. Rows
        // without a Unit_Price stay out of both the count and the sum.
        EXPECT_EQ(sums("select Sum_Month, Audited, sum(Profit_Rows), sum(Profit) from aProfitMonthSum where Material_ID = '' "
                       "group by 1, 2 having sum(Profit_Rows) <> 0 order by 1, 2"),
                  sums("select extract(year from PerOut_Date) * 100 + extract(month from PerOut_Date), "
                       "iif(Audit_State = 'V', 1, 0), count(*), sum(PerOut_Num * (Out_UnitPrice - Unit_Price) - "
                       "coalesce(CardFee, 0) - coalesce(InvoiceFee, 0)) from aOutMemo where coalesce(Unit_Price, 0) <> 0 "
                       "group by 1, 2 order by 1, 2"))
            << when;
    };
    TestDatabase t;
    Shop s;
    SaveSale(t.db(), Sale({Line(kG, 4, 10)}));
    expectMatch("sale");
    Para("NeedAudit", "Y");
    const QString no = SaveSale(t.db(), Sale({Line(kG, 3, 12)}));
    expectMatch("under audit");
    TSaleDoc pass = Reopen(no);
    pass.auditShown = true;
    pass.auditChoice = "V";
    pass.auditMan = "审核员";
    // The pass has to move the second sale's figures from Audited 0 to Audited 1, while the first
    // sale, whose rows are in state D, stays under 0.
    SaveSale(t.db(), pass);
    expectMatch("passed");
}

TEST(SaleSave, CardBalanceFollowsTheAmountReceived) {
    TestDatabase t;
    Shop s;
    // 10 * 15 = 150 leaves 50 of the 200 on the card.
    TSaleDoc d = Sale({Line(kV, 10, 15)}, "m001");
    d.amtMode = "-1";
    const QString no = SaveSale(t.db(), d);
    EXPECT_DOUBLE_EQ(CardRemain("m001"), 50);
    TSaleDoc changed = Reopen(no);
    // Only the amount received changes, from 150 to 120, so the card must get 30 back and stand at
    // 80 although goods and price are the same.
    changed.realAmt = "120";
    SaveSale(t.db(), changed);
    EXPECT_DOUBLE_EQ(CardRemain("m001"), 80);
    EXPECT_DOUBLE_EQ(Value("select OReal_Amt from aOutMemo where OutBase_No=? and RowNo=1", {no}).toDouble(), 120);
}

TEST(SaleSave, CompletionFollowsTheParameters) {
    // Each sale is 2 * 12.5 = 25. With AccDefAmt at Y nothing is taken as received and no
    // receivable is booked. The card fee arises only under payment mode 2: 25 * 2 / 100 = 0.5,
    // while mode 1 has none with the same settings.
    const struct {
        const char* accDef;
        const char* amtMode;
        double real, cardFee;
        int receivables;
    } cases[] = {
        {"N", "1", 25, 0, 1},
        {"Y", "1", 0, 0, 0},
        {"N", "2", 25, 0.5, 1},
    };
    for (const auto& c : cases) {
        TestDatabase t;
        Shop s;
        Para("AccDefAmt", c.accDef);
        SysPara.ProfitRidCard = "Y";
        SysPara.CardAgio = "2";
        TSaleDoc d = Sale({Line(kV, 2, 12.5)});
        d.amtMode = c.amtMode;
        d.coSeller = "S01";
        const QString no = SaveSale(t.db(), d);
        EXPECT_DOUBLE_EQ(Value("select OReal_Amt from aOutMemo where OutBase_No=? and RowNo=1", {no}).toDouble(), c.real);
        EXPECT_DOUBLE_EQ(Value("select CardFee from aOutMemo where OutBase_No=?", {no}).toDouble(), c.cardFee);
        EXPECT_EQ(ReceivableOf(no).count, c.receivables) << c.accDef << c.amtMode;
        // Only this client's empty salesperson is filled.
        EXPECT_EQ(Value("select C_Seller from aClient where Client_ID='gr001'").toString().trimmed(), "S01");
        EXPECT_EQ(Value("select C_Seller from aClient where Client_ID='m001'").toString().trimmed(), "");
    }
}

TEST(SaleSave, SqlServerBatchIsOneTextWithTheSameCompletion) {
    TestDatabase t;
    Shop s;
    SqlServerMode ss;
    TSaleDoc d = Sale({Line(kG, 7, 9.5)});
    const QString text = SaleSaveMsText(d);
    EXPECT_TRUE(text.contains("@NewNo")) << text.toStdString();
    EXPECT_TRUE(text.contains(" select @SumOut_Num = 7 "));
    EXPECT_TRUE(text.contains("Audit_State='D'"));
    // As in the live save, the document's totals go to row 1 alone.
    EXPECT_TRUE(text.contains("OShould_Amt='66.5',OReal_Amt='66.5' where ComUnit_ID='1' and OutBase_No=@NewNo and RowNo=1"));
    EXPECT_TRUE(text.contains("insert into aShouldGet("));
    // The number of a new sale is made inside the batch, so its last statement has to hand it back
    // to the caller.
    EXPECT_TRUE(text.trimmed().endsWith("select @NewNo"));
    EXPECT_FALSE(text.contains("CardRemain_Amt"));

    d.amtMode = "-1";
    d.client = "m001";
    // The balance is tested in the update's own condition, with a null balance read as 0, so
    // checking and taking are one statement; no row updated means the card did not cover the
    // amount.
    EXPECT_TRUE(SaleSaveMsText(d).contains("and isnull(CardRemain_Amt,0)>='66.5' if @@ROWCOUNT=0"));
    d.client = "o'brien";
    EXPECT_TRUE(SaleSaveMsText(d).contains("'o''brien'")) << "values are quoted";

    TSaleDoc ret = Sale({Line(kG, -1, 9.5)});
    ret.billType = '4';
    ret.outBillKind = 'Y';
    ret.headNo = "XS2403-00007";
    EXPECT_TRUE(SaleSaveMsText(ret).contains("update aOutMemo set Head_No='XS2403-00007',RecMedi_No='' where OutBase_No=@NewNo and ComUnit_ID='1'"))
        << "a return names its earlier sale in the same batch";

    Para("NeedAudit", "Y");
    EXPECT_FALSE(SaleSaveMsText(Sale({Line(kG, 7, 9.5)})).contains("aShouldGet")) << "no receivable before the pass";

    // Turned off again because the modify below must reach the stock statements, which wait for
    // the pass under audit.
    Para("NeedAudit", "N");
    TSaleDoc modify = Sale({Line(kG, 1, 9.5)});
    modify.action = 'E';
    modify.no = "X0001";
    modify.lines[0].orderID = "17";
    modify.lines[0].listNo = "3";
    modify.lines[0].inWareNo = "IN0003";
    // The saved row had 4 and the line now asks for 1, so the batch named by listNo and inWareNo
    // gets the difference of 3 back.
    modify.lines[0].oldQty = "4";
    const QString m = SaleSaveMsText(modify);
    EXPECT_TRUE(m.contains("select @NewNo='X0001'"));
    EXPECT_TRUE(m.contains("update aAuditor set Out_Num=Out_Num-'3' where List_No='3' and InWare_No='IN0003'")) << m.toStdString();
}


// A sale against a contract or reservation raises what the paper has delivered and moves its
// state; a modify counts only its own change; a quotation is marked taken.
TEST(SaleSave, DeliveriesAgainstTheLinkedPaper) {
    TestDatabase t;
    Shop s;
    for (const auto& [list, goods, ordered] : {std::tuple{1, kG, 5}, std::tuple{2, kV, 2}})
        ASSERT_TRUE(ExecBound("insert into aPact(ComUnit_ID,List_No,RowNo,Pact_No,Material_ID,Pact_Num,Deliver_Num,Pact_State) "
                                     "values('1',?,?,'HT01',?,?,0,'N')",
                                     {list, list, goods, ordered}));
    // Gives each goods of the contract as its number, the quantity delivered and the state letter,
    // for example 01010001=3G.
    const auto contract = [] {
        QStringList lines;
        for (const QString& goods : {kG, kV})
            lines << goods + '=' +
                         Value("select cast(Deliver_Num as integer) || Pact_State from aPact where Pact_No='HT01' and Material_ID=?",
                               {goods})
                             .toString();
        return lines.join(' ');
    };
    TSaleDoc d = Sale({Line(kG, 3, 9.5)});
    d.paperCaption = "合同编号";
    d.paperNo = "HT01";
    const QString no = SaveSale(t.db(), d);
    // The state moves to G on both lines of the contract, even on V, of which nothing has been
    // delivered yet.
    EXPECT_EQ(contract(), "01010001=3G 01010002=0G");
    EXPECT_EQ(Value("select Deliver_Date from aPact where Pact_No='HT01' and Material_ID=?", {kG}).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(Value("select Pact_No from aOutMemo where OutBase_No=? and RowNo=1", {no}).toString().trimmed(), "HT01");

    TSaleDoc m = Reopen(no);
    m.paperCaption = "合同编号";
    m.paperNo = "HT01";
    // 5 replaces the 3 already counted, so the contract rises by 2 and not by 5. With V at its 2
    // as well, everything ordered is delivered and both lines turn to E.
    m.lines[0].qty = "5";
    m.lines << Line(kV, 2, 8.8);
    SaveSale(t.db(), m);
    EXPECT_EQ(contract(), "01010001=5E 01010002=2E") << "the document's own 3 are counted once";

    ASSERT_TRUE(ExecBound("insert into aHold(ComUnit_ID,List_No,Hold_No,Material_ID,Hold_Num,OutH_Num,Hold_State,StorePos_ID) "
                                 "values('1',1,'H1',?,4,0,'N',1)",
                                 {kV}));
    ASSERT_TRUE(ExecBound("insert into aOutPrice(ComUnit_ID,List_No,Price_No,Material_ID,Price_State) "
                                 "values('1',1,'BJ1',?,'N')",
                                 {kV}));
    // The caption decides which kind of paper the number belongs to. One of the 4 reserved leaves
    // the reservation at G, partly taken, whereas a quotation goes straight to E and keeps no
    // quantity.
    const struct {
        const char* caption;
        const char* paper;
        const char* check;
        const char* expected;
    } papers[] = {
        {"预留单号", "H1", "select cast(OutH_Num as integer) || Hold_State from aHold where Hold_No='H1'", "1G"},
        {"报价单号", "BJ1", "select trim(Price_State) from aOutPrice where Price_No='BJ1'", "E"},
    };
    for (const auto& p : papers) {
        TSaleDoc sale = Sale({Line(kV, 1, 8.8)});
        sale.paperCaption = p.caption;
        sale.paperNo = p.paper;
        SaveSale(t.db(), sale);
        EXPECT_EQ(Value(p.check).toString(), p.expected) << p.caption;
    }

    // The same statements in the SQL Server batch, values quoted.
    SqlServerMode ss;
    // d is still the first sale, not the reopened one, so the batch adds its full 3 to the
    // contract.
    const QString text = SaleSaveMsText(d);
    EXPECT_TRUE(text.contains("update aPact set Deliver_Num=coalesce(Deliver_Num,0)+'3' where ComUnit_ID='1' and Pact_No='HT01' "
                              "and Material_ID='01010001'"))
        << text.toStdString();
    EXPECT_LT(text.indexOf("update aPact"), text.indexOf("select @SumOut_Num")) << "at the head of the batch";
}

// A new sale's 开票数量 become its invoice register rows on the out rows each line became, and
// every out row shows how far it is invoiced; a later save follows the register.
TEST(SaleSave, InvoiceRowsAndStatesFollowTheOutRows) {
    TestDatabase t;
    Shop s;
    SysPara.OutViewInvoiceMemo = "Y";
    SysPara.SaleInvoiceNum = "Y";
    TSaleDoc d = Sale({Line(kG, 7, 9.5), Line(kV, 5, 8)});
    d.lines[0].invoiceNum = "6";   // the older batch of G gives 5, the newer 2
    d.lines[1].invoiceNum = "";
    d.invoiceType = "增值税票";
    d.invoiceNo = "2403001";
    const QString no = SaveSale(t.db(), d);
    // Each out row shows quantity, invoiced quantity, state, register line number and invoice
    // type. An out row without a register row would show -1, which keeps it apart from one
    // registered with 0.
    const auto rows = [&] {
        QStringList out;
        QSqlQuery q = SqlExec(MainDatabase(),
                              "select cast(o.PerOut_Num as integer) || '/' || cast(coalesce(i.InVoice_Num,-1) as integer) || '/' || "
                              "o.InvoiceState || '/' || coalesce(i.RowNo,0) || '/' || coalesce(trim(i.InVoice_Type),'') from aOutMemo o "
                              "left join aSaleInvoice i on i.Order_ID=o.Order_ID and i.OutBase_No=o.OutBase_No where o.OutBase_No=? "
                              "order by o.RowNo",
                              {no});
        while (q.next()) out << q.value(0).toString();
        return out.join(' ');
    };
    // The 6 fill the 5 of the first row, state A, and leave 1 for the second row of 2, state B.
    // The line with an empty quantity is still registered, with 0 and state C. Both rows of G
    // share register number 1, as they come from one line.
    EXPECT_EQ(rows(), "5/5/A/1/增值税票 2/1/B/1/增值税票 5/0/C/2/增值税票");
    EXPECT_EQ(Value("select count(*) from aSaleInvoice where OutBase_No=? and Sale_InVoiceNo='2403001' and InVoice_Man='tester'", {no})
                  .toInt(),
              3);

    // Finance invoices the rest of V; the next save of the sale shows it.
    const int v = Value("select Order_ID from aOutMemo where OutBase_No=? and Material_ID=?", {no, kV}).toInt();
    ASSERT_TRUE(ExecBound("update aSaleInvoice set InVoice_Num=5 where Order_ID=? and OutBase_No=?", {v, no}));
    SaveSale(t.db(), Reopen(no));
    EXPECT_EQ(rows(), "5/5/A/1/增值税票 2/1/B/1/增值税票 5/5/A/2/增值税票");

    // A failing register row fails the sale.
    SqlExec(t.db(), "CREATE EXCEPTION E_INJECTED 'injected failure'");
    // Failing on RowNo 2 lets the first line's register row go in before the error, so the
    // unchanged count of sales rows shows that work already done is taken back.
    SqlExec(t.db(), "CREATE TRIGGER T_INJECTED FOR aSaleInvoice BEFORE INSERT AS BEGIN IF (NEW.RowNo = 2) THEN EXCEPTION E_INJECTED; END");
    const int sales = Count("aOutMemo");
    EXPECT_TRUE(Refusal(Sale({Line(kV, 2, 8), Line(kV, 1, 8)})).contains("injected failure"));
    EXPECT_EQ(Count("aOutMemo"), sales);

    SqlServerMode ss;
    const QString text = SaleSaveMsText(d);
    const qsizetype line = text.indexOf("select @LineFrom=isnull(max(RowNo),0)");
    // Searching from the start of the line's part keeps an earlier insert from being taken for
    // this one. A text that is not found gives -1, which the comparisons below turn into a
    // failure.
    const qsizetype rowsOfLine = text.indexOf("insert into aSaleInvoice(", line);
    EXPECT_GT(line, 0) << text.toStdString();
    EXPECT_GT(rowsOfLine, text.indexOf("select @SumOut_Num = 7 ")) << "after the line's own rows";
    EXPECT_TRUE(text.contains("update o set InvoiceState=case when"));
}

// The goods' empty prices take the first price of their lines, over more goods than one
// statement takes at a time; kept prices stay, in the column of the price the window shows.
TEST(SaleSave, EmptyDictionaryPricesTakeTheFirstLinesPrice) {
    for (const bool wholesale : {false, true}) {
        SCOPED_TRACE(wholesale ? "wholesale" : "retail");
        TestDatabase t;
        Shop s;
        // The goods added below get dictionary rows but no batches, so this save runs with
        // PermitOut on, unlike the one above that is refused for want of stock.
        Para("PermitOut", "Y");
        const QString column = wholesale ? QStringLiteral("Job_Price") : QStringLiteral("Retail_Price");
        QList<TSaleLine> lines;
        QMap<QString, double> expected;
        for (int i = 1; i <= 140; ++i) {
            const QString id = QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0'));
            // Every third goods keeps its price; the others have none (NULL) or 0.
            const QVariant kept = i % 3 == 0 ? QVariant(7.0) : i % 3 == 1 ? QVariant() : QVariant(0.0);
            ASSERT_TRUE(ExecBound(QStringLiteral("insert into aMaterial(Material_ID,Material_Name,Use_Flag,Material_BigType,"
                                                        "Material_TinyType,MidType_ID,") + column +
                                             QStringLiteral(") values(?,'药','Y','01','01','-',?)"),
                                         {id, kept}));
            TSaleLine l = Line(kG, 1, 0);
            l.goods = id;
            l.price = QString::number(i % 7 == 0 ? 0 : 10 + i);   // a line without a price leaves it to the next
            lines << l;
            if (i % 7 == 0) {
                l.price = QString::number(20 + i);
                lines << l;
            }
            // Goods 1 had no price and takes 10 + 1 = 11; goods 7 skips its first line at 0 and
            // takes 20 + 7 = 27 from the second; goods 21 keeps its 7 whatever its lines say.
            expected[id] = i % 3 == 0 ? 7 : i % 7 == 0 ? 20 + i : 10 + i;
        }
        TSaleLine again = lines.first();
        again.price = QStringLiteral("99");   // a later line of the same goods changes nothing
        lines << again;
        TSaleDoc d = Sale(lines);
        d.wholesalePrice = wholesale;
        ASSERT_FALSE(SaveSale(t.db(), d).isEmpty());
        // The prefix picks out the 140 goods added here and leaves out those of the shop. No order
        // is needed, since each row is looked up by its number.
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select Material_ID,") + column +
                                                  QStringLiteral(" from aMaterial where Material_ID starting with 'D'"));
        int checked = 0;
        while (q.next()) {
            EXPECT_DOUBLE_EQ(q.value(1).toDouble(), SaleListPrice(expected.value(q.value(0).toString().trimmed())))
                << q.value(0).toString().toStdString();
            ++checked;
        }
        // Without this count the test would pass on a query that returned no rows.
        EXPECT_EQ(checked, 140);
    }
}
}  // namespace sale_save_test
