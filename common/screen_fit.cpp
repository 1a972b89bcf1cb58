// A window that takes the whole screen it opens on.
#include "common/screen_fit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace {
// Shown, the window knows the frame put around it: where the frame would leave the screen,
// the window gives it room.
class FrameRoom : public QObject {
public:
    explicit FrameRoom(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* window = static_cast<QWidget*>(watched);
        const QScreen* screen = window->screen();
        const QRect frame = window->frameGeometry(), inside = window->geometry();
        if (!screen || screen->availableGeometry().contains(frame)) return false;
        const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                               frame.bottom() - inside.bottom());
        window->setGeometry(screen->availableGeometry().marginsRemoved(margins));
        return false;
    }
};
}  // namespace

void FillScreen(QWidget* window) {
    if (const QScreen* screen = window->screen()) window->setGeometry(screen->availableGeometry());
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
    new FrameRoom(window);
}
