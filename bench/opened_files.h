#pragma once
#include <QObject>
#include <QString>
#include <QUrl>

// Files the program hands to the desktop are only noted: no viewer starts during a benchmark.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles();
    ~OpenedFiles() override;
    QString last;
public slots:
    void open(const QUrl& url);
};
