/*
 * Runs the data clearing window against a test database and checks what each of its buttons
 * deletes, keeps or writes. A test inserts sale and stock-in rows, opens the window, queues the
 * answer to the confirmation in t.dialogs.answers and clicks a button. It then reads the tables
 * back as text through SQL and compares the messages shown. The answer has to be queued before the
 * click, because the question comes up while the click is still running.
 */
#include "core/sql_exec.h"
#include "shell/data_clearing.h"

#include "config/company_units.h"
#include "core/app_setup.h"
#include "core/sys_para.h"
#include "tests/config/record_window_fixture.h"
#include "tests/core/business_rows.h"
#include "shell/shell_services.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
class DataClearing : public RecordWindowTest {
protected:
    // The login date fixes the ranges the window offers, so the row dates in the tests depend on
    // it: in 2024 they run from 2020-01-01 to 2022-12-31. "(local)" stands for working on the
    // server itself.
    DataClearing() {
        MVars->LogDate = QDate(2024, 6, 1);
        MVars->LogDateText = "2024-06-01";
        AppSetup.ServerName = "(local)";
        SysPara.NeedAudit = "N";
    }
    // A sale row of unit `unit`: client, payment mode (NULL: -1), date, points.
    void sale(const char* unit, const char* no, int order, const char* client, int mode, const char* date, double points,
              double should = 10, double real = 10) {
        // The points go into both point columns. With the default amounts of 10 and 10 the sale is
        // fully paid; RowNo is fixed, so each call makes a one-row document.
        QVariantMap row{{"ComUnit_ID", unit}, {"OutBase_No", no}, {"Order_ID", order}, {"RowNo", 1},
                        {"Material_ID", "G1"}, {"Client_ID2", client}, {"Client_Name", QString("客户") + client},
                        {"ClientType_ID", "03"}, {"PerOut_Date", QDate::fromString(date, "yyyy-MM-dd")},
                        {"Product_AddCent", points}, {"Balance_Integral", points}, {"OShould_Amt", should},
                        {"OReal_Amt", real}, {"oBillType_ID", 1}};
        if (mode >= 0) row.insert("AmtMode_ID", mode);
        InsertRow(t.db(), "aOutMemo", row);
    }
    // Calls with the same `no` build one document of several rows; what a row still holds is in -
    // out. The fixed date lies inside the default range, so only payment mode and remaining stock
    // decide.
    void stockIn(const char* no, int list, int row, int mode, double in, double out) {
        InsertRow(t.db(), "aAuditor", {{"ComUnit_ID", "1"}, {"List_No", list}, {"InWare_No", no}, {"aOrder_ID", row},
                                       {"Material_ID", "G1"}, {"In_Num", in}, {"Out_Num", out}, {"AmtMode_ID", mode},
                                       {"In_Date", QDate(2021, 3, 1)}});
    }
    // Creates the window directly, past the checks of OpenClearDB. The caller owns it.
    std::unique_ptr<TClearDB_F> open() {
        auto f = std::make_unique<TClearDB_F>();
        f->show();
        return f;
    }
    QString outRows() {
        return value("select list(OutBase_No || ':' || Client_ID2, ' ') from (select OutBase_No, Client_ID2 from aOutMemo "
                     "order by ComUnit_ID, OutBase_No)");
    }
};
}  // namespace

// The server name stays SHOP-SERVER for the second call, yet that call adds only the administrator
// message: the operator is checked before the server.
TEST_F(DataClearing, OnlyTheAdministratorOnTheServerOpensIt) {
    AppSetup.ServerName = "SHOP-SERVER";
    OpenClearDB("数据清理(清库)", 'M');
    CurOperator.OperatorID = "U1";
    OpenClearDB("数据清理(清库)", 'M');
    EXPECT_EQ(Messages(), (QStringList{"对不起，基于安全的考虑，客户端不能执行此操作，请在服务器上执行！",
                                       "对不起，只有以超级管理员登录才能使用此功能！"}));
}

TEST_F(DataClearing, RangesSpanTheYearsBeforeLastAndTheWizardOpensOnClearing) {
    auto f = open();
    EXPECT_EQ(f->eStartDate->date(), QDate(2020, 1, 1));
    EXPECT_EQ(f->eEndDate->date(), QDate(2022, 12, 31));
    EXPECT_EQ(f->eStartDateIn->date(), QDate(2020, 1, 1));
    EXPECT_EQ(f->eEndDateIn->date(), QDate(2022, 12, 31));
    EXPECT_EQ(f->PageControl1->currentWidget(), f->tsClean);
    Shot(f.get(), "clear_db");
    f->PageControl1->setCurrentWidget(f->tsClear);
    Shot(f.get(), "clear_db_tables");
}

// Modes 1, 2 and 3 count as paid, 0 and 5 do not. A3 and A4 lie on the first and last day of the
// range, so both ends are included.
TEST_F(DataClearing, PaidSalesGoAndEachClientKeepsItsPointsInOneRow) {
    sale("1", "A1", 1, "C1", 1, "2021-05-01", 5);
    sale("1", "A2", 2, "C1", 2, "2022-02-01", 7);
    sale("1", "A3", 3, "C2", 3, "2020-01-01", 2);
    sale("1", "A4", 4, "C3", -1, "2022-12-31", 1);        // no payment mode but fully paid: counts as paid
    sale("1", "A5", 5, "C1", 0, "2021-01-01", 9);         // owing
    sale("1", "A6", 6, "C1", 5, "2021-01-01", 9);         // unpaid
    sale("1", "A7", 7, "C1", 1, "2023-01-01", 9);         // after the range
    sale("1", "A8", 8, "C4", -1, "2021-01-01", 9, 10, 4); // no payment mode, not fully paid
    sale("2", "B1", 1, "C1", 1, "2021-01-01", 9);         // another unit
    stockIn("I1", 1, 1, 1, 5, 5);
    auto f = open();
    f->cbSaveScore->setChecked(true);
    t.dialogs.answers = {IDYES};
    f->btnCleanOut->click();
    EXPECT_EQ(Messages().last(), "出库表清理完毕");
    EXPECT_EQ(outRows(), "A5:C1 A6:C1 A7:C1 A8:C4 LS-JF-0000001:C1 LS-JF-0000002:C2 LS-JF-0000003:C3 B1:C1");
    // Each entry reads points/bill type/payment mode/material/date. C1 gets 5 + 7 = 12 from A1 and
    // A2; the 9 points of A5, A6 and A7 stay on their own rows. The summary rows have no date, and
    // NULL matches no date range, so a later run does not gather them up again.
    EXPECT_EQ(value("select list(Client_ID2 || '=' || cast(Product_AddCent as integer) || '/' || oBillType_ID || '/' || "
                    "AmtMode_ID || '/' || Material_ID || '/' || coalesce(PerOut_Date, '-'), ' ') from (select * from aOutMemo "
                    "where OutBase_No like 'LS-JF-%' order by OutBase_No)"),
              "C1=12/7/1/-1/- C2=2/7/1/-1/- C3=1/7/1/-1/-");
    EXPECT_EQ(value("select oBillType_Name from coBillType where oBillType_ID=7"), "清库前历史积分");
    EXPECT_EQ(value("select count(*) from aAuditor"), "1");

    // Again: nothing paid is left in the range, and the bill type is there once.
    t.dialogs.answers = {IDYES};
    f->btnCleanOut->click();
    EXPECT_EQ(value("select count(*) from aOutMemo where OutBase_No like 'LS-JF-%'"), "3");
    EXPECT_EQ(value("select count(*) from coBillType where oBillType_ID=7"), "1");
}

// Summary rows and deletion stand or fall together. If the summary outlived a refused delete, the
// client's points would count twice: in A1 and in the new row.
TEST_F(DataClearing, AFailedDeleteLeavesNoSummaryRow) {
    sale("1", "A1", 1, "C1", 1, "2021-05-01", 5);
    ExecBound("create exception E_TEST_CLEAR 'refused'");
    ExecBound("create trigger T_TEST_CLEAR for aOutMemo before delete as begin exception E_TEST_CLEAR; end");
    auto f = open();
    f->cbSaveScore->setChecked(true);
    t.dialogs.answers = {IDYES};
    f->btnCleanOut->click();
    EXPECT_NE(Messages().last(), "出库表清理完毕");
    EXPECT_EQ(outRows(), "A1:C1");
}

TEST_F(DataClearing, OnlyStockInDocumentsSoldOutInEveryRowGo) {
    stockIn("I1", 1, 1, 1, 5, 5);
    stockIn("I1", 2, 2, 1, 3, 3);
    stockIn("I2", 3, 1, 1, 5, 5);
    stockIn("I2", 4, 2, 1, 3, 1);   // still holds stock: the whole document stays
    stockIn("I3", 5, 1, 0, 5, 5);   // owing
    auto f = open();
    t.dialogs.answers = {IDYES};
    f->btnCleanIn->click();
    EXPECT_EQ(Messages().last(), "入库表清理完毕");
    // I2/1 is sold out (5 - 5) but stays because I2/2 still holds 3 - 1 = 2. I3 is sold out too
    // and stays for its payment mode 0.
    EXPECT_EQ(value("select list(InWare_No || '/' || aOrder_ID, ' ') from (select * from aAuditor order by List_No)"),
              "I2/1 I2/2 I3/1");
}

TEST_F(DataClearing, ClearingChoicesEmptyTheirTablesAndAskFirst) {
    stockIn("I1", 1, 1, 1, 5, 2);
    sale("1", "A1", 1, "C1", 1, "2021-05-01", 5);
    InsertRow(t.db(), "aClient", {{"ComUnit_ID", "1"}, {"Client_ID", "C1"}, {"ClientType_ID", "03"}, {"Client_Name", "张"}});
    auto f = open();
    t.dialogs.answers = {IDNO};
    f->Button2->click();
    EXPECT_EQ(value("select cast(Out_Num as integer) from aAuditor"), "2");
    t.dialogs.answers = {IDYES};
    f->Button2->click();
    // Stock is zeroed by raising the outgoing number to the incoming one, 2 to 5, so the row
    // itself remains.
    EXPECT_EQ(value("select cast(Out_Num as integer) from aAuditor"), "5");
    t.dialogs.answers = {IDYES};
    f->btnBiz->click();
    // The two counts are joined as strings, so "00" means that both tables are empty.
    EXPECT_EQ(value("select count(*) from aAuditor") + value("select count(*) from aOutMemo"), "00");
    EXPECT_EQ(value("select count(*) from aClient where Client_ID='C1'"), "1");
    // The first question has no success message after it, since it was answered with no.
    EXPECT_EQ(Messages(), (QStringList{"确实要将库存数全部清0吗？", "确实要将库存数全部清0吗？", "清0成功",
                                       "确实要清除业务〔包括入库、出库、财务、操作日志〕信息吗？", "清除成功"}));
}

TEST_F(DataClearing, ClearingEverythingAsksForTheNewOwnUnit) {
    ExecBound("insert into cComUnit(ComUnit_ID,ComUnit_Name,ComUnit_Level) values('1','旧店','00')");
    InsertRow(t.db(), "aClient", {{"ComUnit_ID", "1"}, {"Client_ID", "C1"}, {"ClientType_ID", "03"}, {"Client_Name", "张"}});
    auto f = open();
    t.dialogs.answers = {IDYES};
    // Registered before the click, because the new unit's window runs modally inside it.
    OnModal([this](QWidget* w) {
        auto* unit = qobject_cast<TcComUnitIn_F*>(w);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->windowTitle(), "新建单位信息");
        TypeText(unit->Edit("eComUnit_Name"), "新店");
        QTest::keyClick(unit, Qt::Key_F5);
        unit->close();
    });
    f->btnComUnit->click();
    // A single entry shows that the old unit is gone and that the new one has taken number 1.
    EXPECT_EQ(value("select list(ComUnit_ID || ':' || ComUnit_Name) from cComUnit"), "1:新店");
    EXPECT_EQ(value("select count(*) from aClient where Client_ID='C1'"), "0");
    EXPECT_TRUE(Messages().contains("数据清除完毕，请先新建单位！"));
}
