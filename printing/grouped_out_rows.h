#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

class TRowSet;

// The lines of sales-out documents grouped as a grouped select would group them: lines equal
// in every grouped column print once, with their quantities and amounts summed, in the order of
// their first line. Grouping in the statement sorts records as wide as all their texts, which
// costs a 2,000-line bill most of its print; the lines are read in order and grouped here.
struct TGroupedOutRows {
    QString select;       // " select min(RowNo) as RowNo,Material_ID,…,sum(PerOut_Num) as PerOut_Num"
    QString groupBy;      // ") group by Material_ID,…" (the bracket closes the line filter)
    QString orderBy;      // " order by 1 " or " order by RowNo "

    // Whether the select is of the plain form grouped here: columns, min(RowNo) first, sums;
    // every column grouped by; ordered by the first line.
    bool groupedHere() const;
    // The statement reading the lines ungrouped, in line order; `from` is the " from … where …"
    // with the open line filter.
    QString linesStatement(const QString& from) const;
    // Fills `rows` with the groups of the lines the statement reads.
    bool open(TRowSet& rows, const QString& from, const QVariantList& values) const;
};
