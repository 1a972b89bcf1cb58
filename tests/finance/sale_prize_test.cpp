/*
 * Tests salesperson commission from the bare rules up to the window that lists, edits and saves
 * it. The first tests call the calculation functions directly; the fixture then seeds sales in
 * aOutMemo and receipts in aShouldGet, which the window joins into ledger lines and saves to
 * rSalePrize. In the window tests btnAdd is clicked first, ChooseSeller then lists the lines, and
 * btnOKClick or F5 saves them. Totals come from SQL while lines are still unloaded, so several
 * tests compare them with the grid's own figures. Settings live in globals and stored parameters
 * and must be written before the window opens.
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
#include "core/sys_para.h"
#include "finance/sale_prize.h"
#include "tests/core/business_rows.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using C = TSalePrize_F::Col;

// The award is 2 % of 1000 within the first month and half of that until two months and a week.
// From three months and a week a forfeit starts at 2 % and grows to 4 %. For a sale of January 10
// the edges are March 17, April 17, May 17 and June 17, and the edge day already belongs to the
// later band.
TEST(SalePrizeRules, AwardAndForfeitFollowHowLongTheMoneyTookToComeBack) {
    TestDatabase t;
    const struct { const char *sale, *back; const char *award, *forfeit; } cases[] = {
        {"2024-03-01", "2024-03-01", "20.00", ""},       // paid on the day: no forfeit at all
        {"2024-03-01", "2024-03-31", "20.00", "0.00"},   // within the first month
        {"2024-01-31", "2024-02-29", "10.00", "0.00"},   // a month later, clipped to February's end
        {"2024-01-10", "2024-03-16", "10.00", "0.00"},
        {"2024-01-10", "2024-03-17", "0.00", "0.00"},    // two months and a week: neither
        {"2024-01-10", "2024-04-16", "0.00", "0.00"},
        {"2024-01-10", "2024-04-17", "0.00", "20.00"},   // three months and a week: 2 %
        {"2024-01-10", "2024-05-17", "0.00", "30.00"},
        {"2024-01-10", "2024-06-17", "0.00", "40.00"},
        {"2024-01-10", "2025-01-10", "0.00", "40.00"},   // never more than 4 %
        {"2024-01-10", "", "", ""},
    };
    for (const auto& c : cases) {
        // An empty payback text parses to an invalid QDate, which stands for money not yet back
        // and must give two empty texts rather than zeros.
        const AwardForfeit a = CalcAwardForfeit(RewardMode::ByPayback, QDate::fromString(c.sale, Qt::ISODate),
                                                QDate::fromString(c.back, Qt::ISODate), 1000, 5000, 2);
        EXPECT_EQ(a.award, c.award) << c.sale << ' ' << c.back;
        EXPECT_EQ(a.forfeit, c.forfeit) << c.sale << ' ' << c.back;
    }
    // By sales the award is 2 % of the 5000 and the payback date does not count: a year's delay,
    // which costs 40.00 by payback, brings no forfeit here.
    const AwardForfeit bySales = CalcAwardForfeit(RewardMode::BySales, QDate(2024, 1, 10), QDate(2025, 1, 10), 1000, 5000, 2);
    EXPECT_EQ(bySales.award, "100.00");
    EXPECT_EQ(bySales.forfeit, "");
}

// The arguments are quantity 10, sales 500, tax 25, cost 300, 70 percent and 1.5 fixed per piece.
// Plain by payback takes tax and cost off first: 175 × 0.7 = 122.50. Plain by sales and Percent
// give 350, and Fixed looks at the quantity alone: 15.
TEST(SalePrizeRules, TheCommissionOfEachStyle) {
    const struct { PrizeSheetStyle style; RewardMode mode; double commission; } cases[] = {
        {PrizeSheetStyle::Plain, RewardMode::ByPayback, (500 - 25 - 300) * 0.7},
        {PrizeSheetStyle::Plain, RewardMode::BySales, 500 * 0.7},
        {PrizeSheetStyle::Percent, RewardMode::ByPayback, 500 * 0.7},
        {PrizeSheetStyle::Fixed, RewardMode::ByPayback, 10 * 1.5},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Commission(c.style, c.mode, 10, 500, 25, 300, 70, 1.5), c.commission) << int(c.style);
    EXPECT_EQ(PrizeSheetStyleOf("样式三(固定提成)"), PrizeSheetStyle::Fixed);
    // A text that names no style, such as "N", falls back to Plain.
    EXPECT_EQ(PrizeSheetStyleOf("N"), PrizeSheetStyle::Plain);
}

// The totals' parts hold every moment of the period once, in order, whatever its length.
TEST(SalePrizeStatements, ThePeriodsPartsFollowOneAnotherAndHoldItAll) {
    // The starts are whole days at days × i / parts, rounded down. The 366 days of 2024 in four
    // parts give offsets 0, 91, 183 and 274, hence July 2 and not July 1. Two days in four parts
    // give 0, 0, 1 and 1, and the empty parts are dropped.
    const struct { const char *from, *to; int parts; QStringList starts; } cases[] = {
        {"2024-01-01", "2025-01-01", 4, {"2024-01-01", "2024-04-01", "2024-07-02", "2024-10-01"}},
        {"2024-02-01", "2024-03-01", 4, {"2024-02-01", "2024-02-08", "2024-02-15", "2024-02-22"}},
        {"2024-07-01", "2024-07-03", 4, {"2024-07-01", "2024-07-02"}},   // fewer days than parts
        {"2024-07-01", "2024-08-01", 1, {"2024-07-01"}},
    };
    for (const auto& c : cases) {
        const QDateTime from(QDate::fromString(c.from, Qt::ISODate), QTime(0, 0)), to(QDate::fromString(c.to, Qt::ISODate), QTime(0, 0));
        const QList<QVariantList> parts = SalePrizePeriodParts({"1", from, to, "李四"}, c.parts);
        QStringList starts;
        // Carries the end of one part to the start of the next. A gap or an overlap fails inside
        // the loop, and a part missing at the end fails in the check against the period's end
        // after it.
        QDateTime next = from;
        for (const QVariantList& part : parts) {
            EXPECT_EQ(part.value(0), "1");
            EXPECT_EQ(part.value(3), "李四");
            EXPECT_EQ(part.value(1).toDateTime(), next) << c.from << " parts follow one another";
            next = part.value(2).toDateTime();
            starts << part.value(1).toDate().toString(Qt::ISODate);
        }
        EXPECT_EQ(next, to) << c.from;
        EXPECT_EQ(starts, c.starts) << c.from;
    }
}

namespace {
// Salesperson 李四's sales of goods G1 (floor price 6): S1 sold Mar 1 and paid Mar 10 (its own
// receivable row dated the sale day), S2 sold Jan 10 and paid Jul 1, S3 a cash sale of May 5
// paid that day, S4 of two lines paid in two parts; 王五's S5, and S6 paid in 2023.
class SalePrizeTest : public ::testing::Test {
protected:
    TestDatabase t;

    void SetUp() override {
        UnitWithCardPrefix();
        CurOperator.OperatorID = kAdminID;
        CurOperator.OperatorName = "王店长";
        MVars->LogDate = QDate(2024, 8, 20);
        MVars->LogDateText = "2024-08-20";
        MVars->InputDateText = "2024-08-20";
        // The expected figures below rest on these three percentages: tax 5 % of sales, commission
        // 70 %, award 2 % of the floor amount.
        SysPara.PercentTax = "5";
        SysPara.PercentPrize = "70";
        SysPara.PercentAward = "2";
        SysPara.SellerTitle = "业务员";
        // Ten of G1 have a floor amount of 60, so a full award is 1.20. Five of G2 have 10, so a
        // full award is 0.20 and half of it 0.10.
        InsertRow(t.db(), "aMaterial", {{"Material_ID", "G1"}, {"Material_Name", "阿莫西林"}, {"Cost_Price", 6}, {"Mate_PrizeFix", 1.5}});
        InsertRow(t.db(), "aMaterial", {{"Material_ID", "G2"}, {"Material_Name", "板蓝根"}, {"Cost_Price", 2}});
        const struct { const char *no, *date, *seller, *goods; int row; double qty; } lines[] = {
            {"S1", "2024-03-01", "李四", "G1", 1, 10}, {"S2", "2024-01-10", "李四", "G1", 1, 10}, {"S3", "2024-05-05", "李四", "G1", 1, 10},
            {"S4", "2024-06-01", "李四", "G1", 1, 10}, {"S4", "2024-06-01", "李四", "G2", 2, 5},  {"S5", "2024-03-01", "王五", "G1", 1, 10},
            {"S6", "2023-03-01", "李四", "G1", 1, 10},
        };
        // Order_ID runs on over all documents, while RowNo starts again at 1 in each of them.
        int order = 0;
        for (const auto& l : lines)
            InsertRow(t.db(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", l.no}, {"Order_ID", ++order}, {"RowNo", l.row},
                                           {"Material_ID", l.goods}, {"Client_ID2", "K1"}, {"Client_Name", "仁和诊所"}, {"Co_Seller", l.seller},
                                           {"PerOut_Num", l.qty}, {"Out_UnitPrice", 10}, {"PerOut_Date", l.date}});
        // A document can have several receipts, and its latest one decides the payback date: S4
        // has three and counts as paid back on July 2. S1, S2 and S4 also have a row dated the
        // sale day, which must not make them look paid at once.
        const struct { const char *no, *date; } paybacks[] = {
            {"S1", "2024-03-01"}, {"S1", "2024-03-10"}, {"S2", "2024-01-10"}, {"S2", "2024-07-01"}, {"S3", "2024-05-05"},
            {"S4", "2024-06-01"}, {"S4", "2024-06-20"}, {"S4", "2024-07-02"}, {"S5", "2024-03-05"}, {"S6", "2023-04-01"},
        };
        int key = 0;
        for (const auto& p : paybacks)
            InsertRow(t.db(), "aShouldGet", {{"ComUnit_ID", "1"}, {"GetOrder_ID", ++key}, {"Get_ComName", "K1"}, {"OutListNo", p.no},
                                             {"sGet_Date", p.date}, {"sReal_Amt", 10}, {"EarnType_ID", 1}});
    }
    // "sale day, payback day, goods, award, forfeit" of each line shown.
    static QStringList lines(const TSalePrize_F& w) {
        QStringList out;
        // LastDataRow stops above the totals row, so the totals are not taken for a line. An empty
        // forfeit leaves a trailing blank in the joined text, which the expected lists spell out.
        for (int r = TSalePrize_F::kFirstRow; r <= w.LastDataRow(); ++r) {
            QStringList cells;
            for (int c : {C::cSaleDate, C::cBackDate, C::cGoodsID, C::cAward, C::cForfeit}) cells << w.StringGrid1->Cells(c, r);
            out << cells.join(' ');
        }
        return out;
    }
    static void key(TSalePrize_F& w, int k) { QTest::keyClick(w.StringGrid1, Qt::Key(k)); }
    static void type(TSalePrize_F& w, const QString& text) { QTest::keyClicks(w.StringGrid1, text); }
    // Reads back what was saved for 李四 in ListNo order, so a test can compare the whole stored
    // state before and after another save.
    QStringList stored() {
        QStringList out;
        for (const QVariantList& r : SqlRows(t.db(), "select ListNo,Material_ID,sGet_Date,Award_Amt,Give_Date,Input_Man from rSalePrize "
                                                     "where ComUnit_ID='1' and C_Seller='李四' order by ListNo", {}))
            out << QStringList{r[0].toString(), r[1].toString(), r[2].toDate().toString(Qt::ISODate), FormatAmt(r[3]),
                               r[4].toDate().toString(Qt::ISODate), r[5].toString()}
                       .join(' ');
        return out;
    }
};
}  // namespace

TEST_F(SalePrizeTest, OneLinePerSaleWithItsLastPaybackAndItsAwardOrForfeit) {
    TSalePrize_F w;
    w.show();
    QTest::mouseClick(w.btnAdd, Qt::LeftButton);
    EXPECT_FALSE(w.btnAdd->isEnabled());
    w.ChooseSeller("李四");
    // Lines come by payback date and then sale date. S5 belongs to 王五 and S6 was paid back in
    // 2023, outside the year of the log date, so both are missing. S4 was paid back a day after
    // its first month ended and gets half awards: 0.60 on 60 and 0.10 on 10.
    EXPECT_EQ(lines(w), QStringList({
                            "2024-03-01 2024-03-10 G1 1.20 0.00",       // within the first band: 2 % of the floor 60
                            "2024-05-05 2024-05-05 G1 1.20 ",           // paid on the day: the forfeit cell stays empty
                            "2024-01-10 2024-07-01 G1 0.00 2.40",       // after the last band: 4 %
                            "2024-06-01 2024-07-02 G1 0.60 0.00",       // once per line, with the last payback
                            "2024-06-01 2024-07-02 G2 0.10 0.00",
                        }));
    // The totals row sits directly below the last data row, so its position has to be worked out
    // again whenever the number of lines changes.
    const int totals = w.LastDataRow() + 1;
    EXPECT_EQ(w.StringGrid1->Cells(C::cSaleDate, totals), "  合  计");
    EXPECT_EQ(w.StringGrid1->Cells(C::cQty, totals), "45");
    // Tax 5 % of 100, commission (100 − 5 − 60) × 70 %, paid out commission + award − forfeit.
    EXPECT_EQ(w.StringGrid1->Cells(C::cTax, 2), "5.00");
    EXPECT_EQ(w.StringGrid1->Cells(C::cDeduct, 2), "24.50");
    // Row 4 is S2, which pays a forfeit: 24.50 + 0.00 − 2.40 = 22.10.
    EXPECT_EQ(w.StringGrid1->Cells(C::cReal, 4), "22.10");
    EXPECT_TRUE(w.btnOK->isEnabled());

    // A month narrows to the sales whose money came back in it.
    w.cbIsMonth->setChecked(true);
    // July holds the line of S2, paid back on the 1st, and the two lines of S4, paid back on the
    // 2nd. S4's June receipts do not place it in June.
    w.eMonth->setValue(7);
    EXPECT_EQ(lines(w).size(), 3);
}

TEST_F(SalePrizeTest, TypedRowsAreSavedOnceAndAPaymentDateMarksThemPaid) {
    TSalePrize_F w;
    w.show();
    QTest::mouseClick(w.btnAdd, Qt::LeftButton);
    w.ChooseSeller("李四");
    // The award typed over on the first line, then on to its payment date: Enter takes the
    // business date.
    w.Entry->focusCell(C::cAward, 2);
    // Typing replaces the reckoned 1.20 as a whole. The cell keeps the raw "3" while it is shown
    // here, and the save stores it as 3.00.
    type(w, "3");
    EXPECT_EQ(w.StringGrid1->Cells(C::cAward, 2), "3");
    key(w, Qt::Key_Return);   // → forfeit
    key(w, Qt::Key_Return);   // → deposit back
    EXPECT_EQ(w.StringGrid1->Col(), C::cBack);
    // Enter on the empty payment date fills in the business date and moves on to the deposit. The
    // paid amount follows the typed award: 24.50 + 3.00 − 0.00 = 27.50.
    w.Entry->focusCell(C::cGiveDate, 2);
    key(w, Qt::Key_Return);
    EXPECT_EQ(w.StringGrid1->Cells(C::cGiveDate, 2), "2024-08-20");
    EXPECT_EQ(w.StringGrid1->Col(), C::cDeposit);
    EXPECT_EQ(w.StringGrid1->Cells(C::cReal, 2), "27.50");
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_TRUE(w.btnAdd->isEnabled() == false) << "saved, then 提成 is clicked again";
    // Kept as the reference for the second save at the end of the test, which must leave the
    // stored rows exactly as they are.
    const QStringList first = stored();
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(first[0], "1 G1 2024-03-10 3.00 2024-08-20 王店长");
    EXPECT_EQ(first[1], "2 G1 2024-05-05 1.20 1900-01-01 王店长") << "a row not paid keeps the empty date";

    // 未发 lists the four not paid, 已发 the paid one with what was saved; saving again rewrites.
    w.ChooseSeller("李四");
    EXPECT_EQ(lines(w).size(), 4);
    // Checking the button lists the lines again by itself. The award must come back as the stored
    // 3.00, not as the 1.20 that the rule would give.
    w.rbYes->setChecked(true);
    EXPECT_EQ(lines(w), QStringList({"2024-03-01 2024-03-10 G1 3.00 0.00"}));
    // The line carries the number of its stored row. A later save needs it to rewrite that row
    // instead of adding another.
    EXPECT_EQ(w.StringGrid1->Cells(C::cListNo, 2), "1");
    EXPECT_EQ(w.StringGrid1->Cells(C::cClient, 2) + ' ' + w.StringGrid1->Cells(C::cGoods, 2), "仁和诊所 阿莫西林") << "listed with their names";
    w.rbAll->setChecked(true);
    ASSERT_EQ(lines(w).size(), 5);
    ASSERT_TRUE(w.btnOKClick());
    // Five lines saved twice still make five rows, with the same numbers, amounts and payment
    // dates.
    EXPECT_EQ(stored(), first);
}

// A ledger of more than a page shows its first page at once and the next as the grid is
// scrolled to its end; the totals row counts every line from the start, with the figures it
// has once every line is shown, and 保存 writes the lines not shown yet as the grid reckons them.
TEST_F(SalePrizeTest, ALongLedgerShowsAPageAtATimeWithEveryLineInItsTotalsAndSave) {
    // 1,100 more lines of 李四, ten a document, prices on half cents, paid back after 0 to 199 days.
    SqlExec(t.db(), "execute block as declare i integer = 0; declare d integer; begin while (i < 1100) do begin d = :i / 10; "
                    "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, Client_ID2, Client_Name, Co_Seller, "
                    "PerOut_Num, Out_UnitPrice, PerOut_Date) values ('1', 'L' || :d, 100 + :i, mod(:i, 10) + 1, iif(mod(:i, 3) = 0, 'G2', 'G1'), "
                    "'K1', '仁和诊所', '李四', mod(:i, 7) + 1, 3.335 + mod(:i, 5) * 0.01, dateadd(mod(:d, 60) day to date '2024-02-01')); "
                    "if (mod(:i, 10) = 0) then insert into aShouldGet (ComUnit_ID, GetOrder_ID, Get_ComName, OutListNo, sGet_Date, sReal_Amt, "
                    "EarnType_ID) values ('1', 100 + :d, 'K1', 'L' || :d, dateadd(mod(:d * 37, 200) day to dateadd(mod(:d, 60) day to "
                    "date '2024-02-01')), 10, 1); i = i + 1; end end");
    // Collects the totals from the quantity column to the last column, so an entry's index is its
    // column number minus C::cQty.
    const auto totalsRow = [](const TSalePrize_F& w) {
        QStringList cells;
        for (int c = C::cQty; c < C::kCols; ++c) cells << w.StringGrid1->Cells(c, w.LastDataRow() + 1);
        return cells;
    };
    TSalePrize_F w;
    w.show();
    QTest::mouseClick(w.btnAdd, Qt::LeftButton);
    w.rbAll->setChecked(true);
    w.ChooseSeller("李四");
    // LineCount covers the whole ledger, 1100 generated lines and 5 from SetUp, while LastDataRow
    // tells how far the grid has been filled.
    ASSERT_EQ(w.LineCount(), 1105);
    EXPECT_EQ(w.LastDataRow(), TSalePrize_F::kFirstRow + TSalePrize_F::kPageLines - 1) << "the first page";
    const QStringList atFirst = totalsRow(w);
    // The generated quantities run 1 to 7 and add up to 28 per round. 1100 lines are 157 full
    // rounds and one more line of quantity 1; the 45 come from SetUp.
    EXPECT_EQ(atFirst.first(), FormatQty(45 + 157 * 28 + 1)) << "every line's quantity";
    for (int page = 2; page <= 3; ++page) {
        // The scroll bar's maximum grows with the rows just added. Without this the bar would stop
        // at the old end and the next page would not be asked for.
        QApplication::processEvents();   // the grid lays out the rows it was given
        QScrollBar* bar = w.StringGrid1->verticalScrollBar();
        bar->setValue(bar->maximum());
        EXPECT_EQ(w.LastDataRow() - TSalePrize_F::kFirstRow + 1, std::min(1105, page * TSalePrize_F::kPageLines));
    }
    EXPECT_EQ(w.StringGrid1->Cells(C::cNo, w.LastDataRow()), "1105");
    // The first totals were shown while most amounts were not yet in the grid; they must not
    // change by a cent once the lines are loaded.
    EXPECT_EQ(totalsRow(w), atFirst);

    // Saved from the first page: every line, with the grid's figures.
    w.ChooseSeller("李四");
    // Choosing the salesperson again starts over with one page, so the save below has to write
    // lines that the grid does not hold.
    ASSERT_EQ(w.LastDataRow(), TSalePrize_F::kFirstRow + TSalePrize_F::kPageLines - 1);
    ASSERT_TRUE(w.btnOKClick());
    const QVariantList sums = SqlRows(t.db(), "select count(*), sum(DeDuct_Amt), sum(Real_Amt), sum(Pay_Amt), sum(Tax_Amt) from rSalePrize "
                                              "where C_Seller='李四'", {})[0];
    EXPECT_EQ(sums[0].toInt(), 1105);
    // Turns column numbers into positions in the totals list, which begins at the quantity column.
    const int deduct = C::cDeduct - C::cQty, real = C::cReal - C::cQty, pay = C::cPay - C::cQty, tax = C::cTax - C::cQty;
    EXPECT_EQ(FormatAmt(sums[1]), atFirst[deduct]);
    EXPECT_EQ(FormatAmt(sums[2]), atFirst[real]);
    EXPECT_EQ(FormatAmt(sums[3]), atFirst[pay]);
    EXPECT_EQ(FormatAmt(sums[4]), atFirst[tax]);

    // Every line now stored, in ledger order (lines of one goods in one document share their
    // key); some paid out with their own award, some with a typed commission or a deposit back.
    SqlExec(t.db(), "update rSalePrize set Give_Date='2024-08-01', Award_Amt=ListNo/100e0, Mate_PrizePer=50 where mod(ListNo, 7)=0");
    // The three updates overlap on purpose of coverage: row 105 is paid, has a fixed commission
    // and has a deposit back, so the totals must combine all three.
    SqlExec(t.db(), "update rSalePrize set IsFixAmt='Y', DeDuct_Amt=1.5 where mod(ListNo, 5)=0");
    SqlExec(t.db(), "update rSalePrize set Back_Amt=0.25 where mod(ListNo, 3)=0");
    // Scrolls to the end until a round adds no more rows. The start value −1 matches no row, so at
    // least one round is run.
    const auto showAll = [](TSalePrize_F& w) {
        for (int shown = -1; shown != w.LastDataRow();) {
            shown = w.LastDataRow();
            QApplication::processEvents();
            w.StringGrid1->verticalScrollBar()->setValue(w.StringGrid1->verticalScrollBar()->maximum());
        }
    };
    // rbYes comes last because the checks after the loop read the paid lines it leaves in the
    // grid.
    const struct { QRadioButton* button; int lines; } sets[] = {{w.rbAll, 1105}, {w.rbNot, 1105 - 157}, {w.rbYes, 157}};
    for (const auto& set : sets) {
        set.button->setChecked(true);
        // rbAll is already checked in the first round, and checking it again emits no signal.
        // Choosing the salesperson lists the lines afresh in all three rounds and returns to the
        // first page.
        w.ChooseSeller("李四");
        const std::string what = set.button->text().toStdString();
        ASSERT_EQ(w.LineCount(), set.lines) << what;
        // Read before any scrolling, so these totals include stored awards, fixed commissions and
        // deposits of lines not loaded yet.
        const QStringList first = totalsRow(w);
        showAll(w);
        ASSERT_EQ(w.LastDataRow() - TSalePrize_F::kFirstRow + 1, set.lines) << what;
        EXPECT_EQ(totalsRow(w), first) << what << ": the totals of the first page are those of every line";
        // Each line with the row stored for it: the k-th line of a key with its k-th row.
        int previous = 0, inOrder = 0;
        for (int r = TSalePrize_F::kFirstRow; r <= w.LastDataRow(); ++r) {
            const int listNo = w.StringGrid1->Cells(C::cListNo, r).toInt();
            // Counts the lines whose number is higher than the one before. The count reaches the
            // number of lines only if the numbers rise throughout, so a stored row matched twice
            // or a line without a number (read as 0) makes it fall short.
            inOrder += listNo > previous;
            previous = listNo;
        }
        EXPECT_EQ(inOrder, set.lines) << what;
    }
    // The first paid line is row 7, so its award is 0.07. The ledger's own rule would not give
    // that figure, which shows that the stored value is used.
    const int listNo = w.StringGrid1->Cells(C::cListNo, TSalePrize_F::kFirstRow).toInt();
    EXPECT_EQ(w.StringGrid1->Cells(C::cAward, TSalePrize_F::kFirstRow), FormatAmt(listNo / 100.0)) << "a paid row shows what was paid";
    EXPECT_EQ(w.StringGrid1->Cells(C::cPer, TSalePrize_F::kFirstRow), "50");
}

// The ledger reads each document's kept last payback date and orders the lines paid back at one
// moment itself; it lists the same lines in the same order as grouping the document's receivable
// rows at the time of reading, after receipts are deleted, moved to other days or documents, and
// for documents never paid back.
TEST_F(SalePrizeTest, TheKeptPaybackDateListsWhatTheReceivableRowsSay) {
    // S7 starts without any receipt and must stay out of the list until one is moved to it at the
    // end of the test.
    InsertRow(t.db(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "S7"}, {"Order_ID", 50}, {"RowNo", 1}, {"Material_ID", "G1"},
                                   {"Client_ID2", "K1"}, {"Co_Seller", "李四"}, {"PerOut_Num", 3}, {"Out_UnitPrice", 10},
                                   {"PerOut_Date", "2024-03-02"}});
    // S8 of two lines and S9 sold the day before, both paid back with S4 on 2024-07-02.
    int order = 60;
    // Row 2 of S8 goes in before row 1, so a list in insertion order would fail. Among the lines
    // paid back on July 2 the order is sale day, document, row: S9, both lines of S4, then S8 with
    // row 1 first.
    for (const auto& [no, row, date, goods] : {std::tuple{"S8", 2, "2024-06-01", "G2"}, {"S8", 1, "2024-06-01", "G1"}, {"S9", 1, "2024-05-31", "G2"}}) {
        InsertRow(t.db(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", no}, {"Order_ID", ++order}, {"RowNo", row}, {"Material_ID", goods},
                                       {"Client_ID2", "K1"}, {"Co_Seller", "李四"}, {"PerOut_Num", row}, {"Out_UnitPrice", 10},
                                       {"PerOut_Date", date}});
        // Tied to row 1 so that S8 gets one receipt for its two lines; S9 has a single line and
        // gets its own.
        if (row == 1)
            InsertRow(t.db(), "aShouldGet", {{"ComUnit_ID", "1"}, {"GetOrder_ID", order}, {"OutListNo", no}, {"sGet_Date", "2024-07-02"},
                                             {"EarnType_ID", 1}});
    }
    // The expected list, grouped straight from the receivable rows. The upper bound is tested on
    // the latest date in the having clause, not on single rows: S4 with receipts on June 20 and
    // July 2 would otherwise also count as paid back in June. A QDateTime built with a null QTime
    // means midnight, so the end day is left out.
    const auto grouped = [&](const QDate& from, const QDate& to) {
        QStringList out;
        for (const QVariantList& r :
             SqlRows(t.db(),
                     "select a.PerOut_Date,g.Back_Date,a.Material_ID from (select s.OutListNo,max(s.sGet_Date) as Back_Date "
                     "from aShouldGet s where s.ComUnit_ID='1' and s.sGet_Date>=? group by s.OutListNo having max(s.sGet_Date)<?) g "
                     "join aOutMemo a on a.ComUnit_ID='1' and a.OutBase_No=g.OutListNo where a.PerOut_Num<>0 and a.Co_Seller='李四' "
                     "order by g.Back_Date,a.PerOut_Date,a.OutBase_No,a.RowNo",
                     {QDateTime(from, QTime()), QDateTime(to, QTime())}))
            out << QStringList{r[0].toDate().toString(Qt::ISODate), r[1].toDate().toString(Qt::ISODate), r[2].toString()}.join(' ');
        return out;
    };
    TSalePrize_F w;
    w.show();
    QTest::mouseClick(w.btnAdd, Qt::LeftButton);
    w.rbAll->setChecked(true);
    // Lists the ledger again and compares it for the whole year (month 0), March and July. The
    // receipts are changed by SQL behind the window's back, so the salesperson must be chosen anew
    // before reading the grid.
    const auto sameLines = [&](const char* step) {
        for (int month : {0, 3, 7}) {
            w.cbIsMonth->setChecked(month > 0);
            if (month > 0) w.eMonth->setValue(month);
            w.ChooseSeller("李四");
            const QDate from = month > 0 ? QDate(2024, month, 1) : QDate(2024, 1, 1);
            QStringList shown;
            for (int r = TSalePrize_F::kFirstRow; r <= w.LastDataRow(); ++r)
                shown << QStringList{w.StringGrid1->Cells(C::cSaleDate, r), w.StringGrid1->Cells(C::cBackDate, r), w.StringGrid1->Cells(C::cGoodsID, r)}
                             .join(' ');
            EXPECT_EQ(shown, grouped(from, month > 0 ? from.addMonths(1) : from.addYears(1))) << step << " month " << month;
        }
    };
    sameLines("several paybacks, none for S7");
    // S1 falls back to its other receipt, March 1, and so stays in the March list with an earlier
    // date.
    SqlExec(t.db(), "delete from aShouldGet where OutListNo='S1' and sGet_Date='2024-03-10'");
    sameLines("S1's last payback deleted");
    // S2 leaves July, as its latest receipt is now February 15.
    SqlExec(t.db(), "update aShouldGet set sGet_Date='2024-02-15' where OutListNo='S2' and sGet_Date='2024-07-01'");
    // An earlier receipt of S4 becomes its latest one, so S4 moves behind S8 and S9. The time of
    // day must not disturb the date shown.
    SqlExec(t.db(), "update aShouldGet set sGet_Date='2024-07-25 10:00:00' where OutListNo='S4' and sGet_Date='2024-06-20'");
    sameLines("receipts moved to other days");
    // Both documents are affected by one update: S7 appears for the first time, paid back on June
    // 1, and S4 keeps July 25.
    SqlExec(t.db(), "update aShouldGet set OutListNo='S7' where OutListNo='S4' and sGet_Date='2024-06-01'");
    sameLines("a receipt moved to S7");
}

// The totals of lines not shown yet are reckoned inside the database: for every sheet, way of
// reckoning the award and set of lines listed, they are what the grid's rule gives line by line,
// on half cents, returned lines and the bands' first and last days.
TEST_F(SalePrizeTest, TheTotalsReckonedInTheDatabaseAreTheGridsLineByLine) {
    // Prices and rates with a third decimal make products end on half cents, where SQL and the
    // grid could round apart. H2 has no fixed amount, so the fixed style also meets an empty
    // value.
    InsertRow(t.db(), "aMaterial", {{"Material_ID", "H1"}, {"Cost_Price", 0.25}, {"SellerLow_Price", 0.245}, {"Mate_PrizeFix", 0.335}, {"mFix_Per", 33.335}});
    InsertRow(t.db(), "aMaterial", {{"Material_ID", "H2"}, {"Cost_Price", 1.675}, {"SellerLow_Price", 2.005}, {"mFix_Per", 12.5}});
    // The dates sit on the edges of the bands: March 16 is the last day with half an award, March
    // 17 the first without one, April 17 the first with a forfeit. Negative quantities must round
    // the same way on both sides.
    const struct { const char *sale, *back, *goods; double qty, price; } lines[] = {
        {"2024-03-01", "2024-03-01", "H1", 1, 1.005},     // paid on the day; half cents everywhere
        {"2024-03-01", "2024-03-01", "H1", 3, 0.335},     // the same key: a second line for one stored row
        {"2024-01-31", "2024-02-29", "H2", 1, 0.1},       // a month later, clipped to February's end
        {"2024-01-10", "2024-03-16", "H2", 2.5, 2.675},
        {"2024-01-10", "2024-03-17", "H1", -3, 2.675},    // returned, on the first day past two months and a week
        {"2024-01-10", "2024-04-17", "H2", -1, 1.005},
        {"2024-01-10", "2024-06-17", "H1", 7, 0.145},     // the last band's first day
        {"2024-05-05", "2024-05-04", "H2", 4, 3.335},     // paid back before the sale day
        {"2024-01-10", "2024-12-31", "H2", 0.5, 1234.565},
        {"2024-02-01", "2024-02-20", "H2", 1, 10.075},    // a half cent a double holds just below
    };
    int order = 200;
    for (const auto& l : lines) {
        // Each line gets its own document, E201 to E210, with one receipt. The salesperson 赵六
        // keeps the ten lines apart from those of SetUp.
        const QString no = "E" + QString::number(++order);
        InsertRow(t.db(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", no}, {"Order_ID", order}, {"RowNo", 1}, {"Material_ID", l.goods},
                                       {"Client_ID2", "K2"}, {"Co_Seller", "赵六"}, {"PerOut_Num", l.qty}, {"Out_UnitPrice", l.price},
                                       {"PerOut_Date", l.sale}});
        InsertRow(t.db(), "aShouldGet", {{"ComUnit_ID", "1"}, {"GetOrder_ID", order}, {"OutListNo", no}, {"sGet_Date", l.back}, {"EarnType_ID", 1}});
    }
    const struct { const char* style; RewardMode mode; bool lowPrice, fromDic; PrizeRun::Shown shown; } runs[] = {
        {"样式一", RewardMode::ByPayback, false, false, PrizeRun::Shown::All},
        {"样式一", RewardMode::ByPayback, true, true, PrizeRun::Shown::NotPaid},
        {"样式一", RewardMode::BySales, true, false, PrizeRun::Shown::All},
        {"样式二(百分比)", RewardMode::ByPayback, false, true, PrizeRun::Shown::All},
        {"样式三(固定提成)", RewardMode::ByPayback, true, false, PrizeRun::Shown::All},
        {"样式三(固定提成)", RewardMode::ByPayback, false, false, PrizeRun::Shown::NotPaid},
    };
    for (const auto& r : runs) {
        // The settings and the stored style are written before the window is created, since it
        // reads the style when it opens. That is why a new window is made for each run.
        SysPara.SellerLowPrice = r.lowPrice ? "Y" : "N";
        SysPara.PrizeFromDic = r.fromDic ? "Y" : "N";
        DBVarObj->WriteAPara("LocalPara", "PrizeSheetStyle", r.style);
        TSalePrize_F w;
        w.show();
        w.eWardSellerMode->setCurrentIndex(int(r.mode));
        QTest::mouseClick(w.btnAdd, Qt::LeftButton);
        (r.shown == PrizeRun::Shown::All ? w.rbAll : r.shown == PrizeRun::Shown::Paid ? w.rbYes : w.rbNot)->setChecked(true);
        w.ChooseSeller("赵六");
        const std::string what = std::string(r.style) + (r.mode == RewardMode::BySales ? " by sales" : "") + (r.lowPrice ? " floor" : "") +
                                 (r.fromDic ? " rates" : "") + " shown " + std::to_string(int(r.shown));
        // Nothing has been saved for 赵六, so the lists of all lines and of unpaid lines both hold
        // the ten.
        ASSERT_EQ(w.LastDataRow() - TSalePrize_F::kFirstRow + 1, 10) << what;
        PrizeRun run;
        // The tax goes in as the fraction 0.05, while the commission and the award further down
        // are percentages, 70 and 2. They must agree with the 5, 70 and 2 that SetUp gives the
        // window.
        run.sheet = {PrizeSheetStyleOf(r.style), r.mode, 0.05};
        run.lowPrice = r.lowPrice;
        run.fromDic = r.fromDic;
        run.percentPrize = 70;
        run.percentAward = 2;
        run.shown = r.shown;
        // The end is exclusive, so these bounds cover the whole of 2024, the year the window takes
        // from the log date.
        const QDateTime from(QDate(2024, 1, 1), QTime()), to(QDate(2025, 1, 1), QTime());
        const QVariantList row = SqlRows(t.db(), SalePrizeTotalsSql(run), {"1", from, to, "赵六"})[0];
        EXPECT_EQ(row[0].toInt(), 10) << what;
        const PrizeFigures f = PrizeTotalsOf(row);
        const int totals = w.LastDataRow() + 1;
        // Both sides are compared as formatted text, to the cent for amounts, because the sums may
        // differ in the last bits of a double. The first element spells out std::pair so that the
        // type of the list can be deduced.
        for (const auto& [col, figure] : {std::pair{C::cQty, f.qty}, {C::cSales, f.sales}, {C::cTax, f.tax}, {C::cCost, f.cost}, {C::cDeduct, f.deduct},
                                          {C::cAward, f.award}, {C::cForfeit, f.forfeit}, {C::cReal, f.real}, {C::cBack, f.back}, {C::cPay, f.pay},
                                          {C::cDeposit, f.deposit}})
            EXPECT_EQ(col == C::cQty ? FormatQty(figure) : FormatAmt(figure), w.StringGrid1->Cells(col, totals)) << what << " column " << col;
    }
}

TEST_F(SalePrizeTest, TheTotalsFindEachGoodsOnceWithLinesOfGoodsUnknownOrWithoutARate) {
    InsertRow(t.db(), "aMaterial", {{"Material_ID", "H1"}, {"Cost_Price", 0.75}, {"SellerLow_Price", 0.5}, {"Mate_PrizeFix", 0.2}, {"mFix_Per", 10}});
    InsertRow(t.db(), "aMaterial", {{"Material_ID", "H2"}, {"Cost_Price", 1.25}, {"SellerLow_Price", 1.5}, {"Mate_PrizeFix", 0.3}, {"mFix_Per", 20}});
    // H3 has a rate of 0 and no lowest selling price, unlike H9, which has no goods row at all.
    // The totals must treat both as the grid does and not lose their lines in the join.
    InsertRow(t.db(), "aMaterial", {{"Material_ID", "H3"}, {"Cost_Price", 2}, {"Mate_PrizeFix", 0.4}, {"mFix_Per", 0}});
    // Documents of several goods each, the goods in another order than the documents, H9 no
    // goods item at all and H3 one without a rate.
    const struct { const char *no, *goods, *sale, *back; double qty, price; } lines[] = {
        {"T1", "H2", "2024-02-01", "2024-02-05", 2, 3.335}, {"T1", "H9", "2024-02-01", "2024-02-05", 1, 4},
        {"T1", "H1", "2024-02-01", "2024-02-05", 3, 1.005}, {"T2", "H3", "2024-03-01", "2024-07-20", 5, 2.5},
        {"T2", "H1", "2024-03-01", "2024-07-20", 1, 0.995}, {"T2", "H2", "2024-03-01", "2024-07-20", 4, 2.675},
        {"T3", "H9", "2024-04-01", "2024-04-01", 2, 1.5},   {"T3", "H2", "2024-04-01", "2024-04-01", -1, 3.335},
    };
    // The row number runs on across the three documents and is not started again in them.
    int order = 300, row = 0;
    for (const auto& l : lines) {
        InsertRow(t.db(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", l.no}, {"Order_ID", ++order}, {"RowNo", ++row}, {"Material_ID", l.goods},
                                       {"Client_ID2", "K3"}, {"Co_Seller", "钱七"}, {"PerOut_Num", l.qty}, {"Out_UnitPrice", l.price},
                                       {"PerOut_Date", l.sale}});
        // Odd rows bring a receipt, so each document gets at least one. T1 gets two on the same
        // day, from rows 1 and 3, and its lines must still be counted once.
        if (row % 2 == 1)
            InsertRow(t.db(), "aShouldGet", {{"ComUnit_ID", "1"}, {"GetOrder_ID", order}, {"OutListNo", l.no}, {"sGet_Date", l.back}, {"EarnType_ID", 1}});
    }
    // With the rated-goods setting, the two lines of H9 and the one of H3 drop out of the eight,
    // which leaves five.
    const struct { bool noneZero, lowPrice, fromDic; const char* style; int lines; } runs[] = {
        {false, false, false, "样式一", 8},
        {false, true, true, "样式一", 8},
        {true, false, true, "样式一", 5},   // only goods with a rate: neither H9 nor H3
        {true, true, false, "样式三(固定提成)", 5},
    };
    for (const auto& r : runs) {
        SysPara.PrizeNoneZero = r.noneZero ? "Y" : "N";
        SysPara.SellerLowPrice = r.lowPrice ? "Y" : "N";
        SysPara.PrizeFromDic = r.fromDic ? "Y" : "N";
        // The setting is written to the global and to the stored parameter alike, so the window
        // and the statement work from the same value.
        DBVarObj->WriteAPara("LocalPara", "PrizeNoneZero", r.noneZero ? "Y" : "N");
        DBVarObj->WriteAPara("LocalPara", "PrizeSheetStyle", r.style);
        TSalePrize_F w;
        w.show();
        QTest::mouseClick(w.btnAdd, Qt::LeftButton);
        w.rbAll->setChecked(true);
        w.ChooseSeller("钱七");
        const std::string what = std::string(r.style) + (r.noneZero ? " rated goods only" : "") + (r.lowPrice ? " floor" : "") + (r.fromDic ? " rates" : "");
        ASSERT_EQ(w.LastDataRow() - TSalePrize_F::kFirstRow + 1, r.lines) << what;
        // The three flags are not passed here, so the settings above must be in place before this
        // call.
        const PrizeRun run = PrizeRunOf({PrizeSheetStyleOf(r.style), RewardMode::ByPayback, 0.05}, PrizeRun::Shown::All);
        const QDateTime from(QDate(2024, 1, 1), QTime()), to(QDate(2025, 1, 1), QTime());
        const QVariantList sums = SqlRows(t.db(), SalePrizeTotalsSql(run), {"1", from, to, "钱七"})[0];
        // The number of lines is checked first: a join that dropped or doubled a line would show
        // here, before the amounts are compared.
        EXPECT_EQ(sums[0].toInt(), r.lines) << what;
        const PrizeFigures f = PrizeTotalsOf(sums);
        const int totals = w.LastDataRow() + 1;
        for (const auto& [col, figure] : {std::pair{C::cQty, f.qty}, {C::cSales, f.sales}, {C::cTax, f.tax}, {C::cCost, f.cost}, {C::cDeduct, f.deduct},
                                          {C::cAward, f.award}, {C::cForfeit, f.forfeit}, {C::cReal, f.real}})
            EXPECT_EQ(col == C::cQty ? FormatQty(figure) : FormatAmt(figure), w.StringGrid1->Cells(col, totals)) << what << " column " << col;
    }
}

TEST_F(SalePrizeTest, ABadPaymentDateOrAmountStopsTheSaveAtItsCell) {
    TSalePrize_F w;
    w.show();
    QTest::mouseClick(w.btnAdd, Qt::LeftButton);
    w.ChooseSeller("李四");
    w.Entry->focusCell(C::cGiveDate, 3);
    type(w, "2024-13-45");
    key(w, Qt::Key_Return);
    EXPECT_EQ(w.StringGrid1->Col(), C::cGiveDate) << "the cursor stays on a bad date";
    EXPECT_EQ(t.dialogs.texts(), QStringList({MVars->DateErrorMsg}));
    // Forgets the message of the key press, so the next check sees what the save itself reports.
    t.dialogs.shown.clear();
    EXPECT_FALSE(w.btnOKClick());
    EXPECT_EQ(t.dialogs.texts(), QStringList({MVars->DateErrorMsg}));
    // The save puts the cursor on the row at fault, here the second line of the list.
    EXPECT_EQ(w.StringGrid1->Row(), 3);
    w.StringGrid1->SetCells(C::cGiveDate, 3, QString());
    // Seventeen digits exceed the limit of 9999999999999. Two messages follow, first the one about
    // the range and then the one about the amount. The date was cleared before, as the save would
    // otherwise stop at row 3 again.
    w.StringGrid1->SetCells(C::cDeposit, 4, "12345678901234567");
    t.dialogs.shown.clear();
    EXPECT_FALSE(w.btnOKClick());
    EXPECT_EQ(t.dialogs.texts(), QStringList({"数字越界，数字不能大于9999999999999", "金额输入错误！"}));
    EXPECT_EQ(w.StringGrid1->Col(), C::cDeposit);
    // A refused save writes nothing at all, not even the line in row 2, which had no error.
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(SalePrizeTest, TheStylesShowTheirColumnsAndThePercentagesAreKept) {
    DBVarObj->WriteAPara("LocalPara", "PrizeSheetStyle", "样式三(固定提成)");   // the window reads it when it opens
    {
        TSalePrize_F w;
        w.show();
        EXPECT_FALSE(w.eWardSellerMode->isVisible());
        QTest::mouseClick(w.btnAdd, Qt::LeftButton);
        w.ChooseSeller("李四");
        // A width of −1 marks a hidden column. The fixed style pays by quantity and does not show
        // the payback date.
        EXPECT_EQ(w.StringGrid1->ColWidths(C::cBackDate), -1);
        EXPECT_GT(w.StringGrid1->ColWidths(C::cFix), 0);
        EXPECT_EQ(w.StringGrid1->Cells(C::cDeduct, 2), "15.00") << "10 × the fixed 1.5";
        EXPECT_EQ(w.StringGrid1->Cells(C::cGiveDate, 2), "2024-08-20") << "a row not paid is proposed as paid today";
    }
    TSetPercent_F dialog(false);
    dialog.ePercentTax->setText("6");
    dialog.cbPrizeFromDic->setChecked(true);
    EXPECT_FALSE(dialog.ePercentPrize->isEnabled());
    ASSERT_TRUE(dialog.btnOKClick());
    // The dialog must update both places: SysPara for the running program and the sPaEx row for
    // the next start.
    EXPECT_EQ(SysPara.PercentTax.text, "6");
    EXPECT_TRUE(SysPara.PrizeFromDic.on());
    EXPECT_EQ(SqlValue("select Para_Name from sPaEx where Para_ID='PercentTax'"), "6");
}

// Looks at the generated SQL Server batch as text alone, without running it. The operator and the
// input date come from globals, so they are set first.
TEST(SalePrizeSqlServer, NewRowsTakeLockedKeysAndStoredRowsAreRewritten) {
    TestDatabase t;
    CurOperator.OperatorName = "王店长";
    MVars->InputDateText = "2024-08-20";
    SalePrizeRow added;
    added.saleDate = "2024-03-01";
    added.paybackDate = "2024-03-10";
    added.materialID = "G1";
    added.remark = "张's";
    added.quantity = "10";
    // Copies the new row and differs from it in its number alone: with a number the row is
    // updated, without one it is inserted.
    SalePrizeRow stored = added;
    stored.listNo = 7;
    const QString batch = SalePrizeSqlServerText("1", "李四", {added, stored});
    EXPECT_TRUE(batch.startsWith(" declare @List_No int "));
    // The next key is the unit's highest number plus one, or 1 for a unit without rows. The lock
    // hints hold the range until the transaction ends, so two saves at once cannot take the same
    // number.
    EXPECT_TRUE(batch.contains("select @List_No=isnull(max(ListNo),0)+1 from rSalePrize with(UPDLOCK,HOLDLOCK) where ComUnit_ID='1'"));
    EXPECT_TRUE(batch.contains("values('1',@List_No,'李四','2024-03-01','2024-03-10',''"));
    // The quote in the remark must be doubled, since the values are written into the text and a
    // single one would end the literal.
    EXPECT_TRUE(batch.contains("'张''s'"));
    EXPECT_TRUE(batch.contains("where ListNo ='7' and ComUnit_ID='1'"));
    // indexOf is case-sensitive, so the search for "update" does not stop at the UPDLOCK hint in
    // the insert part.
    EXPECT_LT(batch.indexOf("insert"), batch.indexOf("update"));
}
