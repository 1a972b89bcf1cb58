// Every window lets the operator out: in both series each one the menu, the navigator or
// another window's button opens closes by its 返回 and by the × of its frame, as a window
// manager sends it, and is gone afterwards: no frame left standing, nothing left registered
// under its name.
#include "tests/shell/new_shop.h"

#include "common/window_registry.h"
#include "platform/app_control.h"
#include "platform/dialog_host.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QWindow>

namespace every_window_closes_test {

enum class CloseBy { Return, TitleBar };

// An operator on the way out: keeps nothing unsaved and gives up what was typed; any other
// question gets its default answer, as in the other walks through every window.
class LeavingOperator : public DialogHost {
public:
    LeavingOperator() : previous_(&DialogHost::current()) { DialogHost::install(this); }
    ~LeavingOperator() override { DialogHost::install(previous_); }
    int messageBox(const MessageRequest& r) override {
        if (r.buttons.contains(IDNO) && r.text.contains(QStringLiteral("保存"))) return IDNO;
        if (r.buttons.contains(IDYES) && r.text.contains(QStringLiteral("放弃"))) return IDYES;
        return r.defaultButton;
    }
    QString chooseFile(const FileRequest&) override { return {}; }

private:
    DialogHost* previous_;
};

// The window's own 返回, where it has one it can be clicked.
QAbstractButton* returnButton(QWidget* w) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->window() == w->window() && b->isVisible() && b->isEnabled() && QString(b->text()).remove('&').startsWith(QStringLiteral("返回")))
            return b;
    return nullptr;
}

class EveryWindowCloses : public ::testing::TestWithParam<std::tuple<const char*, CloseBy>> {
protected:
    EveryWindowCloses() : shop(std::get<0>(GetParam())), by_(std::get<1>(GetParam())) {
        SetRestartHandler([](const QString&) {});   // a command that would start the program anew
    }
    ~EveryWindowCloses() override { SetRestartHandler(nullptr); }

    // Runs what opens windows and closes each as it shows, a modal one while it runs, the
    // others in the work area once the command returns.
    void Visit(const QString& what, const std::function<void()>& open) {
        SCOPED_TRACE(what.toStdString());
        const QList<QMdiSubWindow*> framesBefore = Main_F->MdiArea->subWindowList();
        const QList<QWidget*> before = QApplication::topLevelWidgets();
        QSet<QWidget*> seen;
        {
            ModalWatch modal([&](QWidget* w) {
                seen.insert(w);
                closeTopLevel(what, w);
            });
            open();
            QApplication::processEvents();
        }
        QApplication::setActiveWindow(Main_F);
        for (QMdiSubWindow* sub : Main_F->MdiArea->subWindowList())
            if (!framesBefore.contains(sub)) closeFrame(what, sub);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.contains(w) && !seen.contains(w) && !qobject_cast<QMenu*>(w) && w != Main_F) closeTopLevel(what, w);
        ++visited_;
    }

    void closeTopLevel(const QString& what, QWidget* w) {
        QPointer<QWidget> alive(w);
        const QString title = w->windowTitle();
        if (QAbstractButton* exit = by_ == CloseBy::Return ? returnButton(w) : nullptr) QTest::mouseClick(exit, Qt::LeftButton);
        else if (w->windowHandle()) w->windowHandle()->close();   // the window manager's close
        else w->close();
        QApplication::processEvents();
        ++met_;
        if (!alive || !alive->isVisible()) return;
        fault(what, title);
        CloseModalWindow(alive);
        if (alive) alive->hide();
    }

    void closeFrame(const QString& what, QMdiSubWindow* sub) {
        QPointer<QMdiSubWindow> alive(sub);
        const QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        const QString name = sub->objectName();
        QAbstractButton* exit = by_ == CloseBy::Return && sub->widget() ? returnButton(sub->widget()) : nullptr;
        if (exit) QTest::mouseClick(exit, Qt::LeftButton);
        else sub->close();   // the × of its title bar
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool gone = !alive || !Main_F->MdiArea->subWindowList().contains(alive.data());
        ++met_;
        if (!gone || (!name.isEmpty() && MVars->OpenForms.contains(name))) {
            fault(what, title);
            delete alive.data();
        }
    }

    void fault(const QString& what, const QString& title) {
        faults_ << what + QStringLiteral(" [") + title + QStringLiteral("] ") +
                       (by_ == CloseBy::Return ? QStringLiteral("返回后仍在") : QStringLiteral("点×后仍在"));
    }

    NewShop shop;
    LeavingOperator leaving_;
    CloseBy by_;
    int visited_ = 0, met_ = 0;
    QStringList faults_;
};

TEST_P(EveryWindowCloses, ByItsReturnAndByTheFramesCross) {
    const QSet<QString> reached = VisitMenuAndNavigator([this](const QString& what, const std::function<void()>& open) { Visit(what, open); });
    // The windows opened from other windows' buttons (成批修改, 成批新建, …): a dialog runs
    // modally, any other stands in the work area, as their openers show them.
    const auto windows = RegisteredWindows();
    for (auto w = windows.cbegin(); w != windows.cend(); ++w) {
        if (reached.contains(w.key())) continue;
        Visit(w.key(), [&] {
            const WindowRole role{.regName = w.key(), .title = w.key(), .condition = {}};
            QWidget* made = MakeWindow(w.key(), role);
            if (!made) return;
            if (qobject_cast<QDialog*>(made)) return ShowModalWindow(made);
            Main_F->OpenQueryFunction({QString(), w.key(), nullptr, [made](QWidget*) { return made; }, {}, true}, w.key());
        });
    }
    std::printf("%d windows met from %d items, links and registrations\n", met_, visited_);
    EXPECT_GT(met_, 150);
    EXPECT_TRUE(faults_.isEmpty()) << faults_.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Series, EveryWindowCloses,
                         ::testing::Combine(::testing::Values("orvomedi", "orvofix"), ::testing::Values(CloseBy::Return, CloseBy::TitleBar)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) == CloseBy::Return ? "_Return" : "_Cross");
                         });

}  // namespace every_window_closes_test
