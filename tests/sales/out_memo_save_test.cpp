// A sale typed into the sales window and saved with F5, and the front desk's keys, on a fresh
// embedded database.
#include "common/button_edit.h"
#include "common/code_picker.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "config/config_services.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "common/window_registry.h"
#include "layouts/engine/page_store.h"
#include "sales/out_memo_window.h"
#include "sales/out_memo_roles.h"
#include "platform/dialog_host.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "sales/checkout.h"
#include "shell/main_window.h"
#include "tests/common/desktop_recorder.h"
#include "tests/common/grid_cells.h"
#include "tests/common/modal_driver.h"
#include "tests/sales/sale_fixture.h"
#include "tests/shell/shell_fixture.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QFile>
#include <QKeyEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QThread>
#include <memory>

using namespace sale_fixture;

namespace {
const char* const kGBar = "6923456789012";
const char* const kVBar = "6923456789029";
}  // namespace

class SaleWindowTest : public ShellTest {
protected:
    void SetUp() override {
        shop_ = OpenSalesUnit(QDate(2024, 5, 20));
        SysPara.ScanBar = QStringLiteral("Y");
        SysPara.HideClient = QStringLiteral("Y");
        ExecBound("update aMaterial set Retail_Price=9.5, Bar_No=?, M_Abbr='X' where Material_ID=?", {kGBar, kG});
        ExecBound("update aMaterial set Retail_Price=8.8, Bar_No=?, M_Abbr='X' where Material_ID=?", {kVBar, kV});
    }
    TOutMemo_F* open(char kind = 'N') {
        w_.reset(OpenOutMemo(kind));
        w_->resize(1280, 720);
        w_->show();
        return w_.get();
    }
    void type(const QString& text, bool enter = true) {
        QTest::keyClicks(w_->StringGrid1, text);
        if (enter) QTest::keyClick(w_->StringGrid1, Qt::Key_Return);
    }
    void go(GridRole role, int row) {
        TStringGrid* g = w_->StringGrid1;
        const QModelIndex i = g->model()->index(row - 1, w_->col(role) - 1);
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }
    void setQty(int row, const QString& qty) {
        go(iNum, row);
        for (int guard = 0; guard < 10 && !at(iNum, row).isEmpty(); ++guard) QTest::keyClick(w_->StringGrid1, Qt::Key_Backspace);
        type(qty, false);
    }
    QString at(GridRole role, int row) const { return w_->StringGrid1->Cells(w_->col(role), row); }
    // A saved document in the window for a modify, as the reopener puts it there: one line per
    // out row with its consumed batch, saved row, quantity and price (the hidden columns).
    TOutMemo_F* reopen(const QString& no) {
        TOutMemo_F* w = open();
        const TSaleDoc d = Reopen(no);
        w->ActionCode = 'E';
        w->NoAutoNew = true;
        w->LoadedNo = no;
        w->eOutBase_No->setText(no);
        w->eClient_ID2->setText(d.client);
        w->eAmtMode_ID->setText(d.amtMode);
        for (int r = 1; r <= d.lines.size(); ++r) {
            const TSaleLine& l = d.lines[r - 1];
            const QList<QPair<GridRole, QString>> cells{
                {iID, l.goods},         {iName, l.name},       {iPattern, l.pattern},     {iNum, l.qty},
                {iUnitPrice, l.price},  {iAgio, l.agio},       {iOutPrice, l.unitPrice},  {iStorePos_ID, l.storeID},
                {iStorePos_Name, l.storeName}, {iBatch_No, l.batchNo}, {iInWare_No, l.inWareNo}, {iOldPrice, l.oldUnitPrice},
                {iList_No, l.listNo},   {iOldNum, l.oldQty},   {iOrder_ID, l.orderID},
            };
            for (const auto& [role, text] : cells) w->StringGrid1->SetCells(w->col(role), r, text);
        }
        w->CalcTotals();
        w->eOReal_Amt->setText(d.realAmt);
        w->SetOprHint(QStringLiteral("修改"));
        return w;
    }

    std::unique_ptr<Shop> shop_;
    std::unique_ptr<TOutMemo_F> w_;
};

TEST_F(SaleWindowTest, F5SavesTheSaleFromTheOlderBatchFirst) {
    TOutMemo_F* w = open();
    ASSERT_EQ(w->eClient_ID2->text(), "gr001");
    type(kGBar);
    setQty(1, "7");
    ASSERT_EQ(w->eOShould_Amt->text(), "66.50");
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    const QString no = w->SavedNo;
    ASSERT_FALSE(no.isEmpty());
    EXPECT_EQ(stock_fixture::OutRows(no).size(), 2);
    EXPECT_EQ(stock_fixture::OutNum(shop_->g1), 5);
    EXPECT_EQ(stock_fixture::OutNum(shop_->g2), 2);
    EXPECT_DOUBLE_EQ(Value("select OShould_Amt from aOutMemo where OutBase_No=? and RowNo=1", {no}).toDouble(), 66.5);
    EXPECT_DOUBLE_EQ(Value("select OReal_Amt from aOutMemo where OutBase_No=? and RowNo=1", {no}).toDouble(), 66.5);
    EXPECT_EQ(Value("select AmtMode_ID||Audit_State||CurState from aOutMemo where OutBase_No=? and RowNo=2", {no}).toString(), "1DL");
    EXPECT_EQ(Value("select count(*) from aShouldGet where OutListNo=? and EarnType_ID=1 and sGet_Amt=66.5", {no}).toInt(), 1);
    // The window is on the next new document.
    EXPECT_TRUE(at(iID, 1).isEmpty());
    EXPECT_EQ(w->ActionCode, 'A');
}

// A member card's discount stands with its own places while quantities are shown whole, and
// its goods row takes it.
TEST_F(SaleWindowTest, AMembersCardDiscountKeepsItsPlacesWhileQuantitiesShowWhole) {
    ApplyDigitFormats();   // quantities whole
    ExecBound("update aClient set Leaguer_Card='1000001' where Client_ID='m001'");
    ExecBound("insert into aCardInAmt(ListNo,ComUnit_ID,Leaguer_Card,ThisAdd_Amt,Card_Agio,Input_Date) "
              "values(1,?,'1000001',500,0.85,'2024-05-01')",
              {stock_fixture::kUnit});
    TOutMemo_F* w = open();
    QTest::keyClicks(w->eLeaguer_Card, "1000001");
    ASSERT_EQ(w->eClient_ID2->text(), "m001");
    EXPECT_EQ(w->eTotalOut_Agio->text(), "0.85");
    go(iBar_No, 1);
    type(kGBar);
    EXPECT_EQ(at(iAgio, 1), "0.85");
}

// The member card gives the row its discount; the operator types another: the row is stored
// with the points of the amount it is stored with.
TEST_F(SaleWindowTest, AMembersRowIsStoredWithThePointsOfItsAmount) {
    ExecBound("update aClient set Leaguer_Card='1000001' where Client_ID='m001'");
    ExecBound("insert into aCardInAmt(ListNo,ComUnit_ID,Leaguer_Card,ThisAdd_Amt,Card_Agio,Input_Date) "
              "values(1,?,'1000001',500,0.9,'2024-05-01')",
              {stock_fixture::kUnit});
    ExecBound("update aMaterial set Retail_Price=100 where Material_ID=?", {kG});
    TOutMemo_F* w = open();
    QTest::keyClicks(w->eLeaguer_Card, "1000001");
    ASSERT_EQ(w->eClient_ID2->text(), "m001");
    go(iBar_No, 1);
    type(kGBar);
    ASSERT_EQ(at(iAgio, 1) + '/' + at(iScore, 1), "0.9/90.00");
    go(iAgio, 1);
    ClearCurrentCell(w->StringGrid1);
    type("1", false);
    EXPECT_EQ(at(iAmt, 1) + '/' + at(iScore, 1), "100.00/100.00");
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    const QString no = w->SavedNo;
    ASSERT_FALSE(no.isEmpty());
    EXPECT_DOUBLE_EQ(Value("select sum(PerOut_Num*Out_UnitPrice) from aOutMemo where OutBase_No=?", {no}).toDouble(), 100);
    EXPECT_DOUBLE_EQ(Value("select sum(Score_Amt) from aOutMemo where OutBase_No=?", {no}).toDouble(), 100);
    EXPECT_DOUBLE_EQ(Value("select Individual_Integral from aOutMemo where OutBase_No=? and RowNo=1", {no}).toDouble(), 100);
}

// With the client's last sale price first, goods she bought before take that price and goods
// never sold to her keep their own: the sale stores them priced, never free.
TEST_F(SaleWindowTest, OnlyAPriceSoldBeforeReplacesTheGoodsOwn) {
    SaveSale(t.db(), Sale({Line(kG, 1, 7)}));   // to the walk-in customer gr001
    SysPara.PriorSalePrice = SysPara.PriorPriceGet = QStringLiteral("Y");
    TOutMemo_F* w = open();
    ASSERT_EQ(w->eClient_ID2->text(), "gr001");
    type(kGBar);
    type(kVBar);
    EXPECT_EQ(at(iLastPrice, 1) + '/' + at(iUnitPrice, 1), "7.00/7.00");
    EXPECT_EQ(at(iLastPrice, 2) + '/' + at(iUnitPrice, 2) + '/' + at(iAmt, 2), "/8.80/8.80");
    EXPECT_EQ(w->eOShould_Amt->text(), "15.80");
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    const QString no = w->SavedNo;
    ASSERT_FALSE(no.isEmpty());
    for (const auto& [goods, price] : {std::pair{kG, 7.0}, {kV, 8.8}}) {
        const QVariantList values{no, goods};
        EXPECT_DOUBLE_EQ(Value("select Retail_Price from aOutMemo where OutBase_No=? and Material_ID=?", values).toDouble(), price);
        EXPECT_DOUBLE_EQ(Value("select Out_UnitPrice from aOutMemo where OutBase_No=? and Material_ID=?", values).toDouble(), price);
    }
    EXPECT_DOUBLE_EQ(Value("select OShould_Amt from aOutMemo where OutBase_No=? and RowNo=1", {no}).toDouble(), 15.8);
}

TEST_F(SaleWindowTest, ARefusedSaveKeepsTheLinesAndWritesNothing) {
    SaveSale(t.db(), Sale({Line(kG, 9, 9.5)}));   // 4 left
    const int before = Count("aOutMemo");
    TOutMemo_F* w = open();
    type(kVBar);
    type(kGBar);
    setQty(2, "6");
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{"第2行，板蓝根颗粒 10g*20袋 库存不足，不能出库！"});
    EXPECT_EQ(Count("aOutMemo"), before);
    EXPECT_EQ(at(iID, 1), kV);
    EXPECT_EQ(at(iNum, 2), "6");
    EXPECT_EQ(w->StringGrid1->Row(), 2);
    EXPECT_EQ(w->StringGrid1->Col(), w->col(iNum));
    EXPECT_TRUE(w->btnOK->isEnabled());
}

// At the front desk the customer display follows every new total, F9 prints the receipt of
// the sale just saved and F7 kicks the cash drawer.
TEST_F(SaleWindowTest, FrontDeskKeysShowTotalsPrintTheReceiptAndKickTheDrawer) {
    SysPara.UseClientScreen = QStringLiteral("Y");
    const QString shown = t.home() + "/display.txt";
    QFile program(AppSetup.AppPath + "doscreen");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(QString("#!/bin/sh\nprintf '%s|%s\\n' \"$1\" \"$2\" >> '" + shown + "'\n").toUtf8());
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SysPara.LPTPort = t.home() + "/receipt.txt";
    SysPara.PosCopys = QStringLiteral("1");
    SysPara.CashBoxPort = t.home() + "/drawer";
    SysPara.CashBoxCMD = QStringLiteral("chr(27)+chr(112)+chr(0)+chr(18)+chr(22)");

    TOutMemo_F* w = open();
    ASSERT_TRUE(w->pCharge->isVisible());
    type(kGBar);
    type(kVBar);
    setQty(1, "3");
    // The display program runs on its own: wait for the totals it was given.
    const auto displayed = [&](const QString& line) {
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            QFile f(shown);
            if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).split('\n').contains(line)) return true;
            QThread::msleep(10);
        }
        return false;
    };
    EXPECT_TRUE(displayed("2|18.30"));
    EXPECT_TRUE(displayed("2|37.30"));

    EXPECT_FALSE(w->btnPrintPos->isEnabled()) << "nothing saved yet";
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    ASSERT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    const QString no = w->SavedNo;
    ASSERT_FALSE(no.isEmpty());
    EXPECT_FALSE(QFile::exists(SysPara.LPTPort));
    QTest::keyClick(w->StringGrid1, Qt::Key_F9);
    QFile receipt(SysPara.LPTPort);
    ASSERT_TRUE(receipt.open(QIODevice::ReadOnly));
    const QByteArray printed = receipt.readAll();
    EXPECT_TRUE(printed.contains(no.toLatin1())) << printed.toStdString();
    EXPECT_TRUE(printed.contains("37.30"));
    EXPECT_FALSE(QFile::exists(SysPara.CashBoxPort)) << "a receipt to a text file kicks no drawer";

    QTest::keyClick(w->StringGrid1, Qt::Key_F7);
    QFile drawer(SysPara.CashBoxPort);
    ASSERT_TRUE(drawer.open(QIODevice::ReadOnly));
    EXPECT_TRUE(drawer.readAll().startsWith(QByteArray("\x1b\x70\x00\x12\x16", 5)));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// Out by batch: a batch short of the line's quantity offers the goods' other batches, and the
// one picked fills the next line; nothing is saved until the operator saves again.
TEST_F(SaleWindowTest, BatchShortageOffersTheOtherBatchesOnTheNextLine) {
    SysPara.OutArith = QStringLiteral("B");
    SysPara.ViewBatch_No = QStringLiteral("Y");
    stock_fixture::AddBatch(kV, 3, "2024-02-01", 1, "B7");
    stock_fixture::AddBatch(kV, 6, "2024-02-02", 1, "B8");
    const int before = Count("aOutMemo");
    TOutMemo_F* w = open();
    ASSERT_TRUE(w->Visible(iBatch_No));
    type(kVBar);
    go(iBatch_No, 1);
    for (int guard = 0; guard < 10 && !at(iBatch_No, 1).isEmpty(); ++guard) QTest::keyClick(w->StringGrid1, Qt::Key_Backspace);
    type("B7", false);
    setQty(1, "5");
    t.dialogs.answers = {IDYES};
    WhenShown<TPopCode_F>([](TPopCode_F* f) {
        TResultModel* m = f->DBGrid_Code->Model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->RawText(r, m->FieldIndex(QStringLiteral("Batch_No"))).trimmed() == QLatin1String("B8"))
                f->DBGrid_Code->setCurrentIndex(m->index(r, f->DBGrid_Code->VisibleColumnsInOrder().value(0)));
        QTest::keyClick(f->DBGrid_Code, Qt::Key_Return);
    });
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{"第1行，批号为：B7的维生素C片 100片 库存不足，选择其它批号的吗？"});
    EXPECT_EQ(Count("aOutMemo"), before);
    EXPECT_EQ(at(iBatch_No, 1), "B7");
    EXPECT_EQ(at(iID, 2), kV);
    EXPECT_EQ(at(iBatch_No, 2), "B8");
    EXPECT_EQ(at(iNum, 1), "3") << "the short line keeps what its batch holds";
    EXPECT_EQ(at(iNum, 2), "2") << "the new line takes the rest";
    EXPECT_EQ(at(iRemain_Num, 2), "6");
    EXPECT_EQ(w->StringGrid1->Row(), 2);
    EXPECT_EQ(w->StringGrid1->Col(), w->col(iNum));
    EXPECT_EQ(w->eNumSum->text(), "5");
}

// Out by batch: the goods picker is the batch picker.  It lists the batches with stock of the
// header warehouse, and the batch chosen fills the line with its batch, date, warehouse and
// stock, priced by the business type; without a warehouse it asks for one first.
TEST_F(SaleWindowTest, BatchPickerFillsTheLineFromTheChosenBatch) {
    SysPara.OutArith = QStringLiteral("B");
    SysPara.ViewBatch_No = QStringLiteral("Y");
    SysPara.ViewCreate_Date = QStringLiteral("Y");
    stock_fixture::AddBatch(kV, 3, "2024-02-01", 1, "B7");
    const stock_fixture::Batch b8 = stock_fixture::AddBatch(kV, 6, "2024-02-02", 1, "B8");
    ExecBound("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values('1',2,'二号仓库')");
    stock_fixture::AddBatch(kV, 4, "2024-02-03", 2, "B9");   // another warehouse
    ExecBound("update aAuditor set Create_Date='2023-12-01' where List_No=?", {b8.list});
    TOutMemo_F* w = open();
    go(iID, 1);
    QStringList offered;
    WhenShown<TPopCode_F>([&offered](TPopCode_F* f) {
        TResultModel* m = f->DBGrid_Code->Model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString batch = m->RawText(r, m->FieldIndex(QStringLiteral("Batch_No"))).trimmed();
            offered << batch;
            if (batch == QLatin1String("B8"))
                f->DBGrid_Code->setCurrentIndex(m->index(r, f->DBGrid_Code->VisibleColumnsInOrder().value(0)));
        }
        QTest::keyClick(f->DBGrid_Code, Qt::Key_Return);
    });
    QTest::keyClick(w->StringGrid1, Qt::Key_F2);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_TRUE(offered.contains("B7") && offered.contains("B8")) << offered.join(',').toStdString();
    EXPECT_FALSE(offered.contains("B9")) << "only the header warehouse's batches";
    EXPECT_EQ(at(iID, 1), kV);
    EXPECT_EQ(at(iName, 1), "维生素C片");
    EXPECT_EQ(at(iBatch_No, 1), "B8");
    EXPECT_EQ(at(iCreate_Date, 1), "2023-12-01");
    EXPECT_EQ(at(iRemain_Num, 1), "6") << "the batch's stock";
    EXPECT_EQ(at(iStorePos_ID, 1), "1");
    EXPECT_EQ(at(iStorePos_Name, 1), "主仓库");
    EXPECT_EQ(at(iNum, 1), "1");
    EXPECT_EQ(at(iUnitPrice, 1), "8.80");
    EXPECT_EQ(w->eOShould_Amt->text(), "8.80");
    EXPECT_TRUE(w->btnOK->isEnabled());
    EXPECT_EQ(w->StringGrid1->Col(), w->col(iNum));

    // The picked batch is the one the save draws on.
    t.dialogs.answers = {IDYES};
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_EQ(stock_fixture::OutNum(b8), 1);

    w->eStorePos_ID->clear();
    go(iID, 1);
    QTest::keyClick(w->StringGrid1, Qt::Key_F2);
    EXPECT_EQ(Messages().value(Messages().size() - 1), "请先选择仓库");
    EXPECT_EQ(w->focusWidget(), w->eStorePos_ID);
}

// A return with 按已出库的退货: goods are picked from what the client bought, one line per
// earlier document and batch; the line shows the stock the goods go back to, not the sold
// quantity, and the saved return names the sale it came from.
TEST_F(SaleWindowTest, ReturnPicksFromTheClientsSoldRows) {
    SysPara.OutRidByOuted = QStringLiteral("Y");
    SysPara.HideClient = QStringLiteral("N");
    const QString sold = SaveSale(t.db(), Sale({Line(kG, 4, 9.5)}));
    SaveSale(t.db(), Sale({Line(kV, 2, 8.8)}, QStringLiteral("m001")));
    TOutMemo_F* w = open('Y');
    w->eClient_ID2->setText("gr001");
    go(iID, 1);
    QStringList offered;
    WhenShown<TPopCode_F>([&offered](TPopCode_F* f) {
        TResultModel* m = f->DBGrid_Code->Model();
        for (int r = 0; r < m->rowCount(); ++r)
            offered << m->RawText(r, m->FieldIndex(QStringLiteral("OutBase_No"))).trimmed() + ':' +
                           m->RawText(r, m->FieldIndex(QStringLiteral("Material_ID"))).trimmed();
        QTest::keyClick(f->DBGrid_Code, Qt::Key_Return);
    });
    QTest::keyClick(w->StringGrid1, Qt::Key_F2);
    EXPECT_EQ(offered, QStringList{sold + ':' + kG}) << "only what this client bought";
    EXPECT_EQ(at(iID, 1), kG);
    EXPECT_EQ(at(iNum, 1), "-1");
    EXPECT_EQ(at(iRemain_Num, 1), "9") << "13 in stock less the 4 sold";
    EXPECT_EQ(w->HeadNo, sold);
    EXPECT_EQ(w->eOShould_Amt->text(), "-9.50");

    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    ASSERT_FALSE(w->SavedNo.isEmpty());
    EXPECT_EQ(Value("select Head_No from aOutMemo where OutBase_No=?", {w->SavedNo}).toString().trimmed(), sold);
    EXPECT_TRUE(w->HeadNo.isEmpty());

    // A return given up leaves no source for the next one.
    go(iID, 1);
    WhenShown<TPopCode_F>([](TPopCode_F* f) { QTest::keyClick(f->DBGrid_Code, Qt::Key_Return); });
    QTest::keyClick(w->StringGrid1, Qt::Key_F2);
    ASSERT_EQ(w->HeadNo, sold);
    t.dialogs.answers = {IDYES};   // 确实要放弃当前录入的数据吗？
    w->btnCancel->click();
    EXPECT_TRUE(w->HeadNo.isEmpty());
    w->btnAdd->click();
    t.dialogs.shown.clear();

    // No client, no earlier sales to pick from.
    w->eClient_ID2->clear();
    go(iID, 1);
    QTest::keyClick(w->StringGrid1, Qt::Key_F2);
    EXPECT_EQ(Messages(), QStringList{"请先选择客户"});
    EXPECT_EQ(w->focusWidget(), w->eClient_ID2);
}

// A modify that asks more of a line than the stock holds: when a later line carries the same
// goods (the sale took two batches), the stock of the goods stands there, so this line keeps its
// saved quantity and the cursor goes to that line; without one the shortage stops the save.
TEST_F(SaleWindowTest, ModifyBeyondTheStockPointsToTheLaterLineOfTheSameGoods) {
    const struct {
        const char* what;
        int row;
        const char* qty;
        QStringList messages;
        const char* qtyAfter;   // of the changed line
        int cursorRow;
        double g1, g2;           // Out_Num of the two batches afterwards
    } cases[] = {
        {"a later line of the goods", 1, "12", {"板蓝根颗粒 10g*20袋的库存已合并至第2行，请到第2行修改"}, "5", 2, 5, 2},
        {"the last line", 2, "9", {"第2行，板蓝根颗粒 10g*20袋 库存不足，不能出库！"}, "9", 2, 5, 2},
        {"covered by the stock", 2, "8", {}, "", 0, 5, 8},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        const QString no = SaveSale(t.db(), Sale({Line(kG, 7, 9.5)}));   // 5 of the older batch, 2 of the newer
        TOutMemo_F* w = reopen(no);
        ASSERT_EQ(at(iNum, 1), "5");
        ASSERT_EQ(at(iNum, 2), "2");
        setQty(c.row, QString::fromLatin1(c.qty));
        t.dialogs.answers = {IDYES};   // 应收与实收不相等: save
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
        QStringList shown = Messages();
        shown.removeAll("应收金额与实收金额不相等，确实要保存吗？");
        EXPECT_EQ(shown, c.messages) << c.what << Messages().join('|').toStdString();
        EXPECT_EQ(stock_fixture::OutNum(shop_->g1), c.g1) << c.what;
        EXPECT_EQ(stock_fixture::OutNum(shop_->g2), c.g2) << c.what;
        if (c.cursorRow == 0) {
            EXPECT_FALSE(w->isVisible()) << "a saved modify closes the window";
        } else {
            EXPECT_EQ(at(iNum, c.row), QString::fromLatin1(c.qtyAfter)) << c.what;
            EXPECT_EQ(w->StringGrid1->Row(), c.cursorRow) << c.what;
            EXPECT_EQ(w->StringGrid1->Col(), w->col(iNum)) << c.what;
            EXPECT_TRUE(w->btnOK->isEnabled()) << c.what;
            Screenshot(w, QStringLiteral("sales_modify_stop_%1").arg(c.row));
        }
        // Give the stock back for the next case.
        ExecBound("update aAuditor set Out_Num=0");
        ExecBound("delete from aOutMemo");
        ExecBound("delete from aShouldGet");
    }
}

// Under audit, a document audited since it was opened is modified only after the operator
// confirms: No clears and closes the window and writes nothing; Yes saves, the batch getting
// the decrease back.
TEST_F(SaleWindowTest, ModifyingAnAuditedSaleIsConfirmedFirst) {
    const QString warning = "警告！此单据已被审核，确实要修改吗？\r\n注：当前情况下不能修改数量，否则库存会出错！";
    const struct {
        const char* what;
        int answer;
        double qtyAfter, outNumAfter;
    } cases[] = {
        {"No", IDNO, 3, 3},
        {"Yes", IDYES, 2, 2},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        Para("NeedAudit", "Y");
        const QString no = SaveSale(t.db(), Sale({Line(kG, 3, 9.5)}));
        TOutMemo_F* w = reopen(no);   // opened before the audit: the window holds it unaudited
        TSaleDoc pass = Reopen(no);
        pass.auditShown = true;
        pass.auditChoice = "V";
        pass.auditMan = "审核员";
        SaveSale(t.db(), pass);
        ASSERT_EQ(stock_fixture::OutNum(shop_->g1), 3) << c.what;

        setQty(1, "2");
        w->eOReal_Amt->setText(w->eOShould_Amt->text());
        DBVarObj->DataChanged = false;
        t.dialogs.answers = {c.answer};
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
        EXPECT_EQ(Messages(), QStringList{warning}) << c.what << Messages().join('|').toStdString();
        EXPECT_EQ(t.dialogs.shown.value(0).icon, MsgIcon::Warning) << c.what;
        EXPECT_FALSE(w->isVisible()) << c.what;
        EXPECT_TRUE(at(iName, 1).isEmpty()) << c.what;
        EXPECT_TRUE(DBVarObj->DataChanged) << c.what;
        EXPECT_EQ(Value("select PerOut_Num from aOutMemo where OutBase_No=?", {no}).toDouble(), c.qtyAfter) << c.what;
        EXPECT_EQ(Value("select Audit_State from aOutMemo where OutBase_No=?", {no}).toString().trimmed(), "V") << c.what;
        EXPECT_EQ(stock_fixture::OutNum(shop_->g1), c.outNumAfter) << c.what;

        ExecBound("update aAuditor set Out_Num=0");
        ExecBound("delete from aOutMemo");
        ExecBound("delete from aShouldGet");
    }
}

// The front desk opens on the walk-in customer, created when the unit has none, and a sale is
// saved with F5 from the cash field.
TEST_F(SaleWindowTest, FrontDeskSellsToTheWalkInCustomerAndSavesFromTheCashField) {
    SysPara.HideClient = QStringLiteral("N");
    ExecBound("delete from aClient where Client_ID='gr001'");
    WindowRole role;
    role.regName = QStringLiteral("PosOut_F");
    role.title = QStringLiteral("Pos前台销售");
    role.kind = 'N';
    w_.reset(static_cast<TOutMemo_F*>(MakeWindow(QStringLiteral("TOutMemo_F"), role)));
    TOutMemo_F* w = w_.get();
    w->btnAdd->click();   // as the menu's opener does
    w->resize(1024, 700);
    w->show();
    EXPECT_EQ(w->eClient_ID2->text(), "gr001");
    EXPECT_EQ(w->eClient_Name->text(), "普通个人客户");
    EXPECT_EQ(w->eClientType_ID->text(), "01");
    EXPECT_EQ(w->eStorePos_ID->text(), "1");
    type(kGBar);
    w->eAmt->setFocus();
    QTest::keyClicks(w->eAmt, "20");
    EXPECT_EQ(w->eChange->text(), "10.50");
    Screenshot(w, "pos_walk_in");
    QTest::keyClick(w->eAmt, Qt::Key_F5);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    const QString no = w->SavedNo;
    ASSERT_FALSE(no.isEmpty());
    EXPECT_EQ(Value("select Client_ID2 from aOutMemo where OutBase_No=? and RowNo=1", {no}).toString(), "gr001");
    EXPECT_EQ(Value("select Client_Name||ClientType_ID from aClient where Client_ID='gr001'").toString(), "普通个人客户01");
    // The next sale starts on the walk-in customer again.
    EXPECT_EQ(w->eClient_ID2->text(), "gr001");
}

// F5 saves from every field of the sales header and footer, not only from the grid.
TEST_F(SaleWindowTest, F5SavesFromEveryField) {
    SysPara.HideClient = QStringLiteral("N");
    TOutMemo_F* w = open();
    QStringList saved;
    const QList<QWidget*> fields{w->eClient_ID2, w->eAmt, w->eLeaguer_Card, w->ePerOut_Date, w->eRemark};
    for (QWidget* field : fields) {
        if (w->eClient_ID2->text().isEmpty()) QTest::keyClicks(w->eClient_ID2, "gr001");
        go(iBar_No, 1);
        type(kVBar);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F5);
        EXPECT_TRUE(Messages().isEmpty()) << field->metaObject()->className() << Messages().join('|').toStdString();
        saved << w->SavedNo;
    }
    saved.removeDuplicates();
    EXPECT_EQ(saved.size(), fields.size()) << saved.join('|').toStdString();
    EXPECT_EQ(Value("select count(distinct OutBase_No) from aOutMemo").toInt(), fields.size());
}

// 预览打印 opens the print dialog on the sale just saved with its cash; 直接打印 prints it at
// once in the style chosen last, here into a PDF (no printer) of which the operator is told.
TEST_F(SaleWindowTest, PrintButtonsPrintTheSaleJustSaved) {
    DesktopRecorder desktop;
    TOutMemo_F* w = open();
    EXPECT_FALSE(w->btnPrint->isEnabled());
    EXPECT_FALSE(w->btnQuickPrint->isEnabled());
    type(kGBar);
    w->eAmt->setFocus();
    QTest::keyClicks(w->eAmt, "10");
    QTest::keyClick(w->eAmt, Qt::Key_F5);
    const QString no = w->SavedNo;
    ASSERT_FALSE(no.isEmpty()) << Messages().join('|').toStdString();
    ASSERT_TRUE(w->btnQuickPrint->isEnabled());
    ASSERT_TRUE(w->btnPrint->isEnabled());

    bool shown = false;
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        shown = true;
        EXPECT_EQ(d->eType->text(), "出库单");
        EXPECT_EQ(d->BillNo, no);
        EXPECT_EQ(d->BillSql, "10");
        EXPECT_EQ(d->eBillType_Name->text(), Value("select max(oBillType_Name) from V_aOutMemo where OutBase_No=?", {no}).toString());
        d->eStyleOut->setCurrentText("样式六(销售出库单)");
    });
    QTest::mouseClick(w->btnPrint, Qt::LeftButton);
    EXPECT_TRUE(shown);

    QTest::mouseClick(w->btnQuickPrint, Qt::LeftButton);
    ASSERT_EQ(desktop.opened.size(), 1) << Messages().join('|').toStdString();
    const QString pdf = desktop.opened.first();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(Messages(), QStringList{"本机没有安装打印机，已打印到PDF文件：\r\n" + pdf});
    EXPECT_TRUE(LastBillPages().pageTexts(0).join('|').contains(no));
    EXPECT_TRUE(LastBillPages().pageTexts(0).join('|').contains("板蓝根颗粒"));
}

// A sale saved through the checkout leaves no progress bar and no busy cursor behind.
TEST_F(SaleWindowTest, ASaleThroughTheCheckoutLeavesNoProgressBehind) {
    new TMain_F;
    SysPara.PopCashForm = QStringLiteral("Y");
    SysPara.NonePopAmtView = QStringLiteral("Y");
    TOutMemo_F* w = open();
    type(kGBar);
    QTest::keyClicks(w->eAmt, "10");
    WhenShown<TPopCharge_F>([](TPopCharge_F* d) { QTest::mouseClick(d->btnOK, Qt::LeftButton); });
    QTest::keyClick(w->eAmt, Qt::Key_F5);
    ASSERT_FALSE(w->SavedNo.isEmpty()) << Messages().join('|').toStdString();
    EXPECT_TRUE(Main_F->SMProgressBar1->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

namespace {
// Picks the mode of `code` in the open payment-mode picker; the codes it offered go to `offered`.
void pickMode(const char* code, QStringList* offered = nullptr) {
    WhenShown<TPopCode_F>([=](TPopCode_F* f) {
        TResultModel* m = f->DBGrid_Code->Model();
        const int id = m->FieldIndex(QStringLiteral("AmtMode_ID"));
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString c = m->RawText(r, id).trimmed();
            if (offered) *offered << c;
            if (c == QLatin1String(code)) f->DBGrid_Code->setCurrentIndex(m->index(r, f->DBGrid_Code->VisibleColumnsInOrder().value(0)));
        }
        QTest::keyClick(f->DBGrid_Code, Qt::Key_Return);
    });
}
QList<QSqlRecord> savedRecords(const QString& no) {
    QList<QSqlRecord> rows;
    QSqlQuery q = SqlExec(MainDatabase(), "select * from V_aOutMemo where ComUnit_ID='1' and OutBase_No=? order by RowNo", {no});
    while (q.next()) rows << q.record();
    return rows;
}
QString otherModes(const QString& no) {
    QStringList rows;
    QSqlQuery q = SqlExec(MainDatabase(),
                          "select RowNo,AmtMode_ID,Real_Amt,Remark from aOtherAmtMode where ComUnit_ID='1' and OutBase_No=? order by RowNo", {no});
    while (q.next()) rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}.join(',');
    return rows.join('|');
}
}  // namespace

// 其它 shows the modes grid; a mode is only picked (never 0 or 5), an amount takes a signed
// number only, Enter walks the row and opens the next one.  Rows 1 and 3 filled save as rows 1
// and 3 with the sale; reopened they show again, a deleted row goes at the next save, and
// 其它 unticked removes them all.
TEST_F(SaleWindowTest, FurtherPaymentModesAreSavedByTheirGridRowsWithTheSale) {
    for (auto [id, name] : {std::pair{2, "银行卡"}, {3, "微信"}})
        ExecBound("update or insert into cAmtMode(AmtMode_ID,AmtMode_Name) values(?,?) matching(AmtMode_ID)",
                         {id, QString::fromUtf8(name)});
    TOutMemo_F* w = open();
    type(kGBar);
    setQty(1, "7");
    ASSERT_EQ(w->eOReal_Amt->text(), "66.50");
    TStringGrid* g = w->StringGridAmtMode;
    EXPECT_FALSE(g->isVisible());
    QTest::mouseClick(w->cbOtherAmtMode, Qt::LeftButton, {}, QPoint(8, w->cbOtherAmtMode->height() / 2));
    ASSERT_TRUE(g->isVisible());
    ASSERT_EQ(w->focusWidget(), g);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);

    QTest::keyClicks(g, "ab");
    EXPECT_EQ(g->Cells(1, 1), "") << "a mode is picked, not typed";
    QStringList offered;
    pickMode("2", &offered);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_TRUE(offered.contains("2") && !offered.contains("0") && !offered.contains("5")) << offered.join(',').toStdString();
    EXPECT_EQ(g->Cells(1, 1), "银行卡");
    EXPECT_EQ(g->Cells(2, 1), "2");
    ASSERT_EQ(g->Col(), 3);
    QTest::keyClicks(g, "2x0");
    EXPECT_EQ(g->Cells(3, 1), "20");
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->Col(), 4);
    QTest::keyClicks(g, "POS");
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    // Row 2 stays empty: its amount and remark walked over, Enter in the remark opens row 3.
    QTest::keyClick(g, Qt::Key_Right);
    EXPECT_EQ(g->Col(), 3) << "the hidden code is stepped over";
    QTest::keyClick(g, Qt::Key_Right);
    QTest::keyClick(g, Qt::Key_Return);
    ASSERT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->Cells(0, 3), "3");
    pickMode("3");
    QTest::keyClick(g, Qt::Key_F2);
    QTest::keyClicks(g, "-1-2.5");
    EXPECT_EQ(g->Cells(3, 3), "-12.5");
    Screenshot(w, "pos_amt_modes");

    QTest::keyClick(g, Qt::Key_F5);
    ASSERT_FALSE(w->SavedNo.isEmpty()) << Messages().join('|').toStdString();
    const QString no = w->SavedNo;
    EXPECT_EQ(otherModes(no), "1,2,20,POS|3,3,-12.5,");
    EXPECT_FALSE(w->cbOtherAmtMode->isChecked()) << "the next sale starts without other modes";
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(g->Cells(1, 1), "");

    // Reopened: the rows come back in order; the second deleted and saved.
    const auto modify = [&] {
        w_.reset(new TOutMemo_F('N'));
        w_->resize(1280, 720);
        w_->ShowReopened('E', QStringLiteral("销售出库"), savedRecords(no));
        w_->show();
        return w_.get();
    };
    w = modify();
    g = w->StringGridAmtMode;
    EXPECT_TRUE(w->cbOtherAmtMode->isChecked());
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->Cells(1, 1) + g->Cells(3, 1) + '/' + g->Cells(1, 2) + g->Cells(3, 2), "银行卡20.00/微信-12.50");
    g->setFocus();
    g->setCurrentCell(1, 0);
    t.dialogs.answers = {IDYES, IDYES};   // 确实要删除此行吗; the received amount as loaded
    QTest::keyClick(g, Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(g->Cells(1, 2), "");
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_EQ(otherModes(no), "1,2,20,POS") << Messages().join('|').toStdString();

    w = modify();
    QTest::mouseClick(w->cbOtherAmtMode, Qt::LeftButton, {}, QPoint(8, w->cbOtherAmtMode->height() / 2));
    EXPECT_FALSE(w->StringGridAmtMode->isVisible());
    t.dialogs.answers = {IDYES};
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_EQ(otherModes(no), "") << Messages().join('|').toStdString();
}

// Payment mode 5 (unpaid) empties the amount received as it is typed; another mode leaves it.
TEST_F(SaleWindowTest, TheUnpaidModeEmptiesTheAmountReceived) {
    TOutMemo_F* w = open();
    type(kGBar);
    ASSERT_EQ(w->eOReal_Amt->text(), "9.50");
    w->eAmtMode_ID->setFocus();
    w->eAmtMode_ID->selectAll();
    QTest::keyClicks(w->eAmtMode_ID, "2");
    EXPECT_EQ(w->eOReal_Amt->text(), "9.50");
    w->eAmtMode_ID->selectAll();
    QTest::keyClicks(w->eAmtMode_ID, "5");
    EXPECT_EQ(w->eOReal_Amt->text(), "");
}
