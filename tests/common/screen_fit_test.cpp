// Reopened document windows on a shop's screen: how each kind takes its width and height.
#include "common/screen_fit.h"

#include <QWidget>
#include <gtest/gtest.h>

// FullWidth takes the screen's width, the other two one pixel less. The height depends on the
// screen, 604 on the smaller and 490 on the larger, except for WidthOnly, which keeps the designed
// 555.
TEST(ReopenedWindowFit, EachKindTakesTheScreensWidthAndItsHeight) {
    const struct {
        ReopenedFit fit;
        QRect screen;
        QSize size;
    } cases[] = {
        {ReopenedFit::FullWidth, {0, 0, 1024, 768}, {1024, 604}},     {ReopenedFit::FullWidth, {0, 0, 1280, 900}, {1280, 490}},
        {ReopenedFit::WidthLessOne, {0, 0, 1024, 768}, {1023, 604}},  {ReopenedFit::WidthLessOne, {0, 0, 1280, 900}, {1279, 490}},
        {ReopenedFit::WidthOnly, {0, 0, 1024, 768}, {1023, 555}},     {ReopenedFit::WidthOnly, {0, 0, 1280, 900}, {1279, 555}},
    };
    for (const auto& c : cases) {
        SetScreenArea(c.screen);
        QWidget w;
        w.resize(700, 555);   // as designed
        FitReopenedWindow(&w, c.fit);
        EXPECT_EQ(w.size(), c.size) << int(c.fit) << ' ' << c.screen.width();
    }
    // The area is set outside the widget and outlives the loop, so the last case's screen is not
    // left behind.
    SetScreenArea(QRect());
}
