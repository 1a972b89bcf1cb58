/*
 * Keeps the list of line keys that RegisterLineKey objects fill, and builds from a key the SQL
 * that numbers lines in both dialects. A key holds only names; the unit column, row column and
 * types come from the table's definition, looked up when the SQL is built.
 */
#include "core/line_keys.h"

namespace {
QList<LineKey>& keys() {
    // Made at the first call, so registrations that run during static initialisation find the list
    // ready whatever order the source files start in.
    static QList<LineKey> all;
    return all;
}

// A key's table must have a definition by the time its SQL is asked for, though not yet when the
// key is registered.
const TableDef& tableOf(const LineKey& key) { return *FindTable(key.table); }
}  // namespace

RegisterLineKey::RegisterLineKey(const LineKey& key) { keys() << key; }

const QList<LineKey>& LineKeys() { return keys(); }

// The pointer leads into the list itself, so a later registration may invalidate it.
const LineKey* FindLineKey(const QString& table) {
    for (const LineKey& k : keys())
        if (k.table.compare(table, Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

QString LineNumberTriggerName(const LineKey& key) { return QStringLiteral("TR_%1_LINE").arg(key.table.toUpper()); }

QString LineNumberTriggerSql(const LineKey& key) {
    const QString unit = tableOf(key).key.columns.first();
    return QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT POSITION 0\nAS\nBEGIN\n"
                          "  IF (NEW.%3 IS NULL) THEN\n"
                          "    SELECT COALESCE(MAX(%3), 0) + 1 FROM %2 WHERE %4 = NEW.%4 AND %5 IS NOT DISTINCT FROM NEW.%5 INTO NEW.%3;\n"
                          "END")
        .arg(LineNumberTriggerName(key), key.table, key.line, unit, key.document);
}

QString RenumberLinesSql(const LineKey& key) {
    // The last key column tells rows of a unit apart and gives the stored order. Rows numbered 1,
    // 1, null, 2 become 1, 3, 4, 2: the maximum is read again for each row, so it includes the
    // number just given.
    const TableDef& t = tableOf(key);
    const QString unit = t.key.columns.first(), row = t.key.columns.last();
    const auto type = [&t](const QString& c) { return ColumnTypeSql(*t.column(c), true); };
    // The first line of a number keeps it; the lines after it and those without one follow the
    // document's last line, in the order they were stored.
    return QStringLiteral("EXECUTE BLOCK AS\n"
                          "DECLARE U %6; DECLARE D %7; DECLARE K %8; DECLARE N INTEGER;\n"
                          "BEGIN\n"
                          "  FOR SELECT a.%1, a.%2, a.%3 FROM %4 a WHERE a.%5 IS NULL OR EXISTS (SELECT 1 FROM %4 b WHERE b.%1 = a.%1 "
                          "AND b.%2 IS NOT DISTINCT FROM a.%2 AND b.%5 = a.%5 AND b.%3 < a.%3) ORDER BY a.%1, a.%2, a.%3 INTO :U, :D, :K DO\n"
                          "  BEGIN\n"
                          "    SELECT COALESCE(MAX(%5), 0) + 1 FROM %4 WHERE %1 = :U AND %2 IS NOT DISTINCT FROM :D INTO :N;\n"
                          "    UPDATE %4 SET %5 = :N WHERE %1 = :U AND %3 = :K;\n"
                          "  END\n"
                          "END")
        .arg(unit, key.document, row, key.table, key.line, type(unit), type(key.document), type(row));
}

QString RenumberLinesSSSql(const LineKey& key) {
    const TableDef& t = tableOf(key);
    const QString unit = t.key.columns.first(), row = t.key.columns.last();
    // The same numbers as the Firebird block: each line to renumber takes its document's last
    // number plus its place among those lines in stored order.
    const QString sameDocument = QStringLiteral("%2.%1 = %3.%1 and (%2.%4 = %3.%4 or (%2.%4 is null and %3.%4 is null))");
    // With the same rows Last_No is 2, and the two rows to renumber get 2 + 1 and 2 + 2.
    return QStringLiteral("update a set %5 = x.New_No from %4 a join (select k.%1, k.%3, m.Last_No + row_number() over "
                          "(partition by k.%1, k.%2 order by k.%3) as New_No from %4 k join (select %1, %2, "
                          "isnull(max(%5), 0) as Last_No from %4 group by %1, %2) m on %6 where k.%5 is null or exists "
                          "(select 1 from %4 b where %7 and b.%5 = k.%5 and b.%3 < k.%3)) x on x.%1 = a.%1 and x.%3 = a.%3")
        .arg(unit, key.document, row, key.table, key.line, sameDocument.arg(unit, "m", "k", key.document),
             sameDocument.arg(unit, "b", "k", key.document));
}

bool IsLineKeyIndex(const QString& table, const QString& index) {
    const LineKey* key = FindLineKey(table);
    const TableDef* t = key ? FindTable(table) : nullptr;
    if (!t || t->key.columns.isEmpty()) return false;
    // The index name matches in any case, but the index must also be unique with exactly these
    // columns in this order.
    for (const schema::IndexDef& ix : t->indexes)
        if (ix.name.compare(index, Qt::CaseInsensitive) == 0)
            return ix.unique && ix.columns == QStringList{t->key.columns.first(), key->document, key->line};
    return false;
}
