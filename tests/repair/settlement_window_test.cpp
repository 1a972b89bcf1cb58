// The settlement window driven by keys: a direct settlement priced by work hours, the checks
// that stop a save, and a saved settlement reopened to be modified or refused.
#include "repair/settlement_window.h"

#include "common/button_edit.h"
#include "common/code_picker.h"
#include "common/document_reopeners.h"
#include "common/result_grid.h"
#include "common/screen_fit.h"
#include "common/string_grid.h"
#include "config/config_services.h"
#include "sales/client_debts_panel.h"
#include "tests/common/modal_driver.h"
#include "tests/repair/settle_shop.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
using W = TCarSettle_F;

class SettlementWindow : public SettleShop {
protected:
    SettlementWindow() {
        // Private cars are priced by work hours at 8.00 an hour with 10 % off.
        SqlExec(MainDatabase(), "update cClientType set ClientType_IsDE='Y' where ClientType_ID='01'");
        SysPara.Work_Price = QStringLiteral("Y");
        SysPara.SettleWorkPrice = QStringLiteral("8");
        SysPara.SettleAgio = QStringLiteral("0.9");
    }
    // 新建, the order typed into 报修单号 and loaded.
    void loadOrder(W& w) {
        QTest::mouseClick(w.btnAdd, Qt::LeftButton);
        w.eFix_No->setFocus();
        w.eFix_No->clear();
        type(w.eFix_No, fixNo);
        key(w.eFix_No, Qt::Key_Return);
    }
    static void typeCell(W& w, GridRole role, int row, const QString& text) {
        w.StringGrid1->setFocus();
        w.StringGrid1->setCurrentCell(row - 1, w.col(role) - 1);
        type(w.StringGrid1, text);
        key(w.StringGrid1, Qt::Key_Return);
    }
    static QString cellOf(W& w, GridRole role, int row) { return w.StringGrid1->Cells(w.col(role), row).trimmed(); }
};
}  // namespace

TEST_F(SettlementWindow, DirectSettlementByWorkHours) {
    W w;
    w.show();
    loadOrder(w);
    EXPECT_EQ(w.lCurState->text(), QStringLiteral("直接结算"));
    EXPECT_EQ(w.eOutBase_No->text(), QStringLiteral("XS2504-00001"));   // the preview
    EXPECT_EQ(cellOf(w, iName, 1), QStringLiteral("更换机油"));
    EXPECT_EQ(w.eWork_Price->text(), QStringLiteral("8"));
    EXPECT_EQ(cellOf(w, W::kAgio, 1), QStringLiteral("0.9"));
    typeCell(w, W::kWorkTime, 1, QStringLiteral("3"));
    EXPECT_EQ(cellOf(w, W::kRetail, 1), QStringLiteral("24.00"));
    EXPECT_EQ(cellOf(w, W::kFee, 1), QStringLiteral("21.60"));
    EXPECT_EQ(w.eOShould_Amt->text(), QStringLiteral("21.60"));
    EXPECT_EQ(w.eOReal_Amt->text(), QStringLiteral("21.60"));
    w.resize(1100, 760);
    Shot(&w, "settlement");
    key(w.StringGrid1, Qt::Key_F5);
    ASSERT_EQ(w.SavedNo, QStringLiteral("XS2504-00001")) << Messages().join('|').toStdString();
    EXPECT_EQ(value("select CurState from V_bCarFix where Fix_No=?", {fixNo}), QStringLiteral("已结算"));
    EXPECT_EQ(value("select count(*) from aOutMemo where OutBase_No=?", {w.SavedNo}), QStringLiteral("1"));
    EXPECT_EQ(value("select count(*) from aShouldGet where OutListNo=?", {w.SavedNo}), QStringLiteral("1"));
    EXPECT_EQ(value("select sGet_Amt from aShouldGet where OutListNo=?", {w.SavedNo}), QStringLiteral("21.6"));
    EXPECT_EQ(w.ActionCode, 'A');   // the next settlement starts at once

    // The settled order is not offered again, another order is; typed in, it is refused.
    const QString other = NewOrder(QStringLiteral("苏B54321"));
    QStringList offered;
    WhenShown<TPopCode_F>([&](TPopCode_F* f) {
        TResultModel* m = f->DBGrid_Code->Model();
        for (int r = 0; r < m->rowCount(); ++r) offered << m->Text(r, m->FieldIndex(QStringLiteral("Fix_No")));
    });
    QTest::mouseClick(w.eFix_No->Button, Qt::LeftButton);
    EXPECT_EQ(offered, QStringList{other});
    loadOrder(w);
    key(w.StringGrid1, Qt::Key_F5);
    EXPECT_TRUE(Messages().contains(QStringLiteral("报修单") + fixNo + QStringLiteral("已被结算，不能重复结算！")))
        << Messages().join('|').toStdString();
}

// With quantities shown whole, the order's services take the settlement discount as it is set,
// and each service, from the order or typed, its commission rate.
TEST_F(SettlementWindow, TheSettlementDiscountKeepsItsPlacesWhileQuantitiesShowWhole) {
    SysPara.SettleAgio = QStringLiteral("0.85");
    SysPara.DigitNumOfNum = QStringLiteral("0");
    ApplyDigitFormats();
    ASSERT_TRUE(ExecBound("update aMaterial set mFix_Per=2.5 where Material_ID='FW100001'"));
    ASSERT_TRUE(ExecBound("update aMaterial set mFix_Per=0.1 where Material_ID='FW100002'"));
    W w;
    w.show();
    loadOrder(w);
    EXPECT_EQ(cellOf(w, W::kAgio, 1), QStringLiteral("0.85"));
    EXPECT_EQ(cellOf(w, W::kFixPer, 1), QStringLiteral("2.5"));
    typeCell(w, iName, 2, QStringLiteral("四轮定位"));
    EXPECT_EQ(cellOf(w, W::kFixPer, 2), QStringLiteral("0.1"));
}

// A settlement after a requisition that drew the oil change already: the oil change goes out
// once, the new alignment once, the parts stay as the oldest batches gave them.
TEST_F(SettlementWindow, ARequisitionsServiceGoesOutOnceAndItsPartsCameFromTheOldestBatches) {
    const QString req = Requisition(6, true);
    W w;
    w.show();
    loadOrder(w);
    EXPECT_EQ(w.lCurState->text(), QStringLiteral("已领料"));
    EXPECT_EQ(w.StringGrid2->Cells(W::pNum, 1).trimmed() + ',' + w.StringGrid2->Cells(W::pNum, 2).trimmed(), QStringLiteral("5,1"));
    typeCell(w, iName, 2, QStringLiteral("四轮定位"));
    typeCell(w, W::kWorkTime, 1, QStringLiteral("1"));
    typeCell(w, W::kWorkTime, 2, QStringLiteral("2"));
    key(w.StringGrid1, Qt::Key_F5);
    ASSERT_EQ(w.SavedNo, req) << Messages().join('|').toStdString();
    EXPECT_EQ(value("select list(trim(Material_ID) || ':' || cast(n as integer), ',') from (select Material_ID, sum(PerOut_Num) as n "
                    "from aOutMemo where OutBase_No=? group by Material_ID)",
                    {req}),
              QStringLiteral("01010001:6,FW100001:1,FW100002:1"));
    EXPECT_EQ(stock_fixture::OutNum(g1), 5);
    EXPECT_EQ(stock_fixture::OutNum(g2), 1);
    EXPECT_EQ(value("select CurState from V_bCarFix where Fix_No=?", {fixNo}), QStringLiteral("已结算"));
}

// A settlement the database refuses halfway (here a trigger on its rows) leaves no sales row, no
// stock change, no receivable and the order as it was; the window keeps what was entered, and
// once the cause is gone the same entries save.
TEST_F(SettlementWindow, ARefusedSettlementWritesNothingAndKeepsItsEntries) {
    SqlExec(MainDatabase(), "create exception E_TEST 'refused by the test'");
    SqlExec(MainDatabase(), "create trigger T_SETTLE_FAIL for bSettle before insert as begin exception E_TEST; end");
    W w;
    w.show();
    loadOrder(w);
    typeCell(w, W::kWorkTime, 1, QStringLiteral("3"));
    key(w.StringGrid1, Qt::Key_F5);
    EXPECT_TRUE(w.SavedNo.isEmpty());
    EXPECT_TRUE(Messages().join('|').contains(QStringLiteral("refused by the test"))) << Messages().join('|').toStdString();
    EXPECT_EQ(value("select (select count(*) from aOutMemo) || '|' || (select count(*) from aShouldGet) || '|' || "
                    "(select count(*) from bSettle) || '|' || (select CurState from bCarFix where Fix_No=?) from rdb$database",
                    {fixNo}),
              QStringLiteral("0|0|0|I"));
    EXPECT_EQ(cellOf(w, iName, 1), QStringLiteral("更换机油"));
    EXPECT_EQ(w.eOShould_Amt->text(), QStringLiteral("21.60"));
    EXPECT_TRUE(w.btnOK->isEnabled());

    SqlExec(MainDatabase(), "drop trigger T_SETTLE_FAIL");
    key(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(w.SavedNo, QStringLiteral("XS2504-00001")) << Messages().join('|').toStdString();
    EXPECT_EQ(value("select sGet_Amt from aShouldGet where OutListNo=?", {w.SavedNo}), QStringLiteral("21.6"));
}

TEST_F(SettlementWindow, ChecksStopTheSave) {
    const struct {
        const char* message;
        std::function<void(W&)> spoil;
    } cases[] = {
        {"折扣值必须>0！示例：0.88表示打八八折。", [](W& w) { w.StringGrid1->SetCells(w.col(W::kAgio), 1, QStringLiteral("0")); }},
        {"提成比例不能大于100％！", [](W& w) { w.StringGrid1->SetCells(w.col(W::kFixPer), 1, QStringLiteral("101")); }},
        {"说明最多只能输入4行！", [](W& w) { w.eRemark->setPlainText(QStringLiteral("1\n2\n3\n4\n5")); }},
        {"请选择要结算的报修单！", [](W& w) { w.eFix_No->setText(QStringLiteral("请选择...")); }},
        {"维修项目第一行必须录入！", [](W& w) {
             w.StringGrid1->SetCells(w.col(iName), 2, w.StringGrid1->Cells(w.col(iName), 1));
             w.StringGrid1->SetCells(w.col(iID), 2, w.StringGrid1->Cells(w.col(iID), 1));
             w.StringGrid1->SetCells(w.col(iName), 1, QString());
             w.StringGrid1->SetCells(w.col(iID), 1, QString());
         }},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        t.dialogs.answers.clear();
        W w;
        w.show();
        loadOrder(w);
        typeCell(w, W::kWorkTime, 1, QStringLiteral("3"));
        c.spoil(w);
        t.dialogs.answers = {IDYES, IDYES};   // a zero fee and what it leaves unpaid are meant
        key(w.StringGrid1, Qt::Key_F5);
        EXPECT_TRUE(Messages().contains(QString::fromUtf8(c.message))) << c.message << " / " << Messages().join('|').toStdString();
        EXPECT_TRUE(w.SavedNo.isEmpty()) << c.message;
        EXPECT_TRUE(w.btnOK->isEnabled()) << c.message;
    }
    EXPECT_EQ(value("select count(*) from bSettle"), QStringLiteral("0"));
}

TEST_F(SettlementWindow, ASavedSettlementReopensToBeModifiedOrRefused) {
    const QString req = Requisition(2, false);
    W w;
    w.show();
    loadOrder(w);
    EXPECT_EQ(w.lCurState->text(), QStringLiteral("已领料"));
    EXPECT_EQ(w.eOutBase_No->text(), req);
    EXPECT_EQ(w.StringGrid2->Cells(W::pName, 1).trimmed(), QStringLiteral("板蓝根颗粒"));
    typeCell(w, W::kWorkTime, 1, QStringLiteral("2"));
    // 50 of rebate lowers what is due and shows what was due before it.
    w.eClient_Prize->setText(QStringLiteral("5"));
    w.ApplyClientRebate();
    EXPECT_EQ(w.lShould->text(), QStringLiteral("返利后应收"));
    EXPECT_EQ(w.eOShould_Amt->text(), QStringLiteral("33.40"));   // 14.40 + 24.00 of parts - 5
    EXPECT_EQ(w.eOPreShould_Amt->text(), QStringLiteral("38.40"));
    key(w.StringGrid1, Qt::Key_F5);
    ASSERT_EQ(w.SavedNo, req) << Messages().join('|').toStdString();
    EXPECT_EQ(value("select Client_Prize from aOutMemo where OutBase_No=? and RowNo=1", {req}), QStringLiteral("5"));
    EXPECT_EQ(value("select count(*) from bCarSubFix where Work_Item=?", {QStringLiteral("客户返利")}), QStringLiteral("0"));

    // Reopened to collect the debt, the received amount is what the operator enters.
    t.dialogs.answers = {IDYES};   // 应收合计与实收合计不相等
    OnModal([](QWidget* m) {
        auto* s = qobject_cast<W*>(m);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->windowTitle(), QStringLiteral("收欠款..."));
        EXPECT_EQ(s->eOShould_Amt->text(), QStringLiteral("33.40"));
        EXPECT_EQ(s->eClient_Prize->text(), QStringLiteral("5.00"));
        Shot(s, "settlement_debt");
        s->eOReal_Amt->setText(QStringLiteral("20"));
        QTest::keyClick(s->StringGrid1, Qt::Key_F5);
        if (s->isVisible()) s->close();   // a refused save would leave it open
    });
    EXPECT_TRUE(ReopenDocument(QStringLiteral("ReopenCarSettle"), 'Q', req, QStringLiteral("结算单"))) << Messages().join('|').toStdString();
    EXPECT_EQ(value("select OReal_Amt from bSettle where Settle_No=? and RowNo=1", {req}), QStringLiteral("20"));
    EXPECT_EQ(value("select sReal_Amt from aShouldGet where OutListNo=?", {req}), QStringLiteral("20"));

    // With the accounts keeping the receipts, a settlement with one is not modified any more.
    sale_fixture::Para(QStringLiteral("AccDefAmt"), QStringLiteral("Y"));
    EXPECT_FALSE(ReopenDocument(QStringLiteral("ReopenCarSettle"), 'E', req, QStringLiteral("结算单")));
    EXPECT_TRUE(Messages().contains(QStringLiteral("此单据已被财务结算，不能修改！")));
}

// 设置列宽 on the parts grid keeps its widths for the next window, unless the operator says no.
TEST_F(SettlementWindow, ThePartsGridKeepsItsColumnWidths) {
    const auto widths = [] {
        W w;
        w.StringGrid2->SetColWidths(3, 222);
        QAction* save = w.StringGrid2->findChild<QMenu*>(QStringLiteral("pmParts"))->findChild<QAction*>(QStringLiteral("NPartColWidths"));
        save->trigger();
    };
    t.dialogs.answers = {IDNO};
    widths();
    EXPECT_NE(W().StringGrid2->ColWidths(3), 222);
    t.dialogs.answers = {IDYES};
    widths();
    EXPECT_TRUE(t.dialogs.texts().contains(QStringLiteral("列宽保存完毕！")));
    EXPECT_EQ(W().StringGrid2->ColWidths(3), 222);
}

// After 新建 the rows of both grids are dragged by their numbers; the settlement is saved in
// the order the operator left them.  An idle window keeps its rows.
TEST_F(SettlementWindow, RowsAreDraggedByTheirNumbersAndSavedInThatOrder) {
    const QString req = Requisition(6, false);   // five from the older batch, one from the newer
    const auto drag = [](TStringGrid* g, int from, int to) {
        QHeaderView* numbers = g->verticalHeader();
        // Past the middle of the target row, on the side the row comes from.
        const auto at = [&](int row) {
            return QPoint(numbers->width() / 2,
                          numbers->sectionViewportPosition(row - 1) + numbers->sectionSize(row - 1) / 2 + (to > from ? 3 : -3));
        };
        QTest::mousePress(numbers->viewport(), Qt::LeftButton, {}, at(from));
        QTest::mouseMove(numbers->viewport(), (at(from) + at(to)) / 2);
        QTest::mouseMove(numbers->viewport(), at(to));
        QTest::mouseRelease(numbers->viewport(), Qt::LeftButton, {}, at(to));
    };
    const auto column = [](TStringGrid* g, int col) {
        QStringList cells;
        for (int r = 1; r < g->RowCount() && !g->Cells(col, r).trimmed().isEmpty(); ++r) cells << g->Cells(col, r).trimmed();
        return cells.join(',');
    };
    W w;
    w.resize(1100, 760);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.StringGrid2->SetCells(W::pName, 1, QStringLiteral("x"));
    drag(w.StringGrid2, 1, 2);
    EXPECT_EQ(w.StringGrid2->Cells(W::pName, 1), QStringLiteral("x")) << "an idle window keeps its rows";

    loadOrder(w);
    ASSERT_EQ(column(w.StringGrid2, W::pNum), QStringLiteral("5,1"));
    const QString olderOrder = w.StringGrid2->Cells(W::pOrder, 1);
    drag(w.StringGrid2, 1, 2);
    EXPECT_EQ(column(w.StringGrid2, W::pNum), QStringLiteral("1,5"));
    EXPECT_EQ(w.StringGrid2->Cells(W::pOrder, 2), olderOrder) << "the hidden sales row moves with its part";
    EXPECT_EQ(w.StringGrid2->Cells(0, 1) + w.StringGrid2->Cells(0, 2), QStringLiteral("12")) << "the numbers follow";

    typeCell(w, iName, 2, QStringLiteral("四轮定位"));
    typeCell(w, W::kWorkTime, 1, QStringLiteral("1"));
    typeCell(w, W::kWorkTime, 2, QStringLiteral("2"));
    drag(w.StringGrid1, 2, 1);
    EXPECT_EQ(column(w.StringGrid1, w.col(iName)), QStringLiteral("四轮定位,更换机油"));
    EXPECT_EQ(column(w.StringGrid1, w.col(W::kWorkTime)), QStringLiteral("2,1"));
    Shot(&w, "settlement_dragged");

    key(w.StringGrid1, Qt::Key_F5);
    ASSERT_EQ(w.SavedNo, req) << Messages().join('|').toStdString();
    EXPECT_EQ(value("select list(cast(Settle_Num as integer) || ':' || cast(Work_Time as integer), ',') from "
                    "(select Settle_Num, Work_Time from bSettle where Settle_No=? order by RowNo)",
                    {req}),
              QStringLiteral("1:0,5:0,1:2,1:1"));
}

// 返利前应收 shows exactly while a rebate is entered: not on a new window, nor after a cancel.
TEST_F(SettlementWindow, TheDueBeforeTheRebateShowsOnlyWithARebate) {
    W w;
    w.show();
    const auto shown = [&] { return std::pair{w.lPreShould->isVisible() && w.eOPreShould_Amt->isVisible(), w.lShould->text()}; };
    const std::pair none{false, QStringLiteral("应收合计")};
    EXPECT_EQ(shown(), none) << "a new window";
    w.resize(1024, 620);   // a small screen's window
    QApplication::processEvents();
    Shot(&w, "settlement_new");
    EXPECT_GE(w.StringGrid1->viewport()->height(), 4 * w.StringGrid1->rowHeight(0)) << "the service items keep their rows";
    loadOrder(w);
    EXPECT_EQ(shown(), none) << "an order loaded";
    for (const auto& [rebate, expected] : {std::pair{"5", std::pair{true, QStringLiteral("返利后应收")}}, {"0", none}}) {
        w.eClient_Prize->setText(QLatin1String(rebate));
        w.ApplyClientRebate();
        EXPECT_EQ(shown(), expected) << rebate;
    }
    w.eClient_Prize->setText(QStringLiteral("5"));
    w.ApplyClientRebate();
    t.dialogs.answers = {IDYES};   // give up what was entered
    QTest::mouseClick(w.btnCancel, Qt::LeftButton);
    EXPECT_EQ(shown(), none) << "after a cancel";
}

// The debt panels read the sales rows themselves and list what the sales view lists: the
// settlement window's with its own columns (结算日期, 主修工), the sales window's with its own.
TEST_F(SettlementWindow, TheDebtPanelsListTheClientsOwingBillsAsTheSalesViewDoes) {
    TSettlement owing = Settlement();
    owing.services << Service("FW100001", "更换机油", 80);
    owing.due = 80, owing.received = 30;
    const QString settled = SaveSettlement(owing);
    const auto sale = [](const char* client, double paid) {
        TSaleDoc d = sale_fixture::Sale({sale_fixture::Line(sale_fixture::kG, 1, 12)}, QLatin1String(client));
        d.outDate = QStringLiteral("2025-04-06");
        d.shouldAmt = QStringLiteral("12");
        d.realAmt = QString::number(paid);
        return SaveSale(MainDatabase(), d);
    };
    const QString owed = sale("gr001", 2), prepaid = sale("gr001", 15);
    sale("gr001", 12);   // paid: not listed
    sale_fixture::AddClient(QStringLiteral("gr002"), QStringLiteral("另一位客户"));
    sale("gr002", 0);    // another client's
    SqlExec(MainDatabase(), "update aOutMemo set Client_Property='VIP' where OutBase_No=?", {owed});

    W w;
    w.resize(1100, 760);
    w.show();
    TClientDebtsPanel sales;
    const struct {
        TClientDebtsPanel* panel;
        const char* columns;
        const char* date;
    } panels[] = {{w.pClientOwe, "ClientType_Name,Client_ID2,Client_Name,Client_Property,Settle_Date,Work_Man,OutBase_No,Owe_Amt", "Settle_Date"},
                  {&sales, "ClientType_Name,Client_ID2,Client_Name,Client_Property,oBillType_Name,PerOut_Date,OutBase_No,Owe_Amt,Co_Seller,Out_Name",
                   "PerOut_Date"}};
    for (const auto& p : panels) {
        p.panel->ShowClientDebts(QStringLiteral("gr001"));
        TResultModel* m = p.panel->DBGridClientOwe->Model();
        const QList<QVariantList> expected =
            SqlRows(MainDatabase(), QStringLiteral("select ") + QLatin1String(p.columns) +
                                        QStringLiteral(" from V_aOutMemo where Client_ID2='gr001' and RowNo=1 and Owe_Amt<>0 and "
                                                       "ComUnit_ID='1' order by Owe_Amt,") + QLatin1String(p.date),
                    {});
        ASSERT_EQ(expected.size(), 3);
        ASSERT_EQ(m->rowCount(), expected.size()) << p.columns;
        ASSERT_EQ(m->columnCount(), expected[0].size());
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                EXPECT_EQ(m->Value(r, c).toString().trimmed(), expected[r][c].toString().trimmed()) << p.columns << " row " << r << " col " << c;
        EXPECT_EQ(m->Text(0, m->FieldIndex(QStringLiteral("OutBase_No"))), prepaid) << "the prepayment first";
        EXPECT_EQ(p.panel->eClientOweSum->text(), QStringLiteral("57.00"));   // 50 + 10 - 3
    }
    Shot(&w, "settlement_debts");
    TResultModel* m = w.pClientOwe->DBGridClientOwe->Model();
    EXPECT_EQ(m->Text(2, m->FieldIndex(QStringLiteral("OutBase_No"))), settled);
    EXPECT_EQ(m->Text(2, m->FieldIndex(QStringLiteral("Work_Man"))), QStringLiteral("李工"));
    EXPECT_EQ(m->Value(2, m->FieldIndex(QStringLiteral("Settle_Date"))).toDate(), QDate(2025, 4, 7));
    EXPECT_TRUE(m->Value(0, m->FieldIndex(QStringLiteral("Settle_Date"))).isNull()) << "a plain sale was never settled";
    QStringList captions;
    for (int c = 0; c < m->columnCount(); ++c) captions << m->Caption(c);
    EXPECT_TRUE(captions.contains(QStringLiteral("结算日期")) && captions.contains(QStringLiteral("主修工"))) << captions.join('|').toStdString();
}

// Reopened, a settlement is as wide as the screen less a pixel, 604 high on a screen 1024 wide
// and 490 on any other, every part of it still in sight.
TEST_F(SettlementWindow, AReopenedSettlementHasTheHeightOfItsScreen) {
    const QString req = Requisition(2, false);
    {
        W w;
        w.show();
        loadOrder(w);
        typeCell(w, W::kWorkTime, 1, QStringLiteral("2"));
        key(w.StringGrid1, Qt::Key_F5);
        ASSERT_EQ(w.SavedNo, req) << Messages().join('|').toStdString();
    }
    const struct {
        QRect screen;
        QSize size;
    } screens[] = {{{0, 0, 1024, 768}, {1023, 604}}, {{0, 0, 1280, 900}, {1279, 490}}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen.width());
        SetScreenArea(s.screen);
        QSize shown;
        OnModal([&](QWidget* m) {
            auto* w = qobject_cast<W*>(m);
            ASSERT_NE(w, nullptr);
            shown = w->size();
            // The grids keep rows to read and the footer stands inside the window.
            EXPECT_GE(w->StringGrid1->viewport()->height(), 2 * w->StringGrid1->verticalHeader()->defaultSectionSize());
            EXPECT_GE(w->StringGrid2->viewport()->height(), 2 * w->StringGrid2->verticalHeader()->defaultSectionSize());
            EXPECT_LE(w->pFoot->mapTo(w, QPoint(0, w->pFoot->height())).y(), w->height());
            Shot(w, QStringLiteral("settlement_reopened_%1").arg(s.screen.width()));
            w->btnOK->setEnabled(false);   // closed without the question
            w->close();
        });
        ReopenDocument(QStringLiteral("ReopenCarSettle"), 'E', req, QStringLiteral("结算单"));
        EXPECT_EQ(shown, s.size);
    }
}
