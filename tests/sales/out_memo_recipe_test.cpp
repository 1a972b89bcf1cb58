// 导入处方 of the sales window: a clinic record picked, newest first, becomes the sale's rows,
// client and salesperson, and the saved sale names the record.
#include "common/button_edit.h"
#include "common/code_picker.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "tests/common/modal_driver.h"
#include "tests/gsp/clinic/clinic_views.h"
#include "tests/sales/out_memo_links_fixture.h"
#include "tests/support/utf8_text.h"

#include <QPushButton>
#include <QTest>
#include <memory>

using namespace sale_fixture;

// The fixture seeds two clinic visits, and the test drives the record picker twice, first
// cancelling it and then taking a record, before saving the sale with F5. The two picks share one
// window, so the cancelled one must leave the rows and RecMediNo empty for the second to start
// clean. The saved lines are then read back from aOutMemo by SavedNo.
class SaleRecipeImportTest : public SaleLinkWindowTest {
protected:
    void SetUp() override {
        shop_ = OpenSalesUnit(QDate(2024, 5, 20));
        EnsureClinicViews();
        SysPara.SeriesNo = QStringLiteral("1");
        SysPara.HideClient = QStringLiteral("N");
        SysPara.OutReciPrice = QStringLiteral("Y");
        AddClient(QStringLiteral("c001"), u("李四"));
        // An older visit, and the newer one of 李四: a Chinese prescription of 2 G at 7.5, no
        // Western prescription, the fee list with a prescription fee row (never sold) and a fee of 3.
        ExecBound("insert into gRecHis(ComUnit_ID,RecMedi_No,See_Date,Client_Name,Recipe_No) values('1','20240519001','2024-05-19',?,'ZC0')",
                         {u("王五")});
        // ZC1 ties this visit to its gReciCn row and FY1 to its two gReciFee rows, so these keys
        // must match the inserts below. The client code c001 is the one added above; the older
        // visit carries only a name.
        ExecBound("insert into gRecHis(ComUnit_ID,RecMedi_No,See_Date,Client_ID,Client_Name,Doctor_Name,Recipe_No,wRecipe_No,Fee_No) "
                         "values('1','20240520001','2024-05-20','c001',?,?,'ZC1','','FY1')",
                         {u("李四"), u("孙医生")});
        ExecBound("insert into gReciCn(ComUnit_ID,List_No,Recipe_No,RowNo,Material_ID,Do_Num,Unit_Price) values('1',1,'ZC1',1,?,2,7.5)", {kG});
        // If this row were imported, the sale would come to 23.00 instead of 18.00.
        ExecBound("insert into gReciFee(ComUnit_ID,List_No,Fee_No,RowNo,Material_ID,Fee_Amt) values('1',1,'FY1',1,'FW000001',5)");
        ExecBound("insert into gReciFee(ComUnit_ID,List_No,Fee_No,RowNo,Material_ID,Fee_Amt) values('1',2,'FY1',2,'FW000000',3)");
    }
};

TEST_F(SaleRecipeImportTest, APickedRecordBecomesTheSaleAndTheSavedSaleNamesIt) {
    TOutMemo_F* w = open();
    ASSERT_TRUE(w->btnLoadRecHis->isVisible());
    ASSERT_TRUE(w->btnLoadRecHis->isEnabled());

    // Cancelled: nothing changes.
    WhenShown<TPopCode_F>([](TPopCode_F* f) { f->reject(); });
    QTest::mouseClick(w->btnLoadRecHis, Qt::LeftButton);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(w->RecMediNo.isEmpty());

    QStringList offered;
    WhenShown<TPopCode_F>([&offered](TPopCode_F* f) {
        TResultModel* m = f->DBGrid_Code->Model();
        // The list is read before Enter is pressed, because Enter takes the current row and ends
        // the picking.
        for (int r = 0; r < m->rowCount(); ++r) offered << m->RawText(r, m->FieldIndex(QStringLiteral("RecMedi_No"))).trimmed();
        QTest::keyClick(f->DBGrid_Code, Qt::Key_Return);
    });
    QTest::mouseClick(w->btnLoadRecHis, Qt::LeftButton);
    EXPECT_EQ(offered, QStringList({"20240520001", "20240519001"})) << "newest first";
    // The fee row stores an amount but no quantity, so it arrives as one unit at 3.00.
    EXPECT_EQ(rows(true), QStringList({kG + "x2@7.50", "FW000000x1@3.00"})) << "no prescription fee row, no Western rows";
    EXPECT_EQ(w->eClient_ID2->text(), "c001");
    EXPECT_EQ(w->eCo_Seller->text(), u("孙医生"));
    // 2 x 7.50 for the prescription plus 1 x 3.00 for the fee.
    EXPECT_EQ(w->eOShould_Amt->text(), "18.00");
    Screenshot(w, "sale_recipe_import");

    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    ASSERT_FALSE(w->SavedNo.isEmpty()) << Messages().join('|').toStdString();
    // Comparing the two counts requires every row of the document, not just the first, to carry
    // the record number and an empty Head_No.
    EXPECT_EQ(Value("select count(*) from aOutMemo where OutBase_No=? and RecMedi_No='20240520001' and Head_No=''", {w->SavedNo}).toInt(),
              Value("select count(*) from aOutMemo where OutBase_No=?", {w->SavedNo}).toInt());
    EXPECT_TRUE(w->RecMediNo.isEmpty()) << "the next sale names no record";
}
