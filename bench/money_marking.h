#pragma once
// A receipt or a payment marking 200 of a party's open documents, against its floor: the same
// writes as plain bound statements, prepared once, in one transaction that is committed: the
// header, the zero rows of the last document deleted, and per document its row of the side's
// table inserted and one update of the document that adds the money on its first row and sets
// the payment state on every row.  The floor reads nothing and knows its keys (negative ones,
// clear of the program's).  Save and floor pay different documents, taking turns at going first.
#include "bench/floor_growth.h"
#include "core/sql_transaction.h"
#include "finance/allotment.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <vector>

inline double MarkingFloorSeconds(QSqlDatabase db, const MoneySide& s, const QString& party, const QStringList& documents) {
    static int key = 0;
    const auto run = [](QSqlQuery& q, const QVariantList& values) {
        for (int v = 0; v < values.size(); ++v) q.bindValue(v, values[v]);
        if (!q.exec()) qFatal("floor: %s", qPrintable(q.lastError().text()));
    };
    QElapsedTimer timer;
    timer.start();
    {
        SqlTransaction tx(db);
        const int header = --key;
        tx.Exec(QStringLiteral("insert into %1(ComUnit_ID,%2,%3,%4,%5,CheQue_No,Invoice_No,Input_Man,Input_Date,Remark,%6) "
                               "values('1',?,?,'2024-03-05',?,'','','bench','2024-03-05','','A')")
                    .arg(s.Col(s.header), s.Col(s.number), s.Col(s.party), s.Col(s.date), s.Col(s.amount), s.Col(s.type)),
                {header, party, 100.0 * documents.size()});
        tx.Exec(QStringLiteral("delete from %1 where ComUnit_ID='1' and %2=0 and %3=?").arg(s.Col(s.rows), s.Col(s.rowReal), s.Col(s.rowDocument)),
                {documents.last()});
        QSqlQuery insert(db), update(db);
        insert.prepare(QStringLiteral("insert into %1(ComUnit_ID,%2,%3,%4,%5,%6,%7,%8,%9,HandleMan,Input_Man,Input_Date,%10,%11,%12,%13%14) "
                                      "values('1',?,?,'','2024-03-05',100,'',1,100,'bench','bench','2024-03-05',?,'',0,?%15)")
                           .arg(s.Col(s.rows), s.Col(s.rowKey), s.Col(s.rowParty), s.Col(s.rowCheque), s.Col(s.rowDate), s.Col(s.rowDue),
                                s.Col(s.rowRemark), s.Col(s.rowType), s.Col(s.rowReal))
                           .arg(s.Col(s.rowDocument), s.Col(s.rowRidMark), s.Col(s.rowRid), s.Col(s.number),
                                s.HasSeller() ? ',' + s.Col(s.rowSeller) : QString(), s.HasSeller() ? QStringLiteral(",''") : QString()));
        update.prepare(QStringLiteral("update %1 set %2=iif(%3,%2+100,%2),AmtMode_ID=1 where %4=? and ComUnit_ID='1'")
                           .arg(s.Col(s.documents), s.Col(s.docPaid), s.Col(s.docFirstRow), s.Col(s.docNo)));
        for (const QString& no : documents) {
            run(insert, {--key, party, no, header});
            run(update, {no});
        }
        tx.Commit();
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// `open` holds the party's open documents, oldest first; each iteration the save pays the next
// 200 of them in full and the floor the 200 after those.
inline void BenchMarking200Documents(benchmark::State& state, QSqlDatabase db, const MoneySide& side, const QString& party, QStringList open) {
    std::vector<double> saves, floors;
    double saveSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        if (open.size() < 400) {
            state.SkipWithError("too few open documents for another round");
            break;
        }
        Allotment a;
        a.side = &side;
        a.unit = QStringLiteral("1");
        a.party = party;
        a.date = QStringLiteral("2024-03-05");
        a.amount = 200 * 100;
        const QStringList these = open.mid(0, 200), floorOnes = open.mid(200, 200);
        open = open.mid(400);
        for (const QString& no : these) a.rows << AllotRow{no, QStringLiteral("2024-03-05"), 100, 100, QString(), QStringLiteral("bench"), QString(), QString()};
        const auto save = [&] {
            QElapsedTimer timer;
            timer.start();
            SaveAllotment(db, a);
            return double(timer.nsecsElapsed()) / 1e9;
        };
        double s = 0, f = 0;
        if (saves.size() % 2 == 0) {
            s = save();
            f = MarkingFloorSeconds(db, side, party, floorOnes);
        } else {
            f = MarkingFloorSeconds(db, side, party, floorOnes);
            s = save();
        }
        saves.push_back(s);
        floors.push_back(f);
        saveSeconds += s;
        floorSeconds += f;
        state.SetIterationTime(s);
    }
    if (saves.empty()) return;
    ReportAgainstFloor(state, "marking", 200, saveSeconds, floorSeconds);
    ReportMediansAgainstFloor(state, saves, floors);
}
