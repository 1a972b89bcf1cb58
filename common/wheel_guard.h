#pragma once
#include <QObject>

// The mouse wheel turns a spin box or a combo box only while it has the keyboard: one that
// merely passes under the pointer while a page scrolls passes the wheel on to the page, and a
// box no longer takes the focus from the wheel.  Installed on the application, it serves every
// window.
class TWheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
