#pragma once
// The purchase benches' shop: unit '01' with three warehouses, 50,000 goods, 5,000 suppliers,
// 100,000 order rows (20,000 orders of five lines over 2023), 50,000 receipt rows (10,000
// receipts of five lines over 2023) and 500,000 stock batches (50,000 stock-ins of ten rows over
// 2023); the operator 张三 with prices shown.
#include "bench/month_query.h"
#include "common/query_window.h"
#include "common/result_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "purchase/paper_stock_in.h"
#include "purchase/purchase_orders.h"
#include "bench/bench_sql.h"
#include "tests/support/test_database.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QSqlQuery>

inline const QDate kPurchaseDay(2024, 3, 5);

inline TestDatabase* PurchaseShop() {
    static TestDatabase* db = [] {
        auto* t = new TestDatabase;
        exec("insert into cComUnit (ComUnit_ID, ComUnit_Name, InDent_Fmt, InWare_Fmt) values ('01', 'A', 'P;YYMM-00001', "
             "'RK;YYMMDD001')");
        for (int s = 1; s <= 3; ++s)
            exec(QStringLiteral("insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('01', %1, '仓库%1')").arg(s));
        exec("execute block as declare i integer = 0; begin while (i < 50000) do begin "
             "insert into aMaterial (Material_ID, Material_Name, M_Abbr, Use_Flag, Material_BigType, MidType_ID, "
             "Material_TinyType, Cost_Price) values ('G' || lpad(:i, 7, '0'), '阿莫西林胶囊' || :i, 'AMXL' || :i, 'Y', "
             "lpad(mod(:i, 10), 2, '0'), '-', '01', mod(:i, 500) / 10.0 + 1); i = i + 1; end end");
        // Suppliers' permits end over the next three years, a few every day.
        exec("execute block as declare i integer = 0; begin while (i < 5000) do begin "
             "insert into cSupplierCom (ComUnit_ID, SupplierCom_ID, SupplierCom_Name, Supplier_Level, Code_Status, "
             "PermitEnd_Date, LicenseEnd_Date, ImPower_Date, GSPEnd_Date) values ('01', '03' || lpad(:i, 5, '0'), "
             "'供应商' || :i, '03', '使用', dateadd(mod(:i, 1100) - 30 day to date '2024-03-05'), date '2030-01-01', "
             "date '2030-01-01', date '2030-01-01'); i = i + 1; end end");
        // 100,000 order rows: 20,000 orders of five lines, a few orders every day of 2023.
        exec("execute block as declare i integer = 0; begin while (i < 100000) do begin "
             "insert into aIndent (ComUnit_ID, List_No, InDent_No, RowNo, Material_ID, SupplierCom_ID, In_Num, "
             "Unit_Price, Indent_State, InI_Num, StorePos_ID, InDent_Date, Input_Man) values ('01', :i + 1, 'P2301-' || "
             "lpad(:i / 5, 5, '0'), mod(:i, 5) + 1, 'G' || lpad(mod(:i * 7, 50000), 7, '0'), '03' || "
             "lpad(mod(:i / 5, 5000), 5, '0'), 10, mod(:i, 90) / 10.0 + 1, 'E', 10, 1 + mod(:i, 3), "
             "dateadd(mod(:i / 5, 365) day to date '2023-01-01'), '张三'); i = i + 1; end end");
        // 50,000 receipt rows: the first 10,000 orders confirmed by their suppliers.
        exec("execute block as declare i integer = 0; begin while (i < 50000) do begin "
             "insert into aReceipt (ComUnit_ID, List_No, Receipt_No, RowNo, Material_ID, SupplierCom_ID, In_Num, "
             "InI_Num, Unit_Price, Receipt_State, StorePos_ID, Receipt_Date, InDent_No, Input_Man) values ('01', :i + 1, "
             "'R2301' || lpad(:i / 5, 5, '0'), mod(:i, 5) + 1, 'G' || lpad(mod(:i * 7, 50000), 7, '0'), '03' || "
             "lpad(mod(:i / 5, 5000), 5, '0'), 10, 10, mod(:i, 90) / 10.0 + 1, 'E', 1 + mod(:i, 3), "
             "dateadd(mod(:i / 5, 365) day to date '2023-01-01'), 'P2301-' || lpad(:i / 5, 5, '0'), '张三'); "
             "i = i + 1; end end");
        for (int part = 0; part < 5; ++part)
            exec(QStringLiteral("execute block as declare i integer = %1; begin while (i < %2) do begin "
                                "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, "
                                "In_Num, Out_Num, Unit_Price, Audit_State, In_Date, Supplier_Com, iBillType_ID, Should_Amt, "
                                "Real_Amt, Input_Man) values ('01', :i + 1, "
                                "'I' || (:i / 10), mod(:i, 10) + 1, 'G' || lpad(mod(:i, 50000), 7, '0'), 1 + mod(:i, 3), 10, "
                                "mod(:i, 12), 2.5, 'V', dateadd(mod(:i / 10, 365) day to date '2023-01-01'), '03' || "
                                "lpad(mod(:i / 10, 5000), 5, '0'), 1, iif(mod(:i, 10) = 0, 250, 0), 0, '张三'); "
                                "i = i + 1; end end")
                     .arg(part * 100000)
                     .arg((part + 1) * 100000));
        return t;
    }();
    CurOperator = TsOperator{};
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    CurOperator.OperatorName = QStringLiteral("张三");
    CurOperator.P1 = true;
    SysPara.DigitNumOfNum = QStringLiteral("2");
    SysPara.GoodsTitle = QStringLiteral("药品");
    SysPara.ViewTax = QStringLiteral("Y");
    DBVarObj->CurComUnitID = QStringLiteral("01");
    DBVarObj->LoadNumberFormats();
    MVars->LogDate = kPurchaseDay;
    MVars->LogDateText = QStringLiteral("2024-03-05");
    MVars->InputDateText = QStringLiteral("2024-03-05");
    return db;
}

inline TOrderHead PurchaseOrderHead() {
    TOrderHead h;
    h.unit = QStringLiteral("01");
    h.supplier = QStringLiteral("0300001");
    h.inputMan = QStringLiteral("张三");
    h.entryDate = QStringLiteral("2024-03-05");
    h.deliverDate = h.indentDate = kPurchaseDay;
    return h;
}

// `rows` lines over the first `stores` warehouses in turn, goods spread over the shop.
inline QList<TOrderLine> PurchaseOrderLines(int rows = 300, int stores = 3) {
    QList<TOrderLine> lines;
    for (int i = 0; i < rows; ++i) {
        TOrderLine l;
        l.rowNo = i + 1;
        l.goods = QStringLiteral("G%1").arg(i * 160, 7, 10, QLatin1Char('0'));
        l.num = 5 + i % 7;
        l.price = 1.5 + i % 40;
        l.taxRate = 0.13;
        l.storeID = QString::number(1 + i % stores);
        lines << l;
    }
    return lines;
}

// An order or a receipt of `rows` lines over the first `stores` warehouses saved anew by `save`
// (head.no its number), its lines knowing their keys and taking in all they hold.
inline QList<TOrderLine> SavedPurchasePaper(TOrderHead& head,
                                            QString (*save)(QSqlDatabase, const TOrderHead&, const QList<TOrderLine>&),
                                            const PaperKind& kind, int stores, int rows = 300) {
    QList<TOrderLine> lines = PurchaseOrderLines(rows, stores);
    head.no = save(MainDatabase(), head, lines);
    QSqlQuery keys(MainDatabase());
    keys.prepare(QStringLiteral("select RowNo, List_No from ") + kind.table + QStringLiteral(" where ComUnit_ID=? and ") +
                 kind.numberColumn + QStringLiteral("=?"));
    keys.addBindValue(head.unit);
    keys.addBindValue(head.no);
    keys.exec();
    while (keys.next()) {
        TOrderLine& l = lines[keys.value(0).toInt() - 1];
        l.listNo = keys.value(1).toString();
        l.thisIn = l.num;
    }
    return lines;
}

// 查询 of a query window (made of `args`) with June 2023 as its range, beside the same select
// alone.
template <class Window, class... Args>
void PurchaseQueryOverJune(benchmark::State& state, const char* measure, long size, Args... args) {
    PurchaseShop();
    QueryOverMonth<Window>(state, measure, size, QDate(2023, 6, 1), QDate(2023, 6, 30), args...);
}
