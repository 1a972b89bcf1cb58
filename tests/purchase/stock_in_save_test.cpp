// Stock-in saves on a fresh embedded database: new documents with their payable, purchase
// returns against the batches, saved documents changed, all in one transaction; and the
// SQL Server batches as text.
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/db_connection.h"
#include "purchase/stock_in_save.h"
#include "tests/goods/stock_fixture.h"
#include "tests/support/firebird_server.h"
#include "tests/common/modal_driver.h"
#include "tests/purchase/query_rows.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <future>
#include <gtest/gtest.h>

using namespace stock_fixture;

namespace {
// Saves documents directly through SaveNewStockIn and SaveModifiedStockIn, without a window, and
// then compares the tables. Each case opens its own TestDatabase and after it a Shop, which writes
// the unit with its number formats, a supplier, a warehouse and three goods into it. head() and
// line() build a default document that the case then alters, and savedLines() reads a saved one
// back as input for a modify. Refusals arrive as StockInRefused and database errors as SqlError,
// and the cases check that neither leaves anything behind. The SQL Server case only searches the
// generated text.
struct Shop {
    Shop() {
        ExecBound("update or insert into cComUnit (ComUnit_ID, ComUnit_Name, InWare_Fmt, OutBase_Fmt) values (?,?,?,?) "
                         "matching (ComUnit_ID)",
                         {kUnit, "总店", "RK;YYMMDD001", "P;YYMM-00001"});
        DBVarObj->CurComUnitID = kUnit;
        DBVarObj->LoadNumberFormats();
        ExecBound("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,Code_Status) "
                         "values(?,'S1','甲供应商','03','使用')",
                         {kUnit});
        ExecBound("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values(?,1,'一号库')", {kUnit});
        AddGoods("G1", "阿莫西林胶囊", "0.25g");
        AddGoods("G2", "维C片", "100片");
        AddGoods("G3", "板蓝根", "10g");
    }
};

// Values agree with each other: the payment date is the stock-in date plus the 7 days, 5 March to
// 12 March. Pass an empty supplier when the case sets typedSupplier.
TStockInHead head(const QString& supplier = QStringLiteral("S1")) {
    TStockInHead h;
    h.unit = kUnit;
    h.inDate = QDate(2024, 3, 5);
    h.supplier = supplier;
    h.inName = QStringLiteral("李四");
    h.payEndDays = QStringLiteral("7");
    h.shouldPayDate = QStringLiteral("2024-03-12");
    h.inputMan = QStringLiteral("张三");
    h.entryDate = QStringLiteral("2024-03-05");
    h.hour = 9;
    return h;
}

TStockInLine line(const QString& goods, double num, double price, const QString& batch = QString()) {
    TStockInLine l;
    l.goods = goods;
    // Old and new values start equal, so the line counts as unchanged; a case that wants a change
    // sets only num or price afterwards.
    l.num = l.oldNum = num;
    l.price = l.oldPrice = price;
    l.taxRate = 0.13;
    l.storeID = QStringLiteral("1");
    l.batchNo = batch;
    return l;
}

// The saved rows of a document, as a document list reads them back.
QList<TStockInLine> savedLines(const QString& no) {
    // Only five columns are read. The warehouse and the tax rate come from line(), so this fits
    // documents whose rows were built with line(). Ordering by aOrder_ID makes index 0 the first
    // row of the document.
    QList<TStockInLine> out;
    QSqlQuery q = SqlExec(MainDatabase(),
                          "select List_No, Material_ID, In_Num, Unit_Price, Batch_No from aAuditor where ComUnit_ID=? "
                          "and InWare_No=? order by aOrder_ID",
                          {kUnit, no});
    while (q.next()) {
        TStockInLine l = line(q.value(1).toString().trimmed(), q.value(2).toDouble(), q.value(3).toDouble(),
                              q.value(4).toString().trimmed());
        // Carries the identity of the stored row into a modify; lines without it, such as those
        // appended in the trigger case, are new rows.
        l.listNo = q.value(0).toString();
        out << l;
    }
    return out;
}
}  // namespace

TEST(StockInSave, NewDocumentRowsTotalsOnTheFirstRowAndOnePayable) {
    const struct {
        const char* supplier;
        const char* needInAudit;
        const char* accDefAmt;
        int payables;
        // The paid amount expected on the first row. It is 0 where AccDefAmt is Y, although the
        // head passes 30.
        double headReal;
    } cases[] = {
        {"S1", "N", "N", 1, 30},
        {"qch001", "N", "N", 0, 30},   // opening stock owes nobody
        {"S1", "Y", "N", 0, 30},       // owed once the audit passes it
        {"S1", "N", "Y", 0, 0},        // finance books what was paid
    };
    for (const auto& c : cases) {
        // A new database for each round: the number starts at 001 again, and settings of one round
        // cannot reach the next.
        TestDatabase t;
        Shop shop;
        SetPara("Need_InAudit", c.needInAudit);
        SetPara("AccDefAmt", c.accDefAmt);
        TStockInHead h = head(c.supplier);
        // Equals the lines: 3 × 2.5 + 4 × 5 + 1 × 10 = 37.5, of which 30 is paid.
        h.should = 37.5;
        h.real = 30;
        const QString no = SaveNewStockIn(MainDatabase(), h, {line("G1", 3, 2.5), line("G2", 4, 5), line("G3", 1, 10)});

        EXPECT_EQ(no, "RK240305001");
        const QStringList rows = QueryRows("select aOrder_ID, iBillType_ID, Audit_State, Should_Amt, Real_Amt from aAuditor "
                                           "where InWare_No=? order by aOrder_ID",
                                           {no});
        // The document's totals stand on row 1 only and the others carry 0, so summing the rows
        // gives 37.5 and not three times that.
        EXPECT_EQ(rows, (QStringList{QString("1|1|I|37.5|%1").arg(c.headReal), "2|1|I|0|0", "3|1|I|0|0"})) << c.supplier;
        EXPECT_EQ(value("select count(*) from aSupplierPay where InListNo=? and PayType_ID=1", {no}).toInt(), c.payables)
            << c.supplier << c.needInAudit << c.accDefAmt;
        if (c.payables) {
            EXPECT_EQ(joined("select Supplier_Com, sPay_Amt, pReal_Amt, HandleMan from aSupplierPay "
                            "where InListNo=?",
                            {no}),
                      "S1|37.5|30|李四");
        }
    }
}

// G1 lacks cost price and validity and receives both from its line; G2 has 7 and 12 and keeps
// them, although its line brings 5 and 23.
TEST(StockInSave, GoodsCardTakesOnlyWhatItLacks) {
    TestDatabase t;
    Shop shop;
    ExecBound("update aMaterial set Cost_Price=7, Valid_Year=12 where Material_ID='G2'");
    ExecBound("update aMaterial set Cost_Price=0, Valid_Year=0 where Material_ID='G1'");
    TStockInLine a = line("G1", 3, 2.5), b = line("G2", 4, 5);
    // The two dates are written in different forms. From 15 January 2024, 24 full months would end
    // on 15 January 2026; the second date is one day short, which gives 23.
    a.validMonths = b.validMonths = ValidMonths("2024-01-15", "20260114");
    EXPECT_EQ(a.validMonths, 23);
    SaveNewStockIn(MainDatabase(), head(), {a, b});
    EXPECT_EQ(joined("select Cost_Price, First_Price, Lowest_Amt, Valid_Year from aMaterial "
                    "where Material_ID='G1'"),
              "2.5|2.5|2.5|23");
    EXPECT_EQ(joined("select Cost_Price, Valid_Year from aMaterial where Material_ID='G2'"), "7|12");
}

TEST(StockInSave, ReturnsBookAgainstTheirBatchesOrAreRefusedWithWhatIsLeft) {
    TestDatabase t;
    Shop shop;
    // With N, stock may not go below zero, which is what makes the refusal at the end of the case
    // possible.
    SetPara("PermitOut", "N");
    const Batch b1 = AddBatch("G1", 5, "2024-01-01", 1, "B1");
    const Batch b2 = AddBatch("G1", 4, "2024-01-02", 1, "B2");
    TStockInHead h = head();
    h.billType = QStringLiteral("2");
    // With this set the refusal names the batch, as in the message expected below; the two-station
    // case leaves it unset and its message has no batch number.
    h.batchShown = true;
    // Returns are lines with negative quantities, while Back_Num counts upwards: −2 on B1 is
    // booked as 2.
    const QString no = SaveNewStockIn(MainDatabase(), h, {line("G1", -2, 10, "B1"), line("G1", -1, 10, "B2")});
    EXPECT_EQ(value("select count(*) from aAuditor where InWare_No=? and iBillType_ID=2", {no}), "2");
    EXPECT_EQ(BackNum(b1), 2);
    EXPECT_EQ(BackNum(b2), 1);

    // Modified from −2 to −4 on B1: only the increase of 2 is booked; then back to −1 gives 3 back.
    QList<TStockInLine> saved = savedLines(no);
    h.no = no;
    // The booking follows from the difference between oldNum and num, so both are set: from −2 to
    // −4 adds 2 to the 2 already booked.
    saved[0].oldNum = -2;
    saved[0].num = -4;
    SaveModifiedStockIn(MainDatabase(), h, saved);
    EXPECT_EQ(BackNum(b1), 4);
    // Read again, because the rows now hold the −4 of the previous modify.
    saved = savedLines(no);
    saved[0].oldNum = -4;
    saved[0].num = -1;
    SaveModifiedStockIn(MainDatabase(), h, saved);
    // 4 booked less the 3 given back.
    EXPECT_EQ(BackNum(b1), 1);

    // B2 holds 4, less the 1 returned: a return of 5 more is refused, and the row before it undone.
    TStockInHead again = head();
    again.billType = QStringLiteral("2");
    again.batchShown = true;
    try {
        // The B1 line is valid and is processed first, so this also tests that a booking already
        // made is taken back.
        SaveNewStockIn(MainDatabase(), again, {line("G1", -1, 10, "B1"), line("G1", -5, 10, "B2")});
        // Reached only if the save returns normally, since a refusal jumps to the catch.
        ADD_FAILURE() << "a return beyond the batch was saved";
    } catch (const StockInRefused& e) {
        EXPECT_EQ(e.message, "阿莫西林胶囊0.25g,批号(B2)，剩余数量3，不能退5");
    }
    // Still 1 and not 2: the B1 booking of the refused document did not stay.
    EXPECT_EQ(BackNum(b1), 1);
    EXPECT_EQ(BackNum(b2), 1);
    // The two rows of the first return; the refused one added none.
    EXPECT_EQ(value("select count(*) from aAuditor where iBillType_ID=2"), "2");
}

TEST(StockInSave, SavedDocumentCarriesItsPriceIntoTheSalesThatTookFromIt) {
    TestDatabase t;
    Shop shop;
    EnsureNumbering(MainDatabase());
    SetPara("PermitOut", "N");
    TStockInHead h = head();
    h.should = 85;
    h.real = 85;
    const QString no = SaveNewStockIn(MainDatabase(), h, {line("G1", 10, 8.5)});
    // The document just saved is the only stock of G1, so the 7 sold come from it and 3 of the 10
    // remain.
    SaveDocument({Line("G1", 7)});
    h.no = no;

    // Lowered below what was sold from it: refused, nothing changed.
    QList<TStockInLine> saved = savedLines(no);
    // 6 is below the 7 already sold. The same goods with 7 or more would not fall under the
    // message expected here.
    saved[0].oldNum = 10;
    saved[0].num = 6;
    try {
        SaveModifiedStockIn(MainDatabase(), h, saved);
        ADD_FAILURE() << "a batch was lowered below its issue";
    } catch (const StockInRefused& e) {
        EXPECT_EQ(e.message, "阿莫西林胶囊0.25g的入库数量 6 小于已出库数量 7 ，会产生负库存,请修改数量后再保存！");
    }
    EXPECT_EQ(value("select In_Num from aAuditor where InWare_No=?", {no}), "10");

    // The price adjusted from 8.50 to 9.00.
    saved = savedLines(no);
    saved[0].oldPrice = 8.5;
    saved[0].price = 9;
    // Marks the save as a price adjustment; the row then records the old price and a Head_No of TJ
    // followed by the document number.
    h.priceAdjust = true;
    SaveModifiedStockIn(MainDatabase(), h, saved);
    EXPECT_EQ(joined("select Unit_Price, OldIn_Price, Head_No from aAuditor where InWare_No=?", {no}),
              "9|8.5|TJ" + no);
    // Minimum and maximum are both 9, so every sales row taken from this document has the new
    // price, none the 8.5.
    EXPECT_EQ(joined("select min(Unit_Price), max(Unit_Price) from aOutMemo where OutInWare_No=?", {no}), "9|9");
}

TEST(StockInSave, ARowTheDatabaseRefusesLeavesTheWholeChangeUndone) {
    TestDatabase t;
    Shop shop;
    // Rows of goods made for them: codes prefix + 001 …
    const auto newGoods = [](const char* prefix, int rows, double price) {
        QList<TStockInLine> out;
        for (int i = 1; i <= rows; ++i) {
            // Pads the counter to three digits, so prefix X gives X001 to X059 and the codes sort
            // in row order.
            const QString goods = QLatin1String(prefix) + QString("%1").arg(i, 3, 10, QChar('0'));
            AddGoods(goods, "试剂", "");
            out << line(goods, 1, price);
        }
        return out;
    };
    // 59 rows keep the first document just below the row the trigger refuses; 59 × 2 gives the 118
    // owed.
    const QList<TStockInLine> first = newGoods("X", 59, 2);
    TStockInHead h = head();
    h.should = 118;
    const QString no = SaveNewStockIn(MainDatabase(), h, first);
    // Created only after the first document is saved. It refuses by position in the document, so
    // the rows before the 60th are written before the error comes.
    RunSave([](SqlTransaction& tx) {
        tx.Exec("CREATE TRIGGER T_REFUSE_60 FOR aAuditor BEFORE INSERT AS BEGIN "
                "IF (NEW.aOrder_ID = 60) THEN EXCEPTION E_STOCK_OUT '第60行不能保存'; END");
    });
    // Counted before both refused saves; the same count at the end shows that neither left a log
    // entry.
    const QString log = value("select count(*) from sLog");

    // A new document of 80 rows refused on its 60th: none of it stays, nor its goods cards.
    TStockInHead n = head();
    n.should = 320;
    EXPECT_THROW(SaveNewStockIn(MainDatabase(), n, newGoods("Z", 80, 4)), SqlError);
    EXPECT_EQ(value("select count(*) from aAuditor where Material_ID starting with 'Z'"), "0");
    // The goods themselves remain, as newGoods adds them before the save. Only a save would have
    // put the price 4 on their cards, so that is what is looked for.
    EXPECT_EQ(value("select count(*) from aMaterial where Material_ID starting with 'Z' and Cost_Price=4"), "0");
    // The payable of the first document; the refused one adds none.
    EXPECT_EQ(value("select count(*) from aSupplierPay"), "1");

    h.no = no;
    h.should = 999;
    h.logLines << "试剂数量1->5";
    QList<TStockInLine> changed = savedLines(no);
    // A valid change on row 1, ahead of the refused row, to see that it is undone as well.
    changed[0].num = 5;
    // The 59 saved rows are followed by 21 new ones, so the first new row is the 60th and meets
    // the trigger.
    for (int i = 60; i <= 80; ++i) {
        const QString goods = QString("Y%1").arg(i);
        AddGoods(goods, "新药", "");
        changed << line(goods, 1, 3);
    }
    EXPECT_THROW(SaveModifiedStockIn(MainDatabase(), h, changed), SqlError);
    EXPECT_EQ(value("select count(*) from aAuditor where InWare_No=?", {no}), "59");
    // Still 1, not the 5 of the refused change.
    EXPECT_EQ(value("select In_Num from aAuditor where InWare_No=? and aOrder_ID=1", {no}), "1");
    EXPECT_EQ(value("select count(*) from aMaterial where Material_ID starting with 'Y' and Cost_Price=3"), "0");
    EXPECT_EQ(value("select count(*) from sLog"), log);
    EXPECT_EQ(value("select count(*) from aSupplierPay where InListNo=?", {no}), "1");
    // Still the first document's 118, not the 999 set on the head.
    EXPECT_EQ(value("select sPay_Amt from aSupplierPay where InListNo=?", {no}), "118");
}

namespace {
// Another workstation: its own connection through the server, in a thread of its own.
QString SaveOnStation(const QString& address, const QString& password, const QString& name, const TStockInHead& h,
                      const QList<TStockInLine>& lines) {
    // Opened inside the function because a Qt SQL connection may be used only in the thread that
    // created it. The name must differ between stations running at once.
    TConnection c(name);
    QString error;
    // Cut at the last colon: the first part may contain colons of its own, the second must not.
    const int cut = address.lastIndexOf(':');
    if (!c.OpenFirebird(address.left(cut), address.mid(cut + 1), QStringLiteral("SYSDBA"), password, &error))
        return "open: " + error;
    try {
        // Success and refusal both come back as text, so the caller can compare the two outcomes
        // without caring which station had which.
        return "saved " + SaveNewStockIn(c.Database(), h, lines);
    } catch (const SqlError& e) {
        return e.message;
    }
}
}  // namespace

TEST(StockInSave, TwoStationsReturningFromTheSameBatchThroughTheServer) {
    TestDatabase t;
    Shop shop;
    SetPara("PermitOut", "N");
    // 4 in stock and two returns of 3: either one fits alone, but both together do not.
    const Batch b = AddBatch("G1", 4, "2024-01-01");
    t.db().close();   // the server serves the file from now on
    const QString password = QStringLiteral("Stock-In-7");
    FirebirdServer server;
    ASSERT_EQ(server.Start(password), "");
    ASSERT_EQ(server.UseDatabase(t.home() + "Data/orvomedi.fdb"), "");

    TStockInHead h = head();
    h.billType = QStringLiteral("2");
    const auto returnThree = [&](const char* name) {
        // launch::async starts a thread at once instead of waiting for get(). std::async copies
        // its arguments, so the temporary list and the head outlive this call.
        return std::async(std::launch::async, SaveOnStation, server.DatabaseAddress(), password, QString(name), h,
                          QList<TStockInLine>{line("G1", -3, 10)});
    };
    auto a = returnThree("station_a");
    auto c = returnThree("station_b");
    QStringList results{a.get(), c.get()};
    // Either station may win, so the results are sorted; "saved" begins with a Latin letter and
    // comes before the Chinese refusal.
    results.sort();
    EXPECT_EQ(results.size(), 2);
    EXPECT_EQ(results[0], "saved RK240305001") << results.join(" / ").toStdString();
    // The loser sees the winner's booking: 4 − 3 leaves 1, and the text it returns states that 1,
    // not the 4 both found at the start.
    EXPECT_EQ(results[1], "阿莫西林胶囊0.25g剩余数量1，不能退3") << results.join(" / ").toStdString();
    EXPECT_EQ(server.Query(password, "select cast(Back_Num as integer) from aAuditor where InWare_No='" + b.inWare + "'").trimmed(), "3");
    EXPECT_EQ(server.Query(password, "select count(*) from aAuditor where iBillType_ID=2").trimmed(), "1");

    TStockInHead in = head();
    // Two ordinary stock-ins at the same time, to see that the stations do not receive the same
    // number.
    auto x = std::async(std::launch::async, SaveOnStation, server.DatabaseAddress(), password, QString("station_c"), in,
                        QList<TStockInLine>{line("G2", 5, 2), line("G3", 1, 1)});
    auto y = std::async(std::launch::async, SaveOnStation, server.DatabaseAddress(), password, QString("station_d"), in,
                        QList<TStockInLine>{line("G2", 6, 2)});
    QStringList both{x.get(), y.get()};
    both.sort();
    // 001 went to the return that was saved. The numbers go on with 002, so the refused return
    // used none up.
    EXPECT_EQ(both, (QStringList{"saved RK240305002", "saved RK240305003"}));
    EXPECT_EQ(server.Query(password, "select count(*) from aSupplierPay where InListNo in ('RK240305002', 'RK240305003')").trimmed(), "2");
}

TEST(StockInSqlServer, BatchesAsText) {
    TestDatabase t;
    Shop shop;
    AppSetup.DBMode = QStringLiteral("SQL");   // the numbering text of the server's dialect
    TStockInHead h = head();
    h.billType = QStringLiteral("2");
    // The quantities are negative in the lines and positive in the booking calls: −3 becomes '3'.
    const QString text = NewStockInMsText(h, {line("G1", -3, 10, "B1"), line("G1", -2, 10, "B2")});
    // Numbered first, then each row followed by its return booking, the payable last.
    const QStringList order{"select @NewNo", "declare @RowNo int,@List_No int", "values('1',@List_No,'2024-03-05','G1'",
                            "exec P_Back_Num_U '1','G1','1','B1','3';", "values('1',@List_No,'2024-03-05','G1'",
                            "exec P_Back_Num_U '1','G1','1','B2','2';", "insert into aSupplierPay"};
    // Each search starts behind the previous hit, so the pieces must appear in this order, and the
    // repeated "values" piece can only match the second row.
    qsizetype at = 0;
    for (const QString& piece : order) {
        const qsizetype found = text.indexOf(piece, at);
        EXPECT_GE(found, 0) << piece.toStdString() << "\n" << text.toStdString();
        // A missing piece leaves the position as it is, so the remaining pieces are still checked
        // from the last hit.
        if (found >= 0) at = found + piece.size();
    }
    EXPECT_FALSE(NewStockInMsText(head("qch001"), {line("G1", 3, 10)}).contains("aSupplierPay"));
    TStockInHead audited = head();
    // An unaudited document that needs the audit has no payable in its batch; with the audit state
    // V below, the modify inserts it.
    audited.needInAudit = true;
    EXPECT_FALSE(NewStockInMsText(audited, {line("G1", 3, 10)}).contains("aSupplierPay"));
    audited.auditState = QLatin1Char('V');
    audited.no = "RK1";
    EXPECT_TRUE(ModifiedStockInMsText(audited, {line("G1", 3, 10)}).contains("insert into aSupplierPay"));
    // The price window marks only the rows whose price it changes.
    TStockInHead adjusting = head();
    adjusting.no = "RK1";
    adjusting.priceAdjust = true;
    // line() sets the old price equal to the price, so this row counts as unchanged although the
    // head asks for a price adjustment.
    TStockInLine kept = line("G1", 3, 10);
    kept.listNo = "1";
    EXPECT_FALSE(ModifiedStockInMsText(adjusting, {kept}).contains("Head_No"));
    // Now differs from the old price 10, which the text must record together with the TJ number.
    kept.price = 12;
    EXPECT_TRUE(ModifiedStockInMsText(adjusting, {kept}).contains(",OldIn_Price='10',Head_No='TJRK1'"));
    // A value with a quote stays one value.
    TStockInHead quoted = head();
    quoted.remark = "O'Brien";
    EXPECT_TRUE(NewStockInMsText(quoted, {line("G1", 3, 10)}).contains("'O''Brien'"));
}

TEST(StockInSave, TypedSupplierAndGoodsBecomeRecordsOnlyWithTheDocument) {
    TestDatabase t;
    Shop shop;
    // No supplier code, only the typed name below: the save has to create the supplier and put its
    // new code on the rows.
    TStockInHead h = head(QString());
    h.typedSupplier = QStringLiteral("乙药业");
    TStockInLine typed = line(QString(), 2, 6);
    // The line has no goods code; the save takes the goods from the typed fields instead.
    typed.isTyped = true;
    typed.typed = TypedGoods{QString(), QStringLiteral("新药"), QStringLiteral("10片"), QStringLiteral("盒"), QString(),
                             QStringLiteral("广州"), 6};
    TStockInLine known = line(QString(), 1, 3);
    known.isTyped = true;
    // Name and specification are those of G2, which Shop has already added; the unit is left
    // empty.
    known.typed = TypedGoods{QString(), QStringLiteral("维C片"), QStringLiteral("100片"), QString(), QString(), QString(), 3};

    // A save refused after the records were made leaves neither the supplier nor the goods behind.
    TStockInHead returning = h;
    // A copy, so that the head used for the successful save further down stays an ordinary
    // stock-in.
    returning.billType = QStringLiteral("2");
    TStockInLine back = typed;
    back.num = -5;   // new goods hold no stock to return
    EXPECT_THROW(SaveNewStockIn(MainDatabase(), returning, {back}), StockInRefused);
    EXPECT_EQ(value("select count(*) from cSupplierCom where SupplierCom_Name='乙药业'"), "0");
    EXPECT_EQ(value("select count(*) from aMaterial where Material_Name='新药'"), "0");

    const QString no = SaveNewStockIn(MainDatabase(), h, {typed, known});
    // The code is assigned by the save, so the test reads it back and then requires both rows to
    // carry it.
    const QString supplier = value("select SupplierCom_ID from cSupplierCom where SupplierCom_Name='乙药业'");
    EXPECT_FALSE(supplier.isEmpty());
    EXPECT_EQ(QueryRows("select a.Supplier_Com, m.Material_Name from aAuditor a join aMaterial m on m.Material_ID=a.Material_ID "
                        "where a.InWare_No=? order by a.aOrder_ID",
                        {no}),
              (QStringList{supplier + "|新药", supplier + "|维C片"}));
}
