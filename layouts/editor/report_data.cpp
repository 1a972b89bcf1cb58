/*
 * Holds query rows along with a description of their columns, and derives from it the field lists
 * for the designer. fill and setColumns both pass the column names on to the row set, so the two
 * stay in step.
 */
#include "layouts/editor/report_data.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

bool TSMColumn::numeric() const {
    switch (type) {
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
        return true;
    default: return false;
    }
}

bool TSMColumn::blob() const { return type == QMetaType::QByteArray; }

void TSMDataSet::fill(QSqlQuery& query, const QStringList& names) {
    columns.clear();
    const QSqlRecord rec = query.record();
    rows.fill(query);
    // Names given by the caller win by position; with two names for three columns the third keeps
    // the driver's name.
    for (int i = 0; i < rec.count(); ++i)
        columns << TSMColumn{i < names.size() ? names[i] : rec.fieldName(i), rec.field(i).metaType().id(), true};
    QStringList found;
    for (const TSMColumn& c : columns) found << c.name;
    rows.setColumns(found);
}

void TSMDataSet::setColumns(const QList<TSMColumn>& list) {
    columns = list;
    QStringList names;
    for (const TSMColumn& c : list) names << c.name;
    rows.setColumns(names);
}

// Ignores case and returns the first match or null. The pointer goes into columns, so it does not
// survive a refill.
const TSMColumn* TSMDataSet::column(const QString& name) const {
    for (const TSMColumn& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Unlike column, this compares case exactly.
void TSMDataSet::hide(const QString& name) {
    for (TSMColumn& c : columns)
        if (c.name == name) c.visible = false;
}

QStringList TSMDataSet::fieldNames() const {
    QStringList names;
    for (const TSMColumn& c : columns)
        if (c.visible && !c.blob()) names << c.name;
    return names;
}

QStringList TSMDataSet::sumFieldNames() const {
    QStringList names;
    for (const TSMColumn& c : columns)
        if (c.visible && c.numeric()) names << c.name;
    return names;
}
