#pragma once
#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>

// Records what the program hands to the desktop (files by default, or the addresses of
// another scheme) instead of starting a program for them.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    explicit DesktopRecorder(const QString& scheme = QStringLiteral("file")) : scheme_(scheme) {
        QDesktopServices::setUrlHandler(scheme_, this, "open");
    }
    ~DesktopRecorder() override { QDesktopServices::unsetUrlHandler(scheme_); }
    QStringList opened;
    std::function<void()> whenOpened;   // runs at the moment of each opening
public slots:
    void open(const QUrl& url) {
        opened << (url.isLocalFile() ? url.toLocalFile() : url.toString());
        if (whenOpened) whenOpened();
    }

private:
    QString scheme_;
};
