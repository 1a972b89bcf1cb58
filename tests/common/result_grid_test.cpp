/*
 * Exercises the result grid over a 50,000-row table: sorting and totals, hiding columns and
 * records, the popup menu, date display, saved layouts and the column chooser. Most grid tests go
 * through Window, which opens the query and loads the saved layout when built and saves the layout
 * when destroyed, so closing and reopening is a matter of scope. Commands on a column or record
 * act on the focused cell, so tests focus one first. The tests at the end check the helpers that
 * place conditions in SQL text and need neither fixture nor database.
 */
#include "common/result_grid.h"

#include "common/sql_conditions.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "tests/common/picker_tables.h"
#include "tests/support/test_database.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {
constexpr int kRows = 50000;

// A query window's grid over 50,000 rows: name, amount, quantity, date (every 7th empty).
void makeRows() {
    EnsureTable(QStringLiteral("tGridRows"),
                QStringLiteral("create table tGridRows (Row_ID integer, Material_Name varchar(40), Out_Amt numeric(18,2), "
                               "Out_Num numeric(18,4), In_Date date)"));
    QSqlQuery q(MainDatabase());   // executed directly: ":i" is the block's variable, not a placeholder
    // Each G name falls on 500 rows and each amount from 0.0 to 99.9 on 50. Every i divisible by 7
    // gets no date, 7143 rows in all; the others get 2024-01-01 plus up to 299 days, so the latest
    // is 2024-10-26. The 50000 repeats kRows and has to change with it.
    ASSERT_TRUE(q.exec(QStringLiteral(
        "execute block as declare i integer = 0; begin "
        "while (i < 50000) do begin "
        "insert into tGridRows values (:i, 'G' || mod(:i, 100), mod(:i, 1000) / 10.0, mod(:i, 7), "
        "iif(mod(:i, 7) = 0, null, dateadd(mod(:i, 300) day to date '2024-01-01'))); i = i + 1; end end"))) << q.lastError().text().toStdString();
}

struct Window {
    std::unique_ptr<QWidget> form;
    TResultGrid* grid;
    Window() : form(std::make_unique<QWidget>()) {
        form->setObjectName(QStringLiteral("QryTest_F"));
        grid = new TResultGrid(form.get());
        form->resize(900, 500);
        grid->resize(900, 500);
        grid->SetCaptions({"Row_ID", "Material_Name", "Out_Amt", "Out_Num", "In_Date"},
                          {"序号", "名称", "金额", "数量", "入库日期"});
        grid->SetBaseSql(QStringLiteral("select * from tGridRows where 1=1 order by Row_ID"));
        EXPECT_TRUE(grid->OpenBase());
        // Loaded after the open, since a layout applies to columns and those come from the query.
        grid->LoadGridLayout();
    }
    // Runs before form is destroyed, while the grid and its header still exist.
    ~Window() { grid->SaveGridLayout(); }
    int col(const char* field) const { return grid->Model()->FieldIndex(QString::fromLatin1(field)); }
    void focus(int row, const char* field) { grid->setCurrentIndex(grid->Model()->index(row, col(field))); }
};

class ResultGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        makeRows();
        MVars->FuncCaption = QStringLiteral("测试查询");
    }
    TestDatabase t;
};
}  // namespace

TEST_F(ResultGridTest, SortsAndTotalsFiftyThousandRows) {
    Window w;
    TResultModel* m = w.grid->Model();
    ASSERT_EQ(w.grid->RecordCount(), kRows);
    const double amt = SqlValue("select sum(Out_Amt) from tGridRows").toDouble();
    const double num = SqlValue("select sum(Out_Num) from tGridRows").toDouble();
    EXPECT_EQ(w.grid->FooterText(w.col("Out_Amt")), FormatAmt(amt));    // money caption: amount format
    EXPECT_EQ(w.grid->FooterText(w.col("Out_Num")), FormatQty(num));
    EXPECT_EQ(w.grid->FooterText(w.col("Material_Name")), QString());

    w.grid->horizontalHeader()->sectionClicked(w.col("Out_Amt"));   // a title click
    const int c = w.col("Out_Amt");
    // Either direction is accepted after the click. Each amount stands on 50 rows, so equal
    // neighbours are normal; the loop samples one pair in every 997 rows instead of reading them
    // all.
    const Qt::SortOrder order = m->SortOrder();
    for (int r = 1; r < kRows; r += 997) {
        const double a = m->Value(r - 1, c).toDouble(), b = m->Value(r, c).toDouble();
        EXPECT_TRUE(order == Qt::AscendingOrder ? a <= b : a >= b) << r;
    }
    // Dates sort with the empty ones together at one end.
    w.grid->sortByColumn(w.col("In_Date"), Qt::AscendingOrder);
    EXPECT_TRUE(m->Value(0, w.col("In_Date")).isNull());
    EXPECT_EQ(m->Text(kRows - 1, w.col("In_Date")), QStringLiteral("2024-10-26"));
}

TEST_F(ResultGridTest, HidesAndShowsColumnsButNeverTheLast) {
    Window w;
    w.focus(0, "Out_Num");
    w.grid->NHideAnField->trigger();
    EXPECT_TRUE(w.grid->isColumnHidden(w.col("Out_Num")));
    w.grid->SetColVisible(QStringLiteral("Row_ID"), false);   // hidden by the program
    // Only what the user hid comes back: a column hidden through SetColVisible is kept apart from
    // those hidden by the menu.
    w.grid->NViewAllField->trigger();
    EXPECT_FALSE(w.grid->isColumnHidden(w.col("Out_Num")));
    EXPECT_TRUE(w.grid->isColumnHidden(w.col("Row_ID")));

    // Row_ID is still hidden, so hiding these three leaves Material_Name alone, and the next
    // HideColumn must change nothing.
    for (const char* f : {"Out_Amt", "Out_Num", "In_Date"}) {
        w.focus(0, f);
        w.grid->HideColumn();
    }
    ASSERT_EQ(w.grid->VisibleColumnCount(), 1);
    w.focus(0, "Material_Name");
    w.grid->HideColumn();
    EXPECT_EQ(w.grid->VisibleColumnCount(), 1);

    w.grid->ShowAllColumns();
    w.focus(0, "Out_Amt");
    w.grid->NFixAnCol->trigger();
    EXPECT_TRUE(w.grid->NViewFixCol->isEnabled());
    w.grid->NViewFixCol->trigger();
    EXPECT_EQ(w.grid->VisibleColumnsInOrder(), QList<int>{w.col("Out_Amt")});
}

TEST_F(ResultGridTest, FindsAndHidesRecordsWithBoundValues) {
    Window w;
    w.focus(3, "Material_Name");   // G3
    ASSERT_TRUE(w.grid->FilterBySelected('='));
    EXPECT_EQ(w.grid->RecordCount(), kRows / 100);
    // The focused value goes in as a bound parameter, only the field name as text. The condition
    // lands behind where 1=1, and the base query's order by is not part of the expected text.
    EXPECT_EQ(w.grid->CurrentSql(), QStringLiteral("select * from tGridRows where 1=1  and MATERIAL_NAME = ? "));

    w.grid->NViewAllRec->trigger();
    EXPECT_EQ(w.grid->RecordCount(), kRows);
    w.focus(0, "In_Date");   // row 0 has no date
    // An empty cell has no value to compare with, so the condition tests for null instead. (50000
    // + 6) / 7 gives the 7143 rows without a date, leaving 42857.
    ASSERT_TRUE(w.grid->FilterBySelected('~'));
    EXPECT_TRUE(w.grid->CurrentSql().contains(QStringLiteral(" and IN_DATE is not  null ")));
    EXPECT_EQ(w.grid->RecordCount(), kRows - (kRows + 6) / 7);

    w.grid->OpenBase();
    w.focus(5, "Out_Amt");
    // Row 5 holds Row_ID 5 with amount 0.5, which 49 other rows share, yet just one row goes: the
    // record is matched on more than the focused cell. Row_ID 6 then moves up to row 5 and is
    // hidden next, which leaves 7 there.
    ASSERT_TRUE(w.grid->HideRecord());
    w.focus(5, "Out_Amt");
    ASSERT_TRUE(w.grid->HideRecord());   // conditions accumulate
    EXPECT_EQ(w.grid->RecordCount(), kRows - 2);
    EXPECT_EQ(w.grid->Model()->Value(5, w.col("Row_ID")).toInt(), 7);
    w.grid->ShowAllRecords();
    EXPECT_EQ(w.grid->RecordCount(), kRows);
}

TEST_F(ResultGridTest, MenuOffersRecordCommandsOnlyWithRows) {
    Window w;
    w.grid->Open(QStringLiteral("select * from tGridRows where Row_ID < 0"));
    // The menu is not opened here; sending its aboutToShow signal by hand makes the grid refresh
    // which actions are enabled.
    emit w.grid->Menu()->aboutToShow();
    EXPECT_FALSE(w.grid->NSearchBySelected->isEnabled());
    EXPECT_FALSE(w.grid->NHideAnRec->isEnabled());
    w.grid->OpenBase();
    emit w.grid->Menu()->aboutToShow();
    EXPECT_TRUE(w.grid->NNotSelSearch->isEnabled());
    QStringList captions;
    for (QAction* a : w.grid->Menu()->actions())
        if (a->isVisible()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions.join('|'), QStringLiteral("设置栏目布局|隐含所选列|显示所有列|-|锁定所选列|仅显示锁定列|-|按所选内容查找|"
                                                 "隐含所选记录|显示所有记录|按不等于所选内容查找|-|存成 EXCEL 文件|打印"));
}

// Document dates are stored as moments at midnight and show as the day; a moment with a time
// of day (an entry time) keeps it.
TEST_F(ResultGridTest, AMomentAtMidnightShowsAsItsDay) {
    EnsureTable(QStringLiteral("tGridMoments"), QStringLiteral("create table tGridMoments (Row_ID integer, At_Time timestamp)"));
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"2024-03-05 00:00:00", "2024-03-05"}, {"2024-03-05 14:30:05", "2024-03-05 14:30:05"}, {nullptr, ""}};
    // Ids 1, 2 and 3 follow the order of cases, so after order by Row_ID the row r belongs to
    // cases[r]. The nullptr case binds a typed null and must show as empty text.
    int id = 0;
    for (const auto& c : cases)
        ASSERT_TRUE(ExecBound(QStringLiteral("insert into tGridMoments values (?, ?)"),
                                     {++id, c.stored ? QVariant(QDateTime::fromString(QString::fromLatin1(c.stored),
                                                                                      QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                                     : QVariant(QMetaType(QMetaType::QDateTime))}));
    TResultGrid grid;
    ASSERT_TRUE(grid.Open(QStringLiteral("select * from tGridMoments order by Row_ID")));
    const TResultModel* m = grid.Model();
    ASSERT_EQ(m->rowCount(), 3);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(m->Text(r, m->FieldIndex(QStringLiteral("At_Time"))), QString::fromLatin1(cases[r].shown)) << r;
}

TEST_F(ResultGridTest, LayoutSurvivesClosingAndReopening) {
    QString file;
    {
        Window w;
        file = w.grid->LayoutFileName();
        w.focus(0, "Out_Num");
        w.grid->HideColumn();
        QHeaderView* h = w.grid->horizontalHeader();
        h->moveSection(h->visualIndex(w.col("Out_Amt")), 0);
        w.grid->setColumnWidth(w.col("Material_Name"), 177);
        w.grid->sortByColumn(w.col("Out_Amt"), Qt::DescendingOrder);
    }   // the window closes and saves
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(file.endsWith(QStringLiteral(".Fld")));
    Window w;
    EXPECT_TRUE(w.grid->isColumnHidden(w.col("Out_Num")));
    EXPECT_EQ(w.grid->VisibleColumnsInOrder().first(), w.col("Out_Amt"));
    EXPECT_EQ(w.grid->columnWidth(w.col("Material_Name")), 177);
    // The base query orders by Row_ID, which would put 0.0 first; 99.9, the highest amount, shows
    // that the saved descending sort was applied again.
    EXPECT_EQ(w.grid->Model()->Value(0, w.col("Out_Amt")).toDouble(), 99.9);
}

TEST_F(ResultGridTest, AWindowReadsBackItsOwnLayoutWhicheverCaptionWasShownLastAndWhateverItsColumnOrder) {
    // A window of the given caption whose grid makes its columns in the given order.
    struct Titled {
        std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
        TResultGrid* grid = new TResultGrid(form.get());
        Titled(const char* title, const char* columns) {
            form->setObjectName(QStringLiteral("QryTest_F"));
            form->setWindowTitle(QString::fromUtf8(title));
            grid->SetBaseSql(QStringLiteral("select %1 from tGridRows where Row_ID < 10 order by Row_ID").arg(QLatin1String(columns)));
            EXPECT_TRUE(grid->OpenBase());
            grid->LoadGridLayout();
        }
        ~Titled() { grid->SaveGridLayout(); }
        void arrange(const char* first, int width) {
            QHeaderView* h = grid->horizontalHeader();
            const int c = grid->Model()->FieldIndex(QLatin1String(first));
            h->moveSection(h->visualIndex(c), 0);
            grid->setColumnWidth(c, width);
        }
        QStringList shown() const {
            QStringList s;
            // Names with widths, in screen order. Column numbers would not compare between
            // windows: Out_Num is column 3 in the first select list and column 1 in the last.
            for (int c : grid->VisibleColumnsInOrder()) s << grid->Model()->FieldName(c) + ' ' + QString::number(grid->columnWidth(c));
            return s;
        }
    };
    QStringList members;
    MVars->FuncCaption = QStringLiteral("会员管理");
    {
        Titled w("会员管理", "Row_ID, Material_Name, Out_Amt, Out_Num, In_Date");
        w.arrange("Out_Num", 133);
        members = w.shown();
    }
    MVars->FuncCaption = QStringLiteral("客户档案");   // shown last, and still the caption when the list opens again
    {
        Titled w("客户档案", "Row_ID, Material_Name, Out_Amt, Out_Num, In_Date");
        w.arrange("In_Date", 99);
    }
    // The windows share one object name and differ in title. FuncCaption still holds the other
    // window's caption here, yet the layout must be the one saved under this window's own title.
    Titled again("会员管理", "In_Date, Out_Num, Row_ID, Out_Amt, Material_Name");
    EXPECT_EQ(again.shown(), members);
}

TEST_F(ResultGridTest, SecondGridOfAWindowHasItsOwnLayoutFile) {
    Window w;
    // Declared after w so that it is destroyed first and leaves its parent; the other way round
    // the form would try to delete a grid that lives on the stack.
    TResultGrid second(w.form.get());
    second.setObjectName(QStringLiteral("dxDBGrid2"));
    EXPECT_NE(second.LayoutFileName(), w.grid->LayoutFileName());
    EXPECT_TRUE(second.LayoutFileName().endsWith(QStringLiteral("2.Fld")));
    EXPECT_TRUE(w.grid->LayoutFileName().startsWith(AppSetup.SysPath + QStringLiteral("/me")));
}

TEST_F(ResultGridTest, ColumnChooserOrdersAndHidesColumns) {
    Window w;
    w.grid->SetColVisible(QStringLiteral("Row_ID"), false);
    TSetColumn_F dlg(w.grid);
    ASSERT_EQ(dlg.TLCustomize->topLevelItemCount(), 4);   // the program's hidden column is not offered
    EXPECT_FALSE(dlg.btnUp->isEnabled());
    dlg.TLCustomize->setCurrentItem(dlg.TLCustomize->topLevelItem(3));   // 入库日期 to the top
    // The moved item has to stay current after each click, or three clicks would not carry it from
    // place 3 to 0. 名称 slides from 0 to 1, where the next line unticks it; the check box is in the
    // tree's second column.
    for (int i = 0; i < 3; ++i) dlg.btnUp->click();
    dlg.TLCustomize->topLevelItem(1)->setCheckState(1, Qt::Unchecked);   // 名称
    dlg.btnOK->click();
    EXPECT_EQ(w.grid->VisibleColumnsInOrder(), (QList<int>{w.col("In_Date"), w.col("Out_Amt"), w.col("Out_Num")}));

    // The chooser may hide everything, unlike HideColumn, which keeps the last visible column.
    TSetColumn_F none(w.grid);
    none.btnNone->click();
    none.btnOK->click();
    EXPECT_EQ(w.grid->VisibleColumnCount(), 0);
}

TEST(SqlConditions, MoveAndSplit) {
    // Conditions appended behind order by or group by move in front of that clause, and those
    // already in the where part stay. Spaces are compared exactly, so the doubled blanks in the
    // expected text matter. A statement without such a clause comes back unchanged.
    const struct { const char* sql; const char* moved; } moves[] = {
        {" select Stuff_ID from aStuff where 1=1  order by Stuff_ID and Stuff_No like ? ",
         " select Stuff_ID from aStuff where 1=1    and Stuff_No like ?  order by Stuff_ID"},
        {"select A from V where 1=1 and X=1 group by A and B=2", "select A from V where 1=1 and X=1   and B=2 group by A"},
        {"select * from cColor where 1=1 and Color_ID=?", "select * from cColor where 1=1 and Color_ID=?"},
    };
    for (const auto& c : moves) EXPECT_EQ(MoveConditions(QString::fromUtf8(c.sql)).toStdString(), c.moved);

    EXPECT_EQ(SplitForCondition("select * from V where 1=1 order by A").head, QStringLiteral("select * from V where 1=1 "));
    // head ends where the group by begins and tail holds the rest, so a condition can be put
    // between them.
    const SqlSplit g = SplitForCondition("select A,sum(B) from V where 1=1 group by A");
    EXPECT_EQ(g.head + " and X = ? " + g.tail, QStringLiteral("select A,sum(B) from V where 1=1  and X = ?  group by A"));
    // With where 1=1 in place, each further condition can start with "and"; it goes in before an
    // order by.
    EXPECT_EQ(WithWhere("select * from cColor"), QStringLiteral("select * from cColor where 1=1 "));
    EXPECT_EQ(WithWhere("select * from cColor order by Color_ID"),
              QStringLiteral("select * from cColor  where 1=1 order by Color_ID"));
    EXPECT_FALSE(IsPlainIdentifier("A;drop table x"));
}

// A statement reads the narrower source only when it reads the view itself and every name its
// conditions use is one of the source's columns; quoted literals and numbers are no names.
TEST(SqlConditions, ReadFromNarrowerOnlyWhenTheConditionsNameItsColumns) {
    const QSet<QString> columns{"COMUNIT_ID", "PEROUT_DATE", "MATERIAL_ID", "ORDER_ID"};
    const QString narrow = " select * from (select ...) v";
    // Refused in turn: oBillType_ID and Material_Name are no columns of the source, V_OutMore only
    // starts like the view, one select list is not *, and one condition holds a nested select.
    // Accepted are a lower-case v_out, words such as cast, escape and trim, which are not taken
    // for columns, and Material_Name inside a literal with a doubled quote.
    const struct {
        const char* sql;
        bool narrowed;
    } cases[] = {
        {" select * from V_Out where 1=1  and ComUnit_ID=? and (PerOut_Date between ? and ?) and oBillType_ID=1 order by Order_ID",
         false},
        {" select * from V_Out where 1=1  and ComUnit_ID=? and (PerOut_Date between ? and ?) order by Order_ID", true},
        {" SELECT * FROM v_out where Material_ID not like 'FW%' and (Material_ID like cast(? as varchar(8191)) escape '\\')", true},
        {" select * from V_Out where Material_ID = 'it''s Material_Name' and ( trim (Material_ID)='' or Material_ID is NULL )", true},
        {" select * from V_Out where Material_Name = ?", false},
        {" select * from V_OutMore where ComUnit_ID=?", false},
        {" select Material_ID from V_Out where ComUnit_ID=?", false},
        {" select * from V_Out where ComUnit_ID in (select ComUnit_ID from X)", false},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        const QString got = ReadFromNarrower(sql, "V_Out", "(select ...) v", columns);
        // A refused statement comes back exactly as given. An accepted one keeps its text from the
        // where on, and only the part before it is replaced.
        if (!c.narrowed) EXPECT_EQ(got, sql) << c.sql;
        else EXPECT_EQ(got, narrow + sql.mid(sql.indexOf(QLatin1String(" where"), 0, Qt::CaseInsensitive))) << c.sql;
    }
}
