// A window that takes the whole screen it opens on.
#include "common/screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
QRect& setArea() {
    static QRect area;
    return area;
}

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

QRect ScreenArea() {
    if (!setArea().isEmpty()) return setArea();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void SetScreenArea(const QRect& area) { setArea() = area; }

void FitReopenedWindow(QWidget* window, ReopenedFit fit) {
    const int width = ScreenArea().width();
    // A window not sized yet would take its natural height at its show.
    const int own = window->testAttribute(Qt::WA_Resized) ? window->height() : window->sizeHint().expandedTo(window->minimumSizeHint()).height();
    const int height = fit == ReopenedFit::WidthOnly ? own : width == 1024 ? 604 : 490;
    window->resize(fit == ReopenedFit::FullWidth ? width : width - 1, height);
}
