/*
 * Carries out shell requests with Qt's file and process classes and reports success as a bool.
 * ShellFileOperation sends copy and delete to recursive helpers, while move and rename go straight
 * to QFile::rename. A folder copy stops at the first entry that fails and leaves what was already
 * copied. DesktopCalculator's result can go to StartProgram unchecked, since an empty name just
 * gives false.
 */
#include "platform/desktop_shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
// Copies a file or a whole folder; an existing target file is replaced, as the shell did
// without asking.
bool copyPath(const QString& source, const QString& dest) {
    const QFileInfo from(source);
    if (!from.exists()) return false;
    QString target = dest;
    // An existing folder as target receives the source under its own name: a.txt copied to /d
    // becomes /d/a.txt.
    if (QFileInfo(dest).isDir()) target = QDir(dest).filePath(from.fileName());
    if (from.isDir()) {
        if (!QDir().mkpath(target)) return false;
        const QDir dir(source);
        for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (!copyPath(entry.filePath(), QDir(target).filePath(entry.fileName()))) return false;
        return true;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Copying a file onto itself must end here, or the remove below would delete the only copy.
    if (QFileInfo(target).absoluteFilePath() == from.absoluteFilePath()) return true;
    // QFile::copy refuses to overwrite, so the old target has to go first.
    QFile::remove(target);
    return QFile::copy(source, target);
}

bool removePath(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) return QDir(path).removeRecursively();
    return QFile::remove(path);
}
}  // namespace

bool DesktopOpen(const QString& fileOrUrl) {
    // A missing absolute path still counts as a file, so it is never parsed as an address.
    const bool file = QFileInfo::exists(fileOrUrl) || QDir::isAbsolutePath(fileOrUrl);
    const QUrl url = file ? QUrl::fromLocalFile(QFileInfo(fileOrUrl).absoluteFilePath()) : QUrl(fileOrUrl);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool ShellFileOperation(const QString& source, const QString& dest, int operation) {
    switch (operation) {
    case FO_COPY: return copyPath(source, dest);
    case FO_MOVE:
    case FO_RENAME:
        // Only a move goes into an existing folder; a rename takes dest as the full new name.
        // QFile::rename does not overwrite an existing file.
        if (QFileInfo(dest).isDir() && operation == FO_MOVE)
            return QFile::rename(source, QDir(dest).filePath(QFileInfo(source).fileName()));
        return QFile::rename(source, dest);
    case FO_DELETE: return removePath(source);
    default: return false;
    }
}

QString DesktopCalculator() {
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"})
        if (const QString path = QStandardPaths::findExecutable(QLatin1String(name)); !path.isEmpty()) return path;
    return QString();
}

bool StartProgram(const QString& program) { return !program.isEmpty() && QProcess::startDetached(program, {}); }
