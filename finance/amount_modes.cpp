// The payment state (AmtMode_ID) of a stock-out or stock-in document from its due and paid
// amounts, as SQL Server text for the document's save batch.
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "finance/finance_services.h"

namespace {
void amtModeSql(const QString& table, const QString& column, const QString& no, const QString& due, const QString& paid,
                QString& sql);
}  // namespace

// Differs from InAmtModeSql() only in table and key column. The caller's sql is replaced, not
// appended to.
void OutAmtModeSql(const QString& outBaseNo, const QString& due, const QString& paid, QString& sql) {
    amtModeSql(QStringLiteral("aOutMemo"), QStringLiteral("OutBase_No"), outBaseNo, due, paid, sql);
}

void InAmtModeSql(const QString& inWareNo, const QString& due, const QString& paid, QString& sql) {
    amtModeSql(QStringLiteral("aAuditor"), QStringLiteral("InWare_No"), inWareNo, due, paid, sql);
}

namespace {
void amtModeSql(const QString& table, const QString& column, const QString& no, const QString& due, const QString& paid,
                        QString& sql) {
    // Thousands separators go before the conversion, so "1,234.50" is read as 1234.5.
    auto amount = [](QString s) { return StrToFloatSafe(s.remove(',')); };
    const double d = amount(due), p = amount(paid);
    const QString where = QStringLiteral(" where ") + column + QStringLiteral(" =") + QuotedStr(no) + QStringLiteral(" and ComUnit_ID=") +
                          QuotedStr(DBVarObj->CurComUnitID);
    const QString update = QStringLiteral(" update ") + table + QStringLiteral(" set AmtMode_ID=");
    // With 100 due, 40 paid gives 0, and so does 120, since any paid amount other than zero or the
    // exact due lands here. Nothing paid gives 5, even when nothing is due. An exact 100 gives 1,
    // but only over a state of 0 or 5, so another state already stored is kept.
    if (p != d && p != 0) sql = update + '0' + where + ';';
    else if (p <= 0.000001) sql = update + '5' + where + ';';
    else sql = update + '1' + where + QStringLiteral(" and (AmtMode_ID=0 or AmtMode_ID=5);");
}
}  // namespace
