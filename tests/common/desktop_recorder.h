#pragma once
#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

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
public slots:
    void open(const QUrl& url) { opened << (url.isLocalFile() ? url.toLocalFile() : url.toString()); }

private:
    QString scheme_;
};
