// Free-text fields remember their entries in small files of the home folder.
#include "core/code_result.h"
#include "common/list_dialogs.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "platform/ini_file.h"
#include "tests/common/modal_driver.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recording_dialog_host.h"
#include "tests/support/small_disk.h"
#include "tests/support/test_database.h"
#include "common/picker_services.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Reads a history file under AppPath. A missing file gives the same empty list as an empty one,
// and empty parts are dropped, so the newline at the end of the file does not count as an entry.
QStringList fileLines(const QString& name) {
    QFile f(AppSetup.AppPath + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}
// Typed as the input method hands it over: one key event with the text.
void typeText(QWidget* w, const QString& text) {
    // Key code 0 with a text stands for no physical key; the line edit inserts the event's text.
    // sendEvent delivers before it returns, so the event may live on the stack.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}
void writeLines(const QString& name, const QStringList& lines) {
    QFile f(AppSetup.AppPath + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((lines.join('\n') + '\n').toUtf8());
}

class InputHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        CodeResult.Clear();
        form.resize(200, 60);
        edit = new QLineEdit(&form);
        // The history file is named after the field without its leading e: eCheck_Man writes
        // Check_Man.emd.
        edit->setObjectName(QStringLiteral("eCheck_Man"));
        form.show();
    }
    TestDatabase t;
    QWidget form;
    QLineEdit* edit = nullptr;
};
}  // namespace

TEST_F(InputHistoryTest, SavingPutsTheEntryFirstOnce) {
    // In order: a known entry moves to the front and is not doubled; abc replaces ABC, since
    // entries compare without case and the newest spelling stays; a blank text changes nothing; a
    // first entry makes the file.
    const struct {
        QStringList before;
        const char* typed;
        QStringList after;
    } cases[] = {
        {{"乙", "甲"}, "甲", {"甲", "乙"}},
        {{"ABC"}, "abc", {"abc"}},
        {{"乙"}, "   ", {"乙"}},
        {{}, "丁", {"丁"}},
    };
    for (const auto& c : cases) {
        // Each case starts from its own file. Without the removal the last case, which writes
        // none, would find the line 乙 of the case before.
        QFile::remove(AppSetup.AppPath + QStringLiteral("Check_Man.emd"));
        if (!c.before.isEmpty()) writeLines(QStringLiteral("Check_Man.emd"), c.before);
        edit->setText(QString::fromUtf8(c.typed));
        SaveInputHistory(edit);
        EXPECT_EQ(fileLines(QStringLiteral("Check_Man.emd")), c.after) << c.typed;
    }
    edit->hide();
    edit->setText(QStringLiteral("戊"));
    SaveInputHistory(edit);   // a hidden field remembers nothing
    // 丁 is left from the last case of the table, so 戊 was not added.
    EXPECT_EQ(fileLines(QStringLiteral("Check_Man.emd")), QStringList{"丁"});
}

TEST_F(InputHistoryTest, EachControlKeepsItsOwnFileAndPickingReplacesTheText) {
    auto* second = new QLineEdit(&form);
    second->setObjectName(QStringLiteral("eCheck_Man2"));
    second->show();
    edit->setText(QStringLiteral("张药师"));
    second->setText(QStringLiteral("李药师"));
    SaveInputHistory(edit);
    SaveInputHistory(second);
    EXPECT_EQ(fileLines(QStringLiteral("Check_Man.emd")), QStringList{"张药师"});
    EXPECT_EQ(fileLines(QStringLiteral("Check_Man2.emd")), QStringList{"李药师"});

    // The file then holds 王药师 first and 张药师 second, the two lines the list is expected to show.
    edit->setText(QStringLiteral("王药师"));
    SaveInputHistory(edit);
    edit->clear();
    // Set up before PickInputHistory, which runs the list as a modal window and returns only when
    // it closes.
    WhenShown<TcListEdit_F>([](TcListEdit_F* list) {
        EXPECT_EQ(list->ListBox1->count(), 2);
        // The search has to move away from the first line: Return on an unmoved list would give
        // 王药师 and fail the test.
        typeText(list->eSearch, QStringLiteral("张"));
        QTest::keyClick(list->eSearch, Qt::Key_Return);
    });
    PickInputHistory(edit);
    EXPECT_EQ(edit->text(), QStringLiteral("张药师"));
}

TEST_F(InputHistoryTest, KeyedHistoryKeepsOneListPerClient) {
    edit->setObjectName(QStringLiteral("eReceive_Man"));
    // Clients share one file: section ini, the client's code as the key, and the entries in one
    // value with a semicolon after each.
    TIniFile(AppSetup.AppPath + QStringLiteral("Receive_Man.emd")).WriteString(QStringLiteral("ini"), QStringLiteral("C001"), QStringLiteral("甲;"));
    // 丙 goes to the end and gives 甲;丙; while 甲 is already there and keeps its place, and the blank
    // adds nothing. The line files above put the newest entry first instead.
    for (const char* typed : {"丙", "甲", " "}) {
        edit->setText(QString::fromUtf8(typed));
        SaveKeyedInputHistory(edit, QStringLiteral("C001"));
    }
    edit->setText(QStringLiteral("丁"));
    SaveKeyedInputHistory(edit, QStringLiteral("C002"));
    TIniFile ini(AppSetup.AppPath + QStringLiteral("Receive_Man.emd"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("ini"), QStringLiteral("C001"), QString()), QStringLiteral("甲;丙;"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("ini"), QStringLiteral("C002"), QString()), QStringLiteral("丁;"));

    WhenShown<TcListEdit_F>([](TcListEdit_F* list) {
        EXPECT_EQ(list->ListBox1->count(), 2);
        list->ListBox1->setCurrentRow(1);
        list->btnOK->click();
    });
    PickKeyedInputHistory(edit, QStringLiteral("C001"));
    EXPECT_EQ(edit->text(), QStringLiteral("丙"));
    PickKeyedInputHistory(edit, QStringLiteral(" "));   // no client: nothing happens
    EXPECT_EQ(edit->text(), QStringLiteral("丙"));
}

// The list's own editor on a full disk: the list is not saved, says why, and keeps its lines.
TEST(MemoEdit, AListThatDoesNotFitOnTheDiskKeepsTheLinesBefore) {
    SmallDisk disk;
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    RecordingDialogHost dialogs;
    const QString file = disk.Path() + "list.txt";
    PutFile(file, "一\n二\n");
    ASSERT_TRUE(disk.Fill());
    TMemoEdit_F memo(file);
    // Far longer than the two old lines, so saving it needs room that the filled disk does not
    // have.
    memo.Memo1->setPlainText(QString(9000, 'x'));
    QTest::mouseClick(memo.btnOK, Qt::LeftButton);
    EXPECT_FALSE(memo.Saved());
    EXPECT_EQ(dialogs.texts(), QStringList{"文件保存失败：" + file + "：磁盘已满"});
    EXPECT_EQ(BytesOfFile(file), "一\n二\n");
}
