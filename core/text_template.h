#pragma once
#include <QHash>
#include <QString>
#include <functional>

// A text written once and taken by several others, each filling in the words it says its own
// way.  The shared text holds placeholders:
//   {{Word}}        the fill of Word as written
//   {{upper Word}}  the fill in capitals (a procedure's parameter named after a column)
// and a text takes it with a mark "{{kind name Word=text; Other=text}}", where kind says what is
// taken (a view's column list, a procedure part) and each text (a word, a few words, lines of
// their own, or nothing) fills its placeholder.  Every placeholder must be filled and every
// fill used: a misspelt word stops the rendering with the reason instead of leaving text out.

struct TemplateUse {
    QString name;                   // the shared text's name
    QHash<QString, QString> fills;  // by word, each trimmed
};

// A mark's content after its kind: "name Word=text; Other=text".  what names the kind of shared
// text in messages ("列清单").  Throws std::runtime_error for a fill without "=".
TemplateUse ParseTemplateUse(const QString& content, const QString& what);

// The shared text with the use's fills in its placeholders.  Throws std::runtime_error for a
// placeholder the use leaves unfilled and a fill the text has no placeholder for.
QString FillPlaceholders(const QString& text, const TemplateUse& use, const QString& what);

// The text with each "{{kind …}}" mark replaced by replace(content), content being what the
// mark holds after its kind.  Marks inside a mark are left for the caller.  Throws
// std::runtime_error for a mark without its end.
QString ReplaceMarks(QString text, const QString& kind, const std::function<QString(const QString&)>& replace,
                     const QString& what);
