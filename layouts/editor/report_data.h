#pragma once
#include "layouts/engine/report.h"

#include <QList>
#include <QString>
#include <QStringList>

class QSqlQuery;

// The document's rows a custom report prints: the columns by their names (the statement's
// Chinese aliases), which of them the designer offers, and the rows.
struct TSMColumn {
    QString name;
    int type = 0;          // QMetaType id
    bool visible = true;
    bool numeric() const;
    bool blob() const;
};

class TSMDataSet {
public:
    QList<TSMColumn> columns;
    TRowSet rows;

    // The rows of the query. The Firebird driver does not hand Chinese column aliases over
    // intact: `names` gives the statement's aliases in order, taken instead of the driver's.
    void fill(QSqlQuery& query, const QStringList& names = {});
    void setColumns(const QList<TSMColumn>& list);   // with rows appended by the caller
    int count() const { return rows.count(); }
    const TSMColumn* column(const QString& name) const;
    void hide(const QString& name);
    // The field list of data fields: visible columns; of sums: the visible numeric ones.
    QStringList fieldNames() const;
    QStringList sumFieldNames() const;
};
