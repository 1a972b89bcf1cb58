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
