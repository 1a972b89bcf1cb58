/*
 * Drives the register of one document line's invoices by key strokes and Save, then reads the
 * outcome back from the database. The fixture lays down stock-in and sales-out lines; a test opens
 * one, types invoices into grid rows and compares the stored rows, the InvoiceState letter on the
 * line and the dialogs that came up. Dialog texts pile up in t.dialogs.shown until a test clears
 * them, so an expected list can cover several refusals in the order they happened.
 */
#include "common/entry_grid.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "finance/invoice_form.h"
#include "finance/invoice_register.h"
#include "tests/config/record_window_fixture.h"
#include "tests/core/business_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Unit 1: stock-in line 7 of I1 (10 at 2.00) and purchase-return line 8 of I2 (-5); sales-out
// line 11 of O1 (10 at 3.00) to client K1 and line 12 of O2 to K2, who is barred from invoices.
class InvoiceFormTest : public ::testing::Test {
protected:
    TestDatabase t;

    void SetUp() override {
        UnitWithCardPrefix();
        CurOperator.OperatorID = kAdminID;
        MVars->LogDateText = "2024-01-15";
        MVars->LogDate = QDate(2024, 1, 15);
        SysPara.GoodsTitle = "商品";
        InsertRow(t.db(), "aMaterial", {{"Material_ID", "G1"}, {"Material_Name", "阿莫西林胶囊"}, {"Material_Pattern", "0.25g*24粒"}});
        for (const auto& [list, no, qty, type] : {std::tuple(7, "I1", 10.0, 1), std::tuple(8, "I2", -5.0, 2)})
            InsertRow(t.db(), "aAuditor", {{"ComUnit_ID", "1"}, {"List_No", list}, {"InWare_No", no}, {"aOrder_ID", 1}, {"Material_ID", "G1"},
                                           {"Supplier_Com", "S1"}, {"In_Num", qty}, {"Unit_Price", 2.0}, {"iBillType_ID", type},
                                           {"In_Date", "2024-01-10"}});
        for (const auto& [id, barred] : {std::pair("K1", ""), std::pair("K2", "Y")})
            InsertRow(t.db(), "aClient", {{"ComUnit_ID", "1"}, {"Client_ID", id}, {"Client_Name", QString("客户") + id}, {"Un_Invoice", barred}});
        // O1 already carries A1 in Invoice_No; the sales test types A1 again and expects it once
        // in the document's list of numbers. The line is worth 10 × 3.00 = 30.00.
        for (const auto& [order, no, client] : {std::tuple(11, "O1", "K1"), std::tuple(12, "O2", "K2")})
            InsertRow(t.db(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", no}, {"Order_ID", order}, {"RowNo", 1}, {"Material_ID", "G1"},
                                           {"Client_ID2", client}, {"oBillType_ID", 1}, {"PerOut_Num", 10.0}, {"Out_UnitPrice", 3.0},
                                           {"PerOut_Date", "2024-01-12"}, {"Invoice_No", order == 11 ? "A1" : ""}});
    }

    static TInvoiceForm* buyLine(int list, const char* no, bool editable = true) {
        return OpenLineInvoices(kBuyInvoiceSide, "修改采购开票信息", "G1", QString::number(list), no, "2.00", editable);
    }
    // One invoice typed into a row from its date on, walking the row by Enter.
    static void typeRow(TInvoiceForm* f, int row, const QString& qty, const QString& number = "F001") {
        // Enter carries the focus to the next column, so the keys must follow the order date,
        // quantity, number, person. Typing over a filled row replaces its cells: the return test
        // turns 2 into -2 by a second call.
        f->Entry->focusCell(TInvoiceForm::cDate, row);
        QTest::keyClicks(f->StringGrid1, "20240120");
        QTest::keyClick(f->StringGrid1, Qt::Key_Return);
        QTest::keyClicks(f->StringGrid1, qty);
        QTest::keyClick(f->StringGrid1, Qt::Key_Return);
        // QTest::keyClicks reduces characters to Latin-1, which would lose Chinese text, so the
        // number and the person go through TypeText.
        TypeText(f->StringGrid1, number);
        QTest::keyClick(f->StringGrid1, Qt::Key_Return);
        TypeText(f->StringGrid1, "张会计");
        QTest::keyClick(f->StringGrid1, Qt::Key_Return);
        QTest::keyClick(f->StringGrid1, Qt::Key_Return);
    }
    // Table and key column are identifiers and cannot be bound, so they are spliced in. A null
    // state comes out as an empty string.
    QString state(const char* table, const char* key, int line) {
        return SqlValue(QString("select InvoiceState from %1 where %2=? and ComUnit_ID='1'").arg(table, key), {line}).trimmed();
    }
    QStringList savedRows(int list) {
        QStringList out;
        for (const QVariantList& r : SqlRows(t.db(), "select RowNo,InVoice_Date,InVoice_Num,Sale_InVoiceNo,InVoice_Man from aBuyInvoice "
                                                     "where List_No=? order by RowNo", {list}))
            out << QString("%1 %2 %3 %4 %5").arg(r[0].toString(), r[1].toDate().toString("yyyy-MM-dd"), FormatQty(r[2]), r[3].toString(),
                                                  r[4].toString());
        return out;
    }
};
}  // namespace

TEST_F(InvoiceFormTest, InvoicedQuantitiesSetTheLinesStateOrAreRefused) {
    struct Case {
        QStringList quantities;
        const char* state;     // empty: refused
        const char* message;
    } cases[] = {
        {{"4", "6"}, "A", ""},
        {{"4", "5"}, "B", ""},
        {{"0"}, "C", ""},
        {{"10.004"}, "", "开票总数不能大于入库数量"},
        {{"4", "7"}, "", "开票总数不能大于入库数量"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantities.join('+').toStdString());
        // The cases share one database. Without this reset a case would open with the previous
        // one's invoices, and a refusal could not show that it left the state unset.
        SqlExec(t.db(), "delete from aBuyInvoice");
        SqlExec(t.db(), "update aAuditor set InvoiceState=null");
        t.dialogs.shown.clear();
        std::unique_ptr<TInvoiceForm> f(buyLine(7, "I1"));
        ASSERT_TRUE(f);
        for (int r = 0; r < c.quantities.size(); ++r) typeRow(f.get(), r + 1, c.quantities[r], QString("F%1").arg(r + 1));
        const bool saved = f->Save();
        EXPECT_EQ(saved, *c.state != 0);
        EXPECT_EQ(state("aAuditor", "List_No", 7), QString(c.state));
        if (saved) {
            EXPECT_EQ(t.dialogs.texts(), QStringList());
            EXPECT_EQ(savedRows(7).size(), c.quantities.size());
            EXPECT_TRUE(DBVarObj->DataChanged);
        } else {
            EXPECT_EQ(t.dialogs.texts(), QStringList({c.message}));
            EXPECT_EQ(savedRows(7), QStringList());
            EXPECT_EQ(f->StringGrid1->Col(), TInvoiceForm::cNum);
        }
    }
    // The views show the state in words and the row's worth at the line's price.
    EXPECT_EQ(SqlValue("select count(*) from V_aBuyInvoice where InvoiceState='部分开票'").toInt(), 0);
    // State and row are written by SQL, past the form, so that the view alone is tried: Back_Amt
    // is 4 invoiced × 2.00 = 8.0.
    SqlExec(t.db(), "update aAuditor set InvoiceState='B' where List_No=7");
    SqlExec(t.db(), "insert into aBuyInvoice(ComUnit_ID,List_No,RowNo,InWare_No,Material_ID,InVoice_Num) values('1',7,1,'I1','G1',4)");
    EXPECT_EQ(SqlValue("select InvoiceState from V_aBuyInvoice where List_No=7").trimmed(), "部分开票");
    EXPECT_EQ(SqlValue("select Back_Amt from V_aBuyInvoice where List_No=7").toDouble(), 8.0);
}

TEST_F(InvoiceFormTest, RowsAreCheckedBeforeAnythingIsWritten) {
    // The form stays open through four refusals; a step mends the previous mistake and brings in
    // the next, so their order matters.
    std::unique_ptr<TInvoiceForm> f(buyLine(7, "I1"));
    // Only the second row dated.
    typeRow(f.get(), 2, "3");
    EXPECT_FALSE(f->Save());
    // Sixteen characters already break the limit of 30, so a Chinese character counts for more
    // than one: at two each they make 32.
    typeRow(f.get(), 1, "3", QString(16, QChar(u'票')));
    EXPECT_FALSE(f->Save());
    f->StringGrid1->SetCells(TInvoiceForm::cNo, 1, "F1");
    f->StringGrid1->SetCells(TInvoiceForm::cMan, 2, "");
    EXPECT_FALSE(f->Save());
    // Month 13 and day 40 make no date. Row 2 still lacks its person from the step before, yet the
    // date message is expected, so the date is checked first.
    f->StringGrid1->SetCells(TInvoiceForm::cDate, 2, "20241340");
    EXPECT_FALSE(f->Save());
    EXPECT_EQ(t.dialogs.texts(), QStringList({"第一行的开票日期必须录入", "发票号超长，最长30位！", "开票人不能为空！", MVars->DateErrorMsg}));
    EXPECT_EQ(savedRows(7), QStringList());

    // A row without a date is no invoice, even with a quantity; the saved row keeps its grid number.
    t.dialogs.shown.clear();
    // Row 2 keeps its quantity of 3 but is passed over; rows 1 and 3 are stored without
    // renumbering to close the gap.
    f->StringGrid1->SetCells(TInvoiceForm::cDate, 2, "");
    typeRow(f.get(), 3, "2");
    EXPECT_TRUE(f->Save());
    EXPECT_EQ(savedRows(7), QStringList({"1 2024-01-20 3 F1 张会计", "3 2024-01-20 2 F001 张会计"}));
    EXPECT_EQ(t.dialogs.texts(), QStringList());
}

TEST_F(InvoiceFormTest, AReturnLineTakesOnlyNegativeInvoices) {
    std::unique_ptr<TInvoiceForm> f(buyLine(8, "I2"));
    ASSERT_TRUE(f->IsReturn());
    EXPECT_EQ(f->lDocument->text(), "退货单号：");
    EXPECT_EQ(f->lSumNum->text(), "退票总数：");
    EXPECT_EQ(f->StringGrid1->Cells(TInvoiceForm::cNum, 0), "退票数量");
    f->Entry->focusCell(TInvoiceForm::cDate, 1);
    QTest::keyClicks(f->StringGrid1, "0120");
    QTest::keyClick(f->StringGrid1, Qt::Key_Return);
    EXPECT_EQ(f->StringGrid1->Cells(TInvoiceForm::cDate, 1), "2024-01-20");
    EXPECT_EQ(f->StringGrid1->Cells(TInvoiceForm::cNum, 1), "-1") << "Enter after the date proposes one returned";

    // The line returns 5. A positive 2 is refused for its sign; -2 and -4 make 6 against 5 and are
    // refused for their total; -2 and -3 meet it exactly and give A.
    typeRow(f.get(), 1, "2");
    EXPECT_FALSE(f->Save());
    typeRow(f.get(), 1, "-2");
    typeRow(f.get(), 2, "-4");
    EXPECT_FALSE(f->Save());
    EXPECT_EQ(t.dialogs.texts(), QStringList({"退票时数量只能录入负数或0！", "退票总数绝对值不能大于退货数量绝对值"}));
    typeRow(f.get(), 2, "-3");
    EXPECT_TRUE(f->Save());
    EXPECT_EQ(state("aAuditor", "List_No", 8), "A");
}

TEST_F(InvoiceFormTest, SavedInvoicesReopenForChangeOrBrowsing) {
    std::unique_ptr<TInvoiceForm> f(buyLine(7, "I1"));
    EXPECT_EQ(f->StringGrid1->RowCount(), 6) << "a line without invoices opens with five empty rows";
    for (int r = 1; r <= 3; ++r) typeRow(f.get(), r, "2");
    ASSERT_TRUE(f->Save());

    f.reset(buyLine(7, "I1"));
    EXPECT_EQ(f->StringGrid1->RowCount(), 5) << "three invoices and an empty row after them";
    EXPECT_EQ(f->StringGrid1->Row(), 4);
    // Three invoices of 2 make 6 and leave 10 - 6 = 4. At 2.00 that is 12.00 invoiced and 8.00
    // still open.
    EXPECT_EQ(f->eSumNum->text(), "6");
    EXPECT_EQ(f->eSumUnNum->text(), "4");
    EXPECT_EQ(f->eSumBack_Amt->text(), "12.00");
    EXPECT_EQ(f->StringGrid1->Cells(TInvoiceForm::cOpenAmt, 3), "8.00");
    EXPECT_EQ(f->eInvoiceState->text(), "部分开票");
    f->show();
    FailureShot(f.get(), QStringLiteral("finance_buy_invoice"));

    f.reset(buyLine(7, "I1", false));
    EXPECT_EQ(f->StringGrid1->RowCount(), 4);
    // This form has not been shown, so isVisible would be false for its children anyway;
    // isVisibleTo asks whether the button would appear with it.
    EXPECT_FALSE(f->btnOK->isVisibleTo(f.get()));
    EXPECT_EQ(f->btnCancel->text(), "返回&C");
    QTest::keyClicks(f->StringGrid1, "5");
    EXPECT_FALSE(f->Save());
    EXPECT_EQ(savedRows(7).size(), 3);
}

TEST_F(InvoiceFormTest, TheSalesRegisterRefusesUnsavedLinesAndBarredClients) {
    // A case leaves one argument empty and gets the message for that argument. A refusal returns
    // no form, unlike the barred client below, who still gets one for browsing.
    struct Refusal {
        const char *material, *order, *no, *message;
    } refusals[] = {{"", "11", "O1", "请选择商品已存在的行！"}, {"G1", "", "O1", "请选择已保存过的行！"}, {"G1", "11", "", "出库单号为空时不能开票！"}};
    for (const Refusal& r : refusals) {
        t.dialogs.shown.clear();
        EXPECT_EQ(OpenLineInvoices(kSaleInvoiceSide, "销售开票", r.material, r.order, r.no, "3", true), nullptr);
        EXPECT_EQ(t.dialogs.texts(), QStringList({r.message}));
    }
    t.dialogs.shown.clear();
    // Editing is asked for, but the client's bar overrides it: the form opens read-only after the
    // message.
    std::unique_ptr<TInvoiceForm> barred(OpenLineInvoices(kSaleInvoiceSide, "销售开票", "G1", "12", "O2", "3", true));
    ASSERT_TRUE(barred);
    EXPECT_FALSE(barred->Editable());
    EXPECT_EQ(t.dialogs.texts(), QStringList({"客户K2[K2] 已被禁止开发票，只能浏览开票信息！"}));

    std::unique_ptr<TInvoiceForm> f(OpenLineInvoices(kSaleInvoiceSide, "销售开票", "G1", "11", "O1", "3.00", true));
    ASSERT_TRUE(f && f->Editable());
    EXPECT_EQ(f->eLineAmt->text(), "30.00");
    // 4 + 3 + 3 = 10 covers the sale; B2 stands on two rows and is listed once.
    typeRow(f.get(), 1, "4", "A1");
    typeRow(f.get(), 2, "3", "B2");
    typeRow(f.get(), 3, "3", "B2");
    ASSERT_TRUE(f->Save());
    EXPECT_EQ(state("aOutMemo", "Order_ID", 11), "A");
    EXPECT_EQ(GetInvoiceNos("O1"), "A1;B2");
    EXPECT_EQ(GetInvoiceNos(" "), "");
}

TEST_F(InvoiceFormTest, AFailingRowLeavesTheLinesInvoicesAsTheyWere) {
    std::unique_ptr<TInvoiceForm> f(buyLine(7, "I1"));
    typeRow(f.get(), 1, "4");
    ASSERT_TRUE(f->Save());
    // The trigger makes the database itself reject the second row. Row 1 with 5 is acceptable
    // alone, so finding the old 4 again shows that the save was undone as a whole.
    SqlExec(t.db(), "create exception E_NO_SECOND 'no second invoice'");
    SqlExec(t.db(), "create trigger T_NO_SECOND for aBuyInvoice before insert as begin "
                    "if (new.RowNo=2) then exception E_NO_SECOND; end");
    f.reset(buyLine(7, "I1"));
    // 5 + 5 = 10 would have turned the line to A, so a state still at B proves that it was not
    // written either.
    typeRow(f.get(), 1, "5");
    typeRow(f.get(), 2, "5");
    EXPECT_FALSE(f->Save());
    EXPECT_EQ(savedRows(7), QStringList({"1 2024-01-20 4 F001 张会计"}));
    EXPECT_EQ(state("aAuditor", "List_No", 7), "B");
    EXPECT_TRUE(f->btnOK->isEnabled());
    EXPECT_EQ(t.dialogs.shown.size(), 1);
}
