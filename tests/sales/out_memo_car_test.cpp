// The sales window of the repair series as the parts requisition of a repair order: the order
// pickers by state, the car panel and service rows an order fills, the requisition reopened
// when the order has one, and the settlement print.
#include "common/button_edit.h"
#include "common/code_picker.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "core/fb_catalogue.h"
#include "core/schema_catalogue.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "printing/begin_print.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "tests/common/modal_driver.h"
#include "tests/sales/out_memo_links_fixture.h"
#include "tests/support/utf8_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace sale_fixture;

// Gives each test a unit of series 4 with three repair orders of one car, in states I, O and S,
// where only the first has item rows. Tests set further SysPara values before open(), and the
// helpers work on the window in w_, so open() has to come before them.
class SaleCarPanelTest : public SaleLinkWindowTest {
protected:
    void SetUp() override {
        shop_ = OpenSalesUnit(QDate(2025, 4, 7));
        SysPara.SeriesNo = QStringLiteral("4");
        SysPara.HideClient = QStringLiteral("N");
        SysPara.ScanBar = QStringLiteral("Y");
        // This bar code is the one typed into the grid later to draw kG.
        ExecBound("update aMaterial set Retail_Price=9.5, Bar_No='6923456789012' where Material_ID=?", {kG});
        // A view is created from the program's schema only when the database lacks it, since
        // creating an existing one would fail.
        for (const char* view : {"V_bCarFix", "V_bCarSubFix"})
            if (!FbCatalogue(MainDatabase()).ViewExists(QLatin1String(view)))
                SqlExec(MainDatabase(), ProgramSchema(true).view(QLatin1String(view))->text);
        AddClient(QStringLiteral("c001"), u("李四"));
        // Three orders of 苏B12345: reported (G and V to draw), parts drawn, settled.
        const auto order = [](int id, const char* no, const char* state) {
            // Only the ID, the number and the state differ between the orders; car, mileage 12345
            // and client c001 are shared, so the pickers can tell them apart by state alone.
            ExecBound("insert into bCarFix(ComUnit_ID,Fix_ID,Fix_No,Car_No,Car_Type,Car_KM,Client_IDF,SendCar_Man,ClientType_ID,"
                             "Work_Man,CurState,UpCar_Date) values('1',?,?,?,?,12345,'c001',?,'01',?,?,'2025-04-07')",
                             {id, QLatin1String(no), u("苏B12345"), u("桑塔纳"), u("李四"), u("王师傅"), QLatin1String(state)});
        };
        order(1, "WX250407001", "I");
        order(2, "WX250407002", "O");
        order(3, "WX250407003", "S");
        ExecBound("insert into bCarSubFix(ComUnit_ID,Fix_ID,RowNo,Material_ID,Work_Fee) values('1',1,1,?,0)", {kG});
        ExecBound("insert into bCarSubFix(ComUnit_ID,Fix_ID,RowNo,Material_ID,Work_Fee) values('1',1,2,?,0)", {kV});
    }
    // The orders the car picker offers, and the first of them chosen.
    QStringList pickByCar() {
        QStringList offered;
        // The picker is dealt with while click() below is running, so the list is complete when it
        // is returned; capturing it by reference is fine for the same reason.
        WhenShown<TPopCode_F>([&offered](TPopCode_F* f) {
            TResultModel* m = f->DBGrid_Code->Model();
            for (int r = 0; r < m->rowCount(); ++r) offered << m->RawText(r, m->FieldIndex(QStringLiteral("Fix_No"))).trimmed();
            // Return takes the row the grid stands on, which also closes the picker so that
            // click() can come back.
            QTest::keyClick(f->DBGrid_Code, Qt::Key_Return);
        });
        w_->eCar_No->Button->click();
        return offered;
    }
    // Setting the text alone loads nothing; the Return key is what makes the window look the order
    // up.
    void enterOrder(const QString& no) {
        w_->eFix_No->setFocus();
        w_->eFix_No->setText(no);
        QTest::keyClick(w_->eFix_No, Qt::Key_Return);
    }
};

TEST_F(SaleCarPanelTest, ThePickersOfferOnlyOrdersNotSettledAndDrawnOnesOnlyWhenAsked) {
    struct Case {
        const char* listMore;
        const char* multi;
        QStringList offered;
    };
    // Either setting at Y adds the order in state O to the one in state I. The settled WX250407003
    // appears in none of the lists.
    const Case cases[] = {
        {"N", "N", {"WX250407001"}},
        {"Y", "N", {"WX250407001", "WX250407002"}},
        {"N", "Y", {"WX250407001", "WX250407002"}},
    };
    for (const Case& c : cases) {
        SysPara.ListMoreFix = QString::fromLatin1(c.listMore);
        SysPara.OneFixToMutiOut = QString::fromLatin1(c.multi);
        // Opened anew for each case, after the settings, so that no window carries over the list
        // of the case before.
        open();
        EXPECT_EQ(pickByCar(), c.offered) << c.listMore << c.multi;
    }
}

TEST_F(SaleCarPanelTest, AnOrderFillsTheCarTheClientAndItsItemsAndItsSavedRequisitionMarksItDrawn) {
    SysPara.Store_Fix = QStringLiteral("Y");   // stock-out and settlement apart: no service rows
    TOutMemo_F* w = open();
    EXPECT_EQ(w->eFix_No->text(), u("请选择..."));
    EXPECT_FALSE(w->eCar_Type->isVisible()) << "the details wait for an order";
    EXPECT_FALSE(w->btnPrintBan->isVisible());
    enterOrder("   ");
    EXPECT_TRUE(w->eCar_No->text() == u("请选择...")) << "blanks load nothing";

    enterOrder("WX250407001");
    EXPECT_EQ(w->eCar_No->text(), u("苏B12345"));
    EXPECT_EQ(w->eCar_Type->text(), u("桑塔纳"));
    EXPECT_EQ(w->eCar_KM->text(), "12345");
    EXPECT_EQ(w->eDrawMate_Man->text(), u("王师傅"));
    EXPECT_EQ(w->eClient_ID2->text(), "c001");
    // The client comes from the order and can't be changed while the order is chosen.
    EXPECT_FALSE(w->eClient_ID2->isEnabled());
    EXPECT_TRUE(w->eCar_Type->isVisible());
    // The order does have two item rows, but with Store_Fix at Y they stay out of the grid.
    EXPECT_TRUE(rows().isEmpty());

    // Enter moves through the car fields; the mileage takes digits only.
    w->eCar_Type->setFocus();
    QTest::keyClick(w->eCar_Type, Qt::Key_Return);
    EXPECT_TRUE(w->eCar_KM->hasFocus());
    QTest::keyClicks(w->eCar_KM, "x9");
    // The x is dropped and the 9 goes behind the loaded 12345.
    EXPECT_EQ(w->eCar_KM->text(), "123459");

    // The parts drawn for the order.
    QTest::mouseClick(w->StringGrid1->viewport(), Qt::LeftButton, {},
                      w->StringGrid1->visualRect(w->StringGrid1->model()->index(0, w->col(iBar_No) - 1)).center());
    // The click before this puts the grid on the bar code cell of its first row; col() counts from
    // 1 and the model from 0, hence the − 1 there. Return then looks the code up and enters one
    // piece of kG.
    QTest::keyClicks(w->StringGrid1, "6923456789012");
    QTest::keyClick(w->StringGrid1, Qt::Key_Return);
    ASSERT_EQ(rows(), QStringList{kG + "x1"});
    Screenshot(w, "sale_car_panel");
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    // SavedNo still holds the number after the save has cleared the window for a new document, so
    // it is the way to find the saved rows.
    const QString no = w->SavedNo;
    ASSERT_FALSE(no.isEmpty()) << Messages().join('|').toStdString();
    // Joined into one string so that a single comparison covers all the car fields. The mileage is
    // the edited 123459, not the order's 12345, and the stored state is already O.
    EXPECT_EQ(Value("select Fix_No||'|'||Car_No||'|'||Car_Type||'|'||cast(Car_KM as integer)||'|'||DrawMate_Man||'|'||CurState "
                    "from aOutMemo where OutBase_No=? and RowNo=1",
                    {no})
                  .toString(),
              u("WX250407001|苏B12345|桑塔纳|123459|王师傅|O"));
    EXPECT_EQ(Value("select CurState from bCarFix where Fix_ID=1").toString().trimmed(), "O");
    // The window is back on a new document with no order chosen.
    EXPECT_EQ(w->eFix_No->text(), u("请选择..."));
    EXPECT_FALSE(w->eCar_Type->isVisible());
}

TEST_F(SaleCarPanelTest, AnOrderWithARequisitionReopensItUnlessAnOrderMayHaveSeveral) {
    TOutMemo_F* w = open();
    EXPECT_TRUE(w->btnPrintBan->isVisible());
    enterOrder("WX250407001");
    // Here Store_Fix is not set to Y, so the order's two item rows arrive in the grid, one piece
    // each.
    EXPECT_EQ(rows(), QStringList({kG + "x1", kV + "x1"})) << "the order's service items";
    w->StringGrid1->SetCells(w->col(iUnitPrice), 1, "9.5");
    w->StringGrid1->SetCells(w->col(iUnitPrice), 2, "8.8");
    // The prices were written straight into the cells rather than typed, so the totals are worked
    // out here before F5 saves them.
    w->CalcTotals();
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    const QString no = w->SavedNo;
    ASSERT_FALSE(no.isEmpty()) << Messages().join('|').toStdString();
    // Without Store_Fix at Y the save settles the order at once: it goes to S, where the test
    // above ended at O.
    EXPECT_EQ(Value("select CurState from bCarFix where Fix_ID=1").toString().trimmed(), "S");

    // 打印结算单 right after the save prints the requisition just saved.
    bool shown = false;
    // The flag proves that the print dialog came up; without it the two checks inside would be
    // skipped unnoticed if it never did.
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        shown = true;
        EXPECT_EQ(d->eType->text(), u("结算单"));
        EXPECT_EQ(d->BillNo, no);
    });
    QTest::mouseClick(w->btnPrintBan, Qt::LeftButton);
    EXPECT_TRUE(shown);

    // The order again: the requisition comes back to be modified.
    ExecBound("update bCarFix set CurState='I' where Fix_ID=1");
    enterOrder("WX250407001");
    EXPECT_EQ(w->ActionCode, 'E');
    EXPECT_EQ(w->eOutBase_No->text(), no);
    EXPECT_EQ(w->eFix_No->text(), "WX250407001");
    // A reopened requisition stays with its order, so the order number is locked.
    EXPECT_FALSE(w->eFix_No->isEnabled());
    EXPECT_EQ(rows().size(), 2);

    // One order, several requisitions: a new one filled from the order.
    SysPara.OneFixToMutiOut = QStringLiteral("Y");
    TOutMemo_F* again = open();
    enterOrder("WX250407001");
    // With OneFixToMutiOut at Y the requisition that exists is passed over: the window stays on a
    // new document, and the rows come from the order again.
    EXPECT_EQ(again->ActionCode, 'A');
    EXPECT_EQ(rows(), QStringList({kG + "x1", kV + "x1"}));
}
