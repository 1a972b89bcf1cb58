#pragma once
// The error log (sql.txt) as the program has written it so far.
#include "core/mvars.h"
#include "core/sql_exec.h"

#include <QFile>
#include <QString>

inline QString ReadErrorLog() {
    QFile f(LastErrorLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
