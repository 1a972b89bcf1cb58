#pragma once
#include "core/sql_transaction.h"

#include <QSqlQuery>
#include <QString>

// A statement that builds a benchmark's shop: a failure ends the run, as no figure would mean
// anything after it.
inline void exec(const QString& sql) {
    QSqlQuery q(MainDatabase());
    if (!q.exec(sql)) qFatal("%s", qPrintable(sql));
}
