#include "platform/ini_file.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

TIniFile::TIniFile(const QString& path) : path_(path) { load(); }

bool TIniFile::exists() const { return QFile::exists(path_); }

void TIniFile::load() {
    sections_.clear();
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    Section* current = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = find(name);
            if (!current) {
                sections_.append({name, {}});
                current = &sections_.last();
            }
            continue;
        }
        const int eq = line.indexOf('=');
        if (eq < 0 || !current) continue;
        current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
}

void TIniFile::save() const {
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    for (const Section& s : sections_) {
        out << '[' << s.name << "]\n";
        for (const Entry& e : s.entries) out << e.key << '=' << e.value << '\n';
        out << '\n';
    }
    out.flush();
    file.commit();
}

TIniFile::Section* TIniFile::find(const QString& name) {
    for (Section& s : sections_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

const TIniFile::Section* TIniFile::find(const QString& name) const {
    return const_cast<TIniFile*>(this)->find(name);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) return e.value;
    return def;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    Section* s = find(section);
    if (!s) {
        sections_.append({section, {}});
        s = &sections_.last();
    }
    for (Entry& e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            // A key that keeps its value leaves the file alone: every save waits for the disk.
            if (e.value == value) return;
            e.value = value;
            save();
            return;
        }
    s->entries.append({key, value});
    save();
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

void TIniFile::EraseSection(const QString& section) {
    for (int i = 0; i < sections_.size(); ++i)
        if (sections_[i].name.compare(section, Qt::CaseInsensitive) == 0) {
            sections_.removeAt(i);
            save();
            return;
        }
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
    Section* s = find(section);
    if (!s) return;
    for (int i = 0; i < s->entries.size(); ++i)
        if (s->entries[i].key.compare(key, Qt::CaseInsensitive) == 0) {
            s->entries.removeAt(i);
            save();
            return;
        }
}
