#pragma once
#include <QString>
#include <ibase.h>

// The engine's words for a status vector, one message a line.
inline QString FbStatusText(const ISC_STATUS* status) {
    char buffer[512];
    const ISC_STATUS* vector = status;
    QString text;
    while (fb_interpret(buffer, sizeof buffer, &vector)) text += QString::fromUtf8(buffer) + '\n';
    return text.trimmed();
}
