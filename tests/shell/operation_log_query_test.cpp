/*
 * Drives the operation log query window with key strokes and clicks over five fixed sLog rows,
 * checking both the condition lines it gathers and the rows its grid returns. SetUp builds the
 * main window, loads ADMIN and fills the log. Open then fetches the query window through the main
 * window and switches its date range off, so that text and number conditions act alone. Ask
 * carries one condition from field to 查询, checking where the focus lands on the way, and Lines and
 * Column read back the outcome. SetUp has to come first, since the window is reached through
 * Main_F.
 */
#include "core/sql_exec.h"
#include "tests/shell/shell_fixture.h"

#include "shell/operation_log_query.h"
#include "common/button_edit.h"
#include "common/code_picker.h"
#include "tests/common/modal_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QInputMethodEvent>
#include <QTest>

namespace {
// Picks an item of a drop-down list with the arrow keys, as the operator does.
void Choose(QComboBox* box, const QString& text) {
    // Home goes to the first item, so stepping down can reach the whole list wherever the box
    // stood before. The loop is bounded by count(): a text that is not in the list ends at the
    // assertion and not in an endless walk.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < box->count() && box->currentText() != text; ++i) QTest::keyClick(box, Qt::Key_Down);
    // A failed ASSERT leaves only this helper; the calling test runs on with the wrong item
    // chosen.
    ASSERT_EQ(box->currentText(), text);
}

// Types a text: ASCII by keys, Chinese through the input method as a committed string.
void Type(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(w, QString(c));
            continue;
        }
        // QTest::keyClicks makes its key events from Latin-1 characters, so a Chinese one has to
        // arrive as committed text. Each gets an event of its own, which keeps mixed texts such as
        // "50%'整" in typed order.
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(w, &commit);
    }
}

void Enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

// The gathered conditions as the operator reads them, top to bottom.
QStringList Lines(const TQueryWindow* q) {
    QStringList l;
    for (int i = 0; i < q->eSql->count(); ++i) l << q->eSql->item(i)->text();
    return l;
}

// One field of the result, row by row in grid order, so an expected list fixes the order of the
// rows as well as their number. The field is found by name and does not depend on the column
// layout.
QStringList Column(const TQueryWindow* q, const QString& field) {
    const TResultModel* m = q->dxDBGrid1->Model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->Text(r, m->FieldIndex(field));
    return out;
}
}  // namespace

class OperationLogQuery : public ShellTest {
protected:
    void SetUp() override {
        new TMain_F;
        Main_F->resize(1200, 800);
        Main_F->show();
        Main_F->activateWindow();
        // The tests follow QApplication::focusWidget(), which gives nothing useful until the
        // window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main_F));
        // A fixed day in the middle of March 2024. OpensOnceBehindItsRight expects the range to
        // begin on 2024-03-01, the first of that month.
        MVars->LogDate = QDate(2024, 3, 15);
        DBVarObj->LoadOperator("ADMIN");
        // The times sit around the edges of March: row 1 is on the last day of February, row 4 on
        // the morning of 1 April, and row 3 half an hour before March ends. A range from 03-01 to
        // 03-31 must give 2, 3 and 5.
        const struct { int id; const char* when; const char* who; const char* text; } rows[] = {
            {1, "2024-02-29 18:00:00", "张三", "删除出库单 X1 折扣50%'整"},
            {2, "2024-03-01 08:00:00", "张三", "修改入库单 R7 数量50"},
            {3, "2024-03-31 23:30:00", "李四", "删除出库单 X9 50%'"},
            {4, "2024-04-01 08:00:00", "李四", "ABC 左包含"},
            {5, "2024-03-10 10:00:00", "王五", "修改价格 500'元"},
        };
        // The values are bound, so the quotes and percent signs in the texts reach the table
        // unchanged.
        for (const auto& r : rows)
            ASSERT_TRUE(ExecBound("insert into sLog(LogID,Opr_Date,Operator_Name,Opr_Text) values(?,?,?,?)",
                                         {r.id, QDateTime::fromString(r.when, "yyyy-MM-dd HH:mm:ss"), r.who, r.text}));
    }
    // Gives null when the main window refuses to open the query, so each caller checks before use.
    // A test that wants the date range ticks cbDate again itself.
    TQueryWindow* Open() {
        auto* q = qobject_cast<TQueryWindow*>(Main_F->NVQClick());
        if (q) q->cbDate->setChecked(false);
        return q;
    }
    // Field, condition and value typed, then Enter through to 查询.
    void Ask(TQueryWindow* q, const QString& label, const QString& condition, const QString& value,
             const QString& relation = QString()) {
        Choose(q->eField, label);
        // Choosing a field must move the focus on to the condition by itself; an empty `condition`
        // then keeps the one the window proposes for that field.
        ASSERT_EQ(QApplication::focusWidget(), q->eCondition);
        if (!condition.isEmpty()) Choose(q->eCondition, condition);
        Enter(q->eCondition);
        // The window decides which editor follows, eString for a text field and eInt for a number,
        // so the focused widget is taken instead of being named by the caller.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor == q->eString || editor == q->eInt) << label.toStdString();
        Type(editor, value);
        // Enter in the editor leads straight to 查询 and passes the relation by. To set a relation,
        // the test goes to that box and then has to put the focus on the button itself.
        if (!relation.isEmpty()) {
            Choose(q->eRelation, relation);
            q->bAppend->setFocus();
        } else {
            Enter(editor);
        }
        ASSERT_EQ(QApplication::focusWidget(), q->bAppend);
        Enter(q->bAppend);
    }
};

TEST_F(OperationLogQuery, OpensOnceBehindItsRight) {
    // G1 holds a right, but not the one this window asks for: the refusal must give null, one
    // message and no subwindow.
    AddGroup("G1", {"AB"});
    AddOperator("U1", "营业员", "G1", "");
    DBVarObj->LoadOperator("U1");
    EXPECT_EQ(Main_F->NVQClick(), nullptr);
    EXPECT_EQ(Messages(), QStringList{"权限不够，请与超级管理员联系！"});
    EXPECT_TRUE(Main_F->MdiArea->subWindowList().isEmpty());

    DBVarObj->LoadOperator("ADMIN");
    TQueryWindow* q = Open();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(), "日志查询");
    EXPECT_EQ(q->dxDBGrid1->RecordCount(), 0);   // empty until the first 查询
    EXPECT_EQ(q->eBeginDate->date(), QDate(2024, 3, 1));
    // Another window is opened in front, so the second NVQClick has to bring the first query
    // window back: same pointer, active again, and still counted once in OpenForms.
    Main_F->OpenFunction({"", "Other_F", nullptr, [](QWidget*) { return new QWidget; }, {}});
    EXPECT_EQ(Main_F->NVQClick(), q);
    EXPECT_EQ(Main_F->MdiArea->activeSubWindow()->widget(), q);
    EXPECT_EQ(MVars->OpenForms.count("sLogQry_F"), 1);
    EXPECT_EQ(Main_F->pFunction->text(), "日志查询");
}

TEST_F(OperationLogQuery, ContainsMatchesTheTypedTextLiterally) {
    TQueryWindow* q = Open();
    ASSERT_NE(q, nullptr);
    // The text holds a LIKE wildcard and an SQL quote. If % matched anything, row 5 with 500'
    // would be found too; taken literally, only rows 1 and 3 hold 50%'.
    Ask(q, "内容", "", "50%'");
    EXPECT_EQ(Lines(q), QStringList{"并且 (内容 包含 '50%'')"});
    EXPECT_EQ(Column(q, "LogID"), (QStringList{"1", "3"}));

    // 左包含 and 右包含 anchor the text; typed text is taken in upper case.
    q->ClearConditions();
    Ask(q, "内容", "左包含", "abc");
    EXPECT_EQ(Column(q, "LogID"), QStringList{"4"});
    q->ClearConditions();
    // Row 1 has 整 after the quote, so anchoring at the end leaves row 3 alone.
    Ask(q, "内容", "右包含", "50%'");
    EXPECT_EQ(Column(q, "LogID"), QStringList{"3"});
    Screenshot(Main_F, "log_query_contains");
}

TEST_F(OperationLogQuery, NumbersCompareAsNumbersAndEmptinessUsesTheTrimFunction) {
    TQueryWindow* q = Open();
    ASSERT_NE(q, nullptr);
    Ask(q, "序号", "", "3");
    // The item's own text begins with a space, which is why the gathered line shows two spaces
    // before >=. The 3 stands without quotes, unlike a text value.
    EXPECT_EQ(q->eCondition->currentText(), " >=");
    EXPECT_EQ(Lines(q), QStringList{"并且 (序号  >= 3)"});
    EXPECT_EQ(Column(q, "LogID"), (QStringList{"3", "4", "5"}));

    q->ClearConditions();
    Choose(q->eField, "内容");
    // This condition needs no value, so 查询 is clicked without passing through an editor. All five
    // rows have a text and all are found.
    Choose(q->eCondition, "不等于空");
    q->bAppend->click();
    EXPECT_EQ(Lines(q), QStringList{"并且 (内容不等于空)"});
    EXPECT_EQ(q->dxDBGrid1->RecordCount(), 5);
}

TEST_F(OperationLogQuery, TheDateRangeCoversTheEndDayAndIsAddedOnce) {
    TQueryWindow* q = Open();
    ASSERT_NE(q, nullptr);
    q->eBeginDate->setFocus();
    // With the year selected, the eight digits run on through year, month and day.
    q->eBeginDate->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(q->eBeginDate, "20240301");
    q->eEndDate->setDate(QDate(2024, 3, 31));
    EXPECT_TRUE(q->cbDate->isChecked());   // changing a date ticks the range
    q->bAppend->click();
    // The second click repeats the query with the same range and must not add a second line.
    q->bAppend->click();
    EXPECT_EQ(Lines(q), QStringList{"并且 (操作日期 从2024-03-01到2024-03-31)"});
    // Row 3, at 23:30 on the end day, is included, so the range does not stop at that day's
    // midnight; row 4, on the next morning, is out.
    EXPECT_EQ(Column(q, "LogID"), (QStringList{"2", "3", "5"}));
    EXPECT_EQ(q->dxDBGrid1->FooterText(q->dxDBGrid1->Model()->FieldIndex("Opr_Date")), "记录数：3");
}

TEST_F(OperationLogQuery, OrJoinsTheLastBracketUndoAndShowAll) {
    TQueryWindow* q = Open();
    ASSERT_NE(q, nullptr);
    Ask(q, "内容", "", "入库单");
    // After a query the focus waits on the relation, and Enter there returns to the field, so
    // conditions can be chained from the keyboard.
    ASSERT_EQ(QApplication::focusWidget(), q->eRelation);
    Enter(q->eRelation);
    ASSERT_EQ(QApplication::focusWidget(), q->eField);
    Ask(q, "内容", "", "价格", " 或 ");
    // 或 goes inside the last bracket instead of starting a new line: row 2 matches 入库单, row 5
    // matches 价格, and the single line finds both.
    EXPECT_EQ(Lines(q), QStringList{"并且 (内容 包含 '入库单' 或  (内容 包含 '价格'))"});
    EXPECT_EQ(Column(q, "LogID"), (QStringList{"2", "5"}));

    // The same 并且 line twice stays one; a code field asks for its picker.
    q->ClearConditions();
    Choose(q->eField, "操作员名称");
    EXPECT_FALSE(q->eCode->isHidden());
    EXPECT_EQ(q->lTypeHInt->text(), "（代码）");
    Ask(q, "内容", "", "删除");
    q->bAppend->click();
    EXPECT_EQ(Lines(q), QStringList{"并且 (内容 包含 '删除')"});
    // A further 并且 line narrows the result: 删除 alone finds rows 1 and 3, and 序号 up to 1 leaves row
    // 1.
    Ask(q, "序号", " <=", "1");
    EXPECT_EQ(Column(q, "LogID"), QStringList{"1"});
    Screenshot(Main_F, "log_query_conditions");

    // 显示所有记录 lists every row and keeps the gathered lines.
    q->dxDBGrid1->NViewAllRec->trigger();
    EXPECT_EQ(q->dxDBGrid1->RecordCount(), 5);
    EXPECT_EQ(Lines(q).size(), 2);

    // Each press takes back the last line only; the button stays enabled until the list is empty.
    QTest::keyClick(q->bBack, Qt::Key_Space);
    EXPECT_EQ(Lines(q), QStringList{"并且 (内容 包含 '删除')"});
    EXPECT_TRUE(q->bBack->isEnabled());
    q->bBack->click();
    EXPECT_TRUE(Lines(q).isEmpty());
    EXPECT_FALSE(q->bBack->isEnabled());
}

// On a 1024 × 768 screen every gathered line can be read whole in the list.
TEST_F(OperationLogQuery, TheConditionLinesCanBeReadOnA1024Screen) {
    Main_F->resize(1024, 768);
    TQueryWindow* q = Open();
    ASSERT_NE(q, nullptr);
    // The range adds a line of its own, once. With 入库单 and 价格 sharing one bracket and 序号 on a line
    // of its own, that makes three lines.
    q->cbDate->setChecked(true);
    Ask(q, "内容", "", "入库单");
    Enter(q->eRelation);
    Ask(q, "内容", "", "价格", " 或 ");
    Ask(q, "序号", " <=", "3");
    QApplication::processEvents();
    ASSERT_EQ(Lines(q).size(), 3);
    const QWidget* screen = q->window();
    EXPECT_LE(q->eSql->mapTo(screen, QPoint(q->eSql->width(), 0)).x(), screen->width()) << "the list lies on the screen";
    // The viewport is measured, not the list itself, because frame and scroll bar take room the
    // text cannot use.
    for (const QString& line : Lines(q))
        EXPECT_GE(q->eSql->viewport()->width(), q->eSql->fontMetrics().horizontalAdvance(line) + 8) << line.toStdString();
}

TEST_F(OperationLogQuery, TheOperatorNameIsPickedFromTheOperators) {
    AddGroup("G1", {"VQ"});
    AddOperator("0007", "张三", "G1", "");
    TQueryWindow* q = Open();
    ASSERT_NE(q, nullptr);
    Choose(q->eField, "操作员名称");
    ASSERT_TRUE(q->eCode->isVisible());
    // The engine names the field in upper case; the picker still knows it.
    ASSERT_EQ(q->QueryField.toUpper(), "OPERATOR_NAME");
    // Set up before the click that opens the picker, because the picker is modal and has to be
    // answered while it is open.
    WhenShown<TPopCode_F>([](TPopCode_F* f) {
        TResultModel* m = f->DBGrid_Code->Model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->RawText(r, m->FieldIndex("Operator_ID")).trimmed() == "0007")
                f->DBGrid_Code->setCurrentIndex(m->index(r, f->DBGrid_Code->VisibleColumnsInOrder().value(0)));
        QTest::keyClick(f->DBGrid_Code, Qt::Key_Return);
    });
    QTest::mouseClick(q->eCode->Button, Qt::LeftButton);
    EXPECT_EQ(q->pCode_Name->text(), "张三");
    EXPECT_EQ(Messages(), QStringList{});
    q->bAppend->click();
    // Rows 1 and 2 carry the name 张三 and not the code 0007, so it is the picked name that is
    // compared.
    EXPECT_EQ(Column(q, "LogID"), (QStringList{"1", "2"}));
}
