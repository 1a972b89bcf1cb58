#pragma once
#include <QString>
#include <QStringList>
#include <QList>

#include "platform/whole_file.h"

// A Windows-style ini file: [Section] and key=value lines, names compared without regard
// to case, written back in the order read and with the line ends read so that hand-made files
// stay readable.  Every change writes the whole file anew (put_off_files.h: a full disk puts the
// write off, and the content put off is what this object reads), or, after HoldWrites(), the changes wait in memory
// for one write by UpdateFile(); a file that is there but could not be read is never written
// over with the little this object holds.  The writers return false when the file kept its old
// content; the failure hook hears why, unless the caller tells it itself.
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
    // An action that sets many keys writes the file once: from here on the writers only change
    // what this object holds, and UpdateFile() writes it.
    void HoldWrites() { holding_ = true; }
    // Writes the held changes as one whole file (none: the file is left alone).  A failed write
    // keeps them held for the next.
    bool UpdateFile();
    // Why the last write of the file failed (ok when it did not).
    const FileWriteResult& LastWrite() const { return lastWrite_; }
    // Forgets every section: what follows is the whole new content, whatever the file held.
    bool Clear();

private:
    struct Entry { QString key, value; };
    struct Section { QString name; QList<Entry> entries; };
    void load();
    bool save();
    bool changed();
    Section* find(const QString& name);
    const Section* find(const QString& name) const;

    QString path_;
    QList<Section> sections_;
    QString eol_ = QStringLiteral("\n");
    bool readFailed_ = false;
    bool holding_ = false;
    bool held_ = false;   // changes not yet written
    Failures failures_;
    FileWriteResult lastWrite_;
};
