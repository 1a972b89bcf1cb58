#pragma once
#include "common/query_window.h"

// Puts the cursor of a list on the row whose `field` holds `key`.
inline void FocusRow(TQueryWindow* list, const QString& field, const QString& key) {
    const TResultModel* m = list->dxDBGrid1->Model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->Text(r, m->FieldIndex(field)).trimmed() == key)
            list->dxDBGrid1->setCurrentIndex(m->index(r, m->FieldIndex(field)));
}

// The trimmed texts of a field over the listed rows, sorted.
inline QStringList ListedColumn(const TQueryWindow* list, const QString& field) {
    const TResultModel* m = list->dxDBGrid1->Model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->Text(r, m->FieldIndex(field)).trimmed();
    out.sort();
    return out;
}
