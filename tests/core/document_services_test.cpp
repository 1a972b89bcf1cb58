/*
 * Runs the document services of DBVarObj against a Firebird test database: last sale price, expiry
 * date, invoice list number, group quantities, certificate audit, clearing of points and the SQL
 * Server texts. Each test inserts its rows, sets the program-wide parameters the service reads
 * (SysPara, MVars, CurOperator, CodeResult), calls it, and then checks the tables, the grid or the
 * text it returns. Dialogs are answered from a list filled beforehand, and what was shown is
 * checked afterwards. Since the parameters are shared, a test must set those it depends on before
 * the call.
 */
#include "common/code_result.h"
#include "common/string_grid.h"
#include "config/sys_para.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "platform/db_connection.h"
#include "platform/dialog_host.h"
#include "shell/operator.h"
#include "tests/core/business_rows.h"
#include "tests/support/test_database.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {
QString value(const QString& sql, const QVariantList& v = {}) { return MVars->SqlValue(sql, v); }

// The order number runs on across documents, while row is the place within one document. Bill type
// 1 is a sale and 4 a return.
struct SaleRow {
    const char* unit;
    const char* no;
    int order;
    int row;
    const char* goods;
    const char* client;
    int billType;
    const char* date;
    double price;
    double points;
};

void saleRows(std::initializer_list<SaleRow> rows) {
    // InsertRow supplies the other required columns of aOutMemo, so a sale needs just these
    // fields.
    for (const SaleRow& r : rows)
        InsertRow(MainDatabase(), "aOutMemo",
                  {{"ComUnit_ID", r.unit}, {"OutBase_No", r.no}, {"Order_ID", r.order}, {"RowNo", r.row}, {"Material_ID", r.goods},
                   {"Client_ID2", r.client}, {"oBillType_ID", r.billType}, {"PerOut_Date", r.date}, {"Out_UnitPrice", r.price},
                   {"Balance_Integral", r.points}});
}
}  // namespace

TEST(DocumentServices, LastSalePriceOfTheGoods) {
    TestDatabase t;
    DBVarObj->CurComUnitID = "1";
    saleRows({
        {"1", "P1", 1, 1, "A1", "C1", 1, "2024-01-05", 10.5, 0},
        {"1", "P2", 2, 1, "A1", "C2", 1, "2024-01-08", 11, 0},
        {"1", "P3", 3, 1, "A1", "C1", 1, "2024-01-08", 12.25, 0},   // same day, later row
        {"1", "P4", 4, 1, "A1", "C1", 4, "2024-01-20", 99, 0},      // a return is no sale
        {"2", "P5", 5, 1, "A1", "C1", 1, "2024-02-01", 77, 0},      // another unit
        {"1", "P6", 6, 1, "B1", "C1", 1, "2024-02-01", 5, 0},
    });
    // An empty client means the last sale to anyone: P2 and P3 share the newest day, and P3 wins
    // by its higher order number, giving 12.25. Prices come back with two decimals, so 11 reads
    // 11.00, and a client without a sale of the goods gets 0.00.
    const struct { const char* client; const char* goods; const char* price; } cases[] = {
        {"C1", "A1", "12.25"}, {"C2", "A1", "11.00"}, {"", "A1", "12.25"}, {"C3", "A1", "0.00"}, {"", "B1", "5.00"},
    };
    for (const auto& c : cases) {
        // The starting text shows that the price is overwritten even when no sale is found.
        QString price = "x";
        ASSERT_TRUE(DBVarObj->GetLastSalePrice(c.client, c.goods, price));
        EXPECT_EQ(price, c.price) << c.client << ' ' << c.goods;
    }
    // Without a goods code the call still succeeds but leaves the caller's price alone.
    QString kept = "8.00";
    ASSERT_TRUE(DBVarObj->GetLastSalePrice("C1", "", kept));
    EXPECT_EQ(kept, "8.00");
}

TEST(DocumentServices, ValidDateFromTheShelfLife) {
    TestDatabase t;
    // The date is the day of making plus the months, less one day: 2024-01-15 plus 24 months is
    // 2026-01-15, so 20260114, or 202601 when cut to the month. From 2024-01-31 one month leads to
    // 02-29, so 20240228. Zero, null or fractional months, an impossible date and an empty goods
    // code leave the result as it was.
    const struct { const char* goods; QVariant months; const char* made; const char* toMonth; const char* result; } cases[] = {
        {"M24", 24, "2024-01-15", "N", "20260114"},
        {"M24", 24, "2024-01-15", "Y", "202601"},
        {"M1", 1, "2024-01-31", "N", "20240228"},   // the month is shorter: its last day, minus one
        {"M0", 0, "2024-01-15", "N", "kept"},
        {"MX", QVariant(), "2024-01-15", "N", "kept"},
        {"MH", 6.5, "2024-01-15", "N", "kept"},
        {"M24", 24, "2024-13-45", "N", "kept"},
        {"", 24, "2024-01-15", "N", "kept"},
    };
    for (const auto& c : cases) {
        // M24 serves several cases, so its row is inserted once; the case with the empty code gets
        // no row.
        if (*c.goods && value("select count(*) from aMaterial where Material_ID=?", {c.goods}) == "0")
            InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", c.goods}, {"Valid_Year", c.months}});
        SysPara.AutoValidToMonth = c.toMonth;
        QString result = "kept";
        ASSERT_TRUE(DBVarObj->ValidDateOf(c.made, c.goods, result));
        EXPECT_EQ(result, c.result) << c.goods << ' ' << c.made;
    }
}

TEST(DocumentServices, InvoiceListPrintNumberAdvances) {
    TestDatabase t;
    MVars->LogDate = QDate(2024, 3, 5);
    auto stored = [] { return value("select Para_Name from sPaEx where Para_ID='InvoiceListPrintNo'"); };
    ASSERT_TRUE(DBVarObj->NextInvoiceListPrintNo());
    // The number is ten digits, here the year of LogDate followed by a six-digit count.
    EXPECT_EQ(stored(), "2024000002");
    ASSERT_TRUE(DBVarObj->NextInvoiceListPrintNo());
    EXPECT_EQ(stored(), "2024000003");
    // A stored number without a year is just raised by one and padded to ten digits: 99 becomes
    // 0000000100. The year is not put in front again.
    SqlExec(MainDatabase(), "update sPaEx set Para_Name='99' where Para_ID='InvoiceListPrintNo'");
    ASSERT_TRUE(DBVarObj->NextInvoiceListPrintNo());
    EXPECT_EQ(stored(), "0000000100");
    EXPECT_TRUE(t.dialogs.shown.isEmpty());

    // A value that is not a number cannot be advanced: the call fails with one message and the row
    // keeps its text.
    SqlExec(MainDatabase(), "update sPaEx set Para_Name='第3号' where Para_ID='InvoiceListPrintNo'");
    EXPECT_FALSE(DBVarObj->NextInvoiceListPrintNo());
    EXPECT_EQ(stored(), "第3号");
    EXPECT_EQ(t.dialogs.shown.size(), 1);
    // LogDate is shared by the whole program, so it goes back to today for the tests that follow.
    MVars->LogDate = QDate::currentDate();
}

// Another station changes the number while this one advances it: no change is lost.
TEST(DocumentServices, InvoiceListPrintNumberOfTwoStations) {
    TestDatabase t;
    MVars->LogDate = QDate(2024, 3, 5);
    ASSERT_TRUE(DBVarObj->NextInvoiceListPrintNo());
    // Holds this thread back until the other one has changed the row but not yet committed, so the
    // two updates really overlap.
    std::promise<void> locked;
    QString error;
    std::thread other([&] {
        // The thread opens a connection of its own, because a Qt database connection may be used
        // only in the thread that created it.
        TConnection c("other");
        try {
            if (!c.OpenFirebird(QString(), MVars->FirebirdDbFile(), QString(), QString(), &error)) throw SqlError(QString(), error);
            SqlTransaction tx(c.Database());
            tx.Exec("update sPaEx set Para_Name='2024000010' where Para_ID='InvoiceListPrintNo'");
            locked.set_value();
            // Keeps the row locked long enough for the call below to run into the uncommitted
            // change.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            tx.Commit();
        } catch (const SqlError& e) {
            error = e.message;
            locked.set_value();
        }
    });
    locked.get_future().wait();
    const bool ok = DBVarObj->NextInvoiceListPrintNo();
    // The join comes before the assertions: a failed ASSERT leaves the function, and destroying a
    // thread that is still joinable ends the process. It also makes error ready to be read here.
    other.join();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_TRUE(ok);
    // The first call stored 2024000002. Advancing from that stale value would give 2024000003 and
    // lose the other station's change; 2024000011 shows that its 2024000010 was read.
    EXPECT_EQ(value("select Para_Name from sPaEx where Para_ID='InvoiceListPrintNo'"), "2024000011");
    MVars->LogDate = QDate::currentDate();
}

TEST(DocumentServices, GoodsGroupQuantitiesFillTheNewRows) {
    TestDatabase t;
    const struct { int list; const char* group; const char* goods; double num; } members[] = {
        {1, "感冒组", "A1", 2}, {2, "感冒组", "A2", 1.5}, {3, "感冒组", "A3", 4}, {4, "其它组", "A4", 9},
    };
    for (const auto& m : members)
        InsertRow(MainDatabase(), "aMateGroup", {{"List_No", m.list}, {"MateGroup_Name", m.group}, {"Material_ID", m.goods}, {"Mate_Num", m.num}});
    // Columns: 1 code, 2 name (the check column), 3 quantity.
    const struct { const char* code; const char* name; const char* qtyAfter; } rows[] = {
        {"A1", "甲", "1"},     // above the current row: not one of the new rows
        {"A1", "甲", "2"},     // current row
        {"A2", "乙", "1.5"},
        {"A3", "", "1"},       // no name: left alone
        {"A4", "丁", "1"},     // not in the group
        {"A3", "丙", "1"},     // beyond the row count
    };
    // Row 0 is left unfilled, so grid row r takes entry r - 1 of the table above.
    TStringGrid grid(4, 7);
    for (int r = 1; r <= 6; ++r) {
        grid.SetCells(1, r, rows[r - 1].code);
        grid.SetCells(2, r, rows[r - 1].name);
        grid.SetCells(3, r, "1");
    }
    grid.SetRow(2);

    SysPara.BackMateNum = "N";
    CodeResult.crMateGroup = "感冒组";
    // The arguments are the grid, the code, check and quantity columns, and the row count.
    // Counting from the current row 2, a count of 4 covers rows 2 to 5.
    DBVarObj->ApplyMateGroupNums(&grid, 1, 2, 3, 4);
    EXPECT_EQ(grid.Cells(3, 2), "1") << "only with the parameter set";

    // The group name is not set again, so the call with the parameter off must have left it in
    // place.
    SysPara.BackMateNum = "Y";
    DBVarObj->ApplyMateGroupNums(&grid, 1, 2, 3, 4);
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(grid.Cells(3, r), rows[r - 1].qtyAfter) << "row " << r;
    // A group is used up by one call; otherwise the next rows entered would take its quantities
    // too. That is why it is set again below.
    EXPECT_TRUE(CodeResult.crMateGroup.isEmpty());

    grid.SetRow(5);   // a row count past the last row stops at the last row
    CodeResult.crMateGroup = "感冒组";
    // From row 5 a count of 10 would reach row 14, but the grid ends at row 6, where A3 gets its
    // group quantity of 4.
    DBVarObj->ApplyMateGroupNums(&grid, 1, 2, 3, 10);
    EXPECT_EQ(grid.Cells(3, 6), "4");
}

TEST(DocumentServices, ExpiredCertificatesMarkPartnersNotAudited) {
    TestDatabase t;
    // S5 ends on this very day and so stays audited: a certificate is still good on its last day.
    MVars->LogDateText = "2024-06-01";
    // Each partner has one certificate date, expired (before the business date) or not.
    const struct { const char* id; const char* column; const char* date; } partners[] = {
        {"S1", "PermitEnd_Date", "2024-05-31"}, {"S2", "LicenseEnd_Date", "2024-01-01"}, {"S3", "ImPower_Date", "2023-12-31"},
        {"S4", "GSPEnd_Date", "2024-05-01"},    {"S5", "PermitEnd_Date", "2024-06-01"},
    };
    // Every case starts from partners that are all audited, since RefreshCertAudit changes the
    // stored states.
    auto reset = [&] {
        SqlExec(MainDatabase(), "delete from cSupplierCom");
        SqlExec(MainDatabase(), "delete from aClient");
        for (const auto& p : partners) {
            InsertRow(MainDatabase(), "cSupplierCom", {{"ComUnit_ID", "1"}, {"SupplierCom_ID", p.id}, {p.column, p.date}, {"Audit_SState", "已审核"}});
            QVariantMap client{{"ComUnit_ID", "1"}, {"Client_ID", p.id}, {"Audit_CState", "已审核"}};
            if (QString(p.column) != "ImPower_Date") client[p.column] = p.date;   // clients have no power of attorney
            InsertRow(MainDatabase(), "aClient", client);
        }
    };
    auto notAudited = [](const char* table, const char* state) {
        // The inner select sorts the ids, so the joined text can be compared directly; with no
        // match it reads as empty.
        return value(QString("select list(id, ',') from (select %1 as id from %2 where %3='未审核' order by 1)")
                         .arg(QString(table) == "aClient" ? "Client_ID" : "SupplierCom_ID", table, state));
    };
    // Kind 0 checks both sides, 1 the suppliers alone and 2 the clients alone. A side whose audit
    // parameter is N is skipped even if the kind includes it. S4 has just a GSP date, so it shows
    // whether the series counts those dates.
    const struct { const char* supplierMust; const char* clientMust; const char* series; int kind; const char* suppliers; const char* clients; } cases[] = {
        {"Y", "Y", "1", 0, "S1,S2,S3,S4", "S1,S2,S4"},
        {"Y", "Y", "2", 0, "S1,S2,S3", "S1,S2"},         // not a drug series: GSP dates do not count
        {"Y", "Y", "5", 1, "S1,S2,S3,S4", ""},
        {"Y", "Y", "3", 2, "", "S1,S2,S4"},
        {"N", "Y", "1", 1, "", ""},
        {"Y", "N", "1", 0, "S1,S2,S3,S4", ""},
    };
    for (const auto& c : cases) {
        reset();
        SysPara.SupplierMustAudit = c.supplierMust;
        SysPara.ClientMustAudit = c.clientMust;
        SysPara.SeriesNo = c.series;
        DBVarObj->RefreshCertAudit(c.kind);
        EXPECT_EQ(notAudited("cSupplierCom", "Audit_SState"), c.suppliers) << c.kind << c.series;
        EXPECT_EQ(notAudited("aClient", "Audit_CState"), c.clients) << c.kind << c.series;
    }
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}

TEST(DocumentServices, ClearingAClientsPoints) {
    TestDatabase t;
    DBVarObj->CurComUnitID = "1";
    MVars->LogDateText = "2024-06-01";
    CurOperator.OperatorID = "ADMIN";
    CurOperator.OperatorName = "管理员";
    saleRows({
        {"1", "P1", 1, 1, "A1", "C1", 1, "2024-01-05", 1, 30.5},
        {"1", "P1", 2, 2, "A1", "C1", 1, "2024-01-05", 1, 99},   // only first rows carry points
        {"1", "P2", 3, 1, "A1", "C1", 1, "2024-02-05", 1, 12},
        {"1", "P2", 4, 2, "A1", "C1", 1, "2024-02-05", 1, 0},    // the newest document's last row
        {"1", "P3", 5, 1, "A1", "C2", 1, "2024-02-06", 1, 7},
        {"2", "P4", 6, 1, "A1", "C1", 1, "2024-02-07", 1, 50},   // another unit
    });
    // Sums first rows alone, as the service does: C1 has 30.5 + 12 = 42.5 in unit 1, and the 99 on
    // a second row does not count.
    auto points = [](const char* client, const char* unit = "1") {
        return value("select sum(Balance_Integral) from aOutMemo where Client_ID2=? and ComUnit_ID=? and RowNo=1", {client, unit});
    };
    // Answering no must leave the points untouched.
    t.dialogs.answers = {IDNO};
    EXPECT_FALSE(DBVarObj->ClearClientScore("C1"));
    EXPECT_EQ(points("C1"), "42.5");

    t.dialogs.shown.clear();
    t.dialogs.answers = {IDYES};
    ASSERT_TRUE(DBVarObj->ClearClientScore("C1"));
    EXPECT_EQ(points("C1"), "0");
    // Clearing does not wipe the old rows. The newest document's first row takes the whole
    // difference, 12 - 42.5 = -30.5, so the sum becomes 0 while the earlier 30.5 stays on record.
    EXPECT_EQ(value("select Balance_Integral from aOutMemo where ComUnit_ID='1' and Order_ID=3"), "-30.5");
    EXPECT_EQ(points("C2"), "7");
    EXPECT_EQ(points("C1", "2"), "50");
    EXPECT_EQ(t.dialogs.texts().last(), " 客户编号为C1的积分清零成功！");
    EXPECT_EQ(value("select count(*) from sLog where Opr_Text like '积分:42.50被清零 %时间:2024-06-01 客户编号:C1%'"), "1");

    t.dialogs.shown.clear();
    t.dialogs.answers = {IDYES};
    // With the sum already at zero the call is refused, and no second log entry is written.
    EXPECT_FALSE(DBVarObj->ClearClientScore("C1"));
    EXPECT_EQ(t.dialogs.texts().last(), "积分已为零");
    EXPECT_EQ(value("select count(*) from sLog"), "1");

    // An operator whose group lacks the right is refused before anything is asked.
    CurOperator.OperatorID = "U1";
    CurOperator.GroupID = "G1";
    t.dialogs.shown.clear();
    EXPECT_FALSE(DBVarObj->ClearClientScore("C2"));
    EXPECT_EQ(points("C2"), "7");
    ASSERT_EQ(t.dialogs.shown.size(), 1);
    EXPECT_EQ(t.dialogs.shown[0].text, "权限不够，请与超级管理员联系！");
}

TEST(DocumentServices, SqlServerTextsAndNothingUnderFirebird) {
    TestDatabase t;
    QString sql = "x";
    DBVarObj->RemainNumTableSql(sql);
    EXPECT_TRUE(sql.isEmpty());
    // Only the mode changes, not the connection: the texts are built for SQL Server but are not
    // run here.
    AppSetup.DBMode = "SQL";
    DBVarObj->RemainNumTableSql(sql);
    EXPECT_TRUE(sql.startsWith("if not exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[aRemainNum]') and "
                               "OBJECTPROPERTY(id, N'IsUserTable') = 1) begin "));
    EXPECT_TRUE(sql.contains("[End_Date] [datetime] NOT NULL"));
    EXPECT_TRUE(sql.contains("WITH NOCHECK ADD CONSTRAINT [PK_aRemainNum] PRIMARY KEY CLUSTERED ( [ComUnit_ID], [End_Date], [Material_ID] )"));
    EXPECT_TRUE(sql.trimmed().endsWith("end"));
    EXPECT_EQ(DBVarObj->FillEmptyBillTypesSql('O'), " update aOutMemo set oBillType_ID=1 where (oBillType_ID='' or oBillType_ID is NULL) ");
    EXPECT_TRUE(DBVarObj->FillEmptyBillTypesSql('I').contains("update aAuditor set iBillType_ID=2 where In_Num<0"));
    // Back to Firebird before the database is used again, as the connection has been Firebird
    // throughout.
    AppSetup.DBMode = "FB";
    InsertRow(MainDatabase(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "P1"}, {"Order_ID", 1}, {"RowNo", 1}});
    DBVarObj->FillEmptyBillTypes('O');
    // The row was inserted without a bill type; -1 shows that it is still null, so the fill did
    // nothing in this mode.
    EXPECT_EQ(value("select coalesce(oBillType_ID, -1) from aOutMemo"), "-1");
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}
