/*
 * Drives the staff window by keys and clicks and checks the rows of aStuff, the state in
 * ActionCode and the questions asked. StaffForm gives its tests an empty table and a shown window;
 * they start an add, a change or a delete, save with F5 or btnOK, and read the table back by SQL.
 * Picks and dialog answers have to be queued before the step that opens the dialog, because that
 * step does not return until the dialog is closed. The last tests do without that fixture: one
 * checks the insert text for SQL Server, the other runs the window modally through EditStaff.
 */
#include "config/staff.h"

#include "core/sql_exec.h"
#include "tests/config/record_window_fixture.h"
#include "config/config_services.h"

#include <QLabel>
#include <QPushButton>

namespace {
class StaffForm : public RecordWindowTest {
protected:
    // The base class has already made the test database by the time this body runs, so the delete
    // has a connection. The window must be the active one, or QApplication::focusWidget() would
    // not report its edits and the focus checks would fail.
    StaffForm() {
        ExecBound(QStringLiteral("delete from aStuff"));
        form = std::make_unique<TStuff_F>();
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    QLineEdit* e(const char* name) { return form->Edit(QLatin1String(name)); }
    // Held by pointer so that a test can replace a closed window with a new one. It is destroyed
    // before the database in the base class.
    std::unique_ptr<TStuff_F> form;
};
}  // namespace

TEST_F(StaffForm, NewPeopleAreNumberedAndKeepWhatWasTyped) {
    form->btnAdd->click();
    EXPECT_EQ(form->pOprHint->text(), "新建记录");
    EXPECT_EQ(QApplication::focusWidget(), e("eStuff_Name"));
    // The abbreviation is filled in while the name is typed, without leaving the edit: 张三 gives
    // ZS.
    type(e("eStuff_Name"), "张三");
    EXPECT_EQ(e("eStuff_Abbr")->text(), "ZS");
    key(e("eStuff_Name"), Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), e("eStuff_Name"));
    type(e("eStuff_No"), "G01");
    Shot(form.get(), "staff");
    key(form.get(), Qt::Key_F5);
    EXPECT_EQ(value("select Stuff_ID || ':' || Stuff_Name || ':' || Stuff_Abbr || ':' || Stuff_No from aStuff"), "1:张三:ZS:G01");
    // After a save the window is idle again: ActionCode is back to '0' and the name edit is
    // disabled and emptied until the next btnAdd.
    EXPECT_EQ(form->ActionCode, '0');
    EXPECT_FALSE(e("eStuff_Name")->isEnabled());
    EXPECT_EQ(e("eStuff_Name")->text(), "");

    // A quote and a semicolon are ordinary text; blanks never enter a name.
    form->btnAdd->click();
    type(e("eStuff_Name"), "O'Neil; 李");
    EXPECT_EQ(e("eStuff_Name")->text(), "O'Neil;李");
    // The same text goes into the address, where the blank after the semicolon is kept; only the
    // name drops it.
    type(e("eStuff_Addr"), "O'Neil; 李");
    key(form.get(), Qt::Key_F5);
    EXPECT_EQ(value("select Stuff_ID || '|' || Stuff_Name || '|' || Stuff_Addr from aStuff where Stuff_ID = 2"),
              "2|O'Neil;李|O'Neil; 李");
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

TEST_F(StaffForm, RefusalsAndF5WriteNothing) {
    key(form.get(), Qt::Key_F5);   // idle: 保存 is off
    form->btnAdd->click();
    key(e("eStuff_Name"), Qt::Key_Return);   // no name: Enter stays
    EXPECT_EQ(QApplication::focusWidget(), e("eStuff_Name"));
    type(e("eTel"), "0571");
    key(form.get(), Qt::Key_F5);
    // One message in the whole list shows that the idle F5 and the Enter on the empty name were
    // silent. The refusal leaves the window adding, with btnOK on, so the name can still be filled
    // in.
    EXPECT_EQ(Messages(), QStringList{"员工姓名不能为空！"});
    EXPECT_EQ(value("select count(*) from aStuff"), "0");
    EXPECT_TRUE(form->btnOK->isEnabled());
    EXPECT_EQ(form->ActionCode, 'A');
}

TEST_F(StaffForm, ModifyAndDeleteChooseThePersonFirst) {
    ExecBound("insert into aStuff(Stuff_ID,Stuff_Name,Stuff_Abbr) values (1,'张三','ZS')");
    ExecBound("insert into aStuff(Stuff_ID,Stuff_Name,Stuff_Abbr) values (2,'李四','LS')");

    // PickRow only queues its act, which runs once the picker opened by the click has its event
    // loop going. No row has the id "nobody", so the picker is rejected.
    PickRow("nobody");   // cancelled: nothing changes
    form->btnModify->click();
    EXPECT_EQ(form->ActionCode, '0');

    PickRow("2");
    form->btnModify->click();
    EXPECT_EQ(form->pOprHint->text(), "修改记录");
    EXPECT_EQ(e("eStuff_Name")->text(), "李四");
    // Selecting all makes the typed name replace 李四 instead of being added to it; the abbreviation
    // follows, from LS to WW.
    e("eStuff_Name")->selectAll();
    type(e("eStuff_Name"), "王五");
    key(form.get(), Qt::Key_F5);
    EXPECT_EQ(value("select Stuff_Name || Stuff_Abbr from aStuff where Stuff_ID = 2"), "王五WW");

    PickRow("1");
    form->btnDel->click();
    // A delete shows the chosen person with the name edit locked, then waits for the same F5 or
    // btnOK as a save.
    EXPECT_FALSE(e("eStuff_Name")->isEnabled());
    EXPECT_EQ(e("eStuff_Name")->text(), "张三");
    t.dialogs.answers = {IDNO};
    key(form.get(), Qt::Key_F5);
    EXPECT_EQ(value("select count(*) from aStuff"), "2");
    // Answering no also ends the delete, so the person has to be picked again before the second
    // try.
    EXPECT_EQ(form->ActionCode, '0');
    PickRow("1");
    form->btnDel->click();
    t.dialogs.answers = {IDYES};
    form->btnOK->click();
    EXPECT_EQ(value("select list(Stuff_ID) from aStuff"), "2");
    EXPECT_EQ(Messages(), QStringList(2, "确实要删除这条记录吗？"));
}

TEST_F(StaffForm, ClosingWithUnsavedDataAsks) {
    form->close();   // idle: no question
    EXPECT_TRUE(Messages().isEmpty());

    form = std::make_unique<TStuff_F>();
    form->show();
    form->btnAdd->click();
    type(e("eStuff_Name"), "张三");
    // The three answers differ: cancel keeps the window and its data, yes saves but leaves the
    // window open, and no drops the data and closes.
    t.dialogs.answers = {IDCANCEL};
    form->close();
    EXPECT_TRUE(form->isVisible());
    t.dialogs.answers = {IDYES};
    form->close();
    EXPECT_TRUE(form->isVisible());   // saved, still open
    EXPECT_EQ(value("select count(*) from aStuff"), "1");
    EXPECT_EQ(Messages(), QStringList(2, "数据尚未保存，要保存吗？"));

    form->btnAdd->click();
    type(e("eStuff_Name"), "李四");
    t.dialogs.answers = {IDNO};
    // Set by hand so that the check after the close proves that leaving without saving clears the
    // flag.
    DBVarObj->DataChanged = true;
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(DBVarObj->DataChanged);
    EXPECT_EQ(value("select count(*) from aStuff"), "1");
}

TEST_F(StaffForm, CancelAsksBeforeDroppingTypedData) {
    form->btnAdd->click();
    type(e("eStuff_Name"), "张三");
    t.dialogs.answers = {IDNO};
    key(form.get(), Qt::Key_Escape);
    EXPECT_EQ(form->ActionCode, 'A');
    t.dialogs.answers = {IDYES};
    form->btnCancel->click();
    EXPECT_EQ(form->ActionCode, '0');
    EXPECT_EQ(e("eStuff_Name")->text(), "");
    EXPECT_EQ(Messages(), QStringList(2, "确实要放弃当前录入的数据吗？"));
}

// A record being modified is let go at 取消 or Esc without a question until a value differs.
TEST_F(StaffForm, CancellingAModificationAsksOnlyAfterAChange) {
    ExecBound("insert into aStuff(Stuff_ID,Stuff_Name,Stuff_Abbr) values (1,'张三','ZS')");
    // Person 1 has no phone, so typing "" leaves every value as loaded and no question is
    // expected, while "0571" is a change. Each is tried with the button and with Esc.
    const struct { const char* typed; bool escape; QStringList asked; } cases[] = {
        {"", false, {}},
        {"", true, {}},
        {"0571", false, {"确实要放弃当前所作的修改吗？"}},
        {"0571", true, {"确实要放弃当前所作的修改吗？"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.escape ? " Esc" : " 取消"));
        t.dialogs.shown.clear();
        PickRow("1");
        form->btnModify->click();
        ASSERT_EQ(form->ActionCode, 'E');
        type(e("eTel"), c.typed);
        t.dialogs.answers = {IDYES};
        if (c.escape) key(form.get(), Qt::Key_Escape);
        else form->btnCancel->click();
        EXPECT_EQ(Messages(), c.asked);
        EXPECT_EQ(form->ActionCode, '0');
    }
    // The last two rounds typed a phone and gave it up, so the column must still be null.
    EXPECT_EQ(value("select coalesce(Tel, '') from aStuff"), "");
}

TEST(StaffSqlServer, InsertTextQuotesEveryValue) {
    // Only the part after " values(" is compared. The number comes from the variable @List_No,
    // unquoted; the seven values follow in quotes, empty ones too, with O'Neil written as O''Neil.
    EXPECT_EQ(StaffInsertSqlServerText({"O'Neil", "ON", "", "", "", "", ""}).section(" values(", 1),
              "@List_No,'O''Neil','ON','','','','','')");
}

TEST_F(RecordWindowTest, StaffOpenerEditsOneRecord) {
    ExecBound("delete from aStuff");
    // No act is queued for this call, so a modal window opened here would wait with nothing to
    // close it.
    EditStaff('D', "1");   // nothing at all
    OnModal([](QWidget* w) {
        auto* f = qobject_cast<TStuff_F*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), "员工信息");
        EXPECT_FALSE(f->btnAdd->isVisible());
        EXPECT_FALSE(f->btnQry->isVisible());
        EXPECT_EQ(f->ActionCode, 'E');
        TypeText(f->Edit("eStuff_Name"), "张三");
        QTest::keyClick(f, Qt::Key_F5);
        f->btnExit->click();
    });
    // No person 7 exists. The window still opens for a change, but saving adds no row, as the
    // count of 0 shows.
    EditStaff('E', "7");
    EXPECT_EQ(value("select count(*) from aStuff"), "0");

    OnModal([](QWidget* w) {
        auto* f = qobject_cast<TStuff_F*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->ActionCode, 'A');
        TypeText(f->Edit("eStuff_Name"), "李四");
        QTest::keyClick(f, Qt::Key_F5);
        f->btnExit->click();
    });
    EditStaff('A', QString());
    EXPECT_EQ(value("select Stuff_Name from aStuff"), "李四");
}
