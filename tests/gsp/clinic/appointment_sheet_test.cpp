// The appointment sheet: the ISO week of the business day, weeks a year does not have, a sheet
// saved as exactly its lines in one transaction, and unsaved lines kept when the week changes
// only after asking.
#include "core/local_files.h"
#include "gsp/clinic/appointment_book.h"
#include "gsp/clinic/appointment_sheet.h"
#include "common/button_edit.h"
#include "common/string_grid.h"
#include "core/sql_transaction.h"
#include "tests/config/record_window_fixture.h"
#include "tests/support/failure_shots.h"
#include "tests/support/utf8_text.h"

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {
using W = TPreBook_F;

// Drives the appointment window through its widgets and then reads gPreBook with SQL, so a test
// sees both what the window shows and what it stored. The constructor fixes the business day and
// the doctor before a test builds its window, because the window takes its week and doctor from
// them when it opens. The tests then type through typeCell, save with F5 or by answering a
// question, and compare the rows through stored.
class AppointmentSheets : public RecordWindowTest {
protected:
    AppointmentSheets() {
        MVars->LogDate = QDate(2024, 3, 6);
        WriteLineFile(QStringLiteral("Pre_Doctor.emd"), u("李医师"));
        // Another doctor's sheet of the week and another unit's sheet of the doctor.
        for (const auto& [unit, doctor] : {std::pair{"1", "王医师"}, {"2", "李医师"}})
            SqlExec(MainDatabase(), "insert into gPreBook (ComUnit_ID, Pre_Year, Pre_Week, Pre_Doctor, RowNo, W1) values (?, '2024', '10', ?, 1, 'x')",
                    {QLatin1String(unit), u(doctor)});
    }
    // col and row count as Cells does, with the titles in row 0, while setCurrentCell takes the
    // row first and counts from 0. So typeCell(w, 3, 2, ...) selects cell (1, 2) and reads back as
    // Cells(3, 2).
    static void typeCell(W& w, int col, int row, const QString& text) {
        w.StringGrid1->setFocus();
        w.StringGrid1->setCurrentCell(row - 1, col - 1);
        TypeText(w.StringGrid1, text);
    }
    // The inner select sets the order in which list joins the rows. Without coalesce a null W1 or
    // Remark would make the whole row's text null and drop it from the list; with it an empty row
    // still shows, as "2::".
    static QString stored(const char* doctor, const char* week = "10") {
        return value("select list(RowNo || ':' || coalesce(W1, '') || ':' || coalesce(Remark, ''), ',') from (select * from gPreBook where ComUnit_ID='1' "
                     "and Pre_Year='2024' and Pre_Week=? and Pre_Doctor=? order by RowNo)",
                     {QLatin1String(week), u(doctor)});
    }
};
}  // namespace

TEST_F(AppointmentSheets, TheSheetOpensOnTheIsoWeekOfTheBusinessDay) {
    const struct {
        QDate login;
        int year, week;
        const char *monday, *firstTitle, *lastTitle;
    } cases[] = {
        {QDate(2021, 1, 3), 2020, 53, "2020-12-28", "周一(28号)", "周日(03号)"},
        {QDate(2024, 12, 30), 2025, 1, "2024-12-30", "周一(30号)", "周日(05号)"},
        {QDate(2024, 3, 6), 2024, 10, "2024-03-04", "周一(04号)", "周日(10号)"},
    };
    for (const auto& c : cases) {
        MVars->LogDate = c.login;
        W w;
        // Year and week are compared as one number, so a failure shows both: 2021-01-03 is a
        // Sunday whose week began in 2020 and must give 202053.
        EXPECT_EQ(w.eYear->value() * 100 + w.eWeek->value(), c.year * 100 + c.week) << c.monday;
        EXPECT_EQ(w.eBegin_Date->date(), QDate::fromString(QLatin1String(c.monday), Qt::ISODate));
        EXPECT_EQ(w.eEnd_Date->date(), w.eBegin_Date->date().addDays(6));
        EXPECT_EQ(w.StringGrid1->Cells(1, 0) + w.StringGrid1->Cells(7, 0), u(c.firstTitle) + u(c.lastTitle));
    }
    // A week the year does not have is refused: the shown week stays, and the year and week
    // read that week again, not the refused one.
    const struct {
        QDate login;
        int year, week;
        const char* monday;
    } refused[] = {
        {QDate(2024, 3, 6), 2024, 53, "2024-03-04"},
        {QDate(2021, 2, 3), 2021, 53, "2021-02-01"},
        {QDate(2021, 1, 3), 2021, 53, "2020-12-28"},   // the year turned to one without week 53
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.monday);
        MVars->LogDate = c.login;
        t.dialogs.shown.clear();
        W w;
        // Each case raises one message only. Where the year is already the shown one, only the
        // week's change is refused; in the last case the year is refused and put back to 2020, and
        // setting week 53 again changes nothing.
        w.eYear->setValue(c.year);
        w.eWeek->setValue(c.week);
        EXPECT_EQ(Messages(), QStringList{u("年或周超出有效范围！")});
        const QDate monday = QDate::fromString(QLatin1String(c.monday), Qt::ISODate);
        EXPECT_EQ(w.eBegin_Date->date(), monday);
        int isoYear = 0;
        const int week = monday.weekNumber(&isoYear);
        EXPECT_EQ(w.eYear->value() * 100 + w.eWeek->value(), isoYear * 100 + week);
        if (c.login.month() == 2) FailureShot(&w, QStringLiteral("windows-appointment-refused"));
    }
    // 2025 has 52 ISO weeks, so the date is invalid; 2026 begins on a Thursday and so has 53.
    EXPECT_FALSE(IsoWeekMonday(2025, 53).isValid());
    EXPECT_EQ(IsoWeekMonday(2026, 53), QDate(2026, 12, 28));
}

TEST_F(AppointmentSheets, ASheetIsSavedAsExactlyItsLinesAndLoadsAgain) {
    {
        W w;
        w.show();
        EXPECT_EQ(w.StringGrid1->RowCount(), 16);
        typeCell(w, 1, 1, u("张三 9:00"));
        typeCell(w, 3, 2, u("李四"));
        w.eRemark->setPlainText(u("周三下午停诊"));
        // Lines deleted until three stay.
        for (int i = 0; i < 12 && w.StringGrid1->RowCount() > 4; ++i) {
            w.StringGrid1->setCurrentCell(w.StringGrid1->RowCount() - 2, 0);
            t.dialogs.answers = {IDYES};
            QTest::mouseClick(w.btnDelete, Qt::LeftButton);
        }
        ASSERT_EQ(w.StringGrid1->RowCount(), 4);
        typeCell(w, 1, 3, QString(101, QChar(0x75c5)));   // 202 GBK bytes
        QTest::keyClick(w.StringGrid1, Qt::Key_F5);
        EXPECT_EQ(Messages().last(), u("超长，最长100个汉字！"));
        w.StringGrid1->SetCells(1, 3, u("王五"));
        QTest::keyClick(w.StringGrid1, Qt::Key_F5);
        EXPECT_FALSE(w.btnOK->isEnabled());
        w.resize(1000, 700);
        Shot(&w, QStringLiteral("clinic_appointments"));
    }
    // The remark is kept on row 1 only. Row 2 has its text in the third column, so its W1 is
    // empty, yet the row is stored.
    EXPECT_EQ(stored("李医师"), u("1:张三 9:00:周三下午停诊,2::,3:王五:"));
    EXPECT_EQ(stored("王医师"), QStringLiteral("1:x:"));
    EXPECT_EQ(value("select count(*) from gPreBook where ComUnit_ID='2'"), QStringLiteral("1"));
    EXPECT_EQ(value("select Begin_Date || '|' || End_Date from gPreBook where Pre_Doctor='李医师' and RowNo=2 and ComUnit_ID='1'"),
              QStringLiteral("2024-03-04 00:00:00.0000|2024-03-10 00:00:00.0000"));
    // The first window is gone with its block, so these lines can only come from the database.
    W again;
    EXPECT_EQ(again.StringGrid1->RowCount(), 4);
    EXPECT_EQ(again.StringGrid1->Cells(3, 2) + again.eRemark->toPlainText(), u("李四周三下午停诊"));
}

TEST_F(AppointmentSheets, UnsavedLinesAreKeptWhenTheWeekChangesOnlyAfterAsking) {
    W w;
    w.show();
    typeCell(w, 2, 1, u("赵六"));
    // Cancel: back on the shown week with the lines; No: dropped; Yes: saved under the shown week first.
    t.dialogs.answers = {IDCANCEL};
    w.eWeek->setValue(11);
    // The week must be back at 10, or the next setValue(11) would be no change and would ask
    // nothing.
    EXPECT_EQ(w.eWeek->value(), 10);
    EXPECT_EQ(w.StringGrid1->Cells(2, 1), u("赵六"));
    t.dialogs.answers = {IDYES};
    w.eWeek->setValue(11);
    EXPECT_EQ(w.eBegin_Date->date(), QDate(2024, 3, 11));
    EXPECT_EQ(w.StringGrid1->Cells(2, 1), QString());
    EXPECT_EQ(value("select W2 from gPreBook where Pre_Week='10' and Pre_Doctor='李医师' and RowNo=1 and ComUnit_ID='1'"), u("赵六"));
    typeCell(w, 2, 1, u("钱七"));
    t.dialogs.answers = {IDNO};
    w.ePre_Doctor->setText(u("王医师"));
    EXPECT_EQ(w.StringGrid1->Cells(1, 1), QString());   // 王医师 has no sheet in week 11
    EXPECT_EQ(stored("李医师", "11"), QString());
    // Three questions for three answers: putting the week back after Cancel did not ask again.
    EXPECT_EQ(Messages(), (QStringList(3, u("数据尚未保存，要保存吗？"))));
}
