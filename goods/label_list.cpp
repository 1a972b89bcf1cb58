/*
 * Reads and changes the rows of aMateSel that have kind 'JQ' and belong to one unit and one
 * operator. The selects and deletes share the kOwner condition, whose two placeholders come last,
 * so the unit and then the operator end each value list. Changes run inside RunSave, while the
 * reads open a transaction of their own and commit it before returning.
 */
#include "goods/label_list.h"

#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_transaction.h"

#include <QSqlQuery>
#include <QSet>
#include <cmath>

namespace {
const QString kOwner = QStringLiteral(" SelType_ID='JQ' and ComUnit_ID=? and Operator_ID=? ");

// An empty list gives a null maximum and starts at 1. Rows 1, 2 and 5 give 6: gaps left by removed
// rows are not filled.
int nextRowNo(SqlTransaction& tx, const QString& unit, const QString& op) {
    const QVariant top = tx.Value(QStringLiteral("select max(RowNo) from aMateSel where") + kOwner, {unit, op});
    return top.isNull() ? 1 : top.toInt() + 1;
}

void insertRow(SqlTransaction& tx, const QString& unit, const QString& op, int rowNo, const QString& goods) {
    tx.Exec(QStringLiteral("insert into aMateSel (SelType_ID, RowNo, Material_ID, ComUnit_ID, Operator_ID) values ('JQ', ?, ?, ?, ?)"),
            {rowNo, goods, unit, op});
}
}  // namespace

TLabelList TLabelList::Current() { return TLabelList(DBVarObj->CurComUnitID, CurOperator.OperatorID); }

int TLabelList::rowsOf(const QString& goods) const {
    SqlTransaction tx;
    const int n = tx.Value(QStringLiteral("select count(*) from aMateSel where Material_ID=? and") + kOwner, {goods, unit_, operator_}).toInt();
    tx.Commit();
    return n;
}

int TLabelList::add(const QString& goods) {
    int rowNo = 0;
    RunSave([&](SqlTransaction& tx) {
        rowNo = nextRowNo(tx, unit_, operator_);
        insertRow(tx, unit_, operator_, rowNo, goods);
    });
    return rowNo;
}

int TLabelList::addMissing(const QStringList& goods, const std::function<void(int)>& progress) {
    int added = 0;
    RunSave([&](SqlTransaction& tx) {
        // Reset inside the body, so the count would stay right even if the body were run again.
        added = 0;
        QSet<QString> listed;
        QSqlQuery q = tx.Exec(QStringLiteral("select distinct Material_ID from aMateSel where") + kOwner, {unit_, operator_});
        while (q.next()) listed.insert(q.value(0).toString().trimmed());
        // Read once and counted up locally, as all inserts belong to this transaction.
        int rowNo = nextRowNo(tx, unit_, operator_);
        for (int i = 0; i < goods.size(); ++i) {
            if (!listed.contains(goods[i].trimmed())) {
                insertRow(tx, unit_, operator_, rowNo++, goods[i]);
                // Marks the code as listed, so a repeat in `goods` is skipped: with A listed, the
                // input A, B, B adds one row.
                listed.insert(goods[i].trimmed());
                ++added;
            }
            // Skipped goods count as done too; three goods report 33, 67 and 100. With no goods
            // the loop never divides.
            if (progress) progress(int(std::lround((i + 1) * 100.0 / goods.size())));
        }
    });
    return added;
}

void TLabelList::remove(int rowNo) {
    RunSave([&](SqlTransaction& tx) {
        tx.Exec(QStringLiteral("delete from aMateSel where RowNo=? and") + kOwner, {rowNo, unit_, operator_});
    });
}

void TLabelList::clear() {
    RunSave([&](SqlTransaction& tx) { tx.Exec(QStringLiteral("delete from aMateSel where") + kOwner, {unit_, operator_}); });
}

QList<int> TLabelList::rowNumbers() const {
    QList<int> numbers;
    SqlTransaction tx;
    QSqlQuery q = tx.Exec(QStringLiteral("select RowNo from aMateSel where") + kOwner + QStringLiteral(" order by RowNo"), {unit_, operator_});
    while (q.next()) numbers << q.value(0).toInt();
    tx.Commit();
    return numbers;
}

QString TLabelList::selectSql() const {
    return QStringLiteral("select * from V_aMateSel where") + kOwner + QStringLiteral(" order by RowNo ");
}
