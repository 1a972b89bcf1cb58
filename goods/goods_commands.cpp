// Commands over the listed goods: use flags, the cached stock column, short codes and the
// deletion of goods nobody uses.
#include "goods/goods_commands.h"

#include "common/pinyin.h"
#include "common/result_grid.h"
#include "core/product_series.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"

#include <QHash>

QStringList ListedGoodsCodes(TResultGrid* grid) {
    TResultModel* m = grid->Model();
    // Rows arrive in batches and rowCount sees those already read, so without this a long list
    // would give the codes of its first batch alone.
    m->FetchAll();
    const int id = m->FieldIndex(QStringLiteral("Material_ID"));
    QStringList codes;
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString code = m->RawText(r, id).trimmed();
        if (!code.isEmpty()) codes << code;
    }
    return codes;
}

// All codes share one transaction: if one update fails, none of the goods keeps the new flag.
void SetGoodsUseFlags(QSqlDatabase db, const QStringList& codes, const QString& flag) {
    RunSave(db, [&](SqlTransaction& tx) {
        for (const QString& code : codes) tx.RepeatValue(QStringLiteral("update aMaterial set Use_Flag=? where Material_ID=?"), {flag, code});
    });
}

void WriteGoodsStockColumn(QSqlDatabase db, const QStringList& codes, const QString& unit) {
    // The unit's stock of every goods item in one grouped read; then only the goods whose
    // stored figure differs are written, each by its key.
    const QString audit = SysPara.Need_InAudit.on() ? QStringLiteral(" and Audit_State='V' ") : QString();
    RunSave(db, [&](SqlTransaction& tx) {
        QHash<QString, double> stock;
        // Receipts less issues over all stores of the unit: rows of +10, -3 and +2 give 9. With
        // Need_InAudit on, rows whose Audit_State is not 'V' are left out.
        QSqlQuery q = tx.Exec(QStringLiteral("select Material_ID, sum(In_Num-Out_Num) from aAuditor where ComUnit_ID=? ") + audit +
                                  QStringLiteral(" group by Material_ID"),
                              {unit});
        while (q.next()) stock.insert(q.value(0).toString().trimmed(), q.value(1).toDouble());
        // Kept as variants so that a null stock stays distinct from a stored 0.
        QHash<QString, QVariant> stored;
        QSqlQuery s = tx.Exec(QStringLiteral("select Material_ID, mRemain_Num from aMaterial"));
        while (s.next()) stored.insert(s.value(0).toString().trimmed(), s.value(1));
        for (const QString& code : codes) {
            // Service items hold no stock of their own.
            const double qty = code.startsWith(QLatin1String("FW")) ? 0 : stock.value(code, 0);
            const QVariant now = stored.value(code);
            // A null would convert to 0 and look equal to an empty stock, so it is tested first
            // and gets written. Stored 5 against 5 is skipped, null against 0 is updated.
            if (!now.isNull() && now.toDouble() == qty) continue;
            tx.RepeatValue(QStringLiteral("update aMaterial set mRemain_Num=? where Material_ID=?"), {qty, code});
        }
    });
}

// kindFilter is joined to the statement as it stands, so it has to be empty or begin with "and".
int UpdateGoodsAbbreviations(QSqlDatabase db, const QString& kindFilter) {
    int count = 0;
    RunSave(db, [&](SqlTransaction& tx) {
        // Counting starts again inside the body, so running it anew would not add to an earlier
        // count.
        count = 0;
        QSqlQuery q = tx.Exec(QStringLiteral("select Material_ID,Material_Name,Gen_Name from aMaterial where 1=1 ") + kindFilter);
        QList<QStringList> rows;
        while (q.next()) rows.append({q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString()});
        // The goods are read into a list first, so the updates do not run while a query over the
        // same table is still being read.
        for (const QStringList& r : rows) {
            tx.RepeatValue(QStringLiteral("update aMaterial set M_Abbr=?,Gen_Abbr=? where Material_ID=?"),
                           {GetAbbr30(r[1]), GetAbbrN(r[2], 10), r[0]});
            ++count;
        }
    });
    return count;
}

// The condition follows "where 1=1", so it must be empty or begin with "and". Stock rows do not
// hold back service items, whose codes begin with FW.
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
        // Counted before the delete and in the same transaction: 120 goods matched and 85 deleted
        // give 35 kept. The added tests have no placeholders, so the same values fit both
        // statements.
        const int all = tx.Value(QStringLiteral("select count(*) from aMaterial where 1=1 ") + condition, values).toInt();
        QSqlQuery q = tx.Exec(QStringLiteral("delete from aMaterial where 1=1 ") + condition + unused, values);
        deleted = q.numRowsAffected();
        kept = all - deleted;
    });
    return kept;
}
