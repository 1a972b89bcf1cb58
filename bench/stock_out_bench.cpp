// Stock-out allocation on realistic data, each sale saved in one transaction as the program
// saves it, against the floor: the same out rows and batch updates as plain bound statements
// with the batch already known.  Two shops: 10,000 goods with 20 batches each (200,000
// batches), and 100 goods with a long purchase history, 2,000 used-up batches each before
// the one that still holds stock (200,100 batches).
#include "bench/floor_growth.h"
#include "core/fresh_database.h"
#include "core/sql_transaction.h"
#include "goods/stock_out.h"
#include "platform/db_connection.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {
struct Shop {
    int goods;
    int usedUp;   // batches per goods already sold out, oldest first
    int live;     // batches per goods that still hold stock
};

struct BenchDatabase {
    Shop shop;
    QTemporaryDir dir;
    TConnection connection;
    int nextDoc = 0;
    int nextOrder = 0;   // the floor's rows count down, below the keys the allocation takes
    std::mt19937 random{42};

    BenchDatabase(const Shop& s, const QString& name) : shop(s), connection(name) {
        const QString path = dir.path() + QStringLiteral("/bench.fdb");
        QString error;
        if (!CreateFirebirdDatabase(path, &error) ||
            !connection.OpenFirebird(QString(), path, QString(), QString(), &error) ||
            !BuildFreshDatabase(connection.Database(), &error))
            qFatal("bench database: %s", qPrintable(error));
        // Goods and batches generated in the database itself: one stock-in document a day, each
        // with one row per goods; the used-up documents gave all they took in.
        SqlTransaction tx(connection.Database());
        tx.Exec(QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE d INTEGER; DECLARE n INTEGER = 0; BEGIN "
                    "WHILE (i < %1) DO BEGIN "
                    "INSERT INTO aMaterial (Material_ID, Material_Name, Material_BigType, Material_TinyType, "
                    "MidType_ID, Use_Flag) VALUES (LPAD(:i, 8, '0'), 'goods ' || :i, '01', '01', '-', 'Y'); "
                    "i = i + 1; END "
                    "d = 0; WHILE (d < %2 + %3) DO BEGIN i = 0; WHILE (i < %1) DO BEGIN n = n + 1; "
                    "INSERT INTO aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, "
                    "In_Num, Out_Num, Back_Num, Unit_Price, StorePos_ID, Batch_No, iBillType_ID, Audit_State, "
                    "Pre_RetailPrice) VALUES ('1', :n, 'IN' || LPAD(:d, 6, '0'), :i + 1, "
                    "DATEADD(:d DAY TO DATE '2015-01-01'), LPAD(:i, 8, '0'), "
                    "IIF(:d < %2, 10, 1000000), IIF(:d < %2, 10, 0), 0, 5, 1, 'B' || :d, 1, 'V', 0); "
                    "i = i + 1; END d = d + 1; END END")
                    .arg(shop.goods)
                    .arg(shop.usedUp)
                    .arg(shop.live));
        tx.Commit();
        SqlExec(connection.Database(), "INSERT INTO sPaEx (Para_ID, Para_Name) VALUES ('PermitOut', 'Y')");
    }

    QList<TStockOutLine> Document(int rows) {
        std::uniform_int_distribution<int> goods(0, shop.goods - 1);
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

    // The sale through the allocation procedures.
    void Save(const QList<TStockOutLine>& lines) {
        const QString no = NextDocNo();
        RunSave(connection.Database(), [&](SqlTransaction& tx) {
            for (const TStockOutLine& l : lines) StockOutLineFb(tx, 'F', QStringLiteral("1"), no, l);
        });
    }

    // The floor: the batch update and the out row of each line as plain statements prepared
    // once, on the goods' first batch that still holds stock.
    void SavePlain(const QList<TStockOutLine>& lines) {
        const QString no = NextDocNo();
        SqlTransaction tx(connection.Database());
        QSqlQuery update(tx.Database()), insert(tx.Database());
        update.prepare("UPDATE aAuditor SET Out_Num = Out_Num + ?, Out_Date = ? WHERE ComUnit_ID = '1' AND "
                       "List_No = ? AND InWare_No = ?");
        insert.prepare("INSERT INTO aOutMemo (ComUnit_ID, outList_No, OutInWare_No, Material_ID, Order_ID, PerOut_Num, "
                       "PerOut_Date, OutBase_No, Out_UnitPrice, ClientType_ID, Client_ID2, Retail_Price, Out_Agio, "
                       "Input_Man, Out_Name, OStorePos_ID, RowNo) VALUES ('1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, 1, ?, ?, 1, ?)");
        const auto run = [](QSqlQuery& q, const QVariantList& values) {
            for (int v = 0; v < values.size(); ++v) q.bindValue(v, values[v]);
            if (!q.exec()) qFatal("floor: %s", qPrintable(q.lastError().text()));
        };
        int rowNo = 0;
        for (const TStockOutLine& l : lines) {
            const int list = shop.usedUp * shop.goods + l.MaterialID.toInt() + 1;
            const QString inWare = QStringLiteral("IN%1").arg(shop.usedUp, 6, 10, QLatin1Char('0'));
            run(update, {l.Quantity, l.OutDate, list, inWare});
            run(insert, {list, inWare, l.MaterialID, --nextOrder, l.Quantity, l.OutDate, no, l.OutUnitPrice, l.ClientTypeID,
                         l.ClientID2, l.RetailPrice, l.InputMan, l.OutName, ++rowNo});
        }
        tx.Commit();
    }
};

BenchDatabase& Database(int shopIndex) {
    static BenchDatabase wide({10000, 0, 20}, QStringLiteral("bench_wide"));
    static BenchDatabase deep({100, 2000, 1}, QStringLiteral("bench_deep"));
    return shopIndex == 0 ? wide : deep;
}

// Arguments: the shop (0: 20 batches a goods, 1: 2,000 used-up batches a goods) and the lines
// of a sale.  The time is the sale's; "x floor" is its ratio to the plain statements, "grew x"
// how much a sale of ten times the lines took longer (linear: 10).
void SaleAgainstPlainStatements(benchmark::State& state) {
    BenchDatabase& db = Database(int(state.range(0)));
    const int rows = int(state.range(1));
    double saleSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const QList<TStockOutLine> lines = db.Document(rows);
        QElapsedTimer t;
        t.start();
        db.Save(lines);
        const double sale = t.nsecsElapsed() / 1e9;
        t.restart();
        db.SavePlain(lines);
        plainSeconds += t.nsecsElapsed() / 1e9;
        saleSeconds += sale;
        state.SetIterationTime(sale);
    }
    ReportAgainstFloor(state, "sale of shop " + std::to_string(state.range(0)), rows, saleSeconds, plainSeconds);
}
}  // namespace

BENCHMARK(SaleAgainstPlainStatements)->Args({0, 20})->Args({0, 100})->Args({1, 100})->Iterations(50)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SaleAgainstPlainStatements)->Args({0, 1000})->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
