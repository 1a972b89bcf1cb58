/*
 * Refuses texts that would not fit their columns before a save writes them. CheckTexts asks
 * TextColumnWidths once for the widths in the database catalogue, then measures the texts in
 * memory and throws at the first that is too long.
 */
#include "core/text_limits.h"

#include "core/gbk_text.h"

#include <QSqlQuery>

TextTooLong::TextTooLong(const QString& message) : SqlError(QString(), message) {}

QString TooLongMessage(const QString& caption, int limit) {
    return caption + QStringLiteral("超长，最长") + QString::number(limit) + QStringLiteral("位！");
}

QHash<QString, TextWidth> TextColumnWidths(QSqlDatabase db, const QString& table) {
    QHash<QString, TextWidth> widths;
    if (db.driverName() == QLatin1String("QIBASE")) {
        // Char and varchar; their length is in characters of the column's character set.
        QSqlQuery q = SqlExec(db,
                              QStringLiteral("select trim(rf.RDB$FIELD_NAME), f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf "
                                             "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                             "where rf.RDB$RELATION_NAME = ? and f.RDB$FIELD_TYPE in (14, 37)"),
                              {table.toUpper()});
        while (q.next()) widths.insert(q.value(0).toString(), {q.value(1).toInt(), false});
        return widths;
    }
    // SQL Server: an N-type counts characters, a varchar bytes of the server's code page; -1 is max.
    QSqlQuery q = SqlExec(db,
                          QStringLiteral("select COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH, DATA_TYPE from INFORMATION_SCHEMA.COLUMNS "
                                         "where TABLE_NAME = ? and DATA_TYPE like '%char'"),
                          {table});
    // A max column stays out of the map, so CheckTexts does not measure it against a width. A type
    // name without a leading n marks a width in bytes.
    while (q.next())
        if (q.value(1).toInt() > 0)
            widths.insert(q.value(0).toString().toUpper(), {q.value(1).toInt(), !q.value(2).toString().startsWith('n', Qt::CaseInsensitive)});
    return widths;
}

void CheckTexts(QSqlDatabase db, const QString& table, const QList<SavedText>& texts) {
    const QHash<QString, TextWidth> widths = TextColumnWidths(db, table);
    for (const SavedText& t : texts) {
        // The caller's own limit is tested first, so its number is the one reported when both are
        // exceeded. It also applies to a column the map lacks.
        if (t.gbkBytes > 0 && GbkLength(t.text) > t.gbkBytes) throw TextTooLong(TooLongMessage(t.caption, t.gbkBytes));
        // A column missing from the map reads as length 0 and is skipped.
        const TextWidth w = widths.value(t.column.toUpper());
        if (w.length <= 0) continue;
        // Firebird counts a character outside the basic plane as one, as toUcs4 does.
        const int length = w.gbkBytes ? GbkLength(t.text) : int(t.text.toUcs4().size());
        // "中国A" counts 3 characters or 5 GBK bytes: it fits an nvarchar(3) but not a varchar(4).
        if (length > w.length) throw TextTooLong(TooLongMessage(t.caption, w.length));
    }
}
