// The sales form and the reopening of sales over a big shop: 50,000 goods, 500,000 stock
// batches, 100,000 clients and 1,000,000 sales rows spread over a year.  A client picked to
// her debts shown, 设置 of the total discount over 500 rows, the category picker bringing
// 1,000 goods, the import of a 300-row stock-in bill, a 300-row sale reopened to modify (beside
// the floor of its rows selected alone) and the bill and detail queries over a month.
#include "bench/month_query.h"
#include "bench/sales_shop.h"
#include "bench/shop_administrator.h"
#include "common/button_edit.h"
#include "common/category_picker.h"
#include "common/code_picker.h"
#include "common/document_reopeners.h"
#include "common/entry_grid_rows.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "sales/client_debts_panel.h"
#include "sales/out_bill_query.h"
#include "sales/out_memo_query.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {
TestDatabase* shop() {
    TestDatabase* db = SalesShop();
    static const bool extras = [] {
        exec(QStringLiteral(
            "execute block as declare i integer = 0; begin while (i < 100000) do begin "
            "insert into aClient (ComUnit_ID, Client_ID, ClientType_ID, Client_Name, C_Abbr, Code_Status, Agio_Rate) values ('01', "
            "'C' || :i, '01', '顾客' || :i, 'KH' || :i, '使用', 0.95); i = i + 1; end end"));
        // Client C5 owes on her documents' first rows (every document of hers starts with her row).
        exec(QStringLiteral("update aOutMemo set OShould_Amt = 20, OReal_Amt = 5 where Client_ID2 = 'C5' and RowNo = 1"));
        if (SqlValue(QStringLiteral("select count(*) from cClientType where ClientType_ID='01'")) == QLatin1String("0"))
            exec(QStringLiteral("insert into cClientType (ClientType_ID, ClientType_Name) values ('01', '普通客户')"));
        // A stock-in bill of 300 rows and a sale of 300 rows.
        exec(QStringLiteral(
            "execute block as declare i integer = 0; begin while (i < 300) do begin "
            "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, In_Num, Out_Num, Unit_Price, "
            "Audit_State, In_Date, iBillType_ID, Batch_No) values ('01', 600000 + :i, 'RK300', :i + 1, 'G' || lpad(:i * 97, 7, '0'), "
            "1, 20, 0, 2.5, 'V', '2024-05-01', 1, 'B' || :i); i = i + 1; end end"));
        exec(QStringLiteral(
            "execute block as declare i integer = 0; begin while (i < 300) do begin "
            "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, Out_UnitPrice, Retail_Price, "
            "Out_Agio, OStorePos_ID, PerOut_Date, Client_ID2, ClientType_ID, oBillType_ID, AmtMode_ID, Input_Man, OShould_Amt, OReal_Amt) "
            "values ('01', 'XS300', 2000000 + :i, :i + 1, 'G' || lpad(:i * 131, 7, '0'), 2, 3.5, 3.5, 1, 1, '2024-05-10', 'C9', '01', 1, 1, "
            "'管理员', iif(:i = 0, 2100, null), iif(:i = 0, 2100, null)); i = i + 1; end end"));
        return true;
    }();
    (void)extras;
    ActAsShopAdministrator();
    SysPara.PermitOut = SysPara.ViewClientOwe = QStringLiteral("Y");
    SysPara.SysModel = 0;
    SysPara.CheckedQryDate = QStringLiteral("N");
    MVars->LogDate = QDate(2024, 5, 20);
    MVars->LogDateText = QStringLiteral("2024-05-20");
    return db;
}

// Acts on the modal window that the next call shows, as soon as it shows.
void whenShown(const std::function<void(QWidget*)>& act) {
    QTimer::singleShot(0, [act] {
        if (QWidget* w = QApplication::activeModalWidget()) act(w);
    });
}

// A new sale's window, shown as at the counter (hidden tools do nothing).
std::unique_ptr<TOutMemo_F> openSale() {
    std::unique_ptr<TOutMemo_F> w(OpenOutMemo('N'));
    w->resize(1024, 700);
    w->show();
    return w;
}

// The picker's search box typed and its first row taken.
void pickFirst(const QString& typed) {
    whenShown([typed](QWidget* w) {
        if (auto* f = qobject_cast<TPopCode_F*>(w)) {
            f->Edit_Code->setText(typed);
            f->btnOKClick();
        }
    });
}
}  // namespace

// 客户: the picker searched by abbreviation and the client taken, with her terms, points
// balance, rebate totals, last prices and the debts panel filled.
static void BM_SalesFormClientToDebts(benchmark::State& state) {
    shop();
    std::unique_ptr<TOutMemo_F> w = openSale();
    w->eClientType_ID->setText(QStringLiteral("01"));
    for (auto _ : state) {
        state.PauseTiming();
        w->eClient_ID2->clear();
        state.ResumeTiming();
        pickFirst(QStringLiteral("KH5"));
        w->eClient_ID2->Button->click();
    }
    state.counters["debts"] = w->pClientOwe->DBGridClientOwe->RecordCount();
    if (w->eClient_ID2->text() != QLatin1String("C5") || w->pClientOwe->DBGridClientOwe->RecordCount() == 0)
        state.SkipWithError("the client's debts were not shown");
}
BENCHMARK(BM_SalesFormClientToDebts)->Unit(benchmark::kMillisecond)->Iterations(10);

// 设置 of the total discount over 500 goods rows, the question answered.
static void BM_SalesFormDiscountFor500Rows(benchmark::State& state) {
    TestDatabase* t = shop();
    std::unique_ptr<TOutMemo_F> w = openSale();
    Fill500GoodsRows(*w);
    int i = 0;
    for (auto _ : state) {
        w->eTotalOut_Agio->setText(i++ % 2 ? QStringLiteral("0.85") : QStringLiteral("0.9"));
        t->dialogs.answers = {IDYES};
        w->btnAgioClick();
    }
    state.counters["due"] = w->eOShould_Amt->text().toDouble();
}
BENCHMARK(BM_SalesFormDiscountFor500Rows)->Unit(benchmark::kMillisecond);

// 按类别选择 listing 1,000 goods by abbreviation and bringing every listed record into the grid.
static void BM_SalesFormCategoryPicker1000Goods(benchmark::State& state) {
    shop();
    std::unique_ptr<TOutMemo_F> w = openSale();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearGrid(w->StringGrid1);
        w->StringGrid1->SetRow(1);
        state.ResumeTiming();
        whenShown([](QWidget* m) {
            if (auto* f = qobject_cast<TSelByType_F*>(m)) {
                f->eM_Abbr->setText(QStringLiteral("BLG"));
                f->btnOK->click();
            }
        });
        w->NSelByType->trigger();
        rows = w->LastDataRow();
    }
    state.counters["rows"] = rows;
    if (rows < 1000) state.SkipWithError("the 1,000 goods did not come");
}
BENCHMARK(BM_SalesFormCategoryPicker1000Goods)->Unit(benchmark::kMillisecond)->Iterations(3);

// 从入库单导入 of a stock-in bill of 300 rows, priced and placed.
static void BM_SalesFormImport300RowStockIn(benchmark::State& state) {
    shop();
    std::unique_ptr<TOutMemo_F> w = openSale();
    for (auto _ : state) {
        pickFirst(QStringLiteral("RK300"));
        w->NLoadFromIn->trigger();
    }
    state.counters["rows"] = w->LastDataRow();
    if (w->StringGrid1->Cells(w->col(iBatch_No), 300) != QLatin1String("B299")) state.SkipWithError("the bill's rows did not come");
}
BENCHMARK(BM_SalesFormImport300RowStockIn)->Unit(benchmark::kMillisecond)->Iterations(5);

// A sale of 300 rows reopened to modify through the reopener until its window shows, beside the
// floor of its rows selected alone.
static void BM_ReopenA300RowSaleToModify(benchmark::State& state) {
    TestDatabase* t = shop();
    double program = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        double shown = 0;
        whenShown([&](QWidget* m) {
            shown = clock.nsecsElapsed() / 1e9;
            if (auto* w = qobject_cast<TOutMemo_F*>(m); !w || w->LastDataRow() != 300) state.SkipWithError("the sale did not load");
            t->dialogs.answers = {IDNO};
            m->close();
        });
        ReopenDocument(QStringLiteral("ReopenOutMemo"), 'E', QStringLiteral("XS300"), QStringLiteral("出库单"));
        program += shown;
        state.SetIterationTime(shown);
        clock.restart();
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select * from V_aOutMemo where ComUnit_ID=? and OutBase_No=? order by RowNo"),
                              {QStringLiteral("01"), QStringLiteral("XS300")});
        int rows = 0;
        while (q.next()) ++rows;
        floor += clock.nsecsElapsed() / 1e9;
    }
    state.counters["floor ms"] = floor * 1e3 / double(state.iterations());
    state.counters["times floor"] = floor > 0 ? program / floor : 0;
}
BENCHMARK(BM_ReopenA300RowSaleToModify)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 出库单据查询 and 销售明细查询 over February 2024, to the footer, beside their selects alone.
static void BM_OutBillQueryOverAMonth(benchmark::State& state) {
    shop();
    QueryOverMonth<TQryBillOut_F>(state, "outbound bill query", 1000000, QDate(2024, 2, 1), QDate(2024, 2, 29), 'N');
}
BENCHMARK(BM_OutBillQueryOverAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_OutDetailQueryOverAMonth(benchmark::State& state) {
    shop();
    QueryOverMonth<TQryOutMemo_F>(state, "outbound detail query", 1000000, QDate(2024, 2, 1), QDate(2024, 2, 29), 'N');
}
BENCHMARK(BM_OutDetailQueryOverAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
