#pragma once
// The page file a report store made while it was created, reached through the descriptor the
// store holds open in the temporary folder (the file may have no name there), so that a test
// can damage it on purpose.
#include <QDir>
#include <QFileInfo>
#include <QStringList>

struct OpenPageFile {
    QStringList before = open();
    static QStringList open() {
        QStringList files;
        for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
            if (fd.symLinkTarget().startsWith(QDir::tempPath() + '/')) files << fd.filePath();
        return files;
    }
    // The one opened since; empty when there is not exactly one.
    QString path() const {
        QStringList made = open();
        made.removeIf([this](const QString& f) { return before.contains(f); });
        return made.size() == 1 ? made.first() : QString();
    }
};
