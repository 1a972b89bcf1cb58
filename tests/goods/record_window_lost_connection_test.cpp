// A record card of a workstation whose server stops under it: 保存 tells the lost connection once
// and keeps what was typed; 保存 stays to press again, closing asks, and once the server is back
// the next 保存 saves the record once.
#include "common/button_edit.h"
#include "config/code_editor.h"
#include "config/staff.h"
#include "core/database_errors.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "goods/goods_card.h"
#include "platform/dialog_host.h"
#include "tests/config/record_window_fixture.h"
#include "tests/support/commit_loss.h"
#include "tests/support/failure_shots.h"
#include "tests/support/server_workstation.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace record_window_lost_connection_test {
// StartLinked, the later server.Start and CommitLoss are all given this one password, so the
// restarted server is reached by a workstation that still holds the credentials it was linked
// with.
const QString kCardPassword = QStringLiteral("Card-Cut-7");

// Big class 01 and small class 02 are the pair the goods card is opened with. The name 感冒药 differs
// from the 止咳药 typed on the small-class card, so that card's count by name starts at zero.
const QString kClasses = QStringLiteral(
    "insert into cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) values ('01', '西药');\n"
    "insert into cMaterialTinyType (MaterialBigType_ID, MidType_ID, MaterialTinyType_ID, MaterialTinyType_Name) "
    "values ('01', '-', '02', '感冒药');\n");

// One record window as the tests see it. The text found in the name edit after openNew is compared
// after each failure and bound to the single parameter of count.
struct Card {
    const char* what;
    // Opens the window on a new record and types its values; the window shows.
    std::function<std::unique_ptr<TRecordWindow>()> openNew;
    const char* name;     // the edit holding the typed name, which must stay
    const char* remark;   // an edit typed into after the failure, if any besides the name
    const char* count;    // how many records hold the name (bound)
};

// Takes the window over and hands it back as a TRecordWindow. The caller's own pointer is empty
// afterwards, so typing goes on through the result.
std::unique_ptr<TRecordWindow> shown(std::unique_ptr<TRecordWindow> w) {
    w->show();
    QApplication::setActiveWindow(w.get());
    return w;
}

// The order matters: the first test takes its screenshot for entry 0, and the second test opens
// entry 2 as the staff card.
const Card kCards[] = {
    {"goods card",
     [] {
         auto card = std::make_unique<TWareHouseIn_F>();
         card->Edit(QStringLiteral("eMaterial_BigType"))->setText(QStringLiteral("01"));
         card->Edit(QStringLiteral("eMaterial_TinyType"))->setText(QStringLiteral("02"));
         card->NewRecord();
         auto w = shown(std::move(card));
         TypeText(w->Edit(QStringLiteral("eMaterial_Name")), QStringLiteral("板蓝根颗粒"));
         TypeText(w->Edit(QStringLiteral("eRetail_Price")), QStringLiteral("12.5"));
         return w;
     },
     "eMaterial_Name", "emRemark", "select count(*) from aMaterial where Material_Name=?"},
    {"small class",
     [] {
         // SetTable, eMaterial_BigType and LoadList are called while the pointer still has its own
         // type; after shown() the window is held as a TRecordWindow.
         auto editor = std::make_unique<TCodeIn_F>();
         editor->SetTable(QStringLiteral("V_cMaterialTinyType"), QStringLiteral("小类"));
         editor->eMaterial_BigType->setText(QStringLiteral("01"));
         editor->LoadList();
         auto w = shown(std::move(editor));
         w->btnAdd->click();
         TypeText(w->Edit(QStringLiteral("eCode_Name")), QStringLiteral("止咳药"));
         return w;
     },
     "eCode_Name", nullptr, "select count(*) from cMaterialTinyType where MaterialTinyType_Name=?"},
    {"staff",
     [] {
         auto w = shown(std::make_unique<TStuff_F>());
         w->btnAdd->click();
         TypeText(w->Edit(QStringLiteral("eStuff_Name")), QStringLiteral("张三"));
         return w;
     },
     "eStuff_Name", "eRemark", "select count(*) from aStuff where Stuff_Name=?"},
};

// F5 as the operator's next action.
void pressF5(QWidget* w) {
    // Events still queued from the previous step are delivered first, so the key meets a window
    // that has settled.
    QApplication::processEvents();
    QTest::keyClick(w, Qt::Key_F5);
}
}  // namespace record_window_lost_connection_test

using namespace record_window_lost_connection_test;

TEST(RecordWindowLostConnection, AFailedSaveKeepsTheRecordToSaveOnceTheServerIsBack) {
    for (const Card& c : kCards) {
        // A new station for each card keeps the counts apart. It is declared before the window, so
        // an ASSERT that returns early still destroys the window first.
        ServerWorkstation station;
        ASSERT_EQ(station.StartLinked(kCardPassword, kClasses), "") << c.what;
        CurOperator = TsOperator();
        CurOperator.OperatorID = kAdminID;
        CurOperator.P1 = CurOperator.P2 = CurOperator.P3 = true;
        DBVarObj->CurComUnitID = QStringLiteral("1");
        SysPara.GoodsTitle = QStringLiteral("药品");
        SysPara.FourDir = QStringLiteral("N");
        std::unique_ptr<TRecordWindow> w = c.openNew();
        // Read back from the edit instead of repeating the literal, because the name differs from
        // card to card.
        const QString typed = w->Text(QLatin1String(c.name));
        ASSERT_TRUE(w->btnOK->isEnabled()) << c.what;

        // The server goes away only after the window has opened and been filled in, so the saves
        // are what meet the break.
        station.server.Stop();
        for (int action = 0; action < 2; ++action) {   // the first meets the break, the second a server still away
            // Clearing first makes the comparison cover this press alone. The texts are joined
            // with '|', so a message shown twice would fail as well as a missing one.
            station.dialogs.shown.clear();
            pressF5(w.get());
            EXPECT_EQ(station.dialogs.texts().join('|').toStdString(), kConnectionLostMessage.toStdString()) << c.what << ' ' << action;
            EXPECT_EQ(w->Text(QLatin1String(c.name)), typed) << c.what;
            EXPECT_TRUE(w->btnOK->isEnabled()) << c.what << ": 保存 stays to press again";
        }
        // The small-class card has no second edit and skips this; the others show that the record
        // can still be edited after two failed saves.
        if (c.remark) TypeText(w->Edit(QLatin1String(c.remark)), QStringLiteral("备"));
        EXPECT_TRUE(w->btnOK->isEnabled()) << c.what;
        station.dialogs.shown.clear();
        // The answer has to be queued before the click, since the question comes up while the
        // click is being handled.
        station.dialogs.answers << IDCANCEL;   // 数据尚未保存，要保存吗？
        QTest::mouseClick(w->btnExit, Qt::LeftButton);
        EXPECT_EQ(station.dialogs.texts().join('|').toStdString(), "数据尚未保存，要保存吗？") << c.what;
        EXPECT_TRUE(w->isVisible()) << c.what << ": the card is not lost";
        if (&c == &kCards[0]) FailureShot(w, QStringLiteral("lost-record_window"));

        // The window is still the one opened before the break; nothing is reopened or typed again
        // before the next F5.
        ASSERT_EQ(station.server.Start(kCardPassword), "") << c.what;
        station.dialogs.shown.clear();
        pressF5(w.get());
        EXPECT_EQ(station.dialogs.texts().join('|').toStdString(), "") << c.what;
        // Exactly one row shows that the two failed presses left no record behind that this save
        // then doubled.
        EXPECT_EQ(SqlValue(QLatin1String(c.count), {typed}), "1") << c.what;
        pressF5(w.get());   // saved: nothing more to save
        EXPECT_EQ(SqlValue(QLatin1String(c.count), {typed}), "1") << c.what;
        // The window goes while its unit and station still exist. CurComUnitID is global and would
        // otherwise carry over into the next turn.
        w.reset();
        DBVarObj->CurComUnitID.clear();
    }
}

// Both cases look the same to the operator after the first press: one lost-connection message and
// the name still there. The second press has to tell them apart, and either way one row must
// result.
TEST(RecordWindowLostConnection, ASaveWhoseCommitLostItsAnswerIsLookedForAndSavedOnce) {
    const struct {
        const char* what;
        // True leaves the row already stored, so the second save must find it and say so; false
        // leaves nothing stored, so the second save writes it silently.
        bool commitArrives;
        const char* secondSave;   // what the second 保存 says; empty: nothing
    } cases[] = {
        {"the commit reached the server, its answer was lost", true, "上次保存时与数据库服务器的连接中断，经查该记录已经保存，未重复保存。"},
        {"the commit never reached the server", false, ""},
    };
    for (const auto& c : cases) {
        ServerWorkstation station;
        ASSERT_EQ(station.StartLinked(kCardPassword), "") << c.what;
        CurOperator = TsOperator();
        CurOperator.OperatorID = kAdminID;
        std::unique_ptr<TRecordWindow> w = kCards[2].openNew();   // the staff card
        // Set up once the card is open and typed, and ended before the second press, so the loss
        // surrounds the first save.
        CommitLoss loss(station, kCardPassword, c.commitArrives, QStringLiteral("select count(*) from aStuff"));
        pressF5(w.get());
        loss.End();
        EXPECT_EQ(station.dialogs.texts().join('|').toStdString(), kConnectionLostMessage.toStdString()) << c.what;
        EXPECT_EQ(w->Text(QStringLiteral("eStuff_Name")), "张三") << c.what;

        station.dialogs.shown.clear();
        pressF5(w.get());
        EXPECT_EQ(station.dialogs.texts().join('|').toStdString(), c.secondSave) << c.what;
        EXPECT_EQ(w->ActionCode, '0') << c.what << ": saved, the card is idle";
        EXPECT_EQ(SqlValue(QLatin1String(kCards[2].count), {QStringLiteral("张三")}), "1") << c.what;
        w.reset();
    }
}
