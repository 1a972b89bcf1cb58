// A page scrolled with the wheel passes over spin and combo boxes without changing them; a box
// with the keyboard still turns with the wheel.  The guard is the one the program's application
// object installs.
#include "tests/support/wheel_turn.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace wheel_guard_test {
// A short scroll area over a tall page with a box of each kind between spacers.
struct ScrolledPage : QScrollArea {
    ScrolledPage() {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        spin->setRange(1, 99);
        spin->setValue(5);
        combo->addItems({"55mm", "75mm", "80mm"});
        date->setDate(QDate(2024, 5, 10));
        editable->setEditable(true);
        editable->addItems({"业务员", "销售员"});
        for (QWidget* w : std::initializer_list<QWidget*>{spin, combo, date, editable, focusHome}) {
            v->addSpacing(120);
            v->addWidget(w);
        }
        v->addSpacing(400);
        setWidget(page);
        setWidgetResizable(true);
        resize(300, 200);
    }
    QSpinBox* spin = new QSpinBox;
    QComboBox* combo = new QComboBox;
    QDateEdit* date = new QDateEdit;
    QComboBox* editable = new QComboBox;
    QLineEdit* focusHome = new QLineEdit;   // where the keyboard is while the page scrolls
};

QString valueOf(QWidget* box) {
    if (auto* s = qobject_cast<QAbstractSpinBox*>(box)) return s->text();
    return static_cast<QComboBox*>(box)->currentText();
}

TEST(WheelGuard, ABoxTurnsWithTheWheelOnlyWhileItHasTheKeyboard) {
    const struct {
        const char* box;
        bool focused;
    } cases[] = {{"spin", false}, {"combo", false}, {"date", false}, {"editable", false},
                 {"spin", true},  {"combo", true},  {"date", true},  {"editable", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.focused ? " focused" : ""));
        ScrolledPage page;
        page.show();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        QWidget* box = QString(c.box) == "spin" ? static_cast<QWidget*>(page.spin)
                       : QString(c.box) == "combo" ? static_cast<QWidget*>(page.combo)
                       : QString(c.box) == "date"  ? static_cast<QWidget*>(page.date)
                                                   : static_cast<QWidget*>(page.editable);
        page.ensureWidgetVisible(box);
        (c.focused ? box : static_cast<QWidget*>(page.focusHome))->setFocus();
        const QString before = valueOf(box);
        const int scrolled = page.verticalScrollBar()->value();
        TurnWheel(box, -1);   // towards the user: down the page, or to the next value
        EXPECT_EQ(valueOf(box) != before, c.focused) << valueOf(box).toStdString();
        EXPECT_EQ(page.verticalScrollBar()->value() > scrolled, !c.focused);
        EXPECT_EQ(box->hasFocus(), c.focused) << "the wheel gives no focus";
    }
}

}  // namespace wheel_guard_test
