#pragma once
#include <QString>

// Lengths that the program counts in bytes are bytes of the GBK text: a Chinese character
// counts two.
int GbkLength(const QString& text);
// The longest start of the text that fits in maxBytes GBK bytes; a character is never cut.
QString GbkLeft(const QString& text, int maxBytes);
