#pragma once
// Writing exchange files: one line per table of delete and insert statements, the stock
// blocks of the files for head office's finance, and a whole run of the export form.
#include "config/exchange_tables.h"
#include "platform/whole_file.h"

#include <QCryptographicHash>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// The lines of a file in UTF-8 ending in CR LF, the header (if any) before the first of them;
// a file that got no line is never created.  It counts the rows written and the checksum of every
// byte for its end line.  The file appears only once it is written whole: one that cannot be
// (a full disk) is never left behind, and std::runtime_error says why in Chinese.
class ExchangeFile {
public:
    ExchangeFile(const QString& path, const QString& header);
    void Write(const QString& piece);   // part of the current line
    void EndLine();
    void CountRow() { ++rows_; }
    // The end line (ExchangeEndLine) of a file that got lines, then Commit.
    void Finish(const QString& kind, const QString& fromUnit);
    // Puts the file written in its place; false when it got no line (no file).
    bool Commit();
    bool Written() const { return file_.isOpen(); }
    QString Path() const { return file_.fileName(); }

private:
    void open();
    void put(const QByteArray& bytes);
    [[noreturn]] void failed(const FileWriteResult& why);
    QSaveFile file_;
    QString header_;
    bool lineOpen_ = false;
    qint64 rows_ = 0;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
};

// The line of one table of a run; nothing when it has no rows.  Throws.
// With levelUpdate the units' line ends with the level update of `unit` (the unit whose data
// the file carries).
void WriteTableStatements(ExchangeFile& file, QSqlDatabase db, const ExportStep& step, const QString& unit,
                          bool levelUpdate);
// The two lines of update-or-insert blocks of the unit's stock rows and out rows.  Throws.
void WriteStockBlocks(ExchangeFile& file, QSqlDatabase db, bool firebird, const QString& unit);
// The unit's stock per goods item as it stands, in place of its earlier rows.  Throws.
void FillRemainNum(QSqlDatabase db, const QString& unit, const QString& operatorName);

// A run of the export form: the file is written anew; the status hears each table done.
// False when nothing had rows (no file) ; throws on failure.
struct ExportRun {
    QString file;
    QString headerUnit;
    QString currentUnit;
    QString operatorName;
    bool firebird = true;
    ExportChoice choice;
    std::function<void(const ExportStep& step)> tableDone;
};
bool ExportAll(QSqlDatabase db, const ExportRun& run);

// The extension (those of code, data and distribution files as set in PrnInfor) and the word
// of the proposed name of each kind.
QString ExchangeExtension(ExchangeKind kind, bool firebird);
QString ExchangeWord(ExchangeKind kind);
// The kind as the end line of a file names it.
QString ExchangeKindName(ExchangeKind kind);
