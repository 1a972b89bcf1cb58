#include "common/button_edit.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "finance/money_rows.h"
#include "finance/money_statement.h"
#include "platform/db_connection.h"
#include "tests/core/business_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Three suppliers of unit 1 and one of unit 2.  S1 has stock-ins on the 10th and the 20th
// partly paid, and a prepayment with an opening payable besides; S2 owes nothing on his
// documents but borrowed from a client of his name; S3 has nothing at all.
class PayablesStatementTest : public ::testing::Test {
protected:
    TestDatabase t;
    int list = 0, order = 0;

    void SetUp() override {
        UnitWithCardPrefix();
        SqlExec(MainDatabase(), "insert into cComUnit (ComUnit_ID, ComUnit_Name) values ('2', '分店')");
        CurOperator.OperatorID = kAdminID;
        CurOperator.OperatorName = "王店长";
        MVars->InputDateText = "2024-01-15";
        for (const auto& [unit, id, name] : {std::tuple("1", "S1", "华东医药"), std::tuple("1", "S2", "华北药业"), std::tuple("1", "S3", "无往来"),
                                             std::tuple("2", "S9", "分店供应商")})
            InsertRow(t.db(), "cSupplierCom", {{"ComUnit_ID", unit}, {"SupplierCom_ID", id}, {"SupplierCom_Name", name}});
        stockIn("1", "S1", "2024-01-10", 250, 100);
        stockIn("1", "S1", "2024-01-20", 400, 0);
        stockIn("1", "S2", "2024-01-05", 80, 80);
        stockIn("2", "S9", "2024-01-05", 999, 0);
        payable("S1", 5, 0, 60);    // a prepayment of 60
        payable("S1", 0, 30, 0);    // an opening payable of 30
        InsertRow(t.db(), "aClient", {{"ComUnit_ID", "1"}, {"Client_ID", "K7"}, {"Client_Name", "华北药业"}});
        InsertRow(t.db(), "aShouldGet", {{"ComUnit_ID", "1"}, {"GetOrder_ID", 1}, {"Get_ComName", "K7"}, {"EarnType_ID", 2},
                                         {"OutListNo", "-1"}, {"sGet_Amt", 0}, {"sReal_Amt", 45}});
    }
    void stockIn(const char* unit, const char* supplier, const char* date, double due, double paid) {
        InsertRow(t.db(), "aAuditor", {{"ComUnit_ID", unit}, {"List_No", ++list}, {"InWare_No", QString("I%1").arg(list)}, {"aOrder_ID", 1},
                                       {"Material_ID", "G1"}, {"Supplier_Com", supplier}, {"Should_Amt", due}, {"Real_Amt", paid}, {"In_Date", date}});
        // A second row of the document carries no amounts of its own.
        InsertRow(t.db(), "aAuditor", {{"ComUnit_ID", unit}, {"List_No", ++list}, {"InWare_No", QString("I%1").arg(list - 1)}, {"aOrder_ID", 2},
                                       {"Material_ID", "G2"}, {"Supplier_Com", supplier}, {"Should_Amt", 0}, {"Real_Amt", 0}, {"In_Date", date}});
    }
    void payable(const char* supplier, int type, double due, double paid) {
        InsertRow(t.db(), "aSupplierPay", {{"ComUnit_ID", "1"}, {"ListNo", ++order}, {"Supplier_Com", supplier}, {"PayType_ID", type},
                                           {"InListNo", "-1"}, {"sPay_Amt", due}, {"pReal_Amt", paid}, {"sPay_Date", "2024-01-02"}});
    }
    // The statement's rows as "code name due paid debt".
    static QStringList rows(const TResultGrid* g) {
        const TResultModel* m = g->Model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (const char* f : {"SupplierCom_ID", "Supplier_Com", "sShouldPay_Amt", "sPay_Amt", "sSurplus_Amt"}) cells << m->Text(r, m->FieldIndex(f));
            out << cells.join(' ');
        }
        return out;
    }
};
}  // namespace

TEST_F(PayablesStatementTest, DebtsUpToTheDateWithAndWithoutOtherExpenses) {
    MVars->LogDate = QDate(2024, 1, 15);
    MVars->InputDateText = "2024-01-18";   // the server's day, another than the business day
    TMoneyStatement w(kPayablesStatement);
    MVars->InputDateText = "2024-01-15";
    EXPECT_EQ(w.eUpTo->date(), QDate(2024, 1, 30)) << "the login date and fifteen days";
    EXPECT_FALSE(w.btnSave->isEnabled());
    w.eUpTo->setDate(QDate(2024, 1, 10));
    w.btnOK->click();
    // Up to the 10th: S1's first document only; S2's paid document owes nothing; no other unit.
    EXPECT_EQ(rows(w.dxDBGrid1), QStringList({"S1 华东医药 250.00 100.00 150.00"}));
    EXPECT_TRUE(w.btnSave->isEnabled());
    EXPECT_TRUE(w.dxDBGrid1->NPrint->isEnabled());

    // With the other expenses every supplier of the unit: S1's opening payable adds to what he
    // is due and his prepayment to what he was paid; S2 owes the money borrowed under his name.
    w.cbUseIniAmt->setChecked(true);
    w.btnOK->click();
    EXPECT_EQ(rows(w.dxDBGrid1), QStringList({"S1 华东医药 280.00 160.00 120.00", "S2 华北药业 125.00 80.00 45.00"}));
    EXPECT_EQ(w.dxDBGrid1->FooterText(w.dxDBGrid1->Model()->FieldIndex("sSurplus_Amt")), FormatAmt(165));
    w.resize(1000, 400);
    FailureShot(&w, QStringLiteral("finance_payables_statement"));

    // Each figure is what the tables hold for that supplier up to the date.
    const double due = SqlValue("select sum(Should_Amt) from aAuditor where ComUnit_ID='1' and Supplier_Com='S1' and aOrder_ID=1 "
                                       "and In_Date<='2024-01-10'").toDouble() +
                       SqlValue("select sum(sPay_Amt) from aSupplierPay where ComUnit_ID='1' and Supplier_Com='S1' and InListNo='-1'").toDouble();
    EXPECT_EQ(w.dxDBGrid1->Model()->Value(0, w.dxDBGrid1->Model()->FieldIndex("sShouldPay_Amt")).toDouble(), due);

    // One supplier only, typed in lower case.
    QTest::keyClicks(w.eParty, "s2");
    EXPECT_EQ(w.ePartyName->text(), "华北药业");
    EXPECT_TRUE(w.btnHistory->isVisibleTo(&w));
    w.btnOK->click();
    EXPECT_EQ(rows(w.dxDBGrid1), QStringList({"S2 华北药业 125.00 80.00 45.00"}));
    EXPECT_EQ(t.dialogs.texts(), QStringList());
}

TEST_F(PayablesStatementTest, RefusesAnotherUnitsSupplierAndSaysWhenNoOneIsOwed) {
    TMoneyStatement w(kPayablesStatement);
    QTest::keyClicks(w.eParty, "S9");
    EXPECT_FALSE(w.RunStatement());
    EXPECT_EQ(t.dialogs.texts(), QStringList({"供应商输入错误！"}));

    t.dialogs.shown.clear();
    w.eParty->clear();
    w.eUpTo->setDate(QDate(2024, 1, 1));
    EXPECT_TRUE(w.RunStatement());
    EXPECT_EQ(w.dxDBGrid1->RecordCount(), 0);
    EXPECT_EQ(t.dialogs.texts(), QStringList({"截至到 2024-01-01 没有需要付款的供应商！"}));
    EXPECT_FALSE(w.btnSave->isEnabled());
    EXPECT_FALSE(w.dxDBGrid1->N_EXCEL->isEnabled());
}

// Enter in the party moves to the date and Enter in the date to 统计, which runs only when
// pressed, on both statements.
TEST_F(PayablesStatementTest, EnterWalksToTheRunWithoutStartingIt) {
    MVars->LogDate = QDate(2024, 1, 25);
    for (const StatementSide* side : {&kPayablesStatement, &kReceivablesStatement}) {
        TMoneyStatement w(*side);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.eParty->setFocus();
        QTest::keyClick(w.eParty, Qt::Key_Return);
        EXPECT_TRUE(w.eUpTo->hasFocus()) << w.windowTitle().toStdString();
        QTest::keyClick(w.eUpTo, Qt::Key_Return);
        EXPECT_TRUE(w.btnOK->hasFocus());
        EXPECT_EQ(w.dxDBGrid1->RecordCount(), 0) << "nothing run yet";
        EXPECT_EQ(t.dialogs.texts(), QStringList());
        if (side == &kPayablesStatement) {
            w.resize(1000, 300);
            FailureShot(&w, QStringLiteral("finance_statement_enter"));
        }
        QTest::keyClick(w.btnOK, Qt::Key_Space);
        EXPECT_GT(w.dxDBGrid1->RecordCount(), 0) << "the press runs it";
        t.dialogs.shown.clear();
    }
}

TEST_F(PayablesStatementTest, EachConnectionSeesItsOwnRun) {
    // This workstation's run; another workstation's run meanwhile leaves its rows alone.
    RunSave([](SqlTransaction& tx) { RefillPayablesStatement(tx, "1", QDate(2024, 1, 31), QString(), false); });
    {
        TConnection other(QStringLiteral("second_workstation"));
        QString error;
        ASSERT_TRUE(other.OpenFirebird(QString(), t.home() + "Data/orvomedi.fdb", QString(), QString(), &error)) << error.toStdString();
        RunSave(other.Database(), [](SqlTransaction& tx) { RefillPayablesStatement(tx, "1", QDate(2024, 1, 10), "S2", false); });
        QSqlQuery q = SqlExec(other.Database(), "select SupplierCom_ID from r_SupplierPay");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "S2");
        EXPECT_FALSE(q.next());
    }
    EXPECT_EQ(SqlValue("select count(*) from r_SupplierPay").toInt(), 2);
}
