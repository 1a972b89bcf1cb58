#pragma once
#include <QString>
#include <QStringList>
#include <QList>

// A Windows-style ini file: [Section] and key=value lines, names compared without regard
// to case, written back in the order read so that hand-made files stay readable.
class TIniFile {
public:
    explicit TIniFile(const QString& path);

    bool exists() const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    QStringList ReadSection(const QString& section) const;  // the keys of a section
    bool SectionExists(const QString& section) const;
    QStringList Sections() const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

private:
    struct Entry { QString key, value; };
    struct Section { QString name; QList<Entry> entries; };
    void load();
    void save() const;
    Section* find(const QString& name);
    const Section* find(const QString& name) const;

    QString path_;
    QList<Section> sections_;
};
