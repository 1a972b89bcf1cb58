/*
 * Times the making of document numbers and of name abbreviations. The two number benchmarks fill a
 * fresh test database with one unit, its number format and a nearly full month, then time only the
 * running of a statement built beforehand. Their results are checked in every round, so a fast but
 * wrong answer is reported as an error. The abbreviation benchmark works on names held in memory.
 */
#include "common/pinyin.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/schema_catalogue.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "tests/support/test_database.h"

#include <QDate>
#include <benchmark/benchmark.h>

// The next out-document number of a month that already holds 99,998 documents (the month
// form has 5 digits): the preview text the forms run, read through the unit's number index.
static void BM_NextNumberPreviewOfAFullMonth(benchmark::State& state) {
    TestDatabase t;
    // With this format a January 2024 document is numbered P2401-00001: the letter, year and
    // month, then five digits.
    ExecSqlPlain("insert into cComUnit (ComUnit_ID, ComUnit_Name, OutBase_Fmt) values ('1', 'A', 'P;YYMM-00001')");
    RunSave([](SqlTransaction& tx) { DBVarObj->RegisterNumberFormats(tx); });
    ExecSqlPlain("execute block as declare i int = 1; begin while (i <= 99998) do begin "
                        "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo) values ('1', 'P2401-' || lpad(:i, 5, '0'), :i, 1); "
                        "i = i + 1; end end");
    // A dialog recorded during the setup skips the timed loop and reports its text, rather than
    // timing a month that was not filled.
    if (!t.dialogs.shown.isEmpty()) state.SkipWithError(qPrintable(t.dialogs.texts().join('|')));
    DBVarObj->CurComUnitID = "1";
    const QString sql = DBVarObj->NewOutBaseNoSql(QDate(2024, 1, 15));
    for (auto _ : state) {
        // Declared anew in each round, so a read that yields nothing cannot pass on the previous
        // round's number.
        QString no;
        GetSqlValue(sql, no);
        // The rows end at 99998, so the next number is the last that five digits hold.
        if (no != "P2401-99999") state.SkipWithError(qPrintable("wrong number " + no));
    }
}
BENCHMARK(BM_NextNumberPreviewOfAFullMonth)->Unit(benchmark::kMillisecond);

// The next repair-order number of a month that holds 99,998 repair orders, read through the
// unit's repair-number index.
static void BM_NextRepairNumberOfAFullMonth(benchmark::State& state) {
    TestDatabase t("orvofix");
    ExecSqlPlain(ReplacingFbText(ProgramSchema(true).procedure("P_GetMaxNo_Fix")->text));
    ExecSqlPlain("insert into cComUnit (ComUnit_ID, ComUnit_Name, Fix_Fmt) values ('1', 'A', 'W;YYMM-00001')");
    RunSave([](SqlTransaction& tx) { DBVarObj->RegisterNumberFormats(tx); });
    ExecSqlPlain("execute block as declare i int = 1; begin while (i <= 99998) do begin "
                        "insert into bCarFix (ComUnit_ID, Fix_ID, Fix_No, ClientType_ID) values ('1', :i, 'W2401-' || lpad(:i, 5, '0'), '01'); "
                        "i = i + 1; end end");
    if (!t.dialogs.shown.isEmpty()) state.SkipWithError(qPrintable(t.dialogs.texts().join('|')));
    DBVarObj->CurComUnitID = "1";
    const QString sql = DBVarObj->NewFixNoSql(QStringLiteral("普通客户"), QDate(2024, 1, 15));
    for (auto _ : state) {
        QString no;
        GetSqlValue(sql, no);
        if (no != "W2401-99999") state.SkipWithError(qPrintable("wrong number " + no));
    }
}
BENCHMARK(BM_NextRepairNumberOfAFullMonth)->Unit(benchmark::kMillisecond);

// Abbreviations of 20,000 goods names.
static void BM_AbbreviationsOf20000Names(benchmark::State& state) {
    const QString words[] = {"阿莫西林", "胶囊", "复方", "甘草", "片", "维生素C", "板蓝根", "颗粒", "0.25g", "感冒灵", "口服液", "（儿童）"};
    QStringList names;
    // The three words follow the base-12 digits of i: 157 gives words[1] three times. Combinations
    // repeat after 1,728 names, but the appended i keeps each name distinct.
    for (int i = 0; i < 20000; ++i) names << words[i % 12] + words[(i / 12) % 12] + words[(i / 144) % 12] + QString::number(i);
    for (auto _ : state) {
        int total = 0;
        for (const QString& n : names) total += GetAbbr(n).size();
        // Using the sum keeps the compiler from dropping the calls.
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_AbbreviationsOf20000Names)->Unit(benchmark::kMillisecond);
