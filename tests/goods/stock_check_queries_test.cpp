// The stock-check queries on a fresh embedded database: conditions that filter rows before
// the checks are summed, 显示所有记录 within the unit, and deletes of a row and of a check.
#include "common/result_grid.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "goods/stock_check_queries.h"
#include "platform/dialog_host.h"
#include "tests/common/modal_driver.h"
#include "tests/goods/stock_check_fixture.h"
#include "tests/goods/stock_fixture.h"
#include "tests/purchase/query_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace stock_fixture;
using namespace stock_check_fixture;

namespace {
// Picks an entry by keyboard: Home, then Down until the text matches. The loop is bounded by the
// entry count, so a missing text ends in the assertion. That ASSERT returns from this helper only;
// the calling test goes on.
void choose(QComboBox* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < box->count() && box->currentText() != text; ++i) QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentText(), text);
}

// Reads a field by name through the model, so the result does not depend on where the column
// stands in the grid.
QStringList column(const TResultGrid* grid, const char* field) {
    const TResultModel* m = grid->Model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->Text(r, m->FieldIndex(QLatin1String(field))).trimmed();
    return out;
}

void focusRow(TResultGrid* grid, int row) { grid->setCurrentIndex(grid->Model()->index(row, grid->VisibleColumnsInOrder().value(0))); }

// The database member is declared before the shop, so it is opened earlier and destroyed later.
class StockCheckQueryTest : public ::testing::Test {
protected:
    TestDatabase t;
    std::unique_ptr<CheckShop> shop;
    QString first, second;

    void SetUp() override {
        shop = std::make_unique<CheckShop>();
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        SysPara.GoodsTitle = QStringLiteral("药品");
        AddBatch("G1", 6, "2024-05-01");
        // The level is the count less the book stock, 7 - 6 = 1, and 6 is what the batch above
        // brought in.
        TCheckLine levelled = Line(1, "G1", 6, 7);
        levelled.level = 1;
        // The counts 7, 3 and 8 add up to 18, the sum the tests below expect for the whole check.
        first = SaveNewCheck(MainDatabase(), Head(), {levelled, Line(2, "G2", 3, 3), Line(3, "G3", 9, 8)});
        second = SaveNewCheck(MainDatabase(), Head(), {Line(1, "G2", 1, 1)});
        // Another unit's check never shows.
        ExecBound("insert into cComUnit(ComUnit_ID, ComUnit_Name, Chk_Fmt) values('9','分店','FD;YYMMDD001')");
        // The other unit's number format has to be loaded before its check is saved. Afterwards
        // unit 1 is put back, so the windows open on the unit that owns the first two checks.
        DBVarObj->CurComUnitID = QStringLiteral("9");
        DBVarObj->LoadNumberFormats();
        TCheckHead other = Head();
        other.unit = QStringLiteral("9");
        SaveNewCheck(MainDatabase(), other, {Line(1, "G1", 2, 2)});
        DBVarObj->CurComUnitID = kUnit;
        DBVarObj->LoadNumberFormats();
    }
    QStringList messages() const { return t.dialogs.texts(); }
};
}  // namespace

TEST_F(StockCheckQueryTest, ConditionsFilterTheRowsBeforeTheChecksAreSummed) {
    TChkBillQry_F q;
    q.show();
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 0);
    choose(q.eField, "盘点数量");
    QTest::keyClick(q.eCondition, Qt::Key_Return);
    EXPECT_EQ(q.eCondition->currentText(), " >=");
    // At 5 or more, the rows counted 7 and 8 pass and the 3 does not, so the first check sums to
    // 15 instead of 18. The second check's single row counts 1 and drops out. Filtering after
    // summing would have given 18.
    q.eInt->setText("5");
    q.bAppend->click();
    EXPECT_EQ(column(q.dxDBGrid1, "Chk_No"), QStringList{first});
    EXPECT_EQ(column(q.dxDBGrid1, "Chk_Num"), QStringList{"15"});
    // The rows below are the focused check's, every one of them.
    EXPECT_EQ(column(q.dxDBGrid2, "Material_ID"), (QStringList{"G1", "G2", "G3"}));
    q.resize(1200, 700);
    FailureShot(&q, QStringLiteral("stockcheck_billquery"));

    // 显示所有记录 drops the conditions, never the unit.
    q.dxDBGrid1->ShowAllRecords();
    EXPECT_EQ(column(q.dxDBGrid1, "Chk_No"), (QStringList{first, second}));
}

TEST_F(StockCheckQueryTest, DeletingARowTakesThatRowAndDeletingACheckLeavesItsAdjustments) {
    ExecBound("update aCheck set Row_No=1 where Chk_No=? and Material_ID='G2'", {first});   // two rows numbered 1
    TChkBillQry_F q;
    q.show();
    q.bAppend->click();
    // The row is looked up by check number, so the test does not rely on the order of the list.
    focusRow(q.dxDBGrid1, column(q.dxDBGrid1, "Chk_No").indexOf(first));
    ASSERT_EQ(column(q.dxDBGrid2, "Material_ID"), (QStringList{"G1", "G2", "G3"}));
    // This is G2, which now shares Row_No 1 with G1; a delete by row number would take both.
    focusRow(q.dxDBGrid2, 1);
    t.dialogs.answers = {IDYES};
    q.NDelRow->trigger();
    EXPECT_EQ(messages().last(), "确实要删除当前行吗？");
    EXPECT_EQ(column(q.dxDBGrid2, "Material_ID"), (QStringList{"G1", "G3"}));
    // 18 still includes the 3 of the deleted row; the remaining rows add up to 15.
    EXPECT_EQ(column(q.dxDBGrid1, "Chk_Num"), (QStringList{"18", "1"}));   // the sums stay until the next query

    TChkQry_F rows;
    rows.show();
    rows.bAppend->click();
    // Two rows are left of the first check and one of the second.
    EXPECT_EQ(column(rows.dxDBGrid1, "Material_ID").size(), 3);
    focusRow(rows.dxDBGrid1, column(rows.dxDBGrid1, "Chk_No").indexOf(first));
    t.dialogs.answers = {IDYES};
    rows.NDel->trigger();
    EXPECT_EQ(messages().last(), "确实要删除盘点单" + first + "吗？\r\n盘点单号为" + first + "的记录都将被删除");
    EXPECT_EQ(column(rows.dxDBGrid1, "Chk_No"), QStringList{second});
    // The one row left is the stock-in of 1 booked when the first check was levelled; it carries
    // the check's number and outlives it.
    EXPECT_EQ(value("select count(*) from aAuditor where Head_No=?", {first}).toInt(), 1);
}
