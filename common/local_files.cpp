// One-value files in the home folder.
#include "core/app_setup.h"
#include "core/mvars.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

// Keeps one UTF-8 value per file under AppSetup.AppPath and takes back just the first line; a file
// that cannot be opened reads as a null string.
QString TMVars::ReadLineFile(const QString& fileName) const {
    QFile file(AppSetup.AppPath + fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    return in.readLine();
}

void TMVars::WriteLineFile(const QString& fileName, const QString& value) const {
    QSaveFile file(AppSetup.AppPath + fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return;
    file.write(value.toUtf8() + '\n');
    // The old file stays in place until commit() puts the new one over it.
    file.commit();
}
