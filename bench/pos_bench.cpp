// The POS front desk over the sales benchmarks' shop (50,000 goods, 500,000 stock batches,
// 1,000,000 sales rows): a scanned barcode to its row on the screen, a 10-line sale from the
// total key to the next empty sale beside its floor (the same lines through the stock engine
// alone in one transaction, as the sales save bench measures it), and a cashier's handover.
#include "bench/sales_shop.h"
#include "bench/shop_administrator.h"
#include "common/entry_grid_rows.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "finance/shift_handover.h"
#include "goods/stock_out.h"
#include "platform/dialog_host.h"
#include "sales/checkout.h"
#include "sales/drawer_cash.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "tests/support/synced_writes.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
TestDatabase* posShop() {
    TestDatabase* db = SalesShop();
    static const bool extras = [] {
        exec(QStringLiteral("update or insert into cComUnit (ComUnit_ID, ComUnit_Name, OutBase_Fmt) values ('01', '总店', "
                            "'XS;YYMM-00001') matching (ComUnit_ID)"));
        exec(QStringLiteral("update or insert into aClient (ComUnit_ID, Client_ID, ClientType_ID, Client_Name) values ('01', 'gr001', "
                            "'01', '普通个人客户') matching (ComUnit_ID, Client_ID)"));
        exec(QStringLiteral("update or insert into cAmtMode (AmtMode_ID, AmtMode_Name) values (1, '现金') matching (AmtMode_ID)"));
        // A year of the till's journal: three handovers a day.
        exec(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 1095) do begin "
                            "insert into aCashFlow (ComUnit_ID, List_No, Biz_Type, Biz_Time, Add_Amt, Rid_Amt, HoldAmt, Input_Man) "
                            "values ('01', :i, '零售营业额', dateadd(:i / 3 day to timestamp '2023-05-20 09:00:00'), 300, 0, :i * 300, "
                            "'收银员'); i = i + 1; end end"));
        return true;
    }();
    (void)extras;
    ActAsShopAdministrator();
    DBVarObj->LoadNumberFormats();
    SysPara.ScanBar = SysPara.PermitOut = SysPara.PopCashPos = QStringLiteral("Y");
    SysPara.PopAmtPos = SysPara.PopSoundAmt = SysPara.UseClientScreen = SysPara.PrintPOSAfterSave = QStringLiteral("N");
    SysPara.OutArith = QStringLiteral("F");
    SysPara.PosCursorIndex = QStringLiteral("2");
    SysPara.SysModel = 0;
    MVars->LogDate = QDate(2024, 5, 20);
    MVars->LogDateText = QStringLiteral("2024-05-20");
    return db;
}

// The front desk as the menu opens it, on a new sale, shown.
std::unique_ptr<TOutMemo_F> openFrontDesk() {
    WindowRole role;
    role.regName = QStringLiteral("PosOut_F");
    role.title = QStringLiteral("Pos前台销售");
    role.kind = 'N';
    DBVarObj->OutBillKind = 'N';
    std::unique_ptr<TOutMemo_F> w(qobject_cast<TOutMemo_F*>(MakeWindow(QStringLiteral("TOutMemo_F"), role)));
    w->resize(1024, 768);
    w->show();
    w->btnAddClick();
    QApplication::processEvents();
    return w;
}

QString barcodeOf(int goods) { return QStringLiteral("69%1").arg(goods, 11, 10, QLatin1Char('0')); }
QString goodsOf(int goods) { return QStringLiteral("G%1").arg(goods, 7, 10, QLatin1Char('0')); }

// A key pressed and let go on a widget, as the keyboard (or a scanner) sends it.
void press(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text), up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &up);
}

// The scanner's keys: the code and Enter into the grid where the cursor stands.
void scan(TOutMemo_F* w, int goods) {
    for (const QChar c : barcodeOf(goods)) press(w->StringGrid1, Qt::Key_0 + c.digitValue(), QString(c));
    press(w->StringGrid1, Qt::Key_Return);
}
}  // namespace

// A barcode scanned at the front desk until its row stands priced on the screen.
static void BM_PosBarcodeToRow(benchmark::State& state) {
    posShop();
    std::unique_ptr<TOutMemo_F> w = openFrontDesk();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearGridCells(w->StringGrid1);
        w->ApplyPosCursor();
        const int goods = (i++ * 7919) % 50000;
        state.ResumeTiming();
        scan(w.get(), goods);
        QApplication::processEvents();
        if (w->StringGrid1->Cells(w->col(iID), 1) != goodsOf(goods)) state.SkipWithError("the scanned goods did not come");
    }
}
BENCHMARK(BM_PosBarcodeToRow)->Unit(benchmark::kMillisecond)->Iterations(200);

// Ten goods scanned, then timed: the total key, the payment dialog taking 1,000 in cash, the
// save and the next empty sale ready for the first scan.  The floor: the same ten lines through
// the stock engine alone in one transaction.
static void BM_PosSaleOf10Lines(benchmark::State& state) {
    TestDatabase* t = posShop();
    std::unique_ptr<TOutMemo_F> w = openFrontDesk();
    int i = 0;
    double saleSeconds = 0, floorSeconds = 0, homeSyncs = 0, homeFiles = 0;
    for (auto _ : state) {
        QList<int> goods;
        for (int n = 0; n < 10; ++n) goods << (i++ * 104729 + 17) % 50000;
        for (int g : goods) scan(w.get(), g);
        const QString before = w->SavedNo;
        t->dialogs.answers.clear();
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<TPopCharge_F*>(QApplication::activeModalWidget())) {
                d->eAmt->setText(QStringLiteral("1000"));
                press(d->eAmt, Qt::Key_Return);
            }
        });
        const auto writes = std::make_unique<SyncedWrites>();
        QElapsedTimer timer;
        timer.start();
        press(w->StringGrid1, Qt::Key_F5);
        QApplication::processEvents();
        const double sale = timer.nsecsElapsed() / 1e9;
        homeSyncs += writes->Syncs(AppSetup.AppPath);
        homeFiles += writes->Placed(AppSetup.AppPath).size();
        if (w->SavedNo == before || !w->StringGrid1->Cells(w->col(iID), 1).isEmpty())
            state.SkipWithError(qPrintable(QStringLiteral("the sale was not saved: ") + t->dialogs.texts().join('|')));
        timer.restart();
        RunSave(MainDatabase(), [&](SqlTransaction& tx) {
            QString no;
            for (int g : goods) {
                TStockOutLine l;
                l.MaterialID = goodsOf(g);
                l.Quantity = 1;
                l.OutDate = QStringLiteral("2024-05-20");
                l.OutUnitPrice = l.RetailPrice = 8;
                l.ClientTypeID = QStringLiteral("01");
                l.ClientID2 = QStringLiteral("gr001");
                l.InputMan = l.OutName = QStringLiteral("管理员");
                no = StockOutLineFb(tx, 'F', QStringLiteral("01"), no, l);
            }
        });
        floorSeconds += timer.nsecsElapsed() / 1e9;
        saleSeconds += sale;
        state.SetIterationTime(sale);
    }
    state.counters["floor ms"] = floorSeconds * 1e3 / double(state.iterations());
    state.counters["x floor"] = saleSeconds / floorSeconds;
    // The home folder's files the sale notes itself in: flushed and put in place, per sale.
    state.counters["synced writes"] = homeSyncs / double(state.iterations());
    state.counters["files placed"] = homeFiles / double(state.iterations());
}
BENCHMARK(BM_PosSaleOf10Lines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// 交班 in the cashier's handover window: the amount handed over booked in the journal after a
// year of handovers, and the drawer left with the rest.
static void BM_PosShiftHandover(benchmark::State& state) {
    TestDatabase* t = posShop();
    for (auto _ : state) {
        state.PauseTiming();
        SetDrawerCash(QStringLiteral("800"));
        TChangeCasher_F d;
        d.show();
        d.eRidAmt->setText(QStringLiteral("350"));
        t->dialogs.answers = {IDNO};   // 显示交班条吗？
        state.ResumeTiming();
        d.btnOKClick();
        if (!d.ResultFlag || DrawerCashText() != QLatin1String("450.00"))
            state.SkipWithError(qPrintable(QStringLiteral("the handover did not book: ") + t->dialogs.texts().join('|')));
    }
}
BENCHMARK(BM_PosShiftHandover)->Unit(benchmark::kMillisecond)->Iterations(50);
