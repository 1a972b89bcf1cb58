#pragma once
#include <QString>

// The name shown beside a typed or picked code.  Empty for an empty or unknown code.
QString CodeName(const QString& table, const QString& code);   // a code table of the vocabulary

// Goods classes: a middle class belongs to its big class; a small class to its big class and,
// with the four-level directory, to its middle class (without it any middle class matches).
QString BigClassName(const QString& big);
QString MidClassName(const QString& big, const QString& mid);
QString TinyClassName(const QString& big, const QString& mid, const QString& tiny);
