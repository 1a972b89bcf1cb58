/*
 * Guards document saves with an optimistic lock: a save goes through only while the stored version
 * equals the loaded one, and leaves it one higher. Within a save the claim runs first, then the
 * document's own writes, then the stamp. Firebird gets bound statements run in a SqlTransaction,
 * while SQL Server gets text to join into a batch.
 */
#include "common/document_version.h"

#include "core/sql_lang.h"
#include "core/sql_transaction.h"

// With loaded 3, a row at 3 becomes 4, and a second station that also loaded 3 then matches
// nothing. Coalesce lets a row with a null version be claimed as 0.
VersionStatement VersionClaim(const DocumentStamp& s, const QString& unit, const QString& no, int loaded) {
    return {QStringLiteral("update ") + s.table + QStringLiteral(" set Doc_Version=? where ComUnit_ID=? and ") + s.numberColumn +
                QStringLiteral("=? and coalesce(Doc_Version,0)=?"),
            {loaded + 1, unit, no, loaded}};
}

// No old version is tested, because added rows do not carry the loaded one; rows already claimed
// just get the same number again.
VersionStatement VersionStampOf(const DocumentStamp& s, const QString& unit, const QVariant& no, int loaded) {
    return {QStringLiteral("update ") + s.table + QStringLiteral(" set Doc_Version=? where ComUnit_ID=? and ") + s.numberColumn +
                QStringLiteral("=?"),
            {loaded + 1, unit, no}};
}

// The aggregate returns a row even when nothing matches; its null then reads as 0.
int StoredDocumentVersion(QSqlDatabase db, const DocumentStamp& s, const QString& unit, const QString& no) {
    QSqlQuery q = SqlExec(db,
                          QStringLiteral("select max(coalesce(Doc_Version,0)) from ") + s.table +
                              QStringLiteral(" where ComUnit_ID=? and ") + s.numberColumn + QStringLiteral("=?"),
                          {unit, no});
    return q.next() ? q.value(0).toInt() : 0;
}

bool ClaimDocumentVersion(SqlTransaction& tx, const DocumentStamp& s, const QString& unit, const QString& no, int loaded) {
    const VersionStatement claim = VersionClaim(s, unit, no, loaded);
    // On false the caller must abandon the save.
    return tx.Exec(claim.first, claim.second).numRowsAffected() > 0;
}

void StampDocumentVersion(SqlTransaction& tx, const DocumentStamp& s, const QString& unit, const QString& no, int loaded) {
    const VersionStatement stamp = VersionStampOf(s, unit, no, loaded);
    tx.Exec(stamp.first, stamp.second);
}

QString ClaimDocumentVersionMs(const DocumentStamp& s, const QString& unit, const QString& no, int loaded) {
    return QStringLiteral(" update ") + s.table + QStringLiteral(" set Doc_Version=") + QString::number(loaded + 1) +
           QStringLiteral(" where ComUnit_ID=") + QuotedStr(unit) + QStringLiteral(" and ") + s.numberColumn + '=' + QuotedStr(no) +
           QStringLiteral(" and coalesce(Doc_Version,0)=") + QString::number(loaded) +
           QStringLiteral(" if @@ROWCOUNT=0 begin RAISERROR(N'") + kDocumentChangedElsewhere +
           QStringLiteral("',16,1) if @@TRANCOUNT>0 rollback tran return end ");
}

// The number goes in unquoted so that it can be a batch variable; a literal must arrive already
// quoted.
QString StampDocumentVersionMs(const DocumentStamp& s, const QString& unit, const QString& noExpression, int loaded) {
    return QStringLiteral(" update ") + s.table + QStringLiteral(" set Doc_Version=") + QString::number(loaded + 1) +
           QStringLiteral(" where ComUnit_ID=") + QuotedStr(unit) + QStringLiteral(" and ") + s.numberColumn + '=' + noExpression + ' ';
}
