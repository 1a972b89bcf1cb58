// Commands over the listed goods: use flags, the cached stock column, short codes and the
// deletion of goods nobody uses.
#include "goods/goods_commands.h"

#include "common/result_grid.h"
#include "core/mvars.h"
#include "core/product_series.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"

QStringList ListedGoodsCodes(TResultGrid* grid) {
    TResultModel* m = grid->Model();
    m->FetchAll();
    const int id = m->FieldIndex(QStringLiteral("Material_ID"));
    QStringList codes;
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString code = m->RawText(r, id).trimmed();
        if (!code.isEmpty()) codes << code;
    }
    return codes;
}

void SetGoodsUseFlags(QSqlDatabase db, const QStringList& codes, const QString& flag) {
    RunSave(db, [&](SqlTransaction& tx) {
        for (const QString& code : codes) tx.RepeatValue(QStringLiteral("update aMaterial set Use_Flag=? where Material_ID=?"), {flag, code});
    });
}

void WriteGoodsStockColumn(QSqlDatabase db, const QStringList& codes, const QString& unit) {
    // The stock is summed by the statement that stores it: one prepared statement a goods item.
    const QString audit = SysPara.Need_InAudit == QLatin1String("Y") ? QStringLiteral(" and Audit_State='V' ") : QString();
    const QString sql = QStringLiteral("update aMaterial set mRemain_Num=(select coalesce(sum(In_Num-Out_Num),0) from aAuditor "
                                       "where Material_ID=? and ComUnit_ID=? ") +
                        audit + QStringLiteral(") where Material_ID=?");
    RunSave(db, [&](SqlTransaction& tx) {
        for (const QString& code : codes) {
            if (code.startsWith(QLatin1String("FW"))) tx.RepeatValue(QStringLiteral("update aMaterial set mRemain_Num=0 where Material_ID=?"), {code});
            else tx.RepeatValue(sql, {code, unit, code});
        }
    });
}

int UpdateGoodsAbbreviations(QSqlDatabase db, const QString& kindFilter) {
    int count = 0;
    RunSave(db, [&](SqlTransaction& tx) {
        count = 0;
        QSqlQuery q = tx.Exec(QStringLiteral("select Material_ID,Material_Name,Gen_Name from aMaterial where 1=1 ") + kindFilter);
        QList<QStringList> rows;
        while (q.next()) rows.append({q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString()});
        for (const QStringList& r : rows) {
            tx.RepeatValue(QStringLiteral("update aMaterial set M_Abbr=?,Gen_Abbr=? where Material_ID=?"),
                           {TMVars::GetAbbr30(r[1]), TMVars::GetAbbrN(r[2], 10), r[0]});
            ++count;
        }
    });
    return count;
}

int DeleteUnusedGoods(QSqlDatabase db, const QString& condition, const QVariantList& values, int& deleted) {
    // The same tables the single delete asks before it lets a goods item go.
    QString unused = QStringLiteral(
        " and not exists(select 1 from aAuditor a where a.Material_ID=aMaterial.Material_ID and a.Material_ID not like 'FW%')"
        " and not exists(select 1 from aOutMemo o where o.Material_ID=aMaterial.Material_ID)"
        " and not exists(select 1 from aIndent i where i.Material_ID=aMaterial.Material_ID)"
        " and not exists(select 1 from aOutPrice p where p.Material_ID=aMaterial.Material_ID)");
    if (CurrentSeries().repair)
        unused += QStringLiteral(" and not exists(select 1 from bCarSubFix b where b.Material_ID=aMaterial.Material_ID)");
    if (SysPara.SeriesNo == QLatin1String("1")) unused += QStringLiteral(" and Material_ID not like 'FW00%'");
    int kept = 0;
    RunSave(db, [&](SqlTransaction& tx) {
        const int all = tx.Value(QStringLiteral("select count(*) from aMaterial where 1=1 ") + condition, values).toInt();
        QSqlQuery q = tx.Exec(QStringLiteral("delete from aMaterial where 1=1 ") + condition + unused, values);
        deleted = q.numRowsAffected();
        kept = all - deleted;
    });
    return kept;
}
