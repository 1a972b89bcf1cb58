// A memo of the clinic record grows over its panel on a double click and goes back on the next.
#include "common/memo_zoom.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(MemoZoom, ADoubleClickedMemoFillsItsPanelInFrontAndComesBack) {
    QWidget panel;
    panel.resize(400, 300);
    auto* caption = new QLabel(QStringLiteral("主诉"), &panel);
    auto* memo = new QPlainTextEdit(&panel);
    memo->setGeometry(60, 120, 300, 40);
    auto* below = new QPlainTextEdit(&panel);   // a later sibling, drawn over the memo at first
    below->setGeometry(60, 170, 300, 40);
    // The clinic record's double click, as its memos hand it on.
    struct Zoom : QObject {
        QPlainTextEdit* m;
        QLabel* l;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonDblClick) ToggleMemoZoom(m, l, 40, 300, 120);
            return false;
        }
    } zoom;
    zoom.m = memo;
    zoom.l = caption;
    memo->viewport()->installEventFilter(&zoom);
    panel.show();

    QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
    EXPECT_EQ(memo->geometry(), QRect(60, 0, 300, 295));
    EXPECT_EQ(panel.children().last(), memo) << "in front of its siblings";
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::red));

    QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
    EXPECT_EQ(memo->geometry(), QRect(60, 120, 300, 40));
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::black));
}
