// Printing a 2,000-line stock-in in every style of the print dialog on a shop of 50,000 goods and
// 200,000 stock-in rows: from the dialog's OK to the preview's first page, and straight into a
// PDF against the floor: the same pages' texts and lines drawn into a PDF with QPainter, without
// the query and the report run.
#include "bench/style_print_bench.h"
#include "core/sql_transaction.h"

namespace {
struct InPrintShop : PrintBenchShop {
    InPrintShop()
        : PrintBenchShop("insert into cComUnit (ComUnit_ID, ComUnit_Name, Post_Addr, Tel, RowCount_In, Title_In) "
                         "values ('1', '总店', '北京路8号', '010-1234', 17, '入库单')") {
        SqlExec(MainDatabase(), "insert into cSupplierCom (ComUnit_ID, SupplierCom_ID, SupplierCom_Name, Post_Addr, Tel) "
                                "values ('1', 'S01', '华北医药', '石家庄中华路1号', '0311-888')");
        SqlTransaction tx(MainDatabase());
        // 50,000 goods; 100 stock-ins of 2,000 lines each over them.
        tx.Exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE d INTEGER = 0; BEGIN ") + goodsLoop() +
                "WHILE (d < 100) DO BEGIN i = 0; WHILE (i < 2000) DO BEGIN "
                "INSERT INTO aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, In_Num, Unit_Price, OldIn_Price, "
                "Supplier_Com, In_Name, Buy_Man, Batch_No, Valid_Date, InRemark, Head_No, iBillType_ID, StorePos_ID) VALUES ('1', "
                ":d * 2000 + :i + 1, 'RK' || LPAD(:d, 6, '0'), :i + 1, DATE '2024-03-05', LPAD(MOD(:d * 7919 + :i * 13, 50000), 8, '0'), "
                "1 + MOD(:i, 5), 8.5 + MOD(:i, 40), 8 + MOD(:i, 40), 'S01', '赵经办', '钱采购', 'P' || :i, '2026-12-31', '到货', "
                "'TJ' || :d, 1, 1); i = i + 1; END d = d + 1; END END");
        tx.Commit();
        write("MaxPrnRow.emd", "Y\n");
    }
};

InPrintShop& Shop() {
    static InPrintShop shop;
    return shop;
}

const StylePrintBench& In() {
    static const StylePrintBench bench{Shop(), QStringLiteral("入库单"), QStringLiteral(" select * from V_aAuditor where 1=1 "),
                                       QStringLiteral("RK000050")};
    return bench;
}
void InStyleToFirstPreviewPage(benchmark::State& state) { In().toFirstPreviewPage(state); }
void InStyleIntoPdf(benchmark::State& state) { In().intoPdf(state); }
// The floor: the same pages' texts and lines drawn straight into a PDF.
void InStyleFloorIntoPdf(benchmark::State& state) { In().floorIntoPdf(state); }

// Every style but 自定义格式, by its place in the dialog's list.
void EveryStyle(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < 13; ++i) b->Arg(i);
}
BENCHMARK(InStyleToFirstPreviewPage)->Apply(EveryStyle)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(InStyleIntoPdf)->Apply(EveryStyle)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(InStyleFloorIntoPdf)->Apply(EveryStyle)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace
