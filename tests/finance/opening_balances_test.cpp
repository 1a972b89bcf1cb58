/*
 * Drives the opening-balances window against a test database and reads the saved rows back with
 * SQL. A tab is loaded with StartEntry, filled through its grid and written with Save, which needs
 * another StartEntry before the next edit. The clients' tab ends in aShouldGet and the suppliers'
 * tab in aSupplierPay, so one reader takes the table and column names as arguments. Refusals are
 * checked by the dialog texts, which pile up over a test.
 */
#include "common/button_edit.h"
#include "common/entry_grid.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "finance/opening_balances.h"
#include "platform/dialog_host.h"
#include "tests/config/record_window_fixture.h"
#include "tests/core/business_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Unit 1: clients K1 and K2 of type 01 and K3 of type 02, suppliers S1 and S2; unit 2: client K9.
class OpeningBalancesTest : public ::testing::Test {
protected:
    TestDatabase t;

    void SetUp() override {
        UnitWithCardPrefix();
        CurOperator.OperatorID = kAdminID;
        MVars->LogDateText = "2024-01-15";
        // K9 shares type 01 with K1 and K2, so nothing but the unit keeps him out of the client
        // list.
        for (const auto& [unit, id, type] : {std::tuple("1", "K1", "01"), std::tuple("1", "K2", "01"), std::tuple("1", "K3", "02"),
                                             std::tuple("2", "K9", "01")})
            InsertRow(t.db(), "aClient", {{"ComUnit_ID", unit}, {"Client_ID", id}, {"Client_Name", QString("客户") + id}, {"ClientType_ID", type}});
        for (const char* id : {"S1", "S2"})
            InsertRow(t.db(), "cSupplierCom", {{"ComUnit_ID", "1"}, {"SupplierCom_ID", id}, {"SupplierCom_Name", QString("供应商") + id}});
    }
    // Amounts typed into a row, walking it by Enter.
    static void typeRow(TOpeningTab& tab, int row, const char* due, const char* real, const char* remark) {
        // Enter carries the focus from the due cell to the received cell and on to the remark, so
        // the arguments must be typed in this order. An empty string types nothing and leaves the
        // cell as it was loaded.
        tab.Entry->focusCell(TOpeningTab::cDue, row);
        QTest::keyClicks(tab.StringGrid1, due);
        QTest::keyClick(tab.StringGrid1, Qt::Key_Return);
        QTest::keyClicks(tab.StringGrid1, real);
        QTest::keyClick(tab.StringGrid1, Qt::Key_Return);
        TypeText(tab.StringGrid1, remark);
        QTest::keyClick(tab.StringGrid1, Qt::Key_Return);
    }
    // Opening rows are those whose type column is 0. The names are pasted into the SQL as they
    // stand, so pass only fixed identifiers. Unit 1 is built in, and sorting by party keeps the
    // expected lists stable.
    QStringList openingRows(const char* table, const char* party, const char* due, const char* real, const char* type) {
        QStringList out;
        for (const QVariantList& r : SqlRows(t.db(), QString("select %1,%2,%3,HandleMan from %4 where %5=0 and ComUnit_ID='1' order by %1")
                                                         .arg(party, due, real, table, type), {}))
            out << QString("%1 %2 %3 %4").arg(r[0].toString().trimmed(), FormatAmt(r[1]), FormatAmt(r[2]), r[3].toString());
        return out;
    }
};
}  // namespace

TEST_F(OpeningBalancesTest, SavingTwiceUpdatesTheRowsTheFirstSaveInserted) {
    TIniAmt_F w;
    TOpeningTab& tab = *w.tsClient;
    EXPECT_FALSE(tab.btnOK->isEnabled());
    ASSERT_TRUE(tab.StartEntry());
    // The heading takes row 0, so three clients make four rows and K1 stands in row 1.
    EXPECT_EQ(tab.StringGrid1->RowCount(), 4) << "the unit's three clients";
    EXPECT_EQ(tab.lSelID->text(), "共计：3 行");
    typeRow(tab, 1, "100", "30", "旧账");
    EXPECT_EQ(tab.StringGrid1->Cells(TOpeningTab::cOwe, 1), "70.00");
    EXPECT_EQ(tab.eSOwe_Amt->text(), "70.00");
    tab.eChk_Man->setText("李会计");
    w.resize(1000, 500);
    FailureShot(&w, QStringLiteral("finance_opening_balances"));
    ASSERT_TRUE(tab.Save());
    // A client never given an amount gets his opening row too.
    EXPECT_EQ(openingRows("aShouldGet", "Get_ComName", "sGet_Amt", "sReal_Amt", "EarnType_ID"),
              QStringList({"K1 100.00 30.00 李会计", "K2 0.00 0.00 李会计", "K3 0.00 0.00 李会计"}));
    EXPECT_FALSE(tab.btnOK->isEnabled());

    ASSERT_TRUE(tab.StartEntry());
    EXPECT_EQ(tab.StringGrid1->Cells(TOpeningTab::cDue, 1), "100.00");
    EXPECT_EQ(tab.StringGrid1->Cells(TOpeningTab::cRemark, 1), "旧账");
    // Only K2 is typed this time. K1 keeps the 100 and 30 loaded from the first save, yet his
    // handler changes too, because the save writes the handler to every row.
    typeRow(tab, 2, "55", "5", "");
    ASSERT_TRUE(tab.Save());
    EXPECT_EQ(openingRows("aShouldGet", "Get_ComName", "sGet_Amt", "sReal_Amt", "EarnType_ID"),
              QStringList({"K1 100.00 30.00 王店长", "K2 55.00 5.00 王店长", "K3 0.00 0.00 王店长"}))
        << "a blank handler is the operator";

    // The suppliers' tab writes opening payables, and one type of client loads alone.
    ASSERT_TRUE(w.tsSupplier->StartEntry());
    // The received amount left blank is stored as 0.00.
    typeRow(*w.tsSupplier, 2, "80", "", "");
    ASSERT_TRUE(w.tsSupplier->Save());
    EXPECT_EQ(openingRows("aSupplierPay", "Supplier_Com", "sPay_Amt", "pReal_Amt", "PayType_ID"),
              QStringList({"S1 0.00 0.00 王店长", "S2 80.00 0.00 王店长"}));
    // K3 alone has type 02: the heading and one client make two rows.
    ASSERT_TRUE(tab.StartEntry("02", "批发"));
    EXPECT_EQ(tab.StringGrid1->RowCount(), 2);
    EXPECT_EQ(tab.lBigType->text(), "客户类别：批发");
    EXPECT_EQ(t.dialogs.texts(), QStringList());
}

TEST_F(OpeningBalancesTest, ChecksStopTheSaveAndNothingIsWritten) {
    TIniAmt_F w;
    TOpeningTab& tab = *w.tsClient;
    ASSERT_TRUE(tab.StartEntry());
    // The limit of 200 counts a Chinese character as more than one: at two each, 100 would fit and
    // 101 make 202.
    tab.StringGrid1->SetCells(TOpeningTab::cRemark, 2, QString(101, QChar(u'账')));
    EXPECT_FALSE(tab.Save());
    EXPECT_EQ(tab.StringGrid1->Row(), 2);
    // The long remark has to go first, or it would stop the next save before the duplicate is
    // reached.
    tab.StringGrid1->SetCells(TOpeningTab::cRemark, 2, "");
    tab.StringGrid1->SetCells(TOpeningTab::cID, 3, "K1");
    EXPECT_FALSE(tab.Save()) << "No, the default, stops at the duplicate";
    EXPECT_EQ(t.dialogs.texts(), QStringList({"备注超长，最长200位！", "第1行和3行的客户重复，\n均为客户K1，继续吗？"}));
    EXPECT_EQ(SqlValue("select count(*) from aShouldGet").toInt(), 0);
    // With Yes both K1 rows are written separately, not merged, hence the count of 2.
    t.dialogs.answers = {IDYES};
    EXPECT_TRUE(tab.Save());
    EXPECT_EQ(SqlValue("select count(*) from aShouldGet where Get_ComName='K1'").toInt(), 2);
}

TEST_F(OpeningBalancesTest, AUnitWithoutPartiesHasNothingToLoad) {
    // The fixture gives unit 3 neither clients nor suppliers, so both tabs refuse to load; naming
    // a type changes the message to speak of that category.
    DBVarObj->CurComUnitID = "3";
    TIniAmt_F w;
    EXPECT_FALSE(w.tsClient->StartEntry());
    EXPECT_FALSE(w.tsSupplier->StartEntry("01", "批发"));
    EXPECT_EQ(t.dialogs.texts(), QStringList({"请先录入客户信息！", "请先录入该类别的供应商信息！"}));
    EXPECT_TRUE(w.tsClient->btnAddBat->isEnabled());
    EXPECT_FALSE(w.tsClient->btnOK->isEnabled());
}
