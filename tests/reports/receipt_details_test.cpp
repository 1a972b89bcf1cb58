/*
 * Runs the receipt details query against a small set of receipts and compares the receipt numbers
 * it lists. The fixture puts the rows in before any window exists, and both tests query through
 * the same helper, which sets the May range and presses the query button. The first test covers
 * the range, opening a receipt from the grid and the limits of an operator; the second covers text
 * conditions whose value holds a quote.
 */
#include "reports/receipt_details.h"

#include "common/grid_document_window.h"
#include "common/result_grid.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "tests/common/picker_tables.h"
#include "tests/config/record_window_fixture.h"
#include "tests/core/business_rows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {
// Receipts of unit 1 around the business date 2024-05-20, entered by ADMIN and U1.
class ReceiptDetails : public RecordWindowTest {
protected:
    // Each of R3, R4 and R5 fails one filter only: the date, the service class or the unit. If one
    // of them is listed, its number tells which filter broke.
    ReceiptDetails() {
        MVars->LogDate = QDate(2024, 5, 20);
        const struct { int list; const char* no; const char* unit; const char* goods; const char* date; const char* man; } rows[] = {
            {1, "R1", "1", "G1", "2024-05-20 16:30:00", "ADMIN"},   // today, late in the day
            {2, "R2", "1", "G2", "2024-05-02 09:00:00", "U1"},
            {3, "R3", "1", "G3", "2024-04-30 09:00:00", "U1"},      // before the range
            {4, "R4", "1", "FW01", "2024-05-10 09:00:00", "U1"},    // a service
            {5, "R5", "2", "G5", "2024-05-10 09:00:00", "U1"},      // another unit
        };
        for (const auto& r : rows)
            InsertRow(MainDatabase(), "aReceipt", {{"ComUnit_ID", r.unit}, {"List_No", r.list}, {"RowNo", 1},
                                                   {"Receipt_No", r.no}, {"Material_ID", r.goods}, {"In_Num", 5},
                                                   {"Receipt_Date", r.date}, {"Input_Man", r.man}, {"StorePos_ID", 1}});
    }
    // MVars outlives the test, so the business date is cleared again for the tests that follow.
    ~ReceiptDetails() override { MVars->LogDate = QDate(); }
    // Sorts the numbers before joining them, so the expected text does not depend on the grid's
    // order.
    static QString listed(TReceiptMemoQry_F& w) {
        TResultModel* m = w.dxDBGrid1->Model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->RawText(r, m->FieldIndex("Receipt_No")).trimmed();
        std::sort(out.begin(), out.end());
        return out.join(' ');
    }
    // Sets the date range afresh on every call and leaves the other conditions as the caller set
    // them, so a field condition must be chosen before this.
    static QString run(TReceiptMemoQry_F& w) {
        w.cbDate->setChecked(true);
        w.eBeginDate->setDate(QDate(2024, 5, 1));
        w.eEndDate->setDate(QDate(2024, 5, 20));
        QTest::mouseClick(w.bAppend, Qt::LeftButton);
        return listed(w);
    }
};
}  // namespace

TEST_F(ReceiptDetails, RangeEndingTodayOwnRowsAndTheRightToModify) {
    {
        TReceiptMemoQry_F w;
        EXPECT_FALSE(w.BtnInmemo->isEnabled());
        // The end day counts in full: R1, written at 16:30 on May 20, is listed next to R2.
        EXPECT_EQ(run(w), QStringLiteral("R1 R2"));
        w.resize(1000, 320);
        Shot(&w, QStringLiteral("receipt_details"));
        EXPECT_TRUE(w.BtnInmemo->isEnabled());
        EXPECT_TRUE(w.NModify->isEnabled());
        // The focused receipt opens in the receipt window, to modify or to browse.
        for (auto [action, caption] : {std::pair{w.NModify, "修改回执单"}, {w.NBrowse, "浏览回执单"}}) {
            QString title, number;
            // The handler has to be in place before the action is triggered, because a modal
            // window holds up trigger() until it is closed. The texts are copied out before
            // close().
            OnModal([&](QWidget* shown) {
                ASSERT_NE(shown, nullptr);
                title = shown->windowTitle();
                if (auto* doc = qobject_cast<TGridDocWindow*>(shown)) number = doc->eInDent_No->text();
                shown->close();
            });
            action->trigger();
            EXPECT_EQ(title, QString::fromUtf8(caption));
            // If the window shown is not a receipt document, number stays empty and this
            // comparison fails.
            EXPECT_EQ(number, w.dxDBGrid1->FocusedText(QStringLiteral("Receipt_No")));
            EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
        }
    }
    // Restricted to own entries, without the right to modify receipts.
    LogInAs(QStringLiteral("U1"), QStringLiteral("G1"), {QStringLiteral("VS"), QStringLiteral("VT")});
    // With VT set the list keeps only the operator's own entries: R1 was entered by ADMIN, so R2
    // alone remains for U1.
    CurOperator.VT = true;
    TReceiptMemoQry_F w;
    EXPECT_EQ(run(w), QStringLiteral("R2"));
    // Earlier messages are dropped so that the refusal is the only one compared.
    t.dialogs.shown.clear();
    QTest::mouseClick(w.BtnInmemo, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("权限不够，请与超级管理员联系！")});
}

// A quote in a condition's value is a character of the value, whatever the condition.
TEST_F(ReceiptDetails, AConditionWithAQuoteMatchesLiterally) {
    // R6 matches the searched name exactly, R7 lacks the quote and R8 goes on after it, so each
    // condition picks a different set or proves that the quote was kept.
    const struct { int list; const char* no; const char* man; } rows[] = {{6, "R6", "O'Neil"}, {7, "R7", "ONeil"}, {8, "R8", "O'Neill"}};
    for (const auto& r : rows)
        InsertRow(MainDatabase(), "aReceipt", {{"ComUnit_ID", "1"}, {"List_No", r.list}, {"RowNo", 1}, {"Receipt_No", r.no},
                                               {"Material_ID", "G1"}, {"In_Num", 5}, {"Receipt_Date", "2024-05-12 09:00:00"},
                                               {"Input_Man", "ADMIN"}, {"Handle_Man", r.man}, {"StorePos_ID", 1}});
    // R1 and R2 lie in the range too but were given no Handle_Man, and they are not expected even
    // under 不等于.
    const struct { const char* condition; const char* listed; } cases[] = {
        {"包含", "R6 R8"}, {" =", "R6"}, {"左包含", "R6 R8"}, {"不等于", "R7 R8"}};
    for (const auto& c : cases) {
        TReceiptMemoQry_F w;
        w.eField->setCurrentIndex(w.eField->findText(QStringLiteral("经手人")));
        // Called by hand after the field is set in code, and before the condition is looked up and
        // the value typed.
        w.eFieldClick();
        w.eCondition->setCurrentIndex(w.eCondition->findText(QString::fromUtf8(c.condition)));
        w.eString->setText(QStringLiteral("O'Neil"));
        EXPECT_EQ(run(w), QString::fromLatin1(c.listed)) << c.condition;
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    }
}
