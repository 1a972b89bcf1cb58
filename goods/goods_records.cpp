// Goods records: the code schemes of the goods dictionary.
#include "goods/goods_records.h"

#include "common/sql_conditions.h"
#include "core/sys_para.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"

#include <QSqlQuery>

QString NextGoodsCode(const QString& bigType, const QString& midType, const QString& tinyType) {
    const bool fourDir = SysPara.FourDir.on();
    const QString prefix = bigType.trimmed() + (fourDir ? midType.trimmed() : QString()) + tinyType.trimmed();
    // The counters of the goods filed under the class, whatever their code, and of the codes
    // that begin with the prefix, whatever their class.
    QString sql = QStringLiteral("select Material_ID from aMaterial where (Material_BigType=? ");
    QVariantList values{bigType};
    if (fourDir) {
        sql += QStringLiteral("and MidType_ID=? ");
        values << midType;
    }
    values << tinyType;
    sql += QStringLiteral("and Material_TinyType=?) or ") + LikePattern(QStringLiteral("Material_ID"), LikeEscaped(prefix) + '%', values);

    QString best;
    qulonglong bestValue = 0;
    bool any = false;
    QSqlQuery q = SqlExec(MainDatabase(), sql, values);
    while (q.next()) {
        const QString counter = q.value(0).toString().trimmed().mid(prefix.size(), 9);
        bool ok = false;
        const qulonglong value = counter.toULongLong(&ok);
        if (!ok || counter.isEmpty() || !counter.front().isDigit()) continue;
        if (!any || value > bestValue) {
            best = counter;
            bestValue = value;
            any = true;
        }
    }
    if (!any) return prefix + QStringLiteral("0001");
    const QString next = QString::number(bestValue + 1);
    return prefix + next.rightJustified(std::max<qsizetype>(best.size(), 4), QLatin1Char('0'));
}
