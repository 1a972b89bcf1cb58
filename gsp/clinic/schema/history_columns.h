#pragma once
#include "core/table_def.h"
#include "gsp/clinic/history_texts.h"

// The eleven history texts as columns of the clinic tables that keep them (a record, a
// template), in their stored order.
inline QList<schema::ColumnDef> HistoryTextColumns() {
    QList<schema::ColumnDef> columns;
    for (const HistoryText& h : kHistoryTexts) columns << schema::Text(h.column, 200);
    return columns;
}
