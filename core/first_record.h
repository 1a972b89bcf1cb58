#pragma once
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

// The first row of a select into `row`; false when there is none or the select failed, which
// is reported to the operator.
bool SqlFirstRecord(QSqlDatabase db, const QString& sql, const QVariantList& values, QSqlRecord& row);
