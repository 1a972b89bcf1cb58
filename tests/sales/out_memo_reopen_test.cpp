// Saved sales reopened in the sales window through the reopener: the modes, the refusals, a
// modify's stock, a save over another station's, and zeroing, on a fresh embedded database.
#include "common/button_edit.h"
#include "common/document_reopeners.h"
#include "common/screen_fit.h"
#include "common/string_grid.h"
#include "config/config_services.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "tests/common/modal_driver.h"
#include "tests/sales/sale_fixture.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStyle>
#include <QTest>
#include <QTimer>

using namespace sale_fixture;
using stock_fixture::OutNum;

namespace {
class OutMemoReopenTest : public ::testing::Test {
protected:
    OutMemoReopenTest() {
        ExecBound("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values('1',1,'主仓库')");
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        for (bool* p : {&CurOperator.P1, &CurOperator.P2, &CurOperator.P3, &CurOperator.P4, &CurOperator.P5, &CurOperator.P6}) *p = true;
        SysPara.DigitNumOfNum = QStringLiteral("0");
    }

    // Reopens through the protocol and acts on the sales window while it shows; the window is
    // closed afterwards without saving.  Gives what the reopener tells its caller.
    bool reopen(char mode, const QString& no, const std::function<void(TOutMemo_F*)>& act = {}) {
        QTimer timer;   // dies with this call: a refused reopening leaves nothing behind
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* w = qobject_cast<TOutMemo_F*>(QApplication::activeModalWidget());
            shown = w != nullptr;
            if (!w) return;
            shownSize = w->size();
            w->resize(1024, 700);
            if (act) act(w);
            if (!w->isVisible()) return;
            t.dialogs.answers << IDNO;   // 数据尚未保存，要保存吗？
            w->close();
        });
        shown = false;
        timer.start(0);
        return ReopenDocument(QStringLiteral("ReopenOutMemo"), mode, no, QStringLiteral("浏览出库单"));
    }
    static void setQty(TOutMemo_F* w, int row, const char* qty) {
        w->StringGrid1->setFocus();
        w->StringGrid1->SetCol(w->col(iNum));
        w->StringGrid1->SetRow(row);
        for (int i = 0; i < 10; ++i) QTest::keyClick(w->StringGrid1, Qt::Key_Backspace);
        QTest::keyClicks(w->StringGrid1, QLatin1String(qty));
        QTest::keyClick(w->StringGrid1, Qt::Key_Return);
    }
    // 保存 by its key; the amount received stays as loaded, which the operator confirms.
    void save(TOutMemo_F* w) {
        t.dialogs.answers << IDYES;   // 应收金额与实收金额不相等，确实要保存吗？
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    }
    QString qtyOf(const QString& no) {
        return Value("select sum(PerOut_Num) from aOutMemo where ComUnit_ID='1' and OutBase_No=?", {no}).toString();
    }
    void useGroup(const QStringList& codes, const QString& name = QStringLiteral("营业员")) {
        ExecBound("insert into sGroup(Group_ID,Group_Name) values('G1','营业组')");
        for (const QString& c : codes) ExecBound("insert into sGroupPower(Group_ID,Function_ID) values('G1',?)", {c});
        CurOperator.OperatorID = QStringLiteral("U1");
        CurOperator.OperatorName = name;
        CurOperator.GroupID = QStringLiteral("G1");
    }

    TestDatabase t;
    Shop shop;
    bool shown = false;
    QSize shownSize;   // the window's size as its reopener showed it
};
}  // namespace

// Each mode: its caption, whether 保存 stands, whether a quantity can be typed, and whether
// the grid offers 单据清零/作废.
TEST_F(OutMemoReopenTest, EachModeShowsItsCaptionButtonsAndEnterableCells) {
    const QString no = SaveSale(t.db(), Sale({Line(kG, 3, 9.5)}));
    const struct {
        char mode;
        const char* caption;
        bool save, qtyEnterable, zero;
    } cases[] = {
        {'E', "修改出库单", true, true, true},
        {'Q', "收欠款...", true, true, false},
        {'V', "审核出库单", true, false, false},
        {'F', "修改出库单 特殊项(付款方式、出库日期...)", true, false, false},
        {'0', "浏览出库单", false, false, false},
        {'C', "浏览出库单", false, false, false},   // a letter sales out does not take browses
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_FALSE(reopen(c.mode, no, [&](TOutMemo_F* w) {
            EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(w->btnOK->isVisible() && w->btnOK->isEnabled(), c.save);
            EXPECT_FALSE(w->btnAdd->isVisible());
            EXPECT_EQ(w->CanSelectCell(w->col(iNum), 1), c.qtyEnterable);
            EXPECT_EQ(w->NZero->isVisible(), c.zero);
            EXPECT_EQ(w->eOutBase_No->text(), no);
            EXPECT_EQ(w->StringGrid1->Cells(w->col(iNum), 1), "3");
            EXPECT_EQ(w->StringGrid1->Cells(w->col(iOldNum), 1), "3");
            EXPECT_EQ(w->StringGrid1->Cells(w->col(iInWare_No), 1), shop.g1.inWare);
            EXPECT_EQ(w->eOShould_Amt->text(), "28.50");
            if (c.mode == 'Q') {
                EXPECT_FALSE(w->eClient_ID2->isEnabled());
            }
        }));
        EXPECT_TRUE(shown);
    }
}

// A modify raising a line takes the rest first in first out, as a fresh sale of the whole
// quantity would; lowering one gives the difference back to the batch the line drew on.
// Reopened to modify or to browse, a sale takes the whole width of the screen, 604 high on a
// screen 1024 wide and 490 on any other, and its grid shows every column without scrolling.
TEST_F(OutMemoReopenTest, AReopenedSaleTakesTheScreensWidthAndShowsEveryColumn) {
    // Rows enough for the grid to scroll down.
    QList<TSaleLine> lines;
    for (int i = 0; i < 20; ++i) lines << Line(kV, 1, 9.5);
    const QString no = SaveSale(t.db(), Sale(lines));
    const struct {
        QRect screen;
        QSize size;
    } cases[] = {{{0, 0, 1024, 768}, {1024, 604}}, {{0, 0, 1280, 900}, {1280, 490}}};
    for (const auto& c : cases)
        for (const char mode : {'E', '0'}) {
            SCOPED_TRACE(std::to_string(c.screen.width()) + mode);
            SetScreenArea(c.screen);
            int scroll = -1;
            QStringList sideways;   // the parts showing a sideways scroll bar
            reopen(mode, no, [&](TOutMemo_F* w) {
                w->resize(shownSize);
                QApplication::processEvents();
                scroll = w->StringGrid1->horizontalScrollBar()->maximum();
                for (const QAbstractScrollArea* a : w->findChildren<QAbstractScrollArea*>())
                    if (a->isVisible() && a->horizontalScrollBar()->isVisible())
                        sideways << a->objectName() + '/' + a->metaObject()->className() + ':' + QString::number(a->horizontalScrollBar()->maximum());
                if (scroll != 0 || !sideways.isEmpty())
                    FailureShot(w, QStringLiteral("reopened-sale-%1%2").arg(c.screen.width()).arg(mode));
            });
            EXPECT_EQ(shownSize, c.size);
            EXPECT_EQ(scroll, 0);
            EXPECT_EQ(sideways, QStringList());
        }
}

// With quantities shown whole, a quantity retyped in a reopened sale prices its row, and the
// rows around it keep, at the discount each was saved with.
TEST_F(OutMemoReopenTest, ARetypedQuantityPricesAtTheSavedDiscount) {
    SysPara.DigitNumOfNum = QStringLiteral("0");
    ApplyDigitFormats();
    QList<TSaleLine> lines;
    for (const double qty : {4.0, 2.0}) {
        TSaleLine l = Line(kG, qty, 11.25);
        l.price = QStringLiteral("12.50");
        l.agio = QStringLiteral("0.9");
        lines << l;
    }
    const QString no = SaveSale(t.db(), Sale(lines));
    EXPECT_TRUE(reopen('E', no, [&](TOutMemo_F* w) {
        setQty(w, 1, "5");
        save(w);
    }));
    // The rows as their batches split them: the quantities, and each row's discount and price.
    QSqlQuery q = SqlExec(MainDatabase(), "select sum(PerOut_Num),min(Out_Agio),max(Out_Agio),min(Out_UnitPrice),max(Out_UnitPrice) "
                                          "from aOutMemo where ComUnit_ID='1' and OutBase_No=?", {no});
    ASSERT_TRUE(q.next());
    QStringList sold;
    for (int i = 0; i < 5; ++i) sold << QString::number(q.value(i).toDouble());
    EXPECT_EQ(sold.join(' '), "7 0.9 0.9 11.25 11.25");
}

TEST_F(OutMemoReopenTest, ModifyTakesMoreFifoOrGivesBackToItsBatch) {
    // Each step: a new sale of 3, modified to the new quantity; then the two batches' outs.
    const struct {
        const char* qty;
        double g1, g2;
    } steps[] = {{"5", 5, 0},    // 3 from the first batch, 2 more from it: as a fresh sale of 5
                 {"1", 5, 1}};   // 3 from the second batch, 2 of them back to it
    for (const auto& s : steps) {
        SCOPED_TRACE(s.qty);
        const QString no = SaveSale(t.db(), Sale({Line(kG, 3, 9.5)}));
        EXPECT_TRUE(reopen('E', no, [&](TOutMemo_F* w) {
            setQty(w, 1, s.qty);
            save(w);
        }));
        EXPECT_EQ(qtyOf(no), QLatin1String(s.qty));
        EXPECT_EQ(OutNum(shop.g1), s.g1);
        EXPECT_EQ(OutNum(shop.g2), s.g2);
        EXPECT_DOUBLE_EQ(Value("select OShould_Amt from aOutMemo where ComUnit_ID='1' and OutBase_No=? and RowNo=1", {no}).toDouble(),
                         QString::fromLatin1(s.qty).toDouble() * 9.5);
    }
    stock_fixture::ExpectBatchesMatchOutRows();
}

// The refusals come before any window, each with its own words.
TEST_F(OutMemoReopenTest, RefusalsShowNoWindow) {
    const QString no = SaveSale(t.db(), Sale({Line(kG, 2, 10)}));
    const struct {
        const char* what;
        std::function<void()> arrange;
        char mode;
        const char* message;
    } cases[] = {
        {"paid under finance's received amounts", [&] {
             Para("AccDefAmt", "Y");
             ExecBound("update aShouldGet set sReal_Amt=5 where ComUnit_ID='1' and OutListNo=?", {no});
         }, 'F', "此单据已被财务结算，不能修改！"},
        {"without the modify right", [&] { useGroup({}); }, 'E', "权限不够，请与超级管理员联系！"},
        {"another operator's document", [&] { useGroup({"BY", "VI"}, QStringLiteral("李四")); }, '0',
         "对不起，权限不够，您只能操作以您身份录入的数据！"},
        {"settled under the restriction", [&] { useGroup({"BY", "XZ"}, QStringLiteral("tester")); }, 'E', "帐已结清，不能修改！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        EXPECT_FALSE(reopen(c.mode, no));
        EXPECT_FALSE(shown);
        EXPECT_EQ(t.dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
        // Back to the administrator and the plain settings for the next case.
        t.dialogs.shown.clear();
        Para("AccDefAmt", "N");
        ExecBound("delete from sGroupPower");
        ExecBound("delete from sGroup");
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        CurOperator.OperatorName = QStringLiteral("tester");
    }
}

// Collecting a debt is no modification: received amounts booked by finance do not stop it.
TEST_F(OutMemoReopenTest, CollectingADebtOpensWhereModifyIsRefused) {
    const QString no = SaveSale(t.db(), Sale({Line(kG, 2, 10)}));
    Para("AccDefAmt", "Y");
    ExecBound("update aShouldGet set sReal_Amt=5 where ComUnit_ID='1' and OutListNo=?", {no});
    EXPECT_FALSE(reopen('E', no));
    EXPECT_FALSE(shown);
    reopen('Q', no);
    EXPECT_TRUE(shown);
}

// Two stations reopen one sale and both change it: the first save stands, the second is told
// and writes nothing.
TEST_F(OutMemoReopenTest, ASaveOverAnotherStationsSaveIsRefused) {
    const QString no = SaveSale(t.db(), Sale({Line(kG, 3, 9.5)}));
    reopen('E', no, [&](TOutMemo_F* second) {
        setQty(second, 1, "1");
        EXPECT_TRUE(reopen('E', no, [&](TOutMemo_F* first) {
            setQty(first, 1, "4");
            save(first);
        }));
        EXPECT_EQ(qtyOf(no), "4");
        save(second);
        EXPECT_TRUE(second->isVisible()) << "the refused window keeps what was typed";
    });
    EXPECT_EQ(t.dialogs.texts().count(kSaleChangedElsewhere), 1);
    EXPECT_EQ(qtyOf(no), "4");
    EXPECT_EQ(OutNum(shop.g1), 4);
    stock_fixture::ExpectBatchesMatchOutRows();

    // Reopened afresh, the document saves again.
    EXPECT_TRUE(reopen('E', no, [&](TOutMemo_F* w) {
        setQty(w, 1, "2");
        save(w);
    }));
    EXPECT_EQ(qtyOf(no), "2");
}

// 单据清零/作废 zeroes the window only: leaving without saving leaves the document whole.
TEST_F(OutMemoReopenTest, ZeroingChangesNothingUntilSaved) {
    const QString no = SaveSale(t.db(), Sale({Line(kG, 3, 9.5), Line(kV, 2, 4)}));
    reopen('E', no, [&](TOutMemo_F* w) {
        t.dialogs.answers << IDYES;
        w->NZero->trigger();
        EXPECT_EQ(w->StringGrid1->Cells(w->col(iNum), 1), "0");
        EXPECT_EQ(w->StringGrid1->Cells(w->col(iNum), 2), "0");
        EXPECT_EQ(w->eOShould_Amt->text(), "0.00");
    });
    EXPECT_EQ(t.dialogs.texts().value(1), "清零完毕，请点击保存按钮进行最后的保存！");
    EXPECT_EQ(qtyOf(no), "5");
    EXPECT_EQ(OutNum(shop.g1), 3);
    EXPECT_EQ(OutNum(shop.v1), 2);
}

// A reopened sale shows its invoice number, handlers and drug supervision code, and a modify
// writes them again; where the code's field is hidden the save still keeps it.
TEST_F(OutMemoReopenTest, TheInvoiceNumberAndHandlersReopenAndSaveAgain) {
    SysPara.SeriesNo = QStringLiteral("1");
    SysPara.ViewChkMan = SysPara.ViewKeepMan = SysPara.ViewAccMan = SysPara.OutReCheckMan = QStringLiteral("Y");
    TSaleDoc d = Sale({Line(kG, 2, 10)});
    d.invoiceNo = QStringLiteral("2403001");
    d.outName = QStringLiteral("超级管理员");
    d.chkMan = QStringLiteral("质检甲");
    d.keepMan = QStringLiteral("库管乙");
    d.accMan = QStringLiteral("会计丙");
    d.checkMan = QStringLiteral("复核丁");
    d.mediFlowCode = QStringLiteral("81234567890123456789");
    const QString no = SaveSale(t.db(), d);
    EXPECT_TRUE(reopen('E', no, [&](TOutMemo_F* w) {
        EXPECT_EQ(w->eInvoice_No->text(), "2403001");
        EXPECT_EQ(w->eHandle_Man->text(), "超级管理员");
        EXPECT_EQ(w->eChk_Man->text(), "质检甲");
        EXPECT_EQ(w->eKeep_Man->text(), "库管乙");
        EXPECT_EQ(w->eAcc_Man->text(), "会计丙");
        EXPECT_EQ(w->eCheck_Man2->text(), "复核丁");
        EXPECT_EQ(w->eMediFlow_Code->text(), "81234567890123456789");
        EXPECT_TRUE(w->eMediFlow_Code->isVisibleTo(w));
        FailureShot(w, QStringLiteral("w4_reopen_handlers"));
        w->eInvoice_No->setText(QStringLiteral("2403009"));
        w->eCheck_Man2->setText(QStringLiteral("复核戊"));
        setQty(w, 1, "3");
        save(w);
    }));
    EXPECT_EQ(Value("select max(Invoice_No) from aOutMemo where ComUnit_ID='1' and OutBase_No=?", {no}).toString(), "2403009");
    EXPECT_EQ(Value("select max(Check_Man) from aOutMemo where ComUnit_ID='1' and OutBase_No=?", {no}).toString(), "复核戊");
    EXPECT_EQ(Value("select max(Chk_Man) from aOutMemo where ComUnit_ID='1' and OutBase_No=?", {no}).toString(), "质检甲");
    const auto code = [&] {
        return Value("select min(MediFlow_Code)||'|'||max(MediFlow_Code) from aOutMemo where ComUnit_ID='1' and OutBase_No=?", {no})
            .toString();
    };
    EXPECT_EQ(code(), "81234567890123456789|81234567890123456789");
    SysPara.SeriesNo = QStringLiteral("2");
    EXPECT_TRUE(reopen('E', no, [&](TOutMemo_F* w) {
        EXPECT_FALSE(w->eMediFlow_Code->isVisibleTo(w));
        setQty(w, 1, "2");
        save(w);
    }));
    EXPECT_EQ(code(), "81234567890123456789|81234567890123456789");
}

// A sale delivering a contract reopens with its link, which takes no typing; its save counts
// only its own change against the contract and keeps the link.  Of a contract and a quotation
// the quotation is the link shown.
TEST_F(OutMemoReopenTest, TheLinkedContractReopensAndItsSaveKeepsCountingAgainstIt) {
    ASSERT_TRUE(ExecBound("insert into aPact(ComUnit_ID,List_No,RowNo,Pact_No,Material_ID,Pact_Num,Deliver_Num,Pact_State) "
                                 "values('1',1,1,'HT01',?,5,0,'N')",
                                 {kG}));
    TSaleDoc d = Sale({Line(kG, 3, 9.5)});
    d.paperCaption = QStringLiteral("合同编号");
    d.paperNo = QStringLiteral("HT01");
    const QString no = SaveSale(t.db(), d);
    EXPECT_TRUE(reopen('E', no, [&](TOutMemo_F* w) {
        EXPECT_TRUE(w->pPactHold->isVisible());
        EXPECT_EQ(w->lPaper_No->text(), "合同编号");
        EXPECT_EQ(w->ePaper_No->text(), "HT01");
        EXPECT_EQ(w->ePaper_No->Button->toolTip(), "点击浏览合同详情");
        QTest::keyClicks(w->ePaper_No, QStringLiteral("9"));
        EXPECT_EQ(w->ePaper_No->text(), "HT01");
        FailureShot(w, QStringLiteral("w4_reopen_contract"));
        setQty(w, 1, "5");
        save(w);
    }));
    EXPECT_EQ(Value("select cast(Deliver_Num as integer) || Pact_State from aPact where Pact_No='HT01'").toString(), "5E");
    EXPECT_EQ(Value("select max(Pact_No) from aOutMemo where OutBase_No=?", {no}).toString().trimmed(), "HT01");

    ASSERT_TRUE(ExecBound("update aOutMemo set Price_No='BJ1' where OutBase_No=?", {no}));
    ASSERT_TRUE(ExecBound("insert into aOutPrice(ComUnit_ID,List_No,RowNo,Price_No,Material_ID,Price_Num) values('1',1,1,'BJ1',?,3)",
                                 {kG}));
    QString linkShown;
    reopen('0', no, [&](TOutMemo_F* w) {
        EXPECT_EQ(w->lPaper_No->text(), "报价单号");
        EXPECT_EQ(w->ePaper_No->text(), "BJ1");
        QTimer::singleShot(0, [&] {
            if (QWidget* q = QApplication::activeModalWidget(); q && q != w) {
                linkShown = q->windowTitle();
                q->close();
            }
        });
        w->ePaper_No->Button->click();
    });
    EXPECT_EQ(linkShown, "浏览报价单") << "the link opens the quotation to browse";
}

// A browsed sale looks and acts read-only: its totals, cash and change stand grey like every
// other field, 积分清零, 打印小票 and 自动算折扣 are closed and the till's key hint is gone, which a
// modify of the same sale offers; and the browsed sale's 自动算折扣 never becomes the shop's.
// Modifying or browsing, every code field shows its whole code, the client's eight digits too,
// however small the window is made.
TEST_F(OutMemoReopenTest, BrowsingShowsEveryFieldReadOnlyAndEveryCodeWhole) {
    AddClient(QStringLiteral("01000001"), QStringLiteral("张三"));
    SysPara.OutViewAgio = QStringLiteral("Y");
    TSaleDoc sale = Sale({Line(kG, 3, 9.5)}, QStringLiteral("01000001"));
    sale.autoAgio = true;
    const QString no = SaveSale(t.db(), sale);
    const auto wholeCode = [](const QLineEdit* e) {
        const QMargins m = e->textMargins();
        const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
        return e->fontMetrics().horizontalAdvance(e->text()) + m.left() + m.right() + 2 * frame + 4 <= e->width();
    };
    const struct {
        char mode;
        bool editable;
    } cases[] = {{'0', false}, {'E', true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const QString shopsChoice = SysPara.CacuAgio.text;
        reopen(c.mode, no, [&](TOutMemo_F* w) {
            w->resize(w->minimumSize());   // as small as its layout lets it be
            QApplication::processEvents();
            FailureShot(w, QStringLiteral("w4_reopen_codes_%1").arg(c.mode));
            EXPECT_EQ(w->eClient_ID2->text(), "01000001");
            for (const TComboSMEdit* e : w->findChildren<TComboSMEdit*>()) {
                if (!e->isVisible() || e->text().isEmpty()) continue;
                EXPECT_TRUE(wholeCode(e)) << e->objectName().toStdString() << ' ' << e->text().toStdString() << " in " << e->width();
            }
            for (const QLineEdit* total : {w->eNumSum, w->eOShould_Amt, w->eOwe_Amt, w->eChange, w->eAmtSum, w->eAmt})
                EXPECT_EQ(total->isEnabled(), c.editable) << total->text().toStdString();
            for (const QWidget* closed : std::initializer_list<const QWidget*>{w->btnScoreClear, w->btnPrintPos, w->cbCacuAgio})
                EXPECT_EQ(closed->isEnabled(), c.editable) << closed->metaObject()->className();
            EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lKeyHint"))->isVisible(), c.editable);
            if (c.mode != '0') return;
            ASSERT_TRUE(w->cbCacuAgio->isVisible() && w->cbCacuAgio->isChecked());
            QTest::mouseClick(w->cbCacuAgio, Qt::LeftButton);
            EXPECT_TRUE(w->cbCacuAgio->isChecked());
            FailureShot(w, QStringLiteral("salesrows-browse"));
            w->resize(1024, 700);
            FailureShot(w, QStringLiteral("salesrows-browse-wide"));
        });
        EXPECT_TRUE(shown);
        if (c.mode != '0') continue;
        EXPECT_EQ(SysPara.CacuAgio.text, shopsChoice) << "the browsed sale's box is not the shop's";
        EXPECT_EQ(Value("select count(*) from sPaEx where Para_ID='CacuAgio' and Para_Name='Y'").toInt(), 0);
    }
}
