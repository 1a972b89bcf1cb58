// The client card typed with keys on a fresh embedded database: client IDs and card numbers
// from the unit's counters, the refusals, texts stored as typed and a rename reaching the
// client's sales rows.
#include <gtest/gtest.h>

#include "clients/client_card.h"
#include "clients/client_saving.h"
#include "clients/client_services.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "config/config_services.h"
#include "platform/dialog_host.h"
#include "tests/core/business_rows.h"
#include "tests/purchase/query_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {
// Each test builds its own TestDatabase, and SetUp then sets the unit, business date and operator
// that the cards read from globals. The tests drive a real TClientIn_F through startType and type,
// then compare messages, fields and the rows that clients() reads back.
class ClientCardTest : public ::testing::Test {
protected:
    // A fixture member is constructed before SetUp runs, so the database is there for the first
    // insert. Its dialogs member records the messages shown, which is how a test sees a refusal
    // without a user at the screen.
    TestDatabase t;
    void SetUp() override {
        exec("insert into cComUnit (ComUnit_ID, ComUnit_Name, LeaguerCard_Pre) values ('01', '总店', 'V')");
        // The unit and its card prefix are set here as well as in the cComUnit row, and the two
        // must agree: the card numbers expected below start with this V.
        DBVarObj->CurComUnitID = QStringLiteral("01");
        DBVarObj->LeaguerCardPre = QStringLiteral("V");
        // Expected dates derive from this fixed day, such as the enrolment end 2025-05-10 and the
        // company start 2024-05-10, so changing it changes those expectations too.
        MVars->LogDate = QDate(2024, 5, 10);
        MVars->LogDateText = MVars->InputDateText = QStringLiteral("2024-05-10");
        CurOperator = TsOperator{};
        CurOperator.OperatorName = QStringLiteral("张三");
        exec("insert into cClientType(ClientType_ID,ClientType_Name) values('05','个人')");
        exec("insert into cClientType(ClientType_ID,ClientType_Name) values('06','贸易公司')");
        exec("insert into cCardType(CardType_ID,CardType_Name) values(1,'普通卡')");
        // The fixed clients exist before a test begins. clients() leaves gr001 and matebad001 out
        // of its result, so the expected lists hold just the rows a test made itself.
        EnsurePersonalClient();
        RunSave([](SqlTransaction& tx) { LossClientRow(tx, "01", "报损"); });
    }
    // Replaces the field's text. ASCII characters go in as key presses, so the field's key
    // handling runs as it does for a user. Other characters are inserted directly, because
    // keyClick takes a single char and has no key for a Chinese character. A test that needs input
    // method handling must send the event itself, as the name limit test does.
    static void type(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->clear();
        for (QChar ch : text) {
            if (ch.unicode() < 128) QTest::keyClick(e, ch.toLatin1());
            else e->insert(ch);
        }
    }
    // The order matters: the add action comes first, then the type. Setting the type is what
    // brings the numbers, as the tests read eClient_ID straight after this call. setText also
    // works on a read-only field, where key presses would be dropped.
    static void startType(TClientIn_F& w, const QString& type) {
        w.btnAddClick();
        w.Edit("eClientType_ID")->setText(type);   // read-only: filled by its picker
    }
    // One string per row, its columns joined by a bar, for unit 01 only. The order by Client_ID
    // makes positions predictable: a client of type 03 comes after those of type 01, and a new
    // number of the same type comes last.
    QStringList clients() {
        return QueryRows("select Client_ID,Client_Name,Leaguer_Card,ClientType_ID,Code_Status,Card_Status from aClient "
                         "where ComUnit_ID='01' and Client_ID<>'gr001' and Client_ID<>'matebad001' order by Client_ID");
    }
};
}  // namespace

// Saves one client by F5 and the next by the button from the same card, so the second can only get
// its numbers if the card went back to adding by itself. A second card then repeats the save under
// the numbering by client type.
TEST_F(ClientCardTest, NewClientsTakeTheNextIDAndCardAndTheNextStartsAtOnce) {
    TClientIn_F w;
    w.show();
    startType(w, "01");
    // The ID is the client type followed by six digits: 01 and 000001 give 01000001. The card
    // number shows its prefix and digits in two fields, which are stored joined, here as V000001.
    EXPECT_EQ(w.Text("eClient_ID"), "01000001") << "the fixed clients are never counted";
    EXPECT_EQ(w.Text("eLeaguerCard_Pre") + "|" + w.Text("eLeaguer_Card"), "V|000001");
    type(w.Edit("eClient_Name"), QStringLiteral("O'Neil (药房), 甲"));   // the blanks are refused as typed
    // F5 must do what the OK button does; the rows compared further down cover both ways of
    // saving.
    QTest::keyClick(w.Edit("eClient_Name"), Qt::Key_F5);
    EXPECT_TRUE(t.dialogs.texts().isEmpty()) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(w.ActionCode, 'A') << "the next client starts by itself";
    EXPECT_EQ(w.Text("eClient_ID"), "01000002");
    EXPECT_EQ(w.Text("eLeaguer_Card"), "000002");
    type(w.Edit("eClient_Name"), QStringLiteral("乙"));
    w.btnOK->click();
    // The apostrophe comes back unchanged, which fails if a name is ever pasted into the SQL
    // without quoting. The two blanks typed in the first name are gone.
    EXPECT_EQ(clients(), (QStringList{"01000001|O'Neil(药房),甲|V000001|01|使用|Y", "01000002|乙|V000002|01|使用|Y"}));
    // None of these three was typed: the abbreviation Y comes from the name 乙, the input man from
    // CurOperator, and the level is the card's default.
    EXPECT_EQ(QueryRows("select C_Abbr,Input_Man1,Tick_Level from aClient where Client_ID='01000002'"), QStringList{"Y|张三|好"});

    // Card numbers by client type: prefix, type and six digits.
    SysPara.CardTypePre = QStringLiteral("C");
    // A card created after the setting changed. The prefix becomes V plus the type 03, and the
    // digits start again at 000001 although two V numbers are already used, so each type counts
    // for itself. The setting's own value C does not appear in the number.
    TClientIn_F c;
    c.show();
    startType(c, "03");
    EXPECT_EQ(c.Text("eClient_ID"), "03000001");
    EXPECT_EQ(c.Text("eLeaguerCard_Pre") + "|" + c.Text("eLeaguer_Card"), "V03|000001");
    type(c.Edit("eClient_Name"), QStringLiteral("丙"));
    c.btnOK->click();
    EXPECT_EQ(clients().value(2), "03000001|丙|V03000001|03|使用|Y");
}

TEST_F(ClientCardTest, RefusalsNameTheirFieldAndWriteNothing) {
    // Holds card V000123, so the typed suffix 000123 collides once the prefix V is put before it.
    // It is also the single row that clients() must still return after each refusal.
    exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,Leaguer_Card) values('01','01000007','旧','01','V000123')");
    // Each row spoils one field of an otherwise acceptable card. An empty message means that just
    // the number of dialogs is checked, not the wording.
    const struct {
        const char* what;
        const char* edit;
        const char* typed;
        const char* message;
    } cases[] = {
        {"five-digit suffix", "eLeaguer_Card", "12345", "会员卡后缀必须为6位！"},
        {"short post code", "ePostNo", "3100", "邮编长度为6位！"},
        {"ID card of 16", "eIDcard", "1234567890123456", "身份证号只能15位或18位！"},
        {"card another client holds", "eLeaguer_Card", "000123", "此会员卡号已存在，请输入其它卡号！"},
        {"a bad birthday", "eBirthDay", "2024-13-45", ""},
    };
    for (const auto& c : cases) {
        // Recorded dialogs pile up across cases, so they are cleared before each one; otherwise
        // the count of exactly one below would fail from the second case on.
        t.dialogs.shown.clear();
        TClientIn_F w;
        w.show();
        startType(w, "01");
        w.Edit("eCertifiType_ID")->setText("3");
        type(w.Edit("eClient_Name"), QStringLiteral("丁"));
        type(w.Edit(c.edit), QString::fromUtf8(c.typed));
        w.btnOK->click();
        ASSERT_EQ(t.dialogs.shown.size(), 1) << c.what;
        // True when the first character is not the terminating zero, that is, when the case names
        // an expected message.
        if (*c.message) {
            EXPECT_EQ(t.dialogs.texts().value(0), QString::fromUtf8(c.message)) << c.what;
        }
        // The one row is the client inserted at the start. A refusal that still saved would make
        // it two.
        EXPECT_EQ(clients().size(), 1) << c.what;
        EXPECT_TRUE(w.btnOK->isEnabled()) << c.what << ": the card keeps its input";
        // The window's own focusWidget is asked rather than the application's, so the check does
        // not depend on the window being the active one on the desktop.
        EXPECT_EQ(w.focusWidget(), w.Edit(c.edit)) << c.what;
    }
}

// Type 05 opens the personal page and type 06 the company page, each with its own defaults. With
// the score hidden the card field disappears and the client is saved with an empty card number.
TEST_F(ClientCardTest, KindOfTypeChoosesThePageAndHiddenCardsGetNoNumber) {
    SysPara.HideScore = QStringLiteral("Y");
    TClientIn_F w;
    w.show();
    startType(w, "05");
    EXPECT_EQ(w.pPages->currentIndex(), 0);
    EXPECT_EQ(w.eSex->currentText(), "女");
    // One year after the business date: 2024-05-10 gives 2025-05-10.
    EXPECT_EQ(w.Text("eEnrollmentEnd_Date"), "2025-05-10");
    EXPECT_FALSE(w.Edit("eLeaguer_Card")->isVisible());
    type(w.Edit("eClient_Name"), QStringLiteral("戊"));
    w.btnOK->click();
    startType(w, "06");
    EXPECT_EQ(w.pPages->currentIndex(), 1);
    EXPECT_EQ(w.Text("eStartCo_Date"), "2024-05-10");
    // Only the personal client is there, because the company card was started but not saved. The
    // empty part between the two bars is the card number that was not given.
    EXPECT_EQ(clients(), QStringList{"05000001|戊||05|使用|Y"});
    // The sex and the enrolment end were saved from their defaults. A birthday left empty is
    // stored as a date in 1900, which the lists have to treat as not given.
    EXPECT_EQ(QueryRows("select Sex,extract(year from EnrollmentEnd_Date),extract(year from BirthDay) from aClient where Client_ID='05000001'"),
              QStringList{"女|2025|1900"});
}

// Renames a client through EditClient and checks that its sales rows take the new name and
// telephone, but only those of the client's own unit.
TEST_F(ClientCardTest, ModifyRewritesTheNameOnTheClientsSalesRowsInTheSameSave) {
    exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,Leaguer_Card,Code_Status) "
         "values('01','01000003','旧名','01','V000003','使用')");
    // The two sales rows carry the same client ID in units 01 and 02, so an update that filters on
    // the client alone would wrongly change the second one too.
    InsertRow(MainDatabase(), "aOutMemo", {{"ComUnit_ID", "01"}, {"OutBase_No", "X1"}, {"Order_ID", 1}, {"RowNo", 1},
                                           {"Client_ID2", "01000003"}, {"Client_Name", "旧名"}});
    InsertRow(MainDatabase(), "aOutMemo", {{"ComUnit_ID", "02"}, {"OutBase_No", "X2"}, {"Order_ID", 2}, {"RowNo", 1},
                                           {"Client_ID2", "01000003"}, {"Client_Name", "旧名"}});
    bool seen = false;
    // EditClient returns only when its modal card is closed, so the typing is queued first and
    // runs inside the card's event loop. A failed ASSERT in here leaves the lambda only, not the
    // test; seen proves that the steps were reached.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TClientIn_F*>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        seen = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("客户修改"));
        EXPECT_FALSE(w->Edit("eClient_ID")->isEnabled());
        // The stored V000003 has to be split back into the prefix V and the digits 000003.
        EXPECT_EQ(w->Text("eLeaguerCard_Pre") + "|" + w->Text("eLeaguer_Card"), "V|000003");
        type(w->Edit("eClient_Name"), QStringLiteral("新'名"));
        type(w->Edit("eTel"), QStringLiteral("0571-1"));
        w->eCode_Status->setCurrentText(QStringLiteral("暂停"));
        w->btnOK->click();
        // A refused save leaves the card open, and EditClient would then never return. Closing it
        // here turns a hang into a failed expectation.
        if (w->isVisible()) w->done(0);
    });
    EditClient('E', " and Client_ID='01000003' and ComUnit_ID='01' ", "03");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(t.dialogs.texts().isEmpty()) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(QueryRows("select Client_Name,Leaguer_Card,Tel,Code_Status from aClient where Client_ID='01000003'"),
              QStringList{"新'名|V000003|0571-1|暂停"});
    // Unit 01's row has both the new name and the telephone. Unit 02's keeps the old name and its
    // empty telephone.
    EXPECT_EQ(QueryRows("select ComUnit_ID,Client_Name,Tel from aOutMemo order by ComUnit_ID"),
              (QStringList{"01|新'名|0571-1", "02|旧名|"}));
    EXPECT_TRUE(DBVarObj->DataChanged);
}

// An abbreviation typed by hand survives opening the card to modify; a name typed afresh gives its own.
TEST_F(ClientCardTest, AStoredAbbreviationStaysUntilTheNameIsTyped) {
    exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,C_Abbr,ClientType_ID,Leaguer_Card,Code_Status) "
         "values('01','01000004','王记','WANGJI01','01','V000004','使用')");
    // A null name means that the name field is not touched, so the stored abbreviation has to
    // survive the save. Typing 新名 must replace it with the initials XM.
    const struct { const char* name; const char* abbr; } cases[] = {{nullptr, "WANGJI01"}, {"新名", "XM"}};
    for (const auto& c : cases) {
        // Capturing the loop variable by reference is sound because EditClient blocks until the
        // card closes, so this runs before the loop moves on.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TClientIn_F*>(QApplication::activeModalWidget());
            ASSERT_TRUE(w);
            EXPECT_EQ(w->Text("eC_Abbr"), QStringLiteral("WANGJI01"));
            if (c.name) type(w->Edit("eClient_Name"), QString::fromUtf8(c.name));
            // Changed in both cases, so the save has something to write even when the name stays
            // as it was.
            type(w->Edit("eTel"), QStringLiteral("0571-2"));
            w->btnOK->click();
            if (w->isVisible()) w->done(0);
        });
        EditClient('E', " and Client_ID='01000004' and ComUnit_ID='01' ", "03");
        EXPECT_EQ(QueryRows("select C_Abbr from aClient where Client_ID='01000004'"), QStringList{c.abbr}) << c.abbr;
        // Puts the row back, since the next case again expects to open the card on WANGJI01.
        exec("update aClient set Client_Name='王记',C_Abbr='WANGJI01' where Client_ID='01000004'");
    }
}

// The SQL Server batch cannot run here: its text lands in the error log, literals masked.
TEST_F(ClientCardTest, SqlServerBatchTakesTheCardFromItsCounterOnlyWhenOneIsGenerated) {
    for (bool take : {true, false}) {
        // Only the building of the text runs in SQL Server mode. End() comes before the checks, so
        // nothing after it works in that mode.
        SqlServerMode sqlServer;
        const QString text = ClientSaveSqlServerText({.action = 'A', .type = "01", .values = {{"Client_Name", "x"}}, .takeCard = take});
        sqlServer.End();
        EXPECT_EQ(text.contains("declare @CardNo"), take) << text.toStdString();
        // The \s+ also matches line breaks, so a select of the card number directly before the
        // exec is found even on a line of its own. It would be a first result set ahead of the
        // client's ID.
        EXPECT_FALSE(text.contains(QRegularExpression("select @CardNo\\s+exec"))) << "the batch answers with the client's ID";
        EXPECT_EQ(text.contains("exec P_aClient 'A','01','01','','x'"), true) << text.toStdString();
        // The call itself is the same both ways up to the name; only a generated number is handed
        // over as the variable @CardNo.
        EXPECT_EQ(text.contains("'1900-01-01','',@CardNo,"), take) << text.toStdString();
    }
}

// The name's limit counts GBK bytes, as its save counts them: the keys past 80 bytes are
// refused as typed, so what the field holds is saved as it stands.
TEST_F(ClientCardTest, TheNameTakesAsMuchAsItsSaveTakes) {
    // At two bytes for a Chinese character and one for an ASCII one: 45 Chinese characters need 90
    // bytes, so 40 stay. After 79 letters 张 would make 81 and is refused, while the b after it
    // makes 80 and is taken. 39 Chinese characters are 78 bytes, leaving room for a and b but not
    // c.
    const struct { QString typed; QString kept; } cases[] = {
        {QString(45, QChar(0x5F20)), QString(40, QChar(0x5F20))},                       // 张: two bytes each
        {QString(79, 'a') + QChar(0x5F20) + 'b', QString(79, 'a') + 'b'},               // 张 would pass 80
        {QString(39, QChar(0x5F20)) + "abc", QString(39, QChar(0x5F20)) + "ab"},
    };
    for (const auto& c : cases) {
        TClientIn_F w;
        w.show();
        startType(w, "01");
        QLineEdit* name = w.Edit("eClient_Name");
        name->setFocus();
        for (QChar ch : c.typed) {   // Chinese arrives from the input method
            if (ch.unicode() < 128) {
                QTest::keyClick(name, ch.toLatin1());
                continue;
            }
            // Each character is committed on its own, so the limit decides one at a time.
            // sendEvent delivers at once, which keeps the characters in order with the key
            // presses.
            QInputMethodEvent ime;
            ime.setCommitString(ch);
            QApplication::sendEvent(name, &ime);
        }
        EXPECT_EQ(name->text(), c.kept);
        FailureShot(&w, QStringLiteral("orvo_client_card_name_limit"));
        t.dialogs.shown.clear();
        w.btnOK->click();
        EXPECT_TRUE(t.dialogs.texts().isEmpty()) << t.dialogs.texts().join('|').toStdString();
        // The counter gives each case a higher ID of the same type, so the newest client is the
        // last row. The bars on both sides make the whole name match, not just a part of it.
        EXPECT_TRUE(clients().last().contains("|" + c.kept + "|")) << clients().last().toStdString();
    }
}

// A client opened to modify keeps its name as the books and the approval say: with the accounts
// kept by amount a client whose sales add up to anything but 0 keeps it (one never sold to may be
// renamed), and an approved client keeps it and its certificate dates.
TEST_F(ClientCardTest, TheBooksAndTheApprovalKeepTheNameOfAClientOpenedToModify) {
    // Money on the books disables the name, but only while AccDefAmt is on. An approval leaves it
    // enabled but read-only, and disables the certificate dates as well. Each case differs from a
    // neighbour in one condition, so a failure points at that condition.
    const struct {
        const char* what;
        bool accDef;
        bool mustAudit;
        const char* audit;
        QList<double> sold;   // OReal_Amt of its sales rows in unit 01
        bool nameEnabled, nameReadOnly, datesEnabled;
    } cases[] = {
        {"never sold to", true, false, "", {}, true, false, true},
        {"sales adding up to 0", true, false, "", {30, -30}, true, false, true},
        {"money on the books", true, false, "", {100}, false, false, true},
        {"money, books not kept by amount", false, false, "", {100}, true, false, true},
        {"approved", false, true, "通过", {}, true, true, false},
        {"not yet approved", false, true, "未审核", {}, true, false, true},
    };
    // One counter supplies both client IDs and sales row numbers, so neither repeats. The IDs may
    // skip: the second client is 01000002, its two sales take 3 and 4, and the third client is
    // 01000005.
    int order = 0;
    for (const auto& c : cases) {
        SysPara.AccDefAmt = c.accDef ? "Y" : "";
        SysPara.ClientMustAudit = c.mustAudit ? "Y" : "";
        const QString id = QStringLiteral("0100%1").arg(++order, 4, 10, QChar('0'));
        exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,Audit_CState,Code_Status) "
             "values('01',?,?,'01',?,'使用')",
             {id, QStringLiteral("客户") + id, QString::fromUtf8(c.audit)});
        // A braced list is evaluated from left to right, so the number raised for OutBase_No is
        // the one that Order_ID then reads.
        for (double amount : c.sold)
            InsertRow(MainDatabase(), "aOutMemo", {{"ComUnit_ID", "01"}, {"OutBase_No", QStringLiteral("X%1").arg(++order)},
                                                   {"Order_ID", order}, {"RowNo", 1}, {"Client_ID2", id}, {"OReal_Amt", amount}});
        TClientIn_F w;
        w.show();
        // Loading the card directly involves no modal loop, so the fields can be checked here
        // without a queued lambda.
        ASSERT_TRUE(w.LoadForModify('E', " and Client_ID='" + id + "' and ComUnit_ID='01' ")) << c.what;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("客户修改")) << c.what;
        for (const char* name : {"eClient_Name", "eC_Abbr"}) {
            EXPECT_EQ(w.Edit(name)->isEnabled(), c.nameEnabled) << c.what << " " << name;
            EXPECT_EQ(w.Edit(name)->isReadOnly(), c.nameReadOnly) << c.what << " " << name;
        }
        for (const char* date : {"eGSPEnd_Date", "ePermitEnd_Date"}) EXPECT_EQ(w.Edit(date)->isEnabled(), c.datesEnabled) << c.what;
        EXPECT_TRUE(w.Edit("eTel")->isEnabled()) << c.what;
        EXPECT_FALSE(w.eAudit_CState->isVisible()) << c.what << ": the state is set only in an audit";
    }
    // The settings are global and would otherwise still be on after this test.
    SysPara.AccDefAmt = QString();
    SysPara.ClientMustAudit = QString();
}

// An audit shows the state to set, 未审核 for a client that has none; the save writes it.
TEST_F(ClientCardTest, AnAuditOffersTheStateAndSavesIt) {
    SysPara.ClientMustAudit = "Y";
    // Audit_CState is not given, so the 未审核 shown below is supplied by the card and not read from
    // the row.
    exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,Leaguer_Card,Code_Status) "
         "values('01','01000031','待审','01','V000031','使用')");
    TClientIn_F w;
    w.show();
    // Action V opens the same card for an audit, where E opens it to modify. The state field is
    // hidden for E and has to be visible and enabled here.
    ASSERT_TRUE(w.LoadForModify('V', " and Client_ID='01000031' and ComUnit_ID='01' "));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("客户审核"));
    // isVisible is true only when the window itself is shown, which is why show() comes first.
    EXPECT_TRUE(w.eAudit_CState->isVisible());
    EXPECT_TRUE(w.eAudit_CState->isEnabled());
    EXPECT_EQ(w.eAudit_CState->currentText(), QStringLiteral("未审核"));
    w.eAudit_CState->setCurrentText(QStringLiteral("通过"));
    w.btnOK->click();
    EXPECT_TRUE(t.dialogs.texts().isEmpty()) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(QueryRows("select Client_Name,Audit_CState from aClient where Client_ID='01000031'"), QStringList{"待审|通过"});
    SysPara.ClientMustAudit = QString();
}
