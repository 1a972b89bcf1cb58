#pragma once
// A receipt or a payment marking 200 of a party's open documents an iteration, against its
// floor: per document the row of the side's table inserted and the document's paid amount
// updated, bound, in one transaction that is then rolled back.
#include "bench/floor_growth.h"
#include "core/sql_transaction.h"
#include "finance/allotment.h"

#include <QElapsedTimer>
#include <QStringList>
#include <benchmark/benchmark.h>

inline double MarkingFloorSeconds(QSqlDatabase db, const MoneySide& s, const QString& party, const QStringList& documents) {
    QElapsedTimer timer;
    timer.start();
    SqlTransaction tx(db);
    int key = 900000;
    for (const QString& no : documents) {
        tx.Exec(QStringLiteral("insert into %1(ComUnit_ID,%2,%3,%4,%5,%6,%7) values('1',?,?,0,1,0,?)")
                    .arg(s.Col(s.rows), s.Col(s.rowKey), s.Col(s.rowParty), s.Col(s.rowDue), s.Col(s.rowType), s.Col(s.rowReal), s.Col(s.rowDocument)),
                {++key, party, no});
        tx.Exec(QStringLiteral("update %1 set %2=%2+0 where %3=? and ComUnit_ID='1' and %4").arg(s.Col(s.documents), s.Col(s.docPaid), s.Col(s.docNo), s.Col(s.docFirstRow)),
                {no});
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// `open` holds the party's open documents, oldest first; each iteration pays the next 200 of them.
inline void BenchMarking200Documents(benchmark::State& state, QSqlDatabase db, const MoneySide& side, const QString& party, QStringList open) {
    double saveSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        Allotment a;
        a.side = &side;
        a.unit = QStringLiteral("1");
        a.party = party;
        a.date = QStringLiteral("2024-03-05");
        a.amount = 200 * 100;
        const QStringList these = open.mid(0, 200);
        open = open.mid(200);
        for (const QString& no : these) a.rows << AllotRow{no, QStringLiteral("2024-03-05"), 100, 100, QString(), QStringLiteral("bench"), QString(), QString()};
        QElapsedTimer timer;
        timer.start();
        SaveAllotment(db, a);
        const double save = double(timer.nsecsElapsed()) / 1e9;
        saveSeconds += save;
        state.SetIterationTime(save);
        floorSeconds += MarkingFloorSeconds(db, side, party, these);
    }
    ReportAgainstFloor(state, "marking", 200, saveSeconds, floorSeconds);
}
