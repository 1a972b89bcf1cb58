// A function window's frame closes with its window.
#include "common/function_frame.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QTimer>

namespace {
class TFrameFollower : public QObject {
public:
    explicit TFrameFollower(QMdiSubWindow* frame) : QObject(frame), frame_(frame) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == frame_ && event->type() == QEvent::Close) {
            // The frame closes its window itself, and itself with it; the mark lasts while
            // that close runs.
            frameCloses_ = true;
            QTimer::singleShot(0, this, [this] { frameCloses_ = false; });
        } else if (watched == frame_->widget() && event->type() == QEvent::HideToParent && !frameCloses_ &&
                   !frame_->isMinimized() && !frame_->isShaded()) {
            // A frame minimised or rolled up hides its window too, and stays.  The frame is not
            // closed again (the window has had its say and would ask a second time): it goes
            // once the window's own close is over.
            frame_->hide();
            frame_->deleteLater();
        }
        return false;
    }

private:
    QMdiSubWindow* frame_;
    bool frameCloses_ = false;
};
}  // namespace

void FollowWindowClose(QMdiSubWindow* frame) {
    auto* follower = new TFrameFollower(frame);
    frame->installEventFilter(follower);
    if (QWidget* w = frame->widget()) w->installEventFilter(follower);
}
