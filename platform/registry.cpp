#include "platform/registry.h"

#include "platform/ini_file.h"

#include <QFileInfo>

namespace {
// An empty section keeps a key that holds no values yet.
const QString kMarker = QStringLiteral("@");
}

TRegistry::TRegistry(const QString& iniPath) : path_(iniPath) {}

bool TRegistry::writable() const {
    const QFileInfo file(path_);
    return file.exists() ? file.isWritable() : QFileInfo(file.absolutePath()).isWritable();
}

bool TRegistry::KeyExists(const QString& path) const { return TIniFile(path_).SectionExists(path); }

bool TRegistry::OpenKey(const QString& path, bool create) {
    if (KeyExists(path)) {
        current_ = path;
        return true;
    }
    if (!create || !writable()) return false;
    TIniFile(path_).WriteString(path, kMarker, QString());
    if (!KeyExists(path)) return false;
    current_ = path;
    return true;
}

bool TRegistry::WriteString(const QString& name, const QString& value) {
    if (current_.isEmpty() || !writable()) return false;
    TIniFile ini(path_);
    ini.WriteString(current_, name, value);
    return TIniFile(path_).ReadString(current_, name, QStringLiteral("\x01")) == value;
}

bool TRegistry::WriteInteger(const QString& name, int value) { return WriteString(name, QString::number(value)); }

QString TRegistry::ReadString(const QString& name) const {
    return current_.isEmpty() ? QString() : TIniFile(path_).ReadString(current_, name, QString());
}

bool TRegistry::DeleteKey(const QString& path) {
    if (!writable()) return false;
    TIniFile ini(path_);
    bool found = false;
    const QString below = path + '\\';
    for (const QString& section : ini.Sections())
        if (section.compare(path, Qt::CaseInsensitive) == 0 || section.startsWith(below, Qt::CaseInsensitive)) {
            ini.EraseSection(section);
            found = true;
        }
    return found;
}
