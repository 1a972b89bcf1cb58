#pragma once
#include <QString>
#include <QStringList>
#include <QList>

// A Windows-style ini file: [Section] and key=value lines, names compared without regard
// to case, written back in the order read so that hand-made files stay readable.  Every change
// writes the whole file anew (whole_file.h); a file that is there but could not be read is
// never written over with the little this object holds.  The writers return false when the
// file kept its old content; the failure hook hears why, unless the caller tells it itself.
class TIniFile {
public:
    enum class Failures { Heard, CallerTells };
    explicit TIniFile(const QString& path, Failures failures = Failures::Heard);

    bool exists() const;
    // The file is there but could not be read: its values read as the defaults.
    bool ReadFailed() const { return readFailed_; }
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    bool WriteString(const QString& section, const QString& key, const QString& value);
    QStringList ReadSection(const QString& section) const;  // the keys of a section
    bool SectionExists(const QString& section) const;
    QStringList Sections() const;
    bool EraseSection(const QString& section);
    bool DeleteKey(const QString& section, const QString& key);

private:
    struct Entry { QString key, value; };
    struct Section { QString name; QList<Entry> entries; };
    void load();
    bool save() const;
    Section* find(const QString& name);
    const Section* find(const QString& name) const;

    QString path_;
    QList<Section> sections_;
    bool readFailed_ = false;
    Failures failures_;
};
