#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class QKeyEvent;
class QWidget;

// Keys typed ahead of the window that is to take them (a scanner sends a code in a few
// milliseconds): kept in order until that window is ready, then handed to where its cursor
// stands, and later ones at once.
class TypedKeys {
public:
    // `holder` is the window the keys were typed at: never the one they are handed to.
    explicit TypedKeys(QWidget* holder = nullptr);
    ~TypedKeys();
    TypedKeys(const TypedKeys&) = delete;
    TypedKeys& operator=(const TypedKeys&) = delete;

    // A key typed: held, or handed on once there is where to.  The release of a key pressed
    // before the holding began is not a key typed here and goes nowhere.
    void Take(const QKeyEvent& key);
    // The held keys go to `to`'s cursor now, and later ones as they come.
    void PassOn(QWidget* to);
    // Nothing held or typed later goes anywhere.
    void Drop();

private:
    void passOn(const QKeyEvent& key);
    QWidget* holder_;
    QList<QKeyEvent*> held_;
    QSet<int> pressed_;
    QPointer<QWidget> to_;
    bool dropping_ = false;
};

// Windows held still while another has the cashier's attention, as behind a modal dialog, but
// what is typed at them goes to `take`: the window system still sends keys to a window for a
// moment after another shows or it comes back to the front, and a modal dialog would drop them.
// Their shortcuts, mouse buttons and closing do nothing meanwhile.
class WindowsHeld : public QObject {
public:
    WindowsHeld(const QList<QWidget*>& windows, std::function<void(const QKeyEvent&)> take);
    ~WindowsHeld() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool held(QObject* o) const;
    QList<QPointer<QWidget>> windows_;
    std::function<void(const QKeyEvent&)> take_;
};
