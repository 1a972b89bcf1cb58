/*
 * Runs the message boxes and input dialogs and checks which text, button and return value each way
 * out gives. The simple boxes go to the dialogs member of UtilityObject, which hands out queued
 * answers and notes what was shown. MsgBox3 and InputBox open real modal dialogs, so whenShown has
 * to be called first: it queues the clicks and keys, and the blocking call that follows lets them
 * run.
 */
#include "common/message_boxes.h"
#include "common/message_dialogs.h"
#include "tests/common/utility_fixture.h"
#include "tests/support/failure_shots.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Acts on the modal dialog that the next call opens.
template <typename Dialog>
void whenShown(std::function<void(Dialog*)> act) {
    // The zero timer fires once the event loop runs again, which happens inside the dialog's own
    // modal loop; by then the dialog is the active modal widget.
    QTimer::singleShot(0, [act] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        act(d);
    });
}
}  // namespace

TEST(StandardBoxes, CaptionsAndSafeDefaults) {
    UtilityObject u;
    // No answers are queued yet, so each question returns the answer that changes nothing: No, or
    // Cancel where there is one.
    EXPECT_EQ(AskYesNo("?"), IDNO);
    EXPECT_EQ(AskYesNoCancel("?"), IDCANCEL);
    EXPECT_EQ(AskWarning("?"), IDNO);
    ShowHelp("h");
    QStringList captions;
    for (const auto& r : u.dialogs.shown) captions << r.caption;
    EXPECT_EQ(captions, QStringList({"询问", "询问", "警告", "帮助"}));

    // The question is whether to give the changes up, so Yes makes KeepChanges false. Four boxes
    // came before, hence shown[4] is the first E and shown[6] the A.
    u.dialogs.answers = {IDYES, IDNO, IDYES};
    EXPECT_FALSE(KeepChanges('E'));
    EXPECT_TRUE(KeepChanges('E'));
    EXPECT_FALSE(KeepChanges('A'));
    EXPECT_EQ(u.dialogs.shown[4].text, "确实要放弃当前所作的修改吗？");
    EXPECT_EQ(u.dialogs.shown[6].text, "确实要放弃当前录入的数据吗？");
    EXPECT_EQ(u.dialogs.shown[6].defaultButton, IDNO);
}

TEST(MsgBox3, ButtonNumberOrThreeWhenClosed) {
    UtilityObject u;
    whenShown<TmyMsgBox_F>([](TmyMsgBox_F* d) {
        EXPECT_EQ(d->windowTitle(), "警告");
        EXPECT_EQ(d->Button2->text(), "全是&A");
        QTest::mouseClick(d->Button2, Qt::LeftButton);
    });
    EXPECT_EQ(MsgBox3("警告", "阿莫西林将要过期或已过期，保存吗？", "是&Y", "全是&A", "否&N"), 2);
    // Closing the dialog counts as the third button, here No.
    whenShown<TmyMsgBox_F>([](TmyMsgBox_F* d) { d->close(); });
    EXPECT_EQ(MsgBox3("警告", "x", "是&Y", "全是&A", "否&N"), 3);
}

TEST(MsgBox3, LongTextGrowsTheDialog) {
    UtilityObject u;
    // Three lines fit the designed height. Five lines are two more, 20 pixels each, and the
    // buttons move down by the same 40.
    TmyMsgBox_F three("警告", "1\n2\n3", "是&Y", "全是&A", "否&N");
    TmyMsgBox_F five("警告", "批号 A001 的阿莫西林\n将要过期或已过期\n有效期至 2024-03-05\n第 3 行\n保存吗？", "是&Y",
                     "全是&A", "否&N");
    EXPECT_EQ(three.height(), TmyMsgBox_F::kDesignedHeight);
    EXPECT_EQ(five.height(), TmyMsgBox_F::kDesignedHeight + 40);
    EXPECT_EQ(five.Button1->y(), three.Button1->y() + 40);
    EXPECT_EQ(five.Button3->y(), five.Button1->y());
    five.show();
    FailureShot(&five, QStringLiteral("orvo_msgbox3"));
}

TEST(InputBox, NumberModeTakesDigitsAndOnePoint) {
    UtilityObject u;
    QString amount = "1";
    whenShown<TmyInputQuery_F>([](TmyInputQuery_F* d) {
        EXPECT_EQ(d->windowTitle(), "数据输入框");
        EXPECT_EQ(d->pCaption->text(), " 请输入实际销售金额");
        // The field starts with 1. The a, the second point and the x are refused, so 2, the point
        // and 5 make 12.5.
        QTest::keyClicks(d->eInput, "2a.5.x");
        FailureShot(d, QStringLiteral("orvo_inputbox"));
        QTest::keyClick(d->eInput, Qt::Key_Return);
    });
    EXPECT_EQ(InputBox("请输入实际销售金额", amount, 'D', 9), 1);
    EXPECT_EQ(amount, "12.5");

    QString text = "keep";
    whenShown<TmyInputQuery_F>([](TmyInputQuery_F* d) {
        // setText goes past the filter on typed keys, so the check made by OK is what is tested
        // here.
        d->eInput->setText(".");
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible()) << "a lone point is no number";
        d->eInput->setText("   ");
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(InputBox("金额", text, 'D', 9), 2);
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(u.dialogs.texts(), QStringList({"数字格式不正确！", "不能为空"}));

    whenShown<TmyInputQuery_F>([](TmyInputQuery_F* d) {
        QTest::keyClicks(d->eInput, "abc");
        EXPECT_EQ(d->eInput->text(), "keepabc") << "free text takes letters";
        d->close();
    });
    // Closing the window gives 0, where Cancel gave 2; the typed keepabc is not handed back.
    EXPECT_EQ(InputBox("备注", text, 'T', 20), 0);
    EXPECT_EQ(text, "keep");
}
