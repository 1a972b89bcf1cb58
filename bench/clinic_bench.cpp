// The clinic on a busy practice: 100,000 visit records over a year of one unit (and a tenth as
// many of another), each with a Chinese prescription row.  A keystroke in the history picker's
// patient name, one month's records listed by the record query with the focused record's
// lists, and a record of 3 × 100 rows saved, each beside its floor.
#include "bench/bench_sql.h"
#include "bench/floor_growth.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "common/result_grid.h"
#include "gsp/clinic/clinic_records.h"
#include "gsp/clinic/record_query.h"
#include "tests/gsp/clinic/clinic_views.h"
#include "tests/support/test_database.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

namespace {
constexpr int kRecords = 100000;

struct Practice {
    TestDatabase t;
    Practice() {
        SysPara.GoodsTitle = QStringLiteral("药品");
        MVars->LogDate = QDate(2025, 3, 5);
        MVars->LogDateText = QStringLiteral("2025-03-05");
        DBVarObj->CurComUnitID = "01";
        CurOperator.OperatorName = "李医师";
        EnsureClinicViews();
        exec("execute block as declare i integer = 0; begin while (i < 300) do begin "
             "insert into aMaterial (Material_ID, Material_Name, Material_Pattern, Use_Flag, Retail_Price) values "
             "('G' || lpad(:i, 7, '0'), '药品名称' || :i, '0.25g*24片', 'Y', 1.5); i = i + 1; end end");
        // Record i of unit 01 on day i mod 365 of 2024, its patient one of 20,000 names; every
        // tenth record has a twin in unit 02.
        exec(QStringLiteral(
                 "execute block as declare i integer = 0; declare d date; declare rno varchar(12); begin while (i < %1) do begin "
                 "d = dateadd(mod(:i, 365) day to date '2024-01-01'); "
                 "rno = extract(year from d) || lpad(extract(month from d), 2, '0') || lpad(extract(day from d), 2, '0') || lpad(:i / 365, 3, '0'); "
                 "insert into gRecHis (ComUnit_ID, RecMedi_No, See_Date, See_Time, IsFirst, Client_Name, Client_Abbr, Sex, Age, "
                 "Post_Addr, Doctor_Name, Input_Man, Input_Date, Recipe_No, wRecipe_No, Fee_No, Main_Info) values "
                 "('01', :rno, :d, :d, '初诊', substring('张王李赵刘陈杨黄周吴' from mod(:i, 10) + 1 for 1) || '病人' || mod(:i, 20000), "
                 "'BR' || mod(:i, 20000), '男', '30', '城关镇' || mod(:i, 500) || '号', '李医师', '李医师', :d, 'ZC' || :rno, "
                 "'XC' || :rno, 'FY' || :rno, '咳嗽三天'); "
                 "insert into gReciCn (ComUnit_ID, List_No, Recipe_No, RowNo, Material_ID, Do_Num, Unit_Price, Ji_Num, Unit_Num) values "
                 "('01', :i, 'ZC' || :rno, 1, 'G' || lpad(mod(:i, 300), 7, '0'), 20, 1.5, 2, 10); "
                 "if (mod(:i, 10) = 0) then insert into gRecHis (ComUnit_ID, RecMedi_No, See_Date, Client_Name) values "
                 "('02', :rno, :d, '他店病人'); i = i + 1; end end")
                 .arg(kRecords));
    }
};

Practice& Shop() {
    static Practice shop;
    return shop;
}

// "1234" typed into 病人姓名 of the history picker, a character at a time, each keystroke
// listing the patients whose name holds the text with the first one's lists; with `all`
// every matching record is read into the list after each.  The time is per keystroke.
void TypeIntoPicker(benchmark::State& state, bool all) {
    Shop();
    TRecRecipeQry_F picker;
    picker.StartHistoryPick(QString());
    int rows = 0;
    for (auto _ : state) {
        picker.eClient_Name->clear();
        QElapsedTimer clock;
        clock.start();
        for (const char c : {'1', '2', '3', '4'}) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QLatin1Char(c)));
            QApplication::sendEvent(picker.eClient_Name, &key);
            if (all) picker.dxDBGrid1->Model()->FetchAll();
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9 / 4);
        rows = picker.dxDBGrid1->RecordCount();
    }
    state.counters["rows"] = rows;
}

// The first screen: what a keystroke waits for.
void HistoryPickerKeystroke(benchmark::State& state) { TypeIntoPicker(state, false); }
BENCHMARK(HistoryPickerKeystroke)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// All matches: every record of each keystroke's text read into the list.
void HistoryPickerAllMatches(benchmark::State& state) { TypeIntoPicker(state, true); }
BENCHMARK(HistoryPickerAllMatches)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of a keystroke: the unit's records whose name holds the text, read on their own.
void FloorPatientNameRead(benchmark::State& state) {
    Shop();
    for (auto _ : state) {
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select RecMedi_No, Client_Name from gRecHis where ComUnit_ID='01' and Client_Name like ?"),
                              {QStringLiteral("%1234%")});
        while (q.next()) {
        }
    }
}
BENCHMARK(FloorPatientNameRead)->Iterations(3)->Unit(benchmark::kMillisecond);

// March 2024 in the record query (about 8,500 records) with the focused record's lists.
void MonthsClinicQuery(benchmark::State& state) {
    Shop();
    int rows = 0;
    for (auto _ : state) {
        TRecRecipeQry_F q;
        q.cbDate->setChecked(true);
        q.eBeginDate->setDate(QDate(2024, 3, 1));
        q.eEndDate->setDate(QDate(2024, 3, 31));
        QElapsedTimer clock;
        clock.start();
        q.bAppend->click();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        rows = q.dxDBGrid1->RecordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(MonthsClinicQuery)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A record of 100 Chinese, 100 Western and 100 fee rows saved, against the same inserts bound
// in one transaction.
ClinicLines hundredEach() {
    ClinicLines l;
    for (int i = 1; i <= 100; ++i) {
        const QString goods = QStringLiteral("G%1").arg(i, 7, 10, QLatin1Char('0'));
        l.cn << CnLine{0, i, goods, 10, 20, 1.5, 2, QStringLiteral("水煎服"), QString()};
        l.west << WestLine{0, i, goods, 0.25, QStringLiteral("g"), 24, 1.5, QStringLiteral("T.i.d."), QString()};
        l.fees << FeeLine{0, i, goods, 5, QString()};
    }
    return l;
}

void RecordOf300RowsSaved(benchmark::State& state) {
    Shop();
    const ClinicLines lines = hundredEach();
    double program = 0, floor = 0;
    int n = 0;
    for (auto _ : state) {
        ClinicRecord r{QString(), QDate(2025, 3, 5), {{"Client_Name", QStringLiteral("王病人")}, {"Sex", QStringLiteral("男")}}};
        QElapsedTimer clock;
        clock.start();
        SaveClinicRecord(r, lines, QStringLiteral("李医师"), QDate(2025, 3, 5));
        const double p = clock.nsecsElapsed() / 1e9;
        ++n;
        clock.restart();
        RunSave([&](SqlTransaction& tx) {
            const QString no = QStringLiteral("F%1").arg(n);
            tx.Exec(QStringLiteral("insert into gRecHis (ComUnit_ID, RecMedi_No, Client_Name) values ('03', ?, ?)"), {no, QStringLiteral("王病人")});
            int key = n * 1000;
            for (const CnLine& l : lines.cn)
                tx.Exec(QStringLiteral("insert into gReciCn (ComUnit_ID, List_No, Recipe_No, RowNo, Material_ID, Do_Num, Usage, Unit_Price, Ji_Num, "
                                       "Unit_Num) values ('03', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {++key, QStringLiteral("ZC") + no, l.rowNo, l.goods, l.doNum, l.usage, l.unitPrice, l.jiNum, l.unitNum});
            for (const WestLine& l : lines.west)
                tx.Exec(QStringLiteral("insert into gReciWest (ComUnit_ID, List_No, wRecipe_No, RowNo, Material_ID, Do_Num, Sum_Num, Usage, Unit_Price, "
                                       "DoNum_Unit) values ('03', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {++key, QStringLiteral("XC") + no, l.rowNo, l.goods, l.doNum, l.sumNum, l.usage, l.unitPrice, l.doNumUnit});
            for (const FeeLine& l : lines.fees)
                tx.Exec(QStringLiteral("insert into gReciFee (ComUnit_ID, List_No, Fee_No, RowNo, Material_ID, Fee_Amt) values ('03', ?, ?, ?, ?, ?)"),
                        {++key, QStringLiteral("FY") + no, l.rowNo, l.goods, l.feeAmt});
        });
        floor += clock.nsecsElapsed() / 1e9;
        program += p;
        state.SetIterationTime(p);
    }
    ReportAgainstFloor(state, "clinic record save", 300, program, floor);
}
BENCHMARK(RecordOf300RowsSaved)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace
