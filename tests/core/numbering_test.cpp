/*
 * Checks how documents, clients, suppliers and cards get their numbers: a unit's stored format
 * such as P;YYMM-00001 is read into a head and a counter width, registered, and used by a Firebird
 * procedure that returns the head with the next counter. The helpers write a format, take a number
 * through DBVarObj in a transaction and store the row that carries it, so number and document are
 * kept or dropped together. SQL Server texts are compared as strings and not run. A test that
 * touches the database makes its TestDatabase first, and DBVarObj, CompanyInfor and SysPara are
 * shared, so tests set the members they depend on.
 */
#include "core/company_infor.h"
#include "core/connection.h"
#include "core/dbvar.h"
#include "core/numbering.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/app_setup.h"
#include "core/schema_catalogue.h"
#include "core/sys_para.h"
#include "config/exchange_import.h"
#include "tests/core/business_rows.h"
#include "tests/support/test_database.h"

#include "platform/db_connection.h"

#include <gtest/gtest.h>
#include <thread>

namespace {
// The expected heads are read off these dates: YYMM gives 2401 and 2403, YYMMDD gives 240115 and
// 240305.
const QDate kJan15(2024, 1, 15);
const QDate kMar5(2024, 3, 5);

// Creates the unit's row if it is not there yet, since the plain update that follows would
// otherwise change nothing, then registers the formats so that the procedures can number from
// them.
void setUnitFormat(const QString& unit, const QString& column, const QString& value) {
    SqlExec(MainDatabase(), "update or insert into cComUnit (ComUnit_ID, ComUnit_Name) values (?, ?) matching (ComUnit_ID)",
            {unit, "门店" + unit});
    // A column name cannot be a bound parameter, so it is joined into the text and must be a real
    // column of cComUnit; the value is bound and keeps its semicolon and blanks as given.
    SqlExec(MainDatabase(), "update cComUnit set " + column + "=? where ComUnit_ID=?", {value, unit});
    // As the unit form does when it saves the unit.
    RunSave([](SqlTransaction& tx) { DBVarObj->RegisterNumberFormats(tx); });
}

void outTable() { EnsureTable(MainDatabase(), "aOutMemo", "ComUnit_ID varchar(15), OutBase_No varchar(20), RowNo integer"); }
void inTable() { EnsureTable(MainDatabase(), "aAuditor", "ComUnit_ID varchar(15), InWare_No varchar(20), List_No integer"); }

// One out document written in the save's transaction: its number, its row key, its row.
QString writeOut(SqlTransaction& tx, const QString& unit, const QDate& date) {
    // The number is taken in the same transaction that stores the row, so a rollback drops both
    // and the next save gets the number again.
    const QString no = DBVarObj->TakeNumber(tx, "P_GetMaxNo_Out", {unit, date});
    const qint64 order = DBVarObj->TakeRowKey(tx, unit, "OutOrder", "aOutMemo", "Order_ID");
    InsertRow(tx.Database(), "aOutMemo", {{"ComUnit_ID", unit}, {"OutBase_No", no}, {"Order_ID", order}, {"RowNo", 1}});
    return no;
}
// RunSave may run the body more than once, so the number is assigned on each run and the caller
// gets the one of the run that was committed.
QString saveOut(const QString& unit, const QDate& date) {
    QString no;
    RunSave([&](SqlTransaction& tx) { no = writeOut(tx, unit, date); });
    return no;
}
// Works on a single transaction without RunSave, so nothing is run again. An error from the take
// or the insert leaves before Commit, and the document is not stored.
QString saveIn(const QString& unit, const QDate& date) {
    SqlTransaction tx;
    const QString no = DBVarObj->TakeNumber(tx, "P_GetMaxNo_In", {unit, date});
    const qint64 row = DBVarObj->TakeRowKey(tx, unit, "InList", "aAuditor", "List_No");
    InsertRow(tx.Database(), "aAuditor", {{"ComUnit_ID", unit}, {"InWare_No", no}, {"List_No", row}});
    tx.Commit();
    return no;
}
// The numbering procedures of one product series are made by the upgrade for that series
// only: the tests create them in the fresh database.
void createSeriesProcedures() {
    for (const char* name : {"P_GetMaxNo_Fix", "P_GetMaxNo_YearFix", "P_GetMaxNo_MediCare"})
        SqlExec(MainDatabase(), ReplacingFbText(ProgramSchema(true).procedure(name)->text));
}
// Writes the stored parameter and leaves SysPara in memory alone: the Firebird repair numbers
// follow this row, while the SQL Server text test sets SysPara directly.
void setPara(const QString& id, const QString& value) {
    SqlExec(MainDatabase(), "update or insert into sPaEx (Para_ID, Para_Name) values (?, ?) matching (Para_ID)", {id, value});
}
// One saved repair order of a client type.
QString saveFix(const QString& typeID, const QString& typeName, const QDate& date) {
    // The procedure is given the type's name but the row keeps its ID, so callers must pass a pair
    // that belongs together or later counts by type go astray.
    SqlTransaction tx;
    const QString no = DBVarObj->TakeNumber(tx, "P_GetMaxNo_Fix", {"1", date, typeName});
    const qint64 id = DBVarObj->TakeRowKey(tx, "1", "FixID", "bCarFix", "Fix_ID");
    InsertRow(tx.Database(), "bCarFix", {{"ComUnit_ID", "1"}, {"Fix_ID", id}, {"Fix_No", no}, {"ClientType_ID", typeID}});
    tx.Commit();
    return no;
}
}  // namespace

TEST(NumberFormats, StoredValueSplitsIntoPrefixAndFormat) {
    // Without a semicolon the whole value is the format. The default stands in when both parts are
    // blank, but a prefix with nothing after it, as in RK;, leaves the format empty for the caller
    // to settle.
    const struct { const char* stored; const char* prefix; const char* format; } cases[] = {
        {"", "", "YYMM00001"},
        {" ; ", "", "YYMM00001"},
        {"P;YYMM-00001", "P", "YYMM-00001"},
        {"YYMMDD-001", "", "YYMMDD-001"},
        {"RK;", "RK", ""},
    };
    for (const auto& c : cases) {
        // Starting from x shows that both results are overwritten even where the expected text is
        // empty.
        QString prefix = "x", format = "x";
        SplitNumberFormat(c.stored, "YYMM00001", prefix, format);
        EXPECT_EQ(prefix, c.prefix) << c.stored;
        EXPECT_EQ(format, c.format) << c.stored;
    }
    // In these cases the width goes with the date form and not with the digits written: YYMM
    // counts in five digits even for YYMM0001, and YYMMDD in three.
    const struct { const char* prefix; const char* format; const char* head; int width; } heads[] = {
        {"P", "YYMM-00001", "P2401-", 5},
        {"", "YYMMDD-001", "240115-", 3},
        {"", "YYMMDD001", "240115", 3},
        {"AB", "YYMM0001", "AB2401", 5},
    };
    for (const auto& h : heads) {
        const NumberHead n = MakeNumberHead(h.prefix, h.format, kJan15);
        EXPECT_EQ(n.head, h.head);
        EXPECT_EQ(n.width, h.width);
    }
}

// The procedures number from what the program read of the unit's format: the same head as
// the program's own reading (used by the SQL Server texts), for every kind of format.
TEST(NumberFormats, ProceduresNumberFromTheProgramsReading) {
    TestDatabase t;
    outTable();
    inTable();
    EnsureTable(MainDatabase(), "aReceipt", "ComUnit_ID varchar(15), Receipt_No varchar(20)");
    // Each head occurs once, so each case counts from 1; a new case that repeats a head would need
    // a later number. An empty format falls back by kind: Out to YYMM00001, In to YYMMDD001.
    // Receipts keep the month form even where the unit's format names the day.
    const struct { const char* kind; const char* column; const char* stored; const char* procedure; const char* number; } cases[] = {
        {"Out", "OutBase_Fmt", "P;YYMM-00001", "P_GetMaxNo_Out", "P2401-00001"},
        {"Out", "OutBase_Fmt", "ABCDE;YYMM00001", "P_GetMaxNo_Out", "ABCDE240100001"},   // a prefix of five kept whole
        {"Out", "OutBase_Fmt", "YYMMDD-001", "P_GetMaxNo_Out", "240115-001"},
        {"Out", "OutBase_Fmt", " ; ", "P_GetMaxNo_Out", "240100001"},
        {"Out", "OutBase_Fmt", "RK;", "P_GetMaxNo_Out", "RK240100001"},
        {"In", "InWare_Fmt", "", "P_GetMaxNo_In", "240115001"},
        {"In", "InWare_Fmt", "R;YYMM-00001", "P_GetMaxNo_In", "R2401-00001"},
        {"Receipt", "InDent_Fmt", "CG;YYMMDD-001", "P_GetMaxNo_Receipt", "CG240100001"},
    };
    for (const auto& c : cases) {
        setUnitFormat("7", c.column, c.stored);
        QString no;
        RunSave([&](SqlTransaction& tx) { no = DBVarObj->TakeNumber(tx, c.procedure, {"7", kJan15}); });
        EXPECT_EQ(no, c.number) << c.stored;
        // Rebuilds the first number from the program's own reading: head P2401- and width 5 give
        // four zeros and a 1, P2401-00001, which must equal what the procedure returned.
        const NumberHead h = InterpretNumberFormat(c.kind, c.stored).head(kJan15);
        EXPECT_EQ(h.head + QString(h.width - 1, '0') + '1', no) << c.stored;
    }
}

// A format written into the database behind the program's back has no reading yet: the save
// is refused with a clear message and writes nothing; the next login registers it.
TEST(NumberFormats, UnregisteredFormatIsRefusedUntilTheLogin) {
    TestDatabase t;
    outTable();
    setUnitFormat("1", "OutBase_Fmt", "P;YYMM-00001");
    // Changes the column without the RegisterNumberFormats call that setUnitFormat makes, so the
    // registered reading is still that of the P format and no longer matches the row.
    SqlExec(MainDatabase(), "update cComUnit set OutBase_Fmt='Q;YYMM-00001' where ComUnit_ID='1'");
    try {
        saveOut("1", kJan15);
        FAIL() << "an unread format must not give a number";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message.contains("单位 1 的单号格式“Q;YYMM-00001”尚未登记")) << e.message.toStdString();
    }
    EXPECT_EQ(SqlValue("select count(*) from aOutMemo"), "0");
    // The unit has to be set before the load, which works on the current unit. The refused save
    // left nothing behind, so the Q head then starts at 00001.
    DBVarObj->CurComUnitID = "1";
    DBVarObj->LoadNumberFormats();
    EXPECT_EQ(saveOut("1", kJan15), "Q2401-00001");
}

TEST(NumberFormats, LoadedFromTheCurrentUnit) {
    TestDatabase t;
    setUnitFormat("1", "OutBase_Fmt", "P;YYMM-00001");
    setUnitFormat("1", "InWare_Fmt", "YYMMDD-001");
    setUnitFormat("1", "Chk_Fmt", ";");
    SqlExec(MainDatabase(), "update cComUnit set LeaguerCard_Pre='V' where ComUnit_ID='1'");
    DBVarObj->CurComUnitID = "1";
    DBVarObj->LoadNumberFormats();
    EXPECT_EQ(CompanyInfor.OutBasePre, "P");
    EXPECT_EQ(CompanyInfor.OutBaseFmt, "YYMM-00001");
    EXPECT_EQ(CompanyInfor.InWarePre, "");
    EXPECT_EQ(CompanyInfor.InWareFmt, "YYMMDD-001");
    // A lone semicolon counts as no format, and the default depends on the kind: Chk falls back to
    // the day form, while the price format, which this test does not set, falls back to the month
    // form.
    EXPECT_EQ(CompanyInfor.ChkFmt, "YYMMDD001");
    EXPECT_EQ(CompanyInfor.PriceFmt, "YYMM00001");
    EXPECT_EQ(DBVarObj->CurComUnitName, "门店1");
    EXPECT_EQ(DBVarObj->LeaguerCardPre, "V");
}

TEST(Numbering, DocumentNumbersFollowTheUnitFormat) {
    TestDatabase t;
    outTable();
    inTable();
    setUnitFormat("1", "OutBase_Fmt", "P;YYMM-00001");
    EXPECT_EQ(saveOut("1", kJan15), "P2401-00001");
    EXPECT_EQ(saveOut("1", kJan15), "P2401-00002");
    // The counter belongs to the head: February makes the head P2402-, which has no numbers yet,
    // so the two January documents do not matter.
    EXPECT_EQ(saveOut("1", QDate(2024, 2, 1)), "P2402-00001") << "a new month starts again";
    setUnitFormat("2", "OutBase_Fmt", "YYMMDD-001");
    EXPECT_EQ(saveOut("2", kJan15), "240115-001") << "other units are never looked at";
    // An empty incoming format means day form with three digits, so 5 March gives 240305 followed
    // by 001 and then 002.
    setUnitFormat("3", "InWare_Fmt", "");
    EXPECT_EQ(saveIn("3", kMar5), "240305001");
    EXPECT_EQ(saveIn("3", kMar5), "240305002");
}

TEST(Numbering, NextCounterComesFromTheLargestStoredNumber) {
    TestDatabase t;
    outTable();
    setUnitFormat("1", "OutBase_Fmt", "RK;YYMM-00001");
    // This row comes in without a take, so the first save must find the 7 among the stored numbers
    // and go on with 8.
    InsertRow(MainDatabase(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "RK2403-00007"}});
    EXPECT_EQ(saveOut("1", kMar5), "RK2403-00008");
    // A larger number stored by the same transaction counts; a save that is rolled back gives
    // its number back.
    QString afterOwn;
    // The counter stands at 8 here, but the transaction sees its own uncommitted 50 and takes 51.
    // That take is committed although no document carries the number.
    RunSave([&](SqlTransaction& tx) {
        InsertRow(tx.Database(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "RK2403-00050"}, {"Order_ID", 900}});
        afterOwn = DBVarObj->TakeNumber(tx, "P_GetMaxNo_Out", {"1", kMar5});
    });
    EXPECT_EQ(afterOwn, "RK2403-00051");
    EXPECT_THROW(RunSave([&](SqlTransaction& tx) {
                     writeOut(tx, "1", kMar5);
                     throw SqlError("save", "库存不足");
                 }),
                 SqlError);
    // The failed save had taken 52 and its rollback returned it, while 51 stays used from the
    // committed take before it; hence 52 and neither 51 nor 53.
    EXPECT_EQ(saveOut("1", kMar5), "RK2403-00052");
    // Numbers written under the format without separator still count.
    setUnitFormat("1", "OutBase_Fmt", "P;YYMM00001");
    // The head is now P2401, which also begins the number with the separator. The endings are 7
    // and 9, so the next counter is 10.
    InsertRow(MainDatabase(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "P2401-00007"}, {"Order_ID", 1001}});
    InsertRow(MainDatabase(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "P240100009"}, {"Order_ID", 1002}});
    EXPECT_EQ(saveOut("1", kJan15), "P240100010");
}

TEST(Numbering, FullCounterIsAClearErrorAndWritesNothing) {
    TestDatabase t;
    inTable();
    // The day form has three digits and 999 fills them; the next counter, 1000, would not fit. The
    // unit has no format set here, so the default applies.
    InsertRow(MainDatabase(), "aAuditor", {{"ComUnit_ID", "1"}, {"InWare_No", "240305999"}, {"List_No", 7}});
    try {
        saveIn("1", kMar5);
        FAIL() << "a full counter must not give a number";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message.contains("已用完")) << e.message.toStdString();
    }
    EXPECT_EQ(SqlValue("select count(*) from aAuditor"), "1");
}

TEST(Numbering, ReceiptsUseTheOrderPrefixInMonthFormAndIgnoreOtherLengths) {
    TestDatabase t;
    EnsureTable(MainDatabase(), "aReceipt", "ComUnit_ID varchar(15), Receipt_No varchar(20)");
    setUnitFormat("1", "InDent_Fmt", "CG;YYMMDD001");
    // This number has twelve characters, while head CG2401 and five digits make eleven, so it is
    // passed over. If it counted, its ending 00123 would lead to 00124 instead of 00001.
    InsertRow(MainDatabase(), "aReceipt", {{"ComUnit_ID", "1"}, {"Receipt_No", "CG2401000123"}});
    SqlTransaction tx;
    EXPECT_EQ(DBVarObj->TakeNumber(tx, "P_GetMaxNo_Receipt", {"1", kJan15}), "CG240100001");
}

TEST(Numbering, PreviewTextAndCodes) {
    TestDatabase t;
    outTable();
    setUnitFormat("1", "OutBase_Fmt", "P;YYMM-00001");
    // The preview texts take their unit from CurComUnitID, so it is set before they are built.
    DBVarObj->CurComUnitID = "1";
    QString no;
    GetSqlValue(DBVarObj->NewOutBaseNoSql(kJan15), no);
    EXPECT_EQ(no, "P2401-00001");
    EXPECT_EQ(DBVarObj->NewOutBaseNoSql(kJan15), " select * from P_GetMaxNo_Out('1', '2024-01-15', 0) ");

    EnsureTable(MainDatabase(), "aClient",
                "ComUnit_ID varchar(15), Client_ID varchar(12), ClientType_ID varchar(5), Leaguer_Card varchar(20)");
    // The code gr001 belongs to type 01 but does not begin with 01, so it does not count and the
    // first code of the type is 01 followed by 000001.
    InsertRow(MainDatabase(), "aClient", {{"ComUnit_ID", "1"}, {"Client_ID", "gr001"}, {"ClientType_ID", "01"}});
    GetSqlValue(DBVarObj->NewClientIDSql("01", true), no);
    EXPECT_EQ(no, "01000001");
    SqlExec(MainDatabase(), "update cComUnit set LeaguerCard_Pre='V' where ComUnit_ID='1'");
    InsertRow(MainDatabase(), "aClient", {{"ComUnit_ID", "1"}, {"Client_ID", "01000001"}, {"ClientType_ID", "01"}, {"Leaguer_Card", "V000041"}});
    GetSqlValue(DBVarObj->NewCardNoSql("", ""), no);
    EXPECT_EQ(no, "V000042");
}

TEST(Numbering, SqlServerTextLocksAndStopsAFullCounter) {
    TestDatabase t;
    // While this object lives, the text builders return SQL Server texts; the test database itself
    // is still Firebird, so the texts are only compared.
    SqlServerMode sqlServer;
    // Clears the formats an earlier test may have left in the shared record, so that only the
    // members set below shape the texts.
    CompanyInfor = TCompanyInfor();
    CompanyInfor.OutBasePre = "P";
    CompanyInfor.OutBaseFmt = "YYMM-00001";
    CompanyInfor.InDentPre = "CG";
    DBVarObj->CurComUnitID = "1";
    // With no number stored the maximum is NULL and the text starts at 00001. After 99999 the sum
    // is 100000, six characters against a width of 5, so it raises the error, rolls back and
    // returns before a number is selected.
    EXPECT_EQ(DBVarObj->NewOutBaseNoSql(kJan15),
              "declare @NewNo varchar(11) select @NewNo=max(right(OutBase_No,5))+1 from aOutMemo with(TABLOCKX) where "
              "OutBase_No like 'P2401-%' escape '\\' and ComUnit_ID = '1' if (@NewNo is NULL) select @NewNo='P'+'2401-'+'00001'  "
              "else begin if (len(@NewNo)>5) begin RAISERROR(N'单据号已用完，请修改单位信息中的单号格式',16,1) if @@TRANCOUNT>0 rollback tran "
              "return end select @NewNo='P'+'2401-'+REPLICATE(0,5-len(@NewNo))+convert(varchar,@NewNo) end  select @NewNo ");
    // Length 11 is CG, 2401 and five digits, the same rule that makes the Firebird procedure pass
    // over longer receipts.
    const QString receipt = DBVarObj->NewReceiptNoSql(kJan15);
    EXPECT_TRUE(receipt.contains("from aReceipt with(UPDLOCK,HOLDLOCK) where Receipt_No like 'CG2401%' escape '\\' and len(Receipt_No)=11"))
        << receipt.toStdString();
    // The blank at the end of the pattern matters: it finds the closing select that returns the
    // number, and not the assignments written as select @NewNo=.
    EXPECT_FALSE(DBVarObj->NewInWareNoSql("2", false, kMar5).contains("select @NewNo "));
    EXPECT_TRUE(DBVarObj->NewInWareNoISql("2", kMar5).endsWith(" select @NewNoI "));
}

// Two stations saving out documents of one unit at the same moment: every save takes its
// number inside its own transaction and runs again when the other station took the counter
// first, so no number is handed out twice and none is skipped.
TEST(Numbering, ConcurrentSavesNeverShareANumber) {
    TestDatabase t;
    outTable();
    setUnitFormat("1", "OutBase_Fmt", "P;YYMM-00001");
    const QString file = FirebirdDbFile();
    constexpr int kSaves = 150;
    // Each thread writes only the element of its own index, so the arrays need no lock, and they
    // are read after both joins.
    QStringList numbers[2];
    QString errors[2];
    auto station = [&](int i) {
        // A Qt database connection may be used only in the thread that made it, so each station
        // opens its own, under its own name, on the same file.
        TConnection c(QStringLiteral("station%1").arg(i));
        QString error;
        if (!c.OpenFirebird(QString(), file, QString(), QString(), &error)) {
            errors[i] = error;
            return;
        }
        // An exception that left the thread's function would end the whole program, so the message
        // is kept for the main thread to report.
        try {
            for (int n = 0; n < kSaves; ++n) {
                QString no;
                // The number is added to the list after RunSave returns, so a save that ran
                // several times adds its final number once.
                RunSave(c.Database(), [&](SqlTransaction& tx) { no = writeOut(tx, "1", kJan15); });
                numbers[i] << no;
            }
        } catch (const SqlError& e) {
            errors[i] = e.message;
        }
    };
    std::thread a(station, 0), b(station, 1);
    // Both threads are joined before the first ASSERT, because leaving the test with a thread
    // still joinable would end the program.
    a.join();
    b.join();
    ASSERT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    ASSERT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();
    QStringList all = numbers[0] + numbers[1];
    all.removeDuplicates();
    // 300 different numbers with 300 as the largest leave no room for a gap: together the two
    // checks show that none was shared and none skipped.
    EXPECT_EQ(all.size(), 2 * kSaves);
    EXPECT_EQ(SqlValue("select max(OutBase_No) from aOutMemo"), "P2401-00300");
}

// Numbers stored without their counter rows (an older database, an import) get them from the
// upgrade's step and within an import: the next number is the one a take without the row
// gives, a row already there is kept, and an ending that is no number makes none.
TEST(Numbering, StoredNumbersGetTheirCounterRows) {
    TestDatabase t;
    setUnitFormat("1", "OutBase_Fmt", "P;YYMM-00001");
    int order = 0;
    // The rows cover a repeated largest number, an older month, an ending with a letter and a
    // number that does not fit the format.
    for (const char* no : {"P2401-00007", "P2401-00012", "P2401-00012", "P2312-00003", "P2402-0000A", "X-1"})
        InsertRow(MainDatabase(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", no}, {"Order_ID", ++order}, {"RowNo", order}});
    const auto next = [](const QDate& date) {
        SqlTransaction tx;   // rolled back: the take leaves nothing behind
        return DBVarObj->TakeNumber(tx, "P_GetMaxNo_Out", {"1", date});
    };
    // Gives the counter rows as one text such as P2312-:3 P2401-:12. The inner query sorts them,
    // so the comparison does not depend on the order they were made in.
    const auto counters = [] {
        return SqlValue("select list(trim(Head) || ':' || Last_Counter, ' ') from (select * from sNoCounter "
                               "where Kind = 'Out' order by Head)");
    };
    const QString before = next(kJan15);
    ASSERT_EQ(before, "P2401-00013");
    ASSERT_EQ(counters(), "");
    RunSave([](SqlTransaction& tx) { CreateNumberCounters(tx); });
    // The repeated 12 makes one row for its head, holding the largest ending; P2402-0000A and X-1
    // make none.
    EXPECT_EQ(counters(), "P2312-:3 P2401-:12");
    EXPECT_EQ(next(kJan15), before);
    // 40 is above the stored maximum of 12, so a step that rewrote existing rows would show as 12
    // again. It is run once with only aAuditor named and once with no list.
    SqlExec(MainDatabase(), "update sNoCounter set Last_Counter = 40 where Head = 'P2401-'");
    RunSave([](SqlTransaction& tx) { CreateNumberCounters(tx, {"aAuditor"}); });
    RunSave([](SqlTransaction& tx) { CreateNumberCounters(tx); });
    EXPECT_EQ(counters(), "P2312-:3 P2401-:40");

    // An import's documents: the rows come with the import's transaction.
    RunSave([](SqlTransaction& tx) {
        // The import makes the counter row in its own transaction, with no separate
        // CreateNumberCounters call: the stored ending 31 gives P2403-:31, and the next take gives
        // 32.
        RunExchangeActions(tx, {{ExchangeAction::Insert, "aOutMemo", {"ComUnit_ID", "OutBase_No", "Order_ID", "RowNo"},
                                 {"1", "P2403-00031", "90", "1"}}});
    });
    EXPECT_EQ(counters(), "P2312-:3 P2401-:40 P2403-:31");
    EXPECT_EQ(next(kMar5), "P2403-00032");
}

TEST(Numbering, RepairOrdersByClientType) {
    TestDatabase t;
    createSeriesProcedures();
    // Two of the names contain 租赁 and must share one rental series, although their IDs and
    // abbreviations differ.
    for (const auto& [id, name, abbr] : {std::tuple{"10", "汽车租赁", "ZL"}, {"11", "大车客户", "DC"}, {"12", "小车客户", "XC"},
                                         {"13", "长途租赁", "CZ"}})
        SqlExec(MainDatabase(), "insert into cClientType (ClientType_ID, ClientType_Name, ClientType_CAbbr) values (?, ?, ?)",
                {id, name, abbr});
    setUnitFormat("1", "Fix_Fmt", ";");
    // The cases run in order on one database and build on each other: the day series reaches 001,
    // 002 and 003 across two client types, and the rental series goes on from 0001 to 0002. Moving
    // or removing a case changes the numbers expected after it.
    const struct {
        const char* type;
        const char* name;
        QDate date;
        const char* bigFixNo;
        const char* clientFixNo;
        const char* fixFmt;
        const char* number;
    } cases[] = {
        {"10", "汽车租赁", kMar5, "Y", "N", ";", "租2403-0001"},
        {"13", "长途租赁", kMar5, "Y", "N", ";", "租2403-0002"},   // every rental type counts
        {"10", "汽车租赁", QDate(2024, 4, 1), "Y", "N", ";", "租2404-0001"},
        {"12", "小车客户", kMar5, "Y", "N", ";", "240305001"},      // the default repair format, by day
        {"12", "小车客户", kMar5, "Y", "N", "", "240305002"},
        {"11", "大车客户", kMar5, "Y", "N", ";", "24-000001"},
        {"11", "大车客户", QDate(2024, 12, 31), "Y", "N", ";", "24-000002"},   // the whole year
        {"11", "大车客户", kMar5, "N", "N", ";", "240305003"},
        {"12", "小车客户", kMar5, "N", "Y", "W;YYMM-00001", "XC2403-00001"},
        {"11", "大车客户", kMar5, "N", "Y", "W;YYMM-00001", "DC2403-00001"},
        {"12", "小车客户", kMar5, "N", "N", "W;YYMM-00001", "W2403-00001"},
        {"99", "散客", kMar5, "N", "Y", "W;YYMM-00001", "2403-00001"},   // no such type: no prefix
    };
    // Parameters and format are written before the save because the procedure works from what is
    // stored. With BigFixNo at Y 大车 counts by year in six digits; with ClientFixNo at Y the type's
    // abbreviation replaces the prefix W.
    for (const auto& c : cases) {
        setPara("BigFixNo", c.bigFixNo);
        setPara("ClientFixNo", c.clientFixNo);
        setUnitFormat("1", "Fix_Fmt", c.fixFmt);
        EXPECT_EQ(saveFix(c.type, c.name, c.date), c.number) << c.name << ' ' << c.fixFmt;
    }
    // A stored number counts; the preview takes nothing.
    InsertRow(MainDatabase(), "bCarFix", {{"ComUnit_ID", "1"}, {"Fix_ID", 900}, {"Fix_No", "租2403-0007"}, {"ClientType_ID", "10"}});
    // The rental takes for March had reached 0002, and the stored 0007 lifts the next to 0008. The
    // save after the preview gets the same 0008.
    DBVarObj->CurComUnitID = "1";
    QString no;
    GetSqlValue(DBVarObj->NewFixNoSql("汽车租赁", kMar5), no);
    EXPECT_EQ(no, "租2403-0008");
    EXPECT_EQ(saveFix("10", "汽车租赁", kMar5), "租2403-0008");
}

TEST(Numbering, YearlyRepairMaintenanceAndCardNumbers) {
    TestDatabase t;
    createSeriesProcedures();
    // Used here to create the unit and store its card prefix; LeaguerCard_Pre holds a plain prefix
    // and no date format.
    setUnitFormat("1", "LeaguerCard_Pre", "V");
    EnsureTable(MainDatabase(), "aClient", "ComUnit_ID varchar(15), Client_ID varchar(12), Leaguer_Card varchar(20)");
    // Commits the take without storing a document, so a later number rests on the counter or on
    // rows the test inserts itself.
    const auto take = [](const char* proc, const QVariantList& args) {
        QString no;
        RunSave([&](SqlTransaction& tx) { no = DBVarObj->TakeNumber(tx, proc, args); });
        return no;
    };
    EXPECT_EQ(take("P_GetMaxNo_YearFix", {"1", kMar5}), "24-000001");
    // The take before left the counter at 1; the stored 41 is larger, so the next number is 42.
    InsertRow(MainDatabase(), "bCarFix", {{"ComUnit_ID", "1"}, {"Fix_ID", 1}, {"FixYear_No", "24-000041"}});
    EXPECT_EQ(take("P_GetMaxNo_YearFix", {"1", kMar5}), "24-000042");
    EXPECT_EQ(take("P_GetMaxNo_MediCare", {"1", kMar5}), "2024-001");
    InsertRow(MainDatabase(), "gMediCare", {{"ComUnit_ID", "1"}, {"ListNo", 1}, {"Care_No", "2024-017"}});
    // The ending 90 belongs to 2023 and must not count for 2024, where 17 is the largest and 18
    // follows.
    InsertRow(MainDatabase(), "gMediCare", {{"ComUnit_ID", "1"}, {"ListNo", 2}, {"Care_No", "2023-090"}});
    EXPECT_EQ(take("P_GetMaxNo_MediCare", {"1", kMar5}), "2024-018");
    // A card number is the prefix V, the type and six digits. With an empty type the series is
    // another one and starts at V000001, untouched by the two cards of type 01.
    EXPECT_EQ(take("P_GetMaxNo_Card", {"1", "01"}), "V01000001");
    EXPECT_EQ(take("P_GetMaxNo_Card", {"1", "01"}), "V01000002") << "a saved card number is not handed out again";
    EXPECT_EQ(take("P_GetMaxNo_Card", {"1", ""}), "V000001");
}

TEST(Numbering, RepairOrderSqlServerText) {
    TestDatabase t;
    // The abbreviation XC expected below comes from this row. It is inserted before the switch to
    // SQL Server texts.
    SqlExec(MainDatabase(), "insert into cClientType (ClientType_ID, ClientType_Name, ClientType_CAbbr) values ('12', '小车客户', 'XC')");
    SqlServerMode sqlServer;
    CompanyInfor = TCompanyInfor();
    CompanyInfor.FixPre = "W";
    DBVarObj->CurComUnitID = "1";
    SysPara.BigFixNo = "Y";
    SysPara.ClientFixNo = "N";
    const QString rental = DBVarObj->NewFixNoSql("汽车租赁", kMar5);
    EXPECT_TRUE(rental.startsWith("declare @NewNo varchar(15) select @NewNo=max(right(Fix_No,4))+1 from bCarFix with(UPDLOCK,HOLDLOCK) "
                                  "where ComUnit_ID = '1' and ClientType_ID in (select ClientType_ID from cClientType where "
                                  "ClientType_Name like '%租赁%') and Fix_No like '租2403-%' if (@NewNo is NULL) select @NewNo='租2403-'+'0001' "))
        << rental.toStdString();
    const QString big = DBVarObj->NewFixNoSql("大车客户", kMar5);
    EXPECT_TRUE(big.contains("max(right(Fix_No,6))") && big.contains("like '%大车%') and Fix_No like '24-%'")) << big.toStdString();
    // No repair format is set, so the day form applies: prefix W and 240305.
    EXPECT_TRUE(DBVarObj->NewFixNoSql("小车客户", kMar5).contains("Fix_No like 'W240305%' escape '\\'"));
    SysPara.ClientFixNo = "Y";
    // The abbreviation takes the place of W, and the first number of the day would be XC240305001.
    EXPECT_TRUE(DBVarObj->NewFixNoSql("小车客户", kMar5).contains("select @NewNo='XC'+'240305'+'001'"));
    SysPara.BigFixNo = "N";
    EXPECT_TRUE(DBVarObj->NewFixNoSql("大车客户", kMar5).contains("max(right(Fix_No,3))"));
    // Ends the SQL Server mode before the object goes out of scope, so the last call gives the
    // Firebird text; the quote in the name is doubled to keep it inside the literal.
    sqlServer.End();
    EXPECT_EQ(DBVarObj->NewFixNoSql("O'Brien", kMar5), " select * from P_GetMaxNo_Fix('1', '2024-03-05', 'O''Brien', 0) ");
}

// Supplier codes count the endings of every code of the unit: a transaction reads them at its
// first code and, while the counter it took stands, takes the next ones from the counter alone.
// A take undone with its statement leaves the counter below what it took: the next reads again.
TEST(Numbering, SupplierCodesReadTheStoredCodesOncePerTakenCounter) {
    TestDatabase t;
    // Stores a code directly, without a take, so that the procedure can learn of it only by
    // reading the table.
    const auto store = [](SqlTransaction& tx, const QString& id) {
        tx.Exec("insert into cSupplierCom (ComUnit_ID, SupplierCom_ID, Supplier_Level) values ('1', ?, '03')", {id});
    };
    RunSave([&](SqlTransaction& tx) { store(tx, "0400007"); });
    RunSave([&](SqlTransaction& tx) {
        // The stored code begins with 04 and the new one with 03, yet its ending 7 counts: the
        // first take gives 8, and the second goes on to 9.
        EXPECT_EQ(DBVarObj->TakeNumber(tx, "P_GetMaxNo_Supply", {"1"}), "0300008");
        EXPECT_EQ(DBVarObj->TakeNumber(tx, "P_GetMaxNo_Supply", {"1"}), "0300009");
    });
    RunSave([&](SqlTransaction& tx) {
        // The block takes a number and then fails. Firebird undoes the whole statement, its
        // counter change included, while the transaction stays open for the lines that follow.
        EXPECT_THROW(tx.Exec("execute block as declare n varchar(40); begin "
                             "select NewNo from P_GetMaxNo_Supply('1') into :n; "
                             "exception E_NUMBER_BAD 'undone'; end"),
                     SqlError);
        store(tx, "0400040");
        // The code 0400040 was stored after the undone take, so 41 proves a fresh reading; going
        // on from the committed counter of 9 would give 0300010.
        EXPECT_EQ(DBVarObj->TakeNumber(tx, "P_GetMaxNo_Supply", {"1"}), "0300041");
    });
}
