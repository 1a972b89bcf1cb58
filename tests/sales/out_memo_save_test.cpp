// A sale typed into the sales window and saved with F5, on a fresh embedded database.
#include "common/button_edit.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "sales/out_memo_window.h"
#include "tests/sales/sale_fixture.h"
#include "tests/shell/shell_fixture.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace sale_fixture;

namespace {
const char* const kGBar = "6923456789012";
const char* const kVBar = "6923456789029";
}  // namespace

class SaleWindowTest : public ShellTest {
protected:
    void SetUp() override {
        MVars->ExecBound("delete from cComUnit");
        MVars->ExecBound("insert into cComUnit(ComUnit_ID,ComUnit_Name,OutBase_Fmt) values('1','总店','XS;YYMM-00001')");
        shop_ = std::make_unique<Shop>();
        DBVarObj->LoadNumberFormats();
        MVars->LogDate = QDate(2024, 5, 20);
        MVars->LogDateText = QStringLiteral("2024-05-20");
        DBVarObj->LoadOperator("ADMIN");
        CurOperator.OperatorName = QStringLiteral("张三");
        SysPara.ScanBar = QStringLiteral("Y");
        SysPara.HideClient = QStringLiteral("Y");
        SysPara.DigitNumOfNum = QStringLiteral("0");
        MVars->ExecBound("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values('1',1,'主仓库')");
        MVars->ExecBound("update aMaterial set Retail_Price=9.5, Bar_No=?, M_Abbr='X' where Material_ID=?", {kGBar, kG});
        MVars->ExecBound("update aMaterial set Retail_Price=8.8, Bar_No=?, M_Abbr='X' where Material_ID=?", {kVBar, kV});
    }
    TOutMemo_F* open() {
        w_.reset(OpenOutMemo('N'));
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
