/*
 * Parses an ini file into an ordered list of sections and entries once, at construction, and
 * answers every lookup from that list. A writer changes the list first and then goes through
 * changed(), which either saves at once or, while writes are held, only marks the list as unsaved
 * until UpdateFile() runs. Saving rebuilds the whole text from the list, so the list must be
 * complete before it may replace what is on disk.
 */
#include "platform/ini_file.h"

#include "platform/put_off_files.h"

#include <QFile>
#include <QTextStream>

TIniFile::TIniFile(const QString& path, Failures failures) : path_(path), failures_(failures) { load(); }

bool TIniFile::exists() const { return QFile::exists(path_); }

void TIniFile::load() {
    sections_.clear();
    readFailed_ = false;
    // What a full disk put off is the file's content until it is written.
    std::optional<QByteArray> bytes = PutOffContent(path_);
    if (!bytes) {
        QFile file(path_);
        // A missing file is no failure: the list stays empty, and a later save may create the
        // file.
        if (!file.exists()) return;
        if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
        // An error partway through also counts, so half a file is never taken for the whole and
        // written back.
        if (!bytes || file.error() != QFileDevice::NoError) {
            readFailed_ = true;
            return;
        }
    }
    // A file made on Windows keeps its line ends when it is written back.
    eol_ = bytes->contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QTextStream in(*bytes);
    in.setEncoding(QStringConverter::Utf8);
    Section* current = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A section that appears again, in whatever case, continues the first one: entries
            // under [Main] and a later [main] end up together under "Main".
            current = find(name);
            if (!current) {
                sections_.append({name, {}});
                // Taken anew after the append, which may move the sections in memory.
                current = &sections_.last();
            }
            continue;
        }
        const int eq = line.indexOf('=');
        if (eq < 0 || !current) continue;
        // Only the first '=' divides the line: "a = b=c" gives the key "a" and the value "b=c".
        current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
}

bool TIniFile::save() {
    const auto failed = [this](const FileWriteResult& why) {
        lastWrite_ = why;
        if (failures_ == Failures::Heard) ReportFileWriteFailure(path_, why);
        return false;
    };
    if (readFailed_) return failed({.ok = false, .oldUnread = true, .reason = QStringLiteral("the file could not be read")});
    QString text;
    for (const Section& s : sections_) {
        text += '[' + s.name + ']' + eol_;
        for (const Entry& e : s.entries) text += e.key + '=' + e.value + eol_;
        text += eol_;
    }
    const FileWriteResult written = WriteOrPutOff(path_, text.toUtf8());
    lastWrite_ = written;
    return written.ok || failed(written);
}

// True while writes are held means only that the change is in memory; the disk's answer comes from
// UpdateFile().
bool TIniFile::changed() {
    if (!holding_) return save();
    held_ = true;
    return true;
}

bool TIniFile::UpdateFile() {
    if (!held_) return true;
    held_ = !save();
    return !held_;
}

bool TIniFile::Clear() {
    sections_.clear();
    // With the old content given up on purpose, nothing unread is left to protect, so save() may
    // write again.
    readFailed_ = false;
    return changed();
}

TIniFile::Section* TIniFile::find(const QString& name) {
    for (Section& s : sections_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

const TIniFile::Section* TIniFile::find(const QString& name) const {
    // The cast is sound because the other overload only searches, and the result is const again.
    return const_cast<TIniFile*>(this)->find(name);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) return e.value;
    return def;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    Section* s = find(section);
    if (!s) {
        sections_.append({section, {}});
        s = &sections_.last();
    }
    for (Entry& e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            // A key that keeps its value leaves the file alone: every save waits for the disk.
            if (e.value == value) return true;
            e.value = value;
            return changed();
        }
    s->entries.append({key, value});
    return changed();
}

QStringList TIniFile::ReadSection(const QString& section) const {
    QStringList keys;
    if (const Section* s = find(section))
        for (const Entry& e : s->entries) keys << e.key;
    return keys;
}

bool TIniFile::SectionExists(const QString& section) const { return find(section) != nullptr; }

QStringList TIniFile::Sections() const {
    QStringList names;
    for (const Section& s : sections_) names << s.name;
    return names;
}

bool TIniFile::EraseSection(const QString& section) {
    for (int i = 0; i < sections_.size(); ++i)
        if (sections_[i].name.compare(section, Qt::CaseInsensitive) == 0) {
            sections_.removeAt(i);
            return changed();
        }
    // Nothing to erase counts as success and leaves the file unwritten.
    return true;
}

bool TIniFile::DeleteKey(const QString& section, const QString& key) {
    Section* s = find(section);
    if (!s) return true;
    for (int i = 0; i < s->entries.size(); ++i)
        if (s->entries[i].key.compare(key, Qt::CaseInsensitive) == 0) {
            s->entries.removeAt(i);
            return changed();
        }
    return true;
}
