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

namespace {
// The Firebird driver hands a column's alias over byte by byte: Chinese aliases ("行号") come
// as their UTF-8 bytes, one character each.
QString aliasText(const QString& name) {
    bool wide = false;
    for (QChar c : name) {
        if (c.unicode() > 0xff) return name;
        wide = wide || c.unicode() > 0x7f;
    }
    if (!wide) return name;
    const QString decoded = QString::fromUtf8(name.toLatin1());
    return decoded.contains(QChar::ReplacementCharacter) ? name : decoded;
}
}  // namespace

void TSMDataSet::fill(QSqlQuery& query) {
    columns.clear();
    const QSqlRecord rec = query.record();
    rows.fill(query);
    for (int i = 0; i < rec.count(); ++i) columns << TSMColumn{aliasText(rec.fieldName(i)), rec.field(i).metaType().id(), true};
    // The rows are found by the names as the operator reads them.
    QStringList names;
    for (const TSMColumn& c : columns) names << c.name;
    rows.setColumns(names);
}

void TSMDataSet::setColumns(const QList<TSMColumn>& list) {
    columns = list;
    QStringList names;
    for (const TSMColumn& c : list) names << c.name;
    rows.setColumns(names);
}

const TSMColumn* TSMDataSet::column(const QString& name) const {
    for (const TSMColumn& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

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
