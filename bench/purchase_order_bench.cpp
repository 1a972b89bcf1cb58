// The purchase order over a shop of 50,000 goods, 5,000 suppliers, 100,000 order rows and
// 500,000 stock batches: the totals walked at every key release, a 300-line save against its
// floor, a stock-in of 300 lines into three warehouses, and a certificate warning.
#include "common/string_grid.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "purchase/purchase_order_window.h"
#include "purchase/purchase_roles.h"
#include "purchase/purchase_orders.h"
#include "purchase/supplier_query.h"
#include "bench/bench_sql.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {
const QDate kDay(2024, 3, 5);

TestDatabase* bigShop() {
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
        // 100,000 order rows: 20,000 orders of five lines.
        exec("execute block as declare i integer = 0; begin while (i < 100000) do begin "
             "insert into aIndent (ComUnit_ID, List_No, InDent_No, RowNo, Material_ID, SupplierCom_ID, In_Num, "
             "Unit_Price, Indent_State, InI_Num, StorePos_ID, InDent_Date) values ('01', :i + 1, 'P2301-' || "
             "lpad(:i / 5, 5, '0'), mod(:i, 5) + 1, 'G' || lpad(mod(:i * 7, 50000), 7, '0'), '03' || "
             "lpad(mod(:i, 5000), 5, '0'), 10, mod(:i, 90) / 10.0 + 1, 'E', 10, 1 + mod(:i, 3), '2023-01-15'); "
             "i = i + 1; end end");
        for (int part = 0; part < 5; ++part)
            exec(QStringLiteral("execute block as declare i integer = %1; begin while (i < %2) do begin "
                                "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, "
                                "In_Num, Out_Num, Unit_Price, Audit_State, In_Date, Supplier_Com) values ('01', :i + 1, "
                                "'I' || (:i / 10), mod(:i, 10) + 1, 'G' || lpad(mod(:i, 50000), 7, '0'), 1 + mod(:i, 3), 10, "
                                "mod(:i, 12), 2.5, 'V', '2023-06-01', '03' || lpad(mod(:i, 5000), 5, '0')); "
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
    MVars->LogDate = kDay;
    MVars->LogDateText = QStringLiteral("2024-03-05");
    MVars->InputDateText = QStringLiteral("2024-03-05");
    return db;
}

TOrderHead orderHead() {
    TOrderHead h;
    h.unit = QStringLiteral("01");
    h.supplier = QStringLiteral("0300001");
    h.inputMan = QStringLiteral("张三");
    h.entryDate = QStringLiteral("2024-03-05");
    h.deliverDate = h.indentDate = kDay;
    return h;
}

// 300 lines over the three warehouses, goods spread over the shop.
QList<TOrderLine> orderLines() {
    QList<TOrderLine> lines;
    for (int i = 0; i < 300; ++i) {
        TOrderLine l;
        l.rowNo = i + 1;
        l.goods = QStringLiteral("G%1").arg(i * 160, 7, 10, QLatin1Char('0'));
        l.num = 5 + i % 7;
        l.price = 1.5 + i % 40;
        l.taxRate = 0.13;
        l.storeID = QString::number(1 + i % 3);
        lines << l;
    }
    return lines;
}
}  // namespace

// CalcTotals as a key release in the grid runs it, over an order of 500 lines.
static void BM_OrderTotalsPerKeyRelease(benchmark::State& state) {
    bigShop();
    TInDent_F w;
    w.show();
    w.btnAddClick();
    w.StringGrid1->SetRowCount(502);
    for (int r = 1; r <= 500; ++r) {
        w.StringGrid1->SetCells(w.col(iID), r, QStringLiteral("G%1").arg(r, 7, 10, QLatin1Char('0')));
        w.StringGrid1->SetCells(w.col(iName), r, QStringLiteral("阿莫西林胶囊%1").arg(r));
        w.StringGrid1->SetCells(w.col(iNum), r, QString::number(r % 9 + 1));
        w.StringGrid1->SetCells(w.col(iUnitPrice), r, QStringLiteral("3.25"));
        w.StringGrid1->SetCells(w.col(iTax_Rate), r, QStringLiteral("0.13"));
    }
    w.StringGrid1->setCurrentCell(499, w.col(iNum) - 1);
    for (auto _ : state) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        QApplication::sendEvent(w.StringGrid1, &release);
    }
    if (w.eNumSum->text().isEmpty()) state.SkipWithError("no totals");
    w.btnOK->setEnabled(false);
}
BENCHMARK(BM_OrderTotalsPerKeyRelease)->Unit(benchmark::kMillisecond);

// A new order of 300 lines in its one transaction, against the floor: the same 300 rows
// inserted with bound values in one transaction (rolled back).
static void BM_SaveOrderOf300Lines(benchmark::State& state) {
    bigShop();
    const TOrderHead head = orderHead();
    const QList<TOrderLine> lines = orderLines();
    double saveSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QString no = SaveNewOrder(MainDatabase(), head, lines);
        const double save = timer.nsecsElapsed() / 1e9;
        if (no.isEmpty()) state.SkipWithError("no number");
        {
            SqlTransaction tx;
            timer.restart();
            int key = 900000;
            for (const TOrderLine& l : lines)
                tx.Exec(QStringLiteral("insert into aIndent (ComUnit_ID, List_No, InDent_No, RowNo, Material_ID, SupplierCom_ID, "
                                       "In_Num, Unit_Price, Tax_Rate, UnitPrice_Tax, Should_Amt, Indent_State, InI_Num, "
                                       "StorePos_ID, InDent_Date, Deliver_Date, Input_Man) "
                                       "values (?,?,?,?,?,?,?,?,?,?,?,'N',0,?,?,?,?)"),
                        {head.unit, ++key, QStringLiteral("FLOOR"), l.rowNo, l.goods, head.supplier, l.num, l.price, l.taxRate,
                         TaxedPrice(l.price, l.taxRate), 0, l.storeID.toInt(), kDay, kDay, head.inputMan});
            floorSeconds += timer.nsecsElapsed() / 1e9;
        }
        saveSeconds += save;
        state.SetIterationTime(save);
    }
    state.counters["floor ms"] = floorSeconds * 1e3 / double(state.iterations());
    state.counters["x floor"] = saveSeconds / floorSeconds;
}
BENCHMARK(BM_SaveOrderOf300Lines)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The stock-in straight from a saved order of 300 lines in three warehouses: three stock-in
// documents with their batches, payables and the order's state.
static void BM_StockInOfAnOrderOf300Lines(benchmark::State& state) {
    bigShop();
    for (auto _ : state) {
        state.PauseTiming();
        TOrderHead head = orderHead();
        QList<TOrderLine> lines = orderLines();
        head.no = SaveNewOrder(MainDatabase(), head, lines);
        QSqlQuery keys(MainDatabase());
        keys.prepare(QStringLiteral("select RowNo, List_No from aIndent where ComUnit_ID='01' and InDent_No=?"));
        keys.addBindValue(head.no);
        keys.exec();
        while (keys.next()) {
            TOrderLine& l = lines[keys.value(0).toInt() - 1];
            l.listNo = keys.value(1).toString();
            l.thisIn = l.num;
        }
        state.ResumeTiming();
        if (StockInFromOrder(MainDatabase(), head, lines, kDay).size() != 3) state.SkipWithError("not three documents");
    }
}
BENCHMARK(BM_StockInOfAnOrderOf300Lines)->Iterations(5)->Unit(benchmark::kMillisecond);

// 查询 of the permit warning over 5,000 suppliers.
static void BM_SupplierPermitWarning(benchmark::State& state) {
    bigShop();
    WindowRole role;
    role.regName = QStringLiteral("QrySupplyPermitWarn_F");
    role.warnDays = 15;
    TQrycSupplierCom_F w(role);
    for (auto _ : state) w.btnOKClick();
    if (w.dxDBGrid1->RecordCount() == 0) state.SkipWithError("nothing due");
}
BENCHMARK(BM_SupplierPermitWarning)->Unit(benchmark::kMillisecond);
