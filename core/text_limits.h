#pragma once
#include "core/sql_transaction.h"

#include <QHash>
#include <QList>

// Texts are measured against their columns before a save writes anything, so that a text
// too long is refused in the operator's words and nothing is stored.

// A text about to be saved into a column of a table.
struct SavedText {
    QString column;
    QString caption;    // the operator's name of the field: "客户名称"
    QString text;
    int gbkBytes = 0;   // a limit counted in GBK bytes (a Chinese character counts two); 0: the column's own width
};

// A save refused before it wrote anything; the message is ready for the operator.
class TextTooLong : public SqlError {
public:
    explicit TextTooLong(const QString& message);
};

// caption + "超长，最长N位！"
QString TooLongMessage(const QString& caption, int limit);

// The width of a text column as the connected database declares it: characters, or bytes of
// the local code page for a SQL Server varchar.
struct TextWidth {
    int length = 0;
    bool gbkBytes = false;
};
// The text columns of a table, keyed by upper-case name.
QHash<QString, TextWidth> TextColumnWidths(QSqlDatabase db, const QString& table);

// Measures the texts in order; the first that does not fit throws TextTooLong.
void CheckTexts(QSqlDatabase db, const QString& table, const QList<SavedText>& texts);
