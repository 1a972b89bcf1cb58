// The goods picker's contains-search over 100,000 and 1,000,000 goods, each measure beside its
// floor and beside the search that reads every goods row, as the picker searched before the
// name pieces.
#include "bench/cached_shop.h"
#include "bench/floor_growth.h"
#include "common/code_picker.h"
#include "common/goods_text_search.h"
#include "common/result_grid.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <algorithm>
#include <memory>
#include <vector>

namespace {
// Goods G0000000 … named "阿莫西林胶囊<n>" ("AMXLJN<n>"), one in 997 "青霉素钠<n>" ("QMSN<n>"),
// from `from` up to `to`.  The choice of two literals is a CHAR as long as the longer one: trimmed,
// the shorter names and codes hold no blanks before their number.
void addGoods(QSqlDatabase db, int from, int to) {
    for (int goods = from; goods < to; goods += 50000)
        RunOn(db, QStringLiteral("execute block as declare i integer = %1; begin while (i < %2) do begin "
                                 "insert into aMaterial (Material_ID, Material_Name, M_Abbr, Material_Pattern, Retail_Price, "
                                 "Use_Flag, Material_BigType, MidType_ID, Material_TinyType) values ('G' || lpad(:i, 7, '0'), "
                                 "trim(iif(mod(:i, 997) = 0, '青霉素钠', '阿莫西林胶囊')) || :i, trim(iif(mod(:i, 997) = 0, 'QMSN', 'AMXLJN')) || :i, "
                                 "'0.25g*' || mod(:i, 50), mod(:i, 500) / 10.0, 'Y', '01', '-', '01'); i = i + 1; end end")
                      .arg(goods)
                      .arg(goods + 50000));
    RunOn(db, QStringLiteral("set statistics index PK_AMATEGRAM"));
}

// The shop of 100,000 goods, or of 1,000,000 (the same 100,000 and 900,000 more), generated
// once per schema; the shop of another size is closed first.
TestDatabase* shopOf(int size) {
    static std::unique_ptr<TestDatabase> open;
    static int openSize = (CloseWithTheApplication(open), 0);
    if (openSize != size) {
        open.reset();
        const QString small = CachedShop(QStringLiteral("goods-search"), 100000, [](QSqlDatabase db) { addGoods(db, 0, 100000); });
        const QString file = size <= 100000 ? small
                                            : CachedShop(QStringLiteral("goods-search"), size, [size](QSqlDatabase db) { addGoods(db, 100000, size); },
                                                         small);
        open = std::make_unique<TestDatabase>(QStringLiteral("orvomedi"), file);
        openSize = size;
    }
    CurOperator = TsOperator{};
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    CurOperator.P1 = CurOperator.P2 = true;
    SysPara.GoodsTitle = QStringLiteral("药品");
    SysPara.CnAbbrLook = QStringLiteral("Y");
    return open.get();
}

const QString kSelect = QStringLiteral(
    " select Material_ID,Material_Name,M_Abbr,MaterialUnit_Name,Material_Pattern,Retail_Price from V_aMaterial");
const QStringList kFields = {"Material_ID", "Material_Name", "M_Abbr", "MaterialUnit_Name", "Material_Pattern", "Retail_Price"};
const QStringList kCaptions = {" 编 号 ", "药品", "简码", "单位", "规格型号", "零售价"};

// What is typed: a rare name, a rare short code, a name whose last digits are rare only
// together, a short code nearly every goods holds, and a name mistyped (no goods holds it).
const char* const kTyped[] = {"青霉素钠", "qmsn12", "阿莫西林胶囊4999", "AMX", "阿莫西林胶襄"};
constexpr int kTypedCount = 5;

double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// The middle of the program's times (ms): one keystroke that waits for the disk or for
// another process does not decide the figure.
void reportMedian(benchmark::State& state, std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    if (!seconds.empty()) state.counters["median ms"] = seconds[seconds.size() / 2] * 1e3;
}

void measure(benchmark::State& state, const char* name, double program, double floor) {
    ReportAgainstFloor(state, std::string(name) + kTyped[state.range(1)], int(state.range(0)), program, floor);
}
}  // namespace

// The goods picker over the shop, opened afresh (nothing of an earlier search kept).
struct OpenPicker {
    TPopCode_F f{true};
    explicit OpenPicker(const QString& base) {
        CodeResult.crSource = QStringLiteral("aMaterial");
        f.Prepare(base, kFields, kCaptions, 6, 3, QString());
    }
};

QString pickerBase() {
    return kSelect + QStringLiteral(" where 1=1 ") + DBVarObj->UseFlagFilter + QStringLiteral(" order by Material_ID");
}

// The floor of a typed text: its rows read in one statement prepared once on the program's
// connection, along the name piece that the fewest goods hold (counted before the measure):
// the piece's index entries in code order, each goods item's short code (as typed and in
// capitals) and name checked on the listed view, which is looked up by code; the first screen
// (50 rows), or every match.
class OneStatementFloor {
public:
    OneStatementFloor(const QString& typed, bool everyMatch) : query_(MainDatabase()) {
        // Short codes are kept in capitals: a typed one is found through the pieces of its capitals.
        const GoodsTextPieces pieces = GoodsTextPiecesOf(typed.toUpper());
        QString piece = pieces.start;
        int fewest = -1;
        for (const QString& p : pieces.whole) {
            const int n = SqlValue(QStringLiteral("select count(*) from aMateGram where Gram = ?"), {p}).toInt();
            if (fewest < 0 || n < fewest) fewest = n, piece = p;
        }
        query_.setForwardOnly(true);
        query_.prepare(QStringLiteral("select ") + (everyMatch ? QString() : QStringLiteral("first 50 ")) +
                       QStringLiteral("m.Material_ID,m.Material_Name,m.M_Abbr,m.MaterialUnit_Name,m.Material_Pattern,m.Retail_Price "
                                      "from aMateGram c left join V_aMaterial m on m.Material_ID = c.Material_ID where c.Gram ") +
                       (pieces.whole.isEmpty() ? QStringLiteral("starting with ?") : QStringLiteral("= ?")) +
                       QStringLiteral(" and (m.M_Abbr like ? or m.M_Abbr like ? or m.Material_Name like ?) ") +
                       QString(DBVarObj->UseFlagFilter).replace(QLatin1String("Use_Flag"), QLatin1String("m.Use_Flag")) +
                       // The list is in code order: the start of several pieces gives its first
                       // screen only once all its goods are read and sorted.
                       (pieces.whole.isEmpty() ? QStringLiteral(" order by c.Material_ID") : QStringLiteral(" order by c.Gram, c.Material_ID")));
        values_ = {piece, '%' + typed + '%', '%' + typed.toUpper() + '%', '%' + typed + '%'};
    }
    // Seconds to read the rows; `rows` their number.
    double Run(int& rows) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < values_.size(); ++i) query_.bindValue(i, values_[i]);
        query_.exec();
        rows = 0;
        while (query_.next()) ++rows;
        return seconds(timer);
    }

private:
    QSqlQuery query_;
    QVariantList values_;
};

// A text no goods holds still empties the list: the floor then also clears a model holding what
// the fresh picker lists (its first rows, the rest of the list still open), read before the
// measure: seconds to clear it.
static double clearedList(const QString& base) {
    TResultModel listed;
    auto rows = std::make_unique<QSqlQuery>(MainDatabase());
    rows->setForwardOnly(true);
    rows->exec(base);
    listed.LoadFirst(std::move(rows), 200);
    QElapsedTimer timer;
    timer.start();
    listed.ClearRows();
    return seconds(timer);
}

// The whole text pasted into a fresh picker, until its first screen of rows; with `everyMatch`
// until all matches are read.  In turns with it the floor (one statement, above), and the same
// search reading every goods row.  Both start from the same state: that search runs before each
// (where it reads the whole goods table, a rare text, it leaves none of the pages either reads,
// so neither is timed on pages the other has just read), then a picker opens (the program's own,
// and one beside the floor).
static void pickerKeystroke(benchmark::State& state, bool everyMatch) {
    TestDatabase* t = shopOf(int(state.range(0)));
    const QString typed = QString::fromUtf8(kTyped[state.range(1)]);
    const QString base = pickerBase();
    QSqlQuery scan(t->db());
    scan.setForwardOnly(true);
    OneStatementFloor floor(typed, everyMatch);
    double program = 0, floorTime = 0, scanTime = 0;
    std::vector<double> each, floors;
    int rows = 0, floorRows = 0;
    // Before the pieces: the conditions over every goods row, as many rows as the picker shows.
    auto readEveryRow = [&] {
        QElapsedTimer timer;
        timer.start();
        scan.prepare(base.left(base.indexOf(QLatin1String(" order by"))) +
                     QStringLiteral(" and (M_Abbr like ? or M_Abbr like ? or Material_Name like ?) order by Material_ID"));
        for (const QString& v : {typed, typed.toUpper(), typed}) scan.addBindValue(QStringLiteral("%") + v + '%');
        scan.exec();
        for (int r = 0; r < rows && scan.next(); ++r) {}
        scanTime += seconds(timer);
    };
    auto keystroke = [&] {
        OpenPicker p(base);
        QElapsedTimer timer;
        timer.start();
        p.f.Edit_Code->setText(typed);
        if (everyMatch) p.f.DBGrid_Code->Model()->FetchAll();
        const double s = seconds(timer);
        rows = p.f.DBGrid_Code->Model()->rowCount();
        return s;
    };
    keystroke();   // the number of rows shown, which the search over every row reads
    for (auto _ : state) {
        readEveryRow();
        each.push_back(keystroke());
        program += each.back();
        readEveryRow();
        const OpenPicker beside(base);   // untimed, as before the program's keystroke
        floors.push_back(floor.Run(floorRows) + (floorRows == 0 ? clearedList(base) : 0));
        floorTime += floors.back();
    }
    measure(state, everyMatch ? "all " : "first screen ", program, floorTime);
    ReportMediansAgainstFloor(state, each, floors);
    state.counters["rows"] = rows;
    state.counters["floor rows"] = floorRows;
    state.counters["rows read ms"] = scanTime * 1e3 / double(2 * state.iterations());
}
static void BM_PickerKeystrokeFirstScreen(benchmark::State& state) { pickerKeystroke(state, false); }
static void BM_PickerKeystrokeAllMatches(benchmark::State& state) { pickerKeystroke(state, true); }

// The text typed key by key into a fresh picker: every keystroke until its first screen, in turns
// with its floor, the one statement of each typed prefix (above: prepared once, along the piece
// of the prefix that the fewest goods hold, its first screen); "median ms" and "floor median ms"
// are the middles of the whole typing over the runs, "slowest ms" the middle of a run's slowest
// keystroke.  Then all matches of the whole text ("rest of all ms").
static void BM_PickerTypedKeyByKey(benchmark::State& state) {
    shopOf(int(state.range(0)));
    const QString typed = QString::fromUtf8(kTyped[state.range(1)]);
    const QString base = pickerBase();
    std::vector<std::unique_ptr<OneStatementFloor>> floors;
    for (qsizetype k = 1; k <= typed.size(); ++k) floors.push_back(std::make_unique<OneStatementFloor>(typed.left(k), false));
    double program = 0, floorTime = 0;
    std::vector<double> typing, floorTyping, slowest, all;
    QString slowestKey;
    for (auto _ : state) {
        OpenPicker p(base);
        double worst = 0, run = 0, floorRun = 0;
        for (qsizetype k = 1; k <= typed.size(); ++k) {
            QElapsedTimer timer;
            timer.start();
            p.f.Edit_Code->setText(typed.left(k));
            const double s = seconds(timer);
            run += s;
            if (s > worst) worst = s, slowestKey = typed.left(k);
            int rows = 0;
            floorRun += floors[size_t(k - 1)]->Run(rows);
        }
        typing.push_back(run);
        floorTyping.push_back(floorRun);
        program += run;
        floorTime += floorRun;
        slowest.push_back(worst);
        if (state.range(1) == 3) continue;   // a short code nearly every goods holds: all its matches are all goods
        QElapsedTimer timer;
        timer.start();
        p.f.DBGrid_Code->Model()->FetchAll();
        all.push_back(seconds(timer));
    }
    ReportAgainstFloor(state, std::string("typed ") + kTyped[state.range(1)], int(state.range(0)), program, floorTime);
    ReportMediansAgainstFloor(state, typing, floorTyping);
    state.counters["slowest ms"] = MedianSeconds(slowest) * 1e3;
    if (!all.empty()) state.counters["rest of all ms"] = MedianSeconds(all) * 1e3;
    state.SetLabel(("slowest at " + slowestKey).toStdString());
}

// The count the picker shows once typing stops, beside the same count prepared once (its
// floor) and the count of a contains over every goods row (as before the pieces).
static void BM_PickerCountAfterTyping(benchmark::State& state) {
    TestDatabase* t = shopOf(int(state.range(0)));
    const QString typed = QString::fromUtf8(kTyped[state.range(1)]);
    CodeResult.crSource = QStringLiteral("aMaterial");
    TPopCode_F f(true);
    f.Prepare(kSelect + QStringLiteral(" where 1=1 ") + DBVarObj->UseFlagFilter + QStringLiteral(" order by Material_ID"), kFields,
              kCaptions, 6, 3, QString());
    f.Edit_Code->setText(typed);
    const QString counted = f.DBGrid_Code->WholeResultSql(QStringLiteral("count(*)"));
    const QVariantList values = f.DBGrid_Code->CurrentValues();
    QSqlQuery floor(t->db());
    floor.setForwardOnly(true);
    floor.prepare(counted);
    for (const QVariant& v : values) floor.addBindValue(v);
    double program = 0, floorTime = 0, scanTime = 0;
    std::vector<double> each;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(SqlValue(counted, values));
        each.push_back(seconds(timer));
        program += each.back();
        timer.restart();
        floor.exec();
        floor.next();
        floorTime += seconds(timer);
        timer.restart();
        benchmark::DoNotOptimize(SqlValue(
            QStringLiteral("select count(*) from V_aMaterial where 1=1 ") + DBVarObj->UseFlagFilter +
                QStringLiteral(" and (M_Abbr like ? or M_Abbr like ? or Material_Name like ?)"),
            {QStringLiteral("%") + typed + '%', QStringLiteral("%") + typed.toUpper() + '%', QStringLiteral("%") + typed + '%'}));
        scanTime += seconds(timer);
    }
    ReportAgainstFloor(state, std::string("count ") + kTyped[state.range(1)], int(state.range(0)), program, floorTime);
    reportMedian(state, each);
    state.counters["rows read ms"] = scanTime * 1e3 / double(state.iterations());
}

// Every measure at 100,000 goods before any at 1,000,000: the shop only grows.
const bool registered = [] {
    for (int size : {100000, 1000000})
        for (int typed = 0; typed < kTypedCount; ++typed) {
            benchmark::RegisterBenchmark("BM_PickerKeystrokeFirstScreen", BM_PickerKeystrokeFirstScreen)
                ->Args({size, typed})->Iterations(10)->Unit(benchmark::kMillisecond);
            if (typed < 3)   // all matches of a short code nearly every goods holds are all the goods
                benchmark::RegisterBenchmark("BM_PickerKeystrokeAllMatches", BM_PickerKeystrokeAllMatches)
                    ->Args({size, typed})->Iterations(10)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_PickerTypedKeyByKey", BM_PickerTypedKeyByKey)
                ->Args({size, typed})->Iterations(10)->Unit(benchmark::kMillisecond);
            if (typed < 3)   // the count of a short code nearly every goods holds reads them all
                benchmark::RegisterBenchmark("BM_PickerCountAfterTyping", BM_PickerCountAfterTyping)
                    ->Args({size, typed})->Iterations(5)->Unit(benchmark::kMillisecond);
        }
    return true;
}();


