// Stock-out allocation on realistic data: 10,000 goods with 20 batches each in one warehouse
// (200,000 batches), sales documents saved one after another, each in one transaction.
#include "core/fresh_database.h"
#include "core/sql_transaction.h"
#include "goods/stock_out.h"
#include "platform/db_connection.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {
constexpr int kGoods = 10000;
constexpr int kBatchesPerGoods = 20;

struct BenchDatabase {
    QTemporaryDir dir;
    TConnection connection{QStringLiteral("bench")};
    int nextDoc = 0;
    std::mt19937 random{42};

    BenchDatabase() {
        const QString path = dir.path() + QStringLiteral("/bench.fdb");
        QString error;
        if (!CreateFirebirdDatabase(path, &error) ||
            !connection.OpenFirebird(QString(), path, QString(), QString(), &error) ||
            !BuildFreshDatabase(connection.Database(), &error))
            qFatal("bench database: %s", qPrintable(error));
        SqlTransaction tx(connection.Database());
        // Goods and batches generated in the database itself: 20 stock-in documents of 10,000
        // rows, each batch 10 units, oldest document first.
        tx.Exec(QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE d INTEGER; DECLARE n INTEGER = 0; BEGIN "
                    "WHILE (i < %1) DO BEGIN "
                    "INSERT INTO aMaterial (Material_ID, Material_Name, Material_BigType, Material_TinyType, "
                    "MidType_ID, Use_Flag) VALUES (LPAD(:i, 8, '0'), 'goods ' || :i, '01', '01', '-', 'Y'); "
                    "i = i + 1; END "
                    "d = 0; WHILE (d < %2) DO BEGIN i = 0; WHILE (i < %1) DO BEGIN n = n + 1; "
                    "INSERT INTO aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, "
                    "In_Num, Out_Num, Back_Num, Unit_Price, StorePos_ID, Batch_No, iBillType_ID, Audit_State, "
                    "Pre_RetailPrice) VALUES ('1', :n, 'IN' || LPAD(:d, 6, '0'), :i + 1, "
                    "DATEADD(:d DAY TO DATE '2023-01-01'), LPAD(:i, 8, '0'), 10, 0, 0, 5, 1, 'B' || :d, 1, 'V', 0); "
                    "i = i + 1; END d = d + 1; END END")
                    .arg(kGoods)
                    .arg(kBatchesPerGoods));
        tx.Commit();
        SqlExec(connection.Database(), "INSERT INTO sPaEx (Para_ID, Para_Name) VALUES ('PermitOut', 'Y')");
    }

    QList<TStockOutLine> Document(int rows) {
        std::uniform_int_distribution<int> goods(0, kGoods - 1);
        QList<TStockOutLine> lines;
        for (int i = 0; i < rows; ++i) {
            TStockOutLine l;
            l.MaterialID = QStringLiteral("%1").arg(goods(random), 8, 10, QLatin1Char('0'));
            l.Quantity = 3;
            l.OutDate = QStringLiteral("2024-03-05");
            l.OutUnitPrice = l.RetailPrice = 8;
            l.ClientTypeID = QStringLiteral("01");
            l.ClientID2 = QStringLiteral("C001");
            l.InputMan = l.OutName = QStringLiteral("bench");
            lines << l;
        }
        return lines;
    }
    QString NextDocNo() { return QStringLiteral("B%1").arg(++nextDoc, 8, 10, QLatin1Char('0')); }
};

BenchDatabase& Database() {
    static BenchDatabase db;
    return db;
}

void SaveDocuments(benchmark::State& state) {
    BenchDatabase& db = Database();
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const QList<TStockOutLine> lines = db.Document(rows);
        const QString no = db.NextDocNo();
        state.ResumeTiming();
        SqlTransaction tx(db.connection.Database());
        for (const TStockOutLine& l : lines) StockOutLineFb(tx, 'F', QStringLiteral("1"), no, l);
        tx.Commit();
    }
    state.counters["docs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The floor: the same out-row inserts and batch updates as plain statements with bound values
// in one transaction, the batch already known (the oldest one of the goods).
void PlainStatements(benchmark::State& state) {
    BenchDatabase& db = Database();
    const int rows = static_cast<int>(state.range(0));
    static int order = 50000000;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<TStockOutLine> lines = db.Document(rows);
        const QString no = db.NextDocNo();
        state.ResumeTiming();
        SqlTransaction tx(db.connection.Database());
        int rowNo = 0;
        for (const TStockOutLine& l : lines) {
            const int list = l.MaterialID.toInt() + 1;   // the first document's batch of the goods
            tx.Exec("UPDATE aAuditor SET Out_Num = Out_Num + ?, Out_Date = ? WHERE ComUnit_ID = '1' AND "
                    "List_No = ? AND InWare_No = 'IN000000'",
                    {l.Quantity, l.OutDate, list});
            tx.Exec("INSERT INTO aOutMemo (ComUnit_ID, outList_No, OutInWare_No, Material_ID, Order_ID, PerOut_Num, "
                    "PerOut_Date, OutBase_No, Out_UnitPrice, ClientType_ID, Client_ID2, Retail_Price, Out_Agio, "
                    "Input_Man, Out_Name, OStorePos_ID, RowNo) VALUES ('1', ?, 'IN000000', ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, 1, ?, ?, 1, ?)",
                    {list, l.MaterialID, ++order, l.Quantity, l.OutDate, no, l.OutUnitPrice, l.ClientTypeID,
                     l.ClientID2, l.RetailPrice, l.InputMan, l.OutName, ++rowNo});
        }
        tx.Commit();
    }
    state.counters["docs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
}  // namespace

BENCHMARK(SaveDocuments)->Arg(20)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveDocuments)->Arg(100)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainStatements)->Arg(20)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainStatements)->Arg(100)->Iterations(50)->Unit(benchmark::kMillisecond);
