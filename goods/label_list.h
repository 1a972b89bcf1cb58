#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

// The price-label list (aMateSel, kind "JQ") of one operator in one unit: each row prints one
// label, in the order of its row number. A goods item may stand in it more than once.
class TLabelList {
public:
    TLabelList(const QString& unit, const QString& operatorID) : unit_(unit), operator_(operatorID) {}
    // The list of the logged-in operator in the current unit.
    static TLabelList Current();

    // The rows of `goods` in the list.
    int rowsOf(const QString& goods) const;
    // Adds one row of `goods` after the largest row number; the number, taken inside the
    // insert's transaction. Throws SqlError.
    int add(const QString& goods);
    // Adds the goods not yet listed, in the given order, all in one transaction; `progress`
    // gets the percent done. The count added. Throws SqlError.
    int addMissing(const QStringList& goods, const std::function<void(int)>& progress = {});
    // Removes the row numbered `rowNo`; the others keep their numbers. Throws SqlError.
    void remove(int rowNo);
    void clear();
    // The row numbers in order.
    QList<int> rowNumbers() const;

    // The list's select over V_aMateSel in row order, and the values bound in it.
    QString selectSql() const;
    QVariantList selectValues() const { return {unit_, operator_}; }

private:
    QString unit_, operator_;
};
