/*
 * Drives the unit form through its buttons and keys and reads the result back from cComUnit and
 * from the unit's mirrors, the client and supplier rows that carry its number. The fixture
 * supplies two units and a current one; open() then shows the form for one level of unit. A record
 * goes through add, modify or delete, is confirmed with F5 or OK, and the form's ActionCode tells
 * whether it is still in that action. The last test does without the fixture's units to see the
 * number proposed for an empty table.
 */
#include "config/company_units.h"

#include "core/sql_exec.h"
#include "tests/config/record_window_fixture.h"
#include "tests/core/business_rows.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Adds units 1 and 3 at level 00 to the record window fixture and makes 3 the current one. The gap
// at 2 is what lets the tests see that a new number follows the highest, giving 4.
class UnitForm : public RecordWindowTest {
protected:
    UnitForm() {
        for (const char* id : {"1", "3"})
            ExecBound("insert into cComUnit(ComUnit_ID,ComUnit_Name,ComUnit_Level) values(?,?,'00')",
                             {QLatin1String(id), QStringLiteral("门店") + QLatin1String(id)});
        DBVarObj->CurComUnitID = "3";
    }
    std::unique_ptr<TcComUnitIn_F> open(const QString& level) {
        auto f = std::make_unique<TcComUnitIn_F>();
        // The level is set before the window is shown, so the form is already the one for that
        // kind of unit when it appears.
        f->Level = level;
        f->show();
        // Qt fires shortcuts and gives keyboard focus in the active window, which the tests that
        // press F5 rely on.
        QApplication::setActiveWindow(f.get());
        return f;
    }
    // Clients as "unit:type:name", then " / ", then suppliers as "unit:level:name:self id". The
    // rows of all units are searched, so a mirror written to the wrong unit shows up; with no rows
    // at all the result is " / ".
    static QString mirrors(const QString& id) {
        return value("select list(ComUnit_ID || ':' || ClientType_ID || ':' || Client_Name, ' ') from aClient where Client_ID=?", {id}) +
               " / " +
               value("select list(ComUnit_ID || ':' || Supplier_Level || ':' || SupplierCom_Name || ':' || SupplySelf_ID, ' ') "
                     "from cSupplierCom where SupplierCom_ID=?",
                     {id});
    }
};
}  // namespace

TEST_F(UnitForm, APeerUnitIsProposedSavedAndMirroredInTheCurrentUnit) {
    // An ordinary client of the same code in another unit is no mirror of the unit.
    InsertRow(t.db(), "aClient", {{"ComUnit_ID", "1"}, {"Client_ID", "4"}, {"ClientType_ID", "03"}, {"Client_Name", "张先生"}});
    auto f = open("04");
    f->btnAdd->click();
    QLineEdit* id = f->Edit("eComUnit_ID");
    // One more than the highest number, 3; the free number 2 is not reused. The card prefix is
    // proposed with the same value.
    EXPECT_EQ(id->text(), "4");
    EXPECT_EQ(f->Edit("eLeaguerCard_Pre")->text(), "4");
    TypeText(f->Edit("eComUnit_Name"), "总部");
    EXPECT_EQ(f->Edit("eCom_Abbr")->text(), "ZB");
    f->FormatPrefix("OutBase_Fmt")->setText("A");
    f->FormatList("OutBase_Fmt")->setCurrentText("YYMM-00001");
    Shot(f.get(), "company_unit");
    key(f.get(), Qt::Key_F5);
    // The prefix and the format are stored in one column with a semicolon between them: "A" and
    // "YYMM-00001" become "A;YYMM-00001". InWare_Fmt was not touched and is saved as an empty
    // prefix with the default format, ";YYMMDD001".
    EXPECT_EQ(value("select ComUnit_Level || ':' || Com_Abbr || ':' || RowCount_In || ':' || OutBase_Fmt || ':' || InWare_Fmt "
                    "from cComUnit where ComUnit_ID='4'"),
              "04:ZB:6:A;YYMM-00001:;YYMMDD001");
    EXPECT_EQ(mirrors("4"), "1:03:张先生 3:04:总部 / 3:04:总部:0101001");
    // A new unit can stock in at once: its documents default to warehouse 1.
    EXPECT_EQ(value("select list(StorePos_ID || ':' || StorePos_Name) from aStorePos where ComUnit_ID='4'"), "1:主仓库");

    // The same number typed again is refused and nothing is written.
    f->btnAdd->click();
    EXPECT_EQ(id->text(), "5");
    // A new unit's number can be overtyped, so a number that is already taken has to be caught on
    // saving.
    id->clear();
    type(id, "4");
    TypeText(f->Edit("eComUnit_Name"), "分部");
    f->btnOK->click();
    EXPECT_EQ(Messages(), QStringList{"此单位编号已存在！"});
    EXPECT_EQ(value("select count(*) from cComUnit"), "3");
    // After the refusal the form is still adding, so the input can be corrected. That is why the
    // cancel below needs a Yes: there is typed input to give up.
    EXPECT_EQ(f->ActionCode, 'A');
    t.dialogs.answers = {IDYES};
    f->btnCancel->click();

    // Renaming renames the mirrors in every unit, never the ordinary client.
    PickRow("4");
    f->btnModify->click();
    EXPECT_EQ(f->pOprHint->text(), "修改记录");
    // The number is locked while modifying: the mirrors are found by it, and a changed number
    // would cut them off.
    EXPECT_FALSE(id->isEnabled());
    EXPECT_EQ(f->FormatPrefix("OutBase_Fmt")->text(), "A");
    EXPECT_EQ(f->FormatList("OutBase_Fmt")->currentText(), "YYMM-00001");
    f->Edit("eComUnit_Name")->clear();
    TypeText(f->Edit("eComUnit_Name"), "总店");
    key(f.get(), Qt::Key_F5);
    EXPECT_EQ(mirrors("4"), "1:03:张先生 3:04:总店 / 3:04:总店:0101001");
}

// Units 4 and 5 are added one after the other, and only 4 gets a stock row. The delete is refused
// for 4, which keeps its mirrors, and goes through for 5, which loses them.
TEST_F(UnitForm, AUnitInUseIsNotDeletedAndAFreeOneTakesItsMirrors) {
    auto f = open("02");
    f->btnAdd->click();
    TypeText(f->Edit("eComUnit_Name"), "西店");
    key(f.get(), Qt::Key_F5);
    f->btnAdd->click();
    TypeText(f->Edit("eComUnit_Name"), "北店");
    key(f.get(), Qt::Key_F5);
    InsertRow(t.db(), "aAuditor", {{"ComUnit_ID", "4"}, {"List_No", 1}, {"Material_ID", "0101001"}});

    PickRow("4");
    // Deleting takes two steps: this button only enters the action, and OK carries it out. The
    // refusal therefore leaves ActionCode at 'D', and the form must be cancelled before another
    // row can be tried.
    f->btnDel->click();
    f->btnOK->click();
    EXPECT_EQ(Messages(), QStringList{"此单位已被入库表使用，不能删除！"});
    EXPECT_EQ(f->ActionCode, 'D');
    EXPECT_EQ(value("select count(*) from cComUnit where ComUnit_ID='4'"), "1");

    t.dialogs.answers = {IDYES};
    f->btnCancel->click();
    PickRow("5");
    f->btnDel->click();
    t.dialogs.answers = {IDYES};
    f->btnOK->click();
    EXPECT_EQ(value("select count(*) from cComUnit where ComUnit_ID='5'"), "0");
    EXPECT_EQ(mirrors("5"), " / ");
    EXPECT_EQ(mirrors("4"), "3:02:西店 / 3:02:西店:0101001");
}

TEST_F(UnitForm, ASavedUnitStaysOnShowAndACancelClearsTheForm) {
    const struct {
        const char* level;
        bool isNew;
        const char* id;
        const char* name;
    } cases[] = {
        {"02", true, "4", "西店"},    // a new branch
        {"00", false, "3", "东店"},   // the own unit modified
    };
    for (const auto& c : cases) {
        // A fresh form for each case. The saved values must stay visible but locked, with OK
        // disabled and ActionCode back at '0'.
        auto f = open(c.level);
        (c.isNew ? f->btnAdd : f->btnModify)->click();
        f->Edit("eComUnit_Name")->clear();
        TypeText(f->Edit("eComUnit_Name"), QString::fromUtf8(c.name));
        f->FormatPrefix("InWare_Fmt")->setText("RK");
        key(f.get(), Qt::Key_F5);
        EXPECT_EQ(f->ActionCode, '0') << c.level;
        EXPECT_EQ(f->Edit("eComUnit_ID")->text(), c.id) << c.level;
        EXPECT_EQ(f->Edit("eComUnit_Name")->text(), QString::fromUtf8(c.name)) << c.level;
        EXPECT_EQ(f->FormatPrefix("InWare_Fmt")->text(), "RK") << c.level;
        EXPECT_FALSE(f->Edit("eComUnit_Name")->isEnabled()) << c.level;
        EXPECT_FALSE(f->btnOK->isEnabled()) << c.level;
        if (c.isNew) Shot(f.get(), "saved_unit");

        // The next new unit starts empty, not as a copy of the one on show.
        if (c.isNew) {
            f->btnAdd->click();
            EXPECT_EQ(f->Edit("eComUnit_ID")->text(), "5");
            EXPECT_EQ(f->Edit("eComUnit_Name")->text(), "");
            EXPECT_EQ(f->FormatPrefix("InWare_Fmt")->text(), "");
            // Nothing has been typed since the add, so the cancel closes the action without a
            // question.
            f->btnCancel->click();
            EXPECT_TRUE(Messages().isEmpty());
        }
    }
    EXPECT_EQ(value("select ComUnit_Name from cComUnit where ComUnit_ID='3'"), "东店");
}

TEST_F(UnitForm, FormatColumnsLoadIntoPrefixAndFormat) {
    const struct {
        const char* stored;
        const char* prefix;
        const char* format;
    } cases[] = {
        {"A;YYMM-00001", "A", "YYMM-00001"},
        {"YYMMDD-001", "", "YYMMDD-001"},   // no prefix: the whole value is the format
        {"PX;", "PX", ""},                  // no format item is selected
        {"", "", "YYMMDD001"},              // empty: the kind's default
    };
    for (const auto& c : cases) {
        // Written before the form is opened, so each case is read from the database by a new form
        // and not left over from the one before.
        ExecBound("update cComUnit set InWare_Fmt=? where ComUnit_ID='3'", {QString::fromUtf8(c.stored)});
        auto f = open("00");
        f->btnModify->click();
        // For level 00 the hint reads 编辑记录; the peer unit above, at level 04, gets 修改记录.
        EXPECT_EQ(f->pOprHint->text(), "编辑记录");
        EXPECT_EQ(f->FormatPrefix("InWare_Fmt")->text(), QString::fromUtf8(c.prefix)) << c.stored;
        EXPECT_EQ(f->FormatList("InWare_Fmt")->currentText(), QString::fromUtf8(c.format)) << c.stored;
    }
}

// Uses the plain fixture because UnitForm would already have put units 1 and 3 into the table.
// With 'A1' as the only number there is nothing to count on from, and the proposal is again 1.
TEST_F(RecordWindowTest, AnEmptyUnitTableProposesOneAndANonNumericNumberFallsBackToIt) {
    EXPECT_EQ(TcComUnitIn_F::NextComUnitID(), "1");
    ExecBound("insert into cComUnit(ComUnit_ID,ComUnit_Name) values('A1','甲')");
    EXPECT_EQ(TcComUnitIn_F::NextComUnitID(), "1");
}
