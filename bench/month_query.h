#pragma once
// A query window's 查询 over one month, to its first rows and to its footer, beside the same
// select alone read to its last row on the program's connection.
#include "bench/floor_growth.h"
#include "common/query_window.h"
#include "common/result_grid.h"
#include "core/sql_transaction.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

// Rows a statement gives, all read.
inline int ReadAllRows(const QString& sql, const QVariantList& values) {
    QSqlQuery q(MainDatabase());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) qFatal("%s", qPrintable(sql));
    int rows = 0;
    while (q.next()) ++rows;
    return rows;
}

// The rows listed: a paged list holds only those read so far, its footer counts them all.
inline int ListedRows(const TQueryWindow& w) {
    const TResultGrid* grid = w.dxDBGrid1;
    if (grid->Model()->AllFetched()) return grid->RecordCount();
    const QString text = grid->FooterText(grid->Model()->FieldIndex(w.Spec().countField));
    return text.mid(text.indexOf(QChar(0xFF1A)) + 1).toInt();
}

// The window made of `args` queried over [first, last], to its first rows and its footer; the
// first rows' time stands in the counters beside the floor.
template <class Window, class... Args>
void QueryOverMonth(benchmark::State& state, const char* measure, long size, QDate first, QDate last, Args... args) {
    double querySeconds = 0, firstRowsSeconds = 0, floorSeconds = 0;
    int rows = 0;
    for (auto _ : state) {
        Window w(args...);
        w.cbDate->setChecked(true);
        w.eBeginDate->setDate(first);
        w.eEndDate->setDate(last);
        QElapsedTimer timer;
        timer.start();
        w.AddCondition();   // the month, as 加入条件 takes it
        w.RunQuery();
        firstRowsSeconds += timer.nsecsElapsed() / 1e9;
        w.dxDBGrid1->ReadTotals();
        const double query = timer.nsecsElapsed() / 1e9;
        rows = ListedRows(w);
        timer.restart();
        if (ReadAllRows(w.dxDBGrid1->CurrentSql(), w.dxDBGrid1->CurrentValues()) != rows) state.SkipWithError("floor differs");
        floorSeconds += timer.nsecsElapsed() / 1e9;
        querySeconds += query;
        state.SetIterationTime(query);
    }
    if (rows == 0) state.SkipWithError("the month listed nothing");
    state.counters["rows"] = rows;
    state.counters["first rows ms"] = firstRowsSeconds * 1e3 / double(state.iterations());
    ReportAgainstFloor(state, measure, size, querySeconds, floorSeconds);
}
