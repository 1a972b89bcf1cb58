#pragma once
#include "bench/bench_sql.h"
#include "common/string_grid.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "tests/support/test_database.h"

// The sales benchmarks' goods: 'G0000000' … 'G0049999' with barcodes, own numbers and the three
// sale prices; the first 1,000 share the abbreviation "BLG" (a category picker's thousand).
inline void FillSalesGoods() {
    exec(QStringLiteral(
        "execute block as declare i integer = 0; begin while (i < 50000) do begin "
        "insert into aMaterial (Material_ID, Material_Name, M_Abbr, Material_Pattern, Retail_Price, Job_Price, Lowest_Amt, Use_Flag, "
        "Material_BigType, MidType_ID, Material_TinyType, Bar_No, SelfDef_No) values ('G' || lpad(:i, 7, '0'), '阿莫西林胶囊' || :i, "
        "iif(:i < 1000, 'BLG' || :i, 'AMXLJN' || :i), '0.25g*' || mod(:i, 50), mod(:i, 500) / 10.0, mod(:i, 400) / 10.0, "
        "mod(:i, 300) / 10.0, 'Y', lpad(mod(:i, 10), 2, '0'), '-', '01', '69' || lpad(:i, 11, '0'), 'S' || :i); i = i + 1; end end"));
}

// One shop for every sales benchmark: the goods, their batches and a year of sales rows (five
// rows a document, from 2023-06-01 one day after another), and the main warehouse, made at the
// first call.
inline TestDatabase* SalesShop() {
    static TestDatabase* db = [] {
        auto* t = new TestDatabase;
        FillSalesGoods();
        FillBatchesAndSales(QStringLiteral("dateadd(mod(:i / 5, 365) day to date '2023-06-01')"));
        exec(QStringLiteral("insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('01', 1, '主仓库')"));
        return t;
    }();
    return db;
}

// 500 goods rows of a sale, priced and counted, with their discount when one is given.
inline void Fill500GoodsRows(TOutMemo_F& w, const QString& agio = QString()) {
    w.StringGrid1->SetRowCount(502);
    for (int r = 1; r <= 500; ++r) {
        w.StringGrid1->SetCells(w.col(iID), r, QStringLiteral("G%1").arg(r, 7, 10, QLatin1Char('0')));
        w.StringGrid1->SetCells(w.col(iName), r, QStringLiteral("阿莫西林胶囊%1").arg(r));
        w.StringGrid1->SetCells(w.col(iNum), r, QString::number(1 + r % 7));
        w.StringGrid1->SetCells(w.col(iUnitPrice), r, QString::number(r % 50 + 0.8, 'f', 2));
        if (!agio.isEmpty()) w.StringGrid1->SetCells(w.col(iAgio), r, agio);
    }
}
