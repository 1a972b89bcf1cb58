#pragma once
#include <QString>

// Chinese text in a test, written as the UTF-8 literal it is.
inline QString u(const char* s) { return QString::fromUtf8(s); }
