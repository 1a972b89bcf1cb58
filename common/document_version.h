#pragma once
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class SqlTransaction;

// A saved document's version: every save of a reopened document moves the stamp on its rows on
// by one, so a save over an older version than the stored one (another station saved or deleted
// the document since it was loaded) is refused and writes nothing.  Two stations may still
// browse the same document.
struct DocumentStamp {
    QString table;          // "aOutMemo"
    QString numberColumn;   // "OutBase_No"
};

inline const QString kDocumentChangedElsewhere = QStringLiteral("此单据已被其他人修改，请重新打开！");

// A statement with its values, bound in order.
using VersionStatement = QPair<QString, QVariantList>;

// The version a saved document stands at: 0 for one no save has stamped.
int StoredDocumentVersion(QSqlDatabase db, const DocumentStamp& s, const QString& unit, const QString& no);
// Moves the document from the loaded version to the next; it touches no row when another
// station moved it first.  It comes before every other statement of the save, so a station
// saving at the same moment meets it as an update conflict.
VersionStatement VersionClaim(const DocumentStamp& s, const QString& unit, const QString& no, int loaded);
// The rows the save added, under the document's number (which the save may have changed),
// carry the new version too.
VersionStatement VersionStampOf(const DocumentStamp& s, const QString& unit, const QVariant& no, int loaded);

// Firebird, inside the save's transaction: the claim (false when another station moved the
// document) and the stamp.
bool ClaimDocumentVersion(SqlTransaction& tx, const DocumentStamp& s, const QString& unit, const QString& no, int loaded);
void StampDocumentVersion(SqlTransaction& tx, const DocumentStamp& s, const QString& unit, const QString& no, int loaded);
// SQL Server, values quoted: the claim that ends the batch with kDocumentChangedElsewhere when
// it touched nothing, and the stamp of the number the expression gives ("@NewNo" or quoted).
QString ClaimDocumentVersionMs(const DocumentStamp& s, const QString& unit, const QString& no, int loaded);
QString StampDocumentVersionMs(const DocumentStamp& s, const QString& unit, const QString& noExpression, int loaded);
