#pragma once
#include <QHash>
#include <QString>

// Procedures that are one text with other tables are written once, as a part
// (<folder>/schema/name.part.sql), and each procedure file takes it where the text stands:
//   {{part name Word=text; Other=text}}
// with {{Word}} placeholders in the part (core/text_template.h).  A part may be a whole
// procedure, rendered for each table, or a statement one procedure repeats for each table.
// The comment lines the part starts with describe it and are left out; the rest is taken as
// written, the line the mark stands on giving its first line's indentation.

// The parts by name ("name" of name.part.sql) and their text.
using RoutineParts = QHash<QString, QString>;
inline constexpr char kRoutinePartSuffix[] = ".part.sql";

// The text with each part mark replaced by the part, its placeholders filled.  Throws
// std::runtime_error, saying why, for a part that does not exist, a placeholder left unfilled
// or filled but not there, and a mark without its end.
QString WithRoutineParts(const QString& text, const RoutineParts& parts);
