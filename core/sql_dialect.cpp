// The dialect words and the fragments that differ between SQL Server and Firebird.
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"

// Writes the SQL fragments whose syntax differs between SQL Server and Firebird, asking
// AppSetup.IsFirebird() at each call and overwriting the caller's string with the result.
void TDBVar::SetSQLLang() { FillSQLLang(SQLLang, AppSetup.IsFirebird()); }

// Gives the arguments without function name or brackets: a, 1 and 4 become "a,1,4", or "a from 1
// for 4" on Firebird.
void TDBVar::SqlSubstrArgs(const QString& expr, const QString& start, const QString& length, QString& out) const {
    out = AppSetup.IsFirebird() ? expr + " from " + start + " for " + length : expr + "," + start + "," + length;
}

void TDBVar::SqlCast(const QString& expr, const QString& typeName, QString& out) const {
    out = AppSetup.IsFirebird() ? " CAST(" + expr + " as " + typeName + ") " : " convert(" + typeName + "," + expr + ") ";
}

void TDBVar::SqlDatePart(const QString& part, const QString& expr, QString& out) const {
    if (!AppSetup.IsFirebird()) {
        out = " datepart(" + part + "," + expr + ") ";
        return;
    }
    // Other parts pass through unchanged, so they must be words EXTRACT knows, such as hour.
    QString p = part;
    if (part == "yyyy") p = "YEAR";
    else if (part == "mm" || part == "m") p = "MONTH";
    else if (part == "dd" || part == "d") p = "DAY";
    out = " EXTRACT(" + p + " from " + expr + ") ";
}

void TDBVar::SqlLenFunc(QString& out) const { out = AppSetup.IsFirebird() ? " CHAR_LENGTH " : " len "; }

void TDBVar::SqlNumCast(const QString& expr, QString& sql) {
    // Before the parameters are loaded the decimals are the parameter's default.
    const int places = SysPara.DigitNumOfNum.toInt(3);
    // Both engines accept this cast, so there is no branch; 3 places give numeric(18,3).
    sql = QStringLiteral("cast(") + expr + QStringLiteral(" as numeric(18,") + QString::number(places) + QStringLiteral("))");
}
