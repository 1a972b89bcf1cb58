// The GSP registers through their windows: defaults, required fields and number checks, the
// numbering over the whole table, the unit's list, modify and delete through the picker.
#include "gsp/gsp_registers.h"
#include "common/window_registry.h"
#include "common/result_grid.h"
#include "core/fb_catalogue.h"
#include "core/schema_catalogue.h"
#include "core/sql_transaction.h"
#include "platform/dialog_host.h"
#include "tests/common/modal_driver.h"
#include "tests/config/record_window_fixture.h"
#include "tests/support/utf8_text.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Drives the windows as a user does, with keys and buttons, and then reads both the fields and the
// stored rows. The expected dates and the name in Input_Man come from the operator and login day
// set in the constructor.
class GspRegisters : public RecordWindowTest {
protected:
    // LogDate and LogDateText hold the same day in two forms and have to agree, since the expected
    // defaults are counted from 2024-03-05.
    GspRegisters() {
        CurOperator.OperatorName = u("王店长");
        MVars->LogDate = QDate(2024, 3, 5);
        MVars->LogDateText = QStringLiteral("2024-03-05");
        // Warehouse 1 belongs to the current unit and warehouse 2 to the other one, so number 2
        // exists in the table but must not be accepted in a window of unit 1.
        SqlExec(MainDatabase(), "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('1', 1, '主仓库')");
        SqlExec(MainDatabase(), "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('2', 2, '分店仓')");
        // The registers' views belong to the drug series: the login's upgrade makes them.
        for (const char* view : {"V_gStoreRec", "V_gTrainRec", "V_gEquipment", "V_gNotQuaMedi"})
            if (!FbCatalogue(MainDatabase()).ViewExists(QLatin1String(view)))
                SqlExec(MainDatabase(), ProgramSchema(true).view(QLatin1String(view))->text);
    }
    // Returns the window with a new record already started, so a test can type at once. The caller
    // owns the window, and it closes when the pointer goes out of scope.
    std::unique_ptr<TGspRegister_F> open(const char* className) {
        auto w = std::make_unique<TGspRegister_F>(GspRegisterSpecOf(QLatin1String(className)));
        w->show();
        w->btnAddClick();
        return w;
    }
    // Replaces the content of a field by real key presses. Selecting all first makes the first key
    // overwrite the offered value, and going through the keys lets the field refuse characters,
    // which setText would bypass. The name must be that of an existing edit.
    static void typeIn(TRecordWindow& w, const char* edit, const QString& text) {
        QLineEdit* e = w.Edit(QLatin1String(edit));
        e->setFocus();
        e->selectAll();
        TypeText(e, text);
    }
};
}  // namespace

TEST_F(GspRegisters, EquipmentStartsFromItsDatesRefusesNoNameAndAPriceThatIsNoNumber) {
    auto w = open("TgEquipment_F");
    // The three defaults are counted from the login day: 365 days back is 2023-03-06, because 29
    // February 2024 lies between, the purchase is on the day itself, and the use starts 20 days
    // later.
    EXPECT_EQ(w->Text("eProduce_Date"), u("2023-03-06"));
    EXPECT_EQ(w->Text("ePurchase_Date"), u("2024-03-05"));
    EXPECT_EQ(w->Text("eUsed_Date"), u("2024-03-25"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{u("设备名称不能为空！")});
    EXPECT_EQ(value("select count(*) from gEquipment"), "0");

    typeIn(*w, "eEquipment_Name", u("冷藏柜"));
    // Key by key, "12" is taken, "a" dropped, ".5" taken, the second point dropped and "0" taken,
    // which leaves 12.50.
    typeIn(*w, "ePurchase_Rice", QStringLiteral("12a.5.0"));
    EXPECT_EQ(w->Text("ePurchase_Rice"), QStringLiteral("12.50")) << "letters and a second point are refused";
    w->Edit(QStringLiteral("ePurchase_Rice"))->setText(QStringLiteral("abc"));   // pasted past the keys
    // Messages() gathers what was shown so far, so the earlier complaint about the name has to be
    // cleared for the comparison with a single message.
    t.dialogs.shown.clear();
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{u("购置价格(元)录入错误！")});
    EXPECT_EQ(w->Text("eEquipment_Name"), u("冷藏柜")) << "what was typed stays";
    w->Edit(QStringLiteral("ePurchase_Rice"))->setText(QStringLiteral("3200"));
    Shot(w.get(), QStringLiteral("gsp_equipment"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    // A null in any part makes the whole joined text null in SQL, so this one comparison also
    // proves that each of the five columns was filled. ListNo 1 is the first number given in an
    // empty table.
    EXPECT_EQ(value("select Equipment_Name || '|' || cast(Purchase_Rice as integer) || '|' || cast(Produce_Date as date) || '|' || "
                    "cast(Used_Date as date) || '|' || Input_Man from gEquipment where ComUnit_ID='1' and ListNo=1"),
              u("冷藏柜|3200|2023-03-06|2024-03-25|王店长"));
    EXPECT_EQ(w->dxDBGrid1->RecordCount(), 1);
}

TEST_F(GspRegisters, NumbersRunOverTheWholeTableAndEachUnitListsItsOwn) {
    // The other unit already holds number 5. Counting per unit would start unit 1 at 1, while
    // counting over the table continues with 6 and 7.
    SqlExec(MainDatabase(), "insert into gTrainRec (ComUnit_ID, ListNo, Teach_Man) values ('2', 5, '分店讲师')");
    auto w = open("TgTrainRec_F");
    EXPECT_EQ(w->dxDBGrid1->RecordCount(), 0) << "the other unit's record is not listed";
    for (const char* teacher : {"张老师", "李老师"}) {
        typeIn(*w, "eTeach_Man", u(teacher));
        QTest::keyClick(w.get(), Qt::Key_F5);
        // Saving ends the entry, so a new record has to be started before the next teacher is
        // typed. After the second one this leaves an untouched new record open, which is not
        // stored.
        w->btnAddClick();
    }
    // The inner query fixes the order before list() joins the rows, so the text does not depend on
    // how the database happens to read them.
    EXPECT_EQ(value("select list(ListNo || ':' || Teach_Man, ',') from (select * from gTrainRec where ComUnit_ID='1' order by ListNo)"),
              u("6:张老师,7:李老师"));
    EXPECT_EQ(w->dxDBGrid1->RecordCount(), 2);
    EXPECT_EQ(Messages(), QStringList()) << Messages().join("\n").toStdString();
}

TEST_F(GspRegisters, StorageRecordTakesRangesKnowsItsWarehouseAndStoresEmptyMeasuresAsZero) {
    auto w = open("TgStoreRec_F");
    // The second minus and the second point are dropped while the digits around them stay, so
    // 10-30-5.5.1 becomes 10-305.51.
    typeIn(*w, "eNeed_Temprt", QStringLiteral("10-30-5.5.1"));
    EXPECT_EQ(w->Text("eNeed_Temprt"), QStringLiteral("10-305.51")) << "one minus and one point";
    // The name is looked up while the number is typed. It stays blank for number 2, and the save
    // below is then refused as well.
    typeIn(*w, "eStorePos_ID", QStringLiteral("2"));
    EXPECT_EQ(w->Text("eStorePos_Name"), QString()) << "another unit's warehouse";
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{u("仓库输入错误！")});
    typeIn(*w, "eStorePos_ID", QStringLiteral("1"));
    EXPECT_EQ(w->Text("eStorePos_Name"), u("主仓库"));
    typeIn(*w, "eNeed_Temprt", QStringLiteral("10-30"));
    typeIn(*w, "eMark_Date", QStringLiteral("2024-03-04"));
    w->Edit(QStringLiteral("eMRec_Time"))->setText(QStringLiteral("09:30"));
    typeIn(*w, "eM_Temprt", QStringLiteral("-2.5"));
    w->resize(1000, 700);
    Shot(w.get(), QStringLiteral("gsp_store_rec"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    // The time typed as 09:30 is stored together with the record's own date, 2024-03-04, and not
    // with the login day 2024-03-05. Measures left empty are stored as 0 and not as null, which
    // would make this joined text null.
    EXPECT_EQ(value("select Need_Temprt || '|' || Need_Humid || '|' || cast(M_Temprt as numeric(6,1)) || '|' || "
                    "cast(M_Humid as integer) || '|' || cast(A_Temprt as integer) || '|' || MRec_Time from gStoreRec where ListNo=1"),
              u("10-30|0|-2.5|0|0|2024-03-04 09:30:00.0000"))
        << "an empty humidity range is a measure of 0 as well";

    w->btnAddClick();
    EXPECT_TRUE(w->btnOK->isEnabled());
    QTest::keyClick(w.get(), Qt::Key_F5);
    // An empty warehouse number has a message of its own, apart from the one for a wrong number.
    // The earlier message is still in the list, so the last one is compared.
    EXPECT_EQ(Messages().last(), u("仓库编号不能为空！"));
}

TEST_F(GspRegisters, ModifyAndDeleteTheChosenRecordOfTheUnit) {
    auto w = open("TgNotQuaMedi_F");
    // The goods are inserted after the window was opened, so the name below can come only from a
    // lookup made when the number is typed.
    SqlExec(MainDatabase(), "insert into aMaterial (Material_ID, Material_Name) values ('G1', '阿莫西林胶囊')");
    typeIn(*w, "eMaterial_ID", QStringLiteral("G1"));
    EXPECT_EQ(w->Text("eMaterial_Name"), u("阿莫西林胶囊"));
    typeIn(*w, "eChk_Man", u("李检验"));
    typeIn(*w, "eMaterial_Num", QStringLiteral("3"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(value("select Material_ID || '|' || Chk_Man || '|' || cast(Material_Num as integer) from gNotQuaMedi"), u("G1|李检验|3"));
    w->btnAddClick();
    EXPECT_EQ(w->Text("eChk_Man"), u("李检验")) << "the inspector offered from the history";
    // Leaves the new record that was started for the check above, so that the modify begins from a
    // window at rest.
    w->btnCancelClick();

    // The choice has to be arranged before the button is pressed, because the picker opens inside
    // the click and would otherwise wait for a user.
    PickRow(QStringLiteral("1"));
    w->btnModifyClick();
    // The steps below make sense only in edit mode: in any other state F5 would not update record
    // 1, so the test stops here.
    ASSERT_EQ(w->ActionCode, 'E');
    EXPECT_EQ(w->Text("eMaterial_Num"), QStringLiteral("3"));
    typeIn(*w, "eMaterial_Num", QStringLiteral("5"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(value("select cast(Material_Num as integer) from gNotQuaMedi where ListNo=1"), "5");

    // The answer is put in place before the delete asks its question. With No the record stays and
    // the window returns to rest, ActionCode '0'; the same steps are then repeated with Yes.
    t.dialogs.answers << IDNO;
    PickRow(QStringLiteral("1"));
    w->btnDelClick();
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(value("select count(*) from gNotQuaMedi"), "1");
    EXPECT_EQ(w->ActionCode, '0');
    t.dialogs.answers << IDYES;
    PickRow(QStringLiteral("1"));
    w->btnDelClick();
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(value("select count(*) from gNotQuaMedi"), "0");
    EXPECT_EQ(w->dxDBGrid1->RecordCount(), 0);
}

TEST_F(GspRegisters, TheListShowsDaysAndTimesOfDayAndAClickedRowShowsItsRecord) {
    SqlExec(MainDatabase(),
            "insert into gStoreRec (ComUnit_ID, ListNo, Mark_Date, StorePos_ID, Need_Temprt, MRec_Time, M_Temprt, ARec_Time, "
            "Input_Date) values ('1', 1, '2024-03-01', 1, '10-30', '2024-03-01 09:30', 21.5, '2024-03-01 15:05', '2024-03-01')");
    SqlExec(MainDatabase(),
            "insert into gStoreRec (ComUnit_ID, ListNo, Mark_Date, StorePos_ID, Need_Temprt, MRec_Time, M_Temprt, ARec_Time, "
            "Input_Date) values ('1', 2, '2024-03-02', 1, '2-8', '2024-03-02 08:45', 6, '1900-01-01', '2024-03-02')");
    // The rows are inserted before the window opens, so its list contains them from the start.
    auto w = open("TgStoreRec_F");
    const TResultModel* m = w->dxDBGrid1->Model();
    // Cells are read by field name, so the test does not depend on the order of the grid's
    // columns.
    const auto listed = [m](int row, const char* field) { return m->Text(row, m->FieldIndex(QLatin1String(field))); };
    EXPECT_EQ(listed(0, "Mark_Date"), QStringLiteral("2024-03-01"));
    EXPECT_EQ(listed(0, "MRec_Time"), QStringLiteral("09:30:00"));
    EXPECT_EQ(listed(0, "Input_Date"), QStringLiteral("2024-03-01"));
    EXPECT_EQ(listed(1, "ARec_Time"), QString()) << "an empty time lists blank";
    w->resize(1000, 700);
    Shot(w.get(), QStringLiteral("gsp_store_rec_list"));

    // Only offered by 新建, the fields give way to the clicked row.
    const auto click = [&](int row) {
        QTableView* grid = w->dxDBGrid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(row, 1)).center());
    };
    // open() has started a new record, but nothing was typed into it, so the click drops it and
    // the window goes back to '0'.
    click(0);
    EXPECT_EQ(w->ActionCode, '0');
    EXPECT_EQ(w->Text("eMark_Date"), QStringLiteral("2024-03-01"));
    EXPECT_EQ(w->Text("eStorePos_Name"), u("主仓库"));
    // The field shows hours and minutes, where the list shows the same time as 09:30:00.
    EXPECT_EQ(w->Text("eMRec_Time"), QStringLiteral("09:30"));
    EXPECT_EQ(w->Text("eM_Temprt"), QStringLiteral("21.5"));
    // Moving by keyboard has to fill the fields just as a click does; the second record's time of
    // 1900-01-01 stands for no time and shows blank.
    QTest::keyClick(w->dxDBGrid1, Qt::Key_Down);
    EXPECT_EQ(w->Text("eNeed_Temprt"), QStringLiteral("2-8"));
    EXPECT_EQ(w->Text("eARec_Time"), QString());
    Shot(w.get(), QStringLiteral("gsp_store_rec_shown"));

    // 新建 starts from its own values, and what is typed then stays on a click.
    w->btnAddClick();
    // The range 2-8 of the row shown before must not carry over into the new record, and the date
    // goes back to the login day.
    EXPECT_EQ(w->Text("eNeed_Temprt"), QString());
    EXPECT_EQ(w->Text("eMark_Date"), QStringLiteral("2024-03-05"));
    typeIn(*w, "eNeed_Temprt", QStringLiteral("15"));
    // This is the same click as before, but now something has been typed, so the window stays in
    // add mode and keeps the 15 without asking.
    click(0);
    EXPECT_EQ(w->ActionCode, 'A');
    EXPECT_EQ(w->Text("eNeed_Temprt"), QStringLiteral("15"));
    EXPECT_EQ(Messages(), QStringList());
}

// The storage list counts its records and averages the morning and afternoon temperatures and
// humidities, leaving out measures never taken.
TEST_F(GspRegisters, TheStorageListAveragesTheTemperaturesAndHumidities) {
    // The second record has no humidity at all, and neither has an afternoon one. M_Humid must
    // therefore average to 60.00 over one record and not to 30.00 over two, while A_Humid, with
    // nothing to average, shows 0.00.
    SqlExec(MainDatabase(), "insert into gStoreRec (ComUnit_ID, ListNo, Mark_Date, StorePos_ID, M_Temprt, M_Humid, A_Temprt) "
                            "values ('1', 1, '2024-03-01', 1, 21.5, 60, 20)");
    SqlExec(MainDatabase(), "insert into gStoreRec (ComUnit_ID, ListNo, Mark_Date, StorePos_ID, M_Temprt, A_Temprt) "
                            "values ('1', 2, '2024-03-02', 1, 6, 19)");
    auto w = open("TgStoreRec_F");
    const TResultModel* m = w->dxDBGrid1->Model();
    const auto footer = [&](const char* field) { return w->dxDBGrid1->FooterText(m->FieldIndex(QLatin1String(field))); };
    // The morning temperatures give (21.5 + 6) / 2 = 13.75 and the afternoon ones (20 + 19) / 2 =
    // 19.50. The comparison is exact, including the blank after the colon that the temperatures
    // have and the humidities lack.
    const struct {
        const char* field;
        const char* text;
    } cases[] = {
        {"Mark_Date", "记录数：2"},   {"M_Temprt", "均值： 13.75"}, {"A_Temprt", "均值： 19.50"},
        {"M_Humid", "均值：60.00"}, {"A_Humid", "均值：0.00"},   {"Need_Temprt", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(footer(c.field), u(c.text)) << c.field;
    w->resize(1200, 700);
    Shot(w.get(), QStringLiteral("gsp_store_rec_averages"));
}

// 返回 of a record window whose records have no name to tell them by: what was typed into a new
// record asks "数据尚未保存，要保存吗？" before it is dropped (取消 keeps the window); a record
// left as 新建 offered it closes without a question.
TEST_F(GspRegisters, ReturnAsksBeforeDroppingWhatWasTyped) {
    const struct {
        const char* window;
        const char* edit;
        const char* typed;
    } cases[] = {
        {"TSupplierPay_F", "epReal_Amt", "100"},   {"TgEquipment_F", "eEquipment_Name", "冷藏柜"},
        {"TgStoreRec_F", "eMDo_Measure", "通风"},  {"TgTrainRec_F", "eTeach_Man", "张老师"},
        {"TgNotQuaMedi_F", "eNotQua_Reason", "霉变"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        for (const bool typed : {false, true}) {
            t.dialogs.shown.clear();
            // Assigned and not appended, so that an answer left over from the round without a
            // question cannot reach the next one.
            t.dialogs.answers = {IDCANCEL};
            // The windows are made by name and handled through their common base, because
            // TSupplierPay_F is opened here beside the registers. The pointer takes ownership and
            // deletes the window at the end of the round.
            std::unique_ptr<TRecordWindow> w(static_cast<TRecordWindow*>(MakeWindow(QLatin1String(c.window), {})));
            w->show();
            w->btnAdd->click();
            if (typed) typeIn(*w, c.edit, u(c.typed));
            w->btnExit->click();
            // With typed text the question is answered by 取消, so the window stays open; without it
            // the window closes at once.
            EXPECT_EQ(w->isVisible(), typed);
            EXPECT_EQ(Messages(), typed ? QStringList{u("数据尚未保存，要保存吗？")} : QStringList()) << "typed: " << typed;
        }
    }
}
