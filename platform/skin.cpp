#include "platform/skin.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

TSkinData::TSkinData(QObject* owner, const QString& skinFile) : QObject(owner), skinFile_(skinFile) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::style())
        desktopStyle_ = QApplication::style()->name();
}

TSkinData::~TSkinData() { SetActive(false); }

void TSkinData::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const QString style = active ? QStringLiteral("Fusion") : desktopStyle_;
    if (!style.isEmpty()) QApplication::setStyle(QStyleFactory::create(style));
}
