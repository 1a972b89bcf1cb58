// Members on a shop of realistic size: 100,000 clients of unit '01' with cards, 200,000
// top-ups and 1,000,000 sales rows.  The card typed at the till, one keystroke at a time,
// beside its floor (the client read by the card through the index); member management's first
// rows; a member's consumption statement; the points of a 500-row sale.
#include "bench/bench_sql.h"
#include "bench/floor_growth.h"
#include "bench/sales_shop.h"
#include "bench/shop_administrator.h"
#include "clients/card_statement.h"
#include "clients/member_query.h"
#include "common/string_grid.h"
#include "common/button_edit.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "sales/out_memo_window.h"
#include "tests/support/test_database.h"

#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
TestDatabase* memberShop() {
    static TestDatabase* db = [] {
        auto* t = new TestDatabase;
        exec(QStringLiteral(
            "execute block as declare i integer = 0; begin while (i < 100000) do begin "
            "insert into aClient (ComUnit_ID, Client_ID, ClientType_ID, Client_Name, Code_Status, Leaguer_Card, Card_Status, "
            "CardAdd_Amt, CardRemain_Amt, Sex, Tel) values ('01', '01' || lpad(:i, 6, '0'), '01', '会员' || :i, '使用', "
            "'M' || lpad(:i, 6, '0'), 'Y', 500, mod(:i, 500), '女', '0571-' || :i); i = i + 1; end end"));
        exec(QStringLiteral(
            "execute block as declare i integer = 0; begin while (i < 200000) do begin "
            "insert into aCardInAmt (ListNo, ComUnit_ID, Leaguer_Card, ThisAdd_Amt, Card_Agio, Input_Date) values (:i + 1, '01', "
            "'M' || lpad(mod(:i, 100000), 6, '0'), 250, iif(:i < 100000, 0.95, 0), dateadd(:i / 1000 day to date '2024-01-01')); "
            "i = i + 1; end end"));
        FillBatchesAndSales();
        exec(QStringLiteral("insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('01', 1, '主仓库')"));
        return t;
    }();
    ActAsShopAdministrator();
    SysPara.ViewSeller = QStringLiteral("Y");
    MVars->LogDate = QDate(2024, 5, 20);
    return db;
}
}  // namespace

// A card number typed into the sales window: each keystroke looks the text up, the whole
// number also reads the card's terms and its member.  The time is a keystroke's on average.
static void BM_CardLookupPerKeystroke(benchmark::State& state) {
    memberShop();
    auto w = std::unique_ptr<TOutMemo_F>(OpenOutMemo('N'));
    int i = 0;
    double program = 0, floor = 0;
    for (auto _ : state) {
        const QString card = QStringLiteral("M%1").arg((i++ * 7919) % 100000, 6, 10, QChar('0'));
        w->eLeaguer_Card->clear();
        QElapsedTimer clock;
        clock.start();
        for (int typed = 1; typed <= card.size(); ++typed) w->eLeaguer_Card->setText(card.left(typed));
        const double p = clock.nsecsElapsed() / 1e9 / card.size();
        if (w->eAmtMode_ID->text() != QLatin1String("-1")) state.SkipWithError("the card's terms were not applied");
        clock.restart();
        benchmark::DoNotOptimize(SqlValue(QStringLiteral("select Client_ID from aClient where ComUnit_ID='01' and Leaguer_Card=?"), {card}));
        floor += clock.nsecsElapsed() / 1e9;
        program += p;
        state.SetIterationTime(p);
    }
    state.counters["floor ms"] = floor / double(state.iterations()) * 1e3;
    state.counters["x floor"] = program / floor;
}
BENCHMARK(BM_CardLookupPerKeystroke)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// 会员管理 listing every member of the unit: the window made and 查询 pressed until its
// first rows stand.
static void BM_MemberManagementFirstRows(benchmark::State& state) {
    memberShop();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        TInsiderQry_F w;
        w.bAppend->click();
        const double s = clock.nsecsElapsed() / 1e9;
        if (w.dxDBGrid1->RecordCount() == 0) state.SkipWithError("no member listed");
        state.SetIterationTime(s);
        state.counters["rows read"] = w.dxDBGrid1->RecordCount();
    }
}
BENCHMARK(BM_MemberManagementFirstRows)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// 客户消费明细表 of a member with 2,000 sales rows over a year, some paid by card, and top-ups
// between them.
static void BM_ConsumptionStatement2000Sales(benchmark::State& state) {
    memberShop();
    static const bool filled = [] {
        exec(QStringLiteral(
            "execute block as declare i integer = 0; begin while (i < 2000) do begin "
            "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, Out_UnitPrice, "
            "OStorePos_ID, PerOut_Date, Client_ID2, oBillType_ID, AmtMode_ID, Co_Seller) values ('01', 'S' || (:i / 4), "
            "2000000 + :i, mod(:i, 4) + 1, 'G' || lpad(mod(:i, 300), 7, '0'), 1, 3.5, 1, "
            "dateadd(:i / 6 day to date '2024-01-01'), '01000007', 1, iif(mod(:i, 3) = 0, -1, 1), '小刘'); i = i + 1; end end"));
        return true;
    }();
    (void)filled;
    TQryClientCardMemo_F w;
    w.eLeaguer_Card->setText(QStringLiteral("M000007"));
    w.eStartDate->setDate(QDate(2024, 1, 1));
    w.eEndDate->setDate(QDate(2024, 12, 31));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        w.BuildStatement();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (w.StringGrid1->RowCount() < 1000) state.SkipWithError("the sales were not listed");
        state.counters["lines"] = w.StringGrid1->RowCount() - 1;
    }
}
BENCHMARK(BM_ConsumptionStatement2000Sales)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The points of a 500-row sale, every row's and then the document's, as the total discount
// gives them: by the system-wide rate (argument 0) or by each goods item's own rate or fixed
// points (argument 1), beside the floor of reading the 500 goods' rules in one statement.
static void BM_SalePoints500Rows(benchmark::State& state) {
    memberShop();
    static const bool goods = [] {
        exec(QStringLiteral(
            "execute block as declare i integer = 1; begin while (i <= 500) do begin "
            "insert into aMaterial (Material_ID, Material_Name, Retail_Price, Use_Flag, Material_BigType, MidType_ID, "
            "Material_TinyType, Mate_ScoreRate, Mate_ScoreFix) values ('G' || lpad(:i, 7, '0'), '阿莫西林胶囊' || :i, 10, 'Y', "
            "'01', '-', '01', iif(mod(:i, 3) = 0, 2, 0), iif(mod(:i, 3) = 1, 1.5, 0)); i = i + 1; end end"));
        return true;
    }();
    (void)goods;
    SysPara.EverySRate = state.range(0) ? QStringLiteral("Y") : QStringLiteral("N");
    auto w = std::unique_ptr<TOutMemo_F>(OpenOutMemo('N'));
    Fill500GoodsRows(*w, QStringLiteral("0.95"));
    double program = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        w->CalcAllRowPoints();
        w->CalcTotals(true);
        const double p = clock.nsecsElapsed() / 1e9;
        program += p;
        state.SetIterationTime(p);
        clock.restart();
        benchmark::DoNotOptimize(SqlRows(MainDatabase(), QStringLiteral("select Material_ID,Mate_ScoreRate,Mate_ScoreFix from aMaterial "
                                                                        "where Material_ID between 'G0000001' and 'G0000500'"),
                                         {}));
        floor += clock.nsecsElapsed() / 1e9;
    }
    ReportAgainstFloor(state, state.range(0) ? "sale points per goods" : "sale points", 500, program, floor);
    state.counters["points"] = StrToFloatSafe(w->eIndividual_Integral->text());
    SysPara.EverySRate = QStringLiteral("N");
}
BENCHMARK(BM_SalePoints500Rows)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
