#pragma once
// Writing exchange files: one line per table of delete and insert statements, the stock
// blocks of the files for head office's finance, and a whole run of the export form.
#include "exchange/exchange_tables.h"

#include <QFile>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// The lines of a file in UTF-8 ending in CR LF, the header before the first of them; a file
// that got no line is never created.  Throws std::runtime_error (in Chinese) when it cannot
// be written.
class ExchangeFile {
public:
    ExchangeFile(const QString& path, const QString& header);
    void Write(const QString& piece);   // part of the current line
    void EndLine();
    bool Written() const { return file_.isOpen(); }
    QString Path() const { return file_.fileName(); }

private:
    void open();
    QFile file_;
    QString header_;
    bool lineOpen_ = false;
};

// The line of one table of a run; nothing when it has no rows.  Throws.
void WriteTableStatements(ExchangeFile& file, QSqlDatabase db, const ExportStep& step, const QString& currentUnit,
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
