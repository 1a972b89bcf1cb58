/*
 * Drives the modal code picker with simulated key presses against a five-row aStuff table, and
 * calls Prepare, LiveFilterSql, TitleClick and the width function directly where no modal loop is
 * needed. The fixture refills the table before a test runs, so expected row numbers follow the
 * order of Stuff_ID. PopCode blocks until the picker is left, so a test first queues its actions
 * with whenShown and then calls PopCode. What was picked is read afterwards from the global
 * CodeResult, and messages shown along the way are collected in t.dialogs.
 */
#include "common/code_picker.h"

#include "core/code_result.h"
#include "common/result_grid.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "tests/common/picker_tables.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include "tests/common/modal_driver.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The blanks matter: SqlServerTextOfTheLiveFilter compares the whole statement built from this
// text, with the condition put in between where 1=1 and the order by.
const QString kStaffSql =
    QStringLiteral(" select Stuff_ID,Stuff_Name,Stuff_Abbr,Stuff_No,Duty from aStuff where 1=1  order by Stuff_ID");
const QStringList kStaffFields = {"Stuff_ID", "Stuff_Name", "Stuff_Abbr", "Stuff_No", "Duty"};
const QStringList kStaffCaptions = {"编号", "姓名", "简码", "工号", "职务"};

// Acts on the picker once it is showing, then leaves it with the given key.
void whenShown(const std::function<void(TPopCode_F*)>& act) {
    // The zero timer fires inside the picker's own event loop, once PopCode has blocked there;
    // before that no modal widget is active. The lambda copies act, but whatever act captured by
    // reference must live until PopCode returns.
    QTimer::singleShot(0, [act] {
        auto* form = qobject_cast<TPopCode_F*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        act(form);
        // An act that already left the picker with Return, Escape or OK needs nothing more.
        // Otherwise reject ends the modal loop, so PopCode returns false instead of waiting for
        // input.
        if (form->isVisible()) form->reject();
    });
}

// Counts the rows the grid has read so far, which for a long list is fewer than the query yields.
int shownRows(TPopCode_F* f) { return f->DBGrid_Code->RecordCount(); }

class CodePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        // CodeResult is global and outlives a test, so a pick from an earlier one must not be
        // mistaken for this one's.
        CodeResult.Clear();
        ExecAll({QStringLiteral("delete from aStuff")});
        // The numbers are chosen for the filters: A1-01 and xa1y contain a1 in different case,
        // 50%'OFF holds a LIKE wildcard and a quote, and 50X shares only its first two characters.
        InsertRows(QStringLiteral("aStuff"), QStringLiteral("Stuff_ID,Stuff_Name,Stuff_Abbr,Stuff_No,Duty"),
                   {{1, "张一", "ZY", "A1-01", "店员"},
                    {2, "李二", "LE", "B2", "店长"},
                    {3, "王三", "WS", "xa1y", "店员"},
                    {4, "折扣", "ZK", "50%'OFF", "收银"},
                    {5, "赵五", "ZW", "50X", "收银"}});
    }
    TestDatabase t;
};
}  // namespace

TEST_F(CodePickerTest, LiveFilterMatchesTypedTextLiterallyBeforeTheOrder) {
    whenShown([](TPopCode_F* f) {
        QTest::keyClicks(f->Edit_Code, "a1");
        EXPECT_EQ(shownRows(f), 2);   // A1-01 and xa1y
        // The condition has to go in before the order by; appended after it, the statement would
        // not be valid SQL.
        EXPECT_TRUE(f->DBGrid_Code->CurrentSql().endsWith(QStringLiteral(" order by Stuff_ID")));
        f->Edit_Code->clear();
        EXPECT_EQ(shownRows(f), 5);
        QTest::keyClicks(f->Edit_Code, "50%'");
        EXPECT_EQ(shownRows(f), 1);   // only 50%'OFF, not 50X
        EXPECT_EQ(f->DBGrid_Code->Model()->RawText(0, 3), QStringLiteral("50%'OFF"));
        // The text is now 50%'_. Taken as a wildcard, the underscore would match the O of 50%'OFF
        // and leave one row, so zero rows shows that it is escaped.
        QTest::keyClicks(f->Edit_Code, "_");
        EXPECT_EQ(shownRows(f), 0);
    });
    // 5 is the number of fields and 4 the filter column counted from 1, here Stuff_No. The result
    // is false because whenShown rejects the picker.
    EXPECT_FALSE(PopCode(kStaffSql, kStaffFields, kStaffCaptions, 5, 4, QString()));
    EXPECT_TRUE(t.dialogs.shown.isEmpty()) << t.dialogs.texts().join('|').toStdString();
}

// The abbreviation column holds 10 characters: a typed filter as long as that, or longer,
// filters like any other instead of failing against the column's width.
TEST_F(CodePickerTest, FilterLongerThanTheColumnFilters) {
    InsertRows(QStringLiteral("aStuff"), QStringLiteral("Stuff_ID,Stuff_Name,Stuff_Abbr,Stuff_No,Duty"),
               {{6, "钱六", "ABCDEFGHIJ", "C6", "店员"}});
    // With a % on both sides, even the nine letters of the first case make a pattern of 11
    // characters, more than the column holds. The quoted case must be searched for as text: run as
    // SQL, its condition would let rows through.
    const struct { const char* typed; int rows; } cases[] = {
        {"ABCDEFGHI", 1}, {"ABCDEFGHIJ", 1}, {"ABCDEFGHIJK", 0}, {"' or '1'='1", 0}, {"张一张一张一张一张一张一", 0},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that a case whose actions never ran fails, even where 0 rows are
        // expected.
        int rows = -1;
        whenShown([&](TPopCode_F* f) {
            f->Edit_Code->insert(QString::fromUtf8(c.typed));   // as typed, Chinese included
            rows = shownRows(f);
        });
        EXPECT_FALSE(PopCode(kStaffSql, kStaffFields, kStaffCaptions, 5, 3, QString()));
        EXPECT_EQ(rows, c.rows) << c.typed;
    }
    EXPECT_TRUE(t.dialogs.shown.isEmpty()) << t.dialogs.texts().join('|').toStdString();
}

TEST_F(CodePickerTest, SqlServerTextOfTheLiveFilter) {
    TPopCode_F f(false);
    ASSERT_TRUE(f.Prepare(kStaffSql, kStaffFields, kStaffCaptions, 5, 4, QString()));
    // Switched on after Prepare and ended before the checks, so the mode covers just the building
    // of the filter text.
    SqlServerMode sqlServer;
    QVariantList values;
    const QString sql = f.LiveFilterSql(QStringLiteral("a1"), values);
    sqlServer.End();
    // The escape character is named because SQL Server has no default one for LIKE; the doubled
    // backslash is a single one in the statement.
    EXPECT_EQ(sql.toStdString(), " select Stuff_ID,Stuff_Name,Stuff_Abbr,Stuff_No,Duty from aStuff where 1=1    and "
                                 "Stuff_No like ? escape '\\'  order by Stuff_ID");
    // a1 becomes %A1%: upper-cased, wrapped in wildcards and passed as a bound value, not written
    // into the statement.
    EXPECT_EQ(values, QVariantList{QStringLiteral("%A1%")});
}

TEST_F(CodePickerTest, CancelLeavesTheResultEmpty) {
    CodeResult.crSource = QStringLiteral("aStuff");
    // Filling the slots beforehand lets the checks tell a slot that was emptied from one that was
    // not touched. Five fields are asked for, so slots 0 to 4 are emptied and slot 5 keeps its
    // text.
    for (QString& f : CodeResult.crFields) f = QStringLiteral("old");
    whenShown([](TPopCode_F* f) { QTest::keyClick(f->Edit_Code, Qt::Key_Escape); });
    EXPECT_FALSE(PopCode(kStaffSql, kStaffFields, kStaffCaptions, 5, 4, QString()));
    for (const QString& field : kStaffFields) EXPECT_TRUE(CodeResult.Field(field).isEmpty()) << field.toStdString();
    EXPECT_EQ(CodeResult.crFields[5], QStringLiteral("old"));   // beyond the list: untouched
    EXPECT_TRUE(CodeResult.crSource.isEmpty());
}

TEST_F(CodePickerTest, EnterTakesTheRowInColumnOrder) {
    whenShown([](TPopCode_F* f) {
        QTest::keyClick(f->Edit_Code, Qt::Key_Down);   // moves the list, not the caret
        QTest::keyClick(f->Edit_Code, Qt::Key_Return);
    });
    // The fields are asked for in another order than the select returns them, so a value taken by
    // its position in the select would land under the wrong name. One Down from the first row
    // gives Stuff_ID 2.
    ASSERT_TRUE(PopCode(kStaffSql, {"Stuff_No", "Stuff_Name", "Stuff_ID"}, {"工号", "姓名", "编号"}, 3, 1, QString()));
    EXPECT_EQ(CodeResult.Field(QStringLiteral("Stuff_No")), QStringLiteral("B2"));
    EXPECT_EQ(CodeResult.Field(QStringLiteral("Stuff_Name")), QStringLiteral("李二"));
    EXPECT_EQ(CodeResult.Field(QStringLiteral("Stuff_ID")), QStringLiteral("2"));
}

TEST_F(CodePickerTest, ListWithoutAbbreviationOnlyMovesToTheTypedCode) {
    whenShown([](TPopCode_F* f) {
        QTest::keyClicks(f->Edit_Code, "50");
        EXPECT_EQ(shownRows(f), 5);
        // Row 3, counted from 0, is 50%'OFF, the first number in list order that begins with 50;
        // 50X comes after it.
        EXPECT_EQ(f->DBGrid_Code->currentIndex().row(), 3);
        f->btnOK->click();
    });
    ASSERT_TRUE(PopCode(" select Stuff_No,Stuff_Name from aStuff order by Stuff_ID", {"Stuff_No", "Stuff_Name"},
                        {"工号", "姓名"}, 2, 1, QStringLiteral("请选择...")));
    EXPECT_EQ(CodeResult.Field(QStringLiteral("Stuff_No")), QStringLiteral("50%'OFF"));
}

TEST_F(CodePickerTest, TitleClicksAlternateDescendingAndAscending) {
    TPopCode_F f(false);
    ASSERT_TRUE(f.Prepare(kStaffSql, kStaffFields, kStaffCaptions, 5, 4, QString()));
    TResultModel* m = f.DBGrid_Code->Model();
    // The first click sorts descending, so 5 comes first. The next one sorts ascending although it
    // is on another column.
    f.TitleClick(0);
    EXPECT_EQ(m->RawText(0, 0), QStringLiteral("5"));
    f.TitleClick(1);
    // 张 has the lowest code point among the five surnames; in pinyin order 李二 would come first.
    EXPECT_EQ(m->RawText(0, 1), QStringLiteral("张一"));   // ascending by name
    SysPara.NoneTitleOrder = QStringLiteral("Y");
    // With NoneTitleOrder at Y the click is ignored. Had it sorted by Stuff_ID, either 赵五 or 张一
    // would lead, and it is the descending turn that would show 赵五.
    f.TitleClick(0);
    EXPECT_EQ(m->RawText(0, 1), QStringLiteral("张一"));
    // SysPara is global: left at Y, it would switch off title sorting for later tests as well.
    SysPara.NoneTitleOrder.text.clear();
}

TEST_F(CodePickerTest, MoreThanTwentySevenFieldsIsReported) {
    QStringList fields, captions;
    for (int i = 0; i < 28; ++i) {
        fields << QStringLiteral("Stuff_Name");
        captions << QStringLiteral("姓名");
    }
    whenShown([](TPopCode_F* f) { f->btnOK->click(); });
    // The 28th field is one more than the slots 0 to 26 can take. The picker reports this but goes
    // on: the pick succeeds and the last slot is still filled.
    EXPECT_TRUE(PopCode(" select Stuff_Name from aStuff", fields, captions, 28, 1, QString()));
    EXPECT_EQ(t.dialogs.texts(), QStringList{QStringLiteral("PopCode字段个数超过了crFields的上界，请修改crFields上界值！")});
    EXPECT_EQ(CodeResult.crFields[26], QStringLiteral("张一"));
}

TEST_F(CodePickerTest, ColumnWidthsFollowTheCaption) {
    SysPara.GoodsTitle = QStringLiteral("药品");
    const struct { const char* caption; int fields; bool maintenance; int width; } cases[] = {
        {"付款方式", 2, false, 128}, {"付款方式", 14, false, 80}, {"付款方式", 23, false, 72},
        {"药品", 2, false, 148},     {"药品名称", 2, false, 136}, {"药品", 2, true, 113},
        {"有效期至", 10, true, 50},   {"生产日期", 10, true, 65},   {"付款方式", 24, true, 56},
    };
    // The field name is X throughout, so these widths rest on the caption, the number of fields
    // and the maintenance flag. 付款方式, for example, shrinks from 128 with 2 fields to 80 with 14
    // and 72 with 23.
    for (const auto& c : cases)
        EXPECT_EQ(PopCodeColumnWidth(QString::fromUtf8(c.caption), "X", c.fields, c.maintenance), c.width) << c.caption << c.fields;
    EXPECT_EQ(PopCodeColumnWidth("单位", "MaterialUnit_Name", 5, false), 30);
}

// A long list shows its first rows at once; the rest stays reachable by scrolling, typing,
// totals and the count.
TEST_F(CodePickerTest, LongListReadsOnAsNeededAndCountsEveryRow) {
    QList<QVariantList> rows;
    // Numbers 10 to 1009 make 1000 rows, which with the fixture's five gives the 1005 expected
    // below.
    for (int i = 10; i < 1010; ++i) rows << QVariantList{i, QStringLiteral("员工%1").arg(i), "YG", QStringLiteral("N%1").arg(i), "店员"};
    InsertRows(QStringLiteral("aStuff"), QStringLiteral("Stuff_ID,Stuff_Name,Stuff_Abbr,Stuff_No,Duty"), rows);
    whenShown([](TPopCode_F* f) {
        EXPECT_LT(shownRows(f), 1005);
        // The count comes from the database once typing pauses.
        EXPECT_TRUE(QTest::qWaitFor([f] { return f->StatusPanel0->text() == QStringLiteral("记录数：1005"); }, 10000))
            << f->StatusPanel0->text().toStdString();
        QTest::keyClicks(f->Edit_Code, "N999");   // a row beyond those read first
        EXPECT_EQ(f->DBGrid_Code->Model()->RawText(f->DBGrid_Code->currentIndex().row(), 3), QStringLiteral("N999"));
        // The totals need every row, so this reads the list to its end. The current row must
        // survive that, since Return then has to take 员工999.
        f->NViewSumClick();
        EXPECT_EQ(shownRows(f), 1005);
        QTest::keyClick(f->Edit_Code, Qt::Key_Return);
    });
    ASSERT_TRUE(PopCode(" select Stuff_No,Stuff_Name,Duty,Stuff_No as Code from aStuff order by Stuff_ID",
                        {"Stuff_No", "Stuff_Name", "Duty", "Code"}, {"工号", "姓名", "职务", "编码"}, 4, 1, QString()));
    EXPECT_EQ(CodeResult.Field(QStringLiteral("Stuff_Name")), QStringLiteral("员工999"));
}
