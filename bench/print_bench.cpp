// Printing a 2,000-line sales-out bill on a shop of realistic size (50,000 goods, 500,000 sales
// rows) in 样式一 … 五, 十四, 十五, 二十 and the shop's own 智能样式, in 样式六 (118 pages of 17
// lines), in the delivery lists and notes (样式七, 样式十三, 发货凭证, 发货单(含税)) and in each of
// 样式二十一 … 二十九: from the dialog's OK to the preview's
// first page, and straight into a PDF against the floor: the same texts and lines drawn into a
// PDF with QPainter, without the query and the report run.
#include "bench/style_print_bench.h"
#include "core/sql_transaction.h"

namespace {
struct OutPrintShop : PrintBenchShop {
    OutPrintShop()
        : PrintBenchShop("insert into cComUnit (ComUnit_ID, ComUnit_Name, Post_Addr, Tel, RowCount_Out, Title_Out) "
                         "values ('1', '总店', '北京路8号', '010-1234', 17, '销售出库单')") {
        SqlExec(MainDatabase(), "insert into aClient (ComUnit_ID, Client_ID, Client_Name, Tel, Post_Addr) "
                                "values ('1', 'C001', '仁和诊所', '0311-6666', '保定东风路2号')");
        SqlTransaction tx(MainDatabase());
        // 50,000 goods; 250 documents of 2,000 lines each over them.
        tx.Exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE d INTEGER = 0; BEGIN ") + goodsLoop() +
                "WHILE (d < 250) DO BEGIN i = 0; WHILE (i < 2000) DO BEGIN "
                "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, Out_UnitPrice, Out_Agio, "
                "PerOut_Date, oBillType_ID, Client_ID2, Client_Name, Batch_No, Valid_Date) VALUES ('1', 'XS' || LPAD(:d, 6, '0'), "
                ":d * 2000 + :i, :i + 1, LPAD(MOD(:d * 7919 + :i * 13, 50000), 8, '0'), 1 + MOD(:i, 5), 8.5 + MOD(:i, 40), 0.95, "
                "DATE '2024-03-05', 1, 'C001', '仁和诊所', 'B' || :i, '2026-12-31'); i = i + 1; END d = d + 1; END END");
        tx.Commit();
        write("MaxPrnRow.emd", "Y\n");
        DBVarObj->WriteAPara("Prn", "Prn279", "Y");
    }
};

const StylePrintBench& Out() {
    static OutPrintShop shop;
    static const StylePrintBench bench{shop, QStringLiteral("出库单"), QString(), QStringLiteral("XS000100")};
    return bench;
}
void OutStyleToFirstPreviewPage(benchmark::State& state) { Out().toFirstPreviewPage(state); }
void OutStyleIntoPdf(benchmark::State& state) { Out().intoPdf(state); }
// The floor: the same pages' texts and lines drawn straight into a PDF.
void OutStyleFloorIntoPdf(benchmark::State& state) { Out().floorIntoPdf(state); }

// The styles by their places in the list: 样式一, 二(含产地), 三, 四, 五, 十四, 十五, 二十, 智能样式;
// 样式六, 七, 十三, 二十一 … 二十九, 发货凭证 and 发货单(含税).
void Styles(benchmark::internal::Benchmark* b) {
    for (int i : {0, 1, 3, 4, 5, 14, 15, 20, 30, 6, 7, 13, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32}) b->Arg(i);
}
BENCHMARK(OutStyleToFirstPreviewPage)->Apply(Styles)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OutStyleIntoPdf)->Apply(Styles)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(OutStyleFloorIntoPdf)->Apply(Styles)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace
