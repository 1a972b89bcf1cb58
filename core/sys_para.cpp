/*
 * Holds the one SysPara instance, reads stored setting texts as numbers on demand and builds the
 * statement that saves one parameter.
 */
#include "core/sys_para.h"

#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"

#include <cmath>

TSysPara SysPara;

bool TNumberSetting::isNumber() const {
    bool ok = false;
    const double x = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(x);
}

int TNumberSetting::toInt(int fallback) const {
    bool ok = false;
    // A fraction is no int: "2.5" passes isNumber() yet gives the fallback here.
    const int x = text.trimmed().toInt(&ok);
    return ok ? x : fallback;
}

double TNumberSetting::toDouble(double fallback) const {
    bool ok = false;
    const double x = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(x) ? x : fallback;
}
QString BrandLabel;

void TDBVar::ParaSaveSql(const QString& paraID, const QString& value, QString& sql) const {
    const QString id = QuotedStr(paraID), v = QuotedStr(value);
    if (AppSetup.IsFirebird()) {
        sql = QStringLiteral(" EXECUTE PROCEDURE P_SPAEX(") + id + QStringLiteral(", ") + v + QStringLiteral("); ");
        return;
    }
    // Inserts when the key has no row and updates otherwise; like the Firebird branch, it replaces
    // whatever sql held before.
    sql = QStringLiteral(" if (select count(*) from sPaEx where Para_ID = ") + id + QStringLiteral(") = 0 ") +
          QStringLiteral(" insert into sPaEx(Para_ID,Para_Name) values(") + id + ',' + v + ')' +
          QStringLiteral(" else update sPaEx set Para_Name=") + v + QStringLiteral(" where Para_ID = ") + id + ' ';
}

QString GoodsWord() { return SysPara.GoodsTitle.isEmpty() ? QStringLiteral("商品") : SysPara.GoodsTitle; }
QString OriginWord() { return SysPara.CreateAddrTitle.isEmpty() ? QStringLiteral("产地") : SysPara.CreateAddrTitle; }
