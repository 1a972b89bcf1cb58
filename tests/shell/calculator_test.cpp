/*
 * Types entries into a calculator window and, after each group, compares the result line, the tape
 * and the status line with the expected text. The groups share one form, so a group begins on
 * whatever the last one left, and a leading "c" empties value and tape first. A separate test
 * calls the expression evaluator directly, with no window.
 */
#include "shell/calculator.h"

#include "tests/config/record_window_fixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {
class Calculator : public RecordWindowTest {
protected:
    Calculator() {
        form = std::make_unique<TCaculator_F>();
        form->show();
        // Keyboard focus takes effect only in the active window, so activation comes before
        // setFocus.
        QApplication::setActiveWindow(form.get());
        form->eInput->setFocus();
    }
    // Types an entry as the keyboard does and presses Enter.
    void enter(const QString& entry) {
        type(form->eInput, entry);
        key(form->eInput, Qt::Key_Return);
    }
    QString tape() const { return form->eExpression->toPlainText(); }
    std::unique_ptr<TCaculator_F> form;
};
}  // namespace

TEST_F(Calculator, EntriesRunOnTheValueShownAndTheTapeKeepsThreeDecimals) {
    const struct {
        const char* entries;   // separated by "|"
        const char* shown;
        const char* tape;
        const char* status;
    } cases[] = {
        {"12|*3", "36.00", "12 = 12\n*3 = 36", " 加(+) 减(-) 乘(*) 除(/) 求余(%) "},
        {"c|1|/3", "0.33", "1 = 1\n/3 = 0.333", " 加(+) 减(-) 乘(*) 除(/) 求余(%) "},
        {"c|1|/3|%0.4", "0.33", "1 = 1\n/3 = 0.333", "输入错误"},
        {"c|-5", "-5.00", "-5 = -5", " 加(+) 减(-) 乘(*) 除(/) 求余(%) "},
        {"c|7|+0|*0", "7.00", "7 = 7", " 加(+) 减(-) 乘(*) 除(/) 求余(%) "},
        {"c|17|%5", "2.00", "17 = 17\n%5 = 2", " 加(+) 减(-) 乘(*) 除(/) 求余(%) "},
        {"c|", "", "", "请输入操作数"},
        {"c|1234.5|+1000", "2,234.50", "1234.5 = 1234.5\n+1000 = 2234.5", " 加(+) 减(-) 乘(*) 除(/) 求余(%) "},
    };
    for (const auto& c : cases) {
        // Splitting keeps empty parts: "c|" gives "c" and then a bare Enter, which must ask for an
        // operand. In "c|7|+0|*0" the zero operands leave 7.00 and a one-line tape.
        for (const QString& entry : QString::fromUtf8(c.entries).split('|')) enter(entry);
        EXPECT_EQ(form->eResult->text(), QString::fromUtf8(c.shown)) << c.entries;
        EXPECT_EQ(tape(), QString::fromUtf8(c.tape)) << c.entries;
        EXPECT_EQ(form->StatusBar1->text(), QString::fromUtf8(c.status)) << c.entries;
    }
    // Letters never reach the entry line.
    type(form->eInput, "x1y");
    EXPECT_EQ(form->eInput->text().trimmed(), "1");
    Shot(form.get(), "calculator");
}

// Multiplication binds before addition, so 1+2*3 gives 7, and -4/8 gives -0.5, not a whole number.
TEST(Expression, ArithmeticWithBracketsIsEvaluatedHere) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"1+2*3", true, 7}, {"(1+2)*3", true, 9}, {"-4/8", true, -0.5}, {"17%5", true, 2},
                 {"1/0", false, 0},  {"2*(3", false, 0},   {"select 1", false, 0}};
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(EvaluateExpression(c.text, v), c.ok) << c.text;
        // A refused text has no value to compare; the 0 in those rows is only a filler.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}
