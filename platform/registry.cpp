/*
 * Keeps registry-like keys as sections of one ini file. OpenKey chooses the current key, which the
 * reading and writing of values then use; without one, writes fail and reads give an empty string.
 * Each operation opens the ini file anew, so no content is held between calls.
 */
#include "platform/registry.h"

#include "platform/ini_file.h"

#include <QFileInfo>

namespace {
// An empty section keeps a key that holds no values yet.
const QString kMarker = QStringLiteral("@");
// Every write says whether it took; the callers name what failed.
constexpr TIniFile::Failures kCallerTells = TIniFile::Failures::CallerTells;
}

TRegistry::TRegistry(const QString& iniPath) : path_(iniPath) {}

bool TRegistry::writable() const {
    const QFileInfo file(path_);
    // A file not yet made counts as writable when its folder is.
    return file.exists() ? file.isWritable() : QFileInfo(file.absolutePath()).isWritable();
}

bool TRegistry::KeyExists(const QString& path) const { return TIniFile(path_, kCallerTells).SectionExists(path); }

bool TRegistry::OpenKey(const QString& path, bool create) {
    if (KeyExists(path)) {
        current_ = path;
        return true;
    }
    if (!create || !writable()) return false;
    TIniFile(path_, kCallerTells).WriteString(path, kMarker, QString());
    // Looking again shows whether the marker reached the file. On failure the key opened before
    // stays current.
    if (!KeyExists(path)) return false;
    current_ = path;
    return true;
}

bool TRegistry::WriteString(const QString& name, const QString& value) {
    if (current_.isEmpty() || !writable()) return false;
    TIniFile ini(path_, kCallerTells);
    ini.WriteString(current_, name, value);
    // The value is read back through a new object to prove the write. The default "\x01" tells a
    // missing entry from one that is stored empty.
    return TIniFile(path_, kCallerTells).ReadString(current_, name, QStringLiteral("\x01")) == value;
}

bool TRegistry::WriteInteger(const QString& name, int value) { return WriteString(name, QString::number(value)); }

QString TRegistry::ReadString(const QString& name) const {
    return current_.isEmpty() ? QString() : TIniFile(path_, kCallerTells).ReadString(current_, name, QString());
}

bool TRegistry::DeleteKey(const QString& path) {
    if (!writable()) return false;
    TIniFile ini(path_, kCallerTells);
    bool found = false;
    // The added backslash limits the match to real subkeys: deleting "A\B" takes "A\B\C" but
    // leaves "A\BC".
    const QString below = path + '\\';
    for (const QString& section : ini.Sections())
        if (section.compare(path, Qt::CaseInsensitive) == 0 || section.startsWith(below, Qt::CaseInsensitive)) {
            ini.EraseSection(section);
            found = true;
        }
    return found;
}
