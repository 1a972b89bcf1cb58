/*
 * Switches the application's Qt style by name, remembering at construction the style it found and
 * putting it back on destruction; without a QApplication it changes nothing.
 */
#include "platform/skin.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {
bool widgetsRun() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void applyStyle(const QString& name) {
    if (name.isEmpty() || !widgetsRun()) return;
    // The style already in use, in whatever case it is spelled, is not set again.
    if (QApplication::style() && QApplication::style()->name().compare(name, Qt::CaseInsensitive) == 0) return;
    // An unknown name creates no style, and the current one stays.
    if (QStyle* style = QStyleFactory::create(name)) QApplication::setStyle(style);
}
}  // namespace

TSkinData::TSkinData(QObject* owner) : QObject(owner) {
    if (widgetsRun() && QApplication::style()) desktopStyle_ = QApplication::style()->name();
}

TSkinData::~TSkinData() { applyStyle(desktopStyle_); }

QString TSkinData::StyleName(bool active) { return active ? QStringLiteral("Fusion") : QStringLiteral("Windows"); }

void TSkinData::SetActive(bool active) {
    active_ = active;
    applyStyle(StyleName(active));
}
