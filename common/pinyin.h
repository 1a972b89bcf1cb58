#pragma once
#include <QString>

// Pinyin initials: the reading of one character and the upper-case abbreviations of names.
QString PinyinOf(QChar character);
QString PinyinInitial(QChar character);
QString PinyinInitials(const QString& s);
// The abbreviation of a name: its first 8 (GetAbbr), 30 or `length` initials, upper case.
QString GetAbbr(const QString& name);
QString GetAbbr30(const QString& name);
QString GetAbbrN(const QString& name, int length);
QString GetAbbrLen(const QString& name, int length);
