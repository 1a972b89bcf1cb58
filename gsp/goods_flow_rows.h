#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Goods flow: month by month, where the goods of a goods group went, kept per unit in rows that
// a month's save replaces whole.  A month is the date of its first day.

// One row of a month: a goods item and client with what went there.
struct FlowLine {
    QString client, clientName, goods, goodsName, unitName, pattern;
    QString dest, numOfDate, duty, status, remark;
    double num = 0, fee = 0;
};

// The lines a new month starts from: the unit's goods group `group` in its order, with the
// client, destination, fee and person the group keeps.  Throws SqlError.
QList<FlowLine> FlowLinesOfGroup(const QString& group);
// The unit's rows of a month in the order they were saved.  Throws SqlError.
QList<FlowLine> FlowMonthLines(const QDate& month);
// The status of each of those rows, in the same order.  Throws SqlError.
QStringList FlowMonthStatuses(const QDate& month);

// Why a month's save was refused.
enum class FlowSaveRefusal {
    None,
    MonthTaken,     // a new month the unit already has
    MonthCovered,   // a reopened month moved onto one the unit already has
};
// Replaces the unit's rows of `month` by `lines` in one transaction; `opened` is the month a
// reopened window came from (invalid for a new month): a month other than that one that already
// has rows is refused, and the opened month keeps its rows when the lines move to another.
// Throws SqlError.
FlowSaveRefusal SaveFlowMonth(const QDate& month, const QDate& opened, const QList<FlowLine>& lines);
// 更新状态: each saved row of the unit's month with a person gets "Y" when the unit has a row of
// the same goods item and person in a later month, else "N"; one statement.  Throws SqlError.
void UpdateFlowStatus(const QDate& month);
// Removes every row of the unit's month.  Throws SqlError.
void DeleteFlowMonth(const QDate& month);
