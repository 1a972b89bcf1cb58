// The client query and its reminders on a fresh embedded database: the unit's own clients
// under the operator's restrictions, also after 显示所有记录, the delete refusals, the five
// reminders by their day counts, 更新简码 and the SMS workbook.
#include "clients/client_card.h"
#include "clients/client_query.h"

#include "common/window_registry.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "platform/workbook_reader.h"
#include "shell/function_openers.h"
#include "tests/common/picker_tables.h"
#include "tests/core/business_rows.h"
#include "tests/clients/list_rows.h"
#include "tests/purchase/query_rows.h"
#include "tests/clients/unit_desk.h"
#include "tests/shell/shell_fixture.h"
#include "shell/shell_services.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// One client to insert, with the fields in the order the tests' braces use. A date is ISO text, or
// empty for one that was never given.
struct ClientRow {
    const char* unit;
    const char* id;
    const char* type;
    const char* inputMan;
    const char* birthDay;
    const char* birthCal;
    const char* enrollEnd;
    const char* licenceEnd;
};

// The main window of an operator working in unit 01 on 2024-12-25.
class ClientQueryTest : public ShellTest {
protected:
    // A business date close to the end of the year makes the reminders' ranges run into January,
    // where comparing month and day alone would go wrong.
    void SetUp() override {
        ShowMainWindowAt("01", QDate(2024, 12, 25));
    }
    // Derives what the tests need from the ID: the name is the ID followed by 客户, the mobile
    // number is 0139 followed by the ID. The abbreviation is left empty. A failed insert ends this
    // helper only; the calling test goes on.
    static void insert(std::initializer_list<ClientRow> rows) {
        // An empty text becomes 1900-01-01, the value that stands for a date not given.
        const auto day = [](const char* d) { return *d ? QDate::fromString(d, Qt::ISODate) : QDate(1900, 1, 1); };
        for (const ClientRow& c : rows)
            ASSERT_TRUE(ExecBound("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,Input_Man1,BirthDay,"
                                         "Birth_Cal,EnrollmentEnd_Date,LicenseEnd_Date,Code_Status,C_Abbr,Mobile) "
                                         "values(?,?,?,?,?,?,?,?,?,'使用','',?)",
                                         {c.unit, c.id, QString(c.id) + "客户", c.type, c.inputMan, day(c.birthDay), c.birthCal,
                                          day(c.enrollEnd), day(c.licenceEnd), QString("0139") + c.id}));
    }
    // Opens a window through its menu opener and finds it again by its registered name. Both are
    // needed because the query and the reminders share the class TQryClient_F. Returns null when
    // no such window is open or it is of another class, so callers assert on the result first.
    static TQryClient_F* open(const char* opener, const char* regName) {
        OpenFunctionWindow(opener, Main_F);
        QMdiSubWindow* sub = Main_F->FindOpenForm(regName);
        return sub ? qobject_cast<TQryClient_F*>(sub->widget()) : nullptr;
    }
};
}  // namespace

// The four rows differ in one respect each: entered by another operator, of type 02, or belonging
// to another unit. Showing all records adds the type 02 row but must not lift the limit to unit 01
// or to the operator's own entries.
TEST_F(ClientQueryTest, TheUnitsClientsUnderTheOperatorsRestrictionsAlsoWhenAllAreShown) {
    insert({{"01", "01000001", "01", "LI", "", "", "", ""},
            {"01", "01000002", "01", "WANG", "", "", "", ""},
            {"01", "U2", "02", "LI", "", "", "", ""},          // a company unit mirrored as a client
            {"02", "01000003", "01", "LI", "", "", "", ""}});
    // With CC alone the operator sees WANG's client as well; adding XC narrows the list to the
    // rows that LI entered. The row of unit 02 appears in no case.
    const struct {
        QStringList rights;
        QStringList listed, all;
    } cases[] = {
        {{"CC"}, {"01000001", "01000002"}, {"01000001", "01000002", "U2"}},
        {{"CC", "XC"}, {"01000001"}, {"01000001", "U2"}},   // only the operator's own entries
    };
    for (const auto& c : cases) {
        // The rights have to be in place before the window opens, so each case logs in first and
        // opens a window of its own.
        LogInAs("LI", "G1", c.rights);
        TQryClient_F* q = open("OpenQryClient", "QryClientQry_F");
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->windowTitle(), "客户查询");
        EXPECT_EQ(q->dxDBGrid1->RecordCount(), 0) << "nothing before 查询";
        q->bAppend->click();
        EXPECT_EQ(ListedColumn(q, "Client_ID"), c.listed) << c.rights.join(',').toStdString();
        q->dxDBGrid1->NViewAllRec->trigger();
        EXPECT_EQ(ListedColumn(q, "Client_ID"), c.all) << c.rights.join(',').toStdString();
        // The next case looks for the same registered name. Closing and letting the event loop run
        // keeps it from finding this window, which was opened with the previous rights.
        q->CloseWindow();
        QApplication::processEvents();
    }
}

TEST_F(ClientQueryTest, EmptyAndNotEmptyFindDatesNeverGivenAndBlankTexts) {
    insert({{"01", "A", "01", "LI", "1990-12-28", "阳历", "", ""},
            {"01", "B", "01", "LI", "", "阳历", "", ""},
            {"01", "C", "01", "LI", "", "阳历", "", ""}});
    // A gets a real value and B an empty text, while C stays as it was inserted, without any
    // value. Equal to empty has to find both B and C, and not equal to empty only A.
    ExecBound("update aClient set Client_Property='VIP' where Client_ID='A'");
    ExecBound("update aClient set Client_Property='' where Client_ID='B'");
    TQryClient_F* q = open("OpenQryClient", "QryClientQry_F");
    ASSERT_NE(q, nullptr);
    const struct {
        const char* label;
        const char* condition;
        QStringList listed;
    } cases[] = {
        {"生日", "等于空", {"B", "C"}},
        {"生日", "不等于空", {"A"}},
        {"客户属性", "等于空", {"B", "C"}},
        {"客户属性", "不等于空", {"A"}},
        {"客户类别", "不等于空", {"A", "B", "C"}},
    };
    for (const auto& c : cases) {
        q->ClearConditions();
        // The same condition is added twice in the way a user might click twice; the condition
        // list must still hold one entry.
        for (int twice = 0; twice < 2; ++twice) {
            q->eField->setCurrentIndex(q->eField->findText(c.label));
            // Choosing a field from code is not a user's click, so the handler is called directly.
            // The field comes before the condition, as in the window itself.
            q->eFieldClick();
            q->eCondition->setCurrentIndex(q->eCondition->findText(c.condition));
            q->bAppend->click();
        }
        EXPECT_EQ(q->eSql->count(), 1) << c.label << c.condition << ": each only once";
        EXPECT_EQ(ListedColumn(q, "Client_ID"), c.listed) << c.label << c.condition;
    }
    // A date alone, and nothing where none was given.
    q->ClearConditions();
    // With no condition set the search lists the unit's clients again, so that both A and B can be
    // focused below.
    q->bAppend->click();
    FocusRow(q, "Client_ID", "A");
    EXPECT_EQ(q->FocusedText("BirthDay"), "1990-12-28");
    FocusRow(q, "Client_ID", "B");
    // The stored value is 1900-01-01, and the grid must show it as blank.
    EXPECT_EQ(q->FocusedText("BirthDay"), "");
    EXPECT_EQ(q->FocusedText("EnrollmentEnd_Date"), "");
    Screenshot(q, "client_query_dates");
    // The open list is a window of its own, so the screenshot takes the view's window rather than
    // q.
    q->eField->showPopup();
    Screenshot(q->eField->view()->window(), "client_query_field_list");
    q->eField->hidePopup();
}

// A sales row blocks the delete outright. Money blocks it only when the card was topped up and
// still has a balance: 100 and 20 is refused, while 100 and 0 or 0 and 50 may go once the question
// is answered.
TEST_F(ClientQueryTest, AClientInUseOrWithMoneyOnItsCardIsNotDeleted) {
    insert({{"01", "01000001", "01", "LI", "", "", "", ""}, {"01", "01000002", "01", "LI", "", "", "", ""},
            {"01", "01000003", "01", "LI", "", "", "", ""}, {"01", "01000004", "01", "LI", "", "", "", ""},
            {"01", "01000005", "01", "LI", "", "", "", ""}});
    ExecBound("update aClient set CardAdd_Amt=100, CardRemain_Amt=20 where Client_ID='01000002'");
    ExecBound("update aClient set CardAdd_Amt=100, CardRemain_Amt=0 where Client_ID='01000003'");
    ExecBound("update aClient set CardAdd_Amt=0, CardRemain_Amt=50 where Client_ID='01000005'");
    // The sales row names the client in Client_ID2, which is what the check for use has to look
    // at.
    InsertRow(MainDatabase(), "aOutMemo", {{"ComUnit_ID", "01"}, {"OutBase_No", "X1"}, {"Order_ID", 1}, {"RowNo", 1},
                                           {"Client_ID2", "01000001"}});
    TQryClient_F* q = open("OpenQryClient", "QryClientQry_F");
    ASSERT_NE(q, nullptr);
    q->bAppend->click();
    // Topped up at another station after the list was read: the list still shows 0.
    ExecBound("update aClient set CardAdd_Amt=100, CardRemain_Amt=100 where Client_ID='01000004'");
    // 01000004 shows that the delete reads the amounts from the table at that moment: by the list,
    // which was read before the top-up, it could be deleted.
    const struct {
        const char* id;
        const char* message;
        bool deleted;
    } cases[] = {
        {"01000001", "此客户已被出库表使用，不能删除！", false},
        {"01000002", "此卡已充值，且卡內余额不为0，不能删除！", false},
        {"01000004", "此卡已充值，且卡內余额不为0，不能删除！", false},
        {"01000003", "确实要删除这条记录吗？", true},   // topped up, but nothing left on the card
        {"01000005", "确实要删除这条记录吗？", true},   // a balance, but never topped up
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        // Set afresh for each case, because a refusal asks nothing and an answer left over must
        // not count for the next case. The clients that may be deleted need the yes.
        t.dialogs.answers = {IDYES};
        FocusRow(q, "Client_ID", c.id);
        q->btnDel->click();
        EXPECT_EQ(t.dialogs.texts().value(0), QString::fromUtf8(c.message)) << c.id;
        EXPECT_EQ(QueryRows("select count(*) from aClient where Client_ID=?", {c.id}), QStringList{c.deleted ? "0" : "1"}) << c.id;
    }
    // No new search was made, so the deleted rows must have left the list as part of the delete.
    EXPECT_EQ(ListedColumn(q, "Client_ID"), (QStringList{"01000001", "01000002", "01000004"}));
}

// Each reminder is opened with its own day count and must list exactly the clients inside the
// range. The sample holds dates before, inside, on the edge of and beyond the ranges, and one
// client of another unit.
TEST_F(ClientQueryTest, EachReminderListsTheClientsWithinItsDays) {
    // Business date 2024-12-25; lunar 2024-11-25.
    insert({{"01", "B1", "01", "LI", "1990-12-28", "阳历", "", ""},
            {"01", "B2", "01", "LI", "1985-01-05", "阳历", "", ""},   // over the year end
            {"01", "B3", "01", "LI", "1980-01-20", "阳历", "", ""},
            {"01", "L1", "01", "LI", "1975-11-29", "阴历", "", ""},   // lunar 11-29 falls on 2024-12-29
            {"01", "L2", "01", "LI", "1975-12-20", "阴历", "", ""},
            {"01", "E1", "01", "LI", "", "阳历", "2025-01-05", "2001-01-01"},   // licence ended long ago
            {"01", "E2", "01", "LI", "", "阳历", "2025-02-05", "2025-01-09"},
            {"02", "E3", "01", "LI", "", "阳历", "2025-01-05", "2001-01-01"}});
    // Fifteen days from 2024-12-25 end on 2025-01-09. That takes in 12-28 and 01-05 but not 01-20,
    // and lunar 11-29 but not 12-20. E2's enrolment end on 02-05 is 42 days away, so it needs the
    // 45. Its licence ends on 2025-01-09, exactly the fifteenth day, which counts. An ended
    // licence is listed even at 0 days, while a licence date never given is not.
    const struct {
        const char* opener;
        const char* regName;
        const char* calendar;
        int days;
        QStringList listed;
    } cases[] = {
        {"OpenQryClientBirth", "QryClientBirth_F", "阳历", 15, {"B1", "B2"}},
        {"OpenQryClientBirth", "QryClientBirth_F", "阴历", 15, {"L1"}},
        {"OpenQryClientEnd", "QryClientEnd_F", "", 15, {"E1"}},
        {"OpenQryClientEnd", "QryClientEnd_F", "", 45, {"E1", "E2"}},
        {"OpenQryClientCertWarn", "QryClientCertWarn_F", "", 0, {"E1"}},
        {"OpenQryClientCertWarn", "QryClientCertWarn_F", "", 15, {"E1", "E2"}},
    };
    for (const auto& c : cases) {
        // One value serves the three settings because a case opens only one reminder. It is set
        // before opening, as the end and certificate reminders list their clients without a
        // further click.
        SysPara.ClientBirthDays = SysPara.ClientEndDays = SysPara.ClientCertEndDays = QString::number(c.days);
        TQryClient_F* w = open(c.opener, c.regName);
        ASSERT_NE(w, nullptr) << c.regName;
        EXPECT_FALSE(w->bAppend->isVisible()) << "the condition panel gives way to the day count";
        // Only the birthday reminder has a calendar to choose, and its list is read after OK is
        // clicked.
        if (*c.calendar) {
            w->eBirth_Cal->setCurrentText(QString::fromUtf8(c.calendar));
            w->btnOK->click();
        }
        EXPECT_EQ(ListedColumn(w, "Client_ID"), c.listed) << c.regName << " " << c.calendar << " " << c.days;
        if (QString::fromUtf8(c.calendar) == "阴历") {
            // The reminder stores this year's solar date of the lunar birthday in Cn_Birth: lunar
            // 11-29 becomes 2024-12-29, four days after the business date.
            EXPECT_EQ(QueryRows("select cast(Cn_Birth as date) from aClient where Client_ID='L1'"), QStringList{"2024-12-29"});
            Screenshot(w, "client_birthday_reminder");
        }
        w->CloseWindow();
        QApplication::processEvents();
    }
}

// The first client already has the right initials ZS, the second has X instead of LS, and the
// third belongs to unit 02 and must keep its empty abbreviation. No search is made beforehand, so
// the update does not depend on what the list shows.
TEST_F(ClientQueryTest, UpdatingAbbreviationsRewritesOnlyThoseThatDiffer) {
    insert({{"01", "01000001", "01", "LI", "", "", "", ""}, {"01", "01000002", "01", "LI", "", "", "", ""},
            {"02", "01000003", "01", "LI", "", "", "", ""}});
    ExecBound("update aClient set Client_Name='张三', C_Abbr='ZS' where Client_ID='01000001'");
    ExecBound("update aClient set Client_Name='李四', C_Abbr='X' where Client_ID='01000002'");
    ExecBound("create table tAbbrLog (Client_ID varchar(12))");
    // The trigger fires for each updated row even if the value stays the same, so the log reveals
    // needless writes that the final abbreviations would hide.
    ExecBound("create trigger tAbbrLog_U for aClient after update as begin insert into tAbbrLog values(new.Client_ID); end");
    TQryClient_F* q = open("OpenQryClient", "QryClientQry_F");
    ASSERT_NE(q, nullptr);
    t.dialogs.answers = {IDYES};
    q->NUpdateAbbr->trigger();
    // The question comes first and takes the prepared yes; the second text reports the end.
    EXPECT_EQ(t.dialogs.texts(), (QStringList{"确实要更新客户简码吗？", "更新完毕！"}));
    EXPECT_EQ(QueryRows("select Client_ID from tAbbrLog"), QStringList{"01000002"});
    EXPECT_EQ(QueryRows("select C_Abbr from aClient order by Client_ID"), (QStringList{"ZS", "LS", ""}));
}

// Writes the listed clients to a real workbook and reads it back, so the cells are checked as a
// reader of the file gets them. The search has to run first, since the workbook is made from the
// list.
TEST_F(ClientQueryTest, TheSmsWorkbookHoldsTheListedClientsAsTextUnderASafeName) {
    insert({{"01", "01000001", "01", "LI", "", "", "", ""}});
    TQryClient_F* q = open("OpenQryClient", "QryClientQry_F");
    ASSERT_NE(q, nullptr);
    q->bAppend->click();
    QTemporaryDir dir;
    const QString file = dir.filePath("sms.xlsx");
    QString error;
    ASSERT_TRUE(q->WriteSmsWorkbook(file, &error)) << error.toStdString();
    QList<QStringList> rows;
    ASSERT_TRUE(ReadFirstSheet(file, 10, 6, rows, error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{"英文称谓", "姓", "名", "中文称谓", "类别", "移动电话"}));
    // The surname and the given name columns both hold the client's whole name.
    EXPECT_EQ(rows[1].mid(1, 2), (QStringList{"01000001客户", "01000001客户"}));
    // 0139 followed by 01000001. Stored as a number the cell would come back without its first
    // zero.
    EXPECT_EQ(rows[1].value(5), "013901000001") << "the leading zero stays";
    // Slashes and colons cannot stand in a file name, so each becomes a hyphen: 2024/12/25 gives
    // 2024-12-25. In the second name the dots stay, but without the slash they no longer lead to
    // another folder.
    EXPECT_EQ(TQryClient_F::SmsFileName("2024/12/25"), "短信群发信息2024-12-25");
    EXPECT_EQ(TQryClient_F::SmsFileName("../x:y"), "短信群发信息..-x-y");
}

// From the menu the card opens as a window inside the main one, not as a modal dialog, so it is
// looked up by its registered name. It must already be adding and show the first ID of type 01
// with nothing picked.
TEST_F(ClientQueryTest, TheMenuOpensTheCardReadyForANewClientAndTheQuery) {
    Main_F->Item("NBA")->trigger();
    QApplication::processEvents();
    QMdiSubWindow* sub = Main_F->FindOpenForm("ClientIn_F");
    ASSERT_NE(sub, nullptr) << Messages().join('|').toStdString();
    auto* card = qobject_cast<TClientIn_F*>(sub->widget());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ActionCode, 'A');
    EXPECT_EQ(card->Text("eClient_ID"), "01000001");
    Main_F->Item("NCC")->trigger();
    QApplication::processEvents();
    EXPECT_NE(Main_F->FindOpenForm("QryClientQry_F"), nullptr);
    // An opener that refuses would report it as a message, so an empty list shows that both
    // windows opened without complaint.
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// A reminder over many clients: this year's solar dates of the lunar birthdays are written for
// every listed client once, and a second run, like opening the list, writes no row.
TEST_F(ClientQueryTest, ALongReminderWritesOnlyWhatChanged) {
    // One block inserts 700 clients, L0000 to L0699, on the server instead of sending 700
    // statements. They share the lunar birthday 11-29, so each has to get the same solar date.
    ExecBound("execute block as declare i integer = 0; begin while (i < 700) do begin "
                     "insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,BirthDay,Birth_Cal,Code_Status,C_Abbr) "
                     "values('01', 'L' || lpad(:i, 4, '0'), 'L' || :i, '01', '1975-11-29', '阴历', '使用', ''); i = i + 1; end end");
    ExecBound("create table tClientLog (Client_ID varchar(12))");
    // Logs one row for each updated client, so the count shows how many rows were written and not
    // how many statements ran.
    ExecBound("create trigger tClientLog_U for aClient after update as begin insert into tClientLog values(new.Client_ID); end");
    const auto written = [] { return QueryRows("select count(*) from tClientLog").value(0); };
    SysPara.ClientBirthDays = "15";
    // The log is not emptied between the runs. The first run takes it from 0 to 700 on OK; the
    // second must leave it at 700 both on opening and on OK, because the stored dates are already
    // right.
    for (int run = 1; run <= 2; ++run) {
        TQryClient_F* w = open("OpenQryClientBirth", "QryClientBirth_F");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(written(), run == 1 ? "0" : "700") << "opening the list writes nothing when no row lacks its state";
        w->eBirth_Cal->setCurrentText("阴历");
        w->btnOK->click();
        EXPECT_EQ(written(), "700") << "run " << run;
        w->dxDBGrid1->Model()->FetchAll();   // the list reads its rows as they are scrolled to
        EXPECT_EQ(w->dxDBGrid1->RecordCount(), 700);
        w->CloseWindow();
        QApplication::processEvents();
    }
    // The log proves 700 writes but not their values; this checks that each client got the date
    // 2024-12-29.
    EXPECT_EQ(QueryRows("select count(*) from aClient where Cn_Birth = '2024-12-29'"), QStringList{"700"});
}
