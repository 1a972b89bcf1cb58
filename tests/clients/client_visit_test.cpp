// Follow-up visits on a fresh embedded database: the entry window saves a visit under the next
// number over every unit, starts the next one with the remembered inputs, refuses an empty
// client and an impossible date, and changes only the unit's own visits; the query and the due
// warning list the unit's visits, the warning those due within its days, also at login.
#include "clients/client_visit.h"
#include "clients/client_visit_query.h"

#include "common/button_edit.h"
#include "common/code_picker.h"
#include "common/result_grid.h"
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "shell/function_openers.h"
#include "shell/shell_services.h"
#include "tests/clients/list_rows.h"
#include "tests/core/business_rows.h"
#include "tests/purchase/query_rows.h"
#include "tests/clients/unit_desk.h"
#include "tests/common/modal_driver.h"
#include "tests/shell/shell_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {
// Opens the main window for unit 01 on the business date 2024-03-20. Client K1 exists in both
// units, so a query that forgets the unit shows up as extra rows.
class ClientVisitTest : public ShellTest {
protected:
    void SetUp() override {
        ShowMainWindowAt("01", QDate(2024, 3, 20));
        CurOperator.OperatorName = "LI";
        for (const char* unit : {"01", "02"})
            ASSERT_TRUE(ExecBound("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,Tel) "
                                         "values(?,'K1','王芳','01','0571-1')",
                                         {unit}));
    }
    // A visit of a unit with its next-visit date and a vehicle date.
    static void visit(int no, const char* unit, const QVariant& reVisit, const QVariant& insure = QVariant(), const char* again = "否") {
        // The visit date is fixed at 2024-03-01, and a date left out is passed as an empty
        // QVariant, so that visit has nothing falling due by it.
        InsertRow(MainDatabase(), "aClientVisit",
                  {{"ComUnit_ID", unit}, {"List_No", no}, {"Client_ID", "K1"}, {"Visit_Mode", "电话"}, {"ReVisit_Date", reVisit},
                   {"Insure_Date", insure}, {"Is_ReVisit", again}, {"Visit_Date", QDate(2024, 3, 1)}});
    }
    template <class W>
    static W* opened(const char* regName) {
        // Pending events are handled first so that a window just asked for is in place. The result
        // is null if no such window is open or it holds another type.
        QApplication::processEvents();
        QMdiSubWindow* sub = Main_F->FindOpenForm(regName);
        return sub ? qobject_cast<W*>(sub->widget()) : nullptr;
    }
};
}  // namespace

TEST_F(ClientVisitTest, ASavedVisitTakesTheNextNumberOfAllUnitsAndTheNextOneStartsAtOnce) {
    visit(7, "02", QVariant());
    // Written before the window opens, because the new visit takes its first line, 上门, as the way
    // of contact.
    WriteTextFile("Visit_Mode.emd", "上门\n电话\n");
    Main_F->Item("NClientVisit")->trigger();
    auto* w = opened<TClientVisit_F>("ClientVisit_F");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->ActionCode, 'A') << "opened on a new visit";
    EXPECT_EQ(w->Text("eVisit_Mode"), "上门") << "the latest way of contact";
    EXPECT_EQ(w->eIs_ReVisit->currentText(), "否");
    EXPECT_FALSE(w->gbDates->isVisible()) << "the vehicle's dates belong to the repair series";

    w->btnOK->click();
    w->Edit("eClient_ID")->setText("K1");
    EXPECT_EQ(w->Text("eClient_Name"), "王芳");
    // setText puts the text in without key presses, so month 13 gets past the filter on typed keys
    // and has to be refused by the save.
    w->Edit("eReVisit_Date")->setText("20241345");
    w->btnOK->click();
    EXPECT_EQ(Messages().value(0), "客户不能为空！");
    EXPECT_EQ(Messages().size(), 2) << "the impossible date refused too";
    EXPECT_EQ(QueryRows("select count(*) from aClientVisit where ComUnit_ID='01'"), QStringList{"0"});

    w->Edit("eReVisit_Date")->clear();
    QTest::keyClicks(w->Edit("eReVisit_Date"), "2024x0401");
    EXPECT_EQ(w->Text("eReVisit_Date"), "20240401") << "only the keys of a date";
    w->eVisit_Date->setDate(QDate(2024, 3, 18));
    w->eMatter_Advice->setPlainText("服药后头晕，已建议复诊");
    w->eIs_ReVisit->setCurrentIndex(1);
    Screenshot(w, "client_visit");
    QTest::keyClick(w, Qt::Key_F5);
    // The highest number was 7, in unit 02, so this visit becomes 8 although it is the first of
    // unit 01. The insurance date was never entered and is stored as 1900-01-01.
    EXPECT_EQ(QueryRows("select List_No, Client_ID, Visit_Mode, cast(ReVisit_Date as date), Is_ReVisit, cast(Visit_Date as date), "
                        "Input_Man, Matter_Advice, cast(Insure_Date as date) from aClientVisit where ComUnit_ID='01'"),
              QStringList{"8|K1|上门|2024-04-01|是|2024-03-18|LI|服药后头晕，已建议复诊|1900-01-01"});
    EXPECT_EQ(w->ActionCode, 'A') << "the next visit at once";
    EXPECT_EQ(w->Text("eClient_ID"), "");
    EXPECT_EQ(w->eMatter_Advice->toPlainText(), "服药后头晕，已建议复诊") << "the last advice remembered";
    EXPECT_EQ(w->eVisit_Date->date(), QDate(2024, 3, 18)) << "the dates stay";

    // 修改 lists the unit's visits and finds one by its client's name.
    QTest::mouseClick(w->btnCancel, Qt::LeftButton);
    QString search;
    QStringList listed;
    // Set up before the click on btnModify, which opens the picker as a modal window. The search
    // label and the numbers are copied out while it is open, to be checked afterwards.
    WhenShown<TPopCode_F>([&](TPopCode_F* f) {
        search = f->Label_Code->text();
        const TResultModel* m = f->DBGrid_Code->Model();
        for (int r = 0; r < m->rowCount(); ++r) listed << m->RawText(r, 0).trimmed();
    });
    QTest::mouseClick(w->btnModify, Qt::LeftButton);
    EXPECT_EQ(search, "客户名称");
    EXPECT_EQ(listed, QStringList{"8"});
}

TEST_F(ClientVisitTest, OnlyTheUnitsOwnVisitIsRewritten) {
    visit(1, "01", QVariant());
    visit(2, "02", QVariant());
    ClientVisit v;
    v.unit = "01";
    v.clientID = "K1";
    v.visitMode = "短信";
    v.isReVisit = "是";
    v.reVisit = QDate(2024, 5, 1);
    // Each flag starts at the opposite of what is expected, so a save that never ran cannot pass.
    bool own = false, other = true;
    // Both calls share one transaction. The false for visit 2 does not undo the change already
    // made to visit 1, as the rows read afterwards show.
    RunSave([&](SqlTransaction& tx) {
        own = ModifyClientVisit(tx, 1, v);
        other = ModifyClientVisit(tx, 2, v);
    });
    EXPECT_TRUE(own);
    EXPECT_FALSE(other) << "the other unit's visit 2 is not the unit's";
    EXPECT_EQ(QueryRows("select ComUnit_ID, Visit_Mode, cast(ReVisit_Date as date) from aClientVisit order by List_No"),
              (QStringList{"01|短信|2024-05-01", "02|电话|"}));
    // The SQL Server batch writes the empty date as ''.
    v.reVisit = QDate();
    EXPECT_TRUE(ClientVisitSqlServerText('E', 1, v).startsWith(" exec P_aClientVisit 'E','01','1','K1','短信','',"));
}

// Due: a next visit or a vehicle date from the business date to N days later, in the unit.
TEST_F(ClientVisitTest, TheWarningListsTheUnitsVisitsDueWithinItsDaysAlsoAtLogin) {
    visit(1, "01", QDate(2024, 3, 20));
    visit(2, "02", QDate(2024, 3, 20));                        // another unit's
    visit(3, "01", QDate(2024, 3, 25));                        // in five days
    visit(4, "01", QVariant(), QDate(2024, 3, 22));            // the insurance falls due
    visit(5, "01", QDate(2024, 3, 19));                        // passed
    // The remembered 0 makes the warning open on the business date alone, which leaves visit 1.
    // The file and the setting must both be in place before the login reminders run.
    WriteTextFile("ReVisitWarnDays.emd", "0\n");
    SysPara.ReVisitWarnOnLog.text = "Y";
    RunLoginReminders(Main_F);
    auto* w = opened<TClientVisitWarn_F>("ClientVisitWarn_F");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ListedColumn(w, "List_No"), QStringList{"1"}) << "due today, of this unit";
    EXPECT_TRUE(w->btnSave->isEnabled());
    // Both ends of the range count: 2 days reach 03-22 and add the insurance date of visit 4, and
    // 5 days reach 03-25 and add visit 3. Visit 5, due on 03-19, stays out however many days are
    // asked for.
    const struct {
        int days;
        QStringList listed;
    } cases[] = {{2, {"1", "4"}}, {5, {"1", "3", "4"}}};
    for (const auto& c : cases) {
        w->eMaxDays->setValue(c.days);
        w->btnWarnOK->click();
        EXPECT_EQ(ListedColumn(w, "List_No"), c.listed) << c.days;
    }
    Screenshot(w, "client_visit_warn");
    w->close();
    // The last number used, 5, has replaced the 0 written at the start.
    EXPECT_EQ(ReadLineFile("ReVisitWarnDays.emd"), "5") << "the days kept for the next time";
}

TEST_F(ClientVisitTest, TheQueryListsTheUnitsVisitsByTheRevisitAnswer) {
    visit(1, "01", QVariant(), QVariant(), "是");
    visit(2, "01", QVariant(), QVariant(), "否");
    // Has the same answer as visit 1 but belongs to the other unit, so it must stay out of both
    // lists.
    visit(3, "02", QVariant(), QVariant(), "是");
    OpenFunctionWindow("OpenClientVisitQry", Main_F);
    auto* q = opened<TClientVisitQry_F>("ClientVisitQry_F");
    ASSERT_NE(q, nullptr);
    q->cbDate->setChecked(false);
    q->bAppend->click();
    EXPECT_EQ(ListedColumn(q, "List_No"), (QStringList{"1", "2"}));
    q->eField->setCurrentIndex(q->eField->findText("需要再回访"));
    // Called by hand because setCurrentIndex does not send the signal that a user's choice in the
    // combo box does.
    q->eFieldClick();
    // findText matches the whole text by default, so the leading blank is needed; without it the
    // result would be -1 and no condition would be selected.
    q->eCondition->setCurrentIndex(q->eCondition->findText(" ="));
    // As the yes/no picker leaves it.
    q->eCode->setText("Y");
    // The rows store 是 while the code is Y, so finding visit 1 shows that the query does not
    // compare the column with the bare code.
    q->pCode_Name->setText("是");
    q->bAppend->click();
    EXPECT_EQ(ListedColumn(q, "List_No"), QStringList{"1"});
    Screenshot(q, "client_visit_query");
}
