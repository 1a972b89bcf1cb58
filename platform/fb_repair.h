#pragma once
#include <QMap>
#include <QString>

// Validation and mend of a Firebird database file by the embedded engine itself (the work of
// gfix -validate -full and gfix -mend): an attachment with the engine's verify switches,
// whose counts are read back from the database information.  The file must not be open.
struct FbFileCheck {
    enum Result {
        Sound,      // the engine found nothing wrong (warnings at most)
        Damaged,    // the engine read the file and found errors in it
        Unusable,   // the engine cannot read the file as a database at all
    };
    Result result = Sound;
    int errors = 0;     // the errors the engine counted
    int warnings = 0;
    QMap<QString, int> errorsByKind;   // the errors by what they were found in ("记录", "数据页" …)
    QString engineText;   // the engine's own words, for the error log
};

// Validates without letting the engine correct anything it finds.
FbFileCheck ValidateFirebirdFile(const QString& path);
// Mends what the engine can (damaged records and pages are left out), then validates again.
FbFileCheck MendFirebirdFile(const QString& path);
// "记录1处、数据页2处": the errors of a check by kind.
QString FbErrorKindsText(const FbFileCheck& check);

// What a database file's own pages say of it, read before the engine is let near it (an
// attachment writes to the header page at once, so a damaged file would be changed before
// anyone is told): a header page of this engine's, and the file as long as its page
// inventory says pages are in use.
struct FbFileShape {
    enum Result {
        Whole,          // as long as its pages in use
        NotADatabase,   // no header page of a Firebird database
        CutShort,       // ends before its last page in use, or inside a page
        Damaged,        // a page inventory page where the file has another page
    };
    Result result = Whole;
    qint64 pagesInUse = 0;    // by the page inventory, as far as it could be read
    qint64 pagesInFile = 0;   // whole pages
    // The shape in the engine's manner of words, for the error log and the fault's kind.
    QString engineText() const;
};
FbFileShape InspectFirebirdFile(const QString& path);
