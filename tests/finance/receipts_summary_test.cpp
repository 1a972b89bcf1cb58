/*
 * Drives the receipts summary window against a test database and compares its grid with receipts
 * seeded for two units. SetUp writes client types, clients and receipts; the filter cases then
 * fill the window's fields, click its button and read the grid back through sums(). One window
 * serves the whole test, so a field keeps its text from case to case unless it is written again.
 * CurOperator, MVars and SysPara are globals set before the query runs.
 */
#include "common/button_edit.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "finance/receipts_summary.h"
#include "tests/core/business_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Unit 1: clients K1 (type 05, his receipts by salesperson 李四) and K2 (type 06; both types are
// called 医院), receipts in March and one in April; unit 2 received from its own K1.
class ReceiptsSummaryTest : public ::testing::Test {
protected:
    TestDatabase t;

    void SetUp() override {
        UnitWithCardPrefix();
        CurOperator.OperatorID = kAdminID;
        MVars->LogDate = QDate(2024, 3, 31);
        SysPara.ViewSeller = "Y";
        for (const char* type : {"05", "06"}) InsertRow(t.db(), "cClientType", {{"ClientType_ID", type}, {"ClientType_Name", "医院"}});
        for (const auto& [unit, id, name, type, property] :
             {std::tuple("1", "K1", "仁和诊所", "05", "诊所"), std::tuple("1", "K2", "百姓医院", "06", "医院"),
              std::tuple("2", "K1", "仁和诊所", "05", "诊所")})
            InsertRow(t.db(), "aClient", {{"ComUnit_ID", unit}, {"Client_ID", id}, {"Client_Name", name}, {"ClientType_ID", type},
                                          {"Client_Property", property}});
        // In March K1 of unit 1 has 100 + 50 = 150 and K2 has 80. The receipt of April 2 and the
        // 70 of unit 2 must stay out; matching K1 without its unit would give 220.
        const struct { const char* unit; int key; const char* client; const char* day; double amount; const char* seller, *man; } rows[] = {
            {"1", 1, "K1", "2024-03-05", 100, "李四", "王店长"}, {"1", 2, "K1", "2024-03-31", 50, "李四", "张三"},
            {"1", 3, "K2", "2024-03-06", 80, "", "王店长"},  {"1", 4, "K1", "2024-04-02", 30, "", "王店长"},
            {"2", 1, "K1", "2024-03-05", 70, "", "王店长"},
        };
        for (const auto& r : rows)
            InsertRow(t.db(), "aShouldGet", {{"ComUnit_ID", r.unit}, {"GetOrder_ID", r.key}, {"Get_ComName", r.client}, {"sGet_Date", r.day},
                                             {"sReal_Amt", r.amount}, {"EarnType_ID", 3}, {"Cs_Seller", r.seller}, {"Input_Man", r.man},
                                             {"OutListNo", "-1"}});
    }
    // "client amount" of each result row.
    static QStringList sums(const TQryComeSum_F& w) {
        const TResultModel* m = w.dxDBGrid1->Model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->Text(r, m->FieldIndex("Get_ComName")) + ' ' + FormatAmt(m->Value(r, m->FieldIndex("sReal_Amt")));
        // Sorting makes the comparison independent of the order in which the grid lists the
        // clients.
        out.sort();
        return out;
    }
};
}  // namespace

TEST_F(ReceiptsSummaryTest, SumsTheUnitsReceiptsPerClientOverThePeriodAndTheFilters) {
    TQryComeSum_F w;
    w.show();
    EXPECT_FALSE(w.btnSave->isEnabled());
    // The end date is left as the window opened it. It has to take in March 31 and leave out April
    // 2 for K1 to reach 150.00.
    w.eStartDate->setDate(QDate(2024, 3, 1));
    const struct {
        const char *seller, *type, *client, *own, *property;
        QStringList rows;
    } cases[] = {
        {"", "", "", "", "", {"K1 150.00", "K2 80.00"}},
        {"李四", "", "", "", "", {"K1 150.00"}},
        {"", "05", "", "", "", {"K1 150.00"}},             // by the type's code, not its shared name
        {"", "", "K2", "", "", {"K2 80.00"}},
        {"", "", "K9", "", "", {"K1 150.00", "K2 80.00"}},  // no such client: no client filter
        {"", "", "", "张三", "", {"K1 50.00"}},             // an operator who sees only his own entries
        {"", "", "", "", "医院", {"K2 80.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.seller) + c.type + c.client + c.own + c.property);
        // The type goes in before the client, because a change of type empties the client field
        // and would wipe a client written first.
        w.eClientType_ID->setText(c.type);
        w.eClient_ID->setText(c.client);
        w.eCo_Seller->setText(c.seller);
        w.eClient_Property->setText(c.property);
        CurOperator.VT = *c.own != 0;
        // The name by itself must not narrow the result: as 王店长 the first case still counts the 50
        // that 张三 entered.
        CurOperator.OperatorName = *c.own ? c.own : "王店长";
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        EXPECT_EQ(sums(w), c.rows);
        EXPECT_TRUE(w.btnSave->isEnabled());
        EXPECT_TRUE(w.NLink->isEnabled());
    }
    CurOperator.VT = false;
    w.eClient_Property->setText("");
    w.eClientType_ID->setText("05");
    w.eClient_ID->setText("K1");
    EXPECT_EQ(w.eClient_Name->text(), "仁和诊所");
    w.eClientType_ID->setText("");
    EXPECT_EQ(w.eClient_ID->text(), "") << "another type empties the client";
    // With the client emptied and no filter left, both clients are summed again: 150 + 80 = 230.
    QTest::mouseClick(w.btnOK, Qt::LeftButton);
    EXPECT_EQ(w.dxDBGrid1->FooterText(w.dxDBGrid1->Model()->FieldIndex("sReal_Amt")), "230.00");
    w.resize(1000, 500);
    FailureShot(&w, QStringLiteral("finance_receipts_summary"));
    EXPECT_EQ(t.dialogs.texts(), QStringList());

    // No receipt is dated in May, so the earlier rows must go and both actions must be switched
    // off again.
    w.eStartDate->setDate(QDate(2024, 5, 1));
    w.eEndDate->setDate(QDate(2024, 5, 31));
    QTest::mouseClick(w.btnOK, Qt::LeftButton);
    EXPECT_EQ(sums(w), QStringList());
    EXPECT_FALSE(w.btnSave->isEnabled());
    EXPECT_FALSE(w.NLink->isEnabled());
    // June 1 lies after the end date of May 31, so the run is refused with one message, and btnOK
    // stays usable for a corrected period.
    w.eStartDate->setDate(QDate(2024, 6, 1));
    EXPECT_FALSE(w.RunStatistics());
    EXPECT_EQ(t.dialogs.texts(), QStringList({"起始日期不能大于截至日期！"}));
    EXPECT_TRUE(w.btnOK->isEnabled());
}
