#pragma once
#include "layouts/stat_report_shape.h"
#include "reports/report_fragments.h"

#include <QList>
#include <QPair>
#include <functional>

// One run of a statistics report on its form: the right, the rows of its SQL, the head labels,
// and what the report changes on its form besides.
struct TStatPreview {
    const stat_report::Form* form = nullptr;
    QString code;                                 // the report's right; empty: checked before
    TSqlFragment sql;                             // the whole statement with its values
    QList<QPair<QString, QString>> labels;        // label → text
    std::function<void(TBillLayout&)> adjust;     // captions, titles, hidden columns
    std::function<void(TBillLayout&)> filled;     // what the rows decide (after the totals)
};

// The preview sequence: checks the right, if any (refused: the check's own message), reads the rows,
// says "没有满足条件的记录！" when there are none, else writes the totals and " / 共 n 页" and
// opens the preview, which keeps the layout until it closes. True when a preview opened.
// With `showEmpty` a run without rows previews its heads and totals too.
bool PreviewStatReport(const TStatPreview& run, bool showEmpty = false);
// The same for a long report whose rows `sql` does not sort: sorted by `order` (the text after
// "order by"), they are read on a connection of their own as the pages need them, the first
// page showing before the rest is read; a second statement counts and totals them meanwhile.
bool PreviewLongStatReport(const TStatPreview& run, const QString& order);
