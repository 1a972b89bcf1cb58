#pragma once
#include "core/sql_transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// The rows of a select on the program's connection, each as its trimmed fields joined by '|'.
inline QStringList QueryRows(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q = SqlExec(MainDatabase(), sql, values);
    QStringList out;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i) fields << q.value(i).toString().trimmed();
        out << fields.join('|');
    }
    return out;
}

// The first row's columns as the program shows numbers (37.5, not 37.500…), joined by "|".
inline QString joined(const QString& sql, const QVariantList& values = {}) { return QueryRows(sql, values).value(0); }
